// The pickers through which a settlement form includes single rows of its
// driver: a terminated, not cancelled trip report, or a movement, fuel note
// or advance without trip, that no settlement holds. Choosing a row stamps
// it with the settlement's folio at once, in a transaction of its own, over
// the row read again under its lock: a row dated outside the period is
// refused without a word, one another station took meanwhile is refused
// with a notice, and a failed write is told; in each case the picker stays
// open. The driver, folio and period come from the thread's picker values.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "data/frame/globals.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "traffic/settlements/inclusion.h"
#include "traffic/trips/trip_joins.h"
#include "traffic/trips/trip_states.h"

namespace kvl::settlements {

using namespace catalog;

namespace {

namespace d = ui::declare;

// The second id follows from the first, so the prompt is 160 and the driver's name 161; both
// controls are added by DriverAbove.
enum : ui::ControlId { kDriverPromptControl = 160, kDriverNameControl };

// What choosing a row came to.
enum class Stamp { Done, Refused, Failed };

// Inside this unnamed namespace the plain name Taken means this function and hides the struct
// Taken of inclusion.h. The folio passed is the one found on the row, so the notice names the
// settlement that holds it.
std::string Taken(const char* what, ULONG folio) {
  // The ending agrees with the article that opens `what`: "El viaje" starts with E and gives
  // "incluido", "La nota" gives "incluida". A new caller must therefore begin its text with "El"
  // or "La" in this spelling.
  return std::string(what) + " ya esta incluid" + (what[0] == 'E' ? "o" : "a") + " en la liquidación " +
         Format(folio, Picture::Of("n_6")) + " . . . ";
}

// The offered rows: the driver's (field = the thread's driver), free, and
// of the further conditions; held in the statement, as equalities of
// numbers, plus a check of each row read.
struct Offer {
  // The two columns every offer compares: `driver` with the thread's driver, `settlement` with 0,
  // so a row that already carries a folio is not listed.
  FieldRef driver, settlement;
  // For trip reports this is KVL03926 = 0; for the other three pickers it is the trip number = 0.
  std::vector<std::pair<FieldRef, std::int64_t>> equal;  // further numbers as they must be
  // For what an equality of numbers cannot express, such as a blank office or a computed trip
  // state. It reads the table's global buffer, so it is meaningful just while that buffer holds
  // the row being tested.
  std::function<bool()> row{};                           // checked on each row read
};

using Ranges = std::function<void(ViewManager&, const ListWindow&)>;
// Turns an offer into the callback that a tab runs on its view. The offer is captured by value,
// here and in the inner filter, because the pickers keep these callbacks in static objects that
// outlive the local Offer they were made from.
Ranges OfferedBy(Offer offer) {
  return [offer](ViewManager& view, const ListWindow&) {
    view.SetFilter("Ofrecidos", std::make_shared<SqlFilter>([offer](const ViewColumns& columns, SqlCondition& out) {
                     const auto equals = [&](const FieldRef& f, std::int64_t value) {
                       // Adds one condition to the statement, with its value passed apart as a
                       // parameter. For a movement the three calls build "a = ? AND b = ? AND c =
                       // ?", a, b and c being the column names, with the values driver, 0, 0. The
                       // order of sql and values must stay the same.
                       const std::optional<std::string> column = columns.Column(f);
                       // A field without a column in this view cannot be compared in the
                       // statement; false travels up through the filter, so a half-built condition
                       // is not reported as complete.
                       if (!column) return false;
                       out.sql += (out.sql.empty() ? "" : " AND ") + *column + " = ?";
                       out.values.emplace_back(value);
                       return true;
                     };
                     // The driver is read from the picker values when the condition is built, not
                     // when the picker is defined. That lets one shared picker definition serve
                     // settlements of different drivers on different threads.
                     if (!equals(offer.driver, ModValues().Operador) || !equals(offer.settlement, 0)) return false;
                     for (const auto& [field, value] : offer.equal)
                       if (!equals(field, value)) return false;
                     return true;
                   }));
    // The row check goes in under a name of its own, beside the SQL condition. Despite that name,
    // for trip reports it tests that the trip is terminated. The guard is needed because an empty
    // std::function cannot be called.
    if (offer.row) view.SetFilter("SinViaje", offer.row);
  };
}

// The row of the buffers stamped with the thread's folio in a transaction
// of its own: re-read under its lock, taken only while free or this
// folio's; inPeriod (none: no period check) is asked of the row as read
// again. A refusal for the period says nothing.
Stamp StampRow(FileManager& f, ULONG& stamp, const char* what, const char* failure,
               const std::function<bool()>& inPeriod, const std::function<void()>& before = {}) {
  // Copied once, so the folio that the row is compared with and the folio written to it are the
  // same value.
  const PickerValues v = ModValues();
  // First look at the row as the list loaded it: a date outside the period ends here, before any
  // transaction is opened or row locked.
  if (inPeriod && !inPeriod()) return Stamp::Refused;
  // Taken while the buffer still holds the chosen row; the re-read inside the transaction finds
  // the row again by this position.
  const std::int64_t at = f.Position();
  // The transaction covers the picker's own table alone. A `before` callback that wrote to another
  // table would be outside it.
  Transaction t({&f});
  if (!t.Begun()) return Stamp::Failed;
  // Rolls back first and shows the notice after, so the transaction is not kept open while the
  // user reads. It answers Failed even for a row taken by another settlement; Selecting treats
  // Failed and Refused alike, as anything but Done.
  const auto refuse = [&](const std::string& text) {
    t.Rollback();
    ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation);
    return Stamp::Failed;
  };
  if (f.TryReget(at) != Level::Benign || !f.File().lockCurrent())
    return refuse(std::string(failure) + "|" + kNothingChanged);
  // `stamp` refers to the field in the table's buffer, so after the re-read it holds the current
  // folio, not the listed one. For settlement 120, a row with 0 or 120 goes on, while one with 87
  // is refused with a notice naming 87. Passing the folio by value would compare the stale one.
  if (stamp != 0 && stamp != v.Liquidacion) return refuse(Taken(what, stamp));
  // The same question again, now about the row as re-read: its date may have been changed since
  // the list was filled, and the first answer was about the old one.
  if (inPeriod && !inPeriod()) {
    t.Rollback();
    return Stamp::Refused;
  }
  // Runs after the last check and before the update, so whatever it changes in the buffer is built
  // from the re-read row and saved in the same write as the folio.
  if (before) before();
  stamp = v.Liquidacion;
  if (f.TryUpdate() != Level::Benign) return refuse(std::string(failure) + "|" + kNothingChanged);
  // Done is given only once the commit has succeeded; otherwise the picker would answer 1 for a
  // stamp that was not kept.
  return t.Commit() == Level::Benign ? Stamp::Done : Stamp::Failed;
}

// Both ends count: for a period from 100 to 106, days 100 and 106 pass and 107 does not. If the
// end lies before the start, no day passes.
bool Within(ULONG day) {
  const PickerValues& v = ModValues();
  return day >= v.FechaIni && day <= v.FechaFin;
}

// "&Selecciona", a double click or Enter on a row: the row is stamped
// before the list answers 1; refused or failed, the focus goes back to
// "&Selecciona" and the window stays.
std::function<bool(ListWindow&, const ui::Event&)> Selecting(std::function<Stamp()> stamp) {
  // Answering true ends the event here; answering false leaves it to the list's own handling.
  // Events that are not a choice of a row therefore fall through with false.
  return [stamp](ListWindow& w, const ui::Event& e) {
    if (e.kind != ui::EventKind::Accepted || !w.list.SelectMode()) return false;
    const bool onList = e.control == kListControl && (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter);
    if (e.control != kSelectControl && !onList) return false;
    // The selection is moved to the row the event carries before anything is read, so the row
    // stamped is the one clicked and not the one selected earlier.
    if (onList && e.hasValue) w.list.SetSelection(static_cast<int>(e.value));
    // FetchRow loads the chosen row into the global buffers that StampRow works on, so it must
    // come before stamp(). With an empty list, no selection (rows count from 1) or a failed read,
    // the event is swallowed and nothing is stamped.
    if (w.list.Rows().empty() || w.list.Selection() < 1 || !w.list.FetchRow(false)) return true;
    if (stamp() == Stamp::Done) return false;  // the list takes the row and answers 1
    w.window.Select(kSelectControl);
    return true;
  };
}

// The settlement's driver, by the thread's picker values ("" when missing).
std::string DriverName() {
  FileManager& drivers = *Access::KVL03600;
  drivers.Open();
  // The buffer is cleared before the key is set; the other way round the clear would wipe the
  // driver's number and the fetch would look for the wrong key.
  drivers.ClearBuffer();
  TOPE.KVL03601 = ModValues().Operador;
  const bool found = drivers.TryFetch(KVL03600::PKID_OPERADOR) == Level::Benign;
  drivers.Close();
  return found ? std::string(TOPE.KVL03402.Clip()) : std::string();
}

// The prompt "Operador:" and the settlement's driver, above the tabs.
void DriverAbove(ui::WindowModel& model) {
  // DriverName is called inside this callback, not when the picker is defined, so the name belongs
  // to the driver of the picker values at that moment.
  model.controls.insert(model.controls.begin(),
                        {d::Prompt(kDriverPromptControl, "Operador:"),
                         d::Named(d::String(kDriverNameControl, DriverName()), "?NombreOperador")});
}

// A picker's common values.
Member Picker(AccessRef table, RelateRef relate, std::string title, std::string procedure) {
  Member c{table, relate};
  c.title = std::move(title);
  c.listProcedure = std::move(procedure);
  // From here on, the settings of a list that just chooses rows. AnticiposPorLiquidar sets several
  // of them back after calling Picker, so a change here may not reach that picker.
  c.selectOnly = true;
  c.asksPermission = false;
  c.holdsRow = false;
  c.popupMenu = false;
  c.canInsert = c.canChange = c.canDelete = false;
  c.addControls = DriverAbove;
  return c;
}

// Puts neighbouring columns under a common heading, such as "Informe" over "Oficina" and "Folio";
// the column is taken by value and handed back, so calls fit inside a column list.
ListColumn Grouped(ListColumn c, std::string group) {
  c.group = std::move(group);
  return c;
}

// A tab held to the row chosen with its button.
ChosenRow HeldTo(std::string button, std::string tip, std::string picker, FieldRef description,
                 std::vector<std::pair<storage::FieldName, FieldRef>> links) {
  // Each link pairs a field of the picker's table with the field of the catalog row that supplies
  // its value. The supplier tabs pass two, number and key; the others need one.
  ChosenRow r{std::move(button), std::move(picker), description, std::move(links), ""};
  r.tip = std::move(tip);
  r.inTitle = false;
  return r;
}

// The supplier shown by number or by key, as the supplier settings say.
void SupplierKeyShown(ListWindow& w, const ui::Event& e, std::size_t numberColumn) {
  // Done once, as the window opens. The key column must stand directly after the number column,
  // since its place is computed as numberColumn + 1: for 2 the pair is columns 2 and 3, counted
  // from 0.
  if (e.kind == ui::EventKind::OpenWindow)
    ShowKeyPart(w, NumericKeys(Access::KVL06000, KVL06000::F::KVL06001),
                KeyParts{.numberColumn = numberColumn,
                         .keyColumn = numberColumn + 1,
                         .numberWidth = 30,
                         .keyWidth = 30,
                         .tabs = false});
}

// These references are defined ahead of the Registration objects at the end. Objects of one source
// file are initialised in the order they are written, so a picker built through a registration
// finds them ready.
const FieldRef kSettlementEnd{Access::KVL03900, KVL03900::F::KVL03912};
const FieldRef kDriverName{Access::KVL03600, KVL03600::F::KVL03402};
const FieldRef kUnitNumber{Access::KVL03210, KVL03210::F::KVL03212};
const FieldRef kUnitId{Access::KVL03210, KVL03210::F::KVL03211};
const FieldRef kSupplierName{Access::KVL00400, KVL00400::F::KVL00402};
const FieldRef kSupplierNumber{Access::KVL00400, KVL00400::F::KVL00401};
const FieldRef kSupplierKey{Access::KVL00400, KVL00400::F::KVL00401A};
const FieldRef kRouteName{Access::KVL03400, KVL03400::F::KVL03402};

}  // namespace

