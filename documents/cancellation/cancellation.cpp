/*
 * Cancels one document and carries the cancellation through the rows that depend on it. Cancel
 * opens the tables and runs a Cascade in a single transaction: Run makes its checks, copies the
 * document, then works through a list of steps, and the first to return a text causes a rollback.
 * The kind selects the steps; the movement type decides between zeroing the receivable (0) and
 * reversing it by a child movement. Steps share the thread's record buffers and a snapshot, which
 * keeps the values that earlier steps overwrite.
 */
#include "documents/cancellation/cancellation.h"

#include <cstdint>
#include <functional>

#include "common/cfd/generator.h"
#include "common/folios/folios.h"
#include "common/ledger/ledger.h"
#include "data/frame/globals.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/sibling_systems.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/work_orders.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"

namespace kvl::cancellation {

std::string TypeMissing(std::string_view type) {
  return "El tipo de documento " + std::string(text::Clip(type)) + " no esta registrado . . . ";
}

std::string NotChildType(ULONG movementType) {
  return "El tipo de movimiento " + std::to_string(movementType) +
         " no está registrado como movimiento hijo de cuentas por cobrar . . .";
}

std::string OutsideApproved(std::string_view type, ULONG folio) {
  return "El folio " + std::string(text::Clip(type)) + " " + std::to_string(folio) +
         " está fuera de los folios aprobados . . .";
}

namespace {

// A folio in six positions, leading blanks (picture n_6).
std::string Folio6(ULONG folio) { return Format(folio, "@n_6"); }

bool SameText(std::string_view a, std::string_view b) { return text::CompareFolded(a, b) == 0; }

}  // namespace

std::string TripQuestion(std::string_view office, ULONG trip) {
  return "El documento está asignado en el informe " + text::Clipped(office) + Folio6(trip) + ", desea Continuar ?";
}

ModValues& Mod() {
  // Each thread has its own values, which last from one call to the next; the reference belongs to
  // the calling thread.
  thread_local ModValues values;
  return values;
}

namespace {

using Step = std::optional<std::string>;  // the failure of a step; nothing when it went well

// --- Rows by key ------------------------------------------------------------------

// The positions of the rows of table in the order of key from the values
// prime puts in the cleared buffer on, while same holds.
std::vector<std::int64_t> Positions(FileManager& table, const storage::KeyDesc& key, const std::function<void()>& prime,
                                    const std::function<bool()>& same) {
  // Gathering the positions before any row is touched matters, because callers often change the
  // very fields of the key being walked, and updating during the walk would move rows under it.
  // Key parts that prime leaves out stay cleared, so the walk begins at the lowest row that
  // matches.
  std::vector<std::int64_t> positions;
  table.ClearBuffer();
  prime();
  if (table.SetAt(key) != Level::Benign) return positions;
  while (table.TryNext() == Level::Benign && same()) positions.push_back(table.Position());
  return positions;
}

// Each row read again, changed and written; false at the first failure.
bool ChangeEach(FileManager& table, const std::vector<std::int64_t>& positions, const std::function<void()>& change) {
  // Rows changed before a failure stay changed here; the transaction's rollback is what undoes
  // them.
  for (const std::int64_t p : positions) {
    if (table.TryReget(p) != Level::Benign) return false;
    change();
    if (table.TryUpdate() != Level::Benign) return false;
  }
  return true;
}

// Copies of the rows at the positions (the buffer holds each in turn).
template <class Row>
std::optional<std::vector<Row>> Copies(FileManager& table, const std::vector<std::int64_t>& positions, const Row& buffer) {
  std::vector<Row> rows;
  // buffer is the table's own record, passed by reference, so each TryReget fills it before the
  // copy is pushed.
  for (const std::int64_t p : positions) {
    if (table.TryReget(p) != Level::Benign) return std::nullopt;
    rows.push_back(buffer);
  }
  return rows;
}

// --- The document's rows ----------------------------------------------------------

struct DocKey {
  std::string type;
  ULONG folio = 0;
  // The folio must be equal; the type is compared folded, as SameText does.
  bool Is(std::string_view t, ULONG f) const { return f == folio && SameText(t, type); }
};

// The helpers from here on follow one pattern: prime sets the key's values, and the second lambda
// ends the walk at the first row of another document or trip.
std::vector<std::int64_t> ItemLines(const DocKey& d) {
  return Positions(*Access::KVL02900, KVL02900::FKID_DOCTO, [&] { DDOC.KVL02901 = d.type; DDOC.KVL02902 = d.folio; },
                   [&] { return d.Is(DDOC.KVL02901.View(), DDOC.KVL02902); });
}
std::vector<std::int64_t> GoodsLines(const DocKey& d) {
  return Positions(*Access::KVL02910, KVL02910::FKID_DOCUMENTO,
                   [&] { DCPOR.KVL02911 = d.type; DCPOR.KVL02912 = d.folio; },
                   [&] { return d.Is(DCPOR.KVL02911.View(), DCPOR.KVL02912); });
}
std::vector<std::int64_t> Classifiers(const DocKey& d) {
  return Positions(*Access::KVL02810, KVL02810::FKID_DOCUMENTO,
                   [&] { DCLA.KVL02811 = d.type; DCLA.KVL02812 = d.folio; },
                   [&] { return d.Is(DCLA.KVL02811.View(), DCLA.KVL02812); });
}
std::vector<std::int64_t> Concepts(const DocKey& d) {
  return Positions(*Access::KVL02820, KVL02820::FKID_DOCTO, [&] { VDOC.KVL02821 = d.type; VDOC.KVL02822 = d.folio; },
                   [&] { return d.Is(VDOC.KVL02821.View(), VDOC.KVL02822); });
}
std::vector<std::int64_t> Parties(const DocKey& d) {
  return Positions(*Access::KVL02840, KVL02840::FKID_DOCUMENTO,
                   [&] { ENCA.KVL02841 = d.type; ENCA.KVL02842 = d.folio; },
                   [&] { return d.Is(ENCA.KVL02841.View(), ENCA.KVL02842); });
}
// A shipment has two separate links to documents, one by this key and one by FKID_REFACTURA, and a
// cancellation handles each on its own.
std::vector<std::int64_t> InvoicedShipments(const DocKey& d) {
  return Positions(*Access::KVL03960, KVL03960::FKID_FACTURA, [&] { EMB.KVL03978 = d.type; EMB.KVL03979 = d.folio; },
                   [&] { return d.Is(EMB.KVL03978.View(), EMB.KVL03979); });
}
std::vector<std::int64_t> ReinvoicedShipments(const DocKey& d) {
  return Positions(*Access::KVL03960, KVL03960::FKID_REFACTURA,
                   [&] { EMB.KVL03990 = d.type; EMB.KVL03991 = d.folio; },
                   [&] { return d.Is(EMB.KVL03990.View(), EMB.KVL03991); });
}
std::vector<std::int64_t> LocalMovements(const DocKey& d) {
  return Positions(*Access::KVL43920, KVL43920::FKID_DOCTO, [&] { MPAT.KVL43925 = d.type; MPAT.KVL43926 = d.folio; },
                   [&] { return d.Is(MPAT.KVL43925.View(), MPAT.KVL43926); });
}
std::vector<std::int64_t> WorkOrders(const DocKey& d) {
  return Positions(*Access::KVL09800, KVL09800::FKID_DOCUMENTO,
                   [&] { EMAN.KVL09823 = d.type; EMAN.KVL09824 = d.folio; },
                   [&] { return d.Is(EMAN.KVL09823.View(), EMAN.KVL09824); });
}
std::vector<std::int64_t> ReferringDocuments(const DocKey& d) {
  // Documents are searched through Access::KVL02850 and its buffer AMDOC, so the document held in
  // MDOC stays where it is.
  return Positions(*Access::KVL02850, KVL02800::FKID_REFERENCIA,
                   [&] { AMDOC.KVL02807 = d.type; AMDOC.KVL02808 = d.folio; },
                   [&] { return d.Is(AMDOC.KVL02807.View(), AMDOC.KVL02808); });
}
std::vector<std::int64_t> TripLines(std::string_view office, ULONG trip) {
  return Positions(*Access::KVL03920, KVL03920::FKID_VIAJE, [&] { DVIA.KVL03921 = office; DVIA.KVL03922 = trip; },
                   [&] { return DVIA.KVL03922 == trip && SameText(DVIA.KVL03921.View(), office); });
}
// Finds the lines that carry the document, in whatever trip, while TripLines takes every line of
// one trip.
std::vector<std::int64_t> TripLinesOf(const DocKey& d) {
  return Positions(*Access::KVL03920, KVL03920::FKID_CARTAPORTE,
                   [&] { DVIA.KVL03923 = d.type; DVIA.KVL03924 = d.folio; },
                   [&] { return d.Is(DVIA.KVL03923.View(), DVIA.KVL03924); });
}

// --- The copy taken before anything changes ---------------------------------------

struct Snapshot {
  // The header as it was before Mark: client, amounts, posted type and trip are read from here,
  // whatever MDOC holds by then.
  KVL02800 header;
  std::vector<KVL02810> classifiers;
  std::vector<KVL02820> concepts;
  std::optional<KVL02830> waybill;
  std::vector<KVL02840> parties;
  std::vector<KVL02910> goods;
  // Filled for Kind::Dialog and otherwise empty, so a substitute made by CancelaDoctos gets no
  // item lines.
  std::vector<KVL02900> items;
};

// The document in MDOC and its rows; nothing when a read failed.
std::optional<Snapshot> TakeSnapshot(const DocKey& d, Kind kind) {
  Snapshot s;
  // MDOC must hold the document at this point, which is why Run fetches it just before the call.
  s.header = MDOC;
  auto classifiers = Copies(*Access::KVL02810, Classifiers(d), DCLA);
  auto concepts = Copies(*Access::KVL02820, Concepts(d), VDOC);
  auto parties = Copies(*Access::KVL02840, Parties(d), ENCA);
  auto goods = Copies(*Access::KVL02910, GoodsLines(d), DCPOR);
  if (!classifiers || !concepts || !parties || !goods) return std::nullopt;
  s.classifiers = std::move(*classifiers);
  s.concepts = std::move(*concepts);
  s.parties = std::move(*parties);
  s.goods = std::move(*goods);
  if (kind == Kind::Dialog) {
    auto items = Copies(*Access::KVL02900, ItemLines(d), DDOC);
    if (!items) return std::nullopt;
    s.items = std::move(*items);
  }
  if (kind == Kind::Function)
    for (KVL02840& p : s.parties) p.KVL02844 = text::Truncate(p.KVL02844.View(), 50);
  // A document without waybill data is normal and leaves this empty, whereas an unreadable row
  // above fails the whole copy.
  if (Fetch(KVL02830::PKID_DOCUMENTO, d.type, d.folio)) s.waybill = CPOR;
  return s;
}

// --- What a cancellation asks for --------------------------------------------------

struct Cascade {
  // Held by reference, so the request must outlive the cascade, as it does within Cancel.
  const Request& r;
  Kind kind;
  DocKey doc;
  Snapshot snap;
  // Stays 0 until SubstituteFolio has run; Substitute() gives a usable key from then on.
  ULONG substituteFolio = 0;
  std::string fiscalSeries;  // of the cancelled document's type, for an electronic-invoice row it adds

