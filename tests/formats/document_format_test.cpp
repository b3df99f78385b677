// The electronic-invoice and sales-document layouts on the page model: each
// document on pages of its own with its footing at its fixed place (at the
// footing's own x), a continuation page without the document heading and
// with the rows never under the footing, the original string and seal in
// slices, texts cut at their pictures, the logo fitted or absent; and the
// print run printing and marking through each of them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/format_pages.h"
#include "formats/invoice_formats.h"
#include "formats/print_fixture.h"
#include "formats/sales_formats.h"
#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/report/output.h"
#include "support/list_driving.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::document_format_test {
namespace {

using formats::FormatLayout;
using report::Units;

// The name has to be one SalesLayout knows, since its result is dereferenced at once. The
// reference goes straight into the case tables, so the layout has to outlive them.
const FormatLayout& Sales(const char* name) { return *formats::SalesLayout(name); }

// What identifies a layout's bands on its pages.
struct Shape {
  const char* name;
  const FormatLayout& layout;
  bool waybillMode;
  const char* heading;   // a text of the document heading
  const char* footing;   // a text of the document footing ...
  // Measured on the page, not within the band: the "Subtotal" of FormatoPedido at 8083 lies 83
  // below the start of its footing band at 8000.
  Units footX, footY;    // ... and where it prints on the page
  // The lowest edge a row may touch on a page that carries the footing; the long-document test
  // compares row bottoms with it.
  Units footingTop;      // where the footing band begins
  const char* pageHead;  // a text of the page heading; null: none
  report::Orientation orientation;
};

std::vector<Shape> Shapes() {
  using O = report::Orientation;
  // The footing text need not be the band's first one. FormatoRemision and FormatoFactura share
  // the band start 8000 but are checked by texts further down, at 8615 and 8792. Each heading text
  // has to occur exactly once on a document's first page, because the tests count it.
  return {
      {"FormatoCFDFactura", formats::CFDFacturaLayout(), false, "Cliente:", "Cantidad en letra:", 500 - 115,
       9083, 9000, "Transportes Uno", O::Portrait},
      {"FormatoCFDCartaPorte", formats::CFDCartaPorteLayout(), true, "LUGAR Y FECHA DE EXPEDICION:",
       "CANTIDAD EN LETRA:", 677, 6198, 6000, "Transportes Uno", O::Landscape},
      {"FormatoPedido", Sales("FormatoPedido"), false, "Documento:", "Subtotal", 5740, 8083, 8000, nullptr,
       O::Portrait},
      {"FormatoCotiza", Sales("FormatoCotiza"), false, "Documento:", "Subtotal", 5740, 8083, 8000, nullptr,
       O::Portrait},
      {"FormatoRemision", Sales("FormatoRemision"), false, "Documento:", "(+) I.E.P.S.", 5740, 8615, 8000,
       nullptr, O::Portrait},
      {"FormatoFactura", Sales("FormatoFactura"), false, "Documento:", "T O T A L", 5740, 8792, 8000, nullptr,
       O::Portrait},
      // The credit note prints values only: its type code and its total.
      {"FormatoNota", Sales("FormatoNota"), false, "CP", "1,044.00", 6938, 4677, 3750, nullptr, O::Portrait},
  };
}

class DocumentFormatTest : public PrintTest {
 protected:
  // Documents of the given lines each (goods lines in waybill mode, item
  // lines in workshop mode), filled into the queue.
  void Documents(bool waybillMode, const std::vector<int>& lines) {
    // The mode is set before any line is stored or filled, so that the kind of line written below
    // and the mode Fill runs under agree.
    GLO.SIS[3] = waybillMode ? 1 : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Folios count from 1 in the order of the vector: {2, 3, 1} gives folio 1 two lines, folio 2
      // three and folio 3 one. Because they restart with each call, a test that calls this in a
      // loop needs Fresh() first.
      const ULONG folio = static_cast<ULONG>(i + 1);
      Document(folio);
      if (waybillMode)
        GoodsLines(folio, lines[i]);
      else
        ItemLines(folio, lines[i]);
      // Each folio is filled by its own call and the queue gathers them all. A failed assertion
      // leaves this helper but not the test calling it, which then goes on with a shorter queue.
      ASSERT_TRUE(Fill(folio, 1));
    }
  }
  // No document, line or electronic data stored, none in the queue.
  void Fresh() {
    // The queue has to be cleared along with the tables, or the rows of the previous layout would
    // print in front of the new ones.
    queue.Clear();
    for (const AccessRef* table : {&Access::KVL02800, &Access::KVL02900, &Access::KVL02910, &Access::KVL02860})
      Empty(*table);
  }
  // Has to match, accent included, the descriptions that GoodsLines and ItemLines store, since the
  // tests look rows up by this text.
  static std::string Line(bool waybillMode, int i) {
    return (waybillMode ? "Mercancía " : "Refacción ") + std::to_string(i);
  }
};

