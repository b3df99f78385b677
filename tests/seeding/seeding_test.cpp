// Seeding a company's empty catalogs: the default rows, catalogs that already
// hold rows, repeated and simultaneous runs, and the parameters form started
// while the sales settings record is missing.
#include <atomic>
#include <future>
#include <set>

#include "frame/seeding.h"
#include "frame/parameters.h"
#include "frame/seeding_catalogs.h"
#include "runtime/core/datetime.h"
#include "tests/seeding/company_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/driver_catalogs.h"
#include "tables/payroll.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::seeding_test {
namespace {

// Seeds a company's catalogs and compares what is stored with expected rows written as text.
// DefaultRows gives one entry per catalog, Rows reads the listed fields back in the same "|" form,
// and ExpectOthersBlank covers the fields an entry does not list. Seeding runs on threads of its
// own, and the tests wait for these to end before they read the seeded tables. The parameters form
// is replaced through SetParametersProcedure, which lets a test see whether, and on which thread,
// it was started.
struct Expected {
  AccessRef table;
  std::vector<const char*> fields;
  std::vector<std::string> rows;  // the fields' values joined by "|", in stored order
};

// A date as the decimal text of its stored number, the form in which Rows returns it.
std::string D(int month, int day, int year) { return std::to_string(Date(month, day, year)); }

// The comparison is by text, so numbers carry the decimals of their stored form: 0.4 is written
// "0.400000" and 113.9 is written "113.90". Changing a default in the seeding means changing its
// text here too.
std::vector<Expected> DefaultRows() {
  // Both pieces begin and end with "|" to fit between the first field and the rest: "1" + rate +
  // "3|0.400000|25" gives six values, one for each of the six labels listed.
  const std::string rate = "|" + D(1, 1, 2008) + "|" + D(12, 31, 2010) + "|";
  const std::string wage = "|" + D(1, 1, 2010) + "|";
  return {
      {Access::KVL01300, {"KVL01301", "KVL01302", "KVL01303"},
       {"1|DISTRITO FEDERAL|DF", "2|AGUASCALIENTES|AGS", "3|BAJA CALIFORNIA NTE.|BCN",
        "4|BAJA CALIFORNIA SUR|BCS", "5|CAMPECHE|CAM", "6|COAHUILA|COAH", "7|COLIMA|COL", "8|CHIAPAS|CHIS",
        "9|CHIHUAHUA|CHIH", "10|DURANGO|DGO", "11|GUANAJUATO|GTO", "12|GUERRERO|GRO", "13|HIDALGO|HGO",
        "14|JALISCO|JAL", "15|MEXICO|MEX", "16|MICHOACAN|MICH", "17|MORELOS|MOR", "18|NAYARIT|NAY",
        "19|NUEVO LEON|NL", "20|OAXACA|OAX", "21|PUEBLA|PUE", "22|QUERETARO|QRO", "23|QUINTANA ROO|QROO",
        "24|SAN LUIS POTOSI|SLP", "25|SINALOA|SIN", "26|SONORA|SON", "27|TABASCO|TAB", "28|TAMAULIPAS|TAMS",
        "29|TLAXCALA|TLAX", "30|VERACRUZ|VER", "31|YUCATAN|YUC", "32|ZACATECAS|ZAC"}},
      {Access::KVL07500, {"KVL07501", "KVL07502", "KVL07503", "KVL07504", "KVL07505"},
       {"1|Enfermedad y Maternidad|1|0|Trabajador", "2|Prestaciones en Dinero|1|0|Trabajador",
        "3|Gastos Médicos|1|0|Trabajador", "4|Invalidez y Vida|0|0|Trabajador",
        "5|Cesantía y Vejez|0|0|Trabajador"}},
      {Access::KVL07510, {"KVL07511", "KVL07512", "KVL07513", "KVL07514", "KVL07515", "KVL07516"},
       {"1" + rate + "3|0.400000|25", "2" + rate + "0|0.250000|25", "3" + rate + "0|0.375000|25",
        "4" + rate + "0|0.625000|25", "5" + rate + "0|1.125000|25"}},
      {Access::KVL00600, {"KVL00601", "KVL00602", "KVL00603"}, {"1|I.V.A. 16%|16", "2|I.V.A. 11%|11"}},
      {Access::KVL01700, {"KVL01701", "KVL01702", "KVL01703", "KVL01704", "KVL01705", "KVL01706", "KVL01713"},
       {"10|Factura|Cargo|1|1|0|1", "11|Remision|Cargo|1|1|0|1", "12|Nota de Cargo|Cargo|0|1|0|1",
        "61|Pago|Crédito|0|0|1|0", "62|Nota de Crédito|Crédito|0|1|0|1"}},
      {Access::KVL02100,
       {"KVL02101", "KVL02102", "KVL02103", "KVL02108", "KVL02109", "KVL02110", "KVL02112", "KVL02116"},
       {"F|Factura|10|1|1|10|1|Factura", "R|Remisión|10|1|1|11|1|Remisión",
        "N|Nota de Crédito|10|1|1|62|0|Nota de Crédito"}},
      {Access::KVL03810, {"KVL03811", "KVL03812"}, {"A|Matriz"}},
      {Access::KVL02200, {"KVL02201", "KVL02202", "KVL02203"}, {"1|Seguro|1", "2|Maniobras|1", "3|Autopistas|1"}},
      {Access::KVL03800, {"KVL03801", "KVL03802", "KVL03803", "KVL03805", "KVL03806", "KVL03808"},
       {"1|Maniobras(en carga o mts. cúbi|Cargo|45.53|Por Tonelada|Contado",
        "2|Maniobras(en paquetería)|Cargo|75.92|Por Tonelada|Contado",
        "3|Maniobras(en volumen y/o peso)|Cargo|182.24|Por Tonelada|Contado",
        "4|Viáticos|Cargo|113.90|Por Día|Contado", "5|Refacciones y Reparaciones|Cargo|0.61|Por Kilómetro|Contado"}},
      {Access::KVL02400, {"KVL02401", "KVL02402"}, {"1|Cajas", "2|Bultos", "3|Lotes y Tarimas"}},
      {Access::KVL03820, {"KVL03821", "KVL03822"}, {"1|Diesel"}},
      {Access::KVL00200, {"KVL00201", "KVL00202", "KVL00203"}, {"1|Teléfono|Teléfono", "2|E-mail|E-mail"}},
      {Access::KVL00500, {"KVL00501", "KVL00502"},
       {"1|Venta", "2|Perdida Total", "101|Cierre de Empresa", "102|Moroso", "103|Cambio de Razón Social",
        "201|Término de Contrato", "202|Separación de Empleo", "203|Abandono de Empleo", "204|Defunción",
        "205|Clausura", "206|Otro", "207|Ausentismo", "208|Rescisión de Contrato", "209|Jubilación",
        "210|Pensión"}},
      {Access::KVL07420, {"KVL07421", "KVL07422"}, {"1|Area A", "2|Area B", "3|Area C"}},
      {Access::KVL07430, {"KVL07431", "KVL07432", "KVL07433"},
       {"1" + wage + "57.46", "2" + wage + "55.84", "3" + wage + "54.47"}},
  };
}

// Every field a row does not list is left empty.
void ExpectOthersBlank(FileManager& f, const std::vector<const char*>& listed) {
  std::set<int> given;
  for (const char* label : listed) given.insert(f.FieldNumber(label));
  ASSERT_EQ(f.Open(), Level::Benign);
  f.Set();
  while (f.TryNext() == Level::Benign) {
    const auto& fields = f.Stored().fields;
    // FieldNumber counts from 1 and this index from 0, so the field at index 0 is looked up as
    // number 1.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (!given.count(static_cast<int>(i) + 1)) {
        EXPECT_TRUE(storage::fieldBlank(fields[i], f.Buffer())) << f.FileNameValue() << " " << fields[i].label;
      }
  }
  f.Close();
}

