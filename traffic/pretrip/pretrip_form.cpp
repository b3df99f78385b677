// The pre-trip form: one pre-trip report with its unit, driver, route,
// departure and arrival, and for each trailer whether it travels loaded, its
// goods and its fee; the trailers are priced from the route's fees per trip.
// The report, the office counter, the waybill stamps and the waybill lines
// are saved in one transaction; then the form offers to terminate the trip
// and, once terminated without a waybill, to have its waybill made.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/fleet/crew_checks.h"
#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "common/trips/trips.h"
#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/pretrip/pretrip.h"
#include "traffic/trip_context.h"
#include "traffic/trip_printouts.h"
#include "traffic/trip_slots.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Table names as text, the form in which ValidaClave and BuscaDescripcion take them; they are not
// file objects.
constexpr const char* kTrailers = "KVL03310";
constexpr const char* kPackaging = "KVL02400";
constexpr const char* kWrongArrival = "La fecha de llegada es incorrecta . . . ";
constexpr const char* kAskTerminate = "¿ Desea dar por terminado el viaje ?";

// Three ranges that must not meet: the form's own controls from 100, the goods groups from 200,
// and the start number given to FormFields at 400. New entries in the first range have to stay
// below 200.
enum : ui::ControlId {
  kOk = 1, kCancel = 2, kReport = 3,
  kOffice = 100, kNumber, kType, kUnit, kUnitButton, kUnitName, kDriver, kDriverButton, kDriverName, kRoute,
  kRouteButton, kRouteName, kCollaborator, kCollaboratorButton, kCollaboratorName, kDeparture, kDepartureButton,
  kDepartureTime, kDepartureKm, kArrival, kArrivalButton, kArrivalTime, kArrivalKm, kCapture, kSheet, kTabFirst,
  kTabSecond, kTabFreight, kTabInstructions, kInstructions, kFreightTotal, kCommissionTotal, kLink, kLinkButton,
  kLinkName, kUnitPrompt, kDriverPrompt, kLinkPrompt,
  kGoods = 200,  // the controls of goods group g from kGoods + 30 * g
  kUnnamed = 400,
};

// The controls of one goods group (and, for the two trailers, its slot).
enum GoodsControl : ui::ControlId {
  // These are offsets from 0 to 18 within a group, so they fit the step of 30 that GoodsId uses.
  // More than 30 of them would run into the next group.
  gTrailer, gTrailerButton, gTrailerName, gTrailerPrompt, gSlotType, gFeeKind, gPackaging, gPackagingButton,
  gPackagingName, gContents, gQtyLoaded, gQtyUnloaded, gWeightLoaded, gWeightUnloaded, gSerie, gFolio, gParty,
  gFreight, gCommission,
};
// The fee kind (offset 5) of the second trailer is 200 + 30 * 1 + 5 = 235. The last group, 2, ends
// at 278, well below kUnnamed.
constexpr ui::ControlId GoodsId(int group, GoodsControl c) { return static_cast<ui::ControlId>(kGoods + 30 * group + c); }

// A trailer slot as the screen holds it.
struct Slot {
  // REM is the trailer's identifier, and 0 means the slot is unused. SERIE and FOLIO name the
  // waybill it carries, while FLE and COM are its freight and commission.
  ULONG REM = 0;
  Str<20> TXTREM, TIPO;
  Str<4> SERIE;
  ULONG FOLIO = 0;
  Str<40> TXTCTE;
  Decimal<11, 2> FLE, COM;
};
// A goods group: 0 first trailer, 1 second, 2 a unit without trailers.
struct Goods {
  Str<20> TCUOTA;
  ULONG EMBALAJE = 0;
  Str<20> TXTEMBALAJE;
  Str<50> AFIRMA;
  // In both arrays index 0 is what was loaded and index 1 what was unloaded.
  ULONG CANTIDAD[2] = {0, 0};
  Decimal<11, 3> PESO[2];
};
// What the form shows and does not store in the trip: one set per open form.
struct Loc {
  // The two slots pair with goods[0] and goods[1]. The loose SERIE, FOLIO, FLETE and COMISION
  // belong to a unit without trailers and pair with goods[2]. REMENLACE is the link trailer, which
  // has neither goods nor fees.
  Slot slot[2];
  ULONG REMENLACE = 0;
  Str<20> TXTREMENLACE;
  Str<4> SERIE;
  ULONG FOLIO = 0;
  Str<40> TXTCLIENTE;
  Decimal<11, 2> FLETE, COMISION;
  Goods goods[3];
};

std::string Described(ULONG id, const char* label) { return id == 0 ? std::string() : BuscaDescripcion(id, label); }

// The first party name of a waybill.
std::string PartyOf(std::string_view serie, ULONG folio) {
  // A blank waybill is answered without a read, since searching for a blank key could land on
  // somebody else's record.
  if (folio == 0 && text::Clip(serie).empty()) return {};
  FileManager& parties = *Access::KVL02840;
  parties.ClearBuffer();
  ENCA.KVL02841 = serie;
  ENCA.KVL02842 = folio;
  if (parties.SetAt(KVL02840::FKID_DOCUMENTO) != Level::Benign || parties.TryNext() != Level::Benign) return {};
  // SetAt positions at the key or after it, so the record read may belong to another waybill; this
  // comparison throws it out.
  if (ENCA.KVL02841.Clip() != text::Clip(serie) || ENCA.KVL02842 != folio) return {};
  return std::string(text::Clip(ENCA.KVL02844.View()));  // the screen's 40 characters cut it
}

// The office identifiers in key order.
std::vector<std::string> Offices() {
  std::vector<std::string> out;
  FileManager& offices = *Access::KVL03810;
  offices.ClearBuffer();
  // If the key cannot be set the list stays empty, and OfficeChosen then leaves the office as it
  // is.
  if (offices.Set(&KVL03810::PKID_OFICINA) == Level::Benign)
    while (offices.TryNext() == Level::Benign) out.emplace_back(TOFI.KVL03811.Clip());
  return out;
}

class PreTripForm;
// Declared ahead of the class so that the class can name it as a friend. It takes the form as a
// reference to a pointer because the window is built before the form exists.
ui::WindowModel PreTripWindow(FormFields& f, Loc& s, PreTripForm*& form);

class PreTripForm : public FormManager {
  friend ui::WindowModel PreTripWindow(FormFields& f, Loc& s, PreTripForm*& form);

