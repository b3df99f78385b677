/*
 * Runs the form for one unit reception and, after a new one is saved, prints its service order.
 * UpdateKVL09920 opens the tables, builds the window, ties the line list and its editors to
 * ReceptionForm and runs it. Init presets a new reception and adds the plan's tasks as lines; the
 * plates, unit and calendar handlers then change the reception record in REU. The vehicle shown
 * sits in the thread's ReceptionPrint() values, which the window displays, the handlers fill and
 * PrintNewReception prints, so they must survive from entry to printing.
 */
#include "maintenance/receptions/reception_form.h"

#include <initializer_list>
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "data/frame/globals.h"
#include "maintenance/receptions/quick_entry.h"
#include "maintenance/receptions/reception_print.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"

namespace kvl::receptions {

// Built once, on the first call. KVL09930 is the single entry in lines, which is why
// UpdateKVL09920 addresses the line table, its list, columns, buttons and editors with index 0.
const DocumentTables& ReceptionTables() {
  static const DocumentTables t = [] {
    DocumentTables d{Relate::KVL09920};
    d.lines = {LineTable{Relate::KVL09930, &KVL09930::FKID_RECEPCION}};
    // The work order tables the reception's relations name.
    d.further = {Access::KVL09800, Access::KVL09900, Access::KVL09910};
    return d;
  }();
  return t;
}

// Reads the first record of KVL09000 from a cleared buffer. If Set or TryNext is not Benign the
// result keeps its defaults, plan 0 and receiver 0: PlanLines then gives no lines and
// PrintNewReception prints no service order.
ReceptionSettings ReadReceptionSettings() {
  FileManager& settings = *Access::KVL09000;
  OpenTables open({&settings});
  // The caller may hold a record in this buffer, so it is put back at the end; both settings are
  // copied into read before that.
  const RecordCopy kept = settings.SaveBuffer();
  settings.ClearBuffer();
  ReceptionSettings read;
  if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) read = {MCTRL.KVL09007, MCTRL.KVL09008};
  settings.RestoreBuffer(kept);
  return read;
}

// Gathers the task ids first and fetches the tasks once that read is over. The lines take their
// folio from REU.KVL09921, so the reception's number must already be in the buffer; Init calls
// this after DocumentForm::Init. A plan listing tasks 4, 9 and 4, with 9 not on file, gives two
// lines, both for task 4.
std::vector<KVL09930> PlanLines(ULONG plan) {
  std::vector<KVL09930> lines;
  if (plan == 0) return lines;
  OpenTables open({Access::KVL09410, Access::KVL09100});
  std::vector<ULONG> tasks;
  ReadEqual(*Access::KVL09410, KVL09410::FKID_PLAN, 1, [plan] { TPMTO.KVL09422 = plan; }, [&] {
    tasks.push_back(TPMTO.KVL09423);
    return true;
  });
  for (ULONG task : tasks) {
    if (!Fetch(KVL09100::PKID_TAREA, {task})) continue;
    KVL09930 line{};
    line.KVL09931 = REU.KVL09921;
    line.KVL09932 = task;
    // These lines are added without being opened in the editor, so the NO that TaskEditor puts in
    // blank fields has to be set here too.
    line.KVL09933 = "NO";
    line.KVL09934 = "NO";
    lines.push_back(line);
  }
  return lines;
}

