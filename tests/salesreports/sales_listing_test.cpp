// The sales listing: the documents of the dates read through their date
// key, the paying client by who pays (with its party header's name), the
// amounts in pesos by the exchange rate when it is set, cancelled documents
// at zero, the status and client filters, the groupings' order, and the
// printed detail and summary.
#include <gtest/gtest.h>

#include "documents/sales_reports/sales_listing.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "support/catalog_fixture.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::sales_listing_test {
namespace {

const LONG kDay = Date(3, 10, 2026);
const std::string kWindow = "Relación de Ventas";

// The defaults make a posted-to-nobody peso invoice of client 10 for 100.00 plus 16.00. Tests
// override fields by name, and designated initializers must keep the order in which the fields are
// declared here.
struct Doc {
  const char* type = "FAC";
  ULONG folio = 1;
  LONG date = kDay;
  ULONG client = 10;
  ULONG collaborator = 1;
  const char* rate = "0";
  const char* subtotal = "100.00";
  BYTE cancelled = 0;
  // Tells the status filter apart: the document stored with 7 counts as "Afectados", those left at
  // 0 as "No Afectados".
  ULONG posted = 0;
  const char* pays = "";  // waybill data's "who pays"; blank: none
};

class SalesListingTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    GLO.VENFECHA = kDay;
    StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    for (const char* t : {"FAC", "CP", "NOT"})
      StoreRow(Access::KVL02100, [t] {
        TDOC.KVL02101 = t;
        TDOC.KVL02102 = (std::string("Tipo ") + t).c_str();
        // This flag decides whether a type is listed. NOT gets 0, so folio 6 must be missing from
        // the results.
        TDOC.KVL02118 = std::string(t) == "NOT" ? 0 : 1;
      });
    // One client for each possible payer: 10 is the document's own, 20 the waybill's sender and 30
    // its recipient.
    for (ULONG c : {10u, 20u, 30u})
      StoreRow(Access::KVL00100, [c] {
        CTE.KVL00101 = c;
        CTE.KVL00102 = ("Cliente " + std::to_string(c)).c_str();
      });
    StoreRow(Access::KVL01600, [] {
      COL.KVL01601 = 1;
      COL.KVL01602 = "Vendedor Uno";
    });
  }
  // Writes the document and, when pays is filled in, a waybill row under the same type and folio.
  static void Store(const Doc& d) {
    StoreRow(Access::KVL02800, [&] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02803 = d.client;
      MDOC.KVL02805 = d.date;
      MDOC.KVL02809 = d.collaborator;
      // The rate is compared as text, so exactly "0" means pesos; "0.00" would set the flag too.
      MDOC.KVL02811 = std::string(d.rate) != "0" ? 1 : 0;
      MDOC.KVL02812 = Number::Parse(d.rate);
      MDOC.KVL02821 = Number::Parse(d.subtotal);
      MDOC.KVL02824 = Number::Parse("16.00");
      // The tax is a fixed 16.00 whatever the subtotal, so a subtotal of 10.00 gives a total of
      // 26.00.
      MDOC.KVL02825 = Number::Parse(d.subtotal) + Number::Parse("16.00");
      MDOC.KVL02830 = d.posted;
      MDOC.KVL02831 = d.cancelled;
    });
    // Looks at the first character, so blank means no waybill row and pays must not be null.
    if (*d.pays)
      StoreRow(Access::KVL02830, [&] {
        CPOR.KVL02831 = d.type;
        CPOR.KVL02832 = d.folio;
        CPOR.KVL02833 = 20;
        CPOR.KVL02834 = 30;
        // The retention is listed in its own column and is not taken off the total: folios 4 and 5
        // show 4.00 and still 116.00.
        CPOR.KVL02846 = Number::Parse("4.00");
        CPOR.KVL02847 = d.pays;
      });
  }
  // Fills the listing and flattens each row to "group type+folio payer name subtotal taxes
  // retention total flags". The two closing letters are cancelled and dollars, so SN is a
  // cancelled document in pesos.
  static std::vector<std::string> Run(salesreports::SalesSelection s) {
    salesreports::SalesListing l;
    // Opened ahead of Fill, which reads through them, and held until the rows have been turned
    // into text.
    OpenTables t({Access::KVL00100, Access::KVL02800, Access::KVL02100, Access::KVL02830, Access::KVL02840,
                  Access::KVL01600, Access::KVL02820});
    salesreports::Fill(s, l);
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= l.QRELACION.Records(); ++i) {
      l.QRELACION.Get(i);
      const salesreports::SalesRow& r = *l.QRELACION;
      rows.push_back(std::string(text::Clip(r.QNORDEN.View())) + " " + std::string(text::Clip(r.QTDOCTO.View())) +
                     std::to_string(r.QFOLIO) + " " + std::to_string(r.QNCTE) + " " +
                     std::string(text::Clip(r.QNOMBRE.View())) + " " + r.QSUBTOTAL.ToString() + " " +
                     r.QIMPUESTOS.ToString() + " " + r.QRETENCION.ToString() + " " + r.QTOTAL.ToString() + " " +
                     std::string(r.QCANCELA.View()) + std::string(r.QDOLAR.View()));
    }
    return rows;
  }
  // Starts from a selection of the single day kDay; the tests then change one filter at a time on
  // top of it.
  static salesreports::SalesSelection Day(const char* order = "Cliente") {
    salesreports::SalesSelection s;
    s.order = order;
    s.dateFrom = kDay;
    s.dateTo = kDay;
    return s;
  }
};

