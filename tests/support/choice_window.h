// A window whose drop list is given its value and its entries by code in
// every order a form gives them, for the tests of what each window server
// shows (tests/ui, tests/qt): the value before the entries, a position set
// and the entries loaded again, the user's choice and the entries loaded
// again, and a value the entries do not hold.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/core/str.h"
#include "runtime/ui/desk.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::test {

inline constexpr const char* kChoiceTitle = "Comprobante";

// Runs the window until it closes. Its buttons: "&Carga" loads the
// entries, "&Tercero" chooses the third, "&Recarga" loads them again,
// "&Otro" sets a value they do not hold; "LOC:GUARDADO" shows the
// variable as the window last stored it.
inline void ChoiceWindow() {
  namespace d = ui::declare;
  enum : ui::ControlId { kKind = 1, kLoad, kThird, kReload, kOther, kStored };
  ui::WindowModel m;
  m.title = kChoiceTitle;
  m.at = {0, 0, 200, 90};
  m.controls = {d::At(d::Prompt(10, "Tipo:"), 8, 8), d::At(d::DropList(kKind, "LOC:TIPO", {}), 60, 6, 80, 12),
                d::At(d::Button(kLoad, "&Carga"), 8, 26, 40, 14), d::At(d::Button(kThird, "&Tercero"), 52, 26, 40, 14),
                d::At(d::Button(kReload, "&Recarga"), 96, 26, 40, 14), d::At(d::Button(kOther, "&Otro"), 140, 26, 40, 14),
                d::At(d::String(kStored, "", "LOC:GUARDADO"), 8, 50, 100, 10)};
  Str<10> kind;
  kind = "ingreso";
  std::string stored;
  ui::Window w(std::move(m));
  w.Use(kKind, ui::Bind(kind));
  w.Use(kStored, ui::Bind(stored));
  const std::vector<std::string> entries = {"ingreso", "egreso", "traslado"};
  w.Open();
  while (w.Accept()) {
    if (w.Event() == ui::EventKind::OpenWindow) w.Display();
    if (w.Event() != ui::EventKind::Accepted) continue;
    switch (w.Field()) {
      case kLoad:
      case kReload: w.Set(kKind, ui::Prop::Items, entries); break;
      case kThird:
        w.Set(kKind, ui::Prop::Selected, std::int64_t{3});
        w.Update(kKind);
        break;
      case kOther:
        kind = "nada";
        w.Display(kKind);
        w.Update(kKind);
        break;
      default: break;
    }
    stored = std::string(kind.Clip());
    w.Display(kStored);
  }
}

// Drives the window as a user does on `desk`: what the drop list shows
// after each step is the value given last.
inline void ExpectChoicesShown(ui::Desk& desk) {
  const auto shown = [&desk](const char* control) { return desk.Text(kChoiceTitle, control).text; };
  const auto press = [&desk](const char* caption) {
    const ui::Outcome o = desk.Press(kChoiceTitle, caption);
    ASSERT_TRUE(o.ok) << caption << ": " << o.error;
  };
  ASSERT_TRUE(desk.WaitWindow(kChoiceTitle));
  EXPECT_EQ(shown("Tipo:"), "") << "no entries yet: nothing to show";
  press("&Carga");
  EXPECT_EQ(shown("Tipo:"), "ingreso") << "the value given before its entries";
  press("&Tercero");
  EXPECT_EQ(shown("Tipo:"), "traslado");
  press("&Recarga");
  EXPECT_EQ(shown("Tipo:"), "traslado") << "a position set, then the entries loaded again";
  const ui::Outcome picked = desk.PickEntry(kChoiceTitle, "Tipo:", "egreso");
  ASSERT_TRUE(picked.ok) << picked.error;
  press("&Recarga");
  EXPECT_EQ(shown("Tipo:"), "egreso") << "the user's choice, then the entries loaded again";
  EXPECT_EQ(shown("LOC:GUARDADO"), "egreso");
  press("&Otro");
  EXPECT_EQ(shown("Tipo:"), "") << "a value the entries do not hold shows nothing";
  EXPECT_EQ(shown("LOC:GUARDADO"), "nada") << "and stays the variable's";
  press("&Carga");
  EXPECT_EQ(shown("Tipo:"), "");
  ASSERT_TRUE(desk.CloseBox(kChoiceTitle).ok);
}

}  // namespace kvl::test
