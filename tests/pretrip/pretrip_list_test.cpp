// The pre-trip list as a user works it: the guard before a change, the
// buttons after the selected row, terminating and re-opening, cancelling
// (the waybills freed with the lines deleted, or nothing at all when a
// write fails), the waybill request, and the report's titles by tab.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "support/outside_sql.h"
#include "support/procedure_double.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "tests/support/trip_world.h"
#include "traffic/pretrip/pretrip.h"

namespace kvl::test::pretrip_list_test {
namespace {

const std::string kList = "Captura Informes de Viajes Previos";

struct Trip {
  const char* office;
  ULONG number;
  LONG arrival = 0;
  BYTE terminated = 0, cancelled = 0;
  ULONG settlement = 0;
  const char* docType = "";
  ULONG docFolio = 0;
  ULONG driver = 1, route = 1, unit = 1, collaborator = 7;
  BYTE preTrip = 1;
};

class PreTripListTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[3] = "Operador";
    StoreTripListCatalogs();
  }

  void StoreTrip(const Trip& t) {
    StoreTripRecord({.office = t.office, .number = t.number, .arrival = t.arrival, .collaborator = t.collaborator,
                     .unit = t.unit, .route = t.route, .settlement = t.settlement, .driver = t.driver,
                     .cancelled = t.cancelled, .terminated = t.terminated, .preTrip = t.preTrip,
                     .docType = t.docType, .docFolio = t.docFolio});
  }
  KVL03910 StoredTrip(const char* office, ULONG number) {
    EXPECT_TRUE(FetchTrip(office, number));
    const KVL03910 r = TVIA;
    Access::KVL03910->Close();
    return r;
  }
  void Open() {
    ui::START(BrowseKVL03910Previo);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState State(const std::string& control) {
    return server->State(kList, control).value_or(ui::ControlState{});
  }
  void Close() { CloseList(kList, "&Cierra"); }
};

// Only the pre-trips show, each in the colour of its state.
TEST_F(PreTripListTest, ShowsThePreTripsInTheColourOfTheirState) {
  StoreSettlement(5, 81000);
  StoreTrip({"MTY", 1});
  StoreTrip({"MTY", 2, 80010});
  StoreTrip({"MTY", 3, 80010, 1});
  StoreTrip({"MTY", 4, 80010, 1, 0, 5});
  StoreTrip({"MTY", 5, 80010, 1, 1, 5});
  Trip ordinary{"MTY", 6};
  ordinary.preTrip = 0;
  StoreTrip(ordinary);
  Open();
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 5);
  // Tab 1 lists the numbers from the highest.
  EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  const ui::Colour expected[] = {ui::Rgb(255, 0, 0), ui::Rgb(128, 0, 128), ui::Rgb(192, 192, 192),
                                 ui::Rgb(0, 128, 0), ui::Rgb(0, 0, 160)};
  for (int row = 1; row <= 5; ++row) {
    const auto shown = server->Row(kList, "?Browse:1", row);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->cells.at(0).textColour, expected[row - 1]) << "row " << row;
  }
  Close();
}

// A settled, terminated and cancelled row shows each reason in turn and the
// form opens to view; a row held by a settlement not terminated yet opens
// for change.
TEST_F(PreTripListTest, TheGuardTellsEachReasonThenOpensTheFormToView) {
  ProcedureDouble form("UpdateKVL03910Previo");
  struct Case {
    Trip trip;
    LONG settlementEnd;
    std::vector<std::string> boxes;
    BYTE request;
  };
  const Case cases[] = {
      {{"MTY", 1, 80010, 1, 1, 5}, 81000,
       {"El viaje ya esta liquidado . . . ", "El viaje ya esta terminado . . . ",
        "El viaje ya esta cancelado . . . "},
       Request::View},
      {{"MTY", 1, 80010, 0, 1}, 0, {"El viaje ya esta cancelado . . . "}, Request::View},
      {{"MTY", 1, 80010, 0, 0, 5}, 0, {}, Request::Change},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    Empty(Access::KVL03910);
    Empty(Access::KVL03900);
    StoreSettlement(5, c.settlementEnd);
    StoreTrip(c.trip);
    Open();
    KVL_OK(server->Press(kList, "&Modifica"));
    for (const std::string& text : c.boxes) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, text);
      EXPECT_EQ(shown.caption, "A V I S O");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    ASSERT_FALSE(form.Requests().empty());
    EXPECT_EQ(form.Requests().back(), c.request);
    Close();
  }
}

