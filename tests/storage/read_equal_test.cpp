// Reading every record whose leading key components equal the buffer's in
// one read: the records and order that setAt() and next() give (folded and
// exact texts, descending components, keys that leave out blank records),
// narrowed to a range of a number field, where the table stands afterwards,
// and reads of the same table from inside.
#include <algorithm>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "runtime/storage/table_access.h"
#include "support/other_thread.h"

namespace kvl::storage_schema::read_equal_test {
namespace {

class ReadEqual : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(grp.open()) << grp.error().text;
    const struct {
      const char* code;
      LONG number;
      const char* label;
    } rows[] = {
        {"Ñandú", 3, "a"}, {"ÑANDÚ ", 7, "b"}, {"ñandú", 5, "c"}, {"Ñandu", 5, "d"}, {"Ñandú", 5, "e"},
        {"", 4, "f"},      {"", 0, "g"},       {"", 0, "h"},      {"Otro", 1, "i"},
    };
    for (const auto& r : rows) {
      GRP = TST00900{};
      GRP.TST00901 = r.code;
      GRP.TST00902 = r.number;
      GRP.TST00903 = r.label;
      ASSERT_TRUE(grp.add()) << grp.error().text;
    }
  }
  void lookFor(const char* code, LONG number) {
    GRP = TST00900{};
    GRP.TST00901 = code;
    GRP.TST00902 = number;
  }
  static std::string label(const TST00900& r) { return std::string(r.TST00903.Clip()); }
  // The labels readEqual hands over, in order.
  std::string readEqual(const st::KeyDesc& key, int parts, int& got) {
    std::string out;
    got = grp.readEqual(key, parts, [&] {
      out += (out.empty() ? "" : ",") + label(GRP);
      return true;
    });
    return out;
  }
  // The labels of the key's walk by set() and next() whose first parts
  // components are those looked for, as the key compares them.
  std::string walkEqual(const st::KeyDesc& key, int parts) {
    const TST00900 wanted = GRP;
    std::string out;
    grp.set(&key);
    while (grp.next()) {
      bool same = true;
      for (int i = 0; i < parts; ++i)
        same = same && st::compareField(desc::TST00900.fields[key.parts[i].field], &GRP, &wanted, &key) == 0;
      if (same) out += (out.empty() ? "" : ",") + label(GRP);
    }
    return out;
  }
  st::Table grp{desc::TST00900, &GRP};
};

