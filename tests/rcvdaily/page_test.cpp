// The pages of the daily movements and statement reports: the bands each
// kind and order prints, footers that equal the sums of their rows, the
// statement's balances once per client and group, the job's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "rcvdaily/rcvdaily_fixture.h"
#include "receivables/reports/daily_movements.h"
#include "receivables/reports/statement.h"
#include "report/report_fixture.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"

namespace kvl::test::page_test {
namespace {

// The texts of the pages as lines: items at one height, left to right.
std::vector<std::string> Lines(const report::Pages& pages) {
  // Texts meet on a line only when their y is exactly equal; one unit of difference splits a band
  // in two. The map orders heights within a page, and the pages follow one another in the result.
  std::vector<std::string> lines;
  for (const report::Page& page : pages) {
    std::map<report::Units, std::vector<std::pair<report::Units, std::string>>> at;
    for (const report::Item& item : page.Items())
      if (const auto* t = std::get_if<report::TextItem>(&item)) {
        // Blank texts are dropped, so an empty column leaves no trace: the invoice without a due
        // date prints "A 4 Parent 4", with no term between folio and description.
        const std::string s = text::Clipped(text::TrimLeft(report::AlignedText(*t)));
        if (!s.empty()) at[t->box.y].push_back({t->box.x, s});
      }
    for (auto& [y, texts] : at) {
      // Pairs sort by x and then by text, so the order in which the report emitted the items does
      // not matter.
      std::sort(texts.begin(), texts.end());
      std::string line;
      for (const auto& [x, s] : texts) line += (line.empty() ? "" : " ") + s;
      lines.push_back(line);
    }
  }
  return lines;
}

// Takes a report from its parameters to its pages: range line, fill, procedure name, print. The
// pages end in ui or in printer according to the scripted answers, and the tests read them there.
class ReportPages : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    stamp.company = "Transportes Kavrel";
    stamp.date = Day(6);
    stamp.time = 4320001;
  }
  report::ReportRunResult Daily(rcvreports::Parameters p) {
    rcvreports::DailyData& data = rcvreports::DailyRun();
    // The run data is held by reference and outlives this call, so the headings of an earlier run
    // are cleared first. The range line goes in after that and before the fill, which receives the
    // same headings.
    data.headings = {};
    data.headings.lines[1] = rcvreports::RangeLine(p);
    rcvreports::FillDaily(p, data.headings, data.QSALDOS);
    report::ReportRunSettings settings;
    settings.procedure = rcvreports::DailyLayout(p.kind).procedure;
    return rcvreports::PrintDaily(data, ui, printer, settings, stamp);
  }
  report::ReportRunResult Statement(rcvreports::Parameters p) {
    rcvreports::StatementData& data = rcvreports::StatementRun();
    data.headings = {};
    data.headings.lines[1] = rcvreports::RangeLine(p);
    rcvreports::FillStatement(p, data.headings, data.QSALDOS);
    report::ReportRunSettings settings;
    // Clip takes off trailing blanks before the comparison, and a kind other than "Detalle" falls
    // to the totals procedure.
    settings.procedure = text::Clip(p.kind) == "Detalle" ? "ReporteAuxiliarCte" : "ReporteAuxiliarCteTotal";
    return rcvreports::PrintStatement(data, ui, printer, settings, stamp);
  }
  std::vector<std::string> Previewed() const { return Lines(ui.previewed); }
  // Matches a whole line, so one differing amount fails, but tells nothing about where the line
  // stands.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  ScriptedUi ui;
  RecordingPrinter printer;
  rcvreports::RunStamp stamp;
};

// A day of an invoice, its payment and a credit note; an invoice the next
// day, of a client in another city.
class DailyPages : public ReportPages {
 protected:
  void SetUp() override {
    ReportPages::SetUp();
    City(5, "Monterrey");
    Type({.id = 1, .name = "Factura", .controlsVat = 1});
    Type({.id = 2, .name = "Pago", .nature = "Crédito", .parent = 0, .monetary = 1, .controlsVat = 1});
    Type({.id = 3, .name = "Nota de Crédito", .nature = "Crédito", .parent = 0});
    // Written directly because the Client builder takes no city. Client 20 goes through the
    // builder and so has none, which puts it under "*** NO DEFINIDO" when grouping by city.
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00102 = "Aceros del Norte";
      CTE.KVL00109 = 5;
    });
    Client(20, "", "Bodegas del Sur");
    // The term column is the due date less the date: 20 - 5 = 15 days.
    Parent({.folio = 1, .date = Day(5), .due = Day(20), .pesos = "116", .vat = "16"});
    // Half of the invoice's 116, so it takes half of its VAT of 16 and prints as 50 + 8 = 58.
    Child({.parentFolio = 1, .folio = 2, .date = Day(5), .pesos = "58"});
    Child({.parentFolio = 1, .type = 3, .folio = 3, .date = Day(5), .pesos = "10"});
    Parent({.client = 20, .folio = 4, .date = Day(6), .pesos = "232", .vat = "32"});
  }
};

