// The trip list as a user works it: only trips that are not pre-trips, in
// every tab, sort, query and print; the colours and buttons after the row;
// the guard's reasons in turn; terminating and re-opening; cancelling (the
// waybills freed with the lines deleted, or nothing at all when a write
// fails); a trip deleted or settled by another station while asked; the
// report's titles; the trip handed back as a picker; the number locator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outside_sql.h"
#include "support/procedure_double.h"
#include "tables/traffic_catalogs.h"
#include "traffic/pretrip/pretrip.h"
#include "traffic/trafico.h"
#include "trips/trip_list_fixture.h"

namespace kvl::test::trip_list_test {
namespace {

const std::string kNotice = "A V I S O";

// Pre-trips show nowhere: no tab, no header sort, no query, no print.
TEST_F(TripListTest, PreTripsShowInNoTabSortQueryOrPrint) {
  ProcedureDouble report("ReporteKVL03910");
  StoreTrip({"MTY", 120, 80010});
  StoreTrip({"LRD", 119});
  Trip pre{"MTY", 121, 80010};
  pre.preTrip = 1;
  StoreTrip(pre);
  Open();
  // Tab 1: by number alone, from the highest, offices mixed.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"120", "119"}));
  EXPECT_EQ(Column(kTripList, 1), (std::vector<std::string>{"MTY", "LRD"}));
  for (const char* tab : {"&2) Por Oficina", "&3) Por Fecha de Salida", "&4) Por Operador", "&5) Por Ruta",
                          "&6) Por Unidad", "&7) Por Colaborador"}) {
    SCOPED_TRACE(tab);
    KVL_OK(server->PickTab(kTripList, tab));
    ASSERT_TRUE(server->Settle());
    for (const std::string& n : Numbers()) EXPECT_NE(n, "121");
  }
  KVL_OK(server->PickTab(kTripList, "&3) Por Fecha de Salida"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->ClickHeader(kTripList, "?Browse:1", 2));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTripList, "?Browse:1"), 2);
  KVL_OK(server->Press(kTripList, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Printed(0).size(), 2u);
  for (const std::string& trip : report.Printed(0)) EXPECT_EQ(trip.find("121"), std::string::npos);
  Close();
}

// The digits typed in "Informe:" are found anywhere in the number.
TEST_F(TripListTest, TheNumberLocatorKeepsTheNumbersHoldingTheDigits) {
  for (ULONG n : {12u, 21u, 112u, 1203u, 5u}) StoreTrip({"MTY", n});
  Open();
  KVL_OK(server->Type(kTripList, "Informe:", "12"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1203", "112", "12"}));
  KVL_OK(server->Type(kTripList, "Informe:", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Numbers().size(), 5u);
  Close();
}

// Each row in the colour of its state; the buttons after the row selected.
TEST_F(TripListTest, ColoursAndButtonsFollowTheRow) {
  StoreSettlement(5, 81000);
  StoreSettlement(6, 0);
  struct Case {
    Trip trip;
    ui::Colour colour;
    bool terminate;
    const char* caption;
    bool cancel;
  };
  const Case cases[] = {
      {{"MTY", 7, 80010, 1, 1, 5}, ui::Rgb(255, 0, 0), false, "", false},     // settled and cancelled
      {{"MTY", 6, 80010, 1, 0, 5}, ui::Rgb(128, 0, 128), false, "", false},   // settled
      {{"MTY", 5, 80010, 0, 0, 6}, ui::Rgb(0, 128, 0), false, "", false},     // in an open settlement
      {{"MTY", 4, 80010, 0, 1}, ui::Rgb(255, 0, 0), false, "", true},         // cancelled
      {{"MTY", 3, 80010, 1}, ui::Rgb(192, 192, 192), true, "Abre", true},     // terminated
      {{"MTY", 2, 80010}, ui::Rgb(0, 128, 0), true, "Termina", true},         // arrived
      {{"MTY", 1}, ui::Rgb(0, 0, 160), false, "", true},                      // open
  };
  for (const Case& c : cases) StoreTrip(c.trip);
  Open();
  for (int row = 1; row <= 7; ++row) {
    const Case& c = cases[row - 1];
    SCOPED_TRACE(c.trip.number);
    const auto shown = server->Row(kTripList, "?Browse:1", row);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->cells.at(0).textColour, c.colour);
    KVL_OK(server->PickRow(kTripList, "?Browse:1", row));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(!State("Cancela").disabled, c.cancel);
    const ui::ControlState terminate = State("?Termina");
    EXPECT_EQ(!terminate.disabled, c.terminate);
    if (c.terminate) {
      EXPECT_EQ(terminate.text, c.caption);
      EXPECT_EQ(Tip("?Termina"), std::string(c.caption) + " informe de viaje");
    }
  }
  Close();
}

TEST_F(TripListTest, AnEmptyListDisablesReportTerminateAndCancel) {
  Open();
  for (const char* b : {"&Reporte", "?Termina", "Cancela"}) EXPECT_TRUE(State(b).disabled) << b;
  Close();
}

// Each reason is told in turn, then the form opens to view; a trip in a
// settlement still open, neither terminated nor cancelled, opens to change.
TEST_F(TripListTest, TheGuardTellsEachReasonThenOpensTheFormToView) {
  ProcedureDouble form("UpdateKVL03910");
  struct Case {
    Trip trip;
    LONG settlementEnd;
    const char* button;
    std::vector<std::string> boxes;
    BYTE request;
  };
  const Case cases[] = {
      {{"MTY", 1, 80010, 1, 1, 5}, 81000, "&Modifica",
       {"El viaje ya esta liquidado . . . ", "El viaje ya esta terminado . . . ",
        "El viaje ya esta cancelado . . . "},
       Request::View},
      {{"MTY", 1, 80010, 1, 1}, 0, "&Elimina",
       {"El viaje ya esta terminado . . . ", "El viaje ya esta cancelado . . . "}, Request::View},
      {{"MTY", 1, 80010, 0, 0, 5}, 0, "&Modifica", {}, Request::Change},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    Empty(Access::KVL03910);
    Empty(Access::KVL03900);
    StoreSettlement(5, c.settlementEnd);
    StoreTrip(c.trip);
    Open();
    KVL_OK(server->Press(kTripList, c.button));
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
  // Adding is never refused.
  Open();
  KVL_OK(server->Press(kTripList, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(form.Requests().back(), Request::Insert);
  Close();
}

// A trip not arrived cannot be terminated; once arrived "Termina" toggles
// the flag alone, and "Abre" re-opens it.
TEST_F(TripListTest, TerminateAndReopenToggleTheFlagAlone) {
  StoreTrip({"MTY", 42});
  Open();
  EXPECT_TRUE(State("?Termina").disabled);
  Close();
  ChangeTrip("MTY", 42, [] { TVIA.KVL03916 = 80010; });
  const std::string before = StoredTrip("MTY", 42);
  Open();
  EXPECT_FALSE(State("?Termina").disabled);
  KVL_OK(server->Press(kTripList, "?Termina"));
  ui::ShownMessage q = Box("No");
  EXPECT_EQ(q.text, "¿ Desea dar por terminado el Viaje MTY    42 ?");
  EXPECT_EQ(q.caption, "CONFIRMACION");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42), before);
  KVL_OK(server->Press(kTripList, "?Termina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  std::string terminated = before;
  terminated.replace(terminated.find("terminated=0"), 12, "terminated=1");
  EXPECT_EQ(StoredTrip("MTY", 42), terminated) << "no date nor any other field written";
  EXPECT_EQ(State("?Termina").text, "Abre");
  KVL_OK(server->Press(kTripList, "?Termina"));
  EXPECT_EQ(Box("Yes").text, "¿ Desea abrir el Viaje MTY    42 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42), before);
  EXPECT_EQ(State("?Termina").text, "Termina");
  Close();
}

// Cancelling frees the trip's waybills and deletes its lines, also a line
// whose waybill no longer exists; reactivating restores none.
TEST_F(TripListTest, CancelFreesTheWaybillsAndDeletesTheLinesReactivateRestoresNone) {
  StoreTrip({"MTY", 42, 80010, 1});
  StoreTrip({"MTY", 7});
  for (ULONG folio : {1u, 2u, 3u}) StoreWaybill("CP", folio, "MTY", 42);
  StoreWaybill("CP", 5, "MTY", 7);
  for (ULONG folio : {1u, 2u, 3u, 4u}) StoreTripLine("MTY", 42, "CP", folio, 10 + folio);  // CP4 no longer exists
  StoreTripLine("MTY", 7, "CP", 5, 12);
  Open();
  KVL_OK(server->PickRow(kTripList, "?Browse:1", 1));
  KVL_OK(server->Press(kTripList, "Cancela"));
  const ui::ShownMessage q = Box("Yes");
  EXPECT_EQ(q.text, "¿ Desea Cancelar el Viaje MTY    42 ?");
  EXPECT_EQ(q.caption, "CONFIRMACION");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(StoredTrip("MTY", 42),
            "terminated=1 cancelled=1 arrival=80010 settlement=0 odometer=1000 captured=79990");
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=0", "CP2=0", "CP3=0", "CP5=MTY7"}));
  EXPECT_EQ(TripLines(), (std::vector<std::string>{"MTY7:CP5"}));
  EXPECT_EQ(State("Cancela").text, "Cancela");
  KVL_OK(server->Press(kTripList, "Cancela"));
  EXPECT_EQ(Box("Yes").text, "¿ Desea Reactivar el Viaje MTY    42 ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42),
            "terminated=1 cancelled=0 arrival=80010 settlement=0 odometer=1000 captured=79990");
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=0", "CP2=0", "CP3=0", "CP5=MTY7"}));
  EXPECT_EQ(TripLines(), (std::vector<std::string>{"MTY7:CP5"}));
  Close();
}

// A waybill that cannot be written leaves every waybill, line and the trip
// as they were, and says so.
TEST_F(TripListTest, ACancellationFailingAtAWaybillChangesNothing) {
  StoreTrip({"MTY", 42, 80010});
  for (ULONG folio : {1u, 2u, 3u}) {
    StoreWaybill("CP", folio, "MTY", 42);
    StoreTripLine("MTY", 42, "CP", folio, 10 + folio);
  }
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL02800 WHEN OLD.KVL02802 = 2 "
              "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const std::string before = StoredTrip("MTY", 42);
  Open();
  KVL_OK(server->Press(kTripList, "Cancela"));
  Box("Yes");
  const ui::ShownMessage failed = Box();
  EXPECT_EQ(failed.text, "No se pudo actualiza tabla de documentos ...");
  EXPECT_EQ(failed.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTrip("MTY", 42), before);
  EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=MTY42", "CP2=MTY42", "CP3=MTY42"}));
  EXPECT_EQ(TripLines(), (std::vector<std::string>{"MTY42:CP1", "MTY42:CP2", "MTY42:CP3"}));
  Close();
}

// Another station deletes the trip, or puts it in a settlement, while this
// one asks: nothing is written and the user is told why.
TEST_F(TripListTest, ATripDeletedOrSettledWhileAskedIsWrittenNothing) {
  struct Case {
    const char* name;
    const char* button;
    bool deleted;  // else put into settlement 15
    std::string told;
  };
  const Case cases[] = {
      {"terminate a deleted trip", "?Termina", true, pretrip::kTripGone},
      {"cancel a deleted trip", "Cancela", true, pretrip::kTripGone},
      {"terminate a trip settled since", "?Termina", false,
       "El viaje ya esta incluido en la liquidación 15 . . . "},
      {"cancel a trip settled since", "Cancela", false, "El viaje ya esta incluido en la liquidación 15 . . . "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty(Access::KVL03910);
    Empty(Access::KVL03920);
    Empty(Access::KVL02800);
    StoreTrip({"MTY", 42, 80010});
    StoreWaybill("CP", 1, "MTY", 42);
    StoreTripLine("MTY", 42, "CP", 1, 10);
    Open();
    KVL_OK(server->Press(kTripList, c.button));
    ASSERT_TRUE(server->WaitDialog());
    if (c.deleted)
      DeleteTrip("MTY", 42);
    else
      ChangeTrip("MTY", 42, [] { TVIA.KVL03924 = 15; });
    const std::string stored = StoredTrip("MTY", 42);
    Box("Yes");
    const ui::ShownMessage told = Box();
    EXPECT_EQ(told.text, c.told);
    EXPECT_EQ(told.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(StoredTrip("MTY", 42), stored);
    EXPECT_EQ(Stamps(), (std::vector<std::string>{"CP1=MTY42"}));
    EXPECT_EQ(TripLines(), (std::vector<std::string>{"MTY42:CP1"}));
    Close();
  }
}

// The report's title names the tab's order or the row the tab is held to,
// with the nouns in use and without trailing blanks.
TEST_F(TripListTest, ReportTitlesByTabWithTheNouns) {
  ProcedureDouble report("ReporteKVL03910");
  GLO.NOMBRES[1] = "Tractor   ";
  GLO.NOMBRES[3] = "Chofer  ";
  Trip first{"MTY", 1, 80010};
  first.unit = 2;
  StoreTrip(first);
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
      {"&6) Por Tractor", "Reporte de infomes de viaje de Tractor T-15", 1},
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
    UNI.KVL03211 = 2;
    UNI.KVL03212 = "T-15";
    COL.KVL01601 = 7;
    COL.KVL01602 = "Ana Ruiz";
    BrowseKVL03910();
  });
  ASSERT_TRUE(server->WaitWindow(kTripList));
  ASSERT_TRUE(server->Settle());
  // The nouns in the captions.
  EXPECT_EQ(server->Text(kTripList, "Selecciona Chofer").text, "Selecciona Chofer");
  EXPECT_EQ(Tip("Selecciona Tractor"), "Busca Tractor");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kTripList, c.tab));
    ASSERT_TRUE(server->Settle());
    ASSERT_EQ(server->RowCount(kTripList, "?Browse:1"), c.rows);
    KVL_OK(server->Press(kTripList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.title);
    EXPECT_EQ(report.Printed(0).size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(server->RowCount(kTripList, "?Browse:1"), c.rows) << "the tab keeps its row after printing";
  }
  Close();
}

// Opened as a picker, the chosen trip is left in the buffer; "&Cierra"
// answers cancelled.
TEST_F(TripListTest, AsAPickerItHandsBackTheTripsOfficeAndNumber) {
  StoreTrip({"LRD", 9});
  StoreTrip({"MTY", 3});
  PickerRun picked;
  picked.Start(BrowseKVL03910, [] { return static_cast<long>(TVIA.KVL03912) * 10 + (TVIA.KVL03911.Clip() == "LRD"); });
  ASSERT_TRUE(server->WaitWindow(kTripList));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(State("&Selecciona").hidden);
  KVL_OK(server->PickRow(kTripList, "?Browse:1", 1));
  KVL_OK(server->Press(kTripList, "&Selecciona"));
  ASSERT_TRUE(picked.Wait());
  EXPECT_EQ(picked.response, Response::Completed);
  EXPECT_EQ(picked.chosen, 91) << "LRD 9";

  PickerRun closed;
  closed.Start(BrowseKVL03910, [] { return 0L; });
  ASSERT_TRUE(server->WaitWindow(kTripList));
  KVL_OK(server->Press(kTripList, "&Cierra"));
  ASSERT_TRUE(closed.Wait());
  EXPECT_EQ(closed.response, Response::Cancelled);
}

// A saved query built in the wizard over the trip's own fields filters the
// list; one over the trip lines keeps the trips holding such a line.
TEST_F(TripListTest, SavedQueriesOverTheTripAndOverItsLines) {
  StoreTrip({"MTY", 1, 80010});
  StoreTrip({"MTY", 2, 80010, 0, 1});
  Trip pre{"MTY", 3, 80010, 0, 1};
  pre.preTrip = 1;
  StoreTrip(pre);
  StoreWaybill("CP", 1, "MTY", 1);
  StoreTripLine("MTY", 1, "CP", 1, 10);
  Open();
  const std::string wizard = "Asistente de Consultas";
  const auto save = [&](const char* field, const char* op, const char* value, const char* description,
                        bool check) {
    KVL_OK(server->PickEntry(kTripList, "Query:", "Crear Query..."));
    ASSERT_TRUE(server->WaitWindow(wizard));
    KVL_OK(server->PickEntry(wizard, "Campo:", field));
    KVL_OK(server->PickEntry(wizard, "Condición:", op));
    if (check)
      KVL_OK(server->Choose(wizard, "Valor:"));
    else
      KVL_OK(server->Type(wizard, "Valor:", value));
    KVL_OK(server->Choose(wizard, "Y"));
    KVL_OK(server->Press(wizard, "Agregar Condición"));
    KVL_OK(server->Type(wizard, "Descripción:", description));
    KVL_OK(server->Press(wizard, "Guardar"));
    ASSERT_TRUE(server->Settle());
  };
  save("TVIA:Consecutivo de Viaje", "Es Mayor que", "1", "Mayores", false);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2"})) << "the pre-trip 3 stays out";
  save("Remolque", "Es Igual a", "10", "Con remolque", false);
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1"})) << "trip 1 carries trailer 10";
  Close();
}

// The traffic frame's "Viajes" opens the list.
TEST_F(TripListTest, TheTrafficFrameOpensTheList) {
  Store(Access::KVL03000, [] { CTRA.KVL03001 = Today(); });
  const std::string frame = "Transportes Uno" + std::string(11, ' ') + "TRAFICO";
  ui::START(Trafico);
  ASSERT_TRUE(server->WaitWindow(frame));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(frame, "Viajes")->disabled);
  KVL_OK(server->Menu(frame, "4. Movimientos|Viajes"));
  ASSERT_TRUE(server->WaitWindow(kTripList));
  KVL_OK(server->Press(kTripList, "&Cierra"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->CloseBox(frame));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
