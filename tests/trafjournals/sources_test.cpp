// The work list of each kind: which records give entries, what each entry
// carries, the group index by the definition's flags, and the settlement's
// entries built one on the other.
#include <gtest/gtest.h>

#include "trafjournals/trafjournals_fixture.h"

namespace kvl::test::sources_test {
namespace {

// Stores records through the fixture, builds the work list of one kind over March 2019 and
// compares the entries, written as text, with the expected ones. SetUp stores the records the
// entries are completed from: a supplier with 16 % VAT, a unit with its partner and driver, and a
// trip with its route. Each test then adds records that should give entries beside others that
// each miss one condition, such as the date, the supplier or the cost. SettlementSourcesTest
// builds on the same base and ties trips, advances, fuel notes and movements to a settlement.
class SourcesTest : public TrafficJournalsTest {
 protected:
  void SetUp() override {
    TrafficJournalsTest::SetUp();
    VatType(1, 16);
    Supplier(5, "", 1);
    Unit(7, 70, 9);
    Trip("MX", 1, 40, 7);
  }
};

// Both neighbours of the range are stored, 28 February and 1 April, and neither may appear. Note 3
// names a trip and a unit that are not stored: it still gives an entry, with route and partner 0.
// Note 1 shows the subtotal being worked out, 116.00 - 16.00 - 4.00 = 96.00.
TEST_F(SourcesTest, FuelNotesGroupByTheFlagsAndStopAfterTheRange) {
  Fuel({.folio = 5, .date = Date(2, 28, 2019)});
  Fuel({.folio = 1, .date = Mar(2), .ieps = "4.00", .payment = "Contado", .internal = 1});
  Fuel({.folio = 2, .date = Mar(2)});
  Fuel({.folio = 3, .date = Mar(5), .unit = 8, .office = "GD", .trip = 9});
  Fuel({.folio = 4, .date = Date(4, 1, 2019)});
  const tj::Range range = RangeOf("Notas de Combustible", 1004);
  const std::vector<std::string> none = Entries(range, Grouping(0, 0));
  EXPECT_EQ(none, (std::vector<std::string>{
                      "Notas de Combustible MX1 F1 d2 116.00/96.00/16.00/4.00 g0 p5 u7 o3 r40 s70 [Contado|Interno]",
                      "Notas de Combustible MX1 F2 d2 116.00/100.00/16.00/0.00 g0 p5 u7 o3 r40 s70 [Crédito|Externo]",
                      "Notas de Combustible GD9 F3 d5 116.00/100.00/16.00/0.00 g0 p5 u8 o3 r0 s0 [Crédito|Externo]"}));
  struct Case {
    BYTE perMovement, perDay;
    std::vector<LONG> groups;
  };
  // Notes 1 and 2 share 2 March and note 3 is from 5 March. Grouping by day therefore gives 1, 1,
  // 2 and grouping by movement 1, 2, 3. With both flags set, the movement decides.
  for (const Case& c : {Case{1, 0, {1, 2, 3}}, Case{0, 1, {1, 1, 2}}, Case{1, 1, {1, 2, 3}}}) {
    SCOPED_TRACE(std::to_string(c.perMovement) + "/" + std::to_string(c.perDay));
    std::vector<LONG> groups;
    for (const tj::Paso& e : tj::WorkList(range, Grouping(c.perMovement, c.perDay), {})) groups.push_back(e.QIDEN);
    EXPECT_EQ(groups, c.groups);
  }
}

TEST_F(SourcesTest, DaysFullerThanTheFirstKeepEveryNoteInDateOrder) {
  // One note the first day, then days of many more: the list grows while
  // the walk goes on.
  std::vector<ULONG> stored;
  ULONG folio = 0;
  for (const auto& [day, notes] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {20, 60}, {31, 90}}) {
    for (int i = 0; i < notes; ++i) {
      // Unit and trip vary with the folio, so an entry that took its neighbour's look-ups would
      // show. Even folios have unit 7 with partner 70, odd ones unit 8, which is not stored. Only
      // every third folio has a trip, and so a route.
      Fuel({.folio = ++folio, .date = Mar(day), .unit = 7 + folio % 2, .trip = folio % 3 == 0 ? 1u : 0u});
      stored.push_back(folio);
    }
  }
  std::vector<ULONG> folios;
  std::vector<LONG> groups;
  // Gathers the checks of all entries into one result, so a fault gives one failure rather than
  // one for each note.
  bool right = true;
  for (const tj::Paso& e : tj::WorkList(RangeOf("Notas de Combustible", 1004), Grouping(0, 1), {})) {
    folios.push_back(e.QFOLIO);
    groups.push_back(e.QIDEN);
    // Each entry keeps what its note said, its look-ups made on it.
    right = right && e.QSERIE == "F" && e.QUNIDAD == 7 + e.QFOLIO % 2 && e.QSOCIO == (e.QUNIDAD == 7 ? 70u : 0u) &&
            e.QRUTA == (e.QFOLIO % 3 == 0 ? 40u : 0u) && e.QTOTAL == Number::Parse("116.00");
  }
  EXPECT_EQ(folios, stored);
  EXPECT_TRUE(right);
  // 1 + 3 + 60 + 90 = 154 notes. The size is asserted first because the lines below index into the
  // list. Position 1 is the first note of day 2 and position 4, after 1 + 3 notes, the first of
  // day 20.
  ASSERT_EQ(groups.size(), 154u);
  EXPECT_EQ(groups.front(), 1);
  EXPECT_EQ(groups[1], 2);
  EXPECT_EQ(groups[4], 3);
  EXPECT_EQ(groups.back(), 4);
}

TEST_F(SourcesTest, AdvancesLoansAndConceptMovementsByTheirOwnDates) {
  // Stored with the later date first, so the expected order comes from the dates and not from the
  // numbers. 1 and 31 March are the ends of the range and both count; 1 April does not.
  Advance(21, Mar(31), "250.00");
  Advance(20, Mar(1), "500.00", 10);
  Advance(22, Date(4, 1, 2019), "1.00");
  Store(Access::KVL03610, [] {
    POPE.KVL03611 = 1;
    POPE.KVL03615 = static_cast<ULONG>(Mar(3));
    POPE.KVL03616 = 3;
    POPE.KVL03617 = Number::Parse("2000.00");
  });
  // Differs from the first loan in its date, just past the range, so it may not appear.
  Store(Access::KVL03610, [] {
    POPE.KVL03611 = 2;
    POPE.KVL03615 = static_cast<ULONG>(Date(4, 1, 2019));
    POPE.KVL03616 = 3;
    POPE.KVL03617 = Number::Parse("9.00");
  });
  Concept(1, "Casetas");
  Movement(1, 30, Mar(8), "116.00", "16.00");
  Movement(1, 31, Date(2, 1, 2019), "1.00", "0");
  // Falls within the range, but its concept 2 is not stored, so the last check of this test finds
  // nothing for it.
  Movement(2, 32, Mar(8), "1.00", "0");
  EXPECT_EQ(Entries(RangeOf("Anticipos", 1002), Grouping(1, 0)),
            (std::vector<std::string>{"Anticipos MX1 A20 d1 500.00/0/0/0 g1 p0 u7 o3 r40 s70 [|]",
                                      "Anticipos MX1 A21 d31 250.00/0/0/0 g2 p0 u7 o3 r40 s70 [|]"}));
  EXPECT_EQ(Entries(RangeOf("Préstamos", 1003), Grouping(0, 0)),
            (std::vector<std::string>{"Préstamos 0 1 d3 2000.00/0/0/0 g0 p0 u0 o3 r0 s0 [|]"}));
  EXPECT_EQ(Entries(RangeOf("Casetas", 1), Grouping(0, 1)),
            (std::vector<std::string>{"Casetas MX1 G30 d8 116.00/100.00/16.00/0 g1 p5 u7 o3 r40 s70 [|]"}));
  // A concept that is gone gives nothing.
  EXPECT_TRUE(Entries(RangeOf("Otro", 2), Grouping(0, 0)).empty());
}

TEST_F(SourcesTest, WorkOrdersNeedADeliveryASupplierACostAndTheSupplierStored) {
  Supplier(0, "AB", 2);  // a VAT type that is not stored: VAT 0
  Trailer(4, 44);
  struct Order {
    ULONG id;
    LONG date;
    ULONG delivered;
    const char* kind;
    ULONG equipment;
    ULONG supplier;
    const char* key;
    const char* cost;
  };
  // Orders 1 and 2 give entries. The others each fail on one point: 3 is not delivered, 4 has
  // neither supplier number nor key, 5 costs nothing, 6 names supplier 8, which is not stored, and
  // 7 is dated after the range.
  const Order orders[] = {{1, Mar(3), 1, "Unidad", 7, 5, "", "100.00"},
                          {2, Mar(4), 1, "Remolque", 4, 0, "AB", "50.00"},
                          {3, Mar(4), 0, "Unidad", 7, 5, "", "10.00"},
                          {4, Mar(4), 1, "Unidad", 7, 0, "", "10.00"},
                          {5, Mar(4), 1, "Unidad", 7, 5, "", "0"},
                          {6, Mar(4), 1, "Unidad", 7, 8, "", "10.00"},
                          {7, Date(4, 1, 2019), 1, "Unidad", 7, 5, "", "10.00"}};
  for (const Order& o : orders)
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = o.id;
      EMAN.KVL09802 = static_cast<ULONG>(o.date);
      EMAN.KVL09804 = o.delivered;
      EMAN.KVL09805 = o.kind;
      EMAN.KVL09806 = o.equipment;
      EMAN.KVL09809 = o.supplier;
      EMAN.KVL09809A = o.key;
      EMAN.KVL09810 = "M";
      EMAN.KVL09811 = o.id;
      EMAN.KVL09814 = Number::Parse(o.cost);
    });
  // VAT comes from the supplier's type: 100.00 at 16 % gives 116.00 for order 1, and 50.00 stays
  // 50.00 for order 2. Unit 7 brings its driver 9 and partner 70, while trailer 4 brings partner
  // 44 and no driver.
  EXPECT_EQ(Entries(RangeOf("Mantenimiento", 1005), Grouping(0, 0)),
            (std::vector<std::string>{"Mantenimiento 0 M1 d3 116.00/100.00/16.00/0 g0 p5 u7 o9 r0 s70 [|Externo]",
                                      "Mantenimiento 0 M2 d4 50.00/50.00/0.00/0 g0 p0AB u4 o0 r0 s44 [|Externo]"}));
}

