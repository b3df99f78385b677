// "Cierre de Orden de Mantenimento": the order's closing readings, supplier
// and document, the delivery date of each task (lines edited in place) and
// its parts, shown. Saved with the closing step in one transaction
// (closing.h); the parts are posted after the commit.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/fleet/equipment_kind.h"
#include "maintenance/work_orders/closing.h"
#include "maintenance/work_orders/task_cells.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

namespace {

namespace d = ui::declare;

// Runs an order's closing from the record buffers: UpdateCierreOrdenes opens the tables, builds a
// window bound to the EMAN fields and to Shown, and hands both to ClosingForm. The edit cells work
// on the TMAN buffer, one task line at a time, while the form keeps the lines themselves in its
// lists. After an event on an editable order, Refresh works out the totals, the order's delivery
// date and its amount again from those lists. The closing step later reads the same EMAN fields,
// so the date Refresh leaves there decides whether plans are recorded as served.
enum : ui::ControlId {
  kOk = 1, kCancel = 2,
  kOrder = 100, kOperation, kKind, kEquipment, kEconomic, kPromised, kCollaborator, kCollaboratorButton,
  kCollaboratorName, kKilometres, kHours, kSupplier, kSupplierButton, kSupplierName, kSupplierKey,
  kSupplierKeyButton, kSupplierKeyName, kDelivery, kDeliveryButton, kSeries, kFolio, kDocDate, kDocDateButton,
  kDueDate, kDueDateButton, kAmount, kLabour, kParts,
  kSheet = 150, kTasksTab, kPartsTab,
  kTasks = 200, kInsert, kChange, kDelete,
  // An editor's lookup button takes the editor's id plus 50: 210 gives 260 for the task and 217
  // gives 267 for the mechanic. New ids must keep clear of those and stay below 300, where the
  // parts list begins.
  kEdTask = 210, kEdDelivery, kEdLabour, kEdSale, kEdHours, kEdWarrantyDays, kEdWarrantyKm, kEdMechanic,
  kPartsList = 300,
  kUnnamed = 400,
};

constexpr const char* kNotice = "A V I S O";
// Shared by the task lines and the order's own delivery date, which are both held against the
// operation date.
constexpr const char* kEarlyDelivery = "La fecha de entrega no puede ser menor a la fecha de operación ...";

// Values the form keeps while it is open.
struct Shown {
  // Ten characters, as the "@s10" picture that shows it. The window binds to this member, so the
  // Shown object has to outlive the window.
  Str<10> economic;  // LOC:TXTUNIDAD
  Decimal<11, 2> labour, parts;  // LOC:MOBRA, LOC:REFACCIONES
};

// A task's delivery date is not before the order's operation date.
class DeliveryCell : public EditEntryClass {
 public:
  DeliveryCell(ui::ControlId control, int field) : EditEntryClass(control, ui::Bind(TMAN.KVL09915), field, "@d06b") {}
  // The base class takes the entry first, and its refusal is passed on unchanged. A zero date is
  // accepted, as it marks a task not yet delivered. The operation date itself is accepted too:
  // with an operation on day 80010, 80010 passes and 80009 is refused.
  bool Take(ui::Window& w) override {
    if (!EditEntryClass::Take(w)) return false;
    if (TMAN.KVL09915 == 0 || TMAN.KVL09915 >= EMAN.KVL09802) return true;
    ui::MESSAGE(kEarlyDelivery, kNotice, ui::MessageIcon::Exclamation);
    // A refused date gives way to the order's delivery date. Refresh holds that at zero while any
    // line lacks a date, so the cell is then emptied. The cell is redrawn to show the value put
    // back.
    TMAN.KVL09915 = EMAN.KVL09804;
    Refresh(w);
    return false;
  }
  // Leaving the cell runs the same check as accepting it, so an early date is told on either way
  // out.
  bool Leave(ui::Window& w) override { return Take(w); }
};

class ClosingForm : public DocumentForm {
 public:
  // The tables and the closing step come from ClosingTables, so list 0 here is the task lines and
  // list 1 the part lines. The one second for LogoutSeconds repeats the value set there; change
  // both together.
  ClosingForm(FormFields& fields, Shown& shown) : DocumentForm(ClosingTables()), fields_(fields), s_(shown) {
    AsksForLines = true;
    SavingText = "Grabando ...";
    LogoutSeconds = 1;
  }

