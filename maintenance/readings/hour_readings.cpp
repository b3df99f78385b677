// "Captura Horas": the hour-meter readings of units and trailers in six
// orders, four held to a unit, trailer, driver or collaborator (the unit
// and trailer tabs to readings of their kind), their report with the count
// and the total elapsed time, and the reading's form. The form works the
// elapsed and accumulated time out as the times are typed; its save and a
// delete bring the equipment's hours up to date in the same transaction.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/chosen_rows.h"
#include "common/catalog/save_writes.h"
#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/readings/hours.h"
#include "maintenance/readings/readings.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/units.h"

namespace kvl {

using namespace catalog;

namespace readings {

namespace {

using F = KVL09720::F;

// Seconds the save of the hours waits for other stations' writes.
constexpr int kWaitSeconds = 5;

// The form's fields (0-based).
enum : std::size_t {
  // These are positions in the form's field list built in HorasDeServicio and have to follow its
  // order, from 0 for the identifier to 13 for the elapsed minutes. A field added or moved there
  // must be added or moved here too, or the focus, the hiding and the time calculation act on the
  // wrong entry.
  kId, kKind, kUnit, kTrailer, kDriver, kCollaborator, kDate, kDeparture, kArrival, kAccumulatedHours,
  kAccumulatedMinutes, kNotes, kElapsedHours, kElapsedMinutes
};
// The tabs held to a unit and to a trailer (0-based).
constexpr std::size_t kUnitTab = 2, kTrailerTab = 3;


// The open form's working times: the accumulated time this reading builds
// on, and the elapsed time the reading had as the form opened.
struct FormTimes {
  // Both stay 0 on an insert until equipment is found; on other requests Opened fills them from
  // the stored reading.
  Hundredths base = 0, previous = 0;
  // The equipment the reading had as the form opened.
  std::string kind;
  // Stays 0 on an insert, which tells the save that there is no former equipment to bring up to
  // date.
  ULONG equipment = 0;
};
// Points to the times of the form open on this thread and is null while there is none. It is set
// when the form attaches and cleared when the form lets its part go, so functions that use it test
// it first.
thread_local FormTimes* t_times = nullptr;

FieldRef Own(storage::FieldName f) { return {Access::KVL09720, f}; }

std::string TwoDigits(ULONG n) { return Format(n, "n02"); }

// Reads the record in the buffer, as do the two functions below, so each is valid only while the
// row being printed is loaded. With 7 hours and 5 minutes the text is 07:05.
std::string ElapsedText() { return TwoDigits(DHRS.KVL09731) + ":" + TwoDigits(DHRS.KVL09732); }
std::string AccumulatedText() { return Format(DHRS.KVL09729, "n_5") + ":" + TwoDigits(DHRS.KVL09730); }

std::string EconomicNumber() {
  // Units and trailers are both joined through the reading's one equipment number, so a unit 12
  // and a trailer 12 may both be found for the same reading. The kind decides whose economic
  // number is the right one.
  return std::string(text::Clip(IsUnitKind(DHRS.KVL09722.View()) ? UNI.KVL03212.View() : REM.KVL03312.View()));
}

// The unit's or the trailer's entry shows, by the kind chosen.
void ShowEquipmentOfKind(ui::Window& w) {
  const bool unit = IsUnitKind(DHRS.KVL09722.View());
  for (const std::size_t field : {kUnit, kTrailer}) {
    const FormFieldControls c = FormControlsOf(field);
    // True for the entry that does not fit the kind. With a unit chosen, the unit entry compares
    // true with true and shows, while the trailer entry compares false with true and hides.
    const bool hide = (field == kUnit) != unit;
    for (const ui::ControlId id : {c.prompt, c.entry, c.button, c.shown}) w.Set(id, ui::Prop::Hide, hide);
  }
}

// The equipment found or picked: its accumulated hours become the
// reading's and the base this reading builds on.
void TakeEquipmentHours(bool unit) {
  if (!t_times) return;
  // The number must be set and must be the one in the equipment's buffer. After a lookup that was
  // cleared or found nothing, the buffer can still hold another row, whose hours would otherwise
  // be taken for this reading.
  const bool found = DHRS.KVL09723 != 0 && (unit ? UNI.KVL03211 : REM.KVL03311) == DHRS.KVL09723;
  if (!found) return;
  DHRS.KVL09729 = unit ? UNI.KVL03239 : REM.KVL03328;
  DHRS.KVL09730 = unit ? UNI.KVL03240 : REM.KVL03329;
  // The base is taken from the fields just copied, so the hours shown and the hours that
  // ComputeTimes builds on start out equal.
  t_times->base = TimeOf(DHRS.KVL09729, DHRS.KVL09730);
}

// A departure later than the arrival keeps the focus on the arrival.
bool TimesInOrder(FormManager& form) {
  // Elapsed gives no value when the times are out of order. The function serves twice: while times
  // are typed, where it stops the calculation, and on completing the form, where its false result
  // holds back the save.
  if (Elapsed(DHRS.KVL09727, DHRS.KVL09728)) return true;
  form.Win->Select(FormEntry(kArrival));
  return false;
}

void ComputeTimes(FormManager& form) {
  // Leaves the four time fields as they were when the order is wrong. Past this point Elapsed is
  // known to hold a value, which the next line relies on when it dereferences the result.
  if (!t_times || !TimesInOrder(form)) return;
  const Hundredths elapsed = *Elapsed(DHRS.KVL09727, DHRS.KVL09728);
  // A departure at 08:00 and an arrival at 10:30 leave 2 in the hours and 30 in the minutes.
  const HoursAndMinutes e = Split(elapsed);
  DHRS.KVL09731 = e.hours;
  DHRS.KVL09732 = e.minutes;
  // Starts from the kept base and not from the accumulated fields it writes to, so correcting a
  // time several times does not add the reading several times. The previous elapsed time goes in
  // as well, because the stored accumulated time of an existing reading already counts it.
  const HoursAndMinutes a = Split(Accumulated(t_times->base, t_times->previous, elapsed));
  DHRS.KVL09729 = a.hours;
  DHRS.KVL09730 = a.minutes;
}

void Opened(FormManager& form) {
  if (form.Request == Request::Insert) {
    // The fixed stored word is written and not the noun on screen, since the kind filters of the
    // tabs compare with the stored form.
    DHRS.KVL09722 = fleet::StoredWord(fleet::EquipmentKind::Unit);
    DHRS.KVL09726 = static_cast<ULONG>(GLO.KVLFECHA);
  } else if (t_times) {
    // Has to be read now, before the user types over the times. A stored reading whose times are
    // out of order counts 0 here.
    t_times->previous = Elapsed(DHRS.KVL09727, DHRS.KVL09728).value_or(0);
    t_times->base = TimeOf(DHRS.KVL09729, DHRS.KVL09730);
    // Copied into a string, as the view looks into the record buffer, which changes when another
    // kind is chosen; the save needs the former kind to tell whether the reading has moved.
    t_times->kind = std::string(DHRS.KVL09722.View());
    t_times->equipment = DHRS.KVL09723;
  }
  // Follows the default kind set above, so a new reading opens with the unit entry showing and the
  // trailer entry hidden.
  ShowEquipmentOfKind(*form.Win);
  form.Reset(true);
}

std::vector<QueryField> QueryFields() {
  return {{"DHRS:Identificador del Movimiento", Own(F::KVL09721), "@n_9", 4},
          {"DHRS:Tipo de Equipo", Own(F::KVL09722), "@s15", 15},
          {"DHRS:Equipo", Own(F::KVL09723), "@n_6", 4},
          {"DHRS:Identificador del Operador", Own(F::KVL09724), "@n_3", 4},
          {"DHRS:Identificador del Colaborador", Own(F::KVL09725), "@n_3", 4},
          {"DHRS:Fecha de Operación", Own(F::KVL09726), "@d06b", 4},
          {"DHRS:Hora de Salida", Own(F::KVL09727), "@t1b", 4},
          {"DHRS:Hora de Llegada", Own(F::KVL09728), "@t1b", 4},
          {"DHRS:Horas Acumuladas", Own(F::KVL09729), "@n_6", 4},
          {"DHRS:Minutos Acumulados", Own(F::KVL09730), "@n02", 4},
          {"DHRS:Total de Horas", Own(F::KVL09731), "@n02", 4},
          {"DHRS:Total de Minutos", Own(F::KVL09732), "@n02", 4},
          {"DHRS:Observaciones", Own(F::KVL09733), "@s255", 10000}};
}

// The kind filter of the unit and trailer tabs; the other tabs show every kind.
std::function<void(ViewManager&, const ListWindow&)> KindOfTab(std::size_t tab) {
  return [tab](ViewManager& view, const ListWindow&) {
    if (tab != kUnitTab && tab != kTrailerTab) {
      // Has to be cleared explicitly: a filter left by the unit tab would keep trailer readings
      // out of the date order as well.
      view.ClearFilter("Equipo");
      return;
    }
    // Both tabs walk the same key over the same equipment number, so without this filter the tab
    // held to unit 7 would also list the readings of trailer 7.
    view.SetFilter("Equipo", fleet::KindFilter(Own(F::KVL09722), tab == kUnitTab ? fleet::EquipmentKind::Unit
                                                                                 : fleet::EquipmentKind::Trailer));
  };
}

// Hours and minutes of every entry's elapsed time, the minutes carried.
std::string TotalElapsed(const Queue<PrintRow>& rows, int hoursAt, int minutesAt) {
  // Adds in one fine unit and splits only the end result, which is what carries the minutes: 01:45
  // and 02:30 make 4 hours and 15 minutes, not 3 hours and 75. With no rows the total is zero.
  Hundredths total = 0;
  for (const PrintRow& row : rows.Rows()) {
    const std::vector<report::Value>& v = row.values;
    // The two positions come from the print list and are not checked here, so both fields must be
    // part of each printed row.
    total += TimeOf(v[static_cast<std::size_t>(hoursAt)].number.ToInteger<ULONG>(),
                    v[static_cast<std::size_t>(minutesAt)].number.ToInteger<ULONG>());
  }
  const HoursAndMinutes sum = Split(total);
  return Format(sum.hours, "n_5") + ":" + TwoDigits(sum.minutes);
}

}  // namespace

const Member& HorasDeServicio() {
  // Made once, on the first call, then shared by the browse, the report and the form. What belongs
  // to one open form is therefore kept in FormTimes and not in the Member.
  static const Member m = [] {
    Member c{Access::KVL09720, Relate::KVL09720};
    c.title = "Captura Horas";
    c.asksPermission = false;
    c.captionReportMenu = "&Reporte»";
    const FieldRef unitNumber{Access::KVL03210, KVL03210::F::KVL03212}, unitId{Access::KVL03210, KVL03210::F::KVL03211},
        trailerNumber{Access::KVL03310, KVL03310::F::KVL03312}, trailerId{Access::KVL03310, KVL03310::F::KVL03311},
        driver{Access::KVL03600, KVL03600::F::KVL03402}, driverId{Access::KVL03600, KVL03600::F::KVL03601},
        collaborator{Access::KVL01600, KVL01600::F::KVL01602},
        collaboratorId{Access::KVL01600, KVL01600::F::KVL01601};
    // The first two joins use the same key of the reading, one to units and one to trailers. This
    // is why the economic number is offered as two columns in the list and is picked by kind for
    // the report.
    c.joins = {Related(Access::KVL03210, KVL09720::FKID_EQUIPO), Related(Access::KVL03310, KVL09720::FKID_EQUIPO),
               Related(Access::KVL03600, KVL09720::FKID_OPERADOR),
               Related(Access::KVL01600, KVL09720::FKID_COLABORADOR)};
    using ui::Align;
    c.columns = {{"Iden.", 42, Align::Right, "n_9", F::KVL09721},
                 {"Tipo de Equipo", 64, Align::Left, "s15", F::KVL09722},
                 {"Equipo", 30, Align::Right, "n_6", F::KVL09723},
                 {"Número económico", 0, Align::Left, "s10", unitNumber},
                 {"Número económico", 0, Align::Left, "s10", trailerNumber},
                 {"Operador", 0, Align::Right, "n_3", F::KVL09724},
                 {"{Operador}", 240, Align::Left, "s60", driver},
                 {"Colaborador", 0, Align::Right, "n_3", F::KVL09725},
                 {"Colaborador", 120, Align::Left, "s30", collaborator},
                 {"Fecha", 50, Align::Right, "d06b", F::KVL09726},
                 {"H.Salida", 36, Align::Right, "t1b", F::KVL09727},
                 {"H.Llegada", 36, Align::Right, "t1b", F::KVL09728},
                 {"HH", 20, Align::Right, "n02", F::KVL09731},
                 {"MM", 20, Align::Right, "n02", F::KVL09732},
                 {"H. Acum.", 36, Align::Centre, "n_6", F::KVL09729}};
    // Ties a tab to one chosen row: the reading's field has to equal the id of the row taken from
    // the picker, whose description is shown beside it.
    const auto held = [](std::string noun, std::string picker, FieldRef description, storage::FieldName field,
                         FieldRef id, std::string title) {
      return ChosenFromBuffer(noun, std::move(picker), description, {{field, id}}, std::move(title));
    };
    // Each tab hands its own position to KindOfTab, and kUnitTab and kTrailerTab are positions in
    // this list. A tab inserted ahead of them shifts both constants as well as the order number
    // tested for the report's title.
    c.tabs = {{"&1) Por Identificador", &KVL09720::PKID_HORAS, "Identificador:", "n_9b", LocatorKind::Incremental,
               KindOfTab(0)},
              {"&2) Por Fecha", &KVL09720::AKFECHA, "", "d06b", LocatorKind::Step, KindOfTab(1)},
              {"&3) Por {Unidad}", &KVL09720::FKID_EQUIPO, "", "n_6", LocatorKind::Step, KindOfTab(kUnitTab),
               held("{Unidad}", "BrowseKVL03210", unitNumber, F::KVL09723, unitId, " de {Unidad} ")},
              {"&4) Por {Remolque}", &KVL09720::FKID_EQUIPO, "", "n_6", LocatorKind::Step, KindOfTab(kTrailerTab),
               held("{Remolque}", "BrowseKVL03310", trailerNumber, F::KVL09723, trailerId, " de {Remolque} ")},
              {"&5) Por {Operador}", &KVL09720::FKID_OPERADOR, "", "n_3", LocatorKind::Step, KindOfTab(4),
               held("{Operador}", "BrowseKVL03600", driver, F::KVL09724, driverId, " de {Operador} ")},
              {"&6) Por Colaborador", &KVL09720::FKID_COLABORADOR, "", "n_3", LocatorKind::Step, KindOfTab(5),
               held("Colaborador", "BrowseKVL01500", collaborator, F::KVL09725, collaboratorId, " del Colaborador ")}};
    // Static, so the text lasts as long as the Member that receives it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL09720", definitions, "KvlMan.INI"};

    c.reportTitle = "Reporte de Horas de Servicio";
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      // Orders count from 1 here, unlike the tab constants, which count from 0: order 2 is the
      // date tab, at index 1.
      return order == 2 ? " ordenado por fecha" : kNumericOrder;
    };
    // EconomicNumber reads all three fields, so the computed column names them all and not just
    // the kind it is attached to.
    const std::vector<FieldRef> kindAndNumbers = {Own(F::KVL09722), unitNumber, trailerNumber};
    // QKVL09731 and QKVL09732 have no report column of their own, yet they have to stay in this
    // list, because the total at the foot adds up their numbers; the column QTHORAS holds only
    // text.
    c.print = {{"QKVL09721", Own(F::KVL09721)},
               {"QKVL09722", Own(F::KVL09722), 15},
               {"QNECONOMICO", Own(F::KVL09722), 0, [] { return report::Value(EconomicNumber()); }, kindAndNumbers},
               {"QOPERADOR", driver, 30},
               {"QCOLABORADOR", collaborator, 30},
               {"QKVL09726", Own(F::KVL09726)},
               {"QKVL09727", Own(F::KVL09727)},
               {"QKVL09728", Own(F::KVL09728)},
               {"QKVL09731", Own(F::KVL09731)},
               {"QKVL09732", Own(F::KVL09732)},
               {"QTHORAS", Own(F::KVL09731), 0, [] { return report::Value(ElapsedText()); },
                {Own(F::KVL09731), Own(F::KVL09732)}},
               {"QAHORAS", Own(F::KVL09729), 0, [] { return report::Value(AccumulatedText()); },
                {Own(F::KVL09729), Own(F::KVL09730)}}};
    using report::HAlign;
    c.reportColumns = {{"Iden.", 0, 450, "n_9", "QKVL09721", HAlign::Right},
                       {"Tipo de Equipo", 480, 1400, "s15", "QKVL09722"},
                       {"N.Económico", 1900, 1150, "s10", "QNECONOMICO"},
                       {"{Operador}", 3080, 1500, "s30", "QOPERADOR"},
                       {"Colaborador", 4600, 1250, "s30", "QCOLABORADOR"},
                       {"Fecha", 5870, 670, "d06b", "QKVL09726", HAlign::Right},
                       {"H.Inicial", 6560, 760, "t1b", "QKVL09727", HAlign::Right},
                       {"H.Final", 7340, 650, "t1b", "QKVL09728", HAlign::Right},
                       {"TOTAL", 8010, 650, "s5", "QTHORAS", HAlign::Right},
                       {"Acum.", 8690, 860, "s8", "QAHORAS", HAlign::Right}};
    // Covers the last two columns, from 8010 to 8010 + 1540 = 9550, which is where the column at
    // 8690 with width 860 ends.
    c.overCaptions = {{"Horas", 8010, 1540}};
    // The names of the driver and the collaborator whole beside the times.
    c.landscape = true;
    // Can only be asked once the print list above is complete. The positions are captured by value
    // in the total's function, which outlives this block and its local Member.
    const int hoursAt = c.PrintIndex("QKVL09731"), minutesAt = c.PrintIndex("QKVL09732");
    c.totals = ReportTotals{.countCaption = "Movimientos:", .captionX = 0, .countX = 1900, .countWidth = 1150,
                            .countPicture = "n_9"};
    // The total ends at 7810 + 850 = 8660, the right edge of the TOTAL column at 8010 with width
    // 650; it starts further left to make room for more hours than one reading has.
    c.totals->texts = {{7810, 850, [hoursAt, minutesAt](const Queue<PrintRow>& rows) {
                          return TotalElapsed(rows, hoursAt, minutesAt);
                        },
                        {"QKVL09731", "QKVL09732"}}};

    c.entity = "Horas";
    c.insertTitle = "Agrega Horas";
    c.changeTitle = "Modifica Horas";
    c.viewTitle = "Consulta Horas";
    c.reservesInsert = false;
    // Makes the two equipment entries, which store into the same number field but look it up among
    // units or among trailers. Only the one that fits the kind is shown.
    const auto equipment = [](bool unit) {
      FormField f{"Equipo:", F::KVL09723, "n_6", "Equipo"};
      f.lookup = Lookup{unit ? AccessRef(Access::KVL03210) : AccessRef(Access::KVL03310),
                        unit ? KVL03210::F::KVL03211 : KVL03310::F::KVL03311,
                        unit ? &KVL03210::PKID_UNIDAD : &KVL03310::PKID_REMOLQUE,
                        unit ? "BrowseKVL03210" : "BrowseKVL03310",
                        unit ? "Busca {Unidad}" : "Busca {Remolque}",
                        {unit ? AccessRef(Access::KVL03210) : AccessRef(Access::KVL03310),
                         unit ? KVL03210::F::KVL03212 : KVL03310::F::KVL03312},
                        "s10"};
      f.lookup->cancelled = WhenCancelled::Clear;
      // Runs once the lookup is done and loads the accumulated hours of the equipment; the flag is
      // captured by value because the field outlives this call.
      f.lookup->then = [unit] { TakeEquipmentHours(unit); };
      // Both entries hold the same number, which may exist among units only or trailers only, so
      // neither is asked to check it.
      f.check = false;
      return f;
    };
    // The kind is stored as its fixed word and shown as the noun.
    FormField kind{"Tipo de Equipo:", F::KVL09722, "s15", "Tipo de Equipo"};
    // Affects only what is displayed; the field itself keeps the fixed word.
    kind.shownAs = [](const FieldVar& v) { return fleet::KindShownAsNoun(v); };
    kind.choices = {"Unidad", "Remolque"};  // the nouns in use, as the form opens
    FormField date{"Fecha:", F::KVL09726, "d06b", "Fecha"};
    date.calendar = true;
    // For values that the user may read but not type: the identifier and the four time fields that
    // ComputeTimes writes.
    const auto shownOnly = [](const char* prompt, storage::FieldName f, const char* picture, const char* tip) {
      FormField shown{prompt, Own(f), picture, tip};
      shown.readOnly = true;
      shown.history = false;
      return shown;
    };
    c.form = {shownOnly("Identificador:", F::KVL09721, "n_9", "Identificador"),
              kind,
              equipment(true),
              equipment(false),
              {"{Operador}:", F::KVL09724, "n_3", "Identificador de {Operador}", false, true,
               Lookup{Access::KVL03600, KVL03600::F::KVL03601, &KVL03600::PKID_OPERADOR, "BrowseKVL03600",
                      "Busca {Operador}", driver, "s60"}},
              {"Colaborador:", F::KVL09725, "n_3", "Identificador del Colaborador", false, true,
               Lookup{Access::KVL01600, KVL01600::F::KVL01601, &KVL01600::PKID_COLABORADOR, "BrowseKVL01500",
                      "Busca Colaborador", collaborator, "s30"}},
              date,
              {"Hora de Salida:", F::KVL09727, "t1b", "Hora de Salida"},
              {"Hora de Llegada:", F::KVL09728, "t1b", "Hora de Llegada"},
              shownOnly("Horas Acumuladas", F::KVL09729, "n_6", "Horas Acumuladas"),
              shownOnly(":", F::KVL09730, "n02", "Minutos Acumulados"),
              {"Observaciones:", F::KVL09733, "", "Observaciones"},
              shownOnly("Total de Horas:", F::KVL09731, "n02", "Total de Horas"),
              shownOnly(":", F::KVL09732, "n02", "Total de Minutos")};
    c.formPart.attach = [](FormManager&, ui::Window& window) -> std::shared_ptr<void> {
      // Replaces the choices given in the Member, which is built once, with the nouns in use at
      // this opening.
      window.Set(FormEntry(kKind), ui::Prop::Items, std::vector<std::string>{Noun(1), Noun(2)});
      auto times = std::make_shared<FormTimes>();
      t_times = times.get();
      // The form holds this pointer for as long as it is open. The deleter frees nothing directly:
      // it owns the captured shared pointer, and releasing that one ends the FormTimes after the
      // thread's pointer to it has been cleared.
      return std::shared_ptr<void>(times.get(), [times](void*) mutable {
        // Clears the pointer only if it is still this form's, so the times of another form that
        // has attached since are left in place.
        if (t_times == times.get()) t_times = nullptr;
        times.reset();
      });
    };
    c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
      // A call without a field marks the opening of the form. Returning here also keeps the lines
      // below from dereferencing an empty optional.
      if (!field) return Opened(form);
      if (*field == kKind) ShowEquipmentOfKind(*form.Win);
      if (*field == kDeparture || *field == kArrival) ComputeTimes(form);
    };
    // Repeats the order check at completion, since moving the focus to the arrival while typing
    // does not by itself correct the time.
    c.formPart.completing = TimesInOrder;
    return c;
  }();
  // The equipment's hours follow the reading in the save's transaction.
  static const bool declared = [] {
    // Declared once, after the Member exists, as the declaration refers to it. The tables listed
    // are those the equipment's hours need beyond the reading's own.
    DeclareSaveWrites(m, {{Access::KVL09730, Access::KVL03210, Access::KVL03310},
                          [](bool, SaveFailure& failure) {
                            // A reading moved to other equipment leaves the hours of the one it left right too.
                            const bool moved = t_times && t_times->equipment != 0 &&
                                               (t_times->equipment != DHRS.KVL09723 ||
                                                IsUnitKind(t_times->kind) != IsUnitKind(DHRS.KVL09722.View()));
                            // The former equipment goes first and a failure there skips the second
                            // call, so the save fails as a whole. A change from unit 7 to trailer
                            // 7 counts as a move although the number is the same, while a new
                            // reading has no former equipment and updates only its own.
                            return (!moved || KeepEquipmentHours(t_times->kind, t_times->equipment, failure)) &&
                                   KeepEquipmentHours(DHRS.KVL09722.View(), DHRS.KVL09723, failure);
                          }});
    return true;
  }();
  (void)declared;
  return m;
}

