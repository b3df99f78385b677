// The four printed relations' pages: a caption before each group, a line per
// row, each group's count and sums, the same over the whole list; the fuel
// relation on a landscape page; the trips breaking on the numeric key.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/frame/globals.h"
#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/page.h"
#include "traffic/relations/relations.h"

namespace kvl::test::relation_report_test {
namespace {

using relations::Kind;
using relations::Row;
using Lines = std::vector<std::string>;

// Any fixed day would do, as the expected texts are formatted from it.
constexpr LONG kDay = 82'000;

// The relation previewed: its pages.
report::Pages Previewed(relations::RelationData& data) {
  // Print asks through this scripted window; the one answer chooses the preview, whose pages are
  // kept in it.
  ScriptedUi ui;
  ui.answers = {1};  // preview
  RecordingPrinter printer;
  relations::Print(data, ui, printer);
  return ui.previewed;
}

// The pages' lines from the first group's caption on, blanks squeezed, the
// page footers left out.
Lines Body(const report::Pages& pages, const std::string& first) {
  // The comparison is by words and not by columns: it proves the order and content of the lines,
  // not their positions.
  Lines out;
  bool on = false;
  for (const report::Page& p : pages) {
    const std::string page = report::ReadingText(p);
    std::size_t from = 0;
    // The last line may have no line feed: find then gives npos, min cuts it to the page's size,
    // and from becomes size + 1, which ends the loop.
    while (from <= page.size()) {
      const std::size_t end = std::min(page.find('\n', from), page.size());
      std::string line;
      // A blank is taken only after another character, so "   MTY    12" becomes "MTY 12". One
      // blank may remain at the end, and Clip removes it.
      for (char c : page.substr(from, end - from))
        if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
      line = std::string(text::Clip(line));
      from = end + 1;
      // Compared after squeezing, so the text to start from must be given squeezed too. Once on,
      // it stays on over the following pages, whose headings would then be included.
      if (line.rfind(first, 0) == 0) on = true;
      if (on && !line.empty() && line.find("Pag.:") == std::string::npos) out.push_back(line);
    }
  }
  return out;
}

// The amount carries its own sign. The report prints and adds it as it stands, and the kind is
// only a text on the line, so a credit must be passed as negative.
Row Expense(const char* group, const char* caption, const char* office, ULONG folio, const char* amount,
            const char* kind = "Cargo") {
  Row r;
  r.QORDEN = caption;
  r.QGRUPO = group;
  r.QDOCTO = office;
  r.QFOLIO = folio;
  // In an expense this column holds the concept's kind; the trips below put the trip type in it.
  r.QTVIAJE = kind;
  r.QFSALIDA = kDay;
  r.QRUTA = "Gasolinera Uno";
  r.QNOPERADOR = "Juan Pérez";
  r.QUNIDAD = "T-101";
  r.QCONCEPTO = "Casetas";
  r.QREFER = "F     7";
  r.QIMPORTE = Number::Parse(amount);
  return r;
}

// Print takes the company's name from the global record, so each test sets it and the former
// record is put back afterwards.
class RelationReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = GLO;
    GLO.NOMBRE = "Transportes del Norte, S.A.";
  }
  void TearDown() override { GLO = saved; }
  // Gives the data without rows. The kind chooses the layout, while both headings are fixed texts
  // printed as given, whatever kind or rows a test adds.
  static relations::RelationData Data(Kind kind) {
    relations::RelationData d;
    d.kind = kind;
    d.ENCAB_1 = "Relación de Gastos ordenado por Concepto ( Todos )";
    d.ENCAB_2 = "( 01/06/2024 - 30/06/2024 ) del Operador Inicial al Final";
    return d;
  }
  Globals saved;
};

