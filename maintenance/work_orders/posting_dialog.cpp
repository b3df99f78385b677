// "Afectación de Ordenes": a range of orders and of delivery dates, one
// posting run per "&Acepta"; the window stays for another run.
#include <cstdint>
#include <limits>
#include <string>

#include "common/catalog/catalog.h"
#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/work_orders/order_list.h"
#include "maintenance/work_orders/posting.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/work_orders.h"

namespace kvl {

namespace {

// Each filter numbers its controls upward from its own constant. The step of 4 is the room the
// first filter has before its ids would run into the second's, so a filter that needs more
// controls needs a wider step.
enum : ui::ControlId { kOrderFrom = ranges::kFirstExtra, kOrderTo = kOrderFrom + 4 };

// The order with that id, else the one chosen in the order list opened to
// select; 0 when the list is left.
ULONG ValidOrder(ULONG id) {
  // An id of 0 goes straight to the list without a lookup. A successful fetch also leaves EMAN on
  // that order.
  if (id != 0 && Fetch(KVL09800::PKID_ORDEN, id)) return id;
  GLOBALREQUEST = Request::Select;
  catalog::BrowseCatalog(workorders::OrdenesDeMantenimiento());
  // The chosen id is read from EMAN, where the list leaves its row, and only after a completed
  // selection; otherwise EMAN may still hold some other order.
  return GLOBALRESPONSE == Response::Completed ? EMAN.KVL09801 : 0;
}

ranges::IdFilter OrderFilter(const char* prompt, const char* use, const char* button) {
  ranges::IdFilter f;
  f.prompt = prompt;
  f.use = use;
  f.picture = "@n_9";
  f.buttonName = button;
  f.buttonTip = "Busca Orden";
  f.zeroText = "";
  f.validate = ValidOrder;
  f.describe = [](ULONG) { return std::string(); };
  f.Reset();
  return f;
}

}  // namespace

void AfecOrdenes() {
  ranges::IdFilter from = OrderFilter("Orden Inicial:", "LOC:NUMINI", "?BuscaOrdenInicial");
  ranges::IdFilter to = OrderFilter("Orden Final:", "LOC:NUMFIN", "?BuscaOrdenFinal");

  ranges::Dialog dialog;
  dialog.title = "Afectación de Ordenes";
  dialog.procedure = "AfecOrdenes";
  dialog.errors = KvlManLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Acepta";
  dialog.runTip = "Acepta el Proceso";
  dialog.closeText = "&Cancela";
  dialog.closeTip = "Cancela el Proceso";
  for (ui::Control c : from.Controls(kOrderFrom)) dialog.leading.push_back(std::move(c));
  for (ui::Control c : to.Controls(kOrderTo)) dialog.leading.push_back(std::move(c));
  // The dialog holds pointers to the two filters, and the run lambda captures them by reference.
  // Both are locals of this procedure, which is enough because RunDialog is called before they go
  // out of scope.
  dialog.ids = {&from, &to};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids,
                    .repair = ranges::Repair::Nothing,
                    .message = wopost::kOrderRangeWrong,
                    .from = &from,
                    .to = &to,
                    .caption = wopost::kNotice},
                   {.of = ranges::RangeCheck::Of::Dates,
                    .repair = ranges::Repair::Nothing,
                    .message = wopost::kDateRangeWrong,
                    .caption = wopost::kNotice}};
  dialog.tables = {Access::KVL09800};
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    // A last order of 0 leaves the range open above.
    const ULONG last = to.id == 0 ? std::numeric_limits<ULONG>::max() : to.id;
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    // Post is called directly rather than through AfectaOrdenes, which drops Report's answer that
    // the next step needs. With both orders left at 0 the range runs from 0 to the largest ULONG,
    // so only the dates limit the run.
    const wopost::Outcome outcome = wopost::Post({from.id, last, r.dateFrom, r.dateTo});
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    // A run that left lines unposted for want of stock still counts as kept, so the shortage
    // message is followed by this one. A run that was undone shows only its failure.
    if (wopost::Report(outcome)) ui::MESSAGE(wopost::kDone, wopost::kNotice, ui::MessageIcon::Asterisk);
    // The answer is the same whether or not the run was kept, and the window stays open in both
    // cases.
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registration("AfecOrdenes", AfecOrdenes);
}  // namespace

}  // namespace kvl