// --- Trip reports -------------------------------------------------------------------
const Member& ViajesPorLiquidar() {
  // Built on the first call and shared by all threads from then on. Nothing of the current
  // settlement may be stored in it; driver, folio and period are read inside the callbacks, each
  // time they run.
  static const Member m = [] {
    Member c = Picker(Access::KVL03910, Relate::KVL03910, "Selecciona Informe de Viaje", "SeleccionaViaje");
    c.joins = traffic::TripJoins();
    const traffic::TripJoinedFields& j = traffic::TripJoined();
    using ui::Align;
    using F = KVL03910::F;
    c.columns = {Grouped({"Oficina", 24, Align::Left, "s4", F::KVL03911}, "Informe"),
                 Grouped({"Folio", 30, Align::Right, "n_6", F::KVL03912}, "Informe"),
                 {"Tipo de Viaje", 60, Align::Left, "s20", F::KVL03913},
                 {"{Operador}", 0, Align::Left, "s60", j.driverName},
                 {"{Unidad}", 44, Align::Left, "s10", j.unitNumber},
                 {"Ruta", 120, Align::Left, "s30", j.routeName},
                 {"Nombre", 0, Align::Left, "s40", j.officeName},
                 {"F.Salida", 44, Align::Right, "d06b", F::KVL03915},
                 {"F.Llegada", 44, Align::Right, "d06b", F::KVL03916},
                 {"Colaborador", 0, Align::Right, "n_3", F::KVL03917},
                 {"Colaborador", 120, Align::Left, "s30", j.collaboratorName},
                 {"Unidad", 0, Align::Right, "n_6", F::KVL03918},
                 {"Ruta", 0, Align::Right, "n_3", F::KVL03919},
                 {"F.Oper.", 44, Align::Right, "d06b", F::KVL03914},
                 {"Referencia", 0, Align::Left, "s50", F::KVL03934}};
    // Unlike TakesTrip, this offer has no condition on the departure date, so a trip outside the
    // period can still be chosen by hand. The terminated state is worked out from the TVIA buffer,
    // hence the row check.
    const auto offered = OfferedBy(
        {{Access::KVL03910, F::KVL03925}, {Access::KVL03910, F::KVL03924}, {{{Access::KVL03910, F::KVL03926}, 0}}, [] {
           return traffic::StatesOf(TVIA, 0).terminated;
         }});
    // Saves repeating the filter and the locator for the tabs that are held to a chosen catalog
    // row; the first tab has no such row and is written out.
    const auto tab = [offered](std::string caption, const storage::KeyDesc* key, ChosenRow row) {
      return SortTab{std::move(caption), key, "", "", LocatorKind::Step, offered, std::move(row)};
    };
    // Each tab carries the same `offered` filter. A tab added without it would list rows of other
    // drivers or rows already settled.
    c.tabs = {
        {"&1) Por Viaje", &KVL03910::AKFECHAVIAJE, "", "d06b", LocatorKind::Step, offered},
        tab("&2) Por Oficina", &KVL03910::FKID_OFICINA,
            traffic::ShownBeside("Selecciona Oficina", "Busca Oficina", "BrowseKVL03810", j.officeName)),
        tab("&3) Por Colaborador", &KVL03910::FKID_COLABORADOR,
            traffic::ShownBeside("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", j.collaboratorName)),
        tab("&4) Por Ruta", &KVL03910::FKID_RUTA,
            traffic::ShownBeside("Selecciona Ruta", "Busca Ruta", "BrowseKVL03400", j.routeName)),
        tab("&5) Por {Unidad}", &KVL03910::FKID_UNIDAD,
            traffic::ShownBeside("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", j.unitNumber))};
    // Only the trip report is stamped here. Its movements, fuel notes and advances get the folio
    // from MarcaViajes, which looks for the trips that carry it.
    c.takeEvent = Selecting([] {
      // No period check: the trip's reference is rebuilt as it is stamped.
      return StampRow(*Access::KVL03910, TVIA.KVL03924, "El viaje", kTripsFailed, {},
                      [] { TVIA.KVL03934 = TripReference(TVIA.KVL03911.Clip(), TVIA.KVL03912); });
    });
    return c;
  }();
  return m;
}