// Deletes the reading that is in the record buffer, so the caller must have loaded it. True means
// that the deletion and the new hours were both committed; a refusal by the user and a failure
// both give false.
bool DeleteHourReading() {
  FileManager& readings = *Access::KVL09720;
  // Asked before the transaction begins, so that no other station waits while the user decides.
  if (readings.Errors().Throw(Msg::ConfirmDelete) != Level::Benign) return false;
  // Kind and number are copied out first, because they are still needed after the delete, when the
  // buffer can no longer be relied on to hold this reading.
  const std::string kind(DHRS.KVL09722.View());
  const ULONG number = DHRS.KVL09723;
  Transaction t({Access::KVL09720, Access::KVL09730, Access::KVL03210, Access::KVL03310}, kWaitSeconds);
  if (!t.Begun()) return false;
  if (Relate::KVL09720->Delete(false) != Level::Benign) {
    t.Rollback();
    return false;
  }
  SaveFailure failure;
  // Comes after the delete, so that the hours are worked out without the reading. If it fails, the
  // rollback brings the reading back, and it runs before the message so the transaction is not
  // held open while the user reads.
  if (!KeepEquipmentHours(kind, number, failure)) {
    t.Rollback();
    DocumentForm::ReportSaveFailure(failure);
    return false;
  }
  return t.Commit() == Level::Benign;
}

}  // namespace readings

