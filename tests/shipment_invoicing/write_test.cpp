// Writing the planned documents: every row a document gets, the goods lines
// by unit and by route, folios and counters, the agreement, sealing only
// what was written, a failure at each kind of write undoing everything, and
// two stations at once.
#include <gtest/gtest.h>

#include <thread>

#include "documents/waybill/completion_checks.h"
#include "documents/waybill/waybill_save.h"
#include "shipment_invoicing/shipments_fixture.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/trips.h"

namespace kvl::test::write_test {
namespace {

using namespace shipments;

// Each test stores its shipments, plans them with Planned, writes with Write and then reads the
// tables back. SetUp gives the catalogs they share, and tests that need other folio rules delete
// the document type and store their own.
class WriteTest : public ShipmentsTest {
 protected:
  void SetUp() override {
    ShipmentsTest::SetUp();
    // Up to five shipments share a document, folios come from the type's own counter at 0, and
    // without a certificate nothing is sealed.
    Type("FA", 5, 0, 0);
    Product("GAS", 1);
    UnitType(1, 3);
    Unit(1);
    Unit(2);
    Route(1, "Monterrey - Saltillo");
    Route(2, "Monterrey - Reynosa");
    Concept(30, "PEAJES");
    Concept(31, "DESCUENTO");
    Concept(32, "DESCUENTO MILLAR");
    // Matches route 1, unit type 1 and its 3 axles. Route 2 has no toll, so its shipments add no
    // toll amount.
    Toll(1, 1, 3, "150.00");
    // The 15 days of credit become the due date checked in the header.
    Client(10, "Persona Moral", 0, 15);
    // The last valid agreement in key order is the one the dialog takes.
    Agreement({.id = 1, .reference = "OTRO", .relation = 40});
    // Both agreements belong to client 10; the different references let a test see that a run
    // touches just the one it names.
    Agreement({.id = 2, .reference = "CONVENIO GAS", .relation = 40});
  }

  // The plan of the dialog's values as the window makes it.
  Values Planned(Plan& plan, const std::function<void(Values&)>& set = {}) {
    Values v = Dialog();
    LookUpClient(v);
    // Set again after the client lookup, so the rate does not depend on what the lookup leaves
    // there.
    v.IVA = 16;
    // The test's changes come after the lookup and before the plan, so they win. A changed
    // NCLIENTE is therefore not looked up again.
    if (set) set(v);
    MakePlan(v, plan);
    return v;
  }

  // Replaces the run's own sealing with a recorder, so tests see which folios would be sealed
  // without sealing any.
  WriteOutcome Write(const Values& v, const Plan& plan) {
    WriteOptions o;
    o.seal = [this](std::string_view type, const std::vector<ULONG>& folios) {
      sealed.emplace_back(type, folios);
      // Sealed after the commit: the documents are there to be read.
      for (ULONG f : folios) EXPECT_EQ(Count("KVL02800 WHERE KVL02802 = " + std::to_string(f)), 1);
    };
    return WritePlan(v, plan, o);
  }

  // One entry for each call of the seal callback, with the type and its folios. It grows over a
  // test, so a second run in the same test needs it cleared first.
  std::vector<std::pair<std::string, std::vector<ULONG>>> sealed;

