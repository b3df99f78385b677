// The waybill remission and stationery layouts on the page model: each
// document on pages of its own, its heading once and its footing at the
// fixed place of its last page, a continuation page under the page heading
// only, the logo fitted keeping its proportions, no legend on stationery,
// and a file offered only after a preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/format_pages.h"
#include "formats/print_fixture.h"
#include "formats/waybill_formats.h"
#include "report/report_fixture.h"
#include "runtime/core/text.h"

namespace kvl::test::waybill_format_test {
namespace {

using formats::CartaPorteLayout;
using formats::PrintFormat;
using formats::RemCartaPorteLayout;

// Adds the two steps the tests share: Documents fills the fixture's queue once, and Preview lays
// that queue out as pages, as often as a test asks and with either layout.
class WaybillFormatTest : public PrintTest {
 protected:
  // Documents of the given goods lines each, filled into the queue.
  void Documents(const std::vector<int>& lines) {
    // Folios count from 1 in list order: {2, 3, 1} gives folio 1 two goods lines, folio 2 three
    // and folio 3 one.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const ULONG folio = static_cast<ULONG>(i + 1);
      Document(folio);
      GoodsLines(folio, lines[i]);
      // A failed ASSERT returns from this helper only, so the test goes on with the documents
      // queued up to then, already marked as failed.
      ASSERT_TRUE(Fill(folio, 1));
    }
  }
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // function of the namespace.
  report::Pages Preview(const formats::FormatLayout& layout) { return test::Preview(layout, queue); }
};

TEST_F(WaybillFormatTest, EachDocumentHasItsOwnPagesWithItsFootingAtTheFixedPlace) {
  Documents({2, 3, 1});
  const report::Pages pages = Preview(RemCartaPorteLayout());
  ASSERT_EQ(pages.size(), 3u) << "no empty first page, one page per document";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    EXPECT_EQ(Occurrences(pages[p], "REMISION"), 1);
    EXPECT_EQ(Occurrences(pages[p], "LUGAR Y FECHA DE EXPEDICION:"), 1);
    const report::TextItem* footing = Find(pages[p], "CANTIDAD EN LETRA:");
    ASSERT_NE(footing, nullptr);
    // The same 6198 is expected under one, two and three goods lines, so the footing does not
    // follow the last line down the page.
    EXPECT_EQ(footing->box.y, 6000 + 198);
    // Rows 2 to 9 carry no charge, nor does the withholding: zero amounts print.
    EXPECT_EQ(Occurrences(pages[p], "0.00"), 9);
  }
  EXPECT_NE(Find(pages[0], "( UN MIL CUARENTA Y CUATRO PESOS 00/100 M.N. )"), nullptr);
  EXPECT_NE(Find(pages[0], "Transportes Uno"), nullptr);
  EXPECT_NE(Find(pages[0], "FLETE"), nullptr);
}

TEST_F(WaybillFormatTest, ALongDocumentContinuesUnderThePageHeadingOnly) {
  // Forty lines are more than one page takes. How many pages they fill is left open; the test only
  // needs the first and the last to differ.
  Documents({40});
  const report::Pages pages = Preview(RemCartaPorteLayout());
  ASSERT_GE(pages.size(), 2u);
  const report::Page &first = pages.front(), &last = pages.back();
  EXPECT_EQ(Occurrences(first, "LUGAR Y FECHA DE EXPEDICION:"), 1);
  // The footing closes the document and not the page, so a page that is continued has none.
  EXPECT_EQ(Occurrences(first, "CANTIDAD EN LETRA:"), 0);
  EXPECT_EQ(Occurrences(last, "REMISION"), 1) << "the page heading repeats";
  EXPECT_EQ(Occurrences(last, "LUGAR Y FECHA DE EXPEDICION:"), 0);
  EXPECT_EQ(Occurrences(last, "CANTIDAD EN LETRA:"), 1);
  // The last goods line must come out on the last page: a page break may not drop the end of the
  // list.
  EXPECT_NE(Find(last, "Mercancía 40"), nullptr);
}

