// The trip report form.
#include "traffic/trip_form.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/fleet/crew_checks.h"
#include "common/kvlcom.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "common/trips/trips.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/trip_context.h"
#include "traffic/trip_printouts.h"
#include "traffic/trip_slots.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using traffic::Slot;

// The caption also sorts save failures: SaveRecord shows one carrying it as a plain notice and
// leaves the rest to DocumentForm.
constexpr const char* kNotice = "A V I S O";
constexpr const char* kWrongArrival = "La fecha de llegada es incorrecta . . . ";
constexpr const char* kWrongOdometers = "Verifique los kilometrajes de salida y de llegada ... ";
constexpr const char* kTerminate = "¿ Desea dar por terminado el viaje ?";

// Ids run on from the last explicit number: the first trailer's block is 200 to 211, the second's
// 220 to 231. A block that grows must still end before the next explicit number.
enum : ui::ControlId {
  kOk = 10, kCancel, kReport,
  kOffice = 100, kNumber, kTripType, kSchedules, kTolls, kCapture,
  kUnit, kUnitButton, kUnitName, kDriver, kDriverButton, kDriverName, kRoute, kRouteButton, kRouteName, kRouteKey,
  kCollaborator, kCollaboratorButton, kCollaboratorName,
  kDeparture, kDepartureCalendar, kDepartureTime, kDepartureKm, kArrival, kArrivalCalendar, kArrivalTime,
  kArrivalKm, kInstructions,
  kGroupOne = 200, kOneSchedules, kOneType, kOneSerie, kOneFolio, kOneFind, kOneTrailer, kOneTrailerFind,
  kOneTrailerText, kOneClient, kOneFreight, kOneCommission,
  kGroupTwo = 220, kTwoSchedules, kTwoType, kTwoSerie, kTwoFolio, kTwoFind, kTwoTrailer, kTwoTrailerFind,
  kTwoTrailerText, kTwoClient, kTwoFreight, kTwoCommission,
  kGroupLink = 240, kLinkTrailer, kLinkFind, kLinkText,
  kGroupSingle = 260, kSerie, kFolio, kFind, kClient, kFreight, kCommission,
  kFreightTotal = 280, kCommissionTotal,
  kUnitPrompt = 290, kDriverPrompt,
  kUnnamed = 600,
};

// The controls of a trailer slot's group.
struct TrailerControls {
  ui::ControlId group, schedules, type, serie, folio, find, trailer, trailerFind, trailerText, client, freight,
      commission;
};
constexpr TrailerControls kOne{kGroupOne, kOneSchedules, kOneType, kOneSerie, kOneFolio, kOneFind, kOneTrailer,
                               kOneTrailerFind, kOneTrailerText, kOneClient, kOneFreight, kOneCommission};
constexpr TrailerControls kTwo{kGroupTwo, kTwoSchedules, kTwoType, kTwoSerie, kTwoFolio, kTwoFind, kTwoTrailer,
                               kTwoTrailerFind, kTwoTrailerText, kTwoClient, kTwoFreight, kTwoCommission};

// Gives back the id to use, which callers store in place of the one they passed. The finder
// buttons call it with 0 to have a trailer looked up, so an emptied entry must not come here.
ULONG ValidTrailer(ULONG id) { return static_cast<ULONG>(ValidaClave(id, "KVL03310", "", 0)); }
std::string TrailerText(ULONG id) { return id == 0 ? std::string() : text::Clipped(BuscaDescripcion(id, "KVL03310")); }

void Notify(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Asterisk); }

// The offices in office order with their trip counters.
std::vector<std::pair<std::string, ULONG>> Offices() {
  std::vector<std::pair<std::string, ULONG>> offices;
  FileManager& f = *Access::KVL03810;
  // A table that cannot be opened, like a failed Set, gives an empty list; Init then offers no
  // office and ProposeNumber finds no counter.
  if (f.UseFile() != Level::Benign) return offices;
  f.ClearBuffer();
  if (f.Set(&KVL03810::PKID_OFICINA) != Level::Benign) return offices;
  while (f.TryNext() == Level::Benign) offices.emplace_back(text::Clipped(TOFI.KVL03811.View()), TOFI.KVL03813);
  return offices;
}

// The first party header's name of a document; nothing when it has none.
std::optional<std::string> ClientOf(std::string_view type, ULONG folio) {
  if (folio == 0) return std::nullopt;
  FileManager& parties = *Access::KVL02840;
  if (parties.UseFile() != Level::Benign) return std::nullopt;
  parties.ClearBuffer();
  ENCA.KVL02841 = type;
  ENCA.KVL02842 = folio;
  if (parties.SetAt(KVL02840::FKID_DOCUMENTO) != Level::Benign || parties.TryNext() != Level::Benign) return std::nullopt;
  // The record read may belong to another document, so folio and type are compared again. If folio
  // 120 has no party header, the read can land on that of folio 121, and nothing is returned.
  if (ENCA.KVL02842 != folio || text::CompareClipped(ENCA.KVL02841.View(), type) != 0) return std::nullopt;
  return text::Left(ENCA.KVL02844.View(), 40);
}

ui::Control TrailerGroup(FormFields& f, const TrailerControls& c, traffic::TrailerSlot& t, const char* title,
                         const std::string& suffix, Slot slot);
ui::WindowModel TripWindow(FormFields& f, traffic::TripSlots& s);

// Keeps the trip header in the TVIA buffer and its documents and trailers in the slots. An
// accepted control runs its declared step through Then, ThenIn, Alone or Picked; steps change TVIA
// and the slots, and Refresh derives the layout, the enabled controls and the totals from them.
// SaveRecord hands header and slot lines to trips::SaveTrip. UNI, RUTA and TOPE are shared buffers
// that several methods move, so do not count on their records after a call.
class TripForm : public FormManager {
  friend ui::Control TrailerGroup(FormFields& f, const TrailerControls& c, traffic::TrailerSlot& t, const char* title,
                                  const std::string& suffix, Slot slot);
  friend ui::WindowModel TripWindow(FormFields& f, traffic::TripSlots& s);

 public:
  explicit TripForm(traffic::TripSlots& slots) : FormManager(*Relate::KVL03910), s_(slots) {
    ReservesInsert = false;
  }

