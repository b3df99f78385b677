/*
 * Runs a statistics window described by a WindowDeclaration: the panel becomes controls bound to
 * the fields of one StatisticsWindow, and accepting a control that has a step runs it and shows
 * the window again. A build copies the fields into a Chosen, lets the declaration fill the shared
 * rows, then feeds the list and the chart from them. Chart, tips, drill-down and report all read
 * those same rows, so they follow the last build and not what the fields say since. The window
 * object must exist before the model that refers to it, and its Win must be set before Run.
 */
#include "common/statistics/statistics_window.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/parties/party_lookups.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/report/chart_area.h"
#include "runtime/ui/declare.h"
#include "tables/receivables.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"

namespace kvl::statistics {

namespace {

namespace d = ui::declare;

// Id 0 is left free: it addresses the window itself when the cursor is set. Prompts are numbered
// upward from 100, clear of the ids below, which end at 15.
enum : ui::ControlId {
  kChartChoice = 1,
  kPeriod,
  kKind,
  kMonth,
  kYear,
  kSelection,
  kParameter,
  kAlphaParameter,
  kFind,
  kDescription,
  kChart,
  kList,
  kBuild,
  kReport,
  kClose,
  kFirstPrompt = 100,
};

ui::ControlId ControlIdOf(Role r) {
  switch (r) {
    case Role::Chart: return kChartChoice;
    case Role::Period: return kPeriod;
    case Role::Kind: return kKind;
    case Role::Month: return kMonth;
    case Role::Year: return kYear;
    case Role::Selection: return kSelection;
    case Role::Parameter: return kParameter;
    case Role::AlphaParameter: return kAlphaParameter;
    case Role::Find: return kFind;
    case Role::Description: return kDescription;
  }
  return 0;
}

// Reads a key made only of digits: " 42 " gives 42, while "12A" and a blank text give 0, which the
// window takes as no entity.
ULONG KeyNumber(std::string_view text) {
  const std::string_view t = text::Clip(text::TrimLeft(text));
  ULONG n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<ULONG>(c - '0');
  }
  return n;
}

std::vector<std::string> Names(const std::vector<SelectionChoice>& choices) {
  std::vector<std::string> out;
  for (const SelectionChoice& c : choices) out.push_back(c.name);
  return out;
}

ui::Control ControlOf(const PanelControl& c, const WindowDeclaration& decl,
                      const std::vector<SelectionChoice>& selections) {
  const Place& a = c.at;
  ui::Control control;
  switch (c.role) {
    case Role::Chart: {
      std::vector<std::string> choices;
      for (const Chart& chart : decl.charts) choices.push_back(chart.choice);
      control = d::DropList(kChartChoice, "LOC:MTTO", choices);
      break;
    }
    case Role::Period:
      control = d::DropList(kPeriod, "LOC:PERIODO", decl.periods);
      break;
    case Role::Kind:
      control = d::DropList(kKind, "LOC:TIPO", decl.kinds);
      break;
    case Role::Month:
      control = d::DropList(kMonth, "LOC:MESES", std::vector<std::string>(std::begin(kMonths), std::end(kMonths)));
      break;
    case Role::Year:
      control = d::Entry(kYear, "LOC:ANIO", "@n04");
      break;
    case Role::Selection:
      control = d::DropList(kSelection, "LOC:SELECCION", Names(selections));
      break;
    case Role::Parameter:
      control = d::Entry(kParameter, "LOC:PARAMETRO", "@n_6");
      break;
    case Role::AlphaParameter:
      // Starts hidden; ShowNumeric swaps it with the numeric entry when the parties have
      // alphanumeric keys.
      control = d::Hidden(d::Entry(kAlphaParameter, "LOC:APARAMETRO", "@s6"), "?LOC:APARAMETRO");
      break;
    case Role::Find:
      control = d::Finder(kFind, "?BuscaParametro", "Busca Parámetro");
      break;
    case Role::Description:
      control = d::String(kDescription, "", "LOC:TXTPARAMETRO", "@s30");
      break;
  }
  if (!c.tip.empty()) control = d::Tip(std::move(control), c.tip);
  return d::At(std::move(control), a.x, a.y, a.w, a.h);
}

// The chart shown; a drill-down draws it again from the same rows.
class DrawnChart : public report::GraphClass {
 public:
  // Set in Init; the test before the call lets a drill-down pass quietly while it is still empty.
  std::function<void()> redraw;
  void DrillDown(const report::ChartHit&) override {
    if (redraw) redraw();
  }
};

// The state behind one open window: the fields bound to the controls, the rows of the last build
// and the chart drawn from them. It keeps the declaration by reference, so that must outlive the
// window.
struct StatisticsWindow : HandledWindow {
  explicit StatisticsWindow(const WindowDeclaration& d, std::vector<SelectionChoice> s)
      : decl(d), selections(std::move(s)) {}

