// "Form KVL09800": one work order, its equipment with its readings, the
// responsible collaborator, an outside supplier, its task lines edited in
// place and its part lines, shown. A new order may take its lines from a
// diagnosed unit reception or from a maintenance plan of its equipment.
// The save is one transaction (order_form.h); once it has committed the
// form offers to print the order.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/fleet/equipment_kind.h"
#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "maintenance/work_orders/order_form.h"
#include "maintenance/work_orders/printed_order.h"
#include "maintenance/work_orders/task_cells.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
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
#include "tables/traffic_catalogs.h"
#include "tables/warehouse_movements.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

namespace {

namespace d = ui::declare;

// The numbers run on from each explicit start, so a name put into a block shifts those after it:
// kParts is 133 and the next block begins at 140, which leaves room for six more. Two lookup
// buttons have no name here, as they are made as the editor's number plus 50: kEdTask gives 260
// and kEdMechanic 264. Keep those two free, and keep new numbers clear of 400, which is handed to
// FormFields.
enum : ui::ControlId {
  kOk = 1, kCancel = 2,
  kOrder = 100, kOperation, kPromised, kCalendar, kKind, kEquipment, kEquipmentButton, kEconomic, kPlates, kMake,
  kModel, kEngine, kDriverPrompt, kDriver, kKilometres, kHours, kReception, kReceptionButton, kCollaborator,
  kCollaboratorButton, kCollaboratorName, kSupplier, kSupplierButton, kSupplierName, kSupplierKey, kSupplierKeyButton,
  kSupplierKeyName, kPlan, kPlanButton, kPlanName, kNotes, kLabour, kSale, kParts,
  kDelivery = 140, kSeries, kFolio, kDocDate, kDueDate, kAmount, kCredit, kCharge, kCancelled, kSaleSeries, kSaleFolio,
  kSheet = 170, kGeneralTab, kDeliveryTab,
  kTasks = 200, kInsert, kChange, kDelete,
  kEdTask = 210, kEdPromised, kEdLabour, kEdHours, kEdMechanic,
  kPartsList = 300,
  kUnnamed = 400,
};

constexpr const char* kNotice = "A V I S O";
constexpr const char* kEarlyPromise = "La fecha de promesa no puede ser menor a la fecha de operación ...";

// Values the form keeps while it is open.
struct Shown {
  // The controls made in OrderWindow show these members directly, so the lengths match their
  // pictures (10 and "@s10", 7 and "@s7"), and the struct has to outlive both window and form.
  // After a change here the screen needs a Display.
  Str<10> economic;  // LOC:TXTUNIDAD
  Str<7> plates;
  Str<30> make;
  Str<20> model, engine;
  Str<40> driver;
  // Only picks the lines to load: it goes to LoadPlan, and no field of the order's header is set
  // from it in this form.
  ULONG plan = 0;  // LOC:PLANMTTO
  Str<50> planName;
  // Derived values: Refresh works them out again from the lines, so anything assigned elsewhere is
  // lost at the next event.
  Decimal<11, 2> labour, sale, parts;  // LOC:MOBRA, LOC:VENTA, LOC:REFACCIONES
  // Read once in Init, used when the order is printed; stays 0 when no settings record can be
  // read.
  ULONG supervisor = 0;
};

// Follows the kind now in the order's record, so call it after the kind has been set, not before.
const char* Catalog() { return TrailerOrder() ? "KVL03310" : "KVL03210"; }

// The equipment's display from its record, read again (no picker): the
// economic number, plates, make, model, engine and driver.
void ShowEquipment(Shown& s) {
  // Blanked first so that nothing of the former equipment stays when the read fails, or when a
  // trailer follows a unit: the trailer branch fills neither engine nor driver.
  s.economic = s.plates = s.make = s.model = s.engine = s.driver = "";
  if (EMAN.KVL09806 == 0) return;
  OpenTables open({&*Access::KVL03210, &*Access::KVL03310, &*Access::KVL03300, &*Access::KVL03600});
  if (TrailerOrder()) {
    if (!Fetch(KVL03310::PKID_REMOLQUE, {EMAN.KVL09806})) return;
    s.economic = REM.KVL03312.View();
    s.plates = REM.KVL03313.View();
    s.make = REM.KVL03315.View();
    s.model = text::Clip(BuscaDescripcion(REM.KVL03314, "KVL03300"));
    // Read again after the description lookup, so that the trailer's buffer holds this order's
    // trailer on return, whatever the lookup did to it. The result is not needed, as the fields
    // are already filled.
    Fetch(KVL03310::PKID_REMOLQUE, {EMAN.KVL09806});
  } else {
    if (!Fetch(KVL03210::PKID_UNIDAD, {EMAN.KVL09806})) return;
    s.economic = UNI.KVL03212.View();
    s.plates = UNI.KVL03217.View();
    s.make = UNI.KVL03215.View();
    s.model = UNI.KVL03216.View();
    s.engine = UNI.KVL03221.View();
    // The driver comes from the unit's record, not from the order, so an old order shows the
    // driver the unit has now.
    s.driver = text::Clip(BuscaDescripcion(UNI.KVL03220, "KVL03600"));
    Fetch(KVL03210::PKID_UNIDAD, {EMAN.KVL09806});
  }
}

// Declared ahead because each needs the other: the class names this function as a friend, so that
// it can take the addresses of private handlers, and the function's body needs the whole class.
ui::WindowModel OrderWindow(FormFields& f, Shown& s, bool view);

// The handlers work on the order's global record (EMAN) and on Shown, then redraw the window from
// them. The base class keeps the lines in memory in two groups, 0 for tasks and 1 for parts, and
// does the saving; this class adds the equipment rules, the loading of lines, the totals and the
// offer to print.
class OrderForm : public DocumentForm {
  friend ui::WindowModel OrderWindow(FormFields& f, Shown& s, bool view);

