// The form of one local movement: a new movement is offered its office's
// counter + 1 (the office drop list chosen again proposes it again); saving
// it raises the counter in the save's transaction. A document folio must
// have waybill data and, typed, brings the waybill's driver and unit.
#include <string>
#include <vector>

#include "common/catalog/save_writes.h"
#include "common/trips/local_movements.h"
#include "data/frame/globals.h"
#include "documents/local_movements/local_movements.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

// The fields, in the order of the form.
enum : std::size_t {
  // These are positions in c.form of MovimientoLocal, not field numbers: kFolio is 5 and names the
  // sixth entry, KVL43926. Adding or moving an entry there without doing the same here would make
  // the reactions and the disabled entries act on the wrong field.
  kOffice, kNumber, kCaptured, kCollaborator, kType, kFolio, kDriver, kUnit, kKind,
  kArrival, kArrivalTime, kArrivalKm, kEntry, kEntryTime, kExit, kExitTime, kExitKm, kReference, kFee, kNotes
};

// The calendar buttons of the arrival, entry and exit dates.
enum : ui::ControlId { kArrivalCalendar = kMemberControls, kEntryCalendar, kExitCalendar };

const char* const kCaption = "A V I S O";
const char* const kNotRegistered = "El documento no esta registrado ...";

// Every office id, in id order.
std::vector<std::string> OfficeIds() {
  std::vector<std::string> ids;
  FileManager& offices = *Access::KVL03810;
  // Walking the table overwrites the TOFI buffer, so its contents are kept here and put back once
  // the ids are read.
  const RecordCopy kept = offices.SaveBuffer();
  offices.ClearBuffer();
  // Set positions at the start of the key, and TryNext reads on until it returns something other
  // than Benign. If Set fails the list stays empty.
  if (offices.Set(&KVL03810::PKID_OFICINA) == Level::Benign)
    while (offices.TryNext() == Level::Benign) ids.emplace_back(text::Clip(TOFI.KVL03811.View()));
  offices.RestoreBuffer(kept);
  return ids;
}

// The document types that take part in trip reports, in id order.
std::vector<std::string> TripDocumentTypes() {
  std::vector<std::string> types;
  FileManager& t = *Access::KVL02100;
  t.ClearBuffer();
  // Reads the whole table in key order and filters on the switch here, so a type whose KVL02120 is
  // not 1 can't be chosen for a movement.
  if (t.Set(&KVL02100::PKID_TIPODOCTO) == Level::Benign)
    while (t.TryNext() == Level::Benign)
      if (TDOC.KVL02120 == 1) types.emplace_back(text::Clip(TDOC.KVL02101.View()));
  return types;
}

// The chosen office's counter + 1 as the movement's number.
void BuscaFolio(ui::Window& w) {
  // Writes the proposal straight into the record buffer, hence the Display to show it. Nothing is
  // stored yet: with a counter at 41 the form offers 42, and the counter itself moves only when
  // the movement is saved.
  MPAT.KVL43922 = trips::ProposedMovementNumber(text::Clip(MPAT.KVL43921.View()));
  w.Display();
}

// The movement's document: folio 0 clears the type; otherwise its waybill
// data must exist (bringing driver and unit when `bring`).
bool TakeDocument(FormManager& form, bool bring) {
  ui::Window& w = *form.Win;
  // Folio 0 means the movement has no document. The type is blanked with it, so no type is left
  // without a folio; the driver and unit stay as they are.
  if (MPAT.KVL43926 == 0) {
    MPAT.KVL43925 = "";
    w.Display();
    return true;
  }
  FileManager& data = *Access::KVL02830;
  // Cleared first so that only the two key values, the movement's type and folio, are set for the
  // fetch.
  data.ClearBuffer();
  CPOR.KVL02831 = MPAT.KVL43925;
  CPOR.KVL02832 = MPAT.KVL43926;
  if (data.TryFetch(KVL02830::PKID_DOCUMENTO) != Level::Benign) {
    ui::MESSAGE(kNotRegistered, kCaption, ui::MessageIcon::Exclamation, ui::button::Ok);
    // Puts the user back on the folio. The false matters at completion, where it is the answer the
    // form gets; when the folio has just been typed the caller ignores it.
    w.Select(FormEntry(kFolio));
    return false;
  }
  // Only a folio just typed brings driver and unit. Doing it again at completion would overwrite a
  // driver or unit the user has since picked by hand.
  if (bring) {
    MPAT.KVL43927 = CPOR.KVL02843;
    MPAT.KVL43928 = CPOR.KVL02838;
    form.Reset(true);
  }
  w.Display();
  return true;
}