  bool ClientGiven() const { return r.client != 0 || !text::Clip(r.clientKey).empty(); }
  // Movement type 0 asks for the posted movement to be emptied in place; any other number asks for
  // a child movement of that type against it.
  bool Zeroing() const { return r.movementType == 0; }
  // The sibling cascade ignores a request for a substitute, and releases the links instead of
  // moving them.
  bool Substituting() const { return r.substitute && kind != Kind::Sibling; }
  DocKey Substitute() const { return {r.substituteType, substituteFolio}; }

  // The child movement's amounts: what posting wrote in pesos, with the
  // rate and dollar total when a dollar document is reversed by a dollar type.
  struct ChildAmounts {
    Number amount, vat, rate, dollars;
  };
  // A dollar document at 18.50 with a total of 100.00, posted as 1850.00, gives amount 1850.00,
  // rate 18.50 and dollars 100.00 when the type is a dollar one. With a peso document or a peso
  // type, rate and dollars stay 0.
  ChildAmounts Amounts(const Number& pesos, const Number& pesosVat, bool dollarType) const {
    ChildAmounts a{pesos, pesosVat, Number(), Number()};
    if (snap.header.KVL02811 != 0 && dollarType) {
      a.rate = snap.header.KVL02812;
      a.dollars = snap.header.KVL02825;
    }
    return a;
  }

  // --- Own receivables ---------------------------------------------------------------

