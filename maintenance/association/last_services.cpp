// "Registro de Ultimos Mantenimientos": the last service of each task on one
// unit or trailer. Choosing the equipment first adds an empty row for every
// task of the plans it is associated with; the rows are then edited in place,
// each written as its edit completes, the cells a task's periods require
// kept until given. "&Acepta" drops the rows left empty; "&Cancela" undoes
// this window's own edits. While a list holds rows the kind and equipment
// stay chosen and Esc does not close.
#include <algorithm>
#include <string>
#include <vector>

#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/association/association.h"
#include "maintenance/association/in_place.h"
#include "maintenance/association/service_rows.h"
#include "maintenance/plans/plans.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/queue.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/units.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using maintenance::RowTable;
using maintenance::RuledEditor;
using maintenance::ServiceRow;

// Serves both as the window's procedure name and as the name it is registered under, so the two
// cannot drift apart.
constexpr const char* kProcedure = "UltimosMantenimientos";

// Units and trailers have parallel ids, a list and three buttons each, so that ShowKind can swap
// one set for the other. The two captions are numbered from kUnnamed, well clear of the ids the
// code addresses.
enum : ui::ControlId {
  kAccept = 1, kCancel, kKind = 10, kEquipment, kFind, kNumber, kUnits, kUnitAdd, kUnitChange, kUnitDelete,
  kTrailers, kTrailerAdd, kTrailerChange, kTrailerDelete, kReport, kEdTask, kEdDate, kEdKilometres, kEdHours,
  kUnnamed = 300,
};

// A register row with its task's description and periods.
struct RegisterRow {
  // Only this part is written to the register; the fields below it are looked up by TaskInto and
  // serve display and checking.
  ServiceRow row;
  Str<80> description;
  // A period of 0 asks nothing of the row. A task with days 90, kilometres 10000 and hours 0 needs
  // a date and, on a unit, a kilometre reading, while its hours may stay blank.
  ULONG days = 0, kilometres = 0, hours = 0;
};

// The task's description and periods into the row; false when there is no such task.
bool TaskInto(RegisterRow& r) {
  // A hit leaves the task in the TMTO buffer, which the lines below copy from. A miss wipes the
  // old text and periods, so that a row whose task number changed is not judged by the previous
  // task's periods.
  if (!Fetch(KVL09100::PKID_TAREA, r.row.owner)) {
    r.description.Clear();
    r.days = r.kilometres = r.hours = 0;
    return false;
  }
  r.description = TMTO.KVL09102.View();
  r.days = TMTO.KVL09105;
  r.kilometres = TMTO.KVL09106;
  r.hours = TMTO.KVL09115;
  return true;
}

// One of the two lists: its rows, its buttons.
struct RegisterList {
  RegisterList(RowTable t, ui::ControlId l, ui::ControlId a, ui::ControlId c, ui::ControlId d)
      : table(t), list(l), add(a), change(c), del(d) {}
  RowTable table;
  ui::ControlId list, add, change, del;
  // Declared ahead of the source because members are built in this order and the source is built
  // on the queue.
  Queue<RegisterRow> rows;
  QueueSource<RegisterRow> source{rows};
  // Not owned: UltimosMantenimientos sets it before the window runs and keeps the browse alive.
  // Refresh and Selected use it without a null test.
  BrowseClass* browse = nullptr;
};

// An edit works on `editing`, Save writes that to the table and notes its key in `edited`, then
// Read rebuilds the lists from the tables and Refresh redraws them; list rows are not patched in
// place. The constructor's lambdas hold `this`, so an object of this type must not be copied or
// moved.
struct RegisterWindow : HandledWindow {
  RegisterList units{RowTable::UnitServices, kUnits, kUnitAdd, kUnitChange, kUnitDelete};
  RegisterList trailers{RowTable::TrailerServices, kTrailers, kTrailerAdd, kTrailerChange, kTrailerDelete};
  std::vector<std::string> nouns;