class SeedingTest : public test::CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    starts = 0;
    seedThread = 0;
    formThread = 0;
    SetParametersProcedure([this] {
      formThread = ui::THREAD();
      ++starts;
    });
  }
  void TearDown() override {
    SetParametersProcedure(UpdateKVL02000);
    CompanyTest::TearDown();
  }
  // Returns after the form's thread has ended as well, so starts and formThread are final when a
  // test reads them.
  void Seed() {
    RunToEnd([this] {
      seedThread = ui::THREAD();
      GeneraInicial();
    });
  }
  // Writes one settings record, which is enough to keep the seeding from starting the form. The
  // buffer is cleared first so that values left from an earlier record are not stored with it.
  void StoreSalesSettings() {
    FileManager& f = *Access::KVL02000;
    ASSERT_EQ(f.Open(), Level::Benign);
    f.ClearBuffer();
    CVTA.KVL02001 = Today();
    ASSERT_EQ(f.TryInsert(), Level::Benign);
    f.Close();
  }

  // Written on the seeding and form threads and read on the test's own, hence atomic. A thread
  // number of 0 means that procedure has not run.
  std::atomic<int> starts{0}, seedThread{0}, formThread{0};
};

TEST_F(SeedingTest, NewCompanyGetsEveryDefaultRowAndTheParametersForm) {
  Seed();
  for (const Expected& e : DefaultRows()) {
    // Whole lists are compared, so an extra, missing or reordered row fails as well as a wrong
    // value.
    EXPECT_EQ(Rows(*e.table, e.fields), e.rows) << e.table.table().label;
    ExpectOthersBlank(*e.table, e.fields);
  }
  // Started on a thread of its own, once.
  EXPECT_EQ(starts, 1);
  EXPECT_NE(formThread, 0);
  EXPECT_NE(formThread, seedThread);
}

