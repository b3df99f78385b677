// What a driver settlement takes into itself: its folio written into the
// driver's trip reports (TVIA:KVL03924), trip movements (MVIA:KVL03945),
// fuel notes (CVIA:KVL03960) and advances (TANT:KVL03960), 0 meaning free;
// the pending loan instalments it applies; and the settlement form's lists
// of the rows that carry its folio, with the four detail amounts
// LIQ:KVL03905 to LIQ:KVL03908.
//
// The routines work on the settlement in the LIQ buffer (folio, driver and
// period) and the traffic settings in CTRA, as the form holds them. Each
// one writes in a single transaction: a failure undoes all of it, is told
// in a notice, and leaves the lists and amounts as they were. A row is
// stamped only while it is free or already this settlement's, re-read under
// its row lock; a row of another settlement is never taken nor freed.
//
// Namespace kvl::settlements.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "traffic/settlements/settlement_pay.h"

namespace kvl::settlements {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kConfirm = "CONFIRMACION";
inline constexpr const char* kLoanQuestion = "¿ Desea aplicar los préstamos pendientes ?";
// The notices of a failed write, by the table written.
inline constexpr const char* kTripsFailed = "No se pudo actualizar tabla de viajes ... ";
inline constexpr const char* kMovementsFailed = "No se pudo actualizar tabla de movimientos de viajes ... ";
inline constexpr const char* kFuelFailed = "No se pudo actualizar tabla de notas de combustible ... ";
inline constexpr const char* kAdvancesFailed = "No se pudo actualizar tabla de anticipos ... ";
inline constexpr const char* kLoansFailed = "No se pudo actualizar tabla de movimientos de viaje ...";
// The second line of each of them: the whole routine was undone.
inline constexpr const char* kNothingChanged = "No se modificó ningún registro.";
// Followed by the database's reason: a row of the driver's work the routine could not read.
inline constexpr const char* kWorkNotRead = "No se pudo leer todo el trabajo del operador: ";

// The settlement a form is editing, as it hands it to the pickers it opens
// (driver, folio and period, both days included). One set per thread: two
// settlement forms on two threads never see each other's values.
struct PickerValues {
  ULONG Operador = 0;
  ULONG Liquidacion = 0;
  ULONG FechaIni = 0;
  ULONG FechaFin = 0;
};
PickerValues& ModValues();

// A pending loan instalment of the driver for settlement folio F.
struct PendingLoan {
  ULONG loan = 0;
  ULONG conceptNumber = 0;
  Decimal<11, 2> instalment;
  KVL03610 record{};  // the loan as read
};

// The charge concepts an inclusion reads, each read once by id (a run that
// settles many drivers in one transaction keeps one for all of them).
class KnownConcepts {
 public:
  // The concept id read into CLIQ, from what was read before when it was;
  // false when it is missing.
  bool Read(ULONG id);

