// The parties of a waybill without a window: the check and its one box, the
// catalog fill of a new waybill, the party headers of a stored one, the
// paying party's terms and the document's client.
#include "documents/waybill/parties.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "waybill_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"

namespace kvl::test::parties_test {
namespace {

using waybill::FreightVariables;
using waybill::KeyField;
using waybill::ModVariables;
using waybill::Party;
using waybill::PartyOutcome;
using waybill::PartySettings;

// The tests write their dates as offsets from this day number: kToday - 1 is yesterday, and a term
// of 30 days ends on kToday + 30.
constexpr LONG kToday = 82000;  // the sales capture date

std::string S(std::string_view s) { return std::string(text::Clip(s)); }

// gtest builds a new fixture object for each test, so the members below start fresh there. Within
// one test they carry over from one Resolve call to the next, which is why the case loops reset
// what they depend on.
class PartiesResolution : public WaybillTest {
 protected:
  void SetUp() override {
    WaybillTest::SetUp();
    // A table that does not open ends SetUp here, and gtest then skips the test body instead of
    // running it against missing data.
    for (AccessRef t : {Access::KVL00100, Access::KVL00120, Access::KVL00140, Access::KVL00150, Access::KVL00300,
                        Access::KVL01000, Access::KVL01300, Access::KVL01800, Access::KVL02840})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    AddVatType(1, 16);
    AddVatType(2, 11);
    AddCity(1, "Monterrey");
    AddCity(2, "Saltillo");
    AddCity(3, "Reynosa");
    // The three cities cover the three VAT outcomes: city 1 is left without a type, city 2 points
    // to type 2 (11 %), and city 3 to a type with no row. Clients 10, 20 and 30 live in them in
    // that order.
    SetCityVat(2, 2);
    SetCityVat(3, 9);  // a VAT type that does not exist
    AddState(19, "Nuevo León");
    // 10 and 20 the usual parties; 30 with an invoicing name and terms.
    AddClient(10, "Aceros del Norte", 1, [] {
      CTE.KVL00106 = "Av. Juárez";
      CTE.KVL00126 = 120;
      CTE.KVL00127 = "B";
      CTE.KVL00107 = "Hidalgo y Morelos";
      CTE.KVL00108 = "Centro";
      CTE.KVL00128 = "Apodaca";
      CTE.KVL00110 = 19;
      CTE.KVL00112 = 6600;
      CTE.KVL00113 = "ANO900101AB1";
      CTE.KVL00103 = "Persona Moral";
    });
    AddClient(20, "Vidrios Saltillo", 2);
    AddClient(30, "Cementos", 3);
    // Only client 30 gets an invoicing record here. Its name must win over the catalog's
    // "Cementos", and its KVL00157 is what later appears as ACPAC 1.
    Store(Access::KVL00150, [] {
      FCTE.KVL00151 = 30;
      FCTE.KVL00156 = "Cementos del Golfo, Sociedad Anónima de Capital Variable";
      FCTE.KVL00157 = 1;
    });
    settings.newDocument = true;
    settings.captureDate = kToday;
    settings.generalVat = 16;
    settings.numericKeys = true;
    // This pair is the document's key. AddHeader copies it into each header, and the classifier
    // lines are expected to carry it.
    doc.KVL02801 = "CP";
    doc.KVL02802 = 501;
    doc.KVL02805 = kToday;
    doc.KVL02806 = kToday;
    calls.dialogue = dialogue.Get();
    // Stands in for the capture dialog: it notes which party was asked for, then lets the test
    // change the values as a user would. Since edit is looked up at call time, a test can set it
    // after SetUp.
    calls.capture = [this](Party p, ModVariables& m) {
      captured.push_back(p);
      if (edit) edit(m);
    };
  }

