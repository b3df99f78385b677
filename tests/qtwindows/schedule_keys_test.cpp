// "Parametros de Horarios" worked from the keyboard on the Qt server: the
// dialog opens on its first entry, and Tab walks the loading, unloading and
// trip entries with their calendar buttons and check boxes row by row, as
// the groups read, then the buttons; Shift+Tab walks back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qtwindows/qt_windows_fixture.h"
#include "qtwindows/schedule_windows.h"
#include "runtime/ui/thread.h"

namespace kvl::test::schedule_keys_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
using ui::qt::testing::Eventually;
using ui::qt::testing::PressKeys;

const std::string kTitle = "Parametros de Horarios";

// A date row: its date, time and calendar button.
void DateRow(std::vector<std::string>& walk, const std::string& kind, int row) {
  const std::string n = std::to_string(row);
  walk.insert(walk.end(), {"MOD:F" + kind + "_" + n, "MOD:H" + kind + "_" + n, "?Calendario" + kind + n});
}

// The entries of the loading and unloading groups in the order they read
// ("Cita:" first among the dates, the delivery row after the weight), the
// trip group's when there is one, then the buttons.
std::vector<std::string> Walk(bool tripGroup) {
  std::vector<std::string> walk{"MOD:RCARGA_6", "MOD:OCARGA"};
  for (int row : {4, 1, 2, 3, 5}) DateRow(walk, "CARGA", row);
  for (int r = 1; r <= 5; ++r) walk.push_back("MOD:RCARGA_" + std::to_string(r));
  for (int row : {1, 2, 3}) DateRow(walk, "DESCARGA", row);
  walk.insert(walk.end(), {"MOD:RDESCARGA_1", "MOD:RDESCARGA_2", "MOD:RECHAZO", "MOD:MRECHAZO", "MOD:CANTIDAD",
                           "MOD:PESO"});
  DateRow(walk, "DESCARGA", 4);
  walk.push_back("MOD:LENTREGA");
  if (tripGroup) {
    walk.push_back("LOC:TERMINADO");
    for (const char* n : {"1", "2"})
      walk.insert(walk.end(), {std::string("MOD:FVIAJE_") + n, std::string("MOD:HVIAJE_") + n,
                               std::string("MOD:KVIAJE_") + n, std::string("?CalendarioVIAJE") + n});
  }
  walk.insert(walk.end(), {"&Acepta", "&Cancela"});
  return walk;
}

// One name a line: a failure shows the whole walk and where it strays.
std::string Lines(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names) all += n + "\n";
  return all;
}

struct KeysCase {
  const char* name;
  std::function<void()> open;
  bool tripGroup;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class QtScheduleKeysTest : public QtWindowsTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(QtScheduleKeysTest, TabWalksTheEntriesInTheOrderTheGroupsRead) {
  const KeysCase& c = GetParam();
  const std::vector<std::string> walk = Walk(c.tripGroup);
  Drive([&] {
    ui::START(c.open);
    const ui::WindowId window = WaitWindow(kTitle);
    ASSERT_NE(window, 0u);
    std::vector<ui::ControlId> ids;
    for (const std::string& name : walk) ids.push_back(Named(window, name));
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The name of a control reached, for the failure's message.
    const auto nameOf = [&](ui::ControlId id) {
      for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return walk[i];
      return "control " + std::to_string(id);
    };
    // The focus once it is on `expected`, or where it stands when the wait is over.
    const auto focusOn = [&](ui::ControlId expected) {
      ui::ControlId now = 0;
      Eventually([&] { return (now = probe::Focused(window)) == expected; });
      return now;
    };
    EXPECT_EQ(nameOf(focusOn(ids.front())), walk.front()) << "the dialog opens on its first entry";
    std::vector<std::string> reached{nameOf(probe::Focused(window))};
    for (size_t i = 1; i < ids.size(); ++i) {
      ASSERT_TRUE(PressKeys(key::Tab));
      reached.push_back(nameOf(focusOn(ids[i])));
    }
    EXPECT_EQ(Lines(reached), Lines(walk));
    // Back from the last button to the first entry.
    std::vector<std::string> back{reached.back()};
    for (size_t i = ids.size() - 1; i > 0; --i) {
      ASSERT_TRUE(PressKeys(key::Shift(key::Tab)));
      back.insert(back.begin(), nameOf(focusOn(ids[i - 1])));
    }
    EXPECT_EQ(Lines(back), Lines(walk));
    ASSERT_TRUE(probe::Click(window, ids.back()));
    ASSERT_TRUE(WaitClosed(kTitle));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, QtScheduleKeysTest,
    ::testing::Values(KeysCase{"waybill_schedule", WaybillSchedule, true},
                      KeysCase{"trip_schedule_waybill", [] { TripSchedule(0); }, false},
                      KeysCase{"trip_schedule_two_waybills", [] { TripSchedule(kSecondScheduledWaybill); }, false}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::test
