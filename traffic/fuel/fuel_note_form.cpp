// The fuel note form "Agrega / Modifica / Consulta Nota de Combustible".
//
// A note names a unit and driver, or a trip report (waybill mode) that fixes
// them; the amounts follow from whichever of total, litres, price and IEPS
// was typed; an external note may consume a fuel voucher imported from the
// vouchers list; an internal note is numbered from the traffic settings'
// counter and its voucher printed with "&Vale". "&Acepta" runs the checks
// once more in window order and saves the note with its follow-up writes in
// one transaction (fuel::FuelNoteDocument).
#include <string>
#include <vector>

#include "common/catalog/custom_form.h"
#include "common/catalog/dated_lines.h"
#include "common/catalog/key_kind.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/calendar_date.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/fuel/fuel.h"
#include "traffic/fuel/fuel_note.h"
#include "traffic/fuel/fuel_note_document.h"
#include "traffic/fuel/note_voucher_print.h"
#include "traffic/fuel/vouchers.h"
#include "traffic/movements/movements.h"
#include "traffic/trip_crew.h"
#include "traffic/trip_picker.h"
#include "traffic/trips/trip_states.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace fuel;

constexpr const char* kProcedure = "UpdateKVL03940";

enum : ui::ControlId {
  kOk = 10, kCancel, kPrint,
  kTripPrompt = 100, kOffice, kTrip, kTripButton, kImport, kCapture, kUnitPrompt, kUnit, kUnitButton, kUnitName,
  kDriverPrompt, kDriver, kDriverButton, kDriverName, kCollaborator, kCollaboratorButton, kCollaboratorName,
  kInternal, kSupplierButton, kSupplierKey, kSupplierNumber, kSupplierName, kSeries, kFolio, kCalendar, kDate,
  kFuel, kFuelButton, kFuelName, kTotal, kLitres, kPrice, kIeps, kRate, kVat, kPayment, kPrevious, kCurrent,
  kYield,
  kUnnamed = 600,
};
constexpr traffic::CrewControls kCrew{kUnitPrompt, kUnit, kUnitButton, kDriverPrompt, kDriver, kDriverButton};

void Notify(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation); }

bool Blank(std::string_view s) { return text::Clip(s).empty(); }

// The offices' codes in code order, after a blank entry: a note may name no trip.
std::vector<std::string> OfficeCodes() {
  std::vector<std::string> codes{""};
  FileManager& f = *Access::KVL03810;
  if (f.UseFile() != Level::Benign) return codes;
  f.ClearBuffer();
  if (f.Set(&KVL03810::PKID_OFICINA) != Level::Benign) return codes;
  while (f.TryNext() == Level::Benign) codes.push_back(text::Clipped(TOFI.KVL03811.View()));
  return codes;
}

bool VatTypeExists(ULONG type) {
  if (type == 0 || Access::KVL00600->UseFile() != Level::Benign) return false;
  return Fetch(KVL00600::PKID_IVA, type);
}

// The values the form shows beside the record.
struct FormValues {
  LONG rate = 0;          // the VAT percentage
  Str<40> supplierName;  // of the note's supplier
};

ui::WindowModel NoteWindow(FormFields& f, FormValues& v);

class FuelNoteForm : public DocumentForm {
  friend ui::WindowModel NoteWindow(FormFields& f, FormValues& v);

 public:
  FuelNoteForm(FuelNoteDocument& save, FormValues& v, FormFields& fields)
      : DocumentForm(save.Tables()), save_(save), v_(v), fields_(fields) {
    ReservesInsert = false;
  }