  Str<15> kind;  // the unit noun or the trailer noun, as long as the nouns
  // 0 means no equipment is chosen: Read then leaves both lists empty, and Edit does nothing.
  ULONG equipment = 0;
  Str<10> number;
  maintenance::EditedRows edited;

  // The row under edit. The four editors are bound straight to its fields, so Edit must fill it
  // before the editors start, and Save finds the typed values here.
  RegisterRow editing;
  RuledEditor taskEditor{kEdTask, ui::Bind(editing.row.owner), 0, "@n_3"};
  RuledEditor dateEditor{kEdDate, ui::Bind(editing.row.date), 0, "@d06b"};
  RuledEditor kilometresEditor{kEdKilometres, ui::Bind(editing.row.kilometres), 0, "@n_9b"};
  RuledEditor hoursEditor{kEdHours, ui::Bind(editing.row.hours), 0, "@n_9b"};
  // Taken from the kind when an edit starts. It decides whether the kilometres are asked for and
  // which register Save writes to.
  bool editingUnits = true;

  RegisterWindow() {
    // Column numbers count from 1 in the order of the lists' column table, hidden columns
    // included: the date is 7 because the three periods and the equipment number occupy 3 to 6.
    taskEditor.Column = 1;
    dateEditor.Column = 7;
    kilometresEditor.Column = 8;
    hoursEditor.Column = 9;
    // A `leave` rule answers false to hold the user in the cell. A `back` rule names an earlier
    // cell that still lacks its value, or 0 when nothing is missing.
    taskEditor.leave = [this](ui::Window& w) { return TakeTask(w); };
    dateEditor.back = [this] { return Missing(kEdDate); };
    // Held only if the task has a period in days and the date is still 0; the kilometres and hours
    // cells follow the same pattern with their own period.
    dateEditor.leave = [this](ui::Window&) { return !(editing.days != 0 && editing.row.date == 0); };
    kilometresEditor.back = [this] { return Missing(kEdKilometres); };
    kilometresEditor.leave = [this](ui::Window&) {
      return !(editing.kilometres != 0 && editing.row.kilometres == 0);
    };
    hoursEditor.back = [this] { return Missing(kEdHours); };
    hoursEditor.leave = [this](ui::Window&) { return !(editing.hours != 0 && editing.row.hours == 0); };
  }

  bool Units() const { return maintenance::IsUnitKind(kind.View()); }
  RegisterList& Shown() { return Units() ? units : trailers; }

  int Init() override {
    const int level = WindowManager::Init();
    // A level other than Benign goes back unchanged, before the controls are touched.
    if (level != Level::Benign) return level;
    nouns = {Noun(1), Noun(2)};
    Win->Set(kKind, ui::Prop::Items, nouns);
    // The selection counts from 1 while `nouns` counts from 0, so choice 1 goes with nouns[0], the
    // unit noun. ChangeKind makes the same shift.
    Win->Set(kKind, ui::Prop::Selected, std::int64_t{1});
    kind = nouns[0];
    ShowKind();
    Refresh();
    return Level::Benign;
  }

