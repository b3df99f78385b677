// The state of trip reports: classes by who pays (none: "Flete por
// Cobrar"), documents made from a trip's document in its place, a dollar
// document converted whole, the owner and its tax id (the company's when the
// unit has no partner), the route's destination city, the filters, and a
// page per trip report with its block and totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "incomes/incomes_fixture.h"
#include "report/report_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "traffic/reports/trip_state.h"

namespace kvl::test::trip_state_test {
namespace {

// Runs the trip report listing against a small set of stored trips and documents, and checks it
// first as data and then as printed pages. The fixture stores the records, tripstate::Fill turns a
// Selection into the rows and headings of one shared StateData, and tripstate::Print lays that
// same data out through a scripted screen and a recording printer. Rows must therefore run before
// Row, the headings or Print are used. Expected folios, classes and amounts follow directly from
// the records stored in SetUp, so a change there usually moves several expectations at once.
constexpr LONG kDay = 80000;

class TripStateTest : public TrafficReportTest {
 protected:
  void SetUp() override {
    // An override replaces the base SetUp, so it has to be called by hand, and before the first
    // Store that builds on it.
    TrafficReportTest::SetUp();
    Store(Access::KVL00000, [] {
      KAVREL.KVL00003 = "Autotransportes Peña, S.A. de C.V.";
      KAVREL.KVL00015 = "APE800101AB1";
    });
    // Concept 2 becomes the insurance one: of the amounts stored for CP 6, the 10 under concept 2
    // goes to QSEGURO, while the 5 and 1 under concepts 3 and 4 add up in QOCARGOS.
    Store(Access::KVL02000, [] { CVTA.KVL02024 = 2; });  // insurance
    StoreCity(20, "Saltillo");
    StoreCity(40, "Durango");
    // City 20 is the destination, which is why trips on this route show "Saltillo" in QDINFORME.
    StoreRouteOf(1, "Monterrey - Saltillo", 10, 20);
    StorePartner(7, "Transportes Socio", "TSO900101XX1");
    StoreUnitOf(1, "ECO-1", 7);
    // Partner 0 means none, so the owner shown for this unit falls back to the company name and
    // tax id stored above.
    StoreUnitOf(2, "ECO-2", 0);
    StoreType("CP");
    StoreType("FA");
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 5;
      CTE.KVL00102 = "Cliente Cinco";
    });
    StoreTrip({.number = 1, .departure = kDay, .unit = 1, .driver = 1, .route = 1});
    // Cancelled, yet its document CP 7 is still expected in the listing. Route 0 leaves its
    // destination empty.
    StoreTrip({.number = 2, .departure = kDay, .unit = 2, .driver = 2, .route = 0, .cancelled = 1});
    StoreTrip({.number = 3, .departure = kDay, .unit = 99, .driver = 1, .route = 1});  // unit missing
    // Nine days after the others, so the one-day selection leaves it out and only a wider or open
    // date range brings in its documents.
    StoreTrip({.number = 4, .departure = kDay + 9, .unit = 1, .driver = 1, .route = 1});
    // Trip 1: by payer, without waybill data, replaced by two, replaced by
    // one of a missing type, in dollars.
    StoreDocument({.folio = 1, .subtotal = "100", .total = "116", .client = 5});
    StoreWaybill("CP", 1, "Destinatario", "1000", "4");
    StoreDocument({.folio = 2, .subtotal = "200", .total = "232"});
    // "Remitente" as payer puts the document in class 3, "Cobrar al Regreso"; "Destinatario",
    // "Cliente" or no waybill data at all give class 2.
    StoreWaybill("CP", 2, "Remitente");
    StoreParty("CP", 2, "Origen", "Aceros del Norte");
    // The destination party supplies both the recipient's name and, through city 40, the "Durango"
    // expected in QDESTINO.
    StoreParty("CP", 2, "Destino", "Cementos del Sur", 40);
    StoreDocument({.folio = 3, .subtotal = "300", .total = "348"});
    StoreDocument({.folio = 4, .subtotal = "400", .total = "464"});
    // With no office and trip 0, this document can reach trip 1 only through its source, CP 4. CP
    // 4 then gets no row, and its 400 is not added to the trip's freight.
    StoreDocument({.type = "FA", .folio = 1, .office = "", .trip = 0, .subtotal = "40", .total = "40", .sourceType = "CP", .sourceFolio = 4});
    StoreDocument({.type = "FA", .folio = 2, .office = "", .trip = 0, .subtotal = "60", .total = "60", .sourceType = "CP", .sourceFolio = 4});
    StoreWaybill("FA", 2, "Cliente");
    StoreDocument({.folio = 5, .subtotal = "500", .total = "580"});
    // Type XX is never stored with StoreType, so this replacement does not count and CP 5 keeps
    // its own row and its 500.
    StoreDocument({.type = "XX", .folio = 1, .office = "", .trip = 0, .sourceType = "CP", .sourceFolio = 5});
    StoreDocument({.folio = 6, .subtotal = "100", .vat = "16", .total = "116", .rate = "20"});
    StoreWaybill("CP", 6, "Destinatario", "50", "4");
    StoreAmount("CP", 6, 2, "10");
    StoreAmount("CP", 6, 3, "5");
    StoreAmount("CP", 6, 4, "1");
    // Trip 2's document.
    StoreDocument({.folio = 7, .trip = 2, .subtotal = "70", .total = "70"});
    StoreWaybill("CP", 7, "Remitente");
    StoreDocument({.folio = 8, .trip = 3, .subtotal = "80", .total = "80"});
    StoreDocument({.folio = 9, .trip = 4, .subtotal = "90", .total = "90"});
    Store(Access::KVL02910, [] {
      DCPOR.KVL02911 = "CP";
      DCPOR.KVL02912 = 1;
      DCPOR.KVL02913 = 1;
    });
    Store(Access::KVL02910, [] {
      DCPOR.KVL02911 = "CP";
      DCPOR.KVL02912 = 1;
      DCPOR.KVL02913 = 2;
      DCPOR.KVL02914 = "Varilla corrugada";
      DCPOR.KVL02915 = Number::Parse("12.7");
      DCPOR.KVL02917 = Number::Parse("1500");
    });
  }