  int Init() override {
    const int level = DocumentForm::Init();
    if (level != Level::Benign || !Win) return level;
    traffic::NameCrew(*Win, kCrew);
    std::vector<std::string> offices = OfficeCodes();
    const std::string office = text::Clipped(CVIA.KVL03941.View());
    if (std::find(offices.begin(), offices.end(), office) == offices.end()) offices.push_back(office);
    Win->Set(kOffice, ui::Prop::Items, offices);

    // Waybill mode shows the trip; otherwise no trip can be entered.
    if (GLO.SIS[3] != 1) {
      for (ui::ControlId c : {kTripPrompt, kOffice, kTrip, kTripButton}) {
        Win->Hide(c);
        Win->Disable(c);
      }
    }
    numeric_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Hide, true);
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Disable, true);

    settings_ = ReadFuelSettings();
    yieldInputs_ = YieldInputs();  // a stored note keeps its yield until they change
    if (Request == Request::Insert) {
      CVIA.KVL03943 = GLO.KVLFECHA;
      CVIA.KVL03955 = static_cast<ULONG>(GLO.KVLFECHA);
      CVIA.KVL03964 = GLO.USUACLAENTRO;
    } else {
      save_.ownPosition = File().Position();
      save_.iepsPerLitre = IepsTaken(Copy(), 0);
      if (NamesTrip() && Fetch(KVL03910::PKVIAJE, CVIA.KVL03941, CVIA.KVL03942)) {
        trip_ = TVIA;
        LockCrew(true);
      }
    }
    if (Blank(CVIA.KVL03962.View())) CVIA.KVL03962 = kCash;
    v_.rate = movements::GeneralVatRate();
    SupplierRate();

    ReceiptStates();
    InternalButtons();
    if (Request == Request::View) {
      Win->SetTitle("Consulta Nota de Combustible");
      for (ui::ControlId c : {kOffice, kTripButton, kUnitButton, kDriverButton, kCollaboratorButton, kSupplierButton,
                              kFuelButton, kCalendar})
        Win->Disable(c);
    }
    Refresh();
    if (GLO.SIS[3] != 1) Win->Select(kUnit);
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  // Every accepted control of an edited note ends in Refresh; a control
  // without a step of its own stores the screen first. A button that ran on
  // its own, or a refused supplier, ends the event there.
  int TakeAccepted() override {
    after_ = After::UpdateAndRefresh;
    const int level = DocumentForm::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || level != Level::Benign || completing_) return level;
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (NoteWindow).
  // An entry's step, on the screen stored; Refresh follows.
  void Then(void (FuelNoteForm::*step)()) {
    if (completing_) return;
    Update();
    after_ = After::Refresh;
    (this->*step)();
  }
  // A button's own work, the window refreshed.
  void Button(void (FuelNoteForm::*step)()) {
    (this->*step)();
    Refresh();
    after_ = After::Nothing;
  }
  // A look-up's button, once its picker closed.
  void Picked(void (FuelNoteForm::*step)()) {
    if (completing_) return;
    (this->*step)();
    Refresh();
  }
  void Nothing() {}
  void PrintPressed() {
    PrintVoucher();
    after_ = After::Nothing;
  }
  void CalendarPressed() {
    if (AskFormDate(*this, CVIA.KVL03955)) {
      PriceInForce();
      PreviousFromNotes();
    }
  }
  void PickTrip() {
    Update();
    const ui::Procedure picker = ui::FindProcedure("SeleccionaViajeCombustible");
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return;
    const PickedTrip& picked = PickedTripOfThread();
    CVIA.KVL03941 = picked.office;
    CVIA.KVL03942 = picked.number;
    TakeTrip();
  }
  void TripTaken() {
    if (NamesTrip()) TakeTrip();
    else LockCrew(false);
  }
  // Another office under the trip number names another trip.
  void OfficeTaken() {
    if (CVIA.KVL03942 != 0) TakeTrip();
  }
  void UnitTaken() {
    UnitChecks();
    PriceInForce();
  }
  void SupplierTyped() {
    if (!SupplierTaken()) after_ = After::Nothing;
  }
  void FolioTaken() { CheckDuplicate(); }
  void DateTaken() {
    CheckDate();
    PriceInForce();
    PreviousFromNotes();
  }
  void TotalTyped() { TotalTaken(CVIA, save_.iepsPerLitre, v_.rate); }
  void LitresTyped() { LitresTaken(CVIA, save_.iepsPerLitre, v_.rate); }
  void PriceTyped() { PriceTaken(CVIA); }
  void IepsTyped() { save_.iepsPerLitre = IepsTaken(CVIA, v_.rate); }
  void RateTyped() { RateTaken(CVIA, v_.rate); }
  void VatTyped() { VatTaken(CVIA); }

  // The final pass: the internal flag, the supplier, the duplicate note, the
  // date and the taxes again, in window order, then the standard completion
  // (look-ups, required fields, the save).
  int TakeCompleted() override {
    if (Request == Request::View || Request == Request::Delete) return DocumentForm::TakeCompleted();
    Update();
    InternalTaken();
    if (!SupplierTaken()) return Level::Notify;
    if (!CheckDuplicate() || !CheckDate()) return Level::Notify;
    save_.iepsPerLitre = IepsTaken(CVIA, v_.rate);
    Yield();
    Win->Display();
    completing_ = true;
    const int level = DocumentForm::TakeCompleted();
    completing_ = false;
    return level;
  }

  int SaveRecord() override {
    save_.ClearRefusal();
    const int level = DocumentForm::SaveRecord();
    if (level != Level::Benign && !save_.Refusal().empty()) {
      Notify(save_.Refusal());
      Win->Display();
      Win->Select(save_.RefusedDuplicate() ? kFolio : kImport);
    }
    return level;
  }

 private:
  // A copy of the note: the IEPS per litre taken back without touching it.
  KVL03940& Copy() {
    scratch_ = CVIA;
    return scratch_;
  }

  bool NamesTrip() const { return !Blank(CVIA.KVL03941.View()) || CVIA.KVL03942 != 0; }

  void LockCrew(bool locked) { traffic::LockCrew(*Win, kCrew, locked); }

  // The trip typed or picked: refused, its number becomes 0; taken, it
  // gives unit, driver, date and reading. Then the unit and the price.
  void TakeTrip() {
    LockCrew(false);
    const std::string refusal = traffic::TripRefusal(text::Clip(CVIA.KVL03941.View()), CVIA.KVL03942);
    if (!refusal.empty()) {
      Notify(refusal);
      CVIA.KVL03942 = 0;
      Access::KVL03910->ClearBuffer();
      trip_ = KVL03910{};
      Win->Display();
      Win->Select(kTrip);
    } else {
      trip_ = TVIA;
      CVIA.KVL03956 = TVIA.KVL03918;
      CVIA.KVL03957 = TVIA.KVL03925;
      CVIA.KVL03955 = static_cast<ULONG>(TVIA.KVL03915);
      CVIA.KVL03949 = TVIA.KVL03921 != 0 ? TVIA.KVL03921 : TVIA.KVL03920;
      LockCrew(true);
    }
    UnitChecks();
    PriceInForce();
  }

  // A unit written off before the note's date is refused; else it gives
  // the driver (when none is entered), the fuel and the previous reading.
  void UnitChecks() {
    if (CVIA.KVL03956 == 0 || !Fetch(KVL03210::PKID_UNIDAD, CVIA.KVL03956)) return;
    if (UNI.KVL03232 != 0 && UNI.KVL03232 < static_cast<LONG>(CVIA.KVL03955)) {
      Notify(movements::kWithdrawnUnit);
      CVIA.KVL03956 = 0;
      CVIA.KVL03944 = 0;
      CVIA.KVL03948 = 0;
      return;
    }
    if (CVIA.KVL03957 == 0) CVIA.KVL03957 = UNI.KVL03220;
    CVIA.KVL03944 = UNI.KVL03222;
    CVIA.KVL03948 = UNI.KVL03238;
  }

  // The fuel's price in force on the note's date, with its IEPS per litre;
  // without one both stay. No amount is worked out again.
  void PriceInForce() {
    if (CVIA.KVL03944 == 0) return;
    if (!catalog::LineInForce(*Access::KVL03830, KVL03830::PKID_TIPOFECHA, CVIA.KVL03944, CVIA.KVL03955)) return;
    CVIA.KVL03946 = PCOM.KVL03833;
    save_.iepsPerLitre = PCOM.KVL03834;
  }

  void PreviousFromNotes() { CVIA.KVL03948 = PreviousReading(CVIA.KVL03956, CVIA.KVL03955, save_.ownPosition); }

  // The supplier entry shown: the numeric one or the alphanumeric one.
  ui::ControlId SupplierEntry() const { return numeric_ ? kSupplierNumber : kSupplierKey; }

  // What the receipt setting asks of a note.
  void ReceiptStates() {
    const ui::ControlId entry = SupplierEntry();
    Win->Set(kFolio, ui::Prop::Required, settings_.requiresReceipt);
    Win->Set(entry, ui::Prop::Required, settings_.requiresReceipt);
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Required, false);
    if (Request == Request::View) return;
    Win->Set(kSupplierButton, ui::Prop::Disable, !settings_.requiresReceipt);
    for (ui::ControlId c : {entry, ui::ControlId(kSeries), ui::ControlId(kFolio)}) Win->Set(c, ui::Prop::Disable, !settings_.requiresReceipt);
  }

  // An internal note prints its voucher; an external one imports one and
  // chooses how it is paid.
  void InternalButtons() {
    const bool internal = CVIA.KVL03963 != 0;
    Win->Set(kPrint, ui::Prop::Disable, !internal);
    Win->Set(kImport, ui::Prop::Disable, internal || Request == Request::View);
    if (Request != Request::View) Win->Set(kPayment, ui::Prop::Disable, internal);
  }

  void InternalTaken() {
    InternalButtons();
    const ui::ControlId entry = SupplierEntry();
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Required, false);
    if (CVIA.KVL03963 != 0) {
      for (ui::ControlId c : {ui::ControlId(kSeries), ui::ControlId(kFolio), entry}) Win->Enable(c);
      Win->Set(kFolio, ui::Prop::Required, true);
      Win->Set(entry, ui::Prop::Required, false);
      CVIA.KVL03962 = kCash;
      if (CVIA.KVL03954 == 0) CVIA.KVL03954 = settings_.lastInternalFolio + 1;
    } else if (settings_.requiresReceipt) {
      for (ui::ControlId c : {ui::ControlId(kSeries), ui::ControlId(kFolio), entry}) Win->Enable(c);
      Win->Set(kFolio, ui::Prop::Required, true);
      Win->Set(entry, ui::Prop::Required, true);
    } else {
      CVIA.KVL03951 = 0;
      CVIA.KVL03952 = "";
      CVIA.KVL03953 = "";
      CVIA.KVL03954 = 0;
      for (ui::ControlId c : {kSeries, kFolio, kSupplierNumber, kSupplierKey}) {
        Win->Disable(c);
        Win->Set(c, ui::Prop::Required, false);
      }
    }
    Win->Display();
  }

  // The supplier entered: looked up unless blank and not required; missing,
  // chosen in the suppliers list (cancelled: the focus back on the entry).
  // Found, a new note takes its payment form and the note its VAT rate.
  bool SupplierTaken() {
    const ui::ControlId entry = SupplierEntry();
    const bool none = numeric_ ? CVIA.KVL03951 == 0 : Blank(CVIA.KVL03952.View());
    const bool required = settings_.requiresReceipt && CVIA.KVL03963 == 0;
    if (none && !required) return true;
    if (!Fetch(KVL00400::PKID_PROVEEDOR, CVIA.KVL03951, CVIA.KVL03952)) {
      Access::KVL00400->ClearBuffer();
      PRO.KVL00401 = CVIA.KVL03951;
      PRO.KVL00401A = CVIA.KVL03952.View();
      if (!ChooseSupplier()) {
        if (numeric_) CVIA.KVL03952 = "";
        Refresh();
        Win->Select(entry);
        return false;
      }
    }
    SupplierChosen();
    return true;
  }

  void PickSupplier() {
    Update();
    Access::KVL00400->ClearBuffer();
    PRO.KVL00401 = CVIA.KVL03951;
    PRO.KVL00401A = CVIA.KVL03952.View();
    if (ChooseSupplier()) SupplierChosen();
  }

  bool ChooseSupplier() {
    const ui::Procedure picker = ui::FindProcedure("BrowseKVL00400");
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return false;
    CVIA.KVL03951 = PRO.KVL00401;
    CVIA.KVL03952 = PRO.KVL00401A.View();
    return true;
  }

  // The supplier read: a new note is paid as its notes memo says; its VAT
  // type gives the rate (the amounts are not worked out again here).
  void SupplierChosen() {
    if (!Fetch(KVL00400::PKID_PROVEEDOR, CVIA.KVL03951, CVIA.KVL03952)) return;
    if (Request == Request::Insert && !Blank(PRO.KVL00423.View()))
      CVIA.KVL03962 = text::Clipped(PRO.KVL00423.View()) == kCredit ? kCredit : kCash;
    SupplierRate();
  }

  void SupplierRate() {
    if ((CVIA.KVL03951 != 0 || !Blank(CVIA.KVL03952.View())) &&
        Fetch(KVL00400::PKID_PROVEEDOR, CVIA.KVL03951, CVIA.KVL03952) && VatTypeExists(PRO.KVL00426))
      v_.rate = movements::VatRate(PRO.KVL00426);
  }

  bool CheckDuplicate() {
    if (!settings_.requiresReceipt && CVIA.KVL03963 == 0) return true;
    const std::string refusal = DuplicateRefusal(CVIA, save_.ownPosition);
    if (refusal.empty()) return true;
    Refuse(refusal, kFolio);
    return false;
  }

  bool CheckDate() {
    const std::string refusal = DateRefusal(CVIA, trip_);
    if (refusal.empty()) return true;
    Refuse(refusal, kDate);
    return false;
  }

  void Refuse(const std::string& text, ui::ControlId control) {
    Notify(text);
    Win->Display();
    Win->Select(control);
  }

  // A voucher chosen in the vouchers list gives the note its supplier, unit,
  // driver and litres; the note fills it when saved.
  void ImportVoucher() {
    Update();
    if (CallWithRequest(Request::Select, BrowseKVL43940) != Response::Completed) return;
    const PickedVoucher picked = PickedVoucherOfThread();
    if (Access::KVL43940->UseFile() != Level::Benign || !Fetch(KVL43940::PKID_VALE, picked.office, picked.folio))
      return;
    CVIA.KVL03951 = VCOM.KVL43966;
    CVIA.KVL03952 = VCOM.KVL43966A.View();
    CVIA.KVL03956 = VCOM.KVL43947;
    CVIA.KVL03957 = VCOM.KVL43948;
    CVIA.KVL03945 = VCOM.KVL43950;
    save_.voucherOffice = picked.office;
    save_.voucherFolio = picked.folio;
    Win->Display();
    // The unit as if typed: looked up, checked, its fuel's price.
    if (FieldLookUp* unit = fields_.LookUpOf(kUnit); unit && unit->Accepted(*this) != Level::Benign) return;
    UnitChecks();
    PriceInForce();
    if (!CVIA.KVL03945.IsZero()) LitresTaken(CVIA, save_.iepsPerLitre, v_.rate);
  }

  // The voucher of the note as the screen shows it, printed twice.
  void PrintVoucher() {
    if (Request != Request::View) Update();
    const auto shown = [this](ui::ControlId c) {
      if (FieldLookUp* l = fields_.LookUpOf(c)) return text::Clipped(l->text);
      return std::string();
    };
    FillNoteVoucher(NoteVoucherOfThread(), CVIA, shown(kUnit), shown(kCollaborator), shown(kDriver));
    if (const ui::Procedure report = ui::FindProcedure("ReporteValeCombustible")) report();
    GLOBALRESPONSE = 0;
  }

  // The readings and litres the yield was last worked out from.
  std::string YieldInputs() const {
    return CVIA.KVL03948.ToString() + "|" + CVIA.KVL03949.ToString() + "|" + CVIA.KVL03945.ToString();
  }
  // The yield follows its readings and litres however they were filled:
  // typed, from the trip, the unit, the unit's other notes or a voucher. A
  // yield typed over stays while they do not change.
  void Yield() {
    if (Request != Request::Insert && Request != Request::Change) return;
    const std::string inputs = YieldInputs();
    if (inputs == yieldInputs_) return;
    yieldInputs_ = inputs;
    YieldTaken(CVIA);
  }

  // Every change the form makes or takes ends here.
  void Refresh() {
    if (completing_) return;
    Yield();
    for (FieldLookUp* l : LookUps()) l->Fetch();
    v_.supplierName = Fetch(KVL00400::PKID_PROVEEDOR, CVIA.KVL03951, CVIA.KVL03952) ? PRO.KVL00402.View() : "";
    Win->Display();
  }

  FuelNoteDocument& save_;
  FormValues& v_;
  FormFields& fields_;
  FuelSettings settings_;
  KVL03910 trip_{};  // the trip last read for the note
  KVL03940 scratch_{};
  bool numeric_ = false;
  bool completing_ = false;
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
  std::string yieldInputs_;
};