TEST_F(SourcesTest, TyrePurchasesAndServiceReceiptLines) {
  struct Tyre {
    ULONG id;
    LONG bought;
    ULONG supplier;
    const char* cost;
  };
  // Only tyre 1 counts: the others were bought before the range, have no supplier or cost nothing.
  // Its 1000.00 becomes 1160.00 with the supplier's VAT.
  for (const Tyre& t : {Tyre{1, Mar(4), 5, "1000.00"}, Tyre{2, Date(2, 1, 2019), 5, "1.00"}, Tyre{3, Mar(4), 0, "1.00"},
                        Tyre{4, Mar(4), 5, "0"}})
    Store(Access::KVL04100, [&] {
      LLAN.KVL04101 = t.id;
      LLAN.KVL04112 = static_cast<ULONG>(t.bought);
      LLAN.KVL04113 = t.supplier;
      LLAN.KVL04114 = "T";
      LLAN.KVL04115 = t.id;
      LLAN.KVL04116 = Number::Parse(t.cost);
    });
  EXPECT_EQ(Entries(RangeOf("Llantas Compras", 1006), Grouping(0, 0)),
            (std::vector<std::string>{"Llantas Compras 0 T1 d4 1160.00/1000.00/160.00/0 g0 p5 u0 o0 r0 s0 [|]"}));

  for (const auto& [id, service, payment] : {std::tuple<ULONG, const char*, const char*>{1, "Externo", "Crédito"},
                                             {3, "Interno", ""}})
    Store(Access::KVL04700, [&] {
      LTMOV.KVL04701 = id;
      LTMOV.KVL04704 = service;
      LTMOV.KVL04706 = payment;
    });
  // Order 2 points to type 2, which is not stored, and order 3 is missing altogether, so the
  // receipt lines of both orders are passed over.
  for (const auto& [order, type] : {std::pair<ULONG, ULONG>{1, 1}, {2, 2}, {4, 3}})
    Store(Access::KVL04800, [&] {
      MMOVL.KVL04801 = order;
      MMOVL.KVL04805 = type;
    });
  struct Receipt {
    ULONG id;
    LONG date;
    const char* amount;
    BYTE left;
  };
  // Receipt 2 is ruled out by its flag and receipt 3 by its zero amount, although both have a line
  // for order 1, which is stored.
  for (const Receipt& r : {Receipt{1, Mar(6), "300.00", 0}, Receipt{2, Mar(6), "10.00", 1}, Receipt{3, Mar(6), "0", 0}})
    Store(Access::KVL04820, [&] {
      RMLAN.KVL04801 = r.id;
      RMLAN.KVL04802 = static_cast<ULONG>(r.date);
      RMLAN.KVL04804 = 5;
      RMLAN.KVL04805 = "R";
      RMLAN.KVL04806 = 100 + r.id;
      RMLAN.KVL04807 = Number::Parse(r.amount);
      RMLAN.KVL04811 = r.left;
    });
  struct Tyred {
    ULONG receipt, order, tyre;
    const char* cost;
  };
  for (const Tyred& l : {Tyred{1, 1, 1, "100.00"}, Tyred{1, 2, 2, "50.00"}, Tyred{1, 3, 3, "60.00"},
                         Tyred{1, 4, 4, "80.00"}, Tyred{2, 1, 5, "10.00"}, Tyred{3, 1, 6, "10.00"}})
    Store(Access::KVL04810, [&] {
      DMOVL.KVL04811 = l.order;
      DMOVL.KVL04812 = l.tyre;
      DMOVL.KVL04814 = Number::Parse(l.cost);
      DMOVL.KVL04820 = l.receipt;
    });
  // Entries come from the receipt's lines, not from its 300.00: 100.00 + 16.00 for order 1 and
  // 80.00 + 12.80 for order 4. Grouping by movement numbers each line apart, even within one
  // receipt. Expense and payment come from the type of the line's order.
  EXPECT_EQ(Entries(RangeOf("Llantas Mantenimiento", 1007), Grouping(1, 0)),
            (std::vector<std::string>{
                "Llantas Mantenimiento 0 R101 d6 116.00/100.00/16.00/0 g1 p5 u0 o0 r0 s0 [Crédito|Externo]",
                "Llantas Mantenimiento 0 R101 d6 92.80/80.00/12.80/0 g2 p5 u0 o0 r0 s0 [|Interno]"}));
}

