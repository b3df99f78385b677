// The highest value of a key's numeric component within its earlier ones,
// read from the index and, inside a transaction, kept only while it is true;
// and the quick comparison of case-insensitive key texts.
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "runtime/core/text.h"
#include "runtime/storage/internal.h"

namespace kvl::storage_schema::highest_test {
namespace {

class Highest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(emp.open()) << emp.error().text;
    ASSERT_TRUE(other.open()) << other.error().text;
    ASSERT_TRUE(mov.open()) << mov.error().text;
  }
  static bool addEmp(st::Table& t, ULONG id, std::string_view name) {
    *static_cast<TST00100*>(t.record()) = TST00100{};
    static_cast<TST00100*>(t.record())->TST00101 = id;
    static_cast<TST00100*>(t.record())->TST00102 = name;
    return t.add();
  }
  // The highest identifier, or -1 when there is no record.
  std::int64_t highestId() {
    std::int64_t v = 0;
    if (emp.highest(TST00100::PKID, 0, v)) return v;
    EXPECT_EQ(emp.error().code, st::ErrorCode::NotAvailable) << emp.error().text;
    return -1;
  }
  st::Table emp{desc::TST00100, &EMP};
  TST00100 otherRecord{};
  st::Table other{desc::TST00100, &otherRecord};  // a second instance on the same stored table
  st::Table mov{desc::TST00200, &MOV};
};

TEST_F(Highest, TheLargestWithinTheEarlierComponentsWithoutMovingTheTable) {
  struct Row {
    ULONG emp;
    LONG date;
    const char* folio;
  } rows[] = {{1, 100, "A"}, {1, 300, "B"}, {2, 50, "C"}, {1, 200, "D"}, {4, -7, "E"}};
  for (const Row& r : rows) {
    MOV = TST00200{};
    MOV.TST00201 = r.emp;
    MOV.TST00202 = r.date;
    MOV.TST00203 = r.folio;
    ASSERT_TRUE(mov.add()) << mov.error().text;
  }
  const std::int64_t position = mov.position();
  // By date (a descending component) within the company.
  struct Case {
    ULONG emp;
    bool found;
    std::int64_t date;
  } cases[] = {{1, true, 300}, {2, true, 50}, {4, true, -7}, {3, false, 0}, {0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.emp);
    MOV.TST00201 = c.emp;
    MOV.TST00202 = 12345;
    MOV.TST00203 = "Sin tocar";
    std::int64_t v = -1;
    EXPECT_EQ(mov.highest(TST00200::AKFECHA, 1, v), c.found) << mov.error().text;
    if (c.found) {
      EXPECT_EQ(v, c.date);
    } else {
      EXPECT_EQ(mov.error().code, st::ErrorCode::NotAvailable);
    }
    EXPECT_EQ(mov.position(), position);
    EXPECT_EQ(MOV.TST00202, 12345);
    EXPECT_EQ(MOV.TST00203, "Sin tocar");
  }
  // The first component of a key has no earlier ones.
  std::int64_t v = 0;
  ASSERT_TRUE(mov.highest(TST00200::FKEMPRESA, 0, v));
  EXPECT_EQ(v, 4);
  // Only numbers have a highest value; a component must exist.
  EXPECT_FALSE(mov.highest(TST00200::AKFOLIO, 0, v));
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
  EXPECT_FALSE(mov.highest(TST00200::FKEMPRESA, 1, v));
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
  EXPECT_FALSE(mov.highest(TST00100::PKID, 0, v));
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
}

// The sum of a number field over a key's earlier components and a range of
// another field, read by one query; decimals as their scaled values.
TEST_F(Highest, TheSumWithinTheEarlierComponentsAndARange) {
  struct Row {
    ULONG emp;
    LONG date;
    const char* folio;
    std::int64_t cents;
  } rows[] = {{1, 100, "A", 1050}, {1, 300, "B", -250}, {2, 50, "C", 700}, {1, 200, "", 99}, {1, 150, "E", 1}};
  for (const Row& r : rows) {
    MOV = TST00200{};
    MOV.TST00201 = r.emp;
    MOV.TST00202 = r.date;
    MOV.TST00203 = r.folio;
    MOV.TST00204[1].SetScaled(r.cents);
    ASSERT_TRUE(mov.add()) << mov.error().text;
  }
  const st::TableDesc& t = mov.desc().stored();
  const int amount = t.findField("TST00204[1]");
  const int date = t.findField("TST00202");
  ASSERT_GE(amount, 0);
  ASSERT_GE(date, 0);
  const std::int64_t position = mov.position();
  struct Case {
    const st::KeyDesc* key;
    int parts;
    ULONG emp;
    st::Table::FieldRange within;
    std::int64_t total;
  } cases[] = {
      {&TST00200::FKEMPRESA, 1, 1, {}, 1050 - 250 + 99 + 1},
      {&TST00200::FKEMPRESA, 1, 1, {date, 100, 200}, 1050 + 99 + 1},  // both ends included
      {&TST00200::FKEMPRESA, 1, 1, {date, 101, 199}, 1},
      {&TST00200::FKEMPRESA, 1, 3, {}, 0},  // nobody: 0, not a failure
      {&TST00200::FKEMPRESA, 0, 0, {}, 1050 - 250 + 700 + 99 + 1},
      {&TST00200::AKFOLIO, 0, 0, {}, 1050 - 250 + 700 + 1},  // the record with a blank folio is out of the key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key->name << " " << c.parts << " " << c.emp << " " << c.within.low);
    MOV.TST00201 = c.emp;
    MOV.TST00202 = 12345;
    std::int64_t total = -1;
    ASSERT_TRUE(mov.sum(*c.key, c.parts, amount, c.within, total)) << mov.error().text;
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(mov.position(), position);
    EXPECT_EQ(MOV.TST00202, 12345);
  }
  // Only numbers are summed or ranged.
  std::int64_t total = 0;
  const int folio = t.findField("TST00203");
  EXPECT_FALSE(mov.sum(TST00200::FKEMPRESA, 1, folio, {}, total));
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
  EXPECT_FALSE(mov.sum(TST00200::FKEMPRESA, 1, amount, {folio, 0, 1}, total));
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
  EXPECT_FALSE(mov.sum(TST00200::FKEMPRESA, 2, amount, {}, total));
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
}