// Fills the reception's own values from REU. Plates, vehicle, partner and client are not set here:
// they print as the form's handlers left them in the shared values.
void PrintNewReception(ULONG plan) {
  ServiceOrder& order = ReceptionPrint();
  ReceptionValues& v = order.values;
  v.FOLIO = static_cast<LONG>(REU.KVL09921);
  v.FECHA = static_cast<LONG>(REU.KVL09922);
  v.HORA = static_cast<LONG>(REU.KVL09923);
  v.FECHAP = static_cast<LONG>(REU.KVL09928);
  v.HORAP = static_cast<LONG>(REU.KVL09929);
  v.KM = static_cast<LONG>(REU.KVL09926);
  v.PRESUPUESTO = REU.KVL09927;
  // Clipped again after the cut, because position 255 can fall right after a blank inside the
  // text.
  v.SERVICIO = text::Clipped(text::Truncate(text::Clipped(REU.KVL09930.View()), 255));
  v.COMENTARIOS = text::Clipped(text::Truncate(text::Clipped(REU.KVL09931.View()), 255));
  {
    OpenTables open({Access::KVL01600});
    // The receiver's Fetch overwrites the collaborator buffer, so its record is kept and put back.
    // A receiver of 0, or one not on file, prints as kNoReceiver.
    const RecordCopy kept = Access::KVL01600->SaveBuffer();
    v.RECIBE = REU.KVL09924 != 0 && Fetch(KVL01600::PKID_COLABORADOR, {REU.KVL09924})
                   ? text::Clipped(text::Truncate(COL.KVL01602.View(), 30))
                   : std::string(kNoReceiver);
    Access::KVL01600->RestoreBuffer(kept);
  }
  FillCompany(v);
  FillChecklist(plan, order.QFORMATO);
  // For plan 0 FillChecklist leaves the queue empty and nothing prints. A plan with none of its
  // tasks on file still gets blank rows, so its order does print.
  if (order.QFORMATO.Records() != 0) FormatoRecepUnidad();
}

namespace {

namespace d = ui::declare;

// The window, the form and the line editors find controls by these numbers, so they must stay
// distinct. The first run goes from kFolio at 100 to kParts at 124, well short of kSheet at 170; a
// new field added there shifts the ones after it. kUnnamed is handed to FormFields and must stay
// above the named ids, which end at 214.
enum : ui::ControlId {
  kOk = 1, kCancel = 2,
  kFolio = 100, kPlates, kUnitButton, kReceiver, kReceiverButton, kReceiverName, kKilometres, kBudget, kPromised,
  kCalendar, kPromisedTime, kServices, kComments, kDate, kTime, kMake, kModel, kYear, kPartner, kClient,
  kDiagnoser, kDiagnoserButton, kDiagnoserName, kDiagnosis, kParts,
  kSheet = 170, kGeneralTab, kDiagnosisTab, kReceptionGroup, kVehicleGroup,
  kLines = 200, kInsert, kChange, kDelete,
  kEdTask = 210, kEdTaskButton, kEdReviewed, kEdRequired, kEdBudget,
  kUnnamed = 400,
};

// Joins the saved document (REU and its lines, handled by DocumentForm) with the vehicle values,
// which are not part of the reception record: the record keeps just the unit's id in REU.KVL09925,
// and the rest is looked up again when a reception is opened.
class ReceptionForm : public DocumentForm {
 public:
  ReceptionForm() : DocumentForm(ReceptionTables()), v_(ReceptionPrint().values) {
    AsksForLines = true;
    SavingText = "Saving...";
  }

