// The source step: the records of the chosen kind read into work-list
// entries, each record given its group index first.
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "common/fleet/equipment_kind.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/packed_record.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "traffic/journals/traffic_journals.h"

namespace kvl::trafjournals {

namespace {

std::string Clip(std::string_view s) { return text::Clipped(s); }

// Reads the records of a run, with the look-ups several kinds share kept
// for the run.
class Sources {
 public:
  // Keeps references, not copies, so the three arguments must outlive the object; WorkList meets
  // this by building and reading it within one call.
  Sources(const Range& range, const Definition& definition, const Withholding& settings)
      : range_(range), definition_(definition), settings_(settings) {}

  // Picks one reader by the kind's text. A text that matches no name here is taken as a concept,
  // and range_.id then says which one. Every reader assigns groups before the final sort, so group
  // numbers follow reading order. Meant to be called once per object, as the list, the counter and
  // the group date are never reset.
  WorkEntries Read() {
    const std::string kind = Clip(range_.kind);
    if (kind == "Liquidaciones") Settlements();
    else if (kind == "Anticipos") Advances();
    else if (kind == "Préstamos") Loans();
    else if (kind == "Notas de Combustible") FuelNotes();
    else if (kind == "Mantenimiento") WorkOrders();
    else if (kind == "Llantas Compras") TyrePurchases();
    else if (kind == "Llantas Mantenimiento") TyreServices();
    else ConceptMovements();
    // Date order; entries of one date keep the order they were read in
    // (most kinds are read in date order already).
    list_.SortByDate();
    // list_ is a member, so without the move the whole list would be copied on return.
    return std::move(list_);
  }

 private:
  // One grouping step for a record booked on date.
  LONG Group(LONG date) {
    // perMovement wins over perDay. For records dated 5, 5 and 6, perMovement gives groups 1, 2, 3
    // and perDay gives 1, 1, 2; with neither flag the counter stays 0 and all share that group.
    // Only the previous record's date is compared.
    if (definition_.perMovement != 0) {
      ++counter_;
    } else if (definition_.perDay != 0 && date != groupDate_) {
      ++counter_;
      groupDate_ = date;
    }
    return counter_;
  }
  // Both ends of the range count as inside.
  bool InRange(LONG date) const { return date >= range_.first && date <= range_.last; }

  // Cached by clipped office and folio, so trailing blanks do not make two keys of one trip. A
  // trip that is not stored gives route 0, and that 0 is cached too, so a missing trip is looked
  // up once.
  ULONG Route(std::string_view office, ULONG folio) {
    auto key = std::make_pair(Clip(office), folio);
    const auto found = routes_.find(key);
    if (found != routes_.end()) return found->second;
    const ULONG route = Fetch(KVL03910::PKVIAJE, {key.first, folio}) ? static_cast<ULONG>(TVIA.KVL03919) : 0;
    routes_.emplace(std::move(key), route);
    return route;
  }
  // Same scheme as Route: 0 stands for a unit that is not stored, and is remembered like a found
  // partner.
  ULONG Partner(ULONG unit) {
    const auto found = partners_.find(unit);
    if (found != partners_.end()) return found->second;
    const ULONG partner = Fetch(KVL03210::PKID_UNIDAD, {unit}) ? static_cast<ULONG>(UNI.KVL03219) : 0;
    partners_.emplace(unit, partner);
    return partner;
  }
  // The supplier's VAT percentage; nullopt when the supplier is not stored.
  std::optional<LONG> SupplierVat(ULONG number, std::string_view key) {
    // Three outcomes are kept apart: nullopt when there is no supplier, 0 when the supplier exists
    // but its VAT type is not stored, otherwise the stored percentage. Callers drop the record on
    // nullopt but book it with no VAT on 0.
    auto k = std::make_pair(number, Clip(key));
    const auto found = suppliers_.find(k);
    if (found != suppliers_.end()) return found->second;
    std::optional<LONG> vat;
    if (Fetch(KVL00400::PKID_PROVEEDOR, {number, k.second})) {
      const ULONG type = PRO.KVL00426;
      vat = Fetch(KVL00600::PKID_IVA, {type}) ? static_cast<LONG>(IVA.KVL00603) : 0;
    }
    suppliers_.emplace(std::move(k), vat);
    return vat;
  }
  // Returns nullptr for a concept that is not stored. The pointer leads into concepts_, whose map
  // nodes do not move when others are added, so it stays valid as long as this object lives.
  const std::string* Concept(ULONG id) {
    const auto found = concepts_.find(id);
    if (found != concepts_.end()) return found->second ? &*found->second : nullptr;
    std::optional<std::string> name;
    if (Fetch(KVL03800::PKID_CONCEPTO, {id})) name = Clip(CLIQ.KVL03802.View());
    const auto kept = concepts_.emplace(id, std::move(name)).first;
    return kept->second ? &*kept->second : nullptr;
  }

