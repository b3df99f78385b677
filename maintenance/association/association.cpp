// "Asociación de Planes": the units or trailers a maintenance plan applies
// to, each with its last service under the plan, edited in place and each
// row written as its edit completes. "Acepta" carries the rows into the
// last-services register; "&Cancela" undoes this window's own edits. While
// the list holds rows the plan stays chosen and Esc does not close.
#include <algorithm>
#include <string>
#include <vector>

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/association/association.h"
#include "maintenance/association/in_place.h"
#include "maintenance/association/service_rows.h"
#include "maintenance/plans/plans.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/eip.h"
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
#include "common/services/lookup.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using maintenance::RowTable;
using maintenance::RuledEditor;
using maintenance::ServiceRow;

// The same text names the window manager's procedure and the registration at the end, so both
// change together.
constexpr const char* kProcedure = "AsociacionPlanes";

// Ids without a value count on from the one before, so kPlan is 15 and kEdHours is 24. Zero stays
// unused because the editors' back rule returns it to mean "no other control". The prompts take
// 300 to 302.
enum : ui::ControlId {
  kAccept = 1, kCancel, kFind = 10, kPlanName, kKind, kType, kTypeName, kPlan, kList, kAdd, kChange, kDelete,
  kReport, kEdEquipment, kEdDate, kEdKilometres, kEdHours, kUnnamed = 300,
};

// A listed row with its display numbers. Read fills only one of the two, by the kind of equipment
// the plan covers, and the other stays blank in its hidden column.
struct AssociationRow {
  ServiceRow row;
  Str<10> unitNumber, trailerNumber;
};

// The equipment's economic number, blank when there is none.
std::string EconomicNumber(bool units, ULONG id) {
  // The lookup goes through the shared UNI or REM buffer, so a call replaces the record held
  // there.
  if (units) return Fetch(KVL03210::PKID_UNIDAD, id) ? std::string(UNI.KVL03212.Clip()) : std::string();
  return Fetch(KVL03310::PKID_REMOLQUE, id) ? std::string(REM.KVL03312.Clip()) : std::string();
}

// The association table is the master copy and the queue only its picture: Save and Delete write
// the table, then Read rebuilds the queue and Refresh the screen. TakePlan starts a session of
// edits; Accept and Cancel both end it through Clear.
struct AssociationWindow : HandledWindow {
  Queue<AssociationRow> rows;
  QueueSource<AssociationRow> source{rows};
  BrowseClass* list = nullptr;
  std::vector<ui::Column> columns;

  // Bound to the entry field, so it can hold a number typed but not yet accepted; chosen keeps the
  // last accepted plan to fall back on.
  ULONG plan = 0;
  ULONG chosen = 0;  // the plan whose rows are listed
  ULONG type = 0;
  Str<20> typeName;
  Str<80> planName;
  Str<15> kind;
  bool units = true;
  // Loaded with the plan's rows when it is taken and told the key of each successful write; Cancel
  // restores from it.
  maintenance::EditedRows edited;

  // The editors below bind to the fields of this one object, so a row is edited by copying it in
  // here, and it must be declared before them.
  ServiceRow editing;  // the row in the editors
  Str<10> editingNumber;
  RuledEditor equipmentEditor{kEdEquipment, ui::Bind(editing.equipment), 0, "@n_6"};
  RuledEditor dateEditor{kEdDate, ui::Bind(editing.date), 0, "@d06b"};
  RuledEditor kilometresEditor{kEdKilometres, ui::Bind(editing.kilometres), 0, "@n_9b"};
  EditEntryClass hoursEditor{kEdHours, ui::Bind(editing.hours), 0, "@n_9b"};