// Two groups, the second all of credit concepts: its sum is negative and
// lowers the grand total.
TEST_F(RelationReportTest, ExpensesCountAndSumEachGroupAndTheWholeList) {
  relations::RelationData d = Data(Kind::Expenses);
  d.QIMPRIME.Add(Expense("1", "(1) Casetas", "MTY", 12, "1234.50"));
  // Without office and trip number the line begins with the kind: a number of 0 is left blank.
  d.QIMPRIME.Add(Expense("1", "(1) Casetas", "", 0, "100.00"));
  // The first group sums 1,234.50 + 100.00 = 1,334.50; this one lowers the whole to 1,334.50 -
  // 40.00 = 1,294.50.
  d.QIMPRIME.Add(Expense("2", "(2) Devolución", "LRD", 3, "-40.00", "Crédito"));
  const report::Pages pages = Previewed(d);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].GetOrientation(), report::Orientation::Portrait);
  const std::string day = Format(kDay, "@d06");
  EXPECT_EQ(Body(pages, "(1) Casetas"),
            (Lines{"(1) Casetas",
                   "MTY 12 Cargo " + day + " Gasolinera Uno Juan Pérez T-101 Casetas F 7 1,234.50",
                   "Cargo " + day + " Gasolinera Uno Juan Pérez T-101 Casetas F 7 100.00",
                   "Total de Movimientos: 2 1,334.50",
                   "(2) Devolución",
                   "LRD 3 Crédito " + day + " Gasolinera Uno Juan Pérez T-101 Casetas F 7 -40.00",
                   "Total de Movimientos: 1 -40.00",
                   "TOTAL GENERAL DE MOVIMIENTOS: 3 1,294.50"}));
  // Read again from the company's name, the page's first heading line, to reach the two headings
  // under it.
  const Lines heading = Body(pages, "Transportes del Norte");
  ASSERT_GE(heading.size(), 4u);
  EXPECT_EQ(heading[1], "Relación de Gastos ordenado por Concepto ( Todos )");
  EXPECT_EQ(heading[2], "( 01/06/2024 - 30/06/2024 ) del Operador Inicial al Final");
}

// Fuel on a landscape page: the group's sums of litres, VAT, IEPS and
// amount are those of its lines.
TEST_F(RelationReportTest, FuelSumsLitresTaxesAndAmountOnALandscapePage) {
  relations::RelationData d = Data(Kind::Fuel);
  // Price, litres, VAT, IEPS and amount of each line.
  const char* values[][5] = {{"21.12345", "100.125", "338.30", "120.50", "2114.50"},
                             {"20.50000", "50.500", "165.64", "60.25", "1035.25"}};
  for (const auto& v : values) {
    // The key is right-aligned in six places, and the caption has the same blanks inside its
    // brackets.
    Row r = Expense("    12", "(    12) Gasolinera Uno", "MTY", 1, v[4]);
    r.QCONCEPTO = "Diesel";
    r.QTVIAJE = "";
    r.QPRECIO = Number::Parse(v[0]);
    r.QLITROS = Number::Parse(v[1]);
    r.QIVA = Number::Parse(v[2]);
    r.QIEPS = Number::Parse(v[3]);
    // Printed with four decimals, as 2.5000. Like the price, it has no sum in the totals.
    r.QRENDIMIENTO = Number::Parse("2.5");
    d.QIMPRIME.Add(r);
  }
  const report::Pages pages = Previewed(d);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].GetOrientation(), report::Orientation::Landscape);
  // The caption's blanks are squeezed to one before the comparison, hence "( 12)".
  const Lines body = Body(pages, "( 12)");
  // The caption, two lines, the group's total and the grand total; the indexes below rely on this
  // count.
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(body[0], "( 12) Gasolinera Uno");
  EXPECT_NE(body[1].find(" 2.5000 21.12345 100.125 338.30 120.50 2,114.50"), std::string::npos) << body[1];
  // Litres 100.125 + 50.500, VAT 338.30 + 165.64, IEPS 120.50 + 60.25, amount 2,114.50 + 1,035.25.
  // With a single group the grand total repeats them.
  EXPECT_EQ(body[3], "Total de Movimientos: 2 150.625 503.94 180.75 3,149.75");
  EXPECT_EQ(body[4], "TOTAL GENERAL DE MOVIMIENTOS: 2 150.625 503.94 180.75 3,149.75");
  EXPECT_NE(pages[0].FindText("T.Combustible"), nullptr);
  EXPECT_NE(pages[0].FindText("I.E.P.S."), nullptr);
}