class SettlementSourcesTest : public SourcesTest {
 protected:
  void SetUp() override {
    SourcesTest::SetUp();
    Settlement(10, Mar(10), 6, "1000.00", "800.00");
    Settlement(11, Mar(12), 4, "500.00", "800.00");
    Settlement(12, Date(4, 2, 2019), 4, "500.00", "800.00");
    // A settled trip without a commission, so no "Comisión" entry may come from it.
    Trip("MX", 2, 41, 8, "0", 10);
    Trip("MX", 3, 42, 7, "200.00", 10);
    Trip("MX", 4, 43, 7, "300.00", 10);
    Advance(20, Mar(1), "500.00", 10);
    // Dated before the range, yet expected among the entries, because the settlement's own payment
    // date decides for what is tied to it.
    Fuel({.folio = 9, .date = Date(2, 20, 2019), .settlement = 10});
    Concept(1, "Casetas");
    Movement(1, 30, Mar(8), "116.00", "16.00", 10);
    // Concept 99 is not stored, so this movement gives no entry even though it belongs to
    // settlement 10.
    Movement(99, 31, Mar(8), "1.00", "0", 10);
  }
  void Settlement(ULONG folio, LONG paid, ULONG driver, const char* amount, const char* base) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = folio;
      LIQ.KVL03902 = driver;
      LIQ.KVL03904 = Number::Parse(amount);
      LIQ.KVL03917 = Number::Parse(base);
      LIQ.KVL03905 = Number::Parse("100.00");
      LIQ.KVL03906 = Number::Parse("50.00");
      LIQ.KVL03907 = Number::Parse("20.00");
      LIQ.KVL03908 = Number::Parse("30.00");
      // Each deduction is non-zero in only one of the settlements 10 and 11, so the expected list
      // also shows that a zero deduction gives no entry.
      LIQ.KVL03909 = Number::Parse(folio == 10 ? "5.00" : "0");
      LIQ.KVL03910 = Number::Parse(folio == 10 ? "7.00" : "0");
      LIQ.KVL03911 = Number::Parse(folio == 11 ? "3.00" : "0");
      LIQ.KVL03920 = static_cast<ULONG>(paid);
    });
  }
};

