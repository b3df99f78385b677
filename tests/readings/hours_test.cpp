// Hour-meter readings as the workshop office enters them: the elapsed and
// accumulated time worked out as the times are typed, the unit's hours
// summed again over its own readings (a trailer of the same number passed
// over) on save and on delete, a trailer taking its latest reading's hours,
// a failed write leaving neither the reading nor any hours, the unit and
// trailer tabs by kind, and the report's count and total time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "maintenance/readings/hours.h"
#include "maintenance/readings/readings.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "support/scoped_procedure.h"
#include "tests/readings/readings_fixture.h"

namespace kvl::test::hours_test {
namespace {

using readings::Accumulated;
using readings::Elapsed;
using readings::Hundredths;
using readings::Split;
using readings::TimeOf;

const std::string kList = "Captura Horas", kAdd = "Agrega Horas", kChange = "Modifica Horas";

// A picker that leaves the row read in its table's buffer and answers completed.
ui::Procedure Choose(AccessRef table, std::function<void()> read) {
  return [table, read] {
    table->TryOpen();
    read();
    GLOBALRESPONSE = Response::Completed;
  };
}

std::string HoursOf(Hundredths t) {
  const readings::HoursAndMinutes s = Split(t);
  return std::to_string(s.hours) + ":" + (s.minutes < 10 ? "0" : "") + std::to_string(s.minutes);
}

// Times of day as the entries store them (hundredths since midnight + 1).
ULONG At(int hours, int minutes) { return static_cast<ULONG>(kvl::Time(hours, minutes)); }

TEST(HourArithmetic, ElapsedAndAccumulatedTime) {
  const struct {
    const char* what;
    ULONG departure, arrival;
    Hundredths base, previous;
    const char* elapsed;      // "refused" when the departure is later
    const char* accumulated;
  } cases[] = {
      {"minutes carried into the hour", At(7, 30), At(16, 45), TimeOf(120, 50), 0, "9:15", "130:05"},
      {"equal times", At(9, 0), At(9, 0), TimeOf(5, 0), 0, "0:00", "5:00"},
      {"no times at all", 0, 0, TimeOf(5, 0), 0, "0:00", "5:00"},
      {"arrival alone counts from midnight", 0, At(2, 10), 0, 0, "2:10", "2:10"},
      {"departure without arrival", At(8, 0), 0, 0, 0, "refused", ""},
      {"departure after arrival", At(23, 0), At(1, 0), 0, 0, "refused", ""},
      {"a changed reading replaces its own time", At(8, 0), At(11, 0), TimeOf(40, 0), TimeOf(2, 0), "3:00", "41:00"},
      {"a base below the old time floors at zero", At(8, 0), At(9, 0), TimeOf(1, 0), TimeOf(5, 0), "1:00", "0:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Hundredths> elapsed = Elapsed(c.departure, c.arrival);
    if (std::string(c.elapsed) == "refused") {
      EXPECT_FALSE(elapsed);
      continue;
    }
    ASSERT_TRUE(elapsed);
    EXPECT_EQ(HoursOf(*elapsed), c.elapsed);
    EXPECT_EQ(HoursOf(Accumulated(c.base, c.previous, *elapsed)), c.accumulated);
  }
  // Sums far beyond a day's hundredths do not overflow.
  EXPECT_EQ(HoursOf(TimeOf(200000, 59) + TimeOf(100000, 1)), "300001:00");
}

class HourReadingsTest : public ReadingsTest {
 protected:
  void SetUp() override {
    ReadingsTest::SetUp();
    StoreUnitHours(1, "T-101", 120, 50);
    StoreTrailer(1, "R-001");
    StoreDriver(3, "Juan Pérez");
    StoreCollaborator(4, "Ana Ruiz", "ANA");
  }
  void Open() {
    ui::START([] { BrowseKVL09720(); });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  void OpenForm(const std::string& button, const std::string& title, int row = 1) {
    if (row > 0) KVL_OK(server->PickRow(kList, "?Browse:1", row));
    KVL_OK(server->Press(kList, button));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  void Type(const std::string& title, const std::string& control, const std::string& value) {
    KVL_OK(server->Type(title, control, value));
    ASSERT_TRUE(server->Settle());
  }
  // The accumulated and elapsed time the form shows, "acc elapsed".
  std::string FormTimes(const std::string& title) {
    return Shown(title, "DHRS:KVL09729") + ":" + Shown(title, "DHRS:KVL09730") + " " + Shown(title, "DHRS:KVL09731") +
           ":" + Shown(title, "DHRS:KVL09732");
  }
  void Accept(const std::string& title) {
    KVL_OK(server->Press(title, "&Acepta"));
    ASSERT_TRUE(server->Settle());
  }
  void Close() { CloseList(kList, "&Cierra"); }
};

// The form shows the unit's hours once it is chosen and the new total as
// the times are typed; the save then holds the unit's running totals in
// every unit reading and the whole in the unit, passing over the trailer
// that has the same number.
TEST_F(HourReadingsTest, ANewReadingSumsTheUnitsHoursAgainPassingOverTheTrailer) {
  StoreHours({.kind = "Unidad", .equipment = 1, .elapsedHours = 2, .elapsedMinutes = 0, .accumulatedHours = 0});
  StoreHours({.kind = "Remolque", .equipment = 1, .elapsedHours = 5, .elapsedMinutes = 0, .accumulatedHours = 5});
  Open();
  OpenForm("&Agrega", kAdd, 0);
  EXPECT_EQ(Shown(kAdd, "DHRS:KVL09722"), "Unidad");
  Type(kAdd, "Equipo:", "1");
  EXPECT_EQ(Shown(kAdd, "UNI:KVL03212"), "T-101");
  EXPECT_EQ(FormTimes(kAdd), "120:50 00:00");
  Type(kAdd, "Hora de Salida:", "07:30");
  Type(kAdd, "Hora de Llegada:", "16:45");
  EXPECT_EQ(FormTimes(kAdd), "130:05 09:15");
  Accept(kAdd);
  ASSERT_FALSE(server->IsOpen(kAdd));
  EXPECT_EQ(HourReadings(), (std::vector<std::string>{"1 Unidad 1 2:00 2:00", "2 Remolque 1 5:00 5:00",
                                                      "3 Unidad 1 9:15 11:15"}));
  EXPECT_EQ(UnitHours(1), "11:15");
  EXPECT_EQ(TrailerHours(1), "0:00") << "the trailer's hours are not the unit's";
  Close();
}

// A trailer reading looks the number up among the trailers and the
// trailer takes the reading's hours; the unit of the same number is left.
TEST_F(HourReadingsTest, ATrailerReadingSetsTheTrailersHours) {
  Exec("UPDATE KVL03310 SET KVL03328 = 40, KVL03329 = 10 WHERE KVL03311 = 1");
  Open();
  OpenForm("&Agrega", kAdd, 0);
  KVL_OK(server->PickEntry(kAdd, "Tipo de Equipo:", "Remolque"));
  ASSERT_TRUE(server->Settle());
  Type(kAdd, "Equipo:", "1");
  EXPECT_EQ(Shown(kAdd, "REM:KVL03312"), "R-001");
  EXPECT_EQ(FormTimes(kAdd), "40:10 00:00");
  Type(kAdd, "Hora de Salida:", "06:00");
  Type(kAdd, "Hora de Llegada:", "07:55");
  Accept(kAdd);
  ASSERT_FALSE(server->IsOpen(kAdd));
  EXPECT_EQ(HourReadings(), (std::vector<std::string>{"1 Remolque 1 1:55 42:05"}));
  EXPECT_EQ(TrailerHours(1), "42:05");
  EXPECT_EQ(UnitHours(1), "120:50");
  Close();
}

// Equal times save a reading of 0:00; a departure later than the arrival
// (or without one) keeps the form open on the arrival.
TEST_F(HourReadingsTest, ADepartureLaterThanTheArrivalCannotBeSaved) {
  const struct {
    const char* departure;
    const char* arrival;
    bool saved;
  } cases[] = {{"09:00", "09:00", true}, {"22:00", "01:00", false}, {"08:00", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.departure) + "-" + c.arrival);
    Empty(Access::KVL09720);
    Open();
    OpenForm("&Agrega", kAdd, 0);
    Type(kAdd, "Equipo:", "1");
    Type(kAdd, "Hora de Salida:", c.departure);
    if (*c.arrival) Type(kAdd, "Hora de Llegada:", c.arrival);
    Accept(kAdd);
    EXPECT_EQ(server->IsOpen(kAdd), !c.saved);
    if (c.saved) {
      EXPECT_EQ(HourReadings().size(), 1u);
    } else {
      EXPECT_TRUE(server->HasFocus(kAdd, "Hora de Llegada:"));
      KVL_OK(server->Press(kAdd, "&Cancela"));
      if (server->PendingMessage()) Box("Yes");
      ASSERT_TRUE(server->Settle());
      EXPECT_TRUE(HourReadings().empty());
    }
    Close();
  }
}

// The trailer takes its latest reading's hours, also when an older one is
// changed; typing the times of an existing reading changes its total by
// the difference alone.
TEST_F(HourReadingsTest, AChangedOlderTrailerReadingLeavesTheTrailerOnItsLatest) {
  StoreHours({.kind = "Remolque", .equipment = 1, .elapsedHours = 2, .accumulatedHours = 10, .departure = At(8, 0),
              .arrival = At(10, 0)});
  StoreHours({.kind = "Remolque", .equipment = 1, .elapsedHours = 4, .accumulatedHours = 20, .departure = At(8, 0),
              .arrival = At(12, 0)});
  Open();
  OpenForm("&Modifica", kChange, 1);
  EXPECT_EQ(FormTimes(kChange), "10:00 02:00");
  Type(kChange, "Hora de Llegada:", "11:00");
  EXPECT_EQ(FormTimes(kChange), "11:00 03:00");
  Accept(kChange);
  ASSERT_FALSE(server->IsOpen(kChange));
  EXPECT_EQ(HourReadings(), (std::vector<std::string>{"1 Remolque 1 3:00 11:00", "2 Remolque 1 4:00 20:00"}));
  EXPECT_EQ(TrailerHours(1), "20:00");
  EXPECT_EQ(UnitHours(1), "120:50") << "the unit of the same number untouched";
  Close();
}

// A reading moved to another unit leaves both units' hours right.
TEST_F(HourReadingsTest, AReadingMovedToAnotherUnitSumsBoth) {
  StoreUnitHours(2, "T-202");
  StoreHours({.kind = "Unidad", .equipment = 1, .elapsedHours = 2, .accumulatedHours = 2, .departure = At(8, 0),
              .arrival = At(10, 0)});
  StoreHours({.kind = "Unidad", .equipment = 1, .elapsedHours = 3, .accumulatedHours = 5, .departure = At(8, 0),
              .arrival = At(11, 0)});
  Open();
  OpenForm("&Modifica", kChange, 2);
  Type(kChange, "Equipo:", "2");
  Accept(kChange);
  ASSERT_FALSE(server->IsOpen(kChange));
  EXPECT_EQ(HourReadings(), (std::vector<std::string>{"1 Unidad 1 2:00 2:00", "2 Unidad 2 3:00 3:00"}));
  EXPECT_EQ(UnitHours(1), "2:00");
  EXPECT_EQ(UnitHours(2), "3:00");
  Close();
}

// Deleting a unit reading sums the unit's hours again at once.
TEST_F(HourReadingsTest, DeletingAUnitReadingSumsTheUnitAgain) {
  StoreHours({.kind = "Unidad", .equipment = 1, .elapsedHours = 2, .accumulatedHours = 2});
  StoreHours({.kind = "Unidad", .equipment = 1, .elapsedHours = 3, .accumulatedHours = 5});
  Open();
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Elimina"));
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(HourReadings(), (std::vector<std::string>{"2 Unidad 1 3:00 3:00"}));
  EXPECT_EQ(UnitHours(1), "3:00");
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 1);
  Close();
}

// A write of the unit or of another of its readings that fails undoes the
// whole save, the new reading with it, and says which table failed; the
// form stays open.
TEST_F(HourReadingsTest, AFailedWriteLeavesNeitherTheReadingNorAnyHours) {
  // The stored total is stale, so the walk rewrites that reading.
  StoreHours({.kind = "Unidad", .equipment = 1, .elapsedHours = 2, .accumulatedHours = 0});
  const struct {
    const char* trigger;
    const char* box;
  } cases[] = {{"BEFORE UPDATE ON KVL03210", "No se pudo actualizar tabla de Unidades ..."},
               {"BEFORE UPDATE ON KVL09720 WHEN OLD.KVL09721 = 1", "No se pudo actualizar tabla de Horas ..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    Exec(std::string("CREATE TRIGGER refused ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    Open();
    OpenForm("&Agrega", kAdd, 0);
    Type(kAdd, "Equipo:", "1");
    Type(kAdd, "Hora de Salida:", "07:00");
    Type(kAdd, "Hora de Llegada:", "08:00");
    KVL_OK(server->Press(kAdd, "&Acepta"));
    const ui::ShownMessage shown = Box();
    EXPECT_EQ(shown.text, c.box);
    EXPECT_EQ(shown.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kAdd));
    EXPECT_EQ(HourReadings(), (std::vector<std::string>{"1 Unidad 1 2:00 0:00"}));
    EXPECT_EQ(UnitHours(1), "120:50");
    KVL_OK(server->Press(kAdd, "&Cancela"));
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(server->Settle());
    Close();
    Exec("DROP TRIGGER refused");
  }
}

// The unit and trailer tabs hold readings of their own kind only; the
// report counts the readings shown and carries the minutes of their total,
// and the tab keeps its unit after printing.
TEST_F(HourReadingsTest, KindTabsAndTheReportsTotalTime) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[2] = "Caja";
  StoreHours({.kind = "Tractor", .equipment = 1, .elapsedHours = 1, .elapsedMinutes = 50});
  StoreHours({.kind = "Caja", .equipment = 1, .elapsedHours = 4});
  StoreHours({.kind = "Tractor", .equipment = 1, .elapsedHours = 2, .elapsedMinutes = 20});
  ScopedProcedure units("BrowseKVL03210", Choose(Access::KVL03210, [] { Fetch(KVL03210::PKID_UNIDAD, ULONG{1}); }));
  ScopedProcedure trailers("BrowseKVL03310",
                           Choose(Access::KVL03310, [] { Fetch(KVL03310::PKID_REMOLQUE, ULONG{1}); }));
  Open();
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 3);
  KVL_OK(server->PickTab(kList, "&4) Por Caja"));
  KVL_OK(server->Press(kList, "Selecciona Caja"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"Caja"}));
  KVL_OK(server->PickTab(kList, "&3) Por Tractor"));
  KVL_OK(server->Press(kList, "Selecciona Tractor"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"Tractor", "Tractor"}));
  const std::vector<std::string> printed = PrintReport(kList);
  const auto has = [&](const std::string& t) { return std::find(printed.begin(), printed.end(), t) != printed.end(); };
  EXPECT_TRUE(has("Reporte de Horas de Servicio de Tractor T-101"));
  EXPECT_TRUE(has("Movimientos:"));
  EXPECT_TRUE(has("4:10")) << "1:50 and 2:20 carried";
  EXPECT_TRUE(has("01:50"));
  EXPECT_FALSE(has("04:00")) << "the trailer's reading is not printed";
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 2) << "the tab keeps its unit after printing";
  Close();
}