  AssociationWindow() {
    // Editor columns count from one over the whole column list, hidden ones included: 2 is
    // "Iden.", 5 the date, 6 and 7 kilometres and hours. Columns 3 and 4, the economic numbers,
    // have no editor because they follow from the equipment.
    equipmentEditor.Column = 2;
    dateEditor.Column = 5;
    kilometresEditor.Column = 6;
    hoursEditor.Column = 7;
    equipmentEditor.leave = [this](ui::Window& w) { return TakeEquipment(w); };
    // While the equipment is still 0, entering or leaving the date or kilometres cell sends the
    // cursor back to the equipment; once it is set, the 0 returned lets the cursor stay.
    for (RuledEditor* e : {&dateEditor, &kilometresEditor})
      e->back = [this] { return editing.equipment == 0 ? kEdEquipment : ui::ControlId{0}; };
  }

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // No plan is chosen yet, so the Refresh that follows leaves the plan field open and disables
    // the closing buttons, the report and "&Agrega".
    ShowColumns();
    Refresh();
    Win->Display();
    return Level::Benign;
  }

  int TakeEvent() override {
    const ui::Event& e = Win->Current();
    // Esc is kept while the list holds rows: it does nothing then.
    if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::Esc) return Level::Notify;
    const int level = WindowManager::TakeEvent();
    // A double click on a row does the same as "&Modifica".
    if (e.control == kList && e.kind == ui::EventKind::Accepted && e.key == ui::key::MouseLeft2) Edit(false);
    return level;
  }

  // --- The plan ------------------------------------------------------------------

  void TakePlan(bool button) {
    // Brings the typed number into plan before it is tested. With 0 typed there is nothing to look
    // up, and Refresh only disables "&Agrega".
    Win->Update(kPlan);
    if (!button && plan == 0) {
      Refresh();
      return;
    }
    // A typed number is tried first; the finder button, or a number that is not found, opens the
    // picker. Both ways leave the plan's record in the PMTO buffer, which is read below.
    bool found = !button && Fetch(KVL09400::PKID_PLAN, plan);
    if (!found) found = OpenPicker("BrowseKVL09400");
    if (!found) {
      // Nothing chosen: the plan worked on stays (none when there was none).
      plan = chosen;
      // The failed lookup or the picker may have moved the buffer, so the record of the plan still
      // in force is read again.
      if (chosen != 0) Fetch(KVL09400::PKID_PLAN, chosen);
      Win->Display();
      if (!button) Win->Select(kPlan);
      return;
    }
    // The number comes from the record and not from the field, since the picker may have returned
    // another plan than the one typed.
    plan = chosen = PMTO.KVL09401;
    planName = PMTO.KVL09402.View();
    kind = PMTO.KVL09403.View();
    type = PMTO.KVL09404;
    // Decides from here on whether ids are looked up among units or trailers and which number
    // column shows, so it must be set before ShowColumns and Read.
    units = maintenance::IsUnitKind(kind.View());
    typeName = text::Clipped(text::Truncate(BuscaDescripcion(type, maintenance::TypeCatalog(kind.View())), 20));
    ShowColumns();
    Read();
    // The copy is taken after Read and before any edit can start, so it holds the rows as they
    // stood when the plan was chosen.
    edited.Load(RowTable::Associations, [this] {
      std::vector<ServiceRow> loaded;
      for (const AssociationRow& r : rows.Rows()) loaded.push_back(r.row);
      return loaded;
    }());
    Refresh();
  }

  void ShowColumns() {
    // These indexes count from zero: 2 is the unit's number and 3 the trailer's. They share one
    // place on screen, so one gets the width of 100 and the other 0.
    columns[2].hidden = !units;
    columns[3].hidden = units;
    columns[2].width = units ? 100 : 0;
    columns[3].width = units ? 0 : 100;
    Win->Set(kList, ui::Prop::Columns, columns);
  }

  void Read() {
    rows.Free();
    for (const ServiceRow& r : maintenance::PlanRows(plan)) {
      AssociationRow& a = *rows;
      // The queue's buffer keeps its last contents, so it is blanked before each row is added.
      a = AssociationRow{};
      a.row = r;
      rows.Add();
    }
    // Queue positions start at 1. Put writes the number back to the row that Get has just read.
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      rows.Get(i);
      const std::string number = EconomicNumber(units, rows->row.equipment);
      if (units) rows->unitNumber = number;
      else rows->trailerNumber = number;
      rows.Put();
    }
  }

  // The plan is locked and Esc kept while rows are listed.
  void Refresh() {
    // Follows the row count alone: deleting the last row opens the plan field again, and adding
    // the first one locks it.
    maintenance::LockWhileRows(*Win, rows.Records() != 0, {kPlan, kFind}, {kAccept, kCancel, kReport});
    // Depends on the plan and not on the rows, so a plan without equipment can be given its first.
    if (plan == 0) Win->Disable(kAdd);
    else Win->Enable(kAdd);
    // The page is made as long as the queue, with a minimum of 1, before the list is reloaded: 30
    // rows give a page of 30, an empty queue a page of 1.
    list->LinesInPage = std::max(1, static_cast<int>(rows.Records()));
    list->ResetFromStart();
    Win->Display();
  }

  void Clear() {
    Access::KVL09400->ClearBuffer();
    plan = chosen = type = 0;
    typeName.Clear();
    planName.Clear();
    kind.Clear();
    edited.Clear();
    // The queue must be empty before Refresh, which then enables the plan field, and only after
    // that can the field take the cursor.
    rows.Free();
    Refresh();
    Win->Select(kPlan);
  }

  // --- The rows ---------------------------------------------------------------------

  std::size_t Selected() {
    // Turns the highlighted line, counted from 1 in the browse's own rows, into a position in the
    // queue. Returns 0 when no line is selected, which callers take as nothing to do.
    const int s = list->Selection();
    if (s < 1 || s > static_cast<int>(list->Rows().size())) return 0;
    return static_cast<std::size_t>(list->Rows()[static_cast<std::size_t>(s - 1)].mark.position);
  }

  // The equipment typed must be of the plan's type (type 0 only type 0).
  bool TakeEquipment(ui::Window& w) {
    // Runs when the cell is left and again from Save. False keeps the cursor in the cell.
    equipmentEditor.Store(w);
    if (editing.equipment == 0) return false;
    const bool found = units ? Fetch(KVL03210::PKID_UNIDAD, editing.equipment)
                             : Fetch(KVL03310::PKID_REMOLQUE, editing.equipment);
    if (!found && !OpenPicker(units ? "BrowseKVL03210" : "BrowseKVL03310")) {
      editing.equipment = 0;
      equipmentEditor.Refresh(w);
      return false;
    }
    // With a plan of type 3, a unit of type 5 is refused and the cell goes back to 0. This also
    // covers equipment chosen in the picker, which is not limited to the plan's type here.
    if ((units ? UNI.KVL03213 : REM.KVL03314) != type) {
      ui::MESSAGE("El tipo de equipo no corresponde al registrado en el plan ...", maintenance::kNotice,
                  ui::MessageIcon::Exclamation);
      editing.equipment = 0;
      editingNumber.Clear();
      equipmentEditor.Refresh(w);
      return false;
    }
    // Taken from the record because the picker may have replaced the number typed.
    editing.equipment = units ? UNI.KVL03211 : REM.KVL03311;
    editingNumber = units ? UNI.KVL03212.View() : REM.KVL03312.View();
    equipmentEditor.Refresh(w);
    return true;
  }

  // Writes the row edited at once: a new one inserted, a changed one updated.
  bool Save(bool insert, const ServiceRow& before) {
    std::vector<EditClass*> editors{&equipmentEditor, &dateEditor, &kilometresEditor, &hoursEditor};
    if (!TakeEditors(*Win, editors, nullptr)) return false;
    editing.owner = plan;
    // A row without equipment is refused. A new row is always checked, a changed one only if its
    // equipment differs: correcting the date of unit 12 skips the lookup, turning 12 into 15 runs
    // it.
    if (editing.equipment == 0 || (!insert && editing.equipment != before.equipment && !TakeEquipment(*Win)) ||
        (insert && !TakeEquipment(*Win))) {
      Win->Select(kEdEquipment);
      return false;
    }
    FileManager& f = maintenance::FileOf(RowTable::Associations);
    const OpenTables open({&f});
    int level = Level::Benign;
    if (insert) {
      f.ClearBuffer();
      maintenance::ToBuffer(RowTable::Associations, editing);
      level = f.Insert();
    } else {
      // The record is found by its old key, so changing the equipment rewrites that row and adds
      // no second one. The edited values go into the buffer only afterwards, or the fetch would
      // overwrite them.
      if (!maintenance::FetchRow(RowTable::Associations, before.owner, before.equipment)) return false;
      maintenance::ToBuffer(RowTable::Associations, editing);
      level = f.Update();
    }
    if (level != Level::Benign) {
      Win->Select(kEdEquipment);
      return false;
    }
    // Turning equipment 12 into 15 affects two keys, and both are noted; a new row has only its
    // own.
    if (!insert) edited.Touched(before.owner, before.equipment);
    edited.Touched(editing.owner, editing.equipment);
    return true;
  }

  void Edit(bool insert) {
    if (plan == 0) return;
    const std::size_t at = insert ? 0 : Selected();
    if (!insert && (at == 0 || !rows.Get(at))) return;
    // A copy, because it must keep the old key and values while the editors change the other one.
    const ServiceRow before = insert ? ServiceRow{plan, 0, 0, 0, 0} : rows->row;
    editing = before;
    editingNumber.Clear();
    const int row = insert ? static_cast<int>(rows.Records()) + 1 : list->Selection();
    EditInPlace(*Win, {&equipmentEditor, &dateEditor, &kilometresEditor, &hoursEditor}, kList, std::max(row, 1),
                [&] { return Save(insert, before); });
    // Reloads whether or not the edit was saved, so the list shows what the table holds.
    Read();
    Refresh();
  }

  void Delete() {
    const std::size_t at = Selected();
    if (at == 0 || !rows.Get(at)) return;
    const ServiceRow r = rows->row;
    const OpenTables open({&*Access::KVL09420});
    // The row must be in the file's buffer before it can be deleted, and its key is noted only
    // when the deletion succeeded.
    if (maintenance::FetchRow(RowTable::Associations, r.owner, r.equipment) &&
        Relate::KVL09420->Delete(true) == Level::Benign)
      edited.Touched(r.owner, r.equipment);
    Read();
    Refresh();
  }

  // --- The buttons -----------------------------------------------------------------

  void Accept() {
    // The rows are already in the association table, so only the register remains to be written.
    // This must come before Clear, which sets plan to 0.
    maintenance::CarryToRegister(plan);
    Clear();
  }

  void Cancel() {
    // Must come before Clear, which empties the record of edits.
    edited.Restore();
    Clear();
  }

  void Report() {
    maintenance::ServiceReport& r = maintenance::ServicePrint();
    // The report's data outlives a call, so rows of the previous print are dropped first.
    r.rows.Free();
    r.title = text::Truncate("Relación de Equipos Asociados al Plan " + std::string(text::Clip(planName.View())), 100);
    r.subtitle = "( " + std::string(text::Clip(kind.View())) + " - " + std::string(text::Clip(typeName.View())) + " )";
    // Printed from the table and not from the queue, so the report does not depend on the list's
    // state.
    for (const ServiceRow& s : maintenance::PlanRows(plan)) {
      r.rows->id = s.equipment;
      r.rows->text = EconomicNumber(units, s.equipment);
      r.rows->date = s.date;
      r.rows->kilometres = s.kilometres;
      r.rows->hours = s.hours;
      r.rows.Add();
    }
    Read();
    Refresh();
    if (r.rows.Records() == 0) {
      ui::MESSAGE(maintenance::kNoRows, maintenance::kNotice, ui::MessageIcon::Exclamation);
      return;
    }
    ReporteAsociacionPlanes();
  }
};

}  // namespace

