// The settlement folio change: the settlement and every record it settled
// take the new folio, the last settlement folio only rises, the refusals,
// and a failed write that leaves nothing of the change.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "sync/sync_fixture.h"
#include "utilities/sync/settlement_folio.h"

namespace kvl::test::settlement_folio_test {
namespace {

namespace sf = settlementfolio;

// Each test stores its rows, runs sf::Change on them and compares text snapshots of the tables.
// SetUp leaves only a last folio of 150 and one driver, so a test calls Settled() first to get
// settlements 10 and 11 with their records. Folios() turns the settlement folio of six tables into
// one string, and LastFolio() reads the control row beside it. Between them they show both what a
// change moved and what a refused or failed one must leave alone.
class SettlementFolioTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    // The value 150 lies between the folios used below: a change to 200 has to raise it, while a
    // refused or failed change has to leave 150 in place.
    Store(Access::KVL03000, [] { CTRA.KVL03003 = 150; });
    Store(Access::KVL03600, [] {
      TOPE.KVL03601 = 1;
      TOPE.KVL03402 = "Juan Pérez";
    });
  }
  static void Settlement(ULONG folio, ULONG driver = 1) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = folio;
      LIQ.KVL03902 = driver;
    });
  }
  // Two trips, three movements and a fuel note of settlement 10; one of
  // each of settlement 11; an advance and a shipment of nobody's.
  void Settled() {
    Settlement(10);
    Settlement(11);
    const auto trip = [](ULONG number, ULONG settlement) {
      Store(Access::KVL03910, [&] {
        TVIA.KVL03911 = "MTY";
        TVIA.KVL03912 = number;
        TVIA.KVL03924 = settlement;
      });
    };
    const auto movement = [](ULONG folio, ULONG settlement) {
      Store(Access::KVL03930, [&] {
        MVIA.KVL03936 = "A";
        MVIA.KVL03937 = folio;
        MVIA.KVL03945 = settlement;
      });
    };
    trip(1, 10);
    trip(2, 10);
    trip(3, 11);
    for (ULONG f : {1u, 2u, 3u}) movement(f, 10);
    movement(4, 11);
    Store(Access::KVL03940, [] {
      CVIA.KVL03954 = 1;
      CVIA.KVL03960 = 10;
    });
    // Neither this row nor the next is given a settlement, so both tables read 0 in Folios(); a
    // change that touched unsettled records would show there.
    Store(Access::KVL03950, [] { TANT.KVL03951 = 1; });
    Store(Access::KVL03960, [] { EMB.KVL03961 = 1; });
  }
  // The settlement folio of every settled record, table by table.
  static std::string Folios() {
    std::string out;
    // Pairs each table with the field that holds a settlement folio. For KVL03900 that is the
    // settlement's own folio, for the other five the settlement a record belongs to.
    const std::pair<AccessRef, storage::FieldId> carriers[] = {
        {Access::KVL03900, KVL03900::F::KVL03901}, {Access::KVL03910, KVL03910::F::KVL03924},
        {Access::KVL03930, KVL03930::F::KVL03945}, {Access::KVL03940, KVL03940::F::KVL03960},
        {Access::KVL03950, KVL03950::F::KVL03960}, {Access::KVL03960, KVL03960::F::KVL03980}};
    for (const auto& [table, field] : carriers) {
      std::vector<std::int64_t> values;
      table->Set();
      while (table->TryNext() == Level::Benign) values.push_back(field.desc().getInt(table->Buffer()));
      // The rows are read without a key, so sorting keeps the text independent of the order they
      // come in. Right after Settled() the result is "10,11 | 10,10,11 | 10,10,10,11 | 10 | 0 |
      // 0".
      std::sort(values.begin(), values.end());
      out += out.empty() ? "" : " | ";
      for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    }
    return out;
  }
  static ULONG LastFolio() {
    // Starts from the beginning and takes the first row. Without a row the answer is 0, not
    // whatever the buffer last held.
    Access::KVL03000->Set();
    return Access::KVL03000->TryNext() == Level::Benign ? CTRA.KVL03003 : 0;
  }
};

