// Maintenance plans: the list and its report, and the plan form: the
// equipment kind chosen among the two nouns (stored as the fixed word), the
// equipment type checked
// against the kind's catalog, the notices and tolerances following their
// periods and switches, and the task lines saved with the plan in one
// transaction; "&Reporte" prints the plan's checklist from the lines as
// they stand in the form.
#include "maintenance/plans/plans.h"

#include <array>
#include <memory>

#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "maintenance/form_tab.h"
#include "maintenance/tasks/tasks.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL09400::F::KVL09402};

using namespace catalog;

namespace maintenance {

bool IsUnitKind(std::string_view kind) { return fleet::KindOfEquipment(kind) == fleet::EquipmentKind::Unit; }

const char* TypeCatalog(std::string_view kind) { return IsUnitKind(kind) ? "KVL03200" : "KVL03300"; }

}  // namespace maintenance

namespace {

namespace d = ui::declare;
using F = KVL09400::F;
using maintenance::TypeCatalog;

// The form's fields, in window order.
enum : std::size_t {
  kId, kDescription, kKind, kType, kDays, kKilometres, kHours, kNoticeSwitch, kNoticeDays, kNoticeKilometres,
  kNoticeHours, kValidates, kToleranceDays, kToleranceKilometres, kToleranceHours, kNotes
};
// The form's own controls: the type's look-up button and description, the
// checklist's button.
constexpr ui::ControlId kTypeButton = kMemberControls, kTypeShown = kMemberControls + 1,
                        kChecklist = kMemberControls + 2;

struct Measure {
  std::size_t period, notice, tolerance;
  ULONG KVL09400::*periodValue;
  ULONG KVL09400::*noticeValue;
  ULONG KVL09400::*toleranceValue;
};
const std::array<Measure, 3> kMeasures{{
    {kDays, kNoticeDays, kToleranceDays, &KVL09400::KVL09405, &KVL09400::KVL09408, &KVL09400::KVL09414},
    {kKilometres, kNoticeKilometres, kToleranceKilometres, &KVL09400::KVL09406, &KVL09400::KVL09409,
     &KVL09400::KVL09415},
    {kHours, kNoticeHours, kToleranceHours, &KVL09400::KVL09411, &KVL09400::KVL09412, &KVL09400::KVL09416},
}};

// Enabled means enabled and required; disabled, neither.
void Enable(FormManager& form, std::size_t field, bool on) {
  form.Win->Set(FormEntry(field), ui::Prop::Disable, !on);
  form.Win->Set(FormEntry(field), ui::Prop::Required, on);
}

void ShowChecklistButton(FormManager& form);

bool NoticeOn(const Measure& m) { return PMTO.KVL09407 != 0 && PMTO.*m.periodValue != 0; }
bool ToleranceOn(const Measure& m) { return PMTO.KVL09413 != 0 && PMTO.*m.periodValue != 0; }

// The description of the plan's type, in 20 characters (blank for none).
std::string TypeText() {
  if (PMTO.KVL09404 == 0) return {};
  return text::Clipped(text::Truncate(BuscaDescripcion(PMTO.KVL09404, TypeCatalog(PMTO.KVL09403.View())), 20));
}

void ShowType(FormManager& form) { form.Win->Set(kTypeShown, ui::Prop::Value, TypeText()); }

// A type that is not 0 is kept when the kind's catalog has it, else replaced
// by the one picked from that catalog's list (0 when the list is left).
void CheckType(FormManager& form) {
  if (PMTO.KVL09404 != 0)
    PMTO.KVL09404 = static_cast<ULONG>(ValidaClave(PMTO.KVL09404, TypeCatalog(PMTO.KVL09403.View()), "", 0));
  ShowType(form);
}

void React(FormManager& form, std::optional<std::size_t> field) {
  if (!field) {
    CheckType(form);
    ShowChecklistButton(form);
    for (const Measure& m : kMeasures) {
      Enable(form, m.notice, NoticeOn(m));
      Enable(form, m.tolerance, ToleranceOn(m));
    }
    return;
  }
  if (*field == kType) CheckType(form);
  for (const Measure& m : kMeasures) {
    const bool periodic = PMTO.*m.periodValue != 0;
    if (*field == m.period) {
      // A notice or tolerance that is not on for the period is 0.
      if (!NoticeOn(m)) PMTO.*m.noticeValue = 0;
      if (!ToleranceOn(m)) PMTO.*m.toleranceValue = 0;
      Enable(form, m.notice, NoticeOn(m));
      Enable(form, m.tolerance, ToleranceOn(m));
    } else if (*field == kNoticeSwitch) {
      // Off disables the three notices and keeps their values.
      if (PMTO.KVL09407 == 0) Enable(form, m.notice, false);
      else if (periodic) Enable(form, m.notice, true);
    } else if (*field == kValidates) {
      if (PMTO.KVL09413 == 0) Enable(form, m.tolerance, false);
      else if (periodic) Enable(form, m.tolerance, true);
    }
  }
}

// The type checked against the kind now chosen, the rules applied to what
// is saved, and every enabled notice and tolerance given.
bool Completing(FormManager& form) {
  CheckType(form);
  maintenance::KeepPlanMeasures();
  React(form, std::nullopt);
  for (const bool notices : {true, false})
    for (const Measure& m : kMeasures) {
      const bool on = notices ? NoticeOn(m) : ToleranceOn(m);
      const ULONG value = notices ? PMTO.*m.noticeValue : PMTO.*m.toleranceValue;
      if (on && value == 0) {
        form.Win->Select(FormEntry(notices ? m.notice : m.tolerance));
        return false;
      }
    }
  return true;
}

// The task a line names, and its type's description (blank when either is
// missing).
bool ReadTask(ULONG id) {
  FileManager& tasks = *Access::KVL09100;
  tasks.Open();
  tasks.ClearBuffer();
  TMTO.KVL09101 = id;
  const bool found = id != 0 && tasks.TryFetch(KVL09100::PKID_TAREA) == Level::Benign;
  if (!found) tasks.ClearBuffer();
  tasks.Close();
  return found;
}

std::string TypeOfTask(const void* line) {
  if (!ReadTask(static_cast<const KVL09410*>(line)->KVL09423)) return {};
  FileManager& types = *Access::KVL09200;
  types.Open();
  types.ClearBuffer();
  TTAR.KVL09201 = TMTO.KVL09103;
  std::string shown;
  if (TMTO.KVL09103 != 0 && types.TryFetch(KVL09200::PKID_TAREA) == Level::Benign) shown = text::Clipped(TTAR.KVL09202.View());
  types.Close();
  return shown;
}

FormLines Tasks() {
  LineListForm list{"?Tareas",
                    {},
                    {{"Identificador", 0, KVL09410::F::KVL09411},
                     {"Identificador", 0, KVL09410::F::KVL09422},
                     {"Tarea", 22, KVL09410::F::KVL09423, "n_3", ui::Align::Right},
                     {"Descripción", 150, nullptr, "", ui::Align::Left,
                      LineShows(Access::KVL09410, Access::KVL09100, &KVL09100::PKID_TAREA,
                                {{KVL09410::F::KVL09423, KVL09100::F::KVL09101}}, KVL09100::F::KVL09102)},
                     {"Tipo de Tarea", 100, nullptr, "", ui::Align::Left, TypeOfTask}},
                    {{KVL09410::F::KVL09423, "@n_3", {},
                      LookUpLine({Access::KVL09410, KVL09410::F::KVL09423, Access::KVL09100, &KVL09100::PKID_TAREA,
                                  KVL09100::F::KVL09101, "BrowseKVL09100"}),
                      "?EdTarea"}},
                    LineButtons{}};
  FormLines lines{Relate::KVL09410, &KVL09410::FKID_PLAN, std::move(list)};
  lines.tab = "&2) Tareas de Mantenimiento";
  lines.savingText = "Grabando ...";
  return lines;
}

void Declare(ui::WindowModel& model) {
  // The kind is shown as one of the two nouns in use; a stored text that
  // names neither kind is offered too, so the plan keeps it until another
  // is chosen.
  if (ui::Control* kind = ui::FindControl(model, FormEntry(kKind))) {
    kind->items = {Noun(1), Noun(2)};
    const std::string stored = fleet::ShownKind(PMTO.KVL09403.View());
    if (!stored.empty() && stored != Noun(1) && stored != Noun(2)) kind->items.push_back(stored);
  }
  ui::Control button = d::Button(kTypeButton, "...");
  button.tip = "Busca Tipo de Equipo";
  button.name = "?BuscaTipoEquipo";
  // The type's description as the plan holds it (also when only viewed).
  ui::Control shown = d::String(kTypeShown, "");
  shown.name = "LOC:TXTUNIDAD";
  Access::KVL03200->Open();
  Access::KVL03300->Open();
  shown.value = TypeText();
  Access::KVL03200->Close();
  Access::KVL03300->Close();
  ui::Control checklist = d::Button(kChecklist, "&Reporte");
  checklist.tip = "Imprime Reporte";
  for (std::size_t i = 0; i < model.controls.size(); ++i)
    if (model.controls[i].id == FormEntry(kType)) {
      model.controls.insert(model.controls.begin() + static_cast<std::ptrdiff_t>(i) + 1, {button, shown});
      break;
    }
  maintenance::FieldsOnFirstTab(model, "&1) Datos Generales");
  model.controls.push_back(checklist);
}

// The checklist of the plan and its lines as the form holds them.
void PrintChecklist(FormManager& form) {
  auto* document = dynamic_cast<DocumentForm*>(&form);
  if (!document) return;
  form.Update();
  maintenance::Checklist list;
  list.QKVL09402 = text::Clipped(PMTO.KVL09402.View());
  list.QKVL09405 = PMTO.KVL09405;
  list.QKVL09406 = PMTO.KVL09406;
  for (const DocumentForm::Line& line : document->Lines(0)) {
    const ULONG task = static_cast<const KVL09410*>(line.record.data())->KVL09423;
    maintenance::ChecklistRow row;
    row.QKVL09423 = task;
    if (ReadTask(task)) {
      row.QKVL09102 = text::Clipped(TMTO.KVL09102.View());
      row.QKVL09104 = TMTO.KVL09104;
    }
    row.QKVL09302 = maintenance::GroupTitle(row.QKVL09104);
    maintenance::AddToChecklist(list, std::move(row));
  }
  if (list.rows.Records() == 0) {
    ui::MESSAGE("No hay registros para imprimir ... ", maintenance::kNotice, ui::MessageIcon::Exclamation);
    return;
  }
  maintenance::ChecklistInUse use(list);
  ReporteKVL09400Detalle();
}

bool Accepted(FormManager& form) {
  if (form.Field() == kTypeButton) {
    form.Update();
    PMTO.KVL09404 = static_cast<ULONG>(ValidaClave(0, TypeCatalog(PMTO.KVL09403.View()), "", 0));
    ShowType(form);
    form.Win->Display();
    return true;
  }
  if (form.Field() == kChecklist) {
    PrintChecklist(form);
    return true;
  }
  return false;
}

// "&Reporte" of the form stands disabled while the form holds no line.
void ShowChecklistButton(FormManager& form) {
  auto* document = dynamic_cast<DocumentForm*>(&form);
  if (form.Win && document)
    form.Win->Set(kChecklist, ui::Prop::Disable, form.Request == Request::View || document->Lines(0).empty());
}

// The two catalogs the type is checked in stay open while the form is.
struct TypeCatalogs {
  TypeCatalogs() {
    Access::KVL03200->Open();
    Access::KVL03300->Open();
  }
  ~TypeCatalogs() {
    Access::KVL03200->Close();
    Access::KVL03300->Close();
  }
  TypeCatalogs(const TypeCatalogs&) = delete;
  TypeCatalogs& operator=(const TypeCatalogs&) = delete;
};

}  // namespace