TEST_F(DocumentFormatTest, EachDocumentOnItsOwnPageWithItsFootingAtItsFixedPlace) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    Fresh();
    // Three different line counts let a page be recognised by its rows: a third line exists in the
    // second document alone, and the third document has no second line.
    Documents(s.waybillMode, {2, 3, 1});
    const report::Pages pages = Preview(s.layout, queue);
    // Asserted rather than expected, because the checks after the loop index pages 1 and 2
    // directly.
    ASSERT_EQ(pages.size(), 3u) << "no empty first page, one page per document";
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE(p + 1);
      EXPECT_EQ(pages[p].GetOrientation(), s.orientation);
      EXPECT_EQ(Occurrences(pages[p], s.heading), 1);
      const report::TextItem* footing = Find(pages[p], s.footing);
      ASSERT_NE(footing, nullptr);
      EXPECT_EQ(footing->box.x, s.footX);
      EXPECT_EQ(footing->box.y, s.footY);
      if (s.pageHead) { EXPECT_EQ(Occurrences(pages[p], s.pageHead), 1); }
    }
    EXPECT_NE(Find(pages[1], Line(s.waybillMode, 3)), nullptr);
    // A row of an earlier document showing up here would mean that the break between documents did
    // not start a new page.
    EXPECT_EQ(Find(pages[2], Line(s.waybillMode, 2)), nullptr);
  }
}

TEST_F(DocumentFormatTest, ALongDocumentContinuesWithoutItsHeadingAndItsRowsNeverUnderTheFooting) {
  // Has to be more than any of the layouts fits on one page; the page count asserted below fails
  // if a layout grows past that.
  constexpr int kLines = 45;
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    Fresh();
    Documents(s.waybillMode, {kLines});
    const report::Pages pages = Preview(s.layout, queue);
    ASSERT_GE(pages.size(), 2u);
    // With two pages or more these are different pages, so the heading can be required on one and
    // refused on the other.
    const report::Page &first = pages.front(), &last = pages.back();
    EXPECT_EQ(Occurrences(first, s.heading), 1);
    EXPECT_EQ(Find(first, s.footing), nullptr);
    EXPECT_EQ(Occurrences(last, s.heading), 0);
    ASSERT_NE(Find(last, s.footing), nullptr);
    if (s.pageHead) { EXPECT_EQ(Occurrences(last, s.pageHead), 1) << "the page heading repeats"; }
    // Every line printed once, none reaching into the footing's place.
    int printed = 0;
    // Every page is searched for every line, so a row repeated on a second page raises the total
    // above 45 and a row lost at a page break lowers it.
    for (const report::Page& page : pages)
      for (int i = 1; i <= kLines; ++i)
        if (const report::TextItem* t = Find(page, Line(s.waybillMode, i))) {
          ++printed;
          // The bottom edge counts, not the top: with a footing at 8000, a row at 7850 of height
          // 150 just passes and one at 7851 fails. Earlier pages are exempt because the footing
          // does not print there.
          if (&page == &last) { EXPECT_LE(t->box.y + t->box.h, s.footingTop) << i; }
        }
    EXPECT_EQ(printed, kLines);
  }
}

