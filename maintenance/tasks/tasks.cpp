// Maintenance tasks: the list over the tasks joined to their type,
// classification and collaborator type (tabs 3 to 5 held to the row picked
// with their button), its report, and the form with the task's spare parts
// edited in place and saved with the task in one transaction.
#include "maintenance/tasks/tasks.h"

#include <array>

#include "common/articles/articles.h"
#include "maintenance/form_tab.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL09100::F::KVL09102};

using namespace catalog;

namespace {

using F = KVL09100::F;

// The form's fields, in window order.
enum : std::size_t {
  // These values are positions in c.form, which TareasDeMantenimiento fills in the same order:
  // kNoticeDays is 13 and entry 13 there is KVL09112. A field added or moved in one place must be
  // added or moved in the other, or React disables the wrong entries and the grids show the wrong
  // ones.
  kId, kDescription, kType, kClassification, kDays, kKilometres, kHours, kCollaborator, kEstimated, kLabour, kPrice,
  kExternal, kNoticeSwitch, kNoticeDays, kNoticeKilometres, kNoticeHours, kValidates, kToleranceDays,
  kToleranceKilometres, kToleranceHours, kNotes
};

// One measure: its period and the fields of its notice and tolerance.
struct Measure {
  // Positions in the form, used to enable or disable an entry.
  std::size_t period, notice, tolerance;
  // Pointers to members rather than values, so one loop can read and clear any of the three
  // measures in whatever task TMTO holds.
  ULONG KVL09100::*periodValue;
  ULONG KVL09100::*noticeValue;
  ULONG KVL09100::*toleranceValue;
};
// Each row must pair a position with the column that c.form gives that position. The hours row,
// for instance, has KVL09115, KVL09116 and KVL09120, the columns of entries 6, 15 and 19.
// KeepTaskMeasures goes through the same table, so a row added here is covered by both the screen
// and the saving rule.
const std::array<Measure, 3> kMeasures{{
    {kDays, kNoticeDays, kToleranceDays, &KVL09100::KVL09105, &KVL09100::KVL09112, &KVL09100::KVL09118},
    {kKilometres, kNoticeKilometres, kToleranceKilometres, &KVL09100::KVL09106, &KVL09100::KVL09113,
     &KVL09100::KVL09119},
    {kHours, kNoticeHours, kToleranceHours, &KVL09100::KVL09115, &KVL09100::KVL09116, &KVL09100::KVL09120},
}};

// The window property is Disable, hence the inverted flag.
void Enable(FormManager& form, std::size_t field, bool on) { form.Win->Set(FormEntry(field), ui::Prop::Disable, !on); }

// The notice (or tolerance) of a measure after its period or its switch was
// taken: enabled while both hold, else 0 and disabled.
void Follow(FormManager& form, std::size_t field, ULONG& value, bool on) {
  // The value is touched only when switching off; while the measure stays on, what was typed is
  // kept.
  if (!on) value = 0;
  Enable(form, field, on);
}

// Works in two ways. Without a field it sets the state of all six notice and tolerance entries and
// changes no value; with a field it looks only at what that field governs, and there it may also
// clear values.
void React(FormManager& form, std::optional<std::size_t> field) {
  KVL09100& t = TMTO;
  // Read from the task buffer, so the value just taken must already be in TMTO when this runs.
  const bool notices = t.KVL09111 != 0, validates = t.KVL09117 != 0;
  if (!field) {
    // Only the enabling is set here. Clearing is left to KeepTaskMeasures, which Completing runs
    // just before, so the entries and the values agree.
    for (const Measure& m : kMeasures) {
      const bool periodic = t.*m.periodValue != 0;
      Enable(form, m.notice, notices && periodic);
      Enable(form, m.tolerance, validates && periodic);
    }
    return;
  }
  for (const Measure& m : kMeasures) {
    const bool periodic = t.*m.periodValue != 0;
    // A period affects its own notice and tolerance only. With notices on and 5 days of notice,
    // changing the period from 30 to 0 sets the notice to 0 and disables it; typing 30 again
    // enables it, but the 5 has to be typed anew.
    if (*field == m.period) {
      Follow(form, m.notice, t.*m.noticeValue, notices && periodic);
      Follow(form, m.tolerance, t.*m.toleranceValue, validates && periodic);
    } else if (*field == kNoticeSwitch) {
      // Turning the switch off clears and disables the notices of all three measures. Turning it
      // on opens only those whose period is not 0 and leaves the others as they were.
      if (!notices) Follow(form, m.notice, t.*m.noticeValue, false);
      else if (periodic) Enable(form, m.notice, true);
    } else if (*field == kValidates) {
      // The same rule for the tolerances, under their own switch: notices and tolerances do not
      // depend on each other, only on the period they share.
      if (!validates) Follow(form, m.tolerance, t.*m.toleranceValue, false);
      else if (periodic) Enable(form, m.tolerance, true);
    }
  }
}

// The completed form saves the rules as they hold for the values typed.
bool Completing(FormManager& form) {
  // The values are corrected first and the entries follow from them. It answers true in all cases:
  // an inconsistent notice or tolerance is set to 0, not sent back to the user.
  maintenance::KeepTaskMeasures();
  React(form, std::nullopt);
  return true;
}

bool ArticlesByNumber() { return NumericArticleKeys(); }

// A part line's article cell: the article looked up by the half of its key
// the installation uses (a blank half refused), a deregistered one refused.
std::function<bool(bool)> ArticleCell(bool byNumber) {
  // Both halves look in KVL05100 and pick from the same list; what differs is the line's column,
  // the key searched and the article's column. They must change together, as a numeric column
  // searched through the alphanumeric key would not find its article.
  const LineLookup l = byNumber ? LineLookup{Access::KVL09130, KVL09130::F::KVL09132, Access::KVL05100,
                                             &KVL05100::PKID_ARTICULO, KVL05100::F::KVL05101, "BrowseKVL05100"}
                                : LineLookup{Access::KVL09130, KVL09130::F::KVL09132A, Access::KVL05100,
                                             &KVL05100::AKID_ARTICULOALFA, KVL05100::F::KVL05101A, "BrowseKVL05100"};
  // The look-up is built once and kept inside the returned function. It has to succeed before the
  // next test, because ART describes this line's article only after it has been found.
  return [look = LookUpLine(l)](bool button) {
    if (!look(button)) return false;
    // Applies equally to an article typed and to one picked through the button, since both come
    // through here.
    if (ART.KVL05114 != 0) {
      ui::MESSAGE(maintenance::kDeregisteredPart, maintenance::kNotice, ui::MessageIcon::Exclamation);
      return false;
    }
    return true;
  };
}

FormLines Parts() {
  // The article has two columns and two editors, one for each half of its key, with the same
  // caption and the same editor name; the description column is given both pairs, so it can be
  // found by either half.
  LineListForm list{"?Refacciones",
                    {},
                    {{"Tarea", 0, KVL09130::F::KVL09131},
                     {"Refacción", 45, KVL09130::F::KVL09132, "n_9", ui::Align::Right},
                     {"Refacción", 70, KVL09130::F::KVL09132A, "s15"},
                     {"Descripción", 150, nullptr, "", ui::Align::Left,
                      LineShows(Access::KVL09130, Access::KVL05100, &KVL05100::PKID_ARTICULO,
                                {{KVL09130::F::KVL09132, KVL05100::F::KVL05101},
                                 {KVL09130::F::KVL09132A, KVL05100::F::KVL05101A}},
                                KVL05100::F::KVL05103)},
                     {"Cantidad", 60, KVL09130::F::KVL09133, "n-14.3", ui::Align::Right}},
                    {{KVL09130::F::KVL09132, "@n_9", {}, ArticleCell(true), "?EdRefaccion"},
                     {KVL09130::F::KVL09132A, "@s15", {}, ArticleCell(false), "?EdRefaccion"},
                     {KVL09130::F::KVL09133, "@n-14.3", {}, {}, "?EdCantidad"}},
                    LineButtons{.insertTip = "Agrega Registro", .changeTip = "Modifica Registro",
                                .removeTip = "Elimina Registro"}};
  // The conditions are opposites, so exactly one half of the key shows: column 1 with editor 0 for
  // numeric keys, column 2 with editor 1 for the others. They are set by position, so a column or
  // editor inserted ahead of them shifts the pairing.
  list.columns[1].shownWhen = list.editors[0].shownWhen = [] { return ArticlesByNumber(); };
  list.columns[2].shownWhen = list.editors[1].shownWhen = [] { return !ArticlesByNumber(); };
  // The list is moved from here, so whatever it needs must be set on it before this line.
  FormLines lines{Relate::KVL09130, &KVL09130::FKID_TAREA, std::move(list)};
  lines.tab = "&2) Refacciones";
  lines.savingText = "Saving...";
  return lines;
}

}  // namespace