// Type footers add plain amounts, while day and general totals subtract the credits: on the 5th,
// 100 - 50 - 10 = 40, 16 - 8 = 8 and 116 - 58 - 10 = 48. Cargos and Créditos stay unsigned, 116
// and 58 + 10 = 68. The general line adds the days, 48 + 232 = 280, which is also 348 - 68.
TEST_F(DailyPages, TheDetailPrintsEachDayAndTypeWithTheirSums) {
  Daily(Opening(Day(5), Day(6)));
  const std::vector<std::string> lines = Previewed();
  const std::vector<std::string> expected = {
      "Reporte Diario de Movimientos, (Detalle), ( 05/01/2009 - 06/01/2009 )",
      "Del Cliente Inicial al Final en orden Numérico",
      "Clave Nombre Movimiento Plazo Descripción Referencia Subtotal I.V.A. Retención TOTAL",
      "Lun 5 de Enero de 2009",
      "1 Factura",
      "10 Aceros del Norte A 1 15 Parent 1 100.00 16.00 0.00 116.00",
      "Factura 100.00 16.00 0.00 116.00",
      "2 Pago",
      "10 Aceros del Norte 2 Child 2 1 A 1 50.00 8.00 0.00 58.00",
      "Pago 50.00 8.00 0.00 58.00",
      "3 Nota de Crédito",
      "10 Aceros del Norte 3 Child 3 1 A 1 10.00 0.00 0.00 10.00",
      "Nota de Crédito 10.00 0.00 0.00 10.00",
      // The day: signed sums, then its charges and credits.
      "Lun 5 de Enero de 2009 Total: 40.00 8.00 0.00 48.00",
      "Cargos: 116.00 Créditos: 68.00",
      "Mar 6 de Enero de 2009",
      "1 Factura",
      "20 Bodegas del Sur A 4 Parent 4 200.00 32.00 0.00 232.00",
      "Factura 200.00 32.00 0.00 232.00",
      "Mar 6 de Enero de 2009 Total: 200.00 32.00 0.00 232.00",
      "Cargos: 232.00 Créditos: 0.00",
      "TOTAL GENERAL Total: 240.00 40.00 0.00 280.00",
      "Cargos: 348.00 Créditos: 68.00"};
  // From the heading lines to the closing footer, in order; no group footer.
  ASSERT_GE(lines.size(), expected.size() + 2) << testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(expected.size())),
            expected);
}

// The payment has no VAT stored, so its 58 stays whole under Créditos with I.V.A. 0, and the 8
// taken from the invoice shows only under monetary credits. Day 5 thus has 58 + 10 = 68 of
// credits. Both kinds end in the same general line, since they sum the same movements by a
// different key.
TEST_F(DailyPages, ASummaryPrintsOneLinePerDayOrTypeOfItsElevenSums) {
  struct Case {
    const char* kind;
    std::vector<std::string> lines;  // after the heading lines
  } cases[] = {
      {"Resumen por Fecha",
       {"- - - I.V.A. Trasladado - - - - - - Retención Trasladada - - -",
        "Fecha Cargos I.V.A. Total Créditos I.V.A. Total Créd. Mon. Créd. Mon O. Movtos. Cred. Mon. O.Movtos",
        "Lun 5 de Enero de 2009 100.00 16.00 116.00 68.00 0.00 68.00 58.00 8.00 16.00 0.00 0.00",
        "Mar 6 de Enero de 2009 200.00 32.00 232.00 0.00 0.00 0.00 0.00 0.00 32.00 0.00 0.00",
        "TOTAL GENERAL 300.00 48.00 348.00 68.00 0.00 68.00 58.00 8.00 48.00 0.00 0.00"}},
      {"Resumen por Concepto",
       {"- - - I.V.A. Trasladado - - - - - - Retención Trasladada - - -",
        "Concepto Cargos I.V.A. Total Créditos I.V.A. Total Créd. Mon. Créd. Mon O. Movtos. Cred. Mon. O.Movtos",
        "Factura 300.00 48.00 348.00 0.00 0.00 0.00 0.00 0.00 48.00 0.00 0.00",
        "Pago 0.00 0.00 0.00 58.00 0.00 58.00 58.00 8.00 0.00 0.00 0.00",
        "Nota de Crédito 0.00 0.00 0.00 10.00 0.00 10.00 0.00 0.00 0.00 0.00 0.00",
        "TOTAL GENERAL 300.00 48.00 348.00 68.00 0.00 68.00 58.00 8.00 48.00 0.00 0.00"}},
  };
  for (const Case& c : cases) {
    // A new ui for the kind, so Previewed returns the pages of this run alone.
    ui = ScriptedUi{};
    Daily(Opening(Day(5), Day(6), c.kind));
    const std::vector<std::string> lines = Previewed();
    ASSERT_GE(lines.size(), c.lines.size() + 3) << c.kind;
    // Skips the page's first line and the two heading lines; the column titles come next.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + static_cast<long>(c.lines.size())),
              c.lines)
        << c.kind;
  }
}

