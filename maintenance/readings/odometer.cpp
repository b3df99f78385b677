// "Captura Kilometrajes": the odometer readings of the units in four
// orders (by identifier, held to a unit, held to a driver, and the readings
// of one month of the traffic capture date's year), their report with the
// count and the kilometres summed, and the reading's form. The form
// proposes the previous kilometres from the unit's greatest reading and
// splits the distance into work and personal kilometres. A reading writes
// nothing else.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/chosen_rows.h"
#include "common/catalog/tab_children.h"
#include "common/drivers/driver_list.h"
#include "common/fleet/unit_list.h"
#include "data/frame/globals.h"
#include "maintenance/readings/odometer.h"
#include "maintenance/readings/readings.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/units.h"

namespace kvl {

using namespace catalog;

namespace readings {

namespace {

namespace d = ui::declare;
using F = KVL09700::F;

// The form's fields (0-based).
enum : std::size_t { kId, kUnit, kDriver, kDate, kPrevious, kCurrent, kWork, kPersonal, kNotes };
// The month tab (0-based) and its controls.
constexpr std::size_t kMonthTab = 3;
enum : ui::ControlId { kMonthPrompt = kMemberControls, kMonth };

// The month chosen on the month tab of one open list.
struct MonthChosen : WindowState {
  // Counted from 1, as Date and DaysInMonth take it, while MonthNames counts from 0. The number
  // and the name must therefore change together.
  int month = 1;
  std::string name;
};

// The open form, for the unit's look-up.
thread_local FormManager* t_form = nullptr;

FieldRef Own(storage::FieldName f) { return {Access::KVL09700, f}; }

// The previous km can be typed only while no earlier reading supplies a figure. UnitTaken calls
// this each time a unit is taken, so choosing another unit can open or close the entry again.
void ShowPreviousEditable(FormManager& form, bool editable) {
  form.Win->Set(FormEntry(kPrevious), ui::Prop::ReadOnly, !editable);
}

// The unit found or picked on a reading being filled: its driver when the
// reading has none, and the greatest current km of its readings as the
// previous km when none is set (typed by the user when there is none).
void UnitTaken() {
  // The look-up can also end with no form attached, no unit, or a unit buffer that holds another
  // record. Going on then would copy a driver from the wrong unit, so the unit in UNI must be the
  // one on the reading.
  if (!t_form || DKMS.KVL09702 == 0 || UNI.KVL03211 != DKMS.KVL09702) return;
  if (DKMS.KVL09703 == 0) DKMS.KVL09703 = UNI.KVL03220;
  // Only a zero is filled in, so a previous km already on the reading stays. With readings of 100,
  // 350 and 300 the unit proposes 350. With no readings it stays 0 and the next line opens the
  // entry for typing.
  if (DKMS.KVL09705 == 0) DKMS.KVL09705 = GreatestReading(DKMS.KVL09702);
  ShowPreviousEditable(*t_form, DKMS.KVL09705 == 0);
  t_form->Reset(true);
}

// The split rule of one field; false sends the cursor back to it.
bool Split(FormManager& form, std::size_t field) {
  // The rules work on a copy, and only the two parts are written back. They are written even when
  // the rule refuses, because a refusal also sets a part to 0 and the user must see it.
  Kilometres k{DKMS.KVL09705, DKMS.KVL09706, DKMS.KVL09707, DKMS.KVL09708};
  const bool kept = field == kCurrent ? CurrentTaken(k) : field == kWork ? WorkTaken(k) : PersonalTaken(k);
  DKMS.KVL09707 = k.work;
  DKMS.KVL09708 = k.personal;
  if (!kept) form.Win->Select(FormEntry(field));
  return kept;
}

// The units' and drivers' query fields come first and this table's nine follow, so a query on the
// list can also test the joined unit and driver.
std::vector<QueryField> QueryFields() {
  std::vector<QueryField> fields = UnitQueryFields();
  const std::vector<QueryField>& drivers = DriverQueryFields();
  fields.insert(fields.end(), drivers.begin(), drivers.end());
  for (QueryField q : std::vector<QueryField>{{"DKMS:Identificador del Movimiento", Own(F::KVL09701), "@n_9", 4},
                                              {"DKMS:Identificador de la Unidad", Own(F::KVL09702), "@n_6", 4},
                                              {"DKMS:Identificador del Operador", Own(F::KVL09703), "@n_3", 4},
                                              {"DKMS:Fecha de Operación", Own(F::KVL09704), "@d06b", 4},
                                              {"DKMS:Kilometraje Anterior", Own(F::KVL09705), "@n_9", 4},
                                              {"DKMS:Kilometraje Actual", Own(F::KVL09706), "@n_9", 4},
                                              {"DKMS:kms. de Trabajo", Own(F::KVL09707), "@n_9", 4},
                                              {"DKMS:kms. Personales", Own(F::KVL09708), "@n_9", 4},
                                              {"DKMS:Observaciones", Own(F::KVL09709), "@s100", 100}})
    fields.push_back(std::move(q));
  return fields;
}

// The first and last day of the chosen month in the capture date's year,
// as the list is read.
std::function<void(ViewManager&, const ListWindow&)> MonthRange() {
  const int date = desc::KVL09700.findField(F::KVL09704);
  return [date](ViewManager& view, const ListWindow& w) {
    // The bounds keep a pointer to the month in the window's state, not its value. A later choice
    // on the drop list therefore moves the range without adding it again, and the state must
    // outlive the view.
    const int* month = &w.State<MonthChosen>().month;
    view.AddRange(
        date, [month] { return SqlValue(std::int64_t{Date(*month, 1, Year(GLO.KVLFECHA))}); },
        [month] {
          // The year is taken from the capture date at each evaluation, and the last day follows
          // it: February gives 29 in 2024 and 28 in 2023.
          const int year = Year(GLO.KVLFECHA);
          return SqlValue(std::int64_t{Date(*month, DaysInMonth(year, *month), year)});
        });
  };
}

// Turns the text picked on the drop list back into a number: "Marzo" stands at index 2 and gives
// month 3. Trailing blanks are clipped before comparing, and a text that matches no name leaves
// the month as it was.
void MonthChosenByName(ListWindow& w) {
  MonthChosen& chosen = w.State<MonthChosen>();
  const auto& names = MonthNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (text::Clip(chosen.name) == names[i]) chosen.month = static_cast<int>(i) + 1;
}

}  // namespace

// The drop list, the name shown on opening and the comparison in MonthChosenByName all read this
// one array. A spelling kept separately elsewhere would stop matching. The position is the month
// number less 1.
const std::array<std::string, 12>& MonthNames() {
  static const std::array<std::string, 12> names = {"Enero",  "Febrero", "Marzo",      "Abril", "Mayo",      "Junio",
                                                    "Julio",  "Agosto",  "Septiembre", "Ocubre", "Noviembre", "Diciembre"};
  return names;
}

// Walks the unit's readings through the alias, so the reading being edited in DKMS is not
// disturbed. Every reading of the unit is visited, because the greatest figure need not belong to
// the last one in key order.
ULONG GreatestReading(ULONG unit) {
  FileManager& readings = *Access::KVL09710;
  const RecordCopy kept = readings.SaveBuffer();
  ULONG greatest = 0;
  // Clearing first leaves no value from an earlier read in the alias's buffer, so the unit is the
  // only value set before the walk is placed. The walk ends at the first record of another unit,
  // and the caller's buffer contents are then put back.
  readings.ClearBuffer();
  ADKMS.KVL09702 = unit;
  if (readings.SetAt(KVL09700::FKID_UNIDAD) == Level::Benign)
    while (readings.TryNext() == Level::Benign && ADKMS.KVL09702 == unit)
      if (ADKMS.KVL09706 > greatest) greatest = ADKMS.KVL09706;
  readings.RestoreBuffer(kept);
  return greatest;
}

namespace {
// Both sides are widened to signed 64 bits before subtracting. With previous 1000 and current 900
// this gives -100, where unsigned arithmetic would wrap to a huge distance that any split would
// fit.
std::int64_t Distance(const Kilometres& k) {
  return static_cast<std::int64_t>(k.current) - static_cast<std::int64_t>(k.previous);
}
}  // namespace

// From 1000 to 1250 with both parts at 0, the work km becomes 250. A split already entered is left
// alone here even if the distance has changed; WorkTaken and PersonalTaken bring it back into
// line.
bool CurrentTaken(Kilometres& k) {
  if (k.previous > k.current) {
    k.work = k.personal = 0;
    return false;
  }
  if (k.work == 0 && k.personal == 0) k.work = static_cast<ULONG>(Distance(k));
  return true;
}

// With a distance of 250, work 200 leaves 50 personal, and work 300 is refused. A negative
// distance is refused even for work 0, since the comparison is signed, so the cast below never
// meets a negative number.
bool WorkTaken(Kilometres& k) {
  const std::int64_t distance = Distance(k);
  if (static_cast<std::int64_t>(k.work) > distance) {
    k.personal = 0;
    return false;
  }
  k.personal = static_cast<ULONG>(distance - k.work);
  return true;
}

// The mirror of WorkTaken: with a distance of 250, personal 80 rewrites work to 170. The field
// accepted last decides, and the other gives way.
bool PersonalTaken(Kilometres& k) {
  const std::int64_t distance = Distance(k);
  if (static_cast<std::int64_t>(k.personal) > distance) {
    k.work = 0;
    return false;
  }
  k.work = static_cast<ULONG>(distance - k.personal);
  return true;
}

// After WorkTaken the personal km is already distance less work, so PersonalTaken only confirms it
// and the work km stands. If current drops from 1250 to 1200 over a previous 1000, a split of 200
// and 50 ends as 200 and 0. The first refusal skips the remaining rules.
bool SplitCompleted(Kilometres& k) { return CurrentTaken(k) && WorkTaken(k) && PersonalTaken(k); }

// The whole declaration is built on the first call and shared afterwards by the list, the report
// and the form. What differs between open windows must live in the window's state or the form, not
// in here.
const Member& Kilometrajes() {
  static const Member m = [] {
    Member c{Access::KVL09700, Relate::KVL09700};
    c.title = "Captura Kilometrajes";
    c.asksPermission = false;
    c.captionReportMenu = "&Reporte»";
    const FieldRef unitNumber{Access::KVL03210, KVL03210::F::KVL03212}, unitId{Access::KVL03210, KVL03210::F::KVL03211},
        driver{Access::KVL03600, KVL03600::F::KVL03402}, driverId{Access::KVL03600, KVL03600::F::KVL03601};
    // The joins bring in the unit and the driver of each reading, which the columns, the held tabs
    // and the report show beside the bare identifiers.
    c.joins = {Related(Access::KVL03210, KVL09700::FKID_UNIDAD), Related(Access::KVL03600, KVL09700::FKID_OPERADOR)};
    using ui::Align;
    c.columns = {{"Iden.", 48, Align::Right, "n_9", F::KVL09701},
                 {"{Unidad}", 32, Align::Right, "n_6", F::KVL09702},
                 {"N.Económico", 54, Align::Left, "s10", unitNumber},
                 {"{Operador}", 36, Align::Right, "n_3", F::KVL09703},
                 {"Nombre", 160, Align::Left, "s60", driver},
                 {"Fecha", 48, Align::Right, "d06b", F::KVL09704},
                 {"Km. Anterior", 52, Align::Right, "n_9", F::KVL09705},
                 {"Km. Actual", 52, Align::Right, "n_9", F::KVL09706},
                 {"kms. de Trabajo", 55, Align::Right, "n_9", F::KVL09707},
                 {"kms. Personales", 56, Align::Right, "n_9", F::KVL09708},
                 {"Observaciones", 80, Align::Left, "s100", F::KVL09709}};
    // Builds the choice a tab is held to: the reading's field is paired with the identifier of the
    // record picked, so the tab lists only the readings of that unit or driver.
    const auto held = [](std::string noun, std::string picker, FieldRef description, storage::FieldName field,
                         FieldRef id, std::string title) {
      return ChosenFromBuffer(noun, std::move(picker), description, {{field, id}}, std::move(title));
    };
    // The position in this list is the tab's number. The month tab must stay fourth, because
    // kMonthTab places its controls and titleSuffix recognises its order by it.
    c.tabs = {{"&1) Por Identificador", &KVL09700::PKID_MOVIMIENTO, "Identificador:", "n_9b", LocatorKind::Incremental},
              {"&2) Por {Unidad}", &KVL09700::FKID_UNIDAD, "", "n_6", LocatorKind::Step, {},
               held("{Unidad}", "BrowseKVL03210", unitNumber, F::KVL09702, unitId, " de la unidad ")},
              {"&3) Por {Operador}", &KVL09700::FKID_OPERADOR, "", "n_3", LocatorKind::Step, {},
               held("{Operador}", "BrowseKVL03600", driver, F::KVL09703, driverId, " del operador ")},
              {"&4) Por Mes", &KVL09700::AKFECHAOP, "", "d06b", LocatorKind::Step, MonthRange()}};
    c.state = [] { return std::make_unique<MonthChosen>(); };
    c.addControls = [](ui::WindowModel& model) {
      std::vector<ui::Control>& onTab = TabChildren(model, kMonthTab);
      onTab.push_back(d::Prompt(kMonthPrompt, "Mes:"));
      onTab.push_back(d::DropList(kMonth, "LOC:MES", std::vector<std::string>(MonthNames().begin(), MonthNames().end())));
    };
    c.opened = [](ListWindow& w) {
      MonthChosen& chosen = w.State<MonthChosen>();
      // No capture date yet: January.
      chosen.month = GLO.KVLFECHA > 0 ? Month(GLO.KVLFECHA) : 1;
      // The name is set from the month before the control is bound to it, so the drop list opens
      // on the month the range already uses.
      chosen.name = MonthNames()[static_cast<std::size_t>(chosen.month - 1)];
      w.window.Use(kMonth, ui::Bind(chosen.name));
      w.window.Display();
    };
    c.takeEvent = [](ListWindow& w, const ui::Event& e) {
      if (e.kind != ui::EventKind::Accepted || e.control != kMonth) return false;
      // The order matters: Update brings the picked text into the bound name, the name gives the
      // month, and only then is the list read again with the new bounds. Read earlier, it would
      // show the month chosen before.
      w.window.Update();
      MonthChosenByName(w);
      w.list.ResetSort(true);
      w.list.ResetFromStart();
      return true;
    };
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL09700", definitions, "KvlMan.INI", "Query:"};

    c.reportTitle = "Reporte de kilometrajes";
    c.titleSuffix = [](int order, const ListWindow& w) -> std::string {
      // Orders count from 1 and tabs from 0, so the month tab at index 3 is order 4. Only that
      // order names its month and year in the report's title.
      if (order != static_cast<int>(kMonthTab) + 1) return kNumericOrder;
      const MonthChosen& chosen = w.State<MonthChosen>();
      return " de " + std::string(text::Clip(chosen.name)) + " de " + Format(Year(GLO.KVLFECHA), "n04");
    };
    // The total is not stored: it is worked out per reading from the work and personal km, in 64
    // bits so that the sum cannot wrap. The two fields it needs are listed with it.
    c.print = {{"QIDENTIFICADOR", Own(F::KVL09701)},
               {"QFOPERACION", Own(F::KVL09704)},
               {"QUNIDAD", unitNumber, 10},
               {"QOPERADOR", driver, 40},
               {"QKINICIAL", Own(F::KVL09705)},
               {"QKFINAL", Own(F::KVL09706)},
               {"QKTRABAJO", Own(F::KVL09707)},
               {"QKPERSONAL", Own(F::KVL09708)},
               {"QKTOTAL", Own(F::KVL09707), 0,
                [] { return report::Value(std::int64_t{DKMS.KVL09707} + std::int64_t{DKMS.KVL09708}); },
                {Own(F::KVL09707), Own(F::KVL09708)}}};
    using report::HAlign;
    c.reportColumns = {{"Iden.", 0, 550, "n_9", "QIDENTIFICADOR", HAlign::Right},
                       {"Fecha", 600, 800, "d06b", "QFOPERACION", HAlign::Right},
                       {"Unidad", 1550, 750, "s10", "QUNIDAD"},
                       {"Operador", 2450, 2300, "s40", "QOPERADOR"},
                       {"K.Inicial", 4900, 850, "n_9", "QKINICIAL", HAlign::Right},
                       {"K.Final", 5800, 850, "n_9", "QKFINAL", HAlign::Right},
                       {"Trabajo", 6700, 850, "n_9", "QKTRABAJO", HAlign::Right},
                       {"Personal", 7600, 850, "n_9", "QKPERSONAL", HAlign::Right},
                       {"TOTAL", 8500, 950, "n_10", "QKTOTAL", HAlign::Right}};
    ReportTotals totals{.countCaption = "Movimientos:", .captionX = 0, .countX = 1550, .countWidth = 750,
                        .countPicture = "n_9"};
    // Index 6 is the work column, so work, personal and total are summed. The initial and final
    // readings before it are meter positions, whose sum would mean nothing. Each sum copies its
    // column's place and width, with a picture one digit wider.
    for (std::size_t i = 6; i < c.reportColumns.size(); ++i) {
      ReportColumn sum = c.reportColumns[i];
      sum.caption.clear();
      sum.picture = "n_10";
      totals.sums.push_back(sum);
    }
    c.totals = totals;

    c.entity = "Kilometraje";
    c.insertTitle = "Agrega Kilometraje";
    c.changeTitle = "Modifica Kilometraje";
    c.viewTitle = "View Record";
    // Numbered as it is stored: no empty reading stands while the form is open.
    c.reservesInsert = false;
    FormField unit{"{Unidad}:", Own(F::KVL09702), "n_6", "Identificador de {Unidad}", false, true,
                   Lookup{Access::KVL03210, KVL03210::F::KVL03211, &KVL03210::PKID_UNIDAD, "BrowseKVL03210",
                          "Busca {Unidad}", unitNumber, "s10"}};
    // Runs once the look-up has a unit, which is how the driver and the previous km get proposed.
    unit.lookup->then = UnitTaken;
    FormField date{"Fecha:", Own(F::KVL09704), "d06b", "Fecha"};
    date.calendar = true;
    FormField previous{"Kilometraje Anterior:", Own(F::KVL09705), "n_9", "Kilometraje Anterior"};
    previous.readOnly = true;
    FormField id{"Identificador:", Own(F::KVL09701), "n_9", "Identificador"};
    id.readOnly = true;
    id.history = false;
    // This order must match the kId to kNotes enum. The split rules, the cursor moves and the
    // read-only switch find their entries by those positions.
    c.form = {id,
              unit,
              {"{Operador}:", Own(F::KVL09703), "n_3", "Identificador de {Operador}", false, true,
               Lookup{Access::KVL03600, KVL03600::F::KVL03601, &KVL03600::PKID_OPERADOR, "BrowseKVL03600",
                      "Busca {Operador}", driver, "s60"}},
              date,
              previous,
              {"Kilometraje Actual:", Own(F::KVL09706), "n_9", "Kilometraje Actual"},
              {"kms. de Trabajo:", Own(F::KVL09707), "n_9", "kms. de Trabajo"},
              {"kms. Personales:", Own(F::KVL09708), "n_9", "kms. Personales"},
              {"Observaciones:", Own(F::KVL09709), "s100", "Observaciones"}};
    c.formPart.attach = [](FormManager& form, ui::Window&) -> std::shared_ptr<void> {
      // UnitTaken is a plain function without a form argument, so the open form is left in t_form
      // for it. The handle returned does not own the form: its deleter only clears t_form, and
      // only if another form has not replaced it meanwhile.
      t_form = &form;
      return std::shared_ptr<void>(&form, [](void* f) {
        if (t_form == f) t_form = nullptr;
      });
    };
    c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
      // A call without a field concerns the form as a whole: a new reading then takes the capture
      // date, while a changed or viewed one keeps its own.
      if (!field) {
        if (form.Request == Request::Insert) DKMS.KVL09704 = static_cast<ULONG>(GLO.KVLFECHA);
        form.Reset(true);
        return;
      }
      // The result can be dropped here, because Split has already sent the cursor back when the
      // rule refuses.
      if (*field == kCurrent || *field == kWork || *field == kPersonal) Split(form, *field);
    };
    // The split checked again, the personal km settling it.
    c.formPart.completing = [](FormManager& form) {
      // Stops at the first field refused, with the cursor on it, so the reading is not completed
      // until work and personal add up to the distance.
      for (const std::size_t field : {kCurrent, kWork, kPersonal})
        if (!Split(form, field)) return false;
      return true;
    };
    return c;
  }();
  return m;
}

}  // namespace readings

void BrowseKVL09700() {
  // The alias KVL09710 is opened along with the table because GreatestReading walks it while the
  // form holds its own record.
  OpenTables tables({Access::KVL09700, Access::KVL09710, Access::KVL03210, Access::KVL03600});
  BrowseCatalog(readings::Kilometrajes());
}
void ReporteKVL09700() { ReportCatalog(readings::Kilometrajes()); }
void UpdateKVL09700() {
  OpenTables tables({Access::KVL09700, Access::KVL09710, Access::KVL03210, Access::KVL03600});
  UpdateCatalog(readings::Kilometrajes());
}

namespace {
// Built at program start, this ties the three procedure names to their functions, so a picker can
// be named by its text, as the look-ups above do.
const Registration registration(readings::Kilometrajes, {{"BrowseKVL09700", BrowseKVL09700},
                                                         {"ReporteKVL09700", ReporteKVL09700},
                                                         {"UpdateKVL09700", UpdateKVL09700}});
}  // namespace

}  // namespace kvl
