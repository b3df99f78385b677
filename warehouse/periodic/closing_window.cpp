// "Cierre de Almacén": the closing date, the closing with its consistency
// check, and what came of it; the window closes after a closing or a check
// that found something, and stays on a refused date.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/kvlinv.h"
#include "warehouse/periodic/windows.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace stockcheck;

// The controls this window adds to the range dialog, numbered on from the first id given to
// extras.
enum : ui::ControlId { kDatePrompt = ranges::kFirstExtra, kDate, kCalendar, kProgressPrompt, kProgress };

// Multiplies before dividing because the arithmetic is whole: 50 of 200 gives 5000 / 200 = 25,
// where 50 / 200 first would give 0. A total of 0 shows 0 instead of dividing by it.
void Advance(ui::Window& w, std::size_t done, std::size_t total) {
  w.Set(kProgress, ui::Prop::Progress, static_cast<std::int64_t>(total == 0 ? 0 : done * 100 / total));
}

}  // namespace

// The callbacks below hold date and data by reference, so RunDialog must be called while both
// locals are alive; it is the last call here.
void ParametrosCierreAlmacen() {
  LONG date = static_cast<LONG>(GLO.KVLFECHA);
  ranges::Dialog dialog;
  dialog.title = "Cierre de Almacén";
  dialog.procedure = "ParametrosCierreAlmacen";
  dialog.errors = KvlInvLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Acepta";
  dialog.runTip = "Acepta Proceso de Cierre";
  dialog.closeTip = "Cierra la Ventana";
  dialog.extras = {d::Prompt(kDatePrompt, "Fecha de Cierre:"),
                   d::Tip(d::Entry(kDate, "LOC:CIERRE", "@d06b"), "Fecha de Cierre"),
                   d::Finder(kCalendar, "?Calendario", "Calendario"),
                   d::Prompt(kProgressPrompt, "Avance:"),
                   d::Progress(kProgress)};
  dialog.bindExtras = [&](ui::Window& w) { w.Use(kDate, ui::Bind(date)); };
  // Update comes first so that the calendar opens on the date just typed. A calendar left without
  // a choice keeps that date. False hands other controls back to the dialog.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    if (id != kCalendar) return false;
    w.Update();
    CalendarClass calendar;
    if (calendar.Ask("Selecciona Fecha", date)) date = calendar.SelectedDate;
    w.Display();
    return true;
  };
  dialog.tables = {Access::KVL05000, Access::KVL05100, Access::KVL05300, Access::KVL05400, Access::KVL05700,
                   Access::KVL05800, Access::KVL05810};
  Inconsistencies data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    w.Update();
    // A negative date would turn into a huge unsigned number in the cast, so it is passed as 0.
    const ULONG closing = date < 0 ? 0 : static_cast<ULONG>(date);
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    // One callback serves both progress arguments of Close, so the single bar shows either.
    const auto advance = [&w](std::size_t done, std::size_t total) { Advance(w, done, total); };
    const ClosingRun run = Close(closing, advance, advance);
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    // 0 of 1 empties the bar before a message is shown.
    Advance(w, 0, 1);
    // Refusal, findings and failure are tested in this order; kClosed is reached when none of them
    // is present.
    if (run.refused) {
      ui::MESSAGE(*run.refused, kNotice, ui::MessageIcon::Exclamation);
      w.Select(kDate);
      return false;
    }
    if (!run.findings.empty()) {
      ui::MESSAGE(kInconsistent, kNotice, ui::MessageIcon::Exclamation);
      Fill(run.findings, RangeHeading("Inicial", "Final"), data);
      // The report takes no arguments: printing is built over data before the call and lives until
      // the return below.
      const InconsistenciesInUse printing(data);
      ReporteRevisionAlmacen();
      return true;
    }
    if (run.failure) {
      ui::MESSAGE(*run.failure, kNotice, ui::MessageIcon::Hand);
      return true;
    }
    ui::MESSAGE(kClosed, kNotice, ui::MessageIcon::Asterisk);
    return true;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerClosing("ParametrosCierreAlmacen", ParametrosCierreAlmacen);
}  // namespace

}  // namespace kvl
