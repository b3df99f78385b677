// The loading and unloading schedule of a waybill: its "Carga" and "Descarga"
// local movements, the arrival dates on the document and, for the waybill
// lists' dialog, the departure and arrival of its trip report, the trip's
// lines for this waybill and the waybill's stamp.
//
// - Order checks: a date or time later than the next step's stops the save
//   and names the field that gets the focus (no message).
// - A save is one transaction: a missing movement is numbered from the local
//   movement counter of the first office, read again and raised inside; a
//   new trip report takes the office's next trip number by the trip rule;
//   the trip's lines of this waybill are rewritten in place. Any failure
//   leaves every table as it was.
//
// Callable without a window. Namespace kvl::schedules.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/trips/local_movements.h"
#include "tables/driver_catalogs.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::schedules {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kMovementsNotSaved = "No se pudo actualizar tabla de Movimientos Locales ...";
inline constexpr const char* kOfficesNotSaved = "No se pudo actualizar tabla de oficinas . . . ";
// The office of a new trip report (made, or its trip counter raised) not written.
inline constexpr const char* kTripOfficeNotSaved = "No se pudo actualizar tabla de oficinas ...";
inline constexpr const char* kDocumentsNotSaved = "No se pudo actualizar tabla de documentos . . . ";
inline constexpr const char* kTripsNotSaved = "No se pudo actualizar tabla de viajes ...";
using trips::kLoading;
using trips::kUnloading;

// What the waybill lists hand to the schedule dialog (the thread's values).
struct Request {
  Str<4> TDOCTO;
  ULONG FOLIO = 0;
  Str<4> TOFICINA;  // the waybill's trip report (blank, 0: free); set when one is created
  ULONG FOFICINA = 0;
};
Request& Mod();

// The values the dialog edits; arrays are 1-based (element 0 unused).
struct Schedule {
  std::array<LONG, 6> FCARGA{}, HCARGA{};  // 1 arrival, 2 entry, 3 exit, 4 appointment, 5 end
  std::array<Str<10>, 7> RCARGA{};         // references 1-5, 6 shipment folio
  Str<10> OCARGA;                          // "#D", a number of two digits at most
  std::array<LONG, 5> FDESCARGA{}, HDESCARGA{};  // 1 arrival, 2 entry, 3 exit, 4 delivery
  std::array<Str<10>, 3> RDESCARGA{};
  BYTE RECHAZO = 0;
  Str<1000> MRECHAZO;
  Decimal<11, 3> CANTIDAD, PESO;
  Str<50> LENTREGA;
  std::array<LONG, 3> FVIAJE{}, HVIAJE{};  // trip 1 departure, 2 arrival
  std::array<ULONG, 3> KVIAJE{};
  BYTE TERMINADO = 0;  // shown, not written back
};

// The fields an order check sends the focus to.
enum class OrderField {
  LoadArrivalDate, LoadEntryDate, LoadArrivalTime, LoadEntryTime, TripDepartureDate, TripDepartureTime,
  UnloadArrivalDate, UnloadEntryDate, UnloadArrivalTime, UnloadEntryTime
};
// The first check that fails, in the order "&Acepta" applies them; trip:
// the dialog has the trip group.
std::optional<OrderField> FirstOrderFault(const Schedule& s, bool trip);

// One side of a party block as the dialog shows it.
struct Party {
  Str<100> RAZON;
  Str<40> DIRECCION1, DIRECCION3, CPCDEDO;
  Str<15> RFC;
  LONG TELEFONO1 = 0;
  Str<40> PLACE;  // "Recoger en:" / "Entregar en:"
  ULONG city = 0;
  Str<30> cityText;
  bool found = false;
};
// The postal-code line: five digits, " - " when a city or state is named, city, " ", state.
std::string PostalLine(ULONG postalCode, std::string_view city, std::string_view state);
// The document's party header of the kind ("Origen", "Destino", "Cliente").
Party ReadParty(std::string_view type, ULONG folio, std::string_view kind);
// The header a who-pays text names: "Remitente" the origin's, "Destinatario"
// the destination's, any other the header of that very kind.
std::string PayerHeaderKind(std::string_view whoPays);

// What the dialog reads of one waybill.
struct Waybill {
  Str<4> type;
  ULONG folio = 0;
  bool stored = false;
  LONG FECHA = 0;
  Decimal<11, 2> FLETE;           // the document's subtotal
  Decimal<11, 2> freightInPesos;  // what the trip lines carry
  bool hasData = false;
  ULONG unit = 0, driver = 0, route = 0;
  std::array<ULONG, 3> trailers{};  // first, second, link
  Str<15> TXTUNIDAD;
  Str<12> TXTREMUNO, TXTREMDOS;
  Str<40> TXTOPERADOR;
  Decimal<5, 2> PCOM;
  Str<20> whoPays;
  // The route: its cities and fee per loaded trip.
  bool routeFound = false;
  ULONG origin = 0, destination = 0;
  Str<30> TXTORIGEN, TXTDESTINO;
  Decimal<11, 2> CUOTA;
};
// Reads the document, its waybill data, driver and route (tables open).
Waybill ReadWaybill(std::string_view type, ULONG folio);
// The waybill's movements loaded into s (the last of a kind wins).
void LoadMovements(std::string_view type, ULONG folio, Schedule& s);
// The trip report's departure, arrival and terminated flag; false when not stored.
bool LoadTrip(std::string_view office, ULONG trip, Schedule& s);

// Freight and fee of the trip lines of one waybill.
struct LineAmounts {
  Decimal<11, 2> freight, fee;
};
// The fee of a loaded line: the route's fee when set, else percentage of the freight.
Decimal<11, 2> LoadedFee(const Decimal<11, 2>& freight, const Decimal<11, 2>& routeFee, const Decimal<5, 2>& percentage);

struct SaveResult {
  bool saved = false;
  std::string failure;  // the notice when not saved
  // The trip report the waybill belongs to afterwards.
  std::string office;
  ULONG trip = 0;
  bool tripCreated = false;
};

// The tables a save touches (the caller keeps them open while it saves).
std::vector<FileManager*> SaveFiles();

// The waybill lists' save: movements, document dates, the trip report
// (updated, or created when the waybill is free and a trip value is set),
// this waybill's trip lines and stamp. One transaction.
SaveResult SaveWaybillSchedule(const Waybill& w, const Schedule& s, std::string_view tripOffice, ULONG trip);
// The trip form's save: movements and document dates of each waybill with a
// folio (the second with the first's driver and unit). One transaction.
SaveResult SaveDocumentSchedules(const Waybill& first, const Waybill* second, const Schedule& s);

// The dialogs. Variant Waybill reads Mod(); the trip form's pass their waybills.
enum class Variant { Waybill, Document, Trip };
void RunScheduleDialog(Variant variant, std::string_view type, ULONG folio, std::string_view type2 = "",
                       ULONG folio2 = 0);

}  // namespace kvl::schedules

namespace kvl {
// "Parametros de Horarios" for the waybill the thread's schedules::Mod() names.
void ParametrosHorarios();
}  // namespace kvl