  // Each row becomes its line number and text, then quantity, volume and amount, as in "1 FLETE 45
  // DE FECHA 10/03/2026 | 1.000 0.000 1500.00". Rows are read in key order from the folio asked
  // for until another folio appears. It reads type FA.
  std::vector<std::string> GoodsLines(ULONG folio) {
    std::vector<std::string> lines;
    Access::KVL02910->ClearBuffer();
    DCPOR.KVL02911 = "FA";
    DCPOR.KVL02912 = folio;
    if (Access::KVL02910->SetAt(KVL02910::FKID_DOCUMENTO) == Level::Benign)
      while (Access::KVL02910->TryNext() == Level::Benign && DCPOR.KVL02912 == folio)
        lines.push_back(std::to_string(DCPOR.KVL02913) + " " + std::string(DCPOR.KVL02914.Clip()) + " | " +
                        DCPOR.KVL02915.ToString() + " " + DCPOR.KVL02917.ToString() + " " +
                        DCPOR.KVL02920.ToString());
    return lines;
  }
  // Each row becomes concept, amount and tax, as in "30 600.00 96.00". The result is empty when
  // the document has no concepts.
  std::vector<std::string> Concepts(ULONG folio) {
    std::vector<std::string> rows;
    Access::KVL02820->ClearBuffer();
    VDOC.KVL02821 = "FA";
    VDOC.KVL02822 = folio;
    if (Access::KVL02820->SetAt(KVL02820::FKID_DOCTO) == Level::Benign)
      while (Access::KVL02820->TryNext() == Level::Benign && VDOC.KVL02822 == folio)
        rows.push_back(std::to_string(VDOC.KVL02823) + " " + VDOC.KVL02824.ToString() + " " +
                       VDOC.KVL02825.ToString());
    return rows;
  }
  KVL02700 StoredAgreement(ULONG id) {
    Access::KVL02700->ClearBuffer();
    MCCTE.KVL02701 = id;
    EXPECT_EQ(Access::KVL02700->TryFetch(KVL02700::PKID_CONVENIO), Level::Benign);
    return MCCTE;
  }
  // Nothing of a run is stored.
  void ExpectNothingWritten(const char* what) {
    // Needs a test that stored no documents of its own and whose shipments began with folio 0,
    // since whole tables must be empty. The counter of 0 and the relation of 40 are the values
    // from SetUp.
    SCOPED_TRACE(what);
    for (const char* t : {"KVL02800", "KVL02810", "KVL02820", "KVL02830", "KVL02840", "KVL02860", "KVL02910"})
      EXPECT_EQ(Count(t), 0) << t;
    EXPECT_EQ(Count("KVL03960 WHERE KVL03979 <> 0"), 0);
    EXPECT_EQ(StoredType("FA").KVL02105, 0u);
    EXPECT_EQ(StoredAgreement(2).KVL02710, 0u);
    EXPECT_EQ(StoredAgreement(2).KVL02717, 40u);
  }
};

TEST_F(WriteTest, ByUnitEveryRowOfTheDocumentsAndTheShipmentsMarked) {
  // The client's classifier 3 with value 33 must be copied to the document, which is checked in
  // KVL02810 below.
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 10;
    CCLA.KVL00142 = 3;
    CCLA.KVL00143 = 33;
  });
  Store(Access::KVL00110, [] {
    ECTE.KVL00111 = 10;
    ECTE.KVL00112 = 1;
    ECTE.KVL00114 = 0;
  });
  // Of the client's two rows the first holds 0 and this one a number; the document's party row
  // must show 8181234.
  Store(Access::KVL00110, [] {
    ECTE.KVL00111 = 10;
    ECTE.KVL00112 = 2;
    ECTE.KVL00114 = 8181234;
  });
  // Three shipments of unit 1 on one day, one of unit 1 the next day, one of unit 2.
  Shipment({.number = 45, .freight = "1000.00"});
  Shipment({.number = 46, .freight = "500.00"});
  Shipment({.number = 47, .freight = "250.00"});
  Shipment({.number = 48, .date = kDay + 1, .freight = "300.00"});
  Shipment({.number = 49, .unit = 2, .freight = "700.00"});
  Plan plan;
  const Values v = Planned(plan, [](Values& v) {
    // Widens the range by a day to take in shipment 48.
    v.FECHAFIN = kDay + 1;
    v.APEAJE = 1;
    v.CPEAJE = 30;
    v.IVAPEAJE = Decimal<7, 2>("16");
    v.PDESCTO = Decimal<5, 2>("10");
    v.CPDESCTO = 31;
    v.MDESCTO = 2;
    v.CMDESCTO = 0;  // a discount without tollConcept gets no tollConcept amount
  });
  // Unit 1 has four shipments, within the limit of five, and unit 2 has one, so two documents are
  // planned, although unit 1 spans two days.
  ASSERT_EQ(plan.facturas.Records(), 2u);
  const WriteOutcome out = Write(v, plan);
  ASSERT_TRUE(out.kept) << out.failure;
  EXPECT_EQ(out.written, (std::vector<ULONG>{1, 2}));
  EXPECT_TRUE(sealed.empty());  // the type has no certificate