// The two clients fall in different groups, so a group total covers one client: 48 for Monterrey,
// 232 for the undefined city, 280 in all. Only the presence of the lines is checked, not their
// order.
TEST_F(DailyPages, AGroupingOrderPrintsEachGroupWithItsSums) {
  rcvreports::Parameters p = Opening(Day(5), Day(6));
  p.order = "Ciudad";
  Daily(p);
  const std::vector<std::string> lines = Previewed();
  for (const char* line : {"Del Cliente Inicial al Final ordenado por Ciudad", "*** NO DEFINIDO",
                           "Total de  *** NO DEFINIDO Total: 200.00 32.00 0.00 232.00", "5 Monterrey",
                           "Total de Monterrey Total: 40.00 8.00 0.00 48.00", "Cargos: 116.00 Créditos: 68.00",
                           "TOTAL GENERAL Total: 240.00 40.00 0.00 280.00"})
    EXPECT_TRUE(Has(lines, line)) << line << "\n" << testing::PrintToString(lines);
}

TEST_F(DailyPages, EachKindPrintsUnderItsOwnProcedureName) {
  for (const char* kind : {"Detalle", "Resumen por Fecha", "Resumen por Concepto"}) {
    ui = ScriptedUi{};
    ui.answers = {2};  // no preview
    printer = RecordingPrinter{};
    Daily(Opening(Day(5), Day(6), kind));
    ASSERT_EQ(printer.jobs.size(), 1u) << kind;
    // Both sides come from DailyLayout, so this shows that the name reaches the printer; the
    // literals further down pin the two summary names themselves.
    EXPECT_EQ(printer.jobs[0].name, rcvreports::DailyLayout(kind).procedure);
  }
  EXPECT_EQ(rcvreports::DailyLayout("Resumen por Fecha").procedure, "ReporteDiarioMovtosTotal");
  EXPECT_EQ(rcvreports::DailyLayout("Resumen por Concepto").procedure, "ReporteDiarioMovtosConc");
}

// Client 10 owes 70 before January and moves in it; client 20 owes 40 from
// before and nothing moves; client 30 nets 0 before and is not printed.
class StatementPages : public ReportPages {
 protected:
  void SetUp() override {
    ReportPages::SetUp();
    Type({.id = 1, .name = "Factura"});
    Type({.id = 2, .name = "Pago", .nature = "Crédito", .parent = 0, .monetary = 1});
    Client(10, "", "Aceros del Norte");
    Client(20, "", "Bodegas del Sur");
    Client(30, "", "Cementos Unidos");
    // 3 December 2008, since Day takes the day first. With 30 paid the next day, it leaves client
    // 10 its opening 70.
    Parent({.folio = 1, .date = Day(3, 12, 2008), .due = Day(2), .pesos = "100"});
    Child({.parentFolio = 1, .folio = 1, .date = Day(4, 12, 2008), .pesos = "30"});
    Parent({.folio = 2, .date = Day(10), .due = Day(25), .pesos = "50"});
    Child({.parentFolio = 1, .folio = 2, .date = Day(12), .pesos = "20"});
    Parent({.client = 20, .folio = 20, .date = Day(2, 12, 2008), .pesos = "40"});
    Parent({.client = 30, .folio = 30, .date = Day(2, 12, 2008), .pesos = "15"});
    // The client must be given: ChildRow defaults to client 10, and the payment would then not
    // cancel client 30's 15.
    Child({.client = 30, .parentFolio = 30, .folio = 30, .date = Day(3, 12, 2008), .pesos = "15"});
  }
};

