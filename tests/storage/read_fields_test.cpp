// Reads that fetch a few fields: the fields asked and the keys' fields come
// whole whichever read brings the record, the walk keeps its place, a record
// read so is never written back, and an empty list reads whole rows again.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "fixture.h"
#include "runtime/core/text.h"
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


// The form that reads the fields listed alone: each later step that relied
// on the keys' fields coming along either works as after a whole read or
// is refused, on either store; SQLite reads no more than the list and the
// place of the walk.
TEST_F(ReadFields, AfterAReadAloneEachStepWorksAsAfterAWholeReadOrIsRefused) {
  for (const auto& [number, date, folio] : {std::tuple<ULONG, LONG, const char*>{6, 104, "E1"}, {8, 100, "G1"}}) {
    MOV = TST00200{};
    MOV.TST00201 = number;
    MOV.TST00202 = date;
    MOV.TST00203 = folio;
    ASSERT_TRUE(mov.add()) << mov.error().text;
  }
  const int second = TST00200::F::TST00204[2].index, company = TST00200::F::TST00201.index;
  const st::KeyDesc* const keys[] = {&TST00200::FKEMPRESA, &TST00200::AKFECHA, &TST00200::AKFOLIO};
  // Where a whole read of day 102 is, and what next() on k then reads.
  TST00200 other{};
  st::Table whole(desc::TST00200, &other);
  ASSERT_TRUE(whole.open());
  const auto at102 = [&] {
    other = TST00200{};
    other.TST00203 = "F2";
    return whole.get(TST00200::AKFOLIO) ? whole.position() : 0;
  };
  const auto nextAfter102 = [&](const st::KeyDesc* k) {
    return at102() && whole.setAtCurrent(k) && whole.next() ? whole.position() : 0;
  };
  const struct {
    const char* read;
    std::vector<int> fields;
    std::function<bool(st::Table&)> run;  // leaves the movement of day 102 in the buffer
    const st::KeyDesc* by;                // the key next() goes on by (nullptr: the read does not move it)
    std::vector<const st::KeyDesc*> held;  // the keys whose fields the record holds
    bool company, date;                    // the key fields SQLite reads with the list
  } cases[] = {
      {"get", {second}, [](st::Table& t) { MOV.TST00203 = "F2"; return t.get(TST00200::AKFOLIO); }, nullptr, {}, false, false},
      {"by position",
       {second},
       [&](st::Table& t) {
         const std::int64_t p = at102();
         return p != 0 && t.getPosition(p);
       },
       nullptr,
       {},
       false,
       false},
      {"next by date",
       {second},
       [](st::Table& t) { return t.set(&TST00200::AKFECHA) && t.next() && t.next() && t.next(); },
       &TST00200::AKFECHA,
       {&TST00200::FKEMPRESA, &TST00200::AKFECHA},
       true,
       true},
      {"a page by date",
       {second},
       [](st::Table& t) {
         bool seen = false;
         t.set(&TST00200::AKFECHA);
         t.nextPage(5, [&] { return !(seen = Number(MOV.TST00204[2]) == Number(20)); });
         return seen;
       },
       &TST00200::AKFECHA,
       {&TST00200::FKEMPRESA, &TST00200::AKFECHA},
       true,
       true},
      {"equal records of the company",
       {second},
       [](st::Table& t) {
         MOV.TST00201 = 7;
         bool seen = false;
         t.readEqual(TST00200::FKEMPRESA, 1, [&] { return !(seen = Number(MOV.TST00204[2]) == Number(20)); });
         return seen;
       },
       &TST00200::FKEMPRESA,
       {},
       false,
       false},
      {"equal records of the company by date",
       {second},
       [](st::Table& t) {
         MOV.TST00201 = 7;
         bool seen = false;
         t.readEqual(TST00200::AKFECHA, 1, [&] { return !(seen = Number(MOV.TST00204[2]) == Number(20)); });
         return seen;
       },
       &TST00200::AKFECHA,
       {},
       false,
       true},
      {"equal records by date, the company listed",
       {second, company},
       [](st::Table& t) {
         MOV.TST00201 = 7;
         bool seen = false;
         t.readEqual(TST00200::AKFECHA, 1, [&] { return !(seen = Number(MOV.TST00204[2]) == Number(20)); });
         return seen;
       },
       &TST00200::AKFECHA,
       {&TST00200::FKEMPRESA, &TST00200::AKFECHA},
       true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    const auto read = [&] {
      st::TableAccess::readFields(mov, c.fields, true);
      MOV = TST00200{};
      return c.run(mov);
    };
    ASSERT_TRUE(read()) << mov.error().text;
    EXPECT_EQ(mov.position(), at102());
    EXPECT_EQ(Number(MOV.TST00204[2]), Number(20));
    if (!onServer()) {
      EXPECT_EQ(MOV.TST00201, c.company ? 7u : 0u);
      EXPECT_EQ(MOV.TST00202, c.date ? 102 : 0);
      EXPECT_EQ(MOV.TST00203.Clip(), "");
      EXPECT_TRUE(Number(MOV.TST00204[1]).IsZero());
      EXPECT_EQ(MOV.SEG[1].TST00205.Clip(), "");
    }
    // The walk goes on by its key from the record read.
    if (c.by) {
      ASSERT_TRUE(mov.next()) << mov.error().text;
      EXPECT_EQ(mov.position(), nextAfter102(c.by));
    }
    // On a key the record holds, as after a whole read; on another, refused.
    for (const st::KeyDesc* k : keys) {
      SCOPED_TRACE(k->name);
      ASSERT_TRUE(read());
      const bool held = std::find(c.held.begin(), c.held.end(), k) != c.held.end();
      EXPECT_EQ(mov.setAtCurrent(k), held);
      if (held) {
        ASSERT_TRUE(mov.next()) << mov.error().text;
        EXPECT_EQ(mov.position(), nextAfter102(k));
      } else {
        EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
      }
    }
    // A changed record is not written back.
    ASSERT_TRUE(read());
    MOV.TST00204[2] = Number(99);
    EXPECT_FALSE(mov.put());
    EXPECT_EQ(mov.error().code, st::ErrorCode::NotSupported);
    // Read again by its position once the list has ended: whole, as stored.
    const std::int64_t p = mov.position();
    st::TableAccess::readFields(mov, {});
    ASSERT_TRUE(mov.getPosition(p)) << mov.error().text;
    EXPECT_EQ(MOV.TST00203.Clip(), "F2");
    EXPECT_EQ(Number(MOV.TST00204[2]), Number(20));
    EXPECT_EQ(Number(MOV.TST00204[1]), Number(2));
    EXPECT_EQ(MOV.SEG[1].TST00205.Clip(), "S2");
  }
}

// A record handed over by a read in part stays read in part when each()
// reads the table whole meanwhile: its put is refused (it would write the
// fields not read as blanks), and nothing stored changes.
TEST_F(ReadFields, ARecordHandedInPartIsNotWrittenBackAfterAWholeReadInsideTheHanding) {
  for (const bool alone : {false, true}) {
    for (const auto& c : kHandedReads) {
      SCOPED_TRACE(std::string(c.read) + (alone ? ", alone" : ""));
      const auto part = [alone, this] { st::TableAccess::readFields(mov, {TST00200::F::TST00204[2].index}, alone); };
      part();
      std::vector<st::ErrorCode> puts;
      c.run(mov, [&] {
        MOV.TST00204[2] = Number(99);
        puts.push_back(mov.put() ? st::ErrorCode::None : mov.error().code);
        st::TableAccess::readFields(mov, {});
        MOV.TST00203 = "F1";
        EXPECT_TRUE(mov.get(TST00200::AKFOLIO)) << mov.error().text;
        part();
        return true;
      });
      EXPECT_EQ(puts, std::vector<st::ErrorCode>(3, st::ErrorCode::NotSupported));
      st::TableAccess::readFields(mov, {});
      std::string stored;
      ASSERT_TRUE(mov.set(&TST00200::AKFOLIO));
      while (mov.next())
        stored += std::string(MOV.TST00203.Clip()) + ":" + Number(MOV.TST00204[1]).ToString() + "/" +
                  Number(MOV.TST00204[2]).ToString() + "/" + std::string(MOV.SEG[1].TST00205.Clip()) + " ";
      EXPECT_EQ(stored, "F1:1.00/10.00/S1 F2:2.00/20.00/S2 F3:3.00/30.00/S3 ");
    }
  }
}

// Read alone, the fields not read are blank in every record handed over,
// also after a whole read from inside the handing filled them.
TEST_F(ReadFields, ReadAloneTheFieldsNotReadStayBlankAfterAWholeReadInsideTheHanding) {
  if (onServer()) GTEST_SKIP() << "a driver may bring every field";
  for (const auto& c : kHandedReads) {
    SCOPED_TRACE(c.read);
    c.run(mov, [] { return true; });
    const auto alone = [this] { st::TableAccess::readFields(mov, {TST00200::F::TST00204[2].index}, true); };
    alone();
    std::string rows;
    c.run(mov, [&] {
      rows += Number(MOV.TST00204[2]).ToString() + "[" + std::string(MOV.SEG[1].TST00205.Clip()) +
              Number(MOV.TST00204[1]).ToString() + "] ";
      st::TableAccess::readFields(mov, {});
      MOV.TST00203 = "F3";
      EXPECT_TRUE(mov.get(TST00200::AKFOLIO)) << mov.error().text;
      alone();
      return true;
    });
    EXPECT_EQ(rows, "10.00[0.00] 20.00[0.00] 30.00[0.00] ");
    st::TableAccess::readFields(mov, {});
  }
}


// Reads that hold thousands of rows aside before handing them over: texts of
// every length among them (blank, one letter, accented, the field's whole
// size, trailing spaces), whole rows and rows in part, one read after
// another in the room the one before left, and another read of the table
// from inside the handing. Each hands over what next() reads, row by row.
class LongReads : public StorageTest {
 protected:
  static constexpr int kRows = 2600;  // every fourth one of company 8, the rest of 7

  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(mov.open()) << mov.error().text;
    static const char* const kTexts[] = {"", "a", "ñu", "Ñandú", "12345", "xy  "};
    ASSERT_TRUE(st::logout(30, {&mov})) << st::lastError().text;
    for (int i = 1; i <= kRows; ++i) {
      MOV = TST00200{};
      MOV.TST00201 = i % 4 == 0 ? 8 : 7;
      MOV.TST00202 = 1 + i % 97;
      MOV.TST00203 = i % 5 == 0 ? std::string() : "F" + std::to_string(i);
      MOV.TST00204[1] = Number(i);
      MOV.TST00204[2] = Number::FromScaled(-i, 2);
      MOV.SEG[1].TST00205 = kTexts[i % 6];
      MOV.SEG[1].TST00206 = static_cast<ULONG>(7 * i);
      MOV.SEG[2].TST00205 = kTexts[(i / 6) % 6];
      ASSERT_TRUE(mov.add()) << mov.error().text;
    }
    ASSERT_TRUE(st::commit()) << st::lastError().text;
  }

  // Every field of the buffer, texts without their trailing spaces.
  static std::string Row() {
    std::string out;
    for (const st::FieldDesc& f : desc::TST00200.fields)
      out += std::string(st::IsText(f.type) ? text::Clip(st::fieldText(f, &MOV)) : st::fieldText(f, &MOV)) + "|";
    return out;
  }
  void Read(bool part) {
    // A number and a text besides the keys' fields.
    const std::vector<int> some{TST00200::F::TST00204[2].index, TST00200::F::SEG(1).TST00205.index};
    st::TableAccess::readFields(mov, part ? some : std::vector<int>{});
  }
  // The rows next() reads of a company (0: all) in key's order.
  std::vector<std::string> Walked(const st::KeyDesc& key, ULONG company, bool part) {
    Read(part);
    std::vector<std::string> rows;
    mov.set(&key);
    while (mov.next())
      if (company == 0 || MOV.TST00201 == company) rows.push_back(Row());
    return rows;
  }
  // The rows a readEqual of the company hands over.
  std::vector<std::string> Equal(ULONG company, bool part, const std::function<void()>& inside = {}) {
    Read(part);
    std::vector<std::string> rows;
    MOV = TST00200{};
    MOV.TST00201 = company;
    mov.readEqual(TST00200::FKEMPRESA, 1, [&] {
      rows.push_back(Row());
      if (inside) inside();
      return true;
    });
    return rows;
  }
  st::Table mov{desc::TST00200, &MOV};
};

