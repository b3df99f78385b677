// The party dialogs of a waybill driven as a user drives them, over one
// form's set of shared values: what "&Acepta" keeps, what "&Cancela" puts
// back, another client in a party's place, and the look-ups.
#include "documents/waybill/party_dialogs.h"

#include "documents/waybill/parties.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/files/open_tables.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"
#include "support/scoped_procedure.h"

namespace kvl::test::party_dialogs_test {
namespace {

using waybill::ModVariables;

std::string S(std::string_view s) { return std::string(text::Clip(s)); }

// A list opened as a picker, stood in for: it counts its openings and
// chooses the row `choose` reads into the table's buffer (false: closed).
class Picker {
 public:
  Picker(const char* name, std::function<bool()> choose)
      : choose_(std::move(choose)), scope_(name, [this] {
          ++opened;
          GLOBALRESPONSE = choose_ && choose_() ? Response::Completed : Response::Cancelled;
        }) {}
  std::atomic<int> opened{0};
  std::function<bool()> choose_;

 private:
  ScopedProcedure scope_;
};

bool ChooseClient(ULONG number, const char* alpha) {
  Access::KVL00100->ClearBuffer();
  CTE.KVL00101 = number;
  CTE.KVL00101A = alpha;
  return Access::KVL00100->TryFetch(KVL00100::PKCLAVE) == Level::Benign;
}

class PartyDialogs : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL00100, Access::KVL00150, Access::KVL01000, Access::KVL01200, Access::KVL01300})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    for (const auto& [id, name] : {std::pair{1u, "Monterrey"}, {2u, "Saltillo"}, {3u, "Reynosa"}}) {
      Access::KVL01200->ClearBuffer();
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
      ASSERT_EQ(Access::KVL01200->TryInsert(), Level::Benign);
    }
    for (const auto& [id, name] : {std::pair{19u, "Nuevo León"}, {5u, "Coahuila"}}) {
      Access::KVL01300->ClearBuffer();
      CEST.KVL01301 = id;
      CEST.KVL01302 = name;
      ASSERT_EQ(Access::KVL01300->TryInsert(), Level::Benign);
    }
    AddClient(10, "", "Aceros del Norte", 1, 19, "Av. Juárez", 6600);
    AddClient(20, "", "Vidrios Saltillo", 2, 5, "Blvd. Venustiano Carranza", 25000);
    AddClient(0, "ABC", "Alfa Comercial", 3, 0, "Calle Alfa", 0);
    Access::KVL00150->ClearBuffer();
    FCTE.KVL00151 = 20;
    FCTE.KVL00156 = "Vidrios Saltillo, S.A. de C.V.";
    ASSERT_EQ(Access::KVL00150->TryInsert(), Level::Benign);
    KeyKind("Numérica");
  }

  static void AddClient(ULONG number, const char* alpha, const char* name, ULONG city, ULONG state,
                        const char* street, ULONG postalCode) {
    Access::KVL00100->ClearBuffer();
    CTE.KVL00101 = number;
    CTE.KVL00101A = alpha;
    CTE.KVL00102 = name;
    CTE.KVL00109 = city;
    CTE.KVL00110 = state;
    CTE.KVL00106 = street;
    CTE.KVL00126 = 55;
    CTE.KVL00112 = postalCode;
    CTE.KVL00113 = "RFC" + std::to_string(number);
    CTE.KVL00103 = "Persona Moral";
    ASSERT_EQ(Access::KVL00100->TryInsert(), Level::Benign);
  }
  static void KeyKind(const char* kind) {
    FileManager& s = *Access::KVL01000;
    s.ClearBuffer();
    if (s.Set() == Level::Benign && s.TryNext() == Level::Benign) {
      CCAR.KVL01001 = kind;
      ASSERT_EQ(s.TryUpdate(), Level::Benign);
      return;
    }
    s.ClearBuffer();
    CCAR.KVL01001 = kind;
    ASSERT_EQ(s.TryInsert(), Level::Benign);
  }

  // The dialog on a thread of its own, as the form's thread runs it.
  void Open(void (*dialog)(ModVariables&), const std::string& title) {
    done = false;
    ui::START([this, dialog] {
      dialog(mod);
      done = true;
    });
    ASSERT_TRUE(server->WaitWindow(title)) << title;
  }
  void Close(const std::string& title, const char* button) {
    KVL_OK(server->Press(title, button));
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done) << title << " still open";
  }

  // A consignee as a stored waybill holds it.
  void StoredConsignee() {
    mod.NDESTINO = 10;
    mod.DRAZON = "Aceros del Norte";
    mod.DDIRECCION1 = "Av. Juárez";
    mod.DNUMEXTERIOR = 55;
    mod.DCLAVECD = 1;
    mod.DCIUDAD = "Monterrey";
    mod.DCLAVEEDO = 19;
    mod.DESTADO = "Nuevo León";
    mod.DCP = 6600;
    mod.DRFC = "RFC10";
    mod.DPERSONA = "Persona Moral";
    mod.DESTINO = 2;
    mod.TXTDESTINO = "Saltillo";
    mod.ENTREGAR = "Andén 3";
    mod.DCPCDEDO = "06600 - Monterrey Nuevo León";
    mod.DIREC2 = "Av. Juárez     55";
    mod.DTELEFONO1 = 11223344;
  }

  ModVariables mod;
  std::atomic<bool> done{false};
};