  const WindowDeclaration& decl;
  std::vector<SelectionChoice> selections;
  Str<20> mtto;
  Str<10> periodo;
  Str<20> tipo;
  Str<20> meses;
  ULONG anio = 0;
  Str<20> seleccion;
  ULONG parametro = 0;
  Str<6> aparametro;
  Str<50> txtparametro;
  // True means the party is named by parametro, false by aparametro. It is asked again when
  // clients or suppliers are selected and keeps its old value otherwise, so read it only together
  // with Parties().
  bool numericKeys = true;  // of the suppliers or clients chosen

  Statistics stats;
  DrawnChart chart;
  report::ChartArea area;

  // The base must come up first; any level but Benign is returned before a field is touched. The
  // fields get their starting values before the first build, because BuildStatistics reads them,
  // and the chart area is attached before it too, because the build refreshes it.
  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    mtto = decl.charts.empty() ? std::string() : decl.charts.front().choice;
    periodo = kMonthly;
    const LONG sales = GLO.VENFECHA;
    // Months count from 1 and the names from 0: a date in March gives kMonths[2], "Marzo". The
    // validity test keeps the index within the table; without a valid date the window starts at
    // "Enero" and year 0.
    meses = IsValidDate(sales) ? kMonths[Month(sales) - 1] : kMonths[0];
    anio = IsValidDate(sales) ? static_cast<ULONG>(Year(sales)) : 0;
    seleccion = selections.empty() ? std::string() : selections.front().name;
    ClearParameter();
    tipo = !decl.firstKind.empty() ? decl.firstKind : decl.kinds.empty() ? std::string() : decl.kinds.front();
    ShowNumeric(true);
    if (PickOf() == Pick::Nothing) NothingToPick();
    chart.redraw = [this] { Redraw(); };
    area.Init(*Win, kChart, chart, 2.0, 2.0, 2.0, 2.0);
    area.tipText = [this](const report::ChartHit& hit) {
      return decl.charts.empty() ? std::string() : TipText(chart, ChartOf(decl, shownChart), hit);
    };
    BuildStatistics();
    Win->Display();
    return Level::Benign;
  }

  // Goes in the reverse order of Init: the chart area is released before the base ends the window
  // it was attached to.
  int Kill() override {
    area.Kill();
    return WindowManager::Kill();
  }

  std::string Selection() const { return std::string(text::Clip(seleccion.View())); }

  // Falls back to the first selection when the name matches none, so the result is null only when
  // the window has no selections at all.
  const SelectionChoice* Choice() const {
    for (const SelectionChoice& c : selections)
      if (c.name == Selection()) return &c;
    return selections.empty() ? nullptr : &selections.front();
  }
  // The catalog of the selection; blank for the suppliers.
  std::string Label() const { return Choice() ? Choice()->label : std::string(); }
  // With no selections this gives Pick::Label and Label() gives blank, so Parties() holds and the
  // parameter is treated as a supplier's.
  Pick PickOf() const { return Choice() ? Choice()->pick : Pick::Label; }
  // The entities are suppliers or clients: a number or an alphanumeric key.
  bool Parties() const { return PickOf() == Pick::Clients || (PickOf() == Pick::Label && Label().empty()); }