  Step OwnReceivables() {
    const ULONG posted = snap.header.KVL02830;
    // A document without a posted movement has no receivable to reverse, which counts as success.
    if (!ledger::ParentExists(posted, doc.type, doc.folio)) return std::nullopt;
    const KVL01800 parent = MPCAR;
    // What posting added, in pesos.
    const Number amount = parent.KVL01808;
    const Number vat = parent.KVL01815;
    // A child movement takes its type's next folio, under the type's lock.
    bool typeFound = false;
    // Zeroing reads the type that was posted, without taking a number. The other way fetches the
    // cancelling type under its lock, since the child needs a consecutive; a type merely not found
    // leaves typeFound false and is not a failure.
    if (Zeroing()) {
      typeFound = Fetch(KVL01700::PKID_TIPOMOVIMIENTO, posted);
    } else {
      const ledger::Write type = ledger::FetchTypeForNumbering(r.movementType);
      if (type == ledger::Write::Failed) return kMovementTypesNotSaved;
      typeFound = type == ledger::Write::Done;
    }
    if (typeFound) {
      // The sign comes from the posted type, turned round, or from the cancelling type as it is. A
      // posted type with Sign 1 and an amount of 1160.00 gives s = -1 when zeroing, so the
      // client's balance moves by -1160.00, the opposite of what posting added.
      const int s = Zeroing() ? -ledger::Sign(TMCAR.KVL01703.View()) : ledger::Sign(TMCAR.KVL01703.View());
      if (ledger::MoveClientBalance(parent.KVL01801, parent.KVL01801A.View(), s > 0 ? amount : -amount) ==
          ledger::Write::Failed)
        return kClientsNotSaved;
      if (!Zeroing()) {
        const ChildAmounts a = Amounts(amount, vat, TMCAR.KVL01710 != 0);
        Access::KVL01820->ClearBuffer();
        MHCAR.KVL01821 = parent.KVL01801;
        MHCAR.KVL01821A = parent.KVL01801A.View();
        MHCAR.KVL01822 = parent.KVL01802;
        MHCAR.KVL01823 = parent.KVL01803.View();
        MHCAR.KVL01824 = parent.KVL01804;
        MHCAR.KVL01825 = r.movementType;
        MHCAR.KVL01826 = ledger::NextConsecutive();
        MHCAR.KVL01827 = r.date;
        MHCAR.KVL01828 = "CANCELACION DE DOCUMENTO";
        MHCAR.KVL01829 = a.amount;
        MHCAR.KVL01830 = a.vat;
        MHCAR.KVL01837 = a.rate;
        MHCAR.KVL01838 = a.dollars;
        MHCAR.KVL01839 = snap.header.KVL02826;
        // Kept in a local because the insert works on MHCAR, and the counter is raised afterwards
        // to this same number.
        const ULONG childFolio = MHCAR.KVL01826;
        if (ledger::InsertChild(s > 0 ? amount : -amount) != ledger::Write::Done) return kMovementsNotSaved;
        if (ledger::RaiseConsecutive(childFolio) == ledger::Write::Failed) return kMovementTypesNotSaved;
        // A child movement ends the step: the fields of the parent cleared below keep their values
        // on this path.
        return std::nullopt;
      }
    }
    if (!Zeroing()) return std::nullopt;
    // The parent is fetched again so that MPCAR holds its stored record when TryUpdate writes it.
    if (!ledger::ParentExists(posted, doc.type, doc.folio)) return kParentNotSaved;
    if (ClientGiven()) {
      MPCAR.KVL01801 = r.client;
      MPCAR.KVL01801A = r.clientKey;
    }
    MPCAR.KVL01806 = MPCAR.KVL01805;
    MPCAR.KVL01808 = Number();
    MPCAR.KVL01809 = Number();
    MPCAR.KVL01810 = Number();
    MPCAR.KVL01811 = Number();
    MPCAR.KVL01812 = Number();
    MPCAR.KVL01813 = Number();
    MPCAR.KVL01815 = Number();
    MPCAR.KVL01821 = Number();
    MPCAR.KVL01822 = Number();
    MPCAR.KVL01823 = Number();
    return Access::KVL01800->TryUpdate() == Level::Benign ? Step() : Step(kParentNotSaved);
  }

  // The own-receivables checks a dialog makes without a cancellation type,
  // made again inside the transaction.
  Step OwnRefusal() const { return ReceivablesRefusal(doc.type, doc.folio); }

  // --- Sibling receivables ---------------------------------------------------------

  // The sibling movements of the document: its parent row and whether any
  // child row is applied to it.
  struct SiblingRows {
    std::optional<std::int64_t> parent;
    bool children = false;
  };
  static SiblingRows SiblingRowsOf(ULONG posted, std::string_view type, ULONG folio) {
    SiblingRows rows;
    // The sibling key is searched with a one-character series, so the document type is matched by
    // its Str<1> form.
    const Str<1> series = type;
    const std::vector<std::int64_t> positions = Positions(
        *Access::SBB5000, SBB5000::AKMPSF,
        [&] {
          MOV1.SBB5002 = posted;
          MOV1.SBB5003 = series.View();
          MOV1.SBB5004 = folio;
        },
        [&] { return MOV1.SBB5002 == posted && MOV1.SBB5004 == folio && SameText(MOV1.SBB5003.View(), series); });
    for (const std::int64_t p : positions) {
      if (Access::SBB5000->TryReget(p) != Level::Benign) continue;
      // A 0 in SBB5005 marks the parent; a row with a movement type there is one applied to it.
      // The first parent in key order is the one used.
      if (MOV1.SBB5005 == 0) {
        if (!rows.parent) rows.parent = p;
      } else {
        rows.children = true;
      }
    }
    return rows;
  }

