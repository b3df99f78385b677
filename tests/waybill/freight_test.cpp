// Pricing of a waybill: fee chains of the route and the paying client's
// tariff, the totals, the CPAC charge, the freight keys and the freight and
// VAT that editing lines gives.
#include "documents/waybill/freight.h"

#include <gtest/gtest.h>

#include <vector>

#include "waybill_fixture.h"
#include "tables/documents.h"

namespace kvl::test::freight_test {
namespace {

using waybill::FreightVariables;
using waybill::KeyOutcome;
using waybill::ModVariables;

// Concepts of the tests: 1 retained, 2 plain, 3 the CPAC concept, 4 exempt,
// 5 with a VAT type that does not exist.
class Pricing : public WaybillTest {
 protected:
  // The numbers are chosen so that a fee read from the wrong place gives a different result:
  // routes, tariffs and packaging each have their own amounts, and a 0 marks a fee that has to
  // fall through to the next source. The base SetUp runs first.
  void SetUp() override {
    WaybillTest::SetUp();
    // Type 1 is rated at 16 and type 2 at 0, so a concept of type 2 is exempt although its VAT
    // type exists. That differs from concept 5, whose type 9 is never stored.
    AddVatType(1, 16);
    AddVatType(2, 0);
    AddConcept(1, "Maniobras", 1, 1);
    AddConcept(2, "Seguro", 1);
    AddConcept(3, "CPAC", 1);
    AddConcept(4, "Exento", 2);
    AddConcept(5, "Sin tipo", 9);
    AddCity(1, "Monterrey");
    AddCity(2, "Saltillo");
    // Route 1: ton 100, trip 5000, FULL 8000; 2: no FULL fee; 3 and 4 are
    // lines' own routes, 4 without fees; 5 a round trip.
    AddRoute(1, "Monterrey - Saltillo", 85, "100", "5000", "8000", 0, 1, 2);
    AddRoute(2, "Monterrey - Reynosa", 220, "100", "5000", "0");
    AddRoute(3, "Saltillo - Torreon", 260, "80", "4000");
    AddRoute(4, "Sin cuotas", 10, "0", "0");
    AddRoute(5, "Monterrey - Monclova redondo", 350, "90", "6000", "0", 1, 1, 2);
    // Client 10 has single fees on route 1, client 11 FULL fees, 12 zeros.
    AddTariff(10, 1, "120", "6000", "0", "0");
    AddTariff(11, 1, "0", "0", "150", "9000");
    AddTariff(12, 1, "0", "0", "0", "0");
    // Packaging 1 has two fees, 5 of its own and 7.50 on route 1, so a result shows which was
    // used. Packaging 2 has just its own, and packaging 3 has a fee of 0.
    AddPackaging(1, "Tarima", "5");
    AddPackaging(2, "Caja", "3");
    AddPackaging(3, "Bulto", "0");
    AddRoutePackaging(1, 1, "7.50");
    // Shipper, consignee and client are three different tariff holders; the word in COBRAR picks
    // whose fees apply, and leaving it empty means no tariff at all.
    mod.NORIGEN = 10;
    mod.NDESTINO = 11;
    mod.NCLIENTE = 12;
    // The VAT percentage of the document, which the tests use to rate freight and charges.
    doc.KVL02832 = 16;
  }
  // A goods line with its contents and freight. The contents matter to the totals, where a text
  // starting with PEAJE keeps the line out.
  static KVL02910 Goods(const char* contents, const char* freight) {
    KVL02910 g{};
    g.KVL02914 = contents;
    g.KVL02920 = Decimal<11, 2>(freight);
    return g;
  }
  // A charge row with its concept, amount and the VAT already on it; whether that VAT is 0 decides
  // later if the row is rated again.
  static KVL02820 Charge(ULONG salesConcept, const char* amount, const char* vat) {
    KVL02820 c{};
    c.KVL02823 = salesConcept;
    c.KVL02824 = Decimal<11, 2>(amount);
    c.KVL02825 = Decimal<11, 2>(vat);
    return c;
  }
  // The state the pricing functions read and write. The tests with tables of cases reset loc for
  // each case but keep mod and doc, so a case has to set every field of those two that it depends
  // on.
  ModVariables mod;
  FreightVariables loc;
  KVL02800 doc{};
};

// The candidates are tried from left to right and the last one is answered whatever it is, so a
// chain without fees gives 0 and a single candidate gives itself.
TEST_F(Pricing, TheFirstNonZeroIsTheLastWhenAllOthersAreZero) {
  EXPECT_EQ(waybill::FirstNonZero({0, 7, 9}), Number(7));
  EXPECT_EQ(waybill::FirstNonZero({0, 0, 9}), Number(9));
  EXPECT_EQ(waybill::FirstNonZero({0, 0, 0}), Number(0));
  EXPECT_EQ(waybill::FirstNonZero({5}), Number(5));
}

// A route, the FULL switch, the payer and a typed fee per ton, with the trip and ton fees expected
// after the lookup.
struct ChainCase {
  const char* what;
  ULONG route;
  BYTE full;
  const char* payer;
  const char* typedTonFee;
  const char* trip;
  const char* ton;
};

TEST_F(Pricing, TheRouteFindsTheFeesInForceThroughTheTariffChains) {
  // For FULL the trip fee is looked for in the payer's FULL fee, the payer's single fee, the
  // route's FULL fee and the route's first fee, in that order; without FULL the two FULL steps are
  // skipped. Client 10 on route 1 with FULL therefore gets 6000 and not the route's 8000. The ton
  // fee goes from the payer's tariff to a typed fee and then to the route's: a typed 200 stays
  // without a payer but gives way to the 120 of client 10.
  const ChainCase cases[] = {
      {"no payer: the route's fees", 1, 0, "", "0", "5000.00", "100.00"},
      {"FULL: the route's second fee", 1, 1, "", "0", "8000.00", "100.00"},
      {"FULL without a second fee: the first", 2, 1, "", "0", "5000.00", "100.00"},
      {"the shipper's single fees", 1, 0, "Remitente  ", "0", "6000.00", "120.00"},
      {"FULL tariff of 0 falls to the single one", 1, 1, "Remitente", "0", "6000.00", "120.00"},
      {"the consignee's FULL fees", 1, 1, "Destinatario", "0", "9000.00", "150.00"},
      {"single fees of 0 fall to the route", 1, 0, "Destinatario", "0", "5000.00", "100.00"},
      {"a tariff of zeros falls to the route's FULL fee", 1, 1, "Cliente", "0", "8000.00", "100.00"},
      {"a typed fee per ton is kept", 1, 0, "", "200", "5000.00", "200.00"},
      {"the client's fee overrides a typed one", 1, 0, "Remitente", "200", "6000.00", "120.00"},
      {"a payer without tariff on the route", 2, 0, "Remitente", "0", "5000.00", "100.00"},
  };
  for (const ChainCase& c : cases) {
    // The lookup leaves its fees in loc, and a ton fee left by the previous case would pass for a
    // typed one in the next.
    loc = {};
    loc.RUTA = c.route;
    loc.COBRAR = c.payer;
    loc.CUOTA = Decimal<11, 2>(c.typedTonFee);
    doc.KVL02829 = c.full;
    waybill::BuscaRuta(mod, loc, doc);
    EXPECT_EQ(Text(loc.FLETE), c.trip) << c.what;
    EXPECT_EQ(Text(loc.CUOTA), c.ton) << c.what;
  }
}

TEST_F(Pricing, TheRouteGivesCitiesAndKilometresDoubledForARoundTrip) {
  loc.RUTA = 5;
  waybill::BuscaRuta(mod, loc, doc);
  // Route 5 is 350 km long and flagged as a round trip, so it counts as 2 x 350.
  EXPECT_EQ(loc.RKMS, 700u);
  EXPECT_EQ(mod.ORIGEN, 1u);
  EXPECT_EQ(mod.DESTINO, 2u);
  EXPECT_EQ(std::string(mod.TXTORIGEN.Clip()), "Monterrey");
  EXPECT_EQ(std::string(mod.TXTDESTINO.Clip()), "Saltillo");
  // No route, or an unknown one, changes nothing.
  for (ULONG route : {0u, 99u}) {
    // The copy still holds the 6000.00 and the 700 km of route 5, and just the route number
    // changes. Values cleared by a failed lookup would show up as a difference.
    FreightVariables before = loc;
    before.RUTA = route;
    loc = before;
    waybill::BuscaRuta(mod, loc, doc);
    EXPECT_EQ(Text(loc.FLETE), Text(before.FLETE));
    EXPECT_EQ(loc.RKMS, before.RKMS);
  }
}

// The lines, discounts and payer's person type put in, then the amounts expected in the order they
// build the total, and last the VAT expected on each charge row.
struct TotalsCase {
  const char* what;
  std::vector<KVL02910> goods;
  std::vector<KVL02820> charges;
  BYTE percentages;
  const char* d1;
  const char* d2;
  const char* typedDiscount;
  const char* payerType;
  const char* freight;
  const char* discount;
  const char* vat;
  const char* retention;
  const char* others;
  const char* total;
  std::vector<const char*> chargeVat;
};

TEST_F(Pricing, TheTotalsFollowTheFreightDiscountsVatAndRetention) {
  // VAT is 16 % of the discounted freight plus that of the charges, and retention is 4 %. With
  // discounts of 10 and 10, 1000 goes to 900 and then 810: discount 190.00, VAT 129.60, total
  // 939.60. On 150.50 the exact discount is 28.595, stored as 28.60. For the natural person with
  // charges of 100 and 50, VAT is 160 + 16 + 8 = 184 and only the flagged 100 is retained, giving
  // 4; a legal entity has the freight retained too, so 1100 gives 44.
  const TotalsCase cases[] = {
      {"tolls in any case are left out", {Goods("Cemento", "1000"), Goods("PEAJE caseta", "200"), Goods("peaje", "50")},
       {}, 1, "0", "0", "0", "Persona Moral", "1000.00", "0.00", "160.00", "40.00", "0.00", "1120.00", {}},
      {"discounts cascade: 10 and 10 are 19 %", {Goods("Cemento", "600"), Goods("Varilla", "400")}, {}, 1, "10", "10",
       "0", "Persona Física", "1000.00", "190.00", "129.60", "0.00", "0.00", "939.60", {}},
      {"the cascade is exact to the cent", {Goods("Cemento", "150.50")}, {}, 1, "10", "10", "0", "", "150.50", "28.60",
       "19.50", "0.00", "0.00", "141.40", {}},
      {"a natural person: only flagged charges retained",
       {Goods("Cemento", "1000")}, {Charge(1, "100", "16"), Charge(2, "50", "5")}, 1, "0", "0", "0", "Persona Física",
       "1000.00", "0.00", "184.00", "4.00", "150.00", "1330.00", {"16.00", "8.00"}},
      {"a legal entity: freight and flagged charges retained",
       {Goods("Cemento", "1000")}, {Charge(1, "100", "16")}, 1, "0", "0", "0", "Persona Moral", "1000.00", "0.00",
       "176.00", "44.00", "100.00", "1232.00", {"16.00"}},
      {"a charge with VAT 0 stays exempt", {Goods("Cemento", "1000")}, {Charge(2, "200", "0")}, 1, "0", "0", "0", "",
       "1000.00", "0.00", "160.00", "0.00", "200.00", "1360.00", {"0.00"}},
      {"no counted line: charges alone", {Goods("PEAJE", "500")}, {Charge(1, "100", "16")}, 1, "10", "0", "0",
       "Persona Moral", "0.00", "0.00", "16.00", "4.00", "100.00", "112.00", {"16.00"}},
      {"a typed discount amount stays", {Goods("Cemento", "1000")}, {}, 0, "10", "10", "100", "", "1000.00",
       "100.00", "144.00", "0.00", "0.00", "1044.00", {}},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // At 1 the discount amount is worked out from the two percentages. At 0 the typed amount
    // stands and they are ignored: 100 off 1000 leaves VAT of 16 % on 900, which is 144.
    mod.TDESCTO = c.percentages;
    mod.RPERSONA = c.payerType;
    mod.DPERSONA = "Persona Moral";  // not the payer
    loc = {};
    loc.COBRAR = "Remitente";
    loc.RETENCION = 4;
    doc.KVL02813 = Decimal<5, 2>(c.d1);
    doc.KVL02814 = Decimal<5, 2>(c.d2);
    doc.KVL02815 = 0;
    doc.KVL02822 = Decimal<11, 2>(c.typedDiscount);
    // This field and KVL02827 start at 5 because Importe is expected to set both to 0; starting
    // from 0 they would prove nothing.
    doc.KVL02823 = 5;
    doc.KVL02827 = 5;
    doc.KVL02812 = Decimal<11, 6>("17.250000");
    // Importe writes the new VAT into the rows, so it works on a copy and the table of cases stays
    // constant.
    std::vector<KVL02820> charges = c.charges;
    waybill::Importe(mod, loc, doc, c.goods, charges);
    EXPECT_EQ(Text(doc.KVL02821), c.freight);
    EXPECT_EQ(Text(doc.KVL02822), c.discount);
    EXPECT_EQ(Text(doc.KVL02824), c.vat);
    EXPECT_EQ(Text(loc.IRETENCION), c.retention);
    EXPECT_EQ(Text(loc.TCONCEPTO), c.others);
    EXPECT_EQ(Text(doc.KVL02825), c.total);
    // Rebuilds the total from the rounded amounts, so the stored figures have to add up exactly,
    // with no cent lost between them.
    EXPECT_EQ(Number(doc.KVL02825), Number(doc.KVL02821) - Number(doc.KVL02822) + Number(loc.TCONCEPTO) +
                                        Number(doc.KVL02824) - Number(loc.IRETENCION));
    ASSERT_EQ(charges.size(), c.chargeVat.size());
    for (std::size_t i = 0; i < charges.size(); ++i) EXPECT_EQ(Text(charges[i].KVL02825), c.chargeVat[i]);
    EXPECT_EQ(Text(doc.KVL02823), "0.00");
    EXPECT_EQ(Text(doc.KVL02827), "0.00");
    EXPECT_EQ(Text(loc.COTIZA, 6), "17.250000");
  }
}

TEST_F(Pricing, ImporteNamesTheChargesWhoseVatItReRated) {
  std::vector<KVL02820> charges = {Charge(1, "100", "16"), Charge(2, "50", "5"), Charge(4, "10", "0")};
  // Row 0 already has the right 16 and row 2 keeps its 0, so just row 1 changes, from 5 to 8. The
  // expected value is a list holding the index 1, not a length.
  const std::vector<std::size_t> changed = waybill::Importe(mod, loc, doc, {}, charges);
  EXPECT_EQ(changed, std::vector<std::size_t>{1});
}

// The settings, scripted answers and rows put in; then whether the totals were recomputed, how
// many questions were asked, and the amount and VAT expected on the row.
struct CpacCase {
  const char* what;
  BYTE applies;
  const char* factor;
  ULONG salesConcept;
  std::vector<bool> answers;
  std::vector<KVL02820> before;
  bool recomputed;
  std::size_t questions;
  std::vector<const char*> amounts, vats;
};

TEST_F(Pricing, TheCpacChargeGoesOnAnExistingLineOfItsConcept) {
  // The charge is the factor times the kilometres, 1.50 x 700 = 1050, with VAT of 168. On a row
  // that already has 500, accumulating gives 1550 with VAT of 248 and replacing gives 1050. An
  // exempt concept or a missing VAT type sets the VAT to 0, which the totals then leave alone. The
  // unknown concept 77 keeps its 10, and because that isn't 0 the totals rate it again to 168.
  const CpacCase cases[] = {
      {"the client does not apply CPAC", 0, "1.50", 3, {}, {Charge(3, "0", "0")}, false, 0, {"0.00"}, {"0.00"}},
      {"no factor for the unit", 1, "0", 3, {}, {Charge(3, "0", "0")}, false, 0, {"0.00"}, {"0.00"}},
      {"no line of the concept: nothing added", 1, "1.50", 3, {}, {Charge(1, "100", "16")}, true, 1, {"100.00"},
       {"16.00"}},
      {"an empty line takes the charge", 1, "1.50", 3, {}, {Charge(3, "0", "0")}, true, 1, {"1050.00"}, {"168.00"}},
      {"added to an amount there", 1, "1.50", 3, {true, true}, {Charge(3, "500", "80")}, true, 2, {"1550.00"},
       {"248.00"}},
      {"replacing an amount there", 1, "1.50", 3, {true, false}, {Charge(3, "500", "80")}, true, 2, {"1050.00"},
       {"168.00"}},
      {"declined: the line stays", 1, "1.50", 3, {false}, {Charge(3, "500", "80")}, true, 1, {"500.00"}, {"80.00"}},
      {"an exempt concept", 1, "1.50", 4, {}, {Charge(4, "0", "0")}, true, 1, {"1050.00"}, {"0.00"}},
      {"a concept whose VAT type is missing", 1, "1.50", 5, {}, {Charge(5, "0", "7")}, true, 1, {"1050.00"}, {"0.00"}},
      {"an unknown concept keeps its VAT, re-rated later", 1, "1.50", 77, {}, {Charge(77, "0", "10")}, true, 1,
       {"1050.00"}, {"168.00"}},
  };
  for (const CpacCase& c : cases) {
    SCOPED_TRACE(c.what);
    loc = {};
    loc.ACPAC = c.applies;
    loc.CCPAC = c.salesConcept;
    loc.TXTCPAC = "CPAC";
    loc.FCPAC = Decimal<11, 2>(c.factor);
    loc.RKMS = 700;
    ScriptedDialogue script;
    script.answers.assign(c.answers.begin(), c.answers.end());
    std::vector<KVL02820> charges = c.before;
    // False means that the client or the factor ruled the charge out before any question. A
    // declined question or a missing row still answers true, because the totals are recomputed
    // anyway.
    EXPECT_EQ(waybill::CalculaCPAC(mod, loc, doc, {}, charges, script.Get()), c.recomputed);
    EXPECT_EQ(script.asked.size(), c.questions);
    for (std::size_t i = 0; i < charges.size(); ++i) {
      EXPECT_EQ(Text(charges[i].KVL02824), c.amounts[i]);
      EXPECT_EQ(Text(charges[i].KVL02825), c.vats[i]);
    }
    // loc was reset for this case, so a charge total in it has to come from the recomputation.
    // Every case has a single row, which makes that total equal to the row's amount.
    if (c.recomputed) {
      EXPECT_EQ(Text(loc.TCONCEPTO), c.amounts[0]) << "the totals were recomputed";
    }
  }
}

TEST_F(Pricing, TheCpacQuestionsNameTheConceptAndTheAmount) {
  loc.ACPAC = 1;
  loc.CCPAC = 3;
  // The trailing blanks have to disappear in the questions, where the name is followed by a single
  // space.
  loc.TXTCPAC = "Cargo CPAC   ";
  loc.FCPAC = Decimal<11, 2>("1.50");
  loc.RKMS = 700;
  // No answers are scripted, so the defaults apply: the first question accepts the charge and the
  // second doesn't accumulate. The row ends at 1050 and not at 1070.
  ScriptedDialogue script;
  std::vector<KVL02820> charges = {Charge(3, "20", "0")};
  waybill::CalculaCPAC(mod, loc, doc, {}, charges, script.Get());
  ASSERT_EQ(script.asked.size(), 2u);
  EXPECT_EQ(script.asked[0], "¿ Desea aplicar cargo Cargo CPAC por  $1,050.00 ?");
  EXPECT_EQ(script.asked[1], "El concepto de Cargo CPAC ya esta registrado ¿ Desea Acumular ?");
  EXPECT_EQ(Text(charges[0].KVL02824), "1050.00") << "the second question's default is No";
}

TEST_F(Pricing, ACpacAmountPastNinetyNineThousandIsOfferedWhole) {
  loc.ACPAC = 1;
  loc.CCPAC = 3;
  loc.TXTCPAC = "CPAC";
  // 999.99 x 700 = 699993.00, which needs six digits before the point. The text is compared with
  // its padding, so a cut amount or a changed width would fail.
  loc.FCPAC = Decimal<11, 2>("999.99");
  loc.RKMS = 700;
  ScriptedDialogue script;
  std::vector<KVL02820> charges = {Charge(3, "0", "0")};
  ASSERT_TRUE(waybill::CalculaCPAC(mod, loc, doc, {}, charges, script.Get()));
  ASSERT_EQ(script.asked.size(), 1u);
  EXPECT_EQ(script.asked[0], "¿ Desea aplicar cargo CPAC por    $699,993.00 ?");
  EXPECT_EQ(Text(charges[0].KVL02824), "699993.00");
}

// The key pressed, the line and the document's settings, then the freight, the two flags of the
// outcome, the number of questions, the first notice and the ton fee left in loc.
struct KeyCase {
  const char* what;
  int key;  // 9, 10 or 11
  const char* contents;
  const char* quantity;
  ULONG packaging;
  const char* weight;
  ULONG ownRoute;
  ULONG route;
  BYTE full;
  const char* payer;
  const char* typedTonFee;
  std::vector<bool> answers;
  const char* freight;
  bool store, showFee;
  std::size_t questions;
  const char* notice;
  const char* tonFeeAfter;
};

TEST_F(Pricing, TheFreightKeysPriceALine) {
  // F9 takes the whole trip fee, F10 the weight over 1000 times the ton fee (20000 at 80 gives
  // 1600) and F11 the quantity times the packaging fee (4 at 7.50 gives 30). For F9 and F10 a
  // route on the line itself wins over the document's route, its tariff is not consulted, and when
  // it has no fee there is no fall back to the document's. F10 by the document's route reads the
  // fee again, so a typed 999 becomes 100.
  const KeyCase cases[] = {
      {"F9 on blank contents does nothing", 9, "", "1", 0, "0", 0, 1, 0, "", "0", {}, "11.00", false, false, 0, "",
       "0.00"},
      {"F9 declined", 9, "Cemento", "1", 0, "0", 0, 1, 0, "", "0", {false}, "11.00", false, false, 1, "", "0.00"},
      {"F9 by the line's own route, no tariff", 9, "Cemento", "1", 0, "0", 3, 1, 0, "Remitente", "0", {}, "4000.00",
       true, false, 1, "", "0.00"},
      {"F9 own route without fee", 9, "Cemento", "1", 0, "0", 4, 1, 0, "", "0", {}, "11.00", true, false, 1,
       "No hay cuota para calcular el flete ... ", "0.00"},
      {"F9 by the document's route and tariff", 9, "Cemento", "1", 0, "0", 0, 1, 0, "Remitente", "0", {}, "6000.00",
       true, false, 1, "", "0.00"},
      {"F9 FULL by the document's route", 9, "Cemento", "1", 0, "0", 0, 1, 1, "", "0", {}, "8000.00", true, false, 1,
       "", "0.00"},
      {"F9 without route or fee", 9, "Cemento", "1", 0, "0", 0, 0, 0, "", "0", {}, "11.00", true, false, 1,
       "No hay cuota para calcular el flete ... ", "0.00"},
      {"F10 without weight", 10, "Cemento", "1", 0, "0", 0, 1, 0, "", "0", {}, "11.00", false, false, 0,
       "No hay peso para calcular el flete por tonelada ... ", "0.00"},
      {"F10 by the line's own route", 10, "Cemento", "1", 0, "20000", 3, 1, 0, "Remitente", "0", {}, "1600.00", true,
       true, 1, "", "0.00"},
      {"F10 own route without fee", 10, "Cemento", "1", 0, "20000", 4, 1, 0, "", "0", {}, "11.00", true, true, 1,
       "No hay cuota para calcular el flete por tonelada ... ", "0.00"},
      {"F10 replaces a typed fee by the route's", 10, "Cemento", "1", 0, "15000", 0, 1, 0, "", "999", {}, "1500.00",
       true, true, 1, "", "100.00"},
      {"F10 by the client's tariff", 10, "Cemento", "1", 0, "15000", 0, 1, 0, "Remitente", "0", {}, "1800.00", true,
       true, 1, "", "120.00"},
      {"F11 without quantity", 11, "Cemento", "0", 1, "0", 0, 1, 0, "", "0", {}, "11.00", false, false, 0,
       "No hay datos para calcular el flete por embalaje ... ", "0.00"},
      {"F11 by the route's packaging fee, never the line's route", 11, "Cemento", "4", 1, "0", 3, 1, 0, "", "0", {},
       "30.00", true, true, 1, "", "7.50"},
      {"F11 by the packaging type's fee", 11, "Cemento", "4", 2, "0", 0, 1, 0, "", "0", {}, "12.00", true, true, 1, "",
       "3.00"},
      {"F11 without a fee leaves the line", 11, "Cemento", "4", 3, "0", 0, 1, 0, "", "0", {}, "11.00", false, true, 1,
       "No hay cuota para calcular el flete por embalaje ... ", "0.00"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    loc = {};
    loc.RUTA = c.route;
    loc.COBRAR = c.payer;
    loc.CUOTA = Decimal<11, 2>(c.typedTonFee);
    doc.KVL02829 = c.full;
    // Every line starts with a freight of 11, an amount none of the fees produces, so 11.00 in the
    // table means that the key left the freight alone.
    KVL02910 line = Goods(c.contents, "11");
    line.KVL02915 = Decimal<11, 3>(c.quantity);
    line.KVL02916 = c.packaging;
    line.KVL02917 = Decimal<11, 3>(c.weight);
    line.KVL02921 = c.ownRoute;
    ScriptedDialogue script;
    script.answers.assign(c.answers.begin(), c.answers.end());
    const waybill::Dialogue d = script.Get();
    // FeePerPackage gets neither mod nor doc, so the payer's tariff and the FULL switch can't
    // affect it; it works from the line and loc.
    const KeyOutcome o = c.key == 9    ? waybill::FeePerTrip(line, mod, loc, doc, d)
                         : c.key == 10 ? waybill::FeePerTon(line, mod, loc, doc, d)
                                       : waybill::FeePerPackage(line, loc, d);
    EXPECT_EQ(Text(line.KVL02920), c.freight);
    // A missing fee doesn't always mean that nothing is stored: F9 and F10 give the notice and
    // still answer store, while F11 answers false.
    EXPECT_EQ(o.store, c.store);
    EXPECT_EQ(o.showFee, c.showFee);
    EXPECT_EQ(script.asked.size(), c.questions);
    EXPECT_EQ(script.told.empty() ? "" : script.told[0], std::string(c.notice));
    EXPECT_EQ(Text(loc.CUOTA), c.tonFeeAfter);
  }
}

TEST_F(Pricing, EditingALineGivesItsEstimatedWeightAndFreight) {
  loc.CUOTA = Decimal<11, 2>("150");
  KVL02910 line{};
  line.KVL02915 = 4;
  line.KVL02917 = 1000;
  // The estimated weight is the weight per piece, 1000 / 4 = 250, and the freight is 1000 / 1000 x
  // 150.
  waybill::AfterWeightEdit(line, loc);
  EXPECT_EQ(Text(line.KVL02919, 3), "250.000");
  EXPECT_EQ(Text(line.KVL02920), "150.00");
  // A freight already there and an estimated weight already there stay.
  line.KVL02917 = 2000;
  // Worked out again, 2000 would give 500 and 300; the values already on the line win, so an edit
  // never overwrites them.
  waybill::AfterWeightEdit(line, loc);
  EXPECT_EQ(Text(line.KVL02919, 3), "250.000");
  EXPECT_EQ(Text(line.KVL02920), "150.00");
  // No quantity: no estimated weight.
  KVL02910 loose{};
  // With a quantity of 0 the division is skipped and the estimate stays 0, but the freight doesn't
  // need the quantity: 500 / 1000 x 150 = 75.
  loose.KVL02917 = 500;
  waybill::AfterWeightEdit(loose, loc);
  EXPECT_EQ(Text(loose.KVL02919, 3), "0.000");
  EXPECT_EQ(Text(loose.KVL02920), "75.00");

  KVL02910 routed{};
  routed.KVL02921 = 3;
  // An empty line takes the name of its route as contents and the trip fee as freight. The next
  // line has both already and keeps them.
  waybill::AfterRouteEdit(routed);
  EXPECT_EQ(std::string(routed.KVL02914.Clip()), "Saltillo - Torreon");
  EXPECT_EQ(Text(routed.KVL02920), "4000.00");
  KVL02910 kept = Goods("Cemento", "10");
  kept.KVL02921 = 3;
  waybill::AfterRouteEdit(kept);
  EXPECT_EQ(std::string(kept.KVL02914.Clip()), "Cemento");
  EXPECT_EQ(Text(kept.KVL02920), "10.00");
}

// The charge basis as stored on the trip and the packaging, with the freight and the ton fee
// expected afterwards.
struct LoadedCase {
  const char* basis;
  ULONG packaging;
  const char* freight;
  const char* tonFeeAfter;
};

TEST_F(Pricing, ALineLoadedFromATripIsPricedByItsChargeBasis) {
  AddRoutePackaging(1, 3, "0");  // a stored fee of 0 is taken as it is
  // The line weighs 20000 and has 4 pieces. Flete gives the trip fee and Tonelada 20 x 150 = 3000,
  // trailing blanks ignored. Embalaje puts the packaging fee in loc.CUOTA and multiplies it by 4;
  // packaging 9 isn't stored, so the 150 already there is used and gives 600. An unknown basis
  // gives 0 and leaves the fee alone.
  const LoadedCase cases[] = {
      {"Flete", 0, "5000.00", "150.00"},      {"Tonelada  ", 0, "3000.00", "150.00"},
      {"Embalaje", 1, "30.00", "7.50"},       {"Embalaje", 2, "12.00", "3.00"},
      {"Embalaje", 3, "0.00", "0.00"},        {"Embalaje", 9, "600.00", "150.00"},
      {"Otro", 1, "0.00", "150.00"},
  };
  for (const LoadedCase& c : cases) {
    // Pricing by packaging overwrites CUOTA, so the fees are set again before each case.
    loc = {};
    loc.RUTA = 1;
    loc.FLETE = 5000;
    loc.CUOTA = 150;
    const Decimal<11, 2> freight = waybill::LoadedLineFreight(c.basis, 20000, 4, c.packaging, loc);
    EXPECT_EQ(Text(freight), c.freight) << c.basis << " " << c.packaging;
    EXPECT_EQ(Text(loc.CUOTA), c.tonFeeAfter) << c.basis << " " << c.packaging;
  }
}

TEST_F(Pricing, AChargesVatWhileItsAmountIsTypedFollowsTheDocumentsPercentage) {
  // Replaces the 16 of the fixture. Concept 1 has a VAT type rated at 16, so 8.00 shows that the
  // type decides whether VAT applies and the document decides how much.
  doc.KVL02832 = 8;
  KVL02820 taxed = Charge(1, "100", "0"), exempt = Charge(4, "100", "5"), unknown = Charge(77, "100", "5"),
           untyped = Charge(5, "100", "5");
  // The loop goes over pointers because the rows themselves have to change. A concept that isn't
  // stored, or whose VAT type is missing, keeps the 5 it had, unlike the CPAC charge, which sets
  // the VAT to 0 when the type is missing.
  for (KVL02820* c : {&taxed, &exempt, &unknown, &untyped}) waybill::ChargeVatWhileEdited(*c, doc);
  EXPECT_EQ(Text(taxed.KVL02825), "8.00");
  EXPECT_EQ(Text(exempt.KVL02825), "0.00");
  EXPECT_EQ(Text(unknown.KVL02825), "5.00");
  EXPECT_EQ(Text(untyped.KVL02825), "5.00");
}

}  // namespace
}  // namespace kvl::test
