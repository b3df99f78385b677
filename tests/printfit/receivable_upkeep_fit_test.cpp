// The purge listing and the review's findings with the widest values their
// columns take (six-digit clients and folios, 20-character names, a finding
// of 60 characters, balances of hundreds of millions below zero): each text
// inside its box at its font, as the printer draws it, and inside the page.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "printfit/text_fit.h"
#include "receivables/maintenance/windows.h"
#include "report/report_fixture.h"

namespace kvl::test::receivable_upkeep_fit_test {
namespace {

rcvreports::RunStamp Stamp() {
  rcvreports::RunStamp stamp;
  stamp.company = "TRANSPORTES UNO DEL BAJIO SA DE CV";
  stamp.date = 46100;
  stamp.time = 4320001;
  return stamp;
}

TEST(ReceivableUpkeepFitTest, EveryTextOfThePurgeListingIsReadable) {
  MeasuredAsDrawn measured;
  maintenance::PurgeData data;
  std::vector<maintenance::PurgeRow> rows;
  for (ULONG n = 999997; n <= 999999; ++n) {
    rows.push_back({.child = true, .type = 999, .client = n, .typeName = "MMMMMMMMMMMMMMMMMMMM", .folio = n,
                    .date = 46100, .description = "WWWWWWWWWWWWWWWWWWWW", .amount = Number::Parse("-999999999.99")});
    rows.push_back({.type = 999, .key = "WWWWWW", .typeName = "MMMMMMMMMMMMMMMMMMMM", .series = "WWWW", .folio = n,
                    .date = 46100, .description = "WWWWWWWWWWWWWWWWWWWW", .amount = Number::Parse("999999999.99"),
                    .days = -99999});
  }
  maintenance::FillListing(rows, data);
  data.headings.lines[0] = std::string(maintenance::kPurgeHeading) + "31/12/2099";
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  report::ReportRunSettings settings;
  settings.procedure = "ReporteEliminacion";
  maintenance::PrintListing(data, ui, printer, settings, Stamp());
  ASSERT_GE(ui.previewed.size(), 1u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 10500);
}

TEST(ReceivableUpkeepFitTest, EveryTextOfTheFindingsIsReadable) {
  MeasuredAsDrawn measured;
  maintenance::ReviewData data;
  std::vector<maintenance::Finding> findings;
  // A client by number or by key (an installation keeps one of them blank).
  for (ULONG n = 999997; n <= 999999; ++n)
    findings.push_back({.client = n % 2 ? n : 0, .key = n % 2 ? "" : "WWWWWW", .text = std::string(60, 'W'),
                        .stored = Number::Parse("-99999999.99"), .computed = Number::Parse("-99999999.99")});
  maintenance::FillFindings(findings, data);
  data.headings.lines[0] = maintenance::kReviewHeading;
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  report::ReportRunSettings settings;
  settings.procedure = "ReporteVerificaClientes";
  maintenance::PrintFindings(data, ui, printer, settings, Stamp());
  ASSERT_GE(ui.previewed.size(), 1u);
  ExpectValuesWholeAndTextsFit(ui.previewed);
  ExpectTextsAcrossInside(ui.previewed, 500, 10500);
}

}  // namespace
}  // namespace kvl::test
