// Odometer readings as the office enters them: the distance split into work
// and personal kilometres, the previous kilometres taken from the unit's
// greatest reading or typed for its first, the month tab held to the
// capture date's year, and the report's titles and closing band.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "maintenance/readings/odometer.h"
#include "maintenance/readings/readings.h"
#include "runtime/core/datetime.h"
#include "support/scoped_procedure.h"
#include "tests/readings/readings_fixture.h"

namespace kvl::test::odometer_test {
namespace {

using readings::Kilometres;

const std::string kList = "Captura Kilometrajes", kAdd = "Agrega Kilometraje";

TEST(OdometerSplit, EachFieldsRuleAndTheCompletion) {
  enum Rule { Current, Work, Personal, Completion };
  // The starting values read previous, current, work, personal. On a refusal the offending figure
  // stays for the user to mend and the other part is cleared: 400 of work over a distance of 300
  // keeps 400 and turns personal from 7 to 0. A reading that runs backwards clears both.
  const struct {
    const char* what;
    Rule rule;
    Kilometres before;
    bool kept;
    ULONG work, personal;
  } cases[] = {
      {"current with no split: all work", Current, {1000, 1300, 0, 0}, true, 300, 0},
      {"current keeps a split given", Current, {1000, 1300, 50, 20}, true, 50, 20},
      {"current below previous", Current, {1000, 900, 50, 20}, false, 0, 0},
      {"work within the distance", Work, {1000, 1300, 200, 0}, true, 200, 100},
      {"work above the distance", Work, {1000, 1300, 400, 7}, false, 400, 0},
      {"personal within the distance", Personal, {1000, 1300, 0, 120}, true, 180, 120},
      {"personal above the distance", Personal, {1000, 1300, 9, 301}, false, 0, 301},
      {"completion after the current changed", Completion, {1000, 1500, 200, 100}, true, 200, 300},
      {"completion refuses a work above it", Completion, {1000, 1100, 200, 100}, false, 200, 0},
      {"completion refuses a backwards reading", Completion, {1000, 999, 0, 0}, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rules change the figures in place, so each runs on a copy of its case.
    Kilometres k = c.before;
    const bool kept = c.rule == Current    ? readings::CurrentTaken(k)
                      : c.rule == Work     ? readings::WorkTaken(k)
                      : c.rule == Personal ? readings::PersonalTaken(k)
                                           : readings::SplitCompleted(k);
    // The split is compared after refusals as well, because what a refused entry leaves behind is
    // part of the rule.
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(k.work, c.work);
    EXPECT_EQ(k.personal, c.personal);
    // Asked of a completed reading alone. After the current km are typed a split may still fall
    // short, as 50 and 20 of 300 do; the completion mends it by giving personal the rest, 500 -
    // 200 = 300 in its first case.
    if (c.rule == Completion && kept) { EXPECT_EQ(k.work + k.personal, k.current - k.previous); }
  }
}

class OdometerTest : public ReadingsTest {
 protected:
  void SetUp() override {
    ReadingsTest::SetUp();
    StoreDriver(3, "Juan Pérez");
    StoreDriver(4, "Pedro López");
    // The last argument is the unit's driver, who has to be stored for the form to show a name
    // when the unit is chosen.
    StoreUnitHours(1, "T-101", 0, 0, 3);
    StoreUnitHours(2, "T-202", 0, 0, 4);
  }
  void Open() {
    ui::START([] { BrowseKVL09700(); });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  // No row is picked first, so this also works on the empty list of the "first reading" case.
  void Add() {
    KVL_OK(server->Press(kList, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kAdd));
    ASSERT_TRUE(server->Settle());
  }
  void Type(const std::string& control, const std::string& value) {
    KVL_OK(server->Type(kAdd, control, value));
    ASSERT_TRUE(server->Settle());
  }
  // A control without a state counts as not editable, the same answer as a read-only one.
  bool PreviousEditable() {
    const std::optional<ui::ControlState> s = server->State(kAdd, "DKMS:KVL09705");
    return s && !s->readOnly;
  }
  void Close() { CloseList(kList, "&Cierra"); }
};

// A unit's first reading (or one whose readings all read 0) leaves the
// previous km to be typed; otherwise it is the greatest current km of the
// unit's readings, whatever their dates, and cannot be typed. The unit's
// driver comes with it.
TEST_F(OdometerTest, PreviousKilometresFromTheUnitsGreatestReading) {
  // In the last case unit 1's 1200 is dated before its 900 and still wins, while unit 2's 5000
  // must not be taken, although it is the greatest in the table.
  const struct {
    const char* what;
    std::vector<KmRow> stored;
    bool editable;
    const char* previous;
  } cases[] = {
      {"first reading", {}, true, "0"},
      {"readings all at zero", {{.unit = 1, .current = 0}}, true, "0"},
      {"greatest of its readings, an earlier date too",
       {{.unit = 1, .date = 80010, .current = 900}, {.unit = 1, .date = 79000, .current = 1200},
        {.unit = 2, .current = 5000}},
       false,
       "1200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case saves a reading of its own, which would otherwise become the previous kilometres
    // of the next one.
    Empty(Access::KVL09700);
    for (const KmRow& r : c.stored) StoreKm(r);
    Open();
    Add();
    // Nothing can be typed here until a unit is chosen, for only the unit's readings tell whether
    // the figure is known.
    EXPECT_FALSE(PreviousEditable());
    Type("DKMS:KVL09702", "1");
    EXPECT_EQ(Shown(kAdd, "UNI:KVL03212"), "T-101");
    EXPECT_EQ(Shown(kAdd, "DKMS:KVL09703"), "3");
    EXPECT_EQ(Shown(kAdd, "TOPE:KVL03402"), "Juan Pérez");
    EXPECT_EQ(Shown(kAdd, "DKMS:KVL09705"), c.previous);
    EXPECT_EQ(PreviousEditable(), c.editable);
    if (c.editable) Type("Kilometraje Anterior:", "1000");
    Type("Kilometraje Actual:", "1500");
    // 1500 less the 1000 typed, or less the 1200 found.
    const std::string distance = c.editable ? "500" : "300";
    EXPECT_EQ(Shown(kAdd, "DKMS:KVL09707"), distance);
    Type("kms. Personales:", "100");
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->Settle());
    ASSERT_FALSE(server->IsOpen(kAdd));
    const std::vector<std::string> stored = KmReadings();
    // Unit, driver, previous, current, work and personal. The 100 personal km come off the
    // distance, leaving 400 or 200 of work.
    EXPECT_EQ(stored.back(), std::string("1 3 ") + (c.editable ? "1000" : "1200") + " 1500 " +
                                 (c.editable ? "400" : "200") + " 100");
    Close();
  }
}

// Current km below the previous: the split is cleared and the form cannot
// be completed until it is mended.
TEST_F(OdometerTest, AReadingBelowThePreviousCannotBeSaved) {
  // Sets the previous kilometres at 2000 for the form, so 1900 runs backwards and 2100 does not.
  StoreKm({.unit = 1, .current = 2000});
  Open();
  Add();
  Type("DKMS:KVL09702", "1");
  Type("Kilometraje Actual:", "1900");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "Kilometraje Actual:"));
  // The one reading is the one stored above; the refused form has added nothing.
  EXPECT_EQ(KmReadings().size(), 1u) << testing::PrintToString(KmReadings());
  Type("Kilometraje Actual:", "2100");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kAdd));
  // The split cleared by the refusal is worked out anew: 100 km, all of it work.
  EXPECT_EQ(KmReadings().back(), "1 3 2000 2100 100 0");
  Close();
}