 public:
  OrderForm(Shown& shown) : DocumentForm(OrderTables()), s_(shown) {
    AsksForLines = true;
    SavingText = "Grabando ...";
  }

  // A new order's defaults go into the record before the base Init runs, with the request taken
  // from GLOBALREQUEST at that point. Both dates get the same day, which PromiseBefore accepts.
  int Init() override {
    if (GLOBALREQUEST == Request::Insert) {
      EMAN.KVL09805 = fleet::StoredWord(fleet::EquipmentKind::Unit);
      EMAN.KVL09802 = EMAN.KVL09803 = static_cast<ULONG>(GLO.KVLFECHA);
    }
    const int level = DocumentForm::Init();
    // What follows uses Win and the order's record, so a start that failed or was called off
    // leaves here.
    if (level != Level::Benign || Dead) return level;
    Win->SetTitle(Request == Request::Insert   ? "Agrega Orden de Mantenimento"
                  : Request == Request::Change ? "Modifica Orden de Mantenimento"
                                               : "Consulta Orden de Mantenimento");
    ReadSupervisor();
    // The window holds two sets of supplier controls, one for a numeric key and one for a text
    // key. Exactly one set is left visible and enabled: when this is true the kSupplier trio stays
    // and the kSupplierKey trio is hidden and disabled, otherwise the reverse.
    const bool numericSupplier = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    for (ui::ControlId c : {kSupplier, kSupplierButton, kSupplierName}) {
      Win->Set(c, ui::Prop::Hide, !numericSupplier);
      Win->Set(c, ui::Prop::Disable, !numericSupplier);
    }
    for (ui::ControlId c : {kSupplierKey, kSupplierKeyButton, kSupplierKeyName}) {
      Win->Set(c, ui::Prop::Hide, numericSupplier);
      Win->Set(c, ui::Prop::Disable, numericSupplier);
    }
    // Replaces the fixed text the window was built with by the installation's own noun.
    Win->Set(kDriverPrompt, ui::Prop::Text, Noun(3) + ":");
    // Waybill mode has no unit receptions.
    if (GLO.SIS[3] == 1) Win->Set(kReceptionButton, ui::Prop::Hide, true);
    // A view does not go through KindChanged, so this call is what fills its equipment fields.
    ShowEquipment(s_);
    if (Request == Request::View) {
      for (ui::ControlId c : {kCalendar, kEquipmentButton, kReceptionButton, kCollaboratorButton, kSupplierButton,
                              kSupplierKeyButton, kPlanButton, kInsert, kChange, kDelete, kKind})
        Win->Disable(c);
    } else {
      // With false the stored equipment is not put through ValidaClave just because the order was
      // opened; only the odometer field and the display are set to suit the kind.
      KindChanged(false);
    }
    Refresh();
    Win->Select(Request == Request::View ? kTasks : kOperation);
    return Level::Benign;
  }

  // An event may add, change or delete lines inside the base class, so the totals and the enabled
  // buttons are worked out after each one. The event may also have closed the window, hence the
  // test before touching it.
  int TakeEvent() override {
    const int level = DocumentForm::TakeEvent();
    if (Win && Win->IsOpen()) Refresh();
    return level;
  }

  // Update brings what is on the screen into the record before the dates are compared. An early
  // promise returns before the base method is reached, so nothing is saved and the user is left on
  // the promised date.
  int TakeCompleted() override {
    if (Request != Request::View) {
      Update();
      if (PromiseBefore()) return Level::Notify;
    }
    // Copied before the base call, so that the offer to print rests on what was asked for,
    // whatever the base leaves in Request after saving.
    const BYTE request = Request;
    const int level = DocumentForm::TakeCompleted();
    if (Response == Response::Completed && (request == Request::Insert || request == Request::Change)) AskToPrint();
    return level;
  }

 private:
  // Takes the supervisor from the first settings record. The settings buffer is shared, so it is
  // saved before the read and restored after it, and the value has to be copied out before the
  // restore.
  void ReadSupervisor() {
    FileManager& settings = *Access::KVL09000;
    OpenTables open({&settings});
    const RecordCopy kept = settings.SaveBuffer();
    settings.ClearBuffer();
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) s_.supervisor = MCTRL.KVL09006;
    settings.RestoreBuffer(kept);
  }