  // The extra step runs last, so it can add columns or replace a default set here, as client 10
  // does with KVL00103.
  static void AddClient(ULONG number, const char* name, ULONG city, const std::function<void()>& more = {}) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00102 = name;
      CTE.KVL00109 = city;
      CTE.KVL00103 = "Persona Física";
      if (more) more();
    });
  }
  // Fetches the row by its key before updating, so just the VAT type changes. The city must have
  // been added first. A failed ASSERT leaves only this helper, not the test that called it.
  static void SetCityVat(ULONG city, ULONG vatType) {
    Access::KVL01200->ClearBuffer();
    CCIU.KVL01201 = city;
    ASSERT_EQ(Access::KVL01200->TryFetch(KVL01200::PKID_CIUDAD), Level::Benign);
    CCIU.KVL01205 = vatType;
    ASSERT_EQ(Access::KVL01200->TryUpdate(), Level::Benign);
  }
  static void AddState(ULONG id, const char* name) {
    Store(Access::KVL01300, [&] {
      CEST.KVL01301 = id;
      CEST.KVL01302 = name;
    });
  }
  // Limit and balance come as text so that the decimals are built exactly. Both default to zero,
  // and a limit of zero means that no limit applies.
  static void AddTerms(ULONG client, LONG days, ULONG collaborator, ULONG discount, const char* limit = "0",
                       const char* balance = "0") {
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = client;
      VCTE.KVL00122 = days;
      VCTE.KVL00123 = Decimal<11, 2>(limit);
      VCTE.KVL00124 = Decimal<11, 2>(balance);
      VCTE.KVL00126 = collaborator;
      VCTE.KVL00127 = discount;
    });
  }
  // Type and series are fixed, so client and folio are what tell one movement from another. A due
  // date of 0 stands for none, and a negative balance offsets the positive ones.
  static void AddMovement(ULONG client, ULONG folio, LONG due, const char* balance) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01802 = 1;
      MPCAR.KVL01803 = "CP";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01806 = due;
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
    });
  }
  // Takes the key from doc at the time of the call, so a test that later changes the document
  // number no longer finds these headers.
  void AddHeader(const char* kind, const std::function<void()>& fill) {
    Store(Access::KVL02840, [&] {
      ENCA.KVL02841 = doc.KVL02801;
      ENCA.KVL02842 = doc.KVL02802;
      ENCA.KVL02843 = kind;
      fill();
    });
  }

  // Passes the addresses of the fixture's line vectors, so a routine that replaces the classifier
  // lines changes what the test reads afterwards. Client leaves the switch for the last return,
  // which gives the function a result on every path.
  PartyOutcome Resolve(Party p) {
    const waybill::PartyLines lines{&goods, &charges, &classifiers};
    switch (p) {
      case Party::Shipper: return waybill::BuscaRemitente(mod, loc, doc, settings, lines, calls);
      case Party::Consignee: return waybill::BuscaDestinatario(mod, loc, doc, settings, lines, calls);
      case Party::Client: break;
    }
    return waybill::BuscaCliente(mod, loc, doc, settings, lines, calls);
  }

  ModVariables mod;
  FreightVariables loc;
  KVL02800 doc{};
  PartySettings settings;
  ScriptedDialogue dialogue;
  waybill::PartyCalls calls;
  std::vector<Party> captured;
  std::function<void(ModVariables&)> edit;
  std::vector<KVL02910> goods;
  std::vector<KVL02820> charges;
  std::vector<KVL02810> classifiers;
};

