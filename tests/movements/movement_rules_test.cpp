// The rules a trip movement is held to, without a window: the VAT a total
// holds, the note once per concept and supplier, the operation date inside
// its trip, the concept's limit of each kind, and the save that checks note
// and limit again inside its transaction, also with two stations at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "tables/traffic_aliases.h"
#include "tests/movements/movements_fixture.h"
#include "traffic/movements/movements.h"

namespace kvl::test::movement_rules_test {
namespace {

using movements::SaveRefusal;

// Gives the tests the tables already open and turns short row descriptions into the records the
// rule functions take. Building a record without storing it lets a test ask about a movement that
// is not in the table yet.
class MovementRulesTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    // A table that does not open ends the set-up here, and gtest then skips the test body but
    // still runs TearDown.
    for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign);
  }
  void TearDown() override {
    // The tables are closed before the base class takes down what its own SetUp prepared, the
    // reverse of the order above.
    for (AccessRef t : Tables()) t->Close();
    MovementTest::TearDown();
  }
  // The one list used for opening and closing, also by the station threads further down, so that
  // each open is matched by a close of the same table.
  static std::vector<AccessRef> Tables() {
    return {Access::KVL03930, Access::KVL03980, Access::KVL03800, Access::KVL03910, Access::KVL03900,
            Access::KVL03920, Access::KVL02910, Access::KVL03400, Access::KVL00600, Access::KVL02000};
  }
  // Fields not copied here keep the zero or blank of r{}; the row's name, for one, is not carried
  // over. The limit is given as text and parsed, so cents stay exact.
  KVL03800 Concept(const ConceptRow& c) {
    KVL03800 r{};
    r.KVL03801 = c.id;
    r.KVL03804 = c.voucher;
    r.KVL03805 = Number::Parse(c.limit);
    r.KVL03806 = c.kind;
    r.KVL03807 = c.vat;
    return r;
  }
  // Copies only what the rules are tested on: a unit or settlement set in the row is dropped. A
  // test that needs one of them in the record has to add it here.
  static KVL03930 Movement(const MovementRow& m) {
    KVL03930 r{};
    r.KVL03931 = m.office;
    r.KVL03932 = m.trip;
    r.KVL03934 = m.charge;
    r.KVL03935 = m.supplier;
    r.KVL03935A = m.supplierKey;
    r.KVL03936 = m.series;
    r.KVL03937 = m.folio;
    r.KVL03940 = m.date;
    r.KVL03942 = m.driver;
    r.KVL03944 = Number::Parse(m.total);
    return r;
  }
  // The stored position of the first movement of a trip and concept.
  std::int64_t PositionOf(const char* office, ULONG trip, ULONG charge) {
    // Reads through the shared MVIA buffer and leaves it changed, so call this before filling MVIA
    // for a save, not between the two. The key starts the reading at the trip and the loop ends at
    // the first row with another trip number.
    FileManager& f = *Access::KVL03930;
    f.ClearBuffer();
    MVIA.KVL03931 = office;
    MVIA.KVL03932 = trip;
    if (f.SetAt(KVL03930::FKID_VIAJE) != Level::Benign) return 0;
    while (f.TryNext() == Level::Benign && MVIA.KVL03932 == trip)
      if (MVIA.KVL03934 == charge) return f.Position();
    // 0 means not found. The rule functions also take 0 as "a new movement", which is why callers
    // that need a stored row check the result first.
    return 0;
  }
};

// The total already includes the VAT, so the tax is total * rate / (100 + rate): 100.00 at 16
// gives 1600 / 116 = 13.793, kept as 13.79, and 1.00 gives 0.1379, rounded up to 0.14. A negative
// total gives a negative tax.
TEST_F(MovementRulesTest, TheVatAContainedTotalHoldsIsRoundedToCents) {
  const struct {
    const char* total;
    long rate;
    const char* vat;
  } cases[] = {{"116.00", 16, "16.00"}, {"100.00", 16, "13.79"}, {"1.00", 16, "0.14"},
               {"-116.00", 16, "-16.00"}, {"50.00", 0, "0.00"},   {"0.00", 16, "0.00"},
               {"110.00", 10, "10.00"}};
  for (const auto& c : cases)
    EXPECT_EQ(movements::ContainedVat(Decimal<11, 2>(Number::Parse(c.total)), c.rate).ToString(), c.vat)
        << c.total << " at " << c.rate;
}