// The re-sum counts every reading whose kind reads as a unit's, however it
// is written (the unit noun, "Unidad", singular or plural, any case,
// trailing blanks), the kinds alternating from reading to reading; the
// trailer's and other kinds' readings keep what they hold.
TEST_F(HourReadingsTest, TheUnitsHoursCountEveryReadingWrittenAsAUnitsKind) {
  GLO.NOMBRES[1] = "Tractor";
  const struct {
    const char* kind;
    ULONG hours;
  } stored[] = {{"Unidad", 1},     {"remolque", 2},  {"UNIDADES  ", 4}, {"Ninguno", 8},
                {"tractores", 16}, {"Remolques", 32}, {"Tractor", 64},   {"", 128}};
  for (const auto& r : stored)
    StoreHours({.kind = r.kind, .equipment = 1, .elapsedHours = r.hours, .accumulatedHours = 3});
  {
    OpenTables open({&*Access::KVL09730, &*Access::KVL03210, &*Access::KVL03310});
    Transaction t({Access::KVL09730, Access::KVL03210, Access::KVL03310}, 5);
    ASSERT_TRUE(t.Begun());
    SaveFailure failure;
    ASSERT_TRUE(readings::KeepEquipmentHours("Unidad", 1, failure)) << failure.text;
    ASSERT_EQ(t.Commit(), Level::Benign);
  }
  EXPECT_EQ(HourReadings(), (std::vector<std::string>{"1 Unidad 1 1:00 1:00", "2 remolque 1 2:00 3:00",
                                                      "3 UNIDADES 1 4:00 5:00", "4 Ninguno 1 8:00 3:00",
                                                      "5 tractores 1 16:00 21:00", "6 Remolques 1 32:00 3:00",
                                                      "7 Tractor 1 64:00 85:00", "8  1 128:00 3:00"}));
  EXPECT_EQ(UnitHours(1), "85:00");
}

}  // namespace
}  // namespace kvl::test
