// "Revisión de Almacén": a range of articles checked against their movement
// lines, with "¿ Arregla Costos ?" the entered and issued figures of the
// mismatched ones repaired; the findings printed, or "Revisión terminada".
// The window stays for another run.
#include <string>

#include "common/articles/articles.h"
#include "common/ranges/document_range.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/article_bound.h"
#include "warehouse/kvlinv.h"
#include "warehouse/periodic/windows.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace stockcheck;

// Numbered on from ranges::kFirstExtra, as these controls are added to a dialog that has its own.
enum : ui::ControlId {
  kFromPrompt = ranges::kFirstExtra, kFromKey, kFrom, kFromButton, kFromText,
  kToPrompt, kTo, kToKey, kToButton, kToText, kRepair, kProgressPrompt, kProgress
};

// Whole percent, rounded down: 1 of 3 gives 33 and 3 of 3 gives 100. A total of 0 shows 0 rather
// than dividing by it.
void Advance(ui::Window& w, std::size_t done, std::size_t total) {
  w.Set(kProgress, ui::Prop::Progress, static_cast<std::int64_t>(total == 0 ? 0 : done * 100 / total));
}

}  // namespace

// The range, the texts and the repair flag are locals that the dialog's callbacks hold by
// reference, so they must stay declared in this scope until RunDialog returns.
void ParametrosRevisionAlmacen() {
  ArticleRange range;
  std::string fromText, toText;
  BYTE repair = 0;
  ranges::Dialog dialog;
  dialog.title = "Revisión de Almacén";
  dialog.procedure = "ParametrosRevisionAlmacen";
  dialog.errors = KvlInvLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "Revisión";
  dialog.runTip = "Revisión de Información";
  dialog.closeTip = "Cierra la Ventana";
  dialog.extras = {d::Prompt(kFromPrompt, "Refacción Inicial:"),
                   d::Tip(d::Entry(kFromKey, "LOC:AARTINI", "@s15"), "Refacción Inicial"),
                   d::Tip(d::Entry(kFrom, "LOC:ARTINI", "@n_15"), "Refacción Inicial"),
                   d::Finder(kFromButton, "?BuscaRefaccionInicial", "Busca Refacción"),
                   d::String(kFromText, "", "LOC:ARTINITXT", "@s50"),
                   d::Prompt(kToPrompt, "Refacción Final:"),
                   d::Tip(d::Entry(kTo, "LOC:ARTFIN", "@n_15"), "Refacción Final"),
                   d::Tip(d::Entry(kToKey, "LOC:AARTFIN", "@s15"), "Refacción Final"),
                   d::Finder(kToButton, "?BuscaRefaccionFinal", "Busca Refacción"),
                   d::String(kToText, "", "LOC:ARTFINTXT", "@s50"),
                   d::Check(kRepair, "¿ Arregla Costos ?", "LOC:ARREGLA"),
                   d::Prompt(kProgressPrompt, "Avance:"),
                   d::Progress(kProgress)};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kFrom, ui::Bind(range.from));
    w.Use(kFromKey, ui::Bind(range.fromKey));
    w.Use(kFromText, ui::Bind(fromText));
    w.Use(kTo, ui::Bind(range.to));
    w.Use(kToKey, ui::Bind(range.toKey));
    w.Use(kToText, ui::Bind(toText));
    w.Use(kRepair, ui::Bind(repair));
  };
  dialog.opened = [&](ui::Window& w) {
    // The article is typed by number or by key, as the installation names them.
    range.numeric = NumericArticleKeys();
    for (ui::ControlId c : {kFrom, kTo, kFromKey, kToKey}) {
      // Shown when the control's kind matches the installation's. With keys in use, range.numeric
      // is false: kFrom gives true == false and is hidden, kFromKey gives false == false and
      // stays.
      const bool shown = (c == kFrom || c == kTo) == range.numeric;
      w.Set(c, ui::Prop::Hide, !shown);
      w.Set(c, ui::Prop::Disable, !shown);
    }
  };
  // Both ends of the range share one call: the control's id picks which bound, text and label it
  // works on. False leaves any other control to the dialog.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    const bool last = id == kTo || id == kToKey || id == kToButton;
    const bool button = id == kFromButton || id == kToButton;
    switch (id) {
      case kFrom: case kFromKey: case kTo: case kToKey: case kFromButton: case kToButton:
        TakeArticleBound(w, range.numeric, last ? range.to : range.from, last ? range.toKey : range.fromKey,
                         last ? toText : fromText, last ? "Final" : "Inicial", button);
        return true;
      default: return false;
    }
  };
  dialog.tables = {Access::KVL05000, Access::KVL05100, Access::KVL05400, Access::KVL05700, Access::KVL05800,
                   Access::KVL05810};
  // Declared outside the run callback, so it outlives each printing and is refilled by the next
  // run.
  Inconsistencies data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    // Brings what is on the screen into the bound variables before the range is judged.
    w.Update();
    if (range.Wrong()) {
      ui::MESSAGE(kRangeWrong, kNoticeBlank, ui::MessageIcon::Exclamation);
      // An empty last bound means no upper limit, so clearing it turns a reversed range such as
      // 500 to 20 into a valid one from 500 on. The user is then put on that field to type
      // another.
      if (range.numeric) range.to = 0; else range.toKey.clear();
      toText = "Final";
      w.Display();
      w.Select(range.numeric ? kTo : kToKey);
      return false;
    }
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    // The callback runs after each article with a count starting at 1, so the last one brings the
    // bar to 100.
    const ReviewRun run = Review(range, repair != 0, [&w](std::size_t done, std::size_t total) {
      Advance(w, done, total);
    });
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    // A failed repair is told first; the findings gathered until then still print.
    if (run.failure) ui::MESSAGE(*run.failure, kNotice, ui::MessageIcon::Hand);
    // After a failed write these are the findings up to that article, though its repairs were
    // rolled back. After a failed read Review returns none, so only the failure is told.
    if (!run.findings.empty()) {
      ui::MESSAGE(kInconsistent, kNotice, ui::MessageIcon::Exclamation);
      Fill(run.findings, RangeHeading(range.FromText(), range.ToText()), data);
      // Has to stay alive across the call below, which takes no arguments and finds its data
      // through it.
      const InconsistenciesInUse printing(data);
      ReporteRevisionAlmacen();
    } else if (!run.failure) {
      ui::MESSAGE(kReviewed, kNotice, ui::MessageIcon::Asterisk);
    }
    // 0 of 1 puts the bar back to 0 for the next run.
    Advance(w, 0, 1);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerReview("ParametrosRevisionAlmacen", ParametrosRevisionAlmacen);
}  // namespace

}  // namespace kvl