// The records of a span of a key's first component in one read, in the
// key's order, on the server; SQLite reads no span in one statement.
TEST_F(Highest, TheRecordsOfASpanOfTheFirstComponentInOneRead) {
  struct Row {
    ULONG emp;
    const char* folio;
  } rows[] = {{1, "A"}, {2, "C"}, {1, "B"}, {4, "E"}, {2, "F"}, {0, "Z"}};
  for (const Row& r : rows) {
    MOV = TST00200{};
    MOV.TST00201 = r.emp;
    MOV.TST00203 = r.folio;
    ASSERT_TRUE(mov.add()) << mov.error().text;
  }
  struct Case {
    std::int64_t low, high;
    int stopAfter;  // each() answers false after so many (0: never)
    std::string folios;
  } cases[] = {
      {1, 1, 0, "AB"},     {1, 2, 0, "ABCF"}, {2, 4, 0, "CFE"}, {0, 9, 0, "ZABCFE"},  // both ends included
      {1, 4, 3, "ABC"},    {3, 3, 0, ""},      {4, 1, 0, ""},                        // none: NotAvailable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " stop " << c.stopAfter);
    std::string read;
    int calls = 0;
    const int handed = mov.readBetween(TST00200::FKEMPRESA, c.low, c.high, [&] {
      read += std::string(text::Clip(MOV.TST00203.View()));
      return ++calls != c.stopAfter;
    });
    if (!onServer()) {
      EXPECT_EQ(handed, 0);
      EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
      continue;
    }
    EXPECT_EQ(read, c.folios);
    EXPECT_EQ(handed, static_cast<int>(c.folios.size()));
    if (c.folios.empty()) {
      EXPECT_EQ(mov.error().code, st::ErrorCode::NotAvailable);
    }
  }
  // A text first component has no span.
  EXPECT_EQ(mov.readBetween(TST00200::AKFOLIO, 0, 1, [] { return true; }), 0);
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
}

// Inside a transaction the value is kept between calls; every change made
// meanwhile on the connection, by this table or another instance, counts.
TEST_F(Highest, InsideATransactionEveryChangeMadeMeanwhileCounts) {
  ASSERT_TRUE(addEmp(emp, 2, "Dos"));
  ASSERT_TRUE(st::logout(2, {&emp}));
  EXPECT_EQ(highestId(), 2);
  ASSERT_TRUE(addEmp(emp, 5, "Cinco"));
  EXPECT_EQ(highestId(), 5);
  ASSERT_TRUE(addEmp(emp, 3, "Tres"));  // lower than the highest
  EXPECT_EQ(highestId(), 5);
  ASSERT_TRUE(addEmp(other, 9, "Nueve"));  // another instance
  EXPECT_EQ(highestId(), 9);
  ASSERT_TRUE(other.remove());
  EXPECT_EQ(highestId(), 5);
  EMP.TST00101 = 5;
  ASSERT_TRUE(emp.get(TST00100::PKID));
  EMP.TST00101 = 7;
  ASSERT_TRUE(emp.put()) << emp.error().text;
  EXPECT_EQ(highestId(), 7);
  EXPECT_FALSE(addEmp(emp, 20, "dos"));  // refused: the name is taken
  EXPECT_EQ(highestId(), 7);
  EMP.TST00101 = 7;
  ASSERT_TRUE(emp.get(TST00100::PKID));
  ASSERT_TRUE(emp.remove());
  EXPECT_EQ(highestId(), 3);
  ASSERT_TRUE(other.empty());
  EXPECT_EQ(highestId(), -1);
  ASSERT_TRUE(st::rollback());
  EXPECT_EQ(highestId(), 2);

  // A value of one transaction is not the next one's: other users write in
  // between.
  ASSERT_TRUE(st::logout(2, {&emp}));
  EXPECT_EQ(highestId(), 2);
  ASSERT_TRUE(st::commit());
  std::thread([] {
    TST00100 rec{};
    st::Table t(desc::TST00100, &rec);
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(addEmp(t, 30, "Treinta")) << t.error().text;
  }).join();
  ASSERT_TRUE(st::logout(2, {&emp}));
  EXPECT_EQ(highestId(), 30);
  ASSERT_TRUE(st::commit());
}

