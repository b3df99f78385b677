// The access log: the catalog trio as a main list (column layout and saved
// queries) over KVL91300 joined to the collaborators' second buffer, its
// report, and the purge window "Elimina Bitácora".
#include <memory>
#include <string>

#include "common/catalog/tab_children.h"
#include "common/services/permission.h"
#include "data/frame/globals.h"
#include "frame/admin_lists.h"
#include "frame/kvlven.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kPickCollaborator = 62, kCollaboratorName = 63 };

// The collaborator chosen for tab 3 of one open log list.
struct ChosenCollaborator : WindowState {
  // Stays 0 until a collaborator is picked, so tab 3 is first held to collaborator 0.
  ULONG id = 0;
  std::string name;
};

// One entry per field, closed by «, its parts divided by ¦: the caption comes first, the column
// third and the display picture fourth.
constexpr const char* kQueryFields =
    "BIT:Identificador¦0¦BIT:KVL91301¦@n13¦4¦2¦1¦¦¦«"
    "BIT:Identificador del Colaborador¦0¦BIT:KVL91302¦@n03¦4¦2¦1¦¦¦«"
    "BIT:Fecha de Acceso¦0¦BIT:KVL91303¦@d06b¦4¦2¦1¦¦¦«"
    "BIT:Hora de Entrada¦0¦BIT:KVL91304¦@t1¦4¦2¦1¦¦¦«"
    "BIT:Hora de Salida¦0¦BIT:KVL91305¦@t1¦4¦2¦1¦¦¦«";

const char* const kByCollaborator = " del Colaborador ";

// The report's title completion: the chosen collaborator on tab 3; on the
// other tabs a collaborator only when every entry printed is his.
std::string CollaboratorSuffix(int order, const ListWindow& w) {
  // The name comes from the list's state and not from the printed rows, so it is there even when
  // the report has none.
  if (order == 3) return kByCollaborator + w.State<ChosenCollaborator>().name;
  const Member& m = BitacoraDeAccesos();
  const int idAt = m.PrintIndex("QCOLABORADOR"), nameAt = m.PrintIndex("QNOMBRE");
  const Queue<PrintRow>& q = w.print.QIMPRIME;
  // Must come before the reads below: the queue counts from 1, so At(1) needs at least one record,
  // and PrintIndex gives a negative number for a name it does not find.
  if (q.Records() == 0 || idAt < 0 || nameAt < 0) return "";
  const auto id = static_cast<std::size_t>(idAt), name = static_cast<std::size_t>(nameAt);
  // Ids are compared as formatted text. Entries of collaborators 7, 7 and 7 give the name in the
  // first row; 7, 7 and 9 leave the loop at the third row with no completion.
  const std::string first = q.At(1).values[id].Formatted("");
  for (std::size_t i = 2; i <= q.Records(); ++i)
    if (q.At(i).values[id].Formatted("") != first) return "";
  return kByCollaborator + q.At(1).values[name].Formatted("");
}

}  // namespace