// The final balance is opening plus charges less credits: 70 + 50 - 20 = 100 for client 10, and
// 110 + 50 - 20 = 140 overall. The payment's line names the December invoice it applies to,
// although that invoice only counts in the opening balance.
TEST_F(StatementPages, TheDetailPrintsEachClientBetweenItsOpeningAndFinalBalance) {
  Statement(Opening(Day(1), Day(31)));
  const std::vector<std::string> lines = Previewed();
  const std::vector<std::string> expected = {
      "Reporte Auxiliar de Clientes, (Detalle), ( 01/01/2009 - 31/01/2009 )",
      "Del Cliente Inicial al Final en orden Numérico",
      "- - - Movimiento - - - - - - Aplicación - - -",
      "Fecha Cve. Referencia Serie Folio Plazo Cve. Referencia Serie Folio Descripción Cargos Créditos",
      "10 Aceros del Norte",
      "10/01/2009 1 Factura A 2 15 Parent 2 50.00",
      "12/01/2009 2 Pago 2 1 Factura A 1 Child 2 20.00",
      "Total del Cliente Aceros del Norte Saldo Inicial: (+) Cargos: (-) Créditos: (=) Saldo Final:",
      "70.00 50.00 20.00 100.00",
      // A balance from before the period: its empty line and its footer.
      "20 Bodegas del Sur",
      "Total del Cliente Bodegas del Sur Saldo Inicial: (+) Cargos: (-) Créditos: (=) Saldo Final:",
      "40.00 0.00 0.00 40.00",
      "TOTAL GENERAL Saldo Inicial: (+) Cargos: (-) Créditos: (=) Saldo Final:",
      "110.00 50.00 20.00 140.00"};
  ASSERT_GE(lines.size(), expected.size() + 2) << testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(expected.size())),
            expected);
}

TEST_F(StatementPages, TheTotalsPrintOneLinePerClient) {
  Statement(Opening(Day(1), Day(31), "Totales"));
  const std::vector<std::string> lines = Previewed();
  const std::vector<std::string> expected = {"Clave Nombre Saldo Inicial Cargos Créditos Saldo Final",
                                             "10 Aceros del Norte 70.00 50.00 20.00 100.00",
                                             "20 Bodegas del Sur 40.00 0.00 0.00 40.00",
                                             "TOTAL GENERAL 110.00 50.00 20.00 140.00"};
  ASSERT_GE(lines.size(), expected.size() + 3) << testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + static_cast<long>(expected.size())),
            expected);
}

// A group line carries the client's whole opening and final balance but only the group's own
// charges and credits, so it need not add up: under Monterrey 70 + 0 - 20 is not 100. The general
// total counts client 10 once, 70 + 40 = 110, where adding the three groups would give 180.
TEST_F(StatementPages, AClientUnderTwoGroupsCountsInEachAndOnceInAll) {
  // Groups by the movements' cities: client 10's invoice in Saltillo, the
  // payment of its older invoice in Monterrey.
  Settings("Numérica", "Movimientos");
  City(5, "Monterrey");
  City(6, "Saltillo");
  for (ULONG folio : {1u, 2u}) {
    // The stored record is loaded first because the update works from the MPCAR buffer and only
    // the city is to change. The payment is given no city of its own and is grouped by that of
    // invoice 1, its parent.
    ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, {1, "A", folio}));
    MPCAR.KVL01819 = folio == 1 ? 5 : 6;
    ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  }
  // Opening reads the stored settings, so it has to come after the call that sets "Movimientos".
  rcvreports::Parameters p = Opening(Day(1), Day(31), "Totales");
  p.order = "Ciudad";
  Statement(p);
  const std::vector<std::string> lines = Previewed();
  for (const char* line : {"20 Bodegas del Sur 40.00 0.00 0.00 40.00", "Total de  *** NO DEFINIDO 40.00 0.00 0.00 40.00",
                           "10 Aceros del Norte 70.00 0.00 20.00 100.00", "Total de Monterrey 70.00 0.00 20.00 100.00",
                           "10 Aceros del Norte 70.00 50.00 0.00 100.00", "Total de Saltillo 70.00 50.00 0.00 100.00",
                           "TOTAL GENERAL 110.00 50.00 20.00 140.00"})
    EXPECT_TRUE(Has(lines, line)) << line << "\n" << testing::PrintToString(lines);
}

TEST_F(StatementPages, EachKindPrintsUnderItsOwnProcedureName) {
  for (const char* kind : {"Detalle", "Totales"}) {
    ui = ScriptedUi{};
    ui.answers = {2};
    printer = RecordingPrinter{};
    Statement(Opening(Day(1), Day(31), kind));
    ASSERT_EQ(printer.jobs.size(), 1u) << kind;
    // Compared with literals; the Statement helper passes the name in, and this shows that it
    // reaches the print job.
    EXPECT_EQ(printer.jobs[0].name, std::string(kind) == "Detalle" ? "ReporteAuxiliarCte" : "ReporteAuxiliarCteTotal");
  }
}

}  // namespace
}  // namespace kvl::test
