// Planning a client's bulk shipments into documents, without a window: which
// shipments qualify, the cut into documents by unit and by route, tolls by
// axles, the amounts, the client's agreement and the search checks.
#include <gtest/gtest.h>

#include "documents/waybill/completion_checks.h"
#include "shipment_invoicing/shipments_fixture.h"
#include "tables/sales.h"

namespace kvl::test::plan_test {
namespace {

using namespace shipments;

// Calls the planning functions directly on a Values record, which stands for the dialog's fields,
// and compares the result with tables of cases. LookUpClient and TakeTollConcept fill in Values,
// CheckSearch names the field to correct, QualifyingShipments selects, and MakePlan groups the
// selection into documents, shipments and, by route, detail lines. The cases share one database,
// so a loop that needs other shipments or another document type deletes the stored ones first.
// Amounts are compared as text, which checks their decimals too.
std::string M(const Money& m) { return m.ToString(); }

class PlanTest : public ShipmentsTest {
 protected:
  // The base the expected figures rest on: FA takes two per document, GAS belongs to grouping 1
  // and DIE to grouping 2, and a unit of type 1 has three axles. Changing one of these shifts
  // folios, groupings or tolls in several tests.
  void SetUp() override {
    ShipmentsTest::SetUp();
    Type("FA", 2);
    Product("GAS", 1);
    Product("DIE", 2);
    UnitType(1, 3);
    for (ULONG u = 1; u <= 3; ++u) Unit(u);
    Route(1, "Monterrey - Saltillo");
    Route(2, "Monterrey - Reynosa");
    Route(3, "Monterrey - Laredo");
  }
  // Returns copies, so that documents read from one plan stay usable after MakePlan has filled the
  // same Plan again.
  std::vector<PlannedDocument> Docs(const Plan& p) { return {p.facturas.Rows().begin(), p.facturas.Rows().end()}; }
  std::vector<PlannedShipment> Rows(const Plan& p) { return {p.embarques.Rows().begin(), p.embarques.Rows().end()}; }
};

TEST_F(PlanTest, OnlyTheClientsUninvoicedShipmentsInTheDatesAndFiltersQualify) {
  Shipment({.number = 1});
  Shipment({.number = 2, .date = kDay - 1});                      // before the first date
  Shipment({.number = 3, .date = kDay + 1});                      // after the last
  Shipment({.number = 4, .client = 11});                          // another client
  Shipment({.number = 5, .invoiceType = "FA", .invoiceFolio = 9});  // invoiced
  Shipment({.number = 6, .creditNote = 4});                       // credited
  Shipment({.number = 7, .unit = 2});
  Shipment({.number = 8, .route = 2});
  Shipment({.number = 9, .product = "DIE"});
  Shipment({.number = 10, .product = "XXX"});                     // product not in the catalog
  Shipment({.number = 11, .creditNote = 4, .reinvoice = 8});      // re-invoiced already
  // Each case changes one field of the default search. Shipment 10 has an unknown product: it
  // qualifies by unit but drops out by route. Re-invoicing turns the choice round and takes only
  // credited shipments not invoiced again, so 6 stays and 11 does not. With two days the earlier
  // date comes first, which puts 2 before 1.
  const struct {
    const char* what;
    std::function<void(Values&)> set;
    std::vector<ULONG> numbers;
  } cases[] = {
      {"all", [](Values&) {}, {1, 7, 8, 9, 10}},
      {"unit 2", [](Values& v) { v.UNIDAD = 2; }, {7}},
      {"route 2", [](Values& v) { v.RUTA = 2; }, {8}},
      {"grouping 2", [](Values& v) { v.DOCUMENTO = 2; }, {9}},
      {"by route no unknown product", [](Values& v) { v.TIPO = kRoute; }, {1, 7, 8, 9}},
      {"re-invoicing", [](Values& v) { v.REFACTURA = 1; }, {6}},
      {"two days", [](Values& v) { v.FECHAINI = kDay - 1; }, {2, 1, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Values v = Dialog();
    c.set(v);
    std::vector<ULONG> numbers;
    for (const shipments::Shipment& s : QualifyingShipments(v)) numbers.push_back(s.KVL03961);
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST_F(PlanTest, ByUnitDocumentsFillUpToTheTypesLinesPerDocument) {
  struct Doc {
    ULONG folio, relation, unit;
    USHORT shipments;
    const char* subtotal;
  };
  // Folios follow the order in which groups are met, while the documents are listed by grouping.
  // In the DIE, GAS, DIE case DIE comes first and gets folio 1 with two shipments, GAS gets folio
  // 2, yet GAS is listed first because its grouping is 1. With two per document, a third shipment
  // of 250.00 moves to folio 2 and relation 41.
  const struct {
    const char* what;
    ULONG perDocument;
    BYTE reinvoicing;
    std::vector<Ship> ships;
    std::vector<Doc> docs;
  } cases[] = {
      {"two of one unit in one document", 2, 0, {{.number = 1}, {.number = 2, .freight = "500.00"}},
       {{1, 40, 1, 2, "1500.00"}}},
      {"the third opens the next folio and relation", 2, 0,
       {{.number = 1}, {.number = 2}, {.number = 3, .freight = "250.00"}},
       {{1, 40, 1, 2, "2000.00"}, {2, 41, 1, 1, "250.00"}}},
      {"each unit its own document", 2, 0, {{.number = 1, .unit = 1}, {.number = 2, .unit = 2}},
       {{1, 40, 1, 1, "1000.00"}, {2, 41, 2, 1, "1000.00"}}},
      {"grouping values apart, in grouping order", 5, 0,
       {{.number = 1, .product = "DIE"}, {.number = 2, .product = "GAS"}, {.number = 3, .product = "DIE"}},
       {{2, 41, 1, 1, "1000.00"}, {1, 40, 1, 2, "2000.00"}}},
      {"0 lines per document: one each", 0, 0, {{.number = 1}, {.number = 2}},
       {{1, 40, 1, 1, "1000.00"}, {2, 41, 1, 1, "1000.00"}}},
      {"re-invoicing: one each", 5, 1, {{.number = 1, .creditNote = 3}, {.number = 2, .creditNote = 3}},
       {{1, 40, 1, 1, "1000.00"}, {2, 41, 1, 1, "1000.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The type is deleted as well, because the number of shipments per document is stored in it
    // and differs from case to case.
    Exec("DELETE FROM KVL03960; DELETE FROM KVL02100");
    Type("FA", c.perDocument);
    for (const Ship& s : c.ships) Shipment(s);
    Values v = Dialog();
    // Set by hand, since no client is looked up here; the first document takes this number and the
    // following ones count on from it.
    v.RELACION = 40;
    v.REFACTURA = c.reinvoicing;
    Plan plan;
    MakePlan(v, plan);
    const auto docs = Docs(plan);
    ASSERT_EQ(docs.size(), c.docs.size());
    for (std::size_t i = 0; i < docs.size(); ++i) {
      EXPECT_EQ(docs[i].QFOLIO, c.docs[i].folio) << i;
      EXPECT_EQ(docs[i].QRELACION, c.docs[i].relation) << i;
      EXPECT_EQ(docs[i].QUNIDAD, c.docs[i].unit) << i;
      EXPECT_EQ(docs[i].QREGISTROS, c.docs[i].shipments) << i;
      EXPECT_EQ(M(docs[i].QSUBTOTAL), c.docs[i].subtotal) << i;
    }
    // Every shipment is billed by a planned document, the list in folio order.
    ULONG last = 0;
    for (const PlannedShipment& s : Rows(plan)) {
      // Equal folios are allowed because several shipments share a document; a smaller one would
      // mean that the list is out of order.
      EXPECT_GE(s.QFFACTURA, last);
      last = s.QFFACTURA;
      EXPECT_TRUE(std::any_of(docs.begin(), docs.end(), [&](const auto& d) { return d.QFOLIO == s.QFFACTURA; }));
    }
  }
}

TEST_F(PlanTest, ByUnitAmountsDiscountsVatRetentionAndTotal) {
  Vat(2, 16);
  Concept(30, "PEAJES", 2);
  Toll(1, 1, 3, "150.00");
  Shipment({.number = 1, .freight = "1000.00", .shortage = "-12.50"});
  Shipment({.number = 2, .freight = "500.00", .shortage = "7.50"});
  Values v = Dialog();
  v.PDESCTO = Decimal<5, 2>("10");
  v.MDESCTO = 5;
  v.PRETENCION = Decimal<7, 2>("4");
  v.DESCUENTO = 1;
  v.APEAJE = 1;
  // Has to come before MakePlan: it brings the VAT of concept 30 into v, and the tolls' VAT is
  // worked out from that.
  ASSERT_TRUE(TakeTollConcept(v, 30));
  EXPECT_EQ(v.IVAPEAJE.ToString(), "16.00");
  Plan plan;
  MakePlan(v, plan);
  const auto docs = Docs(plan);
  ASSERT_EQ(docs.size(), 1u);
  const PlannedDocument& d = docs[0];
  // VAT and retention are taken on 1500 − 20 = 1480; the percentage and per-thousand discounts
  // lower the total but not that base. The tolls' 48.00 is already inside the VAT of 284.80 and
  // must not be added again: 1500 − 20 − 150 − 7.50 + 300 + 284.80 − 59.20 = 1848.10.
  EXPECT_EQ(M(d.QSUBTOTAL), "1500.00");
  EXPECT_EQ(M(d.QDESCUENTO), "20.00");  // the shortages as positive amounts
  EXPECT_EQ(M(d.QPORDESCTO), "150.00");
  EXPECT_EQ(M(d.QMILDESCTO), "7.50");
  EXPECT_EQ(M(d.QPEAJE), "300.00");
  EXPECT_EQ(M(d.QIVAPEAJE), "48.00");
  EXPECT_EQ(M(d.QIVA), "284.80");  // 1480 × 16 % + the tolls' VAT
  EXPECT_EQ(M(d.QIMPRETENCION), "59.20");
  EXPECT_EQ(M(d.QTOTAL), "1848.10");
  const auto rows = Rows(plan);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(M(rows[0].QDESCUENTO), "12.50");
  EXPECT_EQ(M(rows[0].QPORDESCTO), "100.00");
  EXPECT_EQ(M(rows[1].QMILDESCTO), "2.50");
  EXPECT_EQ(rows[0].QUNIDAD.Clip(), "ECO-1");
  EXPECT_EQ(rows[0].QVOLUMEN, 20000u);

  // Without "¿ Aplica Descuentos ?" the shortages are left out.
  v.DESCUENTO = 0;
  // The same Plan is filled again; its first document must show the new result, not the one left
  // from the earlier call.
  MakePlan(v, plan);
  EXPECT_EQ(M(Docs(plan)[0].QDESCUENTO), "0.00");

  // A changed discount recomputes VAT, retention and total.
  PlannedDocument changed = d;
  // The base becomes 1400: VAT 224 + 48 = 272, retention 56, total 1500 − 100 − 150 − 7.50 + 300 +
  // 272 − 56 = 1758.50. The discount given here counts although v.DESCUENTO is 0 by now.
  ChangeDiscount(changed, Number::Parse("100"), v);
  EXPECT_EQ(M(changed.QIVA), "272.00");
  EXPECT_EQ(M(changed.QIMPRETENCION), "56.00");
  EXPECT_EQ(M(changed.QTOTAL), "1758.50");
}

TEST_F(PlanTest, TollsByTheAxlesOfTheUnitTypeAndTheTripsTrailers) {
  TrailerType(1, 2);
  TrailerType(2, 3);
  Trailer(1, 1);
  Trailer(2, 2);
  Trailer(3, 9);  // its type is missing
  // Trip 1 adds the axles of its trailers to the unit's three: 3 + 2 + 3 = 8. Trailer 3, without a
  // type, and 77, not in the catalog, add nothing and must not stop the count. Trip 2 gives 3 + 2
  // = 5. The toll is looked up by that sum, and a sum without a stored toll costs 0.
  TripTrailer("MTY", 1, 1);
  TripTrailer("MTY", 1, 2);
  TripTrailer("MTY", 1, 3);
  TripTrailer("MTY", 1, 77);  // not a trailer
  TripTrailer("MTY", 2, 1);
  Toll(1, 1, 3, "100.00");
  Toll(1, 1, 5, "180.00");
  Toll(1, 1, 8, "260.00");
  const struct {
    const char* what;
    Ship ship;
    BYTE tolls;
    const char* toll;
  } cases[] = {
      {"unit alone", {.number = 1}, 1, "100.00"},
      {"unit and two trailers", {.number = 1, .office = "MTY", .trip = 1}, 1, "260.00"},
      {"unit and one trailer", {.number = 1, .office = "MTY", .trip = 2}, 1, "180.00"},
      {"second trailer carries none", {.number = 1, .trailer = 2}, 1, "0.00"},
      {"tolls not charged", {.number = 1}, 0, "0.00"},
      {"unit missing", {.number = 1, .unit = 9}, 1, "0.00"},
      {"no toll for the axles", {.number = 1, .route = 2}, 1, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("DELETE FROM KVL03960");
    Shipment(c.ship);
    Values v = Dialog();
    v.APEAJE = c.tolls;
    Plan plan;
    MakePlan(v, plan);
    ASSERT_EQ(plan.embarques.Records(), 1u);
    EXPECT_EQ(M(plan.embarques.At(1).QPEAJE), c.toll);
  }
}

TEST_F(PlanTest, ByRouteLinesPerRouteAndDocumentsOfNRoutes) {
  TrailerType(1, 2);
  Toll(1, 1, 3, "150.00");
  Toll(2, 1, 3, "80.00");
  Concept(30, "PEAJES");
  // Route 1: two shipments with tolls; route 2: one; route 3: one without.
  Shipment({.number = 1, .route = 1, .arrival = "10000", .fee = "0.06", .freight = "1200.00", .shortage = "-5"});
  Shipment({.number = 2, .route = 1, .arrival = "8000", .freight = "800.00", .shortage = "-3"});
  Shipment({.number = 3, .route = 2, .arrival = "5000", .freight = "700.00"});
  Shipment({.number = 4, .route = 3, .arrival = "4000", .freight = "400.00", .trailer = 2});
  struct Line {
    ULONG route;
    const char* kind;
    const char* quantity;
    const char* amount;
    ULONG folio;
  };
  struct Doc {
    ULONG folio;
    const char* subtotal, *toll, *retention;
  };
  // The limit counts routes, not lines: with two per document, folio 1 holds four lines. Without a
  // toll concept the tolls join the subtotal and so the retention base: 2000 + 300 + 700 + 80 =
  // 3080, of which 4 % is 123.20. With concept 30 the 380.00 stands apart, and 4 % of 2700 is
  // 108.00.
  const struct {
    const char* what;
    ULONG perDocument;
    ULONG tollConcept;
    std::vector<Line> lines;
    std::vector<Doc> docs;
  } cases[] = {
      {"two routes a document, tolls in the subtotal", 2, 0,
       {{1, "Flete", "18.000", "2000.00", 1}, {1, "Peaje", "2.000", "300.00", 1}, {2, "Flete", "5.000", "700.00", 1},
        {2, "Peaje", "1.000", "80.00", 1}, {3, "Flete", "4.000", "400.00", 2}},
       {{1, "3080.00", "0.00", "123.20"}, {2, "400.00", "0.00", "16.00"}}},
      {"with a toll concept the tolls apart", 2, 30,
       {{1, "Flete", "18.000", "2000.00", 1}, {1, "Peaje", "2.000", "300.00", 1}, {2, "Flete", "5.000", "700.00", 1},
        {2, "Peaje", "1.000", "80.00", 1}, {3, "Flete", "4.000", "400.00", 2}},
       {{1, "2700.00", "380.00", "108.00"}, {2, "400.00", "0.00", "16.00"}}},
      {"0 lines per document: one route each, none empty", 0, 0,
       {{1, "Flete", "18.000", "2000.00", 1}, {1, "Peaje", "2.000", "300.00", 1}, {2, "Flete", "5.000", "700.00", 2},
        {2, "Peaje", "1.000", "80.00", 2}, {3, "Flete", "4.000", "400.00", 3}},
       {{1, "2300.00", "0.00", "92.00"}, {2, "780.00", "0.00", "31.20"}, {3, "400.00", "0.00", "16.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("DELETE FROM KVL02100");
    Type("FA", c.perDocument);
    Values v = Dialog();
    v.TIPO = kRoute;
    v.APEAJE = 1;
    v.CPEAJE = c.tollConcept;
    v.PRETENCION = Decimal<7, 2>("4");
    Plan plan;
    MakePlan(v, plan);
    ASSERT_EQ(plan.detalle.Records(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const RouteLine& l = plan.detalle.At(i + 1);
      EXPECT_EQ(l.QDRUTA, c.lines[i].route) << i;
      EXPECT_EQ(l.QDTIPO.Clip(), c.lines[i].kind) << i;
      EXPECT_EQ(l.QDCANTIDAD.ToString(), c.lines[i].quantity) << i;
      EXPECT_EQ(M(l.QDIMPORTE), c.lines[i].amount) << i;
      EXPECT_EQ(l.QDFOLIO, c.lines[i].folio) << i;
    }
    const auto docs = Docs(plan);
    ASSERT_EQ(docs.size(), c.docs.size());
    for (std::size_t i = 0; i < docs.size(); ++i) {
      EXPECT_EQ(docs[i].QFOLIO, c.docs[i].folio) << i;
      EXPECT_EQ(M(docs[i].QSUBTOTAL), c.docs[i].subtotal) << i;
      EXPECT_EQ(M(docs[i].QPEAJE), c.docs[i].toll) << i;
      // The last document's retention on the same base as the others'.
      EXPECT_EQ(M(docs[i].QIMPRETENCION), c.docs[i].retention) << i;
      EXPECT_EQ(docs[i].QUNIDAD, 0u);
    }
    // Each shipment under the document of its route.
    for (const PlannedShipment& s : Rows(plan)) {
      // The first line of the route is enough, since its freight and toll lines share a folio.
      const auto line = std::find_if(c.lines.begin(), c.lines.end(), [&](const Line& l) { return l.route == s.QRUTA; });
      EXPECT_EQ(s.QFFACTURA, line->folio) << s.QFOLIO;
    }
  }
  Values v = Dialog();
  v.TIPO = kRoute;
  Plan plan;
  MakePlan(v, plan);
  EXPECT_EQ(plan.detalle.At(1).QDDESCRIP.Clip(), "LTS FLETE Producto GAS Monterrey - Saltillo");
}

TEST_F(PlanTest, ByRouteAConversionFactorOf0ConvertsNothing) {
  // The factor is the last argument. With 0 the arrived quantity and the fee pass through as they
  // are, with no division by zero: 1234.5 at 0.75 is the 925.88 of freight.
  Product("AGU", 1, "Kilos", "0");
  Shipment({.number = 1, .product = "AGU", .arrival = "1234.5", .fee = "0.75", .freight = "925.88"});
  Values v = Dialog();
  v.TIPO = kRoute;
  Plan plan;
  MakePlan(v, plan);
  ASSERT_EQ(plan.detalle.Records(), 1u);
  EXPECT_EQ(plan.detalle.At(1).QDCANTIDAD.ToString(), "1234.500");
  EXPECT_EQ(M(plan.detalle.At(1).QDPRECIO), "0.75");
  EXPECT_EQ(plan.detalle.At(1).QDDESCRIP.Clip(), "KGS FLETE Producto AGU Monterrey - Saltillo");
}

TEST_F(PlanTest, TheClientsLastValidAgreementRetentionDaysAndVat) {
  Vat(1, 16);
  Vat(2, 8);
  Settings(0, 1, "4");
  City(50, 2);
  City(51, 0);
  Client(10, "Persona Moral", 50, 15);
  Client(11, "Persona Física", 51);
  // Agreements 1 and 2 are both valid for client 10, and the later one wins. The others are stored
  // after them to show that an expired, a future, an exhausted (3 realised of 2 agreed) or another
  // client's agreement does not displace it. Its relation 9 gives 10 as the next.
  Agreement({.id = 1, .reference = "PRIMERO", .relation = 3});
  Agreement({.id = 2, .reference = "SEGUNDO", .percent = "2.5", .percentConcept = 7, .thousand = 3,
             .thousandConcept = 8, .relation = 9});
  Agreement({.id = 3, .reference = "VENCIDO", .to = kDay - 1});
  Agreement({.id = 4, .reference = "FUTURO", .from = kDay + 1});
  Agreement({.id = 5, .reference = "AGOTADO", .agreed = 2, .realised = 3});
  Agreement({.id = 6, .client = 11, .reference = "OTRO"});
  Values v = Dialog();
  // The general VAT goes into v before the look-up; a client whose city names no VAT of its own
  // ends up with the same 16.
  v.PIVA = GeneralVat();
  EXPECT_EQ(v.PIVA.ToString(), "16.00");
  LookUpClient(v);
  EXPECT_EQ(v.CONVENIO.Clip(), "SEGUNDO");
  EXPECT_EQ(v.RELACION, 10u);
  EXPECT_EQ(v.PDESCTO.ToString(), "2.50");
  EXPECT_EQ(v.CPDESCTO, 7u);
  EXPECT_EQ(v.MDESCTO, 3u);
  EXPECT_EQ(v.CMDESCTO, 8u);
  EXPECT_EQ(v.PRETENCION.ToString(), "4.00");
  EXPECT_EQ(v.DIAS, 15u);
  EXPECT_EQ(v.IVA, 8u);  // the city's VAT
  // The same Values is used again on purpose: what client 10 left behind (discount concept,
  // retention, days and the city's 8 %) must be replaced, not carried over to the next client.
  v.NCLIENTE = 11;
  LookUpClient(v);
  EXPECT_EQ(v.CONVENIO.Clip(), "OTRO");
  EXPECT_EQ(v.PRETENCION.ToString(), "0.00");
  EXPECT_EQ(v.DIAS, 0u);
  EXPECT_EQ(v.IVA, 16u);
  EXPECT_EQ(v.CPDESCTO, 0u);
  v.NCLIENTE = 99;  // missing: everything cleared, nothing else
  LookUpClient(v);
  EXPECT_TRUE(v.CONVENIO.Blank());
  EXPECT_TRUE(v.DESCRIPCION.Blank());
  EXPECT_EQ(v.IVA, 16u);
}

TEST_F(PlanTest, TheSearchChecksInOrderWithTheirNotices) {
  Type("FE", 2, 0, 0, "cert.cer", 1, 100);
  Type("FZ", 2, 0, 0, "cert.cer", 0, 0);
  // The record is fetched by its key before its dates are changed, so that the update keeps the
  // fields Type has stored.
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = "FE";
  ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
  TDOC.KVL02126 = static_cast<ULONG>(kDay - 30);
  TDOC.KVL02127 = static_cast<ULONG>(kDay + 30);
  TDOC.KVL02130 = static_cast<ULONG>(kDay + 1);
  ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
  // FE is valid from 30 days before kDay to 30 after, has folios 1 to 100 approved, and its last
  // document is dated kDay + 1. So kDay + 31 and folio 101 each fall one past the limit, and the
  // default date kDay is one day too early, which raises a question instead of a refusal.
  // Focus::None means that the search may go on.
  const struct {
    const char* what;
    std::function<void(Values&)> set;
    Focus focus;
    const char* notice;
    bool answer;  // to the question on an earlier date
  } cases[] = {
      {"sound", [](Values&) {}, Focus::None, "", true},
      {"toll without concept", [](Values& v) { v.APEAJE = 1; }, Focus::TollConcept, "", true},
      {"by route the toll concept is not needed", [](Values& v) { v.APEAJE = 1; v.TIPO = kRoute; }, Focus::None, "",
       true},
      {"percentage without concept", [](Values& v) { v.PDESCTO = Decimal<5, 2>("1"); }, Focus::PercentDiscount,
       "No hay concepto definido para generar el descuento ...", true},
      {"per thousand without concept", [](Values& v) { v.MDESCTO = 2; }, Focus::ThousandDiscount,
       "No hay concepto definido para generar el descuento ...",
       true},
      {"no client", [](Values& v) { v.NCLIENTE = 0; }, Focus::Client, "", true},
      {"no folio", [](Values& v) { v.FOLIO = 0; }, Focus::Folio, "", true},
      {"no date", [](Values& v) { v.FECHA = 0; }, Focus::Date, "", true},
      {"no representative", [](Values& v) { v.DESCRIPCION = ""; }, Focus::Representative, "", true},
      {"by route no representative needed", [](Values& v) { v.DESCRIPCION = ""; v.TIPO = kRoute; }, Focus::None, "",
       true},
      {"outside the validity", [](Values& v) { v.TDOCTO = "FE"; v.FECHA = kDay + 31; }, Focus::Type,
       "El folio está fuera del rango de fechas de vigencia ...", true},
      {"outside the approved folios", [](Values& v) { v.TDOCTO = "FE"; v.FOLIO = 101; }, Focus::Folio,
       "El folio está fuera del rango de folios aprobados ...", true},
      {"no approved folios", [](Values& v) { v.TDOCTO = "FZ"; }, Focus::Folio,
       "El folio está fuera del rango de folios aprobados ...", true},
      {"before the last document, yes", [](Values& v) { v.TDOCTO = "FE"; }, Focus::None, "", true},
      {"before the last document, no", [](Values& v) { v.TDOCTO = "FE"; }, Focus::Type, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Values v = Dialog();
    c.set(v);
    std::string told, asked;
    // Starts as true, so that the later check for false also proves that the question was asked.
    bool yesByDefault = true;
    const shipments::Dialogue dialogue{[&](const std::string& q, bool yes) {
                                         asked = q;
                                         yesByDefault = yes;
                                         return c.answer;
                                       },
                                       [&](const std::string& n) { told = n; }};
    EXPECT_EQ(CheckSearch(v, dialogue), c.focus);
    EXPECT_EQ(told, c.notice);
    // Picks the cases by the start of their name: a case about the earlier date must keep "before"
    // as its first word, or its question goes unchecked.
    if (std::string(c.what).rfind("before", 0) == 0) {
      EXPECT_EQ(asked, "No debe registrar documentos con fechas anteriores al ultimo documento registrado ...");
      EXPECT_FALSE(yesByDefault);  // the box offers No first
    }
  }
}

}  // namespace
}  // namespace kvl::test