  // Leaves document 1 in MDOC for the header checks that follow.
  ASSERT_TRUE(HasDocument("FA", 1));
  EXPECT_EQ(MDOC.KVL02803, 10u);
  EXPECT_EQ(MDOC.KVL02805, kDay);
  EXPECT_EQ(MDOC.KVL02806, kDay + 15);
  EXPECT_EQ(MDOC.KVL02810.Clip(), "CONVENIO GAS");
  // The freights of unit 1: 1000 + 500 + 250 + 300 = 2050. Tolls and the discount stay out of this
  // total because they go to concepts.
  EXPECT_EQ(MDOC.KVL02821.ToString(), "2050.00");
  EXPECT_EQ(MDOC.KVL02832, 16);
  EXPECT_EQ(MDOC.KVL02835.Clip(), "Lic. Pérez");
  // The agreement's relation rises by one for each document, from 40 to 41 here and 42 for the
  // second.
  EXPECT_EQ(MDOC.KVL02836, 41u);
  EXPECT_EQ(MDOC.KVL02837.Clip(), "CED123");
  EXPECT_EQ(MDOC.KVL02838, 5u);
  // Tolls are 4 x 150.00 = 600.00, with 16% tax 96.00. The discount is 10% of 2050.00, stored
  // negative as -205.00. The second discount has concept 0 and so leaves no row.
  EXPECT_EQ(Concepts(1), (std::vector<std::string>{"30 600.00 96.00", "31 -205.00 0.00"}));
  EXPECT_EQ(GoodsLines(1), (std::vector<std::string>{
                               "1 FLETE 45 DE FECHA 10/03/2026 | 1.000 0.000 1500.00",
                               "2 FLETE 46 DE FECHA 10/03/2026 | 1.000 0.000 0.00",
                               "3 FLETE 47 DE FECHA 10/03/2026 | 1.000 0.000 250.00",
                               "4 FLETE 48 DE FECHA 11/03/2026 | 1.000 0.000 300.00"}));
  EXPECT_EQ(GoodsLines(2), (std::vector<std::string>{"1 FLETE 49 DE FECHA 10/03/2026 | 1.000 0.000 700.00"}));
  EXPECT_EQ(Count("KVL02810 WHERE KVL02812 = 1 AND KVL02813 = 3 AND KVL02814 = 33"), 1);
  EXPECT_EQ(Count("KVL02830 WHERE KVL02832 = 1 AND KVL02838 = 1 AND KVL02847 = 'Remitente'"), 1);
  EXPECT_EQ(Count("KVL02840 WHERE KVL02842 = 2 AND KVL02843 = 'Origen' AND KVL02850 = 8181234 AND "
                  "KVL02844 = 'Cliente 10' AND KVL02859 = 'MISMO'"),
            1);
  // Both documents get an electronic-invoice row with the type's series, even though the type has
  // no certificate.
  EXPECT_EQ(Count("KVL02860 WHERE KVL02873 = 'SER'"), 2);
  for (ULONG n : {45u, 46u, 47u, 48u}) {
    const KVL03960 s = StoredShipment(n);
    EXPECT_EQ(s.KVL03978.Clip(), "FA") << n;
    EXPECT_EQ(s.KVL03979, 1u) << n;
  }
  EXPECT_EQ(StoredShipment(49).KVL03979, 2u);
  EXPECT_EQ(StoredType("FA").KVL02105, 2u);
  EXPECT_EQ(StoredType("FA").KVL02130, static_cast<ULONG>(kDay));
  // Counts shipments and not documents: four in the first and one in the second.
  EXPECT_EQ(StoredAgreement(2).KVL02710, 5u);
  EXPECT_EQ(StoredAgreement(2).KVL02717, 42u);
  EXPECT_EQ(StoredAgreement(1).KVL02710, 0u);  // another reference
  EXPECT_EQ(out.lastFolio, 2u);

