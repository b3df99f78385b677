// "Inventario Teórico": the theoretical units of each article of a range at
// a cut-off date (warehouse 0's initial units and every line dated on or
// before it), written with the cut-off into its warehouse-0 stock record,
// the physical count set to 0 on request. The figures are read first; the
// writes are one transaction.
#include <algorithm>
#include <vector>

#include "common/stock/stock.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "warehouse/reports/reports.h"
#include "warehouse/reports/window.h"

namespace kvl::whreports::theoretical {

bool Run(const Selection& s, LONG cutOff, bool resetCounts) {
  const ULONG date = static_cast<ULONG>(std::max<LONG>(cutOff, 0));
  // Read first, so the write lock is held only while the records are written.
  struct Figure {
    stock::Article article;
    Number units;
  };
  std::vector<Figure> figures;
  // A line the database failed to read would be a figure short of it,
  // written as the article's: nothing is written.
  const storage::FailureWatch reads;
  stock::StockCounter counter;
  EachArticle(s, ZeroGroup::Keep, [&](const stock::Article& a, Group&) {
    // An article without a warehouse-0 record still has the stock of its lines.
    figures.push_back({a, counter.At({.article = a, .date = date, .warehouse = 0, .everyWarehouse = true}).units});
  });
  if (const storage::Error* e = reads.first()) {
    ui::MESSAGE(kStockNotRead + e->text, kEmptyNotice, ui::MessageIcon::Exclamation);
    return false;
  }
  FileManager& records = *Access::KVL05400;
  OpenTables open({&records});
  Transaction t({&records});
  if (!t.Begun()) return false;  // told already
  bool failed = false;
  for (const Figure& f : figures) {
    const bool found = FetchForUpdate(KVL05400::PKARTICULO_ALMACEN, f.article.number, f.article.key, ULONG{0});
    if (!found) {
      records.ClearBuffer();
      EXIS.KVL05401 = f.article.number;
      EXIS.KVL05401A = f.article.key;
      EXIS.KVL05402 = 0;
    }
    EXIS.KVL05417 = date;
    try {
      EXIS.KVL05418 = f.units;
    } catch (const DecimalError&) {
      failed = true;
      break;
    }
    if (resetCounts || !found) EXIS.KVL05419 = Number(0);
    if ((found ? records.Update() : records.Insert()) != Level::Benign) {
      failed = true;
      break;
    }
  }
  if (failed) {
    t.Rollback();
    ui::MESSAGE(kWriteFailed, kEmptyNotice, ui::MessageIcon::Exclamation);
    return false;
  }
  return t.Commit() == Level::Benign;
}

}  // namespace kvl::whreports::theoretical

namespace kvl {

void ParametrosInventarioTeorico() {
  using namespace whreports;
  namespace d = ui::declare;
  enum : ui::ControlId { kCalendar = kFirstOwn, kDatePrompt, kDate, kReset };
  SelectionWindow sw;
  sw.s.order = kNoneFeminine;
  sw.orders = Orders({kNoneFeminine, kUnits});
  sw.orderPrompt = "Clasificación:";
  sw.parameterPicture = "@n_3";
  LONG cutOff = static_cast<LONG>(GLO.KVLFECHA);
  BYTE reset = 0;
  ranges::Dialog dialog = UndatedDialog(sw, "Inventario Teórico", "ParametrosInventarioTeorico");
  dialog.runText = "&Acepta";
  dialog.runTip = "Acepta Proceso de Inventario Teórico";
  for (ui::Control c : {d::Prompt(kDatePrompt, "Fecha de Corte:"),
                        d::Tip(d::Entry(kDate, "LOC:FECHA", "@d06b"), "Fecha del Reporte"),
                        d::Finder(kCalendar, "?Calendario", "Calendario"),
                        d::Tip(d::Check(kReset, "¿ Inicializa Existencia Física ?", "LOC:CEROS"),
                               "¿ Refacciones sin Existencia ?")})
    dialog.extras.push_back(std::move(c));
  dialog.bindExtras = [&](ui::Window& w) {
    sw.Bind(w);
    w.Use(kDate, ui::Bind(cutOff));
    w.Use(kReset, ui::Bind(reset));
  };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    if (id != kCalendar) return sw.Accepted(id, w);
    w.Update();
    CalendarClass calendar;
    if (calendar.Ask("Selecciona Fecha", cutOff)) cutOff = calendar.SelectedDate;
    w.Display();
    return true;
  };
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    w.Update();
    if (!sw.ArticlesRight(w) || !sw.CutOffRight(cutOff, w, kDate)) return false;
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    const bool done = theoretical::Run(sw.s, cutOff, reset != 0);
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    ui::MESSAGE(done ? theoretical::kDone : theoretical::kNothingSaved, kEmptyNotice,
                done ? ui::MessageIcon::Asterisk : ui::MessageIcon::Exclamation);
    return true;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerWindow("ParametrosInventarioTeorico", ParametrosInventarioTeorico);
}  // namespace

}  // namespace kvl