  // Fills e from the advance in TANT (the "Anticipos" column).
  void FromAdvance(Paso& e) {
    const KVL03950& r = TANT;  // the buffer looked up once
    // The target entry is reused from record to record, so fields an advance does not have are
    // cleared here rather than left from the entry before. Date, group, route and partner are not
    // touched; the caller sets them.
    e.QCONCEPTO = "Anticipos";
    e.QOFICINA.assign(text::Clip(r.KVL03952.View()));
    e.QVFOLIO = r.KVL03953;
    e.QSERIE = "A";
    e.QFOLIO = r.KVL03951;
    e.QTOTAL = r.KVL03958;
    e.QSUBTOTAL = e.QIVA = e.QIEPS = Number();
    e.QNPROVEEDOR = 0;
    e.QAPROVEEDOR.clear();
    e.QUNIDAD = r.KVL03957;
    e.QOPERADOR = r.KVL03956;
    e.QFORMA.clear();
    e.QGASTO.clear();
  }
  void FromFuel(Paso& e) {
    const KVL03940& r = CVIA;  // the buffer looked up once
    e.QCONCEPTO = "Notas de Combustible";
    e.QOFICINA.assign(text::Clip(r.KVL03941.View()));
    e.QVFOLIO = r.KVL03942;
    e.QSERIE.assign(text::Clip(r.KVL03953.View()));
    e.QFOLIO = r.KVL03954;
    e.QTOTAL = r.KVL03959;
    e.QSUBTOTAL = r.KVL03947;
    e.QIVA = r.KVL03958;
    e.QIEPS = r.KVL03965;
    e.QNPROVEEDOR = r.KVL03951;
    e.QAPROVEEDOR.assign(text::Clip(r.KVL03952.View()));
    e.QUNIDAD = r.KVL03956;
    e.QOPERADOR = r.KVL03957;
    e.QFORMA.assign(text::Clip(r.KVL03962.View()));
    // Any non-zero flag counts as "Interno".
    e.QGASTO = r.KVL03963 != 0 ? "Interno" : "Externo";
  }
  void FromMovement(Paso& e, const std::string& conceptName) {
    const KVL03930& r = MVIA;  // the buffer looked up once
    e.QCONCEPTO = conceptName;
    e.QOFICINA.assign(text::Clip(r.KVL03931.View()));
    e.QVFOLIO = r.KVL03932;
    e.QSERIE.assign(text::Clip(r.KVL03936.View()));
    e.QFOLIO = r.KVL03937;
    e.QTOTAL = r.KVL03944;
    // The record holds the total and its VAT, so the subtotal is derived: a total of 116.00 with
    // VAT of 16.00 gives 100.00.
    e.QSUBTOTAL = Number(r.KVL03944) - Number(r.KVL03943);
    e.QIVA = r.KVL03943;
    e.QIEPS = Number();
    e.QNPROVEEDOR = r.KVL03935;
    e.QAPROVEEDOR.assign(text::Clip(r.KVL03935A.View()));
    e.QUNIDAD = r.KVL03941;
    e.QOPERADOR = r.KVL03942;
    e.QFORMA.clear();
    e.QGASTO.clear();
  }
  // The route and partner look-ups of an entry tied to a trip and a unit.
  void LookUps(Paso& e) {
    // Needs the office, trip folio and unit already filled in. It may read other tables, so it is
    // called after a walk has ended, not from inside one.
    e.QRUTA = Route(e.QOFICINA, e.QVFOLIO);
    e.QSOCIO = Partner(e.QUNIDAD);
  }

