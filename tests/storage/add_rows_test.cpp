// Adding many records at once: the records and order that add() of each in
// turn gives, inside a transaction and outside; a record that repeats a
// unique key or holds text that cannot be stored stops the run where add()
// one after the other would stop, the records before it written and none
// after it; a searched column's index takes the records written.
#include <string>
#include <vector>

#include "fixture.h"
#include "runtime/storage/text_search.h"

namespace kvl::storage_schema::add_rows_test {
namespace {

class AddRows : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(mov.open()) << mov.error().text;
  }
  // n movements of company 1 dated 1..n, folio "F<i>" (blank for every
  // tenth: the folio key leaves blank records out, so those repeat freely).
  static std::vector<TST00200> Movements(int n) {
    std::vector<TST00200> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      rows[i].TST00201 = 1;
      rows[i].TST00202 = i + 1;
      rows[i].TST00203 = i % 10 == 9 ? std::string() : "F" + std::to_string(i + 1);
    }
    return rows;
  }
  static std::vector<const void*> Pointers(const std::vector<TST00200>& rows) {
    std::vector<const void*> out;
    for (const TST00200& r : rows) out.push_back(&r);
    return out;
  }
  // The dates of the stored movements in stored order.
  std::string Dates() {
    std::string out;
    mov.set();
    while (mov.next()) out += (out.empty() ? "" : ",") + std::to_string(MOV.TST00202);
    return out;
  }
  static std::string DatesUpTo(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? "," : "") + std::to_string(i);
    return out;
  }
  st::Table mov{desc::TST00200, &MOV};
};

TEST_F(AddRows, EveryRecordInOrderAsAddsOneAfterTheOtherInsideATransactionAndOutside) {
  for (const bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "inside a transaction" : "outside");
    ASSERT_TRUE(mov.empty()) << mov.error().text;
    // 150 records take statements of several sizes.
    const std::vector<TST00200> rows = Movements(150);
    if (inside) { ASSERT_TRUE(st::logout(5, {&mov})) << st::lastError().text; }
    // The highest date kept inside the transaction takes the new records in.
    std::int64_t highest = 0;
    MOV = TST00200{};
    MOV.TST00201 = 1;
    EXPECT_FALSE(mov.highest(TST00200::AKFECHA, 1, highest));
    std::size_t added = 0;
    ASSERT_TRUE(mov.addRows(Pointers(rows), added)) << mov.error().text;
    EXPECT_EQ(added, rows.size());
    EXPECT_EQ(MOV.TST00202, 150) << "the buffer holds the last record";
    MOV.TST00201 = 1;
    ASSERT_TRUE(mov.highest(TST00200::AKFECHA, 1, highest)) << mov.error().text;
    EXPECT_EQ(highest, 150);
    // The last record is the current one: a change of it is written.
    MOV.TST00203 = "ULTIMO";
    ASSERT_TRUE(mov.put()) << mov.error().text;
    if (inside) { ASSERT_TRUE(st::commit()) << st::lastError().text; }
    EXPECT_EQ(mov.records(), 150);
    EXPECT_EQ(Dates(), DatesUpTo(150));
    MOV = TST00200{};
    MOV.TST00203 = "ULTIMO";
    ASSERT_TRUE(mov.get(TST00200::AKFOLIO)) << mov.error().text;
    EXPECT_EQ(MOV.TST00202, 150);
    MOV.TST00203 = "F77";
    ASSERT_TRUE(mov.get(TST00200::AKFOLIO)) << mov.error().text;
    EXPECT_EQ(MOV.TST00202, 77);
  }
}

