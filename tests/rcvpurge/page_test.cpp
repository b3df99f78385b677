// The pages of the purge listing and of the review's findings: the heading
// line, the columns of each row (a number or a key in the client's place, a
// child without series or days), and the closing count and sums in place of
// "TOTAL GENERAL".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "receivables/maintenance/windows.h"
#include "report/report_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::test::page_test {
namespace {

using maintenance::Finding;
using maintenance::PurgeRow;

// The rows are dated as offsets from this day and the expected lines go through Day as well, so
// the checks do not depend on how the date picture writes a date.
constexpr LONG kDay = 46100;

std::string Day(LONG d) { return Format(d, Picture::Of("@d06")); }

// The previewed pages as lines: texts at one height, left to right.
std::vector<std::string> Lines(const report::Pages& pages) {
  // Turns positioned texts back into readable lines, so that a test can compare a whole row as one
  // string.
  std::vector<std::string> lines;
  for (const report::Page& page : pages) {
    // Ordered by height, so lines come out from top to bottom. Each page has its own map; with a
    // shared one, texts at the same height on two pages would run together.
    std::map<report::Units, std::vector<std::pair<report::Units, std::string>>> at;
    for (const report::Item& item : page.Items())
      if (const auto* t = std::get_if<report::TextItem>(&item)) {
        // Only the ends are trimmed: blanks inside a text stay, as in "1A   1". A text that is
        // empty after trimming is dropped, so an empty column leaves no trace in the line.
        const std::string s = text::Clipped(text::TrimLeft(report::AlignedText(*t)));
        if (!s.empty()) at[t->box.y].push_back({t->box.x, s});
      }
    for (auto& [y, texts] : at) {
      // The pairs hold x first, so sorting them puts the texts from left to right whatever order
      // they were printed in.
      std::sort(texts.begin(), texts.end());
      std::string line;
      for (const auto& [x, s] : texts) line += (line.empty() ? "" : " ") + s;
      lines.push_back(line);
    }
  }
  return lines;
}

// Compares the whole line, so one extra or missing column makes the row fail.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Prints from rows built in the test, without opening a table. Listing and Findings work alike:
// fill the data, set the heading, print with a preview, and read the pages back as lines.
class MaintenancePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stamp.company = "Transportes Kavrel";
    stamp.date = kDay;
    stamp.time = 4320001;
  }
  std::vector<std::string> Listing(const std::vector<PurgeRow>& rows) {
    maintenance::PurgeData data;
    maintenance::FillListing(rows, data);
    data.headings.lines[0] = maintenance::kPurgeHeading + Day(kDay);
    report::ReportRunSettings settings;
    settings.procedure = "ReporteEliminacion";
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(maintenance::PrintListing(data, ui, printer, settings, stamp).previewed);
    return Lines(ui.previewed);
  }
  std::vector<std::string> Findings(const std::vector<Finding>& findings) {
    maintenance::ReviewData data;
    maintenance::FillFindings(findings, data);
    data.headings.lines[0] = maintenance::kReviewHeading;
    report::ReportRunSettings settings;
    settings.procedure = "ReporteVerificaClientes";
    EXPECT_TRUE(maintenance::PrintFindings(data, ui, printer, settings, stamp).previewed);
    return Lines(ui.previewed);
  }

  // Receives the previewed pages, from which Lines rebuilds the text after printing.
  ScriptedUi ui;
  RecordingPrinter printer;
  rcvreports::RunStamp stamp;
};

TEST_F(MaintenancePageTest, TheListingPrintsEachMovementAndCountsThem) {
  const std::vector<std::string> lines = Listing({
      {.child = true, .type = 5, .client = 10, .typeName = "Pago", .folio = 11, .date = kDay - 5,
       .description = "Depósito", .amount = Number::Parse("600")},
      {.type = 1, .client = 10, .typeName = "Factura", .series = "A", .folio = 1, .date = kDay - 40,
       .description = "Flete", .amount = Number::Parse("1600"), .days = 25},
      {.type = 1, .key = "ACE01", .typeName = "Factura", .series = "B", .folio = 2, .date = kDay - 40,
       .description = "Maniobras", .amount = Number::Parse("80.5"), .days = 3},
  });
  EXPECT_TRUE(Has(lines, "Reporte de eliminación de información al " + Day(kDay))) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Cliente Concepto Movimiento F.Operación Días Descripción Importe"))
      << testing::PrintToString(lines);
  // The child has neither series nor days, and both columns must stay blank: a printed zero for
  // the days would show up between the date and "Depósito".
  EXPECT_TRUE(Has(lines, "10 5 Pago 11 " + Day(kDay - 5) + " Depósito 600.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "10 1 Factura A 1 " + Day(kDay - 40) + " 25 Flete 1,600.00"))
      << testing::PrintToString(lines);
  // No client number is set in this row, so its key is printed in that column. The amount 80.5 is
  // filled out to two decimals.
  EXPECT_TRUE(Has(lines, "ACE01 1 Factura B 2 " + Day(kDay - 40) + " 3 Maniobras 80.50"))
      << testing::PrintToString(lines);
  // Children and parents count alike: one child and two parents make 3.
  EXPECT_TRUE(Has(lines, "Total de registros a eliminar: 3")) << testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "TOTAL GENERAL"));
}

TEST_F(MaintenancePageTest, TheFindingsCloseWithTheirCountAndBothBalancesSummed) {
  const std::vector<std::string> lines = Findings({
      {.client = 10, .text = "El Saldo del Movimiento 1A   1 no checa con sus hijos", .stored = Number::Parse("1000"),
       .computed = Number::Parse("900")},
      {.client = 10, .text = "El Saldo del Cliente no checa con sus Movimientos", .stored = Number::Parse("1000"),
       .computed = Number::Parse("-900")},
      {.key = "ACE01", .text = "El Tipo de Movimiento 9 del movimiento 9A   2 no esta regist"},
  });
  EXPECT_TRUE(Has(lines, "Reporte de inconsistencia en la información de los Clientes con sus movimientos"))
      << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Cliente Descripción Saldo Actual Saldo Calculado")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "10 El Saldo del Movimiento 1A   1 no checa con sus hijos 1,000.00 900.00"))
      << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "10 El Saldo del Cliente no checa con sus Movimientos 1,000.00 -900.00"))
      << testing::PrintToString(lines);
  // This finding sets neither balance; they print as 0.00 and are not left blank, unlike the days
  // of a child in the listing.
  EXPECT_TRUE(Has(lines, "ACE01 El Tipo de Movimiento 9 del movimiento 9A   2 no esta regist 0.00 0.00"))
      << testing::PrintToString(lines);
  // The stored balances add up to 1,000 + 1,000 + 0 = 2,000.00 and the computed ones to 900 - 900
  // + 0 = 0.00. The negative value proves that signs are kept in the sum, and that a sum of zero
  // is still printed.
  EXPECT_TRUE(Has(lines, "Total de inconsistencias encontradas: 3 2,000.00 0.00")) << testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "TOTAL GENERAL"));
}

}  // namespace
}  // namespace kvl::test