  void Settlements() {
    struct Taken {
      ULONG folio, driver;
      LONG paid;
      Number amount, base, credits, verified, unverified, fuel, isss, imss, infonavit;
    };
    // The settlements are copied out first, because the work on each one reads several other
    // tables and the walk's buffer holds just the current record.
    std::vector<Taken> taken;
    // This key is not the payment date, so the whole table is walked and the range is tested on
    // each record.
    Scan(*Access::KVL03900, KVL03900::PKID_LIQUIDACION, {}, [&] {
      const LONG paid = static_cast<LONG>(LIQ.KVL03920);
      if (InRange(paid))
        taken.push_back({LIQ.KVL03901, LIQ.KVL03902, paid, LIQ.KVL03904, LIQ.KVL03917, LIQ.KVL03905, LIQ.KVL03906,
                         LIQ.KVL03907, LIQ.KVL03908, LIQ.KVL03909, LIQ.KVL03910, LIQ.KVL03911});
      return true;
    });
    for (const Taken& s : taken) {
      Paso e;
      // Group is called once per settlement. Net pay, commissions, withholdings, advances, fuel
      // and movements all inherit this QIDEN through e, so they stay in one group even with
      // perMovement set.
      e.QIDEN = Group(s.paid);
      e.QCONCEPTO = "Neto a Pagar";
      e.QSERIE = "L";
      e.QFOLIO = s.folio;
      e.QFECHA = s.paid;
      e.QOPERADOR = s.driver;
      // The net pay is tied to no trip: no route.
      e.QTOTAL = NetPay(s.amount, s.base, s.credits, s.verified, s.unverified, s.fuel, s.isss, s.imss, s.infonavit,
                        settings_);
      // Add writes the entry out as bytes, so changing e afterwards does not alter what is already
      // listed.
      list_.Add(e);
      // Each entry below keeps the fields of the one before it but those
      // it sets.
      e.QCONCEPTO = "Comisión";
      // Matches the choice in NetPay. With amount 900 and base 600 the commission is listed trip
      // by trip; with 500 and 600, or with equal values, one entry carries the base and names no
      // trip.
      if (s.amount > s.base) {
        struct Trip {
          std::string office;
          ULONG folio, unit, route;
          Number commission;
        };
        // Trips are gathered before Partner is called, since Partner may fetch a unit while the
        // walk would still be open.
        std::vector<Trip> trips;
        ReadEqual(*Access::KVL03910, KVL03910::FKID_LIQUIDACION, 1, [&] { TVIA.KVL03924 = s.folio; }, [&] {
          // Trips with zero commission give no entry; if all are zero, the settlement has no
          // commission entry at all.
          if (!Number(TVIA.KVL03923).IsZero())
            trips.push_back({Clip(TVIA.KVL03911.View()), TVIA.KVL03912, TVIA.KVL03918, TVIA.KVL03919,
                             TVIA.KVL03923});
          return true;
        });
        for (const Trip& t : trips) {
          e.QOFICINA = t.office;
          e.QVFOLIO = t.folio;
          e.QTOTAL = t.commission;
          e.QUNIDAD = t.unit;
          // The trip record carries its own route, so the Route look-up is not needed here.
          e.QRUTA = t.route;
          e.QSOCIO = Partner(t.unit);
          list_.Add(e);
        }
      } else {
        e.QOFICINA.clear();
        e.QVFOLIO = 0;
        e.QTOTAL = s.base;
        e.QUNIDAD = e.QRUTA = e.QSOCIO = 0;
        list_.Add(e);
      }
      const std::array<std::pair<const char*, const Number*>, 3> withheld = {
          {{"ISSS", &s.isss}, {"IMSS Operador", &s.imss}, {"INFONAVIT", &s.infonavit}}};
      // Non-zero withholdings are listed whatever settings_ says; the settings only decide whether
      // NetPay subtracts ISSS and IMSS. After trip commissions, these entries still carry the
      // trip, unit, route and partner of the last one.
      for (const auto& [name, amount] : withheld) {
        if (amount->IsZero()) continue;
        e.QCONCEPTO = name;
        e.QTOTAL = *amount;
        list_.Add(e);
      }
      // fill must run first: it writes the record's own driver, which the settlement's driver then
      // replaces. The date is the payment date, not that of the advance, note or movement.
      const auto settled = [&](Paso& entry, auto fill) {
        fill(entry);
        entry.QOPERADOR = s.driver;
        entry.QFECHA = s.paid;
      };
      // Held back until all three walks are done, because LookUps may read trips and units. The
      // vectors also fix the list order: advances, then fuel, then movements.
      std::vector<Paso> advances, fuel, movements;
      ReadEqual(*Access::KVL03950, KVL03950::FKID_LIQUIDACION, 1, [&] { TANT.KVL03960 = s.folio; }, [&] {
        settled(e, [this](Paso& x) { FromAdvance(x); });
        // FromAdvance sets series "A"; an advance listed under a settlement goes without a series.
        e.QSERIE.clear();
        advances.push_back(e);
        return true;
      });
      ReadEqual(*Access::KVL03940, KVL03940::FKID_LIQUIDACION, 1, [&] { CVIA.KVL03960 = s.folio; }, [&] {
        settled(e, [this](Paso& x) { FromFuel(x); });
        fuel.push_back(e);
        return true;
      });
      ReadEqual(*Access::KVL03930, KVL03930::FKID_LIQUIDACION, 1, [&] { MVIA.KVL03945 = s.folio; }, [&] {
        // Holds the concept's number, not its name; the name comes from Concept below.
        const ULONG conceptName = MVIA.KVL03934;
        // The movement is copied and put back around Concept, which may fetch from another table,
        // so FromMovement works on the record the walk handed over.
        const KVL03930 row = MVIA;
        const std::string* name = Concept(conceptName);
        MVIA = row;
        // A movement whose concept is not stored is left out; returning true lets the walk go on
        // to the next one.
        if (name == nullptr) return true;
        settled(e, [this, name](Paso& x) { FromMovement(x, *name); });
        movements.push_back(e);
        return true;
      });
      for (std::vector<Paso>* part : {&advances, &fuel, &movements})
        for (Paso& x : *part) {
          LookUps(x);
          list_.Add(x);
        }
    }
  }