void BrowseKVL09720() {
  // KVL09730 is not shown in the list; it is opened because saving and deleting a reading write to
  // it.
  OpenTables tables({Access::KVL09720, Access::KVL09730, Access::KVL03210, Access::KVL03310, Access::KVL03600,
                     Access::KVL01600});
  BrowseCatalog(readings::HorasDeServicio());
}

void ReporteKVL09720() { ReportCatalog(readings::HorasDeServicio()); }

void UpdateKVL09720() {
  OpenTables tables({Access::KVL09720, Access::KVL09730, Access::KVL03210, Access::KVL03310, Access::KVL03600,
                     Access::KVL01600});
  // A delete needs no form, only the confirmation. The request is reset before the work starts, so
  // that nothing called from here takes it for its own, and the outcome goes back through the
  // global response.
  if (GLOBALREQUEST == Request::Delete) {
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = readings::DeleteHourReading() ? Response::Completed : Response::Cancelled;
    return;
  }
  UpdateCatalog(readings::HorasDeServicio());
}

namespace {
// Makes the three procedures reachable by name at program start; the names are what pickers and
// menus elsewhere refer to, as this form does with BrowseKVL03210.
const Registration registration(readings::HorasDeServicio, {{"BrowseKVL09720", BrowseKVL09720},
                                                            {"ReporteKVL09720", ReporteKVL09720},
                                                            {"UpdateKVL09720", UpdateKVL09720}});
}  // namespace

}  // namespace kvl
