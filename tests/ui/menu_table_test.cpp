// A menu bar declared as a table: the owner's rules hide lines, items stay
// disabled while nothing is registered under their procedure, standard
// items work without one, and an item starts its procedure on a thread of
// its own or on the frame's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/ui/menu_table.h"
#include "runtime/ui/registry.h"

namespace kvl::ui::menu_table_test {
namespace {

std::atomic<std::thread::id> ranOn{};

const ProcedureRegistration registered("MenuTableTestProcedure", [] { ranOn = std::this_thread::get_id(); });

constexpr MenuEntry kEntries[] = {
    {MenuKind::Menu, 1, "&1. Archivo", "", "", "", 0, 0, false, false, StdItem::None},
    {MenuKind::Item, 2, "Registrado", "En su hilo", "MenuTableTestProcedure", "", 25000, 0, false, false, StdItem::None},
    {MenuKind::Item, 3, "En el marco", "", "MenuTableTestProcedure", "", kOnFrameThread, 0, false, false, StdItem::None},
    {MenuKind::Item, 4, "Sin construir", "", "MenuTableTestMissing", "", 25000, 0, false, false, StdItem::None},
    {MenuKind::Separator, 5, "", "", "", "", 0, 7, false, false, StdItem::None},
    {MenuKind::Item, 6, "&Salir", "", "", "", 0, 0, false, false, StdItem::Close},
    {MenuKind::Menu, 10, "&2. Ayuda", "", "", "", 0, 7, false, false, StdItem::None},
    {MenuKind::Item, 11, "&Contenido", "", "", "", 0, 0, false, false, StdItem::Help},
    {MenuKind::Item, 12, "Registrado", "", "MenuTableTestProcedure", "", 0, 0, false, false, StdItem::None},
};

TEST(MenuTable, BuildsTheBarHidingByRuleAndDisablingWhatDoesNothing) {
  const MenuTable table(kEntries);
  const std::vector<Control> bar = table.Build([](const MenuEntry& e) { return e.shown != 7; });
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_FALSE(bar[0].hidden);
  EXPECT_TRUE(bar[1].hidden);
  struct Case {
    int no;
    bool disabled, hidden;
  };
  const Case cases[] = {{2, false, false}, {3, false, false}, {4, true, false},
                        {5, false, true},  {6, false, false}, {11, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no);
    const Control* line = FindControl(bar, c.no);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->disabled, c.disabled);
    EXPECT_EQ(line->hidden, c.hidden);
  }
  EXPECT_EQ(FindControl(bar, 2)->tip, "En su hilo");
  // Found by caption, within a menu or in any.
  EXPECT_EQ(table.Find("Ayuda", "Registrado")->no, 12);
  EXPECT_EQ(table.Find("", "Salir")->no, 6);
  EXPECT_EQ(table.Find("Archivo", "Contenido"), nullptr);
}

TEST(MenuTable, StartsAnItemOnItsOwnThreadOrOnTheFramesAndNothingWithoutAProcedure) {
  const MenuTable table(kEntries);
  ranOn = std::thread::id{};
  ASSERT_TRUE(table.Start(3));
  EXPECT_EQ(ranOn.load(), std::this_thread::get_id());
  ranOn = std::thread::id{};
  ASSERT_TRUE(table.Start(2));
  for (int i = 0; i < 500 && ranOn.load() == std::thread::id{}; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_NE(ranOn.load(), std::thread::id{});
  EXPECT_NE(ranOn.load(), std::this_thread::get_id());
  EXPECT_TRUE(activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_FALSE(table.Start(4));   // nothing registered
  EXPECT_FALSE(table.Start(6));   // a standard item
  EXPECT_FALSE(table.Start(99));  // no such line
  // A resolver of the owner's replaces the registry.
  const MenuTable none(kEntries, [](std::string_view) { return Procedure{}; });
  EXPECT_FALSE(none.Works(kEntries[1]));
  EXPECT_TRUE(none.Works(kEntries[5]));
}

}  // namespace
}  // namespace kvl::ui
