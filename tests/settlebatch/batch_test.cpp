// "Generación de Liquidaciones": which drivers get a settlement and what it
// holds, which rows take its folio, the loan instalments, a rerun, a write
// refused at each kind of write, two stations at once, and the window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"
#include "settlements/settlement_fixture.h"
#include "tables/payroll.h"
#include "tables/traffic_aliases.h"
#include "traffic/settlements/settlement_batch.h"

namespace kvl::test::batch_test {
namespace {

namespace batch = settlements::batch;

constexpr const char* kTitle = "Generación de Liquidaciones";
constexpr LONG kCutoff = 80040;

struct Generated {
  batch::Outcome outcome;
  std::vector<std::string> boxes;
};

class BatchTest : public SettlementTest {
 protected:
  void SetUp() override {
    SettlementTest::SetUp();
    GLO.USUACLAENTRO = 9;
    ResetCounter();
  }
  // The settings with last folio 10 and a commission of 10 %.
  void ResetCounter() {
    Empty(Access::KVL03000);
    Store(Access::KVL03000, [] {
      CTRA.KVL03003 = 10;
      CTRA.KVL03004 = Number::Parse("10");
    });
  }

  // Runs the generation on a procedure thread of its own, answering every box.
  Generated Generate(const batch::Selection& s) {
    auto out = std::make_shared<Generated>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    ui::START([s, out, done] {
      out->outcome = batch::Generate(s);
      *done = true;
    });
    for (int i = 0; i < 6000 && !*done; ++i) {
      if (auto m = server->PendingMessage()) {
        out->boxes.push_back(m->text);
        EXPECT_TRUE(server->Answer("OK").ok);
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(*done) << "the generation did not end";
    return *out;
  }

  void StoreDriver(ULONG id, ULONG lastEnd, const char* salary, const char* isss = "0", const char* commission = "0") {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = "Operador " + std::to_string(id);
      TOPE.KVL03642 = lastEnd;
      TOPE.KVL03634 = Number::Parse(salary);
      TOPE.KVL03662 = Number::Parse(isss);
      TOPE.KVL03664 = Number::Parse(commission);
    });
  }
  void StoreSettlement(ULONG folio, ULONG driver, ULONG terminated) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = folio;
      LIQ.KVL03902 = driver;
      LIQ.KVL03912 = terminated;
    });
  }
  void StoreLoanOf(ULONG id, ULONG driver, const char* amount, const char* instalment, const char* discounted,
                   ULONG date) {
    Store(Access::KVL03610, [&] {
      POPE.KVL03611 = id;
      POPE.KVL03615 = date;
      POPE.KVL03616 = driver;
      POPE.KVL03617 = Number::Parse(amount);
      POPE.KVL03618 = 1;
      POPE.KVL03619 = Number::Parse(instalment);
      POPE.KVL03620 = Number::Parse(discounted);
      POPE.KVL03621 = "REF" + std::to_string(id);
      POPE.KVL03622 = "Préstamo";
    });
  }

  // Drivers never settled (1), settled before (2), with an open settlement
  // (3), with only old items and a trip worth nothing (4); settlements 11
  // and 12 above the last folio 10.
  void StoreWorld() {
    for (const AccessRef t : {Access::KVL03600, Access::KVL03800, Access::KVL03900, Access::KVL03910, Access::KVL03930,
                              Access::KVL03940, Access::KVL03950, Access::KVL03610})
      Empty(t);
    StoreConcept({});
    StoreDriver(1, 0, "300.00");
    StoreDriver(2, 80020, "200.00", "1.50");
    StoreDriver(3, 80020, "100.00");
    StoreDriver(4, 80030, "100.00");
    StoreConcept({.id = 2, .voucher = 0, .affects = 1});
    StoreConcept({.id = 3, .type = "Crédito"});
    StoreSettlement(7, 3, 0);
    StoreSettlement(11, 5, 80000);
    StoreSettlement(12, 5, 80000);
    // Driver 1: a one-day period on the cut-off date.
    StoreTrip({.number = 1, .driver = 1, .departure = 80040, .arrival = 80041, .freight = "1000.00"});
    StoreTrip({.number = 2, .driver = 1, .departure = 80030, .arrival = 80031, .freight = "500.00"});
    StoreMovement({.folio = 10, .driver = 1, .date = 80040, .total = "50.00", .charge = 3});
    StoreMovement({.folio = 11, .driver = 1, .date = 80039, .total = "70.00"});
    // Driver 2: from 80021; a trip with rows dated after the cut-off and one
    // row of another settlement.
    StoreTrip({.number = 3, .driver = 2, .departure = 80025, .arrival = 80026, .freight = "2000.00"});
    StoreMovement({.office = "MTY", .trip = 3, .folio = 20, .driver = 2, .date = 80050, .total = "116.00",
                   .charge = 2, .subtotal = "100.00"});
    StoreMovement({.office = "MTY", .trip = 3, .folio = 21, .driver = 2, .date = 80026, .total = "40.00",
                   .settlement = 5});
    StoreFuel({.office = "MTY", .trip = 3, .folio = 22, .driver = 2, .date = 80050, .total = "300.00"});
    StoreAdvance({.office = "MTY", .trip = 3, .folio = 23, .driver = 2, .date = 80024, .total = "250.00"});
    StoreTrip({.number = 4, .driver = 2, .departure = 80030, .arrival = 0, .freight = "900.00"});
    StoreMovement({.folio = 24, .driver = 2, .date = 80030, .total = "80.00"});
    StoreMovement({.folio = 25, .driver = 2, .date = 80045, .total = "90.00"});
    StoreMovement({.folio = 26, .driver = 2, .date = 80030, .total = "60.00", .charge = 99});
    StoreFuel({.folio = 27, .driver = 2, .date = 80035, .total = "120.00", .payment = "Crédito"});
    StoreAdvance({.folio = 28, .driver = 2, .date = 80021, .total = "30.00"});
    // Driver 3: pending work, but an open settlement.
    StoreTrip({.number = 5, .driver = 3, .departure = 80030, .arrival = 80031, .freight = "800.00"});
    // Driver 4: an item older than his period and a trip worth nothing.
    StoreMovement({.folio = 40, .driver = 4, .date = 80010, .total = "10.00"});
    StoreTrip({.number = 6, .driver = 4, .departure = 80035, .arrival = 80036, .freight = "0"});
    StoreAdvance({.folio = 41, .driver = 4, .date = 80035, .total = "0"});
  }
  // Driver 2's loans: pending, paid off, dated later, without an
  // instalment, and one whose instalment exceeds what it still owes.
  void StoreLoans() {
    StoreLoanOf(1, 2, "1000.00", "200.00", "0", 80000);
    StoreLoanOf(2, 2, "500.00", "100.00", "500.00", 80000);
    StoreLoanOf(3, 2, "500.00", "100.00", "0", 80050);
    StoreLoanOf(4, 2, "500.00", "0", "0", 80000);
    StoreLoanOf(5, 2, "800.00", "500.00", "500.00", 80000);
  }

  // Every settlement as "folio driver start-end amount credits verified
  // unverified fuel base isss imss infonavit terminated payment collaborator".
  std::vector<std::string> Settlements() {
    return Rows<std::string>(Access::KVL03900, KVL03900::PKID_LIQUIDACION, [] {
      return std::to_string(LIQ.KVL03901) + " " + std::to_string(LIQ.KVL03902) + " " + std::to_string(LIQ.KVL03913) +
             "-" + std::to_string(LIQ.KVL03914) + " " + LIQ.KVL03904.ToString() + " " + LIQ.KVL03905.ToString() +
             " " + LIQ.KVL03906.ToString() + " " + LIQ.KVL03907.ToString() + " " + LIQ.KVL03908.ToString() + " " +
             LIQ.KVL03917.ToString() + " " + LIQ.KVL03909.ToString() + " " + LIQ.KVL03910.ToString() + " " +
             LIQ.KVL03911.ToString() + " " + std::to_string(LIQ.KVL03912) + " " + std::to_string(LIQ.KVL03920) +
             " " + std::to_string(LIQ.KVL03918);
    });
  }
  // The loan instalments as "loan total date stamp [notes]".
  std::vector<std::string> Instalments() {
    return Rows<std::string>(Access::KVL03930, KVL03930::AKNOTA, [] {
      if (MVIA.KVL03936.Clip() != "P") return std::string("-");
      return std::to_string(MVIA.KVL03937) + " " + MVIA.KVL03944.ToString() + " " + std::to_string(MVIA.KVL03940) +
             " " + std::to_string(MVIA.KVL03945) + " [" + std::string(MVIA.KVL03939.Clip()) + "]";
    });
  }
  ULONG LastFolio() { return StoredSettings() ? CTRA.KVL03003 : 0; }
  // Everything a run may write.
  std::vector<std::string> State() {
    std::vector<std::string> all = Sorted(Stamps());
    for (const std::string& s : Settlements()) all.push_back("liq " + s);
    for (const std::string& s : Instalments()) all.push_back("pago " + s);
    all.push_back("folio " + std::to_string(LastFolio()));
    return all;
  }
};