// Each limit kind over what is stored: the movement's own stored amount is
// never counted twice, a movement moved to another concept counts under the
// new one only, each waybill's goods count once, and tripless movements
// share the limit of their own driver.
TEST_F(MovementRulesTest, TheLimitOfEachKind) {
  // The 200 km of this route carry the per-kilometre cases: 2 a km allows 400.00. Trip 43 has no
  // route, so its allowance is 0.00 and even one cent is refused.
  StoreRoute(1, "Monterrey - Laredo", 200);
  StoreTrip({});
  StoreTrip({.number = 43, .route = 0});
  // Waybill CP 1 rides on two trailers of trip 42: two lines, its goods once.
  StoreTripLine("MTY", 42, "CP", 1);
  StoreTripLine("MTY", 42, "CP", 1);
  StoreTripLine("MTY", 42, "CP", 2);
  // Goods are in kilograms: 3000 + 2000 for CP 1 and 3000 for CP 2 make 8 tons, which at 10 a ton
  // allow 80.00. Counting CP 1 once per trip line would give 13 tons and 130.00, and the case of
  // 80.01 would pass.
  StoreGoods("CP", 1, "3000.000");
  StoreGoods("CP", 1, "2000.000");
  StoreGoods("CP", 2, "3000.000");
  // With 60.00 already on this day, 40.00 more reaches exactly 100 and passes, while 40.01 does
  // not. The same concept on day 80001 starts from nothing.
  StoreMovement({.charge = 1, .total = "60.00", .date = 80000});   // per day
  StoreMovement({.charge = 2, .total = "80.00"});                  // per trip
  StoreMovement({.charge = 3, .total = "30.00"});                  // per trip, another concept
  // Two drivers hold 70.00 each without a trip. Driver 1 may add 30.00 but not 30.01; adding
  // driver 2's 70.00, or the 80.00 of trip 42, would refuse both.
  StoreMovement({.office = "", .trip = 0, .charge = 2, .total = "70.00", .driver = 1});
  StoreMovement({.office = "", .trip = 0, .charge = 2, .total = "70.00", .driver = 2});
  const std::int64_t own = PositionOf("MTY", 42, 2);
  // With 0 here the cases meant as changes would run as new movements, and 80 changed to 90 would
  // count as 170.
  ASSERT_NE(own, 0);
  // A limit of 0 means no limit at all, whereas a kind the rule does not know, such as "Por Mes",
  // allows 0.00 and refuses any positive amount.
  const ConceptRow perDay{.id = 1, .limit = "100", .kind = "Por Día"}, perTrip{.id = 2, .limit = "100", .kind = "Por Viaje"},
      otherPerTrip{.id = 3, .limit = "100", .kind = "Por Viaje"}, perKm{.id = 4, .limit = "2", .kind = "Por Kilometro"},
      perTon{.id = 5, .limit = "10", .kind = "Por Tonelada"}, unknown{.id = 6, .limit = "100", .kind = "Por Mes"},
      none{.id = 7, .limit = "0", .kind = "Por Viaje"};
  const struct Case {
    const char* what;
    ConceptRow charge;
    MovementRow movement;
    // 0 for a new movement, or the stored position of the one being changed, whose old amount must
    // be left out. Moving the 80.00 to concept 3 gives 30 + 80 = 110 and is refused.
    std::int64_t position;
    // The amount in the text is the whole allowance, not what is left of it: with 80.00 used out
    // of 100, it still reads 100.00.
    const char* refusal;  // blank: passes
  } cases[] = {
      {"day: 60 + 40 reaches the limit", perDay, {.charge = 1, .total = "40.00"}, 0, ""},
      {"day: 60 + 40.01 passes it", perDay, {.charge = 1, .total = "40.01"}, 0,
       "Ha excedido el limite autorizado:     100.00"},
      {"day: another day", perDay, {.charge = 1, .total = "60.00", .date = 80001}, 0, ""},
      {"trip: its own 80 changed to 90", perTrip, {.charge = 2, .total = "90.00"}, own, ""},
      {"trip: a new 20.01 beside 80", perTrip, {.charge = 2, .total = "20.01"}, 0,
       "Ha excedido el limite autorizado:     100.00"},
      {"trip: the 80 moved to a concept holding 30", otherPerTrip, {.charge = 3, .total = "80.00"}, own,
       "Ha excedido el limite autorizado:     100.00"},
      {"km: 2 a km over 200 km", perKm, {.charge = 4, .total = "400.00"}, 0, ""},
      {"km: over it", perKm, {.charge = 4, .total = "400.01"}, 0, "Ha excedido el limite autorizado:     400.00"},
      {"km: a trip without route", perKm, {.trip = 43, .charge = 4, .total = "0.01"}, 0,
       "Ha excedido el limite autorizado:       0.00"},
      {"km: no trip", perKm, {.office = "", .trip = 0, .charge = 4, .total = "0.01"}, 0,
       "Ha excedido el limite autorizado:       0.00"},
      {"ton: 10 a ton over 8 tons", perTon, {.charge = 5, .total = "80.00"}, 0, ""},
      {"ton: over it", perTon, {.charge = 5, .total = "80.01"}, 0, "Ha excedido el limite autorizado:      80.00"},
      {"ton: no trip", perTon, {.office = "", .trip = 0, .charge = 5, .total = "0.01"}, 0,
       "Ha excedido el limite autorizado:       0.00"},
      {"another kind allows nothing", unknown, {.charge = 6, .total = "0.01"}, 0,
       "Ha excedido el limite autorizado:       0.00"},
      {"no limit", none, {.charge = 7, .total = "99999.00"}, 0, ""},
      {"no trip: driver 1 has 70", perTrip, {.office = "", .trip = 0, .charge = 2, .total = "30.00", .driver = 1}, 0,
       ""},
      {"no trip: driver 1 over it", perTrip,
       {.office = "", .trip = 0, .charge = 2, .total = "30.01", .driver = 1}, 0,
       "Ha excedido el limite autorizado:     100.00"},
      {"no trip: a driver without movements", perTrip,
       {.office = "", .trip = 0, .charge = 2, .total = "100.00", .driver = 3}, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(movements::LimitRefusal(Movement(c.movement), Concept(c.charge), c.position), c.refusal) << c.what;
}

TEST_F(MovementRulesTest, ANoteOncePerConceptAndSupplier) {
  StoreMovement({.charge = 1, .total = "10.00", .series = "A", .folio = 12, .supplier = 5});
  // Same concept and supplier but no series or folio. If folio 0 counted as a note, the case "no
  // folio yet" would be refused as a duplicate of this row.
  StoreMovement({.trip = 43, .charge = 1, .total = "10.00", .supplier = 5});  // saved before a voucher was asked
  const std::int64_t own = PositionOf("MTY", 42, 1);
  // noVoucher has the same id as voucher, so only the voucher flag can explain why the same note
  // passes there.
  const ConceptRow voucher{.id = 1, .voucher = 1}, otherVoucher{.id = 2, .voucher = 1}, noVoucher{.id = 1};
  const std::string refused = "La nota ya esta registrada en el viaje MTY    42 ...";
  // The first case matches the stored note in full. The later ones change one part of it, the
  // position or the concept's flag, to show that each takes part in the decision.
  const struct Case {
    const char* what;
    ConceptRow charge;
    MovementRow movement;
    std::int64_t position;
    std::string refusal;
  } cases[] = {
      {"the same note, concept and supplier", voucher, {.charge = 1, .series = "A", .folio = 12, .supplier = 5}, 0,
       refused},
      {"another series", voucher, {.charge = 1, .series = "B", .folio = 12, .supplier = 5}, 0, ""},
      {"another concept", otherVoucher, {.charge = 2, .series = "A", .folio = 12, .supplier = 5}, 0, ""},
      {"another supplier", voucher, {.charge = 1, .series = "A", .folio = 12, .supplier = 6}, 0, ""},
      {"another supplier key", voucher,
       {.charge = 1, .series = "A", .folio = 12, .supplier = 5, .supplierKey = "X"}, 0, ""},
      {"the movement itself, changed", voucher, {.charge = 1, .series = "A", .folio = 12, .supplier = 5}, own, ""},
      {"a concept without voucher", noVoucher, {.charge = 1, .series = "A", .folio = 12, .supplier = 5}, 0, ""},
      {"no folio yet", voucher, {.charge = 1, .series = "", .folio = 0, .supplier = 5}, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(movements::DuplicateNote(Movement(c.movement), Concept(c.charge), c.position), c.refusal) << c.what;
}

TEST_F(MovementRulesTest, TheOperationDateInsideTheTrip) {
  KVL03910 open{}, arrived{};
  // Without an arrival the start day alone is accepted: 80000 passes, 80001 does not. With arrival
  // 80005 both ends count, so 80000 and 80005 pass and 80006 does not.
  open.KVL03915 = arrived.KVL03915 = 80000;
  arrived.KVL03916 = 80005;
  const struct {
    const KVL03910* trip;
    ULONG tripNumber;
    ULONG date;
    bool wrong;
  } cases[] = {{&open, 42, 80000, false},   {&open, 42, 80001, true},    {&open, 42, 79999, true},
               {&arrived, 42, 80000, false}, {&arrived, 42, 80005, false}, {&arrived, 42, 80006, true},
               {&arrived, 42, 79999, true},  {&open, 0, 70000, false}};
  for (const auto& c : cases) {
    KVL03930 m{};
    m.KVL03932 = c.tripNumber;
    m.KVL03940 = c.date;
    EXPECT_EQ(movements::DateRefusal(m, *c.trip), c.wrong ? "La fecha de operación es incorrecta . . . " : "")
        << c.date << " arrival " << c.trip->KVL03916 << " trip " << c.tripNumber;
  }
}

// The save checks again what the form checked: a note or a limit another
// station took meanwhile refuses it and nothing is written.
TEST_F(MovementRulesTest, TheSaveChecksNoteAndLimitAgainInsideItsTransaction) {
  StoreTrip({});
  StoreConcept({.id = 1, .voucher = 1, .limit = "100", .kind = "Por Viaje"});
  StoreMovement({.charge = 1, .total = "70.00", .series = "A", .folio = 12});
  const auto save = [&](const MovementRow& row) {
    // SaveMovement takes the movement from the MVIA buffer, not as an argument; true and 0 mark it
    // as new, with no stored position.
    Access::KVL03930->ClearBuffer();
    MVIA = Movement(row);
    return movements::SaveMovement(true, 0);
  };
  // 70 + 10 stays under the limit of 100, so only the repeated note A 12 can refuse this one.
  SaveRefusal r = save({.charge = 1, .total = "10.00", .series = "A", .folio = 12});
  EXPECT_EQ(r.kind, SaveRefusal::Note);
  EXPECT_EQ(r.text, "La nota ya esta registrada en el viaje MTY    42 ...");
  // Folio 13 is free, which leaves the limit as the reason: 70 + 30.01 passes 100 by one cent. The
  // 30.00 saved below reaches it exactly.
  r = save({.charge = 1, .total = "30.01", .series = "A", .folio = 13});
  EXPECT_EQ(r.kind, SaveRefusal::Limit);
  EXPECT_EQ(Movements(), (std::vector<std::string>{"MTY42:1:70.00:A12"}));
  r = save({.charge = 1, .total = "30.00", .series = "A", .folio = 13});
  EXPECT_EQ(r.kind, SaveRefusal::None);
  EXPECT_EQ(Movements(), (std::vector<std::string>{"MTY42:1:70.00:A12", "MTY42:1:30.00:A13"}));
}

// The save takes only a trip that exists and can take movements, read as
// it is stored then: a trip missing, cancelled or settled is refused and
// nothing is written; no trip is checked without a trip number. A change
// that keeps its stored trip is saved even when that trip was cancelled
// since; one moved onto such a trip is refused.
TEST_F(MovementRulesTest, TheSaveRefusesATripThatCannotTakeMovements) {
  StoreConcept({.id = 1});
  StoreSettlement(5, 81000);
  StoreTrip({});
  StoreTrip({.number = 43, .cancelled = 1});
  StoreTrip({.number = 44, .settlement = 5});
  // Shares its number with MTY 42, while NLD 42 does not exist: a trip is found by office and
  // number together, never by number alone.
  StoreTrip({.office = "SAL", .number = 42});
  const struct {
    const char* office;
    ULONG trip;
    SaveRefusal::Kind kind;
    const char* told;
  } cases[] = {{"MTY", 99, SaveRefusal::Trip, "Viaje no registrado . . ."},
               {"NLD", 42, SaveRefusal::Trip, "Viaje no registrado . . ."},
               {"MTY", 43, SaveRefusal::Trip, "Viaje cancelado . . ."},
               {"MTY", 44, SaveRefusal::Trip, "Viaje Liquidado . . ."},
               {"SAL", 42, SaveRefusal::None, ""},
               {"MTY", 42, SaveRefusal::None, ""},
               {"", 0, SaveRefusal::None, ""}};
  std::vector<std::string> saved;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.office) + std::to_string(c.trip));
    Access::KVL03930->ClearBuffer();
    MVIA = Movement({.office = c.office, .trip = c.trip, .total = "1.00"});
    const SaveRefusal r = movements::SaveMovement(true, 0);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.text, c.told);
    // Written as Movements() lists a row, here with concept 1, a blank series and folio 0.
    if (r.kind == SaveRefusal::None) saved.push_back(std::string(c.office) + std::to_string(c.trip) + ":1:1.00:0");
  }
  // Both lists are sorted because the cases do not follow the stored order; what matters is that
  // exactly the accepted movements are there.
  std::sort(saved.begin(), saved.end());
  std::vector<std::string> stored = Movements();
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, saved);

  // Changes: the movement on trip 43, stored before it was cancelled.
  StoreMovement({.trip = 43, .charge = 2, .total = "5.00"});
  const std::int64_t kept = PositionOf("MTY", 43, 2);
  ASSERT_NE(kept, 0);
  const auto change = [&](std::int64_t position, ULONG trip, const char* total) {
    // Loads the stored row into the buffer, so everything but the trip number and the total, the
    // office included, goes back as it was.
    EXPECT_EQ(Access::KVL03930->TryReget(position), Level::Benign);
    MVIA.KVL03932 = trip;
    MVIA.KVL03944 = Number::Parse(total);
    return movements::SaveMovement(false, position);
  };
  EXPECT_EQ(change(kept, 43, "6.00").kind, SaveRefusal::None);
  const std::int64_t open = PositionOf("MTY", 42, 1);
  ASSERT_NE(open, 0);
  const SaveRefusal moved = change(open, 43, "1.00");
  EXPECT_EQ(moved.kind, SaveRefusal::Trip);
  EXPECT_EQ(moved.text, "Viaje cancelado . . .");
  // The row is still found under trip 42 and not under 43, so the refused change left it in place.
  // The movement kept on 43 has concept 2 and cannot be mistaken for it.
  EXPECT_NE(PositionOf("MTY", 42, 1), 0);
  EXPECT_EQ(PositionOf("MTY", 43, 1), 0);
}