namespace maintenance {

void KeepPlanMeasures() {
  for (const Measure& m : kMeasures) {
    if (!NoticeOn(m)) PMTO.*m.noticeValue = 0;
    if (!ToleranceOn(m)) PMTO.*m.toleranceValue = 0;
  }
}

}  // namespace maintenance

const Member& PlanesDeMantenimiento() {
  static const Member m = [] {
    Member c{Access::KVL09400, Relate::KVL09400};
    c.title = "Planes de Mantenimiento";
    c.asksPermission = false;
    c.columns = {{"Iden.", 22, ui::Align::Right, "n_3", F::KVL09401},
                 {"Descripción", 160, ui::Align::Left, "s80", F::KVL09402},
                 {"Equipo", 60, ui::Align::Left, "s15", F::KVL09403,
                  [] { return fleet::ShownKind(PMTO.KVL09403.View()); }, "", "Loc:Equipo"},
                 {"Tipo de Equipo", 50, ui::Align::Right, "n_3", F::KVL09404}};
    c.tabs = {{"&1) Por Identificador", &KVL09400::PKID_PLAN, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL09400::AKDESCRIPCION, "Descripción:", "s50", LocatorKind::Contains}};
    c.reportTitle = "Reporte de planes de mantenimiento";
    c.landscape = true;
    c.print = {{"QIDENTIFICADOR", F::KVL09401},
               {"QDESCRIPCION", F::KVL09402, 80},
               {"QDIAS", F::KVL09405},
               {"QKILOMETROS", F::KVL09406},
               {"QAVISO", F::KVL09407, 2, [] { return report::Value(std::string(PMTO.KVL09407 != 0 ? "SI" : "NO")); },
                {F::KVL09407}},
               {"QADIAS", F::KVL09408},
               {"QAKILOMETROS", F::KVL09409}};
    c.reportColumns = {{"Iden.", 0, 400, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 480, 4900, "s80", "QDESCRIPCION"},
                       {"Días", 5450, 400, "n_3b", "QDIAS", report::HAlign::Right},
                       {"Kilómetros", 5900, 900, "n13b", "QKILOMETROS", report::HAlign::Right},
                       {"Aviso", 6900, 450, "s2", "QAVISO", report::HAlign::Centre},
                       {"Días", 7450, 400, "n_3b", "QADIAS", report::HAlign::Right},
                       {"Kilómetros", 7900, 900, "n13b", "QAKILOMETROS", report::HAlign::Right}};
    c.overCaptions = {{"Periodicidad", 5450, 1350}, {"Anticipación", 7450, 1350}};

    // A new plan is a plan for units.
    c.primeInsert = [](ListWindow&) { PMTO.KVL09403 = fleet::StoredWord(fleet::EquipmentKind::Unit); };
    c.entity = "Plan de Mantenimiento";
    c.insertTitle = "Agrega Plan de Mantenimiento";
    c.changeTitle = "Modifica Plan de Mantenimiento";
    c.viewTitle = "View Record";
    const auto field = [](const char* prompt, storage::FieldName f, const char* picture, const char* tip) {
      return FormField{.prompt = prompt, .field = FieldRef{Access::KVL09400, f}, .picture = picture, .tip = tip};
    };
    const auto box = [](const char* prompt, storage::FieldName f, const char* tip) {
      return FormField{.prompt = prompt, .field = FieldRef{Access::KVL09400, f}, .picture = "", .tip = tip, .checkBox = true};
    };
    c.form = {field("Identificador:", F::KVL09401, "n_3", "Identificador del Plan de Mantenimiento"),
              field("Descripción:", F::KVL09402, "s80", "Descripción del Plan"),
              {.prompt = "Equipo", .field = F::KVL09403, .picture = "s15", .tip = "Equipo",
               .choices = {"Unidad", "Remolque"},
               .shownAs = [](const FieldVar& v) { return fleet::KindShownAsNoun(v); }},
              field("Tipo de Equipo:", F::KVL09404, "n_3", "Tipo de Equipo"),
              field("Días", F::KVL09405, "n_3", "Periodicidad en Días"),
              field("Kilómetros", F::KVL09406, "n13", "Periodicidad en Kilómetros"),
              field("Horas", F::KVL09411, "n9", "Periodicidad en Horas"),
              box("¿ Muestra Aviso ?", F::KVL09407, "¿ Muestra Aviso de Próximo Mantenimiento ?"),
              field("Días", F::KVL09408, "n_3", "Días de Anticipación"),
              field("Kilómetros", F::KVL09409, "n13", "Kilómetros de Anticipación"),
              field("Horas", F::KVL09412, "n9", "Horas de Anticipación"),
              box("¿ Valida Mttos ?", F::KVL09413, "¿ Valida Mantenimientos ?"),
              field("Días", F::KVL09414, "n_3", "Tolerancia en Días"),
              field("Kilómetros", F::KVL09415, "n13", "Tolerancia en Kilómetros"),
              field("Horas", F::KVL09416, "n6", "Tolerancia en Horas"),
              field("Observaciones:", F::KVL09410, "s255", "Observaciones")};
    c.form[kId].readOnly = true;
    c.grids = {{{"Días", "Kilómetros", "Horas"}, {{"Periodicidad:", {kDays, kKilometres, kHours}}}, "", 55},
               {{"Días", "Kilómetros", "Horas"},
                {{"Anticipación:", {kNoticeDays, kNoticeKilometres, kNoticeHours}},
                 {"Tolerancia:", {kToleranceDays, kToleranceKilometres, kToleranceHours}}},
                "",
                55}};
    c.lines = {Tasks()};
    c.formPart.declare = Declare;
    c.formPart.accepted = Accepted;
    c.formPart.react = React;
    c.formPart.completing = Completing;
    c.formPart.attach = [](FormManager&, ui::Window&) -> std::shared_ptr<void> {
      return std::make_shared<TypeCatalogs>();
    };
    c.formPart.linesChanged = ShowChecklistButton;
    c.formPart.disabledInView = {kTypeButton, kChecklist};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(PlanesDeMantenimiento, BrowseKVL09400, ReporteKVL09400, UpdateKVL09400);

}  // namespace kvl
