// "Importación de Movimientos IAVE": the statement chosen and read into the
// window's list of crossings, the rows corrected by a double-click, the
// settlement concept chosen, and the movements written ("&Afecta"); the
// import log of the rows as they stand ("&Reporte") prints on a thread of
// its own.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "traffic/iave/handled_window.h"
#include "traffic/iave/iave.h"
#include "traffic/kvlliq.h"
#include "traffic/movements/movements.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using iave::Crossing;

constexpr const char* kProcedure = "ImportaIAVE";
constexpr const char* kTitle = "Importación de Movimientos IAVE";
constexpr const char* kIniFile = "KvlLiq.INI";
constexpr const char* kListName = "?List1";
constexpr const char* kProcessTip = "Proceso de Importacion de Archivos";
constexpr int kLogStack = 25000;

// Numbering starts at 1 because control 0 addresses the window itself, as in the cursor changes of
// Read and Post.
enum : ui::ControlId {
  kFilePrompt = 1, kFileButton, kFile, kConceptPrompt, kConcept, kConceptButton, kConceptName, kImport, kList,
  kCancel, kPost, kReport,
};

// The list's columns: header, width, picture, the cell of a row and its
// order as the header sort compares it.
struct ColumnOf {
  const char* header;
  int width;
  const char* picture;
  ui::Align align;
  std::function<std::string(const Crossing&)> cell;
  std::function<std::int64_t(const Crossing&)> number;  // none: compared as the text
};

std::string Shown(std::int64_t v, const char* picture) { return Format(v, Picture::Of(picture)); }

// One table feeds the declared list, the queue's sort fields and the browse columns, so they agree
// by position and by header. The list is static, which lets MakeList keep references to its
// entries inside lambdas. Headers must stay unique, since they also serve as field names.
const std::vector<ColumnOf>& Columns() {
  using R = const Crossing&;
  const ui::Align L = ui::Align::Left, Rt = ui::Align::Right;
  // Columns with a number function sort by value, the others by their text. The amount is compared
  // in cents: 12.50 gives 1250, so no decimals are lost when it becomes an integer.
  static const std::vector<ColumnOf> columns = {
      {"q Unidad", 30, "@n_6", Rt, [](R r) { return Shown(r.QUNIDAD, "@n_6"); }, [](R r) { return r.QUNIDAD; }},
      {"Unidad", 44, "@s10", L, [](R r) { return text::Clipped(r.QNECONOMICO.View()); }, {}},
      {"q Operador", 30, "@n_6", Rt, [](R r) { return Shown(r.QOPERADOR, "@n_6"); }, [](R r) { return r.QOPERADOR; }},
      {"Operador", 130, "@s60", L, [](R r) { return text::Clipped(r.QTXTOPERADOR.View()); }, {}},
      {"Fecha", 44, "@d06", Rt, [](R r) { return Shown(r.QFECHA, "@d06"); }, [](R r) { return r.QFECHA; }},
      {"Hora", 36, "@t04", Rt, [](R r) { return Shown(r.QHORA, "@t04"); }, [](R r) { return r.QHORA; }},
      {"q Caseta", 30, "@n_6", Rt, [](R r) { return Shown(r.QCASETA, "@n_6"); }, [](R r) { return r.QCASETA; }},
      {"Caseta", 130, "@s50", L, [](R r) { return text::Clipped(r.QTXTCASETA.View()); }, {}},
      {"Cuota", 50, "@n-14.2", Rt, [](R r) { return Format(r.QCUOTA, Picture::Of("@n-14.2")); },
       [](R r) { return (Number(r.QCUOTA) * Number(100)).ToInteger<std::int64_t>(); }},
  };
  return columns;
}

// Holds the window's state between events. The crossings themselves live in the thread's module,
// where the correction window, the posting and the log also find them; rows and browse are views
// over that queue.
struct ImportWindow : iave::HandledWindow {
  // Must stay declared before rows: members are built in declaration order and rows is initialised
  // from module.QIAVE.
  iave::ImportModule& module = iave::Module();
  QueueSource<Crossing> rows{module.QIAVE};
  std::unique_ptr<xplore::XploreBrowse> browse;
  Str<260> file;
  // Zero means no concept is chosen, and Post refuses to write in that state.
  ULONG chargeConcept = 0;
  Str<30> conceptName;
  bool containsVat = false;
  long defaultRate = 0;

  // Registers each column as a field of the queue source, with its number where it has one and
  // otherwise with its cell text. The name is the header, the same one MakeList hands to
  // AddColumn.
  ImportWindow() {
    for (const ColumnOf& c : Columns()) {
      if (c.number)
        rows.AddField(c.header, c.number);
      else
        rows.AddField(c.header, c.cell);
    }
  }