  // The records of a table in a key's order, from the key values from()
  // puts in the buffer (none: from the start), a page at a time under one
  // read lock; each is called on the record in its buffer and answers false
  // to stop. each only reads the buffer.
  template <class Each>
  static void Scan(FileManager& f, const storage::KeyDesc& key, const std::function<void()>& from, Each each) {
    // Cleared before from() runs, so key fields that from() does not set hold no values of an
    // earlier read.
    f.ClearBuffer();
    if (from) from();
    // If the position cannot be set, the scan ends with no record handed over and no error
    // reported to the caller.
    if ((from ? f.SetAt(key) : f.Set(&key)) != Level::Benign) return;
    constexpr int kPage = 1000;
    // Outlives a single page: after each answers false, the next request for a page returns 0
    // instead of reading further.
    bool stopped = false;
    ReadPages({&f}, kPage, [&] {
      if (stopped) return 0;
      return f.File().nextPage(kPage, [&] {
        stopped = !each();
        return !stopped;
      });
    });
  }

  void Advances() {
    using F = KVL03950::F;
    // These are the fields FromAdvance uses plus the date, KVL03955. A field newly used there
    // belongs in this list too.
    const storage::FieldId fields[] = {F::KVL03951, F::KVL03952, F::KVL03953, F::KVL03955,
                                       F::KVL03956, F::KVL03957, F::KVL03958};
    // Marks where this reader's entries begin, so that Grouped completes those and no others.
    const std::size_t from = list_.size();
    journals::ByDate(
        *Access::KVL03950, KVL03950::AKFOPER, [&] { TANT.KVL03955 = static_cast<ULONG>(range_.first); },
        [] { return static_cast<LONG>(TANT.KVL03955); }, range_.last,
        [&] {
          FromAdvance(staged_);
          Stage(static_cast<LONG>(TANT.KVL03955));
        },
        {}, fields);
    Grouped(from);
  }

  void Loans() {
    using F = KVL03610::F;
    const storage::FieldId fields[] = {F::KVL03611, F::KVL03615, F::KVL03616, F::KVL03617};
    journals::ByDate(
        *Access::KVL03610, KVL03610::AKFOPERACION, [&] { POPE.KVL03615 = static_cast<ULONG>(range_.first); },
        [] { return static_cast<LONG>(POPE.KVL03615); }, range_.last,
        [&] {
          // A fresh entry for each loan, so fields not set here keep their starting values. Loans
          // need no route or partner, and Group reads no table, so Add can be called within the
          // walk.
          Paso e;
          e.QCONCEPTO = "Préstamos";
          e.QFOLIO = POPE.KVL03611;
          e.QFECHA = static_cast<LONG>(POPE.KVL03615);
          e.QTOTAL = POPE.KVL03617;
          e.QOPERADOR = POPE.KVL03616;
          Add(e);
        },
        {}, fields);
  }