// --- Trip movements without trip -------------------------------------------------------
const Member& MovimientosPorLiquidar() {
  static const Member m = [] {
    Member c = Picker(Access::KVL03930, Relate::KVL03930, "Selecciona Movimientos de Viajes", "SeleccionaKVL03930");
    using F = KVL03930::F;
    const FieldRef conceptName{Access::KVL03800, KVL03800::F::KVL03802},
        conceptId{Access::KVL03800, KVL03800::F::KVL03801};
    // The route belongs to the trip report, not to the movement: the last join starts from
    // KVL03910 and relies on the join to that table just above it.
    c.joins = {Related(Access::KVL03900, KVL03930::FKID_LIQUIDACION),
               Related(Access::KVL03600, KVL03930::FKID_OPERADOR),
               Related(Access::KVL03210, KVL03930::FKID_UNIDAD),
               Related(Access::KVL00400, KVL03930::FKID_PROVEEDOR),
               Related(Access::KVL03800, KVL03930::FKID_CONCEPTO),
               Related(Access::KVL03910, KVL03930::FKID_VIAJE),
               Related(Access::KVL03400, KVL03910::FKID_RUTA, Access::KVL03910)};
    using ui::Align;
    // The supplier's number and key must stay at places 2 and 3, counted from 0, because
    // SupplierKeyShown is called with 2 below. A column inserted before them means changing that
    // argument.
    c.columns = {Grouped({"Serie", 20, Align::Left, "s4", F::KVL03936}, "Nota"),
                 Grouped({"Folio", 30, Align::Right, "n_6b", F::KVL03937}, "Nota"),
                 {"Provee", 30, Align::Right, "n_6b", F::KVL03935},
                 {"Provee", 30, Align::Left, "s6", F::KVL03935A},
                 {"Razón Social", 160, Align::Left, "s50", kSupplierName},
                 Grouped({"Oficina", 20, Align::Left, "s4", F::KVL03931}, "Viaje"),
                 Grouped({"Folio", 28, Align::Right, "n_6b", F::KVL03932}, "Viaje"),
                 {"F.Oper.", 44, Align::Right, "d06b", F::KVL03940},
                 {"Id Concepto", 0, Align::Right, "n_3", conceptId},
                 {"Concepto", 100, Align::Left, "s30", conceptName},
                 {"TOTAL", 56, Align::Right, "n-14.2", F::KVL03944},
                 {"{Operador}", 120, Align::Left, "s60", kDriverName},
                 {"Ruta", 80, Align::Left, "s30", kRouteName},
                 {"{Unidad}", 40, Align::Left, "s10", kUnitNumber},
                 {"F. de Captura", 44, Align::Right, "d06b", F::KVL03933},
                 {"Liquidación", 40, Align::Right, "n_6", F::KVL03945},
                 {"Fecha de Terminación", 0, Align::Right, "d06", kSettlementEnd}};
    // Without trip means number 0 and a blank office. The number is compared in the statement, the
    // office on each row read: a row with number 0 but an office filled in is fetched and then
    // dropped.
    const auto offered = OfferedBy(
        {{Access::KVL03930, F::KVL03942}, {Access::KVL03930, F::KVL03945}, {{{Access::KVL03930, F::KVL03932}, 0}}, [] {
           return MVIA.KVL03931.Blank();
         }});
    c.tabs = {
        {"&1) Por Nota", &KVL03930::AKNOTA, "", "s4", LocatorKind::Incremental, offered},
        {"&2) Por Proveedor", &KVL03930::FKID_PROVEEDOR, "", "s6", LocatorKind::Step, offered,
         HeldTo("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", kSupplierName,
                {{F::KVL03935, kSupplierNumber}, {F::KVL03935A, kSupplierKey}})},
        {"&3) Por Fecha", &KVL03930::AKFOPERACION, "", "d06b", LocatorKind::Step, offered},
        {"&4) Por Concepto", &KVL03930::FKID_CONCEPTO, "", "n_3", LocatorKind::Step, offered,
         HeldTo("Selecciona Concepto", "Busca Concepto", "BrowseKVL03800", conceptName, {{F::KVL03934, conceptId}})},
        {"&5) Por {Unidad}", &KVL03930::FKID_UNIDAD, "", "n_6", LocatorKind::Step, offered,
         HeldTo("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", kUnitNumber, {{F::KVL03941, kUnitId}})}};
    // Within is wrapped in a lambda so that MVIA.KVL03940 is read at each call; StampRow asks
    // twice, and the second time the buffer holds the re-read date. A value computed beforehand
    // would miss a change.
    c.takeEvent = Selecting([] {
      return StampRow(*Access::KVL03930, MVIA.KVL03945, "La nota", kMovementsFailed,
                      [] { return Within(MVIA.KVL03940); });
    });
    c.afterEvent = [](ListWindow& w, const ui::Event& e) { SupplierKeyShown(w, e, 2); };
    return c;
  }();
  return m;
}