  // Checks a party by number (with a blank key) or by key (with number 0) and returns the key as
  // text; callers turn it into parametro through KeyNumber or keep it in aparametro.
  std::string Validate(ULONG number, std::string_view key) const {
    if (PickOf() == Pick::Clients) return ValidaCliente(number, key);
    return ValidaProveedor(static_cast<LONG>(number), key);
  }
  std::string PartyName() const {
    if (PickOf() == Pick::Clients) return text::Clipped(BuscaCliente(parametro, aparametro.View()));
    return text::Clipped(BuscaProveedor(static_cast<LONG>(parametro), aparametro.View()));
  }

  // No entity to choose: the parameter shown but disabled, no search.
  void NothingToPick() {
    // Must come before the disabling below, since ShowNumeric(true) enables the parameter again.
    ShowNumeric(true);
    Win->Disable(kParameter);
    Win->Disable(kFind);
  }

  // Keeps exactly one of the two parameter entries visible and enabled.
  void ShowNumeric(bool numeric) {
    Win->Set(kParameter, ui::Prop::Hide, !numeric);
    Win->Set(kParameter, ui::Prop::Disable, !numeric);
    Win->Set(kAlphaParameter, ui::Prop::Hide, numeric);
    Win->Set(kAlphaParameter, ui::Prop::Disable, numeric);
  }

  // Number, key and description go together, so that no key of one selection is left to name an
  // entity of another.
  void ClearParameter() {
    parametro = 0;
    aparametro = "";
    txtparametro = "";
  }

  // A month needs both month and year, a year only the year, and all years neither. The disabled
  // fields keep their values, and Taken() still passes them on.
  void PeriodTaken() {
    const Period p = PeriodOf(periodo.View());
    Win->Set(kMonth, ui::Prop::Disable, p != Period::Monthly);
    Win->Set(kYear, ui::Prop::Disable, p == Period::None);
  }

  void SelectionTaken() {
    ClearParameter();
    if (PickOf() == Pick::Nothing) {
      NothingToPick();
      return;
    }
    if (PickOf() == Pick::Clients)
      numericKeys = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
    else if (Parties())
      numericKeys = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    // The alphanumeric entry shows only for parties without numeric keys; a catalog selection gets
    // the numeric one whatever numericKeys last held.
    ShowNumeric(!(Parties() && !numericKeys));
    Win->Enable(kFind);
    Win->Set(kFind, ui::Prop::Tip, "Busca " + Selection());
  }

  // A parameter of 0 skips the check and just blanks the description, so emptying the field
  // returns to the whole selection.
  void ParameterTaken() {
    if (Parties()) {
      // The party typed is kept when it exists; otherwise the picker chooses.
      if (parametro != 0) parametro = KeyNumber(Validate(parametro, ""));
      txtparametro = parametro != 0 ? PartyName() : std::string();
      return;
    }
    const std::string label = Label();
    if (parametro != 0) parametro = static_cast<ULONG>(ValidaClave(parametro, label, "", 0));
    txtparametro = parametro != 0 ? text::Clipped(BuscaDescripcion(parametro, label)) : std::string();
  }

  // Where the declaration does not look keys up, the typed text stands as it is and the
  // description stays unchanged.
  void AlphaParameterTaken() {
    if (!decl.alphaKeyLookedUp) return;
    if (!text::Clip(aparametro.View()).empty()) aparametro = text::Clipped(Validate(0, aparametro.View()));
    txtparametro = !text::Clip(aparametro.View()).empty() ? PartyName() : std::string();
  }

