// The balances report over a small ledger: the rows by order, the group and
// grand totals that equal their rows' sums, recomputed or stored balances,
// the currencies; and the window as a user drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "rcvbalances/pages.h"
#include "rcvreports/rcvreports_fixture.h"
#include "receivables/reports/balances.h"
#include "report/report_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::balances_report_test {
namespace {

// Builds a three-client ledger and follows it through the whole report: parameters fill a queue of
// rows, the queue is printed to a scripted preview, and the preview's text lines are compared. Run
// does these steps and leaves its rows in data shared through BalancesRun, which Names reads
// afterwards, so Names belongs after Run. The window tests reuse the ledger but start the real
// procedure on its own thread and work its controls through the server, and must close it before
// they end.
constexpr const char* kTitle = "Reporte de Saldos";

// Seen from kDay in pesos, the ledger gives client 10 a balance of 100 - 30 = 70, client 20 one of
// -25 and client 30 none. Most expected totals below are built from these three figures.
class BalancesTest : public ReceivablesReportTest {
 protected:
  void SetUp() override {
    ReceivablesReportTest::SetUp();
    // The last argument is the client's city: 5 prints as Monterrey and 0 as not defined.
    Client(10, "Cliente Diez", 5);
    Client(20, "Cliente Veinte", 0);
    Client(30, "Cliente Treinta", 5);
    // The stored balance of 500 differs on purpose from the 70 that the movements give, so a
    // result shows which of the two sources was used. Client 20 gets no terms at all.
    Terms(10, "500.00", "10000.00", 7);
    Terms(30, "0", "0");
    // Client 10: 100.00 less a payment of 30.00; an invoice after the report date.
    Store({.client = 10, .folio = 1, .operated = kDay - 40, .amount = "100.00"});
    Child(1, 3, "30.00", kDay - 5);
    Store({.client = 10, .folio = 2, .operated = kDay + 1, .amount = "50.00"});
    // Client 20: a credit note of 25.00, no sales terms.
    Store({.client = 20, .type = 2, .folio = 3, .amount = "25.00"});
    // Client 30: paid in full.
    Store({.client = 30, .folio = 4, .amount = "40.00"});
    // 40 - 40 leaves client 30 at zero, which keeps it out of the rows until a test adds another
    // charge.
    Child(4, 3, "40.00", kDay - 1, 1, 30);
    stamp.company = "Transportes Kavrel";
    stamp.date = kDay;
    stamp.time = 4320001;
  }
  // The collaborator defaults to 0. Only client 10 is given one, number 7, which the filter cases
  // depend on.
  static void Terms(ULONG client, const char* balance, const char* limit, ULONG collaborator = 0) {
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = client;
      VCTE.KVL00126 = collaborator;
      VCTE.KVL00124 = Decimal<11, 2>(balance);
      VCTE.KVL00123 = Decimal<11, 2>(limit);
    });
  }
  // Starts from the fixture's opening parameters and sets what this report needs. Tests change the
  // returned copy, so no case affects the next.
  rcvreports::Parameters Balances(const char* order = "Numérico") {
    rcvreports::Parameters p = Opening();
    p.groupFrom = rcvreports::GroupFrom::Clients;
    p.order = order;
    p.kind.clear();
    return p;
  }
  // The rows filled for the parameters, then printed through the preview.
  std::vector<std::string> Run(const rcvreports::Parameters& p) {
    // The run's data is shared and outlives the call. The headings are emptied first so that no
    // line from an earlier Run stays in them when a test runs several cases.
    rcvreports::BalancesData& data = rcvreports::BalancesRun();
    data.headings = {};
    data.headings.lines[1] = rcvreports::RangeLine(p);
    rcvreports::FillBalances(p, data.headings, data.QSALDOS);
    report::ReportRunSettings settings;
    settings.procedure = "ReporteSaldos";
    // A fresh scripted UI for each run, so that previewed holds only the pages of this one.
    ui = ScriptedUi{};
    const auto run = rcvreports::PrintBalances(data, ui, printer, settings, stamp);
    EXPECT_TRUE(run.previewed);
    return AllLines(ui.previewed);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Queue positions start at 1, and Get loads the record into the queue's buffer, where the name
    // is read. It fails past the last row and so ends the loop. The names come in the queue's
    // order, which is what the order cases compare.
    Queue<balances::Row>& q = rcvreports::BalancesRun().QSALDOS;
    for (std::size_t i = 1; q.Get(i); ++i) names.emplace_back(q->QNOMBRE.Clip());
    return names;
  }

  ScriptedUi ui;
  RecordingPrinter printer;
  rcvreports::RunStamp stamp;
};