// A new waybill's party takes its catalog data only while its name is blank;
// its capture dialog opens either way.
TEST_F(PartiesResolution, NewPartyFillsFromTheCatalogOnlyWhileItsNameIsBlank) {
  // The first members are the input; the strings, city and routeCityAfter are what the party must
  // hold after the call.
  struct Case {
    const char* what;
    Party party;
    ULONG key;
    const char* typedName;  // "" blank
    ULONG routeCity;        // before the call
    std::string name, street, addressLine, postalLine, place;
    ULONG city, routeCityAfter;
  };
  // Client 10 has number 120 and letter B, giving "120-B", and postal code 6600, padded to
  // "06600". An empty route city (0) takes the client's own city, while one already set to 2 stays
  // 2. Client 30 has neither street nor postal code, so its lines are almost blank. With a typed
  // name not even the city is filled and it stays 0.
  const Case cases[] = {
      {"shipper from the catalog", Party::Shipper, 10, "", 0, "Aceros del Norte", "Av. Juárez",
       "Av. Juárez    120-B", "06600 - Monterrey Nuevo León", "MISMO", 1, 1},
      {"the route city set is kept", Party::Shipper, 10, "", 2, "Aceros del Norte", "Av. Juárez",
       "Av. Juárez    120-B", "06600 - Monterrey Nuevo León", "MISMO", 1, 2},
      {"invoicing name over the catalog's", Party::Consignee, 30, "", 0,
       "Cementos del Golfo, Sociedad Anónima de Capital Variable", "", " ", "00000 - Reynosa ", "MISMO", 3, 3},
      {"a name typed keeps everything", Party::Consignee, 10, "Typed SA", 0, "Typed SA", "Old street", "", "", "Patio 4",
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mod = ModVariables();
    captured.clear();
    // The members of f point into mod: writing through them prepares the input, and reading them
    // after the call shows what the routine left there.
    waybill::PartyFields f = waybill::FieldsOf(mod, c.party);
    *f.number = c.key;
    *f.name = c.typedName;
    *f.routeCity = c.routeCity;
    // Tests the first character, so this runs only for the case with a typed name. The old street
    // and place are there to reveal any catalog value written over them.
    if (*c.typedName) {
      *f.street = "Old street";
      *f.place = "Patio 4";
    }
    const PartyOutcome out = Resolve(c.party);
    EXPECT_FALSE(out.rejected);
    EXPECT_EQ(S(f.name->View()), c.name);
    EXPECT_EQ(S(f.street->View()), c.street);
    // The expected line is clipped as well, because client 30's is a lone blank and the actual one
    // is compared without its padding.
    EXPECT_EQ(S(f.addressLine->View()), S(c.addressLine));
    EXPECT_EQ(S(f.postalLine->View()), S(c.postalLine));
    EXPECT_EQ(S(f.place->View()), c.place);
    EXPECT_EQ(*f.city, c.city);
    EXPECT_EQ(*f.routeCity, c.routeCityAfter);
    EXPECT_EQ(*f.phone, 0);
    // Comparing the whole list checks both the party and the number of calls, including the case
    // where nothing was filled.
    EXPECT_EQ(captured, std::vector<Party>{c.party}) << "the capture dialog opens once";
  }
  // The whole address of the first case.
  mod = ModVariables();
  // Starts from an empty party again, since the last case above had a typed name and took nothing
  // from the catalog.
  mod.NORIGEN = 10;
  Resolve(Party::Shipper);
  EXPECT_EQ(S(mod.DIRECCION2.View()), "Hidalgo y Morelos");
  EXPECT_EQ(S(mod.DIRECCION3.View()), "Centro");
  EXPECT_EQ(S(mod.LOCALIDAD.View()), "Apodaca");
  EXPECT_EQ(mod.CLAVEEDO, 19u);
  EXPECT_EQ(S(mod.ESTADO.View()), "Nuevo León");
  EXPECT_EQ(S(mod.CIUDAD.View()), "Monterrey");
  EXPECT_EQ(S(mod.TXTORIGEN.View()), "Monterrey");
  EXPECT_EQ(mod.CP, 6600u);
  EXPECT_EQ(S(mod.RFC.View()), "ANO900101AB1");
  EXPECT_EQ(S(mod.RPERSONA.View()), "Persona Moral");
}

// The checks of a party: one box, its notices in a fixed order, and a new
// waybill's party dropped with the focus on the key the installation uses.
TEST_F(PartiesResolution, RejectedPartyShowsOneBoxInFixedOrderAndLosesKeyAndName) {
  settings.restrictions.deregistered = settings.restrictions.overdue = settings.restrictions.creditLimit = true;
  settings.restrictions.cancelledSalesClient = 40;
  // 40 everything at once: deregistered, for cancelled sales, over its limit,
  // overdue; 41 overdue only (one due yesterday); 42 balances that cancel
  // out and one due today; 43 a limit of 0; 44 deregistered today.
  AddClient(40, "Todo", 1, [] { CTE.KVL00120 = kToday - 1; });
  // The balance equals the limit, 1000 against 1000, and the first case still expects the credit
  // notice: the balance in the terms need not be above the limit.
  AddTerms(40, 30, 0, 0, "1000", "1000");
  AddMovement(40, 1, kToday - 5, "10");
  AddClient(41, "Vencido", 1);
  AddMovement(41, 2, kToday - 1, "250");
  AddClient(42, "Al corriente", 1);
  // The two overdue movements add up to 500 - 500 = 0. The 900 due today and the 900 without a due
  // date must stay out of that sum; counting either would leave 900 overdue and bring up the box.
  AddMovement(42, 3, kToday - 9, "500");
  AddMovement(42, 4, kToday - 8, "-500");
  AddMovement(42, 5, kToday, "900");
  AddMovement(42, 6, 0, "900");
  AddClient(43, "Sin limite", 1);
  AddTerms(43, 30, 0, 0, "0", "99999");
  AddClient(44, "Baja hoy", 1, [] { CTE.KVL00120 = kToday; });

  using namespace party;
  // One box holds all the notices, joined by "|" in this order. A check that fails alone shows its
  // text without a separator.
  const std::string all =
      "Cliente con fecha de baja anterior a la fecha de operación ...|"
      "Cliente definido para ventas canceladas ...|"
      "Cliente con linea de crédito excedida ...|"
      "Cliente con saldos vencidos ...";
  struct Case {
    const char* what;
    ULONG key;
    const char* cobrar;
    bool numericKeys;
    std::string box;  // "" accepted
  };
  // The second row is the first with another payer: client 40 is still resolved as shipper, but
  // "Destinatario" pays, so the credit and overdue notices drop out and the other two remain. The
  // third row also switches off numeric keys, which moves the expected focus to the alpha key.
  const Case cases[] = {
      {"every check fails", 40, "Remitente", true, all},
      {"a party that does not pay: no balance or limit", 40, "Destinatario", true,
       "Cliente con fecha de baja anterior a la fecha de operación ...|Cliente definido para ventas canceladas ..."},
      {"overdue only", 41, "Remitente", false, "Cliente con saldos vencidos ..."},
      {"sum 0; due today is not overdue yet; no due date", 42, "Remitente", true, ""},
      {"a limit of 0 is no limit", 43, "Remitente", true, ""},
      {"deregistered on the capture date passes", 44, "Remitente", true, ""},
      {"not in the catalog", 99, "Remitente", true, "Cliente no registrado ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mod = ModVariables();
    captured.clear();
    // Cleared for each case, so that the size check below counts the boxes of this case alone.
    dialogue.told.clear();
    settings.numericKeys = c.numericKeys;
    loc.COBRAR = c.cobrar;
    // A number no client here has. In the first row the refused shipper is the payer, so a routine
    // that set the document's client before its checks would replace it.
    doc.KVL02803 = 777;
    mod.NORIGEN = c.key;
    mod.AORIGEN = "";
    mod.RAZON = "";
    const PartyOutcome out = Resolve(Party::Shipper);
    if (c.box.empty()) {
      // The streamed text is evaluated only when the expectation fails, that is, when there is at
      // least one box, so front() is never called on an empty list.
      EXPECT_TRUE(dialogue.told.empty()) << dialogue.told.front();
      EXPECT_FALSE(out.rejected);
      continue;
    }
    // Must be an ASSERT: the next line reads the first entry, which has to exist.
    ASSERT_EQ(dialogue.told.size(), 1u);
    EXPECT_EQ(dialogue.told[0], c.box);
    EXPECT_TRUE(out.rejected);
    EXPECT_EQ(out.focus, c.numericKeys ? KeyField::Number : KeyField::Alpha);
    EXPECT_EQ(mod.NORIGEN, 0u);
    EXPECT_EQ(S(mod.RAZON.View()), "");
    EXPECT_TRUE(captured.empty()) << "no dialog after a rejection";
    EXPECT_EQ(doc.KVL02803, 777u) << "the document's client stays";
  }
}

// A stored waybill's parties come back from their headers as captured,
// whatever the catalog says now; a party that left the catalog is warned
// about and kept; a missing header changes nothing.
TEST_F(PartiesResolution, StoredWaybillReloadsItsHeadersAndKeepsAPartyThatLeftTheCatalog) {
  settings.newDocument = false;
  // The check is switched on and client 10 is deregistered below, so a new waybill would refuse
  // this shipper. The stored one must load without a notice.
  settings.restrictions.deregistered = true;
  // The catalog changed since: 10 deregistered and renamed.
  Access::KVL00100->ClearBuffer();
  CTE.KVL00101 = 10;
  ASSERT_EQ(Access::KVL00100->TryFetch(KVL00100::PKCLAVE), Level::Benign);
  CTE.KVL00102 = "Nombre Nuevo";
  CTE.KVL00120 = kToday - 100;
  ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
  // The returned lambda copies its arguments because it runs later, inside AddHeader, when this
  // call's parameters no longer exist.
  const auto header = [](const char* name, ULONG city, ULONG routeCity, const char* place, LONG phone) {
    return [=] {
      ENCA.KVL02844 = name;
      ENCA.KVL02845 = "Calle Guardada";
      ENCA.KVL02853 = "Entre";
      ENCA.KVL02846 = "Colonia";
      ENCA.KVL02855 = 7;
      ENCA.KVL02856 = "";
      ENCA.KVL02854 = "Localidad";
      ENCA.KVL02847 = city;
      ENCA.KVL02848 = 19;
      ENCA.KVL02849 = 64000;
      ENCA.KVL02850 = phone;
      // Sixteen characters, one more than the party keeps: it comes back as "RFC1234567890XY", cut
      // to fifteen.
      ENCA.KVL02851 = "RFC1234567890XYZ";
      ENCA.KVL02860 = "Persona Moral";
      ENCA.KVL02858 = routeCity;
      ENCA.KVL02859 = place;
    };
  };
  // The city and route city go in as numbers only. Their names must be looked up on loading: 2 and
  // 3 come back as "Saltillo" and "Reynosa".
  AddHeader("Origen", header("Aceros Guardado", 2, 3, "Bodega 2", 83451234));
  AddHeader("Destino", header("Destino Guardado", 1, 2, "MISMO", 0));
  AddHeader("Cliente", header("Cliente Guardado", 3, 0, "", 5551212));
  loc.COBRAR = "Cliente";

  struct Case {
    Party party;
    ULONG key;  // 99: removed from the catalog
    std::string name, cityName, routeCityName, place;
    LONG phone;
  };
  const Case cases[] = {
      {Party::Shipper, 10, "Aceros Guardado", "Saltillo", "Reynosa", "Bodega 2", 83451234},
      {Party::Consignee, 99, "Destino Guardado", "Monterrey", "Saltillo", "MISMO", 0},
      {Party::Client, 20, "Cliente Guardado", "Reynosa", "", "", 5551212},
  };
  // mod is not reset between these cases. Each party has its own fields, and the client's key from
  // the last case is what the document's client is checked against after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(waybill::HeaderKind(c.party));
    dialogue.told.clear();
    waybill::PartyFields f = waybill::FieldsOf(mod, c.party);
    *f.number = c.key;
    const PartyOutcome out = Resolve(c.party);
    EXPECT_FALSE(out.rejected);
    EXPECT_FALSE(out.termsApplied) << "a stored waybill applies no terms";
    // A warning is not a rejection: client 99 brings up the box, yet its key and its header data
    // stay.
    EXPECT_EQ(out.warned, c.key == 99);
    EXPECT_EQ(dialogue.told, c.key == 99 ? std::vector<std::string>{"Cliente no registrado ..."}
                                         : std::vector<std::string>{});
    EXPECT_EQ(*f.number, c.key) << "the stored key stays";
    EXPECT_EQ(S(f.name->View()), c.name);
    EXPECT_EQ(S(f.street->View()), "Calle Guardada");
    EXPECT_EQ(S(f.between->View()), "Entre");
    EXPECT_EQ(S(f.colony->View()), "Colonia");
    EXPECT_EQ(S(f.locality->View()), "Localidad");
    EXPECT_EQ(*f.exterior, 7u);
    EXPECT_EQ(*f.postalCode, 64000u);
    EXPECT_EQ(*f.phone, c.phone);
    EXPECT_EQ(S(f.rfc->View()), "RFC1234567890XY");
    EXPECT_EQ(S(f.person->View()), "Persona Moral");
    EXPECT_EQ(S(f.cityName->View()), c.cityName);
    EXPECT_EQ(S(f.stateName->View()), "Nuevo León");
    EXPECT_EQ(S(f.addressLine->View()), "Calle Guardada      7");
    EXPECT_EQ(S(f.postalLine->View()), "64000 - " + c.cityName + " Nuevo León");
    // The pointer is null for a party that has no route city; its route name and place are then
    // not checked.
    if (f.routeCity) {
      EXPECT_EQ(S(f.routeCityName->View()), c.routeCityName);
      EXPECT_EQ(S(f.place->View()), c.place);
    }
  }
  EXPECT_TRUE(captured.empty()) << "no capture dialog for a stored waybill";
  EXPECT_EQ(doc.KVL02803, 20u) << "\"Cliente\" pays: the captured client";

  // Without a header the values stay as they are.
  doc.KVL02802 = 502;
  // Document 502 has no header, so these two values must survive the call even though shipper 10
  // is in the catalog.
  mod.RAZON = "Sin encabezado";
  mod.CLAVECD = 5;
  Resolve(Party::Shipper);
  EXPECT_EQ(S(mod.RAZON.View()), "Sin encabezado");
  EXPECT_EQ(mod.CLAVECD, 5u);
}

// The paying party's terms go on the document; a party that does not pay
// changes none of them; "Cobrar a:" sets the document's client.
TEST_F(PartiesResolution, PayingPartyBringsItsTermsAndCobrarSetsTheDocumentsClient) {
  // The document takes this type's five rates; the test checks the first (5) and the last (1.5),
  // which would show a shifted copy.
  Store(Access::KVL00300, [] {
    DCTO.KVL00301 = 4;
    DCTO.KVL00302 = "Mayoreo";
    DCTO.KVL00303 = Decimal<5, 2>("5");
    DCTO.KVL00304 = Decimal<5, 2>("2.5");
    DCTO.KVL00305 = Decimal<5, 2>("1");
    DCTO.KVL00306 = Decimal<5, 2>("3");
    DCTO.KVL00307 = Decimal<5, 2>("1.5");
  });
  AddTerms(10, 30, 8, 4);
  // The missing type must give discounts of 0.00, not leave the 9.00 the document held before.
  AddTerms(20, 15, 9, 77);  // a discount type that does not exist
  for (ULONG type : {2u, 5u})
    Store(Access::KVL00140, [type] {
      CCLA.KVL00141 = 10;
      CCLA.KVL00142 = type;
      CCLA.KVL00143 = type * 10;
    });
  // A row of the next client in key order. It would turn up as a third line if the reading ran on
  // past client 10.
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 11;
    CCLA.KVL00142 = 1;
    CCLA.KVL00143 = 1;
  });

  struct Case {
    const char* cobrar;
    Party party;
    ULONG key;
    bool pays;
    LONG dueDate, days;
    ULONG collaborator;
    std::string discount1, discount5;
    std::size_t classifiers;
    BYTE vat, acpac;
    ULONG docClient;
  };
  const LONG before = kToday + 3;  // what the document held
  // For "Remitente" and "Destinatario" alike the document's client is expected to be NORIGEN, 10
  // (30 in the last row), for "Cliente" it is NCLIENTE, 12, and a blank payer leaves 777. In the
  // second row the old classifier line goes although client 20 has none to replace it. In the last
  // row the VAT is 0 because city 3's type has no row, and ACPAC is 1 from the invoicing record.
  const Case cases[] = {
      {"Remitente", Party::Shipper, 10, true, kToday + 30, 30, 8, "5.00", "1.50", 2, 16, 0, 10},
      {"Destinatario", Party::Consignee, 20, true, kToday + 15, 15, 9, "0.00", "0.00", 0, 11, 0, 10},
      {"Destinatario", Party::Shipper, 10, false, before, 0, 1, "9.00", "9.00", 1, 99, 7, 10},
      {"Cliente", Party::Shipper, 10, false, before, 0, 1, "9.00", "9.00", 1, 99, 7, 12},
      {"", Party::Consignee, 20, false, before, 0, 1, "9.00", "9.00", 1, 99, 7, 777},
      // No sales terms: due date, collaborator, discounts and lines stay; CPAC and VAT are set.
      {"Remitente", Party::Shipper, 30, true, before, 0, 1, "9.00", "9.00", 1, 0, 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cobrar) + " / " + waybill::PayerWord(c.party) + " " + std::to_string(c.key));
    mod = ModVariables();
    loc = FreightVariables();
    loc.COBRAR = c.cobrar;
    // The 7 here and the 777, 9 and 99 below are values that none of these clients brings, so a
    // field left alone can be told from one that was set.
    loc.ACPAC = 7;
    // The party under test gets the key of the case, the other one its usual client. Client 12 is
    // not in the catalog; just its number matters, as the document's client.
    mod.NORIGEN = c.party == Party::Shipper ? c.key : 10;
    mod.NDESTINO = c.party == Party::Consignee ? c.key : 20;
    mod.NCLIENTE = 12;
    doc.KVL02803 = 777;
    doc.KVL02806 = before;
    doc.KVL02809 = 1;
    doc.KVL02813 = doc.KVL02817 = Decimal<5, 2>("9");
    doc.KVL02832 = 99;
    // One blank line that a payer with terms must replace and any other party must leave in place.
    classifiers.assign(1, KVL02810{});
    const PartyOutcome out = Resolve(c.party);
    EXPECT_EQ(out.termsApplied, c.pays);
    EXPECT_EQ(doc.KVL02806, c.dueDate);
    EXPECT_EQ(loc.DIAS, c.days);
    EXPECT_EQ(doc.KVL02809, c.collaborator);
    EXPECT_EQ(doc.KVL02813.ToString(), c.discount1);
    EXPECT_EQ(doc.KVL02817.ToString(), c.discount5);
    ASSERT_EQ(classifiers.size(), c.classifiers);
    EXPECT_EQ(doc.KVL02832, c.vat);
    EXPECT_EQ(loc.ACPAC, c.acpac);
    EXPECT_EQ(doc.KVL02803, c.docClient);
  }
  // The first case's classifier lines: the document's, in key order.
  mod = ModVariables();
  loc.COBRAR = "Remitente";
  mod.NORIGEN = 10;
  Resolve(Party::Shipper);
  ASSERT_EQ(classifiers.size(), 2u);
  EXPECT_EQ(S(classifiers[0].KVL02811.View()), "CP");
  EXPECT_EQ(classifiers[0].KVL02812, 501u);
  EXPECT_EQ(classifiers[0].KVL02813, 2u);
  EXPECT_EQ(classifiers[0].KVL02814, 20u);
  EXPECT_EQ(classifiers[1].KVL02813, 5u);
}