  void FindTaken() {
    Win->Update();
    if (Parties()) {
      // The party picked is kept by number or, where parties have
      // alphanumeric keys, by its key: either way it names the statistics.
      const std::string picked = text::Clipped(Validate(0, ""));
      if (numericKeys)
        parametro = KeyNumber(picked);
      else
        aparametro = picked;
      const bool any = parametro != 0 || !text::Clip(aparametro.View()).empty();
      txtparametro = any ? PartyName() : std::string();
      return;
    }
    const std::string label = Label();
    parametro = static_cast<ULONG>(ValidaClave(0, label, "", 0));
    // When nothing is picked the description takes the declaration's nonePicked text, where
    // ParameterTaken would leave it blank.
    txtparametro = parametro != 0 ? text::Clipped(BuscaDescripcion(parametro, label)) : decl.nonePicked;
  }

  // Copies the fields as they stand now, with trailing blanks clipped so that the texts compare
  // equal to names such as a chart's choice.
  Chosen Taken() const {
    Chosen c;
    c.kind = std::string(text::Clip(tipo.View()));
    c.chart = std::string(text::Clip(mtto.View()));
    c.p.period = std::string(text::Clip(periodo.View()));
    c.p.month = std::string(text::Clip(meses.View()));
    c.p.year = anio;
    c.p.selection = Selection();
    c.p.key = parametro;
    c.p.alphaKey = std::string(text::Clip(aparametro.View()));
    c.p.description = std::string(text::Clip(txtparametro.View()));
    return c;
  }

  void BuildStatistics() {
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    const Chosen c = Taken();
    decl.build(c, stats);
    // Remembered at build time, so that a drill-down or a tip keeps to the chart that matches the
    // rows even after another choice is taken in the panel.
    shownChart = decl.chartByKind ? c.kind : c.chart;
    if (!decl.list.empty()) {
      std::vector<ui::ListRow> rows;
      // Queue positions run from 1 to Records(), both included.
      for (std::size_t i = 1; i <= stats.QVENTAS.Records(); ++i) {
        const Row& r = stats.QVENTAS.At(i);
        std::vector<std::string> cells;
        for (const ListColumn& col : decl.list) cells.push_back(col.text(r));
        rows.push_back(d::Row(std::move(cells)));
      }
      Win->SetRows(kList, std::move(rows));
    }
    Redraw();
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
  }

  // The chart chosen at the last build, drawn from its rows.
  void Redraw() {
    // ChartOf falls back to the first chart and so needs at least one.
    if (decl.charts.empty()) return;
    DrawChart(chart, stats, ChartOf(decl, shownChart));
    area.Refresh();
  }

  std::string shownChart;
};