  void FuelNotes() {
    using F = KVL03940::F;
    // The fields FromFuel uses plus the date, KVL03955; the two must be kept in step.
    const storage::FieldId fields[] = {F::KVL03941, F::KVL03942, F::KVL03947, F::KVL03951, F::KVL03952,
                                       F::KVL03953, F::KVL03954, F::KVL03955, F::KVL03956, F::KVL03957,
                                       F::KVL03958, F::KVL03959, F::KVL03962, F::KVL03963, F::KVL03965};
    const std::size_t from = list_.size();
    journals::ByDate(
        *Access::KVL03940, KVL03940::AKFOPERACION, [&] { CVIA.KVL03955 = static_cast<ULONG>(range_.first); },
        [] { return static_cast<LONG>(CVIA.KVL03955); }, range_.last,
        [&] {
          FromFuel(staged_);
          Stage(static_cast<LONG>(CVIA.KVL03955));
        },
        {}, fields);
    Grouped(from);
  }

  void WorkOrders() {
    // Whole records are kept so that suppliers, units and trailers can be fetched once the walk is
    // over.
    std::vector<PackedRecord> orders;  // the orders read, packed
    journals::ByDate(
        *Access::KVL09800, KVL09800::AKFOPERACION, [&] { EMAN.KVL09802 = static_cast<ULONG>(range_.first); },
        [] { return static_cast<LONG>(EMAN.KVL09802); }, range_.last, [&] {
          // An order counts only with KVL09804 set, a supplier given by number or by key, and a
          // cost other than zero.
          if (EMAN.KVL09804 != 0 && (EMAN.KVL09809 != 0 || !Clip(EMAN.KVL09809A.View()).empty()) &&
              !Number(EMAN.KVL09814).IsZero())
            orders.emplace_back(&EMAN, sizeof(KVL09800));
        });
    KVL09800 o;
    for (const PackedRecord& packed : orders) {
      packed.Unpack(&o, sizeof o);
      const std::optional<LONG> vat = SupplierVat(o.KVL09809, o.KVL09809A.View());
      // Skipped before Add, so a dropped order uses up no group number.
      if (!vat) continue;
      Paso e;
      e.QCONCEPTO = "Mantenimiento";
      e.QSERIE = Clip(o.KVL09810.View());
      e.QFOLIO = o.KVL09811;
      e.QFECHA = static_cast<LONG>(o.KVL09802);
      e.QSUBTOTAL = o.KVL09814;
      // For a cost of 250.00 at 16 percent, VAT is 40.00 and the total 290.00.
      e.QIVA = Vat(e.QSUBTOTAL, *vat);
      e.QTOTAL = e.QSUBTOTAL + e.QIVA;
      e.QNPROVEEDOR = o.KVL09809;
      e.QAPROVEEDOR = Clip(o.KVL09809A.View());
      e.QUNIDAD = o.KVL09806;
      e.QGASTO = "Externo";
      // KVL09806 numbers a unit or a trailer depending on the kind of equipment, and QUNIDAD takes
      // it either way. Only a unit supplies a driver. If the record is not found the order is
      // still listed, without a partner.
      if (fleet::KindOfEquipment(o.KVL09805.View()) == fleet::EquipmentKind::Unit) {
        if (Fetch(KVL03210::PKID_UNIDAD, {o.KVL09806})) {
          e.QSOCIO = UNI.KVL03219;
          e.QOPERADOR = UNI.KVL03220;
        }
      } else if (Fetch(KVL03310::PKID_REMOLQUE, {o.KVL09806})) {
        e.QSOCIO = REM.KVL03317;
      }
      Add(e);
    }
  }