TEST_F(SalesListingTest, PayersRatesCancelledAndTypesAsTheListingShowsThem) {
  Store({.folio = 1});
  // All three amounts are converted: 10.00 x 20.5 = 205.00, 16.00 x 20.5 = 328.00 and 26.00 x 20.5
  // = 533.00.
  Store({.folio = 2, .rate = "20.5", .subtotal = "10.00"});
  // A cancelled document keeps its row, with every amount at 0.00, and is not dropped.
  Store({.folio = 3, .cancelled = 1});
  Store({.type = "CP", .folio = 4, .pays = "Remitente"});
  Store({.type = "CP", .folio = 5, .pays = "Destinatario"});
  Store({.type = "NOT", .folio = 6});             // a type the listing leaves out
  Store({.folio = 7, .date = kDay + 1});          // another day
  // Gives folio 4 the sender's name that replaces "Cliente 20". Folio 5 has no such row, so its
  // payer's name comes from the client table.
  StoreRow(Access::KVL02840, [] {
    ENCA.KVL02841 = "CP";
    ENCA.KVL02842 = 4;
    ENCA.KVL02843 = "Origen";
    ENCA.KVL02844 = "Remitente de la Carta";
  });
  // Groups run by paying client, so the waybills land under 20 and 30 although both documents
  // belong to client 10.
  EXPECT_EQ(Run(Day()), (std::vector<std::string>{
                            "10 FAC1 10 Cliente 10 100.00 16.00 0.00 116.00 NN",
                            "10 FAC2 10 Cliente 10 205.00 328.00 0.00 533.00 NS",
                            "10 FAC3 10 Cliente 10 0.00 0.00 0.00 0.00 SN",
                            "20 CP4 20 Remitente de la Carta 100.00 16.00 4.00 116.00 NN",
                            "30 CP5 30 Cliente 30 100.00 16.00 4.00 116.00 NN"}));
}

TEST_F(SalesListingTest, StatusCancelledAndClientBoundsFilterThePayingClient) {
  Store({.folio = 1, .posted = 7});
  Store({.folio = 2});
  Store({.folio = 3, .cancelled = 1});
  // The document's client is 10 but the payer is 20. "payer 20 on" must find it and "up to 10"
  // must not, which shows that the bounds test the payer.
  Store({.type = "CP", .folio = 4, .pays = "Remitente"});
  // Each case changes one field of the day's selection and names the documents expected to remain.
  // An end date of 0 matches nothing; it does not mean an open end.
  struct Case {
    const char* what;
    std::function<void(salesreports::SalesSelection&)> set;
    std::vector<std::string> folios;
  } cases[] = {
      {"posted", [](auto& s) { s.status = "Afectados"; }, {"FAC1"}},
      {"not posted", [](auto& s) { s.status = "No Afectados"; }, {"FAC2", "FAC3", "CP4"}},
      {"no cancelled", [](auto& s) { s.cancelled = false; }, {"FAC1", "FAC2", "CP4"}},
      {"payer 20 on", [](auto& s) { s.clientFrom = 20; }, {"CP4"}},
      {"up to 10", [](auto& s) { s.clientTo = 10; }, {"FAC1", "FAC2", "FAC3"}},
      {"end date 0", [](auto& s) { s.dateTo = 0; }, {}},
  };
  for (const Case& c : cases) {
    // A fresh selection for every case, so that no filter carries over to the next.
    salesreports::SalesSelection s = Day();
    c.set(s);
    std::vector<std::string> folios;
    // Cuts out the text between the first and second space. In "10 FAC1 10 ..." they are at 2 and
    // 7, so 4 characters from position 3 give FAC1. It relies on the group key having no space,
    // which holds for the client order.
    for (const std::string& r : Run(s)) folios.push_back(r.substr(r.find(' ') + 1, r.find(' ', r.find(' ') + 1) - r.find(' ') - 1));
    EXPECT_EQ(folios, c.folios) << c.what;
  }
}

TEST_F(SalesListingTest, TheSummaryPrintsOneLinePerGroupAndTheGeneralTotal) {
  Store({.folio = 1});
  Store({.folio = 2});
  // No sender row is stored for this waybill, so its group prints the client table's name,
  // "Cliente 20", which the search below looks for.
  Store({.type = "CP", .folio = 4, .pays = "Remitente"});
  ui::START(ParametrosRelacion);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  KVL_OK(server->PickEntry(kWindow, "Orden del Reporte:", "Cliente"));
  KVL_OK(server->PickEntry(kWindow, "Tipo de Reporte:", "Resumen"));
  (void)PrintListReport(*server, printed, kWindow, "Preliminar", "Reporte");
  const std::vector<std::string> lines = LastPrintedLines();
  std::vector<std::string> totals;
  // Keeps the lines of the two clients and the general total. Exactly three matches mean that each
  // group printed once, with no repeat for its documents.
  for (const std::string& l : lines)
    if (l.find("(10) Cliente 10") != std::string::npos || l.find("(20) Cliente 20") != std::string::npos ||
        l.rfind("TOTAL GENERAL", 0) == 0)
      totals.push_back(l);
  // This has to stop the test on failure, because the lines after it index into totals.
  ASSERT_EQ(totals.size(), 3u) << ::testing::PrintToString(lines);
  // Client 10 has two documents of 116.00, which makes 232.00; the waybill's 116.00 brings the
  // general total to 348.00.
  EXPECT_NE(totals[0].find("232.00"), std::string::npos) << totals[0];
  EXPECT_NE(totals[2].find("348.00"), std::string::npos) << totals[2];
  // Document lines would carry their type, so no FAC anywhere shows that the summary left the
  // detail out.
  for (const std::string& l : lines) EXPECT_EQ(l.find("FAC"), std::string::npos) << "no detail: " << l;
  KVL_OK(server->Press(kWindow, "&Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kvl::test
