// "Auxiliar de Refacciones": the parts ledger's parameter window. Each run
// rebuilds the queue and prints it; the window stays.
#include <string>

#include "common/articles/articles.h"
#include "common/catalog/key_kind.h"
#include "common/ranges/document_range.h"
#include "maintenance/kvlman.h"
#include "maintenance/receptions/parts_ledger.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The article ids come in blocks that loops run through. Each numeric bound takes four ids, 60 to
// 63 and 64 to 67, and the alphanumeric controls run unbroken from 70 to 77. The opening hides or
// shows them by range, so an id put inside a block is hidden along with it, and one put outside is
// missed.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kStatusPrompt, kStatus,
  kArticleFrom = 60, kArticleTo = 64,
  kKeyFromPrompt = 70, kKeyFrom, kKeyFromButton, kKeyFromText, kKeyToPrompt, kKeyTo, kKeyToButton, kKeyToText
};

// Builds one numeric article bound. The zero text serves twice: it is shown for an id of 0, and it
// ends the button's name, so "Inicial" gives "?BuscaRefaccionInicial".
ranges::IdFilter Article(const char* prompt, const char* use, const char* text, const char* zero) {
  ranges::IdFilter f;
  f.prompt = prompt;
  f.use = use;
  f.picture = "@n_15";
  f.descriptionUse = text;
  f.buttonName = std::string("?BuscaRefaccion") + zero;
  f.buttonTip = "Busca Refacción";
  f.zeroText = zero;
  // The article check answers with a key as text. Text with no leading digits, such as a blank,
  // becomes 0, which the selection reads as an open end.
  f.validate = [](ULONG n) {
    const std::string key = text::Clipped(ValidaArticulo(static_cast<double>(n), ""));
    return static_cast<ULONG>(std::strtoul(key.c_str(), nullptr, 10));
  };
  f.describe = [](ULONG n) { return text::Clipped(BuscaArticulo(static_cast<double>(n), "")); };
  f.Reset();
  return f;
}

// An alphanumeric article bound: its entry, button and description.
struct KeyBound {
  std::string key, text;
  // Shown while the key is blank. Only the pointer is kept, so the text must outlive the bound;
  // string literals do.
  const char* zero;
  // Clips the key in place and derives the text from it, so every change of the key has to be
  // followed by this call or the window shows the former description.
  void Describe() {
    key = text::Clipped(key);
    text = key.empty() ? std::string(zero) : text::Clipped(BuscaArticulo(0, key));
  }
  // A blank key skips the check, because blank is a valid open end and not an article to look for.
  void Typed() {
    if (!text::Clipped(key).empty()) key = text::Clipped(ValidaArticulo(0, text::Clipped(key)));
    Describe();
  }
  // Passes a blank key on purpose, so what was typed before has no part in the search. The answer
  // replaces the key even when it is blank, which leaves the bound open.
  void Searched() {
    key = text::Clipped(ValidaArticulo(0, ""));
    Describe();
  }
};

}  // namespace