TEST_F(BatchTest, SettlesEachDriverWithPendingWorkOverHisPeriod) {
  StoreWorld();
  StoreLoans();
  const Generated g = Generate({.cutoff = kCutoff, .payment = 80045});
  EXPECT_TRUE(g.outcome.committed);
  EXPECT_TRUE(g.boxes.empty()) << g.boxes.front();
  EXPECT_EQ(g.outcome.folios, (std::vector<ULONG>{13, 14}));
  EXPECT_EQ(std::string(batch::ClosingMessage(g.outcome)), "Proceso Terminado ...");
  // 1: 1,000.00 of freight at 10 %; a credit of 50.00; 1 day of 300.00.
  // 2: (2,000.00 − 100.00 deducted) at 10 %; credits 250.00 + 30.00;
  //    charges with a voucher 80.00 and the instalments 200.00 + 300.00,
  //    without one 116.00; cash fuel 300.00; 20 days of 200.00; ISSS 20 × 1.50.
  EXPECT_EQ(Settlements(), (std::vector<std::string>{
                               "7 3 0-0 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0 0 0",
                               "11 5 0-0 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 80000 0 0",
                               "12 5 0-0 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 80000 0 0",
                               "13 1 80040-80040 100.00 50.00 0.00 0.00 0.00 300.00 0.00 0.00 0.00 0 80045 9",
                               "14 2 80021-80040 190.00 280.00 580.00 116.00 300.00 4000.00 30.00 0.00 0.00 0 80045 9",
                           }));
  EXPECT_EQ(LastFolio(), 14u);
  const struct {
    const char* row;
    const char* stamp;
  } stamps[] = {
      {"viaje MTY1", "13"},  // departed on the cut-off date
      {"viaje MTY2", "0"},   // before a never-settled driver's one day
      {"mov A10", "13"},
      {"mov A11", "0"},
      {"viaje MTY3", "14"},
      {"mov A20", "14"},     // the trip's, dated after the cut-off date
      {"mov A21", "5"},      // already another settlement's
      {"comb 22", "14"},
      {"ant 23", "14"},
      {"viaje MTY4", "0"},   // not arrived
      {"mov A24", "14"},
      {"mov A25", "0"},      // after the cut-off date
      {"mov A26", "0"},      // its concept is missing
      {"comb 27", "14"},     // on credit: stamped, worth nothing
      {"ant 28", "14"},
      {"viaje MTY5", "0"},   // driver with an open settlement
      {"mov A40", "0"},      // older than the driver's period
      {"viaje MTY6", "0"},   // a driver whose amounts are all 0 keeps nothing
      {"ant 41", "0"},
      {"mov P1", "14"},
      {"mov P5", "14"},
  };
  const std::vector<std::string> all = Stamps();
  for (const auto& c : stamps)
    EXPECT_NE(std::find(all.begin(), all.end(), std::string(c.row) + "=" + c.stamp), all.end()) << c.row;
  // Loans: one instalment each of 1 and 5 (the smaller of instalment and
  // what is owed); none for the one paid off, dated later or without instalment.
  std::vector<std::string> instalments;
  for (const std::string& i : Instalments())
    if (i != "-") instalments.push_back(i);
  EXPECT_EQ(instalments, (std::vector<std::string>{"1 200.00 80040 14 [REF1 Préstamo]",
                                                   "5 300.00 80040 14 [REF5 Préstamo]"}));

  // A rerun adds nothing: the drivers settled have open settlements.
  const std::vector<std::string> before = State();
  const Generated again = Generate({.cutoff = kCutoff, .payment = 80045});
  EXPECT_TRUE(again.outcome.committed);
  EXPECT_TRUE(again.outcome.folios.empty());
  EXPECT_EQ(State(), before);
}

