// The seven taxi list reports on the page model: each prints its columns,
// one line per queue entry, and its totals band with the count and the sums
// of its amounts. Sums keep their signs, and an amount or a total wider than
// the old 7-digit queue prints whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "runtime/ui/registry.h"
#include "taxi/taxi_fixture.h"
#include "taxis/inventory.h"
#include "taxis/taxi_reports.h"

namespace kvl::test::reports_test {
namespace {

// Accepts either the list's or the report's procedure name. An unknown name throws, so a misspelt
// case stops the test instead of printing with some other member's columns.
const catalog::Member& MemberOf(const std::string& list) {
  for (const auto member : catalog::Members())
    if (member().listProcedure == list || member().reportProcedure == list) return member();
  throw std::logic_error("no member " + list);
}

// A queue entry with the values named, the others blank or 0.
catalog::PrintRow Entry(const catalog::Member& m, const std::map<std::string, report::Value>& values) {
  // Values are added in the order of the member's print fields, one for each, because a print row
  // holds them by position. A field the map does not name gets a blank, which the sums must take
  // as 0. A name in the map that matches no field is ignored, so a misspelt one would show up only
  // as a text missing from the report.
  catalog::PrintRow row;
  for (const catalog::PrintField& f : m.print) {
    const auto v = values.find(f.name);
    row.values.push_back(v != values.end() ? v->second : report::Value(std::string()));
  }
  return row;
}

// Adds nothing to TaxiTest; it gives these tests a suite name of their own.
class TaxiReports : public TaxiTest {};

TEST_F(TaxiReports, EachReportPrintsItsColumnsCountAndSums) {
  // Amounts are parsed from text into Number, so cents such as 1234567.89 do not pass through a
  // floating-point value on their way into the queue.
  const auto n = [](const char* v) { return report::Value(Number::Parse(v)); };
  struct Case {
    const char* report;
    // One map for each queue entry, from field name to value. Most cases have two entries, so that
    // a sum differs from the amounts it is made of.
    std::vector<std::map<std::string, report::Value>> entries;
    std::vector<std::string> shown;  // texts that must print
  };
  // In the first case the rents add up to 1,234,567.89 + 800,000,000.00 = 801,234,567.89, the
  // savings to 10 - 20 = -10.00 and the totals to 99,999.99 + 0.01 = 100,000.00, which carries
  // into a sixth digit. Further down, differences of -30 and 10 leave -20.00, opening balances of
  // 100 and -250,000 leave -249,900.00, and VAT of 16 and -16 must print as 0.00.
  const std::vector<Case> cases = {
      {"ReporteKVL20800",
       {{{"QREMISION", 12}, {"QFASIGNA", 80000}, {"QNUMOPERA", 3}, {"QNOMOPERA", "Juan Pérez"},
         {"QRENTA", n("1234567.89")}, {"QAHORRO", n("10")}, {"QCARGOS", n("-5.50")}, {"QCREDITO", n("0")},
         {"QTOTAL", n("99999.99")}, {"QIMPRESO", "S"}, {"QCANCELADO", "S"}},
        {{"QREMISION", 13}, {"QRENTA", n("800000000.00")}, {"QAHORRO", n("-20")}, {"QTOTAL", n("0.01")},
         {"QIMPRESO", "N"}, {"QCANCELADO", "N"}}},
       {"Remisión", "Renta", "Ahorro", "Cargos", "Créditos", "TOTAL", "Total de Remisiones:", "2", "1,234,567.89",
        "801,234,567.89", "-10.00", "-5.50", "100,000.00", "Juan Pérez", "S"}},
      {"ReporteKVL20850",
       {{{"QTICKET", 4}, {"QRENTA", n("150")}, {"QTOTAL", n("150")}, {"QREMISION", 0}},
        {{"QTICKET", 5}, {"QRENTA", n("-50")}, {"QTOTAL", n("-50")}, {"QREMISION", 77}}},
       {"Ticket", "Remisión", "Total de Remisiones:", "2", "100.00", "77"}},
      {"ReporteKVL20900",
       {{{"QFASIGNA", 80000}, {"QNOMOPERA", "Ana Ruiz"}, {"QPAGOS", n("500")}, {"QGASTOS", n("100")},
         {"QTOTAL", n("400")}, {"QDIFERENCIA", n("-30")}},
        {{"QFASIGNA", 80001}, {"QPAGOS", n("200000")}, {"QTOTAL", n("200000")}, {"QDIFERENCIA", n("10")}}},
       {"Pagos", "Gastos", "Valores", "Difer.", "Rentas", "Total de Cortes:", "200,500.00", "200,400.00", "-20.00"}},
      {"ReporteKVL20600",
       {{{"QIDENTIFICADOR", 1}, {"QNOMOPERA", "Juan Pérez"}, {"QTMOVTO", "RENTA"}, {"QSALINI", n("100")},
         {"QCARGOS", n("50")}, {"QCREDITO", n("150")}, {"QSALFIN", n("0")}},
        {{"QIDENTIFICADOR", 2}, {"QSALINI", n("-250000")}, {"QSALFIN", n("-250000")}}},
       {"Saldo Inicial", "Saldo Final", "Tipo de Movimiento", "Total de Movimientos:", "-249,900.00", "-250,000.00",
        "RENTA"}},
      {"ReporteKVL20830",
       {{{"QIDENTIFICADOR", 1}, {"QNOMOPERA", "PAPELERIA"}, {"QTMOVTO", "A        57"}, {"QSALINI", n("100")},
         {"QCARGOS", n("16")}, {"QCREDITO", n("116")}},
        {{"QIDENTIFICADOR", 2}, {"QSALINI", n("123456.78")}, {"QCARGOS", n("-16")}, {"QCREDITO", n("123440.78")}}},
       {"SubTotal", "I.V.A.", "Nota", "Tipo de Gasto", "Total de Notas:", "123,556.78", "0.00", "123,556.78"}},
      {"ReporteKVL20500",
       {{{"QIDENTIFICADOR", 1}, {"QNOMOPERA", "Juan Pérez"}, {"QUNIDAD", "T-10"}, {"QPLACAS", "ABC123"},
         {"QFASIGNA", 80000}, {"QFENTREGA", 0}},
        {{"QIDENTIFICADOR", 2}, {"QUNIDAD", "T-11"}}},
       {"Iden.", "Fecha", "Operador", "Unidad", "Placas", "Entrega", "Total de Asignaciones:", "2", "T-10", "ABC123"}},
      {"ReporteKVL20720",
       {{{"QIDENTIFICADOR", 1}, {"QDESCRIPCION", "PAPELERIA"}, {"QNATURALEZA", "Cargo"}}},
       {"Iden.", "Descripción", "Naturaleza", "PAPELERIA", "Cargo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const catalog::Member& m = MemberOf(c.report);
    // New data for each case, so that neither the entries nor the title of one report carry over
    // into the next.
    catalog::PrintData data;
    data.ENCAB = std::string("Título de ") + c.report;
    for (const auto& e : c.entries) data.QIMPRIME.Add(Entry(m, e));
    // The report is looked up by name in the registry, as a procedure that takes no arguments. An
    // unregistered name gives an empty result, and the ASSERT stops before it is run.
    const ui::Procedure report = ui::FindProcedure(c.report);
    ASSERT_TRUE(report);
    // One print run must give exactly one job. The check is an ASSERT because jobs[0] is read
    // right after it.
    const std::vector<report::Pages> jobs = RunQueued(data, report);
    ASSERT_EQ(jobs.size(), 1u);
    const std::vector<std::string> texts = TextsOf(jobs[0]);
    EXPECT_TRUE(Has(texts, "Transportes Uno")) << "the company heads the page";
    EXPECT_TRUE(Has(texts, std::string("Título de ") + c.report));
    EXPECT_TRUE(Has(texts, "Kavrel"));
    for (const std::string& t : c.shown) EXPECT_TRUE(Has(texts, t)) << t;
    // No text in the data holds a '#', so one on the page means a value did not fit its place. The
    // concepts' report is also checked for lines that begin with Total: rfind from position 0
    // matches only at the start of a text.
    for (const std::string& t : texts) {
      EXPECT_EQ(t.find('#'), std::string::npos) << "printed whole: " << t;
      // The concepts' report ends after its last line: no count, no sums.
      if (std::string(c.report) == "ReporteKVL20720") { EXPECT_NE(t.rfind("Total", 0), 0u) << t; }
    }
  }
}

}  // namespace
}  // namespace kvl::test

namespace kvl {
// Declared here in kvl so that the test can pass both reports as plain function pointers.
void ReporteInvTaxis();
void ReporteInvTaxisResumen();
}  // namespace kvl

namespace kvl::test::reports_test {
namespace {

// Three available units of one type and two assigned of another: the
// detail prints each unit under its status and type with their counts; the
// summary the same totals with one line per type and no unit lines.
TEST_F(TaxiReports, TheInventoryCountsByStatusAndTypeInDetailAndSummary) {
  StoreDriver(1, "Juan Pérez");
  StoreUnitType(1, "Sedan");
  StoreUnitType(2, "Van");
  // Units 1 to 3 name neither type nor driver; the defaults must place them under Sedan and leave
  // them available. Units 4 and 5 set type 2 and driver 1, which makes them assigned vans.
  for (ULONG id = 1; id <= 3; ++id) StoreUnit({.id = id, .number = id == 1 ? "S-1" : id == 2 ? "S-2" : "S-3"});
  StoreUnit({.id = 4, .number = "V-4", .driver = 1, .type = 2});
  StoreUnit({.id = 5, .number = "V-5", .driver = 1, .type = 2});
  // Filled once and used by both reports. Only the headings are rewritten in between, so the two
  // must agree on the counts.
  taxis::InventoryData data;
  taxis::FillInventory({}, data);
  taxis::InventoryHeadings(data, "Detalle", "", "");
  // The reports take no arguments, so InventoryInUse hands them the data and has to live until
  // report() returns. With no job at all the expectation fails and an empty list comes back, so
  // jobs[0] is not read.
  const auto run = [&](void (*report)()) {
    const std::vector<report::Pages> jobs = RunPrinted([&data, report] {
      taxis::InventoryInUse use(data);
      report();
    });
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? std::vector<std::string>{} : TextsOf(jobs[0]);
  };
  const std::vector<std::string> detail = run(ReporteInvTaxis);
  // In print order: a group's heading, its units, its closing count.
  const std::vector<std::string> expected = {"Unidades Disponibles", "Sedan", "S-1", "S-2", "S-3", "Total de Sedan", "3",
                                             "Total de Unidades Disponibles", "3", "Unidades Asignadas", "Van", "V-4",
                                             "Juan Pérez", "V-5", "Juan Pérez", "Total de Van", "2",
                                             "Total de Unidades Asignadas", "2"};
  // Keeps the printed texts that occur in the expected list, in print order and with their
  // repeats. Page headings drop out, while a unit under the wrong group, a lost count or a driver
  // printed once too often still changes the sequence.
  std::vector<std::string> shown;
  for (const std::string& t : detail)
    if (std::find(expected.begin(), expected.end(), t) != expected.end()) shown.push_back(t);
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(Has(detail, "Relación de Inventario de Equipo, ( Detalle )"));
  EXPECT_TRUE(Has(detail, "Equipo"));
  EXPECT_TRUE(Has(detail, "Referencia"));

  taxis::InventoryHeadings(data, "Resumen", "", "");
  const std::vector<std::string> summary = run(ReporteInvTaxisResumen);
  EXPECT_TRUE(Has(summary, "Tipo de Equipo"));
  EXPECT_TRUE(Has(summary, "Cantidad"));
  EXPECT_FALSE(Has(summary, "S-1")) << "no unit lines";
  EXPECT_FALSE(Has(summary, "Juan Pérez"));
  // The filter takes any text that starts with "Total de", so a closing line for a type, such as
  // Total de Sedan, would be caught as an extra. In the summary the type's line carries its count
  // itself: Sedan, then 3.
  shown.clear();
  for (const std::string& t : summary)
    if (t == "Sedan" || t == "Van" || t == "3" || t == "2" || t.rfind("Total de", 0) == 0) shown.push_back(t);
  EXPECT_EQ(shown, (std::vector<std::string>{"Sedan", "3", "Total de Unidades Disponibles", "3", "Van", "2",
                                             "Total de Unidades Asignadas", "2"}));
}

}  // namespace
}  // namespace kvl::test