  Step SiblingReceivables() {
    const ULONG posted = snap.header.KVL02830;
    // With either of these two values there is nothing to reverse here; SiblingRefusal tests the
    // same pair, so the two must stay alike.
    if (posted == 0 || posted == 999) return std::nullopt;
    const SiblingRows rows = SiblingRowsOf(posted, doc.type, doc.folio);
    if (!rows.parent) return std::nullopt;
    FileManager& movements = *Access::SBB5000;
    if (movements.TryReget(*rows.parent) != Level::Benign) return kMovementsNotSaved;
    const SBB5000 parent = MOV1;
    // What posting added: the converted total, a charge below type 50. A cancellation
    // child numbered 50 still counts as a charge; only types above 50 credit.
    const Number amount = parent.SBB5010;
    // Zeroing a movement posted as type 10 gives -1 and as type 60 gives 1; cancelling with type
    // 50 gives 1 and with type 51 gives -1. For 500.00 and type 51 the client's balance moves by
    // -500.00.
    const int s = Zeroing() ? (posted < 50 ? -1 : 1) : (r.movementType <= 50 ? 1 : -1);
    const Number moved = s > 0 ? amount : -amount;
    FileManager& clients = *Access::SBA0100;
    if (Fetch(SBA0100::PKCLAVE, parent.SBB5001, parent.SBB5001A)) {
      // Assign reports an amount that does not fit through its status, so an overflow fails the
      // step before the client is written.
      if (CTE1.SBA0137.Assign(Number(CTE1.SBA0137) + moved) != DecimalStatus::Ok || clients.TryUpdate() != Level::Benign)
        return kClientsNotSaved;
    } else {
      // A client not on file is added with just its key and the moved amount, so the reversal
      // still has a row to count in.
      clients.ClearBuffer();
      CTE1.SBA0101 = parent.SBB5001;
      CTE1.SBA0101A = parent.SBB5001A.View();
      CTE1.SBA0137 = moved;
      if (clients.TryInsert() != Level::Benign) return kClientsNotSaved;
    }
    // The parent's record is made current again before it is changed or used as the model for the
    // child.
    if (movements.TryReget(*rows.parent) != Level::Benign) return kParentNotSaved;
    if (Zeroing()) {
      if (ClientGiven()) {
        MOV1.SBB5001 = r.client;
        MOV1.SBB5001A = r.clientKey;
      }
      MOV1.SBB5008 = MOV1.SBB5007;
      MOV1.SBB5010 = Number();
      MOV1.SBB5011 = Number();
      MOV1.SBB5012 = Number();
      MOV1.SBB5013 = Number();
      MOV1.SBB5014 = 0;
      MOV1.SBB5026 = Number();
      MOV1.SBB5032 = Number();
      MOV1.SBB5033 = Number();
      return movements.TryUpdate() == Level::Benign ? Step() : Step(kParentNotSaved);
    }
    // The parent's SBB5013 moves by the same signed amount as the client. It has to be written
    // before the lines below turn the same buffer into the child.
    if (MOV1.SBB5013.Assign(Number(MOV1.SBB5013) + moved) != DecimalStatus::Ok || movements.TryUpdate() != Level::Benign)
      return kMovementsNotSaved;
    const bool dollarType = Fetch(KVL01700::PKID_TIPOMOVIMIENTO, r.movementType) && TMCAR.KVL01710 != 0;
    const Number rate = snap.header.KVL02812;
    // A dollar document reversed by a peso type needs its VAT in pesos: 16.00 at 18.50 is 296.00.
    // Without a rate, and in the other cases, the header's VAT goes in as it stands.
    const Number vat = snap.header.KVL02811 != 0 && !dollarType && !rate.IsZero()
                           ? Number(snap.header.KVL02824) * rate
                           : Number(snap.header.KVL02824);
    const ChildAmounts a = Amounts(amount, vat, dollarType);
    // The child is made from the parent still in MOV1: client, posted type, series and folio stay
    // as they are and tie it to the parent, while a type above 0 here tells it apart.
    MOV1.SBB5005 = r.movementType;
    MOV1.SBB5006 = 0;
    MOV1.SBB5007 = r.date;
    MOV1.SBB5008 = 0;
    MOV1.SBB5009 = "CANCELACION DE DOCUMENTO";
    MOV1.SBB5010 = a.amount;
    MOV1.SBB5026 = a.vat;
    MOV1.SBB5032 = a.rate;
    MOV1.SBB5033 = a.dollars;
    MOV1.SBB5011 = snap.header.KVL02826;
    return movements.TryInsert() == Level::Benign ? Step() : Step(kMovementsNotSaved);
  }

  // --- Rows of the document ----------------------------------------------------------

  Step DeleteLines() {
    FileManager* items = Access::KVL02900;
    FileManager* goods = Access::KVL02910;
    FileManager* concepts = Access::KVL02820;
    // All three lists of positions are complete before the first delete.
    const std::pair<FileManager*, std::vector<std::int64_t>> lines[] = {
        {items, ItemLines(doc)}, {goods, GoodsLines(doc)}, {concepts, Concepts(doc)}};
    for (const auto& [table, positions] : lines)
      for (const std::int64_t p : positions)
        if (table->TryReget(p) != Level::Benign || table->TryDelete() != Level::Benign) return kLinesNotDeleted;
    return std::nullopt;
  }

  // The waybill data given the client for cancelled sales as origin client;
  // the sibling cascade also clears what the waybill carried.
  Step RewriteWaybillData() {
    // Applies when the document is zeroed and a replacement client was given; a document without
    // waybill data passes without a failure.
    if (!Zeroing() || !ClientGiven() || !Fetch(KVL02830::PKID_DOCUMENTO, doc.type, doc.folio)) return std::nullopt;
    CPOR.KVL02833 = r.client;
    CPOR.KVL02833A = r.clientKey;
    if (kind == Kind::Sibling) {
      CPOR.KVL02834 = 0;
      CPOR.KVL02834A = "";
      CPOR.KVL02835 = Number();
      CPOR.KVL02836 = "0";
      CPOR.KVL02837 = Number();
      CPOR.KVL02838 = 0;
      CPOR.KVL02839 = 0;
      CPOR.KVL02840 = 0;
      CPOR.KVL02841 = "";
      CPOR.KVL02842 = "";
      CPOR.KVL02843 = 0;
      CPOR.KVL02844 = 0;
      CPOR.KVL02845 = Number();
      CPOR.KVL02846 = Number();
    }
    return Access::KVL02830->TryUpdate() == Level::Benign ? Step() : Step(kDocumentsNotSaved);
  }

  // The party headers keep their document and kind and take the client for
  // cancelled sales' name.
  Step RewriteParties() {
    if (!Zeroing() || !ClientGiven() || kind == Kind::Function) return std::nullopt;
    const bool ok = ChangeEach(*Access::KVL02840, Parties(doc), [&] {
      // The row starts empty, so everything beyond its key and the client's name, such as the old
      // address, is erased.
      KVL02840 row{};
      row.KVL02841 = ENCA.KVL02841.View();
      row.KVL02842 = ENCA.KVL02842;
      row.KVL02843 = ENCA.KVL02843.View();
      row.KVL02844 = r.clientName;
      ENCA = row;
    });
    return ok ? Step() : Step(kPartiesNotSaved);
  }

  // The freight agreement a released shipment counted in: the first of the
  // document's client, by reference and validity, with shipments counted.
  Step LowerAgreement() {
    const KVL02800& h = snap.header;
    const std::vector<std::int64_t> agreements = Positions(
        *Access::KVL02700, KVL02700::FKID_CLIENTE,
        [&] {
          MCCTE.KVL02703 = h.KVL02803;
          MCCTE.KVL02703A = h.KVL02803A.View();
        },
        [&] { return MCCTE.KVL02703 == h.KVL02803 && SameText(MCCTE.KVL02703A.View(), h.KVL02803A.View()); });
    const LONG date = h.KVL02805;
    for (const std::int64_t p : agreements) {
      if (Access::KVL02700->TryReget(p) != Level::Benign) return kAgreementsNotSaved;
      if (text::Clip(MCCTE.KVL02702.View()) != text::Clip(h.KVL02810.View())) continue;
      // A limit of 0 is open. With validity from 100 to 200, the dates 100 and 200 still count;
      // from 100 to 0, any date from 100 on does.
      if (MCCTE.KVL02707 != 0 && date < static_cast<LONG>(MCCTE.KVL02707)) continue;
      if (MCCTE.KVL02708 != 0 && date > static_cast<LONG>(MCCTE.KVL02708)) continue;
      if (MCCTE.KVL02710 == 0) continue;
      // Passing over agreements at 0 keeps the count from going below zero. The search ends here,
      // so one call lowers one agreement by one; finding none is not a failure.
      MCCTE.KVL02710 = MCCTE.KVL02710 - 1;
      return Access::KVL02700->TryUpdate() == Level::Benign ? Step() : Step(kAgreementsNotSaved);
    }
    return std::nullopt;
  }

