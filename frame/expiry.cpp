// The expiry windows (start-up notices and the menu's enquiry) and their
// report.
//
// The list is fed by the window's notice list, not by a table view, so it
// keeps its layout itself in the column layer's INI form (the library's INI
// file, section = the procedure, keys = prefix + "?List1"): the columns as
// shown, the declared ones, and the field and direction of the last header
// sort, which is applied again when the window opens.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "frame/expiry.h"
#include "frame/kvlven.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/windows.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr const char* kTitle = "Consulta Vencimientos";
constexpr const char* kIniFile = "KvlVen.INI";
constexpr const char* kListName = "?List1";

enum : ui::ControlId {
  kPanel = 1, kClasificaPrompt = 2, kClasifica = 3, kEstatusPrompt = 4, kEstatus = 5, kList = 6, kReport = 7,
  kClose = 8,
};

// The ten fields of a row, in order: cell text (blank-when-0 columns show
// nothing for 0) and the sort order of a header click.
std::string DateText(ULONG d) { return d ? Format(static_cast<LONG>(d), Picture::Of("@d6")) : std::string(); }
std::string Blank0(ULONG v) { return v ? std::to_string(v) : std::string(); }

struct FieldInfo {
  std::function<std::string(const Vencimiento&)> cell;
  std::function<void(QValida&, bool)> sort;
};

template <class M>
std::function<void(QValida&, bool)> SortBy(M member) {
  return [member](QValida& q, bool descending) {
    if (descending)
      q.Sort(Desc(member));
    else
      q.Sort(Asc(member));
  };
}

const std::array<FieldInfo, 10>& Fields() {
  static const std::array<FieldInfo, 10> fields = {{
      {[](const Vencimiento& r) { return std::string(text::Clip(r.qTipo.View())); }, SortBy(&Vencimiento::qTipo)},
      {[](const Vencimiento& r) { return DateText(r.qFecha); }, SortBy(&Vencimiento::qFecha)},
      {[](const Vencimiento& r) { return Blank0(r.qDias); }, SortBy(&Vencimiento::qDias)},
      {[](const Vencimiento& r) { return Blank0(r.qKilometraje); }, SortBy(&Vencimiento::qKilometraje)},
      {[](const Vencimiento& r) { return Blank0(r.qKms); }, SortBy(&Vencimiento::qKms)},
      {[](const Vencimiento& r) { return Blank0(r.qHoras); }, SortBy(&Vencimiento::qHoras)},
      {[](const Vencimiento& r) { return Blank0(r.qHoras1); }, SortBy(&Vencimiento::qHoras1)},
      {[](const Vencimiento& r) { return std::string(text::Clip(r.qEstatus.View())); },
       SortBy(&Vencimiento::qEstatus)},
      {[](const Vencimiento& r) { return std::string(text::Clip(r.qDescripcion.View())); },
       SortBy(&Vencimiento::qDescripcion)},
      {[](const Vencimiento& r) { return std::string(text::Clip(r.qObservaciones.View())); },
       SortBy(&Vencimiento::qObservaciones)},
  }};
  return fields;
}

std::vector<ui::Column> NoticeColumns() {
  const ui::Align L = ui::Align::Left, R = ui::Align::Right;
  std::vector<ui::Column> c = {d::Col("Tipo", 80), d::Col("F.Vencimiento", 50, "@d6b", R),
                               d::Col("q Dias", 0, "@n7"), d::Col("Kilometraje", 52, "@n13b", R),
                               d::Col("q Kms", 0, "@n13"), d::Col("Horas", 52, "@n13b", R),
                               d::Col("q Horas 1", 0, "@n13"), d::Col("Estatus", 80, "", L),
                               d::Col("Descripción", 160, "", L), d::Col("Observaciones", 320, "", L)};
  for (ui::Column& col : c) col.hidden = col.width == 0;
  return c;
}

std::vector<ui::Column> QueryColumns() {
  const ui::Align R = ui::Align::Right;
  std::vector<ui::Column> c = {d::Col("Tipo", 57),
                               d::Col("F.Vencimiento", 48, "@d6b", R), d::Col("Dias", 28, "@n7b", R),
                               d::Col("Kilometraje", 45, "@n13b", R), d::Col("Kms", 42, "@n13b", R),
                               d::Col("Horas", 42, "@n10b", R), d::Col("Horas", 39, "@n10b", R),
                               d::Col("Estatus", 52), d::Col("Descripción", 160), d::Col("Observaciones", 320)};
  for (int i : {1, 2}) c[static_cast<std::size_t>(i)].group = "F.Vencimiento";
  for (int i : {3, 4}) c[static_cast<std::size_t>(i)].group = "Kilometraje";
  for (int i : {5, 6}) c[static_cast<std::size_t>(i)].group = "Horas";
  return c;
}