TEST_F(BatchTest, TheDriverRangeAndTheLoanSwitch) {
  StoreWorld();
  StoreLoans();
  const struct {
    ULONG from, to;
    bool loans;
    std::vector<ULONG> drivers;
  } cases[] = {
      {0, 0, true, {1, 2}},
      {2, 0, true, {2}},  // from an id upward
      {0, 1, true, {1}},
      {3, 4, true, {}},
      {2, 2, false, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    StoreWorld();
    StoreLoans();
    Empty(Access::KVL03900);
    StoreSettlement(7, 3, 0);
    ResetCounter();
    const Generated g = Generate({.driverFrom = c.from, .driverTo = c.to, .cutoff = kCutoff, .loans = c.loans});
    EXPECT_TRUE(g.outcome.committed);
    std::vector<std::string> drivers;
    for (const std::string& s : Settlements())
      if (s.rfind("7 ", 0) != 0) drivers.push_back(s.substr(s.find(' ') + 1, 1));
    std::vector<std::string> expected;
    for (ULONG d : c.drivers) expected.push_back(std::to_string(d));
    EXPECT_EQ(drivers, expected);
    std::size_t instalments = 0;
    for (const std::string& i : Instalments()) instalments += i != "-";
    EXPECT_EQ(instalments, c.loans && !c.drivers.empty() && c.drivers.back() == 2 ? 2u : 0u);
  }
  // Without the switch, an unsettled instalment dated in the period is still settled.
  StoreWorld();
  Empty(Access::KVL03900);
  ResetCounter();
  StoreMovement({.folio = 1, .driver = 2, .date = 80030, .total = "200.00", .series = "P"});
  const Generated g = Generate({.driverFrom = 2, .driverTo = 2, .cutoff = kCutoff, .loans = false});
  EXPECT_EQ(g.outcome.folios, std::vector<ULONG>{11});
  const std::vector<std::string> all = Stamps();
  EXPECT_NE(std::find(all.begin(), all.end(), "mov P1=11"), all.end());
}

// More drivers than one read of the table brings: every driver of the
// range is settled, none past its end.
TEST_F(BatchTest, ARangeOfMoreDriversThanOneReadSettlesThemAll) {
  const struct {
    ULONG from, to;
    ULONG first, last;  // of the drivers added, the ones settled
  } cases[] = {{5, 270, 5, 270}, {0, 0, 5, 304}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
    StoreWorld();
    Empty(Access::KVL03900);
    StoreSettlement(7, 3, 0);
    ResetCounter();
    for (ULONG d = 5; d <= 304; ++d) {
      StoreDriver(d, 0, "100.00");
      StoreAdvance({.folio = 1000 + d, .driver = d, .date = kCutoff, .total = "10.00"});
    }
    const Generated g = Generate({.driverFrom = c.from, .driverTo = c.to, .cutoff = kCutoff});
    ASSERT_TRUE(g.outcome.committed);
    std::vector<ULONG> settled;
    for (const std::string& s : Settlements())  // (7: driver 3's open settlement)
      if (s.rfind("7 ", 0) != 0) settled.push_back(std::stoul(s.substr(s.find(' ') + 1)));
    std::sort(settled.begin(), settled.end());
    std::vector<ULONG> expected;
    if (c.from == 0) expected = {1, 2};
    for (ULONG d = c.first; d <= c.last; ++d) expected.push_back(d);
    EXPECT_EQ(settled, expected);
  }
}

// A loan's instalment is the one dated on the period end: a free instalment
// left behind on an earlier day does not stop this period's, and stays free
// outside the period; one already dated on the end, free, is taken instead
// of writing another.
TEST_F(BatchTest, OnlyAnInstalmentDatedOnThePeriodEndCountsAsTheLoans) {
  StoreWorld();
  StoreLoans();
  StoreMovement({.folio = 1, .driver = 2, .date = 80010, .total = "200.00", .series = "P"});
  StoreMovement({.folio = 5, .driver = 2, .date = kCutoff, .total = "300.00", .series = "P"});
  const Generated g = Generate({.driverFrom = 2, .driverTo = 2, .cutoff = kCutoff});
  EXPECT_TRUE(g.boxes.empty()) << g.boxes.front();
  ASSERT_EQ(g.outcome.folios, std::vector<ULONG>{13});
  std::vector<std::string> instalments;
  for (const std::string& i : Instalments())
    if (i != "-") instalments.push_back(i);
  EXPECT_EQ(Sorted(instalments), Sorted({"1 200.00 80010 0 []", "1 200.00 80040 13 [REF1 Préstamo]",
                                         "5 300.00 80040 13 []"}));
}

// A write refused at each kind of write: the run is undone whole, the
// refusal told and then that nothing was generated.
TEST_F(BatchTest, AWriteRefusedAnywhereLeavesEveryTableAsItWas) {
  if (onServer()) GTEST_SKIP() << "the refusing trigger is SQLite's";
  const struct {
    const char* trigger;
    const char* told;
  } cases[] = {
      {"BEFORE INSERT ON KVL03930", "No se pudo actualizar tabla de movimientos de viaje ..."},
      {"BEFORE UPDATE ON KVL03910", "No se pudo actualizar tabla de viajes ... "},
      {"BEFORE UPDATE ON KVL03930", "No se pudo actualizar tabla de movimientos de viajes ... "},
      {"BEFORE UPDATE ON KVL03940", "No se pudo actualizar tabla de notas de combustible ... "},
      {"BEFORE UPDATE ON KVL03950", "No se pudo actualizar tabla de anticipos ... "},
      {"BEFORE INSERT ON KVL03900 WHEN NEW.KVL03902 = 2", "No se pudo actualizar tabla de liquidaciones ... "},
      {"BEFORE UPDATE ON KVL03000 WHEN NEW.KVL03003 = 14", "No se pudo actualizar archivo de control . . ."},
  };
  StoreWorld();
  StoreLoans();
  const std::vector<std::string> before = State();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    Exec(std::string("CREATE TRIGGER refused ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const Generated g = Generate({.cutoff = kCutoff});
    Exec("DROP TRIGGER refused");
    EXPECT_TRUE(g.outcome.begun);
    EXPECT_FALSE(g.outcome.committed);
    ASSERT_FALSE(g.boxes.empty());
    EXPECT_EQ(g.boxes.front(), c.told);
    EXPECT_EQ(std::string(batch::ClosingMessage(g.outcome)), batch::kRolledBack);
    EXPECT_EQ(State(), before);
  }
}

// A driver's fuel notes that the database fails to read would leave his
// settlement short of them, and kept: the run is undone whole and says why,
// on both servers.
TEST_F(BatchTest, WorkTheDatabaseCannotReadLeavesEveryTableAsItWas) {
  StoreWorld();
  StoreLoans();
  const std::vector<std::string> before = State();
  // The run's thread opens the fuel notes; then another program takes their
  // table away beneath the open one while the run reads, and puts it back after.
  std::atomic<int> step{0};
  batch::Outcome outcome;
  std::vector<std::string> boxes;
  ui::START([&] {
    const bool opened = Access::KVL03940->TryOpen() == Level::Benign;
    step = 1;
    while (step != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (opened) outcome = batch::Generate({.cutoff = kCutoff});
    Access::KVL03940->Close();
    step = 3;
  });
  for (int i = 0; i < 6000 && step != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  FuelNotesAway(true);
  step = 2;
  for (int i = 0; i < 6000 && step != 3; ++i) {
    if (auto m = server->PendingMessage()) {
      boxes.push_back(m->text);
      EXPECT_TRUE(server->Answer("OK").ok);
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(step, 3) << "the generation did not end";
  FuelNotesAway(false);
  EXPECT_TRUE(outcome.begun);
  EXPECT_FALSE(outcome.committed);
  ASSERT_EQ(boxes.size(), 1u);
  // The server gives up the transaction at the failed read, and the run's
  // next write, refused, ends it with that write's message.
  if (!onServer()) {
    EXPECT_EQ(boxes.front().rfind(batch::kNotRead, 0), 0u) << boxes.front();
    EXPECT_GT(boxes.front().size(), std::string(batch::kNotRead).size()) << "the database's reason follows";
  }
  EXPECT_EQ(std::string(batch::ClosingMessage(outcome)), batch::kRolledBack);
  EXPECT_EQ(State(), before);
}

// Without the settings record the first settlement cannot raise the
// counter: the run is undone and told.
TEST_F(BatchTest, WithoutTheSettingsRecordNothingIsGenerated) {
  StoreWorld();
  Empty(Access::KVL03000);
  const Generated g = Generate({.cutoff = kCutoff});
  EXPECT_FALSE(g.outcome.committed);
  EXPECT_EQ(g.boxes, std::vector<std::string>{"No se pudo actualizar archivo de control . . ."});
  EXPECT_EQ(Settlements().size(), 3u);
}

// Another station writing the settings all the while: the run cannot
// begin, says so, and writes nothing.
TEST_F(BatchTest, ARunThatCannotBeginSaysSoAndWritesNothing) {
  StoreWorld();
  for (const AccessRef t : {Access::KVL03620, Access::KVL07430, Access::KVL07500, Access::KVL07510, Access::KVL03920,
                            Access::KVL02800, Access::KVL00400, Access::KVL03210})
    Count(t);
  const std::vector<std::string> before = State();
  auto holding = std::make_shared<std::atomic<int>>(0);
  ui::START([holding] {
    OpenTables open({&*Access::KVL03000});
    Transaction t({Access::KVL03000});
    FileManager& f = *Access::KVL03000;
    f.ClearBuffer();
    if (t.Begun() && f.Set() == Level::Benign && f.TryNext() == Level::Benign) {
      CTRA.KVL03004 = Number::Parse("11");
      if (f.TryUpdate() == Level::Benign) *holding = 1;
    }
    if (*holding != 1) *holding = -1;
    while (*holding == 1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    t.Rollback();
  });
  for (int i = 0; i < 500 && *holding == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(*holding, 1);
  auto outcome = std::make_shared<batch::Outcome>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  ui::START([outcome, done] {
    *outcome = batch::Generate({.cutoff = kCutoff});
    *done = true;
  });
  std::optional<ui::ShownMessage> box;
  for (int i = 0; i < 1000 && !box; ++i) {
    box = server->PendingMessage();
    if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  *holding = 2;  // the other station ends before the box is answered
  ASSERT_TRUE(box);
  std::string notBegun = batch::kNotBegun;
  std::replace(notBegun.begin(), notBegun.end(), '|', '\n');
  EXPECT_EQ(box->text, notBegun);
  EXPECT_EQ(box->caption, "A V I S O");
  EXPECT_TRUE(server->Answer("OK").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_TRUE(*done);
  EXPECT_FALSE(outcome->begun);
  EXPECT_FALSE(outcome->committed);
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(State(), before);
}

// Two stations generating overlapping ranges at once (3 is free again):
// every driver ends
// with one open settlement, the folios are distinct and the counter holds
// the highest.
TEST_F(BatchTest, TwoStationsAtOnceNeverSettleADriverTwice) {
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    StoreWorld();
    Empty(Access::KVL03900);
    ResetCounter();
    for (ULONG d = 5; d <= 12; ++d) {
      StoreDriver(d, 0, "100.00");
      StoreAdvance({.folio = 100 + d, .driver = d, .date = kCutoff, .total = "10.00"});
    }
    struct Station {
      std::atomic<bool> done{false};
      batch::Outcome outcome;
    };
    auto a = std::make_shared<Station>(), b = std::make_shared<Station>();
    auto ready = std::make_shared<std::atomic<int>>(0);
    const auto start = [ready](std::shared_ptr<Station> s, batch::Selection sel) {
      ui::START([s, sel, ready] {
        ++*ready;
        while (*ready < 2) std::this_thread::yield();
        s->outcome = batch::Generate(sel);
        s->done = true;
      });
    };
    start(a, {.driverFrom = 0, .driverTo = 9, .cutoff = kCutoff});
    start(b, {.driverFrom = 5, .driverTo = 0, .cutoff = kCutoff});
    std::vector<std::string> boxes;
    for (int i = 0; i < 6000 && !(a->done && b->done); ++i) {
      if (auto m = server->PendingMessage()) {
        boxes.push_back(m->text);
        EXPECT_TRUE(server->Answer("OK").ok);
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(a->done && b->done);
    // A station that could not begin says so; at least one generated.
    std::string notBegun = batch::kNotBegun;
    std::replace(notBegun.begin(), notBegun.end(), '|', '\n');
    for (const std::string& box : boxes) EXPECT_EQ(box, notBegun);
    EXPECT_TRUE(a->outcome.committed || b->outcome.committed);
    std::set<ULONG> open;
    std::set<ULONG> folios;
    ULONG highest = 0;
    for (const std::string& s : Settlements()) {
      const ULONG folio = std::stoul(s);
      const ULONG driver = std::stoul(s.substr(s.find(' ') + 1));
      EXPECT_TRUE(open.insert(driver).second) << "driver " << driver << " settled twice";
      EXPECT_TRUE(folios.insert(folio).second);
      highest = std::max(highest, folio);
    }
    EXPECT_EQ(open, (std::set<ULONG>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(LastFolio(), highest);
  }
}

// The window as a user drives it: its opening values, the range and date
// messages with the field corrected, and a run with its closing message.
TEST_F(BatchTest, TheWindowChecksItsRangesAndGenerates) {
  StoreWorld();
  GLO.KVLFECHA = kCutoff;
  const std::string today = Format(kCutoff, Picture::Of("@d06b"));
  ui::START(GeneraLiquidaciones);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  for (const auto& [field, shown] : std::vector<std::pair<const char*, std::string>>{
           {"LOC:TXTOPERAINI", "Inicial"}, {"LOC:TXTOPERAFIN", "Final"}, {"LOC:OPERAINI", "0"},
           {"LOC:FECHAINI", today}, {"LOC:FECHAFIN", today}})
    EXPECT_EQ(text::Clip(text::TrimLeft(Shown(kTitle, field))), shown) << field;
  ASSERT_TRUE(server->State(kTitle, "LOC:PRESTAMOS"));
  EXPECT_TRUE(server->State(kTitle, "LOC:PRESTAMOS")->checked);
  // Drivers the wrong way round: the first takes the last.
  ASSERT_TRUE(server->Type(kTitle, "LOC:OPERAINI", "4").ok);
  ASSERT_TRUE(server->Type(kTitle, "LOC:OPERAFIN", "2").ok);
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERAFIN"), "Operador 2");
  ASSERT_TRUE(server->Press(kTitle, "&Genera").ok);
  ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El rango de operadores no procede . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  EXPECT_EQ(Shown(kTitle, "LOC:OPERAINI"), "2");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERAINI"), "Operador 2");
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:OPERAINI"));
  EXPECT_EQ(Count(Access::KVL03900), 3);
  // A payment date before the cut-off date, left: the payment date takes it.
  const std::string earlier = Format(kCutoff - 5, Picture::Of("@d06b"));
  const std::string later = Format(kCutoff + 5, Picture::Of("@d06b"));
  ASSERT_TRUE(server->Type(kTitle, "LOC:FECHAFIN", earlier).ok);
  m = Box();
  EXPECT_EQ(m.text, "El rango de fechas no procede . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  EXPECT_EQ(text::Clip(text::TrimLeft(Shown(kTitle, "LOC:FECHAFIN"))), today);
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:FECHAFIN"));
  // A cut-off date after the payment date, even ended with Enter, is
  // refused as it is accepted: the cut-off takes the payment date and
  // nothing is generated.
  ASSERT_TRUE(server->Type(kTitle, "LOC:FECHAINI", later, ui::key::Enter).ok);
  m = Box();
  EXPECT_EQ(m.text, "El rango de fechas no procede . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  EXPECT_EQ(text::Clip(text::TrimLeft(Shown(kTitle, "LOC:FECHAINI"))), today);
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:FECHAINI"));
  EXPECT_EQ(Count(Access::KVL03900), 3);
  ASSERT_TRUE(server->Type(kTitle, "LOC:FECHAFIN", "").ok);
  // A payment date of 0 passes; driver 2 alone is settled.
  ASSERT_TRUE(server->Press(kTitle, "&Genera").ok);
  m = Box();
  EXPECT_EQ(m.text, "Proceso Terminado ...");
  EXPECT_EQ(m.caption, "A V I S O");
  const std::vector<std::string> s = Settlements();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s.back().substr(0, 5), "13 2 ");
  EXPECT_TRUE(server->IsOpen(kTitle));
  ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl::test