// Each control's step ends with the window shown again.
ui::WindowModel Model(StatisticsWindow& w, const WindowDeclaration& decl,
                      const std::vector<SelectionChoice>& selections) {
  const auto shown = [&w](std::function<void()> step) {
    return [&w, step] {
      step();
      w.Win->Display();
    };
  };
  // The steps outlive this function, so each holds its own copy of the id and the method; only the
  // window object is held by reference. Update(id) comes first because the method reads the bound
  // field.
  const auto typed = [&w, &shown](ui::ControlId id, void (StatisticsWindow::*taken)()) {
    return shown([&w, id, taken] {
      w.Win->Update(id);
      (w.*taken)();
    });
  };
  const std::map<ui::ControlId, std::function<void()>> steps = {
      {kPeriod, typed(kPeriod, &StatisticsWindow::PeriodTaken)},
      {kSelection, typed(kSelection, &StatisticsWindow::SelectionTaken)},
      {kParameter, typed(kParameter, &StatisticsWindow::ParameterTaken)},
      {kAlphaParameter, typed(kAlphaParameter, &StatisticsWindow::AlphaParameterTaken)},
      {kFind, shown([&w] { w.FindTaken(); })}};
  ui::WindowModel m;
  m.title = decl.title;
  m.at = {0, 0, decl.width, decl.height};
  ui::ControlId prompt = kFirstPrompt;
  for (const PanelControl& c : decl.panel) {
    if (!c.prompt.empty())
      m.controls.push_back(
          d::At(d::Prompt(prompt++, c.prompt), c.promptAt.x, c.promptAt.y, c.promptAt.w, c.promptAt.h));
    ui::Control control = ControlOf(c, decl, selections);
    const auto step = steps.find(control.id);
    // Controls without a step, such as month, year and kind, are added plain; their values count
    // at the next build.
    m.controls.push_back(step == steps.end() ? std::move(control) : w.Accepted(std::move(control), step->second));
  }
  const Place& ch = decl.chartAt;
  m.controls.push_back(w.Accepted(report::ChartArea::Declare(kChart, ch.x, ch.y, ch.w, ch.h),
                                  shown([&w] { w.area.TakeEvent(w.Win->Current()); })));
  if (!decl.list.empty()) {
    std::vector<ui::Column> columns;
    for (const ListColumn& c : decl.list) columns.push_back(c.column);
    const Place& l = decl.listAt;
    m.controls.push_back(d::At(d::List(kList, columns, "?Lista"), l.x, l.y, l.w, l.h));
  }
  const auto button = [&](ui::ControlId id, const char* text, const char* tip, const Place& p) {
    return d::At(d::Tip(d::Button(id, text), tip), p.x, p.y, p.w, p.h);
  };
  // Takes the fields into their variables first, since Taken() reads the variables and not the
  // controls.
  m.controls.push_back(w.Accepted(button(kBuild, "Gráfica", "Actualiza Gráfica", decl.buildAt), shown([&w] {
                                    w.Win->Update();
                                    w.BuildStatistics();
                                  })));
  // Hands over the rows of the last build without building again: after choosing another month,
  // the report still shows the earlier one until the chart is updated.
  m.controls.push_back(w.Accepted(button(kReport, "&Reporte", "Imprime Reporte", decl.reportAt), shown([&w] {
                                    w.Win->Update();
                                    w.decl.startReport(w.stats);
                                  })));
  m.controls.push_back(button(kClose, "Cierra", "Cierra la ventana", decl.closeAt));
  return m;
}

}  // namespace

// Returns the first chart with this choice, else the first declared, so a single chart with a
// blank choice is found under any name. The list must not be empty; the reference points into the
// declaration.
const Chart& ChartOf(const WindowDeclaration& d, const std::string& choice) {
  for (const Chart& c : d.charts)
    if (c.choice == choice) return c;
  return d.charts.front();
}

void RunWindow(const WindowDeclaration& decl) {
  std::vector<SelectionChoice> selections = decl.selections ? decl.selections() : std::vector<SelectionChoice>{};
  StatisticsWindow w(decl, std::move(selections));
  // Uses w.selections because the local list was moved into w. Since w is declared first, it also
  // outlives the window whose steps refer to it.
  ui::Window window(Model(w, decl, w.selections));
  // Without a chart choice in the panel, mtto stays unbound and keeps the first chart's choice
  // from Init.
  for (const PanelControl& c : decl.panel)
    if (c.role == Role::Chart) window.Use(kChartChoice, ui::Bind(w.mtto));
  window.Use(kPeriod, ui::Bind(w.periodo));
  window.Use(kKind, ui::Bind(w.tipo));
  window.Use(kMonth, ui::Bind(w.meses));
  window.Use(kYear, ui::Bind(w.anio));
  window.Use(kSelection, ui::Bind(w.seleccion));
  window.Use(kParameter, ui::Bind(w.parametro));
  window.Use(kAlphaParameter, ui::Bind(w.aparametro));
  window.Use(kDescription, ui::Bind(w.txtparametro));
  w.Win = &window;
  w.Errors = decl.errors ? decl.errors() : nullptr;
  w.ProcedureName = decl.procedure;
  w.CancelControl = kClose;
  w.FirstField = decl.panel.empty() ? kPeriod : ControlIdOf(decl.panel.front().role);
  std::vector<FileManager*> files;
  for (const AccessRef& t : decl.tables) files.push_back(t.get());
  // Created before Run, because Init already builds the first statistics, and kept until the
  // window has ended.
  OpenTables tables(files);
  w.Run();
}

}  // namespace kvl::statistics