std::vector<xplore::ColumnLayout> LayoutOf(const std::vector<ui::Column>& columns) {
  std::vector<xplore::ColumnLayout> layout;
  for (std::size_t i = 0; i < columns.size(); ++i)
    layout.push_back({static_cast<int>(i) + 1, columns[i].width, columns[i].align, ui::None, ui::None,
                      columns[i].hidden});
  return layout;
}

struct ExpiryWindow : WindowManager {
  ExpiryMode mode = ExpiryMode::Notice;
  QValida list;
  Str<20> clasifica, estatus;
  std::string title;  // of the report
  std::vector<ui::Column> declared;
  std::vector<xplore::ColumnLayout> layout;
  int sortField = 0;  // 1-based field of the header sort; 0 none
  bool descending = false;

  void Fill() {
    Llena(list, mode, clasifica.View(), estatus.View());
    ApplySort();
    Show();
  }

  void ApplySort() {
    if (sortField >= 1 && sortField <= 10) Fields()[static_cast<std::size_t>(sortField - 1)].sort(list, descending);
  }

  void Show() {
    if (!Win) return;
    std::vector<ui::ListRow> rows;
    for (const Vencimiento& r : list.Rows()) {
      ui::ListRow row;
      for (const xplore::ColumnLayout& c : layout) {
        ui::Cell cell;
        cell.text = Fields()[static_cast<std::size_t>(c.field - 1)].cell(r);
        row.cells.push_back(std::move(cell));
      }
      rows.push_back(std::move(row));
    }
    Win->SetRows(kList, std::move(rows));
  }

  // The stored layout, when it was stored for the same declaration.
  void ReadLayout() {
    const ini::IniFile ini(kIniFile);
    const std::vector<xplore::ColumnLayout> own = LayoutOf(declared);
    layout = own;
    const std::string section = ProcedureName;
    const std::string orig = ini.Get(section, std::string("XploreOrigFormatString-") + kListName);
    if (orig != xplore::FormatLayout(own)) return;
    if (auto stored = xplore::ParseLayout(ini.Get(section, std::string("XploreFormatString-") + kListName), 10))
      layout = *stored;
    sortField = static_cast<int>(ini.GetLong(section, std::string("XplorePrevCol-") + kListName, 0));
    descending = ini.GetLong(section, std::string("XploreAscDesc-") + kListName, 0) == 1;
  }

  void WriteLayout() const {
    const ini::IniFile ini(kIniFile);
    const std::string section = ProcedureName;
    ini.Put(section, std::string("XploreFormatString-") + kListName, xplore::FormatLayout(layout));
    ini.Put(section, std::string("XploreOrigFormatString-") + kListName, xplore::FormatLayout(LayoutOf(declared)));
    ini.PutLong(section, std::string("XplorePrevCol-") + kListName, sortField);
    ini.PutLong(section, std::string("XploreAscDesc-") + kListName, descending ? 1 : 0);
  }

  // The list control's columns in the layout's order.
  std::vector<ui::Column> ShownColumns() const {
    std::vector<ui::Column> shown;
    for (const xplore::ColumnLayout& c : layout) {
      ui::Column col = declared[static_cast<std::size_t>(c.field - 1)];
      col.width = c.width;
      col.align = c.align;
      col.hidden = c.hidden;
      shown.push_back(std::move(col));
    }
    return shown;
  }

  int TakeEvent() override {
    if (Event() == ui::EventKind::HeaderClick && Field() == kList) {
      const auto at = static_cast<std::size_t>(Win->Current().value - 1);
      if (at < layout.size()) {
        const int field = layout[at].field;
        descending = field == sortField ? !descending : false;
        sortField = field;
        ApplySort();
        Show();
      }
      return Level::Notify;
    }
    return WindowManager::TakeEvent();
  }

  int TakeNewSelection() override {
    if (Field() == kClasifica || Field() == kEstatus) {
      Win->Update(Field());
      Fill();
      return Level::Notify;
    }
    return WindowManager::TakeNewSelection();
  }

  int TakeAccepted() override {
    if (Field() == kReport) {
      Win->Update(kClasifica);
      Win->Update(kEstatus);
      title = ExpiryReportTitle(clasifica.View());
      ReporteVencimiento(list, title);
      return Level::Notify;
    }
    return WindowManager::TakeAccepted();
  }

  int Init() override {
    const int level = WindowManager::Init();
    if (level == Level::Benign) Show();
    return level;
  }

  int Kill() override {
    if (Opened) WriteLayout();
    return WindowManager::Kill();
  }
};