// --- Fuel notes without trip ----------------------------------------------------------
const Member& NotasPorLiquidar() {
  static const Member m = [] {
    Member c = Picker(Access::KVL03940, Relate::KVL03940, "Selecciona Notas de Combustible", "SeleccionaKVL03940");
    using F = KVL03940::F;
    const FieldRef fuel{Access::KVL03820, KVL03820::F::KVL03822}, fuelId{Access::KVL03820, KVL03820::F::KVL03821};
    // As with the movements, the route is reached through the trip report, so its join depends on
    // the one to KVL03910.
    c.joins = {Related(Access::KVL03900, KVL03940::FKID_LIQUIDACION),
               Related(Access::KVL03600, KVL03940::FKID_OPERADOR),
               Related(Access::KVL03210, KVL03940::FKID_UNIDAD),
               Related(Access::KVL00400, KVL03940::FKID_PROVEEDOR),
               Related(Access::KVL03820, KVL03940::FKID_COMBUSTIBLE),
               Related(Access::KVL03910, KVL03940::FKID_VIAJE),
               Related(Access::KVL03400, KVL03910::FKID_RUTA, Access::KVL03910)};
    using ui::Align;
    c.columns = {Grouped({"Serie", 20, Align::Left, "s4", F::KVL03953}, "Nota"),
                 Grouped({"Folio", 30, Align::Right, "n_6b", F::KVL03954}, "Nota"),
                 {"Provee.", 30, Align::Right, "n_6b", F::KVL03951},
                 {"Provee.", 30, Align::Left, "s6", F::KVL03952},
                 {"Razón Social", 140, Align::Left, "s50", kSupplierName},
                 Grouped({"Oficina", 20, Align::Left, "s4", F::KVL03941}, "Informe"),
                 Grouped({"Folio", 28, Align::Right, "n_6b", F::KVL03942}, "Informe"),
                 {"F.Oper.", 44, Align::Right, "d06b", F::KVL03955},
                 {"Tipo de Combustible", 70, Align::Left, "s30", fuel},
                 {"Litros", 44, Align::Right, "n-12.3", F::KVL03945},
                 {"Precio", 44, Align::Right, "n-12.5", F::KVL03946},
                 {"T O T A L", 56, Align::Right, "n-14.2", F::KVL03959},
                 {"Kilometraje", 44, Align::Right, "n_9", F::KVL03948},
                 {"F. Captura", 44, Align::Right, "d06b", F::KVL03943},
                 {"Id Unidad", 0, Align::Right, "n_6", F::KVL03956},
                 {"{Unidad}", 40, Align::Left, "s10", kUnitNumber},
                 {"Id Operador", 0, Align::Right, "n_3", F::KVL03957},
                 {"Ruta", 80, Align::Left, "s30", kRouteName},
                 {"{Operador}", 120, Align::Left, "s60", kDriverName},
                 {"Liquidación", 40, Align::Right, "n_6", F::KVL03960},
                 {"F.Terminación", 44, Align::Right, "d06", kSettlementEnd}};
    // The same rule as for movements, on this table's fields: the driver's, folio 0, trip number
    // 0, and a blank office checked on each row.
    const auto offered = OfferedBy(
        {{Access::KVL03940, F::KVL03957}, {Access::KVL03940, F::KVL03960}, {{{Access::KVL03940, F::KVL03942}, 0}}, [] {
           return CVIA.KVL03941.Blank();
         }});
    c.tabs = {
        {"1) Por Nota", &KVL03940::PKNOTA, "", "n_6b", LocatorKind::Step, offered},
        {"&2) Por Proveedor", &KVL03940::FKID_PROVEEDOR, "", "s6", LocatorKind::Step, offered,
         HeldTo("Selecciona Proveedor", "Busca Proveedor", "BrowseKVL00400", kSupplierName,
                {{F::KVL03951, kSupplierNumber}, {F::KVL03952, kSupplierKey}})},
        {"&3) Por Fecha", &KVL03940::AKFOPERACION, "", "d06b", LocatorKind::Step, offered},
        {"&4) Por Tipo de Combustible", &KVL03940::FKID_COMBUSTIBLE, "", "n_3", LocatorKind::Step, offered,
         HeldTo("Selecciona Tipo de Combustible", "Busca Tipo de Combustible", "BrowseKVL03820", fuel,
                {{F::KVL03944, fuelId}})},
        {"&5) Por {Unidad}", &KVL03940::FKID_UNIDAD, "", "n_6", LocatorKind::Step, offered,
         HeldTo("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", kUnitNumber, {{F::KVL03956, kUnitId}})}};
    // The period is judged by KVL03955, the date shown as "F.Oper.", not by the capture date in
    // KVL03943.
    c.takeEvent = Selecting([] {
      return StampRow(*Access::KVL03940, CVIA.KVL03960, "La nota de combustible", kFuelFailed,
                      [] { return Within(CVIA.KVL03955); });
    });
    // Place 2 is the supplier's number in this list too, with the key right after it.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) { SupplierKeyShown(w, e, 2); };
    return c;
  }();
  return m;
}