  // A promised date before the operation date: told, the focus on it.
  bool PromiseBefore() {
    // A promise of 0 means none was given and passes, as does the operation date itself. With
    // operation 80000, a promise of 79999 is refused, 80000 and 0 are accepted. The date is left
    // as it was entered; TakeCompleted uses the result to stop the save, the other callers only
    // warn.
    if (EMAN.KVL09803 == 0 || EMAN.KVL09803 >= EMAN.KVL09802) return false;
    ui::MESSAGE(kEarlyPromise, kNotice, ui::MessageIcon::Exclamation);
    Win->Select(kPromised);
    return true;
  }

  // A trailer has no odometer.
  void KindChanged(bool revalidate) {
    // Units and trailers are keyed in different catalogs, so a number chosen under the old kind
    // may mean another vehicle, or none, under the new one. Catalog() already answers for the new
    // kind here, and the key ValidaClave returns replaces the old one.
    if (revalidate && EMAN.KVL09806 != 0)
      EMAN.KVL09806 = static_cast<ULONG>(ValidaClave(EMAN.KVL09806, Catalog(), "", 0));
    if (TrailerOrder()) {
      // Zeroed as well as disabled, or a unit's odometer reading would be saved with a trailer's
      // order. The required mark goes too, since the user cannot fill a disabled field.
      EMAN.KVL09807 = 0;
      Win->Disable(kKilometres);
      Win->Set(kKilometres, ui::Prop::Required, false);
    } else {
      Win->Enable(kKilometres);
      Win->Set(kKilometres, ui::Prop::Required, true);
    }
    ShowEquipment(s_);
    Win->Display();
  }

  // On insert a written-off unit or trailer is refused.
  bool WrittenOff(bool typed) {
    // Only a new order is checked, so an existing order can still be changed after its equipment
    // was written off. The typed flag alters nothing but the wording of the message.
    if (Request != Request::Insert || EMAN.KVL09806 == 0) return false;
    const bool trailer = TrailerOrder();
    OpenTables open({&*Access::KVL03210, &*Access::KVL03310});
    // Written off means that the write-off date is not 0. The date is looked at only after a
    // successful read, so equipment that cannot be read counts as not written off and no stale
    // buffer is tested.
    const bool off = trailer ? Fetch(KVL03310::PKID_REMOLQUE, {EMAN.KVL09806}) && REM.KVL03324 != 0
                             : Fetch(KVL03210::PKID_UNIDAD, {EMAN.KVL09806}) && UNI.KVL03232 != 0;
    if (!off) return false;
    const std::string what = trailer ? "El Remolque tiene " : "La Unidad tiene ";
    ui::MESSAGE(what + (typed ? "asignada fecha de baja ..." : "fecha de baja ..."), kNotice,
                ui::MessageIcon::Exclamation);
    // The refused key is taken out, so the required equipment field has to be filled again.
    // EquipmentChosen then calls ShowEquipment, which blanks the other equipment fields.
    EMAN.KVL09806 = 0;
    s_.economic = "";
    Win->Select(kEquipment);
    Win->Display();
    return true;
  }

  // The readings of the equipment chosen: a unit's last odometer reading
  // and hours, a trailer's hours.
  void CopyReadings() {
    // Runs each time equipment is typed or picked, on a change too, and replaces readings entered
    // by hand. If the record cannot be read the hours stay as they were, and so does a unit's
    // odometer reading; a trailer's odometer is set to 0 either way.
    OpenTables open({&*Access::KVL03210, &*Access::KVL03310});
    if (TrailerOrder()) {
      EMAN.KVL09807 = 0;
      if (Fetch(KVL03310::PKID_REMOLQUE, {EMAN.KVL09806})) EMAN.KVL09821 = REM.KVL03328;
    } else if (Fetch(KVL03210::PKID_UNIDAD, {EMAN.KVL09806})) {
      EMAN.KVL09807 = UNI.KVL03238;
      EMAN.KVL09821 = UNI.KVL03239;
    }
  }

  void EquipmentChosen(bool typed) {
    // WrittenOff goes first, as its refusal must keep the readings from being copied. The second
    // test covers a key of 0, left by an emptied field or by a pick that gave nothing.
    if (!WrittenOff(typed) && EMAN.KVL09806 != 0) CopyReadings();
    ShowEquipment(s_);
    Win->Display();
  }

  // Update comes first so that what was typed in other fields is in the record before the window
  // is redrawn from it. ValidaClave gets 0 instead of the present key, and its answer replaces the
  // equipment even when it is 0.
  void EquipmentPicked() {
    Update();
    EMAN.KVL09806 = static_cast<ULONG>(ValidaClave(0, Catalog(), "", 0));
    EquipmentChosen(false);
  }

  void EquipmentTyped() {
    // An emptied field is not looked up; it goes on as 0, which blanks the equipment shown.
    if (EMAN.KVL09806 != 0) EMAN.KVL09806 = static_cast<ULONG>(ValidaClave(EMAN.KVL09806, Catalog(), "", 0));
    EquipmentChosen(true);
  }

