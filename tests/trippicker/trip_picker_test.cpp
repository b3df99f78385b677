// The open-trip picker as its callers use it: which trips every tab lists,
// the trip number's locator, the tab buttons, the colours and nouns, what
// "&Selecciona" and "&Cierra" hand back, and the movement form taking (or
// refusing) the trip chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "tables/collaborators.h"
#include "tests/movements/movements_fixture.h"
#include "traffic/movements/movements.h"
#include "traffic/trip_picker.h"

namespace kvl::test::trip_picker_test {
namespace {

const std::string kPicker = "Selecciona Informe de  Viaje";
const std::string kForm = "Agrega Movimientos de Viaje";
const char* const kTabs[] = {"&1) Por Informe", "&2) Por Oficina", "&3) Por Colaborador", "&4) Por Ruta",
                             "&5) Por Unidad"};

struct Trip {
  const char* office = "MTY";
  ULONG number = 1;
  ULONG settlement = 0;
  BYTE cancelled = 0, terminated = 0, preTrip = 0;
  ULONG collaborator = 7, route = 1, unit = 1;
};

class TripPickerTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    StoreOffice("MTY", "Monterrey");
    StoreOffice("LRD", "Laredo");
    StoreRoute(1, "Monterrey - Laredo", 200);
    StoreRoute(2, "Laredo - Saltillo", 300);
    StoreDriver(1, "Juan Pérez");
    StoreUnit(1, "T-101", 1);
    StoreUnit(2, "T-202", 1);
    StoreCollaborator(7, "Ana Ruiz", "ANA");
  }
  void Put(const Trip& t) {
    StoreTripRecord({.office = t.office, .number = t.number, .collaborator = t.collaborator, .unit = t.unit,
                     .route = t.route, .settlement = t.settlement, .cancelled = t.cancelled,
                     .terminated = t.terminated, .preTrip = t.preTrip});
  }
  // The picker on a thread of its own, as a form calls it; what it answered
  // and the thread's picked trip after each call are kept.
  void Open(int calls = 1) {
    ui::START([this, calls] {
      for (int i = 0; i < calls; ++i) {
        const BYTE response = CallWithRequest(Request::Select, SeleccionaViajeMovimientos);
        const PickedTrip& p = PickedTripOfThread();
        std::lock_guard l(lock);
        answers.push_back(std::to_string(response) + ":" + std::string(p.office.Clip()) + std::to_string(p.number) +
                          ":" + std::string(TVIA.KVL03911.Clip()) + std::to_string(TVIA.KVL03912));
      }
    });
    Wait();
  }
  void Wait() {
    ASSERT_TRUE(server->WaitWindow(kPicker));
    ASSERT_TRUE(server->Settle());
  }
  std::vector<std::string> Answers(std::size_t count) {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard l(lock);
        if (answers.size() >= count) return answers;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard l(lock);
    return answers;
  }
  std::vector<std::string> Numbers() { return Column(kPicker, 2); }
  // Picks the row of a trip number.
  void PickTrip(const std::string& number) {
    const std::vector<std::string> numbers = Numbers();
    const auto at = std::find(numbers.begin(), numbers.end(), number);
    ASSERT_NE(at, numbers.end()) << number;
    KVL_OK(server->PickRow(kPicker, "?Browse:1", static_cast<int>(at - numbers.begin()) + 1));
    ASSERT_TRUE(server->Settle());
  }
  const ui::Control* Find(const std::vector<ui::Control>& controls, const std::string& text) {
    for (const ui::Control& c : controls) {
      if (c.text == text) return &c;
      if (const ui::Control* inner = Find(c.children, text)) return inner;
    }
    return nullptr;
  }
  std::mutex lock;
  std::vector<std::string> answers;
};

// No settlement, a still open one and a missing one show; a terminated one
// hides the trip on every tab. Cancelled, terminated and pre-trip reports show.
TEST_F(TripPickerTest, OnlyTripsOfATerminatedSettlementLeaveEveryTab) {
  StoreSettlement(5, 0);
  StoreSettlement(6, 81000);
  Put({.number = 1});
  Put({.number = 2, .settlement = 5});
  Put({.number = 3, .settlement = 6});
  Put({.number = 4, .settlement = 9});  // no such settlement
  Put({.number = 5, .cancelled = 1});
  Put({.number = 6, .terminated = 1, .route = 2});
  Put({.office = "LRD", .number = 7, .preTrip = 1, .unit = 2});
  Open();
  const struct {
    const char* tab;
    std::vector<std::string> numbers;  // in the tab's order
  } cases[] = {
      {kTabs[0], {"7", "6", "5", "4", "2", "1"}},  // the highest first
      {kTabs[1], {"7", "1", "2", "4", "5", "6"}},  // by office
      {kTabs[2], {"1", "2", "4", "5", "6", "7"}},
      {kTabs[3], {"1", "2", "4", "5", "7", "6"}},  // by route
      {kTabs[4], {"1", "2", "4", "5", "6", "7"}},  // by unit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kPicker, c.tab));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Numbers(), c.numbers);
  }
  // The settlement's termination date is blank on every row shown.
  for (const std::string& ended : Column(kPicker, 15)) EXPECT_EQ(ended, "");
  CloseList(kPicker, "&Cierra");
}

