// The trip movement form: one movement of a settlement concept against a
// trip (office and number) or, without a trip, against a unit and driver.
// The trip fixes unit, driver and the first operation date; the concept
// decides whether a note is required and whether the total holds VAT; the
// note, the operation date and the concept's limit are checked as they are
// typed, when "&Acepta" is pressed, and trip, note and limit once more
// inside the save's transaction.
#include <algorithm>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/custom_form.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/form.h"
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
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/movements/movements.h"
#include "traffic/trip_crew.h"
#include "traffic/trips/trip_states.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace movements;

// The entry and button ids run on from kOffice at 100 to kNotes at 129. kUnnamed is handed to
// FormFields and stands well clear of them, so controls can be added to the run without a clash.
enum : ui::ControlId {
  kOk = 10, kCancel,
  kOffice = 100, kTrip, kTripButton, kUnitPrompt, kUnit, kUnitButton, kUnitName, kDriverPrompt, kDriver,
  kDriverButton, kDriverName, kConceptButton, kConcept, kConceptName, kSupplierButton, kSupplierNumber,
  kSupplierKey, kSupplierName, kSeries, kFolio, kCalendar, kDate, kTotal, kRate, kVat, kBooth, kBoothButton,
  kBoothName, kCapture, kNotes,
  kUnnamed = 600,
};
// NameCrew and LockCrew both take this one set, so captions and locking reach the same six
// controls. The members are filled by position: keep prompt, entry, button, first for the unit and
// then for the driver.
constexpr traffic::CrewControls kCrew{kUnitPrompt, kUnit, kUnitButton, kDriverPrompt, kDriver, kDriverButton};

void Notify(const std::string& text) { ui::MESSAGE(text, kNotice, ui::MessageIcon::Asterisk); }

// A fixed-length field that holds nothing but trailing blanks counts as empty.
bool Blank(std::string_view s) { return text::Clip(s).empty(); }

// The offices' ids in stored order.
std::vector<std::string> Offices() {
  // A file that cannot be opened or positioned gives an empty list. Init still adds the blank
  // entry and the movement's own office, so the drop list works without it.
  std::vector<std::string> ids;
  FileManager& f = *Access::KVL03810;
  if (f.UseFile() != Level::Benign) return ids;
  f.ClearBuffer();
  if (f.Set() != Level::Benign) return ids;
  while (f.TryNext() == Level::Benign) ids.emplace_back(text::Clip(TOFI.KVL03811.View()));
  return ids;
}

// The values the form keeps beside the record.
struct FormValues {
  // Not a field of the movement: Init works it out again for a stored one, and the VAT amount is
  // what the record keeps.
  LONG rate = 0;          // the VAT percentage shown
  Str<50> supplierName;  // of the supplier entered
};

// Declared ahead of the class because the class names it as a friend.
ui::WindowModel MovementWindow(FormFields& f, FormValues& v);

// The record being edited is the shared buffer MVIA. An accepted control reaches its step through
// Then, Button or Picked, and after_ tells TakeAccepted what is left to do once the step has run.
// The buffers PRO, UNI, TVIA and CLIQ are shared as well, and a later Fetch overwrites them, so
// whatever must last, such as the trip and the proposed rate, is copied into members.
class MovementForm : public FormManager {
  // Lets the window builder take the addresses of private steps such as PickTrip and UnitTaken.
  friend ui::WindowModel MovementWindow(FormFields& f, FormValues& v);

 public:
  // Keeps a reference to the values, so they must outlive the form; UpdateKVL03930 declares them
  // first.
  explicit MovementForm(FormValues& v) : FormManager(*Relate::KVL03930), v_(v) { ReservesInsert = false; }