// --- Advances without trip ------------------------------------------------------------
const Member& AnticiposPorLiquidar() {
  static const Member m = [] {
    Member c = Picker(Access::KVL03950, Relate::KVL03950, "Selecciona Anticipos", "SeleccionaKVL03950");
    // The advance form, on the picker's thread.
    c.formProcedure = "UpdateKVL03950";
    // These lines undo part of what Picker set, so they must come after that call. This is the one
    // picker of the four from which rows can also be added, changed and deleted.
    c.selectOnly = false;
    c.canReport = false;
    c.canInsert = c.canChange = c.canDelete = true;
    using F = KVL03950::F;
    c.joins = {Related(Access::KVL03900, KVL03950::FKID_LIQUIDACION),
               Related(Access::KVL03600, KVL03950::FKID_OPERADOR), Related(Access::KVL03210, KVL03950::FKID_UNIDAD)};
    using ui::Align;
    c.columns = {{"Anticipo", 36, Align::Right, "n_6", F::KVL03951},
                 Grouped({"Oficina", 20, Align::Left, "s4", F::KVL03952}, "Informe"),
                 Grouped({"Folio", 28, Align::Right, "n_6b", F::KVL03953}, "Informe"),
                 {"F.Oper.", 44, Align::Right, "d06b", F::KVL03955},
                 {"{Operador}", 0, Align::Right, "n_3", F::KVL03956},
                 {"{Operador}", 150, Align::Left, "s60", kDriverName},
                 {"{Unidad}", 0, Align::Right, "n_6", F::KVL03957},
                 {"{Unidad}", 44, Align::Left, "s10", kUnitNumber},
                 {"Importe", 56, Align::Right, "n-14.2", F::KVL03958},
                 {"Liquidación", 40, Align::Right, "n_6", F::KVL03960},
                 {"F.Terminación", 44, Align::Right, "d06", kSettlementEnd}};
    // An advance added from this list shows up in it only if it meets these conditions: the
    // settlement's driver, no folio and no trip.
    const auto offered = OfferedBy(
        {{Access::KVL03950, F::KVL03956}, {Access::KVL03950, F::KVL03960}, {{{Access::KVL03950, F::KVL03953}, 0}}, [] {
           return TANT.KVL03952.Blank();
         }});
    c.tabs = {
        {"&1) Por Anticipo", &KVL03950::PKID_ANTICIPO, "Anticipo:", "n_6", LocatorKind::Incremental, offered},
        {"&2) Por Fecha de Operación", &KVL03950::AKFOPER, "", "d06b", LocatorKind::Step, offered},
        {"&3) Por {Unidad}", &KVL03950::FKID_UNIDAD, "", "n_6", LocatorKind::Step, offered,
         HeldTo("Selecciona {Unidad}", "Busca {Unidad}", "BrowseKVL03210", kUnitNumber, {{F::KVL03957, kUnitId}})}};
    // An advance deleted or stamped elsewhere while the list is open is caught by the re-read in
    // StampRow, so the choice never rests on the listed values alone.
    c.takeEvent = Selecting([] {
      return StampRow(*Access::KVL03950, TANT.KVL03960, "El anticipo", kAdvancesFailed,
                      [] { return Within(TANT.KVL03955); });
    });
    c.entity = "Anticipo";
    return c;
  }();
  return m;
}

void SeleccionaViaje() { BrowseCatalog(ViajesPorLiquidar()); }
void SeleccionaKVL03930() { BrowseCatalog(MovimientosPorLiquidar()); }
void SeleccionaKVL03940() { BrowseCatalog(NotasPorLiquidar()); }
void SeleccionaKVL03950() { BrowseCatalog(AnticiposPorLiquidar()); }

namespace {
// Each name registered here is the same text its picker passes to Picker as listProcedure; when
// one is renamed, the other must follow.
const Registration trips(ViajesPorLiquidar, {{"SeleccionaViaje", SeleccionaViaje}});
const Registration movements(MovimientosPorLiquidar, {{"SeleccionaKVL03930", SeleccionaKVL03930}});
const Registration notes(NotasPorLiquidar, {{"SeleccionaKVL03940", SeleccionaKVL03940}});
const Registration advances(AnticiposPorLiquidar, {{"SeleccionaKVL03950", SeleccionaKVL03950}});
}  // namespace

}  // namespace kvl::settlements