  // Only office and dates are set. The other filters keep their defaults, which let every trip
  // through, so a test changes just the field it is about.
  tripstate::Selection Selection() {
    tripstate::Selection s;
    s.office = "MTY";
    s.officeName = "Monterrey";
    s.dateFrom = kDay;
    s.dateTo = kDay;
    return s;
  }
  // "trip class type folio" of each row.
  std::vector<std::string> Rows(const tripstate::Selection& s) {
    // Fill is called again on the same data for each selection, and the exact comparisons hold
    // only if rows of an earlier call are gone.
    tripstate::Fill(s, data);
    std::vector<std::string> rows;
    // Positions in the queue start at 1, and Get returning false ends the loop.
    for (std::size_t i = 1; data.QRELACION.Get(i); ++i) {
      const tripstate::StateRow& r = *data.QRELACION;
      rows.push_back(std::to_string(r.QINFORME) + " " + std::string(r.QNORDEN.Clip()) + " " +
                     std::string(r.QTDOCTO.Clip()) + std::to_string(r.QFOLIO));
    }
    return rows;
  }
  // Moves the queue to the row found and returns what it holds there, so finish with one row
  // before asking for the next. A missing row is recorded as a nonfatal failure, because gtest's
  // fatal checks cannot be used in a function that returns a value.
  const tripstate::StateRow& Row(const std::string& type, ULONG folio) {
    for (std::size_t i = 1; data.QRELACION.Get(i); ++i)
      if (data.QRELACION->QTDOCTO == type && data.QRELACION->QFOLIO == folio) return *data.QRELACION;
    ADD_FAILURE() << type << folio;
    return *data.QRELACION;
  }

  tripstate::StateData data;
};