TEST_F(BalancesTest, NumericOrderListsEachClientWithABalanceAndTheGrandTotal) {
  const std::vector<std::string> lines = Run(Balances());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cliente Diez", "Cliente Veinte"}));
  // The invoice dated kDay + 1 must not count: with it the balance would be 120.00. Client 20's
  // line has no credit limit because it has no sales terms.
  EXPECT_TRUE(Has(lines, "10 Cliente Diez 10,000.00 70.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "20 Cliente Veinte -25.00")) << testing::PrintToString(lines);
  // 70.00 - 25.00 = 45.00, so a credit balance lowers the grand total.
  EXPECT_TRUE(Has(lines, "TOTAL GENERAL 45.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Clave Nombre U.Cargo U.Crédito L. de Crédito Saldo")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Reporte de Saldos, (Detalle), al " + rcvreports::DayText(kDay)));
  EXPECT_TRUE(Has(lines, "Del Cliente Inicial al Final en orden Numérico"));
  EXPECT_TRUE(Has(lines, "(En Pesos)"));
  // No group totals under an ungrouped order, and no client band.
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("Total de", 0), std::string::npos) << l;
}

TEST_F(BalancesTest, AGroupingOrderClosesEachGroupWithItsSum) {
  Store({.client = 30, .folio = 8, .amount = "12.50"});  // a second client in Monterrey
  const std::vector<std::string> lines = Run(Balances("Ciudad"));
  // Group 0 sorts before city 5, which puts the client without a city first.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cliente Veinte", "Cliente Diez", "Cliente Treinta"}));
  EXPECT_TRUE(Has(lines, "5 Monterrey")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "30 Cliente Treinta 12.50")) << testing::PrintToString(lines);
  // Monterrey adds 70.00 and 12.50. With the -25.00 of the undefined group, the grand total is
  // 57.50.
  EXPECT_TRUE(Has(lines, "Total de Monterrey 82.50")) << testing::PrintToString(lines);
  // The two blanks are expected: the text for an undefined group begins with a blank of its own.
  EXPECT_TRUE(Has(lines, "Total de  *** NO DEFINIDO -25.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "TOTAL GENERAL 57.50"));
  EXPECT_TRUE(Has(lines, "Del Cliente Inicial al Final ordenado por Ciudad"));
}

TEST_F(BalancesTest, OrdersAndFiltersOfTheQueue) {
  struct Case {
    const char* order;
    ULONG parameter;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"Alfabético", 0, {"Cliente Diez", "Cliente Veinte"}},
      {"Ciudad", 5, {"Cliente Diez"}},
      // Without sales terms a client has no sales collaborator: left out
      // under a parameter, value 0 without one.
      {"Colaborador de Ventas", 0, {"Cliente Veinte", "Cliente Diez"}},
      {"Colaborador de Ventas", 7, {"Cliente Diez"}},
      // A classifier: a client without a value of the type is left out
      // under a parameter and falls under value 0 without one.
      {"Zona", 2, {"Cliente Diez"}},
      {"Zona", 0, {"Cliente Veinte", "Cliente Diez"}},
  };
  // Gives client 10 alone the value 2 for one classifier type. It has to be stored before the
  // loop, since the two "Zona" cases look for it.
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 10;
    CCLA.KVL00142 = 1;
    CCLA.KVL00143 = 2;
  });
  // Each case refills the shared queue. Client 30 shows up in none of them, since its balance is
  // zero whatever the order.
  for (const Case& c : cases) {
    rcvreports::Parameters p = Balances(c.order);
    p.parameter = c.parameter;
    Run(p);
    EXPECT_EQ(Names(), c.names) << c.order << " " << c.parameter;
  }
}