  // The lines loaded take the order's number from the header.
  void AddLines(const std::vector<KVL09910>& lines) {
    for (const KVL09910& l : lines) {
      KVL09910 line = l;
      // Set on a copy, whatever number the loader left in the line: this field ties a task line to
      // its order.
      line.KVL09911 = EMAN.KVL09801;
      AddLine(0, &line);
    }
    ShowEquipment(s_);
    // With lines now present this disables the reception and plan buttons, so a second load cannot
    // be added on top of the first.
    Refresh();
    if (!Lines(0).empty()) Win->Set(kTasks, ui::Prop::Selected, std::int64_t{1});
    Win->Select(kTasks);
  }

  // The calendar puts the date straight into the record, so the check is called from here as well
  // as from the entry's own handler.
  void CalendarPressed() {
    AskFormDate(*this, EMAN.KVL09803);
    PromiseBefore();
  }
  // Drops the result: an early date is only told at this point, and the save is where it is
  // stopped.
  void PromiseTaken() { PromiseBefore(); }

  // The reception's button picks with the reception's own list, its lines
  // loaded into the order.
  void ReceptionPicked() {
    Update();
    OpenTables open({&*Access::KVL09920});
    // The picker hands back its choice in the reception's shared buffer. The buffer is saved
    // before the list opens and restored once the number has been copied out, so other users of
    // that record see no change.
    const RecordCopy kept = Access::KVL09920->SaveBuffer();
    Access::KVL09920->ClearBuffer();
    // The list opens with the order's present reception in the key. A cancelled pick keeps that
    // number, and LoadReception is then called with it.
    REU.KVL09921 = EMAN.KVL09822;
    if (CallWithRequest(Request::Select, ui::FindProcedure("SelectKVL09920")) == Response::Completed)
      EMAN.KVL09822 = REU.KVL09921;
    Access::KVL09920->RestoreBuffer(kept);
    std::vector<KVL09910> lines;
    if (LoadReception(EMAN.KVL09822, lines)) {
      // Brings the odometer field and the equipment shown into line with the order's record as the
      // load left it. It comes before AddLines, which ends by moving the focus to the task list.
      KindChanged(false);
      AddLines(lines);
    }
    Win->Display();
  }

  // Three outcomes: the two refusals named here are told and the plan is taken out, so that a
  // refused plan does not stay in the field as if it had been used; None adds the lines; any other
  // answer adds nothing and gives no message here.
  void LoadPlanLines() {
    std::vector<KVL09910> lines;
    const PlanRefusal why = LoadPlan(s_.plan, lines);
    if (why == PlanRefusal::OtherKind || why == PlanRefusal::NotAssociated) {
      ui::MESSAGE(PlanRefusalText(why), kNotice, ui::MessageIcon::Exclamation);
      s_.plan = 0;
      s_.planName = "";
      Win->Select(kPlan);
      Win->Display();
      return;
    }
    if (why == PlanRefusal::None) AddLines(lines);
  }

  // The plan typed: a missing one is picked.
  void PlanTyped() {
    // Emptying the field only clears the name; task lines are not touched.
    if (s_.plan == 0) {
      s_.planName = "";
      return;
    }
    OpenTables open({&*Access::KVL09400});
    if (Fetch(KVL09400::PKID_PLAN, {s_.plan})) {
      s_.planName = PMTO.KVL09402.View();
      LoadPlanLines();
      return;
    }
    // The number typed is still in s_.plan, so the list opens with it in the key.
    PlanPicked();
  }

  void PlanPicked() {
    Update();
    OpenTables open({&*Access::KVL09400});
    // Here the buffer is not restored, unlike in ReceptionPicked, because the number and name of
    // the chosen plan are read from it below. A cancelled pick clears both on the form, so an
    // unknown number that was typed does not stay either.
    Access::KVL09400->ClearBuffer();
    PMTO.KVL09401 = s_.plan;
    if (CallWithRequest(Request::Select, ui::FindProcedure("BrowseKVL09400")) != Response::Completed) {
      s_.plan = 0;
      s_.planName = "";
      Win->Select(kPlan);
      Win->Display();
      return;
    }
    s_.plan = PMTO.KVL09401;
    s_.planName = PMTO.KVL09402.View();
    LoadPlanLines();
  }

  // The totals and what the lines there are allow.
  void Refresh() {
    // Added up from the lines held by the form, not from the file, so unsaved edits count. Two
    // tasks with labour of 150.00 and 200.00 show 350.00; with no lines the totals are 0.
    Number labour, sale, parts;
    for (const Line& l : Lines(0)) {
      // The lines are raw record bytes, so the cast is right only while group 0 holds task records
      // and group 1 part records. A change in the order of the line tables has to be followed
      // here.
      const auto* line = static_cast<const KVL09910*>(l.record.data());
      labour = labour + Number(line->KVL09916);
      sale = sale + Number(line->KVL09918);
    }
    for (const Line& l : Lines(1)) parts = parts + Number(static_cast<const KVL09900*>(l.record.data())->KVL09906);
    (void)s_.labour.Assign(labour);
    (void)s_.sale.Assign(sale);
    (void)s_.parts.Assign(parts);
    if (Request != Request::View) {
      // A reception or a plan fills an order with no lines only.
      const bool none = Lines(0).empty();
      // Worked out at every refresh, so deleting the last task line enables these three again.
      for (ui::ControlId c : {kReceptionButton, kPlan, kPlanButton}) Win->Set(c, ui::Prop::Disable, !none);
    }
    Win->Display();
  }