// "&Acepta" keeps the edits and rebuilds the postal code line (the address
// line stays as it was); "&Cancela" puts back what the dialog found, but the
// telephone keeps what was typed.
TEST_F(PartyDialogs, CaptureShipperAcceptKeepsEditsCancelRestoresAllButThePhone) {
  for (const char* button : {"&Acepta", "&Cancela"}) {
    SCOPED_TRACE(button);
    const bool accept = std::string(button) == "&Acepta";
    mod = ModVariables();
    mod.NORIGEN = 10;
    mod.RAZON = "Aceros del Norte";
    mod.DIRECCION1 = "Av. Juárez";
    mod.CLAVECD = 1;
    mod.CIUDAD = "Monterrey";
    mod.CLAVEEDO = 19;
    mod.ESTADO = "Nuevo León";
    mod.CP = 6600;
    mod.ORIGEN = 1;
    mod.TXTORIGEN = "Monterrey";
    mod.RECOGER = "MISMO";
    mod.CPCDEDO = "06600 - Monterrey Nuevo León";
    mod.DIREC1 = "Av. Juárez     55";
    const std::string kTitle = "Captura Remitente";
    ASSERT_NO_FATAL_FAILURE(Open(waybill::CapturaRemitente, kTitle));
    EXPECT_EQ(Shown(kTitle, "Razón Social:"), "Aceros del Norte");
    EXPECT_EQ(server->State(kTitle, "Cliente:"), std::nullopt) << "no key in the capture dialog";
    KVL_OK(server->Type(kTitle, "Razón Social:", "Aceros del Norte Planta 2"));
    KVL_OK(server->Type(kTitle, "Estado:", "5"));
    EXPECT_EQ(Shown(kTitle, "MOD:ESTADO"), "Coahuila");
    KVL_OK(server->Type(kTitle, "Origen:", "3"));
    EXPECT_EQ(Shown(kTitle, "MOD:TXTORIGEN"), "Reynosa");
    KVL_OK(server->Type(kTitle, "Recoger en:", "Patio 4"));
    KVL_OK(server->Type(kTitle, "Teléfono:", "83451234"));
    ASSERT_NO_FATAL_FAILURE(Close(kTitle, button));
    EXPECT_EQ(mod.TELEFONO1, 83451234) << "the telephone typed is kept either way";
    EXPECT_EQ(S(mod.DIREC1.View()), "Av. Juárez     55") << "the address line is the form's";
    if (accept) {
      EXPECT_EQ(S(mod.RAZON.View()), "Aceros del Norte Planta 2");
      EXPECT_EQ(mod.CLAVEEDO, 5u);
      EXPECT_EQ(mod.ORIGEN, 3u);
      EXPECT_EQ(S(mod.RECOGER.View()), "Patio 4");
      EXPECT_EQ(S(mod.CPCDEDO.View()), "06600 - Monterrey Coahuila");
    } else {
      EXPECT_EQ(S(mod.RAZON.View()), "Aceros del Norte");
      EXPECT_EQ(mod.CLAVEEDO, 19u);
      EXPECT_EQ(S(mod.ESTADO.View()), "Nuevo León");
      EXPECT_EQ(mod.ORIGEN, 1u);
      EXPECT_EQ(S(mod.TXTORIGEN.View()), "Monterrey");
      EXPECT_EQ(S(mod.RECOGER.View()), "MISMO");
      EXPECT_EQ(S(mod.CPCDEDO.View()), "06600 - Monterrey Nuevo León");
    }
  }
}

