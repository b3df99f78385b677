// Reads that fetch a few fields: the fields asked and the keys' fields come
// whole whichever read brings the record, the walk keeps its place, a record
// read so is never written back, and an empty list reads whole rows again.
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "runtime/storage/table_access.h"

namespace kvl::storage_schema::read_fields_test {
namespace {

class ReadFields : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(mov.open()) << mov.error().text;
    for (LONG day = 1; day <= 3; ++day) {
      MOV = TST00200{};
      MOV.TST00201 = 7;
      MOV.TST00202 = 100 + day;
      MOV.TST00203 = "F" + std::to_string(day);
      MOV.TST00204[1] = Number(day);
      MOV.TST00204[2] = Number(10 * day);
      MOV.SEG[1].TST00205 = "S" + std::to_string(day);
      MOV.SEG[1].TST00206 = static_cast<ULONG>(day);
      ASSERT_TRUE(mov.add()) << mov.error().text;
    }
  }
  // Only the second amount asked for (the keys' fields come with it).
  void onlySecondAmount() { st::TableAccess::readFields(mov, {TST00200::F::TST00204[2].index}); }
  st::Table mov{desc::TST00200, &MOV};
};

TEST_F(ReadFields, EveryReadFetchesTheFieldsAskedAndTheKeysAndNoOther) {
  const struct {
    const char* read;
    std::function<bool(st::Table&)> run;  // leaves the movement of day 102 in the buffer
  } cases[] = {
      {"get", [](st::Table& t) { MOV.TST00203 = "F2"; return t.get(TST00200::AKFOLIO); }},
      {"next", [](st::Table& t) { return t.set(&TST00200::AKFOLIO) && t.next() && t.next(); }},
      {"a page",
       [](st::Table& t) {
         bool seen = false;
         t.set(&TST00200::AKFOLIO);
         t.nextPage(3, [&] { return !(seen = MOV.TST00202 == 102); });
         return seen;
       }},
      {"equal records",
       [](st::Table& t) {
         MOV.TST00201 = 7;
         bool seen = false;
         t.readEqual(TST00200::FKEMPRESA, 1, [&] { return !(seen = MOV.TST00202 == 102); });
         return seen;
       }},
      {"by position",
       [](st::Table& t) {
         MOV.TST00203 = "F2";
         st::Table whole(desc::TST00200, &MOV);
         const bool found = whole.open() && whole.get(TST00200::AKFOLIO);
         const std::int64_t at = whole.position();
         whole.close();
         return found && t.getPosition(at);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    onlySecondAmount();
    MOV = TST00200{};
    ASSERT_TRUE(c.run(mov)) << mov.error().text;
    EXPECT_EQ(MOV.TST00201, 7u);
    EXPECT_EQ(MOV.TST00202, 102);
    EXPECT_EQ(MOV.TST00203.Clip(), "F2");
    EXPECT_EQ(Number(MOV.TST00204[2]), Number(20));
    // A driver may bring every field; SQLite brings the ones asked.
    if (!onServer()) {
      EXPECT_TRUE(Number(MOV.TST00204[1]).IsZero());
      EXPECT_EQ(MOV.SEG[1].TST00205.Clip(), "");
      EXPECT_EQ(MOV.SEG[1].TST00206, 0u);
    }
    st::TableAccess::readFields(mov, {});
  }
}

// The reads that hold their rows aside and hand them over afterwards.
const struct {
  const char* read;
  std::function<void(st::Table&, const std::function<bool()>&)> run;
} kHandedReads[] = {
    {"a page", [](st::Table& t, const std::function<bool()>& each) {
       ASSERT_TRUE(t.set(&TST00200::AKFOLIO));
       t.nextPage(3, each);
     }},
    {"equal records", [](st::Table& t, const std::function<bool()>& each) {
       MOV = TST00200{};
       MOV.TST00201 = 7;
       t.readEqual(TST00200::FKEMPRESA, 1, each);
     }},
};

// A read of a few fields after whole reads of the same table brings blanks
// for the rest, never the values the rows read before left.
TEST_F(ReadFields, APartReadAfterWholeReadsBringsBlanksForTheRest) {
  if (onServer()) GTEST_SKIP() << "a driver may bring every field";
  for (const auto& c : kHandedReads) {
    SCOPED_TRACE(c.read);
    c.run(mov, [] { return true; });
    onlySecondAmount();
    int rows = 0;
    c.run(mov, [&rows] {
      ++rows;
      EXPECT_EQ(MOV.SEG[1].TST00205.Clip(), "");
      EXPECT_EQ(MOV.SEG[1].TST00206, 0u);
      EXPECT_TRUE(Number(MOV.TST00204[1]).IsZero());
      EXPECT_FALSE(Number(MOV.TST00204[2]).IsZero());
      return true;
    });
    EXPECT_EQ(rows, 3);
    st::TableAccess::readFields(mov, {});
  }
}

// Rows held aside for a part read keep the fields read alone: a whole read
// after it, and a whole read from inside its handing, bring every field,
// and the part read goes on with its own rows.
TEST_F(ReadFields, WholeReadsAfterAndInsideAPartReadBringEveryField) {
  if (onServer()) GTEST_SKIP() << "a driver may bring every field";
  for (const auto& c : kHandedReads) {
    SCOPED_TRACE(c.read);
    onlySecondAmount();
    std::string days, inner;
    c.run(mov, [&] {
      const TST00200 handed = MOV;
      days += std::to_string(handed.TST00202) + (MOV.SEG[1].TST00205.Clip().empty() ? "" : "?") + " ";
      st::TableAccess::readFields(mov, {});
      MOV.TST00203 = "F1";
      if (mov.get(TST00200::AKFOLIO)) inner += std::string(MOV.SEG[1].TST00205.Clip());
      onlySecondAmount();
      MOV = handed;
      return true;
    });
    EXPECT_EQ(days, "101 102 103 ");
    EXPECT_EQ(inner, "S1S1S1");
    st::TableAccess::readFields(mov, {});
    std::string whole;
    c.run(mov, [&] {
      whole += std::string(MOV.SEG[1].TST00205.Clip()) + std::to_string(MOV.SEG[1].TST00206) +
               (Number(MOV.TST00204[1]) == Number(static_cast<LONG>(MOV.SEG[1].TST00206)) ? "" : "?") + " ";
      return true;
    });
    EXPECT_EQ(whole, "S11 S22 S33 ");
  }
}

TEST_F(ReadFields, AWalkKeepsItsPlaceAndARecordReadInPartIsNotWrittenBack) {
  onlySecondAmount();
  ASSERT_TRUE(mov.set(&TST00200::AKFOLIO));
  ASSERT_EQ(mov.nextPage(2, [] { return true; }), 2);
  ASSERT_TRUE(mov.next());
  EXPECT_EQ(MOV.TST00203.Clip(), "F3");
  // The put would blank what was not read: refused, the record as it was.
  MOV.TST00204[2] = Number(99);
  EXPECT_FALSE(mov.put());
  EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
  // Read whole again, the record is written as usual.
  st::TableAccess::readFields(mov, {});
  MOV.TST00203 = "F3";
  ASSERT_TRUE(mov.get(TST00200::AKFOLIO));
  EXPECT_EQ(MOV.SEG[1].TST00205.Clip(), "S3");
  EXPECT_EQ(Number(MOV.TST00204[2]), Number(30));
  MOV.TST00204[2] = Number(99);
  ASSERT_TRUE(mov.put()) << mov.error().text;
  MOV = TST00200{};
  MOV.TST00203 = "F3";
  ASSERT_TRUE(mov.get(TST00200::AKFOLIO));
  EXPECT_EQ(Number(MOV.TST00204[2]), Number(99));
  EXPECT_EQ(Number(MOV.TST00204[1]), Number(3));
  EXPECT_EQ(MOV.SEG[1].TST00205.Clip(), "S3");
}

}  // namespace
}  // namespace kvl::storage_schema