TEST_F(BalancesTest, AnInstallationOfAlphanumericKeysPrintsTheKeys) {
  // The clients here have number 0 and are told apart by key alone, in the rows as well as in the
  // range.
  Settings("Alfanumérica");
  Client(0, "Cliente Alfa", 0, "ALF01");
  Client(0, "Cliente Beta", 0, "BET01");
  Store({.client = 0, .folio = 6, .amount = "12.00", .key = "ALF01"});
  Store({.client = 0, .folio = 7, .amount = "8.00", .key = "BET01"});
  rcvreports::Parameters p = Balances();
  p.clients.byNumber = false;
  // The range starts at "B", which leaves out ALF01 and its 12.00 and also the numbered clients of
  // the ledger.
  p.clients.fromKey = "B";
  const std::vector<std::string> lines = Run(p);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cliente Beta"}));
  EXPECT_TRUE(Has(lines, "BET01 Cliente Beta 8.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Del Cliente B al Final en orden Numérico")) << testing::PrintToString(lines);
}

TEST_F(BalancesTest, StoredBalancesInEveryCurrencyWithoutADate) {
  rcvreports::Parameters p = Balances();
  // Without recomputing, the rows come from the sales terms. Client 10 has 500.00 there, client 30
  // has 0 and client 20 has no terms, so one row remains. The currency goes to all of them, as the
  // window also forces it.
  p.recompute = false;
  p.currency = rcvreports::kAllCurrencies;
  const std::vector<std::string> lines = Run(p);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cliente Diez"}));
  EXPECT_TRUE(Has(lines, "10 Cliente Diez 10,000.00 500.00")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Reporte de Saldos, (Detalle)")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "(Todas las Monedas)")) << testing::PrintToString(lines);
}

TEST_F(BalancesTest, DollarsAndRevaluation) {
  Store({.client = 20, .type = 4, .folio = 5, .amount = "2000.00", .rate = "20"});
  struct Case {
    const char* currency;
    const char* rate;
    const char* twenty;  // client 20's line
    const char* heading;
  };
  // The document of 2000.00 at 20 is 100 dollars. In dollars the peso credit note drops out; in
  // all currencies it gives 2000 - 25 = 1975; revalued at 18.5 it gives 1850 - 25 = 1825.
  const std::vector<Case> cases = {
      {"Dolares", "0", "20 Cliente Veinte 100.00", "(En Dolares)"},
      {"Todas", "0", "20 Cliente Veinte 1,975.00", "(Todas las Monedas)"},
      {"Todas", "18.5", "20 Cliente Veinte 1,825.00", "(Todas las Monedas) Cotización del Dolar  18.500000"},
  };
  for (const Case& c : cases) {
    rcvreports::Parameters p = Balances();
    p.currency = c.currency;
    p.rate = Decimal<13, 6>(c.rate);
    const std::vector<std::string> lines = Run(p);
    EXPECT_TRUE(Has(lines, c.twenty)) << c.currency << " " << c.rate << testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, c.heading)) << testing::PrintToString(lines);
  }
}

TEST_F(BalancesTest, LogoFitsItsBoxKeepingItsProportions) {
  // Each pair maps pixels to the printed size, limited to 927 wide and 678 high. The first image
  // is halved to meet the width, the second halved to meet the height, and the small square is
  // enlarged until its height reaches 678.
  const std::map<std::pair<int, int>, std::pair<report::Units, report::Units>> cases = {
      {{1854, 678}, {927, 339}}, {{400, 1356}, {200, 678}}, {{100, 100}, {678, 678}}};
  for (const auto& [px, fitted] : cases) {
    // The temporary stream closes at the end of the statement, so the image is complete on disk
    // before Run prints it. The next case overwrites the same file.
    std::ofstream("logo.png", std::ios::binary) << MakePng(px.first, px.second, 1000);
    stamp.logo = (std::filesystem::current_path() / "logo.png").string();
    Run(Balances());
    const report::ImageItem* logo = nullptr;
    // Searches the first page and keeps the last image found there. The pointer refers into the
    // previewed page, so it must be used before another Run replaces ui.
    for (const report::Item& i : ui.previewed.front().Items())
      if (const auto* img = std::get_if<report::ImageItem>(&i)) logo = img;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(std::make_pair(logo->box.w, logo->box.h), fitted) << px.first << "x" << px.second;
  }
}