// "Termina", "Cancela" and "Documento" after the selected row.
TEST_F(PreTripListTest, TheButtonsFollowTheSelectedRow) {
  struct Case {
    Trip trip;
    bool terminate;
    const char* caption;  // of "Termina" when enabled
    bool cancel, document;
  };
  const Case cases[] = {
      {{"MTY", 1}, false, "", true, false},                                  // not arrived
      {{"MTY", 2, 80010}, true, "Termina", true, false},                     // arrived
      {{"MTY", 3, 80010, 1}, true, "Abre", true, true},                      // terminated
      {{"MTY", 4, 80010, 1, 0, 0, "CP", 9}, true, "Abre", true, false},      // documented
      {{"MTY", 5, 80010, 0, 1}, false, "", true, false},                     // cancelled
      {{"MTY", 6, 80010, 1, 0, 5}, false, "", false, true},                  // in a settlement
  };
  for (const Case& c : cases) StoreTrip(c.trip);
  Open();
  // Rows from the highest number.
  for (int i = 5; i >= 0; --i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.trip.number);
    KVL_OK(server->PickRow(kList, "?Browse:1", 6 - i));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(!State("Cancela").disabled, c.cancel);
    EXPECT_EQ(!State("Documento").disabled, c.document);
    const ui::ControlState terminate = State("?Termina");
    EXPECT_EQ(!terminate.disabled, c.terminate);
    if (c.terminate) {
      EXPECT_EQ(terminate.text, c.caption);
    }
  }
  Close();
}

TEST_F(PreTripListTest, AnEmptyListDisablesReportTerminateAndCancel) {
  Open();
  for (const char* b : {"&Reporte", "?Termina", "Cancela", "Documento"}) EXPECT_TRUE(State(b).disabled) << b;
  Close();
}