// The date of a calendar button, chosen in the date picker.
bool AskDate(FormManager& form) {
  // Picks the buffer field that belongs to the button pressed. Another control gives a null
  // pointer, and the false returned below says that it was not handled here.
  ULONG* date = form.Field() == kArrivalCalendar ? &MPAT.KVL43930
                : form.Field() == kEntryCalendar ? &MPAT.KVL43932
                : form.Field() == kExitCalendar  ? &MPAT.KVL43934
                                                 : nullptr;
  if (!date) return false;
  // Takes what is on the screen into the buffer first; otherwise the Display at the end would
  // replace typed values not yet taken in. The date is read through the pointer after this, so the
  // picker starts from the one just typed.
  form.Win->Update();
  CalendarClass calendar;
  // Cancelling the picker leaves the date alone. The function still returns true, because the
  // button has been dealt with.
  if (calendar.Ask("Selecciona Fecha", static_cast<LONG>(*date))) *date = static_cast<ULONG>(calendar.SelectedDate);
  form.Reset(true);
  form.Win->Display();
  return true;
}

void Open(FormManager& form) {
  ui::Window& w = *form.Win;
  // A new movement starts with defaults: the capture and arrival dates both come from
  // GLO.VENFECHA, the arrival time is the present time and the kind is loading.
  if (form.Request == Request::Insert) {
    MPAT.KVL43923 = static_cast<ULONG>(GLO.VENFECHA);
    MPAT.KVL43924 = GLO.USUACLAENTRO;
    MPAT.KVL43929 = trips::kLoading;
    MPAT.KVL43930 = static_cast<ULONG>(GLO.VENFECHA);
    MPAT.KVL43931 = static_cast<ULONG>(Clock());
    // An office already in the buffer is kept. This must come before BuscaFolio, which takes its
    // number from the counter of the office found here.
    if (text::Clip(MPAT.KVL43921.View()).empty()) MPAT.KVL43921 = trips::FirstOffice();
    BuscaFolio(w);
    form.Reset(true);
    return;
  }
  // Office and number never change once stored.
  w.Set(FormEntry(kOffice), ui::Prop::Disable, true);
  w.Set(FormEntry(kNumber), ui::Prop::Disable, true);
}

}  // namespace