  // The office list must be read before ProposeNumber, which searches it, and office and number
  // must be set before LoadSlots, which reads the trip's lines by them.
  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign) return level;
    Captions();
    ReadSettings();
    if (Request == Request::Insert) {
      offices_ = Offices();
      std::vector<std::string> ids;
      for (const auto& o : offices_) ids.push_back(o.first);
      Win->Set(kOffice, ui::Prop::Items, ids);
      if (text::Clipped(TVIA.KVL03911.View()).empty() && !ids.empty()) TVIA.KVL03911 = ids.front();
      ProposeNumber();
      TVIA.KVL03913 = trips::kLoaded;
      TVIA.KVL03914 = GLO.KVLFECHA;
      TVIA.KVL03915 = GLO.KVLFECHA;
    } else {
      // Office and number are how a saved trip's lines are found, so both are locked and the list
      // holds just that office.
      Win->Set(kOffice, ui::Prop::Items, std::vector<std::string>{text::Clipped(TVIA.KVL03911.View())});
      Win->Disable(kOffice);
      Win->Disable(kNumber);
    }
    LoadSlots();
    TVIA.KVL03917 = GLO.USUACLAENTRO;
    if (Request == Request::View) {
      Win->SetTitle("Consulta Informe de Viaje");
      for (ui::ControlId c : {kOk, kReport, kTolls, kSchedules, kOneSchedules, kTwoSchedules})
        Win->Disable(c);
    }
    Refresh();
    // Taken last, so that the snapshot holds the proposed values, the driver brought by the unit
    // and the totals set by Refresh.
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  int TakeEvent() override {
    const int level = FormManager::TakeEvent();
    // The event may have closed the window; Refresh writes to its controls and must not run then.
    if (Win && Win->IsOpen()) Refresh();
    return level;
  }

  // Every accepted control of an edited trip ends in Refresh; a control
  // without a step of its own stores the screen first. A button that ran on
  // its own ends the event there.
  int TakeAccepted() override {
    // The base call runs the control's declared step, which changes after_ when less is left to
    // do. A folio entry goes through ThenIn, so its screen is not stored twice; a commission entry
    // has no step, so Update and Refresh follow here.
    after_ = After::UpdateAndRefresh;
    // Taken before the base call, during which the unit's picker may already put a new id in the
    // buffer.
    unitBefore_ = TVIA.KVL03918;
    const int level = FormManager::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || level != Level::Benign || completing_) return level;
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (TripWindow).
  // An entry's or a finder's step, on the screen stored; Refresh follows.
  void Then(void (TripForm::*step)()) {
    // The standard completion accepts the controls again; without this test the steps would run a
    // second time and could replace amounts the user typed.
    if (completing_) return;
    // Steps read TVIA and the slots, not the controls, so the screen has to be stored before one
    // runs.
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  void ThenIn(void (TripForm::*step)(Slot), Slot slot) {
    if (completing_) return;
    Update();
    after_ = After::Refresh;
    (this->*step)(slot);
  }
  // A button that runs on its own, while viewing too.
  void Alone(void (TripForm::*step)()) {
    (this->*step)();
    // No Update or Refresh follows: TakeAccepted sees Nothing and returns at once. A step that
    // needs the typed values stores them itself, as Tolls and Letter do.
    after_ = After::Nothing;
  }
  // A look-up's button, once its picker closed.
  void Picked(void (TripForm::*step)()) {
    if (completing_) return;
    (this->*step)();
    // Displays what the step set, so that a later Update stores these values and not those the
    // screen held before.
    Refresh();
  }
  // The collaborator's finder needs no step of its own, yet goes through Picked for its Refresh.
  void Nothing() {}
  // Declared steps are pointers to void methods, so this one and the next two drop the result of
  // the checks they call.
  void DriverChosen() { DriverTaken(); }
  void ArrivalTaken() { ArrivalDate(); }
  void ArrivalKmTaken() { ArrivalOdometer(); }
  void DepartureCalendar() { AskFormDate(*this, TVIA.KVL03915); }
  void ArrivalCalendar() {
    if (AskFormDate(*this, TVIA.KVL03916)) ArrivalDate();
  }
  void FirstSchedules() {
    // The single document wins when it has a folio; with both folios 0, DocumentSchedules opens
    // nothing. Refresh enables the button on the same two folios.
    DocumentSchedules(s_.single.FOLIO != 0 ? s_.single.SERIE.View() : s_.uno.SERIE.View(),
                      s_.single.FOLIO != 0 ? s_.single.FOLIO : s_.uno.FOLIO);
  }
  void SecondSchedules() { DocumentSchedules(s_.dos.SERIE.View(), s_.dos.FOLIO); }
  // The unit's button: a picker left without a unit, where there was none,
  // takes nothing.
  void UnitPicked() {
    // Unit 0 before and after ends here. With 12 before and 12 after, the step still runs and
    // checks the unit again.
    if (TVIA.KVL03918 == unitBefore_ && unitBefore_ == 0) return;
    UnitTaken();
  }
  void TripTypeTaken() { traffic::TripTypeChanged(s_, TVIA.KVL03913.View()); }
  void SlotTypeTaken(Slot slot) { TrailerType(slot); }
  void SlotTrailerTaken(Slot slot) { TrailerEntered(TrailerOf(slot).REM); }
  void SlotTrailerPicked(Slot slot) { TrailerPicked(TrailerOf(slot).REM, slot == Slot::First ? kOneType : kTwoType); }
  void LinkTaken() {
    // An emptied entry stays 0: given to ValidTrailer it would act like the finder button. The
    // text is renewed in both cases, so it follows the id.
    if (s_.REMENLACE != 0) s_.REMENLACE = ValidTrailer(s_.REMENLACE);
    traffic::DescribeTrailers(s_, LookUp());
  }
  void LinkPicked() {
    s_.REMENLACE = ValidTrailer(0);
    traffic::DescribeTrailers(s_, LookUp());
  }
  void SlotFolioTaken(Slot slot) {
    const ULONG folio = slot == Slot::Single ? s_.single.FOLIO : TrailerOf(slot).FOLIO;
    if (folio != 0) Waybill(slot, FolioControl(slot));
  }
  void SlotFind(Slot slot) { PickWaybill(slot, FolioControl(slot)); }

  int TakeCompleted() override {
    if (Request == Request::View) return FormManager::TakeCompleted();
    Update();
    // The number offered is left to the save, which takes the next free one.
    if (Request == Request::Insert && TVIA.KVL03912 != offered_) {
      const std::string office = text::Clipped(TVIA.KVL03911.View());
      // Suppose 120 was offered and 95 typed. If 95 is taken, the replacement goes into the record
      // and into offered_, is shown, and the user has to accept again. That second time the number
      // and offered_ agree, so this check is passed over.
      if (std::optional<ULONG> next = trips::TakenTripNumberReplacement(office, TVIA.KVL03912)) {
        const ULONG typed = TVIA.KVL03912;
        TVIA.KVL03912 = *next;
        offered_ = *next;
        Win->Display();
        Notify(trips::TakenTripNumberNotice(TVIA.KVL03911.View(), typed, *next));
        Win->Select(kNumber);
        return Level::Notify;
      }
    }
    // The standard completion accepts every control again: only the checks
    // that do not depend on it being a user's entry run.
    completing_ = true;
    // The checks stop at the first refusal, which has already shown its notice and moved the
    // focus. ArrivalDate gets false, so an arrival odometer left empty is not filled in unseen
    // during completion.
    const bool passed = ArrivalDate(false) && ArrivalOdometer() && TrailerTypesHold();
    // Forced, because the standard completion needs the folios' required marks up to date and the
    // record needs the totals that Refresh writes to TVIA.
    Refresh(true);
    const int level = passed ? FormManager::TakeCompleted() : Level::Notify;
    // Cleared on refusal as well; left true, later entries would run no step and an ordinary
    // Refresh would do nothing.
    completing_ = false;
    return level;
  }

  int SaveRecord() override {
    trips::TripSave save;
    save.inserting = Request == Request::Insert;
    save.lines = traffic::SlotLines(s_, TVIA.KVL03913.View());
    save.offeredNumber = &offered_;
    // SaveTrip can change offered_ through the pointer, and the copy shows whether it did. If 120
    // was offered and offered_ is 121 after a failed save, the window shows the new number and
    // puts the focus on it.
    const ULONG offered = offered_;
    SaveFailure failure;
    // SaveTrip receives the header write as a function to call, so the trip record is written as
    // part of that save. Anything but an insert rewrites the existing record.
    const auto header = [this](SaveFailure& f) { return SaveWrite(File(), Request != Request::Insert, f); };
    if (trips::SaveTrip(save, failure, header)) return Level::Benign;
    if (offered_ != offered) Win->Display();  // the typed number was taken: its replacement
    if (!failure.text.empty() && failure.caption == kNotice)
      Notify(ShownText(failure));
    else
      DocumentForm::ReportSaveFailure(failure);
    if (offered_ != offered) Win->Select(kNumber);
    return Level::Notify;
  }

  // After the window closed completed: the termination question.
  void AfterSave() {
    // Asks about a trip saved with an arrival date and not yet terminated. It relies on TVIA still
    // holding the trip just saved. No is the default button, so a bare Enter leaves the trip open.
    if (Response != Response::Completed || TVIA.KVL03916 == 0 || TVIA.KVL03927 != 0) return;
    if (ui::MESSAGE(kTerminate, "CONFIRMACION", ui::MessageIcon::Exclamation, ui::button::Yes | ui::button::No,
                    ui::button::No) != ui::button::Yes)
      return;
    SaveFailure failure;
    // TerminateTrip does the work by office and number; the assignment below merely brings the
    // flag in the TVIA buffer into step with it.
    if (trips::TerminateTrip(TVIA.KVL03911.View(), TVIA.KVL03912, failure))
      TVIA.KVL03927 = 1;
    else
      Notify(ShownText(failure));
  }

 private:
  void Captions() {
    const std::string unit = Noun(1), trailer = Noun(2), driver = Noun(3);
    Win->Set(kGroupOne, ui::Prop::Text, "Primer " + trailer);
    Win->Set(kGroupTwo, ui::Prop::Text, "Segundo " + trailer);
    for (ui::ControlId id : {kOneTrailer, kTwoTrailer, kLinkTrailer}) Win->Set(id, ui::Prop::Tip, "Identificador de " + trailer);
    for (ui::ControlId id : {kOneTrailerFind, kTwoTrailerFind, kLinkFind}) Win->Set(id, ui::Prop::Tip, "Busca " + trailer);
    Win->Set(kUnitPrompt, ui::Prop::Text, unit + ":");
    Win->Set(kUnit, ui::Prop::Tip, "Identificador " + unit);
    Win->Set(kUnitButton, ui::Prop::Tip, "Busca " + unit);
    Win->Set(kDriverPrompt, ui::Prop::Text, driver + ":");
    Win->Set(kDriver, ui::Prop::Tip, "Identificador " + driver);
    Win->Set(kDriverButton, ui::Prop::Tip, "Busca " + driver);
  }

  void ReadSettings() {
    FileManager& f = *Access::KVL03000;
    // Blank settings stand when the table cannot be read or holds no record. A copy is kept
    // because the CTRA buffer is shared and may move while the form is open.
    settings_ = KVL03000{};
    if (f.UseFile() == Level::Benign && f.Set() == Level::Benign && f.TryNext() == Level::Benign) settings_ = CTRA;
    percentagesOff_ = traffic::PercentagesOff(settings_);
  }

  void ProposeNumber() {
    if (Request != Request::Insert) return;
    // Also the office list's step, so a change of office replaces a number typed earlier. Number
    // and offered_ are set together; otherwise TakeCompleted would take the proposal for a typed
    // number. An office not in the list changes neither.
    for (const auto& [office, counter] : offices_)
      if (text::CompareClipped(office, TVIA.KVL03911.View()) == 0)
        TVIA.KVL03912 = offered_ = trips::ProposedTripNumber(counter);
  }

  const KVL03210& Unit() {
    // Returns the shared UNI buffer, not a copy: the next call, or another fetch from that table,
    // changes what the reference shows. LoadSlots therefore works on a copy.
    FileManager& f = *Access::KVL03210;
    f.ClearBuffer();
    UNI.KVL03211 = TVIA.KVL03918;
    // Unit 0 and a failed fetch both give the cleared record, whose id 0 is how LoadSlots tells
    // that no unit was found.
    if (TVIA.KVL03918 == 0 || f.TryFetch(KVL03210::PKID_UNIDAD) != Level::Benign) f.ClearBuffer();
    return UNI;
  }

  traffic::TrailerLookUp LookUp() const { return {ValidTrailer, TrailerText}; }
  // Slot::Single would come out as the second trailer, so callers deal with it before calling.
  traffic::TrailerSlot& TrailerOf(Slot slot) { return slot == Slot::First ? s_.uno : s_.dos; }
  static ui::ControlId FolioControl(Slot slot) {
    return slot == Slot::Single ? kFolio : slot == Slot::First ? kOneFolio : kTwoFolio;
  }

  // Reads both records anew at each call, so a route or driver just changed counts at once. An id
  // of 0 or a failed fetch leaves that record zeroed, and RatesOf works from the zeros.
  traffic::CommissionRates Rates() {
    KVL03400 route{};
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = TVIA.KVL03919;
    if (TVIA.KVL03919 != 0 && Access::KVL03400->TryFetch(KVL03400::PKID_RUTA) == Level::Benign) route = RUTA;
    KVL03600 driver{};
    Access::KVL03600->ClearBuffer();
    TOPE.KVL03601 = TVIA.KVL03925;
    if (TVIA.KVL03925 != 0 && Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR) == Level::Benign) driver = TOPE;
    return traffic::RatesOf(route, driver, settings_, percentagesOff_);
  }

  void LoadSlots() {
    const KVL03210 unit = Unit();
    const std::string office = text::Clipped(TVIA.KVL03911.View());
    // A new trip has no saved lines to read. The last argument is true when the unit was found and
    // its KVL03234 is not zero.
    if (Request != Request::Insert)
      traffic::LoadSlots(s_, trips::TripLines(office, TVIA.KVL03912), unit.KVL03211 != 0 && unit.KVL03234 != 0);
    traffic::ApplyUnit(s_, unit, TVIA.KVL03913.View(), LookUp());
    // The unit's driver is a default here, for a trip without one; a driver already saved stays.
    // In UnitTaken the unit's driver replaces the trip's instead.
    if (TVIA.KVL03925 == 0) TVIA.KVL03925 = unit.KVL03220;
    if (auto c = ClientOf(s_.uno.SERIE.View(), s_.uno.FOLIO)) s_.uno.TXTCTE = *c;
    if (auto c = ClientOf(s_.dos.SERIE.View(), s_.dos.FOLIO)) s_.dos.TXTCTE = *c;
    if (auto c = ClientOf(s_.single.SERIE.View(), s_.single.FOLIO)) s_.single.TXTCLIENTE = *c;
  }

  void UnitTaken() {
    if (TVIA.KVL03918 != 0) {
      const fleet::CrewCheckSettings crew =
          fleet::TripCrewCheckSettings(settings_, GLO.KVLFECHA, GLO.VENFECHA, TVIA.KVL03915);
      // A null notice means the unit may be used. On a refusal the id is emptied before Refresh,
      // so that the window no longer shows the unit, and the focus is set last.
      if (const char* notice = fleet::UnitNotice(fleet::CheckUnit(TVIA.KVL03918, crew))) {
        Notify(notice);
        TVIA.KVL03918 = 0;
        Access::KVL03210->ClearBuffer();
        Refresh();
        Win->Select(kUnit);
        return;
      }
      // The unit's driver replaces the trip's and is then checked like a typed one. UNI has to
      // hold the accepted unit here, so nothing that moves that buffer may come between the check
      // and this line.
      TVIA.KVL03925 = UNI.KVL03220;
      if (!DriverTaken()) return;
      // Proposed just when empty: with a highest arrival of 125000 an empty departure becomes
      // 125000, while a typed 125300 stays.
      if (TVIA.KVL03920 == 0) TVIA.KVL03920 = trips::HighestArrivalOdometer(TVIA.KVL03918);
    }
    Refresh();
    // Runs for an emptied unit too, on the blank record Unit() then returns. The slots must follow
    // the unit before RouteFees puts amounts into them.
    traffic::ApplyUnit(s_, Unit(), TVIA.KVL03913.View(), LookUp());
    RouteFees();
  }

  // False when the driver was refused (the focus on it).
  bool DriverTaken() {
    // No driver counts as accepted, so a unit without one lets UnitTaken go on.
    if (TVIA.KVL03925 == 0) return true;
    const char* notice = fleet::DriverNotice(fleet::CheckDriver(TVIA.KVL03925, GLO.VENFECHA));
    if (!notice) return true;
    Notify(notice);
    TVIA.KVL03925 = 0;
    Access::KVL03600->ClearBuffer();
    Refresh();
    Win->Select(kDriver);
    return false;
  }

  void RouteFees() { traffic::SetRouteFees(s_, TVIA.KVL03913.View(), Rates()); }

  bool ArrivalDate(bool propose = true) {
    // Date 0 means no arrival yet, and arriving on the day of departure passes.
    if (TVIA.KVL03916 != 0 && TVIA.KVL03916 < TVIA.KVL03915) {
      Notify(kWrongArrival);
      Win->Select(kArrival);
      return false;
    }
    // Fills an arrival odometer that is still 0: departure 50000 and a route KVL03406 of 480 give
    // 50480. Without an arrival date, a departure reading or that route value, nothing is
    // proposed.
    if (propose && TVIA.KVL03916 != 0 && TVIA.KVL03920 != 0 && TVIA.KVL03921 == 0) {
      Access::KVL03400->ClearBuffer();
      RUTA.KVL03401 = TVIA.KVL03919;
      if (TVIA.KVL03919 != 0 && Access::KVL03400->TryFetch(KVL03400::PKID_RUTA) == Level::Benign &&
          RUTA.KVL03406 != 0)
        TVIA.KVL03921 = TVIA.KVL03920 + RUTA.KVL03406;
    }
    return true;
  }

  bool ArrivalOdometer() {
    // 0 stands for no reading. With a departure of 50000, an arrival of 50000 passes and 49999 is
    // refused.
    if (TVIA.KVL03921 != 0 && TVIA.KVL03921 < TVIA.KVL03920) {
      Notify(kWrongOdometers);
      Win->Select(kArrivalKm);
      return false;
    }
    return true;
  }

  void TrailerType(Slot slot) {
    if (TrailerTypeHolds(slot)) traffic::TrailerCommissions(s_, Rates());
  }

  bool TrailerTypeHolds(Slot slot) {
    if (std::optional<std::string> notice = traffic::TrailerTypeChanged(s_, slot, TVIA.KVL03913.View())) {
      Notify(*notice);
      Win->Select(kOneType);
      return false;
    }
    return true;
  }

  // At completion both trailer lists are accepted again.
  bool TrailerTypesHold() {
    // The single layout has no trailer types to check. With trailers, a refusal of the first skips
    // the second, so one notice appears.
    if (!s_.trailers) return true;
    return TrailerTypeHolds(Slot::First) && TrailerTypeHolds(Slot::Second);
  }

  // The reference is the slot's own REM, so the checked id is already in s_ when the descriptions
  // and amounts below are worked out.
  void TrailerEntered(ULONG& id) {
    if (id != 0) id = ValidTrailer(id);
    traffic::DescribeTrailers(s_, LookUp());
    RouteFees();
    traffic::TrailerCommissions(s_, Rates());
  }

  void TrailerPicked(ULONG& id, ui::ControlId type) {
    id = ValidTrailer(0);
    traffic::DescribeTrailers(s_, LookUp());
    RouteFees();
    // Comes before Select because it enables or disables the type list that is to take the focus.
    Refresh();
    if (id != 0) Win->Select(type);
  }

  // Ids come from TVIA but the three texts from the thread's context, so Publish has to run first,
  // as Waybill does.
  traffic::TripOfSlots Trip() const {
    const traffic::TripContext& m = traffic::Mod();
    traffic::TripOfSlots t;
    t.office = text::Clipped(TVIA.KVL03911.View());
    t.trip = TVIA.KVL03912;
    t.route = TVIA.KVL03919;
    t.unit = TVIA.KVL03918;
    t.driver = TVIA.KVL03925;
    t.routeText = text::Clipped(m.TXTRUTA.View());
    t.unitText = text::Clipped(m.Economico.View());
    t.driverText = text::Clipped(m.NomOperador.View());
    t.tripType = text::Clipped(TVIA.KVL03913.View());
    return t;
  }

  void Waybill(Slot slot, ui::ControlId folio) {
    Publish();
    // An empty optional means the waybill was taken into the slot. On refusal the folio is shown
    // as TakeWaybill left it and gets the focus.
    if (std::optional<std::string> notice = traffic::TakeWaybill(s_, slot, Trip(), Rates(), LookUp())) {
      Notify(*notice);
      Win->Display(folio);
      Win->Select(folio);
    }
  }

  void PickWaybill(Slot slot, ui::ControlId folio) {
    Publish();
    const ui::Procedure picker = ui::FindProcedure("SeleccionaCartaPorte");
    if (!picker) return;
    const BYTE response = CallWithRequest(Request::Select, picker);
    // Runs after a cancelled pick too. Its Publish rewrites the trip's values but not TipoDocto
    // and FolioDocto, so the chosen waybill is still there to be read below.
    Refresh();
    if (response != Response::Completed) return;
    const traffic::TripContext& m = traffic::Mod();
    // References into the chosen slot, so the document is in place when Waybill reads that slot,
    // just as after a typed folio.
    Str<4>& type = slot == Slot::Single ? s_.single.SERIE : slot == Slot::First ? s_.uno.SERIE : s_.dos.SERIE;
    ULONG& number = slot == Slot::Single ? s_.single.FOLIO : slot == Slot::First ? s_.uno.FOLIO : s_.dos.FOLIO;
    type = m.TipoDocto.View();
    number = m.FolioDocto;
    Waybill(slot, folio);
  }

  void Tolls() {
    Update();
    Publish();
    traffic::TripContext& m = traffic::Mod();
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = TVIA.KVL03919;
    if (TVIA.KVL03919 != 0) Access::KVL03400->TryFetch(KVL03400::PKID_RUTA);
    // Publish leaves CRUTA out, so it is set here before the toll window reads it.
    m.CRUTA = RUTA.KVL03401A.View();
    m.TXTRUTA = text::Left(RUTA.KVL03402.View(), 40);
    if (const ui::Procedure tolls = ui::FindProcedure("ConsultaCasetas")) tolls();
  }

  void TripSchedules() {
    // One document is enough: with folios 0 and 345 the dialog gets FDOCTO 0 and FDOCTO2 345.
    if (s_.uno.FOLIO == 0 && s_.dos.FOLIO == 0) return;
    traffic::TripModuleValues& v = traffic::ModValues();
    v.TDOCTO = s_.uno.SERIE.View();
    v.FDOCTO = s_.uno.FOLIO;
    v.TDOCTO2 = s_.dos.SERIE.View();
    v.FDOCTO2 = s_.dos.FOLIO;
    if (const ui::Procedure p = ui::FindProcedure("ParametrosHorariosViaje")) p();
  }

  void DocumentSchedules(std::string_view type, ULONG folio) {
    if (folio == 0) return;
    traffic::TripModuleValues& v = traffic::ModValues();
    v.TDOCTO = type;
    v.FDOCTO = folio;
    if (const ui::Procedure p = ui::FindProcedure("ParametrosHorariosDocto")) p();
  }

  // The instructions letter of the trip as the window holds it, saved or not.
  void Letter() {
    // Update brings typed but unsaved values into the buffer; Publish then renews the unit's
    // economic number and the driver's name, which the letter takes from Mod.
    Update();
    Publish();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = TVIA.KVL03917;
    if (TVIA.KVL03917 != 0) Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR);
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = TVIA.KVL03919;
    if (TVIA.KVL03919 != 0) Access::KVL03400->TryFetch(KVL03400::PKID_RUTA);
    TripLetter e;
    e.QOFICINA = TVIA.KVL03911.View();
    e.QFOLIO = TVIA.KVL03912;
    e.QCAPTURA = TVIA.KVL03914;
    e.QFSALIDA = TVIA.KVL03915;
    e.QFLLEGADA = TVIA.KVL03916;
    e.QCOLABORADOR = text::Left(COL.KVL01604.View(), 4);
    e.QID_UNIDAD = TVIA.KVL03918;
    e.QNUM_ECONOMICO = traffic::Mod().Economico.View();
    e.QRUTA = TVIA.KVL03919;
    e.QTXTRUTA = text::Clipped(BuscaDescripcion(RUTA.KVL03403, "KVL01200")) + " - " +
                 text::Clipped(BuscaDescripcion(RUTA.KVL03404, "KVL01200"));
    e.QKSALIDA = TVIA.KVL03920;
    e.QKLLEGADA = TVIA.KVL03921;
    e.QID_OPERADOR = TVIA.KVL03925;
    e.QNOPERADOR = text::Left(traffic::Mod().NomOperador.View(), 30);
    e.QINSTRUCCIONES = TVIA.KVL03928.View();
    if (s_.trailers) {
      e.QREMUNO = text::Left(s_.uno.TXTREM.View(), 10);
      e.QREMDOS = text::Left(s_.dos.TXTREM.View(), 10);
      e.QTVIAJEUNO = s_.uno.TIPO.View();
      e.QTVIAJEDOS = s_.dos.TIPO.View();
      e.QTDOCTOUNO = s_.uno.SERIE.View();
      e.QFOLIOUNO = s_.uno.FOLIO;
      e.QTDOCTODOS = s_.dos.SERIE.View();
      e.QFOLIODOS = s_.dos.FOLIO;
      e.QTXTCLIENTEUNO = s_.uno.TXTCTE.View();
      e.QTXTCLIENTEDOS = s_.dos.TXTCTE.View();
    } else {
      // Without trailers the single document takes the first trailer's place in the letter, with
      // the trip's type as its type.
      e.QREMUNO = "S/REMOLQUE";
      e.QTVIAJEUNO = TVIA.KVL03913.View();
      e.QTDOCTOUNO = s_.single.SERIE.View();
      e.QFOLIOUNO = s_.single.FOLIO;
      e.QTXTCLIENTEUNO = s_.single.TXTCLIENTE.View();
    }
    Queue<TripLetter>& letters = TripLetters();
    // Emptied so that the report finds this trip's letter alone. Queue and title must both be in
    // place before the report starts.
    letters.Free();
    letters.Add(e);
    traffic::ModValues().ENCAB = "CARTA DE INSTRUCCIONES DE VIAJE";
    if (const ui::Procedure print = ui::FindProcedure("ReporteViaje")) print();
  }

  // The trip as the windows it opens read it.
  void Publish() {
    traffic::TripContext& m = traffic::Mod();
    m.Oficina = TVIA.KVL03911.View();
    m.Viaje = TVIA.KVL03912;
    m.TipoViaje = text::Left(TVIA.KVL03913.View(), 10);
    m.Ruta = TVIA.KVL03919;
    m.Unidad = TVIA.KVL03918;
    m.Operador = TVIA.KVL03925;
    // The buffer is left on the trip's route, which matters: the route's key and name controls are
    // bound to RUTA itself. The same goes for TOPE and UNI with the driver and the unit. With id 0
    // the cleared buffer gives empty texts.
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = TVIA.KVL03919;
    if (TVIA.KVL03919 != 0) Access::KVL03400->TryFetch(KVL03400::PKID_RUTA);
    m.TXTRUTA = text::Left(RUTA.KVL03402.View(), 40);
    Access::KVL03600->ClearBuffer();
    TOPE.KVL03601 = TVIA.KVL03925;
    if (TVIA.KVL03925 != 0) Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR);
    m.NomOperador = text::Left(TOPE.KVL03402.View(), 40);
    m.Economico = Unit().KVL03212.View();
  }

  // The window follows the values: texts, the layout, what is enabled, the
  // totals and the folios required. Nothing during the completion's pass
  // unless forced (the required folios).
  void Refresh(bool force = false) {
    if (completing_ && !force) return;
    for (FieldLookUp* l : LookUps()) l->Fetch();
    Publish();
    const bool view = Request == Request::View;
    const bool trailers = s_.trailers;
    // s_.trailers chooses between two layouts: the trailer groups with the link, or the single
    // freight group.
    for (ui::ControlId g : {kGroupOne, kGroupTwo, kGroupLink}) Win->Set(g, ui::Prop::Hide, !trailers);
    Win->Set(kGroupSingle, ui::Prop::Hide, trailers);
    const auto slot = [&](const traffic::TrailerSlot& t, const TrailerControls& c) {
      for (ui::ControlId id : {c.type}) Win->Set(id, ui::Prop::Disable, view || !t.typeOn);
      for (ui::ControlId id : {c.serie, c.folio, c.find}) Win->Set(id, ui::Prop::Disable, view || !t.docOn);
      Win->Set(c.commission, ui::Prop::Disable, view || !t.comOn);
      // A folio is demanded of a trailer that is present and loaded: REM 15 with kLoaded requires
      // it, REM 0 or kEmpty does not.
      const bool required = trailers && t.REM != 0 && text::CompareClipped(t.TIPO.View(), trips::kLoaded) == 0;
      Win->Set(c.folio, ui::Prop::Required, required);
    };
    slot(s_.uno, kOne);
    slot(s_.dos, kTwo);
    for (ui::ControlId id : {kSerie, kFolio, kFind}) Win->Set(id, ui::Prop::Disable, view || !s_.single.docOn);
    Win->Set(kFolio, ui::Prop::Required,
             !trailers && text::CompareClipped(TVIA.KVL03913.View(), trips::kLoaded) == 0);
    // Init disabled these buttons for viewing, and setting them here would enable them again
    // whenever a folio is present.
    if (!view) {
      Win->Set(kSchedules, ui::Prop::Disable, s_.uno.FOLIO == 0 && s_.dos.FOLIO == 0);
      Win->Set(kOneSchedules, ui::Prop::Disable, s_.single.FOLIO == 0 && s_.uno.FOLIO == 0);
      Win->Set(kTwoSchedules, ui::Prop::Disable, s_.dos.FOLIO == 0);
    }
    // The totals belong to the trip record but are worked out from the slots here, so a changed
    // amount reaches the saved totals through Refresh.
    TVIA.KVL03922 = traffic::FreightTotal(s_);
    TVIA.KVL03923 = traffic::CommissionTotal(s_);
    Win->Display();
  }

  // Owned by UpdateKVL03910, which binds the window's entries to the same object; it must outlive
  // the form.
  traffic::TripSlots& s_;
  KVL03000 settings_{};
  bool percentagesOff_ = false;
  std::vector<std::pair<std::string, ULONG>> offices_;
  ULONG offered_ = 0;  // the number offered a new trip; any other was typed
  // True while the standard completion runs; Then, ThenIn and Picked do nothing meanwhile, and
  // Refresh works only when forced.
  bool completing_ = false;
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
  ULONG unitBefore_ = 0;                   // the trip's unit before the control was accepted
};