  int Init() override {
    const int level = FormManager::Init();
    if (level != Level::Benign || !Win) return level;
    traffic::NameCrew(*Win, kCrew);
    // A first, blank entry: a movement may name no trip.
    std::vector<std::string> offices = Offices();
    offices.insert(offices.begin(), std::string());
    // A stored office that is no longer in the offices table is added at the end, so the drop list
    // can still show it. With offices A and B and a movement of C, the items are blank, A, B, C.
    if (!Blank(MVIA.KVL03931.View()) &&
        std::find(offices.begin(), offices.end(), std::string(text::Clip(MVIA.KVL03931.View()))) == offices.end())
      offices.emplace_back(text::Clip(MVIA.KVL03931.View()));
    // The window declares the drop list with no items, so they have to be set here, before the
    // first display.
    Win->Set(kOffice, ui::Prop::Items, offices);
    // The starting proposal; a supplier with an existing VAT type replaces it.
    proposedRate_ = GeneralVatRate();
    if (Request == Request::Insert) {
      // Capture and operation date start from the same global date. Loading a trip later replaces
      // the operation date and leaves the capture date alone.
      MVIA.KVL03933 = GLO.KVLFECHA;
      MVIA.KVL03940 = static_cast<ULONG>(GLO.KVLFECHA);
      // No concept has been chosen yet, so it is not known whether a note is needed. ConceptTaken
      // opens both entries when the concept asks for one.
      for (ui::ControlId c : {kSeries, kFolio}) Win->Disable(c);
    } else {
      // Kept for DuplicateNote, LimitRefusal and SaveMovement, which need to know which stored row
      // is the movement being changed.
      ownPosition_ = File().Position();
      if (Fetch(KVL00400::PKID_PROVEEDOR, MVIA.KVL03935, MVIA.KVL03935A) && VatTypeExists(PRO.KVL00426))
        proposedRate_ = VatRate(PRO.KVL00426);
      // The percentage is not stored, so it is inferred: no VAT shows 0, any other amount shows
      // the rate now proposed. An amount typed by hand need not match the percentage shown.
      v_.rate = MVIA.KVL03943.IsZero() ? 0 : proposedRate_;
      // The trip is read directly and not through LoadTrip, which would replace the stored unit,
      // driver and operation date with the trip's.
      if (!Blank(MVIA.KVL03931.View()) && MVIA.KVL03932 != 0) {
        Fetch(KVL03910::PKVIAJE, MVIA.KVL03931, MVIA.KVL03932);
        trip_ = TVIA;
        LockCrew(true);
      }
      const bool voucher = Concept().KVL03804 != 0;
      for (ui::ControlId c : {kSeries, kFolio}) Win->Set(c, ui::Prop::Disable, !voucher);
    }
    // Suppliers are identified either by number or by key, and the window declares an entry for
    // both. The one not in use is hidden and disabled here, and Refresh makes sure it is not
    // required.
    numeric_ = catalog::NumericKeys(Access::KVL06000, KVL06000::F::KVL06001);
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Hide, true);
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Disable, true);
    if (Request == Request::View) {
      Win->SetTitle("Consulta Movimientos de Viaje");
      for (ui::ControlId c : {kOffice, kTripButton, kUnitButton, kDriverButton, kConceptButton, kSupplierButton,
                              kCalendar, kBoothButton})
        Win->Disable(c);
    }
    Refresh();
    // Taken last so that the snapshot includes the starting dates and whatever the look-ups in
    // Refresh filled in. Taken earlier, it would differ from the record before the user had typed
    // anything.
    original_ = File().SaveBuffer();
    return Level::Benign;
  }

  // Every accepted control of an edited movement ends in Refresh; a control
  // without a step of its own stores the screen first. A button that ran on
  // its own, or a refused supplier, ends the event there.
  int TakeAccepted() override {
    // Reset for each event, or the outcome of the previous control would decide this one.
    after_ = After::UpdateAndRefresh;
    const int level = FormManager::TakeAccepted();
    if (after_ == After::Nothing) return Level::Notify;
    if (Request == Request::View || level != Level::Benign || completing_) return level;
    // Skipped after a step run by Then, which has already stored the screen. Storing it again
    // would put the old screen values over what the step wrote, such as the unit and driver
    // LoadTrip took from the trip.
    if (after_ == After::UpdateAndRefresh) Update();
    Refresh();
    return level;
  }

  // The steps the controls declare (MovementWindow).
  // An entry's step, on the screen stored; Refresh follows.
  void Then(void (MovementForm::*step)()) {
    // While the form completes, steps must not run: TotalTaken, for one, would replace a VAT
    // amount typed by hand.
    if (completing_) return;
    Update();
    // Set before the step because the step may change it: SupplierNumberTyped turns it into
    // Nothing when the supplier is refused.
    after_ = After::Refresh;
    (this->*step)();
  }
  // A button's own work, the window refreshed.
  void Button(void (MovementForm::*step)()) {
    (this->*step)();
    // The screen is not stored here, so steps that depend on typed values, PickTrip and
    // PickSupplier, call Update themselves.
    Refresh();
    after_ = After::Nothing;
  }
  // A look-up's button, once its picker closed.
  void Picked(void (MovementForm::*step)()) {
    if (completing_) return;
    (this->*step)();
    // Puts the step's changes on the screen at once. after_ keeps its default, so an Update that
    // follows in TakeAccepted stores the new values and not the old ones.
    Refresh();
  }
  // For the driver's and the booth's buttons, which need no more than the refresh Picked does.
  void Nothing() {}
  void CalendarPressed() {
    if (AskFormDate(*this, MVIA.KVL03940)) CheckDate();
  }
  void TripTaken() {
    // Either half of the trip's key is enough to try it, so an incomplete key gets TakeTrip's
    // answer instead of passing unnoticed.
    if (!Blank(MVIA.KVL03931.View()) || MVIA.KVL03932 != 0) LoadTrip();
  }
  // Another office under the trip number names another trip.
  void OfficeTaken() {
    if (MVIA.KVL03932 != 0) LoadTrip();
  }
  void SupplierNumberTyped() {
    if (!SupplierNumberTaken()) after_ = After::Nothing;
  }
  // The result can be dropped here: CheckNote has already told the user and moved the focus, and
  // TakeCompleted checks again before the save.
  void FolioTaken() { CheckNote(); }
  void DateTaken() { CheckDate(); }
  void TotalTyped() {
    // Must come before the limit check, which reads the record and should find VAT and subtotal
    // already matching the new total.
    TotalTaken();
    CheckLimit();
  }
  void RateTaken() {
    MVIA.KVL03943 = ContainedVat(MVIA.KVL03944, v_.rate);
    MVIA.KVL03938 = Number(MVIA.KVL03944) - Number(MVIA.KVL03943);
  }
  // A typed VAT amount stands and the subtotal absorbs it: a total of 116.00 with VAT of 15.00
  // leaves 101.00. The percentage shown does not change.
  void VatTaken() { MVIA.KVL03938 = Number(MVIA.KVL03944) - Number(MVIA.KVL03943); }

  // The final pass: the supplier typed, the note, the date and the limit,
  // then the standard completion (look-ups, required fields, the save).
  int TakeCompleted() override {
    if (Request == Request::View || Request == Request::Delete) return FormManager::TakeCompleted();
    // Brings in what is on the screen before the checks read the record.
    Update();
    // A number of 0 skips this step; whether a supplier is required is left to the standard
    // completion, by the Required flag Refresh set.
    if (numeric_ && MVIA.KVL03935 != 0 && !SupplierNumberTaken()) return Level::Notify;
    // Stops at the first refusal, so the user gets one message and the focus lands on one control.
    if (!CheckNote() || !CheckDate() || !CheckLimit()) return Level::Notify;
    // Silences Then, Picked and Refresh while the base class runs through the controls and saves.
    completing_ = true;
    const int level = FormManager::TakeCompleted();
    completing_ = false;
    return level;
  }

  int SaveRecord() override {
    // Returns the reason for a refusal along with its text, and the reason picks the control to go
    // back to. A position of 0 goes with a new movement.
    const SaveRefusal refusal = SaveMovement(Request == Request::Insert, ownPosition_);
    switch (refusal.kind) {
      case SaveRefusal::None: return Level::Benign;
      case SaveRefusal::Trip: Refuse(refusal.text, kTrip); break;
      case SaveRefusal::Note: Refuse(refusal.text, kFolio); break;
      case SaveRefusal::Limit: Refuse(refusal.text, kTotal); break;
      case SaveRefusal::Failed: break;  // the file layer has said why
    }
    return Level::Notify;
  }

 private:
  static bool VatTypeExists(ULONG type) {
    // Type 0 means the supplier has none, so the table is not even opened.
    if (type == 0 || Access::KVL00600->UseFile() != Level::Benign) return false;
    return Fetch(KVL00600::PKID_IVA, type);
  }

  const KVL03800& Concept() {
    // Without a concept, or with an unknown one, the buffer is cleared, so its flags read 0: no
    // note required and no VAT. The reference returned is the shared buffer itself and changes
    // with the next read of that table.
    if (MVIA.KVL03934 == 0 || !Fetch(KVL03800::PKID_CONCEPTO, MVIA.KVL03934)) Access::KVL03800->ClearBuffer();
    return CLIQ;
  }

  void Refuse(const std::string& text, ui::ControlId control) {
    Notify(text);
    Win->Display();
    Win->Select(control);
  }

  // Unit and driver taken from the trip, or free.
  void LockCrew(bool locked) { traffic::LockCrew(*Win, kCrew, locked); }

  void PickTrip() {
    Update();
    if (traffic::PickOpenTrip(MVIA.KVL03931, MVIA.KVL03932)) LoadTrip();
  }

  void LoadTrip() {
    // Unlocked first, so that a refused trip leaves unit and driver open for typing.
    LockCrew(false);
    const std::string refusal = traffic::TakeTrip(MVIA.KVL03931, MVIA.KVL03932);
    if (!refusal.empty()) {
      Notify(refusal);
      // Forgets the trip loaded before; otherwise CheckDate would go on judging the date against
      // it.
      trip_ = KVL03910{};
      Win->Display();
      Win->Select(kTrip);
      return;
    }
    // On success TakeTrip leaves the trip in TVIA. The values that follow replace whatever unit,
    // driver and date had been typed.
    trip_ = TVIA;
    MVIA.KVL03941 = TVIA.KVL03918;
    MVIA.KVL03942 = TVIA.KVL03925;
    MVIA.KVL03940 = static_cast<ULONG>(TVIA.KVL03915);
    LockCrew(true);
  }

  void UnitTaken() {
    if (MVIA.KVL03941 == 0 || !Fetch(KVL03210::PKID_UNIDAD, MVIA.KVL03941)) return;
    // A date of 0 means the unit is not withdrawn. The day of withdrawal itself is still accepted:
    // with 80000 stored, an operation on 80000 passes and one on 80001 is refused.
    if (UNI.KVL03232 != 0 && UNI.KVL03232 < static_cast<LONG>(MVIA.KVL03940)) {
      Notify(kWithdrawnUnit);
      MVIA.KVL03941 = 0;
      return;
    }
    // The unit proposes its driver, replacing the one entered. The driver's entry has no step of
    // its own, so it can be changed afterwards without touching the unit.
    MVIA.KVL03942 = UNI.KVL03220;
  }

  void ConceptTaken() {
    const KVL03800& c = Concept();
    const bool voucher = c.KVL03804 != 0;
    for (ui::ControlId id : {kSeries, kFolio}) Win->Set(id, ui::Prop::Disable, !voucher);
    // A concept without a note takes the trip as its reference: office MX and trip 125 give series
    // MX and folio 125. A folio already there is kept.
    if (!voucher && MVIA.KVL03937 == 0) {
      MVIA.KVL03936 = MVIA.KVL03931.View();
      MVIA.KVL03937 = MVIA.KVL03932;
    }
    // Without VAT the whole total is subtotal. A concept with VAT changes no amounts here;
    // TotalTaken works them out when the total is typed.
    if (c.KVL03807 == 0) {
      MVIA.KVL03943 = 0;
      v_.rate = 0;
      MVIA.KVL03938 = MVIA.KVL03944;
    }
  }

  // A typed supplier number: the supplier of that number and the key
  // loaded, or one chosen in the suppliers' list.
  bool SupplierNumberTaken() {
    if (Fetch(KVL00400::PKID_PROVEEDOR, MVIA.KVL03935, MVIA.KVL03935A)) {
      MVIA.KVL03935A = PRO.KVL00401A.View();
    } else {
      // Nothing found: the typed number is put in the supplier buffer before the list opens. If
      // the user cancels, the key is cleared but the number stays on screen to be corrected.
      PRO.KVL00401 = MVIA.KVL03935;
      if (!ChooseSupplier()) {
        MVIA.KVL03935A = "";
        Win->Display();
        Win->Select(kSupplierNumber);
        return false;
      }
    }
    SupplierRate();
    return true;
  }

  void PickSupplier() {
    Update();
    Access::KVL00400->ClearBuffer();
    PRO.KVL00401 = MVIA.KVL03935;
    if (ChooseSupplier()) SupplierRate();
  }

  bool ChooseSupplier() {
    const ui::Procedure picker = ui::FindProcedure("BrowseKVL00400");
    // A list that is not registered counts as nothing chosen. After a completed choice PRO holds
    // the chosen row, and both parts of its key are copied.
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return false;
    MVIA.KVL03935 = PRO.KVL00401;
    MVIA.KVL03935A = PRO.KVL00401A.View();
    return true;
  }

  // The supplier's VAT type, when it exists, gives the rate proposed; the
  // VAT already worked out stays.
  void SupplierRate() {
    if (Fetch(KVL00400::PKID_PROVEEDOR, MVIA.KVL03935, MVIA.KVL03935A) && VatTypeExists(PRO.KVL00426))
      proposedRate_ = VatRate(PRO.KVL00426);
  }

  void TotalTaken() {
    if (Concept().KVL03807 != 0) {
      // Typing the total starts again from the proposed rate: with 16 proposed and 8 typed by the
      // user, a new total brings back 16 and recalculates the VAT.
      v_.rate = proposedRate_;
      MVIA.KVL03943 = ContainedVat(MVIA.KVL03944, v_.rate);
    } else {
      v_.rate = 0;
      MVIA.KVL03943 = 0;
    }
    MVIA.KVL03938 = Number(MVIA.KVL03944) - Number(MVIA.KVL03943);
  }

  bool CheckNote() {
    // An empty text means no objection; the date and limit checks follow the same convention.
    const std::string refusal = DuplicateNote(MVIA, Concept(), ownPosition_);
    if (refusal.empty()) return true;
    Refuse(refusal, kFolio);
    return false;
  }

  bool CheckDate() {
    // With no trip loaded, trip_ is an empty record.
    const std::string refusal = DateRefusal(MVIA, trip_);
    if (refusal.empty()) return true;
    Refuse(refusal, kDate);
    return false;
  }

  bool CheckLimit() {
    const std::string refusal = LimitRefusal(MVIA, Concept(), ownPosition_);
    if (refusal.empty()) return true;
    Refuse(refusal, kTotal);
    return false;
  }

  // The window follows the record: the descriptions, the supplier's name,
  // what the concept requires and whether the VAT can be edited.
  void Refresh() {
    if (completing_) return;
    // Runs before Concept(), which reads the concept's table again and so leaves CLIQ on this
    // movement's concept for the lines below.
    for (FieldLookUp* l : LookUps()) l->Fetch();
    v_.supplierName = Fetch(KVL00400::PKID_PROVEEDOR, MVIA.KVL03935, MVIA.KVL03935A) ? PRO.KVL00402.View() : "";
    const KVL03800& c = Concept();
    const bool voucher = c.KVL03804 != 0;
    Win->Set(kFolio, ui::Prop::Required, voucher);
    Win->Set(numeric_ ? kSupplierNumber : kSupplierKey, ui::Prop::Required, voucher);
    // The hidden entry must never be required, since the user could not fill it in.
    Win->Set(numeric_ ? kSupplierKey : kSupplierNumber, ui::Prop::Required, false);
    // When viewing, the two entries are left as the form set them, so a concept with VAT does not
    // open them.
    if (Request != Request::View)
      for (ui::ControlId id : {kRate, kVat}) Win->Set(id, ui::Prop::Disable, c.KVL03807 == 0);
    Win->Display();
  }

  FormValues& v_;
  // The rate to apply next, as opposed to v_.rate, the one on screen. TotalTaken copies it across.
  long proposedRate_ = 0;
  std::int64_t ownPosition_ = 0;  // of the movement changed; 0 for a new one
  KVL03910 trip_{};               // the trip loaded
  bool numeric_ = false;          // suppliers keyed by number
  bool completing_ = false;
  // UpdateAndRefresh is for controls without a step, Refresh for a step that has stored the
  // screen, Nothing when the event ends there.
  enum class After { UpdateAndRefresh, Refresh, Nothing };
  After after_ = After::UpdateAndRefresh;  // what the accepted control leaves to do
};

