// "Generación de Liquidaciones": the window; each "&Genera" runs the
// generation and tells how it ended, and the window stays.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "traffic/kvlliq.h"
#include "traffic/settlements/settlement_batch.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kDriverFrom = ranges::kFirstExtra, kDriverTo = kDriverFrom + 4, kLoans = kDriverTo + 4 };

ranges::IdFilter Driver(const char* prompt, const char* use, const char* text, const char* button, const char* zero) {
  return ranges::IdFilter::Picking("KVL03600", prompt, use, text, button, "Busca Operador", zero);
}

}  // namespace

void GeneraLiquidaciones() {
  namespace batch = settlements::batch;
  ranges::IdFilter driverFrom =
      Driver("Operador Inicial:", "LOC:OPERAINI", "LOC:TXTOPERAINI", "?BuscaOperadorInicial", "Inicial");
  ranges::IdFilter driverTo = Driver("Operador Final:", "LOC:OPERAFIN", "LOC:TXTOPERAFIN", "?BuscaOperadorFinal", "Final");
  bool loans = true;
  ranges::Dialog dialog;
  dialog.title = "Generación de Liquidaciones";
  dialog.procedure = "GeneraLiquidaciones";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.dateFromPrompt = "Fecha de Corte:";
  dialog.dateToPrompt = "Fecha de Pago:";
  dialog.runText = "&Genera";
  dialog.runTip = "Genera Liquidaciones";
  for (ranges::IdFilter* f : {&driverFrom, &driverTo})
    for (const ui::Control& c : f->Controls(f == &driverFrom ? kDriverFrom : kDriverTo)) dialog.leading.push_back(c);
  dialog.extras = {d::Check(kLoans, "¿ Aplica Préstamos ?", "LOC:PRESTAMOS")};
  dialog.ids = {&driverFrom, &driverTo};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Ids, .message = batch::kDriversWrong, .from = &driverFrom,
                    .to = &driverTo},
                   {.of = ranges::RangeCheck::Of::Dates, .message = batch::kDatesWrong}};
  dialog.bindExtras = [&loans](ui::Window& w) { w.Use(kLoans, ui::Bind(loans)); };
  dialog.tables = {Access::KVL03600};
  dialog.run = [&](const ranges::DocumentRange& r, ui::Window& w) {
    batch::Selection s;
    s.driverFrom = driverFrom.id;
    s.driverTo = driverTo.id;
    s.cutoff = r.dateFrom;
    s.payment = r.dateTo;
    s.loans = loans;
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    const batch::Outcome o = batch::Generate(s);
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (o.begun) ui::MESSAGE(batch::ClosingMessage(o), batch::kNotice, ui::MessageIcon::Exclamation);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("GeneraLiquidaciones", GeneraLiquidaciones);
}  // namespace

}  // namespace kvl