  int Init() override {
    // Orders are neither added nor deleted from here. The request is turned down before the base
    // Init runs, so Refuse has to set the request fields itself.
    if (GLOBALREQUEST == Request::Insert || GLOBALREQUEST == Request::Delete) return Refuse(GLOBALREQUEST);
    const int level = DocumentForm::Init();
    if (level != Level::Benign) return level;
    Win->SetTitle(Request == Request::View ? "Consulta Orden de Mantenimento" : "Cierre de Orden de Mantenimento");
    // The window holds two sets of supplier controls, one on the numeric key and one on the text
    // key. Just one set is left visible, by the kind of keys the supplier table uses.
    const bool numericSupplier = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    for (ui::ControlId c : {kSupplier, kSupplierButton, kSupplierName}) Win->Set(c, ui::Prop::Hide, !numericSupplier);
    for (ui::ControlId c : {kSupplierKey, kSupplierKeyButton, kSupplierKeyName})
      Win->Set(c, ui::Prop::Hide, numericSupplier);
    ShowEconomic();
    if (Request == Request::View) {
      for (ui::ControlId c : {kInsert, kChange, kDelete, kDeliveryButton, kDocDateButton, kDueDateButton,
                              kCollaboratorButton, kSupplierButton, kSupplierKeyButton})
        Win->Disable(c);
    } else {
      // A trailer has no odometer.
      if (TrailerOrder()) {
        // The zero is saved with the order, and the closing step also writes it as the kilometres
        // of the trailer's last services. For a unit the reading is required instead, since the
        // same step records it for the unit.
        EMAN.KVL09807 = 0;
        Win->Disable(kKilometres);
      } else {
        Win->Set(kKilometres, ui::Prop::Required, true);
      }
    }
    Refresh();
    Win->Select(Request == Request::View ? kTasks : kKilometres);
    return Level::Benign;
  }

  // The steps the controls declare (ClosingWindow).
  // A delivery before the order's date is told, the focus back on it.
  void DeliveryTaken() {
    // The typed values are brought into the fields first, so that the comparison sees the date now
    // on the screen. Zero passes, as the order may still be open.
    Update();
    if (EMAN.KVL09804 != 0 && EMAN.KVL09804 < EMAN.KVL09802) {
      ui::MESSAGE(kEarlyDelivery, kNotice, ui::MessageIcon::Exclamation);
      Win->Select(kDelivery);
    }
  }
  // A date picked in the calendar goes through the same check as a typed one.
  void DeliveryPressed() {
    AskFormDate(*this, EMAN.KVL09804);
    DeliveryTaken();
  }
  // The document's dates, here and in the next method, are asked for without being compared with
  // the operation date.
  void DocDatePressed() { AskFormDate(*this, EMAN.KVL09812); }
  void DueDatePressed() { AskFormDate(*this, EMAN.KVL09813); }

  // The base class handles the event first and may close the window, hence the test before Refresh
  // touches it. An order opened only to be seen keeps the figures worked out once in Init.
  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    if (Win && Win->IsOpen() && Request != Request::View) Refresh();
    return level;
  }

 private:
  // Reports the illegal request, answers Cancelled and marks the form dead. GLOBALREQUEST is
  // cleared so that the refused request is not left pending for the next procedure.
  int Refuse(BYTE asked) {
    Request = OriginalRequest = asked;
    GLOBALREQUEST = 0;
    File().Errors().Throw(asked == Request::Insert ? Msg::InsertIllegal : Msg::DeleteIllegal);
    SetResponse(Response::Cancelled);
    Dead = true;
    return Level::Notify;
  }