  void AskToPrint() {
    // No is the default button, so only a deliberate Yes prints. By now the order is saved, and
    // neither answer changes what TakeCompleted returns.
    if (ui::MESSAGE("¿ Desea imprimir la orden de mantenimiento ?", "CONFIRMACION", ui::MessageIcon::Question,
                    ui::button::Yes | ui::button::No, ui::button::No) != ui::button::Yes)
      return;
    OrderShown shown;
    shown.economic = text::Clipped(s_.economic.View());
    shown.driver = text::Clipped(s_.driver.View());
    shown.supervisor = s_.supervisor;
    {
      // The supplier is read by both parts of its key, because the buffer need not still hold this
      // order's supplier after the save. Without a supplier, or if the read fails, the printed
      // name stays empty.
      OpenTables open({&*Access::KVL00400});
      if (HasSupplier() && Fetch(KVL00400::PKID_PROVEEDOR, {EMAN.KVL09809, EMAN.KVL09809A}))
        shown.supplierName = text::Clipped(PRO.KVL00402.View());
    }
    OrderPrint queue;
    FillOrderPrint(queue, shown);
    // ImprimeOrdenMtto takes no arguments and gets its lines through this object. It needs a name,
    // since a temporary would be gone before the print began, and it stands after the queue so
    // that it is destroyed first.
    OrderPrintInUse inUse(queue);
    ImprimeOrdenMtto();
  }

  Shown& s_;
};

// The promised date of a line: not 0.
class PromisedCell : public EditEntryClass {
 public:
  PromisedCell(ui::ControlId control, int field) : EditEntryClass(control, ui::Bind(TMAN.KVL09914), field, "@d06b") {}
  // The base Take runs first, as it brings the typed value into the record that is tested next.
  // The comparison with the order's operation date is not made here but in the checks given to the
  // task cell.
  bool Take(ui::Window& w) override {
    if (!EditEntryClass::Take(w)) return false;
    if (TMAN.KVL09914 != 0) return true;
    ui::BEEP();
    return false;
  }
  // Leaving the cell passes the same test, so an empty date cannot be skipped by moving on.
  bool Leave(ui::Window& w) override { return Take(w); }
};