ui::WindowModel MovementWindow(FormFields& f, FormValues& v) {
  ui::WindowModel m;
  m.title = "UpdateKVL03930";
  const auto prompt = [&f](const std::string& text) { return f.Prompt(text); };
  using F = MovementForm;
  // These three bind a step to the wrapper that runs it: entries use then, buttons with work of
  // their own use button, and look-up buttons use picked.
  const auto then = [](void (F::*step)()) { return Calls(&F::Then, step); };
  const auto button = [](void (F::*step)()) { return Calls(&F::Button, step); };
  const auto picked = [](void (F::*step)()) { return Calls(&F::Picked, step); };
  m.controls = Controls({
      prompt("Informe de Viaje:"),
      f.DropList(kOffice, MVIA.KVL03931, {}).NoCheck().Tip("Identificador de la Oficina").Accepted(then(&F::OfficeTaken)),
      f.Entry(kTrip, MVIA.KVL03932, "@n_6").Tip("Consecutivo de Viaje").Accepted(then(&F::TripTaken)),
      f.Accepted(d::Finder(kTripButton, "?BuscaViaje", "Busca Viaje"), button(&F::PickTrip)),
      d::Prompt(kUnitPrompt, "Unidad:"),
      f.Entry(kUnit, MVIA.KVL03941, "@n_6")
          .LookUp(Access::KVL03210, KVL03210::PKID_UNIDAD, "BrowseKVL03210", UNI.KVL03212)
          .Button("Busca Unidad", "?BuscaUnidad", kUnitButton)
          .Shown("@s10", "", kUnitName)
          .Accepted(then(&F::UnitTaken))
          .Pressed(picked(&F::UnitTaken)),
      d::Prompt(kDriverPrompt, "Operador:"),
      f.Entry(kDriver, MVIA.KVL03942, "@n_6")
          .LookUp(Access::KVL03600, KVL03600::PKID_OPERADOR, "BrowseKVL03600", TOPE.KVL03402)
          .Button("Busca Operador", "?BuscaOperador", kDriverButton)
          .Shown("@s60", "", kDriverName)
          .Pressed(picked(&F::Nothing)),
      prompt("Concepto:"),
      f.Entry(kConcept, MVIA.KVL03934, "@n_3")
          .Tip("Identificador del concepto")
          .LookUp(Access::KVL03800, KVL03800::PKID_CONCEPTO, "BrowseKVL03800", CLIQ.KVL03802)
          .Button("Busca Concepto de Liquidación", "?BuscaConcepto", kConceptButton)
          .Shown("@s30", "", kConceptName)
          .Accepted(then(&F::ConceptTaken))
          .Pressed(picked(&F::ConceptTaken)),
      prompt("Proveedor:"),
      f.Entry(kSupplierNumber, MVIA.KVL03935, "@n_6")
          .Tip("Identificador del Proveedor")
          .Named("?ProveedorNumero")
          .Accepted(then(&F::SupplierNumberTyped)),
      f.Entry(kSupplierKey, MVIA.KVL03935A, "@s6")
          .Tip("Identificador del Proveedor")
          .Upper()
          .Named("?ProveedorClave")
          .Accepted(then(&F::SupplierRate)),
      f.Accepted(d::Finder(kSupplierButton, "?BuscaProveedor", "Busca Proveedor"), button(&F::PickSupplier)),
      f.String(kSupplierName, v.supplierName, "@s50").Use("LOC:NombreProveedor"),
      prompt("Nota:"),
      f.Entry(kSeries, MVIA.KVL03936, "@s4").Tip("Serie de la Nota").Upper(),
      f.Entry(kFolio, MVIA.KVL03937, "@n_6").Tip("Folio de la Nota").Accepted(then(&F::FolioTaken)),
      prompt("F. Operación:"),
      f.Entry(kDate, MVIA.KVL03940, "@d06b").Tip("Fecha de Operación").Accepted(then(&F::DateTaken)),
      f.Accepted(d::Finder(kCalendar, "?Calendario", "Calendario"), button(&F::CalendarPressed)),
      prompt("TOTAL:"),
      f.Entry(kTotal, MVIA.KVL03944, "@n-14.2").Tip("Total de la Nota").Accepted(then(&F::TotalTyped)),
      prompt("I.V.A."),
      f.Entry(kRate, v.rate, "@N_3~%~").Use("LOC:AIVA").NoHistory().Accepted(then(&F::RateTaken)),
      f.Entry(kVat, MVIA.KVL03943, "@n-14.2").Tip("Importe de I.V.A.").Accepted(then(&F::VatTaken)),
      prompt("Caseta:"),
      f.Entry(kBooth, MVIA.KVL03947, "@n_6")
          .Tip("Identificador de la Caseta de Cobro")
          .LookUp(Access::KVL43400, KVL43400::PKID_CASETA, "BrowseKVL43400", CCOB.KVL43402)
          .Button("Busca Caseta de Cobro", "?BuscaCaseta", kBoothButton)
          .Shown("@s60", "", kBoothName)
          .Pressed(picked(&F::Nothing)),
      prompt("Fecha de Captura"),
      f.String(kCapture, MVIA.KVL03933, "@d06b"),
      prompt("Observaciones:"),
      f.Text(kNotes, MVIA.KVL03939).Tip("Observaciones"),
      d::Button(kOk, "&Acepta", true),
      d::Button(kCancel, "&Cancela"),
  });
  return m;
}

}  // namespace

void UpdateKVL03930() {
  // The window and the form refer to values and fields, so these are declared first and destroyed
  // last.
  FormValues values;
  FormFields fields(kUnnamed);
  ui::Window window(MovementWindow(fields, values));
  std::vector<FileManager*> reads;
  // A deletion leaves the list empty, so OpenTables is given no tables.
  if (GLOBALREQUEST != Request::Delete)
    reads = {&*Access::KVL03980, &*Access::KVL03800, &*Access::KVL00400, &*Access::KVL00600, &*Access::KVL02000,
             &*Access::KVL06000, &*Access::KVL03810, &*Access::KVL03910, &*Access::KVL03900, &*Access::KVL03920,
             &*Access::KVL02910, &*Access::KVL03400, &*Access::KVL03210, &*Access::KVL03600, &*Access::KVL43400};
  OpenTables open(reads);
  MovementForm form(values);
  catalog::StartForm(form, fields, window, {"UpdateKVL03930", "Movimientos de Viaje", kOk, kCancel});
  catalog::RunHighlighted(form);
}

namespace {
// Registers the form by name when the program loads, so that it can be found by that name.
ui::ProcedureRegistration registerMovementForm("UpdateKVL03930", UpdateKVL03930);
}  // namespace

}  // namespace kvl
