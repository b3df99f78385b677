// "Analisis de Liquidaciones": the parameter window; each "&Reporte" builds
// the rows anew and prints them or writes them to "Gastos.csv", and the
// window stays.
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "runtime/core/process.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "traffic/kvlliq.h"
#include "traffic/settlements/settlement_analysis.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kDriver, kStatusPrompt = kDriver + 4, kStatus, kOutputPrompt, kOutput
};

constexpr const char* kNotOpened = "Se generó el archivo Gastos.csv, pero no se pudo abrir con su programa . . .";

struct Parameters {
  std::string order = "Liquidación";
  std::string status = "Todas";
  std::string output = "Impresora";
  ranges::IdFilter driver;
};

}  // namespace

void ParametrosAnalisisLiquidacion() {
  Parameters p;
  p.driver.prompt = "Parámetro:";
  p.driver.use = "LOC:PARAMETRO";
  p.driver.descriptionUse = "LOC:TXTPARAMETRO";
  p.driver.buttonName = "?BuscaParametro";
  p.driver.buttonTip = "Busca Parámetro";
  p.driver.table = "KVL03600";
  ranges::Dialog dialog;
  dialog.title = "Analisis de Liquidaciones";
  dialog.procedure = "ParametrosAnalisisLiquidacion";
  dialog.errors = KvlLiqLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.foliosAlone = true;
  dialog.folioFromPrompt = "Liquidación Inicial:";
  dialog.folioToPrompt = "Liquidación Final:";
  dialog.checkFoliosOnLeaving = false;
  dialog.startDate = GLO.KVLFECHA;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Análisis de Liquidaciones";
  dialog.leading = {d::Prompt(kOrderPrompt, "Clasificación:"),
                    d::DropList(kOrder, "LOC:ORDEN", {"Liquidación", "Fecha", "Operador"})};
  // The driver parameter serves the order "Operador" only.
  for (ui::Control c : p.driver.Controls(kDriver)) {
    if (c.id != p.driver.Description()) c.disabled = true;
    dialog.leading.push_back(std::move(c));
  }
  dialog.extras = {d::Prompt(kStatusPrompt, "Estatus:"),
                   d::Tip(d::DropList(kStatus, "LOC:ESTATUS", {"Todas", "Terminadas", "En Proceso"}),
                          "Estatus de las Liquidaciones"),
                   d::Prompt(kOutputPrompt, "Dispositivo de Salida:"),
                   d::DropList(kOutput, "LOC:TIPO", {"Impresora", "Archivo"})};
  dialog.ids = {&p.driver};
  dialog.checks = {{.of = ranges::RangeCheck::Of::Dates},
                   {.of = ranges::RangeCheck::Of::Folios, .message = settleanalysis::kFoliosWrong}};
  dialog.bindExtras = [&p](ui::Window& w) {
    w.Use(kOrder, ui::Bind(p.order));
    w.Use(kStatus, ui::Bind(p.status));
    w.Use(kOutput, ui::Bind(p.output));
  };
  dialog.accepted = [&p](ui::ControlId id, ui::Window& w) {
    if (id != kOrder) return false;
    const bool byDriver = settleanalysis::OrderOf(p.order) == settleanalysis::Order::Driver;
    p.driver.id = 0;
    p.driver.description = byDriver ? p.driver.zeroText : "";
    p.driver.Enable(w, byDriver);
    if (byDriver)
      w.Enable(kDriver);
    else
      w.Disable(kDriver);
    w.Display();
    return true;
  };
  dialog.tables = {Access::KVL03900, Access::KVL03910, Access::KVL03920, Access::KVL03400, Access::KVL03950,
                   Access::KVL03930, Access::KVL03800, Access::KVL03940, Access::KVL03600, Access::KVL01200};
  dialog.run = [&p](const ranges::DocumentRange& r, ui::Window& w) {
    settleanalysis::Selection s;
    s.order = std::string(text::Clip(p.order));
    s.status = std::string(text::Clip(p.status));
    s.driver = p.driver.id;
    s.folioFrom = static_cast<ULONG>(r.folioFrom);
    s.folioTo = static_cast<ULONG>(r.folioTo);
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    settleanalysis::AnalysisData& data = settleanalysis::Data();
    if (!ranges::RowsToPrint(w, [&] {
          settleanalysis::Fill(s, data);
          return data.QIMPRIME.Records();
        }))
      return false;
    if (text::Clip(p.output) != "Archivo") {
      ReporteAnalisisLiquida();
      return false;
    }
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    const settleanalysis::ExportResult written = settleanalysis::Export(
        data, settleanalysis::kFileName, [](const std::string& file) { return process::OpenDocument(file); });
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (!written.written)
      ui::MESSAGE(written.failure, settleanalysis::kNotice, ui::MessageIcon::Exclamation);
    else if (!written.opened)
      ui::MESSAGE(kNotOpened, settleanalysis::kNotice, ui::MessageIcon::Exclamation);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosAnalisisLiquidacion", ParametrosAnalisisLiquidacion);
}  // namespace

}  // namespace kvl