// Builds the whole window from references to the order's record, to Shown and to the form's
// handlers, so it is called once for each opening. A view gets the sale column and a second tab;
// the other requests get neither.
ui::WindowModel OrderWindow(FormFields& f, Shown& s, bool view) {
  using F = OrderForm;
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  using ui::Align;
  // A column of width 0 is not shown.
  const auto col = [](const char* header, int width, const char* picture, Align a = Align::Left) {
    ui::Column c = d::Col(header, width, picture, a);
    c.hidden = width == 0;
    return c;
  };
  // These thirteen columns are matched by position with the thirteen AddLineColumn calls in
  // UpdateKVL09800, hidden ones included. Index 7, the sale, is the eighth call, for KVL09918.
  // Add, move or drop a column in both places together.
  std::vector<ui::Column> tasks = {col("Orden de Mantenimiento", 0, "n_9", Align::Right),
                                   col("Tarea", 24, "n_3", Align::Right),
                                   col("", 150, "s80"),
                                   col("F.Promesa", 48, "d06B", Align::Right),
                                   col("Mano de Obra", 0, "n-14.2", Align::Right),
                                   col("Costo de Mantenimiento Externo", 0, "n-14.2", Align::Right),
                                   col("Mano de Obra", 56, "n-14.2b", Align::Right),
                                   col("Venta", view ? 56 : 0, "n-14.2", Align::Right),
                                   col("Hrs.", 24, "n_3b", Align::Right),
                                   col("Colaborador", 20, "n_3b", Align::Right),
                                   col("", 100, "s30"),
                                   col("Colaborador", 0, "n_3", Align::Right),
                                   col("Observaciones", 0, "s255")};
  // Indexes into the list above, so they move with it: each pair puts a number and its description
  // under one heading.
  tasks[1].group = tasks[2].group = "Tarea";
  tasks[9].group = tasks[10].group = "Colaborador";
  // The pictures given here are given again to ShowPartLines in UpdateKVL09800; keep the two
  // alike.
  std::vector<ui::Column> parts = PartListColumns(PartColumns{"n_3", "n_9", "n_3", "A.A."});
  // The cells used to edit a task line in place. They start hidden and share their numbers with
  // the editor objects made in UpdateKVL09800, so a number changed on one side must change on the
  // other.
  std::vector<ui::Control> editors = {d::Hidden(d::Entry(kEdTask, "", "@n_3"), "?EdTarea"),
                                      d::Hidden(d::Button(kEdTask + 50, "..."), "?EdTareaBoton"),
                                      d::Hidden(d::Entry(kEdPromised, "", "@d06b"), "?EdPromesa"),
                                      d::Hidden(d::Entry(kEdLabour, "", "@n-14.2"), "?EdManoObra"),
                                      d::Hidden(d::Entry(kEdHours, "", "@n_3"), "?EdHoras"),
                                      d::Hidden(d::Entry(kEdMechanic, "", "@n_3"), "?EdColaborador"),
                                      d::Hidden(d::Button(kEdMechanic + 50, "..."), "?EdColaboradorBoton")};
  std::vector<ui::Control> lines = {d::Sized(d::Named(d::List(kTasks, tasks), "?Tareas"), 0, 70),
                                    d::Named(d::Button(kInsert, "&Agrega"), "?Tareas:Agrega"),
                                    d::Named(d::Button(kChange, "&Modifica"), "?Tareas:Modifica"),
                                    d::Named(d::Button(kDelete, "&Elimina"), "?Tareas:Elimina")};
  lines.insert(lines.end(), editors.begin(), editors.end());

  std::vector<ui::Control> notes = Controls({f.Text(kNotes, EMAN.KVL09820).Tip("Observaciones")});
  notes.front() = d::Sized(notes.front(), 220, 50);
  // Equipment has handlers of its own instead of a LookUp, because its catalog depends on the
  // kind. The kind list passes true to KindChanged, so a change by the user checks the equipment
  // again. The two supplier entries edit the two parts of one key, and Init leaves only one of
  // them in sight. The reception's button runs ReceptionPicked, since its pick also loads lines.
  const std::vector<ui::Control> general = Controls({
      d::Sized(
          f.Group(
              "",
              {prompt("Orden de Mantenimiento:"),
               f.Entry(kOrder, EMAN.KVL09801, "@n_9").ReadOnly().NoHistory(),
               prompt("Fecha de Operación"),
               f.Entry(kOperation, EMAN.KVL09802, "@d06b").Tip("Fecha de Operación"),
               prompt("Fecha de Promesa:"),
               f.Entry(kPromised, EMAN.KVL09803, "@d06b").Tip("Fecha de Promesa").Accepted(Calls(&F::PromiseTaken)),
               f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), Calls(&F::CalendarPressed)),
               prompt("Tipo de Equipo:"),
               f.DropList(kKind, fleet::KindShownAsNoun(FieldVar(EMAN.KVL09805)), {Noun(1), Noun(2)})
                   .Tip("Tipo de Equipo")
                   .NoHistory()
                   .Accepted(Calls(&F::KindChanged, true)),
               prompt("Equipo:"),
               f.Entry(kEquipment, EMAN.KVL09806, "@n_6").Tip("Equipo").Required().Accepted(Calls(&F::EquipmentTyped)),
               f.Accepted(d::Finder(kEquipmentButton, "?BuscaEquipo", "Busca Equipo"), Calls(&F::EquipmentPicked)),
               f.String(kEconomic, s.economic, "@s10").Use("LOC:TXTUNIDAD"),
               prompt("Placas:"),
               f.String(kPlates, s.plates, "@s7").Use("LOC:PLACAS"),
               prompt("Marca:"),
               f.String(kMake, s.make, "@s30").Use("LOC:MARCA"),
               prompt("Modelo:"),
               f.String(kModel, s.model, "@s20").Use("LOC:TIPO"),
               prompt("T. de Motor:"),
               f.String(kEngine, s.engine, "@s20").Use("LOC:MOTOR"),
               d::Prompt(kDriverPrompt, "Operador:"),
               f.String(kDriver, s.driver, "@s40").Use("LOC:OPERADOR"),
               prompt("Kilometraje:"),
               f.Entry(kKilometres, EMAN.KVL09807, "@n13").Tip("Kilometraje"),
               prompt("Lectura en Horas:"),
               f.Entry(kHours, EMAN.KVL09821, "@n13").Tip("Lectura en Horas de Servicio")}),
          290),
      d::Sized(f.Group("", {prompt("Recepción:"),
                            f.Entry(kReception, EMAN.KVL09822, "@n_6")
                                .Tip("Folio de la Recepción")
                                .LookUp(Access::KVL09920, KVL09920::PKRECEPCION, "SelectKVL09920")
                                .Button("Busca Recepción de Unidad", "?BuscaRecepcion", kReceptionButton)
                                .OwnPicker(Calls(&F::ReceptionPicked)),
                            prompt("Colaborador:"),
                            f.Entry(kCollaborator, EMAN.KVL09808, "@n_3")
                                .Tip("Colaborador")
                                .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
                                .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
                                .Shown("@s30", "", kCollaboratorName),
                            prompt("Proveedor:"),
                            f.Entry(kSupplier, EMAN.KVL09809, "@n_6")
                                .Tip("Proveedor")
                                .LookUp(Access::KVL00400, KVL00400::PKID_PROVEEDOR, "BrowseKVL00400", PRO.KVL00402)
                                .Keys({EMAN.KVL09809, EMAN.KVL09809A})
                                .WhenCancelled(WhenCancelled::ClearAndRefuse)
                                .Button("Busca Proveedor", "?BuscaProveedor", kSupplierButton)
                                .Shown("@s50", "", kSupplierName),
                            f.Entry(kSupplierKey, EMAN.KVL09809A, "@s6")
                                .Tip("Proveedor")
                                .Upper()
                                .LookUp(Access::KVL00400, KVL00400::AKALFA, "BrowseKVL00400", PRO.KVL00402)
                                .Button("Busca Proveedor", "?BuscaProveedorAlfa", kSupplierKeyButton)
                                .Shown("@s50", "", kSupplierKeyName),
                            prompt("Plan de Mantenimiento:"),
                            f.Entry(kPlan, s.plan, "@n_3")
                                .Tip("Plan de Mantenimiento")
                                .Use("LOC:PLANMTTO")
                                .Accepted(Calls(&F::PlanTyped)),
                            f.Accepted(d::Finder(kPlanButton, "?BuscaPlan", "Busca Plan de Mantenimiento"),
                                       Calls(&F::PlanPicked)),
                            f.String(kPlanName, s.planName, "@s50").Use("LOC:TXTPLANMTTO"), prompt("Observaciones:"),
                            notes}),
               300),
  });
  // Only a view shows what the closing and the documents wrote.
  std::vector<ui::Control> tabs = {d::Tab(kGeneralTab, "&1) Datos Generales", general)};
  if (view)
    tabs.push_back(d::Tab(kDeliveryTab, "&2) Datos de Entrega", Controls({
      prompt("Fecha de Entrega:"), f.Entry(kDelivery, EMAN.KVL09804, "@d06b").ReadOnly().NoHistory(),
      prompt("Documento:"), f.Entry(kSeries, EMAN.KVL09810, "@s4").ReadOnly().NoHistory(),
      f.Entry(kFolio, EMAN.KVL09811, "@n_6").ReadOnly().NoHistory(),
      prompt("Fecha de Operación:"), f.Entry(kDocDate, EMAN.KVL09812, "@d06b").ReadOnly().NoHistory(),
      prompt("Fecha de Vencimiento:"), f.Entry(kDueDate, EMAN.KVL09813, "@d06b").ReadOnly().NoHistory(),
      prompt("Costo TOTAL:"), f.Entry(kAmount, EMAN.KVL09814, "@n-14.2").ReadOnly().NoHistory(),
      prompt("Crédito a Proveedores:"), f.Entry(kCredit, EMAN.KVL09817, "@n_3").ReadOnly().NoHistory(),
      prompt("Cargo a Proveedores:"), f.Entry(kCharge, EMAN.KVL09818, "@n_3").ReadOnly().NoHistory(),
      f.Check(kCancelled, "¿ Orden Cancelada ?", EMAN.KVL09819).ReadOnly().NoHistory(),
      prompt("Documento de Venta:"), f.Entry(kSaleSeries, EMAN.KVL09823, "@s4").ReadOnly().NoHistory(),
      f.Entry(kSaleFolio, EMAN.KVL09824, "@n_6").ReadOnly().NoHistory()})));

  ui::WindowModel m;
  m.title = "Form KVL09800";
  m.controls = {d::Sheet(kSheet, std::move(tabs))};
  // The task list, its buttons and its editors go on the window itself and not on a tab, so they
  // stay in view whichever tab is open.
  for (ui::Control& c : lines) m.controls.push_back(std::move(c));
  const std::vector<ui::Control> totals = Controls({
      d::Named(d::List(kPartsList, parts), "?Refacciones"),
      prompt("Costo de Mano de Obra:"), f.String(kLabour, s.labour, "@n-14.2").Use("LOC:MOBRA"),
      prompt("Importe Total:"), f.String(kSale, s.sale, "@n-14.2").Use("LOC:VENTA"),
      prompt("Costo de Refacciones:"), f.String(kParts, s.parts, "@n-14.2").Use("LOC:REFACCIONES")});
  for (const ui::Control& c : totals) m.controls.push_back(c);
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

}  // namespace

}  // namespace kvl::workorders