// Groups stand two by two.
constexpr int kHalf = 190;

ui::Control TrailerGroup(FormFields& f, const TrailerControls& c, traffic::TrailerSlot& t, const char* title,
                         const std::string& suffix, Slot slot) {
  // Builds the suffixed names, such as LOC:TIPOUNO for the first trailer and LOC:TIPODOS for the
  // second.
  const auto use = [&](const char* what) { return std::string("LOC:") + what + suffix; };
  using F = TripForm;
  const auto then = [slot](void (F::*step)(Slot)) { return Calls(&F::ThenIn, step, slot); };
  return d::Sized(d::Group(c.group, title,
                  Controls({f.Accepted(d::Tip(d::Named(d::Button(c.schedules, "Horarios"), "?Horarios" + suffix),
                                              "Horarios de Carga y Descarga"),
                                       Calls(&F::Alone, slot == Slot::First ? &F::FirstSchedules : &F::SecondSchedules),
                                       WhileViewing),
                            f.Prompt("Tipo de Viaje:"),
                            f.DropList(c.type, t.TIPO, {trips::kLoaded, trips::kEmpty})
                                .Use(use("TIPO"))
                                .Accepted(then(&F::SlotTypeTaken)),
                            f.Prompt("Documento:"), f.Entry(c.serie, t.SERIE, "@s4").Use(use("SERIE")).Upper(),
                            f.Entry(c.folio, t.FOLIO, "@n_6b").Use(use("FOLIO")).Accepted(then(&F::SlotFolioTaken)),
                            f.Accepted(d::Tip(d::Named(d::Button(c.find, "Busca Documento"), "?BuscaDocumento" + suffix),
                                              "Busca Documento"),
                                       then(&F::SlotFind)),
                            f.Prompt("Identificador:"),
                            f.Entry(c.trailer, t.REM, "@n_6b").Use(use("REM")).Accepted(then(&F::SlotTrailerTaken)),
                            f.Accepted(d::Tip(d::Named(d::Button(c.trailerFind, "Busca Remolque"),
                                                       "?BuscaRemolque" + suffix),
                                              "Busca Remolque"),
                                       then(&F::SlotTrailerPicked)),
                            f.String(c.trailerText, t.TXTREM, "@s20").Use(use("TXTREM")), f.Prompt("Cliente:"),
                            f.String(c.client, t.TXTCTE, "@s40").Use(use("TXTCTE")), f.Prompt("Flete:"),
                            f.String(c.freight, t.FLE, "@n-14.2").Use(use("FLE")), f.Prompt("Comisión:"),
                            f.Entry(c.commission, t.COM, suffix == "UNO" ? "@n-10.2" : "@n-14.2").Use(use("COM"))})),
                  kHalf);
}