TEST_F(ReadEqual, TheRecordsOfTheLeadingComponentsInTheKeysOrderAsSetAndNextGiveThem) {
  const struct {
    const char* what;
    const st::KeyDesc& key;
    int parts;
    const char* code;
    LONG number;
    const char* labels;
  } cases[] = {
      {"a folded code, numbers from the highest down, equal ones as stored", TST00900::AKGRUPO, 1, "ñandú", 0,
       "b,c,e,a"},
      {"trailing spaces never count", TST00900::AKGRUPO, 1, "ÑANDÚ   ", 0, "b,c,e,a"},
      {"both components", TST00900::AKGRUPO, 2, "Ñandú", 5, "c,e"},
      {"the code compared exactly", TST00900::AKEXACTO, 1, "Ñandú", 0, "a,e"},
      {"another letter case, exactly", TST00900::AKEXACTO, 1, "ñandú", 0, "c"},
      {"an accent is a letter of its own", TST00900::AKGRUPO, 1, "ÑANDU", 0, "d"},
      {"a blank code where the key holds blank records", TST00900::AKGRUPO, 1, "", 0, "f,g,h"},
      {"a blank code where the key leaves them out", TST00900::AKLLENO, 1, "", 0, "f"},
      {"a blank record the key leaves out", TST00900::AKLLENO, 2, "", 0, ""},
      {"no such code", TST00900::AKGRUPO, 1, "Nadie", 0, ""},
      {"no such number", TST00900::AKGRUPO, 2, "Otro", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lookFor(c.code, c.number);
    int got = -1;
    EXPECT_EQ(readEqual(c.key, c.parts, got), c.labels);
    const std::string labels = c.labels;
    EXPECT_EQ(got, labels.empty() ? 0 : static_cast<int>(labels.size() + 1) / 2);
    if (labels.empty()) {
      EXPECT_EQ(grp.error().code, st::ErrorCode::NotAvailable);
    }
    lookFor(c.code, c.number);
    EXPECT_EQ(walkEqual(c.key, c.parts), c.labels);
  }
}

// A number field's range narrows the records handed over; the key's order
// and the count handed stay those of the records kept.
TEST_F(ReadEqual, ARangeOfANumberFieldHandsOverOnlyTheRecordsWithin) {
  const int number = desc::TST00900.stored().findField("TST00902");
  ASSERT_GE(number, 0);
  const struct {
    const char* what;
    int parts;
    const char* code;
    std::int64_t low, high;
    const char* labels;
  } cases[] = {
      {"both ends included", 1, "ñandú", 5, 7, "b,c,e"},
      {"one value", 1, "ÑANDÚ", 3, 3, "a"},
      {"within the second component too", 2, "Ñandú", 4, 6, "c,e"},
      {"nothing within", 1, "ñandú", 8, 100, ""},
      {"blank codes", 1, "", 0, 0, "g,h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lookFor(c.code, c.parts == 2 ? 5 : 0);
    std::string out;
    const int got = grp.readEqual(TST00900::AKGRUPO, c.parts, {number, c.low, c.high}, [&] {
      out += (out.empty() ? "" : ",") + label(GRP);
      return true;
    });
    EXPECT_EQ(out, c.labels);
    const std::string labels = c.labels;
    EXPECT_EQ(got, labels.empty() ? 0 : static_cast<int>(labels.size() + 1) / 2);
    if (labels.empty()) {
      EXPECT_EQ(grp.error().code, st::ErrorCode::NotAvailable);
    }
  }
  // Only a number is ranged.
  lookFor("Otro", 0);
  const int text = desc::TST00900.stored().findField("TST00903");
  EXPECT_EQ(grp.readEqual(TST00900::AKGRUPO, 1, {text, 0, 1}, [] { return true; }), 0);
  EXPECT_EQ(grp.error().code, st::ErrorCode::NotSupported);
}

TEST_F(ReadEqual, TheTableStandsOnTheLastRecordHandedOverOrOnNothing) {
  const struct {
    const char* what;
    const char* code;
    int stopAfter;  // each() answers false on this record (0: never)
    const char* current;  // "": no current record
    const char* following;  // what next() reads then
  } cases[] = {
      {"all read", "", 0, "h", "i"},
      {"stopped at the second", "Ñandú", 2, "c", "e"},
      {"none agrees", "Nadie", 0, "", "i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lookFor(c.code, 0);
    GRP.TST00903 = "buscado";
    int seen = 0;
    const int got = grp.readEqual(TST00900::AKGRUPO, 1, [&] { return ++seen != c.stopAfter; });
    EXPECT_EQ(got, seen);
    if (*c.current) {
      EXPECT_EQ(label(GRP), c.current);
      EXPECT_NE(grp.position(), 0);
    } else {
      // The buffer as it was, and nothing to write over.
      EXPECT_EQ(std::string(GRP.TST00901.Clip()), c.code);
      EXPECT_EQ(label(GRP), "buscado");
      EXPECT_EQ(grp.position(), 0);
      EXPECT_FALSE(grp.put());
      EXPECT_EQ(grp.error().code, st::ErrorCode::NotAvailable);
    }
    ASSERT_TRUE(grp.next()) << grp.error().text;
    EXPECT_EQ(label(GRP), c.following);
  }
}

// each() may read the table again, by key or by another readEqual, without
// disturbing the records still to be handed over.
TEST_F(ReadEqual, ReadsOfTheSameTableFromInsideLeaveTheRestAsRead) {
  lookFor("ñandú", 0);
  std::string outer, inner;
  const int got = grp.readEqual(TST00900::AKGRUPO, 1, [&] {
    outer += label(GRP);
    const TST00900 held = GRP;
    lookFor("", 0);
    inner += std::to_string(grp.readEqual(TST00900::AKLLENO, 1, [] { return true; }));
    GRP = held;
    return true;
  });
  EXPECT_EQ(got, 4);
  EXPECT_EQ(outer, "bcea");
  EXPECT_EQ(inner, "1111");
}

// Inside each(), the records the read hands over in all, a read of the same
// table from inside telling its own; nothing outside a read.
TEST_F(ReadEqual, EachIsToldHowManyRecordsTheReadHandsOver) {
  lookFor("ñandú", 0);
  std::vector<std::size_t> told;
  grp.readEqual(TST00900::AKGRUPO, 1, [&] {
    told.push_back(st::TableAccess::handing(grp));
    const TST00900 held = GRP;
    lookFor("", 0);
    grp.readEqual(TST00900::AKLLENO, 1, [&] {
      told.push_back(st::TableAccess::handing(grp));
      return true;
    });
    told.push_back(st::TableAccess::handing(grp));
    GRP = held;
    return false;
  });
  EXPECT_EQ(told, (std::vector<std::size_t>{4, 1, 4}));
  EXPECT_EQ(st::TableAccess::handing(grp), 0u);
}

TEST_F(ReadEqual, ARecordHandedOverMayBeWrittenFromInside) {
  lookFor("ñandú", 0);
  int written = 0;
  grp.readEqual(TST00900::AKGRUPO, 1, [&] {
    GRP.TST00903 = label(GRP) + "x";
    written += grp.put() ? 1 : 0;
    return true;
  });
  EXPECT_EQ(written, 4) << grp.error().text;
  lookFor("ñandú", 0);
  int got = 0;
  EXPECT_EQ(readEqual(TST00900::AKGRUPO, 1, got), "bx,cx,ex,ax");
}

// The positions readEqual hands over, sorted.
std::vector<std::int64_t> Sorted(std::vector<std::int64_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The ranges a write of many records takes: folded and exact texts, blank
// records a key leaves out, none at all.
const struct RangeCase {
  const char* what;
  const st::KeyDesc& key;
  int parts;
  const char* code;
  LONG number;
} kRangeCases[] = {
    {"a folded code", TST00900::AKGRUPO, 1, "ñandú", 0},
    {"trailing spaces never count", TST00900::AKGRUPO, 1, "ÑANDÚ   ", 0},
    {"both components", TST00900::AKGRUPO, 2, "Ñandú", 5},
    {"the code compared exactly", TST00900::AKEXACTO, 1, "ñandú", 0},
    {"an accent is a letter of its own", TST00900::AKGRUPO, 1, "ÑANDU", 0},
    {"a blank code where the key holds blank records", TST00900::AKGRUPO, 1, "", 0},
    {"a blank code where the key leaves them out", TST00900::AKLLENO, 1, "", 0},
    {"no such code", TST00900::AKGRUPO, 1, "Nadie", 0},
};

// The positions readEqual finds for the case, sorted.
std::vector<std::int64_t> FoundFor(st::Table& grp, const RangeCase& c) {
  std::vector<std::int64_t> found;
  grp.readEqual(c.key, c.parts, [&] {
    found.push_back(grp.position());
    return true;
  });
  return Sorted(found);
}

// A range written in one statement is exactly the records readEqual finds.
TEST_F(ReadEqual, PutRangeWritesTheRecordsReadEqualFinds) {
  const int label = 2;  // TST00903
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(c.what);
    lookFor(c.code, c.number);
    const std::vector<std::int64_t> found = FoundFor(grp, c);
    ASSERT_TRUE(st::logout(1, {&grp})) << st::lastError().text;
    TST00900 values{};
    values.TST00903 = "puesto";
    lookFor(c.code, c.number);
    std::int64_t changed = -1;
    const int fields[] = {label};
    ASSERT_TRUE(grp.putRange(c.key, c.parts, fields, &values, changed)) << grp.error().text;
    EXPECT_EQ(changed, static_cast<std::int64_t>(found.size()));
    std::vector<std::int64_t> written;
    grp.set();
    while (grp.next())
      if (GRP.TST00903.Clip() == "puesto") written.push_back(grp.position());
    EXPECT_EQ(Sorted(written), found);
    ASSERT_TRUE(st::rollback());
  }
}

// Another thread holding the record "Ñandú" 5 until Release().
struct HeldElsewhere : kvl::test::OtherThread {
  HeldElsewhere()
      : OtherThread([]() -> std::function<void()> {
          auto mine = std::make_shared<TST00900>();
          auto holder = std::make_shared<st::Table>(desc::TST00900, mine.get());
          mine->TST00901 = "Ñandú";
          mine->TST00902 = 5;
          EXPECT_TRUE(holder->open() && holder->get(TST00900::AKEXACTO) && holder->hold(0)) << holder->error().text;
          return [mine, holder] { holder->release(); };
        }) {}
};

// Each record written gets a newer change counter (a copy read before cannot
// be written over it), and a record another thread holds stops the whole
// write before anything is written.
TEST_F(ReadEqual, PutRangeRaisesChangeCountersAndStopsAtAHeldRecord) {
  const int fields[] = {2};
  TST00900 values{};
  values.TST00903 = "puesto";
  std::int64_t changed = 0;

  TST00900 before{};
  st::Table reader{desc::TST00900, &before};
  ASSERT_TRUE(reader.open());
  before.TST00901 = "Otro";
  before.TST00902 = 1;
  ASSERT_TRUE(reader.get(TST00900::AKGRUPO)) << reader.error().text;
  lookFor("Otro", 0);
  ASSERT_TRUE(grp.putRange(TST00900::AKGRUPO, 1, fields, &values, changed)) << grp.error().text;
  EXPECT_EQ(changed, 1);
  before.TST00903 = "viejo";
  EXPECT_FALSE(reader.put());
  EXPECT_EQ(reader.error().code, st::ErrorCode::ChangedByOther);

  HeldElsewhere held;
  values.TST00903 = "segundo";
  lookFor("ñandú", 0);
  EXPECT_FALSE(grp.putRange(TST00900::AKGRUPO, 1, fields, &values, changed));
  EXPECT_EQ(grp.error().code, st::ErrorCode::RecordHeld);
  held.Release();
  std::string labels;
  grp.set(&TST00900::AKGRUPO);
  while (grp.next()) labels += label(GRP) + " ";
  EXPECT_EQ(labels.find("segundo"), std::string::npos) << labels;
  lookFor("ñandú", 0);
  ASSERT_TRUE(grp.putRange(TST00900::AKGRUPO, 1, fields, &values, changed)) << grp.error().text;
  EXPECT_EQ(changed, 4);
}

// The positions of every record, in stored order.
std::vector<std::int64_t> AllPositions(st::Table& t) {
  std::vector<std::int64_t> all;
  t.set();
  while (t.next()) all.push_back(t.position());
  return Sorted(all);
}

// A range deleted in one statement is exactly the records readEqual finds,
// and the table is left without a current record.
TEST_F(ReadEqual, RemoveRangeDeletesTheRecordsReadEqualFinds) {
  const std::vector<std::int64_t> before = AllPositions(grp);
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(c.what);
    lookFor(c.code, c.number);
    const std::vector<std::int64_t> found = FoundFor(grp, c);
    ASSERT_TRUE(st::logout(1, {&grp})) << st::lastError().text;
    lookFor(c.code, c.number);
    std::int64_t removed = -1;
    ASSERT_TRUE(grp.removeRange(c.key, c.parts, removed)) << grp.error().text;
    EXPECT_EQ(removed, static_cast<std::int64_t>(found.size()));
    EXPECT_EQ(grp.position(), 0);
    std::vector<std::int64_t> left;
    std::set_difference(before.begin(), before.end(), found.begin(), found.end(), std::back_inserter(left));
    EXPECT_EQ(AllPositions(grp), left);
    ASSERT_TRUE(st::rollback());
  }
}

// A record of the range another thread holds stops the whole deletion before
// anything goes; one held outside the range does not.
TEST_F(ReadEqual, RemoveRangeStopsAtAHeldRecordOfTheRange) {
  HeldElsewhere held;
  std::int64_t removed = -1;
  lookFor("ñandú", 0);
  EXPECT_FALSE(grp.removeRange(TST00900::AKGRUPO, 1, removed));
  EXPECT_EQ(grp.error().code, st::ErrorCode::RecordHeld);
  EXPECT_EQ(grp.records(), 9);
  lookFor("Otro", 0);
  ASSERT_TRUE(grp.removeRange(TST00900::AKGRUPO, 1, removed)) << grp.error().text;
  EXPECT_EQ(removed, 1);
  held.Release();
  lookFor("ñandú", 0);
  ASSERT_TRUE(grp.removeRange(TST00900::AKGRUPO, 1, removed)) << grp.error().text;
  EXPECT_EQ(removed, 4);
  EXPECT_EQ(grp.records(), 4);
}

// Another station adding a record of the range after this one searched it,
// inside this one's transaction: SQLite's write lock keeps it out until the
// end; on the server the deletion's one statement takes it too. Either way
// none of the range is left.
TEST_F(ReadEqual, RemoveRangeLeavesNoRecordAnotherStationAddedSinceTheSearch) {
  ASSERT_TRUE(st::logout(5, {&grp})) << st::lastError().text;
  int found = 0;
  lookFor("ñandú", 0);
  readEqual(TST00900::AKGRUPO, 1, found);
  ASSERT_EQ(found, 4);
  bool added = false;
  std::thread other([&] {
    st::setBusyTimeout(200);
    TST00900 mine{};
    st::Table station{desc::TST00900, &mine};
    ASSERT_TRUE(station.open());
    mine.TST00901 = "ÑANDÚ";
    mine.TST00902 = 9;
    mine.TST00903 = "nuevo";
    added = station.add();
    st::setBusyTimeout(10000);
  });
  other.join();
  EXPECT_EQ(added, onServer());
  lookFor("ñandú", 0);
  std::int64_t removed = -1;
  ASSERT_TRUE(grp.removeRange(TST00900::AKGRUPO, 1, removed)) << grp.error().text;
  EXPECT_EQ(removed, added ? 5 : 4);
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  lookFor("ñandú", 0);
  EXPECT_EQ(walkEqual(TST00900::AKGRUPO, 1), "");
  EXPECT_EQ(grp.records(), 5);
}

TEST_F(ReadEqual, RefusedWhereItCannotBeRead) {
  st::Table closed{desc::TST00900, &GRP};
  st::Table csv{desc::TST00500, &CSV};
  ASSERT_TRUE(csv.open()) << csv.error().text;
  const st::KeyDesc& key = TST00900::AKGRUPO;
  const struct {
    const char* what;
    st::Table& table;
    int parts;
    st::ErrorCode code;
  } cases[] = {
      {"a table not open", closed, 1, st::ErrorCode::NotOpen},
      {"no component", grp, 0, st::ErrorCode::NotSupported},
      {"more components than the key has", grp, 3, st::ErrorCode::NotSupported},
      {"a text table", csv, 1, st::ErrorCode::NotSupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool called = false;
    EXPECT_EQ(c.table.readEqual(key, c.parts, [&] { return called = true; }), 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(c.table.error().code, c.code);
    const int fields[] = {0};
    std::int64_t changed = -1;
    EXPECT_FALSE(c.table.putRange(key, c.parts, fields, c.table.record(), changed));
    EXPECT_EQ(c.table.error().code, c.code);
    EXPECT_EQ(changed, 0);
    std::int64_t removed = -1;
    EXPECT_FALSE(c.table.removeRange(key, c.parts, removed));
    EXPECT_EQ(c.table.error().code, c.code);
    EXPECT_EQ(removed, 0);
  }
}

}  // namespace
}  // namespace kvl::storage_schema
