// The expiry windows (start-up notices and the menu's enquiry) and their
// report.
//
// The list is the standard list over the window's notice list (a queue),
// with the column layer.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "frame/expiry.h"
#include "frame/kvlven.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/windows/handled_window.h"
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

// The ten fields of a row, in order: their name in orders and filters, the
// cell text (blank-when-0 columns show nothing for 0) and whether they are
// numbers.
std::string DateText(ULONG d) { return d ? Format(static_cast<LONG>(d), Picture::Of("@d6")) : std::string(); }
std::string Blank0(ULONG v) { return v ? std::to_string(v) : std::string(); }

// One row field as the list needs it: cell gives the text to show, number the raw value to sort
// and filter by. Dates and counts need the raw value because their text orders wrongly: "10" sorts
// before "9".
struct FieldInfo {
  const char* name;
  std::function<std::string(const Vencimiento&)> cell;
  std::function<std::int64_t(const Vencimiento&)> number;  // none: a text
};

// The position in this array is the column number: MakeList pairs entry i with declared column i,
// so both column functions must keep this order and all ten entries. The array is static because
// the column lambdas hold references to its elements long after MakeList returns.
const std::array<FieldInfo, 10>& Fields() {
  using R = const Vencimiento&;
  static const std::array<FieldInfo, 10> fields = {{
      {"qTipo", [](R r) { return text::Clipped(r.qTipo.View()); }, {}},
      {"qFecha", [](R r) { return DateText(r.qFecha); }, [](R r) { return std::int64_t{r.qFecha}; }},
      {"qDias", [](R r) { return Blank0(r.qDias); }, [](R r) { return std::int64_t{r.qDias}; }},
      {"qKilometraje", [](R r) { return Blank0(r.qKilometraje); }, [](R r) { return std::int64_t{r.qKilometraje}; }},
      {"qKms", [](R r) { return Blank0(r.qKms); }, [](R r) { return std::int64_t{r.qKms}; }},
      {"qHoras", [](R r) { return Blank0(r.qHoras); }, [](R r) { return std::int64_t{r.qHoras}; }},
      {"qHoras1", [](R r) { return Blank0(r.qHoras1); }, [](R r) { return std::int64_t{r.qHoras1}; }},
      {"qEstatus", [](R r) { return text::Clipped(r.qEstatus.View()); }, {}},
      {"qDescripcion", [](R r) { return text::Clipped(r.qDescripcion.View()); }, {}},
      {"qObservaciones", [](R r) { return text::Clipped(r.qObservaciones.View()); }, {}},
  }};
  return fields;
}

// Columns for the start-up notices. The three "q" columns hold values that only query mode fills;
// they are declared with width 0 rather than left out, so that the column positions still match
// Fields().
std::vector<ui::Column> NoticeColumns() {
  const ui::Align L = ui::Align::Left, R = ui::Align::Right;
  std::vector<ui::Column> c = {d::Col("Tipo", 80), d::Col("F.Vencimiento", 50, "@d6b", R),
                               d::Col("q Dias", 0, "@n7"), d::Col("Kilometraje", 52, "@n13b", R),
                               d::Col("q Kms", 0, "@n13"), d::Col("Horas", 52, "@n13b", R),
                               d::Col("q Horas 1", 0, "@n13"), d::Col("Estatus", 80, "", L),
                               d::Col("Descripción", 160, "", L), d::Col("Observaciones", 320, "", L)};
  // Width 0 is the mark for a hidden column, so giving one of these a width is enough to show it.
  for (ui::Column& col : c) col.hidden = col.width == 0;
  return c;
}

// Columns for the enquiry, in the same ten positions as NoticeColumns but all visible. Each due
// value sits beside what remains of it, and the pair shares a group header: 1 and 2 are date and
// days, 3 and 4 kilometres, 5 and 6 hours.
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

// The notice list on the standard list with the column layer: layout and
// header sort are the layer's, kept in the library's INI file under the
// procedure's section and the list control's name, and the last header
// sort is applied again when the window opens.
struct ExpiryWindow : HandledWindow {
  ExpiryMode mode = ExpiryMode::Notice;
  // Declared before rows, which is built on it, and before browse, which reads rows. Members are
  // destroyed in reverse order, so the list outlives both of its readers.
  QValida list;
  QueueSource<Vencimiento> rows{list};
  std::unique_ptr<xplore::XploreBrowse> browse;
  // The filters bound to the two drop lists. The longest choice, "Tipos de Documentos", takes 19
  // of the 20 characters; a longer one needs a wider field here.
  Str<20> clasifica, estatus;
  std::string title;  // of the report