  void TyrePurchases() {
    std::vector<PackedRecord> tyres;  // the tyres read, packed
    Scan(*Access::KVL04100, KVL04100::PKID_LLANTA, {}, [&] {
      // The walk follows the tyre key, not the purchase date, so the range has to be checked here
      // along with the supplier and the cost.
      if (InRange(static_cast<LONG>(LLAN.KVL04112)) &&
          (LLAN.KVL04113 != 0 || !Clip(LLAN.KVL04113A.View()).empty()) && !Number(LLAN.KVL04116).IsZero())
        tyres.emplace_back(&LLAN, sizeof(KVL04100));
      return true;
    });
    KVL04100 t;
    for (const PackedRecord& packed : tyres) {
      packed.Unpack(&t, sizeof t);
      const std::optional<LONG> vat = SupplierVat(t.KVL04113, t.KVL04113A.View());
      if (!vat) continue;
      Paso e;
      e.QCONCEPTO = "Llantas Compras";
      e.QSERIE = Clip(t.KVL04114.View());
      e.QFOLIO = t.KVL04115;
      e.QFECHA = static_cast<LONG>(t.KVL04112);
      e.QSUBTOTAL = t.KVL04116;
      e.QIVA = Vat(e.QSUBTOTAL, *vat);
      e.QTOTAL = e.QSUBTOTAL + e.QIVA;
      e.QNPROVEEDOR = t.KVL04113;
      e.QAPROVEEDOR = Clip(t.KVL04113A.View());
      Add(e);
    }
  }

  void TyreServices() {
    std::vector<PackedRecord> receipts;  // the receipts read, packed
    journals::ByDate(
        *Access::KVL04820, KVL04820::AKFECHA, [&] { RMLAN.KVL04802 = static_cast<ULONG>(range_.first); },
        [] { return static_cast<LONG>(RMLAN.KVL04802); }, range_.last, [&] {
          // Only receipts with KVL04811 at zero and an amount other than zero are taken.
          if (RMLAN.KVL04811 == 0 && !Number(RMLAN.KVL04807).IsZero()) receipts.emplace_back(&RMLAN, sizeof(KVL04820));
        });
    KVL04820 r;
    for (const PackedRecord& packed : receipts) {
      packed.Unpack(&r, sizeof r);
      // Lines are copied out before the fetches below. Each line that passes becomes an entry of
      // its own with its own cost, so a receipt with three lines can give three entries and, with
      // perMovement, three groups.
      std::vector<std::pair<ULONG, Number>> lines;
      ReadEqual(*Access::KVL04810, KVL04810::FKID_RECIBO, 1, [&] { DMOVL.KVL04820 = r.KVL04801; }, [&] {
        lines.emplace_back(DMOVL.KVL04811, Number(DMOVL.KVL04814));
        return true;
      });
      for (const auto& [order, cost] : lines) {
        // A line whose order or service type is not stored is dropped, and the receipt's other
        // lines still go through.
        if (!Fetch(KVL04800::PKORDEN, {order})) continue;
        const ULONG type = MMOVL.KVL04805;
        if (!Fetch(KVL04700::PKID_TSERVICIO, {type})) continue;
        // Cut to 10 first and clipped after, so blanks left at the end by the cut are removed too.
        const std::string payment = Clip(text::Truncate(LTMOV.KVL04706.View(), 10));
        const std::string service = Clip(LTMOV.KVL04704.View());
        const std::optional<LONG> vat = SupplierVat(r.KVL04804, r.KVL04804A.View());
        if (!vat) continue;
        Paso e;
        e.QCONCEPTO = "Llantas Mantenimiento";
        e.QSERIE = Clip(r.KVL04805.View());
        e.QFOLIO = r.KVL04806;
        e.QFECHA = static_cast<LONG>(r.KVL04802);
        e.QSUBTOTAL = cost;
        e.QIVA = Vat(cost, *vat);
        e.QTOTAL = cost + e.QIVA;
        e.QNPROVEEDOR = r.KVL04804;
        e.QAPROVEEDOR = Clip(r.KVL04804A.View());
        e.QFORMA = payment;
        e.QGASTO = service;
        Add(e);
      }
    }
  }