TEST_F(AddRows, ARefusedRecordStopsTheRunWithTheRecordsBeforeItWritten) {
  const struct {
    const char* what;
    int at;  // the refused record's place
    bool inside;
    bool badText;
  } cases[] = {
      {"a repeated folio first", 0, true, false},
      {"a repeated folio in the second statement", 70, true, false},
      {"a repeated folio last", 99, true, false},
      {"a repeated folio outside a transaction", 70, false, false},
      {"text that cannot be stored", 70, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(mov.empty()) << mov.error().text;
    MOV = TST00200{};
    MOV.TST00201 = 2;
    MOV.TST00203 = "REPETIDO";
    ASSERT_TRUE(mov.add()) << mov.error().text;
    std::vector<TST00200> rows = Movements(100);
    if (c.badText)
      rows[c.at].TST00203 = std::string("F\xff");
    else
      rows[c.at].TST00203 = "repetido";  // the folio key folds letters
    if (c.inside) { ASSERT_TRUE(st::logout(5, {&mov})) << st::lastError().text; }
    std::size_t added = 0;
    EXPECT_FALSE(mov.addRows(Pointers(rows), added));
    EXPECT_EQ(added, static_cast<std::size_t>(c.at));
    if (c.badText) {
      EXPECT_EQ(mov.error().code, st::ErrorCode::InvalidText);
    } else {
      EXPECT_EQ(mov.error().code, st::ErrorCode::DuplicateKey) << mov.error().text;
      EXPECT_EQ(mov.error().key, &TST00200::AKFOLIO);
    }
    EXPECT_EQ(MOV.TST00202, c.at + 1) << "the buffer holds the refused record";
    if (c.inside) { ASSERT_TRUE(st::commit()) << st::lastError().text; }
    EXPECT_EQ(mov.records(), c.at + 1);
    const std::string before = DatesUpTo(c.at);
    EXPECT_EQ(Dates(), before.empty() ? "0" : "0," + before);
  }
}

// The code of the groups' table is searched (as its text index tests
// declare it too): many records at once keep its index in step.
const st::TextSearch kCodesSearched{TST00900::F::TST00901};

class AddIndexedRows : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(grp.open()) << grp.error().text;
  }
  // n groups coded "<word><i>", labelled i, from 1 on.
  static std::vector<TST00900> Groups(int n) {
    static const char* const words[] = {"Norte", "Sur", "Este"};
    std::vector<TST00900> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      rows[i].TST00901 = words[i % 3] + std::to_string(i + 1);
      rows[i].TST00902 = i + 1;
      rows[i].TST00903 = std::to_string(i + 1);
    }
    return rows;
  }
  // The positions of the rows whose code holds text, by a scan and through
  // the index; and SQLite's own check of the index against the rows.
  void foundAsByAScan() {
    if (onServer()) return;  // the server keeps its index with its rows
    for (const char* text : {"orte1", "ur5", "ste59", "e30", "zzz"}) {
      SCOPED_TRACE(text);
      const std::string scanned = storedValue(
          dir, std::string("SELECT group_concat(_pos) FROM (SELECT _pos FROM TST00900 WHERE TST00901 LIKE '%") + text +
                   "%' ORDER BY _pos)");
      EXPECT_EQ(storedValue(dir, std::string("SELECT group_concat(rowid) FROM (SELECT rowid FROM TST00900__fts_TST00901 "
                                             "WHERE TST00900__fts_TST00901 MATCH '\"") +
                                     text + "\"' ORDER BY rowid)"),
                scanned);
    }
    storedValue(dir, "INSERT INTO TST00900__fts_TST00901(TST00900__fts_TST00901, rank) VALUES('integrity-check', 1)");
  }
  st::Table grp{desc::TST00900, &GRP};
};

TEST_F(AddIndexedRows, ARunOfASearchedTableIsFoundThroughItsIndexAsByAScan) {
  const struct {
    const char* what;
    int rows;
    bool inside;
    int badAt;           // the record whose text cannot be stored; -1: none
    bool otherTrigger;   // the table carries a trigger of its own
    bool rolledBack;
  } cases[] = {
      {"many inside a transaction", 600, true, -1, false, false},
      {"few inside a transaction", 100, true, -1, false, false},
      {"many outside a transaction", 600, false, -1, false, false},
      {"many, one of them refused", 600, true, 450, false, false},
      {"many rolled back", 600, true, -1, false, true},
      {"many, the table carrying another trigger", 600, true, -1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherTrigger && onServer()) continue;  // its triggers are the server's own
    ASSERT_TRUE(grp.empty()) << grp.error().text;
    // Rows there before the run keep their entries as they were.
    const std::vector<TST00900> before = Groups(5);
    for (const TST00900& r : before) {
      GRP = r;
      ASSERT_TRUE(grp.add()) << grp.error().text;
    }
    if (c.otherTrigger)
      storedValue(dir, "CREATE TRIGGER marked AFTER INSERT ON TST00900 BEGIN UPDATE TST00900 SET TST00903 = 'T' WHERE "
                       "_pos = NEW._pos; END");
    std::vector<TST00900> rows = Groups(c.rows);
    if (c.badAt >= 0) rows[static_cast<std::size_t>(c.badAt)].TST00901 = std::string("F\xff");
    std::vector<const void*> records;
    for (const TST00900& r : rows) records.push_back(&r);
    if (c.inside) { ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text; }
    std::size_t added = 0;
    EXPECT_EQ(grp.addRows(records, added), c.badAt < 0) << grp.error().text;
    const int written = c.badAt < 0 ? c.rows : c.badAt;
    EXPECT_EQ(added, static_cast<std::size_t>(written));
    if (c.inside) { ASSERT_TRUE(c.rolledBack ? st::rollback() : st::commit()) << st::lastError().text; }
    if (c.otherTrigger) {
      EXPECT_EQ(storedValue(dir, "SELECT count(*) FROM TST00900 WHERE TST00903 = 'T'"), std::to_string(c.rows))
          << "the table's own trigger ran for every row";
      storedValue(dir, "DROP TRIGGER marked");
    }
    EXPECT_EQ(grp.records(), 5 + (c.rolledBack ? 0 : written));
    foundAsByAScan();
  }
}

}  // namespace
}  // namespace kvl::storage_schema