  // Registers the fields under their plain names, the same names MakeList gives each column for
  // its header sort. A field with a number is registered by that number, the others by their text.
  ExpiryWindow() {
    for (const FieldInfo& f : Fields()) {
      if (f.number)
        rows.AddField(f.name, f.number);
      else
        rows.AddField(f.name, f.cell);
    }
  }

  // The list and its columns on the open window's list control.
  void MakeList(ui::Window& window, const std::vector<ui::Column>& declared) {
    // Needs a window that already holds the list control, and must run before Run, because Ask and
    // Fill work through browse. The declared columns must be the ones the control was built with,
    // since headers and pictures are taken from them by index.
    Win = &window;
    browse = std::make_unique<xplore::XploreBrowse>(rows, *this, kList);
    browse->AddSortOrder("");  // the notices' own order under a header sort
    xplore::XploreClass& x = browse->Xplore;
    x.Init(*browse, kIniFile, ProcedureName, kListName);
    x.PopupMenu = false;
    for (std::size_t i = 0; i < Fields().size(); ++i) {
      const FieldInfo& f = Fields()[i];
      xplore::FilterField field;
      // Filters know the field with the "LOC:" prefix, while the sort name passed to AddColumn
      // below stays without it.
      field.name = std::string("LOC:") + f.name;
      field.prompt = declared[i].header;
      field.picture = declared[i].picture;
      field.kind = f.number ? xplore::FieldKind::Number : xplore::FieldKind::Text;
      // Evaluated later, for whichever row is then current in the list. Scale 0 passes the number
      // on as a whole value: 1500 stays 1500.
      field.value = [this, &f] {
        xplore::FieldValue v;
        if (f.number)
          v.number = Number::FromScaled(f.number(*list), 0);
        else
          v.text = f.cell(*list);
        return v;
      };
      x.AddColumn([this, &f] { return f.cell(*list); }, std::move(field), f.name);
    }
  }

  // The notices again from the tables, in the order shown.
  void Fill() {
    // Llena empties the list and rebuilds it in its own order, so the sort in force has to be
    // applied again before the rows are shown; otherwise a choice in a drop list would lose the
    // user's header sort.
    Llena(list, mode, clasifica.View(), estatus.View());
    rows.Resort();
    ShowAll();
  }

  // Every notice on the page: the list is short and the window scrolls it.
  void ShowAll() {
    // The first Fill runs before the window exists, to find out whether there is anything to show;
    // RunExpiryWindow calls ShowAll again once the list is made.
    if (!browse) return;
    // The page is as long as the list, 37 notices giving 37 lines, but never shorter than one line
    // when a filter leaves the list empty.
    browse->LinesInPage = std::max(1, static_cast<int>(list.Records()));
    browse->ResetFromStart();
  }

  void Ask() override {
    // Saved sizes and the last header sort are restored here, once the window and its columns
    // exist and before the base class takes over.
    browse->Xplore.GetBBSize();
    browse->Xplore.RestoreSort();
    WindowManager::Ask();
  }

  // The steps the controls declare (the window's model).
  void ChoiceTaken(ui::ControlId choice) {
    // Copies the control's choice into its bound field first; Fill filters by that field and would
    // otherwise use the previous choice.
    Win->Update(choice);
    Fill();
  }
  void Report() {
    Win->Update(kClasifica);
    Win->Update(kEstatus);
    title = ExpiryReportTitle(clasifica.View());
    // Prints the rows as the last Fill left them, in the order shown; the tables are not read
    // again.
    ReporteVencimiento(list, title);
  }

  int Kill() override {
    // The layout can be saved only if the window opened and the list was made, and it is read
    // before the base class closes down.
    if (Opened && browse) {
      xplore::XploreClass& x = browse->Xplore;
      x.GetColumnInfo();  // widths the user may have dragged
      const int prev = x.ColumnSortActive() ? x.SortField() : 0;
      // Field 0 stands for no header sort, and the direction counts only with one: field 2
      // descending is saved as (2, 1), no sort as (0, 0).
      x.PutIniX(prev, prev != 0 && x.Descending() ? 1 : 0);
    }
    return WindowManager::Kill();
  }
};

