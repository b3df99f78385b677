// The measurement form and list: where the tyre is decides the state and
// the fields required; the tyre's last measurement moves forward only, in
// the measurement's save; a tyre written off before the date is refused;
// the list's report names each equipment by its kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tmount/mount_fixture.h"
#include "tyres/measurements/measurements.h"

namespace kvl::test::measurements_test {
namespace {

const std::string kAdd = "Agrega Medición", kChange = "Modifica Medición", kList = "Mediciones de Llantas";
const LONG kToday = Date(10, 3, 2026);

class MeasurementTest : public MountTest {
 protected:
  void SetUp() override {
    MountTest::SetUp();
    StoreUnit(4, "U-12");
    StoreTrailer(4, "R-7");
    for (ULONG id = 1; id <= 4; ++id) StoreTyre({.id = id, .economic = "E-" + std::to_string(id)});
    StoreMount({.tyre = 1, .equipment = 4});
    StoreMount({.tyre = 2, .kind = "Remolque", .equipment = 4});
    StoreMount({.tyre = 3, .equipment = 4, .axle = "Trasero", .dismounted = Date(2, 2, 2026)});
  }
  void OpenForm(BYTE request, ULONG id = 0) {
    response = -1;
    ui::START([this, request, id] {
      FileManager& rows = *Access::KVL04600;
      rows.Open();
      rows.ClearBuffer();
      if (request == Request::Insert) rows.PrimeRecord();
      else Fetch(KVL04600::PKID_MEDICION, {id});
      response = CallWithRequest(request, UpdateKVL04600);
      rows.Close();
    });
    ASSERT_TRUE(server->WaitWindow(request == Request::Insert ? kAdd : kChange));
    ASSERT_TRUE(server->Settle());
  }
  void StoreMeasurement(ULONG id, ULONG tyre, LONG date, ULONG depth, const std::string& state = "Almacén",
                        ULONG equipment = 0) {
    Store(Access::KVL04600, [&] {
      MLLAN.KVL04601 = id;
      MLLAN.KVL04602 = static_cast<ULONG>(date);
      MLLAN.KVL04604 = tyre;
      MLLAN.KVL04606 = depth;
      MLLAN.KVL04607 = state;
      MLLAN.KVL04608 = equipment;
    });
  }
  // The tyre's last measurement: "date depth".
  std::string LastMeasurement(ULONG tyre) {
    if (!ReadTyre(tyre)) return "none";
    return Typed(static_cast<LONG>(LLAN.KVL04119)) + " " + std::to_string(LLAN.KVL04120);
  }
};

// The tyre's open mounting gives the state and equipment; a unit's tyre
// needs the equipment and the odometer, a trailer's the equipment alone; a
// tyre off its mounting, or never mounted, is in the warehouse. Each case
// in a new measurement, whose odometer starts closed.
TEST_F(MeasurementTest, TheMountingDecidesTheStateAndTheFieldsRequired) {
  struct Case {
    const char* tyre;
    const char* state;
    const char* equipment;
    bool equipmentOpen, odometerOpen;  // enabled and required
  };
  const Case cases[] = {{"1", "Unidad", "U-12", true, true},
                        {"2", "Remolque", "R-7", true, false},
                        {"3", "Almacén", "", false, false},
                        {"4", "Almacén", "", false, false}};
  const auto open = [this](const char* field) {
    const auto st = server->State(kAdd, field);
    EXPECT_TRUE(st);
    return st && !st->disabled && st->required;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tyre);
    OpenForm(Request::Insert);
    EXPECT_EQ(Shown(kAdd, "Estado:"), "Almacén");
    EXPECT_EQ(Shown(kAdd, "Fecha de la Medición:"), Typed(kToday));
    EXPECT_FALSE(open("Kilometraje:"));
    KVL_OK(server->Type(kAdd, "Llanta:", c.tyre));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, "Estado:"), c.state);
    EXPECT_EQ(Shown(kAdd, "LOC:TXTUNIDAD"), c.equipment);
    EXPECT_EQ(open("Equipo:"), c.equipmentOpen);
    EXPECT_EQ(open("Kilometraje:"), c.odometerOpen);
    EXPECT_EQ(Shown(kAdd, "Kilometraje:"), "0");
    KVL_OK(server->Press(kAdd, "&Cancela"));
    Box("Yes");
    ASSERT_TRUE(Finished());
  }
  // A unit's tyre is not saved without the odometer.
  OpenForm(Request::Insert);
  KVL_OK(server->Type(kAdd, "Llanta:", "1"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "Kilometraje:"));
  KVL_OK(server->Type(kAdd, "Kilometraje:", "120500"));
  KVL_OK(server->Type(kAdd, "Profundidad:", "9"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  const std::vector<std::string> stored = Rows<std::string>(Access::KVL04600, KVL04600::PKID_MEDICION, [] {
    return std::string(text::Clip(MLLAN.KVL04607.View())) + " " + std::to_string(MLLAN.KVL04608) + " " +
           std::to_string(MLLAN.KVL04609);
  });
  EXPECT_EQ(stored, (std::vector<std::string>{"Unidad 4 120500"}));
}

// Only a unit's tyre opens the odometer: a trailer's or the warehouse's
// leaves it as it stands, with its reading, in a new measurement and in a
// stored one opened again.
TEST_F(MeasurementTest, TheOdometerKeepsItsSettingsOffAUnit) {
  const auto odometer = [this](const std::string& title) {
    const auto st = server->State(title, "Kilometraje:");
    EXPECT_TRUE(st);
    return Shown(title, "Kilometraje:") + (st && !st->disabled && st->required ? " open" : " closed");
  };
  OpenForm(Request::Insert);
  KVL_OK(server->Type(kAdd, "Llanta:", "1"));
  KVL_OK(server->Type(kAdd, "Kilometraje:", "120500"));
  struct Step {
    const char* tyre;
    const char* state;
    bool equipmentOpen;
  };
  for (const Step& step : {Step{"2", "Remolque", true}, Step{"4", "Almacén", false}}) {
    SCOPED_TRACE(step.tyre);
    KVL_OK(server->Type(kAdd, "Llanta:", step.tyre));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, "Estado:"), step.state);
    const auto equipment = server->State(kAdd, "Equipo:");
    ASSERT_TRUE(equipment);
    EXPECT_EQ(!equipment->disabled && equipment->required, step.equipmentOpen);
    EXPECT_EQ(odometer(kAdd), "120,500 open");
  }
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  Store(Access::KVL04600, [] {
    MLLAN.KVL04601 = 2;
    MLLAN.KVL04602 = static_cast<ULONG>(kToday - 1);
    MLLAN.KVL04604 = 2;
    MLLAN.KVL04607 = "Remolque";
    MLLAN.KVL04608 = 4;
    MLLAN.KVL04609 = 98000;
  });
  // Stored ones opened again keep their reading; only the unit's opens it.
  for (ULONG id : {1u, 2u}) {
    SCOPED_TRACE(id);
    OpenForm(Request::Change, id);
    EXPECT_EQ(odometer(kChange), id == 1 ? "120,500 closed" : "98,000 closed");
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Finished());
  }
  const std::vector<std::string> stored = Rows<std::string>(Access::KVL04600, KVL04600::PKID_MEDICION, [] {
    return std::string(text::Clip(MLLAN.KVL04607.View())) + " " + std::to_string(MLLAN.KVL04608) + " " +
           std::to_string(MLLAN.KVL04609);
  });
  EXPECT_EQ(stored, (std::vector<std::string>{"Almacén 0 120500", "Remolque 4 98000"}));
}