const Member& BitacoraDeAccesos() {
  // Built once, on the first call, and shared by every list and report of the log. What belongs to
  // one open list is kept in ChosenCollaborator, never here.
  static const Member m = [] {
    Member c{Access::KVL91300, Relate::KVL91300};
    c.title = "Bitácora de Accesos";
    c.asksPermission = false;
    c.canInsert = false;
    c.canChange = false;
    // Deleting here means the purge by date, not the highlighted row. It makes its own permission
    // check in MayPurge, which is separate from asksPermission above.
    c.deleteAction = EliminaBitacora;
    c.tipDelete = "Elimina Bitácora por Fecha";
    c.reportAlwaysEnabled = true;
    c.reportOpensTable = false;
    const FieldRef id{Access::KVL91300, KVL91300::F::KVL91301}, collaborator{Access::KVL91300, KVL91300::F::KVL91302},
        date{Access::KVL91300, KVL91300::F::KVL91303}, entry{Access::KVL91300, KVL91300::F::KVL91304}, exit{Access::KVL91300, KVL91300::F::KVL91305},
        shortName{Access::KVL01610, KVL01600::F::KVL01604};
    c.joins = {Related(Access::KVL01610, KVL91300::FKCOLABORADOR)};
    // An exit time of 0 (the frame still open, or never closed) shows blank.
    c.columns = {{"Colaborador", 50, ui::Align::Left, "s10", shortName},
                 {"Fecha de Acceso", 50, ui::Align::Centre, "d06b", date},
                 {"H. Entrada", 40, ui::Align::Centre, "t1", entry},
                 {"H. Salida", 40, ui::Align::Centre, "t1b", exit},
                 {"Identificador", 0, ui::Align::Right, "n13", id},
                 {"Identificador del Colaborador", 0, ui::Align::Right, "n03", collaborator}};
    const int collaboratorField = desc::KVL91300.findField(KVL91300::F::KVL91302);
    c.tabs = {{"&1) Por Movimiento", &KVL91300::PKIDENTIFICADOR, "", "n13", LocatorKind::Incremental},
              {"&2) Por Fecha de Acceso", &KVL91300::AKFECHA, "", "d06b", LocatorKind::Incremental},
              {"&3) Por Colaborador", &KVL91300::FKCOLABORADOR, "", "n03", LocatorKind::Incremental,
               [collaboratorField](ViewManager& view, const ListWindow& w) {
                 // The range keeps a pointer into the list's state and reads the id when it is
                 // evaluated, so a later pick takes effect without adding the range again.
                 // Capturing the number instead would hold the tab to the collaborator of the
                 // moment the range was made.
                 const ULONG* chosen = &w.State<ChosenCollaborator>().id;
                 view.AddRange(collaboratorField, [chosen] { return SqlValue(std::int64_t{*chosen}); });
               }}};
    c.mainList = MainList{"BROWSEKVL91300", kQueryFields, "KvlVen.INI", "Query:"};
    c.addControls = [](ui::WindowModel& model) {
      ui::Control pick = d::Button(kPickCollaborator, "Selecciona Colaborador");
      pick.tip = "Selecciona Colaborador";
      // On the tab it holds the list to.
      std::vector<ui::Control>& onTab3 = TabChildren(model, 2);
      onTab3.push_back(pick);
      onTab3.push_back(d::String(kCollaboratorName, "", "", "@s10"));
    };
    c.state = [] { return std::make_unique<ChosenCollaborator>(); };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind != ui::EventKind::Accepted || e.control != kPickCollaborator) return false;
      // The picker leaves the chosen row in the ACOL buffer. Id and name are copied out at once
      // because the joined list uses that same buffer for its own rows. A cancelled picker keeps
      // the former collaborator.
      if (OpenPicker("BrowseKVL01610")) {
        ChosenCollaborator& chosen = w.State<ChosenCollaborator>();
        chosen.id = ACOL.KVL01601;
        chosen.name = std::string(text::Clip(ACOL.KVL01604.View()));
        w.window.Set(kCollaboratorName, ui::Prop::Text, chosen.name);
      }
      // Runs after a cancelled picker too; the list is then simply read again from its start with
      // the same id.
      w.list.ResetSort(true);
      w.list.ResetFromStart();
      return true;
    };
    c.reportTitle = "Reporte de Bitácora de Accesos";
    c.titleSuffix = CollaboratorSuffix;
    // QCOLABORADOR and QNOMBRE have no report column below: CollaboratorSuffix looks them up by
    // these names, and renaming either one would silently drop the collaborator from the title.
    c.print = {{"QIDENTIFICADOR", id},   {"QCOLABORADOR", collaborator}, {"QFECHA", date},
               {"QENTRADA", entry},      {"QSALIDA", exit},             {"QNOMBRE", shortName, 10}};
    // The two numbers are the start and the width: Fecha runs from 1500 to 2700 and Hora Inicial
    // starts at 2900, which leaves a gap of 200.
    c.reportColumns = {{"Iden.", 0, 1200, "n13", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Fecha", 1500, 1200, "d06b", "QFECHA", report::HAlign::Centre},
                       {"Hora Inicial", 2900, 1000, "t1", "QENTRADA", report::HAlign::Centre},
                       {"Hora Final", 4100, 1000, "t1b", "QSALIDA", report::HAlign::Centre}};
    return c;
  }();
  return m;
}

void BrowseKVL91300() {
  // The log has no selection role: whatever request came is dropped.
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  BrowseCatalog(BitacoraDeAccesos());
}
void ReporteKVL91300() { ReportCatalog(BitacoraDeAccesos()); }

static const Registration reg(BitacoraDeAccesos, {{"BrowseKVL91300", BrowseKVL91300}, {"ReporteKVL91300", ReporteKVL91300}});

// --- The purge --------------------------------------------------------------------

