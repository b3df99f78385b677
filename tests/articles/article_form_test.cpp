// The article form driven headless as the article list opens it: classifier
// lines kept with the article's own save, required types, a value of another
// type refused, the drop-date rule, the stock summary and the levels of
// warehouse 0, a save that fails half way, two stations adding at once and
// the photo dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "../parties/parties_fixture.h"
#include "articles_fixture.h"
#include <sqlite3.h>

#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl::test::article_form_test {
namespace {

const std::string kAdd = "Agrega Refacción", kChange = "Modifica Refacción";
const std::string kAddLine = "Agrega Clasificador";
const std::string kLines = "?Clasificadores";

std::string Typed(LONG date) { return date == 0 ? std::string() : Format(date, Picture::Of("@d06b")); }

// The database refuses an insert into the table once it holds `held` rows,
// for the object's life (a trigger of the table's own database file).
class RefusedInsert {
 public:
  RefusedInsert(const AccessRef& table, int held) : table_(table) {
    const std::string label(table.table().label);
    Exec("CREATE TRIGGER kvl_refused BEFORE INSERT ON \"" + label + "\" WHEN (SELECT COUNT(*) FROM \"" + label +
         "\") >= " + std::to_string(held) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  ~RefusedInsert() { Exec("DROP TRIGGER IF EXISTS kvl_refused"); }

 private:
  void Exec(const std::string& sql) {
    FileManager& f = *table_;
    f.Open();
    auto* d = storage::TableAccess::database(f.File());
    sqlite3* db = storage::internal::session().route(d).conn->db;
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    f.Close();
  }
  AccessRef table_;
};

class ArticleFormTest : public ArticlesTest {
 protected:
  void SetUp() override {
    ArticlesTest::SetUp();
    Store(Access::KVL00900, [] {
      UDEM.KVL00901 = 1;
      UDEM.KVL00902 = "Pieza";
    });
  }
  // A classifier line added through its form.
  void AddLine(const std::string& title, const std::string& type, const std::string& value) {
    KVL_OK(server->Press(title, "?AgregaClasificador"));
    ASSERT_TRUE(server->WaitWindow(kAddLine));
    KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", type));
    KVL_OK(server->Type(kAddLine, "Clasificador:", value));
    KVL_OK(server->Press(kAddLine, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  bool ArticleStored(ULONG number, const std::string& key = "") {
    FileManager& f = *Access::KVL05100;
    f.Open();
    f.ClearBuffer();
    ART.KVL05101 = number;
    ART.KVL05101A = key;
    const bool found = f.TryFetch(KVL05100::PKID_ARTICULO) == Level::Benign;
    f.Close();
    return found;
  }
  // The stored stock record of warehouse w of the article: min, max, reorder.
  std::string Levels(ULONG number, ULONG w) {
    FileManager& f = *Access::KVL05400;
    f.Open();
    f.ClearBuffer();
    EXIS.KVL05401 = number;
    EXIS.KVL05402 = w;
    const bool found = f.TryFetch(KVL05400::PKARTICULO_ALMACEN) == Level::Benign;
    f.Close();
    return found ? EXIS.KVL05403.ToString() + " " + EXIS.KVL05404.ToString() + " " + EXIS.KVL05421.ToString()
                 : "<none>";
  }
  // Lines stored for an article: "type:value", in type order.
  std::vector<std::string> StoredLines(ULONG number) {
    std::vector<std::string> lines;
    FileManager& f = *Access::KVL05140;
    f.Open();
    f.ClearBuffer();
    ACLA.KVL05141 = number;
    if (f.SetAt(KVL05140::PKCLASIFICADOR) == Level::Benign)
      while (f.TryNext() == Level::Benign && ACLA.KVL05141 == number)
        lines.push_back(std::to_string(ACLA.KVL05142) + ":" + std::to_string(ACLA.KVL05143));
    f.Close();
    return lines;
  }
};

// A required type without a line stops the save (the lowest such type is
// named); the lines typed stay in the form until the article is saved, and
// then are stored with it, its stock record of warehouse 0 and the counter.
TEST_F(ArticleFormTest, RequiredClassifiersAndLinesSavedWithTheArticle) {
  Settings("Numérica", 1, 41);
  StoreType(1, "Zona", 1);
  StoreType(2, "Marca", 1);
  StoreType(3, "Color");
  StoreValue(1, 1, "Norte");
  StoreValue(2, 1, "Acme");
  OpenForm(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "ART:KVL05101"), "42") << "the proposed number";
  EXPECT_TRUE(server->State(kAdd, "ART:KVL05101A")->hidden);
  EXPECT_EQ(Shown(kAdd, "ART:KVL05112"), Typed(Today()));

  KVL_OK(server->PickTab(kAdd, "&2) Existencias y Clasificadores"));
  KVL_OK(server->Press(kAdd, "?AgregaClasificador"));
  const ui::ShownMessage early = Box();
  EXPECT_EQ(early.text, "Teclee identificador y descripción de la refacción . . . ");
  EXPECT_EQ(early.caption, "A V I S O");
  EXPECT_FALSE(server->IsOpen(kAddLine));

  KVL_OK(server->PickTab(kAdd, "&1) Datos Generales"));
  KVL_OK(server->Type(kAdd, "Descripción:", "Filtro de aceite"));
  KVL_OK(server->Type(kAdd, "Unidad de Medida:", "1"));
  EXPECT_EQ(Shown(kAdd, "UDEM:KVL00902"), "Pieza");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage first = Box();
  EXPECT_EQ(first.text, "Falta por definir ZONA. . . ");
  EXPECT_EQ(first.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, kLines));

  AddLine(kAdd, "1", "1");
  ASSERT_EQ(server->RowCount(kAdd, kLines), 1);
  EXPECT_EQ(text::Clip(text::TrimLeft(server->Cell(kAdd, kLines, 1, 4).text)), "Zona");
  EXPECT_EQ(text::Clip(text::TrimLeft(server->Cell(kAdd, kLines, 1, 6).text)), "Norte");
  EXPECT_EQ(Count(Access::KVL05140), 0) << "the line waits for the article's save";

  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Box().text, "Falta por definir MARCA. . . ");
  EXPECT_FALSE(ArticleStored(42));
  AddLine(kAdd, "2", "1");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_TRUE(ArticleStored(42));
  EXPECT_EQ(ART.KVL05111.Clip(), "Producto");
  EXPECT_EQ(ART.KVL05121.Clip(), "Ninguno");
  EXPECT_EQ(ART.KVL05106, 1u);
  EXPECT_EQ(StoredLines(42), (std::vector<std::string>{"1:1", "2:1"}));
  EXPECT_EQ(Levels(42, 0), "0.000 0.000 0.000") << "the new article gets its record of warehouse 0";
  EXPECT_EQ(LastNumber(), 42u);
}

// A new article cancelled after lines were added leaves nothing; a line
// deleted from a stored article goes only when the article is saved.
TEST_F(ArticleFormTest, CancellingLeavesNoClassifierRows) {
  Settings("Numérica", 1, 41);
  StoreType(1, "Zona");
  StoreValue(1, 1, "Norte");
  StoreValue(1, 2, "Sur");
  OpenForm(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Descripción:", "Balata"));
  KVL_OK(server->PickTab(kAdd, "&2) Existencias y Clasificadores"));
  AddLine(kAdd, "1", "2");
  ASSERT_EQ(server->RowCount(kAdd, kLines), 1);
  KVL_OK(server->Press(kAdd, "&Cancela"));
  if (server->WaitDialog()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL05140), 0);
  EXPECT_EQ(Count(Access::KVL05100), 0);
  EXPECT_EQ(Count(Access::KVL05400), 0);
  EXPECT_EQ(LastNumber(), 41u);

  // A stored article: its line deleted in the form, then the form cancelled.
  StoreArticle(7, "", "Banda");
  Store(Access::KVL05140, [] {
    ACLA.KVL05141 = 7;
    ACLA.KVL05142 = 1;
    ACLA.KVL05143 = 1;
  });
  OpenForm(Request::Change, 7);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&2) Existencias y Clasificadores"));
  ASSERT_EQ(server->RowCount(kChange, kLines), 1);
  KVL_OK(server->PickRow(kChange, kLines, 1));
  KVL_OK(server->Press(kChange, "?EliminaClasificador"));
  EXPECT_EQ(Box("Yes").caption, "CONFIRMACION");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kChange, kLines), 0);
  EXPECT_EQ(StoredLines(7), std::vector<std::string>{"1:1"});
  KVL_OK(server->Press(kChange, "&Cancela"));
  if (server->WaitDialog()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(StoredLines(7), std::vector<std::string>{"1:1"});
}

// A value picked under another type than the line's is refused and the line
// keeps its type; a line without a type takes the picked value's.
TEST_F(ArticleFormTest, AValueOfAnotherTypeIsRefused) {
  Settings("Numérica", 1, 0);
  StoreType(1, "Zona");
  StoreType(2, "Marca");
  StoreValue(1, 1, "Norte");
  StoreValue(2, 2, "Acme");
  PickerDouble values("BrowseKVL05200", Access::KVL05210, KVL05210::PKMCLASIFICADOR);
  OpenForm(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Descripción:", "Banda"));
  KVL_OK(server->PickTab(kAdd, "&2) Existencias y Clasificadores"));
  KVL_OK(server->Press(kAdd, "?AgregaClasificador"));
  ASSERT_TRUE(server->WaitWindow(kAddLine));
  EXPECT_EQ(Shown(kAddLine, "MOD:DESCRIPCION"), "Banda");
  KVL_OK(server->Type(kAddLine, "Tipo de Clasificador:", "1"));
  EXPECT_EQ(Shown(kAddLine, "ATCLA:KVL05202"), "Zona");
  values.Choose([] {
    AMCLA.KVL05211 = 2;
    AMCLA.KVL05212 = 2;
  });
  KVL_OK(server->Type(kAddLine, "Clasificador:", "9"));
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "A V I S O");
  EXPECT_EQ(refused.text, "El clasificador seleccionado es de otro tipo de clasificador . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAddLine, "Tipo de Clasificador:"), "1") << "the line keeps its type";
  EXPECT_TRUE(server->HasFocus(kAddLine, "Clasificador:"));
  values.Choose([] {
    AMCLA.KVL05211 = 1;
    AMCLA.KVL05212 = 1;
  });
  KVL_OK(server->Press(kAddLine, "?BuscaClasificador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAddLine, "Clasificador:"), "1");
  EXPECT_EQ(Shown(kAddLine, "AMCLA:KVL05213"), "Norte");
  KVL_OK(server->Press(kAddLine, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kAdd));

  // No type yet: the value picked brings its type.
  values.Choose([] {
    AMCLA.KVL05211 = 2;
    AMCLA.KVL05212 = 2;
  });
  KVL_OK(server->Press(kAdd, "?AgregaClasificador"));
  ASSERT_TRUE(server->WaitWindow(kAddLine));
  KVL_OK(server->Press(kAddLine, "?BuscaClasificador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAddLine, "Tipo de Clasificador:"), "2");
  KVL_OK(server->Press(kAddLine, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kAdd, kLines), 2);
  KVL_OK(server->PickTab(kAdd, "&1) Datos Generales"));
  KVL_OK(server->Type(kAdd, "ART:KVL05101", "5"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(StoredLines(5), (std::vector<std::string>{"1:1", "2:2"}));
}

// The drop date: not before the latest of the registration and the dates of
// the work orders that used the part; none while a maintenance task lists it.
TEST_F(ArticleFormTest, DropDateRule) {
  Settings("Numérica", 0, 0);
  const LONG registered = Date(1, 10, 2020), lastOrder = Date(3, 5, 2021);
  StoreArticle(7, "", "Filtro", [&] { ART.KVL05112 = registered; });
  Store(Access::KVL00500, [] {
    MOT.KVL00501 = 2;
    MOT.KVL00502 = "Obsoleto";
  });
  int order = 0;
  for (LONG date : {Date(6, 1, 2020), lastOrder}) {
    ++order;
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = static_cast<ULONG>(order);
      EMAN.KVL09802 = static_cast<ULONG>(date);
    });
    Store(Access::KVL09900, [&] {
      RMAN.KVL09901 = static_cast<ULONG>(order);
      RMAN.KVL09903 = 7;
    });
  }
  // A later order of another part does not count.
  Store(Access::KVL09800, [] {
    EMAN.KVL09801 = 9;
    EMAN.KVL09802 = static_cast<ULONG>(Date(1, 1, 2023));
  });
  Store(Access::KVL09900, [] {
    RMAN.KVL09901 = 9;
    RMAN.KVL09903 = 8;
  });
  OpenForm(Request::Change, 7);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->disabled);
  EXPECT_TRUE(server->State(kChange, "ART:KVL05101")->disabled) << "a stored key is not changed";

  KVL_OK(server->Type(kChange, "Fecha de Baja:", Typed(lastOrder - 1)));
  const ui::ShownMessage early = Box();
  EXPECT_EQ(early.text, "La fecha de baja debe ser mayor a " + Typed(lastOrder) + " ...");
  EXPECT_EQ(early.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "Fecha de Baja:"), "") << "the refused date is cleared";
  EXPECT_TRUE(server->HasFocus(kChange, "Fecha de Baja:"));
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->disabled);

  KVL_OK(server->Type(kChange, "Fecha de Baja:", Typed(lastOrder)));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "the latest order's day itself is accepted";
  EXPECT_FALSE(server->State(kChange, "Motivo de Baja:")->disabled);
  EXPECT_TRUE(server->State(kChange, "Motivo de Baja:")->required);
  EXPECT_TRUE(server->HasFocus(kChange, "Motivo de Baja:"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange)) << "a dropped article needs its reason";
  KVL_OK(server->Type(kChange, "Motivo de Baja:", "2"));
  EXPECT_EQ(Shown(kChange, "MOT:KVL00502"), "Obsoleto");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(ArticleStored(7));
  EXPECT_EQ(ART.KVL05114, lastOrder);
  EXPECT_EQ(ART.KVL05115, 2u);

  // A part a maintenance task lists cannot be dropped.
  Store(Access::KVL09130, [] {
    TREF.KVL09131 = 1;
    TREF.KVL09132 = 7;
  });
  OpenForm(Request::Change, 7);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_TRUE(server->State(kChange, "Fecha de Baja:")->disabled);
  EXPECT_TRUE(server->State(kChange, "?CalendarioBaja")->disabled);
  KVL_OK(server->Press(kChange, "&Cancela"));
  ASSERT_TRUE(Finished());
}

// The summary adds every warehouse; the levels are warehouse 0's and are
// checked as typed; the save writes them to warehouse 0 only.
TEST_F(ArticleFormTest, StockSummaryAndLevelsOfWarehouseZero) {
  Settings("Numérica", 0, 0);
  StoreArticle(5, "", "Aceite");
  struct Stock {
    ULONG warehouse;
    const char *initial, *entered, *issued, *vInitial, *vEntered, *vIssued, *minimum, *maximum, *reorder;
  };
  for (const Stock& s : {Stock{0, "10", "5", "3", "100", "50", "30", "2", "10", "4"},
                         Stock{1, "1.5", "0", "0.5", "20", "0", "5", "50", "60", "55"}})
    Store(Access::KVL05400, [&] {
      EXIS.KVL05401 = 5;
      EXIS.KVL05402 = s.warehouse;
      EXIS.KVL05411 = Decimal<11, 3>(s.initial);
      EXIS.KVL05412 = Decimal<11, 3>(s.entered);
      EXIS.KVL05413 = Decimal<11, 3>(s.issued);
      EXIS.KVL05414 = Decimal<11, 2>(s.vInitial);
      EXIS.KVL05415 = Decimal<11, 2>(s.vEntered);
      EXIS.KVL05416 = Decimal<11, 2>(s.vIssued);
      EXIS.KVL05403 = Decimal<11, 3>(s.minimum);
      EXIS.KVL05404 = Decimal<11, 3>(s.maximum);
      EXIS.KVL05421 = Decimal<11, 3>(s.reorder);
    });
  OpenForm(Request::Change, 5);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&2) Existencias y Clasificadores"));
  EXPECT_EQ(Shown(kChange, "LOC:KVL05411"), "11.500");
  EXPECT_EQ(Shown(kChange, "LOC:UNIDADES"), "13.000");
  EXPECT_EQ(Shown(kChange, "LOC:VALORES"), "135.00");
  EXPECT_EQ(Shown(kChange, "LOC:COSTO"), "10.38");
  EXPECT_EQ(Shown(kChange, "LOC:MINIMO"), "2.000");
  EXPECT_EQ(Shown(kChange, "LOC:MAXIMO"), "10.000");
  EXPECT_EQ(Shown(kChange, "LOC:REORDEN"), "4.000");

  KVL_OK(server->Type(kChange, "Existencia Máxima:", "1"));
  EXPECT_EQ(Box().text, "La Existencia Máxima debe ser mayor a la Existencia Mínima ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kChange, "Existencia Máxima:"));
  KVL_OK(server->Type(kChange, "Existencia Máxima:", "8"));
  KVL_OK(server->Type(kChange, "Punto de Reorden:", "9"));
  EXPECT_EQ(Box().text, "El punto de reorden debe estar entre      2.000 y      8.000 ...");
  KVL_OK(server->Type(kChange, "Punto de Reorden:", "8"));
  KVL_OK(server->Type(kChange, "Existencia Mínima:", "3"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Levels(5, 0), "3.000 8.000 8.000");
  EXPECT_EQ(Levels(5, 1), "50.000 60.000 55.000");
}

// A write refused half way (the stock record, or the second classifier line)
// undoes the whole save: no article, line, stock record or raised counter;
// the form stays open.
TEST_F(ArticleFormTest, AFailedSaveLeavesNothingOfIt) {
  Settings("Numérica", 1, 41);
  StoreType(1, "Zona");
  StoreType(2, "Marca");
  StoreValue(1, 1, "Norte");
  StoreValue(2, 1, "Acme");
  struct Case {
    const char* name;
    AccessRef table;
    int held;         // rows the table holds when it refuses
    const char* box;  // the box's text; null: the file layer's
  };
  const Case cases[] = {{"the stock record", Access::KVL05400, 0, "No se pudo actualizar tabla de existencias ..."},
                        {"the second line", Access::KVL05140, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefusedInsert refused(c.table, c.held);
    OpenForm(Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    KVL_OK(server->Type(kAdd, "Descripción:", "Filtro de aire"));
    KVL_OK(server->PickTab(kAdd, "&2) Existencias y Clasificadores"));
    AddLine(kAdd, "1", "1");
    AddLine(kAdd, "2", "1");
    KVL_OK(server->Type(kAdd, "Existencia Mínima:", "1"));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    const ui::ShownMessage box = Box();
    if (c.box) { EXPECT_EQ(box.text, c.box); }
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kAdd));
    EXPECT_EQ(Count(Access::KVL05100), 0);
    EXPECT_EQ(Count(Access::KVL05140), 0);
    EXPECT_EQ(Count(Access::KVL05400), 0);
    EXPECT_EQ(LastNumber(), 41u);
    KVL_OK(server->Press(kAdd, "&Cancela"));
    if (server->WaitDialog()) KVL_OK(server->Answer("Yes"));
    ASSERT_TRUE(Finished());
  }
}

// Two stations propose the same number at once: the second to save takes
// the next free one, and the counter only rises.
TEST_F(ArticleFormTest, TwoStationsAddingAtOnceGetDifferentNumbers) {
  Settings("Numérica", 1, 41);
  // The first station's form, then the second's (the newer one is the one
  // the server reaches by title while both are open).
  std::atomic<int> responses[2] = {-1, -1};
  auto station = [](std::atomic<int>& r) {
    ui::START([&r] {
      FileManager& articles = *Access::KVL05100;
      articles.Open();
      articles.ClearBuffer();
      r = CallWithRequest(Request::Insert, UpdateKVL05100);
      articles.Close();
    });
  };
  station(responses[0]);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "ART:KVL05101"), "42");
  station(responses[1]);
  for (int i = 0; i < 500 && server->Titles().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->Titles(), (std::vector<std::string>{kAdd, kAdd}));
  EXPECT_EQ(Shown(kAdd, "ART:KVL05101"), "42") << "both are proposed the same number";
  KVL_OK(server->Type(kAdd, "Descripción:", "Segunda"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  for (int i = 0; i < 1000 && responses[1] < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(responses[1], Response::Completed);
  EXPECT_EQ(LastNumber(), 42u);
  // Meanwhile someone stored 43 by hand without raising the counter.
  StoreArticle(43, "", "A mano");
  KVL_OK(server->Type(kAdd, "Descripción:", "Primera"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  for (int i = 0; i < 1000 && responses[0] < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(responses[0], Response::Completed);
  ASSERT_TRUE(ArticleStored(42));
  EXPECT_EQ(ART.KVL05103.Clip(), "Segunda");
  ASSERT_TRUE(ArticleStored(44));
  EXPECT_EQ(ART.KVL05103.Clip(), "Primera");
  EXPECT_EQ(LastNumber(), 44u);
}

// A cancelled photo dialog keeps the stored path; a chosen file replaces it.
TEST_F(ArticleFormTest, CancellingThePhotoDialogKeepsThePath) {
  Settings("Alfanumérica", 0, 0);
  StoreArticle(0, "BAL-01", "Balata", [] { ART.KVL05105 = "fotos/balata.jpg"; });
  OpenForm(Request::Change, 0, "BAL-01");
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_TRUE(server->State(kChange, "ART:KVL05101")->hidden) << "alphanumeric keys";
  KVL_OK(server->PickTab(kChange, "&3) Observaciones y Fotografía"));
  KVL_OK(server->Press(kChange, "?BuscaFoto"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerFile(std::nullopt));
  EXPECT_EQ(Shown(kChange, "ART:KVL05105"), "fotos/balata.jpg");
  KVL_OK(server->Press(kChange, "?BuscaFoto"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerFile("fotos/nueva.jpg"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  ASSERT_TRUE(ArticleStored(0, "BAL-01"));
  EXPECT_EQ(ART.KVL05105.Clip(), "fotos/nueva.jpg");
}

// Deleting an article takes its classifier lines and stock records with it;
// one a work order used is kept.
TEST_F(ArticleFormTest, DeletingTakesLinesAndStockUnlessAWorkOrderUsedIt) {
  Settings("Numérica", 0, 0);
  for (ULONG a : {1u, 2u}) {
    StoreArticle(a, "", "Articulo " + std::to_string(a));
    Store(Access::KVL05140, [a] {
      ACLA.KVL05141 = a;
      ACLA.KVL05142 = 1;
      ACLA.KVL05143 = 1;
    });
    Store(Access::KVL05400, [a] { EXIS.KVL05401 = a; });
  }
  Store(Access::KVL09900, [] {
    RMAN.KVL09901 = 1;
    RMAN.KVL09903 = 2;
  });
  struct Case {
    ULONG article;
    bool deleted;
  };
  for (const Case& c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.article);
    OpenForm(Request::Delete, c.article);
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");  // the file layer's question
    if (!c.deleted) Box();                            // the referential refusal
    ASSERT_TRUE(Finished());
    EXPECT_EQ(ArticleStored(c.article), !c.deleted);
    EXPECT_EQ(StoredLines(c.article).empty(), c.deleted);
    EXPECT_EQ(Levels(c.article, 0) == "<none>", c.deleted);
  }
}

// An exempt article keeps its VAT type; with alphanumeric supplier keys the
// supplier's key is shown and its button fills it.
TEST_F(ArticleFormTest, ExemptVatAndTheSupplierKeyInUse) {
  Settings("Numérica", 0, 0);
  Store(Access::KVL06000, [] { CPRO.KVL06001 = "Alfanumérica"; });
  Store(Access::KVL00400, [] {
    PRO.KVL00401A = "PRV01";
    PRO.KVL00402 = "Refaccionaria del Norte";
  });
  StoreArticle(3, "", "Aceite", [] { ART.KVL05117 = 1; });
  StoreArticle(4, "", "Grasa");
  PickerDouble suppliers("BrowseKVL00400", Access::KVL00400, KVL00400::PKID_PROVEEDOR);
  struct Case {
    ULONG article;
    bool exempt;
  };
  for (const Case& c : {Case{3, true}, Case{4, false}}) {
    SCOPED_TRACE(c.article);
    OpenForm(Request::Change, c.article);
    ASSERT_TRUE(server->WaitWindow(kChange));
    EXPECT_EQ(server->State(kChange, "Tipo de I.V.A.:")->disabled, c.exempt);
    EXPECT_EQ(server->State(kChange, "?BuscaIVA")->disabled, c.exempt);
    EXPECT_TRUE(server->State(kChange, "ART:KVL05120")->hidden);
    EXPECT_FALSE(server->State(kChange, "ART:KVL05120A")->hidden);
    suppliers.Choose([] { PRO.KVL00401A = "PRV01"; });
    KVL_OK(server->Press(kChange, "?BuscaProveedorAlfa"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kChange, "ART:KVL05120A"), "PRV01");
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Finished());
    ASSERT_TRUE(ArticleStored(c.article));
    EXPECT_EQ(ART.KVL05120A.Clip(), "PRV01");
    EXPECT_EQ(ART.KVL05120, 0u);
  }
}

}  // namespace
}  // namespace kvl::test