  // Links released: the invoiced shipments (one agreement lowered each).
  Step ReleaseShipments() {
    // Three invoiced shipments lower the agreement count three times, once for each one released.
    // The agreement is found from the snapshot's client, reference and date, not from a
    // replacement client.
    for (const std::int64_t p : InvoicedShipments(doc)) {
      if (Access::KVL03960->TryReget(p) != Level::Benign) return kShipmentsNotSaved;
      EMB.KVL03978 = "";
      EMB.KVL03979 = 0;
      if (Access::KVL03960->TryUpdate() != Level::Benign) return kShipmentsNotSaved;
      if (Step failed = LowerAgreement()) return failed;
    }
    return std::nullopt;
  }

  Step ReleasePreTrip() {
    const KVL02800& h = snap.header;
    // A trip with another value in KVL03931 keeps its link and its lines; a trip not on file
    // leaves nothing to release. Both count as success.
    if (!Fetch(KVL03910::PKVIAJE, h.KVL02833.View(), h.KVL02834) || TVIA.KVL03931 != 1) return std::nullopt;
    TVIA.KVL03932 = "";
    TVIA.KVL03933 = 0;
    if (kind != Kind::Function) {
      TVIA.KVL03922 = Number();
      TVIA.KVL03923 = Number();
    }
    if (Access::KVL03910->TryUpdate() != Level::Benign) return kTripsNotSaved;
    const bool all = kind != Kind::Function;
    // The dialog and sibling kinds clear every line of the trip, with KVL03927 and KVL03928; the
    // function clears the link on this document's lines and leaves those numbers and the trip's
    // other lines.
    const bool ok = ChangeEach(*Access::KVL03920, all ? TripLines(h.KVL02833.View(), h.KVL02834) : TripLinesOf(doc), [&] {
      DVIA.KVL03923 = "";
      DVIA.KVL03924 = 0;
      if (all) {
        DVIA.KVL03927 = Number();
        DVIA.KVL03928 = Number();
      }
    });
    return ok ? Step() : Step(kTripsNotSaved);
  }

  // The links of the document moved to to (a blank type and folio 0: released).
  Step Relink(const std::vector<std::int64_t>& positions, FileManager& table, Str<4>& type, ULONG& folio,
              const DocKey& to, const char* failure) {
    // type and folio refer to fields of the table's own buffer. ChangeEach refills that buffer for
    // each position before the assignment and writes it after, so fields of another table's buffer
    // must not be passed.
    const bool ok = ChangeEach(table, positions, [&] {
      type = to.type;
      folio = to.folio;
    });
    return ok ? Step() : Step(failure);
  }
  Step Reinvoiced(const DocKey& to) {
    return Relink(ReinvoicedShipments(doc), *Access::KVL03960, EMB.KVL03990, EMB.KVL03991, to, kShipmentsNotSaved);
  }
  Step Invoiced(const DocKey& to) {
    return Relink(InvoicedShipments(doc), *Access::KVL03960, EMB.KVL03978, EMB.KVL03979, to, kShipmentsNotSaved);
  }
  Step Local(const DocKey& to) {
    return Relink(LocalMovements(doc), *Access::KVL43920, MPAT.KVL43925, MPAT.KVL43926, to, kLocalNotSaved);
  }
  Step Orders(const DocKey& to) {
    return Relink(WorkOrders(doc), *Access::KVL09800, EMAN.KVL09823, EMAN.KVL09824, to, kWorkOrdersNotSaved);
  }
  Step Referring(const DocKey& to) {
    return Relink(ReferringDocuments(doc), *Access::KVL02850, AMDOC.KVL02807, AMDOC.KVL02808, to,
                  kReferencesNotSaved);
  }

  // Without a substitute every link is released.
  Step ReleaseLinks() {
    const DocKey none{"", 0};
    // Invoiced shipments go through ReleaseShipments and not through Invoiced(none), because
    // releasing one also lowers its agreement. Local movements are released by the dialog kind
    // alone, and the first failure ends the chain.
    for (const auto& step : std::vector<std::function<Step()>>{
             [&] { return ReleaseShipments(); }, [&] { return ReleasePreTrip(); }, [&] { return Reinvoiced(none); },
             [&] { return kind == Kind::Dialog ? Local(none) : Step(); }, [&] { return Orders(none); },
             [&] { return Referring(none); }})
      if (Step failed = step()) return failed;
    return std::nullopt;
  }

  // The cancellation mark (and, but in CancelaDoctos, the client for
  // cancelled sales); the sibling cascade also empties a zeroed document.
  Step Mark() {
    // Earlier steps may have moved MDOC, so the document is fetched again; amounts cleared below
    // are still available in the snapshot.
    if (!Fetch(KVL02800::PKDOCUMENTO, doc.type, doc.folio)) return kDocumentsNotSaved;
    // The dialog replaces the client whenever one is given, the sibling kind just when zeroing,
    // and the function keeps the original client.
    if (ClientGiven() && (kind == Kind::Dialog || (kind == Kind::Sibling && Zeroing()))) {
      MDOC.KVL02803 = r.client;
      MDOC.KVL02803A = r.clientKey;
    }
    if (kind == Kind::Sibling && Zeroing()) {
      MDOC.KVL02806 = MDOC.KVL02805;
      MDOC.KVL02821 = Number();
      MDOC.KVL02822 = Number();
      MDOC.KVL02823 = Number();
      MDOC.KVL02824 = Number();
      MDOC.KVL02825 = Number();
      MDOC.KVL02826 = Number();
      MDOC.KVL02827 = Number();
      MDOC.KVL02828 = 0;
      MDOC.KVL02829 = 0;
    }
    // Run refuses a document where this is already set, so a second cancellation cannot reverse
    // the receivable twice.
    MDOC.KVL02831 = 1;
    return Access::KVL02800->TryUpdate() == Level::Benign ? Step() : Step(kDocumentsNotSaved);
  }

  // The electronic-invoice row of a document: added when missing, else
  // changed by set.
  static Step InvoiceData(const DocKey& d, const std::function<void(bool added)>& set) {
    // set runs once the buffer holds the stored row or a cleared one with its key. Its argument
    // lets callers fill the series on a new row without overwriting the one of a stored row.
    const bool found = Fetch(KVL02860::PKID_DOCUMENTO, d.type, d.folio);
    if (!found) {
      Access::KVL02860->ClearBuffer();
      FEDOC.KVL02861 = d.type;
      FEDOC.KVL02862 = d.folio;
    }
    set(!found);
    const int level = found ? Access::KVL02860->TryUpdate() : Access::KVL02860->TryInsert();
    return level == Level::Benign ? Step() : Step(kDocumentsNotSaved);
  }