  // Needs the open window and the declared columns, so it can't be done in the constructor. It has
  // to run before Run, because Ask uses browse without testing it.
  void MakeList(ui::Window& window, const std::vector<ui::Column>& declared) {
    Win = &window;
    browse = std::make_unique<xplore::XploreBrowse>(rows, *this, kList);
    browse->AddSortOrder("");  // the statement's order under a header sort
    xplore::XploreClass& x = browse->Xplore;
    x.Init(*browse, kIniFile, kProcedure, kListName);
    x.PopupMenu = false;
    for (std::size_t i = 0; i < Columns().size(); ++i) {
      const ColumnOf& c = Columns()[i];
      // declared was filled from Columns() in the same order, so index i means the same column in
      // both.
      xplore::FilterField field;
      field.name = std::string("QIAVE:") + c.header;
      field.prompt = declared[i].header;
      field.picture = declared[i].picture;
      field.kind = c.number ? xplore::FieldKind::Number : xplore::FieldKind::Text;
      // The lambda runs later and reads whichever row is then current in the queue, not a row
      // fixed here. Capturing c by reference holds because Columns() is static.
      field.value = [this, &c] {
        xplore::FieldValue v;
        if (c.number)
          v.number = Number::FromScaled(c.number(*module.QIAVE), 0);
        else
          v.text = c.cell(*module.QIAVE);
        return v;
      };
      x.AddColumn([this, &c] { return c.cell(*module.QIAVE); }, std::move(field), c.header);
    }
  }

  // Every row on the page: the list scrolls them.
  void ShowAll() {
    if (!browse) return;
    // The page is made as long as the queue: 240 crossings give 240 lines. An empty queue still
    // gets one line, so the page size is never zero.
    browse->LinesInPage = std::max(1, static_cast<int>(module.QIAVE.Records()));
    browse->ResetFromStart();
  }

  // The base class goes first. The title is set here for Log to copy, and the queue is emptied
  // before ShowAll so that rows left by an earlier import on this thread don't appear.
  int Init() override {
    const int level = WindowManager::Init();
    module.ENCAB = iave::kLogTitle;
    module.QIAVE.Free();
    defaultRate = movements::GeneralVatRate();
    ShowAll();
    return level;
  }

  // The saved header sort is restored before the event loop starts, so the first statement read is
  // already shown in that order.
  void Ask() override {
    browse->Xplore.GetBBSize();
    browse->Xplore.RestoreSort();
    WindowManager::Ask();
  }

  // A double-click on a row corrects it, once the list has taken the row.
  int TakeEvent() override {
    const int level = WindowManager::TakeEvent();
    const ui::Event& e = Win->Current();
    if (e.kind == ui::EventKind::Accepted && e.control == kList && e.key == ui::key::MouseLeft2) Correct();
    return level;
  }

  int Kill() override {
    // The list format and sort are saved only when the window did open and has its list, and
    // before the base class closes it. Field 3 descending is stored as (3, 1); no header sort is
    // stored as (0, 0).
    if (Opened && browse) {
      xplore::XploreClass& x = browse->Xplore;
      x.GetColumnInfo();
      const int prev = x.ColumnSortActive() ? x.SortField() : 0;
      x.PutIniX(prev, prev != 0 && x.Descending() ? 1 : 0);
    }
    return WindowManager::Kill();
  }

  // --- What the controls do -------------------------------------------------------

  void ChooseFile() {
    std::string chosen(text::Clip(file.View()));
    // A cancelled dialog keeps the path typed or chosen before.
    if (!ui::FILEDIALOG("Selecciona Archivo", chosen, "Todos los Formatos|*.*", ui::file::KeepDir | ui::file::LongName))
      return;
    // Tested before the assignment, so a path that is refused leaves the earlier one in file.
    if (!ChosenPathFits(file, chosen)) return;
    file = chosen;
    Win->Display(kFile);
  }

  void TakeConcept() {
    CLIQ.KVL03801 = chargeConcept;
    // The typed number is looked up first, and the picker opens only when no such concept exists.
    // Either way the record found is left in CLIQ, where ShowConcept reads it.
    ShowConcept(Fetch(KVL03800::PKID_CONCEPTO, chargeConcept) || PickConcept());
  }

  // The picker is found by its registered name, so this file needs no link to it. The request must
  // be set just before the call and the response read just after, as both are globals shared by
  // procedures. An unregistered picker counts as nothing picked.
  bool PickConcept() {
    const ui::Procedure picker = ui::FindProcedure("BrowseKVL03800");
    if (!picker) return false;
    CLIQ.KVL03801 = chargeConcept;
    GLOBALREQUEST = Request::Select;
    picker();
    return GLOBALRESPONSE == Response::Completed;
  }