// --- The window -------------------------------------------------------------------

class BalancesWindowTest : public BalancesTest {
 protected:
  void Open() {
    ui::START(Saldos);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  // Waits until the window's thread has ended, so that it no longer uses the tables when the
  // fixture is torn down.
  void Close() {
    ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
};

TEST_F(BalancesWindowTest, RecomputingDecidesTheCurrencyAndTheRate) {
  Open();
  EXPECT_EQ(Shown(kTitle, "LOC:TIPOMONEDA"), "Pesos");
  EXPECT_TRUE(StateOf(kTitle, "¿ Recalcula Saldos ?").checked);
  EXPECT_FALSE(StateOf(kTitle, "LOC:TIPOMONEDA").disabled);
  EXPECT_TRUE(StateOf(kTitle, "LOC:CDOLAR").disabled);
  EXPECT_EQ(Shown(kTitle, "LOC:FECHA"), Format(kDay, Picture::Of("@d06")));
  // An empty state means that the control does not exist in this window, which is different from
  // being disabled.
  EXPECT_FALSE(server->State(kTitle, "LOC:TIPO").has_value());

  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TIPOMONEDA", "Todas").ok);
  EXPECT_FALSE(StateOf(kTitle, "LOC:CDOLAR").disabled);
  // A rate is typed so that the return to 0.000000 below can be told from a field that was never
  // filled.
  ASSERT_TRUE(server->Type(kTitle, "LOC:CDOLAR", "19.5").ok);
  // Off: every currency, no rate, neither to change.
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Recalcula Saldos ?", false).ok);
  EXPECT_EQ(Shown(kTitle, "LOC:TIPOMONEDA"), "Todas");
  EXPECT_TRUE(StateOf(kTitle, "LOC:TIPOMONEDA").disabled);
  EXPECT_TRUE(StateOf(kTitle, "LOC:CDOLAR").disabled);
  EXPECT_EQ(Shown(kTitle, "LOC:CDOLAR"), "0.000000");
  // On again: the currency may change; "Todas" takes a rate.
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Recalcula Saldos ?", true).ok);
  EXPECT_FALSE(StateOf(kTitle, "LOC:TIPOMONEDA").disabled);
  // The currency stayed at "Todas" while recomputing was off, so the rate opens again at once
  // without a new choice.
  EXPECT_FALSE(StateOf(kTitle, "LOC:CDOLAR").disabled);
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TIPOMONEDA", "Dolares").ok);
  EXPECT_TRUE(StateOf(kTitle, "LOC:CDOLAR").disabled);
  Close();
}

TEST_F(BalancesWindowTest, TheStoredBalancesPrintFromTheWindow) {
  Open();
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Recalcula Saldos ?", false).ok);
  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_TRUE(Has(texts, "Reporte de Saldos, (Detalle)")) << testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "(Todas las Monedas)")) << testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "Cliente Diez")) << testing::PrintToString(texts);
  // Client 20 owes -25.00 by its movements but has no stored balance, so its absence shows that
  // the movements were not used.
  EXPECT_FALSE(Has(texts, "Cliente Veinte"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  Close();
}

TEST_F(BalancesWindowTest, NoClientWithABalanceSaysSo) {
  Open();
  // Starting at client 30 leaves only the one paid in full, so there is nothing to print and the
  // window stays open after the message.
  ASSERT_TRUE(server->Type(kTitle, "LOC:CTEINI", "30").ok);
  ASSERT_TRUE(server->Press(kTitle, "&Reporte").ok);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "No hay registros para el reporte . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  EXPECT_TRUE(server->IsOpen(kTitle));
  Close();
}

}  // namespace
}  // namespace kvl::test