TEST_F(SeedingTest, CatalogsHoldingRowsAreLeftAsTheyAre) {
  // A user's VAT type and reason for leaving; the sales settings exist.
  ASSERT_EQ(Access::KVL00600->Open(), Level::Benign);
  Access::KVL00600->ClearBuffer();
  // Key 7 is not among the defaults, so default rows 1 and 2 could be added without a clash and
  // would show up below.
  IVA.KVL00601 = 7;
  IVA.KVL00602 = "Exento";
  ASSERT_EQ(Access::KVL00600->TryInsert(), Level::Benign);
  Access::KVL00600->Close();
  ASSERT_EQ(Access::KVL00500->Open(), Level::Benign);
  Access::KVL00500->ClearBuffer();
  // Key 2 is also a default's, "Perdida Total", so an overwritten row would show as a changed
  // text.
  MOT.KVL00501 = 2;
  MOT.KVL00502 = "Robo";
  ASSERT_EQ(Access::KVL00500->TryInsert(), Level::Benign);
  Access::KVL00500->Close();
  StoreSalesSettings();

  Seed();
  // The third value is 0 because the test never set that field after clearing the buffer.
  EXPECT_EQ(Rows(*Access::KVL00600, {"KVL00601", "KVL00602", "KVL00603"}), std::vector<std::string>{"7|Exento|0"});
  EXPECT_EQ(Rows(*Access::KVL00500, {"KVL00501", "KVL00502"}), std::vector<std::string>{"2|Robo"});
  // The others are filled all the same, and the settings form is not opened.
  for (const Expected& e : DefaultRows())
    if (e.table.table().label != std::string("KVL00600") && e.table.table().label != std::string("KVL00500")) {
      EXPECT_EQ(Count(*e.table), static_cast<std::int64_t>(e.rows.size())) << e.table.table().label;
    }
  EXPECT_EQ(starts, 0);
}

TEST_F(SeedingTest, RunningAgainAddsNothing) {
  Seed();
  Seed();
  for (const Expected& e : DefaultRows())
    EXPECT_EQ(Rows(*e.table, e.fields), e.rows) << e.table.table().label;
  // The settings record is still missing (the form here is a stand-in).
  EXPECT_EQ(starts, 2);
  // Emptying a catalog brings its defaults back.
  ASSERT_EQ(Access::KVL03820->Open(), Level::Benign);
  // Set and TryNext bring the catalog's single row into the buffer, and TryDelete then removes
  // that current record.
  Access::KVL03820->Set();
  ASSERT_EQ(Access::KVL03820->TryNext(), Level::Benign);
  ASSERT_EQ(Access::KVL03820->TryDelete(), Level::Benign);
  Access::KVL03820->Close();
  ASSERT_EQ(Count(*Access::KVL03820), 0);
  Seed();
  EXPECT_EQ(Rows(*Access::KVL03820, {"KVL03821", "KVL03822"}), std::vector<std::string>{"1|Diesel"});
}