// Entries are bound to TVIA and to the slots themselves, so the slots must stay in place as long
// as the window runs. Captions later replaces the fixed nouns for unit, trailer and driver given
// here.
ui::WindowModel TripWindow(FormFields& f, traffic::TripSlots& s) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = TripForm;
  // The wrapper decides what surrounds a step: then stores the screen first and has it refreshed
  // after, alone does neither, picked refreshes without storing. A step bound through the wrong
  // one may work on stale values.
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  const auto picked = [](void (F::*step)()) { return Calls(&F::Picked, step); };
  const auto calendar = [&f, alone](ui::ControlId id, const char* name, void (F::*step)()) {
    return f.Accepted(d::Finder(id, name, "Calendario"), alone(step), WhileViewing);
  };
  ui::WindowModel m;
  m.title = "UpdateKVL03910";
  m.at = {0, 0, 2 * kHalf + 12, 0};  // two groups side by side
  const auto half = [&f](std::initializer_list<Piece> children, const char* text = "") {
    return d::Sized(f.Group(text, children), kHalf);
  };
  m.controls = Controls({
      half({prompt("Folio del Informe:"),
            f.DropList(kOffice, TVIA.KVL03911, {}).NoCheck().Accepted(then(&F::ProposeNumber)),
            f.Entry(kNumber, TVIA.KVL03912, "@n_6").Tip("Consecutivo de Viaje"), prompt("Tipo de Viaje:"),
            f.DropList(kTripType, TVIA.KVL03913, {trips::kLoaded, trips::kEmpty, trips::kToDocument})
                .Accepted(then(&F::TripTypeTaken)),
            f.Accepted(d::Tip(d::Named(d::Button(kSchedules, "Horarios"), "?Horarios"), "Horarios de Carga y Descarga"),
                       alone(&F::TripSchedules), WhileViewing),
            f.Accepted(d::Tip(d::Button(kTolls, "Casetas de Cobro"), "Consulta Casetas de Cobro"), alone(&F::Tolls),
                       WhileViewing),
            prompt("Fecha de Captura"), f.String(kCapture, TVIA.KVL03914, "@d06b")}),
      half({d::Prompt(kUnitPrompt, "Unidad:"),
            f.Entry(kUnit, TVIA.KVL03918, "@n_6b")
                .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
                .Button("Busca Unidad", "?BuscaUnidad", kUnitButton)
                .Shown("@s10", "", kUnitName)
                .Accepted(then(&F::UnitTaken))
                .Pressed(picked(&F::UnitPicked)),
            d::Prompt(kDriverPrompt, "Operador:"),
            f.Entry(kDriver, TVIA.KVL03925, "@n_6b")
                .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
                .Button("Busca Operador", "?BuscaOperador", kDriverButton)
                .Shown("@s20", "", kDriverName)
                .Accepted(then(&F::DriverChosen))
                .Pressed(picked(&F::DriverChosen)),
            prompt("Ruta:"),
            f.Entry(kRoute, TVIA.KVL03919, "@n_6b")
                .Tip("Ruta")
                .LookUp(Access::KVL03400, KVL03400::PKID_RUTA, "BrowseKVL03400", RUTA.KVL03402)
                .Button("Busca Ruta", "?BuscaRuta", kRouteButton)
                .Shown("@s20", "", kRouteName)
                .Accepted(then(&F::RouteFees))
                .Pressed(picked(&F::RouteFees)),
            prompt("Clave:"), f.String(kRouteKey, RUTA.KVL03401A, "@s6"),
            prompt("Documentó:"),
            f.Entry(kCollaborator, TVIA.KVL03917, "@n_6b")
                .Tip("Colaborador que documenta")
                .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
                .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
                .Shown("@s20", "", kCollaboratorName)
                .Pressed(picked(&F::Nothing))}),
      half({prompt("Fecha de Salida:"), f.Entry(kDeparture, TVIA.KVL03915, "@d06b").Tip("Fecha de Salida"),
            calendar(kDepartureCalendar, "?CalendarioSalida", &F::DepartureCalendar), prompt("Hora de Salida:"),
            f.Entry(kDepartureTime, TVIA.KVL03929, "@t01b").Tip("Hora de Salida"),
            prompt("Kilometraje de Salida:"),
            f.Entry(kDepartureKm, TVIA.KVL03920, "@n13").Tip("Kilometraje de Salida"),
            prompt("Fecha de Llegada:"),
            f.Entry(kArrival, TVIA.KVL03916, "@d06b").Tip("Fecha de Llegada").Accepted(then(&F::ArrivalTaken)),
            calendar(kArrivalCalendar, "?CalendarioLlegada", &F::ArrivalCalendar), prompt("Hora de Llegada:"),
            f.Entry(kArrivalTime, TVIA.KVL03930, "@t01b").Tip("Hora de Llegada"),
            prompt("Kilometraje de Llegada:"),
            f.Entry(kArrivalKm, TVIA.KVL03921, "@n13").Tip("Kilometraje de Llegada").Accepted(then(&F::ArrivalKmTaken))}),
      half({prompt("INSTRUCCIONES:"), f.Text(kInstructions, TVIA.KVL03928).Tip("Observaciones")}),
      TrailerGroup(f, kOne, s.uno, "Primer Remolque", "UNO", Slot::First),
      TrailerGroup(f, kTwo, s.dos, "Segundo Remolque", "DOS", Slot::Second),
      d::Sized(d::Named(d::Group(kGroupSingle, "Flete",
               Controls({prompt("Documento:"), f.Entry(kSerie, s.single.SERIE, "@s4").Use("LOC:SERIE").Upper(),
                         f.Entry(kFolio, s.single.FOLIO, "@n_6b")
                             .Use("LOC:FOLIO")
                             .Accepted(Calls(&F::ThenIn, &F::SlotFolioTaken, Slot::Single)),
                         f.Accepted(d::Tip(d::Named(d::Button(kFind, "Busca Documento"), "?BuscaDocumento"),
                                           "Busca Documento"),
                                    Calls(&F::ThenIn, &F::SlotFind, Slot::Single)),
                         prompt("Cliente:"),
                         f.String(kClient, s.single.TXTCLIENTE, "@s40").Use("LOC:TXTCLIENTE"), prompt("Flete:"),
                         f.String(kFreight, s.single.FLETE, "@n-14.2").Use("LOC:FLETE"), prompt("Comisión:"),
                         f.Entry(kCommission, s.single.COMISION, "@n-14.2").Use("LOC:COMISION")})),
               "?GrupoFlete"), kHalf),
      d::Sized(d::Group(kGroupLink, "",
               Controls({prompt("Enlace:"),
                         f.Entry(kLinkTrailer, s.REMENLACE, "@n_6b").Use("LOC:REMENLACE").Accepted(then(&F::LinkTaken)),
                         f.Accepted(d::Tip(d::Named(d::Button(kLinkFind, "Busca Remolque"), "?BuscaRemolqueENLACE"),
                                           "Busca Remolque"),
                                    then(&F::LinkPicked)),
                         f.String(kLinkText, s.TXTREMENLACE, "@s20").Use("LOC:TXTREMENLACE")})), kHalf),
      half({prompt("Flete:"), f.String(kFreightTotal, TVIA.KVL03922, "@n-14.2"), prompt("Comisión:"),
            f.String(kCommissionTotal, TVIA.KVL03923, "@n-14.2")}),
      f.Accepted(d::Tip(d::Button(kReport, "&Reporte"), "Imprime Reporte de Viaje"), alone(&F::Letter), WhileViewing),
      d::Button(kOk, "&Acepta", true),
      d::Button(kCancel, "&Cancela")});
  return m;
}

}  // namespace

