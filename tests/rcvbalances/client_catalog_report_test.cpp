// The client catalog over a few clients with contact links: registrations
// and deregistrations in a period, one line per link, the client counts per
// group and in all, the run date and the logo of this report; and the
// window as a user drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "rcvbalances/pages.h"
#include "rcvreports/rcvreports_fixture.h"
#include "receivables/reports/client_catalog.h"
#include "report/report_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::client_catalog_report_test {
namespace {

// Checks the client catalog from the filling of its queue to the printed page and the window.
// CatalogTest stores three clients and four links, and its tests either call FillCatalog and read
// the queue, or go through Run, which fills the report data, prints it to a scripted preview and
// returns the pages as lines of text. CatalogWindowTest inherits the same rows and starts the
// window procedure, which a test then drives through the server by control name. The expected
// dates are relative to kDay, so the rows and the periods asked for have to move together.
constexpr const char* kTitle = "Catálogo de Clientes";

// Holds the rows the tests share. Clients 10 and 30 are of city 5 and registered on kDay; client
// 20 has city 0, was registered ten days earlier and deregistered the day before kDay. A new row
// here changes the counts and queue orders expected below.
class CatalogTest : public ReceivablesReportTest {
 protected:
  void SetUp() override {
    ReceivablesReportTest::SetUp();
    for (AccessRef t : {Access::KVL00110, Access::KVL00200}) ASSERT_EQ(t->TryOpen(), Level::Benign);
    LinkType(1, "Teléfono");
    LinkType(2, "Correo");
    Registered(10, "Cliente Diez", 5, kDay);
    Registered(20, "Cliente Veinte", 0, kDay - 10, kDay - 1);
    Registered(30, "Alfa Treinta", 5, kDay);
    ContactLink(10, 1, 55, 55551234, "");
    ContactLink(10, 9, 81, 1, "");  // its type does not exist
    ContactLink(10, 2, 0, 0, "diez@acme.mx");
    // Area 0 stands for no area: the page then shows the phone without the parentheses.
    ContactLink(30, 1, 0, 1234567, "");
    stamp.company = "Transportes Kavrel";
    stamp.date = kDay;
    stamp.time = 4320001;
  }
  static void LinkType(ULONG id, const char* name) {
    Store(Access::KVL00200, [&] {
      TENL.KVL00201 = id;
      TENL.KVL00202 = name;
    });
  }
  // A deregistration date of 0 means the client is still registered, which keeps clients 10 and 30
  // out of a "Bajas" run even when its period is open at both ends.
  static void Registered(ULONG number, const char* name, ULONG city, LONG registered, LONG deregistered = 0) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00102 = name;
      CTE.KVL00109 = city;
      CTE.KVL00116 = registered;
      CTE.KVL00120 = deregistered;
    });
  }
  static void ContactLink(ULONG client, ULONG type, ULONG area, LONG phone, const char* email) {
    Store(Access::KVL00110, [&] {
      ECTE.KVL00111 = client;
      ECTE.KVL00112 = type;
      ECTE.KVL00113 = area;
      ECTE.KVL00114 = phone;
      ECTE.KVL00115 = email;
    });
  }
  // With the defaults this asks for the registrations of kDay alone by client number. A 0 in from
  // or to leaves that end of the period open.
  rcvreports::Parameters Catalog(const char* order = "Numérico", const char* kind = "Altas", LONG from = kDay,
                                 LONG to = kDay) {
    rcvreports::Parameters p = Opening();
    p.groupFrom = rcvreports::GroupFrom::Clients;
    p.order = order;
    p.kind = kind;
    p.dateFrom = from;
    p.dateTo = to;
    return p;
  }
  // Takes the report's steps in order: the headings are reset, the range line set, the queue
  // filled, and only then are the pages printed. The preview is checked here, so callers can go
  // straight to the lines.
  std::vector<std::string> Run(const rcvreports::Parameters& p) {
    rcvreports::CatalogData& data = rcvreports::CatalogRun();
    // CatalogRun returns a reference to data that lives outside this function, so the headings are
    // emptied before they are filled again.
    data.headings = {};
    // The range text goes into the second heading line, index 1. The first test expects it not to
    // appear on the page, and that check would prove nothing if the line were empty.
    data.headings.lines[1] = rcvreports::RangeLine(p);
    rcvreports::FillCatalog(p, data.headings, data.QIMPRIME);
    report::ReportRunSettings settings;
    settings.procedure = "ReporteClientes";
    // A new ScriptedUi drops the pages of an earlier Run, so previewed holds this run's pages
    // only.
    ui = ScriptedUi{};
    const auto run = rcvreports::PrintCatalog(data, ui, printer, settings, stamp);
    EXPECT_TRUE(run.previewed);
    return AllLines(ui.previewed);
  }
  static std::string Day(LONG d) { return Format(d, Picture::Of("@d06")); }

  ScriptedUi ui;
  RecordingPrinter printer;
  rcvreports::RunStamp stamp;
};