  int Init() override {
    settings_ = ReadReceptionSettings();
    // GLOBALREQUEST is tested here because the presets go into REU before DocumentForm::Init runs;
    // the code after that call tests the form's own Request.
    if (GLOBALREQUEST == Request::Insert) {
      REU.KVL09922 = REU.KVL09928 = static_cast<ULONG>(GLO.KVLFECHA);
      REU.KVL09923 = static_cast<ULONG>(Clock());
      REU.KVL09924 = settings_.receiver;
    }
    const int level = DocumentForm::Init();
    // A failed or dead form returns before Win is used.
    if (level != Level::Benign || Dead) return level;
    Win->SetTitle(Request == Request::Insert   ? "Agrega Recepción"
                  : Request == Request::Change ? "Modifica Recepción"
                                               : "Consulta Recepción");
    if (Request == Request::Insert) {
      // The shared values may still hold the vehicle of the reception entered before. ClearVehicle
      // leaves the plates alone, so they are emptied separately.
      ClearVehicle(v_);
      v_.PLACAS.clear();
      for (const KVL09930& line : PlanLines(settings_.plan)) AddLine(&line);
      LinesAsOpened();
      if (!Lines().empty()) Win->Set(kLines, ui::Prop::Selected, std::int64_t{1});
    } else {
      OpenTables open({Access::KVL03210});
      // The vehicle is rebuilt from the unit's id. With id 0, or a unit no longer on file, the
      // form opens with the vehicle and plates blank rather than with stale ones.
      if (REU.KVL09925 != 0 && Fetch(KVL03210::PKID_UNIDAD, {REU.KVL09925})) {
        FillVehicleFromUnit(v_);
      } else {
        ClearVehicle(v_);
        v_.PLACAS.clear();
      }
    }
    if (Request == Request::View)
      for (ui::ControlId c : {kPlates, kReceiver, kKilometres, kBudget, kPromised, kPromisedTime, kDate, kTime,
                              kDiagnoser})
        Win->Set(c, ui::Prop::ReadOnly, true);
    if (Request == Request::View)
      for (ui::ControlId c : {kUnitButton, kReceiverButton, kCalendar, kDiagnoserButton, kInsert, kChange, kDelete})
        Win->Disable(c);
    Win->Display();
    Win->Select(kPlates);
    return Level::Benign;
  }

  // Plates typed: the unit with them, else (or when its partner is not on
  // file) the quick entry; its unit then becomes the reception's.
  void PlatesTaken() {
    // Blank plates change nothing, so the unit already set in REU.KVL09925 stays.
    if (text::Clipped(v_.PLACAS).empty()) return;
    bool register_ = true;
    {
      // The block ends before AgregaArchivo is called, so this OpenTables is already gone when the
      // quick entry runs.
      OpenTables open({Access::KVL03210});
      if (Fetch(KVL03210::AKPLACAS, {text::Clipped(v_.PLACAS)})) {
        REU.KVL09925 = UNI.KVL03211;
        // A unit on file is taken at once, even if its partner is missing; false from
        // FillVehicleFromUnit then still sends the user to the quick entry, with the unit's data
        // filled in.
        register_ = !FillVehicleFromUnit(v_);
      } else {
        const std::string plates = v_.PLACAS;
        ClearVehicle(v_);
        v_.PLACAS = plates;
      }
    }
    if (register_) {
      AgregaArchivo();
      // For unknown plates ClearVehicle has set IDUNI to 0, so another value here means a unit was
      // put there while the quick entry ran. With 0 the record's unit is not overwritten.
      if (v_.IDUNI != 0) REU.KVL09925 = static_cast<ULONG>(v_.IDUNI);
    }
    Win->Display();
  }

  // A picked unit is accepted even when its partner is missing, since the result of
  // FillVehicleFromUnit is not tested; TakeCompleted runs PlatesTaken later and catches that case.
  // Leaving the picker without a choice drops the current unit and returns to the plates.
  void UnitPicked() {
    Update();
    OpenTables open({Access::KVL03210});
    if (OpenPicker("BrowseKVL03210")) {
      REU.KVL09925 = UNI.KVL03211;
      FillVehicleFromUnit(v_);
    } else {
      REU.KVL09925 = 0;
      v_.PLACAS.clear();
      ClearVehicle(v_);
      Win->Select(kPlates);
    }
    Win->Display();
  }

  void CalendarPressed() {
    // AskFormDate works on a copy, so the promised date changes only when it returns true.
    ULONG promised = REU.KVL09928;
    if (AskFormDate(*this, promised)) REU.KVL09928 = promised;
    Win->Display();
  }

  int TakeCompleted() override {
    // Kept before the base call, so the test for printing rests on the request that was completed
    // and not on what the form holds afterwards.
    const BYTE request = Request;
    if (request != Request::View) {
      Update();
      // The plates are taken again: plates no unit has, or a unit whose
      // partner is missing, open the quick entry once more.
      PlatesTaken();
    }
    const int level = DocumentForm::TakeCompleted();
    // Prints after a completed insert alone; changed receptions and failed saves print nothing.
    // The plan is the one read in Init, so lines and checklist come from the same plan even if the
    // settings change meanwhile.
    if (Response == Response::Completed && request == Request::Insert) PrintNewReception(settings_.plan);
    return level;
  }

