// Posting notes to payables: the traffic fixture with the payables system's
// three tables stored as that system stores them, the traffic settings'
// fuel types, a stored settlement, and small builders of the fuel notes,
// trip movements, concepts, work orders and payables suppliers a run reads;
// what a run wrote read back as text.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/core/path.h"
#include "runtime/storage/storage.h"
#include "support/outside_sql.h"
#include "tables/driver_catalogs.h"
#include "tables/sibling_systems.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/work_orders.h"
#include "traffic/settlements/note_posting.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// Takes its argument by value, so a temporary or a braced list can be sorted without touching the
// caller's vector. Comparisons of Marks() sort both sides, since the rows come back in each
// table's key order and not in the order a test lists them.
inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The two types lie on opposite sides of the threshold of 501 that BalanceChange applies: a
// movement under 100 raises the supplier's balance, a payment under 600 lowers it, so a cash note
// of 110.00 ends at 0.00.
inline constexpr ULONG kFuelType = 100, kFuelPayment = 600;

// The defaults make a note that a run posts: supplier 5 and settlement 10 are the ones SetUp
// stores, and the note is neither posted nor internal. A test names just the fields it varies, in
// the order declared here, as designated initializers require.
struct FuelAt {
  ULONG supplier = 5;
  const char* key = "";
  const char* series = "A";
  ULONG folio = 1;
  ULONG date = 80010;
  const char* total = "116.00";
  const char* vat = "16.00";
  ULONG settlement = 10;
  ULONG posted = 0;
  const char* payment = "Crédito";
  BYTE internal = 0;
};

// Whether the movement is paid at once, and under which types, comes from the concept named in
// charge. SetUp stores no concept, so a test that wants the movement posted calls StoreConcept
// first. The base is stored as given, so a test that changes total or vat must keep it in step.
struct MoveAt {
  ULONG supplier = 5;
  const char* key = "";
  const char* series = "G";
  ULONG folio = 1;
  ULONG date = 80010;
  ULONG charge = 1;  // the settlement concept
  const char* total = "116.00";
  const char* vat = "16.00";
  const char* base = "100.00";
  ULONG settlement = 10;
  ULONG posted = 0;
};

// The cost is without VAT; the rate comes from the supplier, so 100.00 at 16.00 posts as 116.00.
// An order needs a delivery date and no cancellation to be posted, and its due date is its own,
// not worked out from credit days.
struct OrderAt {
  ULONG id = 1;
  ULONG supplier = 5;
  const char* key = "";
  const char* series = "M";
  ULONG folio = 1;
  ULONG date = 80010, due = 80040;
  const char* cost = "100.00";
  ULONG delivered = 80012;
  BYTE cancelled = 0;
  ULONG posted = 0;
};

// Here vat is a percentage, not an amount. The credit days give fuel and expense notes their due
// date: 80010 plus 30 is 80040. An orderType of 0 keeps the supplier's work orders from being
// posted, and an orderPayment of 0 leaves them on credit.
struct SupplierAt {
  ULONG number = 5;
  const char* key = "";
  ULONG creditDays = 30;
  const char* vat = "16.00";
  ULONG orderType = 200, orderPayment = 0;
  const char* balance = "0.00";
};

