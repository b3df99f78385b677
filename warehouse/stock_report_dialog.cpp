// "Reporte de Existencias": the stock report's parameter window. Each run
// checks the ranges, rebuilds the queue and prints it; the window stays.
#include <string>

#include "common/articles/articles.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/article_bound.h"
#include "warehouse/kvlinv.h"
#include "warehouse/lookups.h"
#include "warehouse/reports/window.h"
#include "warehouse/stock_report.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace existencias;

// The ids start at kFirstExtra, the first one the range dialog leaves to its caller. The names
// repeat those of whreports in window.h in another order (kParameter is the fourth here and the
// fifth there), so the two sets can't be mixed.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kParameterPrompt, kParameter, kParameterButton, kParameterText,
  kFromPrompt, kFrom, kFromKey, kFromButton, kFromText, kToPrompt, kTo, kToKey, kToButton, kToText,
  kDatePrompt, kDate, kCalendar, kRecompute, kZeros, kTypePrompt, kType
};

using text::Clipped;

// The last close of warehouse 0; none without it.
std::optional<ULONG> LastClose() {
  // No record for warehouse 0 gives nullopt, and the run then skips its check of the cut-off date.
  if (!Fetch(KVL05300::PKID_ALMACEN, ULONG{0})) return std::nullopt;
  return ALM.KVL05303;
}

}  // namespace