void UpdateKVL03910() {
  // Declared first because the window's entries and the form refer to the slots; as a local it is
  // also destroyed after them.
  traffic::TripSlots slots;
  FormFields fields(kUnnamed);
  ui::Window window(TripWindow(fields, slots));
  std::vector<FileManager*> reads;
  // The form does not exist yet, so the global request is asked. For a delete the list stays
  // empty.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL02800, &*Access::KVL02830, &*Access::KVL02840, &*Access::KVL02910, &*Access::KVL03000,
             &*Access::KVL03990, &*Access::KVL13910, &*Access::KVL03810, &*Access::KVL03800, &*Access::KVL03310,
             &*Access::KVL09800, &*Access::KVL09110, &*Access::KVL09100, &*Access::KVL09400, &*Access::KVL09410,
             &*Access::KVL01200};
  OpenTables open(reads);
  TripForm form(slots);
  catalog::StartForm(form, fields, window, {"UpdateKVL03910", "Informe de Viaje", kOk, kCancel});
  catalog::RunHighlighted(form);
  // Has to wait until the window's run has ended, since it looks at the final Response and at the
  // trip left in TVIA.
  form.AfterSave();
}

namespace {
// Windows are found by name through FindProcedure, so this text must match the one callers use.
ui::ProcedureRegistration registerTripForm("UpdateKVL03910", UpdateKVL03910);
}  // namespace

}  // namespace kvl