  Step CancellationData() {
    return InvoiceData(doc, [&](bool added) {
      if (added) FEDOC.KVL02873 = fiscalSeries;
      FEDOC.KVL02870 = static_cast<ULONG>(r.date);
      FEDOC.KVL02871 = static_cast<ULONG>(Clock());
      FEDOC.KVL02872 = text::Clip(r.reason);
    });
  }

  // --- The substitute -----------------------------------------------------------------

  // Its folio: the first free one from the proposed folio up, within the
  // approved folios of a type that issues electronic invoices.
  Step SubstituteFolio() {
    // Puts the substitute's type in TDOC, which the approval check below and the series in
    // SubstituteHeader read. This is one reason why the step comes first among those of the
    // substitute.
    if (!Fetch(KVL02100::PKID_TIPODOCTO, r.substituteType)) return TypeMissing(r.substituteType);
    // The first free folio from the one proposed, kept under the type's
    // counter lock until the commit.
    SaveFailure locked;
    // With 120 proposed, and 120 and 121 in use, the substitute becomes 122.
    const std::optional<ULONG> free = folios::LockFreeFolio(text::Clipped(r.substituteType), r.proposedFolio, locked);
    // A lock that failed without a text of its own gets the general one, so the outcome has
    // something to show.
    if (!free) return locked.text.empty() ? std::string(kDocumentsNotSaved) : locked.text;
    substituteFolio = *free;
    if (folios::IsCertified(TDOC) && !folios::WithinApprovedFolios(TDOC, substituteFolio))
      return OutsideApproved(r.substituteType, substituteFolio);
    return std::nullopt;
  }

  Step SubstituteHeader() {
    const DocKey to = Substitute();
    const std::string substituteSeries = text::Clipped(TDOC.KVL02161.View());
    // Starts as a full copy of the cancelled header, so a field not reset below passes to the
    // substitute, the totals among them. The snapshot was taken before Mark, so the copy has the
    // original client.
    KVL02800 h = snap.header;
    h.KVL02801 = to.type;
    h.KVL02802 = to.folio;
    if (kind == Kind::Dialog) {
      // The dialog dates the substitute with GLO.VENFECHA; the function keeps the original dates.
      h.KVL02805 = h.KVL02806 = GLO.VENFECHA;
      h.KVL02820 = "ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO " + text::Clipped(doc.type) + Folio6(doc.folio);
    } else {
      h.KVL02820 = text::Clipped(text::Truncate(snap.header.KVL02820.View(), 20)) + " ESTE DOCUMENTO SUSTITUYE A " +
                   text::Clipped(doc.type) + Folio6(doc.folio);
      h.KVL02832 = 0;
    }
    h.KVL02828 = h.KVL02829 = 0;
    // The substitute starts with no posted movement type and without the cancellation mark, so it
    // can later be posted or cancelled as a document of its own.
    h.KVL02830 = 0;
    h.KVL02831 = 0;
    h.KVL02835 = text::Truncate(snap.header.KVL02835.View(), 20);
    h.KVL02838 = GLO.USUACLAENTRO;
    h.KVL02840 = 0;
    h.KVL02841 = Number();
    h.KVL02842 = Number();
    h.KVL02843 = Number();
    h.KVL02844 = Number();
    h.KVL02845 = 0;
    h.KVL02846 = 0;
    Access::KVL02800->ClearBuffer();
    MDOC = h;
    if (Access::KVL02800->TryInsert() != Level::Benign) return kSubstituteNotSaved;
    // The function stops here and adds no electronic-invoice row for the substitute; the dialog
    // stores one with the time and, if new, the type's series.
    if (kind != Kind::Dialog) return std::nullopt;
    return InvoiceData(to, [&](bool added) {
      FEDOC.KVL02863 = static_cast<ULONG>(Clock());
      if (added) FEDOC.KVL02873 = substituteSeries;
    });
  }

  // Each copied row under the substitute's key, unless one is there already.
  template <class Row>
  Step AddRows(FileManager& table, Row& buffer, const std::vector<Row>& rows, const storage::KeyDesc& primary,
               const std::function<void(Row&)>& rekey) {
    for (Row row : rows) {
      rekey(row);
      // The buffer is filled twice: once to search by the primary key, and again because the
      // failed search may have altered it before the insert. A row already under the key is left
      // as it is.
      table.ClearBuffer();
      buffer = row;
      if (table.TryFetch(primary) == Level::Benign) continue;
      buffer = row;
      if (table.TryInsert() != Level::Benign) return kSubstituteNotSaved;
    }
    return std::nullopt;
  }

  Step SubstituteRows() {
    // The rows come from the snapshot, so they carry the original client's names and not those
    // RewriteParties has stored since.
    const DocKey to = Substitute();
    const Str<4> type = to.type;
    const ULONG folio = to.folio;
    if (Step f = AddRows<KVL02810>(*Access::KVL02810, DCLA, snap.classifiers, KVL02810::PKCLASIFICADOR,
                                   [&](KVL02810& x) { x.KVL02811 = type; x.KVL02812 = folio; }))
      return f;
    if (Step f = AddRows<KVL02820>(*Access::KVL02820, VDOC, snap.concepts, KVL02820::PKCONCEPTODOCTO,
                                   [&](KVL02820& x) { x.KVL02821 = type; x.KVL02822 = folio; }))
      return f;
    if (snap.waybill) {
      if (Step f = AddRows<KVL02830>(*Access::KVL02830, CPOR, {*snap.waybill}, KVL02830::PKID_DOCUMENTO,
                                     [&](KVL02830& x) { x.KVL02831 = type; x.KVL02832 = folio; }))
        return f;
    }
    if (Step f = AddRows<KVL02840>(*Access::KVL02840, ENCA, snap.parties, KVL02840::PKENCABEZADO,
                                   [&](KVL02840& x) { x.KVL02841 = type; x.KVL02842 = folio; }))
      return f;
    if (Step f = AddRows<KVL02910>(*Access::KVL02910, DCPOR, snap.goods, KVL02910::PKDETALLE,
                                   [&](KVL02910& x) { x.KVL02911 = type; x.KVL02912 = folio; }))
      return f;
    return AddRows<KVL02900>(*Access::KVL02900, DDOC, snap.items, KVL02900::PKDETALLE,
                             [&](KVL02900& x) { x.KVL02901 = type; x.KVL02902 = folio; });
  }