// Another consignee in "Modifica Destinatario": the catalog data replace the
// party's, the destination city is kept when set and taken from the client
// when 0, the place becomes "MISMO"; "&Cancela" brings the previous
// consignee back whole.
TEST_F(PartyDialogs, ChangeConsigneeRefillsFromTheCatalogAndCancelBringsTheOldOneBack) {
  struct Case {
    const char* button;
    ULONG destinationBefore;
    ULONG destinationAfter;
  };
  const Case cases[] = {{"&Acepta", 2, 2}, {"&Acepta", 0, 2}, {"&Cancela", 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " destination " + std::to_string(c.destinationBefore));
    const bool accept = std::string(c.button) == "&Acepta";
    mod = ModVariables();
    StoredConsignee();
    mod.DESTINO = c.destinationBefore;
    const ModVariables before = mod;
    const std::string kTitle = "Modifica Destinatario";
    ASSERT_NO_FATAL_FAILURE(Open(waybill::ModificaDestinatario, kTitle));
    const auto alpha = server->State(kTitle, "MOD:ADESTINO");
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->hidden) << "a numeric installation shows the numeric key only";
    KVL_OK(server->Type(kTitle, "Cliente:", "20", ui::key::Enter));
    EXPECT_EQ(Shown(kTitle, "Razón Social:"), "Vidrios Saltillo, S.A. de C.V.") << "the invoicing name";
    EXPECT_EQ(Shown(kTitle, "Calle:"), "Blvd. Venustiano Carranza");
    EXPECT_EQ(Shown(kTitle, "Entregar en:"), "MISMO");
    EXPECT_EQ(Shown(kTitle, "MOD:DCIUDAD"), "Saltillo");
    ASSERT_NO_FATAL_FAILURE(Close(kTitle, c.button));
    if (accept) {
      EXPECT_EQ(mod.NDESTINO, 20u);
      EXPECT_EQ(S(mod.DRAZON.View()), "Vidrios Saltillo, S.A. de C.V.");
      EXPECT_EQ(mod.DCLAVECD, 2u);
      EXPECT_EQ(mod.DCLAVEEDO, 5u);
      EXPECT_EQ(mod.DCP, 25000u);
      EXPECT_EQ(S(mod.DRFC.View()), "RFC20");
      EXPECT_EQ(mod.DESTINO, c.destinationAfter);
      EXPECT_EQ(S(mod.TXTDESTINO.View()), "Saltillo");
      EXPECT_EQ(S(mod.ENTREGAR.View()), "MISMO");
      EXPECT_EQ(S(mod.DCPCDEDO.View()), "25000 - Saltillo Coahuila");
      EXPECT_EQ(S(mod.DIREC2.View()), "Av. Juárez     55") << "the form's address line is not changed";
      EXPECT_EQ(mod.DTELEFONO1, 11223344) << "the telephone is not copied";
    } else {
      EXPECT_EQ(mod.NDESTINO, before.NDESTINO);
      EXPECT_EQ(S(mod.DRAZON.View()), S(before.DRAZON.View()));
      EXPECT_EQ(S(mod.DDIRECCION1.View()), S(before.DDIRECCION1.View()));
      EXPECT_EQ(mod.DCLAVECD, before.DCLAVECD);
      EXPECT_EQ(S(mod.DCIUDAD.View()), "Monterrey");
      EXPECT_EQ(mod.DCLAVEEDO, before.DCLAVEEDO);
      EXPECT_EQ(mod.DCP, before.DCP);
      EXPECT_EQ(mod.DESTINO, 3u);
      EXPECT_EQ(S(mod.TXTDESTINO.View()), "Saltillo");
      EXPECT_EQ(S(mod.ENTREGAR.View()), "Andén 3");
      EXPECT_EQ(S(mod.DCPCDEDO.View()), "06600 - Monterrey Nuevo León");
    }
  }
}

