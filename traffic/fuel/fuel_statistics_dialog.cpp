// "Estadístico de Combustible": the parameter panel across the top, the
// chart of the rows below it, the list of the rows and the buttons at the
// foot. It builds when it opens and on "Gráfica"; "&Reporte" prints a copy
// of the rows on a thread of its own.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/chart_area.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/fuel_statistics.h"
#include "traffic/kvlliq.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using statistics::kMonths;

enum : ui::ControlId {
  kPeriodPrompt = 1,
  kPeriod,
  kTypePrompt,
  kType,
  kMonthPrompt,
  kMonth,
  kYearPrompt,
  kYear,
  kSelectionPrompt,
  kSelection,
  kParameterPrompt,
  kParameter,
  kAlphaParameter,
  kFind,
  kDescription,
  kChart,
  kList,
  kBuild,
  kReport,
  kClose,
};

constexpr const char* kProcedure = "ParametrosEstaCombustible";

// The table label of a selection's catalog.
std::string LabelOf(std::string_view selection) {
  if (selection == "Operador") return "KVL03600";
  if (selection == "Socio") return "KVL03100";
  return "KVL03210";
}

ULONG KeyNumber(std::string_view text) {
  const std::string_view t = text::Clip(text::TrimLeft(text));
  ULONG n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<ULONG>(c - '0');
  }
  return n;
}

ui::WindowModel Model() {
  ui::WindowModel m;
  m.title = fuelstats::kTitle;
  m.at = {0, 0, 440, 300};
  std::vector<std::string> months(std::begin(kMonths), std::end(kMonths));
  m.controls = {
      d::At(d::Prompt(kPeriodPrompt, "Periodo:"), 4, 7, 34, 10),
      d::At(d::DropList(kPeriod, "LOC:PERIODO", {"Ninguno", "Mensual", "Anual"}), 40, 5, 60, 12),
      d::At(d::Prompt(kTypePrompt, "Gráfica"), 108, 7, 30, 10),
      d::At(d::DropList(kType, "LOC:TIPO", {fuelstats::kAll, fuelstats::kInternal, fuelstats::kExternal}), 140,
            5, 60, 12),
      d::At(d::Prompt(kMonthPrompt, "Mes:"), 208, 7, 20, 10),
      d::At(d::DropList(kMonth, "LOC:MESES", months), 230, 5, 64, 12),
      d::At(d::Prompt(kYearPrompt, "Año:"), 302, 7, 20, 10),
      d::At(d::Entry(kYear, "LOC:ANIO", "@n04"), 324, 5, 30, 12),
      d::At(d::Prompt(kSelectionPrompt, "Seleccion:"), 4, 25, 34, 10),
      d::At(d::DropList(kSelection, "LOC:SELECCION", {"Unidad", "Operador", "Proveedor", "Socio"}), 40, 23, 60, 12),
      d::At(d::Prompt(kParameterPrompt, "Parámetro:"), 108, 25, 36, 10),
      d::At(d::Tip(d::Entry(kParameter, "LOC:PARAMETRO", "@n_6"), "Parámetro"), 146, 23, 40, 12),
      d::At(d::Hidden(d::Entry(kAlphaParameter, "LOC:APARAMETRO", "@s6"), "?LOC:APARAMETRO"), 146, 23, 40, 12),
      d::At(d::Finder(kFind, "?BuscaParametro", "Busca Parámetro"), 188, 23, 14, 12),
      d::At(d::String(kDescription, "", "LOC:TXTPARAMETRO", "@s30"), 206, 25, 200, 10),
      report::ChartArea::Declare(kChart, 4, 42, 432, 160),
      d::At(d::List(kList, {d::Col("q Fecha", 40, "n_6b", ui::Align::Right),
                            d::Col("q Importe", 56, "n-14.2", ui::Align::Right),
                            d::Col("q Descrip", 200, "s50")},
                    "?Lista"),
            4, 206, 432, 68),
      d::At(d::Tip(d::Button(kBuild, "Gráfica"), "Actualiza Gráfica"), 290, 280, 45, 14),
      d::At(d::Tip(d::Button(kReport, "&Reporte"), "Imprime Reporte"), 340, 280, 45, 14),
      d::At(d::Tip(d::Button(kClose, "Cierra"), "Cierra la ventana"), 390, 280, 45, 14)};
  return m;
}

