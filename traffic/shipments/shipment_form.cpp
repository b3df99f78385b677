// The shipment form: what its fields bring when accepted, the values it
// shows beside them, the trip writes of its save, the delete and F8's
// credit note.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/save_writes.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/str.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/shipments/shipment_trip.h"
#include "traffic/shipments/shipments.h"

namespace kvl {

using namespace catalog;
namespace d = ui::declare;

namespace {

using F = KVL03960::F;
FieldRef Own(storage::FieldName f) { return {Access::KVL03960, f}; }

// The form's fields (0-based).
enum Field : std::size_t {
  // The order is that of c.form in DeclareForm, from kNumber = 0 to kNotes = 31. React, Declare
  // and the grids address fields by these positions, so a field added or moved there needs the
  // same change here.
  kNumber, kClient, kClientKey, kUnit, kTrailer, kDriver, kRoute, kOrigin, kDestination, kProduct,
  kDeparture, kDepartureVolume, kDepartureTemperature, kDepartureCorrected,
  kArrival, kArrivalVolume, kArrivalTemperature, kArrivalCorrected,
  kFee, kFreight, kShortageAmount, kDiscount, kCreditType, kCreditFolio,
  kInvoiceType, kInvoice, kTripOffice, kTrip, kReinvoiceType, kReinvoice, kCaptured, kNotes
};

// Numbered from kMemberControls upward, apart from the ids that FormEntry and FormControlsOf give
// for the record's fields.
enum Control : ui::ControlId {
  kLoadedPrompt = kMemberControls, kLoaded, kCapacityPrompt, kCapacity,
  kNaturalPrompt, kNatural, kCorrectedPrompt, kCorrected, kCapacityGroup, kUnitList,
};
// The credit-note dialog.
enum NoteControl : ui::ControlId { kNoteSeries = 1, kNoteFolio, kNoteAccept, kNoteClose, kNotePrompt };

// What one open form keeps beside the record.
struct ShipmentForm {
  // The freight the stored shipment had when the form opened. The save hands it to LinkTrip beside
  // the edited record; it stays 0 for an insert.
  Decimal<11, 2> freightAsLoaded;
  LONG loaded = 0, capacity = 0;
  Decimal<11, 3> natural, corrected;
  // The economic number the units' drop list shows.
  Str<10> economic;
  // The credit-note dialog's values and answer.
  Str<4> series;
  LONG folio = 0;
  bool accepted = false;
};
// Points at the innermost open form's values on this thread, and is null when none is open.
// Attached sets and restores it; the save hook and ValidaNota test it before use.
thread_local ShipmentForm* shown = nullptr;
// The form shows a shipment to delete: "&Acepta" deletes it, F8 does nothing.
thread_local bool deleting = false;

bool ClientsByNumber() { return NumericKeys(Access::KVL01000, KVL01000::F::KVL01001); }

// Either half of the trip reference is enough to count as having a trip: an office with number 0,
// or a number with a blank office, gives false.
bool HasNoTrip() { return text::Clip(EMB.KVL03981.View()).empty() && EMB.KVL03982 == 0; }

// The product, route, unit, client and driver the shipment names, read again.
void ReadNamed() {
  // A row that is not found has its buffer cleared. Otherwise the names shown, and the product
  // price used for the shortage, would be those of whatever row was read last.
  if (!Fetch(KVL03110::PKID_PRODUCTO, EMB.KVL03967)) Access::KVL03110->ClearBuffer();
  if (!Fetch(KVL03400::PKID_RUTA, EMB.KVL03964)) Access::KVL03400->ClearBuffer();
  if (!Fetch(KVL03210::PKID_UNIDAD, EMB.KVL03962)) Access::KVL03210->ClearBuffer();
  if (!Fetch(KVL03600::PKID_OPERADOR, EMB.KVL03963)) Access::KVL03600->ClearBuffer();
}

// The unit is the product's shipping unit as stored, so "Kilos" gives "Cuota por Kilos". PROD must
// already hold the shipment's product.
std::string FeeWords() { return "Cuota por " + std::string(text::Clip(PROD.KVL03116.View())); }

void ShowFeePrompt(ui::Window& window) {
  window.Set(FormControlsOf(kFee).prompt, ui::Prop::Text, FeeWords() + ":");
  window.Set(FormEntry(kFee), ui::Prop::Tip, FeeWords());
}

// Runs when the arrival volume or corrected volume is accepted, and replaces the amount and
// discount in the record, including figures typed there by hand. The two volumes go to the
// read-only values beside the fields.
void ComputeShortage() {
  const shipments::Shortage s = shipments::ShortageOfShipment(PROD.KVL03113);
  shown->natural = s.natural;
  shown->corrected = s.corrected;
  EMB.KVL03985 = s.amount;
  EMB.KVL03986 = s.discount;
}

// The same computation for a form being opened, without touching the record: the stored amount and
// discount may have been typed by the user, and merely looking at a shipment must not alter them.
void ShowShortage() {
  const shipments::Shortage s = shipments::ShortageOfShipment(PROD.KVL03113);
  shown->natural = s.natural;
  shown->corrected = s.corrected;
}

// The trailer in use's capacity and what the unit already carries that day.
void LookUpTrip() {
  if (Fetch(KVL03210::PKID_UNIDAD, EMB.KVL03962)) {
    // Trailer number 2 takes the unit's second trailer; any other number takes the first. The
    // choice depends on EMB.KVL03983, so callers that change that number do so before calling.
    const ULONG trailer = EMB.KVL03983 == 2 ? UNI.KVL03237 : UNI.KVL03235;
    if (trailer != 0 && Fetch(KVL03310::PKID_REMOLQUE, trailer))
      shown->capacity = shipments::CapacityOf(REM.KVL03318.View()).value_or(0);
  }
  // Asked by unit, departure date and trailer number, the three values whose fields trigger this
  // lookup again in React.
  shown->loaded = shipments::LoadedVolume(EMB.KVL03962, static_cast<LONG>(EMB.KVL03968), EMB.KVL03983);
}

// Used while editing: once the shipment belongs to a trip, the loaded and capacity figures stay as
// they were when the form opened. Attach calls LookUpTrip directly, so those figures are still
// filled in once for a stored shipment that has a trip.
void LookUpWithoutTrip() {
  if (HasNoTrip()) LookUpTrip();
}

// Fee and departure volume are the two inputs, so React calls this after either is accepted. The
// result overwrites a freight typed by hand before that.
void ComputeFreight() { EMB.KVL03977 = shipments::FreightOf(EMB.KVL03976, EMB.KVL03969); }

// Every unit's economic number, in that order.
std::vector<std::string> EconomicNumbers() {
  std::vector<std::string> numbers;
  FileManager& units = *Access::KVL03210;
  // The walk below moves through the whole units table and would leave the last unit in UNI. The
  // copy puts the caller's row back.
  const RecordCopy kept = units.SaveBuffer();
  // Cleared first so that the read in economic-number order starts from empty key values and not
  // from the current unit. If Set fails, the list comes back empty.
  units.ClearBuffer();
  if (units.Set(&KVL03210::AKNECONOMICO) == Level::Benign)
    while (units.TryNext() == Level::Benign) numbers.emplace_back(text::Clip(UNI.KVL03212.View()));
  units.RestoreBuffer(kept);
  return numbers;
}

// A unit chosen in the drop list: its id goes into the unit field, taken
// as if typed there.
bool UnitChosen(FormManager& form) {
  // False passes the event on for fields other than the drop list. For the list itself the answer
  // is true even when the number is empty or unknown, in which case the unit field keeps its
  // value.
  if (form.Field() != kUnitList) return false;
  // Brings the choice from the screen into shown->economic, which the next line reads.
  form.Update();
  const std::string economic(text::Clip(shown->economic.View()));
  if (!economic.empty() && Fetch(KVL03210::AKNECONOMICO, economic)) {
    EMB.KVL03962 = UNI.KVL03211;
    form.Win->Display();
    // Posting the event instead of calling UnitTaken directly lets the unit field go through its
    // own lookup first, and React then fills the driver and trailer as for a typed unit.
    form.Win->Post(ui::EventKind::Accepted, FormEntry(kUnit));
  }
  return true;
}

// A unit taken: its driver, and the trailer numbers it has.
void UnitTaken(ui::Window& window) {
  // Relies on UNI already holding the accepted unit. The drop list follows it, so a unit typed in
  // the field also shows its economic number there.
  shown->economic = UNI.KVL03212.View();
  EMB.KVL03963 = UNI.KVL03220;
  // A unit without a second trailer limits the spin box to 1 and sets the number back. For
  // example, trailer 2 chosen for an earlier unit becomes 1. This must come before the lookup at
  // the end, which picks the trailer by that number.
  const bool two = UNI.KVL03237 != 0;
  window.Set(FormEntry(kTrailer), ui::Prop::High, std::int64_t{two ? 2 : 1});
  if (!two) EMB.KVL03983 = 1;
  // The driver came from the unit and not from the keyboard, so his row is read here for the name
  // beside the field.
  if (!Fetch(KVL03600::PKID_OPERADOR, EMB.KVL03963)) Access::KVL03600->ClearBuffer();
  LookUpWithoutTrip();
}

// A route taken: its cities and the fee of the product's fee kind.
void RouteTaken() {
  // The fee depends on the product's fee kind, so PROD is read again here. If the product is
  // missing, its cleared fee kind does not match "Cuota 1" and the route's second fee is taken.
  if (!Fetch(KVL03110::PKID_PRODUCTO, EMB.KVL03967)) Access::KVL03110->ClearBuffer();
  EMB.KVL03965 = RUTA.KVL03403;
  EMB.KVL03966 = RUTA.KVL03404;
  EMB.KVL03976 = text::CompareClipped(PROD.KVL03115.View(), "Cuota 1") == 0 ? RUTA.KVL03412 : RUTA.KVL03413;
  if (!Fetch(KVL01200::PKID_CIUDAD, EMB.KVL03965)) Access::KVL01200->ClearBuffer();
  // The destination is read through the alias of the cities table, which has its own buffer.
  // Reading both cities through KVL01200 would leave one name in both places.
  if (!Fetch(Access::KVL01210, KVL01200::PKID_CIUDAD, EMB.KVL03966)) Access::KVL01210->ClearBuffer();
}

void React(FormManager& form, std::optional<std::size_t> field) {
  ui::Window& window = *form.Win;
  // A call without a field concerns the form as a whole. On a stored shipment the number is locked
  // because it is part of the key the record is read by, and the trailer is locked with it; an
  // insert leaves both open.
  if (!field) {
    if (form.Request != Request::Insert) {
      window.Set(FormEntry(kNumber), ui::Prop::Disable, true);
      window.Set(FormEntry(kTrailer), ui::Prop::Disable, true);
    }
    return;
  }
  switch (*field) {
    case kUnit: UnitTaken(window); break;
    // The trailer number and the departure date both decide what is already loaded, so they share
    // this lookup.
    case kTrailer:
    case kDeparture: LookUpWithoutTrip(); break;
    // The departure volume also feeds the freight, which is recomputed even when the shipment has
    // a trip and the lookup is skipped.
    case kDepartureVolume:
      LookUpWithoutTrip();
      ComputeFreight();
      break;
    case kFee: ComputeFreight(); break;
    case kProduct: ShowFeePrompt(window); break;
    case kRoute: RouteTaken(); break;
    case kArrivalVolume:
    case kArrivalCorrected: ComputeShortage(); break;
    default: break;
  }
}

// F8 on a viewed shipment: its credit note asked and written, held.
void RecordCreditNote(FormManager& form) {
  // The dialog starts from the note already stored. ValidaNota takes no arguments and returns
  // nothing; the values and the answer travel through shown.
  shown->series = EMB.KVL03987.View();
  shown->folio = static_cast<LONG>(EMB.KVL03988);
  shown->accepted = false;
  ValidaNota();
  if (!shown->accepted) return;
  FileManager& file = *Access::KVL03960;
  // The locked read below overwrites EMB. This copy supplies the key for it and restores the
  // record on screen if the write fails.
  const KVL03960 viewed = EMB;
  bool saved = false;
  {
    Transaction t({&file}, Transaction::kDefaultSeconds);
    // Reading the row again under the transaction means that the update writes the current row
    // with just the two note fields replaced, and not the older copy on the screen.
    if (t.Begun() && FetchForUpdate(KVL03960::PKID_EMBARQUE, viewed.KVL03965, viewed.KVL03961)) {
      EMB.KVL03987 = shown->series.View();
      // The record's folio is unsigned. A negative entry is stored as 0; without the limit, -1
      // would become 4294967295.
      EMB.KVL03988 = static_cast<ULONG>(std::max<LONG>(shown->folio, 0));
      // Saved counts as true only once the commit has succeeded as well. The transaction's block
      // ends before the message, so it is not held open while the user reads.
      saved = file.TryUpdate() == Level::Benign && t.Commit() == Level::Benign;
    }
  }
  if (!saved) {
    EMB = viewed;
    ui::MESSAGE(shipments::kCreditNoteNotSaved, shipments::kNotice, ui::MessageIcon::Exclamation, ui::button::Ok);
  }
  form.Win->Display();
}

// The window's F8, acted on while viewing.
class CreditNoteKey : public WindowComponent {
 public:
  explicit CreditNoteKey(FormManager& form) : form_(form) {}
  void SetAlerts() override {
    // The key has to be alerted on the window for the AlertKey event tested in TakeEvent to
    // arrive.
    if (form_.Win) form_.Win->Alert(ui::key::F(8));
  }
  int TakeEvent() override {
    if (!form_.Win || form_.Event() != ui::EventKind::AlertKey || form_.Win->Keycode() != ui::key::F(8))
      return Level::Benign;
    // A delete also runs under the View request, so the request alone does not tell the two apart
    // and the flag is tested too. F8 is answered with Notify in either case, even when nothing is
    // done.
    if (form_.Request == Request::View && !deleting) RecordCreditNote(form_);
    return Level::Notify;
  }