  // The links of the cancelled document moved to the substitute.
  Step MoveLinks() {
    const DocKey to = Substitute();
    const KVL02800& h = snap.header;
    if (Fetch(KVL03910::PKVIAJE, h.KVL02833.View(), h.KVL02834)) {
      // The trip's own link moves just for the value ReleasePreTrip also tests; the document's
      // trip lines move whenever the trip is on file.
      if (TVIA.KVL03931 == 1) {
        TVIA.KVL03932 = to.type;
        TVIA.KVL03933 = to.folio;
        if (Access::KVL03910->TryUpdate() != Level::Benign) return kTripsNotSaved;
      }
      if (Step f = Relink(TripLinesOf(doc), *Access::KVL03920, DVIA.KVL03923, DVIA.KVL03924, to, kTripsNotSaved))
        return f;
    }
    const bool dialog = kind == Kind::Dialog;
    // Invoiced shipments and local movements are moved by the dialog kind alone. No agreement is
    // lowered, since the shipments stay invoiced, now by the substitute.
    for (const auto& step : std::vector<std::function<Step()>>{
             [&] { return dialog ? Invoiced(to) : Step(); }, [&] { return Reinvoiced(to); },
             [&] { return Referring(to); }, [&] { return Orders(to); },
             [&] { return dialog ? Local(to) : Step(); }})
      if (Step failed = step()) return failed;
    return std::nullopt;
  }

  Step RaiseCounter() {
    SaveFailure failure;
    const folios::SavedDocument saved{r.substituteType, substituteFolio, 0, 0, false};
    // Runs after the substitute is stored, while the lock of SubstituteFolio still holds, so the
    // counter goes up in the same transaction as the folio it covers.
    if (!folios::RaiseFolioCounter(saved, failure))
      return kind == Kind::Dialog ? kDocumentsNotSaved : kDocumentTypesNotSaved;
    return std::nullopt;
  }

  // The cancelled document names its substitute.
  Step SubstitutedNote() {
    const DocKey to = Substitute();
    // Written through the second document buffer, AMDOC, after Mark has stored the cancellation;
    // the record read here therefore includes the mark and keeps it.
    if (!Fetch(Access::KVL02850, KVL02800::PKDOCUMENTO, doc.type, doc.folio)) return kDocumentsNotSaved;
    const std::string replaced = " ESTE DOCUMENTO SE SUSTITUYO POR " + text::Clipped(to.type) + Folio6(to.folio);
    if (kind == Kind::Dialog)
      AMDOC.KVL02820 = "ESTE DOCUMENTO FUE SUSTITUIDO POR EL DOCUMENTO " + text::Clipped(to.type) + Folio6(to.folio);
    else
      AMDOC.KVL02820 = text::Clipped(text::Truncate(snap.header.KVL02820.View(), 20)) + replaced;
    if (Access::KVL02850->TryUpdate() != Level::Benign) return kDocumentsNotSaved;
    if (kind == Kind::Dialog) return std::nullopt;
    // The dialog has stored its cancellation data in an earlier step, with the request's reason;
    // the function does it here, with the substitution text as the reason.
    return InvoiceData(doc, [&](bool added) {
      if (added) FEDOC.KVL02873 = fiscalSeries;
      FEDOC.KVL02870 = static_cast<ULONG>(GLO.VENFECHA);
      FEDOC.KVL02871 = static_cast<ULONG>(Clock());
      FEDOC.KVL02872 = replaced;
    });
  }

  // --- The whole ----------------------------------------------------------------------

  Step Run() {
    // Up to the snapshot the document is just read, so a refusal has nothing to undo. The checks
    // are made inside the transaction because the document may have changed since the caller
    // looked at it.
    if (!Fetch(KVL02800::PKDOCUMENTO, doc.type, doc.folio)) return kDocumentsNotSaved;
    if (MDOC.KVL02831 != 0) return kAlreadyCancelled;
    // A cancelling type must be on file with KVL01704 at 0; type 0 means zeroing and skips the
    // test.
    if (r.movementType != 0 && (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, r.movementType) || TMCAR.KVL01704 != 0))
      return NotChildType(r.movementType);
    if (Zeroing() && kind == Kind::Dialog)
      if (Step refused = OwnRefusal()) return refused;
    if (Zeroing() && kind == Kind::Sibling)
      if (Step refused = SiblingRefusal(doc.type, doc.folio)) return refused;
    if (Fetch(KVL02100::PKID_TIPODOCTO, doc.type)) fiscalSeries = text::Clipped(TDOC.KVL02161.View());
    // Fetched once more because TakeSnapshot copies MDOC, whatever the checks in between have
    // read.
    if (!Fetch(KVL02800::PKDOCUMENTO, doc.type, doc.folio)) return kDocumentsNotSaved;
    std::optional<Snapshot> taken = TakeSnapshot(doc, kind);
    if (!taken) return kDocumentsNotSaved;
    snap = std::move(*taken);

    std::vector<std::function<Step()>> steps;
    if (kind == Kind::Sibling) {
      // Mark comes last, so the document is flagged once everything that hangs from it has been
      // settled.
      steps = {[&] { return SiblingReceivables(); },
               [&] { return Zeroing() ? DeleteLines() : Step(); },
               [&] { return RewriteWaybillData(); },
               [&] { return ReleaseLinks(); },
               [&] { return RewriteParties(); },
               [&] { return Mark(); }};
    } else {
      steps = {[&] { return OwnReceivables(); }, [&] { return kind == Kind::Dialog ? RewriteWaybillData() : Step(); }};
      // With a substitute the links are not released: MoveLinks has to find them still pointing at
      // the cancelled document.
      if (!Substituting()) steps.push_back([&] { return ReleaseLinks(); });
      steps.push_back([&] { return RewriteParties(); });
      steps.push_back([&] { return Mark(); });
      if (kind == Kind::Dialog) steps.push_back([&] { return CancellationData(); });
      // The order is fixed: the folio is needed by the steps after it, the header goes in before
      // its rows, and the note comes last because it names a substitute that is by then complete.
      if (Substituting())
        for (auto step : {&Cascade::SubstituteFolio, &Cascade::SubstituteHeader, &Cascade::SubstituteRows,
                          &Cascade::MoveLinks, &Cascade::RaiseCounter, &Cascade::SubstitutedNote})
          steps.push_back([this, step] { return (this->*step)(); });
    }
    for (const auto& step : steps)
      if (Step failed = step()) return failed;
    return std::nullopt;
  }
};

std::vector<FileManager*> OwnTables() {
  // The transaction is begun over this list, so a table that a new step writes belongs here as
  // well as in the step.
  return {Access::KVL02800, Access::KVL02850, Access::KVL02810, Access::KVL02820, Access::KVL02830,
          Access::KVL02840, Access::KVL02860, Access::KVL02900, Access::KVL02910, Access::KVL02100,
          Access::KVL02000, Access::KVL01700, Access::KVL01800, Access::KVL01820, Access::KVL00120,
          Access::KVL02700, Access::KVL03910, Access::KVL03920, Access::KVL03960, Access::KVL09800,
          Access::KVL43920};
}

std::vector<FileManager*> SiblingTables() {
  // Leaves out the own receivables, electronic-invoice and local-movement tables, which no step of
  // the sibling kind writes.
  return {Access::KVL02800, Access::KVL02850, Access::KVL02810, Access::KVL02820, Access::KVL02830,
          Access::KVL02840, Access::KVL02900, Access::KVL02910, Access::KVL02700, Access::KVL03910,
          Access::KVL03920, Access::KVL03960, Access::KVL09800, Access::SBA0100,  Access::SBB5000};
}

std::string DocumentName(std::string_view type, ULONG folio) { return text::Clipped(type) + " " + std::to_string(folio); }

}  // namespace