// The chart of the rows; a drill-down draws the same chart again.
class FuelChart : public report::GraphClass {
 public:
  std::function<void()> redraw;
  void DrillDown(const report::ChartHit&) override {
    if (redraw) redraw();
  }
};

struct StatisticsWindow : WindowManager {
  Str<10> periodo;
  Str<20> tipo;
  Str<20> meses;
  ULONG anio = 0;
  Str<20> seleccion;
  ULONG parametro = 0;
  Str<6> aparametro;
  Str<50> txtparametro;
  bool numericSuppliers = true;

  statistics::Statistics stats;
  FuelChart chart;
  report::ChartArea area;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    numericSuppliers = catalog::KeysByNumber(Access::KVL06000, KVL06000::F::KVL06001);
    periodo = statistics::kMonthly;
    const LONG sales = GLO.VENFECHA;
    meses = IsValidDate(sales) ? kMonths[Month(sales) - 1] : kMonths[0];
    anio = IsValidDate(sales) ? static_cast<ULONG>(Year(sales)) : 0;
    seleccion = "Unidad";
    parametro = 0;
    aparametro = "";
    txtparametro = "";
    tipo = fuelstats::kAll;
    ShowNumeric(true);
    chart.redraw = [this] { Redraw(); };
    area.Init(*Win, kChart, chart, 2.0, 2.0, 2.0, 2.0);
    BuildStatistics();
    Win->Display();
    return Level::Benign;
  }

  int Kill() override {
    area.Kill();
    return WindowManager::Kill();
  }

  std::string Selection() const { return std::string(text::Clip(seleccion.View())); }

  void ShowNumeric(bool numeric) {
    Win->Set(kParameter, ui::Prop::Hide, !numeric);
    Win->Set(kParameter, ui::Prop::Disable, !numeric);
    Win->Set(kAlphaParameter, ui::Prop::Hide, numeric);
    Win->Set(kAlphaParameter, ui::Prop::Disable, numeric);
  }

  void ClearParameter() {
    parametro = 0;
    aparametro = "";
    txtparametro = "";
  }

  void PeriodTaken() {
    const statistics::Period p = statistics::PeriodOf(periodo.View());
    Win->Set(kMonth, ui::Prop::Disable, p != statistics::Period::Monthly);
    Win->Set(kYear, ui::Prop::Disable, p == statistics::Period::None);
  }

  void SelectionTaken() {
    ClearParameter();
    ShowNumeric(!(Selection() == "Proveedor" && !numericSuppliers));
    Win->Enable(kFind);
    Win->Set(kFind, ui::Prop::Tip, "Busca " + Selection());
  }

  std::string SupplierName() const {
    return text::Clipped(BuscaProveedor(static_cast<LONG>(parametro), aparametro.View()));
  }

  void ParameterTaken() {
    if (Selection() == "Proveedor") {
      // The supplier typed is kept when it exists; otherwise the picker chooses.
      if (parametro != 0) parametro = KeyNumber(ValidaProveedor(static_cast<LONG>(parametro), ""));
      txtparametro = parametro != 0 ? SupplierName() : std::string();
      return;
    }
    const std::string label = LabelOf(Selection());
    if (parametro != 0) parametro = static_cast<ULONG>(ValidaClave(parametro, label, "", 0));
    txtparametro = parametro != 0 ? text::Clipped(BuscaDescripcion(parametro, label)) : std::string();
  }

  void AlphaParameterTaken() {
    if (!text::Clip(aparametro.View()).empty()) aparametro = text::Clipped(ValidaProveedor(0, aparametro.View()));
    txtparametro = !text::Clip(aparametro.View()).empty() ? SupplierName() : std::string();
  }

  void FindTaken() {
    Win->Update();
    if (Selection() == "Proveedor") {
      const std::string picked = text::Clipped(ValidaProveedor(0, ""));
      if (numericSuppliers)
        parametro = KeyNumber(picked);
      else
        aparametro = picked;
      // The supplier picked names the statistics in either key kind.
      const bool any = parametro != 0 || !text::Clip(aparametro.View()).empty();
      txtparametro = any ? SupplierName() : std::string();
      return;
    }
    const std::string label = LabelOf(Selection());
    parametro = static_cast<ULONG>(ValidaClave(0, label, "", 0));
    txtparametro = parametro != 0 ? text::Clipped(BuscaDescripcion(parametro, label)) : std::string("Ninguna");
  }

  fuelstats::Selection Chosen() const {
    fuelstats::Selection s;
    s.type = std::string(text::Clip(tipo.View()));
    s.p.period = std::string(text::Clip(periodo.View()));
    s.p.month = std::string(text::Clip(meses.View()));
    s.p.year = anio;
    s.p.selection = Selection();
    s.p.key = parametro;
    s.p.alphaKey = std::string(text::Clip(aparametro.View()));
    s.p.description = std::string(text::Clip(txtparametro.View()));
    return s;
  }

  void BuildStatistics() {
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    fuelstats::Build(Chosen(), stats);
    std::vector<ui::ListRow> rows;
    for (std::size_t i = 1; i <= stats.QVENTAS.Records(); ++i) {
      const statistics::Row& r = stats.QVENTAS.At(i);
      // The columns align the figures themselves.
      rows.push_back(d::Row({std::string(text::TrimLeft(Format(r.QFECHA, Picture::Of("@n_6b")))),
                             std::string(text::TrimLeft(Format(r.QIMPORTE, Picture::Of("@n-14.2")))),
                             text::Clipped(r.QDESCRIP.View())}));
    }
    Win->SetRows(kList, std::move(rows));
    Redraw();
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
  }

  void Redraw() {
    fuelstats::DrawChart(chart, stats);
    area.Refresh();
  }

  int TakeAccepted() override {
    switch (Field()) {
      case kPeriod:
        Win->Update(kPeriod);
        PeriodTaken();
        break;
      case kSelection:
        Win->Update(kSelection);
        SelectionTaken();
        break;
      case kParameter:
        Win->Update(kParameter);
        ParameterTaken();
        break;
      case kAlphaParameter:
        Win->Update(kAlphaParameter);
        AlphaParameterTaken();
        break;
      case kFind:
        FindTaken();
        break;
      case kBuild:
        Win->Update();
        BuildStatistics();
        break;
      case kReport:
        fuelstats::StartReport(stats);
        break;
      case kChart:
        area.TakeEvent(Win->Current());
        break;
      default:
        return WindowManager::TakeAccepted();
    }
    Win->Display();
    return Level::Notify;
  }
};

const ui::ProcedureRegistration registerWindow(kProcedure, ParametrosEstaCombustible);

}  // namespace

void ParametrosEstaCombustible() {
  ui::Window window(Model());
  StatisticsWindow w;
  window.Use(kPeriod, ui::Bind(w.periodo));
  window.Use(kType, ui::Bind(w.tipo));
  window.Use(kMonth, ui::Bind(w.meses));
  window.Use(kYear, ui::Bind(w.anio));
  window.Use(kSelection, ui::Bind(w.seleccion));
  window.Use(kParameter, ui::Bind(w.parametro));
  window.Use(kAlphaParameter, ui::Bind(w.aparametro));
  window.Use(kDescription, ui::Bind(w.txtparametro));
  w.Win = &window;
  w.Errors = KvlLiqLoad().GlobalErrors();
  w.ProcedureName = kProcedure;
  w.CancelControl = kClose;
  w.FirstField = kPeriod;
  OpenTables tables({Access::KVL03940, Access::KVL03210, Access::KVL03600, Access::KVL03100, Access::KVL00400,
                     Access::KVL06000});
  w.Run();
}

}  // namespace kvl