  // Planned again, nothing is left to invoice.
  Plan again;
  // The same date range is used, so the plan is empty because the shipments are stamped and not
  // because a date leaves them out.
  Planned(again, [](Values& v) { v.FECHAFIN = kDay + 1; });
  EXPECT_EQ(again.facturas.Records(), 0u);
}

TEST_F(WriteTest, ByRouteGoodsLinesPerRouteAndTollsAsLinesOrAsAConcept) {
  ULONG folio = 0;
  // The first round, with concept 0, puts tolls on goods lines; the second puts them under concept
  // 30. Each round has its own folio and shipment numbers, 10 to 12 and then 20 to 22, and the
  // earlier ones are already invoiced when the second plan is made.
  for (const ULONG tollConcept : {0u, 30u}) {
    SCOPED_TRACE(tollConcept);
    ++folio;
    const ULONG first = folio * 10;
    Shipment({.number = first, .route = 1, .arrival = "10000", .freight = "1200.00"});
    Shipment({.number = first + 1, .route = 1, .arrival = "8000", .freight = "800.00"});
    Shipment({.number = first + 2, .route = 2, .arrival = "5000", .freight = "700.00"});
    Plan plan;
    const Values v = Planned(plan, [&](Values& v) {
      v.TIPO = kRoute;
      v.APEAJE = 1;
      v.CPEAJE = tollConcept;
      v.FOLIO = folio;
    });
    const WriteOutcome out = Write(v, plan);
    ASSERT_TRUE(out.kept) << out.failure;
    ASSERT_EQ(out.written, std::vector<ULONG>{folio});
    // Route 1 joins two shipments: 10000 + 8000 = 18000, divided by the product's 1000 gives
    // 18.000, and 1200 + 800 = 2000.00. Its toll line counts 2 shipments at 150.00. Route 2 has no
    // toll and gets just its freight line.
    std::vector<std::string> expected = {"1 LTS FLETE Producto GAS Monterrey - Saltillo | 1.000 18.000 2000.00",
                                         "2 PEAJE DE Monterrey - Saltillo | 2.000 0.000 300.00",
                                         "3 LTS FLETE Producto GAS Monterrey - Reynosa | 1.000 5.000 700.00"};
    // With a toll concept the toll line drops out and the Reynosa line moves up from 3 to 2.
    if (tollConcept != 0) {
      expected.erase(expected.begin() + 1);
      expected[1][0] = '2';
    }
    EXPECT_EQ(GoodsLines(folio), expected);
    // No toll tax rate was set in this test, so the concept's tax is 0.00.
    EXPECT_EQ(Concepts(folio), tollConcept ? std::vector<std::string>{"30 300.00 0.00"} : std::vector<std::string>{});
    ASSERT_TRUE(HasDocument("FA", folio));
    // Freight is 2000 + 700 = 2700.00. Tolls on goods lines count towards the total and make it
    // 3000.00; under a concept they do not.
    EXPECT_EQ(MDOC.KVL02821.ToString(), tollConcept ? "2700.00" : "3000.00");
    EXPECT_EQ(Count("KVL02830 WHERE KVL02832 = " + std::to_string(folio) + " AND KVL02844 = 0 AND KVL02838 = 0"), 1);
    EXPECT_EQ(StoredShipment(first + 2).KVL03979, folio);
  }
}