TEST_F(DocumentFormatTest, TheOriginalStringAndTheSealPrintInSlicesAfterTheLines) {
  struct Case {
    const char* name;
    const FormatLayout& layout;
    bool waybillMode;
    // Characters per printed slice. At 160 the 350 characters of the original string give 160, 160
    // and 30, and the seal's 170 give 160 and 10; at 200 they give 200 and 150, and a single slice
    // of 170.
    std::size_t slice;
    Units x;
    const char* footing;
  } cases[] = {
      {"FormatoCFDFactura", formats::CFDFacturaLayout(), false, 160, 240 + 240, "Cantidad en letra:"},
      {"FormatoCFDCartaPorte", formats::CFDCartaPorteLayout(), true, 200, 500 + 146, "CANTIDAD EN LETRA:"},
  };
  std::string original, seal;
  // The repeating alphabet makes a wrong cut visible: a slice starting at 160 begins with E, one
  // starting at 200 with S. Upper case here and lower case in the seal keep the two texts apart.
  for (int i = 0; i < 350; ++i) original.push_back(static_cast<char>('A' + i % 26));
  for (int i = 0; i < 170; ++i) seal.push_back(static_cast<char>('a' + i % 26));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    GLO.SIS[3] = c.waybillMode ? 1 : 0;
    for (ULONG folio : {1u, 2u}) {
      Document(folio);
      if (c.waybillMode)
        GoodsLines(folio, 3);
      else
        ItemLines(folio, 3);
    }
    // Folio 1 alone gets electronic data, and gets it before the queue is filled; folio 2 is the
    // counter-example that must print no block.
    Invoice(1, original, seal);
    ASSERT_TRUE(Fill(1, 1));
    ASSERT_TRUE(Fill(2, 1));
    const report::Pages pages = Preview(c.layout, queue);
    ASSERT_GE(pages.size(), 2u);
    // The texts at the slices' place, page by page and top down, blank
    // ones left out.
    auto block = [&](const report::Page& page, std::vector<std::string>& texts) {
      std::multimap<Units, std::string> byY;
      for (const report::Item& i : page.Items())
        if (const auto* t = std::get_if<report::TextItem>(&i); t && t->box.x == c.x && t->font.size == 6)
          if (!text::Trimmed(t->text).empty()) byY.emplace(t->box.y, text::Trimmed(t->text));
      for (auto& [y, t] : byY) texts.push_back(t);
    };
    std::vector<std::string> expected{"CADENA ORIGINAL"}, first, second;
    // substr shortens the last slice to what is left, so no padding is expected in it.
    for (std::size_t at = 0; at < original.size(); at += c.slice) expected.push_back(original.substr(at, c.slice));
    expected.push_back("SELLO DIGITAL");
    for (std::size_t at = 0; at < seal.size(); at += c.slice) expected.push_back(seal.substr(at, c.slice));
    // Folio 2 with its three lines takes the last page, so every page before it belongs to folio
    // 1, however many its block needs.
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) block(pages[p], first);
    block(pages.back(), second);
    EXPECT_EQ(first, expected);
    EXPECT_GT(Find(pages[0], "CADENA ORIGINAL")->box.y, Find(pages[0], Line(c.waybillMode, 3))->box.y);
    // The page before the last is where folio 1 ends; at least two pages were asserted, so the
    // index cannot wrap below zero.
    EXPECT_NE(Find(pages[pages.size() - 2], c.footing), nullptr) << "the footing where the last slice printed";
    EXPECT_TRUE(second.empty()) << "a document without electronic data prints no block";
  }
}