// The standard colours: dark blue text on light blue and white rows; the
// selected row in its row's colour on dark blue.
TEST_F(TripPickerTest, RowColours) {
  Put({.number = 1});
  Put({.number = 2});
  Open();
  for (int row = 1; row <= 2; ++row) {
    SCOPED_TRACE(row);
    const auto shown = server->Row(kPicker, "?Browse:1", row);
    ASSERT_TRUE(shown);
    const ui::Colour back = row == 1 ? ui::Rgb(238, 242, 255) : ui::Rgb(255, 255, 255);
    for (const ui::Cell& c : shown->cells) {
      EXPECT_EQ(c.textColour, ui::Rgb(0, 0, 160));
      EXPECT_EQ(c.background, back);
      EXPECT_EQ(c.selectedText, back);
      EXPECT_EQ(c.selectedBackground, ui::Rgb(0, 0, 160));
    }
  }
  CloseList(kPicker, "&Cierra");
}

// "Informe:" keeps the trips whose number holds the digits typed.
TEST_F(TripPickerTest, TheNumberLocatorKeepsTheTripsHoldingTheDigits) {
  for (ULONG n : {1u, 2u, 12u, 21u, 112u, 120u, 1200u, 1300u}) Put({.number = n});
  Open();
  KVL_OK(server->Type(kPicker, "Informe:", "12"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"1200", "120", "112", "12"}));
  KVL_OK(server->Type(kPicker, "Informe:", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Numbers().size(), 8u);
  CloseList(kPicker, "&Cierra");
}

// A tab button opens its catalog as a picker and shows the choice beside it;
// the trip list neither filters nor moves.
TEST_F(TripPickerTest, ATabButtonsChoiceLeavesTheListAsItWas) {
  for (ULONG n = 1; n <= 4; ++n) Put({.number = n, .route = n % 2 == 0 ? 2u : 1u, .unit = n % 2 == 0 ? 2u : 1u});
  std::mutex seenLock;
  std::vector<int> requests;
  const struct {
    const char* tab;
    const char* button;
    const char* picker;
    std::function<void()> choose;
    const char* shown;
  } cases[] = {
      {kTabs[1], "Selecciona Oficina", "BrowseKVL03810", [] { Fetch(KVL03810::PKID_OFICINA, "LRD"); }, "Laredo"},
      {kTabs[2], "Selecciona Colaborador", "BrowseKVL01500", [] { Fetch(KVL01600::PKID_COLABORADOR, 7); }, "Ana Ruiz"},
      {kTabs[3], "Selecciona Ruta", "BrowseKVL03400", [] { Fetch(KVL03400::PKID_RUTA, 2); }, "Laredo - Saltillo"},
      {kTabs[4], "Selecciona Unidad", "BrowseKVL03210", [] { Fetch(KVL03210::PKID_UNIDAD, 2); }, "T-202"},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ScopedProcedure picker(c.picker, [&] {
      {
        std::lock_guard l(seenLock);
        requests.push_back(GLOBALREQUEST);
      }
      c.choose();
      GLOBALRESPONSE = Response::Completed;
    });
    KVL_OK(server->PickTab(kPicker, c.tab));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow(kPicker, "?Browse:1", 3));
    ASSERT_TRUE(server->Settle());
    const std::vector<std::string> before = Numbers();
    KVL_OK(server->Press(kPicker, c.button));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Numbers(), before);
    const auto snapshot = server->Snapshot(kPicker);
    ASSERT_TRUE(snapshot);
    const ui::Control* list = nullptr;
    for (const ui::Control& ctl : snapshot->controls)
      if (ctl.name == "?Browse:1") list = &ctl;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selected, 3);
    const ui::Control* button = Find(snapshot->controls, c.button);
    ASSERT_NE(button, nullptr);
    bool shown = false;
    const std::function<void(const std::vector<ui::Control>&)> look = [&](const std::vector<ui::Control>& controls) {
      for (const ui::Control& ctl : controls) {
        if (ctl.kind == ui::ControlKind::String && ctl.text == c.shown) shown = true;
        look(ctl.children);
      }
    };
    look(snapshot->controls);
    EXPECT_TRUE(shown) << c.shown;
  }
  EXPECT_EQ(requests, (std::vector<int>(4, Request::Select)));
  CloseList(kPicker, "&Cierra");
}

// The nouns in use name the unit tab, its button and tip, and the unit and
// driver columns.
TEST_F(TripPickerTest, TheNounsInCaptionsAndHeaders) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[3] = "Chofer";
  Put({.number = 1});
  Open();
  KVL_OK(server->PickTab(kPicker, "&5) Por Tractor"));
  ASSERT_TRUE(server->Settle());
  const auto snapshot = server->Snapshot(kPicker);
  ASSERT_TRUE(snapshot);
  const ui::Control* button = Find(snapshot->controls, "Selecciona Tractor");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->tip, "Busca Tractor");
  std::vector<std::string> headers;
  for (const ui::Control& ctl : snapshot->controls)
    if (ctl.name == "?Browse:1")
      for (const ui::Column& col : ctl.columns) headers.push_back(col.header);
  ASSERT_GE(headers.size(), 6u);
  EXPECT_EQ(headers[4], "Chofer");
  EXPECT_EQ(headers[5], "Tractor");
  CloseList(kPicker, "&Cierra");
}