// Two stations save the same note at the same moment, round after round:
// each time one saves it and the other is refused.
TEST_F(MovementRulesTest, TwoStationsSavingOneNoteAtOnceSaveItOnce) {
  StoreTrip({});
  StoreConcept({.id = 1, .voucher = 1});
  // Each station opens and closes the tables on its own thread, so the test thread gives up its
  // opens for the rounds.
  for (AccessRef t : Tables()) t->Close();
  // A new folio each round keeps the notes of earlier rounds from refusing both stations.
  for (ULONG folio = 1; folio <= 8; ++folio) {
    SCOPED_TRACE(folio);
    SaveRefusal outcomes[2];
    // A latch cannot be used again once it reaches zero, hence a new one each round.
    std::latch start(2);
    const auto station = [&](int s) {
      DictionaryInit();
      for (AccessRef t : Tables()) t->Open();
      Access::KVL03930->ClearBuffer();
      // Only the driver differs between the stations; the note, concept and supplier are the same,
      // so the two collide.
      MVIA = Movement({.charge = 1, .total = "10.00", .series = "A", .folio = folio, .driver = ULONG(s + 1)});
      // Everything slow is done before this point, so that both saves begin as close together as
      // possible.
      start.arrive_and_wait();
      outcomes[s] = movements::SaveMovement(true, 0);
      for (AccessRef t : Tables()) t->Close();
      DictionaryKill();
    };
    std::thread a(station, 0), b(station, 1);
    // Both threads must end before the outcomes are read and before the locals they hold by
    // reference go away.
    a.join();
    b.join();
    // Comparing the two results as booleans fails both when the two stations save and when neither
    // does.
    EXPECT_NE(outcomes[0].kind == SaveRefusal::None, outcomes[1].kind == SaveRefusal::None);
    const SaveRefusal& refused = outcomes[0].kind == SaveRefusal::None ? outcomes[1] : outcomes[0];
    // The loser must be told about the note; being refused for another reason would not show that
    // the check sees the other station's row.
    EXPECT_EQ(refused.kind, SaveRefusal::Note) << refused.text;
  }
  // Opened again to read the result and so that TearDown has open tables to close.
  for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign);
  EXPECT_EQ(Movements().size(), 8u);
}

}  // namespace
}  // namespace kvl::test