TEST_F(LongReads, EachReadHandsOverWhatNextReadsOneAfterAnother) {
  const struct {
    const char* what;
    bool page;  // a page of the whole table by date, else the company's equal records
    ULONG company;
    bool part;
  } cases[] = {
      {"the long company whole", false, 7, false},
      {"the long company in part", false, 7, true},
      {"the short company after it", false, 8, false},
      {"a page of every row", true, 0, false},
      {"a page of every row in part", true, 0, true},
      {"the short company in part", false, 8, true},
      {"the long company whole again", false, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> walked = Walked(c.page ? TST00200::AKFECHA : TST00200::FKEMPRESA, c.company, c.part);
    ASSERT_EQ(walked.size(), c.page ? std::size_t{kRows} : c.company == 7 ? std::size_t{1950} : std::size_t{650});
    std::vector<std::string> handed;
    if (c.page) {
      Read(c.part);
      mov.set(&TST00200::AKFECHA);
      EXPECT_EQ(mov.nextPage(kRows + 1, [&] {
        handed.push_back(Row());
        return true;
      }), kRows);
    } else {
      handed = Equal(c.company, c.part);
    }
    EXPECT_EQ(handed, walked);
  }
}

TEST_F(LongReads, AReadFromInsideTheHandingLeavesTheRestAsRead) {
  const std::vector<std::string> outer = Walked(TST00200::FKEMPRESA, 7, false);
  const std::vector<std::string> inner = Walked(TST00200::FKEMPRESA, 8, true);
  int reads = 0;
  const std::vector<std::string> handed = Equal(7, false, [&] {
    if (++reads % 400 != 0) return;
    const TST00200 held = MOV;
    EXPECT_EQ(Equal(8, true), inner);
    Read(false);
    MOV = held;
  });
  EXPECT_EQ(handed, outer);
  EXPECT_EQ(Equal(8, false), Walked(TST00200::FKEMPRESA, 8, false));
}

}  // namespace
}  // namespace kvl::storage_schema