void ParametrosExistencia() {
  // Lives as long as the window: the controls write straight into it, so one run's choices are the
  // starting point of the next.
  Selection s;
  s.numeric = NumericArticleKeys();
  s.cutOff = static_cast<LONG>(GLO.KVLFECHA);
  std::string parameterText, fromText = "Inicial", toText = "Final";
  // The check boxes are bound to these bytes; the run copies them into the selection's bools
  // before anything reads those.
  BYTE recompute = 1, zeros = 0;
  const std::vector<std::string> orders = Orders();

  ranges::Dialog dialog;
  dialog.title = "Reporte de Existencias";
  dialog.procedure = "ParametrosExistencia";
  dialog.errors = KvlInvLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  // The dialog's own date range is off: the one date is the kDate extra, and run ignores the
  // DocumentRange it is given.
  dialog.dates = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.closeTip = "Cierra la Ventana";
  dialog.extras = {
      d::Prompt(kOrderPrompt, "Orden del Reporte:"),
      d::DropList(kOrder, "LOC:FILTRO", orders),
      d::Prompt(kParameterPrompt, "Parámetro:"),
      d::Entry(kParameter, "LOC:PARAMETRO", "@n3"),
      d::Finder(kParameterButton, "?BuscaParametro", "Busca Parametro"),
      d::String(kParameterText, "", "LOC:TXTPARAMETRO", "@s30"),
      d::Prompt(kFromPrompt, "Refacción Inicial:"),
      d::Entry(kFrom, "LOC:ARTINI", "@n9"),
      d::Entry(kFromKey, "LOC:AARTINI", "@s15"),
      d::Finder(kFromButton, "?BuscaRefaccionInicial", "Busca Refacción"),
      d::String(kFromText, "", "LOC:ARTINITXT", "@s40"),
      d::Prompt(kToPrompt, "Refacción Final:"),
      d::Entry(kTo, "LOC:ARTFIN", "@n9"),
      d::Entry(kToKey, "LOC:AARTFIN", "@s15"),
      d::Finder(kToButton, "?BuscaRefaccionFinal", "Busca Refacción"),
      d::String(kToText, "", "LOC:ARTFINTXT", "@s40"),
      d::Prompt(kDatePrompt, "Fecha del Reporte:"),
      d::Entry(kDate, "LOC:FECHA", "@d06"),
      d::Finder(kCalendar, "?Calendario", "Calendario"),
      d::Tip(d::Check(kRecompute, "¿ Recalcula Existencias ?", "LOC:CORTE"), "¿ Recalcula Saldos ?"),
      d::Check(kZeros, "¿ Refacciones sin Existencia ?", "LOC:CEROS"),
      d::Prompt(kTypePrompt, "Tipo de Reporte:"),
      d::DropList(kType, "LOC:TIPO", {kDetail, kSummary})};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(s.order));
    w.Use(kParameter, ui::Bind(s.parameter));
    w.Use(kParameterText, ui::Bind(parameterText));
    w.Use(kFrom, ui::Bind(s.from));
    w.Use(kFromKey, ui::Bind(s.fromKey));
    w.Use(kFromText, ui::Bind(fromText));
    w.Use(kTo, ui::Bind(s.to));
    w.Use(kToKey, ui::Bind(s.toKey));
    w.Use(kToText, ui::Bind(toText));
    w.Use(kDate, ui::Bind(s.cutOff));
    w.Use(kRecompute, ui::Bind(recompute));
    w.Use(kZeros, ui::Bind(zeros));
    w.Use(kType, ui::Bind(s.type));
  };
  // Must agree with Grouped in stock_report.cpp, which decides whether Fill reads a parameter at
  // all. It captures by reference, so it follows the drop list.
  const auto grouped = [&] { return s.order != kNumeric && s.order != kAlphabetic; };
  const auto showOrder = [&](ui::Window& w) {
    for (ui::ControlId c : {kParameter, kParameterButton, kType}) w.Set(c, ui::Prop::Disable, !grouped());
  };
  dialog.opened = [&](ui::Window& w) {
    // The article is typed by number or by key, as the installation names them.
    for (ui::ControlId c : {kFrom, kTo, kFromKey, kToKey}) {
      // With numeric articles kFrom gives true == true and is shown, kFromKey false == true and is
      // hidden; with keyed articles both turn round.
      const bool shown = (c == kFrom || c == kTo) == s.numeric;
      w.Set(c, ui::Prop::Hide, !shown);
      w.Set(c, ui::Prop::Disable, !shown);
    }
    showOrder(w);
  };
  // The parameter through the order's catalog: its description, "TODOS" for 0.
  const auto takeParameter = [&](ui::Window& w) {
    // A parameter of 0 brings up the picker, so callers that want it zero the parameter first.
    whreports::TakeArticleGroup(whreports::KindOf(s.order), s.order, s.parameter, parameterText);
    w.Display();
  };
  // An article typed, or picked with the button, and its description.
  const auto takeArticle = [&](ui::Window& w, bool last, bool button) {
    TakeArticleBound(w, s.numeric, last ? s.to : s.from, last ? s.toKey : s.fromKey, last ? toText : fromText,
                     last ? "Final" : "Inicial", button);
  };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    switch (id) {
      case kOrder:
        // The old parameter belongs to the previous order's catalog and would filter the new one
        // by an unrelated key. The type goes back to detail because showOrder is about to disable
        // its control, and Heading1 would still print "(Resumen)" above article lines.
        s.parameter = 0;
        parameterText.clear();
        if (!grouped()) s.type = kDetail;
        showOrder(w);
        w.Display();
        // The parameter was just zeroed, so choosing a grouped order leads directly to the picker.
        if (grouped()) takeParameter(w);
        return true;
      case kParameter: takeParameter(w); return true;
      case kParameterButton:
        // Update comes before the zero, so a number still pending in the entry can't replace it
        // and keep the picker from opening.
        w.Update();
        s.parameter = 0;
        takeParameter(w);
        return true;
      case kFrom:
      case kFromKey: takeArticle(w, false, false); return true;
      case kTo:
      case kToKey: takeArticle(w, true, false); return true;
      case kFromButton: takeArticle(w, false, true); return true;
      case kToButton: takeArticle(w, true, true); return true;
      case kCalendar: {
        w.Update();
        CalendarClass calendar;
        // A calendar left without a choice keeps the date already set.
        if (calendar.Ask("Selecciona Fecha", s.cutOff)) s.cutOff = calendar.SelectedDate;
        w.Display();
        return true;
      }
      default: return false;
    }
  };
  dialog.tables = {Access::KVL05000, Access::KVL05100, Access::KVL05140, Access::KVL05200, Access::KVL05210,
                   Access::KVL05300, Access::KVL05400, Access::KVL00900, Access::KVL05800, Access::KVL05810,
                   Access::KVL05700};
  // Kept outside run and reused, as Fill empties the queue and rewrites the headings each time.
  Data data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    w.Update();
    s.recompute = recompute != 0;
    s.zeros = zeros != 0;
    // An end of 0 or blank is open and never wrong: 500 to 0 passes, 500 to 300 does not, 500 to
    // 500 is one article. Keys compare as text, as in Fill's walk, so "A9" to "A10" counts as
    // reversed.
    const bool wrong = s.numeric ? s.to != 0 && s.from > s.to
                                 : !text::Clip(s.toKey).empty() && Clipped(s.fromKey) > Clipped(s.toKey);
    if (wrong) {
      ui::MESSAGE(kRangeWrong, " A V I S O ", ui::MessageIcon::Exclamation);
      // Clearing the end makes the range open, so its text must return to "Final" as well.
      if (s.numeric) s.to = 0; else s.toKey.clear();
      toText = "Final";
      w.Display();
      w.Select(s.numeric ? kTo : kToKey);
      return false;
    }
    if (s.recompute) {
      // Only a recomputed report depends on the cut-off. It must fall after the close: a date
      // equal to the close is refused and moved to the next day. The cast keeps the comparison
      // signed.
      if (const std::optional<ULONG> close = LastClose(); close && s.cutOff <= static_cast<LONG>(*close)) {
        ui::MESSAGE(kBeforeClose, " A V I S O ", ui::MessageIcon::Exclamation);
        s.cutOff = static_cast<LONG>(*close) + 1;
        w.Display();
        w.Select(kDate);
        return false;
      }
    }
    if (!ranges::RowsToPrint(w, [&] { return Fill(s, data); }, kNothingToPrint)) return false;
    // ReporteExistencias takes no arguments and finds its data through this object, which must
    // therefore exist before the call and until it returns.
    const DataInUse printing(data);
    ReporteExistencias();
    return false;
  };
  // The callbacks hold references to this function's locals, so the dialog has to end before the
  // function does.
  ranges::RunDialog(dialog);
}

namespace {
// Registers the window by name when the program starts; the text matches dialog.procedure.
const ui::ProcedureRegistration registerDialog("ParametrosExistencia", ParametrosExistencia);
}  // namespace

}  // namespace kvl
