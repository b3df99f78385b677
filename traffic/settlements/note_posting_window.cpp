// "Afectación de Notas": which kinds of note to post, one run, what it left,
// and the window closes. The expense notes are offered in waybill mode only.
#include <cstdint>
#include <string>

#include "data/frame/globals.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/kvlliq.h"
#include "traffic/settlements/note_posting.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kProcedure = "AfectaNotas";

enum : ui::ControlId { kFuel = 1, kExpenses, kWorkOrders, kAccept, kClose };

struct NotePostingWindow : HandledWindow {
  BYTE fuel = 0, expenses = 0, workOrders = 0;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // Outside waybill mode the expenses box is greyed; PostChosen tests the same setting again, so
    // a nonzero byte alone cannot select that kind.
    if (GLO.SIS[3] != 1) Win->Disable(kExpenses);
    return level;
  }

  void PostChosen() {
    Update();
    noteposting::Kinds kinds{.fuel = fuel != 0, .expenses = expenses != 0 && GLO.SIS[3] == 1,
                             .workOrders = workOrders != 0};
    // An empty choice begins no transaction: focus goes back to the first box and the window stays
    // open. A run, kept or not, ends in Close() below.
    if (!kinds.fuel && !kinds.expenses && !kinds.workOrders) {
      Win->Select(kFuel);
      return;
    }
    // Post shows no message itself and hands back an Outcome, so the cursor is put back before
    // either message appears.
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const noteposting::Outcome outcome = noteposting::Post(kinds);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (outcome.kept) {
      // kept is also true when no note qualified: this message says that the run ended, not that
      // something was posted.
      ui::MESSAGE(noteposting::kDone, noteposting::kNotice, ui::MessageIcon::Asterisk);
    } else {
      std::string shown(text::Clip(outcome.failure));
      // With the note "la nota de gastos A-15" the text opens "No se pudo afectar la nota de
      // gastos A-15:|" and the reason follows. A failed commit names no note, so its reason stands
      // alone.
      if (!outcome.note.empty()) shown = "No se pudo afectar " + outcome.note + ":|" + shown;
      ui::MESSAGE(shown + "|" + noteposting::kNothingPosted, noteposting::kNotice, ui::MessageIcon::Exclamation);
    }
    Win->Close();
  }
};

}  // namespace

void AfectaNotas() {
  // Declared before the window and so destroyed after it: the check boxes are bound to its bytes
  // and the accept action captures it by reference.
  NotePostingWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlLiqLoad().GlobalErrors();
  wm.CancelControl = kClose;
  wm.FirstField = kFuel;

  ui::WindowModel m;
  m.title = "Afectación de Notas";
  m.icon = "~Vorn.ico";
  // Dialog units: the three boxes one under the other, the buttons below.
  m.at = {0, 0, 180, 84};
  m.controls = {
      d::At(d::Tip(d::Check(kFuel, "¿ Notas de Combustible ?", "LOC:COMBUSTIBLE"), "Afecta las Notas de Combustible"),
            16, 10, 150, 12),
      d::At(d::Tip(d::Check(kExpenses, "¿ Notas de Gastos ?", "LOC:GASTOS"), "Afecta las Notas de Gastos"), 16, 26,
            150, 12),
      d::At(d::Tip(d::Check(kWorkOrders, "¿ Notas de Mantenimiento ?", "LOC:MTTO"),
                   "Afecta las Notas de Mantenimiento"),
            16, 42, 150, 12),
      wm.Accepted(d::At(d::Tip(d::Button(kAccept, "&Acepta", true), "Afecta las Notas"), 64, 62, 50, 14),
                  [&wm] { wm.PostChosen(); }),
      d::At(d::Tip(d::Button(kClose, "&Cierra"), "Cierra la Ventana"), 120, 62, 50, 14)};
  ui::Window window(m);
  window.Use(kFuel, ui::Bind(wm.fuel));
  window.Use(kExpenses, ui::Bind(wm.expenses));
  window.Use(kWorkOrders, ui::Bind(wm.workOrders));
  // Must be set before Run(), since Init and PostChosen reach the controls through Win.
  wm.Win = &window;
  wm.Run();
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, AfectaNotas);
}  // namespace

}  // namespace kvl