TEST_F(WriteTest, TakenFoliosAreSkippedAndCountersOnlyRise) {
  // Replaces the type from SetUp with two that allow one shipment per document, so each shipment
  // needs a folio. FA counts on its own counter and FG on the general one at 50.
  Exec("DELETE FROM KVL02100");
  Type("FA", 1, 0, 0);
  Type("FG", 1, 1, 0);
  Settings(50);
  // Takes folio 2 of FA beforehand, and the next block does the same for FG, so each run meets a
  // taken number in its middle.
  Store(Access::KVL02800, [] {
    MDOC.KVL02801 = "FA";
    MDOC.KVL02802 = 2;
  });
  Store(Access::KVL02800, [] {
    MDOC.KVL02801 = "FG";
    MDOC.KVL02802 = 2;
  });
  for (ULONG n = 1; n <= 3; ++n) Shipment({.number = n});
  // Own counter: the documents planned 1, 2, 3 take 1, 3, 4; the counter the last.
  Plan plan;
  Values v = Planned(plan);
  WriteOutcome out = Write(v, plan);
  ASSERT_TRUE(out.kept) << out.failure;
  EXPECT_EQ(out.written, (std::vector<ULONG>{1, 3, 4}));
  EXPECT_EQ(StoredType("FA").KVL02105, 4u);
  // Another station raised the counter meanwhile: a document written below
  // it leaves it where it is.
  Exec("UPDATE KVL02100 SET KVL02105 = 20 WHERE KVL02104 = 0");
  Shipment({.number = 9});
  // Starts at folio 2, but FA already has 2, 3 and 4, so the document lands on 5, well below the
  // counter of 20.
  v = Planned(plan, [](Values& v) { v.FOLIO = 2; });
  out = Write(v, plan);
  ASSERT_TRUE(out.kept) << out.failure;
  EXPECT_EQ(out.written, std::vector<ULONG>{5});
  EXPECT_EQ(StoredType("FA").KVL02105, 20u);
  // The shipment and its goods line must follow the folio written, 3, and not the 2 first planned.
  EXPECT_EQ(StoredShipment(2).KVL03979, 3u);
  EXPECT_EQ(GoodsLines(3), std::vector<std::string>{"1 FLETE 2 DE FECHA 10/03/2026 | 1.000 0.000 1000.00"});
  // General counter at 50: documents written below it leave it at 50.
  for (ULONG n = 4; n <= 5; ++n) Shipment({.number = n});
  v = Planned(plan, [](Values& v) { v.TDOCTO = "FG"; });
  out = Write(v, plan);
  ASSERT_TRUE(out.kept) << out.failure;
  // Folios are taken per type: FA already has 1 and 3, yet FG may use them. FG 2 is the one
  // skipped.
  EXPECT_EQ(out.written, (std::vector<ULONG>{1, 3}));
  EXPECT_EQ(GeneralCounter(), 50u);
  // And rises to the highest folio written.
  Shipment({.number = 6});
  v = Planned(plan, [](Values& v) {
    v.TDOCTO = "FG";
    v.FOLIO = 60;
  });
  ASSERT_TRUE(Write(v, plan).kept);
  EXPECT_EQ(GeneralCounter(), 60u);
}

TEST_F(WriteTest, ElectronicTypesSealExactlyTheFoliosWrittenWithinTheApprovedRange) {
  Exec("DELETE FROM KVL02100");
  // The certificate makes the type electronic, and the approved folios run from 1 to 4.
  Type("FA", 1, 0, 0, "cert.cer", 1, 4);
  // Another document of the type inside the range, not of the run.
  Store(Access::KVL02800, [] {
    MDOC.KVL02801 = "FA";
    MDOC.KVL02802 = 2;
  });
  for (ULONG n = 1; n <= 2; ++n) Shipment({.number = n});
  Plan plan;
  Values v = Planned(plan);
  WriteOutcome out = Write(v, plan);
  ASSERT_TRUE(out.kept) << out.failure;
  ASSERT_EQ(sealed.size(), 1u);
  EXPECT_EQ(sealed[0].first, "FA");
  EXPECT_EQ(sealed[0].second, (std::vector<ULONG>{1, 3}));  // never folio 2

  // A document moved past the last approved folio refuses the run: nothing
  // written, nothing sealed.
  sealed.clear();
  Shipment({.number = 3});
  Shipment({.number = 4});
  // Two documents are planned from folio 4: the first is within the range, the second would be 5,
  // past the last approved folio.
  v = Planned(plan, [](Values& v) { v.FOLIO = 4; });
  out = Write(v, plan);
  EXPECT_FALSE(out.kept);
  EXPECT_EQ(out.failure, "El folio está fuera del rango de folios aprobados ...");
  // Folio 4 was allowed by itself, yet it must not remain: the run is kept or refused as a whole.
  EXPECT_FALSE(HasDocument("FA", 4));
  EXPECT_TRUE(sealed.empty());
  EXPECT_EQ(StoredShipment(3).KVL03979, 0u);
  // The counter stays at 3, where the first run left it.
  EXPECT_EQ(StoredType("FA").KVL02105, 3u);
}

