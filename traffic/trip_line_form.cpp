/*
 * Runs the entry form for one waybill line of a trip, working in the DVIA record buffer.
 * UpdateKVL03920 opens the tables and hands the member to UpdateCatalog, whose hooks then drive
 * the work: Open fills the line from the trip context, TakeWaybill checks a waybill and derives
 * trailer, freight and fee, and completing decides whether the line may go through. The trip type
 * steers all three: an empty trip carries no waybill, a loaded one has its waybill checked again
 * on completing, and another type must then only name one.
 */
#include "traffic/trip_line_form.h"

#include <vector>

#include "common/services/lookup.h"
#include "common/trips/trips.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "traffic/trip_context.h"
#include "traffic/trip_slots.h"
#include "traffic/waybill_picker.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

// The member's controls.
enum : ui::ControlId { kTypes = kMemberControls, kFind, kTrailerTwoPrompt, kTrailerTwo, kTrailerTwoName };
// The fields, in the order of the form.
enum : std::size_t { kOffice, kTrip, kType, kFolio, kTrailerOne, kFreight, kFee };

const char* const kCaption = "A V I S O";

// What the form keeps while it is open (one form per thread).
struct LineValues {
  Decimal<11, 2> routeFee;
  Decimal<5, 2> percentage;
  ULONG trailerTwo = 0;  // of the line's waybill, shown only
  std::string trailerTwoName;
};
// Outlives a single form, so Open resets the fee, the percentage and the trailer each time. The
// member's hooks capture nothing and share their state through this variable.
thread_local LineValues values;

bool EmptyTrip() { return text::Clip(traffic::Mod().TipoViaje.View()) == trips::kEmpty; }
bool LoadedTrip() { return text::Clip(traffic::Mod().TipoViaje.View()) == trips::kLoaded; }

// The document types flagged as waybills, in table order.
std::vector<std::string> WaybillTypes() {
  // An empty or unreadable table gives an empty list, not an error. The table must already be
  // open, because the list is read while the window's controls are being declared.
  std::vector<std::string> types;
  FileManager& t = *Access::KVL02100;
  t.ClearBuffer();
  if (t.Set() == Level::Benign)
    while (t.TryNext() == Level::Benign)
      if (TDOC.KVL02112 == 1) types.emplace_back(TDOC.KVL02101.Clip());
  return types;
}

// Id 0 stands for no trailer and gives a blank name without a lookup.
std::string TrailerName(ULONG id) { return id == 0 ? std::string() : BuscaDescripcion(id, "KVL03310"); }

void ShowTrailerTwo(ui::Window& w) {
  values.trailerTwoName = TrailerName(values.trailerTwo);
  w.Display(kTrailerTwo);
  w.Display(kTrailerTwoName);
}

// The waybill data of the line's document into CPOR; false when it has none.
bool ReadWaybillData() {
  // Keyed by the type and folio now in DVIA, so both must be set before the call. The key is
  // written into CPOR ahead of the fetch; a caller that reads CPOR after a false result has to
  // clear it first, as Refusal does.
  FileManager& data = *Access::KVL02830;
  data.ClearBuffer();
  CPOR.KVL02831 = DVIA.KVL03923;
  CPOR.KVL02832 = DVIA.KVL03924;
  return data.TryFetch(KVL02830::PKID_DOCUMENTO) == Level::Benign;
}

// The first refusal of the line's waybill; blank when the trip may carry it
// (the document then in MDOC, its waybill data in CPOR, or CPOR cleared).
std::string Refusal() {
  // The checks run in a fixed order: the document must be found before its cancelled mark means
  // anything, and route, unit and driver are compared only when waybill data exists. A document
  // without that data skips those three and can still be accepted.
  const traffic::TripContext& trip = traffic::Mod();
  FileManager& documents = *Access::KVL02800;
  documents.ClearBuffer();
  MDOC.KVL02801 = DVIA.KVL03923;
  MDOC.KVL02802 = DVIA.KVL03924;
  if (documents.TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) return "La Carta Porte no esta registrada . . . ";
  if (MDOC.KVL02831 != 0) return "La Carta Porte esta cancelada . . . ";
  if (ReadWaybillData()) {
    if (CPOR.KVL02844 != trip.Ruta)
      return "La Carta Porte no corresponde a la ruta " + std::string(trip.TXTRUTA.Clip()) + " . . . ";
    if (CPOR.KVL02838 != trip.Unidad)
      return "La Carta Porte no corresponde a la unidad " + std::string(trip.Economico.Clip()) + " . . . ";
    if (CPOR.KVL02843 != trip.Operador)
      return "La Carta Porte no corresponde al operador " + std::string(trip.NomOperador.Clip()) + " . . . ";
  } else {
    // TakeWaybill copies the trailers from CPOR next, so the cleared buffer gives 0 for both
    // instead of leftovers from an earlier read.
    Access::KVL02830->ClearBuffer();
  }
  // The copy makes sure that the amounts TakeWaybill reads from MDOC belong to this document,
  // whatever the holder search leaves in the buffer. It is put back only when the waybill is
  // accepted, since a refusal reads nothing more from it.
  const KVL02800 document = MDOC;
  if (const auto holder = trips::WaybillHolder(DVIA.KVL03923.View(), DVIA.KVL03924, DVIA.KVL03921.View(), DVIA.KVL03922))
    return trips::WaybillHeldNotice(*holder);
  MDOC = document;
  return {};
}