// Client 20 falls outside the day, being registered on kDay - 10. Client 10 has three links but
// prints two lines, because link type 9 does not exist, and client 30 prints one. The total is
// therefore 2 clients over 3 lines.
TEST_F(CatalogTest, RegistrationsOfTheDayOneLinePerLinkCountedOnce) {
  const std::vector<std::string> lines = Run(Catalog());
  EXPECT_TRUE(Has(lines, "10 Cliente Diez Teléfono (55) 5555-12-34 " + Day(kDay))) << testing::PrintToString(lines);
  // The second line of client 10 starts at the link type: the number and name are printed on its
  // first line only.
  EXPECT_TRUE(Has(lines, "Correo diez@acme.mx")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "30 Alfa Treinta Teléfono 123-45-67 " + Day(kDay))) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Total de Clientes: 2")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Iden. Razón Social Enlaces F.Alta F.Baja")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Catálogo de Clientes, (Altas), ( " + Day(kDay) + " - " + Day(kDay) + " )"));
  // Heading line 2 is not printed, nor group counts under an ungrouped order.
  EXPECT_FALSE(Has(lines, "Del Cliente Inicial al Final en orden Numérico"));
  for (const std::string& l : lines) {
    // Searching backwards from position 0 finds only a text that begins the line. Group totals
    // begin with the same words, so this lets the grand total through and fails on a count per
    // group.
    if (l.rfind("Total de ", 0) == 0) { EXPECT_EQ(l, "Total de Clientes: 2"); }
  }
  // The run date as mm/dd/yy.
  EXPECT_TRUE(Has(lines, "Kavrel Fecha: " + Format(kDay, Picture::Of("@d01")) + " Hora: " +
                             Format(LONG{4320001}, Picture::Of("@t3")) + " Pag.: 1"))
      << testing::PrintToString(lines);
}

TEST_F(CatalogTest, KindsPeriodsAndGroups) {
  struct Case {
    const char* order;
    const char* kind;
    LONG from, to;
    std::vector<ULONG> numbers;  // the queue's lines in order
  };
  // Client 10 appears twice wherever it is included, once per link of a known type. "Bajas" from
  // kDay on is empty because the only deregistration is on kDay - 1. Under "Ciudad", city 0 comes
  // before city 5, so client 20 leads.
  const std::vector<Case> cases = {
      {"Numérico", "Altas", 0, 0, {10, 10, 20, 30}},
      {"Numérico", "Altas", kDay - 10, kDay - 10, {20}},
      {"Numérico", "Bajas", 0, 0, {20}},
      {"Numérico", "Bajas", kDay, 0, {}},
      {"Alfabético", "Altas", 0, 0, {30, 10, 10, 20}},
      // Within a group the clients run by name.
      {"Ciudad", "Altas", 0, 0, {20, 30, 10, 10}},
  };
  for (const Case& c : cases) {
    rcvreports::Parameters p = Catalog(c.order, c.kind, c.from, c.to);
    rcvreports::Headings h;
    // Each case has its own headings and queue, so no line of an earlier case can slip into its
    // numbers.
    Queue<client_catalog::Line> q;
    rcvreports::FillCatalog(p, h, q);
    std::vector<ULONG> numbers;
    // The queue counts from 1, and Get both loads the line that q-> then reads and ends the loop
    // when there is no such line.
    for (std::size_t i = 1; q.Get(i); ++i) numbers.push_back(q->QNIDEN);
    EXPECT_EQ(numbers, c.numbers) << c.order << " " << c.kind << " " << c.from << ".." << c.to;
  }
}