void RunExpiryWindow(ExpiryMode mode, const char* procedure) {
  ExpiryTables tables;
  ExpiryWindow wm;
  wm.mode = mode;
  wm.ProcedureName = procedure;
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.CancelControl = kClose;
  wm.declared = mode == ExpiryMode::Notice ? NoticeColumns() : QueryColumns();
  wm.clasifica = "Todos";
  wm.estatus = "Todos";
  wm.ReadLayout();
  wm.Fill();
  // The start-up notices show nothing at all when nothing is due.
  if (mode == ExpiryMode::Notice && wm.list.Records() == 0) {
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    return;
  }

  ui::WindowModel m;
  m.title = kTitle;
  m.icon = "~Vorn.ico";
  m.controls = {
      d::Box(kPanel),
      d::Prompt(kClasificaPrompt, "Clasificación:"),
      d::DropList(kClasifica, "LOC:CLASIFICA",
                  {"Todos", "Tipos de Documentos", "Mantenimientos", "Licencias", "Seguros", "Trámites",
                   "Refacciones"}),
      d::Prompt(kEstatusPrompt, "Estatus:"),
      d::DropList(kEstatus, "LOC:ESTATUS", {"Todos", "Por vencer", "Vencido"}),
      d::List(kList, wm.ShownColumns(), kListName),
      d::Button(kReport, "&Reporte"),
      d::Button(kClose, "&Cierra", false, ui::StdAction::Close)};
  ui::FindControl(m.controls, kClasifica)->tip = "Clasificación de Mantenimientos";
  ui::FindControl(m.controls, kEstatus)->tip = "Estatus";
  ui::FindControl(m.controls, kClose)->tip = "Cierra";
  ui::Window window(m);
  window.Use(kClasifica, ui::Bind(wm.clasifica));
  window.Use(kEstatus, ui::Bind(wm.estatus));
  wm.Win = &window;
  wm.Run();
}

// The report's detail values.
std::string Cut(std::string_view s) { return std::string(text::Clip(s)); }

}  // namespace

std::string ExpiryReportTitle(std::string_view clasifica) {
  const std::string_view c = text::Clip(clasifica);
  if (c == "Todos") return "Relación de vencimientos de mantenimientos, licencias, seguros, trámites y refacciones";
  return "Relación de vVncimientos de " + std::string(c);
}

BYTE ReporteVencimiento(QValida& list, const std::string& title, report::ReportUi& ui,
                        report::PrinterDevice& printer) {
  using report::HAlign;
  using Row = Vencimiento;
  const std::vector<catalog::LayoutColumn> columns = {
      catalog::Column<Row>("Tipo", 0, 1100, "", [](const Row& r) { return Cut(r.qTipo.View()); }),
      catalog::Column<Row>("Fecha", 1100, 650, "", [](const Row& r) { return DateText(r.qFecha); }, HAlign::Right),
      catalog::Column<Row>("Kilómetraje", 1800, 700, "", [](const Row& r) { return Blank0(r.qKilometraje); },
                           HAlign::Right),
      catalog::Column<Row>("Horas", 2550, 600, "", [](const Row& r) { return Blank0(r.qHoras); }, HAlign::Right),
      catalog::Column<Row>("Estatus", 3250, 900, "", [](const Row& r) { return Cut(r.qEstatus.View()); }),
      catalog::Column<Row>("Descripción", 4200, 1500, "", [](const Row& r) { return Cut(r.qDescripcion.View()); }),
      catalog::Column<Row>("", 5750, 1750, "", [](const Row& r) { return Cut(r.qObservaciones.View()); }),
  };
  catalog::Heading heading;
  heading.company = Cut(GLO.NOMBRE.View());
  heading.title = title;
  heading.runDate = Today();
  heading.runTime = Clock();
  report::ReportRunSettings settings;
  settings.procedure = "ReporteVencimiento";
  report::Report<Row> engine;
  report::Band& detail = catalog::BuildListReport(engine, heading, columns);
  report::Band& header = engine.PageHeader();
  header.Add(report::Control::Frame({1050, 1448 - 302 - 260, 2150, 250})).Named("DueBox");
  header.Add(report::Control::Txt({1050, 1448 - 302 - 230, 2150, 200}, "- - - Vencimiento - - -", HAlign::Centre));
  report::Band& end = engine.ReportFooter();
  end.SetHeight(400);
  end.Add(report::Control::HLine(0, 60, 7500));
  end.Add(report::Control::Txt({0, 150, 1200, 180}, "Vencimientos:"));
  end.Add(report::Control::Str({1200, 150, 800, 180}, [](const void*) { return report::Value(); }, "N7").Totalled(report::TotalKind::Count))
      .Named("Count");
  GLOBALRESPONSE = static_cast<BYTE>(report::RunQueueReport(engine, detail, list, ui, printer, settings).response);
  return GLOBALRESPONSE;
}

void ReporteVencimiento(QValida& list, const std::string& title) {
  report::WindowReportUi ui;
  const auto printer = report::MakeDefaultPrinter();
  ReporteVencimiento(list, title, ui, *printer);
}

void ValidaVencimientos() { RunExpiryWindow(ExpiryMode::Notice, "ValidaVencimientos"); }
void ConsultaVencimientos() { RunExpiryWindow(ExpiryMode::Query, "ConsultaVencimientos"); }

static ui::ProcedureRegistration reg("ConsultaVencimientos", ConsultaVencimientos);

}  // namespace kvl
