/*
 * Reads a waybill's schedule from several tables into plain structures, checks the order of its
 * steps and writes it back in one transaction. ReadWaybill, ReadParty, LoadMovements and LoadTrip
 * fill the caller's values; the two save functions hand their writes to InOneTransaction, which
 * rolls back when a step returns false. Rows travel through shared record buffers such as MPAT,
 * MDOC, TVIA and TOFI, so key fields are set before a fetch, and a row needed later is copied. The
 * tables of SaveFiles have to be open before a save. The saves do not call FirstOrderFault, so the
 * caller checks first.
 */
#include "documents/schedules/schedule.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/services/lookup.h"
#include "common/trips/local_movements.h"
#include "common/trips/trips.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"

namespace kvl::schedules {

namespace {

using Money = Decimal<11, 2>;

// Takes the leading digits after any blanks and stops at the first other character: " 12A" gives
// 12, while blank text or "A12" gives 0.
ULONG NumberIn(std::string_view value) {
  ULONG n = 0;
  for (char c : text::Clip(text::TrimLeft(value))) {
    if (c < '0' || c > '9') break;
    n = n * 10 + ULONG(c - '0');
  }
  return n;
}

// An id of 0 means nothing was chosen and gives empty text without a lookup.
std::string Described(ULONG id, const char* label) {
  return id == 0 ? std::string() : std::string(text::Clip(BuscaDescripcion(double(id), label)));
}

// Both texts are compared clipped, so blanks that pad the stored field make no difference.
bool IsKind(const KVL43920& m, const char* kind) { return text::CompareClipped(m.KVL43929.View(), kind) == 0; }

// The loading values a "Carga" movement takes (the fields every save writes).
void PutLoading(KVL43920& m, const Schedule& s) {
  // Steps 1 to 3 go to KVL43930 to KVL43935 as date and time pairs, steps 4 and 5 to KVL43953 to
  // KVL43956. LoadMovements reads the same fields back into the same elements, so a change here
  // needs its counterpart there.
  m.KVL43930 = ULONG(s.FCARGA[1]);
  m.KVL43931 = ULONG(s.HCARGA[1]);
  m.KVL43932 = ULONG(s.FCARGA[2]);
  m.KVL43933 = ULONG(s.HCARGA[2]);
  m.KVL43934 = ULONG(s.FCARGA[3]);
  m.KVL43935 = ULONG(s.HCARGA[3]);
  m.KVL43936 = s.RCARGA[1].View();
  m.KVL43941 = text::Left(s.RCARGA[6].View(), 8);
  // The schedule holds this number as text while the row holds a number; blank text is stored as
  // 0.
  m.KVL43942 = NumberIn(s.OCARGA.View());
  m.KVL43943 = s.RCARGA[2].View();
  m.KVL43944 = s.RCARGA[3].View();
  m.KVL43945 = s.RCARGA[4].View();
  m.KVL43946 = s.RCARGA[5].View();
  m.KVL43953 = ULONG(s.FCARGA[4]);
  m.KVL43954 = ULONG(s.HCARGA[4]);
  m.KVL43955 = ULONG(s.FCARGA[5]);
  m.KVL43956 = ULONG(s.HCARGA[5]);
}

void PutUnloading(KVL43920& m, const Schedule& s) {
  // Unloading uses the same columns as loading for its steps, so a row's dates mean nothing
  // without its kind in KVL43929. There is no fifth step here, and the fields that only PutLoading
  // writes are left as they are.
  m.KVL43930 = ULONG(s.FDESCARGA[1]);
  m.KVL43931 = ULONG(s.HDESCARGA[1]);
  m.KVL43932 = ULONG(s.FDESCARGA[2]);
  m.KVL43933 = ULONG(s.HDESCARGA[2]);
  m.KVL43934 = ULONG(s.FDESCARGA[3]);
  m.KVL43935 = ULONG(s.HDESCARGA[3]);
  m.KVL43936 = s.RDESCARGA[1].View();
  m.KVL43943 = s.RDESCARGA[2].View();
  m.KVL43947 = s.RECHAZO;
  m.KVL43949 = s.MRECHAZO.View();
  m.KVL43950 = s.CANTIDAD;
  m.KVL43951 = s.PESO;
  m.KVL43952 = s.LENTREGA.View();
  m.KVL43953 = ULONG(s.FDESCARGA[4]);
  m.KVL43954 = ULONG(s.HDESCARGA[4]);
}

// A copy of the row with its file position, so that WriteMovements can fetch that very row again
// after the scan has moved on.
struct StoredMovement {
  KVL43920 row;
  std::int64_t position = 0;
};

std::vector<StoredMovement> Movements(std::string_view type, ULONG folio) {
  std::vector<StoredMovement> rows;
  FileManager& f = *Access::KVL43920;
  f.ClearBuffer();
  MPAT.KVL43925 = type;
  MPAT.KVL43926 = folio;
  // The key fields set above choose the starting place. Under this key the rows of one waybill
  // stand together, so the loop ends at the first row with another folio or type.
  if (f.SetAt(KVL43920::FKID_DOCTO) != Level::Benign) return rows;
  while (f.TryNext() == Level::Benign && MPAT.KVL43926 == folio &&
         text::CompareClipped(MPAT.KVL43925.View(), type) == 0)
    rows.push_back({MPAT, f.Position()});
  return rows;
}

// The first office, in TOFI; false when there is none.
bool FirstOffice() {
  // Finding the office's number is not enough: its whole row is fetched because CreateTrip goes on
  // to read the trip counter KVL03813 from TOFI.
  const std::string office = trips::FirstOffice();
  if (office.empty()) return false;
  FileManager& offices = *Access::KVL03810;
  offices.ClearBuffer();
  TOFI.KVL03811 = office;
  return offices.TryFetch(KVL03810::PKID_OFICINA) == Level::Benign;
}

// A new movement of the kind, numbered from the first office's local
// movement counter (read again and raised inside the transaction).
bool InsertMovement(const Waybill& w, const char* kind, const Schedule& s, ULONG driver, ULONG unit,
                    std::string& failure) {
  // The movement is numbered within an office, so without one the insert is refused before the
  // buffer is touched.
  const std::string office = trips::FirstOffice();
  if (office.empty()) {
    failure = kMovementsNotSaved;
    return false;
  }
  Access::KVL43920->ClearBuffer();
  MPAT.KVL43921 = office;
  MPAT.KVL43923 = ULONG(GLO.VENFECHA);
  MPAT.KVL43924 = GLO.USUACLAENTRO;
  MPAT.KVL43925 = w.type.View();
  MPAT.KVL43926 = w.folio;
  MPAT.KVL43927 = driver;
  MPAT.KVL43928 = unit;
  MPAT.KVL43929 = kind;
  // The choice reads the kind back from MPAT, so KVL43929 has to be set before this line.
  if (IsKind(MPAT, kLoading)) PutLoading(MPAT, s); else PutUnloading(MPAT, s);
  SaveFailure f;
  if (!trips::InsertLocalMovement(trips::Numbering::FromCounter, f)) {
    // The two notices tell the user which table refused the write: the office row that holds the
    // counter, or the movement itself.
    failure = f.text == trips::kOfficeNotSaved ? kOfficesNotSaved : kMovementsNotSaved;
    return false;
  }
  return true;
}

// Movements and arrival dates of one waybill (steps every dialog shares).
bool WriteMovements(const Waybill& w, const Schedule& s, ULONG driver, ULONG unit, std::string& failure) {
  FileManager& f = *Access::KVL43920;
  bool loading = false, unloading = false;
  // The rows are gathered before the first write, because scan and update share one file and one
  // buffer. Each row is then fetched again by position, so MPAT holds all its fields and only the
  // schedule's are replaced. When a kind is stored more than once, all its rows receive the same
  // values.
  for (const StoredMovement& m : Movements(w.type.View(), w.folio)) {
    if (f.TryReget(m.position) != Level::Benign) {
      failure = kMovementsNotSaved;
      return false;
    }
    if (IsKind(MPAT, kLoading)) {
      PutLoading(MPAT, s);
      loading = true;
    } else if (IsKind(MPAT, kUnloading)) {
      PutUnloading(MPAT, s);
      unloading = true;
    }
    if (f.TryUpdate() != Level::Benign) {
      failure = kMovementsNotSaved;
      return false;
    }
  }
  // The driver and unit are used only for movements created here; stored movements keep the ones
  // they have.
  if (!loading && !InsertMovement(w, kLoading, s, driver, unit, failure)) return false;
  if (!unloading && !InsertMovement(w, kUnloading, s, driver, unit, failure)) return false;
  // One date is enough to write both fields: with a loading arrival and no unloading arrival,
  // KVL02846 becomes 0. With both at 0 the document is not read or written.
  if (s.FCARGA[1] != 0 || s.FDESCARGA[1] != 0) {
    FileManager& docs = *Access::KVL02800;
    docs.ClearBuffer();
    MDOC.KVL02801 = w.type.View();
    MDOC.KVL02802 = w.folio;
    if (docs.TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) {
      failure = kDocumentsNotSaved;
      return false;
    }
    MDOC.KVL02845 = s.FCARGA[1];
    MDOC.KVL02846 = s.FDESCARGA[1];
    if (docs.TryUpdate() != Level::Benign) {
      failure = kDocumentsNotSaved;
      return false;
    }
  }
  return true;
}

// A kilometre reading counts as well as a date or time. With KVIAJE[1] = 1200 and everything else
// 0, SaveWaybillSchedule creates a trip for a free waybill.
bool AnyTripValue(const Schedule& s) {
  for (int i : {1, 2})
    if (s.FVIAJE[i] != 0 || s.HVIAJE[i] != 0 || s.KVIAJE[i] != 0) return true;
  return false;
}

void PutTripValues(KVL03910& t, const Schedule& s) {
  // The terminated flag is not among these fields, so updating a stored trip leaves its flag
  // alone; CreateTrip sets it separately.
  t.KVL03915 = s.FVIAJE[1];
  t.KVL03916 = s.FVIAJE[2];
  t.KVL03920 = s.KVIAJE[1];
  t.KVL03921 = s.KVIAJE[2];
  t.KVL03929 = ULONG(s.HVIAJE[1]);
  t.KVL03930 = ULONG(s.HVIAJE[2]);
}

// A new trip report under the first office (office "1" made when there is
// none), numbered by the trip rule: counter + 1, a taken number replaced by
// the office's highest + 1; the counter raised to it. Leaves it in TVIA.
bool CreateTrip(const Waybill& w, const Schedule& s, std::string& failure) {
  FileManager& offices = *Access::KVL03810;
  if (!FirstOffice()) {
    offices.ClearBuffer();
    TOFI.KVL03811 = "1";
    TOFI.KVL03812 = "Oficina";
    if (offices.TryInsert() != Level::Benign) {
      failure = kTripOfficeNotSaved;
      return false;
    }
  } else if (SaveFailure locked; !SaveLock(offices, locked)) {
    // The counter is read under its lock: another station's new trip waits.
    failure = locked.error.text;
    return false;
  }
  // Copied out of TOFI, so the office's number no longer depends on what later calls leave in that
  // buffer.
  const std::string office(text::Clip(TOFI.KVL03811.View()));
  // With a counter of 41 the proposal is 42. If 42 is taken and the office's highest trip is 57,
  // the replacement is 58.
  ULONG number = trips::ProposedTripNumber(TOFI.KVL03813);
  if (const std::optional<ULONG> replacement = trips::TakenTripNumberReplacement(office, number)) number = *replacement;
  // This check comes before the insert: a waybill that already belongs to another trip stops the
  // save, and the notice is built from the trip that holds it.
  if (const std::optional<trips::TripKey> holder = trips::WaybillHolder(w.type.View(), w.folio, office, number)) {
    failure = trips::WaybillHeldNotice(*holder);
    return false;
  }
  FileManager& tripsFile = *Access::KVL03910;
  tripsFile.ClearBuffer();
  TVIA.KVL03911 = office;
  TVIA.KVL03912 = number;
  TVIA.KVL03913 = trips::kLoaded;
  TVIA.KVL03914 = GLO.KVLFECHA;
  PutTripValues(TVIA, s);
  TVIA.KVL03917 = GLO.USUACLAENTRO;
  TVIA.KVL03918 = w.unit;
  TVIA.KVL03919 = w.route;
  TVIA.KVL03925 = w.driver;
  TVIA.KVL03927 = s.TERMINADO;
  if (tripsFile.TryInsert() != Level::Benign) {
    failure = kTripsNotSaved;
    return false;
  }
  // The caller reads the new trip's key and type from TVIA, so the row is kept here and put back
  // after the counter is raised, whatever that call leaves in the buffer.
  const KVL03910 created = TVIA;
  SaveFailure raise;
  if (!trips::RaiseTripCounter(office, number, raise)) {
    // Only the office failure is reworded for the trip report; any other text is passed on as it
    // came.
    failure = raise.text == trips::kOfficeNotSaved ? kTripOfficeNotSaved : raise.text;
    return false;
  }
  TVIA = created;
  return true;
}

// This waybill's lines of the trip in TVIA: one per trailer (first, second,
// link) or one line for a waybill without trailers.
std::vector<trips::TripSlot> WaybillSlots(const Waybill& w, const Decimal<5, 2>& percentage) {
  using trips::SlotKind;
  const Money freight = w.freightInPesos;
  const Money fee = LoadedFee(freight, w.CUOTA, percentage);
  const std::string tripType(text::Clip(TVIA.KVL03913.View()));
  // A null type takes the type of the trip in TVIA; the link's line passes its own type instead.
  auto slot = [&](SlotKind kind, ULONG trailer, const char* type, const Money& f, const Money& c) {
    trips::TripSlot t;
    t.kind = kind;
    t.docType = text::Clip(w.type.View());
    t.folio = w.folio;
    t.trailer = trailer;
    t.tripType = type ? type : tripType;
    t.freight = f;
    t.commission = c;
    return t;
  };
  std::vector<trips::TripSlot> slots;
  const auto& [first, second, link] = w.trailers;
  if (first == 0 && second == 0 && link == 0) {
    slots.push_back(slot(SlotKind::Single, 0, nullptr, freight, fee));
    return slots;
  }
  // The freight and fee go to one trailer line only. With trailers 7, 8 and link 9, the line of 7
  // carries both amounts and the other two carry 0, so adding up the trip does not count the
  // freight twice. With trailer 8 and no first trailer, the line of 8 carries them.
  if (first != 0) slots.push_back(slot(SlotKind::First, first, nullptr, freight, fee));
  if (second != 0)
    slots.push_back(first != 0 ? slot(SlotKind::Second, second, nullptr, Money(0), Money(0))
                               : slot(SlotKind::Second, second, nullptr, freight, fee));
  if (link != 0) slots.push_back(slot(SlotKind::Link, link, trips::kLink, Money(0), Money(0)));
  return slots;
}

template <class F>
SaveResult InOneTransaction(F&& writes) {
  // The result starts as not saved, and saved is set only after the commit succeeds. The callable
  // receives the result so that it can leave its notice in failure, and it returns false to have
  // its writes undone.
  SaveResult r;
  Transaction t(SaveFiles(), Transaction::kDefaultSeconds, false);
  if (!t.Begun()) {
    // The transaction's own text, when there is one, follows the notice after a "|".
    r.failure = std::string(kMovementsNotSaved) + (t.Failure().text.empty() ? "" : "|" + t.Failure().text);
    return r;
  }
  if (!writes(r)) {
    t.Rollback();
    return r;
  }
  if (t.Commit() != Level::Benign) {
    r.failure = kMovementsNotSaved;
    return r;
  }
  r.saved = true;
  return r;
}

}  // namespace

Request& Mod() {
  // Each thread has its own values, so dialogs on different threads do not overwrite each other's
  // waybill. The values outlive the call, which lets the dialog hand back the trip it created.
  thread_local Request values;
  return values;
}

std::optional<OrderField> FirstOrderFault(const Schedule& s, bool trip) {
  // Later than the next step's value (that one set).
  auto later = [](LONG a, LONG b) { return b != 0 && a > b; };
  // On the same day, a time later than the next step's (that one set).
  auto laterTime = [](LONG dayA, LONG dayB, LONG a, LONG b) { return b != 0 && dayA == dayB && a > b; };
  using F = OrderField;
  // The first fault found wins, so this order decides which field gets the focus when several are
  // wrong: loading dates before loading times, then the trip, then unloading. Only neighbouring
  // steps are compared, and a next step of 0 is not checked. An arrival at day 80000 with an entry
  // at 79999 returns LoadArrivalDate.
  if (later(s.FCARGA[1], s.FCARGA[2])) return F::LoadArrivalDate;
  if (later(s.FCARGA[2], s.FCARGA[3])) return F::LoadEntryDate;
  if (laterTime(s.FCARGA[1], s.FCARGA[2], s.HCARGA[1], s.HCARGA[2])) return F::LoadArrivalTime;
  if (laterTime(s.FCARGA[2], s.FCARGA[3], s.HCARGA[2], s.HCARGA[3])) return F::LoadEntryTime;
  if (trip) {
    if (later(s.FVIAJE[1], s.FVIAJE[2])) return F::TripDepartureDate;
    if (laterTime(s.FVIAJE[1], s.FVIAJE[2], s.HVIAJE[1], s.HVIAJE[2])) return F::TripDepartureTime;
  }
  if (later(s.FDESCARGA[1], s.FDESCARGA[2])) return F::UnloadArrivalDate;
  if (later(s.FDESCARGA[2], s.FDESCARGA[3])) return F::UnloadEntryDate;
  if (laterTime(s.FDESCARGA[1], s.FDESCARGA[2], s.HDESCARGA[1], s.HDESCARGA[2])) return F::UnloadArrivalTime;
  if (laterTime(s.FDESCARGA[2], s.FDESCARGA[3], s.HDESCARGA[2], s.HDESCARGA[3])) return F::UnloadEntryTime;
  return std::nullopt;
}

std::string PostalLine(ULONG postalCode, std::string_view city, std::string_view state) {
  char digits[16];
  // Postal code 6400 becomes "06400", and with a city and state "06400 - Monterrey Nuevo León".
  // The finished line is cut to 40 characters, the size of CPCDEDO.
  std::snprintf(digits, sizeof digits, "%05u", unsigned(postalCode));
  std::string line = digits;
  const std::string c(text::Clip(city)), st(text::Clip(state));
  if (!c.empty() || !st.empty()) line += " - " + c + " " + st;
  return text::Left(line, 40);
}

Party ReadParty(std::string_view type, ULONG folio, std::string_view kind) {
  Party p;
  FileManager& f = *Access::KVL02840;
  f.ClearBuffer();
  ENCA.KVL02841 = type;
  ENCA.KVL02842 = folio;
  ENCA.KVL02843 = kind;
  // A missing header returns the empty Party with found still false, which callers test before
  // using its city.
  if (f.TryFetch(KVL02840::PKENCABEZADO) != Level::Benign) return p;
  // The header is copied before the description lookups, so the fields read after them do not
  // depend on the shared buffer.
  const KVL02840 h = ENCA;
  p.found = true;
  p.RAZON = h.KVL02844.View();
  p.DIRECCION1 = h.KVL02845.View();
  p.DIRECCION3 = h.KVL02846.View();
  p.RFC = text::Left(h.KVL02851.View(), 15);
  p.TELEFONO1 = h.KVL02850;
  p.PLACE = h.KVL02859.View();
  p.city = h.KVL02858;
  p.cityText = Described(h.KVL02858, "KVL01200");
  p.CPCDEDO = PostalLine(h.KVL02849, Described(h.KVL02847, "KVL01200"), Described(h.KVL02848, "KVL01300"));
  return p;
}

std::string PayerHeaderKind(std::string_view whoPays) {
  const std::string w(text::Clip(whoPays));
  if (w == "Remitente") return "Origen";
  if (w == "Destinatario") return "Destino";
  return w;
}

Waybill ReadWaybill(std::string_view type, ULONG folio) {
  Waybill w;
  w.type = type;
  w.folio = folio;
  FileManager& docs = *Access::KVL02800;
  docs.ClearBuffer();
  MDOC.KVL02801 = type;
  MDOC.KVL02802 = folio;
  // stored and hasData are set apart: a document may be found while its waybill data is not, and
  // then the unit, driver, route and trailers stay at their defaults. Folio 0 fetches neither.
  if (folio != 0 && docs.TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign) {
    w.stored = true;
    w.FECHA = MDOC.KVL02805;
    w.FLETE = MDOC.KVL02821;
    w.freightInPesos = trips::FreightInPesos(Number(MDOC.KVL02821), Number(MDOC.KVL02812));
  }
  FileManager& data = *Access::KVL02830;
  data.ClearBuffer();
  CPOR.KVL02831 = type;
  CPOR.KVL02832 = folio;
  if (folio == 0 || data.TryFetch(KVL02830::PKID_DOCUMENTO) != Level::Benign) return w;
  const KVL02830 d = CPOR;
  w.hasData = true;
  w.unit = d.KVL02838;
  w.driver = d.KVL02843;
  w.route = d.KVL02844;
  // The first two trailers are stored as numbers but the link as text, hence the conversion.
  w.trailers = {d.KVL02839, d.KVL02840, NumberIn(d.KVL02841.View())};
  w.TXTUNIDAD = Described(d.KVL02838, "KVL03210");
  w.TXTREMUNO = Described(d.KVL02839, "KVL03310");
  w.TXTREMDOS = Described(d.KVL02840, "KVL03310");
  w.whoPays = d.KVL02847.View();
  FileManager& drivers = *Access::KVL03600;
  drivers.ClearBuffer();
  TOPE.KVL03601 = w.driver;
  // A driver number that is 0 or not found leaves the name blank and PCOM at its default, and a
  // zero percentage makes the save fall back to the general settings.
  if (w.driver != 0 && drivers.TryFetch(KVL03600::PKID_OPERADOR) == Level::Benign) {
    w.TXTOPERADOR = text::Left(TOPE.KVL03402.View(), 40);
    w.PCOM = TOPE.KVL03664;
  }
  FileManager& routes = *Access::KVL03400;
  routes.ClearBuffer();
  RUTA.KVL03401 = w.route;
  if (w.route != 0 && routes.TryFetch(KVL03400::PKID_RUTA) == Level::Benign) {
    w.routeFound = true;
    w.origin = RUTA.KVL03403;
    w.destination = RUTA.KVL03404;
    w.CUOTA = RUTA.KVL03411;
    w.TXTORIGEN = Described(w.origin, "KVL01200");
    w.TXTDESTINO = Described(w.destination, "KVL01200");
  }
  return w;
}

void LoadMovements(std::string_view type, ULONG folio, Schedule& s) {
  // Elements are filled only for the kinds found, so a waybill without an unloading movement
  // leaves the caller's unloading values as they were. Element 0 is a filler that keeps each
  // step's number equal to its index.
  for (const StoredMovement& stored : Movements(type, folio)) {
    const KVL43920& m = stored.row;
    if (IsKind(m, kLoading)) {
      s.FCARGA = {0, LONG(m.KVL43930), LONG(m.KVL43932), LONG(m.KVL43934), LONG(m.KVL43953), LONG(m.KVL43955)};
      s.HCARGA = {0, LONG(m.KVL43931), LONG(m.KVL43933), LONG(m.KVL43935), LONG(m.KVL43954), LONG(m.KVL43956)};
      s.RCARGA[1] = m.KVL43936.View();
      s.RCARGA[2] = m.KVL43943.View();
      s.RCARGA[3] = m.KVL43944.View();
      s.RCARGA[4] = m.KVL43945.View();
      s.RCARGA[5] = m.KVL43946.View();
      s.RCARGA[6] = m.KVL43941.View();
      s.OCARGA = std::to_string(m.KVL43942);
    } else if (IsKind(m, kUnloading)) {
      s.FDESCARGA = {0, LONG(m.KVL43930), LONG(m.KVL43932), LONG(m.KVL43934), LONG(m.KVL43953)};
      s.HDESCARGA = {0, LONG(m.KVL43931), LONG(m.KVL43933), LONG(m.KVL43935), LONG(m.KVL43954)};
      s.RDESCARGA[1] = m.KVL43936.View();
      s.RDESCARGA[2] = m.KVL43943.View();
      s.RECHAZO = m.KVL43947;
      s.MRECHAZO = m.KVL43949.View();
      s.CANTIDAD = m.KVL43950;
      s.PESO = m.KVL43951;
      s.LENTREGA = m.KVL43952.View();
    }
  }
}

bool LoadTrip(std::string_view office, ULONG trip, Schedule& s) {
  FileManager& f = *Access::KVL03910;
  f.ClearBuffer();
  TVIA.KVL03911 = office;
  TVIA.KVL03912 = trip;
  // A blank office together with trip 0 means the waybill is on no trip, so no fetch is tried and
  // s keeps its values.
  if ((text::Clip(office).empty() && trip == 0) || f.TryFetch(KVL03910::PKVIAJE) != Level::Benign) return false;
  s.FVIAJE = {0, TVIA.KVL03915, TVIA.KVL03916};
  s.HVIAJE = {0, LONG(TVIA.KVL03929), LONG(TVIA.KVL03930)};
  s.KVIAJE = {0, TVIA.KVL03920, TVIA.KVL03921};
  s.TERMINADO = TVIA.KVL03927;
  return true;
}

Decimal<11, 2> LoadedFee(const Decimal<11, 2>& freight, const Decimal<11, 2>& routeFee,
                         const Decimal<5, 2>& percentage) {
  // A route fee of 800.00 is returned whatever the freight. With no route fee, 12.50 percent of
  // 10000.00 gives 1250.00, rounded to two decimals.
  if (!Number(routeFee).IsZero()) return routeFee;
  return Money(Round(Number(percentage) * Number(freight) / Number(100), 2));
}

// These are the tables the transaction covers. The trip tables are checked against the list as
// they are added, because they may repeat some that are already there.
std::vector<FileManager*> SaveFiles() {
  std::vector<FileManager*> files{Access::KVL03910, Access::KVL03000};
  for (FileManager* f : trips::LocalMovementFiles()) files.push_back(f);
  for (FileManager* f : trips::TripSaveFiles())
    if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
  return files;
}

SaveResult SaveWaybillSchedule(const Waybill& w, const Schedule& s, std::string_view tripOffice, ULONG trip) {
  SaveResult result = InOneTransaction([&](SaveResult& r) {
    if (!WriteMovements(w, s, w.driver, w.unit, r.failure)) return false;
    Decimal<5, 2> percentage = w.PCOM;
    // The driver's own percentage comes first; at 0, the one in the first settings row is used. If
    // that row cannot be read the percentage stays 0, and the fee is then 0 unless the route has
    // one.
    if (Number(percentage).IsZero()) {
      FileManager& settings = *Access::KVL03000;
      settings.ClearBuffer();
      if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) percentage = CTRA.KVL03004;
    }
    bool onTrip = false;
    // A waybill that names a trip updates it and never creates another. Creation is left to a free
    // waybill with at least one trip value set.
    if (!text::Clip(tripOffice).empty() || trip != 0) {
      FileManager& f = *Access::KVL03910;
      f.ClearBuffer();
      TVIA.KVL03911 = tripOffice;
      TVIA.KVL03912 = trip;
      if (f.TryFetch(KVL03910::PKVIAJE) == Level::Benign) {
        PutTripValues(TVIA, s);
        if (f.TryUpdate() != Level::Benign) {
          r.failure = kTripsNotSaved;
          return false;
        }
        onTrip = true;
      }
    } else if (AnyTripValue(s)) {
      if (!CreateTrip(w, s, r.failure)) return false;
      onTrip = r.tripCreated = true;
    }
    if (!onTrip) return true;
    // Both branches leave the trip's row in TVIA, and the office and number are taken from there.
    // They are kept in the result before the lines and the document are written, since both need
    // them.
    r.office = text::Clip(TVIA.KVL03911.View());
    r.trip = TVIA.KVL03912;
    SaveFailure lines;
    if (!trips::WriteWaybillLines(r.office, r.trip, w.type.View(), w.folio, WaybillSlots(w, percentage), lines)) {
      r.failure = kTripsNotSaved;
      return false;
    }
    FileManager& docs = *Access::KVL02800;
    docs.ClearBuffer();
    MDOC.KVL02801 = w.type.View();
    MDOC.KVL02802 = w.folio;
    if (docs.TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) {
      r.failure = kDocumentsNotSaved;
      return false;
    }
    // The stamp on the document names the same trip as the lines written just above, and the
    // shared transaction keeps the two in step.
    MDOC.KVL02833 = r.office;
    MDOC.KVL02834 = r.trip;
    if (docs.TryUpdate() != Level::Benign) {
      r.failure = kDocumentsNotSaved;
      return false;
    }
    return true;
  });
  // The flag was raised inside the transaction, before the later steps could fail. It is lowered
  // here so that the dialog does not hand on a trip that was rolled back.
  if (!result.saved) result.tripCreated = false;
  return result;
}

SaveResult SaveDocumentSchedules(const Waybill& first, const Waybill* second, const Schedule& s) {
  return InOneTransaction([&](SaveResult& r) {
    // A folio of 0 stands for no waybill and is passed over. The second waybill may also be null,
    // when the form has only one.
    if (first.folio != 0 && !WriteMovements(first, s, first.driver, first.unit, r.failure)) return false;
    if (second && second->folio != 0 && !WriteMovements(*second, s, first.driver, first.unit, r.failure))
      return false;
    return true;
  });
}

}  // namespace kvl::schedules