TEST_F(DocumentFormatTest, TextsAreCutAtTheirPictures) {
  const std::string description(80, 'd'), words(200, 'w'), unit = "CAJAS123";
  struct Case {
    const char* name;
    const FormatLayout& layout;
    // A unit of 0 means that the layout prints no unit at all: the map lookup below then creates
    // its entry with the value 0.
    std::size_t description, unit, words;  // characters printed
  } cases[] = {
      {"FormatoCFDFactura", formats::CFDFacturaLayout(), 50, 5, 150},
      {"FormatoCFDCartaPorte", formats::CFDCartaPorteLayout(), 80, 8, 200},
      {"FormatoPedido", Sales("FormatoPedido"), 50, 5, 80},
      {"FormatoFactura", Sales("FormatoFactura"), 50, 5, 80},
      {"FormatoNota", Sales("FormatoNota"), 50, 0, 80},
  };
  // The row goes into the queue by hand, without stored documents or Fill, so that any shortening
  // seen on the page comes from the layout. The same row serves all the layouts.
  formats::QFACTURA row;
  row.QFOLIO = 1;
  row.QTDOCTO = "CP";
  row.QDESCRIPCION = description;
  row.QUDEM = unit;
  auto document = std::make_shared<formats::DocumentValues>();
  document->QCANTLETRA = words;
  row.document = std::move(document);
  queue.rows.Add(row);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const report::Pages pages = Preview(c.layout, queue);
    ASSERT_EQ(pages.size(), 1u);
    std::map<char, std::size_t> longest;  // by the text's first character
    std::size_t wordsPrinted = 0;
    for (const std::string& t : pages[0].Texts()) {
      const std::string s = text::Trimmed(t);
      if (s.empty()) continue;
      // The longest text is kept, so the check is on the full width of the field: 50 of the 80
      // letters for FormatoPedido, all 80 for the electronic waybill.
      if (s.find_first_not_of('d') == std::string::npos) longest['d'] = std::max(longest['d'], s.size());
      if (s.rfind("CAJAS", 0) == 0) longest['u'] = std::max(longest['u'], s.size());
      // Summed instead of taking the longest, because the words may be spread over several texts:
      // 200 letters wrapped over lines still add up to 200.
      if (s.find_first_not_of('w') == std::string::npos) wordsPrinted += s.size();
    }
    EXPECT_EQ(longest['d'], c.description);
    EXPECT_EQ(longest['u'], c.unit);
    EXPECT_EQ(wordsPrinted, c.words) << "the electronic waybill wraps the words whole";
  }
}

TEST_F(DocumentFormatTest, TheLogoIsFittedIntoItsBoxOrAbsent) {
  struct Case {
    const char* name;
    const FormatLayout& layout;
    int w, h;
    bool shown;
    // The expected place and size in page units. The wide and the tall picture share the same
    // corner, so a fitted logo is not centred. Rows without a logo leave these at zero, and the
    // loop stops before reading them.
    Units x, y, boxW, boxH;
  } cases[] = {
      {"FormatoCFDFactura wide", formats::CFDFacturaLayout(), 400, 200, true, 260 + 83, 490 + 156, 1000, 500},
      {"FormatoCFDFactura tall", formats::CFDFacturaLayout(), 100, 300, true, 260 + 83, 490 + 156, 333, 1000},
      {"FormatoCFDCartaPorte", formats::CFDCartaPorteLayout(), 400, 200, true, 500 + 188, 333 + 63, 800, 400},
      {"FormatoPedido", Sales("FormatoPedido"), 400, 200, false},
      {"FormatoNota", Sales("FormatoNota"), 400, 200, false},
  };
  Documents(false, {1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string logo = folder + "logo" + std::to_string(c.w) + ".png";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // picture is complete before Preview runs.
    std::ofstream(logo, std::ios::binary) << MakePng(c.w, c.h);
    GLO.LOGO = logo;
    const report::Pages pages = Preview(c.layout, queue);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(Kind<report::ImageItem>(pages[0]), c.shown ? 1 : 0);
    if (!c.shown) continue;
    for (const report::Item& i : pages[0].Items())
      if (const auto* image = std::get_if<report::ImageItem>(&i)) {
        EXPECT_EQ(image->box.x, c.x);
        EXPECT_EQ(image->box.y, c.y);
        // One unit of tolerance covers the rounding of a scaled side, such as 333.3 to 333.
        EXPECT_NEAR(image->box.w, c.boxW, 1);
        EXPECT_NEAR(image->box.h, c.boxH, 1);
      }
  }
}

TEST_F(DocumentFormatTest, ZeroTotalsPrintAsZeroWhileZeroRowsStayBlank) {
  struct Case {
    const char* name;
    // An exact count serves both halves of the test: a total left blank lowers it, and a filler
    // row printing its zero raises it.
    int zeros;  // totals printed as "0.00"
  } cases[] = {{"FormatoPedido", 6}, {"FormatoFactura", 5}, {"FormatoNota", 3}};
  GLO.SIS[3] = 0;
  // Just the totals are set to zero; the line stored below keeps its own amount, which has to
  // print as 100.00.
  Document(1, [](KVL02800& r) {
    r.KVL02821 = Decimal<11, 2>();
    r.KVL02822 = Decimal<11, 2>();
    r.KVL02824 = Decimal<11, 2>();
    r.KVL02825 = Decimal<11, 2>();
  });
  ItemLines(1, 1);
  ASSERT_TRUE(Fill(1, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const report::Pages pages = Preview(Sales(c.name), queue);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Occurrences(pages[0], "0.00"), c.zeros) << "filler rows show no amount";
    EXPECT_NE(Find(pages[0], "100.00"), nullptr) << "the line's amount";
  }
}

TEST_F(DocumentFormatTest, TheCreditNoteShowsTheMonthByItsFirstThreeLetters) {
  struct Case {
    int month;
    const char* shown;
  } cases[] = {{9, "Sep"}, {5, "May"}, {1, "Ene"}, {12, "Dic"}};
  GLO.SIS[3] = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Fresh();
    // The month is the first argument of Date. The document gets no lines and still has to fill
    // the queue and print one page.
    Document(1, [&](KVL02800& r) { r.KVL02805 = Date(c.month, 15, 2026); });
    ASSERT_TRUE(Fill(1, 1));
    const report::Pages pages = Preview(Sales("FormatoNota"), queue);
    ASSERT_EQ(pages.size(), 1u);
    const report::TextItem* month = Find(pages[0], c.shown);
    ASSERT_NE(month, nullptr);
    // The place is checked as well, so that the same three letters elsewhere on the page do not
    // pass for the month.
    EXPECT_EQ(month->box.x, 500 + 6573);
    EXPECT_NE(Find(pages[0], "2026"), nullptr);
  }
}

