// The review's checks without the window: the line checks and their
// tolerance, the totals with toll lines, the VAT and discount fallbacks, the
// receivable comparisons at the exchange rate, the walk over the range and
// the order of the rows.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "docreview/docreview_fixture.h"

namespace kvl::test::review_test {
namespace {

using Rows = std::vector<std::string>;

const std::string kDoc1 = "El documento FA       1";
const std::string kLine1 = kDoc1 + " en el renglon 1";

TEST_F(DocReviewTest, LineChecksUseTheLinesStoredAmountsWithinTheTolerance) {
  struct Case {
    const char* name;
    LineAt line;
    Rows rows;
  } cases[] = {
      {"sound", {}, {}},
      {"total off by exactly 0.10", {.total = "1160.10"}, {}},
      {"total off by 0.11", {.total = "1160.11"}, {kLine1 + ", error en TOTAL|1160.11|1160.00"}},
      // Only the subtotal disagrees with price × quantity; the rest agrees
      // with the stored subtotal, and the document with the line.
      {"subtotal", {.subtotal = "1005.00", .vat = "160.80", .total = "1165.80"},
       {kLine1 + ", error en subtotal|1005.00|1000.00", kDoc1 + " tiene totales incorrectos|1160.00|1165.80"}},
      {"line discount percentage",
       {.discountPct = "5", .subtotal = "950.00", .vat = "152.00", .total = "1102.00"},
       {kDoc1 + " tiene totales incorrectos|1160.00|1102.00"}},
      {"IEPS", {.iepsPct = "8", .ieps = "0"}, {kLine1 + ", error en IEPS|0.00|80.00"}},
      {"VAT", {.vat = "150.00", .total = "1150.00"},
       {kLine1 + ", error en IVA|150.00|160.00", kDoc1 + " tiene totales incorrectos|1160.00|1150.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM KVL02800; DELETE FROM KVL02900;");
    Document({.folio = 1});
    Line(c.line);
    EXPECT_EQ(Review(), c.rows);
  }
}

TEST_F(DocReviewTest, TheDiscountFollowsTheSettingsKindAndKeepsEveryPlace) {
  // 1 − 0.9 × 0.95 × 0.975 = 0.166375 of 1000.00: 166.375 exactly, 166.38
  // once rounded (a binary product falls just below the half).
  Document({.folio = 1, .discount = "166.38", .total = "993.62"});
  Discounts(1, "10", "5", "2.5");
  Line({.discount = "0"});
  // The lines' discounts stand for the document's once any line has one.
  Document({.folio = 2, .discount = "0"});
  Discounts(2, "10", "0", "0");
  Line({.folio = 2, .discount = "100.00", .vat = "144.00", .total = "1044.00"});
  EXPECT_EQ(Review(), (Rows{kLine1 + ", error en descuentos|0.00|166.38",
                            "El documento FA       2 tiene totales incorrectos|1160.00|1044.00"}));
  Exec("UPDATE KVL02000 SET KVL02016 = 'Importe'");
  const Rows amounts = Review();
  for (const std::string& r : amounts) EXPECT_EQ(r.find("descuentos"), std::string::npos) << r;
}

TEST_F(DocReviewTest, TotalsCountGoodsLinesButTollsAndFallBackToTheStoredVatAndDiscount) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> goods;  // description, amount
    std::vector<LineAt> lines;
    std::vector<std::tuple<const char*, const char*>> concepts;  // amount, VAT
    const char* subtotal;
    const char* total;
    bool wrong;
  } cases[] = {
      {"tolls in any case add nothing",
       {{"PEAJE Tepotzotlán", "50.00"}, {"peaje", "20.00"}, {"PeAjEs varios", "30.00"}, {"Flete", "200.00"}},
       {LineAt{}}, {}, "1200.00", "1360.00", false},
      {"a goods line short of five letters counts", {{"Peaj", "200.00"}}, {LineAt{}}, {}, "1200.00", "1360.00",
       false},
      {"a toll counted in the stored subtotal", {{"Peaje", "50.00"}}, {LineAt{}}, {}, "1050.00", "1210.00", true},
      // Without a line VAT the stored VAT stands, the concepts' VAT unread.
      {"no lines", {{"Flete", "1000.00"}}, {}, {{"100.00", "16.00"}}, "1000.00", "1260.00", false},
      {"lines without VAT", {}, {LineAt{.vatPct = 0, .vat = "0", .total = "1000.00"}}, {{"100.00", "16.00"}},
       "1000.00", "1260.00", false},
      {"concept VAT counted beside line VAT", {}, {LineAt{}}, {{"100.00", "16.00"}}, "1000.00", "1260.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM KVL02800; DELETE FROM KVL02900; DELETE FROM KVL02910; DELETE FROM KVL02820;");
    Document({.folio = 1, .subtotal = c.subtotal, .total = c.total});
    for (const LineAt& l : c.lines) Line(l);
    ULONG n = 0;
    for (const auto& [description, amount] : c.goods) Goods(1, ++n, description, amount);
    n = 0;
    for (const auto& [amount, vat] : c.concepts)
      Store(Access::KVL02820, [&] {
        VDOC.KVL02821 = "FA";
        VDOC.KVL02822 = 1;
        VDOC.KVL02823 = ++n;
        VDOC.KVL02824 = Decimal<11, 2>(amount);
        VDOC.KVL02825 = Decimal<11, 2>(vat);
      });
    const Rows rows = Review();
    EXPECT_EQ(rows.size(), c.wrong ? 1u : 0u) << (rows.empty() ? "" : rows.front());
  }
}

TEST_F(DocReviewTest, PostedDocumentsAgreeWithTheirReceivableAtTheExchangeRate) {
  MovementType(5, "Cargo");
  WaybillData("FA", 1, "Remitente", 1, 2, "40.00");
  struct Case {
    const char* name;
    const char* rate;
    const char* amount;
    const char* vat;
    const char* retention;
    Rows rows;
  } cases[] = {
      {"rate 0 is 1", "0", "1120.00", "160.00", "40.00", {}},
      {"rate 13.5", "13.5", "15120.00", "2160.00", "540.00", {}},
      {"rate 13.5 compared with pesos",
       "13.5",
       "1120.00",
       "160.00",
       "540.00",
       {kDoc1 + " con importe diferente en cuentas por cobrar|15120.00|1120.00",
        kDoc1 + " con IVA diferente en cuentas por cobrar|2160.00|160.00"}},
      {"retention", "1", "1120.00", "160.00", "0", {kDoc1 + " con Retención diferente en cuentas por cobrar|40.00|0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM KVL02800; DELETE FROM KVL02900; DELETE FROM KVL01800;");
    Document({.folio = 1, .total = "1120.00", .rate = c.rate, .posted = 5});
    Line({});
    Parent(5, 1, c.amount, c.vat, c.retention);
    EXPECT_EQ(Review(), c.rows);
  }
  // A missing movement type or parent movement: one row, nothing after it.
  Exec("DELETE FROM KVL01800;");
  const dr::InvoiceChecks differing{[](std::string_view, LONG, LONG, BYTE) -> BYTE { return 1; },
                                    [](std::string_view, LONG, LONG, BYTE) -> BYTE { return 1; }};
  dr::Request invoices;
  invoices.invoices = true;
  EXPECT_EQ(Review(invoices, differing), (Rows{kDoc1 + " no esta registrado en cuentas por cobrar|1120.00|0.00"}));
  Change(1, [] { MDOC.KVL02830 = 123456; });
  const Rows missingType = Review(invoices, differing);
  ASSERT_EQ(missingType.size(), 1u);
  // Told whole: the text runs past 80 characters.
  EXPECT_EQ(missingType[0], kDoc1 + " no esta registrado tipo de movimiento 123456 en cuentas por cobrar|1120.00|0.00");
  EXPECT_GT(missingType[0].find('|'), 80u);
}

TEST_F(DocReviewTest, RowsComeInFolioOrderAndCheckOrder) {
  MovementType(5, "Cargo");
  // Folio 1: a cash-client document without its party header, two wrong
  // lines, wrong totals, a receivable that differs, both invoice checks.
  Document({.folio = 1, .client = 99, .total = "1100.00", .posted = 5});
  Line({.number = 2, .iepsPct = "1", .vat = "150.00"});
  Line({.number = 1, .total = "1000.00"});
  Parent(5, 1, "1000.00", "160.00", "0");
  // Folio 2 is cancelled: invoice rows alone.
  Document({.folio = 2, .total = "1.00", .cancelled = 1});
  Sound(4);
  PartyHeader(4, "Cliente");
  Change(4, [] { MDOC.KVL02803 = 99; });
  std::vector<std::string> calls;
  const auto check = [&calls](const char* name) {
    return [&calls, name](std::string_view type, LONG first, LONG last, BYTE update) -> BYTE {
      calls.push_back(std::string(name) + "[" + std::string(type) + "] " + std::to_string(first) + "-" +
                      std::to_string(last) + " " + std::to_string(update));
      return first == 4 ? 0 : 1;
    };
  };
  dr::Request request;
  request.invoices = true;
  request.rebuild = true;
  const std::string d2 = "El documento FA       2";
  EXPECT_EQ(Review(request, {check("cadena"), check("sello")}),
            (Rows{"El documento FA  1 con cliente contado le faltan ecabezados|0.00|0.00",
                  kLine1 + ", error en TOTAL|1000.00|1160.00",
                  kDoc1 + " en el renglon 2, error en IEPS|0.00|10.00",
                  kDoc1 + " en el renglon 2, error en IVA|150.00|160.00",
                  kDoc1 + " en el renglon 2, error en TOTAL|1160.00|1150.00",
                  kDoc1 + " tiene totales incorrectos|1100.00|2310.00",
                  kDoc1 + " con importe diferente en cuentas por cobrar|1100.00|1000.00",
                  kDoc1 + " tiene errores en la Cadena Original|0.00|0.00",
                  kDoc1 + " tiene errores en la Sello Digital|0.00|0.00",
                  d2 + " tiene errores en la Cadena Original|0.00|0.00",
                  d2 + " tiene errores en la Sello Digital|0.00|0.00"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"cadena[FA  ] 1-1 1", "sello[FA  ] 1-1 1", "cadena[FA  ] 2-2 1",
                                             "sello[FA  ] 2-2 1", "cadena[FA  ] 4-4 1", "sello[FA  ] 4-4 1"}));
  // Without "¿ Reconstruye CFD ?" the checks are asked to compare only.
  calls.clear();
  request.rebuild = false;
  Review(request, {check("cadena"), check("sello")});
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "cadena[FA  ] 1-1 0");
  EXPECT_EQ(calls[5], "sello[FA  ] 4-4 0");
  // Without "¿ Verifica CFD ?" neither check runs.
  calls.clear();
  EXPECT_EQ(Review({}, {check("cadena"), check("sello")}).size(), 7u);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DocReviewTest, TheWalkKeepsToTheTypeFoliosAndDates) {
  Type("NC", 0);
  for (ULONG folio : {1u, 2u, 3u, 4u}) Document({.folio = folio, .date = kDay + static_cast<LONG>(folio), .total = "1"});
  Document({.type = "NC", .folio = 2, .total = "1"});
  const auto folios = [&](LONG from, LONG to, LONG dateFrom, LONG dateTo, const char* type = "FA") {
    dr::Request r;
    r.range = {type, from, to, dateFrom, dateTo};
    std::vector<ULONG> out;
    Queue<dr::QIMPRIME> rows;
    std::size_t read = 0, total = 0;
    dr::Run(r, dr::ReadSettings(), {}, rows, [&](std::size_t done, std::size_t all) {
      read = done;
      total = all;
    });
    for (std::size_t i = 1; i <= rows.Records(); ++i) {
      rows.Get(i);
      out.push_back(rows->QFOLIO);
    }
    return std::make_tuple(out, read, total);
  };
  using V = std::vector<ULONG>;
  EXPECT_EQ(folios(0, 0, 0, 0), std::make_tuple(V{1, 2, 3, 4}, std::size_t{4}, std::size_t{5}));
  EXPECT_EQ(std::get<0>(folios(2, 3, 0, 0)), (V{2, 3}));
  EXPECT_EQ(std::get<0>(folios(2, 0, kDay + 4, 0)), (V{4})) << "dated before the first date";
  EXPECT_EQ(std::get<0>(folios(0, 0, kDay + 2, kDay + 3)), (V{2, 3}));
  EXPECT_EQ(std::get<0>(folios(0, 0, 0, 0, "nc")), (V{2})) << "the type as the key folds it";
  EXPECT_EQ(std::get<0>(folios(0, 0, 0, 0, "")), V{}) << "no type chosen";
  // A document whose type is gone gets no check at all.
  Document({.type = "XX", .folio = 1, .total = "1"});
  dr::Request gone;
  gone.range.type = "XX";
  gone.invoices = true;
  const auto differs = [](std::string_view, LONG, LONG, BYTE) -> BYTE { return 1; };
  EXPECT_EQ(Review(gone, {differs, differs}), Rows{});
}

TEST_F(DocReviewTest, ALongRangeIsWalkedPageAfterPageWhileTheChecksMoveTheDocuments) {
  for (ULONG folio = 1; folio <= 600; ++folio) Document({.folio = folio, .total = "1"});
  std::size_t checked = 0;
  // A check that reads the documents' table, as the seal checks do.
  const auto moves = [&checked](std::string_view, LONG first, LONG, BYTE) -> BYTE {
    ++checked;
    Fetch(KVL02800::PKDOCUMENTO, {"FA", static_cast<ULONG>(first == 1 ? 600 : 1)});
    return 0;
  };
  dr::Request r;
  r.invoices = true;
  const Rows rows = Review(r, {moves, {}});
  EXPECT_EQ(rows.size(), 600u);
  EXPECT_EQ(checked, 600u);
  EXPECT_EQ(rows.back().substr(0, 23), "El documento FA     600");
}

// The rows read once a page over its folios go to their own documents: on
// either side of a page's end, not those of another type or of a folio with
// no document.
TEST_F(DocReviewTest, EachDocumentOfAPageMeetsItsOwnLinesGoodsAndWaybill) {
  for (ULONG folio = 1; folio <= 300; ++folio) Sound(folio);
  Line({.folio = 256, .number = 2, .quantity = "0", .subtotal = "0", .vat = "0", .total = "1.00"});
  Line({.folio = 257, .number = 2, .quantity = "0", .subtotal = "0", .vat = "0", .total = "1.00"});
  Goods(300, 1, "Maniobras", "10.00");
  Goods(299, 1, "Peaje", "10.00");
  Line({.folio = 0, .total = "1.00"});
  Store(Access::KVL02900, [] {
    DDOC.KVL02901 = "NC";
    DDOC.KVL02902 = 260;
    DDOC.KVL02903 = 1;
    DDOC.KVL02922 = Decimal<11, 2>("7.00");
  });
  Store(Access::KVL02830, [] {
    CPOR.KVL02831 = "FA";
    CPOR.KVL02832 = 12;
    CPOR.KVL02846 = Decimal<11, 2>("40.00");
  });
  std::vector<std::string> found;
  for (const std::string& row : Review({}, {})) found.push_back(row.substr(0, row.find('|')));
  EXPECT_EQ(found, (std::vector<std::string>{"El documento FA      12 tiene totales incorrectos",
                                             "El documento FA     256 en el renglon 2, error en TOTAL",
                                             "El documento FA     257 en el renglon 2, error en TOTAL",
                                             "El documento FA     300 tiene totales incorrectos"}));
}

TEST_F(DocReviewTest, TheSecondHeadingNamesTheDatesTypeAndFolios) {
  EXPECT_EQ(dr::Headings({"FA", 0, 0, Date(10, 1, 2026), 0}, "Factura de Flete  ")[1],
            "( 01/10/2026 -            ), Factura de Flete del Folio Inicial al Final");
  EXPECT_EQ(dr::Headings({"FA", 12, 340, Date(10, 1, 2026), Date(10, 31, 2026)}, "Factura")[1],
            "( 01/10/2026 - 31/10/2026 ), Factura del Folio     12 al    340");
  EXPECT_EQ(dr::Headings({}, "")[0], "Reporte de inconsistencias en la información registrada");
  EXPECT_EQ(dr::Headings({"FA", 12, 340, 0, 0}, std::string(120, 'x'))[1].size(), 100u);
}

}  // namespace
}  // namespace kvl::test