  // Opens just the table that matches the order's equipment, trailer or unit, and reads the number
  // by id. A zero id or a failed fetch leaves the text blank. One call from Init is enough,
  // because kind and equipment are read-only on this form.
  void ShowEconomic() {
    FileManager& equipment = TrailerOrder() ? *Access::KVL03310 : *Access::KVL03210;
    OpenTables open({&equipment});
    std::string number;
    if (EMAN.KVL09806 != 0) {
      if (TrailerOrder() && Fetch(KVL03310::PKID_REMOLQUE, {EMAN.KVL09806})) number = REM.KVL03312.Clip();
      if (!TrailerOrder() && Fetch(KVL03210::PKID_UNIDAD, {EMAN.KVL09806})) number = UNI.KVL03212.Clip();
    }
    s_.economic = number;
  }

  // Gives zero when there are no lines. The cast holds for list 0 alone, whose records are
  // KVL09910; those of list 1 are KVL09900. Dates of 80000, 80005 and 80003 give 80005.
  ULONG Latest() const {
    ULONG latest = 0;
    for (const Line& l : Lines(0)) latest = std::max(latest, static_cast<const KVL09910*>(l.record.data())->KVL09915);
    return latest;
  }

  // The totals of the lines, the delivery date they allow and the amount.
  void Refresh() {
    Number labour, parts;
    std::size_t delivered = 0;
    for (const Line& l : Lines(0)) {
      const auto* line = static_cast<const KVL09910*>(l.record.data());
      labour = labour + Number(line->KVL09916);
      if (line->KVL09915 != 0) ++delivered;
    }
    for (const Line& l : Lines(1)) parts = parts + Number(static_cast<const KVL09900*>(l.record.data())->KVL09906);
    (void)s_.labour.Assign(labour);
    (void)s_.parts.Assign(parts);
    // Every line delivered (or none at all) opens the order's delivery date:
    // it is the latest line's date; an order without lines keeps the typed one.
    const bool all = delivered == Lines(0).size();
    // With two of three lines delivered the order's date is forced to zero, and the closing step
    // then records the tasks but skips the plans. Once the third has a date, the latest of the
    // three becomes the order's date and replaces anything typed there. With no lines, zero
    // delivered equals zero lines, so the field opens and is left alone.
    if (!all) {
      EMAN.KVL09804 = 0;
    } else if (!Lines(0).empty()) {
      EMAN.KVL09804 = Latest();
    }
    Win->Set(kDelivery, ui::Prop::Disable, !all);
    Win->Set(kDeliveryButton, ui::Prop::Disable, !all);
    // The date is asked for just when it can be given; requiring it while the field is disabled
    // would block the saving of a partly delivered order.
    Win->Set(kDelivery, ui::Prop::Required, all);
    (void)EMAN.KVL09814.Assign(HasSupplier() ? labour : labour + parts);
    // The preceding amount leaves the parts out when the order has a supplier: labour of 500.00
    // and parts of 300.00 give 500.00 with one and 800.00 without. Display comes last so that the
    // screen shows the values just set.
    Win->Display();
  }

  FormFields& fields_;
  Shown& s_;
};