// The run's own sealing, under a design that cannot give an invoice: every
// document written stays unsealed, and the design's gaps are told once.
TEST_F(WriteTest, ADesignThatCannotSealIsToldOnceForTheWholeRun) {
  Exec("DELETE FROM KVL02100");
  Type("FA", 1, 0, 0, "cert.cer", 1, 9);
  for (ULONG n = 1; n <= 3; ++n) Shipment({.number = n});
  Plan plan;
  const Values v = Planned(plan);
  ui::ShownMessage told;
  // WritePlan runs on this thread while another takes the message it shows. The text may be read
  // only after the join.
  std::thread user([&] { told = Box(); });
  // Empty options leave sealing to the run itself, unlike Write, which puts a recorder in its
  // place.
  const WriteOutcome out = WritePlan(v, plan, {});
  user.join();
  ASSERT_TRUE(out.kept) << out.failure;
  EXPECT_EQ(told.text, "El diseño del comprobante está vacío.\nEl documento no fue sellado.");
  // Three documents could not be sealed, yet no second message waits.
  EXPECT_FALSE(server->PendingMessage());
  // The electronic-invoice rows are there, one for each document, with both of these fields empty.
  EXPECT_EQ(Count("KVL02860 WHERE LENGTH(KVL02868) > 0 OR LENGTH(KVL02869) > 0"), 0);
  EXPECT_EQ(Count("KVL02860"), 3);
}

TEST_F(WriteTest, AFailureAtEachKindOfWriteLeavesNothingAndSaysWhich) {
  // Gives the documents a classifier row, without which the classifier trigger would have no
  // insert to refuse.
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 10;
    CCLA.KVL00142 = 3;
    CCLA.KVL00143 = 33;
  });
  // The general counter case needs a settings row to update, starting from 0.
  Settings(0);
  Shipment({.number = 1});
  // A second unit makes a second document. Most triggers refuse the write that concerns folio or
  // counter 2, so the rows of document 1 may already have been written and must be undone too.
  Shipment({.number = 2, .unit = 2});
  const struct {
    const char* what;
    const char* trigger;
    std::string message;
    // Chooses the counter for the case: 0 uses the type's own, 1 the general one, whose update is
    // the one refused.
    BYTE general;
  } cases[] = {
      {"header", "BEFORE INSERT ON KVL02800 WHEN NEW.KVL02802 = 2", "No se pudo actualizar tabla de documentos ...", 0},
      {"classifier", "BEFORE INSERT ON KVL02810 WHEN NEW.KVL02812 = 2",
       "No se pudo actualizar tabla de documentos ...", 0},
      {"tollConcept", "BEFORE INSERT ON KVL02820 WHEN NEW.KVL02822 = 2",
       "No se pudo actualizar tabla de documentos ...", 0},
      {"waybill data", "BEFORE INSERT ON KVL02830 WHEN NEW.KVL02832 = 2",
       "No se pudo actualizar tabla de documentos ...", 0},
      {"party header", "BEFORE INSERT ON KVL02840 WHEN NEW.KVL02842 = 2",
       "No se pudo actualizar tabla de documentos ...", 0},
      {"goods line", "BEFORE INSERT ON KVL02910 WHEN NEW.KVL02912 = 2",
       "No se pudo actualizar tabla de documentos ...", 0},
      // The waybill's own words, the storage's reason beside them.
      {"electronic-invoice row", "BEFORE INSERT ON KVL02860 WHEN NEW.KVL02862 = 2",
       "No se actualizo carta porte . . . ||Llave duplicada", 0},
      {"document type", "BEFORE UPDATE ON KVL02100 WHEN NEW.KVL02105 = 2",
       "No se pudo actualizar tabla de tipos de documentos ...", 0},
      {"general counter", "BEFORE UPDATE ON KVL02000 WHEN NEW.KVL02015 = 2",
       "No se pudo actualizar tabla de parametros de ventas ...", 1},
      {"shipment", "BEFORE UPDATE ON KVL03960 WHEN NEW.KVL03979 = 2",
       "No se pudo actualizar tabla de embarques ...", 0},
      {"agreement", "BEFORE UPDATE ON KVL02700", "No se pudo actualizar tabla de convenios ...", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("UPDATE KVL02100 SET KVL02104 = ") + std::to_string(c.general));
    Plan plan;
    Values v = Planned(plan, [](Values& v) {
      // The discount gives each document a concept row, so the trigger on KVL02820 has something
      // to refuse.
      v.PDESCTO = Decimal<5, 2>("10");
      v.CPDESCTO = 31;
    });
    ASSERT_EQ(plan.facturas.Records(), 2u);
    const Plan before = plan;
    // Set after planning, so it can affect just the write. RAISE(ABORT) makes the statement fail
    // with an error.
    Exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const WriteOutcome out = Write(v, plan);
    // Dropped before the checks, because the next case creates a trigger of the same name.
    Exec("DROP TRIGGER refuse");
    EXPECT_FALSE(out.kept);
    EXPECT_EQ(out.failure, c.message);
    EXPECT_TRUE(out.written.empty());
    ExpectNothingWritten(c.what);
    EXPECT_EQ(GeneralCounter(), 0u);
    EXPECT_TRUE(sealed.empty());
    // The plan stays as it was, to be written again once the cause is gone.
    ASSERT_EQ(plan.facturas.Records(), before.facturas.Records());
    // The second document is compared because it is the one whose write most cases refuse; its
    // planned folio must not have moved.
    EXPECT_EQ(plan.facturas.At(2).QFOLIO, before.facturas.At(2).QFOLIO);
  }
  Plan plan;
  // With the triggers gone the same two shipments are written, so the refused runs left nothing
  // behind that blocks them.
  const Values v = Planned(plan);
  EXPECT_TRUE(Write(v, plan).kept);
}