// Trips break on the numeric key (no text key is set for them); a trip not
// arrived has a blank arrival.
TEST_F(RelationReportTest, TripsBreakOnTheNumericKey) {
  relations::RelationData d = Data(Kind::Departures);
  // Two trips share the key 82,000 and the third has 82,001, which makes groups of two and one.
  // The rows must be added in key order, since a group ends where the key changes.
  for (const auto& [key, folio, arrival] : {std::tuple{kDay, 1u, kDay + 2}, {kDay, 2u, 0}, {kDay + 1, 3u, kDay + 1}}) {
    Row r;
    r.QCLAVE = key;
    r.QORDEN = relations::DateCaption(key);
    r.QDOCTO = "MTY";
    r.QFOLIO = folio;
    r.QTVIAJE = "Cargado";
    r.QFSALIDA = key;
    r.QFLLEGADA = arrival;
    r.QRUTA = "Monterrey - Laredo";
    r.QNOPERADOR = "Juan Pérez";
    r.QUNIDAD = "T-101";
    r.QREMOLQUES = "R-1/R-2";
    // Only the third trip is settled. The expected lines show 45 before its amount and nothing
    // there for the other two, so a 0 is not printed.
    r.QLIQUIDA = folio == 3 ? 45 : 0;
    r.QIMPORTE = Number::Parse("1000.00");
    d.QIMPRIME.Add(r);
  }
  const Lines body = Body(Previewed(d), relations::DateCaption(kDay));
  const std::string day = Format(kDay, "@d06"), next = Format(kDay + 1, "@d06"), arrived = Format(kDay + 2, "@d06");
  EXPECT_EQ(body, (Lines{relations::DateCaption(kDay),
                         "MTY 1 Cargado " + day + " " + arrived + " Monterrey - Laredo Juan Pérez T-101 R-1/R-2 1,000.00",
                         "MTY 2 Cargado " + day + " Monterrey - Laredo Juan Pérez T-101 R-1/R-2 1,000.00",
                         "Total de Movimientos: 2 2,000.00",
                         relations::DateCaption(kDay + 1),
                         "MTY 3 Cargado " + next + " " + next + " Monterrey - Laredo Juan Pérez T-101 R-1/R-2 45 1,000.00",
                         "Total de Movimientos: 1 1,000.00",
                         "TOTAL GENERAL DE MOVIMIENTOS: 3 3,000.00"}));
}

// One advance: one caption, one line, a group count of 1 and the same
// figures for the whole list.
TEST_F(RelationReportTest, OneAdvanceGivesOneGroupAndTheSameTotals) {
  relations::RelationData d = Data(Kind::Advances);
  Row r;
  r.QORDEN = "(1) Juan Pérez";
  r.QGRUPO = "1";
  // The advance's own number opens the line, before the trip's office and number.
  r.QANTICIPO = 7;
  r.QDOCTO = "MTY";
  r.QFOLIO = 12;
  // Both dates are set, yet the expected line has a single date.
  r.QFSALIDA = r.QFLLEGADA = kDay;
  r.QNOPERADOR = "Juan Pérez";
  r.QUNIDAD = "T-101";
  r.QREFER = "Viáticos";
  r.QIMPORTE = Number::Parse("300.00");
  d.QIMPRIME.Add(r);
  const report::Pages pages = Previewed(d);
  EXPECT_EQ(pages[0].GetOrientation(), report::Orientation::Portrait);
  EXPECT_EQ(Body(pages, "(1) Juan"),
            (Lines{"(1) Juan Pérez", "7 MTY 12 " + Format(kDay, "@d06") + " Juan Pérez T-101 Viáticos 300.00",
                   "Total de Movimientos: 1 300.00", "TOTAL GENERAL DE MOVIMIENTOS: 1 300.00"}));
}

}  // namespace
}  // namespace kvl::test