// Validates the line's waybill: a refusal is shown, the folio cleared and
// focused; otherwise the line takes the waybill's trailer, freight and fee.
bool TakeWaybill(FormManager& form) {
  // Called from the search button, from the folio field and again on completing. On a loaded trip
  // that last call derives trailer, freight and fee afresh, so they replace values typed over
  // them.
  ui::Window& w = *form.Win;
  const std::string refusal = Refusal();
  if (!refusal.empty()) {
    ui::MESSAGE(refusal, kCaption, ui::MessageIcon::Asterisk, ui::button::Ok);
    // With the folio at 0, completing stops at that field until another waybill is given. The
    // trailer, freight and fee keep their earlier values.
    DVIA.KVL03924 = 0;
    w.Display();
    w.Select(FormEntry(kFolio));
    return false;
  }
  DVIA.KVL03925 = CPOR.KVL02839;
  values.trailerTwo = CPOR.KVL02840;
  // In pesos, as the trip form writes it.
  DVIA.KVL03927 = traffic::WaybillFreight(Number(MDOC.KVL02821), Number(MDOC.KVL02812));
  // Needs the freight set just above, because the percentage share is taken from it when the route
  // has no fee.
  DVIA.KVL03928 = LineFee(values.routeFee, DVIA.KVL03927, values.percentage);
  ShowTrailerTwo(w);
  return true;
}

// As the form opens, in every mode: the line names the context's trip; the
// route's fee and the commission percentage are read; the waybill fields
// follow the trip type.
void Open(FormManager& form) {
  ui::Window& w = *form.Win;
  const traffic::TripContext& trip = traffic::Mod();
  DVIA.KVL03921 = trip.Oficina;
  DVIA.KVL03922 = trip.Viaje;
  // A route or settings row that cannot be read leaves these at zero; with no route fee, LineFee
  // then falls back to the percentage.
  values.routeFee = Decimal<11, 2>();
  values.percentage = Decimal<5, 2>();
  values.trailerTwo = 0;
  FileManager& routes = *Access::KVL03400;
  routes.ClearBuffer();
  RUTA.KVL03401 = trip.Ruta;
  // An empty trip and any other trip have separate fees on the same route record, so the trip type
  // must be in the context before the form opens.
  if (routes.TryFetch(KVL03400::PKID_RUTA) == Level::Benign) values.routeFee = EmptyTrip() ? RUTA.KVL03410 : RUTA.KVL03411;
  FileManager& settings = *Access::KVL03000;
  settings.ClearBuffer();
  // Only the first settings row is read.
  if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) values.percentage = CTRA.KVL03004;
  // The stored trip type of the line; a new line takes the trip's, whole
  // (the context holds its first 10 characters).
  if (form.Request == Request::Insert) {
    // The context's text is the fallback when no constant starts with it. A blank one is kept out
    // of the loop because every string starts with an empty prefix, and the last constant would
    // win.
    DVIA.KVL03926 = trip.TipoViaje;
    const std::string_view held = text::Clip(trip.TipoViaje.View());
    for (const char* type : {trips::kLoaded, trips::kEmpty, trips::kToDocument})
      if (!held.empty() && std::string_view(type).starts_with(held)) DVIA.KVL03926 = type;
  }
  // The second trailer is not stored on the line, so an existing line has to fetch it again from
  // its waybill.
  if (DVIA.KVL03924 != 0 && ReadWaybillData()) values.trailerTwo = CPOR.KVL02840;
  ShowTrailerTwo(w);
  const bool waybill = !EmptyTrip();
  for (ui::ControlId c : {FormEntry(kType), ui::ControlId(kTypes), FormEntry(kFolio), ui::ControlId(kFind)})
    w.Set(c, ui::Prop::Disable, !waybill || form.Request == Request::View);
  // The document fields are blanked in every mode, but the route's fee is offered only on insert,
  // so a change keeps the fee already stored.
  if (!waybill) {
    DVIA.KVL03923 = "";
    DVIA.KVL03924 = 0;
    w.Set(kTypes, ui::Prop::Text, std::string());
    if (form.Request == Request::Insert) DVIA.KVL03928 = values.routeFee;
  }
}

}  // namespace

// With a route fee of 850.00 the result is 850.00 whatever the freight. With a route fee of 0,
// freight 12345.67 at 8.50 percent gives 1049.38195, rounded once at the end to 1049.38.
Decimal<11, 2> LineFee(const Decimal<11, 2>& routeFee, const Decimal<11, 2>& freight, const Decimal<5, 2>& percentage) {
  if (!Number(routeFee).IsZero()) return routeFee;
  return traffic::RoundMoney(Number(freight) * Number(percentage) / Number(100));
}