 public:
  // Keeps a reference to the caller's Loc, which must outlive the form. The trip number is merely
  // offered while the form is open and is settled in SaveRecord, hence no reservation on insert.
  explicit PreTripForm(Loc& loc) : FormManager(*Relate::KVL03910), s_(loc) { ReservesInsert = false; }

  int Init() override {
    const int level = FormManager::Init();
    // A delete stops here because UpdateKVL03910Previo opens none of the reading tables for it;
    // the steps below would read from them.
    if (level != Level::Benign || Request == Request::Delete) return level;
    Win->Set(0, ui::Prop::Text,
             std::string(Request == Request::Insert   ? "Agrega Informe de Viaje Previo"
                         : Request == Request::Change ? "Modifica Informe de Viaje Previo"
                                                      : "Consulta Informe de Viaje Previo"));
    // The settings are the first record of their table. They are copied into settings_ so that
    // UnitTaken does not depend on what the shared buffer holds later.
    Access::KVL03000->ClearBuffer();
    if (Access::KVL03000->Set() == Level::Benign) Access::KVL03000->TryNext();
    settings_ = CTRA;
    if (Request == Request::Insert) {
      offices_ = Offices();
      Win->Set(kOffice, ui::Prop::Items, offices_);
      TVIA.KVL03931 = 1;
      TVIA.KVL03913 = trips::kLoaded;
      TVIA.KVL03914 = GLO.KVLFECHA;
      TVIA.KVL03915 = GLO.KVLFECHA;
      // Needs offices_ filled, because a blank office takes the first of the list before its
      // number is proposed.
      OfficeChosen();
      Win->Select(kOffice);
    } else {
      // Office and number identify the stored report and its lines, so they are closed to input,
      // and the list offers nothing but the stored office.
      Win->Set(kOffice, ui::Prop::Items, std::vector<std::string>{std::string(TVIA.KVL03911.Clip())});
      Win->Disable(kOffice);
      Win->Disable(kNumber);
      Win->Select(kUnit);
    }
    // The order matters: ReadUnit sets trailers_, LoadLines uses it to sort the lines into slots,
    // and the party names need the waybills those lines bring.
    ReadUnit();
    LoadLines();
    for (int g = 0; g < 2; ++g) s_.slot[g].TXTCTE = PartyOf(s_.slot[g].SERIE.View(), s_.slot[g].FOLIO);
    s_.TXTCLIENTE = PartyOf(s_.SERIE.View(), s_.FOLIO);
    // Layout also fills in a missing driver and missing trailers from the unit. A view must show
    // the report as stored, so it just chooses the tabs.
    if (Request != Request::View) Layout();
    else ShowLayout();
    Describe();
    if (Request != Request::View) Unloading();
    // Whoever saves the report documents it.
    TVIA.KVL03917 = GLO.USUACLAENTRO;
    if (Request == Request::View) {
      const ui::ControlId buttons[] = {kOk, kReport, kDepartureButton, kArrivalButton, kLinkButton,
                                       GoodsId(0, gTrailerButton), GoodsId(1, gTrailerButton),
                                       GoodsId(0, gPackagingButton), GoodsId(1, gPackagingButton),
                                       GoodsId(2, gPackagingButton)};
      for (const ui::ControlId c : buttons) Win->Disable(c);
    }
    Refresh();
    // Taken last, once the defaults, the collaborator and the totals are in the record, so the
    // copy matches what the user sees first.
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  // Every accepted control of an edited trip ends in Refresh, a refused one
  // too; a control without a step of its own stores the screen first. A
  // button that ran on its own ends the event there.
  int TakeAccepted() override {
    // Set before the base call, because the controls' steps run inside that call and change it:
    // Then and ThenAt leave Refresh, Alone and AloneAt leave Nothing. A control without such a
    // step keeps this value. The decision below must therefore stay after the call.
    after_ = After::UpdateAndRefresh;
    const int level = FormManager::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View) return level;
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (PreTripWindow).
  // An entry's step, on the screen stored; Refresh follows.
  void Then(void (PreTripForm::*step)()) {
    // The screen is stored first so that the step works on what was just typed and not on the
    // previous values.
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  void ThenAt(void (PreTripForm::*step)(int), int g) {
    Update();
    after_ = After::Refresh;
    (this->*step)(g);
  }
  // A button that runs on its own.
  void Alone(void (PreTripForm::*step)()) {
    (this->*step)();
    after_ = After::Nothing;
  }
  void AloneAt(void (PreTripForm::*step)(int), int g) {
    (this->*step)(g);
    after_ = After::Nothing;
  }
  void DeparturePressed() { AskDate(TVIA.KVL03915, false); }
  void ArrivalPressed() { AskDate(TVIA.KVL03916, true); }
  void ArrivalTyped() { ArrivalTaken(); }
  void SlotTypeTyped() { SlotTypeTaken(false); }
  void TrailerTyped(int g) { Trailer(g, false); }
  void TrailerPressed(int g) { Trailer(g, true); }
  void PackagingTyped(int g) { Packaging(g, false); }
  void PackagingPressed(int g) { Packaging(g, true); }

  int TakeCompleted() override {
    if (Request == Request::View) return FormManager::TakeCompleted();
    Update();
    // While this is up, UnitTaken, DriverTaken, RouteTaken and TripTypeTaken return at once and
    // ArrivalTaken leaves the unloading fields alone. Completing the form thus cannot replace the
    // driver, reprice the slots or clear a field.
    completing_ = true;
    // Lowers the flag on each way out, the early returns included; if it stayed up, later edits
    // would no longer reprice anything.
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{completing_};
    // The arrival is tested first, and a refusal there skips the trailer test, so the user gets
    // one notice at a time with the focus on its field.
    if (!ArrivalTaken() || !SlotTypeTaken(true)) return Level::Notify;
    // The number offered is left to the save, which takes the next free one.
    if (Request == Request::Insert && TVIA.KVL03912 != offered_) {
      if (const std::optional<ULONG> next = trips::TakenTripNumberReplacement(TVIA.KVL03911.View(), TVIA.KVL03912)) {
        ui::MESSAGE(trips::TakenTripNumberNotice(TVIA.KVL03911.View(), TVIA.KVL03912, *next), pretrip::kNotice,
                    ui::MessageIcon::Asterisk);
        TVIA.KVL03912 = *next;
        // Marks the replacement as an offered number, so the next acceptance skips this check and
        // leaves it to the save.
        offered_ = *next;
        Win->Display();
        Win->Select(kNumber);
        return Level::Notify;
      }
    }
    return FormManager::TakeCompleted();
  }

  // The unit, the driver and the route as they are typed or picked.
  void UnitTaken() {
    if (completing_) return;
    const fleet::CrewCheckSettings s =
        fleet::TripCrewCheckSettings(settings_, GLO.KVLFECHA, GLO.VENFECHA, TVIA.KVL03915);
    const fleet::UnitVerdict verdict = fleet::CheckUnit(TVIA.KVL03918, s);
    if (const char* refusal = fleet::UnitNotice(verdict)) {
      // Overdue maintenance is told once for each overdue plan of the task.
      const int times = verdict == fleet::UnitVerdict::MaintenanceDue
                            ? std::max(1, fleet::MaintenanceFindings(TVIA.KVL03918, UNI.KVL03238, s.maintenanceDate, true))
                            : 1;
      for (int i = 0; i < times; ++i) ui::MESSAGE(refusal, pretrip::kNotice, ui::MessageIcon::Asterisk);
      // A refused unit is removed from the report and from the buffer, so neither its identifier
      // nor its name stays on the screen.
      TVIA.KVL03918 = 0;
      Access::KVL03210->ClearBuffer();
      Refresh();
      Win->Select(kUnit);
      return;
    }
    ReadUnit();
    // Choosing a unit brings its own driver along, replacing the one entered before; that driver
    // then has to pass the same check as a typed one.
    TVIA.KVL03925 = UNI.KVL03220;
    if (!DriverPasses()) {
      Refresh();
      Win->Select(kDriver);
      return;
    }
    ReadUnit();
    // Layout puts the unit's trailers into the slots and must come before Fees, which prices the
    // slots as it finds them. Unloading follows because Fees opens and closes the goods fields.
    Layout();
    Fees();
    Unloading();
    Refresh();
    Win->Select(kDriver);
  }
  void DriverTaken() {
    if (completing_) return;
    if (!DriverPasses()) Win->Select(kDriver);
    Refresh();
  }
  void RouteTaken() {
    if (completing_) return;
    Fees();
    Refresh();
  }

 private:
  bool DriverPasses() {
    // A null notice means the driver passes. Otherwise the driver is cleared in the report and in
    // the buffer, and the caller moves the focus.
    const char* refusal = fleet::DriverNotice(fleet::CheckDriver(TVIA.KVL03925, GLO.VENFECHA));
    if (!refusal) return true;
    ui::MESSAGE(refusal, pretrip::kNotice, ui::MessageIcon::Asterisk);
    TVIA.KVL03925 = 0;
    Access::KVL03600->ClearBuffer();
    return false;
  }

  // Loads the report's unit into UNI. With no unit, or one that is not found, the buffer is left
  // blank, so trailers_ becomes false and the form treats the trip as one without trailers.
  void ReadUnit() {
    Access::KVL03210->ClearBuffer();
    UNI.KVL03211 = TVIA.KVL03918;
    if (TVIA.KVL03918 == 0 || Access::KVL03210->TryFetch(KVL03210::PKID_UNIDAD) != Level::Benign)
      Access::KVL03210->ClearBuffer();
    trailers_ = UNI.KVL03234 != 0;
  }

  // The office chosen: its counter proposes the number.
  void OfficeChosen() {
    if (Request != Request::Insert) return;
    if (TVIA.KVL03911.Blank() && !offices_.empty()) TVIA.KVL03911 = offices_.front();
    // Number and offer are set together: a later difference between them is how TakeCompleted
    // knows that the user typed a number. Choosing another office replaces a typed number too.
    TVIA.KVL03912 = offered_ = trips::ProposedTripNumber(trips::OfficeTripCounter(TVIA.KVL03911.View()));
  }

  // The stored lines into the slots.
  void LoadLines() {
    const std::vector<KVL03920> lines = trips::TripLines(TVIA.KVL03911.View(), TVIA.KVL03912);
    // Sorts the stored lines into first, second, link and single. Each may be absent, and what has
    // no line keeps its initial zeros and blanks.
    const trips::SlotLines held = trips::SlotsOfLines(lines, trailers_);
    const auto goods = [this](int g, const KVL03920& l) {
      Goods& o = s_.goods[g];
      o.TCUOTA = l.KVL03935;
      o.EMBALAJE = l.KVL03931;
      o.AFIRMA = l.KVL03932;
      o.CANTIDAD[0] = l.KVL03929;
      o.CANTIDAD[1] = l.KVL03930;
      o.PESO[0] = l.KVL03933;
      o.PESO[1] = l.KVL03934;
    };
    const std::optional<KVL03920>* slots[2] = {&held.first, &held.second};
    for (int g = 0; g < 2; ++g) {
      if (!*slots[g]) continue;
      const KVL03920& l = **slots[g];
      Slot& o = s_.slot[g];
      o.SERIE = l.KVL03923;
      o.FOLIO = l.KVL03924;
      o.REM = l.KVL03925;
      o.TIPO = l.KVL03926;
      o.FLE = l.KVL03927;
      o.COM = l.KVL03928;
      goods(g, l);
    }
    // Of the link's line just the trailer is taken over, since the screen has no goods or fees for
    // it.
    if (held.link) s_.REMENLACE = held.link->KVL03925;
    if (held.single) {
      s_.SERIE = held.single->KVL03923;
      s_.FOLIO = held.single->KVL03924;
      s_.FLETE = held.single->KVL03927;
      s_.COMISION = held.single->KVL03928;
      goods(2, *held.single);
    }
  }

  // Which tabs show, after the unit.
  void ShowLayout() {
    for (ui::ControlId t : {kTabFirst, kTabSecond}) Win->Set(t, ui::Prop::Hide, !trailers_);
    Win->Set(kTabFreight, ui::Prop::Hide, trailers_);
    // Tabs are counted from 1 in the order of the sheet, hidden ones included: 1 is the first
    // trailer and 3 the freight tab. Moving a tab in PreTripWindow means changing these numbers.
    Win->Set(kSheet, ui::Prop::Selected, std::int64_t{trailers_ ? 1 : 3});
  }

  void Layout() {
    if (TVIA.KVL03925 == 0) TVIA.KVL03925 = UNI.KVL03220;
    ShowLayout();
    if (trailers_) {
      // The unit's trailers fill the empty slots: first, second (trailer
      // two) and link.
      if (s_.slot[0].REM == 0) s_.slot[0].REM = UNI.KVL03235;
      if (s_.slot[1].REM == 0) s_.slot[1].REM = UNI.KVL03237;
      if (s_.REMENLACE == 0) s_.REMENLACE = UNI.KVL03236;
    } else {
      // A unit without trailers drops all three identifiers, and SlotRules then empties what the
      // slots held.
      s_.slot[0].REM = s_.slot[1].REM = s_.REMENLACE = 0;
    }
    // Trailers that came with the unit pass through the same validation as typed ones; its answer
    // replaces the identifier. SlotRules has to wait for that answer, as it decides by whether the
    // slot has a trailer.
    for (ULONG* t : {&s_.slot[0].REM, &s_.slot[1].REM, &s_.REMENLACE})
      if (*t != 0) *t = static_cast<ULONG>(ValidaClave(*t, kTrailers, "", 0));
    for (int g = 0; g < 2; ++g) SlotRules(g);
    Describe();
  }

  // A slot's type and goods after its trailer.
  void SlotRules(int g) {
    Slot& o = s_.slot[g];
    if (o.REM != 0) {
      if (o.TIPO.Blank()) o.TIPO = TVIA.KVL03913;
      // Any type other than kEmpty opens the goods here, whereas ApplyFees pays the loaded fee for
      // "Cargado" alone.
      const bool loaded = o.TIPO.Clip() != trips::kEmpty;
      Win->Enable(GoodsId(g, gSlotType));
      GoodsEnabled(g, loaded);
      if (loaded && s_.goods[g].TCUOTA.Blank()) s_.goods[g].TCUOTA = "Flete";
    } else {
      // A slot without a trailer keeps no type, waybill, party or amounts; amounts left behind
      // would still be added to the totals in Refresh.
      o.TIPO.Clear();
      o.SERIE.Clear();
      o.FOLIO = 0;
      o.TXTCTE.Clear();
      o.FLE.Clear();
      o.COM.Clear();
      Win->Disable(GoodsId(g, gSlotType));
      GoodsEnabled(g, false);
    }
  }
  void GoodsEnabled(int g, bool on) {
    for (GoodsControl c : {gFeeKind, gPackaging, gPackagingButton, gContents, gQtyLoaded, gQtyUnloaded, gWeightLoaded,
                           gWeightUnloaded})
      Win->Set(GoodsId(g, c), ui::Prop::Disable, !on);
    // The loop opens all the fields, the unloading ones too, so UnloadingOf must come after it to
    // close those that are not due yet.
    if (on) UnloadingOf(g);
  }

  // The fees from the route's fees per trip.
  void Fees() {
    // With no route, or one not found, the buffer is blank and both fees are 0, so trailers are
    // priced at 0 and not by the route read before.
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = TVIA.KVL03919;
    if (TVIA.KVL03919 == 0 || Access::KVL03400->TryFetch(KVL03400::PKID_RUTA) != Level::Benign)
      Access::KVL03400->ClearBuffer();
    // The screen's values are copied into the plain structure of the fee rule, priced there and
    // copied back, which keeps ApplyFees free of windows and tables.
    pretrip::Fees f;
    pretrip::FeeSlot* slots[2] = {&f.first, &f.second};
    for (int g = 0; g < 2; ++g) {
      const Slot& o = s_.slot[g];
      *slots[g] = {o.REM, std::string(o.TIPO.Clip()), std::string(o.SERIE.Clip()), o.FOLIO,
                   std::string(o.TXTCTE.Clip()), o.FLE, o.COM, false};
    }
    f.freight = s_.FLETE;
    f.commission = s_.COMISION;
    f.feeKind = std::string(s_.goods[2].TCUOTA.Clip());
    // The loaded fee goes first. With 1,500 loaded and 600 empty, a loaded first trailer and an
    // empty second one get commissions of 1,500 and 600, a total of 2,100. The loaded one keeps
    // its freight and the empty one loses it.
    pretrip::ApplyFees(f, trailers_, TVIA.KVL03913.View(), {RUTA.KVL03411, RUTA.KVL03410});
    for (int g = 0; g < 2; ++g) {
      Slot& o = s_.slot[g];
      const pretrip::FeeSlot& n = *slots[g];
      o.TIPO = n.type;
      o.SERIE = n.serie;
      o.FOLIO = n.folio;
      o.TXTCTE = n.party;
      o.FLE = n.freight;
      o.COM = n.commission;
      // Without trailers the trailer tabs are hidden, so their controls are left as they are.
      if (trailers_) {
        Win->Set(GoodsId(g, gSlotType), ui::Prop::Disable, o.REM == 0);
        GoodsEnabled(g, o.REM != 0 && n.goodsEnabled);
      }
    }
    s_.FLETE = f.freight;
    s_.COMISION = f.commission;
    s_.goods[2].TCUOTA = f.feeKind;
  }

  // The unloaded quantity and weight take input once the trip arrived, each
  // when something was loaded.
  void UnloadingOf(int g) {
    const bool arrived = TVIA.KVL03916 != 0;
    const Goods& o = s_.goods[g];
    // On an arrived trip with 10 pieces loaded and a weight of 0, the unloaded quantity opens and
    // the unloaded weight stays closed.
    Win->Set(GoodsId(g, gQtyUnloaded), ui::Prop::Disable, !arrived || o.CANTIDAD[0] == 0);
    Win->Set(GoodsId(g, gWeightUnloaded), ui::Prop::Disable, !arrived || o.PESO[0].IsZero());
  }
  void Unloading() {
    // A disabled loaded quantity means the goods of that trailer are closed. UnloadingOf could
    // open its two fields again, so such groups are passed over. Group 2 has no trailer to close
    // it and is always handled.
    for (int g = 0; g < 3; ++g)
      if (!Win->Disabled(GoodsId(g, gQtyLoaded)) || g == 2) UnloadingOf(g);
  }

  void TripTypeTaken() {
    if (completing_) return;
    for (int g = 0; g < 2; ++g) {
      Slot& o = s_.slot[g];
      if (o.REM == 0) {
        SlotRules(g);
        continue;
      }
      // The type of the trip replaces whatever type the trailer had, even one chosen by hand; a
      // slot without a trailer goes through SlotRules and is emptied.
      o.TIPO = TVIA.KVL03913;
      Win->Set(GoodsId(g, gSlotType), ui::Prop::Disable, o.TIPO.Clip() == trips::kEmpty);
    }
  }

  // With a loaded trip over trailers, one trailer at least travels loaded.
  bool SlotTypeTaken(bool completing) {
    // An edit of the slot type changes the price; on completion this step is skipped and the
    // method just checks.
    if (!completing) Fees();
    // An empty trip, one still to be documented, or a unit without trailers has nothing to prove
    // here. A trip "Cargado" with both slots "Vacio" falls through to the notice, and the focus
    // goes to the first slot's type.
    if (TVIA.KVL03913.Clip() != trips::kLoaded || !trailers_) return true;
    if (s_.slot[0].TIPO.Clip() == TVIA.KVL03913.Clip() || s_.slot[1].TIPO.Clip() == TVIA.KVL03913.Clip()) return true;
    ui::MESSAGE(traffic::kOneTrailerLoaded, pretrip::kNotice, ui::MessageIcon::Asterisk);
    Win->Select(GoodsId(0, gSlotType));
    return false;
  }

  bool ArrivalTaken() {
    // An arrival of 0 means the trip is still under way and passes, as does an arrival on the day
    // of departure. The times are not compared.
    if (TVIA.KVL03916 != 0 && TVIA.KVL03916 < TVIA.KVL03915) {
      ui::MESSAGE(kWrongArrival, pretrip::kNotice, ui::MessageIcon::Asterisk);
      Win->Select(kArrival);
      return false;
    }
    // Entering or clearing the arrival opens or closes the unloading fields, so they are set again
    // here, except during completion.
    if (!completing_) Unloading();
    return true;
  }

  // A trailer typed (or picked with its button, g 2 the link): validated and
  // described; the first two price their slot again.
  void Trailer(int g, bool button) {
    // The button path comes through AloneAt, which does not store the screen, so it is done here;
    // on the typed path it merely repeats what ThenAt did.
    Update();
    ULONG& id = g < 2 ? s_.slot[g].REM : s_.REMENLACE;
    // The button passes 0 in place of the current identifier. A typed 0 skips the validation and
    // simply empties the slot.
    if (button || id != 0) id = static_cast<ULONG>(ValidaClave(button ? 0 : id, kTrailers, "", 0));
    if (g < 2) {
      // SlotRules gives a new trailer its type and fee kind, and Fees then prices by that type and
      // has the last word on which fields are open. The link has no slot, so neither step applies
      // to it.
      SlotRules(g);
      Fees();
    }
    Describe();
    Refresh();
  }
  void Packaging(int g, bool button) {
    Update();
    ULONG& id = s_.goods[g].EMBALAJE;
    // Follows the same pattern as Trailer, but without repricing: the fees depend on the trailer
    // and the route, not on the packaging.
    if (button || id != 0) id = static_cast<ULONG>(ValidaClave(button ? 0 : id, kPackaging, "", 0));
    Describe();
    Refresh();
  }

  void Describe() {
    for (int g = 0; g < 2; ++g) s_.slot[g].TXTREM = Described(s_.slot[g].REM, kTrailers);
    s_.TXTREMENLACE = Described(s_.REMENLACE, kTrailers);
    for (Goods& o : s_.goods) o.TXTEMBALAJE = Described(o.EMBALAJE, kPackaging);
  }

  void Refresh() {
    // The stored totals are derived here each time. ApplyFees zeroes the unit's own amounts when
    // there are trailers and the slots' when there are none, so the sum of all three does not
    // count a trip twice.
    TVIA.KVL03922 = Number(s_.slot[0].FLE) + Number(s_.slot[1].FLE) + Number(s_.FLETE);
    TVIA.KVL03923 = Number(s_.slot[0].COM) + Number(s_.slot[1].COM) + Number(s_.COMISION);
    Reset(true);
    Win->Display();
  }

  template <class Date>
  void AskDate(Date& date, bool arrival) {
    Update();
    CalendarClass calendar;
    // If the calendar is left without a choice the date stays as it was. The method stores and
    // redraws the screen itself, because buttons run through Alone get neither from TakeAccepted.
    if (calendar.Ask("Selecciona Fecha", static_cast<LONG>(date))) date = static_cast<Date>(calendar.SelectedDate);
    if (arrival) ArrivalTaken();
    Refresh();
  }

  // "&Reporte": the trip's instruction letter from the screen's values.
  void Letter() {
    Update();
    Queue<TripLetter>& q = TripLetters();
    // The queue is shared with the report, so earlier letters are removed first and exactly one
    // entry is handed over.
    q.Free();
    *q = TripLetter{};
    q->QOFICINA = TVIA.KVL03911;
    q->QFOLIO = TVIA.KVL03912;
    q->QCAPTURA = TVIA.KVL03914;
    q->QFSALIDA = TVIA.KVL03915;
    q->QFLLEGADA = TVIA.KVL03916;
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = TVIA.KVL03917;
    if (Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign)
      q->QCOLABORADOR = COL.KVL01604.View();
    // Brings UNI in line with the unit now on the screen before its economic number is copied.
    ReadUnit();
    q->QID_UNIDAD = TVIA.KVL03918;
    q->QNUM_ECONOMICO = UNI.KVL03212;
    q->QRUTA = TVIA.KVL03919;
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = TVIA.KVL03919;
    // The route is printed as its two places, each looked up by identifier and joined with a dash.
    // Without a route the text stays blank.
    if (TVIA.KVL03919 != 0 && Access::KVL03400->TryFetch(KVL03400::PKID_RUTA) == Level::Benign)
      q->QTXTRUTA = std::string(text::Clip(Described(RUTA.KVL03403, "KVL01200"))) + " - " +
                    std::string(text::Clip(Described(RUTA.KVL03404, "KVL01200")));
    q->QKSALIDA = TVIA.KVL03920;
    q->QKLLEGADA = TVIA.KVL03921;
    q->QID_OPERADOR = TVIA.KVL03925;
    Access::KVL03600->ClearBuffer();
    TOPE.KVL03601 = TVIA.KVL03925;
    if (TVIA.KVL03925 != 0 && Access::KVL03600->TryFetch(KVL03600::PKID_OPERADOR) == Level::Benign)
      q->QNOPERADOR = TOPE.KVL03402.View();
    q->QINSTRUCCIONES = TVIA.KVL03928;
    if (trailers_) {
      q->QREMUNO = s_.slot[0].TXTREM.View();
      q->QTVIAJEUNO = s_.slot[0].TIPO;
      q->QTDOCTOUNO = s_.slot[0].SERIE;
      q->QFOLIOUNO = s_.slot[0].FOLIO;
      q->QTXTCLIENTEUNO = s_.slot[0].TXTCTE;
      q->QREMDOS = s_.slot[1].TXTREM.View();
      q->QTVIAJEDOS = s_.slot[1].TIPO;
      q->QTDOCTODOS = s_.slot[1].SERIE;
      q->QFOLIODOS = s_.slot[1].FOLIO;
      q->QTXTCLIENTEDOS = s_.slot[1].TXTCTE;
    } else {
      // The letter has two trailer columns. A unit without trailers uses the first one for its own
      // waybill, under this fixed label, and leaves the second blank.
      q->QREMUNO = "S/REMOLQUE";
      q->QTVIAJEUNO = TVIA.KVL03913;
      q->QTDOCTOUNO = s_.SERIE;
      q->QFOLIOUNO = s_.FOLIO;
      q->QTXTCLIENTEUNO = s_.TXTCLIENTE;
    }
    q.Add();
    // The heading is passed through shared values and must be set before the report runs. The
    // report is looked up by name, and if none is registered nothing is printed and the form
    // carries on.
    traffic::ModValues().ENCAB = "CARTA DE INSTRUCCIONES DE VIAJE";
    if (const ui::Procedure report = ui::FindProcedure("ReporteViaje")) report();
    Refresh();
  }

  // --- The save -----------------------------------------------------------------------
  trips::TripSlot SlotOf(trips::SlotKind kind, int g) const {
    // Turns one part of the screen into a line to be saved. The group g counts for the two trailer
    // kinds alone; Link and Single take their values from fixed places.
    trips::TripSlot t;
    t.kind = kind;
    const Goods* goods = nullptr;
    if (kind == trips::SlotKind::Link) {
      t.trailer = s_.REMENLACE;
      t.tripType = trips::kLink;
    } else if (kind == trips::SlotKind::Single) {
      t.docType = std::string(s_.SERIE.Clip());
      t.folio = s_.FOLIO;
      t.tripType = std::string(TVIA.KVL03913.Clip());
      t.freight = s_.FLETE;
      t.commission = s_.COMISION;
      goods = &s_.goods[2];
    } else {
      const Slot& o = s_.slot[g];
      t.docType = std::string(o.SERIE.Clip());
      t.folio = o.FOLIO;
      t.trailer = o.REM;
      t.tripType = std::string(o.TIPO.Clip());
      t.freight = o.FLE;
      t.commission = o.COM;
      goods = &s_.goods[g];
    }
    if (goods) {
      // The function stored in more is run later, by the save, so it carries its own copy of the
      // goods and does not depend on the screen values or on this call.
      const Goods copy = *goods;
      t.more = [copy](KVL03920& l) {
        l.KVL03929 = copy.CANTIDAD[0];
        l.KVL03930 = copy.CANTIDAD[1];
        l.KVL03931 = copy.EMBALAJE;
        l.KVL03932 = copy.AFIRMA;
        l.KVL03933 = copy.PESO[0];
        l.KVL03934 = copy.PESO[1];
        l.KVL03935 = copy.TCUOTA;
      };
    } else {
      t.more = [](KVL03920& l) {
        // The link travels without goods. Its fields are emptied explicitly, so nothing the record
        // held before ends up in its line.
        l.KVL03929 = l.KVL03930 = l.KVL03931 = 0;
        l.KVL03932.Clear();
        l.KVL03933.Clear();
        l.KVL03934.Clear();
        l.KVL03935.Clear();
      };
    }
    return t;
  }

  // The report, its office counter, the waybills and the lines: one
  // transaction, nothing stored when any write fails.
  int SaveRecord() override {
    trips::TripSave save;
    save.inserting = Request == Request::Insert;
    // All four candidates are built from the screen each time; trailers_ tells SlotsToWrite which
    // kind of unit they describe.
    save.lines = trips::SlotsToWrite(trailers_, SlotOf(trips::SlotKind::First, 0), SlotOf(trips::SlotKind::Second, 1),
                                     SlotOf(trips::SlotKind::Link, 0), SlotOf(trips::SlotKind::Single, 0));
    // The save gets the address of offered_ and may change it when the number has been taken. The
    // copy made next is what reveals such a change afterwards.
    save.offeredNumber = &offered_;
    const ULONG offered = offered_;
    SaveFailure failure;
    // Writes the report itself, as an insert or a change. It is handed over as a function so that
    // SaveTrip can run it within its own transaction.
    const auto header = [this](SaveFailure& f) { return SaveWrite(File(), Request != Request::Insert, f); };
    if (trips::SaveTrip(save, failure, header)) return Level::Benign;
    if (offered_ != offered) Win->Display();  // the typed number was taken: its replacement
    // A failure under the trips' notice caption is a refusal with its own text and is shown as a
    // notice; anything else goes to the base form's failure report. Both come after SaveTrip has
    // returned, and Notify keeps the form open.
    if (!failure.text.empty() && failure.caption == trips::kNotice)
      ui::MESSAGE(ShownText(failure), pretrip::kNotice, ui::MessageIcon::Asterisk);
    else
      DocumentForm::ReportSaveFailure(failure);
    if (offered_ != offered) Win->Select(kNumber);
    return Level::Notify;
  }

 public:
  // Once the window closed completed: termination, then the waybill of a
  // terminated trip without one.
  void AfterSave() {
    if (Response != Response::Completed) return;
    // The question is asked when the trip has an arrival date and is not terminated yet. It relies
    // on TVIA still holding the trip just saved.
    if (TVIA.KVL03916 != 0 && TVIA.KVL03927 == 0 &&
        ui::MESSAGE(kAskTerminate, pretrip::kConfirm, ui::MessageIcon::Question, ui::button::Yes | ui::button::No) ==
            ui::button::Yes) {
      SaveFailure failure;
      // The flag is set in the buffer once the trip is terminated, so the waybill question below
      // can follow in the same pass. If it fails, the flag stays as it was and that question is
      // not asked.
      if (trips::TerminateTrip(TVIA.KVL03911.View(), TVIA.KVL03912, failure))
        TVIA.KVL03927 = 1;
      else
        ui::MESSAGE(pretrip::kTripFailed, pretrip::kNotice, ui::MessageIcon::Asterisk);
    }
    if (TVIA.KVL03927 == 1 && TVIA.KVL03932.Blank() && TVIA.KVL03933 == 0 &&
        ui::MESSAGE(pretrip::kAskWaybill, pretrip::kConfirm, ui::MessageIcon::Question,
                    ui::button::Yes | ui::button::No) == ui::button::Yes) {
      // The waybill form may read other trips into this buffer; the copy gives the caller back the
      // trip it was on.
      const RecordCopy trip = Access::KVL03910->SaveBuffer();
      pretrip::GenerateWaybill(TVIA.KVL03911.View(), TVIA.KVL03912);
      Access::KVL03910->RestoreBuffer(trip);
    }
  }

 private:
  std::vector<std::string> offices_;
  Loc& s_;
  KVL03000 settings_{};
  // Whether the unit pulls trailers. ReadUnit alone sets it, so it is right only after a ReadUnit
  // that follows a change of unit.
  bool trailers_ = false;
  ULONG offered_ = 0;  // the number offered a new trip; any other was typed
  bool completing_ = false;
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

// Builds the window as data. The controls are bound directly to the fields of TVIA and of the Loc
// passed in, so both must stay in place as long as the window is in use.
ui::WindowModel PreTripWindow(FormFields& f, Loc& s, PreTripForm*& form) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  const std::string unit = Noun(1), trailer = Noun(2), driver = Noun(3);
  using F = PreTripForm;
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto alone = [](void (F::*step)()) { return Calls(&F::Alone, step); };
  const auto goodsControls = [&](int g) {
    Goods& o = s.goods[g];
    // The field names count from 1 while the groups count from 0: the loaded weight of the second
    // trailer is PESO[0] of group 1 and is named "LOC:PESO[2,1]".
    const std::string n = std::to_string(g + 1);
    return Controls({prompt("Tipo de Cuota:"),
                     f.DropList(GoodsId(g, gFeeKind), o.TCUOTA, {"Flete", "Tonelada", "Embalaje"}).Use("LOC:TCUOTA[" + n + "]"),
                     prompt("Embalaje:"),
                     f.Entry(GoodsId(g, gPackaging), o.EMBALAJE, "@n_6")
                         .Use("LOC:EMBALAJE[" + n + "]")
                         .NoCheck()
                         .Accepted(Calls(&F::ThenAt, &F::PackagingTyped, g)),
                     f.Accepted(d::Finder(GoodsId(g, gPackagingButton), "?BuscaEmbalaje" + std::to_string(g + 1),
                                          "Busca Embalaje"),
                                Calls(&F::AloneAt, &F::PackagingPressed, g)),
                     f.String(GoodsId(g, gPackagingName), o.TXTEMBALAJE, "@s20").Use("LOC:TXTEMBALAJE[" + n + "]"),
                     prompt("Afirma que contiene:"),
                     f.Entry(GoodsId(g, gContents), o.AFIRMA, "@s50").Use("LOC:AFIRMA[" + n + "]").NoCheck(),
                     f.Group("CARGA", {prompt("Cantidad:"),
                                       f.Entry(GoodsId(g, gQtyLoaded), o.CANTIDAD[0], "@n10").Use("LOC:CANTIDAD[" + n + ",1]").NoCheck(),
                                       prompt("Peso:"),
                                       f.Entry(GoodsId(g, gWeightLoaded), o.PESO[0], "@n-14.3").Use("LOC:PESO[" + n + ",1]").NoCheck()}),
                     f.Group("DESCARGA",
                             {prompt("Cantidad:"),
                              f.Entry(GoodsId(g, gQtyUnloaded), o.CANTIDAD[1], "@n10").Use("LOC:CANTIDAD[" + n + ",2]").NoCheck(),
                              prompt("Peso:"),
                              f.Entry(GoodsId(g, gWeightUnloaded), o.PESO[1], "@n-14.3").Use("LOC:PESO[" + n + ",2]").NoCheck()})});
  };
  const auto trailerTab = [&](int g, ui::ControlId tab, const std::string& caption) {
    Slot& o = s.slot[g];
    const std::string n = g == 0 ? "UNO" : "DOS";
    std::vector<ui::Control> c = Controls(
        {d::Prompt(GoodsId(g, gTrailerPrompt), trailer + ":"),
         f.Entry(GoodsId(g, gTrailer), o.REM, "@n_6")
             .Use("LOC:REM" + n)
             .Tip("Identificador de " + trailer)
             .NoCheck()
             .Accepted(Calls(&F::ThenAt, &F::TrailerTyped, g)),
         f.Accepted(d::Finder(GoodsId(g, gTrailerButton), "?BuscaRemolque" + std::to_string(g + 1), "Busca " + trailer),
                    Calls(&F::AloneAt, &F::TrailerPressed, g)),
         f.String(GoodsId(g, gTrailerName), o.TXTREM, "@s20").Use("LOC:TXTREM" + n), prompt("Tipo de Viaje:"),
         f.DropList(GoodsId(g, gSlotType), o.TIPO, {"Cargado", "Vacio"})
             .Use("LOC:TIPO" + n)
             .Named("?TipoViaje" + std::to_string(g + 1))
             .Accepted(then(&F::SlotTypeTyped))});
    // Inserted between the trailer's own fields and its document box, which sets the order in
    // which they appear on the tab.
    for (ui::Control& x : goodsControls(g)) c.push_back(std::move(x));
    c.push_back(f.Group("", {prompt("Documento:"), f.String(GoodsId(g, gSerie), o.SERIE, "@s4").Use("LOC:SERIE" + n),
                             f.String(GoodsId(g, gFolio), o.FOLIO, "@n_6b").Use("LOC:FOLIO" + n),
                             f.String(GoodsId(g, gParty), o.TXTCTE, "@s40").Use("LOC:TXTCTE" + n), prompt("Flete:"),
                             f.String(GoodsId(g, gFreight), o.FLE, "@n-14.2").Use("LOC:FLE" + n), prompt("Comisión:"),
                             f.String(GoodsId(g, gCommission), o.COM, "@n-14.2").Use("LOC:COM" + n)}));
    return d::Tab(tab, caption, std::move(c));
  };
  // Group 2 uses the same goods controls as the trailers, without a trailer entry or a slot type.
  // The two amounts added below are the trip's totals from TVIA, not the unit's own values.
  std::vector<ui::Control> freightTab = goodsControls(2);
  for (ui::Control& x :
       Controls({prompt("Flete:"), f.String(kFreightTotal, TVIA.KVL03922, "@n-14.2"), prompt("Comisión:"),
                 f.String(kCommissionTotal, TVIA.KVL03923, "@n-14.2"),
                 f.Group("Enlace:", {d::Prompt(kLinkPrompt, trailer + ":"),
                                     f.Entry(kLink, s.REMENLACE, "@n_6")
                                         .Use("LOC:REMENLACE")
                                         .Tip("Identificador de " + trailer)
                                         .NoCheck()
                                         .Accepted(Calls(&F::ThenAt, &F::TrailerTyped, 2)),
                                     f.Accepted(d::Finder(kLinkButton, "?BuscaEnlace", "Busca " + trailer),
                                                Calls(&F::AloneAt, &F::TrailerPressed, 2)),
                                     f.String(kLinkName, s.TXTREMENLACE, "@s20").Use("LOC:TXTREMENLACE")})}))
    freightTab.push_back(std::move(x));

  ui::WindowModel m;
  // Init puts its own title over this one for an insert, a change and a view; a delete keeps it.
  m.title = "Actualiza KVL03910";
  m.at = {0, 0, 520, 360};
  // The office list is left empty here and filled by Init. The unit, driver and route entries
  // reach the form through the pointer and do nothing while it is still null.
  m.controls = Controls({
      d::Sized(f.Group("",
               {prompt("Folio del Informe:"), f.DropList(kOffice, TVIA.KVL03911, {}).Accepted(then(&F::OfficeChosen)),
                f.Entry(kNumber, TVIA.KVL03912, "@n_6").NoHistory(), prompt("Tipo de Viaje:"),
                f.DropList(kType, TVIA.KVL03913, {"Cargado", "Vacio", "Por Documentar"}).Accepted(then(&F::TripTypeTaken)),
                d::Prompt(kUnitPrompt, unit + ":"),
                f.Entry(kUnit, TVIA.KVL03918, "@n_6")
                    .Tip("Identificador " + unit)
                    .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
                    .KeyRequired()
                    .Button("Busca " + unit, "?BuscaUnidad", kUnitButton)
                    .Shown("@s10", "", kUnitName)
                    .Then([&form] { if (form) form->UnitTaken(); }),
                d::Prompt(kDriverPrompt, driver + ":"),
                f.Entry(kDriver, TVIA.KVL03925, "@n_6")
                    .Tip("Identificador " + driver)
                    .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
                    .KeyRequired()
                    .Button("Busca " + driver, "?BuscaOperador", kDriverButton)
                    .Shown("@s40", "", kDriverName)
                    .Then([&form] { if (form) form->DriverTaken(); }),
                prompt("Ruta:"),
                f.Entry(kRoute, TVIA.KVL03919, "@n_6")
                    .LookUp(Access::KVL03400, KVL03400::PKID_RUTA, "BrowseKVL03400", RUTA.KVL03402)
                    .KeyRequired()
                    .Button("Busca Ruta", "?BuscaRuta", kRouteButton)
                    .Shown("@s40", "", kRouteName)
                    .Then([&form] { if (form) form->RouteTaken(); }),
                prompt("Documentó:"),
                f.Entry(kCollaborator, TVIA.KVL03917, "@n_3")
                    .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
                    .KeyRequired()
                    .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
                    .Shown("@s30", "", kCollaboratorName)}),
               250),
      d::Sized(f.Group("",
               {prompt("Fecha de Salida:"), f.Entry(kDeparture, TVIA.KVL03915, "@d06b"),
                f.Accepted(d::Finder(kDepartureButton, "?CalendarioSalida", "Selecciona Fecha"), alone(&F::DeparturePressed)),
                prompt("Hora de Salida:"),
                f.Entry(kDepartureTime, TVIA.KVL03929, "@T01B"), prompt("Kilometraje de Salida:"),
                f.Entry(kDepartureKm, TVIA.KVL03920, "@n13"), prompt("Fecha de Llegada:"),
                f.Entry(kArrival, TVIA.KVL03916, "@d06b").Accepted(then(&F::ArrivalTyped)),
                f.Accepted(d::Finder(kArrivalButton, "?CalendarioLlegada", "Selecciona Fecha"), alone(&F::ArrivalPressed)),
                prompt("Hora de Llegada:"),
                f.Entry(kArrivalTime, TVIA.KVL03930, "@T01B"), prompt("Kilometraje de Llegada:"),
                f.Entry(kArrivalKm, TVIA.KVL03921, "@n13"), prompt("Fecha de Captura"),
                f.String(kCapture, TVIA.KVL03914, "@d06b")}),
               250),
      // The second tab keeps its caption; the trailer noun names it in its tip.
      d::Sheet(kSheet, {trailerTab(0, kTabFirst, "Primer " + trailer),
                        d::Tip(trailerTab(1, kTabSecond, "Segundo Remolque"), "Segundo " + trailer),
                        d::Named(d::Tab(kTabFreight, "Flete", std::move(freightTab)), "?TabFlete"),
                        d::Tab(kTabInstructions, "INSTRUCCIONES",
                               Controls({prompt("INSTRUCCIONES:"), f.Text(kInstructions, TVIA.KVL03928)}))}),
  });
  ui::Control report = f.Accepted(d::Button(kReport, "&Reporte"), alone(&F::Letter));
  report.tip = "Imprime Reporte de Viaje";
  m.controls.push_back(report);
  m.controls.push_back(d::Button(kOk, "&Acepta", true));
  m.controls.push_back(d::Button(kCancel, "&Cancela"));
  return m;
}

}  // namespace

void UpdateKVL03910Previo() {
  std::vector<FileManager*> reads;
  // A delete shows none of the captured details, so no reading table is opened for it; Init stops
  // early for the same reason. A table newly read by the form has to be added here.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL03810, &*Access::KVL03000, &*Access::KVL03210, &*Access::KVL03600, &*Access::KVL03400,
             &*Access::KVL01600, &*Access::KVL03310, &*Access::KVL02400, &*Access::KVL02840, &*Access::KVL03920,
             &*Access::KVL03990, &*Access::KVL02800, &*Access::KVL09800, &*Access::KVL09110, &*Access::KVL09100,
             &*Access::KVL09410, &*Access::KVL09400, &*Access::KVL13910};
  OpenTables open(reads);
  Loc loc;
  // The window's lambdas hold a reference to this variable, not its value, so setting it after the
  // form is built is enough. It must be set before the form runs.
  PreTripForm* current = nullptr;
  FormFields fields(kUnnamed);
  ui::Window window(PreTripWindow(fields, loc, current));
  PreTripForm form(loc);
  current = &form;
  catalog::StartForm(form, fields, window, {"UpdateKVL03910Previo", "Informe de Viaje Previo", kOk, kCancel});
  catalog::RunHighlighted(form);
  // Runs after the window has closed but while the tables are still open, since it may terminate
  // the trip and start the waybill form.
  form.AfterSave();
}

namespace {
ui::ProcedureRegistration registerForm("UpdateKVL03910Previo", UpdateKVL03910Previo);
}  // namespace

}  // namespace kvl
