// The parts ledger: which part lines its filters keep (dates, orders,
// articles by number and by key, posting state, quantity 0), both orders'
// groups and captions, the heading lines and the page's sums.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "maintenance/receptions/parts_ledger.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tables/warehouse_movements.h"
#include "tests/receptions/receptions_fixture.h"
#include "tests/report/report_fixture.h"
#include "tests/woreports/woreports_fixture.h"

namespace kvl::test::parts_ledger_test {
namespace {

using receptions::LedgerSelection;
using receptions::PartsLedger;

// Fills an in-memory ledger from stored orders and part lines, then checks its rows, its headings,
// the printed page and the dialog that asks for the ranges. World stores a small set of lines, All
// selects every date in it, receptions::Fill turns a selection into the rows of a PartsLedger, and
// Lines shortens those to text. The tables opened in SetUp stay open through the test body, so the
// tests call Fill without opening anything themselves.
class PartsLedgerTest : public ReceptionsTest {
 protected:
  void SetUp() override {
    ReceptionsTest::SetUp();
    // A failed open ends SetUp at once, and GoogleTest then skips the test body but still runs
    // TearDown.
    for (AccessRef t : {Access::KVL09800, Access::KVL09900, Access::KVL05100, Access::KVL03210, Access::KVL03310})
      ASSERT_EQ(t->TryOpen(), Level::Benign);
  }
  void TearDown() override {
    // The same five tables as in SetUp; a table added to one list belongs in the other. They are
    // closed before the base takes down its own set-up.
    for (AccessRef t : {Access::KVL09800, Access::KVL09900, Access::KVL05100, Access::KVL03210, Access::KVL03310})
      t->Close();
    ReceptionsTest::TearDown();
  }
  // A numbered article passes its number and an empty key, a keyed one passes 0 and its key. The
  // two amounts are the same on every line, so the expected page totals can be worked out from the
  // number of lines. A posted value other than 0 makes the line count as posted.
  void Line(ULONG order, ULONG article, const char* key, const char* quantity, ULONG posted = 0) {
    Store(Access::KVL09900, [&] {
      RMAN.KVL09901 = order;
      RMAN.KVL09903 = article;
      RMAN.KVL09903A = key;
      RMAN.KVL09904 = Number::Parse(quantity);
      RMAN.KVL09905 = Number::Parse("10.00");
      RMAN.KVL09906 = Number::Parse("20.00");
      RMAN.KVL09907 = posted;
    });
  }
  // Order 1 (unit 1, 80000), order 2 (trailer 1, 80002, delivered 80004),
  // order 3 (unit 1, 80010): lines of articles 7 and 8, a keyed article
  // "ZX" and a quantity 0.
  void World() {
    StoreUnit(1, "T-01");
    StoreTrailer(1, "R-01");
    StoreArticle(7, "", "Filtro");
    StoreArticle(8, "", "Balata");
    StoreOrder({.number = 1, .operation = 80000});
    StoreOrder({.number = 2, .operation = 80002, .delivery = 80004, .kind = "Remolque"});
    StoreOrder({.number = 3, .operation = 80010});
    // Article 8 is stored before 7 on purpose: the ledger by date keeps the two in this order, and
    // the ledger by article swaps them.
    Line(1, 8, "", "1.000");
    Line(1, 7, "", "2.500", 4);
    Line(2, 7, "", "1.000");
    Line(2, 0, "ZX", "3.000", 4);
    Line(3, 7, "", "1.000");
    // Never expected in a result, since its quantity is 0; even the selection of articles from 8
    // on returns only order 1's line.
    Line(3, 8, "", "0.000");
  }
  static LedgerSelection All() {
    LedgerSelection s;
    s.dateFrom = 80000;
    // The final date has to be set, because a selection with 0 there keeps no lines at all.
    s.dateTo = 80010;
    return s;
  }
  // "order:article|group key" per queued line.
  static std::vector<std::string> Lines(const PartsLedger& data) {
    std::vector<std::string> out;
    for (const receptions::LedgerRow& r : data.QIMPRIME.Rows())
      out.push_back(std::to_string(r.QORDEN) + ":" + (r.QNClave ? std::to_string(r.QNClave) : r.QAClave) + "|" +
                    r.QAPARAMETRO);
    return out;
  }
};

// Date limits are compared with the operation date, while the group key is the delivery date: up
// to 80002 still keeps order 2, grouped under 80004. A keyed line has article number 0, so "ZX"
// passes an upper limit of 7 but not a lower limit of 8.
TEST_F(PartsLedgerTest, TheFiltersKeepTheirLines) {
  World();
  struct Case {
    const char* what;
    std::function<void(LedgerSelection&)> set;
    std::vector<std::string> lines;
  };
  // By date: the delivery date where there is one (order 2 on 80004).
  const std::vector<Case> cases = {
      {"everything", [](LedgerSelection&) {}, {"1:8|80000", "1:7|80000", "2:7|80004", "2:ZX|80004", "3:7|80010"}},
      {"final date 0", [](LedgerSelection& s) { s.dateTo = 0; }, {}},
      {"dates up to 80002", [](LedgerSelection& s) { s.dateTo = 80002; },
       {"1:8|80000", "1:7|80000", "2:7|80004", "2:ZX|80004"}},
      {"orders 2 on", [](LedgerSelection& s) { s.orderFrom = 2; }, {"2:7|80004", "2:ZX|80004", "3:7|80010"}},
      {"orders up to 1", [](LedgerSelection& s) { s.orderTo = 1; }, {"1:8|80000", "1:7|80000"}},
      {"order past every order", [](LedgerSelection& s) { s.orderFrom = 9; }, {}},
      {"articles 8 on", [](LedgerSelection& s) { s.articleFrom = 8; }, {"1:8|80000"}},
      {"articles up to 7", [](LedgerSelection& s) { s.articleTo = 7; },
       {"1:7|80000", "2:7|80004", "2:ZX|80004", "3:7|80010"}},
      {"keys from ZA", [](LedgerSelection& s) { s.numericArticles = false, s.keyFrom = "ZA"; }, {"2:ZX|80004"}},
      {"posted", [](LedgerSelection& s) { s.status = "Afectadas"; }, {"1:7|80000", "2:ZX|80004"}},
      {"pending", [](LedgerSelection& s) { s.status = "Pendientes"; }, {"1:8|80000", "2:7|80004", "3:7|80010"}},
      // By article: numbered ones by number, keyed ones (number 0) first.
      {"by article", [](LedgerSelection& s) { s.order = "Refacción"; },
       {"2:ZX|ZX", "1:7|7", "2:7|7", "3:7|7", "1:8|8"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh selection and an empty ledger, so one case's filter cannot
    // leak into the next.
    LedgerSelection s = All();
    c.set(s);
    PartsLedger data;
    receptions::Fill(s, data);
    EXPECT_EQ(Lines(data), c.lines) << c.what;
  }
}

// Orders past the hundreds read in turns: every line of each one, once, in
// the order's place within its group, with its unit's number.
TEST_F(PartsLedgerTest, ManyOrdersKeepEveryLineOnceInOrder) {
  StoreUnit(1, "T-01");
  StoreArticle(7, "", "Filtro");
  constexpr ULONG kOrders = 1201;
  std::vector<ULONG> keyed, numbered;
  // One transaction holds all the inserts, and it must be committed before Fill reads them.
  Transaction stored({&*Access::KVL09800, &*Access::KVL09900});
  ASSERT_TRUE(stored.Begun());
  for (ULONG o = 1; o <= kOrders; ++o) {
    // Dates cycle through 80001, 80002, 80000, all inside the range of All. Rows sorted by date
    // within an article would put order 3 before order 1 and fail the comparison.
    StoreOrder({.number = o, .operation = 80000 + static_cast<LONG>(o % 3)});
    Line(o, 7, "", "1.000");
    numbered.push_back(o);
    // Odd orders get a second, keyed line: 601 keyed and 1201 numbered lines, 1802 rows in all. A
    // lost, repeated or misplaced row changes one of the two lists.
    if (o % 2 == 1) {
      Line(o, 0, "ZX", "2.000");
      keyed.push_back(o);
    }
  }
  ASSERT_EQ(stored.Commit(), Level::Benign);
  LedgerSelection s = All();
  s.order = "Refacción";
  PartsLedger data;
  receptions::Fill(s, data);
  std::vector<ULONG> gotKeyed, gotNumbered;
  for (const receptions::LedgerRow& r : data.QIMPRIME.Rows()) {
    (r.QNClave == 0 ? gotKeyed : gotNumbered).push_back(r.QORDEN);
    ASSERT_EQ(r.QNECONOMICO, "T-01") << r.QORDEN;
    // "ZX" was never stored as an article, so its lines carry the fallback name.
    ASSERT_EQ(r.QNombre, r.QNClave == 0 ? "NO DEFINIDO" : "Filtro") << r.QORDEN;
  }
  EXPECT_EQ(gotKeyed, keyed);
  EXPECT_EQ(gotNumbered, numbered);
  // Keyed lines have number 0 and so form the first group, which leaves article 7 as the last one.
  EXPECT_EQ(data.QIMPRIME.Rows().front().QTXTPARAMETRO, "(ZX) NO DEFINIDO");
  EXPECT_EQ(data.QIMPRIME.Rows().back().QTXTPARAMETRO, "(        7) Filtro");
}

TEST_F(PartsLedgerTest, GroupCaptionsNamesAndHeadings) {
  World();
  PartsLedger data;
  LedgerSelection s = All();
  receptions::Fill(s, data);
  std::vector<std::string> rows;
  for (const receptions::LedgerRow& r : data.QIMPRIME.Rows())
    rows.push_back(r.QTXTPARAMETRO + "|" + r.QTEQUIPO + "|" + r.QNECONOMICO + "|" + r.QNombre);
  EXPECT_EQ(rows.front(), receptions::LongDate(80000) + "|Unidad|T-01|Balata");
  // Index 3 is order 2's "ZX" line, after 1:8, 1:7 and 2:7. Its caption shows the delivery date,
  // not the operation date 80002.
  EXPECT_EQ(rows[3], receptions::LongDate(80004) + "|Remolque|R-01|NO DEFINIDO");
  // Date takes month, day, year: this is 3 May.
  EXPECT_EQ(receptions::LongDate(Date(5, 3, 2027)), "Lunes 03 de Mayo de 2027");
  EXPECT_EQ(data.ENCAB[0], "Auxiliar de Refacciones ordenado por Fecha, (Todas)");
  s.order = "Refacción";
  s.status = "Afectadas";
  s.orderFrom = 1;
  s.articleFrom = 7;
  receptions::Fill(s, data);
  ASSERT_EQ(data.QIMPRIME.Records(), 1u);
  EXPECT_EQ(data.QIMPRIME.Rows().front().QTXTPARAMETRO, "(        7) Filtro");
  EXPECT_EQ(data.ENCAB[0], "Auxiliar de Refacciones ordenado por Refacción, (Afectadas)");
  // Compared only from the first "), " on, so the wording before it is not checked here. Without
  // that mark substr would throw and the test would fail.
  EXPECT_EQ(data.ENCAB[1].substr(data.ENCAB[1].find("), ")),
            "), de la Orden     1 a la Final, de la Refacción               7 a la Final");
}

TEST_F(PartsLedgerTest, ThePageSumsEachGroupAndTheWhole) {
  World();
  PartsLedger data;
  receptions::Fill(All(), data);
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  receptions::Print(data, ui, printer);
  const std::vector<std::string> lines = PageLines(ui.previewed);
  int groups = 0;
  // A match at position 0 means the line starts with the prefix, so "TOTAL GENERAL" is not
  // counted. The three groups are the dates 80000, 80004 and 80010.
  for (const std::string& l : lines) groups += l.rfind("TOTAL DE ", 0) == 0;
  EXPECT_EQ(groups, 3);
  // Without this flag, a page with no grand total would pass, as the comparison in the loop would
  // never run.
  bool whole = false;
  for (const std::string& l : lines)
    if (l.rfind("TOTAL GENERAL", 0) == 0) {
      whole = true;
      // Quantities add up to 1 + 2.5 + 1 + 3 + 1 = 8.5. The amounts are added once per line, not
      // multiplied by quantity: five lines of 10.00 and 20.00 give 50.00 and 100.00.
      EXPECT_EQ(l, "TOTAL GENERAL 8.500 50.00 100.00");
    }
  EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::parts_ledger_test {
namespace {

const std::string kDialog = "Auxiliar de Refacciones";

// The dialog's range messages in their order (dates, articles, orders),
// each with its repair, and the run with no lines.
TEST_F(PartsLedgerTest, TheDialogRefusesWrongRangesInTheirOrder) {
  Store(Access::KVL05000, [] { CALM.KVL05001 = "Numérica"; });
  StoreArticle(5, "", "Filtro");
  StoreArticle(9, "", "Balata");
  GLO.VENFECHA = 80000;
  // The dialog runs on a thread of its own while the test works its controls from this one, so
  // each step waits for it to settle before reading or pressing.
  ui::START([] { ui::FindProcedure("ParametrosAuxRefacciones")(); });
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:TXTARTINI"), "Inicial");
  const auto type = [&](const char* control, const char* text) {
    // Tab leaves the field after typing, and the description beside it is read only once the
    // dialog has settled.
    KVL_OK(server->Type(kDialog, control, text, ui::key::Tab));
    ASSERT_TRUE(server->Settle());
  };
  type("Refacción Inicial:", "9");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTARTINI"), "Balata");
  // Both ranges are now backwards, articles 9 to 5 and orders 8 to 3, so the first press shows
  // which check comes first.
  type("Refacción Final:", "5");
  type("Orden Inicial:", "8");
  type("Orden Final:", "3");
  KVL_OK(server->Press(kDialog, "Reporte"));
  const ui::ShownMessage articles = Box();
  EXPECT_EQ(articles.text, "El rango de Articulos no procede . . . ");
  EXPECT_EQ(articles.caption, " A V I S O ");
  ASSERT_TRUE(server->Settle());
  // The refused final article went back to 0, an open end, so 9 to 0 passes and the next press
  // gets as far as the orders.
  EXPECT_EQ(Shown(kDialog, "LOC:ARTFIN"), "0");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTARTFIN"), "Final");
  KVL_OK(server->Press(kDialog, "Reporte"));
  const ui::ShownMessage orders = Box();
  EXPECT_EQ(orders.text, "El rango de Ordenes no procede . . . ");
  ASSERT_TRUE(server->Settle());
  // 0 opens the end of the order range too. Both ranges now pass, and as the test stored no orders
  // the run finds nothing to print.
  type("Orden Final:", "0");
  KVL_OK(server->Press(kDialog, "Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kDialog, "&Cierra"));
  // The dialog's thread has to end before TearDown closes the tables.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
}

}  // namespace
}  // namespace kvl::test