// "&Selecciona" answers 1 with the trip in the buffer and in the picked
// trip; "&Cierra" answers 2 and leaves the picked trip as it was.
TEST_F(TripPickerTest, SeleccionaHandsTheTripBackCierraChangesNothing) {
  Put({.number = 41});
  Put({.office = "LRD", .number = 42});
  Open(2);
  PickTrip("42");
  KVL_OK(server->Press(kPicker, "&Selecciona"));
  ASSERT_TRUE(server->Settle());
  Wait();
  PickTrip("41");
  CloseList(kPicker, "&Cierra");
  const std::vector<std::string> got = Answers(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "1:LRD42:LRD42");
  EXPECT_EQ(got[1].substr(0, 8), "2:LRD42:") << got[1];
}

// The real picker called from the movement form: a cancelled trip can be
// chosen and the form refuses it; "&Cierra" leaves the form as it was; a
// trip chosen fixes the form's unit and driver.
TEST_F(TripPickerTest, TheMovementFormTakesOrRefusesTheTripChosen) {
  Put({.number = 43, .cancelled = 1});
  Put({.number = 45, .unit = 2});
  std::atomic<int> response{-1};
  ui::START([&] {
    Relate::KVL03930->Open();
    Access::KVL03930->ClearBuffer();
    response = CallWithRequest(Request::Insert, UpdateKVL03930);
    Relate::KVL03930->Close();
  });
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_TRUE(server->Settle());

  // Chosen cancelled: refused and cleared.
  KVL_OK(server->Press(kForm, "?BuscaViaje"));
  Wait();
  PickTrip("43");
  KVL_OK(server->Press(kPicker, "&Selecciona"));
  EXPECT_EQ(Box().text, "Viaje cancelado . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kForm, "MVIA:KVL03932"), "0");

  // A unit typed, then the picker closed: the form keeps what it showed.
  KVL_OK(server->Type(kForm, "MVIA:KVL03941", "1", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  const std::string unitShown = Shown(kForm, "UNI:KVL03212");
  EXPECT_EQ(unitShown, "T-101");
  KVL_OK(server->Press(kForm, "?BuscaViaje"));
  Wait();
  PickTrip("45");
  KVL_OK(server->Press(kPicker, "&Cierra"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kForm, "MVIA:KVL03932"), "0");
  EXPECT_EQ(Shown(kForm, "MVIA:KVL03941"), "1");
  EXPECT_EQ(Shown(kForm, "UNI:KVL03212"), unitShown);

  // Chosen: the trip's unit, locked.
  KVL_OK(server->Press(kForm, "?BuscaViaje"));
  Wait();
  PickTrip("45");
  KVL_OK(server->Press(kPicker, "&Selecciona"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kForm, "MVIA:KVL03931"), "MTY");
  EXPECT_EQ(Shown(kForm, "MVIA:KVL03932"), "45");
  EXPECT_EQ(Shown(kForm, "MVIA:KVL03941"), "2");
  EXPECT_TRUE(server->State(kForm, "MVIA:KVL03941").value_or(ui::ControlState{}).disabled);

  KVL_OK(server->Press(kForm, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(response, Response::Cancelled);
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::trip_picker_test {
namespace {

// The fuel note form's picker is the same list under its own title: the
// trips of a terminated settlement left out, the trip selected handed back.
TEST_F(TripPickerTest, TheFuelNotesPickerIsTheSameListUnderItsOwnTitle) {
  const std::string title = "Selecciona Informe Viaje";
  StoreSettlement(9, 80000);
  Put({.number = 41});
  Put({.office = "LRD", .number = 42});
  Put({.number = 43, .settlement = 9});
  std::atomic<int> response{-1};
  ui::START([&response] {
    PickedTripOfThread() = {};
    const BYTE answer = CallWithRequest(Request::Select, SeleccionaViajeCombustible);
    const PickedTrip& p = PickedTripOfThread();
    response = p.number == 42 && p.office.Clip() == "LRD" ? answer : 0;
  });
  ASSERT_TRUE(server->WaitWindow(title));
  ASSERT_TRUE(server->Settle());
  std::vector<std::string> numbers = Column(title, 2);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::string>{"41", "42"}));
  const std::vector<std::string> shown = Column(title, 2);
  const auto at = std::find(shown.begin(), shown.end(), "42");
  ASSERT_NE(at, shown.end());
  KVL_OK(server->PickRow(title, "?Browse:1", static_cast<int>(at - shown.begin()) + 1));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(title, "&Selecciona"));
  for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(response, Response::Completed);
}

}  // namespace
}  // namespace kvl::test
