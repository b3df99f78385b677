// The insurers and partners catalogs as a user keeps them: phone numbers
// under their pictures, the agent tab, the partner's client to invoice
// keyed by either part of the client key, and the partner tabs held to the
// city, state or country chosen.
#include <gtest/gtest.h>

#include <atomic>

#include "classifiers/catalog_fixture.h"
#include "common/fleet/fleet_catalogs.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"

namespace kvl::test::owners_test {
namespace {

const std::string kInsurers = "Aseguradoras", kPartners = "Socios";

class OwnersTest : public ClassifierWindowsTest {
 protected:
  void SetUp() override {
    ClassifierWindowsTest::SetUp();
    GLO.NOMBRES[4] = "Socio";
  }
  void StoreInsurer(ULONG id, const std::string& name, const std::string& agent, LONG phone1 = 0, LONG phone2 = 0,
                    LONG phone3 = 0) {
    Store(Access::KVL03500, [&] {
      ASEG.KVL03501 = id;
      ASEG.KVL03502 = name;
      ASEG.KVL03503 = agent;
      ASEG.KVL03504 = phone1;
      ASEG.KVL03505 = phone2;
      ASEG.KVL03506 = phone3;
    });
  }
  void StoreClient(ULONG number, const std::string& key, const std::string& name) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
    });
  }
  void StoreCity(ULONG id, const std::string& name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  void StorePartner(ULONG id, const std::string& name, ULONG city, ULONG client = 0, const std::string& key = "") {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
      SOC.KVL03107 = city;
      SOC.KVL03118 = client;
      SOC.KVL03118A = key;
    });
  }
  void ClientsByNumber() {
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
  }
  // The text of the client's name shown beside the client key in use.
  std::string ClientShown(const std::string& title) {
    const auto model = server->Snapshot(title);
    std::string shown = "<none>";
    if (model)
      ui::ForEachControl(*model, [&](const ui::Control& c) {
        if (c.use == "CTE:KVL00102" && !c.hidden) shown = std::string(text::Clip(text::TrimLeft(c.value)));
        return true;
      });
    return shown;
  }
  // The partner's client, both parts ("<none>" when the partner is missing).
  std::string ClientOf(ULONG partner) {
    if (!Read(Access::KVL03100, KVL03100::PKID_SOCIO, [&] { SOC.KVL03101 = partner; })) return "<none>";
    return std::to_string(SOC.KVL03118) + "/" + std::string(text::Clip(SOC.KVL03118A.View()));
  }
};

TEST_F(OwnersTest, InsurersWithPhonesAgentsAndNotes) {
  StoreInsurer(1, "Hola Seguros", "Pérez", 55123456, 0, 0);
  StoreInsurer(2, "Seguros Cholanta", "Pérez", 33112233, 33445566, 1020304);
  StoreInsurer(3, "Seguros Norte", "Ana Ruiz");
  ui::START(BrowseKVL03500);
  ASSERT_TRUE(server->WaitWindow(kInsurers));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Cell(kInsurers, "?Browse:1", 1, 4), "5512-34-56");
  EXPECT_EQ(Cell(kInsurers, "?Browse:1", 1, 5), "") << "a phone of 0 shows blank";
  EXPECT_EQ(Cell(kInsurers, "?Browse:1", 2, 6), "102-03-04");

  // A new insurer: the name is required and unique, the agent may repeat.
  const std::string add = "Agrega Aseguradora";
  KVL_OK(server->Press(kInsurers, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_TRUE(server->State(add, "Identificador:")->readOnly);
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(add, "Nombre:"));
  KVL_OK(server->Type(add, "Nombre:", "SEGUROS NORTE"));
  KVL_OK(server->Type(add, "Agente:", "Pérez"));
  KVL_OK(server->Type(add, "Teléfonos:", "8112-34-56"));
  KVL_OK(server->Type(add, "Observaciones:", "Pólizas de flotilla"));
  KVL_OK(server->Press(add, "&Acepta"));
  EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Nombre");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(add, "Nombre:", "Seguros del Golfo"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kInsurers));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(add));
  ASSERT_TRUE(Read(Access::KVL03500, KVL03500::PKID_ASEGURADORA, [] { ASEG.KVL03501 = 4; }));
  EXPECT_EQ(ASEG.KVL03504, 81123456);
  EXPECT_EQ(text::Clip(ASEG.KVL03511.View()), "Pólizas de flotilla");

  // The name locator keeps the names that hold the text; the report prints them.
  KVL_OK(server->PickTab(kInsurers, "&2) Por Nombre"));
  KVL_OK(server->Type(kInsurers, "Nombre:", "hola"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kInsurers, "?Browse:1", 2), (std::vector<std::string>{"Hola Seguros", "Seguros Cholanta"}));
  std::vector<std::string> page = PrintReport(kInsurers, "Preliminar");
  EXPECT_TRUE(Has(page, "Reporte de aseguradoras en orden alfabético"));
  EXPECT_TRUE(Has(page, "3311-22-33"));
  EXPECT_TRUE(Has(page, "3344-55-66"));
  EXPECT_FALSE(Has(page, "Seguros Norte"));

  // The agent tab.
  KVL_OK(server->PickTab(kInsurers, "&3) Por Agente"));
  KVL_OK(server->Type(kInsurers, "Agente:", "ruiz"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kInsurers, "?Browse:1", 2), std::vector<std::string>{"Seguros Norte"});
  page = PrintReport(kInsurers, "Preliminar");
  EXPECT_TRUE(Has(page, "Reporte de aseguradoras ordenada por agente"));
  Close(kInsurers);
}