Outcome Cancel(const Request& request, Kind kind, const Options& options) {
  Outcome outcome;
  outcome.document = DocumentName(request.type, request.folio);
  std::vector<FileManager*> tables = kind == Kind::Sibling ? SiblingTables() : OwnTables();
  std::vector<FileManager*> opened = tables;
  opened.push_back(Access::KVL01700);  // read by the sibling cascade
  opened.push_back(Access::KVL02100);
  const OpenTables open(opened);
  // Sibling tables that did not open end the cancellation before a transaction is begun.
  if (kind == Kind::Sibling && (!Access::SBA0100->Opened() || !Access::SBB5000->Opened())) {
    outcome.failure = kSiblingMissing;
    return outcome;
  }
  Cascade cascade{request, kind, {request.type, request.folio}, {}};
  {
    // The inner block ends the transaction before the sealing below, so the electronic invoice is
    // generated from a substitute already stored.
    Transaction t(tables, options.waitSeconds, false);
    if (!t.Begun()) {
      outcome.failure = kNotBegun;
      return outcome;
    }
    if (Step failed = cascade.Run()) {
      t.Rollback();
      outcome.failure = *failed;
      return outcome;
    }
    if (t.Commit() != Level::Benign) {
      outcome.failure = kDocumentsNotSaved;
      return outcome;
    }
  }
  outcome.kept = true;
  if (cascade.Substituting()) {
    outcome.substituteType = text::Clipped(request.substituteType);
    outcome.substituteFolio = cascade.substituteFolio;
    // A dialog's electronic substitute is sealed once it is stored.
    if (kind == Kind::Dialog) {
      // Sealing failures become notices: the cancellation is already committed and kept stays
      // true. The range passed runs from the substitute's folio to the same folio, so it covers
      // that one document.
      if (Fetch(KVL02100::PKID_TIPODOCTO, request.substituteType) && folios::IsCertified(TDOC)) {
        const cfd::GenerateOutcome sealed =
            cfd::Generate(request.substituteType, static_cast<LONG>(outcome.substituteFolio),
                          static_cast<LONG>(outcome.substituteFolio));
        for (const std::string& f : sealed.failures) outcome.notices.push_back(f);
      }
    }
  }
  return outcome;
}

std::optional<std::string> ReceivablesRefusal(std::string_view type, ULONG folio) {
  const OpenTables open({Access::KVL02850, Access::KVL01800, Access::KVL01820});
  // Reads through AMDOC, so the caller's MDOC is not moved by this fetch. A document or movement
  // not found gives no reason to refuse.
  if (!Fetch(Access::KVL02850, KVL02800::PKDOCUMENTO, type, folio)) return std::nullopt;
  if (!ledger::ParentExists(AMDOC.KVL02830, type, folio)) return std::nullopt;
  // Tested before the child movements, so kAccounting is the reason given when both apply.
  if (!text::Clip(MPCAR.KVL01825.View()).empty() || MPCAR.KVL01826 != 0) return std::string(kAccounting);
  const KVL01800 parent = MPCAR;
  const std::vector<std::int64_t> children = Positions(
      *Access::KVL01820, KVL01820::FKID_MOVIMIENTO,
      [&] {
        MHCAR.KVL01822 = parent.KVL01802;
        MHCAR.KVL01823 = parent.KVL01803.View();
        MHCAR.KVL01824 = parent.KVL01804;
      },
      [&] {
        return MHCAR.KVL01822 == parent.KVL01802 && MHCAR.KVL01824 == parent.KVL01804 &&
               SameText(MHCAR.KVL01823.View(), parent.KVL01803.View());
      });
  if (!children.empty()) return std::string(kChildren);
  return std::nullopt;
}

std::optional<std::string> SiblingRefusal(std::string_view type, ULONG folio) {
  const OpenTables open({Access::KVL02850, Access::SBB5000});
  // A sibling table that does not open gives no refusal here, whereas Cancel itself fails in that
  // case.
  if (!Access::SBB5000->Opened() || !Fetch(Access::KVL02850, KVL02800::PKDOCUMENTO, type, folio)) return std::nullopt;
  const ULONG posted = AMDOC.KVL02830;
  if (posted == 0 || posted == 999) return std::nullopt;
  if (Cascade::SiblingRowsOf(posted, type, folio).children) return std::string(kChildren);
  return std::nullopt;
}

std::optional<TripLink> TripOf(std::string_view type, ULONG folio) {
  const OpenTables open({Access::KVL02850, Access::KVL03910});
  if (!Fetch(Access::KVL02850, KVL02800::PKDOCUMENTO, type, folio) ||
      !Fetch(KVL03910::PKVIAJE, AMDOC.KVL02833.View(), AMDOC.KVL02834))
    return std::nullopt;
  // The last value is true for the trip state in which ReleasePreTrip gives up the link.
  return TripLink{text::Clipped(TVIA.KVL03911.View()), TVIA.KVL03912, TVIA.KVL03931 == 1};
}

}  // namespace kvl::cancellation

namespace kvl {

cancellation::Outcome CancelaDoctos(std::string_view type, LONG folio, std::string_view substituteType,
                                    LONG proposedFolio, LONG movementType, BYTE substitute, LONG client, LONG date,
                                    std::string_view clientKey) {
  cancellation::Request r;
  r.type = type;
  // Negative numbers become 0 before the change to unsigned, where -1 would turn into a huge
  // folio. For the movement type this means that a negative number zeroes the receivable, as 0
  // does.
  r.folio = static_cast<ULONG>(folio < 0 ? 0 : folio);
  r.substituteType = substituteType;
  r.proposedFolio = static_cast<ULONG>(proposedFolio < 0 ? 0 : proposedFolio);
  r.movementType = static_cast<ULONG>(movementType < 0 ? 0 : movementType);
  // Exactly 1 asks for a substitute; any other byte counts as no.
  r.substitute = substitute == 1;
  r.client = static_cast<ULONG>(client < 0 ? 0 : client);
  r.date = date;
  r.clientKey = clientKey;
  return cancellation::Cancel(r, cancellation::Kind::Function);
}

namespace {
using CancelaDoctosSignature = cancellation::Outcome(std::string_view, LONG, std::string_view, LONG, LONG, BYTE, LONG,
                                                     LONG, std::string_view);
// Registers the function under its name together with its argument types, so a change to the
// parameters must be made in the signature above as well.
const ui::FunctionRegistration<CancelaDoctosSignature> registerCancel("CancelaDoctos", CancelaDoctos);
}  // namespace

}  // namespace kvl