// The month tab shows the chosen month of the capture date's year only;
// the report's title names the tab's order, unit, driver or month and its
// closing band counts the readings and sums the kilometres.
TEST_F(OdometerTest, MonthTabTitlesByTabAndTheClosingBand) {
  // Taken from the capture date, not from the clock, since that is the year the month tab is held
  // to.
  const int year = Year(GLO.KVLFECHA);
  const auto day = [](int month, int d, int y) { return static_cast<ULONG>(Date(month, d, y)); };
  // The dates sit on the edges of the filter: the last day of October, the first of November, and
  // an October of the year before. A month tab that ignored the year would count three readings
  // instead of two.
  StoreKm({.unit = 1, .driver = 3, .date = day(10, 5, year), .previous = 100, .current = 400, .work = 250, .personal = 50});
  StoreKm({.unit = 2, .driver = 4, .date = day(10, 31, year), .previous = 0, .current = 70, .work = 70});
  StoreKm({.unit = 1, .driver = 4, .date = day(10, 5, year - 1), .previous = 0, .current = 10, .work = 10});
  StoreKm({.unit = 1, .driver = 3, .date = day(11, 1, year), .previous = 400, .current = 450, .personal = 50});
  // Stands in for the unit picker that the tab's button calls: it leaves unit 1 in the table's
  // buffer and answers completed, as a user's choice would.
  ScopedProcedure units("BrowseKVL03210", [] {
    Access::KVL03210->TryOpen();
    Fetch(KVL03210::PKID_UNIDAD, ULONG{1});
    GLOBALRESPONSE = Response::Completed;
  });
  ScopedProcedure drivers("BrowseKVL03600", [] {
    Access::KVL03600->TryOpen();
    // Driver 4 has readings on both units and in both years, so his tab shows that neither limits
    // it.
    Fetch(KVL03600::PKID_OPERADOR, ULONG{4});
    GLOBALRESPONSE = Response::Completed;
  });
  Open();
  const std::string start = "Reporte de kilometrajes";
  // An empty button or month means that the tab needs no such step. The sums can be checked by
  // hand: unit T-101 has 250 + 10 + 0 of work and 50 + 0 + 50 of personal, hence 260, 100 and 360.
  const struct {
    const char* tab;
    const char* button;
    const char* month;
    std::string title;
    const char* count;
    const char* work;
    const char* personal;
    const char* total;
  } cases[] = {
      {"&1) Por Identificador", "", "", start + " en orden numérico", "4", "330", "100", "430"},
      {"&2) Por Unidad", "Selecciona Unidad", "", start + " de la unidad T-101", "3", "260", "100", "360"},
      {"&3) Por Operador", "Selecciona Operador", "", start + " del operador Pedro López", "2", "80", "0", "80"},
      {"&4) Por Mes", "", "Ocubre", start + " de Ocubre de " + std::to_string(year), "2", "320", "50", "370"},
  };
  // The same list window serves the four tabs, so a choice left over from one tab would show in
  // the next one's count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    if (*c.button) KVL_OK(server->Press(kList, c.button));
    if (*c.month) KVL_OK(server->PickEntry(kList, "Mes:", c.month));
    ASSERT_TRUE(server->Settle());
    const std::vector<std::string> printed = PrintReport(kList);
    const auto at = std::find(printed.begin(), printed.end(), "Movimientos:");
    ASSERT_NE(at, printed.end());
    // The band is cut out relative to its label, and three texts must come before it for that to
    // stay inside the printed list.
    ASSERT_GE(at - printed.begin(), 3);
    // Five texts: work, personal and total before the label, then the label itself and the count
    // after it.
    const std::vector<std::string> band(at - 3, at + 2);
    EXPECT_NE(std::find(printed.begin(), printed.end(), c.title), printed.end()) << c.title;
    EXPECT_EQ(band, (std::vector<std::string>{c.work, c.personal, c.total, "Movimientos:", c.count}))
        << testing::PrintToString(band);
  }
  Close();
}

}  // namespace
}  // namespace kvl::test