  // The concept found or picked (in CLIQ), or none when the picker was
  // cancelled.
  void ShowConcept(bool found) {
    if (found) {
      chargeConcept = CLIQ.KVL03801;
      conceptName = text::Clip(CLIQ.KVL03802.View());
      containsVat = CLIQ.KVL03807 != 0;
    } else {
      // All three values are cleared together, so no name or VAT flag of an earlier concept
      // remains beside a zero number, and the focus goes back to the entry.
      chargeConcept = 0;
      conceptName.Clear();
      containsVat = false;
      Win->Select(kConcept);
    }
    Win->Display();
  }

  void Read() {
    // Takes the text now in the entry into file before it is tested and used.
    Win->Update(kFile);
    if (text::Clip(file.View()).empty()) return;
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    iave::ReadStatement(std::string(text::Clip(file.View())), module.QIAVE);
    // The new rows are put in the header sort in force before ShowAll sizes and fills the page
    // from them.
    rows.Resort();
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    ShowAll();
  }

  // The highlighted row corrected; stored back only when accepted.
  void Correct() {
    const int selected = browse->Selection();
    if (selected < 1 || selected > static_cast<int>(browse->Rows().size())) return;
    const std::int64_t at = browse->Rows()[static_cast<std::size_t>(selected - 1)].mark.position;
    if (!module.QIAVE.Get(static_cast<std::size_t>(at))) return;
    // A reference to the queue's current record: changes made through it reach the stored row only
    // with Put.
    Crossing& row = *module.QIAVE;
    iave::Correction& m = module.MOD;
    m.UNIDAD = row.QUNIDAD;
    m.TXTUNIDAD = row.QNECONOMICO.View();
    m.OPERADOR = row.QOPERADOR;
    m.TXTOPERADOR = row.QTXTOPERADOR.View();
    m.CASETA = row.QCASETA;
    m.TXTCASETA = row.QTXTCASETA.View();
    m.boothDescription = row.QTXTCASETA2.View();
    // Cleared before each call, so leaving the correction window without accepting can't be
    // mistaken for an earlier acceptance.
    m.accepted = false;
    // Takes no arguments; the values go in and come back through module.MOD.
    ModificaIAVE();
    if (m.accepted) {
      row.QUNIDAD = m.UNIDAD;
      row.QNECONOMICO = m.TXTUNIDAD.View();
      row.QOPERADOR = m.OPERADOR;
      row.QTXTOPERADOR = m.TXTOPERADOR.View();
      row.QCASETA = m.CASETA;
      // The correction's texts are cut to the lengths kept in the row, 50 and 30. A booth number
      // of 0 also blanks the description, so no text stays without its booth.
      row.QTXTCASETA = text::Truncate(m.TXTCASETA.View(), 50);
      row.QTXTCASETA2 = m.CASETA != 0 ? text::Truncate(text::Clip(m.boothDescription.View()), 30) : std::string_view();
      module.QIAVE.Put();
    }
    // The page is rebuilt to show the new values, and the highlight is put back on the same line.
    browse->ResetFromStart();
    browse->SetSelection(selected);
  }

  // Every check comes before the first write: a concept must be chosen and no row may be
  // incomplete. Then the whole queue goes to PostCrossings in one call, and its result decides
  // whether the window closes.
  void Post() {
    Win->Update(kConcept);
    if (chargeConcept == 0) {
      ui::MESSAGE(iave::kNoConcept, iave::kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kConcept);
      return;
    }
    // One incomplete row holds back the whole import, not just itself; the search stops at the
    // first.
    for (const Crossing& row : module.QIAVE.Rows())
      if (iave::Incomplete(row)) {
        ui::MESSAGE(iave::kIncomplete, iave::kNotice, ui::MessageIcon::Exclamation);
        Win->Select(kConcept);
        return;
      }
    Win->Set(0, ui::Prop::Cursor, std::int64_t{1});
    iave::PostSettings settings;
    settings.chargeConcept = chargeConcept;
    settings.containsVat = containsVat;
    settings.defaultRate = defaultRate;
    settings.captureDate = GLO.VENFECHA;
    const iave::PostResult result = iave::PostCrossings(module.QIAVE, settings);
    Win->Set(0, ui::Prop::Cursor, std::int64_t{0});
    // Only a completed posting closes the window. After the other two results it stays open with
    // the rows and corrections in place, so the user can try again.
    switch (result.kind) {
      case iave::PostResult::Written:
        ui::MESSAGE(iave::kDone, iave::kNotice, ui::MessageIcon::Asterisk);
        Win->Close();
        return;
      case iave::PostResult::Failed:
        ui::MESSAGE(std::string(iave::kNotUpdated) + "|" + iave::kNothingSaved, iave::kNotice,
                    ui::MessageIcon::Exclamation);
        return;
      case iave::PostResult::NotBegun:  // the file layer said why
        ui::MESSAGE(iave::kNothingSaved, iave::kNotice, ui::MessageIcon::Exclamation);
        return;
    }
  }