  int TakeEvent() override {
    const ui::Event& e = Win->Current();
    // Esc is kept while a list holds rows: it does nothing then.
    if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::Esc) return Level::Notify;
    const int level = WindowManager::TakeEvent();
    // A double click on either list edits the selected row, as the Modifica button does. It comes
    // after the base class has handled the event.
    if ((e.control == kUnits || e.control == kTrailers) && e.kind == ui::EventKind::Accepted &&
        e.key == ui::key::MouseLeft2)
      Edit(false);
    return level;
  }

  // --- The kind and the equipment ------------------------------------------------

  void ChangeKind() {
    const int pick = Win->Selected(kKind);
    // A pick outside the list, such as 0 for no selection, leaves the kind as it was.
    if (pick >= 1 && pick <= static_cast<int>(nouns.size())) kind = nouns[static_cast<std::size_t>(pick - 1)];
    // The number was given for the other kind, so it is checked again in the catalogue of the new
    // one. `kind` must already be changed here, since Catalog depends on it.
    if (equipment != 0) equipment = Valid(equipment);
    number = equipment == 0 ? std::string() : Number(equipment);
    edited.Load(maintenance::RegisterOf(Units()), {});
    ShowKind();
    Read();
    Refresh();
  }

  const char* Catalog() const { return Units() ? "KVL03210" : "KVL03310"; }
  ULONG Valid(ULONG id) { return static_cast<ULONG>(ValidaClave(id, Catalog(), "", 0)); }
  std::string Number(ULONG id) { return text::Clipped(BuscaDescripcion(id, Catalog())); }

  void ShowKind() {
    const bool u = Units();
    // The two sets lie at the same place in the window, so exactly one of them is shown at a time.
    for (ui::ControlId id : {kUnits, kUnitAdd, kUnitChange, kUnitDelete}) u ? Win->Unhide(id) : Win->Hide(id);
    for (ui::ControlId id : {kTrailers, kTrailerAdd, kTrailerChange, kTrailerDelete})
      u ? Win->Hide(id) : Win->Unhide(id);
  }

  // Chooses the equipment, seeds its register and prepares the undo. `button` is true from the
  // search button and false when the number field is accepted; it affects the lookup and the
  // wording of a failure.
  void TakeEquipment(bool button) {
    // Brings the typed number from the control into `equipment`; without it the checks below would
    // see the previous value.
    Win->Update(kEquipment);
    edited.Clear();
    // The search button looks up even when the number is 0. An accepted field left at 0 skips the
    // lookup and simply means no equipment.
    if (button || equipment != 0) equipment = Valid(equipment);
    number = equipment == 0 ? std::string() : Number(equipment);
    const bool u = Units();
    const std::string failure =
        button ? "No se pudo actualizar tabla de tareas por " + Noun(u ? 1 : 2) + " ..."
               : std::string(u ? "No se pudo actualizar tabla de tareas por unidad ..."
                               : "No se pudo actualizar tabla de tareas por remolque ...");
    const RowTable table = maintenance::RegisterOf(u);
    std::vector<ULONG> seeded;
    if (equipment != 0) seeded = maintenance::SeedRegister(u, equipment, failure);
    // The copy keeps every row as it stood before the seeding.
    std::vector<ServiceRow> loaded = maintenance::EquipmentRows(table, equipment);
    // Rows just seeded are taken out, since the undo must regard them as not there before. With
    // task 3 on file and a plan asking for 3 and 5, only 5 is seeded: the copy keeps 3 alone.
    std::erase_if(loaded, [&](const ServiceRow& r) {
      return r.Empty() && std::find(seeded.begin(), seeded.end(), r.owner) != seeded.end();
    });
    edited.Load(table, loaded);
    // Noting the seeded keys makes Cancel remove them: task 5 of the example is found in the table
    // but not in the copy, so Restore deletes it.
    for (ULONG task : seeded) edited.Touched(task, equipment);
    Read();
    Refresh();
  }

  // Rebuilds both lists from the tables, for the current equipment. It must follow each change to
  // the register or to `equipment`, and come before Refresh, which counts the rows.
  void Read() {
    for (RegisterList* l : {&units, &trailers}) {
      l->rows.Free();
      if (equipment != 0)
        for (const ServiceRow& r : maintenance::EquipmentRows(l->table, equipment)) {
          RegisterRow& q = *l->rows;
          // The queue has one record buffer, which Add appends. Resetting it keeps the description
          // and periods of the previous row out of the new one.
          q = RegisterRow{};
          q.row = r;
          l->rows.Add();
        }
      // Second pass: Get brings a row into the buffer, TaskInto completes it and Put writes it
      // back. A row whose task no longer exists stays in the list with no description and no
      // periods.
      for (std::size_t i = 1; i <= l->rows.Records(); ++i) {
        l->rows.Get(i);
        TaskInto(*l->rows);
        l->rows.Put();
      }
    }
  }

  void Refresh() {
    // Rows in either list count, so the lock does not depend on which list is visible.
    const bool any = units.rows.Records() != 0 || trailers.rows.Records() != 0;
    maintenance::LockWhileRows(*Win, any, {kKind, kEquipment, kFind}, {kAccept, kCancel, kReport});
    // A new row takes its equipment from the window, so adding waits until one is chosen.
    for (ui::ControlId id : {kUnitAdd, kTrailerAdd}) equipment == 0 ? Win->Disable(id) : Win->Enable(id);
    for (RegisterList* l : {&units, &trailers}) {
      // The page is made as long as the queue so that a reset loads all the rows; an empty list
      // still gets a page of 1.
      l->browse->LinesInPage = std::max(1, static_cast<int>(l->rows.Records()));
      l->browse->ResetFromStart();
    }
    Win->Display();
  }

  // Back to no equipment, with the kind kept. Setting `equipment` to 0 before Read is what empties
  // the lists, and the empty lists are what let Refresh release the kind and equipment fields.
  void Clear() {
    edited.Clear();
    equipment = 0;
    number.Clear();
    Read();
    Refresh();
    Win->Select(kKind);
  }

  // --- The rows ---------------------------------------------------------------------

  std::size_t Selected(RegisterList& l) {
    const int s = l.browse->Selection();
    if (s < 1 || s > static_cast<int>(l.browse->Rows().size())) return 0;
    return static_cast<std::size_t>(l.browse->Rows()[static_cast<std::size_t>(s - 1)].mark.position);
  }

  bool TakeTask(ui::Window& w) {
    // Moves the typed number into editing.row.owner, which the tests below read.
    taskEditor.Store(w);
    if (editing.row.owner == 0) return false;
    if (!TaskInto(editing)) {
      // An unknown number opens the task list instead of an error. If that is left without a
      // choice, the number goes back to 0 and the cell is kept.
      if (!OpenPicker("BrowseKVL09100")) {
        editing.row.owner = 0;
        taskEditor.Refresh(w);
        return false;
      }
      // The picked task is taken from the TMTO buffer, where the picker leaves it; TaskInto then
      // brings its description and periods.
      editing.row.owner = TMTO.KVL09101;
      TaskInto(editing);
    }
    taskEditor.Refresh(w);
    return true;
  }

  // The editor of the first value the task's periods require that the row
  // lacks, before the editor `from`; 0 when none.
  ui::ControlId Missing(ui::ControlId from) {
    // Comes first because the periods are known only once there is a task.
    if (editing.row.owner == 0) return kEdTask;
    if (from != kEdDate && editing.days != 0 && editing.row.date == 0) return kEdDate;
    // Trailers skip this test: their row has no kilometres cell to go back to.
    if (from == kEdHours && editingUnits && editing.kilometres != 0 && editing.row.kilometres == 0)
      return kEdKilometres;
    return 0;
  }

  std::vector<EditClass*> Editors() {
    // The order is that of the cells from left to right. Trailers leave out the kilometres, whose
    // column is hidden in their list.
    if (editingUnits) return {&taskEditor, &dateEditor, &kilometresEditor, &hoursEditor};
    return {&taskEditor, &dateEditor, &hoursEditor};
  }

  // Writes the row under edit and returns false to keep the edit open, with the focus on the cell
  // to correct. `before` is the row as it stood when the edit began.
  bool Save(bool insert, const ServiceRow& before) {
    if (!TakeEditors(*Win, Editors(), nullptr)) return false;
    editing.row.equipment = equipment;
    // The task is fetched again, so the periods checked below belong to the number about to be
    // written.
    if (editing.row.owner == 0 || !TaskInto(editing)) {
      Win->Select(kEdTask);
      return false;
    }
    // Each required value again, as the row is written.
    const ui::ControlId lacking = editing.days != 0 && editing.row.date == 0 ? kEdDate
                                  : editingUnits && editing.kilometres != 0 && editing.row.kilometres == 0
                                      ? kEdKilometres
                                  : editing.hours != 0 && editing.row.hours == 0 ? kEdHours
                                                                                 : ui::ControlId{0};
    if (lacking != 0) {
      Win->Select(lacking);
      return false;
    }
    const RowTable table = maintenance::RegisterOf(editingUnits);
    FileManager& f = maintenance::FileOf(table);
    int level = Level::Benign;
    if (insert) {
      // ToBuffer sets five fields only; clearing first keeps leftovers of an earlier record out of
      // the new one.
      f.ClearBuffer();
      maintenance::ToBuffer(table, editing.row);
      level = f.Insert();
    } else {
      // Fetched by the old key, because the edit may have changed the task number. The update
      // needs that record in the buffer before the new values go over it.
      if (!maintenance::FetchRow(table, before.owner, before.equipment)) return false;
      maintenance::ToBuffer(table, editing.row);
      level = f.Update();
    }
    if (level != Level::Benign) {
      Win->Select(kEdTask);
      return false;
    }
    // A changed task number concerns two keys. If task 4 becomes 7, both are noted, and Cancel
    // then inserts 4 again and deletes 7.
    if (!insert) edited.Touched(before.owner, before.equipment);
    edited.Touched(editing.row.owner, editing.row.equipment);
    return true;
  }

  void Edit(bool insert) {
    if (equipment == 0) return;
    RegisterList& l = Shown();
    editingUnits = Units();
    // Position 0 stands for a new row; for a change it means nothing is selected, and the edit is
    // refused.
    const std::size_t at = insert ? 0 : Selected(l);
    if (!insert && (at == 0 || !l.rows.Get(at))) return;
    editing = insert ? RegisterRow{} : *l.rows;
    if (insert) editing.row.equipment = equipment;
    // Copied before the editors start, since they write straight into `editing`.
    const ServiceRow before = editing.row;
    const int row = insert ? static_cast<int>(l.rows.Records()) + 1 : l.browse->Selection();
    EditInPlace(*Win, Editors(), l.list, std::max(row, 1), [&] { return Save(insert, before); });
    Read();
    Refresh();
  }

  void Delete() {
    RegisterList& l = Shown();
    const std::size_t at = Selected(l);
    if (at == 0 || !l.rows.Get(at)) return;
    // A copy, not a reference: the queue's buffer is reused when Read fills the list again.
    const ServiceRow r = l.rows->row;
    // The fetch puts the record in the table's buffer, which the delete then acts on. Only a
    // delete that ended Benign is noted for the undo.
    if (maintenance::FetchRow(l.table, r.owner, r.equipment) &&
        (l.table == RowTable::UnitServices ? Relate::KVL09110->Delete(true) : Relate::KVL09120->Delete(true)) ==
            Level::Benign)
      edited.Touched(r.owner, r.equipment);
    Read();
    Refresh();
  }

  // --- The buttons -----------------------------------------------------------------

  void Accept() {
    // Must come before Clear, which sets `equipment` to 0 and so loses whose rows to drop.
    maintenance::DropEmptyRows(maintenance::RegisterOf(Units()), equipment);
    Clear();
  }

  void Cancel() {
    // Must come before Clear, which forgets the copy and the keys the undo works from.
    edited.Restore();
    Clear();
  }

  void Report() {
    // The report reads its rows from this shared object, so it is emptied first; otherwise the
    // lines of an earlier print would come out again.
    maintenance::ServiceReport& r = maintenance::ServicePrint();
    r.rows.Free();
    r.title = std::string(text::Truncate("Relación de Mantenimientos del " + std::string(text::Clip(kind.View())) +
                                             " " + std::string(text::Clip(number.View())),
                                         100));
    r.subtitle.clear();
    const bool u = Units();
    for (const RegisterRow& q : Shown().rows.Rows()) {
      r.rows->id = q.row.owner;
      r.rows->text = text::Clipped(q.description.View());
      r.rows->date = q.row.date;
      // Trailers pass 0, which the report's picture prints as a blank.
      r.rows->kilometres = u ? q.row.kilometres : 0;
      r.rows->hours = q.row.hours;
      r.rows.Add();
    }
    Refresh();
    if (r.rows.Records() == 0) {
      ui::MESSAGE(maintenance::kNoRows, maintenance::kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    ReporteUltimosMto();
  }
};

}  // namespace