// The client to invoice is keyed by the part of the client key the
// installation uses; a client found by the key typed changes only that part,
// one chosen with the search button stores both, and a search cancelled
// leaves none.
TEST_F(OwnersTest, APartnersClientTypedKeepsTheOtherPartAndOnePickedStoresBoth) {
  StoreClient(15, "A15", "Fletes Quince");
  StoreClient(16, "B16", "Fletes Dieciséis");
  StorePartner(1, "Juan Pérez", 0, 16, "B16");
  const std::string change = "Modifica Socio";
  struct Case {
    const char* what;
    bool numeric;
    const char* shown;   // the entry shown
    const char* hidden;  // the entry hidden
    const char* typed;
    const char* stored;  // after the key typed
  };
  const Case cases[] = {
      {"clients by number", true, "SOC:KVL03118", "SOC:KVL03118A", "15", "15/B16"},
      {"clients by key (no settings record)", false, "SOC:KVL03118A", "SOC:KVL03118", "A15", "16/A15"},
  };
  const auto changePartner = [&] {
    ui::START(BrowseKVL03100);
    ASSERT_TRUE(server->WaitWindow(kPartners));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kPartners, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(change));
    ASSERT_TRUE(server->Settle());
  };
  const auto save = [&] {
    KVL_OK(server->Press(change, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kPartners));
    ASSERT_TRUE(server->Settle());
    Close(kPartners);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty({Access::KVL01000});
    if (c.numeric) ClientsByNumber();
    changePartner();
    EXPECT_FALSE(server->State(change, c.shown)->hidden);
    EXPECT_TRUE(server->State(change, c.hidden)->hidden);
    EXPECT_EQ(ClientShown(change), "Fletes Dieciséis");
    KVL_OK(server->Type(change, c.shown, c.typed));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(ClientShown(change), "Fletes Quince");
    save();
    EXPECT_EQ(ClientOf(1), c.stored) << "the part not typed stays";

    // The search chooses client 16: both parts.
    changePartner();
    KVL_OK(server->Press(change, std::string("?Busca:") + c.shown));
    ASSERT_TRUE(server->WaitWindow("Clientes"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow("Clientes", "?Browse:1", 1));  // by name: Dieciséis first
    KVL_OK(server->Press("Clientes", "&Selecciona"));
    ASSERT_TRUE(server->WaitWindow(change));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(ClientShown(change), "Fletes Dieciséis");
    save();
    EXPECT_EQ(ClientOf(1), "16/B16");

    // The search cancelled removes the client.
    changePartner();
    KVL_OK(server->Press(change, std::string("?Busca:") + c.shown));
    ASSERT_TRUE(server->WaitWindow("Clientes"));
    KVL_OK(server->Press("Clientes", "&Cierra"));
    ASSERT_TRUE(server->WaitWindow(change));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(ClientShown(change), "");
    save();
    EXPECT_EQ(ClientOf(1), "0/");
    // Back to the client the next case starts from.
    Empty({Access::KVL03100});
    StorePartner(1, "Juan Pérez", 0, 16, "B16");
  }
}