// In an alphanumeric installation "Modifica Remitente" shows the
// alphanumeric key alone; "Busca Cliente" always opens the client list. A
// cancelled pick blanks the party and leaves the required key empty, so
// "&Acepta" keeps the dialog open; "&Cancela" then restores everything.
TEST_F(PartyDialogs, ChangeShipperWithAlphanumericKeysPicksAndRequiresTheKey) {
  KeyKind("Alfanumérica");
  bool pick = true;
  Picker clients("BrowseKVL00100", [&pick] { return pick && ChooseClient(0, "ABC"); });
  mod.NORIGEN = 0;
  mod.AORIGEN = "XYZ";
  mod.RAZON = "Stored Shipper";
  mod.ORIGEN = 1;
  mod.TXTORIGEN = "Monterrey";
  mod.RECOGER = "Rampa";
  const std::string kTitle = "Modifica Remitente";
  ASSERT_NO_FATAL_FAILURE(Open(waybill::ModificaRemitente, kTitle));
  const auto number = server->State(kTitle, "MOD:NORIGEN");
  const auto alpha = server->State(kTitle, "MOD:AORIGEN");
  ASSERT_TRUE(number && alpha);
  EXPECT_TRUE(number->hidden && number->disabled);
  EXPECT_TRUE(!alpha->hidden && !alpha->disabled && alpha->required);

  KVL_OK(server->Press(kTitle, "?BuscaCliente"));
  EXPECT_EQ(clients.opened, 1);
  EXPECT_EQ(Shown(kTitle, "MOD:AORIGEN"), "ABC");
  EXPECT_EQ(Shown(kTitle, "Razón Social:"), "Alfa Comercial");
  EXPECT_EQ(Shown(kTitle, "Origen:"), "1") << "a route city set is kept";
  EXPECT_EQ(Shown(kTitle, "Recoger en:"), "MISMO");

  pick = false;
  KVL_OK(server->Press(kTitle, "?BuscaCliente"));
  EXPECT_EQ(clients.opened, 2);
  EXPECT_EQ(Shown(kTitle, "MOD:AORIGEN"), "");
  EXPECT_EQ(Shown(kTitle, "Razón Social:"), "");
  EXPECT_EQ(Shown(kTitle, "Calle:"), "");
  KVL_OK(server->Press(kTitle, "&Acepta"));
  EXPECT_TRUE(server->IsOpen(kTitle)) << "the key is required";
  ASSERT_NO_FATAL_FAILURE(Close(kTitle, "&Cancela"));
  EXPECT_EQ(S(mod.AORIGEN.View()), "XYZ");
  EXPECT_EQ(S(mod.RAZON.View()), "Stored Shipper");
  EXPECT_EQ(S(mod.RECOGER.View()), "Rampa");
  EXPECT_EQ(mod.ORIGEN, 1u);
}

