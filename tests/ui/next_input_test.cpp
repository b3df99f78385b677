// The control a user goes on with after another: the next one that takes
// input, on the same tab.
#include <gtest/gtest.h>

#include "runtime/ui/declare.h"
#include "runtime/ui/model.h"

namespace kvl::ui::next_input_test {
namespace {

using namespace declare;

TEST(NextInputTest, SkipsWhatTakesNoInputAndStaysOnItsTab) {
  Control disabled = Entry(7, "D");
  disabled.disabled = true;
  Control hiddenGroup = Group(8, "Oculto", {Entry(9, "H")});
  hiddenGroup.hidden = true;
  WindowModel m;
  m.controls = {
      Sheet(1, {Tab(2, "&1) Uno",
                    {Entry(3, "KEY"), Button(4, "..."), String(5, "Descripción"), ReadOnly(Entry(6, "RO")),
                     disabled, hiddenGroup, Group(10, "Datos", {Prompt(11, "Nota:"), Text(12, "NOTA")}),
                     Entry(13, "LAST")}),
                Tab(14, "&2) Dos", {Entry(15, "OTHER")})}),
      Check(16, "Activo"), Button(17, "&Acepta", true)};
  const struct {
    ControlId after, next;
  } cases[] = {
      {3, 12},   // past the button, the description, read-only, disabled and hidden ones, into a group
      {4, 12},   // after a look-up's button
      {10, 13},  // after a group: past what it holds
      {12, 13},
      {13, 0},   // the tab's last: nothing on another tab
      {1, 16},   // after the sheet: the window's own controls
      {16, 0},   // buttons take no typing
      {99, 0},   // no such control
  };
  for (const auto& c : cases) EXPECT_EQ(NextInput(m, c.after), c.next) << "after " << c.after;
}

}  // namespace
}  // namespace kvl::ui