TEST_F(SeedingTest, TwoStationsAtOnceFillEachCatalogOnce) {
  SetParametersProcedure(nullptr);
  std::promise<void> go;
  // Each thread gets its own copy of the shared future, so one set_value lets all three go
  // together. That makes it likely that several runs find the same catalog empty at the same
  // moment.
  std::shared_future<void> start = go.get_future().share();
  for (int i = 0; i < 3; ++i)
    ui::START([start] {
      start.wait();
      GeneraInicial();
    });
  go.set_value();
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(30)));
  // A row written twice would fail here just as a missing one would.
  for (const Expected& e : DefaultRows())
    EXPECT_EQ(Rows(*e.table, e.fields), e.rows) << e.table.table().label;
}

TEST_F(SeedingTest, TheSeedingDoesNotWaitForTheParametersForm) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  // This form reports its start and then stays open until the test releases it. A promise can be
  // set only once, so the test must run the seeding a single time.
  SetParametersProcedure([&started, released] {
    started.set_value();
    released.wait();
  });
  std::atomic<bool> seeded{false};
  ui::START([&seeded] {
    GeneraInicial();
    seeded = true;
  });
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // The catalogs after the settings are filled while the form is still open.
  for (int i = 0; i < 200 && !seeded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // True here means GeneraInicial returned while the form was still blocked, since release has not
  // been set yet.
  EXPECT_TRUE(seeded);
  // Must come before the wait below, which would otherwise run out its 20 seconds on the blocked
  // form thread.
  release.set_value();
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  EXPECT_EQ(Count(*Access::KVL07430), 3);
}

// The waiting window's bar follows the catalogs: told after each one, up to
// all of them, on a new company and on one whose catalogs are all filled.
TEST_F(SeedingTest, TheProgressGrowsWithEachCatalogUpToAll) {
  const std::span<const SeedCatalog> all(DefaultCatalogs());
  // The order of the passes matters: the first fills every catalog and so returns their full
  // number, and the second finds them all filled and returns 0.
  for (const int filledExpected : {static_cast<int>(all.size()), 0}) {
    SCOPED_TRACE(filledExpected == 0 ? "filled before" : "new company");
    std::vector<std::size_t> told;
    // Starts at -1 so that a call that never ran cannot pass for the 0 expected in the second
    // pass.
    int filled = -1;
    RunToEnd([&] {
      filled = SeedEmptyCatalogs(all, [&told](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, DefaultCatalogs().size());
        // Filled in on the seeding thread and read only after RunToEnd returns, so the vector
        // needs no lock.
        told.push_back(done);
      });
    });
    EXPECT_EQ(filled, filledExpected);
    std::vector<std::size_t> expected(all.size());
    // With three catalogs this would be 1, 2, 3. The same list is expected on the second pass, so
    // a catalog that is skipped because it holds rows must still be reported.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i + 1;
    EXPECT_EQ(told, expected);
  }
}

TEST_F(SeedingTest, ARefusedRowIsSkippedAndTheNextWritten) {
  // The second row repeats the unique description of the first.
  const SeedCatalog reasons{Access::KVL00500, {KVL00500::F::KVL00501, KVL00500::F::KVL00502}, {{"1", "Venta"}, {"2", "Venta"}, {"3", "Otro"}}};
  int filled = 0;
  RunToEnd([&] { filled = SeedEmptyCatalogs(std::span<const SeedCatalog>(&reasons, 1)); });
  // The result counts catalogs, not rows: it is 1 although two of the three rows were written.
  EXPECT_EQ(filled, 1);
  // The row after the refused one keeps its own key 3; the gap at 2 is not closed.
  EXPECT_EQ(Rows(*Access::KVL00500, {"KVL00501", "KVL00502"}), (std::vector<std::string>{"1|Venta", "3|Otro"}));
}

}  // namespace
}  // namespace kvl