// Digits are aligned to the right in eight places, and just the first place turns blank when it is
// zero: 1234567 gives " 123-45-67", while 00123456 keeps its second zero as " 012-34-56". A zero
// or empty telephone gives an empty text, and a text with other characters comes back unchanged.
TEST(SalesTelephone, DigitsPrintInThePatternAComposedTelephoneAsItIs) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"55123456", "5512-34-56"},
      {"1234567", " 123-45-67"},
      {"00123456", " 012-34-56"},
      {"0", ""},
      {"", ""},
      {"TEL. ( 55) 55123456", "TEL. ( 55) 55123456"},
  };
  for (const Case& c : cases) EXPECT_EQ(formats::TelephoneText(c.stored), c.shown) << c.stored;
}

// The print run through the formats as the program has them: the preview
// question answered no, the pages go to the printer and the document is
// marked printed.
class DocumentFormatRunTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // Each printer the factory makes reports into the one member, so the jobs of successive runs
    // add up there.
    report::SetPrinterFactory([this] { return std::make_unique<CapturingPrinter>(printed); });
  }
  void TearDown() override {
    // The factory holds a pointer to this fixture, so it has to be gone before the fixture is.
    report::SetPrinterFactory(nullptr);
    PrintTest::TearDown();
  }
  PrintedJobs printed;
};