// Built once and shared by later calls, so the hooks must keep per-form state in the thread-local
// values and not in the member.
const Member& DetalleDeViajes() {
  static const Member m = [] {
    Member c{Access::KVL03920, Relate::KVL03920};
    c.entity = "Detalle de Viajes";
    c.viewTitle = "View Record";
    c.reservesInsert = false;
    FormField office{"Identificador del Viaje:", KVL03920::F::KVL03921, "s4", ""};
    office.readOnly = true;
    FormField trip{"", KVL03920::F::KVL03922, "n_6", ""};
    trip.readOnly = true;
    FormField trailer{"Remolque uno:", KVL03920::F::KVL03925, "n_3", "", false, true,
                      Lookup{Access::KVL03310, KVL03310::F::KVL03311, &KVL03310::PKID_REMOLQUE, "BrowseKVL03310", "Busca Remolque",
                             {Access::KVL03310, KVL03310::F::KVL03312}, "s20", false, WhenCancelled::Clear}};
    // The order must match the field enum from kOffice to kFee: FormEntry and the react hook
    // address fields by these positions.
    c.form = {office,
              trip,
              {"Carta Porte:", KVL03920::F::KVL03923, "s4", ""},
              {"", KVL03920::F::KVL03924, "n_6b", ""},
              trailer,
              {"Importe del Flete:", KVL03920::F::KVL03927, "n-14.2", ""},
              {"Cuota por viaje:", KVL03920::F::KVL03928, "n-14.2", ""}};
    c.formPart.declare = [](ui::WindowModel& model) {
      model.controls.push_back(d::DropList(kTypes, "?TiposCartaPorte", WaybillTypes()));
      model.controls.push_back(d::Button(kFind, "Busca Carta Porte"));
      model.controls.push_back(d::Prompt(kTrailerTwoPrompt, "Remolque dos:"));
      model.controls.push_back(d::Named(d::String(kTrailerTwo, "", "LOC:REMDOS", "@n_3b"), "?RemolqueDos"));
      model.controls.push_back(d::Named(d::String(kTrailerTwoName, "", "LOC:TXTREMDOS", "@s20"), "?TxtRemolqueDos"));
    };
    // The thread-local is named inside the hook, so the controls bind to the values of the thread
    // that runs it.
    c.formPart.attach = [](FormManager&, ui::Window& window) -> std::shared_ptr<void> {
      window.Use(kTrailerTwo, ui::Bind(values.trailerTwo));
      window.Use(kTrailerTwoName, ui::Bind(values.trailerTwoName));
      return nullptr;
    };
    c.formPart.disabledInView = {kTypes, kFind};
    c.formPart.accepted = [](FormManager& form) {
      ui::Window& w = *form.Win;
      // Choosing a type only sets it on the line; the waybill is not checked until a folio is
      // accepted or the form completes.
      if (form.Field() == kTypes) {
        DVIA.KVL03923 = w.Value(kTypes);
        w.Display();
        return true;
      }
      if (form.Field() == kFind) {
        w.Update();
        GLOBALREQUEST = Request::Select;
        SeleccionaCartaPorte();
        // The picker answers through the trip context. Without a completed response the line keeps
        // its document; a refused choice has its folio cleared by TakeWaybill, so the result is
        // not needed here.
        if (GLOBALRESPONSE == Response::Completed) {
          DVIA.KVL03923 = traffic::Mod().TipoDocto;
          DVIA.KVL03924 = traffic::Mod().FolioDocto;
          TakeWaybill(form);
        }
        w.Display();
        return true;
      }
      return false;
    };
    c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
      // A call without a field is the form opening.
      if (!field) {
        Open(form);
        return;
      }
      if (*field == kFolio && LoadedTrip() && DVIA.KVL03924 != 0) TakeWaybill(form);
      if (*field == kTrailerOne && DVIA.KVL03925 == 0) form.Win->Display();
    };
    // A blank type or a zero folio moves the focus to that field and stops the completion.
    c.formPart.completing = [](FormManager& form) {
      if (EmptyTrip()) return true;
      if (text::Clip(DVIA.KVL03923.View()).empty()) {
        form.Win->Select(FormEntry(kType));
        return false;
      }
      if (DVIA.KVL03924 == 0) {
        form.Win->Select(FormEntry(kFolio));
        return false;
      }
      return !LoadedTrip() || TakeWaybill(form);
    };
    return c;
  }();
  return m;
}

// The table guard is declared before UpdateCatalog and lasts until it returns, because the hooks
// read these tables throughout the form.
void UpdateKVL03920() {
  // What the form reads while it is open; the line's own table is the caller's.
  OpenTables tables({Access::KVL02100, Access::KVL03000, Access::KVL03990, Access::KVL03400, Access::KVL02800,
                     Access::KVL02830, Access::KVL03310, Access::KVL13910});
  UpdateCatalog(DetalleDeViajes());
}

namespace {
const ui::ProcedureRegistration registration("UpdateKVL03920", UpdateKVL03920);
}  // namespace

}  // namespace kvl