namespace kvl {

// Opens the tables, builds the window, ties the form to it, describes the line lists and only then
// runs. The form and the editors hold references to one another's data, so all of them are locals
// that last until the run ends.
void UpdateKVL09800() {
  using namespace workorders;
  std::vector<FileManager*> tables = OrderLineTables();
  // Besides: receptions with their tasks, plan tasks and the settings.
  for (AccessRef t : {Access::KVL09920, Access::KVL09930, Access::KVL09130, Access::KVL09000}) tables.push_back(&*t);
  OpenTables open(tables);
  Shown shown;
  FormFields fields(kUnnamed);
  // Whether this is a view is settled here, when the window is built, and is not looked at again
  // for its layout.
  ui::Window window(OrderWindow(fields, shown, GLOBALREQUEST == Request::View));
  OrderForm form(shown);
  catalog::StartForm(form, fields, window, {"UpdateKVL09800", "Orden de Mantenimiento", kOk, kCancel});
  form.FirstField = kOperation;

  FileManager& lines = form.LineFile(0);
  const auto field = [&lines](storage::FieldName label) { return lines.FieldNumber(label); };
  using T = KVL09910::F;
  form.SetLinesList(0, kTasks);
  // Columns take the field number less 1, while the editors below take it as it is. Mixing the two
  // would show or edit the neighbouring field.
  form.AddLineColumn(0, field(T::KVL09911) - 1, "n_9");
  form.AddLineColumn(0, field(T::KVL09912) - 1, "n_3");
  form.AddLineColumn(0, TaskDescription());
  form.AddLineColumn(0, field(T::KVL09914) - 1, "d06b");
  // This column and the next are read from the task's catalog record, found by the line's task
  // number. They are the two costs from which the task cell takes its default.
  form.AddLineColumn(0, catalog::LineShows(Access::KVL09910, Access::KVL09100, &KVL09100::PKID_TAREA,
                                           {{T::KVL09912, KVL09100::F::KVL09101}}, KVL09100::F::KVL09109));
  form.AddLineColumn(0, catalog::LineShows(Access::KVL09910, Access::KVL09100, &KVL09100::PKID_TAREA,
                                           {{T::KVL09912, KVL09100::F::KVL09101}}, KVL09100::F::KVL09121));
  form.AddLineColumn(0, field(T::KVL09916) - 1, "n-14.2b");
  form.AddLineColumn(0, field(T::KVL09918) - 1, "n-14.2");
  form.AddLineColumn(0, field(T::KVL09917) - 1, "n_3b");
  form.AddLineColumn(0, field(T::KVL09913) - 1, "n_3b");
  form.AddLineColumn(0, MechanicName());
  form.AddLineColumn(0, field(T::KVL09921) - 1, "n_3");
  form.AddLineColumn(0, field(T::KVL09922) - 1, "s255");
  form.SetLineButtons(0, kInsert, kChange, kDelete);

  // The task's hours and cost are the line's defaults; a promised date
  // before the order's operation date is refused.
  TaskCell task(
      kEdTask, field(T::KVL09912),
      [] {
        // Only zeros are filled, so hours or a cost already entered are kept. For a task with 3
        // hours, own cost 200 and external cost 350, an empty line gets 3 and 350 when the order
        // has a supplier, 3 and 200 when it has none; a line already at 180 stays at 180. The last
        // callback zeroes the hours, so the next run of this one takes them from the task again.
        if (TMAN.KVL09917 == 0) TMAN.KVL09917 = TMTO.KVL09108;
        if (TMAN.KVL09916.IsZero()) TMAN.KVL09916 = HasSupplier() ? TMTO.KVL09121 : TMTO.KVL09109;
      },
      [] {
        // A date of 0 passes here because PromisedCell is what refuses it.
        if (TMAN.KVL09914 == 0 || TMAN.KVL09914 >= EMAN.KVL09802) return true;
        ui::MESSAGE("La fecha de promesa no puede ser menor a la fecha de operación ...", "A V I S O",
                    ui::MessageIcon::Exclamation);
        // The refused date gives way to the order's own promise. With operation 80000 and an order
        // promise of 80005, a line date of 79990 is told and becomes 80005.
        TMAN.KVL09914 = EMAN.KVL09803;
        return false;
      },
      [] { TMAN.KVL09917 = 0; });
  task.LookUpButton = kEdTask + 50;
  // A new line starts with the order's promised date.
  task.Opening = [](ui::Window&) {
    // Tested for 0 so that opening an existing line keeps the date it has.
    if (TMAN.KVL09914 == 0) TMAN.KVL09914 = EMAN.KVL09803;
    return true;
  };
  PromisedCell promised(kEdPromised, field(T::KVL09914));
  EditEntryClass labour(kEdLabour, ui::Bind(TMAN.KVL09916), field(T::KVL09916), "@n-14.2");
  EditEntryClass hours(kEdHours, ui::Bind(TMAN.KVL09917), field(T::KVL09917), "@n_3");
  MechanicCell mechanic(kEdMechanic, field(T::KVL09913), kEdMechanic + 50);
  // The sale amount has no editor, so it cannot be changed in place. The form is given the objects
  // themselves, so they must live until RunHighlighted returns.
  for (EditClass* e : std::initializer_list<EditClass*>{&task, &promised, &labour, &hours, &mechanic})
    form.AddLineEditor(0, *e);

  // Group 1, the parts, gets no editors and no buttons here, so the list is for reading only.
  ShowPartLines(form, 1, kPartsList, PartColumns{"n_3", "n_9", "n_3", "A.A."});
  // Comes last because the columns, editors and buttons must all be in place before the window
  // starts taking events.
  catalog::RunHighlighted(form);
}

namespace {
// Enters the procedure under its name while the program's static objects are being set up, before
// any window runs.
ui::ProcedureRegistration registerForm("UpdateKVL09800", UpdateKVL09800);
}  // namespace

}  // namespace kvl