  // The log prints a copy of the rows as they stand now, on its own thread.
  void Log() {
    // The captures are copies because the new thread has a module of its own and this window may
    // change or free its rows while the log prints. Module() is called inside the lambda so that
    // it names the new thread's module; the member module would be the window's.
    ui::START(
        [rows = module.QIAVE, title = std::string(module.ENCAB.View())] {
          iave::Module().QIAVE = rows;
          iave::Module().ENCAB = title;
          ReporteImportaIAVE();
        },
        kLogStack, "ReporteImportaIAVE");
  }
};

}  // namespace

void ImportaIAVE() {
  // Clears what an earlier procedure left in the shared request and response.
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Declared before the window and its manager, so it is destroyed after both and the tables stay
  // open while they are in use.
  const OpenTables open({&*Access::KVL00600, &*Access::KVL02000, &*Access::KVL03210, &*Access::KVL03600,
                         &*Access::KVL43400, &*Access::KVL03800, &*Access::KVL03930});
  // Declared before window, which is bound to its fields and therefore has to be destroyed first.
  ImportWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlLiqLoad().GlobalErrors();
  wm.CancelControl = kCancel;

  std::vector<ui::Column> declared;
  for (const ColumnOf& c : Columns()) declared.push_back(d::Col(c.header, c.width, c.picture, c.align));
  ui::WindowModel m;
  m.title = kTitle;
  m.icon = "~Vorn.ico";
  // Dialog units: the file and the concept above, the list, the buttons below.
  m.at = {0, 0, 470, 244};
  // Each box is left, top, width and height. The list ends at 8 + 454 = 462 of 470 across and at
  // 44 + 170 = 214 down, above the buttons at 222.
  m.controls = {
      d::At(d::Prompt(kFilePrompt, "Archivo:"), 8, 8, 40, 10),
      d::At(d::Finder(kFileButton, "?BuscaArchivo", "Busca Archivo de Movimientos IAVE"), 52, 6, 14, 14),
      d::At(d::Entry(kFile, "LOC:ARCHIVO", "@s260"), 70, 7, 392, 12),
      d::At(d::Prompt(kConceptPrompt, "Concepto:"), 8, 26, 40, 10),
      d::At(d::Entry(kConcept, "LOC:CONCEPTO", "@n_3"), 52, 25, 30, 12),
      d::At(d::Finder(kConceptButton, "?BuscaConcepto", "Concepto de Liquidaciones"), 86, 24, 14, 14),
      d::At(d::String(kConceptName, "", "LOC:TXTCONCEPTO", "@s30"), 104, 26, 200, 10),
      d::At(d::Tip(d::Button(kImport, "&Importa"), kProcessTip), 412, 23, 50, 14),
      d::At(d::List(kList, declared, kListName), 8, 44, 454, 170),
      d::At(d::Tip(d::Button(kCancel, "&Cancela"), kProcessTip), 300, 222, 50, 14),
      d::At(d::Tip(d::Button(kPost, "&Afecta"), kProcessTip), 356, 222, 50, 14),
      d::At(d::Tip(d::Button(kReport, "&Reporte"), kProcessTip), 412, 222, 50, 14)};
  // A typed concept is looked up before the picker is offered; the finder button goes straight to
  // the picker. Both end in ShowConcept.
  wm.accepted = {{kFileButton, [&wm] { wm.ChooseFile(); }},
                 {kConcept, [&wm] { wm.TakeConcept(); }},
                 {kConceptButton, [&wm] { wm.ShowConcept(wm.PickConcept()); }},
                 {kImport, [&wm] { wm.Read(); }},
                 {kPost, [&wm] { wm.Post(); }},
                 {kReport, [&wm] { wm.Log(); }}};
  ui::Window window(m);
  window.Use(kFile, ui::Bind(wm.file));
  window.Use(kConcept, ui::Bind(wm.chargeConcept));
  window.Use(kConceptName, ui::Bind(wm.conceptName));
  // Comes after the window exists and before Run, whose Init already fills the list.
  wm.MakeList(window, declared);
  wm.Run();
}

namespace {
// Built at program start, it enters the procedure under its name, the way PickConcept finds its
// picker.
const ui::ProcedureRegistration registration(kProcedure, ImportaIAVE);
}  // namespace

}  // namespace kvl