 private:
  FormManager& form_;
};

bool DeleteShipment();

// A shipment to delete, shown read-only under its own title: "&Acepta"
// asks and deletes it.
class DeleteOnOk : public WindowComponent {
 public:
  explicit DeleteOnOk(FormManager& form) : form_(form) {}
  void Opened() override {
    // The form opens under the View request, so this replaces the title for viewing with one that
    // says what "&Acepta" will do.
    if (deleting && form_.Win) form_.Win->SetTitle("Elimina Conocimiento de Embarque");
  }
  int TakeEvent() override {
    // Does nothing unless the form was opened to delete and the accepted control is the form's OK
    // button, so views, inserts and changes follow their usual path.
    if (!deleting || !form_.Win || form_.Event() != ui::EventKind::Accepted || form_.Field() != form_.OkControl)
      return Level::Benign;
    // A refused confirmation or a failed delete leaves the form open with the shipment still
    // shown. Notify is returned in both cases, so the button is treated as handled here.
    if (DeleteShipment()) {
      form_.SetResponse(Response::Completed);
      form_.Win->Post(ui::EventKind::CloseWindow);
    }
    return Level::Notify;
  }

 private:
  FormManager& form_;
};

// The values the form shows beside the record, F8 and the delete.
struct Attached {
  // Owns what must live as long as the open form. The constructor remembers the earlier pointer
  // before setting shown to its own values, and the destructor puts it back, so a shipment form
  // opened from another on the same thread does not disturb the outer one.
  ShipmentForm form;
  CreditNoteKey key;
  DeleteOnOk remove;
  ShipmentForm* previous;
  explicit Attached(FormManager& f) : key(f), remove(f), previous(shown) { shown = &form; }
  ~Attached() { shown = previous; }
};

std::shared_ptr<void> Attach(FormManager& form, ui::Window& window) {
  // Created on the heap before anything is bound, because the window and the form keep references
  // to its members. Returning the pointer hands the caller the ownership that keeps them alive.
  auto attached = std::make_shared<Attached>(form);
  // UpdateKVL03960 has already turned a delete into a view, so deletes go through the branch for
  // stored shipments below.
  const BYTE request = GLOBALREQUEST;
  window.Use(kLoaded, ui::Bind(attached->form.loaded));
  window.Use(kCapacity, ui::Bind(attached->form.capacity));
  window.Use(kNatural, ui::Bind(attached->form.natural));
  window.Use(kCorrected, ui::Bind(attached->form.corrected));
  window.Use(kUnitList, ui::Bind(attached->form.economic));
  // Filled at each opening, since the control is declared with an empty list; units added since
  // the last opening therefore appear.
  window.Set(kUnitList, ui::Prop::Items, EconomicNumbers());
  form.AddItem(attached->key);
  form.AddItem(attached->remove);
  ReadNamed();
  // Must follow ReadNamed, which brings the shipment's unit into UNI; the trailer limit on the
  // next line depends on it as well.
  attached->form.economic = UNI.KVL03212.View();
  window.Set(FormEntry(kTrailer), ui::Prop::High, std::int64_t{UNI.KVL03237 != 0 ? 2 : 1});
  if (request != Request::Insert) {
    // Taken before any field can be edited. Later changes to the fee or volume overwrite
    // EMB.KVL03977, and the earlier amount could not be recovered from the record.
    attached->form.freightAsLoaded = EMB.KVL03977;
    ShowFeePrompt(window);
    ShowShortage();
    LookUpTrip();
  }
  return attached;
}

// The trailer number on a spin box, and the values shown beside the fields.
void Declare(ui::WindowModel& model) {
  if (ui::Control* trailer = ui::FindControl(model, FormEntry(kTrailer))) {
    trailer->kind = ui::ControlKind::Spin;
    trailer->low = 1;
    trailer->high = 2;
  }
  // Inserts controls behind everything that belongs to a field. It finds the first of the field's
  // controls, then steps past its entry, shown name and lookup button, in whatever order they
  // stand. A field that is not in the model gives end(), and the controls are appended.
  const auto after = [&model](std::size_t field, std::vector<ui::Control> controls) {
    auto at = std::find_if(model.controls.begin(), model.controls.end(),
                           [field](const ui::Control& c) { return c.id == FormControlsOf(field).shown || c.id == FormEntry(field); });
    // After the field's last control.
    while (at != model.controls.end() && (at->id == FormEntry(field) || at->id == FormControlsOf(field).shown ||
                                          at->id == FormControlsOf(field).button))
      ++at;
    model.controls.insert(at, controls.begin(), controls.end());
  };
  // Both read-only and disabled: the figures come from the lookups and computations above and have
  // no field in the record to be saved in.
  const auto shownValue = [](ui::ControlId id, const char* use, const char* picture) {
    ui::Control c = d::Entry(id, use, picture);
    c.readOnly = true;
    c.disabled = true;
    return c;
  };
  ui::Control units = d::Tip(d::Named(d::DropList(kUnitList, "", {}), "?ListaUnidades"), "Unidades");
  after(kUnit, {units});
  after(kTrailer, {d::Group(kCapacityGroup, "Capacidad de Carga",
                            {d::Prompt(kLoadedPrompt, "Cargado:"), shownValue(kLoaded, "LOC:CARGADO", "@n8b"),
                             d::Prompt(kCapacityPrompt, "Estimado:"),
                             shownValue(kCapacity, "LOC:CAPACIDAD", "@n8b")})});
  // Placed behind the arrival's corrected volume, one of the two entries whose acceptance
  // refreshes these values through ComputeShortage.
  after(kArrivalCorrected, {d::Prompt(kNaturalPrompt, "Faltante Natural:"),
                            shownValue(kNatural, "LOC:FALTANTENATURAL", "@n-14.3"),
                            d::Prompt(kCorrectedPrompt, "Faltante Corregido:"),
                            shownValue(kCorrected, "LOC:FALTANTECORREGIDO", "@n-14.3")});
}

// The shipment shown deleted after the confirmation, its freight taken out
// of its trip in the same transaction; false when it stays.
bool DeleteShipment() {
  FileManager& file = *Access::KVL03960;
  // Asked before the transaction begins, so no tables are held while the user decides.
  if (file.Errors().Throw(Msg::ConfirmDelete) != Level::Benign) return false;
  // The trip's tables take part from the start, because UnlinkTrip writes them and those writes
  // must stand or fall with the shipment's own delete.
  std::vector<FileManager*> tables{&file};
  for (AccessRef t : shipments::LinkTables()) tables.push_back(&*t);
  const KVL03960 deleted = EMB;
  SaveFailure failure;
  bool done = false;
  {
    Transaction t(tables);
    if (!t.Begun()) return false;
    // The order matters: the current row is read first, its trip is corrected while the shipment
    // still exists, and then it is deleted. The first step to fail stops the rest, and the commit
    // is not reached.
    if (FetchForUpdate(KVL03960::PKID_EMBARQUE, deleted.KVL03965, deleted.KVL03961) &&
        shipments::UnlinkTrip(failure) && Relate::KVL03960->Delete(false) == Level::Benign)
      done = t.Commit() == Level::Benign;
  }
  if (!done) {
    // The locked read may have changed EMB, and the form remains open, so the record is put back.
    // A message appears here when UnlinkTrip left a reason in failure; otherwise the function just
    // returns false.
    EMB = deleted;
    if (!failure.text.empty())
      ui::MESSAGE(ShownText(failure), failure.caption, ui::MessageIcon::Exclamation, ui::button::Ok);
    return false;
  }
  return true;
}

}  // namespace

namespace shipments {

void DeclareForm(Member& c) {
  c.entity = "Conocimiento de Embarque";
  c.insertTitle = "Agrega Conocimiento de Embarque";
  c.changeTitle = "Modifica Conocimiento de Embarque";
  c.viewTitle = "Consulta Conocimiento de Embarque";
  c.reservesInsert = false;
  const FieldRef clientName{Access::KVL00100, KVL00100::F::KVL00102};
  Lookup byNumber{Access::KVL00100, KVL00100::F::KVL00101, &KVL00100::AKNUM, "BrowseKVL00100", "Busca Cliente",
                  clientName, "s50"};
  byNumber.required = true;
  byNumber.cancelled = WhenCancelled::ClearAndRefuse;
  // Whichever client field is used, the other key is filled from the same client row: a client
  // chosen by number also brings its KVL00101A, and byKey does the reverse. The record thus
  // carries both keys, even though the form shows one field.
  byNumber.takes = {{F::KVL03992A, KVL00100::F::KVL00101A}};
  Lookup byKey{Access::KVL00100, KVL00100::F::KVL00101A, &KVL00100::AKALFA, "BrowseKVL00100", "Busca Cliente",
               clientName, "s50"};
  byKey.required = true;
  byKey.cancelled = WhenCancelled::ClearAndRefuse;
  byKey.takes = {{F::KVL03992, KVL00100::F::KVL00101}};
  Lookup unit{Access::KVL03210, KVL03210::F::KVL03211, &KVL03210::PKID_UNIDAD, "BrowseKVL03210", "Busca Unidad",
              {Access::KVL03210, KVL03210::F::KVL03212}, "s10"};
  unit.required = true;
  Lookup driver{Access::KVL03600, KVL03600::F::KVL03601, &KVL03600::PKID_OPERADOR, "BrowseKVL03600",
                "Busca Operador", {Access::KVL03600, KVL03600::F::KVL03402}, "s60"};
  Lookup route{Access::KVL03400, KVL03400::F::KVL03401, &KVL03400::PKID_RUTA, "BrowseKVL03400", "Busca Ruta",
               {Access::KVL03400, KVL03400::F::KVL03402}, "s30"};
  Lookup product{Access::KVL03110, KVL03110::F::KVL03111, &KVL03110::PKID_PRODUCTO, "BrowseKVL03110",
                 "Busca Producto", {Access::KVL03110, KVL03110::F::KVL03112}, "s40"};
  // Origin and destination have no list to pick from. RouteTaken fills their values, and these
  // lookups serve to show the city names.
  Lookup origin{Access::KVL01200, KVL01200::F::KVL01201, &KVL01200::PKID_CIUDAD, "", "",
                {Access::KVL01200, KVL01200::F::KVL01202}, "s30"};
  // Goes through the alias, like the read in RouteTaken, so that its name can stand on screen
  // together with the origin's.
  Lookup destination{Access::KVL01210, KVL01200::F::KVL01201, &KVL01200::PKID_CIUDAD, "", "",
                     {Access::KVL01210, KVL01200::F::KVL01202}, "s30"};
  const auto field = [](const char* prompt, storage::FieldName f, const char* picture, const char* tip) {
    return FormField{.prompt = prompt, .field = Own(f), .picture = picture, .tip = tip};
  };
  const auto looked = [](const char* prompt, storage::FieldName f, const char* picture, const char* tip, Lookup l) {
    return FormField{.prompt = prompt, .field = Own(f), .picture = picture, .tip = tip, .lookup = std::move(l)};
  };
  const auto shownOnly = [](const char* prompt, storage::FieldName f, const char* picture, const char* tip = "") {
    return FormField{.prompt = prompt, .field = Own(f), .picture = picture, .tip = tip, .readOnly = true};
  };
  const auto date = [](const char* prompt, storage::FieldName f, const char* tip) {
    return FormField{.prompt = prompt, .field = Own(f), .picture = "d06b", .tip = tip, .calendar = true};
  };
  // The entries must keep the order of the Field enum. An empty prompt marks the second half of a
  // pair, such as the folio after the note's type; the grids below give the pair its row label.
  c.form = {field("Embarque:", F::KVL03961, "n_6", "Identificador del Embarque"),
            looked("Cliente:", F::KVL03992, "n_6", "Identificador del Cliente", byNumber),
            looked("Cliente:", F::KVL03992A, "s6", "Identificador del Cliente", byKey),
            looked("Unidad:", F::KVL03962, "n_6", "Identificador de la Unidad", unit),
            FormField{.prompt = "Remolque:", .field = Own(F::KVL03983), .picture = "n1", .tip = "Número de Remolque",
                      .check = true},
            looked("Operador:", F::KVL03963, "n_6", "Identificador del Operador", driver),
            looked("Ruta:", F::KVL03964, "n_6", "Identificador de la Ruta", route),
            FormField{.prompt = "Origen:", .field = Own(F::KVL03965), .picture = "n4", .tip = "Identificador del Origen",
                      .lookup = origin, .readOnly = true},
            FormField{.prompt = "Destino:", .field = Own(F::KVL03966), .picture = "n4",
                      .tip = "Identificador del Destino", .lookup = destination, .readOnly = true},
            looked("Producto:", F::KVL03967, "s10", "Producto", product),
            date("Fecha de Salida:", F::KVL03968, "Fecha de Salida"),
            field("Vol. Natural", F::KVL03969, "n-14.3", "Volumen Natural"),
            field("Temp.", F::KVL03970, "N_7.2~°C~B", "Temperatura"),
            field("Vol. Corregido", F::KVL03971, "n-14.3", "Volumen Corregido"),
            date("Fecha de Llegada:", F::KVL03972, "Fecha de Llegada"),
            field("Vol. Natural", F::KVL03973, "n-14.3", "Volumen Natural"),
            field("Temp.", F::KVL03974, "N_7.2~°C~B", "Temperatura"),
            field("Vol. Corregido", F::KVL03975, "n-14.3", "Volumen Corregido"),
            field("Cuota por Litro:", F::KVL03976, "n-15.8", "Cuota por Litro"),
            field("Flete:", F::KVL03977, "n-14.2", "Importe del Flete"),
            field("Faltante:", F::KVL03985, "n-14.2", "Importe del Faltante"),
            field("Descuento:", F::KVL03986, "n-14.2", "Importe de descuento proporcional"),
            field("Nota de Crédito:", F::KVL03987, "s4", "Tipo de Documento de la Nota de Crédito"),
            field("", F::KVL03988, "n_6", "Folio de la Nota de Crédito"),
            shownOnly("Documento:", F::KVL03978, "s4"),
            shownOnly("", F::KVL03979, "n_6b"),
            shownOnly("Informe:", F::KVL03981, "s4"),
            shownOnly("", F::KVL03982, "n_6b"),
            shownOnly("Re - Facturación:", F::KVL03990, "s4"),
            shownOnly("", F::KVL03991, "n_6b"),
            shownOnly("Fecha de Captura", F::KVL03984, "d06b"),
            field("Observaciones:", F::KVL03989, "s255", "Observaciones")};
  c.form[kNumber].required = true;
  // The two conditions are opposites, so exactly one of the client fields is shown. They are
  // functions so that the clients' key kind is looked up when asked for, and not while the form is
  // being declared.
  c.form[kClient].shownWhen = [] { return ClientsByNumber(); };
  c.form[kClientKey].shownWhen = [] { return !ClientsByNumber(); };
  // The dates stand apart, each with its calendar button.
  c.grids = {{{"Vol. Natural", "Temp.", "Vol. Corregido"},
              {{"Datos de Envio:", {kDepartureVolume, kDepartureTemperature, kDepartureCorrected}},
               {"Datos de Llegada:", {kArrivalVolume, kArrivalTemperature, kArrivalCorrected}}},
              "",
              70},
             {{"Tipo", "Folio"},
              {{"Nota de Crédito:", {kCreditType, kCreditFolio}},
               {"Documento:", {kInvoiceType, kInvoice}},
               {"Informe:", {kTripOffice, kTrip}},
               {"Re - Facturación:", {kReinvoiceType, kReinvoice}}},
              "",
              50}};
  c.primeInsert = [](ListWindow&) {
    // The departure and capture dates both start at the working date. The departure can then be
    // edited, while the capture date is shown read-only. Trailer 1 matches the lowest value of the
    // spin box.
    EMB.KVL03968 = static_cast<ULONG>(GLO.KVLFECHA);
    EMB.KVL03984 = static_cast<ULONG>(GLO.KVLFECHA);
    EMB.KVL03983 = 1;
  };
  // The four hooks work in turn: Declare adds the controls, Attach binds values to them,
  // UnitChosen handles the drop list, which is not a record field, and React follows the accepted
  // fields.
  c.formPart.declare = Declare;
  c.formPart.attach = Attach;
  c.formPart.react = React;
  c.formPart.accepted = UnitChosen;
}

std::string LockedNotice(std::string_view invoiceType, ULONG invoice, ULONG settlement) {
  // The settlement is named before the invoice: settlement 12 with invoice 345 gives the notice
  // about 12. With both at 0 the text is empty, meaning there is nothing to report.
  if (settlement != 0) return "El Embarque está incluido en la liquidación " + Format(settlement, "n_6") + " ... ";
  if (invoice != 0)
    return "El Embarque está incluido en el documento " + std::string(text::Clip(invoiceType)) +
           Format(invoice, "n_6") + " ... ";
  return {};
}

}  // namespace shipments

void UpdateKVL03960() {
  // Kept open until the form has closed, because the lookups, the units list and the reactions to
  // fields read these tables while it is on screen.
  OpenTables tables({Access::KVL01000, Access::KVL00100, Access::KVL03210, Access::KVL03310, Access::KVL03600,
                     Access::KVL03400, Access::KVL03110, Access::KVL01200, Access::KVL01210, Access::KVL13960,
                     Access::KVL03910, Access::KVL13910, Access::KVL03920, Access::KVL03810});
  // A delete is shown first, as a view, until "&Acepta".
  deleting = GLOBALREQUEST == Request::Delete;
  // Changed after the flag has been taken from it; in the other order a delete would look like a
  // plain view.
  if (deleting) GLOBALREQUEST = Request::View;
  UpdateCatalog(ConocimientosDeEmbarque());
  // The flag belongs to the thread and would outlast the form, so it is cleared once the form
  // returns.
  deleting = false;
}

void ValidaNota() {
  // The dialog edits an open shipment form's values. Called by its registered name with no such
  // form on this thread, it returns at once.
  if (!shown) return;
  struct NoteDialog : HandledWindow {
    ShipmentForm& values;
    explicit NoteDialog(ShipmentForm& v) : values(v) {}
    int Init() override {
      const int level = WindowManager::Init();
      // Puts the values bound below on the screen, once the window manager has started without
      // error.
      if (level == Level::Benign) Win->Display();
      return level;
    }
    void AcceptPressed() {
      // The typed values are brought into the bound variables before the dialog is marked accepted
      // and asked to close.
      Update();
      values.accepted = true;
      Win->Post(ui::EventKind::CloseWindow);
    }
    void ClosePressed() { Win->Post(ui::EventKind::CloseWindow); }
  };
  // Edited apart: "&Cierra" leaves the values as they were.
  ShipmentForm edited = *shown;
  // The copy brings the earlier answer with it, so it is reset: closing by any way other than
  // "&Acepta" must count as a refusal.
  edited.accepted = false;
  NoteDialog dialog(edited);
  ui::WindowModel m;
  m.title = "Nota de Crédito";
  ui::Control series = d::Entry(kNoteSeries, "MOD:SERIE", "@s4");
  series.tip = "Serie de la Nota de Crédito";
  ui::Control folio = d::Entry(kNoteFolio, "MOD:FOLIO", "@n_6");
  folio.tip = "Folio de la Nota de Crédito";
  ui::Control accept = d::Button(kNoteAccept, "&Acepta", true);
  accept.tip = "Acepta los Cambios";
  ui::Control close = d::Button(kNoteClose, "&Cierra", false, ui::StdAction::Cancel);
  close.tip = "Cierra la Ventana";
  m.controls = {d::Prompt(kNotePrompt, "Nota de Crédito:"), series, folio,
                dialog.Accepted(accept, [&dialog] { dialog.AcceptPressed(); }),
                dialog.Accepted(close, [&dialog] { dialog.ClosePressed(); })};
  ui::Window window(m);
  // Bound to the copy, not to shown, so typing does not reach the form's values before acceptance.
  window.Use(kNoteSeries, ui::Bind(edited.series));
  window.Use(kNoteFolio, ui::Bind(edited.folio));
  // The window, error handler and control ids have to be in place before Run, which uses them.
  dialog.Win = &window;
  dialog.Errors = KvlLiqLoad().GlobalErrors();
  dialog.ProcedureName = "ValidaNota";
  dialog.CancelControl = kNoteClose;
  dialog.FirstField = kNoteSeries;
  dialog.Run();
  // Copies back the series, the folio and the answer, and nothing else. RecordCreditNote reads the
  // answer from shown to decide whether to write.
  if (edited.accepted) {
    shown->series = edited.series;
    shown->folio = edited.folio;
    shown->accepted = true;
  }
}

namespace {
const ui::ProcedureRegistration noteRegistration("ValidaNota", ValidaNota);
// The save writes the trip, its office counter, its lines and the link.
const bool declared = [] {
  std::vector<AccessRef> tables = shipments::LinkTables();
  DeclareSaveWrites(ConocimientosDeEmbarque(), {tables, [](bool inserting, SaveFailure& failure) {
                      // The freight as it was before editing, or 0 when no form is open on this
                      // thread. For a shipment loaded with 1000 and changed to 1200, LinkTrip is
                      // given 1000 here while EMB holds 1200.
                      const Number asLoaded = shown ? Number(shown->freightAsLoaded) : Number();
                      return shipments::LinkTrip(inserting, asLoaded, failure);
                    }});
  return true;
}();
}  // namespace

}  // namespace kvl