namespace maintenance {

// Changes only the buffer; saving is up to the caller. It does not touch the window either, so a
// form that shows the task must refresh its entries afterwards, as Completing does through React.
void KeepTaskMeasures() {
  KVL09100& t = TMTO;
  for (const Measure& m : kMeasures) {
    const bool periodic = t.*m.periodValue != 0;
    // Each value needs its period and its own switch. With a period of 10000 km, a notice of 500
    // and a tolerance of 200, notices on and validation off, the 500 stays and the 200 becomes 0;
    // with a period of 0 both become 0 whatever the switches say.
    if (!periodic || t.KVL09111 == 0) t.*m.noticeValue = 0;
    if (!periodic || t.KVL09117 == 0) t.*m.toleranceValue = 0;
  }
}

}  // namespace maintenance

const Member& TareasDeMantenimiento() {
  // Run once, on the first call; the functions stored in the member are called later and read the
  // buffers as they are then.
  static const Member m = [] {
    Member c{Access::KVL09100, Relate::KVL09100};
    c.title = "Tareas de Mantenimiento";
    c.asksPermission = false;
    c.tipSelect = "Elegir un registro";
    // Named once because the list columns, the tabs and the form's look-ups all refer to them.
    const FieldRef typeId{Access::KVL09200, KVL09200::F::KVL09201}, typeName{Access::KVL09200, KVL09200::F::KVL09202},
        classId{Access::KVL09300, KVL09300::F::KVL09301}, className{Access::KVL09300, KVL09300::F::KVL09302},
        staffId{Access::KVL01500, KVL01500::F::KVL01501}, staffName{Access::KVL01500, KVL01500::F::KVL01502};
    // The type, classification and collaborator type columns below come from these three tables,
    // so a column from a further table needs its own join here.
    c.joins = {Related(Access::KVL09200, KVL09100::FKID_TTAREA), Related(Access::KVL09300, KVL09100::FKID_CLASIFICACION),
               Related(Access::KVL01500, KVL09100::FKID_TCOLABORADOR)};
    // The columns of width 0 bring in the identifiers of the three related rows, the same fields
    // that the tabs for a chosen row compare with.
    c.columns = {{"Iden.", 22, ui::Align::Right, "n_3", F::KVL09101},
                 {"Descripción", 140, ui::Align::Left, "s80", F::KVL09102},
                 {"Tipo de Tarea", 0, ui::Align::Right, "n_3", typeId},
                 {"Tipo de Tarea", 90, ui::Align::Left, "s30", typeName},
                 {"Clasificación", 0, ui::Align::Right, "n_3", classId},
                 {"Clasificación", 90, ui::Align::Left, "s30", className},
                 {"Días", 22, ui::Align::Right, "n_3", F::KVL09105},
                 {"Kilómetros", 45, ui::Align::Right, "n13", F::KVL09106},
                 {"Tipo de Colaborador", 0, ui::Align::Right, "n_3", staffId},
                 {"Tipo de Colaborador", 90, ui::Align::Left, "s30", staffName},
                 {"Tiempo Estimado", 40, ui::Align::Right, "n_3", F::KVL09108},
                 {"Mano de Obra", 55, ui::Align::Right, "n-14.2", F::KVL09109},
                 {"Mtto Externo", 55, ui::Align::Right, "n-14.2", F::KVL09121}};
    // These three tabs have no locator prompt or picture, since the row is chosen with the button
    // and not typed.
    SortTab byStaff{"&3) Por Tipo de Colaborador", &KVL09100::FKID_TCOLABORADOR, "", "", LocatorKind::Step};
    // Ties the task's KVL09107 to the identifier KVL01501 of the row picked in BrowseKVL01500A;
    // the name is what the user sees. The other two tabs follow the same pattern with their own
    // columns.
    byStaff.chosen = Chosen("Selecciona Tipo de Colaborador", "BrowseKVL01500A", staffName, F::KVL09107, staffId,
                            " del Tipo de Colaborador ");
    byStaff.chosen->tip = "Busca Tipo de Colaborador";
    SortTab byType{"&4) Por Tipo de Tarea", &KVL09100::FKID_TTAREA, "", "", LocatorKind::Step};
    byType.chosen = Chosen("Selecciona Tipo de Tarea", "BrowseKVL09200", typeName, F::KVL09103, typeId,
                           " del Tipo de Tarea ");
    SortTab byClass{"&5) Por Clasificación de Tarea", &KVL09100::FKID_CLASIFICACION, "", "", LocatorKind::Step};
    byClass.chosen = Chosen("Selecciona Clasificación de Tarea", "BrowseKVL09300", className, F::KVL09104, classId,
                            " de la Clasificación ");
    // Must come after the three assignments of chosen, which it reaches into, and before c.tabs,
    // which takes copies: a change to byStaff, byType or byClass after that would not reach the
    // list.
    for (SortTab* t : {&byStaff, &byType, &byClass}) t->chosen->fromBuffer = true;
    // The order here gives the tab numbers written in the captions, so moving a tab means
    // renumbering the texts.
    c.tabs = {{"&1) Por Identificador", &KVL09100::PKID_TAREA, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL09100::AKDESCRIPCION, "Descripción:", "s40", LocatorKind::Contains},
              byStaff, byType, byClass};

    c.reportTitle = "Reporte de tareas de mantenimiento";
    c.landscape = true;
    // The names tie each value to its place in reportColumns, so a name changed in one list must
    // change in the other. QAVISO is worked out from the buffer as SI or NO, and it names KVL09111
    // as the field it depends on.
    c.print = {{"QIDENTIFICADOR", F::KVL09101},
               {"QDESCRIPCION", F::KVL09102, 80},
               {"QDIAS", F::KVL09105},
               {"QKILOMETROS", F::KVL09106},
               {"QTIEMPO", F::KVL09108},
               {"QCOSTO", F::KVL09109},
               {"QAVISO", F::KVL09111, 2, [] { return report::Value(std::string(TMTO.KVL09111 != 0 ? "SI" : "NO")); },
                {F::KVL09111}},
               {"QADIAS", F::KVL09112},
               {"QAKILOMETROS", F::KVL09113}};
    c.reportColumns = {{"Iden.", 0, 400, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 480, 4200, "s80", "QDESCRIPCION"},
                       {"Días", 4750, 350, "n_3b", "QDIAS", report::HAlign::Right},
                       {"Kilómetros", 5150, 750, "n13b", "QKILOMETROS", report::HAlign::Right},
                       {"Tiempo", 5950, 650, "n_6~ Hrs.~b", "QTIEMPO", report::HAlign::Right},
                       {"M. de O.", 6650, 900, "n-14.2b", "QCOSTO", report::HAlign::Right},
                       {"Aviso", 7600, 400, "s2", "QAVISO", report::HAlign::Centre},
                       {"Días", 8050, 350, "n_3b", "QADIAS", report::HAlign::Right},
                       {"Kilómetros", 8450, 750, "n13b", "QAKILOMETROS", report::HAlign::Right}};
    // Each caption spans the columns under it: Periodicidad starts at 4750 with the days and is
    // 1150 wide, ending at 5900, where the kilometres column (5150 plus 750) ends. Moving those
    // columns means working the spans out again.
    c.overCaptions = {{"Periodicidad", 4750, 1150}, {"Costo", 6650, 900}, {"Anticipación", 8050, 1150}};

    c.entity = "Tarea de Mantenimiento";
    c.insertTitle = "Agrega Tarea de Mantenimiento";
    c.changeTitle = "Modifica Tarea de Mantenimiento";
    c.viewTitle = "View Record";
    const auto look = [](AccessRef table, storage::FieldName id, const storage::KeyDesc* key, const char* picker,
                         const char* tip, FieldRef shown) {
      return Lookup{table, id, key, picker, tip, shown, "s30"};
    };
    // Serves text as well as numbers: the picture decides, as with s80 for the description and
    // s255 for the notes.
    const auto number = [](const char* prompt, storage::FieldName f, const char* picture, const char* tip) {
      return FormField{.prompt = prompt, .field = FieldRef{Access::KVL09100, f}, .picture = picture, .tip = tip};
    };
    const auto box = [](const char* prompt, storage::FieldName f, const char* tip) {
      return FormField{.prompt = prompt, .field = FieldRef{Access::KVL09100, f}, .picture = "", .tip = tip, .checkBox = true};
    };
    // The order is that of the field enumeration at the top, which React and the grids use as
    // positions.
    c.form = {
        number("Identificador:", F::KVL09101, "n_3", "Identificador de la Tarea de Mantenimiento"),
        number("Descripción:", F::KVL09102, "s80", "Descripción"),
        {"Tipo de Tarea:", F::KVL09103, "n_3", "Tipo de Tarea", false, true,
         look(Access::KVL09200, KVL09200::F::KVL09201, &KVL09200::PKID_TAREA, "BrowseKVL09200", "Busca Tipo de Tarea",
              typeName)},
        {"Clasificación", F::KVL09104, "n_3", "Clasificación de Tarea", false, true,
         look(Access::KVL09300, KVL09300::F::KVL09301, &KVL09300::PKID_CLASIFICACION, "BrowseKVL09300",
              "Busca Clasificación", className)},
        number("Días", F::KVL09105, "n_3", "Periodicidad en Días"),
        number("Kms.", F::KVL09106, "n13", "Periodicidad en Kilómetros"),
        number("Horas", F::KVL09115, "n9", "Periodicidad en Horas"),
        {"Tipo de Colaborador:", F::KVL09107, "n_3", "Tipo de Colaborador", false, true,
         look(Access::KVL01500, KVL01500::F::KVL01501, &KVL01500::PKID_TIPOCOLABORADOR, "BrowseKVL01500A",
              "Busca Tipo de Colaborador", staffName)},
        number("Tiempo Estimado:", F::KVL09108, "n_3", "Tiempo Estimado en Horas"),
        number("Costo de Mano de Obra:", F::KVL09109, "n-14.2", "Costo de Mano de Obra"),
        number("Precio de Venta:", F::KVL09110, "n-14.2", "Precio de Venta"),
        number("Costo de Mantenimiento Externo:", F::KVL09121, "n-14.2", "Costo de Mantenimiento Externo"),
        box("¿ Muestra Aviso ?", F::KVL09111, "¿ Muestra Aviso de Próximo Mantenimiento ?"),
        number("Días", F::KVL09112, "n_3", "Días de Anticipación"),
        number("kms.", F::KVL09113, "n13", "Kilómetros de Anticipación"),
        number("Horas", F::KVL09116, "n9", "Horas de Anticipación"),
        box("¿ Valida Mantenimientos ?", F::KVL09117, "¿ Valida Mantenimientos ?"),
        number("Días", F::KVL09118, "n_3", "Tolerancia en Días"),
        number("Kms.", F::KVL09119, "n13", "Tolerancia en Kilómetros"),
        number("Horas", F::KVL09120, "n6", "Tolerancia en Horas"),
        number("Observaciones:", F::KVL09114, "s255", "Observaciones")};
    c.form[kId].readOnly = true;
    // Within a row the fields stand in the order of the column captions: days, kilometres, hours.
    // The grids refer to entries already in c.form and declare no new ones.
    c.grids = {{{"Días", "Kms.", "Horas"}, {{"Periodicidad:", {kDays, kKilometres, kHours}}}, "", 45},
               {{"Días", "Kms.", "Horas"},
                {{"Anticipación:", {kNoticeDays, kNoticeKilometres, kNoticeHours}},
                 {"Tolerancia:", {kToleranceDays, kToleranceKilometres, kToleranceHours}}},
                "Próximo Mantenimiento",
                45}};
    // Parts runs once, with the member, but whether the numeric or the alphanumeric article column
    // shows is asked through functions and so is not fixed here.
    c.lines = {Parts()};
    // Puts the task's own fields on tab 1, beside the spare parts, which name themselves tab 2 in
    // Parts; the two numbers have to stay in step.
    c.formPart.declare = [](ui::WindowModel& model) { maintenance::FieldsOnFirstTab(model, "&1) Datos Generales"); };
    c.formPart.react = React;
    c.formPart.completing = Completing;
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TareasDeMantenimiento, BrowseKVL09100, ReporteKVL09100, UpdateKVL09100);

}  // namespace kvl