 private:
  // Refers to the same thread-local values the window's controls were built on in UpdateKVL09920.
  ReceptionValues& v_;
  ReceptionSettings settings_;
};

ui::WindowModel ReceptionWindow(FormFields& f, ReceptionValues& v) {
  const auto prompt = [&f](const char* text) { return f.Prompt(text); };
  using ui::Align;
  // A width of 0 hides the column but keeps its place, so the folio still counts as the first one.
  const auto col = [](const char* header, int width, const char* picture, Align a = Align::Left) {
    ui::Column c = d::Col(header, width, picture, a);
    c.hidden = width == 0;
    return c;
  };
  // The order must match the AddLineColumn calls in UpdateKVL09920: folio, task, description, the
  // two SI/NO marks, budget.
  std::vector<ui::Column> columns = {col("Folio de la Recepción", 0, "n_6", Align::Right),
                                     col("Tarea", 24, "n_3", Align::Right),
                                     col("Descripción", 200, "s80"),
                                     col("¿ Rv ?", 28, "s2", Align::Centre),
                                     col("¿ Rq ?", 28, "s2", Align::Centre),
                                     col("Presupuesto", 60, "n-14.2", Align::Right)};
  // The kEd controls start hidden; the line editors made in UpdateKVL09920 use them by id.
  std::vector<ui::Control> lines = {d::Sized(d::Named(d::List(kLines, columns), "?Tareas"), 0, 80),
                                    d::Named(d::Button(kInsert, "&Agrega"), "?Tareas:Agrega"),
                                    d::Named(d::Button(kChange, "&Modifica"), "?Tareas:Modifica"),
                                    d::Named(d::Button(kDelete, "&Elimina"), "?Tareas:Elimina"),
                                    d::Hidden(d::Entry(kEdTask, "", "@n_3"), "?EdTarea"),
                                    d::Hidden(d::Button(kEdTaskButton, "..."), "?EdTareaBoton"),
                                    d::Hidden(d::DropList(kEdReviewed, "", {"SI", "NO"}), "?EdRevisado"),
                                    d::Hidden(d::DropList(kEdRequired, "", {"SI", "NO"}), "?EdRequerido"),
                                    d::Hidden(d::Entry(kEdBudget, "", "@n-14.2"), "?EdPresupuesto")};
  const auto text = [&f](ui::ControlId id, auto& field, const char* tip) {
    std::vector<ui::Control> c = Controls({f.Text(id, field).Tip(tip).NoHistory()});
    c.front() = d::Sized(c.front(), 440, 24);
    return c;
  };
  // The unit and who receives it beside the promise, the texts across, the
  // reception's date beside the unit's data: the form stands whole in a
  // small screen's frame.
  std::vector<ui::Control> general = {
      d::Sized(f.Group("", {
          prompt("Folio:"), f.Entry(kFolio, REU.KVL09921, "@n_6").ReadOnly().NoHistory(),
          prompt("Placas:"),
          f.Entry(kPlates, v.PLACAS, "@s7").Tip("Placas").Use("MOD:PLACAS").Upper()
              .Accepted(Calls(&ReceptionForm::PlatesTaken)),
          f.Accepted(d::Finder(kUnitButton, "?BuscaUnidad", "Busca Unidad"), Calls(&ReceptionForm::UnitPicked)),
          prompt("Colaborador:"),
          f.Entry(kReceiver, REU.KVL09924, "@n_3")
              .Tip("Colaborador")
              .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
              .Button("Busca Colaborador", "?BuscaColaborador", kReceiverButton)
              .Shown("@s30", "", kReceiverName),
          prompt("Kilometraje:"), f.Entry(kKilometres, REU.KVL09926, "@n13").Tip("Kilometraje")}), 260),
      d::Sized(f.Group("", {
          prompt("Presupuesto:"), f.Entry(kBudget, REU.KVL09927, "@n-14.2").Tip("Precio"),
          prompt("Fecha Promesa:"), f.Entry(kPromised, REU.KVL09928, "@d5").Tip("Fecha Promesa"),
          f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), Calls(&ReceptionForm::CalendarPressed)),
          prompt("Hora Promesa:"), f.Entry(kPromisedTime, REU.KVL09929, "@T1").Tip("Hora Promesa")}), 180),
  };
  for (const char* p : {"Servicios:"}) general.push_back(prompt(p));
  for (ui::Control& c : text(kServices, REU.KVL09930, "Servicios")) general.push_back(std::move(c));
  general.push_back(prompt("Comentarios:"));
  for (ui::Control& c : text(kComments, REU.KVL09931, "Comentarios")) general.push_back(std::move(c));
  general.push_back(d::Sized(f.Group("Recepción de Unidad", {
      f.Entry(kDate, REU.KVL09922, "@d05b").Tip("Fecha de Operación"),
      f.Entry(kTime, REU.KVL09923, "@T1").Tip("Hora de Recepción")}), 100));
  general.push_back(d::Sized(f.Group("", {
      prompt("Marca:"), f.String(kMake, v.MARCA, "@s30").Use("MOD:MARCA"),
      prompt("Tipo:"), f.String(kModel, v.TIPO, "@s20").Use("MOD:TIPO"),
      prompt("Modelo:"), f.String(kYear, v.MODELO, "@n04b").Use("MOD:MODELO"),
      prompt("Socio:"), f.String(kPartner, v.SNOM, "@s50").Use("MOD:SNOM"),
      prompt("Cliente:"), f.String(kClient, v.NOMBRE, "@s50").Use("MOD:NOMBRE")}), 340));

  // The diagnoser is looked up through Access::KVL01610 and ACOL, the receiver through
  // Access::KVL01600 and COL. With separate buffers, one lookup does not replace the other's name.
  std::vector<ui::Control> diagnosis = Controls({
      prompt("Colaborador:"),
      f.Entry(kDiagnoser, REU.KVL09934, "@n_3")
          .Tip("Colaborador que Diagnostica")
          .LookUp(Access::KVL01610, KVL01600::PKID_COLABORADOR, "BrowseKVL01610", ACOL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaboradorDiag", kDiagnoserButton)
          .Shown("@s20", "", kDiagnoserName)});
  diagnosis.push_back(prompt("Diagnóstico:"));
  for (ui::Control& c : text(kDiagnosis, REU.KVL09932, "Diagnóstico")) diagnosis.push_back(std::move(c));
  diagnosis.push_back(prompt("Refacciones:"));
  for (ui::Control& c : text(kParts, REU.KVL09933, "Refacciones")) diagnosis.push_back(std::move(c));

  ui::WindowModel m;
  m.title = "Form KVL09920";
  // As wide as the tasks' columns, which show whole as a line is edited.
  m.at = {0, 0, 560, 0};
  m.controls = {d::Sheet(kSheet, {d::Tab(kGeneralTab, "&1) Datos Generales", general),
                                  d::Tab(kDiagnosisTab, "2) Diagnóstico", diagnosis)})};
  // Added beside the sheet and not inside a tab, so the task list belongs to neither tab.
  for (ui::Control& c : lines) m.controls.push_back(std::move(c));
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

// A task's id: 0 beeps and stays; a missing one opens the tasks' list.
class TaskEditor : public EditEntryLUClass {
 public:
  TaskEditor(ui::ControlId control, int field)
      : EditEntryLUClass(control, ui::Bind(TMAN1.KVL09932), field, "@n_3"),
        find_(catalog::LookUpLine({Access::KVL09930, KVL09930::F::KVL09932, Access::KVL09100, &KVL09100::PKID_TAREA,
                                   KVL09100::F::KVL09101, "BrowseKVL09100"})) {
    // The lambda holds this, so the editor has to stay alive and in place as long as the form can
    // call it.
    LookUp = [this] { find_(true); };
    // A new line is neither reviewed nor required.
    Opening = [](ui::Window&) {
      // Only blank fields are filled, so an existing line keeps its SI when it is edited again.
      if (TMAN1.KVL09933.Blank()) TMAN1.KVL09933 = "NO";
      if (TMAN1.KVL09934.Blank()) TMAN1.KVL09934 = "NO";
      return true;
    };
  }
  // The base class takes the typed value first; the task is looked up only if that succeeds.
  bool Take(ui::Window& w) override {
    if (!EditEntryLUClass::Take(w)) return false;
    return find_(false);
  }
  // Leaving the field makes the same check as accepting it, so an id is looked up even if the user
  // just moves on.
  bool Leave(ui::Window& w) override { return Take(w); }

 private:
  std::function<bool(bool)> find_;
};

}  // namespace

}  // namespace kvl::receptions

