// The sales ledger: each document line with its amounts in pesos (the
// document's VAT rate unless a line carries its own percentage), lines of
// zero subtotal left out, the document's own client selecting and the
// paying client grouping under its own name, and the article order keyed by the alphanumeric
// key where the number is 0.
#include <gtest/gtest.h>

#include "documents/sales_reports/sales_ledger.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "support/catalog_fixture.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tables/articles.h"
#include "tables/warehouse_movements.h"

namespace kvl::test::sales_ledger_test {
namespace {

const LONG kDay = Date(3, 10, 2026);

class SalesLedgerTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    StoreRow(Access::KVL02100, [] {
      TDOC.KVL02101 = "CP";
      TDOC.KVL02102 = "Carta Porte";
      TDOC.KVL02112 = 1;
    });
    // Client 5 is the one on every document and 9 the one on every waybill, so a group's number
    // tells which of the two was taken as the payer.
    for (ULONG c : {5u, 9u})
      StoreRow(Access::KVL00100, [c] {
        CTE.KVL00101 = c;
        CTE.KVL00102 = ("Cliente " + std::to_string(c)).c_str();
      });
  }
  // Stores a document of client 5 with waybill data naming client 9. With pays as "Cliente" the
  // lines group under 5, with "Remitente" under 9.
  static void Document(ULONG folio, const char* rate, const char* pays = "Cliente") {
    StoreRow(Access::KVL02800, [=] {
      MDOC.KVL02801 = "CP";
      MDOC.KVL02802 = folio;
      MDOC.KVL02803 = 5;
      MDOC.KVL02805 = kDay;
      MDOC.KVL02812 = Number::Parse(rate);
      // These two amounts give the document's VAT rate, 80.00 / 500.00 = 16 %. They need not match
      // the sum of the lines a test adds.
      MDOC.KVL02821 = Number::Parse("500.00");
      MDOC.KVL02824 = Number::Parse("80.00");
    });
    StoreRow(Access::KVL02830, [=] {
      CPOR.KVL02831 = "CP";
      CPOR.KVL02832 = folio;
      CPOR.KVL02833 = 9;
      CPOR.KVL02847 = pays;
    });
  }
  // A nonzero percent marks a line with its own VAT, and vat is then its amount. An article of 0
  // is identified by key instead.
  static void Line(ULONG folio, ULONG line, ULONG article, const char* key, const char* subtotal,
                   ULONG percent = 0, const char* vat = "0") {
    StoreRow(Access::KVL02900, [=] {
      DDOC.KVL02901 = "CP";
      DDOC.KVL02902 = folio;
      DDOC.KVL02903 = line;
      DDOC.KVL02904 = article;
      DDOC.KVL02904A = key;
      // With an empty key the name is just "Articulo" once clipped, which is why the numbered
      // articles below share that name.
      DDOC.KVL02905 = ("Articulo " + std::string(key)).c_str();
      DDOC.KVL02913 = percent;
      DDOC.KVL02918 = Number::Parse(subtotal);
      // Each line gets the same discount, in the document's currency, so the exchange rate applies
      // to it as well.
      DDOC.KVL02919 = Number::Parse("10.00");
      DDOC.KVL02921 = Number::Parse(vat);
    });
  }
  // Returns each ledger row as "group | folio subtotal discount VAT total". Client bounds left at
  // 0 do not restrict, and both dates are the same day.
  static std::vector<std::string> Run(const char* order, ULONG clientFrom = 0, ULONG clientTo = 0) {
    salesreports::LedgerSelection s;
    s.order = order;
    s.dateFrom = s.dateTo = kDay;
    s.clientFrom = clientFrom;
    s.clientTo = clientTo;
    salesreports::SalesLedger l;
    OpenTables t({Access::KVL00100, Access::KVL02800, Access::KVL02100, Access::KVL02830, Access::KVL02840,
                  Access::KVL02900});
    salesreports::FillLedger(s, l);
    std::vector<std::string> rows;
    // The queue counts from 1, and Get brings a record into the buffer that *l.QRELACION reads, so
    // Get must come first in each pass.
    for (std::size_t i = 1; i <= l.QRELACION.Records(); ++i) {
      l.QRELACION.Get(i);
      const salesreports::LedgerRow& r = *l.QRELACION;
      rows.push_back(std::string(text::Clip(r.QORDEN.View())) + " | " + std::to_string(r.QFOLIO) + " " +
                     r.QSUBTOTAL.ToString() + " " + r.QDESCUENTOS.ToString() + " " + r.QIMPUESTOS.ToString() + " " +
                     r.QTOTAL.ToString());
    }
    return rows;
  }
};