TEST_F(SettlementFolioTest, TheSettlementAndAllItSettledTakeTheNewFolio) {
  Settled();
  const sf::Outcome o = sf::Change(10, 200);
  ASSERT_EQ(o.result, sf::Result::Changed) << o.failure;
  // Two trips, three movements and one fuel note make 6; the settlement itself is not in the
  // count.
  EXPECT_EQ(o.records, 6);
  EXPECT_EQ(Folios(), "11,200 | 11,200,200 | 11,200,200,200 | 200 | 0 | 0");
  EXPECT_EQ(LastFolio(), 200u);
  // The old folio is free again: the settlement can take it back, and a
  // last folio above the new one stays.
  ASSERT_EQ(sf::Change(200, 10).result, sf::Result::Changed);
  EXPECT_EQ(Folios(), "10,11 | 10,10,11 | 10,10,10,11 | 10 | 0 | 0");
  // The last folio went from 150 to 200 with the first change. Going back to 10 is below that, so
  // 200 stays.
  EXPECT_EQ(LastFolio(), 200u);
}

TEST_F(SettlementFolioTest, RefusalsChangeNothing) {
  Settled();
  struct Case {
    ULONG folio, nuevo;
    sf::Result result;
    const char* refusal;  // what the window says before any transaction
  } cases[] = {
      {10, 10, sf::Result::Taken, "El folio nuevo de la liquidación ya está registrado ..."},  // its own folio
      {10, 11, sf::Result::Taken, "El folio nuevo de la liquidación ya está registrado ..."},
      {10, 0, sf::Result::Zero, sf::kZero},
      {12, 300, sf::Result::Gone, ""},
      {0, 300, sf::Result::Gone, ""},
  };
  const std::string before = Folios();
  for (const Case& c : cases) {
    // Refusal() is given only the new folio, so it cannot tell that settlement 12 or 0 is not
    // there. Those cases expect an empty text here and Gone from Change().
    EXPECT_EQ(sf::Refusal(c.nuevo), c.refusal) << c.folio << "->" << c.nuevo;
    EXPECT_EQ(sf::Change(c.folio, c.nuevo).result, c.result) << c.folio << "->" << c.nuevo;
    EXPECT_EQ(Folios(), before);
    EXPECT_EQ(LastFolio(), 150u) << "a refused change raises nothing";
  }
}

TEST_F(SettlementFolioTest, AnotherStationsWriteIsWaitedForThenReported) {
  Settled();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "Kavrel.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. The rollback
  // comes after Change() has returned, so the lock is held for the whole call.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const sf::Outcome o = sf::Change(10, 200, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(o.result, sf::Result::NotBegun);
  EXPECT_EQ(Folios(), "10,11 | 10,10,11 | 10,10,10,11 | 10 | 0 | 0");
}

TEST_F(SettlementFolioTest, AFailedWriteLeavesNothingOfTheChange) {
  Settled();
  const std::string before = Folios();
  struct Case {
    const char* trigger;
    sf::Result result;
  } cases[] = {
      {"CREATE TRIGGER refused BEFORE UPDATE ON KVL03940 BEGIN SELECT RAISE(ABORT, 'forzado'); END",
       sf::Result::Failed},
      {"CREATE TRIGGER refused BEFORE UPDATE ON KVL03900 BEGIN SELECT RAISE(ABORT, 'forzado'); END",
       sf::Result::FailedOwn},
      {"CREATE TRIGGER refused BEFORE UPDATE ON KVL03000 BEGIN SELECT RAISE(ABORT, 'forzado'); END",
       sf::Result::FailedOwn},
  };
  // Each trigger stops the change at a different table: a settled record's, the settlement's own,
  // then the control row's. RAISE(ABORT) undoes only the statement that hit it and leaves the
  // transaction open, so rows written earlier go back only if Change() rolls back.
  for (const Case& c : cases) {
    ExecOwn(c.trigger);
    const sf::Outcome o = sf::Change(10, 200);
    EXPECT_EQ(o.result, c.result) << c.trigger;
    EXPECT_FALSE(o.failure.empty());
    EXPECT_EQ(Folios(), before) << c.trigger;
    EXPECT_EQ(LastFolio(), 150u);
    // The next case creates a trigger of the same name, which SQLite refuses while this one
    // exists.
    ExecOwn("DROP TRIGGER refused");
  }
}

}  // namespace
}  // namespace kvl::test