// Builds the model over the live buffers and Shown. The FormFields given here must be the same
// object later passed to StartForm, since the entries, lookups and accepted steps are declared
// through it.
ui::WindowModel ClosingWindow(FormFields& f, Shown& s) {
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  // A column of width 0 is not shown.
  const auto col = [](const char* header, int width, const char* picture, ui::Align a = ui::Align::Left) {
    // A hidden column still holds its place, which keeps the headers in step with the values added
    // in UpdateCierreOrdenes.
    ui::Column c = d::Col(header, width, picture, a);
    c.hidden = width == 0;
    return c;
  };
  using ui::Align;
  // The order of these thirteen columns must match the AddLineColumn calls one for one. Venta
  // stands before Horas here, so KVL09918 is added before KVL09917 there.
  std::vector<ui::Column> tasks = {col("Orden de Mantenimiento", 0, "n_9", Align::Right),
                                   col("Tarea", 24, "n_4", Align::Right),
                                   col("", 140, "s80"),
                                   col("F.Promesa", 48, "d06b", Align::Right),
                                   col("F. Entrega", 48, "d06b", Align::Right),
                                   col("Mano de Obra", 56, "n-14.2", Align::Right),
                                   col("Venta", 56, "n-14.2", Align::Right),
                                   col("Horas", 28, "n_3", Align::Right),
                                   col("Garantía (Dias)", 40, "n_4b", Align::Right),
                                   col("Garantía (Km)", 44, "n_6b", Align::Right),
                                   col("Colaborador", 20, "n_3b", Align::Right),
                                   col("", 100, "s30"),
                                   col("Colaborador", 0, "n_3", Align::Right)};
  std::vector<ui::Column> parts = PartListColumns(PartColumns{});
  // One hidden control for each cell that can be edited, with the ids the cells are built on. The
  // order number, the promised date and the two names have none, so they are shown but not edited
  // in place.
  std::vector<ui::Control> editors = {
      d::Hidden(d::Entry(kEdTask, "", "@n_4"), "?EdTarea"),
      d::Hidden(d::Button(kEdTask + 50, "..."), "?EdTareaBoton"),
      d::Hidden(d::Entry(kEdDelivery, "", "@d06b"), "?EdEntrega"),
      d::Hidden(d::Entry(kEdLabour, "", "@n-14.2"), "?EdManoObra"),
      d::Hidden(d::Entry(kEdSale, "", "@n-14.2"), "?EdVenta"),
      d::Hidden(d::Entry(kEdHours, "", "@n_3"), "?EdHoras"),
      d::Hidden(d::Entry(kEdWarrantyDays, "", "@n_4b"), "?EdGarantiaDias"),
      d::Hidden(d::Entry(kEdWarrantyKm, "", "@n_6b"), "?EdGarantiaKm"),
      d::Hidden(d::Entry(kEdMechanic, "", "@n_3"), "?EdColaborador"),
      d::Hidden(d::Button(kEdMechanic + 50, "..."), "?EdColaboradorBoton")};

  std::vector<ui::Control> taskTab = {d::Named(d::List(kTasks, tasks), "?Tareas"),
                                      d::Named(d::Button(kInsert, "&Agrega"), "?Tareas:Agrega"),
                                      d::Named(d::Button(kChange, "&Modifica"), "?Tareas:Modifica"),
                                      d::Named(d::Button(kDelete, "&Elimina"), "?Tareas:Elimina")};
  // The editors go into the same tab as the list they serve.
  taskTab.insert(taskTab.end(), editors.begin(), editors.end());

  ui::WindowModel m;
  m.title = "Cierre de Orden de Mantenimento";
  m.controls = Controls({
      d::Sized(f.Group("", {
          prompt("Orden de Mantenimiento:"),
          f.Entry(kOrder, EMAN.KVL09801, "@n_9").ReadOnly().NoHistory(),
          prompt("Fecha de Operación"), f.Entry(kOperation, EMAN.KVL09802, "@d06b").Tip("Fecha de Operación"),
          prompt("Fecha de Promesa"), f.Entry(kPromised, EMAN.KVL09803, "@d06b").Tip("Fecha de Promesa"),
          prompt("Equipo:"), f.Entry(kKind, fleet::KindShownAsNoun(FieldVar(EMAN.KVL09805)), "@s15").ReadOnly().NoHistory(),
          f.Entry(kEquipment, EMAN.KVL09806, "@n_6").ReadOnly().NoHistory(),
          f.String(kEconomic, s.economic, "@s10").Use("LOC:TXTUNIDAD"),
          prompt("Colaborador:"),
          f.Entry(kCollaborator, EMAN.KVL09808, "@n_3")
              .Tip("Colaborador")
              .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
              .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
              .Shown("@s30", "", kCollaboratorName),
          prompt("Kilometraje:"), f.Entry(kKilometres, EMAN.KVL09807, "@n13").Tip("Kilometraje"),
          prompt("Lectura en Horas:"), f.Entry(kHours, EMAN.KVL09821, "@n13").Tip("Lectura en Horas de Servicio"),
          prompt("Proveedor:"),
          f.Entry(kSupplier, EMAN.KVL09809, "@n_6")
              .Tip("Proveedor")
              .LookUp(Access::KVL00400, KVL00400::PKID_PROVEEDOR, "BrowseKVL00400", PRO.KVL00402)
              .Keys({EMAN.KVL09809, EMAN.KVL09809A})
              .Button("Busca Proveedor", "?BuscaProveedor", kSupplierButton)
              .Shown("@s50", "", kSupplierName),
          f.Entry(kSupplierKey, EMAN.KVL09809A, "@s6")
              .Tip("Proveedor")
              .Upper()
              .LookUp(Access::KVL00400, KVL00400::AKALFA, "BrowseKVL00400", PRO.KVL00402)
              .Button("Busca Proveedor", "?BuscaProveedorAlfa", kSupplierKeyButton)
              .Shown("@s50", "", kSupplierKeyName)}), 300),
      d::Sized(f.Group("", {
          prompt("Fecha de Entrega:"),
          f.Entry(kDelivery, EMAN.KVL09804, "@d06b").Tip("Fecha de Entrega").Accepted(Calls(&ClosingForm::DeliveryTaken)),
          f.Accepted(d::Finder(kDeliveryButton, "?CalendarioEntrega", "Selecciona Fecha"),
                     Calls(&ClosingForm::DeliveryPressed)),
          prompt("Documento:"), f.Entry(kSeries, EMAN.KVL09810, "@s4").Tip("Serie del Documento").Upper(),
          f.Entry(kFolio, EMAN.KVL09811, "@n_6").Tip("Folio del Documento"),
          prompt("Fecha de Operación:"), f.Entry(kDocDate, EMAN.KVL09812, "@d06b").Tip("Fecha de Operación del Documento"),
          f.Accepted(d::Finder(kDocDateButton, "?CalendarioDocumento", "Selecciona Fecha"),
                     Calls(&ClosingForm::DocDatePressed)),
          prompt("Fecha de Vencimiento:"),
          f.Entry(kDueDate, EMAN.KVL09813, "@d06b").Tip("Fecha de Vencimiento del Documento"),
          f.Accepted(d::Finder(kDueDateButton, "?CalendarioVencimiento", "Selecciona Fecha"),
                     Calls(&ClosingForm::DueDatePressed)),
          prompt("Costo de Mano de Obra:"), f.String(kLabour, s.labour, "@n-14.2").Use("LOC:MOBRA"),
          prompt("Costo de Refacciones:"), f.String(kParts, s.parts, "@n-14.2").Use("LOC:REFACCIONES"),
          prompt("Importe de la Orden:"), f.Entry(kAmount, EMAN.KVL09814, "@n-14.2").ReadOnly().NoHistory()}), 230),
      d::Sheet(kSheet, {d::Tab(kTasksTab, "&1) Tareas de Mantenimiento", taskTab),
                        d::Tab(kPartsTab, "&2) Refacciones", {d::Named(d::List(kPartsList, parts), "?Refacciones")})}),
  });
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

}  // namespace

}  // namespace kvl::workorders