TEST_F(SettlementSourcesTest, EachSettlementGivesItsEntriesBuiltOneOnTheOther) {
  // Entries carry the settlement's date and driver, 6 for settlement 10, in place of their own.
  // The deductions after trip MX4 keep its trip, unit, route and partner. Settlement 11 has no
  // trips, so its commission is the base of 800.00, and its net is 800.00 - 3.00 = 797.00 although
  // 500.00 is stored. One group covers a whole settlement.
  EXPECT_EQ(Entries(RangeOf("Liquidaciones", 1001), Grouping(1, 0)),
            (std::vector<std::string>{
                "Neto a Pagar 0 L10 d10 1000.00/0/0/0 g1 p0 u0 o6 r0 s0 [|]",
                "Comisión MX3 L10 d10 200.00/0/0/0 g1 p0 u7 o6 r42 s70 [|]",
                "Comisión MX4 L10 d10 300.00/0/0/0 g1 p0 u7 o6 r43 s70 [|]",
                "ISSS MX4 L10 d10 5.00/0/0/0 g1 p0 u7 o6 r43 s70 [|]",
                "IMSS Operador MX4 L10 d10 7.00/0/0/0 g1 p0 u7 o6 r43 s70 [|]",
                "Anticipos MX1 20 d10 500.00/0/0/0 g1 p0 u7 o6 r40 s70 [|]",
                "Notas de Combustible MX1 F9 d10 116.00/100.00/16.00/0.00 g1 p5 u7 o6 r40 s70 [Crédito|Externo]",
                "Casetas MX1 G30 d10 116.00/100.00/16.00/0 g1 p5 u7 o6 r40 s70 [|]",
                "Neto a Pagar 0 L11 d12 797.00/0/0/0 g2 p0 u0 o4 r0 s0 [|]",
                "Comisión 0 L11 d12 800.00/0/0/0 g2 p0 u0 o4 r0 s0 [|]",
                "INFONAVIT 0 L11 d12 3.00/0/0/0 g2 p0 u0 o4 r0 s0 [|]"}));
}

TEST_F(SettlementSourcesTest, TheNetPayWithholdsBySettings) {
  struct Case {
    bool imss, isss;
    const char* net;
  };
  // Settlement 10 holds 7.00 for IMSS and 5.00 for ISSS. Each setting takes its own amount off the
  // 1000.00, giving 993.00 or 995.00, and both together give 988.00.
  for (const Case& c : {Case{false, false, "1000.00"}, Case{true, false, "993.00"}, Case{false, true, "995.00"},
                        Case{true, true, "988.00"}}) {
    SCOPED_TRACE(std::to_string(c.imss) + std::to_string(c.isss));
    const tj::WorkEntries list =
        tj::WorkList(RangeOf("Liquidaciones", 1001), Grouping(0, 0), {.imss = c.imss, .isss = c.isss});
    // Asserted because the next line reads the first entry, which is the net pay of settlement 10,
    // the earlier one paid.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].QTOTAL.ToString(), c.net);
  }
}

}  // namespace
}  // namespace kvl::test