TEST_F(WriteTest, ARunThatCannotBeginWritesNothingAndSaysSo) {
  Shipment({.number = 1});
  Plan plan;
  const Values v = Planned(plan);
  // Another station holds the tables for writing.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "Kavrel.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the run cannot start its own transaction
  // for writing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const WriteOutcome out = Write(v, plan);
  // The lock is released before the checks and before the second attempt.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(out.kept);
  EXPECT_EQ(out.failure, kNotBegun);
  ExpectNothingWritten("not begun");
  // The same values and plan are written without planning again, so the refused run did not spoil
  // them.
  EXPECT_TRUE(Write(v, plan).kept);
}

TEST_F(WriteTest, TheSameShipmentsFromTwoStationsTheSecondIsRefused) {
  Shipment({.number = 1});
  Shipment({.number = 2});
  // Both stations plan the same shipments before either writes.
  Plan first, second;
  const Values v1 = Planned(first);
  // Folio 20 is far from the first plan's folio 1, so the refusal comes from the shipments already
  // invoiced and not from a taken folio.
  const Values v2 = Planned(second, [](Values& v) { v.FOLIO = 20; });
  ASSERT_TRUE(Write(v1, first).kept);
  const WriteOutcome out = Write(v2, second);
  EXPECT_FALSE(out.kept);
  EXPECT_EQ(out.failure, kInvoicedMeanwhile);
  EXPECT_FALSE(HasDocument("FA", 20));
  // One document holds both shipments, as they share unit 1 and the limit is five.
  EXPECT_EQ(Count("KVL02800"), 1);
  EXPECT_EQ(StoredShipment(1).KVL03979, 1u);
  EXPECT_EQ(StoredAgreement(2).KVL02710, 2u);  // counted once
}