// Only a strictly later measurement moves the tyre's last one forward; a
// change of the latest one's depth alone moves nothing.
TEST_F(MeasurementTest, TheLastMeasurementMovesForwardOnly) {
  StoreMeasurement(1, 4, kToday - 5, 8);
  {
    FileManager& tyres = *Access::KVL04100;
    tyres.Open();
    Fetch(KVL04100::PKID_LLANTA, {4});
    LLAN.KVL04119 = static_cast<ULONG>(kToday - 5);
    LLAN.KVL04120 = 8;
    ASSERT_EQ(tyres.TryUpdate(), Level::Benign);
    tyres.Close();
  }
  struct Case {
    const char* what;
    LONG date;
    const char* depth;
    std::string last;
  };
  const Case cases[] = {{"earlier", kToday - 9, "5", Typed(kToday - 5) + " 8"},
                        {"later", kToday, "6", Typed(kToday) + " 6"},
                        {"on the same day", kToday, "4", Typed(kToday) + " 6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL04600);
    OpenForm(Request::Insert);
    KVL_OK(server->Type(kAdd, "Fecha de la Medición:", Typed(c.date)));
    KVL_OK(server->Type(kAdd, "Llanta:", "4"));
    KVL_OK(server->Type(kAdd, "Profundidad:", c.depth));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(LastMeasurement(4), c.last);
  }
}

// A measurement dated after the tyre's write-off is refused as the tyre is
// entered and again on OK: the tyre is cleared. On the write-off date it is
// taken.
TEST_F(MeasurementTest, ATyreWrittenOffBeforeTheDateIsRefused) {
  Empty(Access::KVL04100);
  StoreTyre({.id = 4, .economic = "E-4", .writtenOff = kToday - 1});
  OpenForm(Request::Insert);
  KVL_OK(server->Type(kAdd, "Llanta:", "4"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "La fecha de medición es posterior a la fecha de baja ...");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Llanta:"), "0");
  EXPECT_TRUE(server->HasFocus(kAdd, "Llanta:"));
  // Entered on an earlier date, then dated after the write-off: refused on OK.
  KVL_OK(server->Type(kAdd, "Fecha de la Medición:", Typed(kToday - 2)));
  KVL_OK(server->Type(kAdd, "Llanta:", "4"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kAdd, "Fecha de la Medición:", Typed(kToday)));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Box().text, "La fecha de medición es posterior a la fecha de baja ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(Shown(kAdd, "Llanta:"), "0");
  KVL_OK(server->Type(kAdd, "Fecha de la Medición:", Typed(kToday - 1)));
  KVL_OK(server->Type(kAdd, "Llanta:", "4"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
}

TEST_F(MeasurementTest, TheReportNamesEachEquipmentByItsKind) {
  StoreMeasurement(1, 1, kToday, 8, "Unidad", 4);
  StoreMeasurement(2, 2, kToday, 7, "Remolque", 4);
  StoreMeasurement(3, 4, kToday, 6);
  ui::START(BrowseKVL04600);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "2", "3"}));
  const std::vector<std::string> lines = PrintReport(kList);
  EXPECT_TRUE(Has(lines, "Reporte de mediciones de llantas en orden numérico"));
  EXPECT_TRUE(Has(lines, "U-12"));
  EXPECT_TRUE(Has(lines, "R-7"));
  EXPECT_TRUE(Has(lines, "TOTAL DE MEDICIONES:"));
  Finish(kList);
}

}  // namespace
}  // namespace kvl::test