TEST_F(CatalogTest, AGroupingOrderCountsEachGroup) {
  const std::vector<std::string> lines = Run(Catalog("Ciudad", "Altas", 0, 0));
  EXPECT_TRUE(Has(lines, "5 Monterrey")) << testing::PrintToString(lines);
  // City 5 has three lines but two clients, 10 and 30; the group count, like the grand total, is
  // of clients.
  EXPECT_TRUE(Has(lines, "Total de Monterrey 2")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Total de  *** NO DEFINIDO 1")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Total de Clientes: 3")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Catálogo de Clientes, (Altas), ( Fecha Inicial - Fecha Final )"));
}

TEST_F(CatalogTest, LogoFitsSevenHundredFiftySquare) {
  // The longer side becomes 750 and the other keeps the proportion: 1500 by 750 is halved to 750
  // by 375, and 400 by 1500 becomes 200 by 750. A small picture is enlarged, so 100 by 100 fills
  // the square.
  const std::map<std::pair<int, int>, std::pair<report::Units, report::Units>> cases = {
      {{1500, 750}, {750, 375}}, {{400, 1500}, {200, 750}}, {{100, 100}, {750, 750}}};
  for (const auto& [px, fitted] : cases) {
    // The stream is a temporary, closed at the end of this statement, so the picture is complete
    // on disk before Run prints it.
    std::ofstream("logo.png", std::ios::binary) << MakePng(px.first, px.second, 1000);
    stamp.logo = (std::filesystem::current_path() / "logo.png").string();
    Run(Catalog());
    const report::ImageItem* logo = nullptr;
    for (const report::Item& i : ui.previewed.front().Items())
      if (const auto* img = std::get_if<report::ImageItem>(&i)) logo = img;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(std::make_pair(logo->box.w, logo->box.h), fitted) << px.first << "x" << px.second;
  }
}

class CatalogWindowTest : public CatalogTest {
 protected:
  void Open() {
    ui::START(CatalogoClientes);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  // Waits up to five seconds for the window's thread to end, so that it is not still running when
  // the fixture is torn down.
  void Close() {
    ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
};

TEST_F(CatalogWindowTest, ChoosingAnOrderKeepsTheKindAndTheRunPrints) {
  Open();
  EXPECT_EQ(Shown(kTitle, "LOC:TIPO"), "Altas");
  EXPECT_EQ(Shown(kTitle, "LOC:FINI"), Day(kDay));
  EXPECT_EQ(Shown(kTitle, "LOC:FFIN"), Day(kDay));
  EXPECT_FALSE(server->State(kTitle, "LOC:TIPOMONEDA").has_value());
  // The kind is moved off its opening value before the order is picked; otherwise an order that
  // reset the kind to "Altas" would go unnoticed.
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TIPO", "Bajas").ok);
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:FILTRO", "Ciudad").ok);
  ASSERT_TRUE(server->WaitWindow("Ciudades"));
  ASSERT_TRUE(server->Press("Ciudades", "&Cierra").ok);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "LOC:TXTPARAMETRO"), "TODOS");
  EXPECT_EQ(Shown(kTitle, "LOC:TIPO"), "Bajas");
  // Nobody left on the day.
  ASSERT_TRUE(server->Press(kTitle, "&Reporte").ok);
  EXPECT_EQ(Box().text, "No hay registros para el reporte . . .");
  // Client 20 left on kDay - 1, so moving the start back by one day brings it into the period.
  ASSERT_TRUE(server->Type(kTitle, "LOC:FINI", Day(kDay - 1)).ok);
  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_TRUE(Has(texts, "Cliente Veinte")) << testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "Total de Clientes:")) << testing::PrintToString(texts);
  EXPECT_TRUE(server->IsOpen(kTitle));
  Close();
}

}  // namespace
}  // namespace kvl::test