namespace {

enum : ui::ControlId { kCutPrompt = 1, kCutDate = 2, kCalendar = 3, kPurge = 4, kCancel = 5 };

const char* const kPurgeTitle = "Elimina Bitácora";

// Deletes the entries dated 1 to `cut` in date order, one by one; an entry
// that cannot be deleted stays and the rest go on.
void PurgeUpTo(LONG cut) {
  FileManager& log = *Access::KVL91300;
  log.ClearBuffer();
  // The walk starts at date 1, so entries with an empty date (0) lie before it and are kept. The
  // buffer is cleared first so that nothing left from an earlier row remains in it when the
  // position is set.
  BIT.KVL91303 = 1;
  // If the position cannot be set, nothing is deleted. Otherwise each entry is read before its
  // date is tested, and the first one past the cut ends the loop: with dates 5, 6 and 9 and a cut
  // of 6, two entries are deleted and the 9 stays.
  if (log.SetAt(KVL91300::AKFECHA) != Level::Benign) return;
  while (log.TryNext() == Level::Benign && BIT.KVL91303 <= cut) log.TryDelete();
}

// The entry and cut are tied together in EliminaBitacora: Update brings what was typed into cut,
// Display shows what the code put there. Both button handlers therefore begin with Update.
struct PurgeWindow : HandledWindow {
  LONG cut = 0;  // LOC:FECHA

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    cut = Today();
    Win->Display(kCutDate);
    return level;
  }

  void CalendarPressed() {
    Win->Update(kCutDate);
    CalendarClass calendar;
    // Leaving the calendar without a choice keeps the date already entered.
    if (calendar.Ask("Select a Date", cut)) {
      cut = calendar.SelectedDate;
      Win->Display(kCutDate);
    }
  }
  void Purge() {
    // Without this, a date just typed could still be only on the screen, and the question and the
    // purge would use the previous one.
    Win->Update(kCutDate);
    // Deleting history cannot be undone: the user confirms the date first.
    if (cut != 0) {
      const std::string shown = Format(cut, Picture::Of("d06"));
      // No is the default button. Any answer but Yes returns before SetResponse and Close, so the
      // window stays open with its date.
      if (ui::MESSAGE("Se eliminarán de la bitácora todas las entradas hasta el " + shown + ".|¿Desea continuar?",
                      kPurgeTitle, ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                      ui::button::No) != ui::button::Yes)
        return;
      PurgeUpTo(cut);
    }
    // Also reached with an empty date: nothing is asked or deleted, and the window closes as
    // completed.
    SetResponse(Response::Completed);
    Win->Close();
  }
};

// The permission of the log's menu item: a supervisor always has it.
bool MayPurge() {
  // Answered before any table is opened, so a supervisor needs no row in the permission tables.
  if (GLO.ENTROSUPER == 1) return true;
  Access::KVL91100->Open();
  Access::KVL91000->Open();
  // The answer is held in a variable so that both tables are closed before returning; only a value
  // of 1 grants the purge.
  const BYTE allowed = ObtienePermiso(kLogOption, kLogGroup, std::to_string(GLO.USUACLAENTRO));
  Access::KVL91000->Close();
  Access::KVL91100->Close();
  return allowed == 1;
}

}  // namespace

void EliminaBitacora() {
  // Checked before the window exists, so a refused user sees only the message, and the caller
  // finds the response Cancelled.
  if (!MayPurge()) {
    ui::MESSAGE(kRefusedText, kRefusedCaption, ui::MessageIcon::Exclamation, ui::button::Ok);
    GLOBALRESPONSE = Response::Cancelled;
    return;
  }
  // Declared ahead of the model and the window because the button handlers capture it by reference
  // and the entry is bound to its cut.
  PurgeWindow w;
  ui::WindowModel m;
  m.title = kPurgeTitle;
  m.icon = "~Vorn.ico";
  m.controls = {d::Prompt(kCutPrompt, "Fecha de Corte:"), d::Entry(kCutDate, "LOC:FECHA", "@d06b"),
                w.Accepted(d::Button(kCalendar, "..."), [&w] { w.CalendarPressed(); }),
                w.Accepted(d::Button(kPurge, "&Elimina", true), [&w] { w.Purge(); }),
                d::Button(kCancel, "&Cancela", false, ui::StdAction::Cancel)};
  ui::FindControl(m.controls, kCalendar)->tip = "Calendario";
  ui::FindControl(m.controls, kPurge)->tip = "Elimina Bitácora hasta la Fecha de Corte";
  ui::FindControl(m.controls, kCancel)->tip = "Cancela la Eliminación";
  ui::Window window(m);
  window.Use(kCutDate, ui::Bind(w.cut));
  w.Win = &window;
  w.Errors = KvlVenLoad().GlobalErrors();
  w.ProcedureName = "EliminaBitacora";
  w.CancelControl = kCancel;
  w.FirstField = kCutDate;
  // Open for the whole run, since Purge works on the log from inside it. Run returns however the
  // window was closed, so the Close below matches this Open.
  Access::KVL91300->Open();
  w.Run();
  Access::KVL91300->Close();
}

}  // namespace kvl