const Member& MovimientoLocal() {
  static const Member m = [] {
    Member c{Access::KVL43920, Relate::KVL43920};
    c.formProcedure = "UpdateKVL43920";
    c.entity = "Movimiento Local";
    c.insertTitle = "Agrega Movimiento Local";
    c.changeTitle = "Modifica Movimiento Local";
    c.viewTitle = "View Record";
    c.asksPermission = false;
    c.reservesInsert = false;
    // Shortens the three lookups below. The table is used twice, once to find the key typed and
    // once as the source of the description shown beside it.
    const auto lookup = [](AccessRef table, storage::FieldName key, const storage::KeyDesc* k, const char* picker,
                           const char* tip, storage::FieldName shown, const char* picture) {
      return Lookup{table, key, k, picker, tip, {table, shown}, picture};
    };
    FormField office{"Movimiento:", KVL43920::F::KVL43921, "s4", "Identificador de la Oficina"};
    office.choices = {""};  // the offices, read as the form opens
    FormField type{"Documento:", KVL43920::F::KVL43925, "s4", "Tipo de Documento"};
    type.choices = {""};  // the document types, read as the form opens
    FormField kind{"Tipo de Movimiento:", KVL43920::F::KVL43929, "", "Tipo de Movimiento"};
    // Open proposes kLoading, so that value has to stay among the choices.
    kind.choices = {trips::kLoading, trips::kUnloading};
    // Entries follow the layout of the form, not the field numbers: the arrival kilometres,
    // KVL43939, stand between KVL43931 and KVL43932. The enum at the top repeats this order.
    c.form = {office,
              {"", KVL43920::F::KVL43922, "n_8", "Identificador del Movimiento"},
              {"Fecha de Captura", KVL43920::F::KVL43923, "d06b", "Fecha de Captura"},
              {"Colaborador:", KVL43920::F::KVL43924, "n_3", "Colaborador que Documenta", false, true,
               lookup(Access::KVL01600, KVL01600::F::KVL01601, &KVL01600::PKID_COLABORADOR, "BrowseKVL01500", "Busca Colaborador",
                      KVL01600::F::KVL01602, "s30")},
              type,
              {"", KVL43920::F::KVL43926, "n_6", "Folio"},
              {"Operador:", KVL43920::F::KVL43927, "n_3", "Identificador del Operador", false, true,
               lookup(Access::KVL03600, KVL03600::F::KVL03601, &KVL03600::PKID_OPERADOR, "BrowseKVL03600", "Busca Operador",
                      KVL03600::F::KVL03402, "s60")},
              {"Unidad:", KVL43920::F::KVL43928, "n_6", "Identificador de la Unidad", false, true,
               lookup(Access::KVL03210, KVL03210::F::KVL03211, &KVL03210::PKID_UNIDAD, "BrowseKVL03210", "Busca Unidad",
                      KVL03210::F::KVL03212, "s10")},
              kind,
              {"Llegada: Fecha:", KVL43920::F::KVL43930, "d06b", "Fecha de Llegada"},
              {"Hora:", KVL43920::F::KVL43931, "T01B", "Hora de Llegada"},
              {"Kilometraje:", KVL43920::F::KVL43939, "n13", "Kilometraje Inicial"},
              {"Entrada: Fecha:", KVL43920::F::KVL43932, "d06b", "Fecha de Entrada"},
              {"Hora:", KVL43920::F::KVL43933, "t01b", "Hora de Entrada"},
              {"Salida: Fecha:", KVL43920::F::KVL43934, "d06b", "Fecha de Salida"},
              {"Hora:", KVL43920::F::KVL43935, "t01b", "Hora de Salida"},
              {"Kilometraje:", KVL43920::F::KVL43940, "n13", "Kilometraje Final"},
              {"Referencia:", KVL43920::F::KVL43936, "s8", "Referencia"},
              {"Cuota al Operador:", KVL43920::F::KVL43938, "n-14.2", "Cuota al Operador"},
              {"Observaciones:", KVL43920::F::KVL43937, "", "Observaciones"}};
    // This definition is built once for the whole run, so the drop lists can't be filled in it.
    // They are read for each window instead, and an office or type added meanwhile appears the
    // next time the form opens.
    c.formPart.attach = [](FormManager&, ui::Window& window) -> std::shared_ptr<void> {
      window.Set(FormEntry(kOffice), ui::Prop::Items, OfficeIds());
      window.Set(FormEntry(kType), ui::Prop::Items, TripDocumentTypes());
      return nullptr;
    };
    c.formPart.declare = [](ui::WindowModel& model) {
      model.controls.push_back(d::Finder(kArrivalCalendar, "?CalendarioLlegada", "Calendario"));
      model.controls.push_back(d::Finder(kEntryCalendar, "?CalendarioEntrada", "Calendario"));
      model.controls.push_back(d::Finder(kExitCalendar, "?CalendarioSalida", "Calendario"));
    };
    // The buttons are not entries of c.form, so they are named here; left enabled, they would let
    // AskDate change the dates of a movement that is only being viewed.
    c.formPart.disabledInView = {kArrivalCalendar, kEntryCalendar, kExitCalendar};
    c.formPart.accepted = AskDate;
    // An empty field means the form is opening. Choosing another document type triggers nothing by
    // itself: the pair of type and folio is checked when a folio is typed and again at completion.
    c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
      if (!field) {
        Open(form);
      } else if (*field == kOffice) {
        BuscaFolio(*form.Win);
      } else if (*field == kFolio) {
        TakeDocument(form, true);
      }
    };
    // The folio checked again, bringing nothing.
    c.formPart.completing = [](FormManager& form) { return TakeDocument(form, false); };
    return c;
  }();
  // A new movement raises its office's counter in the save's transaction.
  static const bool declared = [] {
    // The lambda reads MPAT when the save runs, so it passes the number the movement then has,
    // whether proposed or typed over. For a change `!inserting` is true, the counter is not
    // touched and the write counts as done. The enclosing static makes this declaration happen
    // once, after m has been built.
    DeclareSaveWrites(m, {{Access::KVL03810}, [](bool inserting, SaveFailure& failure) {
                            return !inserting ||
                                   trips::RaiseMovementCounter(text::Clip(MPAT.KVL43921.View()), MPAT.KVL43922, failure);
                          }});
    return true;
  }();
  (void)declared;
  return m;
}

void UpdateKVL43920() {
  // A request to select is turned into a view, so the form opens read-only in that case.
  if (GLOBALREQUEST == Request::Select) GLOBALREQUEST = Request::View;
  // Offices, document types, waybill data and the three lookup tables are read by the code above.
  // The object must live until UpdateCatalog returns, so keep it a named local.
  OpenTables tables({Access::KVL03810, Access::KVL02100, Access::KVL02830, Access::KVL01600, Access::KVL03600,
                     Access::KVL03210});
  UpdateCatalog(MovimientoLocal());
}

namespace {
// The name under which the form can be started; it has to stay equal to c.formProcedure.
const ui::ProcedureRegistration registration("UpdateKVL43920", UpdateKVL43920);
}  // namespace

}  // namespace kvl