TEST_F(WriteTest, TwoRunsFromOneProposedFolioTakeDistinctFolios) {
  Exec("DELETE FROM KVL02100");
  // One shipment per document with general = 1, so both runs draw on the counter that Settings
  // puts at 6.
  Type("FA", 1, 1, 0);
  Settings(6);
  Client(11);
  Shipment({.number = 1});
  Shipment({.number = 2});
  Shipment({.number = 3, .client = 11});
  // Both windows proposed folio 7 (general counter 6 + 1).
  Plan first, second;
  // The proposal only reads the counter and does not reserve the folio, so the second plan gets 7
  // as well.
  const Values v1 = Planned(first, [](Values& v) { v.FOLIO = NextFolioOf("FA"); });
  const Values v2 = Planned(second, [](Values& v) {
    v.NCLIENTE = 11;
    v.FOLIO = NextFolioOf("FA");
  });
  EXPECT_EQ(v1.FOLIO, 7u);
  EXPECT_EQ(v2.FOLIO, 7u);
  // The declarators are evaluated from left to right, so the first run is complete before the
  // second begins. It takes 7 and 8, and the second moves from 7 to 9.
  const WriteOutcome a = Write(v1, first), b = Write(v2, second);
  ASSERT_TRUE(a.kept && b.kept);
  EXPECT_EQ(a.written, (std::vector<ULONG>{7, 8}));
  EXPECT_EQ(b.written, std::vector<ULONG>{9});
  EXPECT_EQ(GeneralCounter(), 9u);
  EXPECT_EQ(StoredShipment(3).KVL03979, 9u);
  EXPECT_EQ(NextFolioOf("FA"), 10u);
}

TEST_F(WriteTest, ReinvoicedShipmentsCarryTheirNewDocumentAndAreNotReinvoicedAgain) {
  // Already invoiced as FA 3 and credited by note 9, with no reinvoice yet, which is the state
  // that REFACTURA accepts.
  Shipment({.number = 1, .invoiceType = "FA", .invoiceFolio = 3, .creditNote = 9});
  Plan plan;
  const Values v = Planned(plan, [](Values& v) {
    v.REFACTURA = 1;
    v.FOLIO = 10;
  });
  ASSERT_EQ(plan.facturas.Records(), 1u);
  ASSERT_TRUE(Write(v, plan).kept);
  const KVL03960 s = StoredShipment(1);
  // The new folio replaces the old 3, and the reinvoice fields keep the new type and folio too.
  // Those fields hold the shipment back from the second plan below.
  EXPECT_EQ(s.KVL03979, 10u);
  EXPECT_EQ(s.KVL03991, 10u);
  EXPECT_EQ(s.KVL03990.Clip(), "FA");
  Plan again;
  Planned(again, [](Values& v) { v.REFACTURA = 1; });
  EXPECT_EQ(again.facturas.Records(), 0u);
}

TEST_F(WriteTest, AfterAKeptRunTheDialogIsSetForTheNextClient) {
  Settings(0, 0);
  Shipment({.number = 1});
  Plan plan;
  // Fills the toll and unit choices with values other than their blanks, so the checks below can
  // see that the reset clears them.
  Values v = Planned(plan, [](Values& v) {
    v.APEAJE = 1;
    v.CPEAJE = 30;
    v.TXTPEAJE = "PEAJES";
    v.UNIDAD = 1;
    v.TXTUNIDAD = "ECO-1";
  });
  ASSERT_TRUE(Write(v, plan).kept);
  ResetAfterRun(v, plan);
  // Both the planned documents and their shipments are emptied, so the finished plan cannot be
  // written a second time.
  EXPECT_EQ(plan.facturas.Records(), 0u);
  EXPECT_EQ(plan.embarques.Records(), 0u);
  EXPECT_EQ(v.NCLIENTE, 0u);
  EXPECT_EQ(v.CPEAJE, 0u);
  EXPECT_EQ(v.APEAJE, 0);
  EXPECT_EQ(v.UNIDAD, 0u);
  EXPECT_EQ(v.TXTUNIDAD.Clip(), "( 0 = TODOS )");
  EXPECT_TRUE(v.CONVENIO.Blank());
  // The run wrote folio 1 and raised the counter to 1, so the next proposal is 2.
  EXPECT_EQ(v.FOLIO, 2u);  // proposed again from the counter
  EXPECT_EQ(v.FECHA, kDay);
  EXPECT_EQ(v.IVA, 16u);
}

}  // namespace
}  // namespace kvl::test