  void ConceptMovements() {
    // An unknown concept leaves the list empty.
    const std::string* name = Concept(range_.id);
    if (name == nullptr) return;
    const std::string conceptName = *name;
    using F = KVL03930::F;
    // In force until the method returns. It names the fields FromMovement uses, the concept key
    // KVL03934 and the date KVL03940; a field missing here should not be relied on in the walk.
    const ReadFieldsOnly only(*Access::KVL03930, {F::KVL03931, F::KVL03932, F::KVL03934, F::KVL03935, F::KVL03935A,
                                                  F::KVL03936, F::KVL03937, F::KVL03940, F::KVL03941, F::KVL03942,
                                                  F::KVL03943, F::KVL03944});
    const std::size_t from = list_.size();
    ReadEqual(*Access::KVL03930, KVL03930::FKID_CONCEPTO, 1, [&] { MVIA.KVL03934 = range_.id; }, [&] {
      const LONG date = static_cast<LONG>(MVIA.KVL03940);
      // Records are selected by concept, so a date outside the range says nothing about the next
      // record: skip it, do not stop.
      if (!InRange(date)) return true;
      FromMovement(staged_, conceptName);
      Stage(date);
      return true;
    });
    Grouped(from);
  }

  // The staged entry added dated `date`, its group and look-ups left for
  // Grouped (they read other tables, which the walk handing the record
  // over does not allow).
  void Stage(LONG date) {
    // The group, route and partner written now are only whatever staged_ holds; their bytes keep
    // the place until Grouped overwrites them.
    staged_.QFECHA = date;
    list_.Add(staged_);
  }
  // The entries from `from` on, read without them, given their groups and
  // their routes and partners, in list order.
  void Grouped(std::size_t from) {
    // Must run before SortByDate, as i is a position in the list and Group depends on the order in
    // which dates come.
    for (std::size_t i = from; i < list_.size(); ++i) {
      list_.Get(i, staged_);
      const LONG group = Group(staged_.QFECHA);
      const ULONG route = Route(staged_.QOFICINA, staged_.QVFOLIO);
      list_.Complete(i, group, route, Partner(staged_.QUNIDAD));
    }
  }

  // The entry of one record, given its group.
  void Add(Paso& e) {
    // QFECHA must be set before this call, since the group may depend on it.
    e.QIDEN = Group(e.QFECHA);
    list_.Add(e);
  }