// A test stores its rows through the builders, runs PostAll, then reads the outcome back with
// Movements, Applications, Supplier and Marks. Builders and readers go through the same global
// record buffers (CVIA, MVIA, EMAN, MPRO and the like), so a buffer's content lasts only until the
// next call that uses it.
class NotePostingTest : public TrafficTest {
 protected:
  // The order matters: the payables tables must exist before TryOpen reaches them, and the
  // settings, settlement and supplier need their tables open.
  void SetUp() override {
    TrafficTest::SetUp();
    StorePayablesTables();
    for (AccessRef t : {Access::KVL03000, Access::KVL03800, Access::KVL03900, Access::KVL03930, Access::KVL03940,
                        Access::KVL09800, Access::SBD0100, Access::SBD0900, Access::SBD0910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Settings(kFuelType, kFuelPayment);
    StoreSettlement(10);
    StoreSupplier({});
  }
  // The payables system's tables, created as that system creates them (this
  // system never creates its suppliers).
  void StorePayablesTables() {
    // Each entry pairs a position in GLO.VORN, where the table's file name is kept, with the
    // table's description and record buffer.
    const std::pair<int, std::pair<const storage::TableDesc*, void*>> stored[] = {
        {4, {&desc::SBD0100, &MPRO}}, {5, {&desc::SBD0900, &PPRO}}, {6, {&desc::SBD0910, &HPRO}}};
    for (const auto& [slot, table] : stored) {
      const std::string name(GLO.VORN[slot].Clip());
      std::filesystem::create_directories(std::filesystem::path(path::Native(name)).parent_path());
      // The create flag is set on a copy, so the shared description that the run itself uses keeps
      // its own setting.
      storage::TableDesc creatable = *table.first;
      creatable.create = true;
      storage::Table t(creatable, table.second);
      ASSERT_TRUE(t.open(name)) << name << ": " << t.error().text;
    }
  }

  // The one settings record with the fuel notes' movement and payment types.
  void Settings(ULONG type, ULONG payment) {
    FileManager& f = *Access::KVL03000;
    f.ClearBuffer();
    // An existing record is read into the buffer first, so the update changes two fields and keeps
    // the rest. Tests call this again after SetUp, and the table must still end with one record.
    const bool found = f.Set() == Level::Benign && f.TryNext() == Level::Benign;
    CTRA.KVL03023 = type;
    CTRA.KVL03024 = payment;
    ASSERT_EQ(found ? f.TryUpdate() : f.TryInsert(), Level::Benign) << f.GetErrorText();
  }
  void StoreSettlement(ULONG folio) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = folio;
      LIQ.KVL03902 = 1;
    });
  }
  void StoreSupplier(const SupplierAt& s) {
    Store(Access::SBD0100, [&] {
      // Number and key together identify a supplier: the tests use 5 with a blank key and 0 with
      // "ABC".
      MPRO.SBD0101 = s.number;
      MPRO.SBD0101A = s.key;
      MPRO.SBD0102 = "Proveedor " + std::to_string(s.number) + s.key;
      MPRO.SBD0107 = 11;
      MPRO.SBD0108 = 12;
      MPRO.SBD0112 = s.creditDays;
      MPRO.SBD0127 = 1;
      MPRO.SBD0128 = 2;
      MPRO.SBD0129 = 3;
      MPRO.SBD0130 = 4;
      MPRO.SBD0139 = Number::Parse(s.balance);
      MPRO.SBD0148 = Number::Parse(s.vat);
      MPRO.SBD0151 = s.orderType;
      MPRO.SBD0152 = s.orderPayment;
    });
  }
  // A settlement concept and the payables types its movements post with.
  void StoreConcept(ULONG id, const char* payment, ULONG type, ULONG charge) {
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = "Concepto " + std::to_string(id);
      CLIQ.KVL03803 = "Cargo";
      // "Contado" with a charge type other than 0 makes the run write a payment as well;
      // "Crédito", or a charge type of 0, leaves the movement open. A movement type of 0 keeps the
      // note from being posted.
      CLIQ.KVL03808 = payment;
      CLIQ.KVL03809 = type;
      CLIQ.KVL03810 = charge;
    });
  }
  void StoreFuel(const FuelAt& n) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03951 = n.supplier;
      CVIA.KVL03952 = n.key;
      CVIA.KVL03953 = n.series;
      CVIA.KVL03954 = n.folio;
      CVIA.KVL03955 = n.date;
      CVIA.KVL03958 = Number::Parse(n.vat);
      CVIA.KVL03959 = Number::Parse(n.total);
      // The base is derived, 116.00 less 16.00 giving 100.00, so a fuel note cannot be stored with
      // a base that disagrees with its total.
      CVIA.KVL03947 = Number::Parse(n.total) - Number::Parse(n.vat);
      CVIA.KVL03960 = n.settlement;
      CVIA.KVL03961 = n.posted;
      CVIA.KVL03962 = n.payment;
      CVIA.KVL03963 = n.internal;
    });
  }
  void StoreMove(const MoveAt& m) {
    Store(Access::KVL03930, [&] {
      MVIA.KVL03934 = m.charge;
      MVIA.KVL03935 = m.supplier;
      MVIA.KVL03935A = m.key;
      MVIA.KVL03936 = m.series;
      MVIA.KVL03937 = m.folio;
      MVIA.KVL03938 = Number::Parse(m.base);
      MVIA.KVL03940 = m.date;
      MVIA.KVL03943 = Number::Parse(m.vat);
      MVIA.KVL03944 = Number::Parse(m.total);
      MVIA.KVL03945 = m.settlement;
      MVIA.KVL03946 = m.posted;
    });
  }
  void StoreOrder(const OrderAt& o) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = o.id;
      EMAN.KVL09802 = o.date;
      EMAN.KVL09804 = o.delivered;
      EMAN.KVL09809 = o.supplier;
      EMAN.KVL09809A = o.key;
      EMAN.KVL09810 = o.series;
      EMAN.KVL09811 = o.folio;
      EMAN.KVL09812 = o.date;
      EMAN.KVL09813 = o.due;
      EMAN.KVL09814 = Number::Parse(o.cost);
      EMAN.KVL09817 = o.posted;
      EMAN.KVL09819 = o.cancelled;
    });
  }

  // What a run wrote, one text a row.
  std::vector<std::string> Movements() {
    // In "5 100 A1 80010>80040 [...] 116.00 16.00 saldo 116.00 10% 0.00/0.00 otra 100.00/16.00"
    // the parts are supplier, type, series and folio, date and due date, description, total, VAT,
    // open balance, then base and VAT at 10 % and at other rates. The brackets make the padding
    // inside the description visible.
    return Rows<std::string>(Access::SBD0900, SBD0900::AKPROVEEDORYMOV, [] {
      return std::to_string(PPRO.SBD0901) + std::string(PPRO.SBD0901A.Clip()) + " " + std::to_string(PPRO.SBD0902) +
             " " + std::string(PPRO.SBD0903.Clip()) + std::to_string(PPRO.SBD0904) + " " +
             std::to_string(PPRO.SBD0905) + ">" + std::to_string(PPRO.SBD0906) + " [" +
             std::string(PPRO.SBD0907.View()) + "] " + PPRO.SBD0908.ToString() + " " + PPRO.SBD0909.ToString() +
             " saldo " + PPRO.SBD0910.ToString() + " 10% " + PPRO.SBD0931.ToString() + "/" +
             PPRO.SBD0932.ToString() + " otra " + PPRO.SBD0933.ToString() + "/" + PPRO.SBD0934.ToString();
    });
  }
  std::vector<std::string> Applications() {
    // The text opens with the key of the movement being paid; after "pago" come the payment's own
    // type, number and date. The number repeats the note's folio, as in "pago 650 7" for folio 7.
    return Rows<std::string>(Access::SBD0910, SBD0910::FKMOVPADRE, [] {
      return std::to_string(HPRO.SBD0911) + std::string(HPRO.SBD0911A.Clip()) + " " + std::to_string(HPRO.SBD0912) +
             " " + std::string(HPRO.SBD0913.Clip()) + std::to_string(HPRO.SBD0914) + " pago " +
             std::to_string(HPRO.SBD0915) + " " + std::to_string(HPRO.SBD0916) + " " + std::to_string(HPRO.SBD0917) +
             " [" + std::string(HPRO.SBD0918.View()) + "] " + HPRO.SBD0919.ToString() + " " +
             HPRO.SBD0920.ToString() + " " + HPRO.SBD0930.ToString() + " " + HPRO.SBD0933.ToString() + "/" +
             HPRO.SBD0934.ToString() + " " + HPRO.SBD0935.ToString() + "/" + HPRO.SBD0936.ToString();
    });
  }
  // The supplier's balance and the dates of its last movements on each side.
  std::string Supplier(ULONG number = 5, const char* key = "") {
    FileManager& f = *Access::SBD0100;
    f.ClearBuffer();
    MPRO.SBD0101 = number;
    MPRO.SBD0101A = key;
    // A supplier not on file gives "none", which no expected balance text can match.
    if (f.TryFetch(SBD0100::PKCLAVE) != Level::Benign) return "none";
    return MPRO.SBD0139.ToString() + " +" + std::to_string(MPRO.SBD0137) + " -" + std::to_string(MPRO.SBD0136);
  }
  // The posting marks of every note, table by table.
  std::vector<std::string> Marks() {
    // A mark is the movement type the note was posted under, or 0 while it is unposted: "comb
    // A1=100" against "comb A1=0".
    std::vector<std::string> all;
    for (const std::string& s : Rows<std::string>(Access::KVL03940, KVL03940::PKNOTA, [] {
           return "comb " + std::string(CVIA.KVL03953.Clip()) + std::to_string(CVIA.KVL03954) + "=" +
                  std::to_string(CVIA.KVL03961);
         }))
      all.push_back(s);
    for (const std::string& s : Rows<std::string>(Access::KVL03930, KVL03930::AKNOTA, [] {
           return "gasto " + std::string(MVIA.KVL03936.Clip()) + std::to_string(MVIA.KVL03937) + "=" +
                  std::to_string(MVIA.KVL03946);
         }))
      all.push_back(s);
    for (const std::string& s : Rows<std::string>(Access::KVL09800, KVL09800::PKID_ORDEN, [] {
           return "orden " + std::to_string(EMAN.KVL09801) + "=" + std::to_string(EMAN.KVL09817);
         }))
      all.push_back(s);
    return all;
  }

  static noteposting::Outcome PostAll() { return noteposting::Post({true, true, true}); }

  // SQL on the payables folder's database, as another program would run it.
  void ExecPayables(const std::string& sql) { ExecOutside(folder + "Vorn/Rendal/Kavrel.db", sql); }
  // For triggers on this system's own tables. A trigger has to be created in the database that
  // holds its table, so those on the SBD tables go through ExecPayables.
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