ui::WindowModel NoteWindow(FormFields& f, FormValues& v) {
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = FuelNoteForm;
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto button = [](void (F::*step)()) { return Calls(&F::Button, step); };
  ui::WindowModel m;
  m.title = kProcedure;
  m.icon = "~Vorn.ico";
  m.controls = Controls({
      d::Prompt(kTripPrompt, "Informe de Viaje:"),
      f.DropList(kOffice, CVIA.KVL03941, {}).NoCheck().Tip("Identificador de la Oficina").Accepted(then(&F::OfficeTaken)),
      f.Entry(kTrip, CVIA.KVL03942, "@n_6").Tip("Consecutivo de Viaje").Accepted(then(&F::TripTaken)),
      f.Accepted(d::Finder(kTripButton, "?BuscaViaje", " Busca Viaje"), button(&F::PickTrip)),
      f.Accepted(d::Tip(d::Named(d::Button(kImport, "Vale"), "?ImportaVale"), "Importa Vale de Combustible"),
                 button(&F::ImportVoucher)),
      prompt("Fecha de Captura"),
      f.Entry(kCapture, CVIA.KVL03943, "@d06b").Tip("Fecha de Captura"),
      d::Prompt(kUnitPrompt, "Unidad:"),
      f.Entry(kUnit, CVIA.KVL03956, "@n_6")
          .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
          .Button("Busca Unidad", "?BuscaUnidad", kUnitButton)
          .Shown("@s10", "", kUnitName)
          .Accepted(then(&F::UnitTaken))
          .Pressed(Calls(&F::Picked, &F::UnitTaken)),
      d::Prompt(kDriverPrompt, "Operador:"),
      f.Entry(kDriver, CVIA.KVL03957, "@n_6")
          .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
          .Button("Busca Operador", "?BuscaOperador", kDriverButton)
          .Shown("@s30", "", kDriverName)
          .Pressed(Calls(&F::Picked, &F::Nothing)),
      prompt("Colaborador:"),
      f.Entry(kCollaborator, CVIA.KVL03964, "@n_3")
          .Tip("Colaborador que autoriza")
          .LookUp(Access::KVL01600, KVL01600::PKID_COLABORADOR, "BrowseKVL01500", COL.KVL01602)
          .Button("Busca Colaborador", "?BuscaColaborador", kCollaboratorButton)
          .Shown("@s30", "", kCollaboratorName)
          .Pressed(Calls(&F::Picked, &F::Nothing)),
      f.Check(kInternal, "¿ Combustible Interno ?", CVIA.KVL03963).Accepted(then(&F::InternalTaken)),
      // The supplier's entries before their button: the button and the name
      // follow the entry on its row.
      prompt("Proveedor:"),
      f.Entry(kSupplierKey, CVIA.KVL03952, "@s6")
          .Tip("Identificador del Proveedor")
          .Upper()
          .Named("?ProveedorClave")
          .Accepted(then(&F::SupplierTyped)),
      f.Entry(kSupplierNumber, CVIA.KVL03951, "@n_6")
          .Tip("Identificador del Proveedor")
          .Named("?ProveedorNumero")
          .Accepted(then(&F::SupplierTyped)),
      f.Accepted(d::Finder(kSupplierButton, "?BuscaProveedor", "Busca Proveedor"), button(&F::PickSupplier)),
      f.String(kSupplierName, v.supplierName, "@s40").Use("LOC:NombreProveedor"),
      prompt("Nota:"),
      f.Entry(kSeries, CVIA.KVL03953, "@s4").Tip("Serie de la Nota").Upper(),
      f.Entry(kFolio, CVIA.KVL03954, "@n_6").Tip("Folio de la Nota").Accepted(then(&F::FolioTaken)),
      // The calendar beside the date it sets.
      prompt("F. Operación:"),
      f.Entry(kDate, CVIA.KVL03955, "@d06b").Tip("Fecha de Operación").Accepted(then(&F::DateTaken)),
      f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), button(&F::CalendarPressed)),
      prompt("Tipo de Combustible:"),
      f.Entry(kFuel, CVIA.KVL03944, "@n_3")
          .Tip("Tipo de Combustible")
          .LookUp(Access::KVL03820, KVL03820::PKID_COMBUSTIBLE, "BrowseKVL03820", TCOM.KVL03822)
          .Button("Busca Tipo de Combustible", "?BuscaCombustible", kFuelButton)
          .Shown("@s30", "", kFuelName)
          .Accepted(then(&F::PriceInForce))
          .Pressed(Calls(&F::Picked, &F::PriceInForce)),
      prompt("T O T A L:"),
      f.Entry(kTotal, CVIA.KVL03959, "@n-14.2").Tip("Total de la Nota").Accepted(then(&F::TotalTyped)),
      prompt("Cantidad de Litros:"),
      f.Entry(kLitres, CVIA.KVL03945, "@n-14.3").Tip("Cantidad de Litros").Accepted(then(&F::LitresTyped)),
      prompt("Precio Unitario:"),
      f.Entry(kPrice, CVIA.KVL03946, "@n-13.5").Tip("Precio Unitario").Accepted(then(&F::PriceTyped)),
      prompt("Importe de IEPS:"),
      f.Entry(kIeps, CVIA.KVL03965, "@n-14.2").Tip("Importe de IEPS").Accepted(then(&F::IepsTyped)),
      prompt("I.V.A.:"),
      f.Entry(kRate, v.rate, "@N_3~%~").Use("LOC:PIVA").NoHistory().Accepted(then(&F::RateTyped)),
      f.Entry(kVat, CVIA.KVL03958, "@n-14.2").Tip("Importe de I.V.A.").Accepted(then(&F::VatTyped)),
      prompt("Forma de Pago:"),
      f.DropList(kPayment, CVIA.KVL03962, {kCash, kCredit}).Tip("Forma de Pago"),
      prompt("Kilometraje Anterior:"),
      f.Entry(kPrevious, CVIA.KVL03948, "@n-11.0").Tip("Kilometraje Anterior"),
      prompt("Kilometraje Actual:"),
      f.Entry(kCurrent, CVIA.KVL03949, "@n-11.0").Tip("Kilometraje Actual"),
      prompt("Rendimiento:"),
      f.Entry(kYield, CVIA.KVL03950, "@n-13.4").Tip("Rendimiento"),
      d::Tip(d::Button(kOk, "&Acepta", true), "Acepta"),
      d::Tip(d::Button(kCancel, "&Cancela"), "Cancela"),
      f.Accepted(d::Tip(d::Named(d::Button(kPrint, "&Vale"), "?ImprimeVale"), "Imprime Vale de Combustible"),
                 Calls(&F::PrintPressed), WhileViewing),
  });
  // Fields that share their prompt's row.
  for (const auto& [id, width] : {std::pair{kOffice, 40}, std::pair{kTrip, 40}, std::pair{kSupplierKey, 40},
                                  std::pair{kSupplierNumber, 40}, std::pair{kSeries, 30}, std::pair{kFolio, 40},
                                  std::pair{kRate, 30}, std::pair{kVat, 60}})
    if (ui::Control* c = ui::FindControl(m.controls, id)) *c = d::Sized(*c, width);
  return m;
}

}  // namespace

void UpdateKVL03940() {
  FuelNoteDocument save;
  FormValues values;
  FormFields fields(kUnnamed);
  ui::Window window(NoteWindow(fields, values));
  std::vector<FileManager*> reads;
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL03810, &*Access::KVL03910, &*Access::KVL03900, &*Access::KVL03920, &*Access::KVL03310,
             &*Access::KVL03000, &*Access::KVL06000, &*Access::KVL02000, &*Access::KVL00600, &*Access::KVL00400,
             &*Access::KVL03830, &*Access::KVL13940, &*Access::KVL43940, &*Access::KVL00000};
  OpenTables open(reads);
  FuelNoteForm form(save, values, fields);
  catalog::StartForm(form, fields, window, {kProcedure, "Nota de Combustible", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
ui::ProcedureRegistration registerNoteForm(kProcedure, UpdateKVL03940);
}  // namespace

}  // namespace kvl
