/*
 * Runs the part of a report window that chooses what the report covers: the order, its parameter
 * and the range of articles. DatedDialog and UndatedDialog build a dialog whose callbacks lead
 * back to one SelectionWindow, which must therefore outlive the dialog. The controls are bound to
 * the fields of its Selection, so the handlers read and change the selection directly and then
 * redisplay it. A new order clears the parameter before its look-up is consulted. The checks made
 * on running tell the user what is wrong, correct the value and return false.
 */
#include "warehouse/reports/window.h"

#include "common/articles/articles.h"
#include "common/catalog/catalog.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "warehouse/article_bound.h"
#include "warehouse/kvlinv.h"
#include "warehouse/lookups.h"

namespace kvl::whreports {

namespace {

namespace d = ui::declare;

using text::Clipped;

}  // namespace

// Copies the orders, prompt and picture as they are now, so callers set them before building the
// dialog. The numeric and the key entry of each value are both created; Opened and ShowOrder
// decide which is visible.
std::vector<ui::Control> SelectionWindow::Controls() const {
  // Row by row: each prompt, its entries, its look-up and what it shows.
  // Article keys are typed whole (15 characters), as the look-ups fill them.
  return {d::Prompt(kOrderPrompt, orderPrompt),
          d::DropList(kOrder, "LOC:FILTRO", orders),
          d::Prompt(kParameterPrompt, "Parámetro:"),
          d::Entry(kParameter, "LOC:PARAMETRO", parameterPicture),
          d::Entry(kSupplierKey, "LOC:APARAMETRO", "@s6"),
          d::Finder(kParameterButton, "?BuscaParametro", "Busca Parametro"),
          d::String(kParameterText, "", "LOC:TXTPARAMETRO", "@s30"),
          d::Prompt(kFromPrompt, "Refacción Inicial:"),
          d::Tip(d::Entry(kFrom, "LOC:ARTINI", "@n_9"), "Refacción"),
          d::Tip(d::Entry(kFromKey, "LOC:AARTINI", "@s15"), "Refacción"),
          d::Finder(kFromButton, "?BuscaRefaccionInicial", "Busca Refacción"),
          d::String(kFromText, "", "LOC:ARTINITXT", "@s40"),
          d::Prompt(kToPrompt, "Refacción Final:"),
          d::Tip(d::Entry(kTo, "LOC:ARTFIN", "@n_9"), "Refacción"),
          d::Tip(d::Entry(kToKey, "LOC:AARTFIN", "@s15"), "Refacción"),
          d::Finder(kToButton, "?BuscaRefaccionFinal", "Busca Refacción"),
          d::String(kToText, "", "LOC:ARTFINTXT", "@s40")};
}

void SelectionWindow::Bind(ui::Window& w) {
  w.Use(kOrder, ui::Bind(s.order));
  w.Use(kParameter, ui::Bind(s.parameter));
  w.Use(kSupplierKey, ui::Bind(s.supplierKey));
  w.Use(kParameterText, ui::Bind(parameterText));
  w.Use(kFrom, ui::Bind(s.from));
  w.Use(kFromKey, ui::Bind(s.fromKey));
  w.Use(kFromText, ui::Bind(fromText));
  w.Use(kTo, ui::Bind(s.to));
  w.Use(kToKey, ui::Bind(s.toKey));
  w.Use(kToText, ui::Bind(toText));
}

void SelectionWindow::Opened(ui::Window& w) {
  for (ui::ControlId c : {kFrom, kTo, kFromKey, kToKey}) {
    // True for the pair that fits the installation. With numeric keys kFrom gives true == true and
    // is shown, while kFromKey gives false == true and is hidden.
    const bool shown = (c == kFrom || c == kTo) == s.numeric;
    w.Set(c, ui::Prop::Hide, !shown);
    w.Set(c, ui::Prop::Disable, !shown);
  }
  // The initial order was set in code and not picked by the user, so its entries are arranged
  // here.
  ShowOrder(w);
  w.Display();
}

void SelectionWindow::ShowOrder(ui::Window& w) {
  const Kind kind = KindOf(s.order);
  // Only suppliers can have alphanumeric keys; every other kind takes the numeric parameter.
  const bool byKey = kind == Kind::Supplier && !suppliersNumeric;
  w.Set(kParameter, ui::Prop::Hide, byKey);
  // With no grouping the number entry stays visible but disabled.
  w.Set(kParameter, ui::Prop::Disable, kind == Kind::None || byKey);
  w.Set(kSupplierKey, ui::Prop::Hide, !byKey);
  w.Set(kSupplierKey, ui::Prop::Disable, !byKey);
  w.Set(kParameterButton, ui::Prop::Disable, kind == Kind::None);
}

// R$PARAMETRO: the parameter through the order's catalog and its text.
void SelectionWindow::TakeParameter(ui::Window& w) {
  const Kind kind = KindOf(s.order);
  switch (kind) {
    case Kind::None: return;
    case Kind::Supplier: {
      // The key goes in the argument that fits the supplier table, with the other left 0 or empty.
      const std::string key = suppliersNumeric ? ValidaProveedor(static_cast<LONG>(s.parameter), "")
                                               : ValidaProveedor(0, s.supplierKey);
      const std::string chosen = Clipped(key);
      if (suppliersNumeric) {
        // Nothing chosen becomes 0, which means all suppliers. Base 10 is given so that a key with
        // leading zeros, such as 0012, reads as 12 and not as octal.
        s.parameter = chosen.empty() ? 0 : static_cast<ULONG>(std::strtoul(chosen.c_str(), nullptr, 10));
      } else {
        s.supplierKey = chosen;
      }
      const bool any = s.parameter != 0 || !text::Clip(s.supplierKey).empty();
      parameterText = any ? Clipped(BuscaProveedor(static_cast<LONG>(s.parameter), s.supplierKey)) : "";
      break;
    }
    default: TakeArticleGroup(kind, s.order, s.parameter, parameterText); break;
  }
  w.Display();
}

// Changes the parameter and text in place. A classifier look-up needs the order's own text,
// because that names the classifier type; the other kinds go by their catalog label.
void TakeArticleGroup(Kind kind, const std::string& order, ULONG& parameter, std::string& text) {
  if (kind == Kind::Classifier) {
    parameter = static_cast<ULONG>(ValidaClasificadorAlmacen(parameter, Clipped(order)));
    text = parameter != 0 ? Clipped(BuscaClasificadorAlmacen(parameter, Clipped(order))) : kAll;
  } else {
    parameter = static_cast<ULONG>(ValidaClave(parameter, TableOf(kind), "", 0));
    text = parameter != 0 ? Clipped(BuscaDescripcion(parameter, TableOf(kind))) : kAll;
  }
}

// Both bounds and both ways of asking share this call: last picks the fields of the final article,
// and button tells a press of the look-up button from a typed entry.
void SelectionWindow::TakeArticle(ui::Window& w, bool last, bool button) {
  TakeArticleBound(w, s.numeric, last ? s.to : s.from, last ? s.toKey : s.fromKey, last ? toText : fromText,
                   last ? "Final" : "Inicial", button);
}

// Returns true when the control belongs to the selection. A window with controls of its own
// handles those first and passes the rest here.
bool SelectionWindow::Accepted(ui::ControlId id, ui::Window& w) {
  switch (id) {
    case kOrder:
      // A value is meaningful only under its own order: 12 as a unit of measure is not 12 as a
      // classifier value. Both key forms are cleared before the new look-up runs.
      s.parameter = 0;
      s.supplierKey.clear();
      parameterText.clear();
      ShowOrder(w);
      // A grouped order goes with the detailed type only, so any other type is put back.
      if (KindOf(s.order) != Kind::None) s.type = kDetail;
      w.Display();
      TakeParameter(w);
      return true;
    case kParameter:
    case kSupplierKey: TakeParameter(w); return true;
    case kParameterButton:
      // Takes in what is on the screen first, then clears the parameter so that the look-up starts
      // from no value.
      w.Update();
      s.parameter = 0;
      s.supplierKey.clear();
      TakeParameter(w);
      return true;
    case kFrom:
    case kFromKey: TakeArticle(w, false, false); return true;
    case kTo:
    case kToKey: TakeArticle(w, true, false); return true;
    case kFromButton: TakeArticle(w, false, true); return true;
    case kToButton: TakeArticle(w, true, true); return true;
    default: return false;
  }
}

// A final article before the initial one is replaced by an open end and the initial one is kept:
// 50 to 20 becomes 50 onwards, which passes on the next try.
bool SelectionWindow::ArticlesRight(ui::Window& w) {
  if (!ArticleRangeWrong(s)) return true;
  ui::MESSAGE(kRangeWrong, kNotice, ui::MessageIcon::Exclamation);
  if (s.numeric) s.to = 0; else s.toKey.clear();
  toText = "Final";
  w.Display();
  w.Select(s.numeric ? kTo : kToKey);
  return false;
}

bool SelectionWindow::CutOffRight(LONG& date, ui::Window& w, ui::ControlId field) {
  const std::optional<ULONG> close = LastClose();
  // The date must be later than the close, not equal to it: with a close of 80000, 80000 is
  // refused and becomes 80001. The close is cast to signed because a negative date compared as
  // unsigned would look very large and pass. Without a warehouse 0 there is no close to respect.
  if (!close || date > static_cast<LONG>(*close)) return true;
  ui::MESSAGE(kCutOffBeforeClose, kNotice, ui::MessageIcon::Exclamation);
  date = static_cast<LONG>(*close) + 1;
  w.Display();
  if (field != 0) w.Select(field);
  return false;
}

void TakeDates(Selection& s, const ranges::DocumentRange& range) {
  s.start = range.dateFrom;
  s.end = range.dateTo;
}

namespace {

ranges::Dialog Base(SelectionWindow& sw, std::string title, std::string procedure) {
  // Both key forms are settled before the window opens, since the visible entries and the look-ups
  // depend on them.
  sw.s.numeric = NumericArticleKeys();
  sw.suppliersNumeric = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
  ranges::Dialog dialog;
  dialog.title = std::move(title);
  dialog.procedure = std::move(procedure);
  dialog.errors = KvlInvLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.startDate = static_cast<LONG>(GLO.KVLFECHA);
  // These callbacks are defaults a caller may replace, but its own versions must still call the
  // SelectionWindow's.
  dialog.bindExtras = [&sw](ui::Window& w) { sw.Bind(w); };
  dialog.opened = [&sw](ui::Window& w) { sw.Opened(w); };
  dialog.accepted = [&sw](ui::ControlId id, ui::Window& w) { return sw.Accepted(id, w); };
  dialog.tables = {Access::KVL00900, Access::KVL05000, Access::KVL06000, Access::KVL05100, Access::KVL05200,
                   Access::KVL05700, Access::KVL05300, Access::KVL05210, Access::KVL05400, Access::KVL05800,
                   Access::KVL05810, Access::KVL05140, Access::KVL00400, Access::KVL03210, Access::KVL03310};
  return dialog;
}

}  // namespace

ranges::Dialog DatedDialog(SelectionWindow& sw, std::string title, std::string procedure) {
  ranges::Dialog dialog = Base(sw, std::move(title), std::move(procedure));
  dialog.leading = sw.Controls();
  dialog.checkDatesOnLeaving = false;
  using Check = ranges::RangeCheck;
  // The article range comes first, then the order of the two dates, then the last close.
  dialog.checks = {
      Check{.of = Check::Of::Own, .own = [&sw](ranges::DocumentRange&, ui::Window& w) { return sw.ArticlesRight(w); }},
      Check{.of = Check::Of::Dates, .repair = ranges::Repair::LastTakesFirst, .message = kDatesWrong,
            .caption = kNotice},
      Check{.of = Check::Of::Own, .own = [&sw](ranges::DocumentRange& range, ui::Window& w) {
              // The dates are copied into the selection first because DatesAfterClose reads them
              // from there.
              TakeDates(sw.s, range);
              const std::optional<ULONG> close = LastClose();
              if (!close || DatesAfterClose(sw.s, *close)) return true;
              ui::MESSAGE(kBeforeClose, kNotice, ui::MessageIcon::Exclamation);
              // Both ends move to the first day after the close, a range of one day that passes on
              // the next try.
              range.dateFrom = range.dateTo = static_cast<LONG>(*close) + 1;
              w.Display();
              w.Select(ranges::kDateTo);
              return false;
            }}};
  return dialog;
}

// No checks are set here, so the caller's run callback must call ArticlesRight and CutOffRight
// itself. Callers append their own controls to extras, after the selection's.
ranges::Dialog UndatedDialog(SelectionWindow& sw, std::string title, std::string procedure) {
  ranges::Dialog dialog = Base(sw, std::move(title), std::move(procedure));
  dialog.dates = false;
  dialog.extras = sw.Controls();
  return dialog;
}

}  // namespace kvl::whreports
