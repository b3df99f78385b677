// The waybill picker of a trip lists the free waybills of the trip's unit,
// driver and route only (a cancelled one too, marked), hands the chosen one
// back through the trip context and clears it when closed without a
// choice; the client column follows the installation's client keys.
#include <gtest/gtest.h>

#include <atomic>

#include "runtime/abc/error/request.h"
#include "traffic/trip_context.h"
#include "traffic/waybill_picker.h"
#include "support/page_plans.h"
#include "tripform/trip_fixture.h"
#include "tables/documents.h"
#include "tables/receivables.h"

namespace kvl::test::waybill_picker_test {
namespace {

const std::string kPicker = "Selecciona Documento";

class WaybillPickerTest : public TripTest {
 protected:
  std::atomic<int> response{-1};
  std::string chosenType;
  ULONG chosenFolio = 0;

  // The picker on a thread of its own, its trip context the trip's (unit 7,
  // driver 12, route 3) and a waybill already chosen before.
  void Open() {
    response = -1;
    ui::START([this] {
      traffic::TripContext& t = traffic::Mod();
      t.Unidad = 7;
      t.Operador = 12;
      t.Ruta = 3;
      t.TipoDocto = "XX";
      t.FolioDocto = 99;
      GLOBALREQUEST = Request::Select;
      SeleccionaCartaPorte();
      chosenType = std::string(traffic::Mod().TipoDocto.Clip());
      chosenFolio = traffic::Mod().FolioDocto;
      response = GLOBALRESPONSE;
    });
    ASSERT_TRUE(server->WaitWindow(kPicker));
    ASSERT_TRUE(server->Settle());
  }
  void Ended() {
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
    ASSERT_GE(response, 0);
  }
};

TEST_F(WaybillPickerTest, OnlyTheTripsFreeWaybillsAreListedAndTheChosenOneComesBack) {
  Waybill({.folio = 1, .subtotal = "1000", .route = 3, .unit = 7, .driver = 12});
  Waybill({.folio = 2, .route = 3, .unit = 8, .driver = 12});   // another unit
  Waybill({.folio = 3, .route = 3, .unit = 7, .driver = 13});   // another driver
  Waybill({.folio = 4, .route = 4, .unit = 7, .driver = 12});   // another route
  Waybill({.folio = 5, .route = 3, .unit = 7, .driver = 12, .stampOffice = "CEN"});  // held by a trip
  Waybill({.folio = 6, .route = 3, .unit = 7, .driver = 12, .stampTrip = 40});       // held by a trip
  Waybill({.folio = 7, .data = false});                                              // no waybill data
  Waybill({.folio = 8, .subtotal = "250.5", .route = 3, .unit = 7, .driver = 12});
  Exec("UPDATE KVL02800 SET KVL02831 = 1 WHERE KVL02802 = 8");  // cancelled: listed, marked
  Open();
  EXPECT_FALSE(server->State(kPicker, "&Selecciona")->hidden);
  // Latest operation first, then the later folio.
  EXPECT_EQ(Column(kPicker, 3), (std::vector<std::string>{"8", "1"}));
  EXPECT_EQ(Column(kPicker, 9), (std::vector<std::string>{"SI", "NO"}));  // ¿DC?
  EXPECT_EQ(Column(kPicker, 7), (std::vector<std::string>{"250.50", "1,000.00"}));
  KVL_OK(server->PickTab(kPicker, "&2) Por Documento"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kPicker, 3), (std::vector<std::string>{"1", "8"}));
  KVL_OK(server->PickRow(kPicker, "?Browse:1", 2));
  KVL_OK(server->Press(kPicker, "&Selecciona"));
  Ended();
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(chosenType, "CP");
  EXPECT_EQ(chosenFolio, 8u);

  // Closed without a choice: nothing comes back, whatever was there before.
  Open();
  KVL_OK(server->Press(kPicker, "&Cierra"));
  Ended();
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(chosenType, "");
  EXPECT_EQ(chosenFolio, 0u);
}

// Both orders read their page of the trip's free waybills on a key of the
// documents no trip holds, already in the order shown: no walk of the
// documents and no sort, so the opening takes the same time however many
// documents earlier trips hold.
TEST_F(WaybillPickerTest, EachOrderReadsTheFreeDocumentsOnAKeyInItsOrder) {
  Waybill({.folio = 1, .route = 3, .unit = 7, .driver = 12});
  Waybill({.folio = 2, .route = 3, .unit = 7, .driver = 12, .stampTrip = 40});
  std::vector<PagePlan> plans;
  std::atomic<bool> done{false};
  ui::START([&] {
    traffic::TripContext& t = traffic::Mod();
    t.Unidad = 7;
    t.Operador = 12;
    t.Ruta = 3;
    GLOBALREQUEST = Request::Select;
    SeleccionaCartaPorte();
    plans = PagePlansOf("KVL02800");
    done = true;
  });
  ASSERT_TRUE(server->WaitWindow(kPicker));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickTab(kPicker, "&2) Por Documento"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kPicker, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  ASSERT_TRUE(done);
  struct Case {
    const char* order;
    const char* index;
  };
  const Case cases[] = {{"m.\"KVL02805\" DESC", "SEARCH m USING INDEX KVL02800__AKVIAJEFECHA"},
                        {"m.\"KVL02801\" COLLATE KVL_NOCASE,", "SEARCH m USING INDEX KVL02800__AKVIAJEDOCUMENTO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    int read = 0;
    for (const PagePlan& plan : plans) {
      if (plan.sql.find("ORDER BY " + std::string(c.order)) == std::string::npos) continue;
      ++read;
      EXPECT_TRUE(PlanSays(plan, c.index)) << PlanText(plan);
      EXPECT_FALSE(PlanSays(plan, "SCAN m")) << PlanText(plan);
      EXPECT_FALSE(PlanSays(plan, "TEMP B-TREE")) << PlanText(plan);
    }
    EXPECT_GT(read, 0);
  }
}

TEST_F(WaybillPickerTest, TheClientColumnFollowsTheInstallationsClientKeys) {
  Waybill({.folio = 1, .route = 3, .unit = 7, .driver = 12});
  FileManager& documents = *Access::KVL02800;
  documents.Open();
  documents.ClearBuffer();
  MDOC.KVL02801 = "CP";
  MDOC.KVL02802 = 1;
  ASSERT_EQ(documents.TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
  MDOC.KVL02803 = 45;
  MDOC.KVL02803A = "CEMNOR";
  ASSERT_EQ(documents.TryUpdate(), Level::Benign);
  documents.Close();
  for (const char* kind : {"Numérica", "Alfanumérica"}) {
    SCOPED_TRACE(kind);
    Empty(Access::KVL01000);
    Store(Access::KVL01000, [kind] { CCAR.KVL01001 = kind; });
    Open();
    EXPECT_EQ(Cell(kPicker, 1, 4), std::string(kind) == "Numérica" ? "45" : "CEMNOR");
    KVL_OK(server->Press(kPicker, "&Cierra"));
    Ended();
  }
}

}  // namespace
}  // namespace kvl::test
