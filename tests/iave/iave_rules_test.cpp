// The statement as the import reads it (fixed positions, the unit's number
// as a whole word, booth by number or description, the amount's sign,
// impossible dates and times left for correction) and the movements it
// writes: field by field, the VAT the concept and booth give, a re-import
// adding only new crossings, a failed insert leaving none.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "support/pg_server.h"
#include "tests/iave/iave_fixture.h"

namespace kvl::test::iave_rules_test {
namespace {

class IaveRulesTest : public IaveTest {
 protected:
  std::vector<std::string> Read(const std::string& path) {
    const OpenTables open({&*Access::KVL03210, &*Access::KVL03600, &*Access::KVL43400});
    iave::Crossings list;
    iave::ReadStatement(path, list);
    std::vector<std::string> rows;
    for (const iave::Crossing& r : list.Rows()) rows.push_back(Row(r));
    return rows;
  }
  iave::PostResult Post(const iave::Crossings& list, ULONG chargeConcept = 7, bool vat = true) {
    const OpenTables open({&*Access::KVL03930, &*Access::KVL43400, &*Access::KVL00600});
    return iave::PostCrossings(list, {.chargeConcept = chargeConcept, .containsVat = vat, .defaultRate = 10,
                                      .captureDate = GLO.VENFECHA});
  }
  static iave::Crossing Crossing(ULONG booth, LONG time, const char* amount) {
    iave::Crossing c;
    c.QUNIDAD = 10;
    c.QNECONOMICO = "10";
    c.QOPERADOR = 1;
    c.QFECHA = Date(3, 25, 2011);
    c.QHORA = time;
    c.QCASETA = booth;
    c.QTXTCASETA = "PLAZA";
    c.QCUOTA = Number::Parse(amount);
    return c;
  }
};

TEST_F(IaveRulesTest, DatesTimesAndAmountsAreReadAtTheirFixedPlaces) {
  const struct {
    const char* text;
    LONG date;
  } dates[] = {{"25/03/2011", Date(3, 25, 2011)}, {"25 / 03 / 2011", Date(3, 25, 2011)},
               {"29/02/2012", Date(2, 29, 2012)}, {"29/02/2100", 0},
               {"31/02/2026", 0},                 {"5/3/2011", 0},
               {"00/01/2011", 0},                 {"", 0}};
  for (const auto& c : dates) EXPECT_EQ(iave::StatementDate(c.text), c.date) << c.text;
  const struct {
    const char* text;
    LONG time;
  } times[] = {{"14:05:09", Time(14, 5, 9)}, {" 14 : 05 : 09", Time(14, 5, 9)}, {"00:00:00", 1},
               {"25:61:00", 0},              {"23:59:60", 0},                   {"9:5:1", 0}};
  for (const auto& c : times) EXPECT_EQ(iave::StatementTime(c.text), c.time) << c.text;
  EXPECT_EQ(iave::StatementTime("14:05:09"), 14 * 360000 + 5 * 6000 + 9 * 100 + 1);
  const struct {
    const char* text;
    const char* amount;
  } amounts[] = {{"$1234.50", "1234.50"}, {"$1,234.50", "1234.50"}, {"-$50.00", "-50.00"},
                 {" - 7.5 ", "-7.50"},    {"0.00", "0.00"},          {"Importe", "0.00"},
                 {"12.345", "12.35"},     {"1.2.3", "0.00"},         {"$99999999999.00", "0.00"}};
  for (const auto& c : amounts) EXPECT_EQ(iave::StatementAmount(c.text).ToString(), c.amount) << c.text;
}

// Every line of the statement: what the list holds of it.
TEST_F(IaveRulesTest, TheStatementReadsIntoTheListOfCrossings) {
  const std::vector<std::string> rows = Read(Write("iave.csv", kStatement));
  const std::vector<std::string> expected = {
      "11 TR105 2|Pedro López 25/03/2011 14:05:09 123|0123 PLAZA NORTE|Plaza Norte 1234.50",
      "10 10 1|Juan Pérez 25/03/2011 15:30:00 200|CASETA LA SIERRA SUR|LA SIERRA 1116.00",
      "105 105 2|Pedro López 26/03/2011 08:10:00 123|0123|Plaza Norte -50.00",
      "0 TR999 0| 26/03/2011 09:00:00 123|0123|Plaza Norte 20.00",
      "10 10 1|Juan Pérez 26/03/2011 10:00:00 0|BOOTH UNKNOWN| 30.00",
      "10 10 1|Juan Pérez 0 11:00:00 123|0123|Plaza Norte 40.00"};
  EXPECT_EQ(rows, expected);
}

// The economic number stands as a whole word inside the statement's text:
// no letter or digit touches it; the first unit in economic-number order
// wins. TR105 is neither unit 10 nor 105.
TEST_F(IaveRulesTest, TheUnitIsTheFirstWhoseEconomicNumberStandsAsAWordInTheText) {
  StoreUnit(21, "T-01", 1);
  StoreUnit(22, "T-0", 2);
  const struct {
    const char* unit;
    ULONG id;
  } cases[] = {{"TR105", 11},  {"105", 105},        {"10", 10},          {" 10 ", 10},    {"R10", 0},
               {"1", 0},       {"TR1050000000", 0}, {"IAVE T-01", 21},   {"T-01/IAVE", 21}, {"IAVE T-012", 0},
               {"IAVE-T-0", 22}, {"10-105", 10},    {"105 10", 10},      {"Ñ10", 0},      {"10ñ", 0},
               {"°10", 10},         {"UNIDAD 105", 105}, {"T-01T-0", 0}};
  for (const auto& c : cases) {
    const std::vector<std::string> rows = Read(Write("u.csv", {std::string("A,") + c.unit + ",25/03/2011,14:05:09,0123,,$1"}));
    ASSERT_EQ(rows.size(), 1u) << c.unit;
    EXPECT_EQ(rows[0].substr(0, rows[0].find(' ')), std::to_string(c.id)) << c.unit;
  }
}

// A booth number that does not exist falls back to the description; the
// first booth in id order whose description the text holds wins.
TEST_F(IaveRulesTest, TheBoothByNumberElseByDescriptionInIdOrder) {
  StoreBooth(300, "NORTE", 0, 0, "");
  StoreBooth(150, "SIERRA", 0, 0, "");
  const struct {
    const char* booth;
    ULONG id;
  } cases[] = {{"0123 PLAZA NORTE", 123}, {"999 PLAZA NORTE", 300}, {"LA SIERRA SUR", 150},
               {"Plaza Norte", 123},      {"plaza norte", 0},       {"77", 0}};
  for (const auto& c : cases) {
    const std::vector<std::string> rows = Read(Write("b.csv", {std::string("A,10,25/03/2011,14:05:09,") + c.booth + ",,$1"}));
    ASSERT_EQ(rows.size(), 1u) << c.booth;
    EXPECT_NE(rows[0].find(" " + std::to_string(c.id) + "|"), std::string::npos) << c.booth << ": " << rows[0];
  }
}

// The statement opens under its own path: the table's name slot is left
// alone, and a missing file is reported and reads as empty, not made.
TEST_F(IaveRulesTest, TheStatementOpensByItsPathAndAMissingOneIsReported) {
  const std::string slot(GLO.COM[25]);
  EXPECT_EQ(Read(Write("otro.csv", kStatement)).size(), 6u);
  EXPECT_EQ(std::string(GLO.COM[25]), slot);
  // On a thread of its own: the file layer's box waits for an answer.
  std::atomic<int> read{-1};
  ui::START([&] { read = static_cast<int>(Read(folder + "no-existe.csv").size()); });
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_NE(Box().text.find("no-existe.csv"), std::string::npos);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(read, 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "no-existe.csv"));
}

// Every field of the movements written, and the VAT: the booth's rate, the
// default rate where the booth has none, nothing for a concept without it.
TEST_F(IaveRulesTest, TheMovementsWrittenFieldByField) {
  iave::Crossings list;
  list.Add(Crossing(123, Time(14, 5, 9), "116.00"));
  list.Add(Crossing(200, Time(15, 30, 0), "116.00"));
  list.Add(Crossing(200, Time(16, 0, 0), "-50.00"));
  const iave::PostResult r = Post(list);
  EXPECT_EQ(r.kind, iave::PostResult::Written);
  EXPECT_EQ(r.written, 3u);
  const std::vector<std::string> expected = {
      "booth 123 25/03/2011 14:05:09 trip '' 0 captured 01/04/2011 concept 7 supplier 5/ note '' 0 unit 10 driver 1 "
      "100.00+16.00=116.00 settled 0/0 [PLAZA 14:05:09]",
      "booth 200 25/03/2011 15:30:00 trip '' 0 captured 01/04/2011 concept 7 supplier 6/AB note '' 0 unit 10 driver 1 "
      "105.45+10.55=116.00 settled 0/0 [PLAZA 15:30:00]",
      "booth 200 25/03/2011 16:00:00 trip '' 0 captured 01/04/2011 concept 7 supplier 6/AB note '' 0 unit 10 driver 1 "
      "-45.45+-4.55=-50.00 settled 0/0 [PLAZA 16:00:00]"};
  EXPECT_EQ(Written(), expected);
  Empty(Access::KVL03930);
  Post(list, 8, false);
  const std::vector<std::string> plain = Written();
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_NE(plain[0].find("concept 8 "), std::string::npos);
  EXPECT_NE(plain[0].find(" 116.00+0.00=116.00 "), std::string::npos) << plain[0];
}

// A crossing already recorded, or twice in the statement, is written once.
TEST_F(IaveRulesTest, AReimportAddsOnlyTheNewCrossings) {
  iave::Crossings first;
  first.Add(Crossing(123, Time(14, 5, 9), "10.00"));
  first.Add(Crossing(123, Time(14, 5, 9), "10.00"));
  EXPECT_EQ(Post(first).written, 1u);
  iave::Crossings second = first;
  second.Add(Crossing(123, Time(14, 6, 0), "10.00"));
  second.Add(Crossing(200, Time(14, 5, 9), "10.00"));  // another booth, same moment
  const iave::PostResult r = Post(second);
  EXPECT_EQ(r.written, 2u);
  EXPECT_EQ(r.skipped, 2u);
  EXPECT_EQ(Written().size(), 3u);
}

// An insert refused halfway leaves no movement of the run.
TEST_F(IaveRulesTest, AFailedInsertLeavesNoMovement) {
  if (onServer()) GTEST_SKIP() << "the refusing trigger is SQLite's";
  iave::Crossings list;
  for (int minute = 0; minute < 4; ++minute) list.Add(Crossing(123, Time(14, minute, 0), "10.00"));
  ASSERT_TRUE(Written().empty());  // the table made, for the trigger
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL03930 WHEN NEW.KVL03948 = " + std::to_string(Time(14, 2, 0)) +
       " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  EXPECT_EQ(Post(list).kind, iave::PostResult::Failed);
  EXPECT_TRUE(Written().empty());
  Exec("DROP TRIGGER refused");
  EXPECT_EQ(Post(list).written, 4u);
}

}  // namespace
}  // namespace kvl::test