TEST_F(TripStateTest, ClassesDerivedDocumentsAndFilters) {
  struct Case {
    const char* name;
    std::function<void(tripstate::Selection&)> change;
    std::vector<std::string> rows;
  };
  // Rows come by trip, then class, then document type and folio. The folio filter works on trip
  // reports, not documents: 2 to 2 gives CP 7 of trip 2, and not CP 2, which belongs to trip 1.
  // Dates of 0 lift the date limit and add trip 4.
  const Case cases[] = {
      // Class 2 first; CP 4 replaced by FA 1 and 2; CP 5's replacement has no type; trip 3's unit is missing.
      {"one day", [](auto&) {}, {"1 2 CP1", "1 2 CP3", "1 2 CP5", "1 2 CP6", "1 2 FA1", "1 2 FA2", "1 3 CP2", "2 3 CP7"}},
      {"no dates", [](auto& s) { s.dateFrom = s.dateTo = 0; },
       {"1 2 CP1", "1 2 CP3", "1 2 CP5", "1 2 CP6", "1 2 FA1", "1 2 FA2", "1 3 CP2", "2 3 CP7", "4 2 CP9"}},
      {"folios 2 to 2", [](auto& s) { s.folioFrom = s.folioTo = 2; }, {"2 3 CP7"}},
      {"partner 7", [](auto& s) { s.partner = 7; }, {"1 2 CP1", "1 2 CP3", "1 2 CP5", "1 2 CP6", "1 2 FA1", "1 2 FA2", "1 3 CP2"}},
      {"unit 2", [](auto& s) { s.unit = 2; }, {"2 3 CP7"}},
      {"driver 2", [](auto& s) { s.driver = 2; }, {"2 3 CP7"}},
      {"another office", [](auto& s) { s.office = "GDL"; }, {}},
  };
  for (const Case& c : cases) {
    // A fresh selection per case keeps one filter from leaking into the next.
    tripstate::Selection s = Selection();
    c.change(s);
    EXPECT_EQ(Rows(s), c.rows) << c.name;
  }
}

TEST_F(TripStateTest, RowValuesConversionOwnerAndHeadings) {
  // Called to fill the data; the returned list is not needed.
  Rows(Selection());
  // A dollar document: every amount at its rate.
  const tripstate::StateRow& dollar = Row("CP", 6);
  // Stored as 100 at a rate of 20, hence 2,000. Likewise VAT is 16 x 20 = 320, insurance 10 x 20 =
  // 200, other charges (5 + 1) x 20 = 120 and declared value 50 x 20 = 1,000.
  EXPECT_EQ(Number(dollar.QSUBTOTAL).ToString(), "2000.00");
  EXPECT_EQ(Number(dollar.QIMPUESTOS).ToString(), "320.00");
  EXPECT_EQ(Number(dollar.QTOTAL).ToString(), "2320.00");
  EXPECT_EQ(Number(dollar.QSEGURO).ToString(), "200.00");
  EXPECT_EQ(Number(dollar.QOCARGOS).ToString(), "120.00");
  EXPECT_EQ(Number(dollar.QVALOR).ToString(), "1000.00");
  EXPECT_EQ(Number(dollar.QRETENCION).ToString(), "80.00");
  // A rate of 0 is 1.
  const tripstate::StateRow& first = Row("CP", 1);
  EXPECT_EQ(Number(first.QSUBTOTAL).ToString(), "100.00");
  EXPECT_EQ(Number(first.QVALOR).ToString(), "1000.00");
  EXPECT_EQ(std::string(first.QORDEN.Clip()), "Flete por Cobrar");
  EXPECT_EQ(std::string(first.QNOMBRE.Clip()), "Cliente Cinco");
  // The first goods line with contents or a quantity.
  EXPECT_EQ(first.QUNIDADES, 12u);
  // Only the first ten characters of "Varilla corrugada" are kept, and the quantity above loses
  // its fraction: 12.7 gives 12, not 13.
  EXPECT_EQ(std::string(first.QEMBALAJE.Clip()), "Varilla co");
  EXPECT_EQ(Number(first.QPESO).ToString(), "1500.00");
  EXPECT_EQ(std::string(first.QSOCIO.Clip()), "Transportes Socio");
  EXPECT_EQ(std::string(first.QRFC.Clip()), "TSO900101XX1");
  EXPECT_EQ(std::string(first.QUNIDAD.Clip()), "ECO-1");
  EXPECT_EQ(std::string(first.QDINFORME.Clip()), "Saltillo");
  const tripstate::StateRow& parties = Row("CP", 2);
  EXPECT_EQ(std::string(parties.QORDEN.Clip()), "Cobrar al Regreso");
  EXPECT_EQ(std::string(parties.QNOMBRE.Clip()), "Aceros del Norte");
  EXPECT_EQ(std::string(parties.QDESTINATARIO.Clip()), "Cementos del Sur");
  EXPECT_EQ(std::string(parties.QDESTINO.Clip()), "Durango");
  // CP 3 has no client, waybill or goods: it still gets a row, with a placeholder name, the
  // default class and zero units.
  const tripstate::StateRow& nothing = Row("CP", 3);
  EXPECT_EQ(std::string(nothing.QNOMBRE.Clip()), "NO DEFINIDO");
  EXPECT_EQ(std::string(nothing.QORDEN.Clip()), "Flete por Cobrar");
  EXPECT_EQ(nothing.QUNIDADES, 0u);
  // A unit without partner: the company and its tax id; no route: no destination.
  const tripstate::StateRow& company = Row("CP", 7);
  EXPECT_EQ(std::string(company.QSOCIO.Clip()), "Autotransportes Peña, S.A. de C.V.");
  EXPECT_EQ(std::string(company.QRFC.Clip()), "APE800101AB1");
  EXPECT_EQ(std::string(company.QDINFORME.Clip()), "");
  EXPECT_EQ(std::string(data.ENCAB_1.Clip()), "Estado de los Infomes de la oficina Monterrey");
  // Formatted with a picture rather than written out, so the expected headings follow kDay.
  const std::string day = Format(kDay, Picture::Of("@d06"));
  EXPECT_EQ(std::string(data.ENCAB_2.Clip()), "( " + day + " - " + day + " ), del Infome Inicial al Final");
  tripstate::Selection s = Selection();
  // With both folios set, the line shows the numbers padded with blanks in place of "Inicial al
  // Final".
  s.folioFrom = 1;
  s.folioTo = 20;
  EXPECT_EQ(tripstate::RangeLine(s), "( " + day + " - " + day + " ), del Infome     1 al     20");
}