TEST_F(DocumentFormatRunTest, EachFormatPrintsAndMarksThroughTheRun) {
  struct Case {
    const char* tipo;
    // With a certificate "Factura" prints through the electronic layouts, and the mode picks
    // which: the invoice when it is off, the waybill when it is on.
    const char* certificate;
    bool waybillMode, cartaPorte;
    const char* shown;  // a text of the printed page
  } cases[] = {
      {"Factura", "CP.cer", false, false, "ESTA ES UNA IMPRESION DE UN COMPROBANTE FISCAL DIGITAL"},
      {"Factura", "CP.cer", true, false, "LUGAR Y FECHA DE EXPEDICION:"},
      {"Pedido", "", false, false, "Documento:"},
      {"Cotización", "", false, false, "Documento:"},
      {"Remisión", "", false, false, "Consignatario:"},
      {"Nota de Crédito", "", false, false, "1,044.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tipo) + (c.waybillMode ? " waybill" : ""));
    // Folio 1 is used again in every case, so the document already marked printed has to go before
    // a fresh one is stored.
    Empty(Access::KVL02800);
    Document(1);
    GLO.SIS[3] = c.waybillMode ? 1 : 0;
    CurrentType([&](KVL02100& r) {
      r.KVL02116 = c.tipo;
      r.KVL02121 = c.certificate;
      r.KVL02112 = c.cartaPorte ? 1 : 0;
    });
    // The jobs of earlier cases are still in the list, so the check below is for one more than
    // now, not for one.
    const std::size_t jobs = printed.jobs.size();
    // The run stops at its preview question, so it works on a thread of its own while the test
    // answers its windows through the server.
    ui::START(OnTypeThread([] { LlenadoDoctos("CP", 1, 1, kDate, kDate, "Pendientes", 1); }));
    ASSERT_TRUE(server->WaitWindow("Preliminar"));
    ASSERT_TRUE(server->Press("Preliminar", "&No").ok);
    EXPECT_EQ(Box().text, "Impresión Terminada ...");
    ASSERT_TRUE(server->Settle());
    ASSERT_EQ(printed.jobs.size(), jobs + 1);
    const report::Pages& pages = printed.jobs.back();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(Find(pages[0], c.shown), nullptr);
    EXPECT_EQ(Printed(1), 1);
  }
}

// A printer that takes no job: the run says why, ends without "Impresión
// Terminada ..." and leaves the document unprinted, so the next run prints
// and marks it.
TEST_F(DocumentFormatRunTest, APrinterThatTakesNoJobLeavesTheDocumentToPrintAgain) {
  Document(1);
  CurrentType();
  {
    // The run's thread reads these fields when it prints, so they are changed under the lock. The
    // printer name and the refusal come back joined in the expected message.
    std::lock_guard l(printed.lock);
    printed.printer = "Oficina";
    printed.refusal = "la impresora no está instalada en este equipo";
  }
  // Both runs take this same path and differ in their closing message alone. With no message left
  // pending at the end, a refusal cannot be followed by the "finished" one.
  const auto run = [this](const char* finished) {
    ui::START(OnTypeThread([] { LlenadoDoctos("CP", 1, 1, kDate, kDate, "Pendientes", 1); }));
    ASSERT_TRUE(server->WaitWindow("Preliminar"));
    ASSERT_TRUE(server->Press("Preliminar", "&No").ok);
    EXPECT_EQ(Box().text, finished);
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
  };
  run("No se pudo imprimir en Oficina: la impresora no está instalada en este equipo.");
  EXPECT_TRUE(printed.jobs.empty());
  EXPECT_EQ(Printed(1), 0);
  {
    std::lock_guard l(printed.lock);
    printed.refusal.clear();
  }
  // The same call as before, with the same folio and status: it has a document to print because
  // the refused run did not mark it.
  run("Impresión Terminada ...");
  EXPECT_EQ(printed.jobs.size(), 1u);
  EXPECT_EQ(Printed(1), 1);
}

// After the preview a file output proposes a name from the documents: their
// type and folio, or the first and last folio of a run over several.
TEST_F(DocumentFormatRunTest, AFileOutputProposesTheDocumentsTypeAndFolios) {
  struct Case {
    std::vector<ULONG> folios;
    LONG first, last;
    const char* proposed;
  } cases[] = {{{7}, 7, 7, "CP-000007.HTM"}, {{7, 9, 1234567}, 7, 1234567, "CP-000007-1234567.HTM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    Empty(Access::KVL02800);
    for (const ULONG folio : c.folios) Document(folio);
    CurrentType();
    ui::START(OnTypeThread([&c] { LlenadoDoctos("CP", c.first, c.last, kDate, kDate, "Pendientes", 1); }));
    ASSERT_TRUE(server->WaitWindow("Preliminar"));
    ASSERT_TRUE(server->Press("Preliminar", "&Yes").ok);
    ASSERT_TRUE(server->WaitWindow("Destino del Reporte"));
    ASSERT_TRUE(server->Press("Destino del Reporte", "HTML").ok);
    ASSERT_TRUE(server->WaitWindow("Presentación preliminar"));
    ASSERT_TRUE(server->Press("Presentación preliminar", "&Cerrar").ok);
    // The file dialog comes after the preview is closed, so the windows have to be answered in
    // this order.
    ASSERT_TRUE(server->WaitDialog());
    const std::optional<ui::FileDialog> asked = server->PendingFileDialog();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, "Guardar Archivo HTML");
    EXPECT_EQ(asked->file, c.proposed);
    // Answering without a file cancels the output; the documents were previewed by then, and that
    // alone must not mark them.
    ASSERT_TRUE(server->AnswerFile(std::nullopt).ok);
    ASSERT_TRUE(server->Settle());
    for (const ULONG folio : c.folios) EXPECT_EQ(Printed(folio), 0) << "nothing went out";
  }
}

}  // namespace
}  // namespace kvl::test