// Tabs 3 to 5 hold the list to the city, state or country chosen, named in
// the report's title.
TEST_F(OwnersTest, PartnerTabsHoldTheListToTheChosenCity) {
  StoreCity(1, "Monterrey");
  StoreCity(2, "Saltillo");
  StorePartner(1, "Ana", 2);
  StorePartner(2, "Beto", 1);
  StorePartner(3, "Carla", 1);
  ui::START(BrowseKVL03100);
  ASSERT_TRUE(server->WaitWindow(kPartners));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Cell(kPartners, "?Browse:1", 1, 10), "Saltillo");
  KVL_OK(server->PickTab(kPartners, "&3) Por Ciudad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kPartners, "?Browse:1"), 0) << "no city chosen yet";
  KVL_OK(server->Press(kPartners, "Selecciona Ciudad"));
  ASSERT_TRUE(server->WaitWindow("Ciudades"));
  KVL_OK(server->PickRow("Ciudades", "?Browse:1", 1));
  KVL_OK(server->Press("Ciudades", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kPartners));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kPartners, "?Browse:1", 2), (std::vector<std::string>{"Beto", "Carla"}));
  const std::vector<std::string> page = PrintReport(kPartners, "Preliminar");
  EXPECT_TRUE(Has(page, "Reporte de Socio de la ciudad Monterrey"));
  EXPECT_FALSE(Has(page, "Ana"));
  EXPECT_EQ(Column(kPartners, "?Browse:1", 2), (std::vector<std::string>{"Beto", "Carla"}));
  Close(kPartners);
}

// In view mode the form is titled after the noun, not "View Record".
TEST_F(OwnersTest, APartnerShownInViewModeIsTitledAfterTheNoun) {
  StorePartner(1, "Juan Pérez", 0);
  GLO.NOMBRES[4] = "Dueño";
  std::atomic<int> response{-1};
  ui::START([&] {
    Access::KVL03100->Open();
    SOC.KVL03101 = 1;
    Access::KVL03100->TryFetch(KVL03100::PKID_SOCIO);
    GLOBALREQUEST = Request::View;
    UpdateKVL03100();
    response = GLOBALRESPONSE;
    Access::KVL03100->Close();
  });
  ASSERT_TRUE(server->WaitWindow("Consulta Dueño"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("Consulta Dueño", "Nombre o Razón Social:"), "Juan Pérez");
  EXPECT_TRUE(server->State("Consulta Dueño", "Nombre o Razón Social:")->readOnly);
  KVL_OK(server->Press("Consulta Dueño", "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

TEST_F(OwnersTest, APartnerCityOfZeroIsNoneAndAMissingOneOpensTheCities) {
  StoreCity(1, "Monterrey");
  const std::string add = "Agrega Socio";
  ui::START(BrowseKVL03100);
  ASSERT_TRUE(server->WaitWindow(kPartners));
  KVL_OK(server->Press(kPartners, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  KVL_OK(server->Type(add, "Nombre o Razón Social:", "Transportes Ruiz"));
  // The entry's picture ("n4", with a thousands separator) holds three digits.
  KVL_OK(server->Type(add, "Ciudad:", "999"));
  ASSERT_TRUE(server->WaitWindow("Ciudades"));
  KVL_OK(server->Press("Ciudades", "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(add));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(add, "Ciudad:"));
  EXPECT_EQ(Shown(add, "Ciudad:"), "999") << "the typed id stays";
  KVL_OK(server->Type(add, "Ciudad:", "0"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Ciudades"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kPartners));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(add));
  EXPECT_EQ(server->RowCount(kPartners, "?Browse:1"), 1);
  EXPECT_EQ(Cell(kPartners, "?Browse:1", 1, 10), "");
  Close(kPartners);
}

}  // namespace
}  // namespace kvl::test