TEST_F(TripStateTest, EachTripReportPrintsOnPagesOfItsOwnWithItsBlockAndTotals) {
  Rows(Selection());
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  tripstate::Print(data, ui, printer);
  // Trips 1 and 2 take one page each. This check must be fatal, since the lines below index both
  // pages.
  ASSERT_EQ(ui.previewed.size(), 2u);
  const auto texts = [&](std::size_t page) {
    std::vector<std::string> t;
    // Printed texts may carry padding; trimming both ends lets them be compared whole.
    for (const std::string& s : ui.previewed[page].Texts()) t.emplace_back(text::Clip(text::TrimLeft(s)));
    return t;
  };
  const std::vector<std::string> one = texts(0), two = texts(1);
  const auto count = [](const std::vector<std::string>& t, const std::string& s) { return std::count(t.begin(), t.end(), s); };
  for (const char* t : {"Unidad:", "Propietario:", "Reg.Fed.Contr.", "Informe de Viaje:", "Fecha:", "Destino:",
                        "ECO-1", "Transportes Socio", "TSO900101XX1", "Saltillo", "Flete por Cobrar",
                        "Cobrar al Regreso", "TOTAL DE Flete por Cobrar", "TOTAL DE Cobrar al Regreso",
                        "TOTAL GENERAL", "Documento", "O.Cargos", "Ret. I.V.A."})
    EXPECT_GE(count(one, t), 1) << t;
  EXPECT_EQ(count(one, "ECO-2"), 0);
  for (const char* t : {"ECO-2", "Autotransportes Peña, S.A. de C.V.", "APE800101AB1", "TOTAL GENERAL"})
    EXPECT_GE(count(two, t), 1) << t;
  // Page two holds only CP 7, of class 3, so a class without documents prints no heading. The
  // count matches whole texts, so a "TOTAL DE" line would not be taken for the heading.
  EXPECT_EQ(count(two, "Flete por Cobrar"), 0);
  // Trip 1's freight: 100 + 300 + 500 + 2,000 + 40 + 60 + 200.
  EXPECT_GE(count(one, "3,200.00"), 1);
}

// Amounts and their sums of a million pesos and more print whole, never as
// "#" marks.
TEST_F(TripStateTest, AmountsOfMillionsPrintWhole) {
  StoreDocument({.folio = 10, .trip = 4, .subtotal = "1250000.50", .total = "1450000.58"});
  tripstate::Selection s = Selection();
  // Trip 4 leaves nine days later, so the range has to be widened for the large document to be
  // listed.
  s.dateTo = kDay + 9;
  Rows(s);
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  tripstate::Print(data, ui, printer);
  std::vector<std::string> texts;
  for (const auto& page : ui.previewed)
    for (const std::string& t : page.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  // Searches the texts of all pages together, as the page an amount falls on does not matter here.
  // The freight sum expected is 1,250,000.50 plus the 90 of CP 9.
  const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("1,250,000.50"));
  EXPECT_TRUE(has("1,450,000.58"));
  EXPECT_TRUE(has("1,250,090.50"));  // the trip's freight with its other document
  for (const std::string& t : texts) EXPECT_EQ(t.find('#'), std::string::npos) << t;
}

}  // namespace
}  // namespace kvl::test
