// The pages of the aging family: the band rules by order and kind, footers
// that equal their rows' sums, the logo fitted into its box, and the run's
// dialogs (no preview, PDF after the preview, a partial preview).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "rcvreports/rcvreports_fixture.h"
#include "report/report_fixture.h"
#include "runtime/core/text.h"

namespace kvl::test::page_test {
namespace {

using rcvreports::Buckets;

// The texts of a page as lines: items at one height, left to right.
std::vector<std::string> Lines(const report::Page& page) {
  // Keying by height lets the map hand the lines over by rising y, whatever order the page holds
  // its items in. Two texts join one line only when their box.y is exactly equal.
  std::map<report::Units, std::vector<std::pair<report::Units, std::string>>> at;
  for (const report::Item& item : page.Items())
    if (const auto* t = std::get_if<report::TextItem>(&item)) {
      // The padding that alignment adds is cut from both ends, and a blank text is dropped so that
      // it leaves no double space in the line. Spaces inside a text stay, which is why the
      // expected headings read "1 a  30" but have lost the leading blank of " 31 a  60".
      const std::string s = text::Clipped(text::TrimLeft(report::AlignedText(*t)));
      if (!s.empty()) at[t->box.y].push_back({t->box.x, s});
    }
  std::vector<std::string> lines;
  for (auto& [y, texts] : at) {
    // The pairs sort by x first, so a line reads left to right as on paper; texts at the same x
    // fall back to alphabetical order.
    std::sort(texts.begin(), texts.end());
    std::string line;
    for (const auto& [x, s] : texts) line += (line.empty() ? "" : " ") + s;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> AllLines(const report::Pages& pages) {
  std::vector<std::string> lines;
  // The range-for keeps the vector returned by Lines alive for the whole loop, so its strings can
  // be moved out.
  for (const report::Page& p : pages)
    for (std::string& l : Lines(p)) lines.push_back(std::move(l));
  return lines;
}

// A PDF output that writes what it was given as a line of text.
class FakePdf : public report::FileGenerator {
 public:
  // This label is what the run offers next to "Impresora" in the list of targets.
  std::string Label() const override { return "PDF"; }
  std::string Extension() const override { return ".pdf"; }
  // The title and mask differ on purpose from those the save dialog test expects, so that test
  // shows the dialog takes its texts from the report and not from the generator.
  std::string DialogTitle() const override { return "Guardar"; }
  std::string Mask() const override { return "*.pdf"; }
  // It leaves a real file in the working directory, so a test can check for it on disk and has to
  // remove it afterwards.
  bool Generate(const report::Pages& pages, const std::string& file) override {
    std::ofstream(file) << pages.size() << " pages";
    return true;
  }
};

// Three movements of two clients, one with a city and one without, give known sums under each
// order and kind. A test scripts ui first, calls Run, then reads ui and printer.
class AgingPageTest : public ReceivablesReportTest {
 protected:
  // The base goes first: it opens the tables, writes the settings with the limits and stores city
  // 5, which client 10 refers to. Client 20 has city 0 and so lands in the group "*** NO
  // DEFINIDO".
  void SetUp() override {
    ReceivablesReportTest::SetUp();
    Client(10, "Cliente Diez", 5);
    Client(20, "Cliente Veinte", 0);
    Store({.client = 10, .folio = 1, .due = kDay - 10, .amount = "100.00"});  // overdue 10 days
    Store({.client = 10, .folio = 2, .due = kDay + 5, .amount = "50.00"});    // due in 5 days
    Store({.client = 20, .folio = 3, .due = kDay - 45, .amount = "30.00"});   // overdue 45 days
    stamp.company = "Transportes Kavrel";
    stamp.date = kDay;
    stamp.time = 4320001;
  }
  // The factory outlives the test that set it, so it is cleared here; otherwise a later test would
  // find a PDF target, and a lambda holding a reference to a local of the finished test.
  void TearDown() override {
    report::SetPdfFactory(nullptr);
    ReceivablesReportTest::TearDown();
  }
  // Fills the member's rows for the order and kind and prints them.
  report::ReportRunResult Run(const char* order, const char* kind, Buckets b = Buckets::Aging) {
    rcvreports::Parameters p = Opening();
    p.order = order;
    p.kind = kind;
    // AgingRun hands out a reference to run data that is not local to this call, so the headings
    // of an earlier run are reset before they are filled again.
    rcvreports::AgingData& data = rcvreports::AgingRun(b);
    data.headings = {};
    // The middle heading line, the client range, is set by the caller; FillAging supplies the
    // first and the third.
    data.headings.lines[1] = rcvreports::RangeLine(p);
    rcvreports::FillAging(p, b, data.headings, data.QSALDOS);
    report::ReportRunSettings settings;
    // The procedure name comes back as the name of the print job and as the producer and subject
    // of the PDF.
    settings.procedure = rcvreports::AgingOf(b).procedure;
    return rcvreports::PrintAging(data, b, ui, printer, settings, stamp);
  }
  std::vector<std::string> Previewed() const { return AllLines(ui.previewed); }

  ScriptedUi ui;
  RecordingPrinter printer;
  rcvreports::RunStamp stamp;
};

// Client 10 has 50.00 not yet due and 100.00 overdue 10 days, which shows under both Vencido and 1
// to 30. Client 20 has 30.00 overdue 45 days, under Vencido and 31 to 60. The grand total is
// therefore 50.00, 100.00 + 30.00 = 130.00, 100.00 and 30.00.
TEST_F(AgingPageTest, DetailPrintsEachClientWithItsTotalsAndTheGrandTotal) {
  const auto run = Run("Numérico", "Detalle");
  ASSERT_TRUE(run.previewed);
  const std::vector<std::string> lines = Previewed();
  EXPECT_TRUE(Has(lines, "10 Cliente Diez")) << testing::PrintToString(lines);
  // Per client: the line, "Total de" and its name, the six sums.
  EXPECT_TRUE(Has(lines, "Total de Cliente Diez 50.00 100.00 100.00 0.00 0.00 0.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Total de Cliente Veinte 0.00 30.00 0.00 30.00 0.00 0.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "TOTAL GENERAL 50.00 130.00 100.00 30.00 0.00 0.00")) << testing::PrintToString(lines);
  // The group footer is collapsed under an ungrouped order; no client title.
  EXPECT_FALSE(Has(lines, "Cliente"));
  EXPECT_TRUE(Has(lines, "Movimiento F.Oper. F.Ven. Días Descripción Por Vencer Vencido 1 a  30 31 a  60 61 a  90 91 o más"))
      << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Reporte de Antigüedad de Saldos, (Detalle), al " + rcvreports::DayText(kDay)));
  EXPECT_TRUE(Has(lines, "Del Cliente Inicial al Final en orden Numérico"));
  EXPECT_TRUE(Has(lines, "(En Pesos)"));
}

TEST_F(AgingPageTest, TotalsPrintsOneLinePerClientWithTheSumsOfItsRows) {
  Run("Numérico", "Totales");
  const std::vector<std::string> lines = Previewed();
  EXPECT_TRUE(Has(lines, "10 Cliente Diez 50.00 100.00 100.00 0.00 0.00 0.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "20 Cliente Veinte 0.00 30.00 0.00 30.00 0.00 0.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Cliente Por Vencer Vencido 1 a  30 31 a  60 61 a  90 91 o más"))
      << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "TOTAL GENERAL 50.00 130.00 100.00 30.00 0.00 0.00"));
  // The fixture gives each parent movement the description "Flete", so finding it nowhere shows
  // that no detail row was printed.
  for (const std::string& l : lines) EXPECT_EQ(l.find("Flete"), std::string::npos) << l;
}

// The city is the group: client 10 makes up the line of Monterrey and client 20, without a city,
// the line "*** NO DEFINIDO". The client lines must not appear.
TEST_F(AgingPageTest, SummaryPrintsOneLinePerGroupValue) {
  Run("Ciudad", "Resumen");
  const std::vector<std::string> lines = Previewed();
  EXPECT_TRUE(Has(lines, "Monterrey 50.00 100.00 100.00 0.00 0.00 0.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "*** NO DEFINIDO 0.00 30.00 0.00 30.00 0.00 0.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Parámetro Por Vencer Vencido 1 a  30 31 a  60 61 a  90 91 o más"));
  EXPECT_FALSE(Has(lines, "10 Cliente Diez"));
  EXPECT_TRUE(Has(lines, "TOTAL GENERAL 50.00 130.00 100.00 30.00 0.00 0.00"));
}

TEST_F(AgingPageTest, AGroupedDetailPrintsTheGroupHeaderAndFooterAroundItsClients) {
  Run("Ciudad", "Detalle");
  const std::vector<std::string> lines = Previewed();
  EXPECT_TRUE(Has(lines, "5 Monterrey")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Total de Monterrey 50.00 100.00 100.00 0.00 0.00 0.00")) << testing::PrintToString(lines);
  // The two spaces are intended: the text for an undefined group starts with a blank of its own,
  // which survives inside the footer but is trimmed where the text stands alone on a line.
  EXPECT_TRUE(Has(lines, "Total de  *** NO DEFINIDO 0.00 30.00 0.00 30.00 0.00 0.00")) << testing::PrintToString(lines);
}

// Recovery swaps the first two columns and spreads the amount that is not overdue. The 50.00 due
// in 5 days falls in 0 to 7, while the 100.00 overdue appears under Vencido and in no bucket.
TEST_F(AgingPageTest, RecoveryShowsVencidoBeforePorVencerAndItsOwnBuckets) {
  Run("Numérico", "Totales", Buckets::Recovery);
  const std::vector<std::string> lines = Previewed();
  EXPECT_TRUE(Has(lines, "Cliente Vencido Por Vencer 0 a   7 8 a  14 15 a  21 22 o más"))
      << testing::PrintToString(lines);
  // Client 10: 100.00 overdue, 50.00 due in 5 days (first bucket).
  EXPECT_TRUE(Has(lines, "10 Cliente Diez 100.00 50.00 50.00 0.00 0.00 0.00")) << testing::PrintToString(lines);
}

// The cases pin a box 927 wide and 678 high. The first image is held by the width, the second by
// the height, and the 50 by 50 one is enlarged by 678 / 50 = 13.56 until its height fills the box.
TEST_F(AgingPageTest, TheLogoFitsItsBoxKeepingItsProportions) {
  struct Case {
    int px, py;  // at 500 dpi
    report::Units w, h;
  } cases[] = {{927, 339, 927, 339}, {200, 678, 200, 678}, {50, 50, 678, 678}};
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the image is complete on disk
    // before Run reads it.
    std::ofstream("logo.png", std::ios::binary) << MakePng(c.px, c.py, 500);
    stamp.logo = (std::filesystem::current_path() / "logo.png").string();
    // A fresh ui drops the pages of the previous case; the logo pointer below refers into
    // ui.previewed and is valid only until this reset.
    ui = ScriptedUi{};
    Run("Numérico", "Detalle");
    ASSERT_FALSE(ui.previewed.empty());
    const report::ImageItem* logo = nullptr;
    for (const report::Item& i : ui.previewed.front().Items())
      if (const auto* img = std::get_if<report::ImageItem>(&i)) logo = img;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->box.w, c.w) << c.px << "x" << c.py;
    EXPECT_EQ(logo->box.h, c.h) << c.px << "x" << c.py;
  }
}

TEST_F(AgingPageTest, NoToThePreviewPrintsWithoutTargetsOrPreview) {
  // A PDF output is on offer here, so the empty list of targets shows that they are not asked for
  // without a preview, not that there were none.
  report::SetPdfFactory([](const report::DocumentInfo&) { return std::make_unique<FakePdf>(); });
  // The single scripted answer goes to the preview question, where 2 means No.
  ui.answers = {2};
  const auto run = Run("Numérico", "Detalle");
  EXPECT_FALSE(run.previewed);
  EXPECT_TRUE(ui.targetLabels.empty());
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].name, "ReporteAntSaldos");
}

TEST_F(AgingPageTest, PdfAfterThePreviewIsNamedInItsSaveDialogAndCancellingWritesNothing) {
  report::DocumentInfo info;
  // The factory copies the document data it receives into info, so the test can check them after
  // the run; info must outlive each Run that may call it.
  report::SetPdfFactory([&info](const report::DocumentInfo& i) {
    info = i;
    return std::make_unique<FakePdf>();
  });
  // The target is an index into the labels offered: 0 is "Impresora" and 1 is "PDF".
  ui.target = 1;
  // The name is given without an extension, and the run is expected to add ".PDF" in capitals, not
  // the ".pdf" of the fake.
  ui.fileName = "antiguedad";
  auto run = Run("Numérico", "Detalle");
  EXPECT_TRUE(run.previewed);
  EXPECT_EQ(ui.targetLabels, (std::vector<std::string>{"Impresora", "PDF"}));
  ASSERT_EQ(ui.filesAsked.size(), 1u);
  EXPECT_EQ(ui.filesAsked[0].title, "Save PDF File");
  EXPECT_EQ(ui.filesAsked[0].mask, "PDF|*.PDF|All|*.*");
  EXPECT_EQ(ui.filesAsked[0].proposed, "");
  EXPECT_EQ(run.fileWritten, "antiguedad.PDF");
  EXPECT_TRUE(std::filesystem::exists("antiguedad.PDF"));
  EXPECT_EQ(info.creator, "KvlCar");
  EXPECT_EQ(info.producer, "ReporteAntSaldos");
  EXPECT_EQ(info.subject, "ReporteAntSaldos");
  EXPECT_TRUE(printer.jobs.empty());

  // The file has to go before the second run, or the check that cancelling writes nothing would
  // find the one left by the first.
  std::filesystem::remove("antiguedad.PDF");
  ui = ScriptedUi{};
  ui.target = 1;
  // No file name stands for cancelling the save dialog. The preview still counts as shown, but no
  // file is reported.
  ui.fileName.reset();
  run = Run("Numérico", "Detalle");
  EXPECT_TRUE(run.previewed);
  EXPECT_TRUE(run.fileWritten.empty());
  EXPECT_FALSE(std::filesystem::exists("antiguedad.PDF"));
}

TEST_F(AgingPageTest, EscWithAPartialPreviewShowsOnlyTheRowsPrintedSoFar) {
  // Sixty more movements, folios 10 to 69, give the run enough rows to be stopped before the last
  // one.
  for (ULONG f = 10; f < 70; ++f) Store({.client = 10, .folio = f, .amount = "1.00"});
  ui.answers = {1, 1, 1};  // preview; sure to cancel; preview what was printed
  // The cancel comes after one timer event, so some rows are already printed when it arrives.
  ui.events = {report::ProgressEvent::Timer, report::ProgressEvent::Cancel};
  const auto run = Run("Numérico", "Detalle");
  EXPECT_TRUE(run.partial);
  EXPECT_TRUE(run.previewed);
  const std::vector<std::string> lines = Previewed();
  const auto folio = [&](ULONG f) {
    // The folio is searched with its series and a blank on each side, as " A 10 ", so folio 1
    // cannot match 10 and an amount cannot pass for a folio.
    const std::string n = " " + std::to_string(f) + " ";
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(" A" + n) != std::string::npos; });
  };
  EXPECT_TRUE(folio(10));
  EXPECT_FALSE(folio(69));
}

// The report each kind runs: the kind as typed (trailing blanks), and a kind
// not listed runs the last one.
std::string ran;
// The three reports only leave their mark in ran, which the test compares after each call.
void RanDetail() { ran = "detail"; }
void RanByDate() { ran = "by date"; }
void RanByType() { ran = "by type"; }

// The blanks after "Resumen por Concepto" must not hinder the match, while "" and "Otro" match
// nothing and fall to the last entry of the list, here the one by date.
TEST(ReceivableReportKinds, EachKindRunsItsOwnReportAndAnUnlistedOneTheLast) {
  const struct {
    const char* kind;
    const char* runs;
  } cases[] = {{"Detalle", "detail"},
               {"Resumen por Concepto   ", "by type"},
               {"Resumen por Fecha", "by date"},
               {"", "by date"},
               {"Otro", "by date"}};
  for (const auto& c : cases) {
    // Several cases expect the same mark, so without clearing it a call that ran nothing could
    // pass on the result of the case before.
    ran.clear();
    rcvreports::RunKindReport(c.kind, {{"Detalle", RanDetail}, {"Resumen por Concepto", RanByType},
                                       {"Resumen por Fecha", RanByDate}});
    EXPECT_EQ(ran, c.runs) << "'" << c.kind << "'";
  }
}

}  // namespace
}  // namespace kvl::test