namespace kvl {

void UpdateCierreOrdenes() {
  using namespace workorders;
  // Declared first and so closed last: the tables stay open for as long as the form, the cells and
  // the description columns may read them.
  OpenTables open(OrderLineTables());
  // The window and the form keep references to these two objects, so both are declared ahead of
  // them and destroyed after them.
  Shown shown;
  FormFields fields(kUnnamed);
  ui::Window window(ClosingWindow(fields, shown));
  ClosingForm form(fields, shown);
  catalog::StartForm(form, fields, window, {"UpdateCierreOrdenes", "Orden de Mantenimiento", kOk, kCancel});
  form.FirstField = kKilometres;

  FileManager& lines = form.LineFile(0);
  const auto field = [&lines](storage::FieldName label) { return lines.FieldNumber(label); };
  using T = KVL09910::F;
  form.SetLinesList(0, kTasks);
  // A column takes the field's number less one, while the editors further down take the number as
  // it is: a field numbered 5 is column 4. Mixing the two would show or edit the neighbouring
  // field.
  form.AddLineColumn(0, field(T::KVL09911) - 1, "n_9");
  form.AddLineColumn(0, field(T::KVL09912) - 1, "n_4");
  form.AddLineColumn(0, TaskDescription());
  form.AddLineColumn(0, field(T::KVL09914) - 1, "d06b");
  form.AddLineColumn(0, field(T::KVL09915) - 1, "d06b");
  form.AddLineColumn(0, field(T::KVL09916) - 1, "n-14.2");
  form.AddLineColumn(0, field(T::KVL09918) - 1, "n-14.2");
  form.AddLineColumn(0, field(T::KVL09917) - 1, "n_3");
  form.AddLineColumn(0, field(T::KVL09919) - 1, "n_4b");
  form.AddLineColumn(0, field(T::KVL09920) - 1, "n_6b");
  form.AddLineColumn(0, field(T::KVL09913) - 1, "n_3b");
  form.AddLineColumn(0, MechanicName());
  form.AddLineColumn(0, field(T::KVL09921) - 1, "n_3");
  form.SetLineButtons(0, kInsert, kChange, kDelete);

  // The task's costs are the line's defaults.
  TaskCell task(kEdTask, field(T::KVL09912), [] {
    // Fills the labour cost just when it is still zero, so an amount already typed survives a
    // change of task. With a supplier the cost comes from KVL09121, otherwise from KVL09109: for
    // 500.00 and 350.00, a new line gets 500.00 or 350.00. The sale price follows the same zero
    // test but has a single source.
    if (TMAN.KVL09916.IsZero()) TMAN.KVL09916 = HasSupplier() ? TMTO.KVL09121 : TMTO.KVL09109;
    if (TMAN.KVL09918.IsZero()) TMAN.KVL09918 = TMTO.KVL09110;
  });
  task.LookUpButton = kEdTask + 50;
  DeliveryCell delivery(kEdDelivery, field(T::KVL09915));
  // These five cells add no rule of their own. Their pictures repeat those of the matching columns
  // and window controls, and should change together with them.
  EditEntryClass labour(kEdLabour, ui::Bind(TMAN.KVL09916), field(T::KVL09916), "@n-14.2");
  EditEntryClass sale(kEdSale, ui::Bind(TMAN.KVL09918), field(T::KVL09918), "@n-14.2");
  EditEntryClass hours(kEdHours, ui::Bind(TMAN.KVL09917), field(T::KVL09917), "@n_3");
  EditEntryClass days(kEdWarrantyDays, ui::Bind(TMAN.KVL09919), field(T::KVL09919), "@n_4b");
  EditEntryClass kilometres(kEdWarrantyKm, ui::Bind(TMAN.KVL09920), field(T::KVL09920), "@n_6b");
  MechanicCell mechanic(kEdMechanic, field(T::KVL09913), kEdMechanic + 50);
  // The form is given the cells by reference, and they are locals of this procedure, so the run
  // has to end before it returns.
  for (EditClass* e : std::initializer_list<EditClass*>{&task, &delivery, &labour, &sale, &hours, &days, &kilometres,
                                                        &mechanic})
    form.AddLineEditor(0, *e);

  // The part lines get no buttons and no editors, which keeps them for viewing. The default
  // PartColumns must be the same as in ClosingWindow, or headers and values would no longer line
  // up.
  ShowPartLines(form, 1, kPartsList, PartColumns{});
  catalog::RunHighlighted(form);
}

namespace {
// Makes the form callable by name. The name is text, so renaming the function does not change it;
// StartForm is given the same one.
ui::ProcedureRegistration registerForm("UpdateCierreOrdenes", UpdateCierreOrdenes);
}  // namespace

}  // namespace kvl