void UltimosMantenimientos() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Held until the procedure returns. The functions that read and write the register open their
  // own tables for each step, but not KVL09100, which TaskInto needs here.
  const OpenTables open({&*Access::KVL09100, &*Access::KVL09400, &*Access::KVL09410, &*Access::KVL09420,
                         &*Access::KVL09110, &*Access::KVL09120, &*Access::KVL03210, &*Access::KVL03310});
  RegisterWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlManLoad().GlobalErrors();

  // The column table of one list. The trailers' list hides the kilometres and gives the
  // description more width, 225 instead of 165.
  const auto columns = [](bool units) {
    std::vector<ui::Column> c = {d::Col("Iden.", 30, "@n_3", ui::Align::Right),
                                 d::Col("Tarea de Mantenimiento", units ? 165 : 225, "@s80"),
                                 d::Col("Periodicidad en Días", 0, "@n_6"),
                                 d::Col("Periodicidad en Kilómetros", 0, "@n_9"),
                                 d::Col("Periodicidad en Horas", 0, "@n_9"),
                                 d::Col("Identificador", 0, "@n_6"),
                                 d::Col("Fecha", 50, "@d06b"),
                                 d::Col("Kilometraje", units ? 50 : 0, "@n_9b", ui::Align::Right),
                                 d::Col("Horas", 50, "@n_9b", ui::Align::Right)};
    // These indexes count from 0: the three periods and the equipment number. They stay in the
    // table though hidden, because the fields and the editors are matched to columns by position.
    for (std::size_t hidden : {2u, 3u, 4u, 5u}) c[hidden].hidden = true;
    if (!units) c[7].hidden = true;
    return c;
  };
  // Created hidden and without a position, since these fields are for editing in place over a list
  // cell.
  const auto editor = [](ui::ControlId id, const char* picture, const char* name) {
    ui::Control c = d::Named(d::Entry(id, "", picture), name);
    c.hidden = true;
    return c;
  };
  // Builds the three buttons below a list. Their handlers refer to `wm`, which is declared before
  // the window and outlives its controls.
  const auto buttons = [&wm](ui::ControlId add, ui::ControlId change, ui::ControlId del, const char* list) {
    const std::string at(list);
    return std::vector<ui::Control>{
        d::At(wm.Accepted(d::Tip(d::Named(d::Button(add, "&Agrega"), "?" + at + ":Agrega"), "Agrega Registro"),
                          [&wm] { wm.Edit(true); }),
              8, 214, 50, 14),
        d::At(wm.Accepted(d::Tip(d::Named(d::Button(change, "&Modifica"), "?" + at + ":Modifica"), "Modifica Registro"),
                          [&wm] { wm.Edit(false); }),
              62, 214, 50, 14),
        d::At(wm.Accepted(d::Tip(d::Named(d::Button(del, "&Elimina"), "?" + at + ":Elimina"), "Elimina Registro"),
                          [&wm] { wm.Delete(); }),
              116, 214, 50, 14)};
  };

  ui::WindowModel m;
  m.title = "Registro de Ultimos Mantenimientos";
  m.at = {0, 0, 380, 262};
  m.controls = {
      d::At(d::Prompt(kUnnamed, "Tipo de Equipo:"), 8, 9, 60, 10),
      d::At(wm.Accepted(d::Tip(d::Named(d::DropList(kKind, "", {}), "?TipoEquipo"), "Tipo de Equipo"),
                        [&wm] { wm.ChangeKind(); }),
            70, 8, 80, 12),
      d::At(d::Prompt(kUnnamed + 1, "Equipo:"), 8, 25, 60, 10),
      d::At(wm.Accepted(d::Tip(d::Named(d::Entry(kEquipment, "LOC:EQUIPO", "@n_6b"), "?Equipo"),
                               "Identificador del Equipo"),
                        [&wm] { wm.TakeEquipment(false); }),
            70, 24, 36, 12),
      d::At(wm.Accepted(d::Finder(kFind, "?BuscaEquipo", "Busca Equipo"), [&wm] { wm.TakeEquipment(true); }), 108, 23,
            14, 14),
      d::At(d::Named(d::String(kNumber, "", "LOC:TXTEQUIPO", "@s10"), "?TxtEquipo"), 126, 25, 80, 10),
      d::At(d::List(kUnits, columns(true), "?Unidades"), 8, 44, 364, 164),
      d::At(d::List(kTrailers, columns(false), "?Remolques"), 8, 44, 364, 164),
      editor(kEdTask, "@n_3", "?EdTarea"),
      editor(kEdDate, "@d06b", "?EdFecha"),
      editor(kEdKilometres, "@n_9b", "?EdKilometraje"),
      editor(kEdHours, "@n_9b", "?EdHoras"),
      d::At(wm.Accepted(d::Tip(d::Button(kReport, "&Reporte"), "Imprime Reporte"), [&wm] { wm.Report(); }), 8, 240,
            50, 14),
      d::At(wm.Accepted(d::Button(kAccept, "&Acepta"), [&wm] { wm.Accept(); }), 266, 240, 50, 14),
      d::At(wm.Accepted(d::Button(kCancel, "&Cancela"), [&wm] { wm.Cancel(); }), 322, 240, 50, 14)};
  for (const auto& b : {buttons(kUnitAdd, kUnitChange, kUnitDelete, "Unidades"),
                        buttons(kTrailerAdd, kTrailerChange, kTrailerDelete, "Remolques")})
    m.controls.insert(m.controls.end(), b.begin(), b.end());
  ui::Window window(m);
  // Ties the two fields to the variables, so that Update reads into `equipment` and Display shows
  // what TakeEquipment sets.
  window.Use(kEquipment, ui::Bind(wm.equipment));
  window.Use(kNumber, ui::Bind(wm.number));
  wm.Win = &window;
  wm.FirstField = kKind;

  // Owns the two browses until the procedure returns; the lists in `wm` hold plain pointers to
  // them.
  std::vector<std::unique_ptr<BrowseClass>> lists;
  for (RegisterList* l : {&wm.units, &wm.trailers}) {
    Queue<RegisterRow>& rows = l->rows;
    auto list = std::make_unique<BrowseClass>(l->source, wm, l->list);
    // One field per column, in the order of the column table: nine here, nine there. A field added
    // or moved on one side only would put values under the wrong heading.
    list->AddField([&rows] { return Format(rows->row.owner, Picture::Of("@n_3")); });
    list->AddField([&rows] { return std::string(rows->description.Clip()); });
    list->AddField([&rows] { return Format(rows->days, Picture::Of("@n_6")); });
    list->AddField([&rows] { return Format(rows->kilometres, Picture::Of("@n_9")); });
    list->AddField([&rows] { return Format(rows->hours, Picture::Of("@n_9")); });
    list->AddField([&rows] { return Format(rows->row.equipment, Picture::Of("@n_6")); });
    list->AddField([&rows] { return Format(static_cast<LONG>(rows->row.date), Picture::Of("@d06b")); });
    list->AddField([&rows] { return Format(rows->row.kilometres, Picture::Of("@n_9b")); });
    list->AddField([&rows] { return Format(rows->row.hours, Picture::Of("@n_9b")); });
    l->browse = list.get();
    lists.push_back(std::move(list));
  }
  // The control with the focus painted as the lists' odd rows.
  FocusHighlightClass focus(wm, BrowseColours::OddRow);
  wm.Run();
}

namespace {
// Built during static initialisation, which makes the procedure known under its name without a
// direct call from here.
const ui::ProcedureRegistration registration(kProcedure, UltimosMantenimientos);
}  // namespace

}  // namespace kvl