// The VAT of the paying party's catalog city, not the city the dialog
// changed; the general VAT when that city has no VAT type.
TEST_F(PartiesResolution, VatComesFromThePayersCatalogCity) {
  struct Case {
    const char* what;
    ULONG client;      // its catalog city: 10 in 1, 20 in 2, 30 in 3
    ULONG editedCity;  // what the dialog leaves (0: untouched)
    BYTE vat;
    ULONG vatType;
    std::string rate;
  };
  // With the general VAT the document gets 16 while the type and the party's own rate stay 0. In
  // the last row the type number 9 is kept although its rate is 0, and the general VAT does not
  // step in.
  const Case cases[] = {
      {"a city without VAT type: the general", 10, 0, 16, 0, "0.00"},
      {"the city's VAT type", 20, 0, 11, 2, "11.00"},
      {"the dialog's city does not count", 20, 1, 11, 2, "11.00"},
      {"a VAT type that does not exist: 0", 30, 0, 0, 9, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mod = ModVariables();
    loc = FreightVariables();
    loc.COBRAR = "Destinatario";
    mod.NDESTINO = c.client;
    // Replaced in each turn before Resolve runs it, so the reference to c is the current case's.
    // Moving client 20 to city 1 would give the general 16 if the dialog's city counted; 11 shows
    // that it does not.
    edit = [&c](ModVariables& m) {
      if (c.editedCity) m.DCLAVECD = c.editedCity;
    };
    Resolve(Party::Consignee);
    EXPECT_EQ(doc.KVL02832, c.vat);
    EXPECT_EQ(loc.TDIVA, c.vatType);
    EXPECT_EQ(mod.DIVA.ToString(), c.rate);
  }
}

// A shipper accepted and then changed to another client keeps the first
// one's data (its name is set), but the new client is checked.
TEST_F(PartiesResolution, AnotherKeyAfterAcceptanceIsCheckedButKeepsTheData) {
  settings.restrictions.deregistered = true;
  AddClient(50, "De baja", 2, [] { CTE.KVL00120 = kToday - 1; });
  mod.NORIGEN = 10;
  Resolve(Party::Shipper);
  ASSERT_EQ(S(mod.RAZON.View()), "Aceros del Norte");
  // Only the number changes. The name is still set, so client 20's data is not loaded and the city
  // stays 1 instead of becoming 2.
  mod.NORIGEN = 20;
  Resolve(Party::Shipper);
  EXPECT_EQ(S(mod.RAZON.View()), "Aceros del Norte");
  EXPECT_EQ(mod.CLAVECD, 1u);
  // The dialog opened for both accepted calls, although the second one filled nothing.
  EXPECT_EQ(captured.size(), 2u);
  mod.NORIGEN = 50;
  EXPECT_TRUE(Resolve(Party::Shipper).rejected);
  EXPECT_EQ(dialogue.told, std::vector<std::string>{"Cliente con fecha de baja anterior a la fecha de operación ..."});
  EXPECT_EQ(S(mod.RAZON.View()), "") << "a rejection blanks the name, so the next key fills again";
}

// The display lines of a party.
TEST(PartyLines, AddressAndPostalLines) {
  // The street is trimmed, then the number is right-aligned in seven columns: four blanks and 120.
  // A number of 0 leaves all seven blank, and the dash appears only with a letter.
  EXPECT_EQ(waybill::AddressLine("  Juárez  ", 120, "B "), "Juárez    120-B");
  EXPECT_EQ(waybill::AddressLine("Juárez", 0, ""), "Juárez       ");
  // The code is padded to five digits. The dash comes as soon as either name is present, and the
  // blank before the state stays even when the state is empty or, as in the last line, the city
  // is.
  EXPECT_EQ(waybill::PostalLine(0, "", ""), "00000 ");
  EXPECT_EQ(waybill::PostalLine(6600, "Monterrey  ", ""), "06600 - Monterrey ");
  EXPECT_EQ(waybill::PostalLine(64000, "", "Nuevo León"), "64000 -  Nuevo León");
}

// Two forms on two threads, each with its own set: neither sees the
// other's party.
TEST_F(PartiesResolution, TwoFormsOnTwoThreadsKeepTheirOwnSets) {
  ModVariables first, second;
  first.NORIGEN = 10;
  second.NORIGEN = 20;
  std::atomic<int> failures{0};
  // Each thread opens the tables for itself instead of counting on the opening done by SetUp on
  // the main thread. Failures are counted in an atomic because both threads may add to it.
  const auto run = [this, &failures](ModVariables* m) {
    for (AccessRef t : {Access::KVL00100, Access::KVL00120, Access::KVL00140, Access::KVL00150, Access::KVL00300,
                        Access::KVL01200, Access::KVL01300, Access::KVL01800, Access::KVL02840, Access::KVL00600})
      if (t->Open() != Level::Benign) ++failures;
    for (int i = 0; i < 20; ++i) {
      FreightVariables l;
      KVL02800 d{};
      // A blank name makes every round load the catalog data again; otherwise only the first of
      // the twenty would test anything.
      m->RAZON = "";
      // Left without dialog or capture callback, so the threads do not both write to the fixture's
      // lists. The settings are the one fixture member they share.
      waybill::PartyCalls quiet;
      waybill::BuscaRemitente(*m, l, d, settings, {}, quiet);
    }
  };
  std::thread a(run, &first), b(run, &second);
  // Both threads must have ended before their sets are read below.
  a.join();
  b.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(S(first.RAZON.View()), "Aceros del Norte");
  EXPECT_EQ(S(first.CIUDAD.View()), "Monterrey");
  EXPECT_EQ(S(second.RAZON.View()), "Vidrios Saltillo");
  EXPECT_EQ(S(second.CIUDAD.View()), "Saltillo");
}

// The client captured by the form's "Cliente" button: one that the checks
// refuse loses its keys (the rest of its data stays) and brings nothing; a
// good one brings its terms and the VAT of its city. A balance due on the
// capture date is overdue here (the party routines wait a day).
TEST_F(PartiesResolution, CapturedClientIsCheckedBeforeItsTermsApply) {
  settings.restrictions.cancelledSalesClient = 20;
  settings.restrictions.overdue = true;
  // Due today and due tomorrow sit on either side of this check's limit: 31 is refused, 32
  // accepted. In the party routines a movement due today still passes, as client 42 shows.
  AddClient(31, "Vence hoy", 3);
  AddMovement(31, 7, kToday, "100");
  AddClient(32, "Vence mañana", 3);
  AddMovement(32, 8, kToday + 1, "100");
  // Gives client 32 the same switch as client 30, so that both accepted rows can expect ACPAC 1.
  Store(Access::KVL00150, [] {
    FCTE.KVL00151 = 32;
    FCTE.KVL00157 = 1;
  });
  const struct {
    ULONG key;
    const char* notice;  // none: accepted
    // The VAT type number expected in TCIVA, not a percentage; the refused rows do not use it.
    LONG vat;
  } cases[] = {
      {99, "Cliente no registrado ...", 0},
      {20, "Cliente definido para ventas canceladas ...", 0},
      {30, nullptr, 9},  // its city's VAT type does not exist: 0 %
      {31, "Cliente con saldos vencidos ...", 0},
      {32, nullptr, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    mod = ModVariables();
    loc = FreightVariables();
    loc.COBRAR = "Cliente";
    mod.NCLIENTE = c.key;
    // Set beforehand to show that neither outcome touches the name. The party routines differ
    // here: their rejection blanks it.
    mod.CNOMBRE = "Capturado";
    dialogue.told.clear();
    const waybill::PartyLines lines{&goods, &charges, &classifiers};
    // Gets the dialogue alone, without the capture callback, because the client has already been
    // captured when this check runs.
    const PartyOutcome out = waybill::CheckCapturedClient(mod, loc, doc, settings, lines, dialogue.Get());
    EXPECT_EQ(out.rejected, c.notice != nullptr);
    EXPECT_EQ(out.termsApplied, c.notice == nullptr);
    EXPECT_EQ(S(mod.CNOMBRE.View()), "Capturado");
    if (c.notice) {
      EXPECT_EQ(dialogue.told, (std::vector<std::string>{c.notice}));
      EXPECT_EQ(mod.NCLIENTE, 0u);
    } else {
      EXPECT_TRUE(dialogue.told.empty());
      EXPECT_EQ(mod.NCLIENTE, c.key);
      EXPECT_EQ(loc.TCIVA, static_cast<ULONG>(c.vat));
      EXPECT_EQ(loc.ACPAC, 1) << "its CPAC switch";
    }
  }
}

}  // namespace
}  // namespace kvl::test
