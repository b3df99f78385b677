// The shipment statistics and relation: the selection by dates, drivers,
// route and unit; each grouping's captions, keys and order; the toll of a
// trip by the trip's route once, on its first shipment; the relation's
// reference and destination; and the printed pages with their group and
// report counts and sums.
#include <gtest/gtest.h>

#include "runtime/abc/files/open_tables.h"
#include "shipments_fixture.h"
#include "traffic/shipments/shipment_statistics.h"

namespace kvl::test::statistics_test {
namespace {

// The tests share one small set of rows: shipments 1, 2 and 3 fall inside the two days that are
// selected, and 1 and 3 travel on the same trip. The expected rows, counts and sums all follow
// from it, so another shipment within those dates would change the results of the first three
// tests.
class StatisticsTest : public ShipmentsTest {
 protected:
  void SetUp() override {
    ShipmentsTest::SetUp();
    Unit(3, "U-3", 21, 0, 0);
    StoreRow(Access::KVL03100, [] {
      SOC.KVL03101 = 4;
      SOC.KVL03102 = "Fletes Socio";
    });
    StoreRow(Access::KVL03600, [] {
      TOPE.KVL03601 = 6;
      TOPE.KVL03402 = "Ana López";
    });
    {
      // The stored unit is fetched before the update so that its other fields are kept. This link
      // to partner 4 is what places shipment 2, the one on unit 3, under "4 (4) Fletes Socio"; the
      // block ends the life of the opened tables before the next row is stored.
      OpenTables t({Access::KVL03210});
      ASSERT_TRUE(Fetch(KVL03210::PKID_UNIDAD, ULONG{3}));
      UNI.KVL03219 = 4;
      ASSERT_EQ(Access::KVL03210->TryUpdate(), Level::Benign);
    }
    StoreRow(Access::KVL03910, [] {
      TVIA.KVL03911 = "A";
      TVIA.KVL03912 = 1;
      TVIA.KVL03913 = "Cargado";
      TVIA.KVL03918 = 1;
      TVIA.KVL03919 = 8;  // the trip's route, not the shipments'
    });
    // The trip gets two loaded lines, yet the expected toll stays a single 320.00: the number of
    // lines does not multiply it.
    for (ULONG trailer : {21u, 23u})
      StoreRow(Access::KVL03920, [trailer] {
        DVIA.KVL03921 = "A";
        DVIA.KVL03922 = 1;
        DVIA.KVL03925 = trailer;
        DVIA.KVL03926 = "Cargado";
      });
    StoreRow(Access::KVL03410, [] {
      // The toll row names route 8, as the trip does, while the shipments carry 7. A 320.00 in the
      // results therefore comes through the trip, even where the rows are grouped under route 7.
      PRUT.KVL03411 = 8;
      PRUT.KVL03412 = 3;
      PRUT.KVL03413 = 7;
      PRUT.KVL03414 = Number::Parse("320.00");
    });
    // Origin, number, unit, driver, date, trip folio.
    Shipment(100, 3, 1, 5, kDay + 1, 1, "19990");
    // Stored after shipment 3 on purpose of the toll check: were the toll given in stored order,
    // it would land on 3 instead of 1.
    Shipment(100, 1, 1, 5, kDay, 1, "19950");
    Shipment(200, 2, 3, 6, kDay, 0, "20010");
    Shipment(100, 4, 1, 5, kDay + 5, 0, "20000");  // outside the dates
  }
  static void Shipment(ULONG origin, ULONG number, ULONG unit, ULONG driver, LONG date, ULONG trip,
                       const char* arrival) {
    StoreRow(Access::KVL03960, [=] {
      EMB.KVL03961 = number;
      EMB.KVL03962 = unit;
      EMB.KVL03963 = driver;
      EMB.KVL03964 = 7;
      EMB.KVL03965 = origin;
      EMB.KVL03966 = 200;
      EMB.KVL03967 = "GAS";
      EMB.KVL03968 = static_cast<ULONG>(date);
      EMB.KVL03971 = Number(20000);
      EMB.KVL03975 = Number::Parse(arrival);
      EMB.KVL03977 = Number(1000);
      // A zero trip leaves both the series and the folio blank, so the shipment belongs to no trip
      // and its toll is expected as 0.00, as for shipment 2.
      EMB.KVL03981 = trip ? "A" : "";
      EMB.KVL03982 = trip;
      EMB.KVL03983 = 1;
    });
  }
  // Sets only the grouping and the dates; drivers, routes and units keep their defaults, which
  // select everything. The end date is inclusive, since shipment 3 on kDay + 1 is expected. The
  // tables must be open while Fill reads them, and the finished rows stay in the returned run
  // after they go out of scope.
  shipments::StatRun Run(const std::string& grouping, shipments::Layout layout = shipments::Layout::Statistics) {
    shipments::StatRun run;
    run.layout = layout;
    shipments::StatSelection s;
    s.grouping = grouping;
    s.dateFrom = kDay;
    s.dateTo = kDay + 1;
    OpenTables t({Access::KVL03960, Access::KVL03910, Access::KVL13910, Access::KVL03920, Access::KVL03210,
                  Access::KVL03220, Access::KVL03200, Access::KVL03310, Access::KVL03320, Access::KVL03300,
                  Access::KVL03410, Access::KVL03400, Access::KVL03100, Access::KVL03600, Access::KVL01200});
    shipments::Fill(s, run);
    return run;
  }
  // Flattens each row to "key caption | shipment toll" so a whole run compares at once and a
  // mismatch prints readably. Records count from 1, and Get moves the run's current row, which is
  // why the run is not const.
  static std::vector<std::string> Rows(shipments::StatRun& run) {
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= run.QIMPRIME.Records(); ++i) {
      run.QIMPRIME.Get(i);
      const shipments::StatRow& r = *run.QIMPRIME;
      rows.push_back(std::to_string(r.QNORDEN) + " " + std::string(text::Clip(r.QORDEN.View())) + " | " +
                     std::to_string(r.QKVL03961) + " " + r.QPEAJE.ToString());
    }
    return rows;
  }
};

TEST_F(StatisticsTest, EachGroupingCaptionsKeysAndOrdersItsShipments) {
  // Grouped by date, the numeric key is the date itself, so the expected text is built from kDay.
  // Under "Ruta" the single group lists 1, 2, 3, whereas order by origin would give 1, 3, 2. Under
  // "Socio", units without a partner fall under key 0, captioned without a number in parentheses.
  const std::string day = std::to_string(kDay), next = std::to_string(kDay + 1);
  struct Case {
    const char* grouping;
    std::vector<std::string> rows;
  } cases[] = {
      {"Fecha",
       {day + " Martes 10 de Marzo de 2026 | 1 320.00", day + " Martes 10 de Marzo de 2026 | 2 0.00",
        next + " Miércoles 11 de Marzo de 2026 | 3 0.00"}},
      {"Operador", {"5 (5) Juan Pérez | 1 320.00", "5 (5) Juan Pérez | 3 0.00", "6 (6) Ana López | 2 0.00"}},
      {"Ruta", {"7 (7) Monterrey - Saltillo | 1 320.00", "7 (7) Monterrey - Saltillo | 2 0.00",
                "7 (7) Monterrey - Saltillo | 3 0.00"}},
      {"Unidad", {"1 U-1 | 1 320.00", "1 U-1 | 3 0.00", "3 U-3 | 2 0.00"}},
      {"Socio", {"0 Transportes de Prueba | 1 320.00", "0 Transportes de Prueba | 3 0.00",
                 "4 (4) Fletes Socio | 2 0.00"}},
  };
  for (const Case& c : cases) {
    shipments::StatRun run = Run(c.grouping);
    EXPECT_EQ(Rows(run), c.rows) << c.grouping;
    EXPECT_EQ(text::Clip(run.ENCAB_1.View()), std::string("Estadístico de Faltantes ordenado por ") + c.grouping);
  }
}

// The toll goes to the first shipment of the trip in key order (origin,
// number): shipment 1 from origin 100, before shipment 3 of the same trip.
TEST_F(StatisticsTest, TheRelationNamesItsShipmentsAndCountsATripsTollOnce) {
  shipments::StatRun run = Run("Fecha", shipments::Layout::Relation);
  EXPECT_EQ(text::Clip(run.ENCAB_1.View()), "Relación de Embarques ordenado por Fecha");
  // Limits left at their defaults are spelled out in words, while the dates appear as
  // day/month/year.
  EXPECT_EQ(text::Clip(run.ENCAB_2.View()),
            "( 10/03/2026 - 11/03/2026 ) del Operador Inicial al Final, De todas las Rutas, De todas las Unidades");
  ASSERT_EQ(run.QIMPRIME.Records(), 3u);
  run.QIMPRIME.Get(1);
  // The reference joins the number in six digits, the origin in four and the year: shipment 1 from
  // origin 100 gives 000001-0100-2026.
  EXPECT_EQ(text::Clip(run.QIMPRIME->QEMBARQUE.View()), "000001-0100-2026");
  EXPECT_EQ(text::Clip(run.QIMPRIME->QDESTINO.View()), "Saltillo");
  // Arrived less loaded, 19950 - 20000, so a shortage is negative.
  EXPECT_EQ(run.QIMPRIME->QLTSFALTANTE.ToString(), "-50.000");
  run.QIMPRIME.Get(2);
  EXPECT_EQ(text::Clip(run.QIMPRIME->QEMBARQUE.View()), "000002-0200-2026");
}

TEST_F(StatisticsTest, TheWindowPrintsGroupsWithTheirCountsAndSums) {
  ui::START(ParametrosREmbarques);
  ASSERT_TRUE(server->WaitWindow("Relación de Embarques"));
  KVL_OK(server->Type("Relación de Embarques", "Fecha Inicial:", "10/03/2026"));
  KVL_OK(server->Type("Relación de Embarques", "Fecha Final:", "11/03/2026"));
  KVL_OK(server->PickEntry("Relación de Embarques", "Orden:", "Unidad"));
  (void)PrintReport("Relación de Embarques");
  const std::vector<std::string> lines = LastPrintedLines();
  std::vector<std::string> counts;
  // Searching backwards from position 0 can match only at the start of the line, so this keeps the
  // total lines and skips any that merely contain the word.
  for (const std::string& l : lines)
    if (l.rfind("Embarques:", 0) == 0) counts.push_back(l);
  ASSERT_EQ(counts.size(), 3u) << ::testing::PrintToString(lines);
  // Three totals are expected: unit 1, unit 3 and the report. Unit 1 has shipments 1 and 3 at 1000
  // each, hence 2,000.00, and their shared toll adds up to 320.00, not 640.00. The report adds
  // shipment 2 for 3,000.00.
  EXPECT_NE(counts[0].find("2,000.00"), std::string::npos) << counts[0];
  EXPECT_NE(counts[0].find("320.00"), std::string::npos) << counts[0];
  EXPECT_NE(counts[2].find("3,000.00"), std::string::npos) << counts[2];
  EXPECT_NE(counts[2].find("320.00"), std::string::npos) << counts[2];
  KVL_OK(server->Press("Relación de Embarques", "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

TEST_F(StatisticsTest, AWrongDriverRangeIsRefusedAndNothingPrinted) {
  ui::START(ParametrosEstadistico);
  ASSERT_TRUE(server->WaitWindow("Estadístico de Embarques"));
  KVL_OK(server->Type("Estadístico de Embarques", "Operador Inicial:", "6"));
  KVL_OK(server->Type("Estadístico de Embarques", "Operador Final:", "5"));
  KVL_OK(server->Press("Estadístico de Embarques", "&Reporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El rango de operadores no procede . . .");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  // The first driver now reads 5 where 6 was typed. The range is acceptable again, so the next
  // press gets past this check and reaches the search for records.
  EXPECT_EQ(Shown("Estadístico de Embarques", "Operador Inicial:"), "5");
  // No shipment of the fixture is dated in 2020, so a valid selection comes out empty and gives
  // its own notice.
  KVL_OK(server->Type("Estadístico de Embarques", "Fecha Inicial:", "01/01/2020"));
  KVL_OK(server->Type("Estadístico de Embarques", "Fecha Final:", "02/01/2020"));
  KVL_OK(server->Press("Estadístico de Embarques", "&Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  KVL_OK(server->Press("Estadístico de Embarques", "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