TEST_F(SalesLedgerTest, LinesTakeTheDocumentsRateOrTheirOwnVatInPesos) {
  Document(1, "0");
  // The discount comes off before the VAT: 100.00 - 10.00 = 90.00, 16 % of it is 14.40, and the
  // total is 104.40.
  Line(1, 1, 0, "ACE-1", "100.00");  // 16 % of 90.00
  Line(1, 2, 7, "", "0");            // zero subtotal: left out
  Document(2, "0");
  // One line with a percentage switches the whole document. The second line has none, yet keeps
  // its stored 3.00 instead of 16 % of 190.00, and totals 200.00 - 10.00 + 3.00 = 193.00.
  Line(2, 1, 7, "", "100.00", 16, "15.00");  // a line's own percentage: every line its own VAT
  Line(2, 2, 8, "", "200.00", 0, "3.00");
  // In dollars and paid by the sender: subtotal and discount both become 10.00 x 20.5 = 205.00,
  // which leaves nothing to tax and a total of 0.00.
  Document(3, "20.5", "Remitente");
  Line(3, 1, 7, "", "10.00");
  EXPECT_EQ(Run("Cliente"), (std::vector<std::string>{"(5) Cliente 5 | 1 100.00 10.00 14.40 104.40",
                                                      "(5) Cliente 5 | 2 100.00 10.00 15.00 105.00",
                                                      "(5) Cliente 5 | 2 200.00 10.00 3.00 193.00",
                                                      "(9) Cliente 9 | 3 205.00 205.00 0.00 0.00"}));
  // ACE-1, whose article number is 0, is expected ahead of 7. Sorting the labels as text would put
  // it last, since digits come before letters.
  EXPECT_EQ(Run("Artículo"), (std::vector<std::string>{"(ACE-1) Articulo ACE-1 | 1 100.00 10.00 14.40 104.40",
                                                       "(7) Articulo | 2 100.00 10.00 15.00 105.00",
                                                       "(7) Articulo | 3 205.00 205.00 0.00 0.00",
                                                       "(8) Articulo | 2 200.00 10.00 3.00 193.00"}));
  // The document's own client selects: the waybill paid by 9 is client 5's.
  EXPECT_EQ(Run("Cliente", 9).size(), 0u);
  // Folio 3 is counted here although it groups under client 9, because the bounds look at the
  // document's client 5.
  EXPECT_EQ(Run("Cliente", 5, 5).size(), 4u);
}

// Opened by its name: an article range that runs backwards is refused and
// its end cleared; the lines then print by article with the group totals.
TEST_F(SalesLedgerTest, TheWindowRefusesABackwardArticleRangeAndPrintsTheLines) {
  StoreRow(Access::KVL05000, [] { CALM.KVL05001 = "Numérica"; });
  for (ULONG a : {7u, 8u})
    StoreRow(Access::KVL05100, [a] {
      ART.KVL05101 = a;
      ART.KVL05103 = ("Articulo " + std::to_string(a)).c_str();
    });
  Document(2, "0");
  Line(2, 1, 7, "", "100.00", 16, "15.00");
  Line(2, 2, 8, "", "200.00", 0, "3.00");
  // No date is typed below, so this is set before the window starts, to the day of the stored
  // lines.
  GLO.VENFECHA = kDay;
  const std::string window = "Auxiliar de Ventas";
  ui::START(ParametrosAuxiliar);
  ASSERT_TRUE(server->WaitWindow(window));
  KVL_OK(server->Type(window, "LOC:ARTINI", "8"));
  KVL_OK(server->Type(window, "LOC:ARTFIN", "7"));
  KVL_OK(server->Press(window, "Reporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El rango de Articulos no procede . . . ");
  EXPECT_EQ(box.caption, " A V I S O ");
  ASSERT_TRUE(server->Settle());
  // The end field's text going back to "Final" shows that the refused 7 was cleared.
  EXPECT_EQ(Shown(window, "LOC:ARTFINTXT"), "Final");
  // The start still holds 8 after the refusal, which would leave article 7 out of the report; 0
  // opens the range again.
  KVL_OK(server->Type(window, "LOC:ARTINI", "0"));
  KVL_OK(server->PickEntry(window, "Orden del Reporte:", "Artículo"));
  (void)PrintListReport(*server, printed, window, "Preliminar", "Reporte");
  // Counts the group totals by how their lines begin. Articles 7 and 8 have one line each, so
  // ordering by article must give two groups.
  int groups = 0;
  for (const std::string& l : LastPrintedLines())
    if (l.rfind("TOTAL DE", 0) == 0) ++groups;
  EXPECT_EQ(groups, 2);
  KVL_OK(server->Press(window, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