namespace kvl {

void UpdateKVL09920() {
  using namespace receptions;
  // Declared first and so destroyed last: the tables stay open until the editors, form, window and
  // fields are gone.
  OpenTables open({Access::KVL09920, Access::KVL09930, Access::KVL09100, Access::KVL01600, Access::KVL01610,
                   Access::KVL03210, Access::KVL03100, Access::KVL00100, Access::KVL01200, Access::KVL09410,
                   Access::KVL09200, Access::KVL09000, Access::KVL00000});
  FormFields fields(kUnnamed);
  ui::Window window(ReceptionWindow(fields, ReceptionPrint().values));
  ReceptionForm form;
  catalog::StartForm(form, fields, window, {"UpdateKVL09920", "Recepción", kOk, kCancel});
  form.FirstField = kPlates;

  FileManager& lines = form.LineFile(0);
  const auto field = [&lines](storage::FieldName label) { return lines.FieldNumber(label); };
  using T = KVL09930::F;
  form.SetLinesList(0, kLines);
  // Columns are given the field number minus one, while the editors below are given the number
  // itself. For a field numbered 3, the column gets 2 and the editor 3.
  form.AddLineColumn(0, field(T::KVL09931) - 1, "n_6");
  form.AddLineColumn(0, field(T::KVL09932) - 1, "n_3");
  // The description is not stored in the line: it comes from the task that KVL09932 names.
  form.AddLineColumn(0, catalog::LineShows(Access::KVL09930, Access::KVL09100, &KVL09100::PKID_TAREA,
                                           {{T::KVL09932, KVL09100::F::KVL09101}}, KVL09100::F::KVL09102));
  form.AddLineColumn(0, field(T::KVL09933) - 1, "s2");
  form.AddLineColumn(0, field(T::KVL09934) - 1, "s2");
  form.AddLineColumn(0, field(T::KVL09935) - 1, "n-14.2");
  form.SetLineButtons(0, kInsert, kChange, kDelete);

  TaskEditor task(kEdTask, field(T::KVL09932));
  task.LookUpButton = kEdTaskButton;
  EditDropListClass reviewed(kEdReviewed, ui::Bind(TMAN1.KVL09933), field(T::KVL09933));
  reviewed.Items = {"SI", "NO"};
  EditDropListClass required(kEdRequired, ui::Bind(TMAN1.KVL09934), field(T::KVL09934));
  required.Items = {"SI", "NO"};
  EditEntryClass budget(kEdBudget, ui::Bind(TMAN1.KVL09935), field(T::KVL09935), "@n-14.2");
  for (EditClass* e : std::initializer_list<EditClass*>{&task, &reviewed, &required, &budget})
    form.AddLineEditor(0, *e);
  catalog::RunHighlighted(form);
}

namespace {
// Registers the form under the name that the reception list gives as its formProcedure.
ui::ProcedureRegistration registerForm("UpdateKVL09920", UpdateKVL09920);
}  // namespace

}  // namespace kvl