 private:
  std::map<ULONG, std::optional<KVL03800>> known_;
};

// --- The form's lists ---------------------------------------------------------------
struct AdvanceRow {
  ULONG id = 0;
  Str<4> office;
  ULONG trip = 0;
  LONG captured = 0;
  ULONG operation = 0;
  ULONG driver = 0;
  ULONG unit = 0;
  Str<10> unitNumber;  // blank when the unit is missing
  Decimal<11, 2> amount;
  ULONG settlement = 0;
  Str<20> reference;
};

struct MovementRow {
  Str<4> office;
  ULONG trip = 0;
  ULONG operation = 0;
  ULONG conceptNumber = 0;
  Str<20> conceptName;
  ULONG supplier = 0;
  Str<6> supplierKey;
  Str<50> supplierName;  // blank when the supplier is missing
  Str<4> series;
  ULONG folio = 0;
  Decimal<11, 2> subtotal, vat, total;
  Decimal<11, 2> deduction;  // from the driver's commission base
  ULONG tollBooth = 0;
};

struct FuelRow {
  Str<4> office;
  ULONG trip = 0;
  ULONG operation = 0;
  ULONG fuelType = 0;
  Decimal<11, 3> litres;
  Decimal<11, 5> price;
  Decimal<11, 2> subtotal;
  Decimal<9, 0> odometer;
  ULONG supplier = 0;
  Str<6> supplierKey;
  Str<50> supplierName;
  Str<4> series;
  ULONG folio = 0;
  Decimal<11, 2> vat, total;
  Str<10> payment;
  BYTE internal = 0;
  Decimal<11, 2> deduction;
};

struct SettlementDetail {
  std::vector<AdvanceRow> advances;
  std::vector<MovementRow> movements;
  std::vector<FuelRow> fuel;
};

// The commission deductions of the lists' rows, as the amounts are computed from them.
void RowDeductions(const SettlementDetail& detail, PayValues& values);

// --- The routines -------------------------------------------------------------------
// Everything of the driver pending in the period: the pending loan
// instalments (asked first), the trips TakesTrip accepts, each with its reference
// rebuilt and its movements, fuel notes and advances; then his movements,
// fuel notes and advances without trip dated in the period. A movement or
// fuel note that lowers the commission base takes its trip's own commission
// to 0. The lists and amounts then describe what was included.
bool IncluyePendientes(SettlementDetail& detail);

// Frees every row that carries the folio; the lists are emptied and the
// amounts set to 0.
bool LiberaLiquidacion(SettlementDetail& detail);

// Offers the pending loan instalments, then reads the lists and the amounts
// again from the rows that carry the folio.
bool CargaDetalle(SettlementDetail& detail);
// The same without the loan offer: it writes nothing (a form opening).
bool ReadDetail(SettlementDetail& detail);

// Gives the folio to the free movements, fuel notes and advances of every
// trip that carries it; then CargaDetalle.
bool MarcaViajes(SettlementDetail& detail);

// Frees this settlement's movements, fuel notes and advances of one trip
// (the trip report itself is freed by the form); then CargaDetalle. No trip
// (blank office and number 0) frees nothing.
bool LiberaViaje(SettlementDetail& detail, std::string_view office, ULONG number);

// --- The pickers ------------------------------------------------------------------
// Opened with request 4 on the caller's thread after it set ModValues():
// the driver's free rows ("Selecciona Informe de Viaje": terminated, not
// cancelled trip reports; "Selecciona Movimientos de Viajes", "Selecciona
// Notas de Combustible", "Selecciona Anticipos": rows without trip). The
// row chosen is stamped with the folio before the picker answers 1; a
// movement, fuel note or advance dated outside the period is refused
// without a word, a row taken meanwhile with a notice, and the picker stays
// open. "&Cierra" answers 2.
void SeleccionaViaje();
void SeleccionaKVL03930();
void SeleccionaKVL03940();
void SeleccionaKVL03950();

// --- Shared rules -------------------------------------------------------------------
// Whether a settlement (folio, of driver) takes a trip report: the driver's,
// free or already the settlement's, arrived, terminated and not cancelled,
// and departed from `from` to `to`, both days included. The automatic
// inclusion and the batch generation take trips by this rule alone.
bool TakesTrip(const KVL03910& trip, ULONG driver, ULONG folio, ULONG from, ULONG to);

// A settlement's folio, driver and period (both days included).
struct SettlementPeriod {
  ULONG folio = 0, driver = 0, from = 0, to = 0;
};

// A write refused while rows were taken: the notice of its table. The
// caller's transaction is to be undone.
struct StampFailed {
  const char* text;
};

// What an inclusion took: the lists, the four detail amounts (LIQ:KVL03905
// to KVL03908 of sums) and the trips as they were written.
struct Taken {
  SettlementDetail detail;
  KVL03900 sums{};
  std::vector<KVL03910> trips;
};

// The pending rows of the settlement's driver stamped with its folio, inside
// the caller's transaction over the stamped tables (trips, movements, fuel
// notes, advances): the trips TakesTrip accepts, each with its reference
// rebuilt and its free movements, fuel notes and advances (a movement or
// fuel note that lowers the commission base takes the trip's own commission
// to 0), then the free movements, fuel notes and advances without trip dated
// in the period. Throws StampFailed. names: the lists show the suppliers'
// names and the units' numbers (without, only what the amounts need is read).
// concepts: the concepts already read (nullptr: read afresh).
Taken TakePending(const SettlementPeriod& period, bool names = true, KnownConcepts* concepts = nullptr);

// One loan instalment movement carrying the folio, dated on the period end,
// for each of the loans still pending now (PendingLoans), inside the
// caller's transaction, written from the loans as PendingLoans read them.
// current: loans is what PendingLoans answered inside that transaction, so
// it is not asked again. Throws StampFailed.
void WriteInstalments(const SettlementPeriod& period, const std::vector<PendingLoan>& loans, bool current = false);

// The reference text of a trip: one piece per waybill line that reads
// "Cargado" with a document folio, joined by " / ", cut to 50 characters.
// A piece is the document type and the folio in "n_6" when the document is
// missing or has no reference document, else the 10 characters from
// position 28 of its observations.
std::string TripReference(std::string_view office, ULONG number);

// The driver's loans dated up to the period end, with an instalment and a
// balance, that have no instalment for this period end: no movement of the
// loan's concept, free or of folio, dated on the period end, of series "P"
// and the loan as note folio (in the order of the loans' driver key).
std::vector<PendingLoan> PendingLoans(ULONG driver, ULONG folio, ULONG periodEnd);

}  // namespace kvl::settlements