// "Termina" writes the state confirmed, whatever another station stored
// meanwhile; "Abre" re-opens.
TEST_F(PreTripListTest, TerminateWritesTheConfirmedStateAndAbreReopens) {
  StoreTrip({"MTY", 42, 80010});
  Open();
  KVL_OK(server->Press(kList, "?Termina"));
  ui::ShownMessage q = Box("No");
  EXPECT_EQ(q.text, "¿ Desea dar por terminado el Viaje MTY    42 ?");
  EXPECT_EQ(q.caption, "CONFIRMACION");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42).KVL03927, 0);
  // Another station terminates it while this one asks; this one confirms.
  KVL_OK(server->Press(kList, "?Termina"));
  ASSERT_TRUE(server->WaitDialog());
  {
    FileManager& f = *Access::KVL03910;
    f.Open();
    f.ClearBuffer();
    TVIA.KVL03911 = "MTY";
    TVIA.KVL03912 = 42;
    ASSERT_EQ(f.TryFetch(KVL03910::PKVIAJE), Level::Benign);
    TVIA.KVL03927 = 1;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  EXPECT_EQ(Box("Yes").text, "¿ Desea dar por terminado el Viaje MTY    42 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42).KVL03927, 1) << "terminated, not inverted back to open";
  EXPECT_EQ(State("?Termina").text, "Abre");
  KVL_OK(server->Press(kList, "?Termina"));
  EXPECT_EQ(Box("Yes").text, "¿ Desea abrir el Viaje MTY    42 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42).KVL03927, 0);
  EXPECT_EQ(State("?Termina").text, "Termina");
  Close();
}

// Cancelling frees the trip's waybills and deletes its lines together; a
// waybill another trip took since keeps its stamp. Reactivating restores
// nothing.
TEST_F(PreTripListTest, CancelFreesTheWaybillsAndDeletesTheLines) {
  StoreTrip({"MTY", 42, 80010});
  StoreTrip({"MTY", 7});
  StoreWaybill("CP", 1, "MTY", 42);
  StoreWaybill("CP", 2, "MTY", 42);
  StoreWaybill("CP", 3, "MTY", 7);  // taken by trip 7 since
  StoreTripLine("MTY", 42, "CP", 1, 10);
  StoreTripLine("MTY", 42, "CP", 2, 11);
  StoreTripLine("MTY", 42, "CP", 3, 12);
  StoreTripLine("MTY", 7, "CP", 3, 12);
  Open();
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "Cancela"));
  EXPECT_EQ(Box("Yes").text, "¿ Desea Cancelar el Viaje MTY    42 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42).KVL03926, 1);
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=0", "CP2=0", "CP3=MTY7"}));
  EXPECT_EQ(TripLines(), (std::vector<std::string>{"MTY7:CP3"}));
  KVL_OK(server->Press(kList, "Cancela"));
  EXPECT_EQ(Box("Yes").text, "¿ Desea Reactivar el Viaje MTY    42 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42).KVL03926, 0);
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=0", "CP2=0", "CP3=MTY7"}));
  Close();
}

// A waybill that cannot be written leaves every waybill, line and the trip
// as they were.
TEST_F(PreTripListTest, ACancellationThatFailsLeavesEverything) {
  StoreTrip({"MTY", 42, 80010});
  StoreWaybill("CP", 1, "MTY", 42);
  StoreWaybill("CP", 2, "MTY", 42);
  StoreTripLine("MTY", 42, "CP", 1, 10);
  StoreTripLine("MTY", 42, "CP", 2, 11);
  {
    // Another program refuses every write of the second waybill.
    ExecOutside(folder + "Kavrel.db",
                "CREATE TRIGGER refused BEFORE UPDATE ON KVL02800 WHEN OLD.KVL02802 = 2 "
                "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  }
  Open();
  KVL_OK(server->Press(kList, "Cancela"));
  Box("Yes");
  const ui::ShownMessage failed = Box();
  EXPECT_EQ(failed.text, "No se pudo actualiza tabla de documentos ...");
  EXPECT_EQ(failed.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42).KVL03926, 0);
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=MTY42", "CP2=MTY42"}));
  EXPECT_EQ(TripLines(), (std::vector<std::string>{"MTY42:CP1", "MTY42:CP2"}));
  Close();
}

// "Documento" hands the trip to the waybill form and withdraws it when the
// form returns, saved or not.
TEST_F(PreTripListTest, DocumentHandsTheTripToTheWaybillFormOnlyWhileItIsOpen) {
  std::mutex lock;
  std::vector<std::string> seen;
  const ui::Procedure saved = ui::FindProcedure("UpdateCartaPorte");
  ui::RegisterProcedure("UpdateCartaPorte", [&] {
    std::lock_guard l(lock);
    seen.push_back(std::to_string(GLOBALREQUEST) + ":" + std::string(GLO.OFICINA.Clip()) + std::to_string(GLO.INFORME));
    GLOBALRESPONSE = Response::Cancelled;
  });
  StoreTrip({"MTY", 42, 80010, 1});
  Open();
  KVL_OK(server->Press(kList, "Documento"));
  const ui::ShownMessage q = Box("Yes");
  EXPECT_EQ(q.text, "¿ Desea generar el documento ?");
  ASSERT_TRUE(server->Settle());
  Close();
  ui::RegisterProcedure("UpdateCartaPorte", saved);
  EXPECT_EQ(seen, (std::vector<std::string>{"1:MTY42"}));
  EXPECT_TRUE(GLO.OFICINA.Blank());
  EXPECT_EQ(GLO.INFORME, 0);
}

// The report's title names the tab's order or the row the tab is held to,
// and the tab keeps that row after printing.
TEST_F(PreTripListTest, ReportTitlesByTabAndTheRangeKeptAfterPrinting) {
  ProcedureDouble report("ReporteKVL03910");
  GLO.NOMBRES[3] = "Chofer";
  StoreTrip({"MTY", 1, 80010});
  Trip other{"LRD", 2};
  other.driver = 2;
  StoreTrip(other);
  struct Case {
    const char* tab;
    const char* title;
    int rows;
  };
  const Case cases[] = {
      {"&1) Por Informe", "Reporte de infomes de viaje en orden numérico", 2},
      {"&2) Por Oficina", "Reporte de infomes de viaje de la oficina Monterrey", 1},
      {"&3) Por Fecha de Salida", "Reporte de infomes de viaje ordenado por fecha de salida", 2},
      {"&4) Por Chofer", "Reporte de infomes de viaje de Chofer Pedro López", 1},
      {"&5) Por Ruta", "Reporte de infomes de viaje de de la ruta Monterrey - Laredo", 2},
      {"&6) Por Unidad", "Reporte de infomes de viaje de Unidad T-101", 2},
      {"&7) Por Colaborador", "Reporte de infomes de viaje del colaborador Ana Ruiz", 2},
  };
  ui::START([] {
    // The buffers of the list's thread, as the caller left them.
    TOFI.KVL03811 = "MTY";
    TOFI.KVL03812 = "Monterrey";
    TOPE.KVL03601 = 2;
    TOPE.KVL03402 = "Pedro López";
    RUTA.KVL03401 = 1;
    RUTA.KVL03402 = "Monterrey - Laredo";
    UNI.KVL03211 = 1;
    UNI.KVL03212 = "T-101";
    COL.KVL01601 = 7;
    COL.KVL01602 = "Ana Ruiz";
    BrowseKVL03910Previo();
  });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    ASSERT_EQ(server->RowCount(kList, "?Browse:1"), c.rows);
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.title);
    EXPECT_EQ(report.Printed(0).size(), static_cast<std::size_t>(c.rows));
    // Read again after printing: the same rows.
    EXPECT_EQ(server->RowCount(kList, "?Browse:1"), c.rows);
  }
  KVL_OK(server->PickTab(kList, "&4) Por Chofer"));
  KVL_OK(server->Press(kList, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"LRD      2"}));
  EXPECT_EQ(report.Printed(1), (std::vector<std::string>{"Pedro López"}));
  Close();
}

}  // namespace
}  // namespace kvl::test