// A group's numbering stays the transaction's until its end, also after a
// savepoint undid its first reading: another station cannot number it meanwhile.
TEST_F(Highest, AGroupStaysTheTransactionsAfterASavepointIsUndone) {
  ASSERT_TRUE(addEmp(emp, 4, "Cuatro"));
  struct BusyWait {
    int before = st::internal::busyTimeout();
    BusyWait() { st::setBusyTimeout(300); }
    ~BusyWait() { st::setBusyTimeout(before); }
  } wait;
  ASSERT_TRUE(st::logout(2, {&emp}));
  const int sp = st::savepoint();
  ASSERT_GT(sp, 0);
  EXPECT_EQ(highestId(), 4);
  ASSERT_TRUE(st::rollbackToSavepoint(sp));
  EXPECT_EQ(highestId(), 4);
  bool numbered = true;
  std::thread([&] {
    TST00100 rec{};
    st::Table t(desc::TST00100, &rec);
    ASSERT_TRUE(t.open());
    std::int64_t v = 0;
    numbered = st::logout(1, {&t}) && t.highest(TST00100::PKID, 0, v);
    st::rollback();
  }).join();
  EXPECT_FALSE(numbered) << "another station numbered the group meanwhile";
  ASSERT_TRUE(st::commit()) << st::lastError().text;
}

// Within the earlier components each group keeps its own value, also when
// more groups are used than are kept.
TEST_F(Highest, InsideATransactionEachGroupKeepsItsOwn) {
  TST00200 otherMov{};
  st::Table mov2(desc::TST00200, &otherMov);
  ASSERT_TRUE(mov2.open());
  ASSERT_TRUE(st::logout(2, {&mov}));
  enum Op { Read, Add, AddOther };
  struct Step {
    Op op;
    ULONG emp;
    LONG date;  // Read: the highest date expected, 0 for none
  } steps[] = {{Read, 1, 0},      {Read, 2, 0},      {Add, 1, 100},     {Read, 1, 100},    {Read, 2, 0},
               {Add, 2, 50},      {Read, 2, 50},     {Read, 1, 100},    {Add, 1, 80},      {Read, 1, 100},
               {Add, 1, 300},     {Read, 1, 300},    {Read, 2, 50},     {AddOther, 2, 70}, {Read, 2, 70},
               {Read, 1, 300},    {Add, 3, 5},       {Add, 4, 6},       {Add, 5, 7},       {Read, 3, 5},
               {Read, 4, 6},      {Read, 5, 7},      {Read, 1, 300},    {Read, 2, 70},     {Add, 5, 9},
               {Read, 5, 9},      {Read, 3, 5},      {Read, 6, 0}};
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(++n);
    st::Table& t = step.op == AddOther ? mov2 : mov;
    auto& rec = *static_cast<TST00200*>(t.record());
    rec = TST00200{};
    rec.TST00201 = step.emp;
    if (step.op != Read) {
      rec.TST00202 = step.date;
      rec.TST00203 = "F" + std::to_string(n);
      ASSERT_TRUE(t.add()) << t.error().text;
      continue;
    }
    std::int64_t v = 0;
    const bool found = mov.highest(TST00200::AKFECHA, 1, v);
    EXPECT_EQ(found, step.date != 0) << mov.error().text;
    if (found) {
      EXPECT_EQ(v, step.date);
    }
  }
  ASSERT_TRUE(st::commit());
}

TEST(NoCaseKeys, TheQuickComparisonOrdersAsTheFoldedOne) {
  // Pieces with ASCII and Spanish letters in both cases, spaces, and bytes
  // that are no UTF-8; every string of up to two pieces, with and without a
  // shared leading text, against every other.
  const std::vector<std::string> pieces = {"", "a", "A", "z", " ", "  ", "ñ", "Ñ", "á", "Á", "é",
                                           "E", "ü", "\xC3", "\xFF", "0", "~", "\t"};
  std::vector<std::string> texts;
  for (const std::string& a : pieces)
    for (const std::string& b : pieces) {
      texts.push_back(a + b);
      texts.push_back("Clave " + a + b);
      texts.push_back("CLAVE " + a + b);
      texts.push_back("Clave de diecisiete " + a + b);  // past a word of eight bytes
      texts.push_back("Compañía " + a + b);
    }
  int mismatches = 0;
  for (const std::string& x : texts)
    for (const std::string& y : texts) {
      const int want = text::CompareFolded(x, y);
      const int got = st::internal::compareNoCase(x, y);
      if ((want < 0) != (got < 0) || (want > 0) != (got > 0)) {
        if (++mismatches <= 5) ADD_FAILURE() << "\"" << x << "\" vs \"" << y << "\": " << got << " instead of " << want;
      }
    }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kvl::storage_schema
