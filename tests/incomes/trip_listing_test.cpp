// The trip report listing: the concept columns (the type's labels first,
// the document's amounts over them, "Otros Cargos" from the seventh on,
// missing concepts skipped), every advance of a trip, places with and
// without a route, the ranges, the sort keys, and the trip block printed
// after each trip's last waybill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "incomes/incomes_fixture.h"
#include "report/report_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "traffic/reports/trip_listing.h"

namespace kvl::test::trip_listing_test {
namespace {

constexpr LONG kDay = 80000;

class TripListingTest : public TrafficReportTest {
 protected:
  void SetUp() override {
    TrafficReportTest::SetUp();
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro Gómez");
    StoreCity(10, "Monterrey");
    StoreCity(20, "Saltillo");
    StoreCity(30, "Torreón");
    StoreCity(40, "Durango");
    StoreState(1, "COAH");
    StoreRouteOf(1, "Monterrey - Saltillo", 10, 20);
    StoreUnitOf(1, "ECO-1", 7);
    StoreUnitOf(2, "ECO-2", 0);
    StoreType("CP");
    StoreSalesConcept(1, "Flete");
    StoreSalesConcept(2, "Seguro de la carga");
    for (ULONG c = 3; c <= 8; ++c) StoreSalesConcept(c, ("Concepto " + std::to_string(c)).c_str());
    // The type allows concepts 2, 99 (missing) and 3.
    StoreAllowed("CP", 2);
    StoreAllowed("CP", 3);
    StoreAllowed("CP", 99);
    StoreTrip({.number = 1, .departure = kDay, .unit = 1, .driver = 2, .route = 1});
    StoreTrip({.number = 2, .departure = kDay, .unit = 2, .driver = 1, .route = 0});
    StoreTrip({.number = 3, .departure = kDay + 5, .unit = 1, .driver = 1, .route = 1});
    StoreTrip({.office = "GDL", .number = 1, .departure = kDay, .unit = 1, .driver = 1, .route = 1});
    // Trip 1: a document with one amount, one with eight and a missing
    // concept among them, a line whose document is missing.
    StoreLine("MTY", 1, 10, "0", "0");
    StoreLine("MTY", 1, 99, "0", "0");
    StoreLine("MTY", 1, 11, "0", "0");
    StoreDocument({.folio = 10, .subtotal = "1000", .vat = "160", .total = "1160"});
    StoreWaybill("CP", 10, "Remitente", "50000", "40");
    StoreAmount("CP", 10, 1, "1000");
    StoreDocument({.folio = 11, .subtotal = "3600", .vat = "576", .total = "4176"});
    for (ULONG c = 1; c <= 8; ++c) StoreAmount("CP", 11, c, std::to_string(c * 100).c_str());
    StoreAmount("CP", 11, 50, "999");
    StoreParty("CP", 10, "Origen", "Aceros del Norte", 30, 1);
    StoreParty("CP", 10, "Destino", "Cementos del Sur", 40, 1);
    StoreParty("CP", 10, "Cliente", "Otro Cliente");
    // Trip 2 without route: its places are the parties' cities.
    StoreLine("MTY", 2, 12, "0", "0");
    StoreDocument({.folio = 12, .trip = 2, .subtotal = "10", .total = "10"});
    StoreParty("CP", 12, "Origen", "Remitente Dos", 30, 1);
    StoreParty("CP", 12, "Destino", "Destinatario Dos", 40, 0);
    // Three advances of trip 1, the first of amount 0.
    StoreAdvance(1, "MTY", 1, "0", "Ref A");
    StoreAdvance(2, "MTY", 1, "500", "Ref B");
    StoreAdvance(3, "MTY", 1, "700", "Ref C");
    StoreAdvance(4, "MTY", 2, "250", "Ref D");
  }

  triplisting::Selection Selection() {
    triplisting::Selection s;
    s.office = "MTY";
    s.dateFrom = kDay;
    s.dateTo = kDay;
    return s;
  }
  std::vector<triplisting::ListingRow> Rows(const triplisting::Selection& s) {
    triplisting::Fill(s, data);
    std::vector<triplisting::ListingRow> rows;
    for (std::size_t i = 1; data.QIMPRIME.Get(i); ++i) rows.push_back(*data.QIMPRIME);
    return rows;
  }
  static std::string Columns(const triplisting::ListingRow& r) {
    std::string c;
    for (int i = 0; i < 6; ++i)
      c += std::string(i ? " | " : "") + std::string(r.QETIQUETA[i].Clip()) + "=" + Number(r.QCONCEPTO[i]).ToString();
    return c;
  }

