// The physical count: the count table brought up to date from the stock
// records as the list opens; a count recorded in the form goes into the
// stock record in the same save, replacing the stored count or added to it
// once; the differences shown or all rows; the report's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/files/transaction.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/registry.h"
#include "whclose_fixture.h"

namespace kvl::test::count_test {
namespace {

const std::string kList = "Captura Inventario Físico";
const std::string kChange = "Modifica Existencia Física";

class CountTest : public PeriodicTest {
 protected:
  void SetUp() override {
    PeriodicTest::SetUp();
    Settings("Numérica", 0, 0);
  }
  // Cut-off date, theoretical and physical figures of a stock record.
  void StoreFigures(ULONG article, ULONG warehouse, ULONG date, const char* theoretical, const char* physical) {
    Store(Access::KVL05400, [&] {
      EXIS.KVL05401 = article;
      EXIS.KVL05402 = warehouse;
      EXIS.KVL05417 = date;
      EXIS.KVL05418 = Number::Parse(theoretical);
      EXIS.KVL05419 = Number::Parse(physical);
    });
  }
  void StoreCount(ULONG article, ULONG date, const char* theoretical, const char* physical, BYTE accumulates,
                  const char* difference, const char* description = "Guardada") {
    Store(Access::KVL05420, [&] {
      EFIS.KVL05421 = article;
      EFIS.KVL05422 = description;
      EFIS.KVL05424 = date;
      EFIS.KVL05425 = Number::Parse(theoretical);
      EFIS.KVL05426 = Number::Parse(physical);
      EFIS.KVL05427 = accumulates;
      EFIS.KVL05428 = Number::Parse(difference);
    });
  }
  // "description date theoretical physical accumulates difference" of the row, or "none".
  std::string CountOf(ULONG article) {
    FileManager& f = *Access::KVL05420;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05420::PKAREFACCION, article, "", ULONG{0}))
      s = std::string(text::Clip(EFIS.KVL05422.View())) + " " + std::to_string(EFIS.KVL05424) + " " +
          EFIS.KVL05425.ToString() + " " + EFIS.KVL05426.ToString() + " " + std::to_string(EFIS.KVL05427) + " " +
          EFIS.KVL05428.ToString();
    f.Close();
    return s;
  }
  std::string CountedIn(ULONG article, ULONG warehouse = 0) {
    FileManager& f = *Access::KVL05400;
    f.Open();
    std::string s = "none";
    if (Fetch(KVL05400::PKARTICULO_ALMACEN, article, "", warehouse)) s = EXIS.KVL05419.ToString();
    f.Close();
    return s;
  }
  void OpenList() {
    ui::START([] {
      GLOBALREQUEST = 0;
      ui::FindProcedure("BrowseKVL05420")();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  // Row n changed in the form: the physical figure typed, the flag as given.
  void Count(int row, const char* physical, bool accumulate) {
    KVL_OK(server->PickRow(kList, "?Browse:1", row));
    KVL_OK(server->Press(kList, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(kChange));
    ASSERT_TRUE(server->Settle());
    if (physical) KVL_OK(server->Type(kChange, "EFIS:KVL05426", physical));
    KVL_OK(server->SetCheck(kChange, "EFIS:KVL05427", accumulate));
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(CountTest, OpeningTheListRewritesTheRowsOfArticlesWithFigures) {
  for (ULONG a = 1; a <= 5; ++a) StoreArticle(a, "", "Refacción " + std::to_string(a));
  // 1: two warehouses summed, the latest cut-off taken.
  StoreFigures(1, 0, 200, "5", "3");
  StoreFigures(1, 1, 210, "2", "1");
  // 2: nothing counted: its old row is left as it was.
  StoreFigures(2, 0, 200, "0", "0");
  StoreCount(2, 150, "9", "9", 1, "0");
  // 3: no row yet.
  StoreFigures(3, 0, 200, "0", "2");
  // 4: its row rewritten, the accumulate flag cleared, the description kept.
  StoreFigures(4, 0, 200, "6", "6");
  StoreCount(4, 150, "1", "2", 1, "-1");
  // 5: no stock record at all.

  const physical::RefreshRun first = physical::Refresh();
  EXPECT_FALSE(first.failure);
  EXPECT_EQ(CountOf(1), "Refacción 1 210 7.000 4.000 0 3.000");
  EXPECT_EQ(CountOf(2), "Guardada 150 9.000 9.000 1 0.000");
  EXPECT_EQ(CountOf(3), "Refacción 3 200 0.000 2.000 0 -2.000");
  EXPECT_EQ(CountOf(4), "Guardada 200 6.000 6.000 0 0.000");
  EXPECT_EQ(CountOf(5), "none");
  EXPECT_EQ(first.inserted + first.updated, 3u);

  // Opened again with nothing changed: nothing written.
  const physical::RefreshRun second = physical::Refresh();
  EXPECT_EQ(second.inserted + second.updated, 0u);

  // A failed write undoes the whole refresh.
  StoreFigures(5, 0, 220, "1", "0");
  Exec("UPDATE KVL05400 SET KVL05418 = 8000 WHERE KVL05401 = 1 AND KVL05402 = 0");
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL05420 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const physical::RefreshRun failed = physical::Refresh();
  Exec("DROP TRIGGER refused");
  EXPECT_EQ(failed.failure.value_or(""), physical::kNotRefreshed);
  EXPECT_EQ(CountOf(1), "Refacción 1 210 7.000 4.000 0 3.000");
  EXPECT_EQ(CountOf(5), "none");
}

// Many articles at once, as a first opening meets them and as a later one
// meets many more: after every opening each searched field's index finds
// the rows a scan of the field finds, and agrees with the rows it indexes.
TEST_F(CountTest, EveryOpeningLeavesTheSearchedFieldsFoundAsByAScan) {
  // Articles from..to, keyed "Clave <n % 7>", with figures in warehouse 0.
  const auto articles = [this](int from, int to) {
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(from) + " UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(to) + ") ";
    Exec(n + "INSERT INTO KVL05100(KVL05101, KVL05101A, KVL05103, KVL05111, KVL05121) SELECT i, 'Clave ' || (i % 7), "
             "'Refacción ' || i, 'Producto', 'Ninguno' FROM n");
    Exec(n + "INSERT INTO KVL05400(KVL05401, KVL05401A, KVL05402, KVL05417, KVL05418, KVL05419) SELECT i, 'Clave ' || "
             "(i % 7), 0, 200, i % 5, 1 FROM n");
  };
  for (FileManager* f : {&*Access::KVL05100, &*Access::KVL05400, &*Access::KVL05420}) {  // the tables made
    f->Open();
    f->Close();
  }
  const struct {
    const char* what;
    std::function<void()> change;
    std::size_t inserted, updated, rows;
  } openings[] = {
      {"the first opening", [&] { articles(1, 300); }, 300, 0, 300},
      {"after a change of stock and many new articles",
       [&] {
         articles(301, 700);
         Exec("UPDATE KVL05400 SET KVL05419 = 4 WHERE KVL05401 <= 40");
       },
       400, 40, 700},
      {"with nothing changed", [] {}, 0, 0, 700},
  };
  const std::string file = folder + "Kavrel.db", table = Access::KVL05420.table().label;
  for (const auto& o : openings) {
    SCOPED_TRACE(o.what);
    o.change();
    const physical::RefreshRun run = physical::Refresh();
    EXPECT_FALSE(run.failure);
    EXPECT_EQ(run.inserted, o.inserted);
    EXPECT_EQ(run.updated, o.updated);
    EXPECT_EQ(ValuesOutside(file, "SELECT count(*) FROM " + table), std::to_string(o.rows));
    for (const storage::FieldId field : {KVL05420::F::KVL05421A, KVL05420::F::KVL05422}) {
      const std::string column = field.column(), index = storage::trigramTable(table, column);
      for (const char* text : {"ve 3", "ción 29", "ción 7", "n 69", "ción 1", "zzz"}) {
        SCOPED_TRACE(column + " \"" + text + "\"");
        const std::string scanned = ValuesOutside(file, "SELECT _pos FROM " + table + " WHERE " + column + " LIKE '%" + text +
                                                            "%' ORDER BY _pos");
        EXPECT_EQ(ValuesOutside(file, "SELECT rowid FROM " + index + " WHERE " + index + " MATCH '\"" + text +
                                          "\"' ORDER BY rowid"),
                  scanned);
      }
      Exec("INSERT INTO " + index + "(" + index + ", rank) VALUES('integrity-check', 1)");
    }
  }
}

// Stock the database fails to read would be counted short: the refresh
// writes nothing and says why, as it says any other failure.
TEST_F(CountTest, StockTheDatabaseCannotReadRefreshesNothing) {
  StoreArticle(1, "", "Refacción 1");
  StoreFigures(1, 0, 200, "5", "3");
  StoreCount(1, 150, "1", "1", 0, "0");
  // Another program takes the stock's table away beneath the open one, and
  // puts it back after.
  ASSERT_EQ(Access::KVL05400->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL05400\" RENAME TO \"KVL05400_away\"");
  const physical::RefreshRun failed = physical::Refresh();
  Exec("ALTER TABLE \"KVL05400_away\" RENAME TO \"KVL05400\"");
  const std::string failure = failed.failure.value_or("");
  EXPECT_EQ(failure.rfind(physical::kStockNotRead, 0), 0u) << failure;
  EXPECT_TRUE(failure.ends_with("|La lista muestra los registros como estaban . . .")) << failure;
  EXPECT_GT(failure.find('|'), std::string(physical::kStockNotRead).size()) << "the database's reason comes first";
  EXPECT_EQ(failed.inserted + failed.updated, 0u);
  EXPECT_EQ(CountOf(1), "Guardada 150 1.000 1.000 0 0.000");
}

TEST_F(CountTest, ARowRefusedAfterManyWrittenUndoesThemAll) {
  // New rows are written many at once: one refused after many written
  // undoes them all.
  for (ULONG a = 1; a <= 150; ++a) {
    StoreArticle(a, "", "Refacción " + std::to_string(a));
    StoreFigures(a, 0, 200, "1", "0");
  }
  StoreCount(151, 150, "0", "0", 0, "0");  // an article without figures: left as it is
  Exec("CREATE TRIGGER refused BEFORE INSERT ON KVL05420 WHEN NEW.KVL05421 = 140 BEGIN SELECT RAISE(ABORT, 'forzado'); "
       "END");
  const physical::RefreshRun failed = physical::Refresh();
  Exec("DROP TRIGGER refused");
  EXPECT_EQ(failed.failure.value_or(""), physical::kNotRefreshed);
  EXPECT_EQ(failed.inserted, 0u);
  EXPECT_EQ(CountOf(1), "none");
  EXPECT_EQ(CountOf(139), "none");
  const physical::RefreshRun run = physical::Refresh();
  EXPECT_FALSE(run.failure);
  EXPECT_EQ(run.inserted, 150u);
  EXPECT_EQ(CountOf(150), "Refacción 150 200 1.000 0.000 0 1.000");
}

TEST_F(CountTest, ACountReplacesTheStoredOneOrIsAddedOnce) {
  StoreArticle(1, "", "Aceite");
  StoreFigures(1, 0, 200, "12", "0");
  OpenList();
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 1);

  // A changed theoretical figure moves the difference too.
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "EFIS:KVL05425", "10"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(CountOf(1), "Aceite 200 10.000 0.000 0 10.000");

  Count(1, "7", false);
  EXPECT_EQ(CountedIn(1), "7.000");
  EXPECT_EQ(CountOf(1), "Aceite 200 10.000 7.000 0 3.000");

  // 5 more, added: the row then shows the stock record's 12.
  Count(1, "5", true);
  EXPECT_EQ(CountedIn(1), "12.000");
  EXPECT_EQ(CountOf(1), "Aceite 200 10.000 12.000 0 -2.000");

  // Saved once more as it stands: the flag is spent, nothing is added.
  Count(1, nullptr, false);
  EXPECT_EQ(CountedIn(1), "12.000");
  EXPECT_FALSE(server->IsOpen(kChange));
  KVL_OK(server->Press(kList, "&Cierra"));
}

TEST_F(CountTest, AFailedStockWriteLeavesTheRowAndTheRecordAsTheyWere) {
  StoreArticle(1, "", "Aceite");
  StoreFigures(1, 0, 200, "12", "3");
  OpenList();
  const std::string row = CountOf(1);
  Exec("CREATE TRIGGER refused BEFORE UPDATE ON KVL05400 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Count(1, "7", false);
  EXPECT_EQ(Box().text, "No se pudo actualizar tabla de Existencias ...");
  Exec("DROP TRIGGER refused");
  EXPECT_EQ(CountedIn(1), "3.000");
  EXPECT_EQ(CountOf(1), row);
  // The form stays on what was typed; left, nothing of it is kept.
  ASSERT_TRUE(server->IsOpen(kChange));
  KVL_OK(server->Press(kChange, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(CountOf(1), row);
  KVL_OK(server->Press(kList, "&Cierra"));
}

TEST_F(CountTest, ANewRowForAnArticleWithoutStockRecordMakesIt) {
  StoreArticle(1, "", "Aceite");
  OpenList();
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 0);
  KVL_OK(server->Press(kList, "&Agrega"));
  const std::string adding = "Agrega Existencia Física";
  ASSERT_TRUE(server->WaitWindow(adding));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(adding, "EFIS:KVL05427")->disabled);
  KVL_OK(server->Type(adding, "EFIS:KVL05421", "1"));
  KVL_OK(server->Type(adding, "EFIS:KVL05426", "4"));
  KVL_OK(server->Press(adding, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(adding));
  EXPECT_EQ(CountedIn(1), "4.000");
  EXPECT_EQ(CountOf(1).substr(0, 7), "Aceite ");
  // Deleting the row leaves the stock record.
  KVL_OK(server->PickRow(kList, "?Browse:1", 1));
  KVL_OK(server->Press(kList, "&Elimina"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(CountOf(1), "none");
  EXPECT_EQ(CountedIn(1), "4.000");
  KVL_OK(server->Press(kList, "&Cierra"));
}

TEST_F(CountTest, TheDifferencesButtonAndTheReportTitle) {
  for (ULONG a = 1; a <= 3; ++a) StoreArticle(a, "", "Refacción " + std::to_string(a));
  StoreFigures(1, 0, 200, "5", "5");
  StoreFigures(2, 0, 200, "5", "3");
  StoreFigures(3, 0, 200, "0", "1");
  OpenList();
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 3);
  KVL_OK(server->Press(kList, "&Diferencias"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 2);
  EXPECT_EQ(server->Text(kList, "&Todos").text, "&Todos");
  // The report prints what the list shows, under a title that says so.
  const std::vector<std::string> differences = PrintReport(kList);
  EXPECT_TRUE(Has(differences, "Reporte de Inventario Físico vs Teórico en orden numérico, sólo diferencias"));
  EXPECT_TRUE(Has(differences, "Refacción 2"));
  EXPECT_FALSE(Has(differences, "Refacción 1"));
  KVL_OK(server->Press(kList, "&Todos"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 3);
  KVL_OK(server->PickTab(kList, "&2) Por Descripción"));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> all = PrintReport(kList);
  EXPECT_TRUE(Has(all, "Reporte de Inventario Físico vs Teórico en orden alfabético"));
  EXPECT_TRUE(Has(all, "Refacción 1"));
  KVL_OK(server->Press(kList, "&Cierra"));

  EXPECT_EQ(physical::ReportTitle(false, false), "Reporte de Inventario Físico vs Teórico en orden numérico");
  EXPECT_EQ(physical::ReportTitle(true, true),
            "Reporte de Inventario Físico vs Teórico en orden alfabético, sólo diferencias");
}

}  // namespace
}  // namespace kvl::test