// The bounds, the choices and the ledger data are locals that the dialog reaches through pointers
// and reference captures. They have to stay declared here, outside the lambdas, because the dialog
// uses them until RunDialog returns.
void ParametrosAuxRefacciones() {
  const bool numeric = catalog::NumericKeys(Access::KVL05000, KVL05000::F::KVL05001);
  ranges::IdFilter from = Article("Refacción Inicial:", "LOC:ARTINI", "LOC:TXTARTINI", "Inicial");
  ranges::IdFilter to = Article("Refacción Final:", "LOC:ARTFIN", "LOC:TXTARTFIN", "Final");
  KeyBound keyFrom{"", "Inicial", "Inicial"}, keyTo{"", "Final", "Final"};
  std::string order = "Fecha", status = "Todas";

  ranges::Dialog dialog;
  dialog.title = "Auxiliar de Refacciones";
  dialog.procedure = "ParametrosAuxRefacciones";
  dialog.errors = KvlManLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.foliosAlone = true;
  dialog.folioFromPrompt = "Orden Inicial:";
  dialog.folioToPrompt = "Orden Final:";
  dialog.folioPicture = "@n_6";
  dialog.checkFoliosOnLeaving = false;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = {d::Prompt(kOrderPrompt, "Orden del Reporte:"),
                    d::DropList(kOrder, "LOC:ORDEN", {"Fecha", "Refacción"})};
  // Both kinds of article entry are added whatever the installation uses; the opening then hides
  // and disables one set.
  for (ui::Control c : from.Controls(kArticleFrom)) dialog.extras.push_back(std::move(c));
  for (ui::Control c : to.Controls(kArticleTo)) dialog.extras.push_back(std::move(c));
  const std::vector<ui::Control> keys = {
      d::Prompt(kKeyFromPrompt, "Refacción Inicial:"), d::Entry(kKeyFrom, "LOC:ARTINIA", "@s15"),
      d::Finder(kKeyFromButton, "?BuscaRefaccionInicialA", "Busca Refacción"),
      d::String(kKeyFromText, "", "LOC:TXTARTINIA", "@s50"),
      d::Prompt(kKeyToPrompt, "Refacción Final:"), d::Entry(kKeyTo, "LOC:ARTFINA", "@s15"),
      d::Finder(kKeyToButton, "?BuscaRefaccionFinalA", "Busca Refacción"),
      d::String(kKeyToText, "", "LOC:TXTARTFINA", "@s50")};
  for (const ui::Control& c : keys) dialog.extras.push_back(c);
  dialog.extras.push_back(d::Prompt(kStatusPrompt, "Estatus:"));
  dialog.extras.push_back(d::DropList(kStatus, "LOC:ESTATUS", {"Todas", "Pendientes", "Afectadas"}));
  dialog.ids = {&from, &to};
  // Reversed articles or orders get their last value zeroed, which opens the range: 500 to 200 is
  // refused and becomes 500 with no upper end. Dates have no open end, so there the first takes
  // the last. The article check sees only the numeric ids; alphanumeric keys are compared when the
  // report is run.
  dialog.checks = {{.of = ranges::RangeCheck::Of::Dates,
                    .repair = ranges::Repair::FirstTakesLast,
                    .message = ranges::kDateRangeWrong,
                    .caption = ranges::kNotice},
                   {.of = ranges::RangeCheck::Of::Ids,
                    .repair = ranges::Repair::LastZeroed,
                    .message = receptions::kArticleRangeWrong,
                    .from = &from,
                    .to = &to,
                    .caption = receptions::kSpacedNotice},
                   {.of = ranges::RangeCheck::Of::Folios,
                    .repair = ranges::Repair::LastZeroed,
                    .message = receptions::kOrderRangeWrong,
                    .caption = receptions::kSpacedNotice}};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(order));
    w.Use(kStatus, ui::Bind(status));
    w.Use(kKeyFrom, ui::Bind(keyFrom.key));
    w.Use(kKeyFromText, ui::Bind(keyFrom.text));
    w.Use(kKeyTo, ui::Bind(keyTo.key));
    w.Use(kKeyToText, ui::Bind(keyTo.text));
  };
  // Only the entries of the installation's article key are shown.
  dialog.opened = [&](ui::Window& w) {
    for (ui::ControlId id = kArticleFrom; id < kArticleTo + 4; ++id) {
      w.Set(id, ui::Prop::Hide, !numeric);
      w.Set(id, ui::Prop::Disable, !numeric);
    }
    for (ui::ControlId id = kKeyFromPrompt; id <= kKeyToText; ++id) {
      w.Set(id, ui::Prop::Hide, numeric);
      w.Set(id, ui::Prop::Disable, numeric);
    }
  };
  // Handles the alphanumeric bounds alone and answers false for other controls. The window is read
  // before the key is checked and shown again afterwards, since both the key and its description
  // may have changed.
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    KeyBound* bound = id == kKeyFrom || id == kKeyFromButton ? &keyFrom
                      : id == kKeyTo || id == kKeyToButton   ? &keyTo
                                                             : nullptr;
    if (!bound) return false;
    w.Update();
    if (id == kKeyFromButton || id == kKeyToButton) bound->Searched();
    else bound->Typed();
    w.Display();
    return true;
  };
  dialog.tables = {Access::KVL09800, Access::KVL09900, Access::KVL05100, Access::KVL05000,
                   Access::KVL03210, Access::KVL03310};
  receptions::PartsLedger data;
  dialog.run = [&](const ranges::DocumentRange& range, ui::Window& w) {
    w.Update();
    // An alphanumeric article range compares the ids as text.
    if (!numeric && !text::Clipped(keyTo.key).empty() && text::Clipped(keyFrom.key) > text::Clipped(keyTo.key)) {
      ui::MESSAGE(receptions::kArticleRangeWrong, receptions::kSpacedNotice, ui::MessageIcon::Exclamation);
      keyTo.key.clear();
      keyTo.Describe();
      w.Display();
      w.Select(kKeyTo);
      return false;
    }
    receptions::LedgerSelection s;
    s.order = order;
    s.status = status;
    s.dateFrom = range.dateFrom;
    s.dateTo = range.dateTo;
    s.orderFrom = static_cast<ULONG>(range.folioFrom);
    s.orderTo = static_cast<ULONG>(range.folioTo);
    s.numericArticles = numeric;
    // Only the bounds in use are copied. The others keep their defaults of 0 or blank, so they
    // narrow nothing.
    if (numeric) {
      s.articleFrom = from.id;
      s.articleTo = to.id;
    } else {
      s.keyFrom = keyFrom.key;
      s.keyTo = keyTo.key;
    }
    // The selection is captured by reference and lives only for this run, so the filling has to
    // happen within this call.
    woreports::FillAndPrint(w, data, [&s](receptions::PartsLedger& d) { receptions::Fill(s, d); },
                            AuxiliarRefacciones, ranges::kNothingToPrint);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosAuxRefacciones", ParametrosAuxRefacciones);
}  // namespace

}  // namespace kvl