TEST_F(WaybillFormatTest, TheLogoFillsItsBoxAlongItsLongerSide) {
  // The longer side becomes 800 and the other follows: 400 x 200 doubles to 800 x 400, and 100 x
  // 300 grows by 800/300 to 266.67 x 800.
  struct Case {
    int w, h;
    report::Units boxW, boxH;
  } cases[] = {{400, 200, 800, 400}, {100, 300, 266, 800}};
  Documents({1});
  for (const Case& c : cases) {
    const std::string logo = folder + "logo" + std::to_string(c.w) + ".png";
    // The stream is a temporary, closed at the end of this statement, so the whole picture is on
    // disk before the preview reads it.
    std::ofstream(logo, std::ios::binary) << MakePng(c.w, c.h);
    GLO.LOGO = logo;
    const report::Pages pages = Preview(RemCartaPorteLayout());
    ASSERT_EQ(pages.size(), 1u);
    const report::ImageItem* image = nullptr;
    // A page item is a variant of several kinds; the pointer stays null when no item holds an
    // image.
    for (const report::Item& i : pages[0].Items())
      if (const auto* im = std::get_if<report::ImageItem>(&i)) image = im;
    ASSERT_NE(image, nullptr);
    // The left edge is the same for the wide and the narrow logo: a narrow one is not centred in
    // its box.
    EXPECT_EQ(image->box.x, 500 + 188);
    // One unit of tolerance leaves room for rounding, as with 266.67 against 266.
    EXPECT_NEAR(image->box.w, c.boxW, 1);
    EXPECT_NEAR(image->box.h, c.boxH, 1);
  }
  GLO.LOGO = folder + "missing.png";
  EXPECT_EQ(Kind<report::ImageItem>(Preview(RemCartaPorteLayout())[0]), 0) << "a missing logo leaves its place empty";
}

TEST_F(WaybillFormatTest, StationeryShowsValuesOnly) {
  Documents({2});
  // The logo file exists, so its absence from the page comes from the layout and not from a file
  // that was not found.
  const std::string logo = folder + "logo.png";
  std::ofstream(logo, std::ios::binary) << MakePng(10, 10);
  GLO.LOGO = logo;
  const report::Pages pages = Preview(CartaPorteLayout());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Kind<report::LineItem>(pages[0]), 0);
  EXPECT_EQ(Kind<report::BoxItem>(pages[0]), 0);
  EXPECT_EQ(Kind<report::ImageItem>(pages[0]), 0);
  for (const char* legend : {"REMISION", "ORIGEN:", "FLETE", "Transportes Uno", "CANTIDAD EN LETRA:"})
    EXPECT_EQ(Find(pages[0], legend), nullptr) << legend;
  EXPECT_NE(Find(pages[0], "Mercancía 1"), nullptr);
  EXPECT_NE(Find(pages[0], "( UN MIL CUARENTA Y CUATRO PESOS 00/100 M.N. )"), nullptr);
}

TEST_F(WaybillFormatTest, AFileIsOfferedOnlyAfterAPreview) {
  Documents({1});
  // target is the index picked from the list offered after the preview: 0 prints, 1 writes the
  // file, no value picks nothing. The first case prints at once, so its target is not used.
  struct Case {
    int answer;  // 1 preview, 2 print
    std::optional<std::size_t> target;
    bool printFromPreview;
    bool asked, printed, written;
    const char* file = "remision";
  } cases[] = {
      {2, 0, false, false, true, false},
      {1, 0, true, true, true, false},
      {1, std::nullopt, false, true, false, false},
      {1, 1, false, true, false, true},
      // A file that cannot be written: said, and the document not printed.
      {1, 1, false, true, false, false, "sin_carpeta/remision"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.target.value_or(99)));
    // A new interface and printer for each case, so that labels, warnings and jobs of one do not
    // count in the next.
    ScriptedUi ui;
    ui.answers = {c.answer};
    ui.target = c.target;
    ui.printFromPreview = c.printFromPreview;
    ui.fileName = folder + c.file;
    RecordingPrinter printer;
    const report::ReportRunResult run = PrintFormat(RemCartaPorteLayout(), queue, ui, printer);
    EXPECT_EQ(!ui.targetLabels.empty(), c.asked);
    if (c.asked) {
      // Ties index 1, the target of the last two cases, to the HTML entry.
      EXPECT_EQ(ui.targetLabels.at(1), "HTML");
    }
    EXPECT_EQ(!printer.jobs.empty(), c.printed);
    // The name given has no extension; the run adds .HTM, and leaves fileWritten empty when
    // nothing was written.
    EXPECT_EQ(run.fileWritten, c.written ? folder + "remision.HTM" : "");
    if (c.written) {
      // The page is titled as the PDF's document is.
      std::ifstream in(run.fileWritten, std::ios::binary);
      // The extra parentheses round the first iterator keep this from being read as the
      // declaration of a function.
      const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(html.find("<title>FormatoRemCartaPorte</title>"), std::string::npos);
    }
    // Writing the file counts as printing the document, though no job reached the printer.
    EXPECT_EQ(formats::OutcomeOf(run).printed, c.printed || c.written);
    // An empty target compares unequal to 1, so picking nothing is no refusal; only the last case
    // is one.
    const bool refused = c.asked && c.target == 1u && !c.written;
    // Fatal, because warnings[0] is read next.
    ASSERT_EQ(ui.warnings.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_EQ(ui.warnings[0].text, "No se pudo escribir el archivo " + folder + c.file + ".HTM.");
      EXPECT_EQ(ui.warnings[0].caption, "Impresión");
    }
  }
}

}  // namespace
}  // namespace kvl::test