  triplisting::ListingData data;
};

TEST_F(TripListingTest, ConceptColumnsAdvancesAndPlaces) {
  const std::vector<triplisting::ListingRow> rows = Rows(Selection());
  ASSERT_EQ(rows.size(), 3u);
  struct Case {
    const char* guide;
    const char* columns;
    const char* origin;
    const char* destination;
  };
  const Case cases[] = {
      // One amount over the type's labels; the rest keep theirs with 0.
      {"CP      10", "Flete=1000.00 | Concepto 3=0.00 | =0.00 | =0.00 | =0.00 | =0.00", "Monterrey", "Saltillo"},
      // Eight amounts: five, then the sixth to eighth summed (the missing concept skipped).
      {"CP      11",
       "Flete=100.00 | Seguro de=200.00 | Concepto 3=300.00 | Concepto 4=400.00 | Concepto 5=500.00 | Otros Carg=2100.00",
       "Monterrey", "Saltillo"},
      // No route: the parties' cities and states.
      {"CP      12", "Seguro de=0.00 | Concepto 3=0.00 | =0.00 | =0.00 | =0.00 | =0.00", "Torreón, COAH", "Durango"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(rows[i].QGUIA.View()), cases[i].guide);
    EXPECT_EQ(Columns(rows[i]), cases[i].columns) << cases[i].guide;
    EXPECT_EQ(std::string(rows[i].QORIGEN.Clip()), cases[i].origin) << cases[i].guide;
    EXPECT_EQ(std::string(rows[i].QDESTINO.Clip()), cases[i].destination) << cases[i].guide;
  }
  EXPECT_EQ(std::string(rows[0].QREMITENTE.Clip()), "Aceros del Norte");
  EXPECT_EQ(std::string(rows[0].QDESTINATARIO.Clip()), "Cementos del Sur");
  EXPECT_EQ(Number(rows[0].QVALOR).ToString(), "50000.00");
  EXPECT_EQ(Number(rows[0].QRETENCION).ToString(), "40.00");
  EXPECT_EQ(Number(rows[0].QIMPORTE).ToString(), "1000.00");
  EXPECT_EQ(Number(rows[1].QVALOR).ToString(), "0.00");
  EXPECT_EQ(std::string(rows[0].QNOPERADOR.Clip()), "Pedro Gómez");
  // Every advance, in key order, the one of amount 0 too.
  ASSERT_EQ(rows[0].anticipos.size(), 3u);
  EXPECT_EQ(std::string(rows[0].anticipos[0].reference.Clip()), "Ref A");
  EXPECT_EQ(Number(rows[0].anticipos[2].amount).ToString(), "700.00");
  ASSERT_EQ(rows[2].anticipos.size(), 1u);
}

TEST_F(TripListingTest, RangesOrdersAndHeadingLines) {
  struct Case {
    const char* name;
    triplisting::Selection s;
    std::vector<std::string> trips;  // folio of each row
  };
  triplisting::Selection base = Selection();
  const auto with = [&](auto change) {
    triplisting::Selection s = base;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"dates of one day", base, {"1", "1", "2"}},
      {"no dates", with([](auto& s) { s.dateFrom = s.dateTo = 0; }), {"1", "1", "2"}},  // trip 3 has no lines
      {"equal folios", with([](auto& s) { s.folioFrom = s.folioTo = 2; }), {"2"}},
      {"from folio 2", with([](auto& s) { s.folioFrom = 2; }), {"2"}},
      {"drivers up to 1", with([](auto& s) { s.driverTo = 1; }), {"2"}},
      {"drivers from 2", with([](auto& s) { s.driverFrom = 2; }), {"1", "1"}},
      {"by driver", with([](auto& s) { s.order = triplisting::Order::Driver; }), {"2", "1", "1"}},
      // Units without partner first.
      {"by partner", with([](auto& s) { s.order = triplisting::Order::Partner; }), {"2", "1", "1"}},
      {"by origin", with([](auto& s) { s.order = triplisting::Order::Origin; }), {"2", "1", "1"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& r : Rows(c.s)) got.push_back(std::to_string(r.QFOLIO));
    EXPECT_EQ(got, c.trips) << c.name;
  }
  Rows(with([](auto& s) {
    s.driverFrom = 0;
    s.driverTo = 12;
  }));
  EXPECT_EQ(std::string(data.ENCAB_1.Clip()), "Listado de Informes ordenado por Informe");
  EXPECT_EQ(std::string(data.ENCAB_2.Clip()),
            "( " + Format(kDay, Picture::Of("@d06")) + " - " + Format(kDay, Picture::Of("@d06")) +
                " ) del Operador Inicial al     12");
}

TEST_F(TripListingTest, EachTripEndsInItsBlockWithEveryAdvance) {
  Rows(Selection());
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  triplisting::Print(data, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  std::vector<std::string> texts;
  for (const std::string& s : ui.previewed[0].Texts()) texts.emplace_back(text::Clip(text::TrimLeft(s)));
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  for (const char* t : {"Guía", "Remitente", "Destinatario", "Origen", "Destino", "Valor", "Flete", "I.V.A.",
                        "Retención", "TOTAL", "Listado de Informes ordenado por Informe", "CP      11",
                        "2,100.00", "Torreón, COAH"})
    EXPECT_GE(count(t), 1) << t;
  EXPECT_EQ(count("SubTotal"), 0);
  // One block per trip, after its last waybill.
  EXPECT_EQ(count("Operador:"), 2);
  EXPECT_EQ(count("Anticipos:"), 2);
  EXPECT_LT(at("CP      11"), at("Operador:"));
  EXPECT_LT(at("Operador:"), at("CP      12"));
  // The three advances of trip 1, the one of 0 with its reference.
  const auto after = [&](std::ptrdiff_t from, std::size_t n) {
    return std::vector<std::string>(texts.begin() + from + 1, texts.begin() + from + 1 + static_cast<std::ptrdiff_t>(n));
  };
  const std::ptrdiff_t first = at("Anticipos:");
  EXPECT_EQ(after(first, 6), (std::vector<std::string>{"", "500.00", "700.00", "Ref A", "Ref B", "Ref C"}));
  const std::ptrdiff_t second = std::find(texts.begin() + first + 1, texts.end(), "Anticipos:") - texts.begin();
  EXPECT_EQ(after(second, 2), (std::vector<std::string>{"250.00", "Ref D"}));
}

}  // namespace
}  // namespace kvl::test