  const Range& range_;
  const Definition& definition_;
  const Withholding& settings_;
  WorkEntries list_;
  Paso staged_;  // the entry of the record a walk hands over
  // The counter is raised before use, so numbered groups start at 1.
  LONG counter_ = 0, groupDate_ = 0;
  std::map<std::pair<std::string, ULONG>, ULONG> routes_;
  std::map<ULONG, ULONG> partners_;
  std::map<std::pair<ULONG, std::string>, std::optional<LONG>> suppliers_;
  std::map<ULONG, std::optional<std::string>> concepts_;
};

}  // namespace

namespace {

// An entry's bytes begin with its date, its group, its route and its
// partner, so that the list sorts by date and the look-ups done after a
// walk complete the entry in place.
constexpr std::size_t kDateAt = 0, kGroupAt = 4, kRouteAt = 8, kPartnerAt = 12;

}  // namespace

// Stores each distinct text once and gives its position in names_. For a first advance,
// "Anticipos" becomes 0 and the empty payment form 1, and the empty expense text gets 1 again.
// Names are never removed or reordered here, so numbers already written stay valid.
std::uint32_t WorkEntries::Name(const std::string& name) {
  const auto found = numbers_.find(name);
  if (found != numbers_.end()) return found->second;
  const auto number = static_cast<std::uint32_t>(names_.size());
  names_.push_back(name);
  numbers_.emplace(name, number);
  return number;
}

// The order of writes is the entry's format, and Get must read in exactly the same order. The four
// fixed values come first, four bytes each, which puts them at offsets 0, 4, 8 and 12; what
// follows may vary in length.
void WorkEntries::Add(const Paso& e) {
  RowWriter& w = writer_;
  w.Clear();
  w.Fixed(static_cast<std::uint32_t>(e.QFECHA));
  w.Fixed(static_cast<std::uint32_t>(e.QIDEN));
  w.Fixed(e.QRUTA);
  w.Fixed(e.QSOCIO);
  w.Unsigned(Name(e.QCONCEPTO));
  w.Text(e.QOFICINA);
  w.Unsigned(e.QVFOLIO);
  w.Text(e.QSERIE);
  w.Unsigned(e.QFOLIO);
  w.Decimal(e.QTOTAL);
  w.Decimal(e.QSUBTOTAL);
  w.Decimal(e.QIVA);
  w.Decimal(e.QIEPS);
  w.Text(e.QAPROVEEDOR);
  w.Unsigned(e.QNPROVEEDOR);
  w.Unsigned(e.QUNIDAD);
  w.Unsigned(e.QOPERADOR);
  w.Unsigned(Name(e.QFORMA));
  w.Unsigned(Name(e.QGASTO));
  rows_.push_back(bytes_.Add(w));
}

// Sets every field that Add writes, so a reused entry keeps nothing of its former content. The
// index is not checked; it must be below size().
void WorkEntries::Get(std::size_t i, Paso& e) const {
  RowReader r(rows_[i]);
  e.QFECHA = static_cast<LONG>(r.Fixed());
  e.QIDEN = static_cast<LONG>(r.Fixed());
  e.QRUTA = r.Fixed();
  e.QSOCIO = r.Fixed();
  e.QCONCEPTO = names_[static_cast<std::size_t>(r.Unsigned())];
  e.QOFICINA.assign(r.Text());
  e.QVFOLIO = static_cast<ULONG>(r.Unsigned());
  e.QSERIE.assign(r.Text());
  e.QFOLIO = static_cast<ULONG>(r.Unsigned());
  e.QTOTAL = r.Decimal();
  e.QSUBTOTAL = r.Decimal();
  e.QIVA = r.Decimal();
  e.QIEPS = r.Decimal();
  e.QAPROVEEDOR.assign(r.Text());
  e.QNPROVEEDOR = static_cast<ULONG>(r.Unsigned());
  e.QUNIDAD = static_cast<ULONG>(r.Unsigned());
  e.QOPERADOR = static_cast<ULONG>(r.Unsigned());
  e.QFORMA = names_[static_cast<std::size_t>(r.Unsigned())];
  e.QGASTO = names_[static_cast<std::size_t>(r.Unsigned())];
}

// Gives a decoded copy; changing it does not change the list.
Paso WorkEntries::operator[](std::size_t i) const {
  Paso e;
  Get(i, e);
  return e;
}

// Works in place because these three values have a fixed width and offset, so no other byte of the
// entry shifts.
void WorkEntries::Complete(std::size_t i, LONG group, ULONG route, ULONG partner) {
  RewriteFixed(rows_[i], kGroupAt, static_cast<std::uint32_t>(group));
  RewriteFixed(rows_[i], kRouteAt, route);
  RewriteFixed(rows_[i], kPartnerAt, partner);
}

void WorkEntries::SortByDate() {
  const auto byDate = [](const unsigned char* a, const unsigned char* b) {
    // Cast back to signed, undoing the cast in Add, so that dates compare as LONG values.
    return static_cast<LONG>(FixedAt(a, kDateAt)) < static_cast<LONG>(FixedAt(b, kDateAt));
  };
  // Stable, so a settlement's net pay stays ahead of its commissions and details. Only the row
  // references are moved, not the entries' bytes, and a list already in order is not sorted at
  // all.
  if (!std::is_sorted(rows_.begin(), rows_.end(), byDate)) std::stable_sort(rows_.begin(), rows_.end(), byDate);
}

Number NetPay(const Number& amount, const Number& base, const Number& credits, const Number& verified,
              const Number& unverified, const Number& fuel, const Number& isss, const Number& imss,
              const Number& infonavit, const Withholding& settings) {
  // The larger of amount and base is the starting point. With 900 and 600, credits 100, verified
  // 50, unverified 20, fuel 30 and INFONAVIT 10, the net is 890; IMSS of 25 brings it to 865 if
  // its setting is on. INFONAVIT is subtracted regardless of settings, and the result may be
  // negative.
  Number net = amount > base ? amount : base;
  net = net - credits + verified + unverified + fuel - infonavit;
  if (settings.imss) net = net - imss;
  if (settings.isss) net = net - isss;
  return net;
}

Number Vat(const Number& cost, LONG percentage) {
  // The percentage is a whole number and rounding comes last: 16 percent of 33.33 is 5.3328,
  // giving 5.33.
  return Round(Number(percentage) * cost / Number(100), 2);
}

WorkEntries WorkList(const Range& range, const Definition& definition, const Withholding& settings) {
  return Sources(range, definition, settings).Read();
}

}  // namespace kvl::trafjournals
