// The document list report: the entry of a document as a list fills it, and
// the pages: one line per entry, blank columns for unposted and unconverted
// documents, the heading on every page and the total once after the last line.
#include <gtest/gtest.h>

#include "documents/reports/document_list.h"
#include "report/report_fixture.h"
#include "review/review_fixture.h"
#include "runtime/core/text.h"
#include "tables/documents.h"

namespace kvl::test::document_list_test {
namespace {

// Entry builds list lines from stored documents, Preview turns a filled list into pages, and Count
// looks for texts on a page. No window is opened; a scripted answer stands in for the user.
class DocumentListTest : public ReviewTest {
 protected:
  doclist::DocumentLine Entry(const Doc& d) {
    Document(d);
    // The document is read back from the table, so the entry is built from values as the table
    // keeps them and not from the literals in d.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = d.type;
    MDOC.KVL02802 = d.folio;
    EXPECT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
    // The client name is the caller's to supply; EntryOf takes it as an argument beside the
    // record.
    return doclist::EntryOf(MDOC, "Cliente " + std::to_string(d.client));
  }
  report::Pages Preview(doclist::ListData& data) {
    ScriptedUi ui;
    // The one scripted answer chooses the preview, which is why the pages end up in ui.previewed
    // and the printer must stay without jobs.
    ui.answers = {1};
    RecordingPrinter printer;
    doclist::Print(data, ui, printer);
    EXPECT_TRUE(printer.jobs.empty());
    return ui.previewed;
  }
  // Counts texts equal to the given one after trimming, not texts containing it, so "4" does not
  // match "14" or "4.00". Inside this class the name hides the Count of a table's rows.
  static int Count(const report::Page& page, const std::string& text) {
    int n = 0;
    for (const std::string& s : page.Texts()) n += text::Trimmed(s) == text;
    return n;
  }
};

// The amount is subtotal less discount, times the rate for dollar documents: (120.00 - 20.00) x
// 17.5 = 1750.00. The second case has the same rate but is in pesos, so it stays at 100.00. The
// third relies on the default subtotal of 1000.00.
TEST_F(DocumentListTest, EntriesConvertDollarsAndMarkPrintedCancelledAndPosted) {
  const struct {
    Doc doc;
    const char* amount;
    const char* printed;
    const char* cancelled;
    ULONG posted;
  } cases[] = {
      {{.folio = 1, .subtotal = "120.00", .discount = "20.00", .dollars = 1, .rate = "17.500000"}, "1750.00", "SI", "NO", 0},
      {{.folio = 2, .subtotal = "120.00", .discount = "20.00", .dollars = 0, .rate = "17.500000"}, "100.00", "SI", "NO", 0},
      {{.folio = 3, .printed = 0, .cancelled = 1, .posted = 4}, "1000.00", "NO", "SI", 4},
  };
  for (const auto& c : cases) {
    const doclist::DocumentLine e = Entry(c.doc);
    EXPECT_EQ(e.QIMPORTE.ToString(), c.amount) << c.doc.folio;
    EXPECT_EQ(text::Trimmed(e.QIMPRESO.View()), c.printed) << c.doc.folio;
    EXPECT_EQ(text::Trimmed(e.QCANCELA.View()), c.cancelled) << c.doc.folio;
    EXPECT_EQ(e.QACC, c.posted) << c.doc.folio;
    EXPECT_EQ(text::Trimmed(e.QNOMBRE.View()), "Cliente 10");
  }
}

// The dollar line enters the total converted: 1,750.00 + 200.00 + 300.00 = 2,250.00, with the
// cancelled 300.00 included.
TEST_F(DocumentListTest, TheTotalCountsEveryLineCancelledOnesIncluded) {
  doclist::ListData data;
  data.ENCAB = "Relación de Documentos del cliente Cliente 10";
  data.QREPORTE.Add(Entry({.folio = 1, .subtotal = "100.00", .dollars = 1, .rate = "17.500000"}));
  data.QREPORTE.Add(Entry({.folio = 2, .subtotal = "200.00"}));
  data.QREPORTE.Add(Entry({.folio = 3, .subtotal = "300.00", .cancelled = 1, .posted = 4}));
  const report::Pages pages = Preview(data);
  ASSERT_EQ(pages.size(), 1u);
  const report::Page& p = pages[0];
  EXPECT_EQ(Count(p, "Transportes Uno"), 1);
  EXPECT_EQ(Count(p, "Relación de Documentos del cliente Cliente 10"), 1);
  EXPECT_EQ(Count(p, "1,750.00"), 1);
  EXPECT_EQ(Count(p, "TOTAL DE DOCUMENTOS:"), 1);
  EXPECT_EQ(Count(p, "2,250.00"), 1);
  EXPECT_EQ(Count(p, "SI"), 3 + 1);  // printed three times, cancelled once
  EXPECT_EQ(Count(p, "4"), 1);       // the one posted movement type
  // The rate prints on the dollar line alone; the two peso lines leave that column blank.
  EXPECT_EQ(Count(p, "17.500000"), 1);
  EXPECT_EQ(Count(p, "Kavrel"), 1);
}

TEST_F(DocumentListTest, ALongListRepeatsItsHeadingAndTotalsOnce) {
  doclist::ListData data;
  data.ENCAB = "Relación de Documentos ordenado por documento";
  // 120 lines of 10.00 give the 1,200.00 expected at the end and run past one page.
  for (ULONG f = 1; f <= 120; ++f) data.QREPORTE.Add(Entry({.folio = f, .subtotal = "10.00"}));
  const report::Pages pages = Preview(data);
  ASSERT_GE(pages.size(), 2u);
  int totals = 0;
  for (const report::Page& p : pages) {
    EXPECT_EQ(Count(p, "Relación de Documentos ordenado por documento"), 1);
    EXPECT_EQ(Count(p, "Documento"), 1);
    // Summed over the pages, so a total repeated at a page break would show as more than 1.
    totals += Count(p, "TOTAL DE DOCUMENTOS:");
  }
  EXPECT_EQ(totals, 1);
  EXPECT_EQ(Count(pages.back(), "1,200.00"), 1);
}

}  // namespace
}  // namespace kvl::test