// City and state ids: one that does not exist opens its list (a cancelled
// pick gives 0 and no name); 0 opens nothing; "Busca Ciudad" always opens
// the list.
TEST_F(PartyDialogs, CityAndStateLookUps) {
  ULONG chosen = 0;
  Picker cities("BrowseKVL01200", [&chosen] {
    if (chosen == 0) return false;
    Access::KVL01200->ClearBuffer();
    CCIU.KVL01201 = chosen;
    return Access::KVL01200->TryFetch(KVL01200::PKID_CIUDAD) == Level::Benign;
  });
  Picker states("BrowseKVL01300", [] { return false; });
  const std::string kTitle = "Captura Destinatario";
  ASSERT_NO_FATAL_FAILURE(Open(waybill::CapturaDestinatario, kTitle));
  struct Step {
    const char* what;
    const char* control;  // typed into, or a button pressed
    const char* typed;    // null: pressed
    ULONG choose;         // what the list chooses (0: closed)
    int cityLists, stateLists;  // openings so far
    const char* cityName;
    const char* stateName;
  };
  const Step steps[] = {
      {"an existing city", "Ciudad:", "2", 0, 0, 0, "Saltillo", ""},
      {"a city that does not exist, the list closed", "Ciudad:", "77", 0, 1, 0, "", ""},
      {"the button, a city chosen", "?BuscaCiudad", nullptr, 3, 2, 0, "Reynosa", ""},
      {"city 0: no list", "Ciudad:", "0", 0, 2, 0, "", ""},
      {"an existing state", "Estado:", "19", 0, 2, 0, "", "Nuevo León"},
      {"a state that does not exist", "Estado:", "8", 0, 2, 1, "", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    chosen = s.choose;
    if (s.typed)
      KVL_OK(server->Type(kTitle, s.control, s.typed));
    else
      KVL_OK(server->Press(kTitle, s.control));
    EXPECT_EQ(cities.opened, s.cityLists);
    EXPECT_EQ(states.opened, s.stateLists);
    EXPECT_EQ(Shown(kTitle, "MOD:DCIUDAD"), s.cityName);
    EXPECT_EQ(Shown(kTitle, "MOD:DESTADO"), s.stateName);
  }
  ASSERT_NO_FATAL_FAILURE(Close(kTitle, "&Acepta"));
  EXPECT_EQ(mod.DCLAVECD, 0u);
  EXPECT_EQ(mod.DCLAVEEDO, 0u);
  EXPECT_EQ(S(mod.DCPCDEDO.View()), "00000");
}

// "Captura Cliente": a key that exists copies the catalog over what was
// typed (the telephone stays); "Busca Estado" opens the list only for a
// state that is 0 or missing; "&Acepta" composes the postal code line;
// "&Cancela" restores the values but the names shown last stay.
TEST_F(PartyDialogs, CaptureClientCopiesTheCatalogAndComposesItsLine) {
  Picker states("BrowseKVL01300", [] { return false; });
  Picker cities("BrowseKVL01200", [] { return false; });
  for (const char* button : {"&Acepta", "&Cancela"}) {
    SCOPED_TRACE(button);
    const bool accept = std::string(button) == "&Acepta";
    mod = ModVariables();
    const std::string longName(100, 'N');
    mod.CNOMBRE = longName;
    mod.CCIUDAD = 2;
    const std::string kTitle = "Captura Cliente";
    ASSERT_NO_FATAL_FAILURE(Open(waybill::CapturaCliente, kTitle));
    KVL_OK(server->Type(kTitle, "Razón Social:", "Escrito a mano"));
    KVL_OK(server->Type(kTitle, "Teléfono:", "5551212"));
    KVL_OK(server->Type(kTitle, "Cliente:", "10", ui::key::Enter));
    EXPECT_EQ(Shown(kTitle, "Razón Social:"), "Aceros del Norte");
    EXPECT_EQ(Shown(kTitle, "Calle:"), "Av. Juárez");
    EXPECT_EQ(Shown(kTitle, "MOD:TXTCIUDAD"), "Monterrey");
    EXPECT_EQ(Shown(kTitle, "MOD:TXTESTADO"), "Nuevo León");
    const int before = states.opened;
    KVL_OK(server->Press(kTitle, "?BuscaEstado"));
    EXPECT_EQ(states.opened, before) << "a valid state id opens no list";
    EXPECT_EQ(Shown(kTitle, "Estado:"), "19");
    ASSERT_NO_FATAL_FAILURE(Close(kTitle, button));
    EXPECT_EQ(mod.CTELEFONO, 5551212);
    EXPECT_EQ(S(mod.TXTCIUDAD.View()), "Monterrey") << "the name shown last stays";
    if (accept) {
      EXPECT_EQ(mod.NCLIENTE, 10u);
      EXPECT_EQ(S(mod.CNOMBRE.View()), "Aceros del Norte");
      EXPECT_EQ(mod.CCIUDAD, 1u);
      EXPECT_EQ(S(mod.CRFC.View()), "RFC10");
      EXPECT_EQ(S(mod.CCPCDEDO.View()), "06600 - Monterrey Nuevo León");
    } else {
      EXPECT_EQ(mod.NCLIENTE, 0u);
      EXPECT_EQ(mod.CNOMBRE.View(), longName) << "a 100-character name comes back whole";
      EXPECT_EQ(mod.CCIUDAD, 2u);
      EXPECT_EQ(S(mod.CDIRECCION1.View()), "");
      EXPECT_EQ(S(mod.CCPCDEDO.View()), "");
    }
  }
  EXPECT_EQ(cities.opened, 0);
}

// The shipper of a new waybill resolved on the form's thread with the form's
// own box and dialog: a client not in the catalog is refused in one "A V I S O"
// box; an existing one opens "Captura Remitente" filled from the catalog, and
// what the user types there is what the document keeps.
TEST_F(PartyDialogs, NewShipperThroughTheFormsBoxAndCaptureDialog) {
  std::atomic<int> rejected{-1};
  KVL02800 doc{};
  const auto resolve = [this, &rejected, &doc](ULONG key) {
    done = false;
    rejected = -1;
    ui::START([this, &rejected, &doc, key] {
      OpenTables open({&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL00140, &*Access::KVL00150,
                       &*Access::KVL00300, &*Access::KVL00600, &*Access::KVL01200, &*Access::KVL01300,
                       &*Access::KVL01800, &*Access::KVL02000, &*Access::KVL02840});
      waybill::PartySettings settings = waybill::ReadPartySettings(true);
      waybill::FreightVariables loc;
      loc.COBRAR = "Remitente";
      mod.NORIGEN = key;
      rejected = waybill::BuscaRemitente(mod, loc, doc, settings, {}, waybill::FormPartyCalls()).rejected;
      done = true;
    });
  };
  resolve(99);
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Cliente no registrado ...");
  EXPECT_EQ(box.caption, "A V I S O");
  for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(rejected, 1);
  EXPECT_EQ(mod.NORIGEN, 0u);

  resolve(20);
  const std::string kTitle = "Captura Remitente";
  ASSERT_TRUE(server->WaitWindow(kTitle));
  EXPECT_EQ(Shown(kTitle, "Razón Social:"), "Vidrios Saltillo, S.A. de C.V.");
  EXPECT_EQ(Shown(kTitle, "Recoger en:"), "MISMO");
  KVL_OK(server->Type(kTitle, "Recoger en:", "Puerta 2"));
  ASSERT_NO_FATAL_FAILURE(Close(kTitle, "&Acepta"));
  EXPECT_EQ(rejected, 0);
  EXPECT_EQ(S(mod.RECOGER.View()), "Puerta 2");
  EXPECT_EQ(S(mod.CPCDEDO.View()), "25000 - Saltillo Coahuila");
  EXPECT_EQ(doc.KVL02803, 20u) << "the shipper pays: the document's client";
  EXPECT_EQ(server->Messages().size(), 1u) << "one box in all";
}

}  // namespace
}  // namespace kvl::test