void AsociacionPlanes() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  // Holds the tables open until the procedure returns. Being declared before the window manager,
  // it is also released after it.
  const OpenTables open({&*Access::KVL09400, &*Access::KVL09410, &*Access::KVL09420, &*Access::KVL09110,
                         &*Access::KVL09120, &*Access::KVL03210, &*Access::KVL03310, &*Access::KVL03200,
                         &*Access::KVL03300});
  AssociationWindow wm;
  wm.ProcedureName = kProcedure;
  wm.Errors = KvlManLoad().GlobalErrors();

  // This order is relied on in three places: the Column numbers of the editors, the indexes in
  // ShowColumns and the sequence of AddField calls below. A column added or moved must be followed
  // in all of them.
  wm.columns = {d::Col("", 0, "@n_3"),
                d::Col("Iden.", 36, "@n_6", ui::Align::Right),
                d::Col("N. Económico", 100, "@s10"),
                d::Col("N. Económico", 0, "@s10"),
                d::Col("Fecha", 50, "@d06b"),
                d::Col("Kilometraje", 50, "@n_9b", ui::Align::Right),
                d::Col("Horas", 50, "@n_9b", ui::Align::Right)};
  wm.columns[0].hidden = true;
  // Cell editors start hidden and without a position, since they are only used for editing in
  // place over the list.
  const auto editor = [](ui::ControlId id, const char* picture, const char* name) {
    ui::Control c = d::Named(d::Entry(id, "", picture), name);
    c.hidden = true;
    return c;
  };

  ui::WindowModel m;
  m.title = "Asociación de Planes";
  m.at = {0, 0, 420, 250};
  m.controls = {
      d::At(d::Prompt(kUnnamed, "Plan de Mantenimiento:"), 8, 9, 80, 10),
      d::At(wm.Accepted(d::Tip(d::Named(d::Entry(kPlan, "LOC:PLAN", "@n_3b"), "?Plan"),
                               "Identificador del Plan de Mantenimiento"),
                        [&wm] { wm.TakePlan(false); }),
            90, 8, 24, 12),
      d::At(wm.Accepted(d::Finder(kFind, "?BuscaPlan", "Busca Plan de Mantenimiento"), [&wm] { wm.TakePlan(true); }),
            116, 7, 14, 14),
      d::At(d::Named(d::String(kPlanName, "", "LOC:TXTPLAN", "@s80"), "?Descripcion"), 134, 9, 278, 10),
      d::At(d::Prompt(kUnnamed + 1, "Equipo:"), 8, 25, 80, 10),
      d::At(d::Named(d::String(kKind, "", "LOC:EQUIPO", "@s15"), "?Equipo"), 90, 25, 80, 10),
      d::At(d::Prompt(kUnnamed + 2, "Tipo de Equipo:"), 180, 25, 60, 10),
      d::At(d::Named(d::String(kType, "", "LOC:TEQUIPO", "@n3b"), "?TipoEquipo"), 242, 25, 20, 10),
      d::At(d::Named(d::String(kTypeName, "", "LOC:TXTEQUIPO", "@s20"), "?TxtEquipo"), 266, 25, 146, 10),
      d::At(d::List(kList, wm.columns, "?Equipos"), 8, 42, 404, 160),
      editor(kEdEquipment, "@n_6", "?EdEquipo"),
      editor(kEdDate, "@d06b", "?EdFecha"),
      editor(kEdKilometres, "@n_9b", "?EdKilometraje"),
      editor(kEdHours, "@n_9b", "?EdHoras"),
      d::At(wm.Accepted(d::Tip(d::Button(kAdd, "&Agrega"), "Agrega Registro"), [&wm] { wm.Edit(true); }), 8, 208,
            50, 14),
      d::At(wm.Accepted(d::Tip(d::Button(kChange, "&Modifica"), "Modifica Registro"), [&wm] { wm.Edit(false); }), 62,
            208, 50, 14),
      d::At(wm.Accepted(d::Tip(d::Button(kDelete, "&Elimina"), "Elimina Registro"), [&wm] { wm.Delete(); }), 116,
            208, 50, 14),
      d::At(wm.Accepted(d::Tip(d::Button(kReport, "&Reporte"), "Imprime Reporte"), [&wm] { wm.Report(); }), 8, 230,
            50, 14),
      d::At(wm.Accepted(d::Button(kAccept, "Acepta"), [&wm] { wm.Accept(); }), 306, 230, 50, 14),
      d::At(wm.Accepted(d::Button(kCancel, "&Cancela"), [&wm] { wm.Cancel(); }), 362, 230, 50, 14)};
  ui::Window window(m);
  // Ties the controls to the manager's own fields, which is why wm is declared before the window
  // and outlives it.
  window.Use(kPlan, ui::Bind(wm.plan));
  window.Use(kPlanName, ui::Bind(wm.planName));
  window.Use(kKind, ui::Bind(wm.kind));
  window.Use(kType, ui::Bind(wm.type));
  window.Use(kTypeName, ui::Bind(wm.typeName));
  wm.Win = &window;
  wm.FirstField = kPlan;

  Queue<AssociationRow>& rows = wm.rows;
  wm.source.AddField("equipment", [](const AssociationRow& r) { return r.row.equipment; });
  BrowseClass list(wm.source, wm, kList);
  // Each reader formats the row currently in the queue's buffer. The b ending some pictures shows
  // a zero as blank, so a service without date or kilometres leaves its cells empty.
  list.AddField([&rows] { return Format(rows->row.owner, Picture::Of("@n_3")); });
  list.AddField([&rows] { return Format(rows->row.equipment, Picture::Of("@n_6")); });
  list.AddField([&rows] { return std::string(rows->unitNumber.Clip()); });
  list.AddField([&rows] { return std::string(rows->trailerNumber.Clip()); });
  list.AddField([&rows] { return Format(static_cast<LONG>(rows->row.date), Picture::Of("@d06b")); });
  list.AddField([&rows] { return Format(rows->row.kilometres, Picture::Of("@n_9b")); });
  list.AddField([&rows] { return Format(rows->row.hours, Picture::Of("@n_9b")); });
  // Must be set before Run, because Init already reaches the list through Refresh.
  wm.list = &list;
  // The control with the focus painted as the lists' odd rows.
  FocusHighlightClass focus(wm, BrowseColours::OddRow);
  wm.Run();
}

namespace {
// Built at program start, it makes the window available under its name.
const ui::ProcedureRegistration registration(kProcedure, AsociacionPlanes);
}  // namespace

}  // namespace kvl
