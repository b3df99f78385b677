// The four inclusion pickers driven as the settlement form's user drives
// them: which rows each offers, the stamp written when one is chosen, the
// silent refusal of a row outside the period, and a row another station
// stamped after the list was read, refused with a notice.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "settlements/settlement_fixture.h"

namespace kvl::test::inclusion_pickers_test {
namespace {

class InclusionPickerTest : public SettlementTest {
 protected:
  // The picker on a thread of its own, as the settlement form calls it.
  void Open(void (*picker)(), const std::string& title) {
    response = std::make_shared<std::atomic<int>>(-1);
    ui::START([picker, r = response] {
      settlements::ModValues() = {.Operador = 1, .Liquidacion = 10, .FechaIni = 80001, .FechaFin = 80031};
      *r = CallWithRequest(Request::Select, picker);
    });
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  void Choose(const std::string& title, int column, const std::string& value) {
    const std::vector<std::string> cells = Column(title, column);
    const auto at = std::find(cells.begin(), cells.end(), value);
    ASSERT_NE(at, cells.end()) << value;
    KVL_OK(server->PickRow(title, "?Browse:1", static_cast<int>(at - cells.begin()) + 1));
    KVL_OK(server->Press(title, "&Selecciona"));
    ASSERT_TRUE(server->Settle());
  }
  int Response() {
    for (int i = 0; i < 500 && *response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *response;
  }
  // Another station stamps an advance with its own settlement.
  void StampedElsewhere(ULONG advance, ULONG folio) {
    FileManager& f = *Access::KVL03950;
    f.Open();
    f.ClearBuffer();
    TANT.KVL03951 = advance;
    ASSERT_EQ(f.TryFetch(KVL03950::PKID_ANTICIPO), Level::Benign);
    TANT.KVL03960 = folio;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  std::shared_ptr<std::atomic<int>> response;
};

const std::string kAdvances = "Selecciona Anticipos";
const std::string kMovements = "Selecciona Movimientos de Viajes";
const std::string kFuel = "Selecciona Notas de Combustible";
const std::string kTrips = "Selecciona Informe de Viaje";

TEST_F(InclusionPickerTest, AnAdvanceOfThePeriodIsStampedOneOutsideIsRefusedSilently) {
  StoreAdvance({.folio = 1, .date = 80001});               // the first day
  StoreAdvance({.office = "MTY", .trip = 1, .folio = 2});  // a trip's: the form stamps it
  StoreAdvance({.folio = 3, .settlement = 20});            // another settlement's
  StoreAdvance({.folio = 4, .driver = 2});                 // another driver's
  StoreAdvance({.folio = 5, .date = 80000});               // the day before the period
  StoreAdvance({.folio = 6, .date = 80032});               // the day after
  StoreAdvance({.folio = 7, .date = 80031});               // the last day
  Open(settlements::SeleccionaKVL03950, kAdvances);
  EXPECT_EQ(Column(kAdvances, 1), (std::vector<std::string>{"1", "5", "6", "7"}));
  EXPECT_EQ(Shown(kAdvances, "?NombreOperador"), "Juan Pérez");
  const std::size_t boxes = server->Messages().size();
  for (const char* outside : {"5", "6"}) {
    Choose(kAdvances, 1, outside);
    EXPECT_TRUE(server->IsOpen(kAdvances)) << outside;
  }
  EXPECT_EQ(server->Messages().size(), boxes) << "the period refusal says nothing";
  Choose(kAdvances, 1, "7");
  EXPECT_EQ(Response(), Response::Completed);
  EXPECT_EQ(Sorted(Stamps()), Sorted({"ant 1=0", "ant 2=0", "ant 3=20", "ant 4=0", "ant 5=0", "ant 6=0", "ant 7=10"}));
}

// The row was free when the list was read; another station stamped it
// before "&Selecciona": it is refused with a notice and keeps that stamp.
TEST_F(InclusionPickerTest, ARowAnotherStationJustStampedIsRefused) {
  StoreAdvance({.folio = 1});
  StoreAdvance({.folio = 2});
  Open(settlements::SeleccionaKVL03950, kAdvances);
  StampedElsewhere(1, 11);
  const std::vector<std::string> cells = Column(kAdvances, 1);
  ASSERT_EQ(cells.front(), "1");
  KVL_OK(server->PickRow(kAdvances, "?Browse:1", 1));
  KVL_OK(server->Press(kAdvances, "&Selecciona"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El anticipo ya esta incluido en la liquidación     11 . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdvances));
  CloseList(kAdvances, "&Cierra");
  EXPECT_EQ(Response(), Response::Cancelled);
  EXPECT_EQ(Sorted(Stamps()), Sorted({"ant 1=11", "ant 2=0"}));
}

// A stamp whose write fails is told; the picker stays open and answers
// nothing until the user closes it.
TEST_F(InclusionPickerTest, AFailedStampIsToldAndThePickerStaysOpen) {
  if (onServer()) GTEST_SKIP() << "the refusing trigger is SQLite's";
  StoreMovement({.folio = 1});
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL03930 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Open(settlements::SeleccionaKVL03930, kMovements);
  KVL_OK(server->PickRow(kMovements, "?Browse:1", 1));
  KVL_OK(server->Press(kMovements, "&Selecciona"));
  EXPECT_EQ(Box().text,
            "No se pudo actualizar tabla de movimientos de viajes ... \n" + std::string(settlements::kNothingChanged));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kMovements));
  CloseList(kMovements, "&Cierra");
  EXPECT_EQ(Response(), Response::Cancelled);
  Exec("DROP TRIGGER refused");
  EXPECT_EQ(Stamps(), std::vector<std::string>{"mov A1=0"});
}

TEST_F(InclusionPickerTest, MovementsAndFuelNotesWithoutTripAreStamped) {
  StoreMovement({.folio = 1});
  StoreMovement({.office = "MTY", .trip = 1, .folio = 2});
  StoreMovement({.folio = 3, .date = 80040});
  StoreMovement({.folio = 4, .settlement = 20});
  Open(settlements::SeleccionaKVL03930, kMovements);
  EXPECT_EQ(Column(kMovements, 2), (std::vector<std::string>{"1", "3"}));
  Choose(kMovements, 2, "3");
  EXPECT_TRUE(server->IsOpen(kMovements));
  Choose(kMovements, 2, "1");
  EXPECT_EQ(Response(), Response::Completed);

  StoreFuel({.folio = 7});
  StoreFuel({.office = "LRD", .trip = 3, .folio = 8});
  Open(settlements::SeleccionaKVL03940, kFuel);
  EXPECT_EQ(Column(kFuel, 2), std::vector<std::string>{"7"});
  Choose(kFuel, 2, "7");
  EXPECT_EQ(Response(), Response::Completed);
  EXPECT_EQ(Sorted(Stamps()), Sorted({"mov A1=10", "mov A2=0", "mov A3=0", "mov A4=20", "comb 7=10", "comb 8=0"}));
}

// Any terminated, not cancelled, free trip of the driver, whatever its
// dates; its reference is rebuilt as it is stamped.
TEST_F(InclusionPickerTest, ATripIsStampedWithItsReferenceWhateverItsDates) {
  StoreTrip({.number = 1, .departure = 70000, .arrival = 0});
  StoreTrip({.number = 2, .terminated = 0});
  StoreTrip({.number = 3, .cancelled = 1});
  StoreTrip({.number = 4, .settlement = 20});
  StoreTrip({.number = 5, .driver = 2});
  StoreLine("MTY", 1, "Cargado", "CP", 9);
  Open(settlements::SeleccionaViaje, kTrips);
  EXPECT_EQ(Column(kTrips, 2), std::vector<std::string>{"1"});
  Choose(kTrips, 2, "1");
  EXPECT_EQ(Response(), Response::Completed);
  EXPECT_EQ(TripAsStored("MTY", 1), "[CP     9] 0.00");
  EXPECT_EQ(Sorted(Stamps()),
            Sorted({"viaje MTY1=10", "viaje MTY2=0", "viaje MTY3=0", "viaje MTY4=20", "viaje MTY5=0"}));
}

}  // namespace
}  // namespace kvl::test