void RunExpiryWindow(ExpiryMode mode, const char* procedure) {
  // Declared first so that the tables close last: every choice in a drop list calls Llena again
  // while the window is open.
  ExpiryTables tables;
  ExpiryWindow wm;
  wm.mode = mode;
  wm.ProcedureName = procedure;
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.CancelControl = kClose;
  wm.clasifica = "Todos";
  wm.estatus = "Todos";
  wm.Fill();
  // The start-up notices show nothing at all when nothing is due.
  if (mode == ExpiryMode::Notice && wm.list.Records() == 0) {
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    return;
  }

  // Serves both the list control and MakeList, which keeps the two in step.
  const std::vector<ui::Column> declared = mode == ExpiryMode::Notice ? NoticeColumns() : QueryColumns();
  ui::WindowModel m;
  m.title = kTitle;
  m.icon = "~Vorn.ico";
  m.controls = {d::Box(kPanel),
                d::Prompt(kClasificaPrompt, "Clasificación:"),
                wm.Accepted(d::DropList(kClasifica, "LOC:CLASIFICA",
                                        {"Todos", "Tipos de Documentos", "Mantenimientos", "Licencias", "Seguros",
                                         "Trámites", "Refacciones"}),
                            [&wm] { wm.ChoiceTaken(kClasifica); }),
                d::Prompt(kEstatusPrompt, "Estatus:"),
                wm.Accepted(d::DropList(kEstatus, "LOC:ESTATUS", {"Todos", "Por vencer", "Vencido"}),
                            [&wm] { wm.ChoiceTaken(kEstatus); }),
                d::List(kList, declared, kListName),
                wm.Accepted(d::Button(kReport, "&Reporte"), [&wm] { wm.Report(); }),
                d::Button(kClose, "&Cierra", false, ui::StdAction::Close)};
  // FindControl's result is used unchecked, so the tips must come after the control list is filled
  // and name controls that are in it.
  ui::FindControl(m.controls, kClasifica)->tip = "Clasificación de Mantenimientos";
  ui::FindControl(m.controls, kEstatus)->tip = "Estatus";
  ui::FindControl(m.controls, kClose)->tip = "Cierra";
  ui::Window window(m);
  window.Use(kClasifica, ui::Bind(wm.clasifica));
  window.Use(kEstatus, ui::Bind(wm.estatus));
  // The list control exists only now, so the rows that Fill loaded earlier get their page here.
  wm.MakeList(window, declared);
  wm.ShowAll();
  wm.Run();
}

// The report's detail values.
std::string Cut(std::string_view s) { return text::Clipped(s); }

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
  // The second and third arguments are left edge and width: Fecha covers 1100 to 1750 and the next
  // column starts at 1800. The last ends at 5750 + 1750 = 7500, the length of the footer line, so
  // a change of width must keep that sum. Remaining days, kilometres and hours are not printed.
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
  // Frames the headings of the three due columns: they run from 1100 to 3150 and the box from 1050
  // to 3200, 50 beyond on either side. Its top is 1448 - 302 - 260 = 886, with the caption 30
  // lower. Moving those columns means moving this box.
  header.Add(report::Control::Frame({1050, 1448 - 302 - 260, 2150, 250})).Named("DueBox");
  header.Add(report::Control::Txt({1050, 1448 - 302 - 230, 2150, 200}, "- - - Vencimiento - - -", HAlign::Centre));
  report::Band& end = engine.ReportFooter();
  end.SetHeight(400);
  end.Add(report::Control::HLine(0, 60, 7500));
  end.Add(report::Control::Txt({0, 150, 1200, 180}, "Vencimientos:"));
  // The value function is empty because the control prints the running count of rows instead.
  end.Add(report::Control::Str({1200, 150, 800, 180}, [](const void*) { return report::Value(); }, "N7").Totalled(report::TotalKind::Count))
      .Named("Count");
  // The response is left in GLOBALRESPONSE as well as returned, so the overload without a result
  // still hands it to its caller.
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

// Registers the enquiry by name during static initialisation, so it can be found through the
// registry.
static ui::ProcedureRegistration reg("ConsultaVencimientos", ConsultaVencimientos);

}  // namespace kvl
