// Tyre service types: the form's enabling rule as the service and the
// payment form are chosen, the description tab keeping the types whose
// description begins with the text typed, and the report of the
// collaborator-type tab titled by the type and keeping it afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tyres/tyres_fixture.h"
#include "tyres/tyres.h"

namespace kvl::test::service_types_test {
namespace {

const std::string kList = "Tipos de Servicio", kAdd = "Agrega Tipo de Servicio";

class ServiceTypesTest : public TyresTest {
 protected:
  void StoreServiceType(ULONG id, const std::string& description, ULONG collaboratorType,
                        const std::string& service = "Interno") {
    Store(Access::KVL04700, [&] {
      LTMOV.KVL04701 = id;
      LTMOV.KVL04702 = description;
      LTMOV.KVL04703 = "Cualquiera";
      LTMOV.KVL04704 = service;
      LTMOV.KVL04705 = collaboratorType;
    });
  }
  ui::ControlState State(const std::string& control) {
    const std::optional<ui::ControlState> s = server->State(kAdd, control);
    return s ? *s : ui::ControlState{};
  }
};

// A new type opens as an internal service in the warehouse with no payment
// form; each choice then leaves the payment form and the three controls as
// the rule says, and the type is saved as shown.
TEST_F(ServiceTypesTest, TheServiceAndThePaymentFormEnableWhatTheyUse) {
  ui::START(BrowseKVL04700);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(text::Clip(server->Text(kAdd, "Estatus:").text), "En Almacén");
  KVL_OK(server->Type(kAdd, "Descripción:", "Vulcanizado"));

  struct Step {
    const char* droplist;  // blank: the form as it opened
    const char* entry;
    const char* payment;
    bool paymentOff, creditOff, chargeOff;
  };
  const Step steps[] = {
      {"", "", "", true, true, true},
      {"Servicio:", "Externo", "Contado", false, false, false},
      {"Forma de Pago:", "Crédito", "Crédito", false, false, true},
      {"Forma de Pago:", "Contado", "Contado", false, false, false},
      {"Servicio:", "Interno", "", true, true, true},
      {"Servicio:", "Externo", "Contado", false, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.droplist) + " " + s.entry);
    if (*s.droplist) KVL_OK(server->PickEntry(kAdd, s.droplist, s.entry));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(text::Clip(server->Text(kAdd, "Forma de Pago:").text), s.payment);
    EXPECT_EQ(State("Forma de Pago:").disabled, s.paymentOff);
    EXPECT_EQ(State("Crédito:").disabled, s.creditOff);
    EXPECT_EQ(State("Cargo:").disabled, s.chargeOff);
  }
  KVL_OK(server->Type(kAdd, "Cargo:", "7"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> stored = Rows<std::string>(Access::KVL04700, KVL04700::PKID_TSERVICIO, [] {
    return std::string(text::Clip(LTMOV.KVL04702.View())) + "|" + std::string(text::Clip(LTMOV.KVL04703.View())) +
           "|" + std::string(text::Clip(LTMOV.KVL04704.View())) + "|" +
           std::string(text::Clip(LTMOV.KVL04706.View())) + "|" + std::to_string(LTMOV.KVL04709);
  });
  EXPECT_EQ(stored, (std::vector<std::string>{"Vulcanizado|En Almacén|Externo|Contado|7"}));
  Finish(kList);
}

// The description tab keeps the types that begin with the text, in any
// case; the collaborator-type tab shows the type chosen with its button,
// prints under its name and still shows it after printing.
TEST_F(ServiceTypesTest, TheTabsFilterByPrefixAndByTheChosenCollaboratorType) {
  StoreCatalog(Access::KVL01500, 1, "Mecánico");
  StoreCatalog(Access::KVL01500, 2, "Llantero");
  StoreServiceType(1, "Reparación de ceja", 2);
  StoreServiceType(2, "Vulcanizado y reparación", 2);
  StoreServiceType(3, "Rotación", 1);
  ui::START(BrowseKVL04700);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickTab(kList, "&2) Por Descripción"));
  KVL_OK(server->Type(kList, "Descripción:", "rep"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 2), (std::vector<std::string>{"Reparación de ceja"}));

  KVL_OK(server->PickTab(kList, "&3) Por Tipo de Colaborador"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "Selecciona T. Colaborador"));
  ASSERT_TRUE(server->WaitWindow("Tipos de Colaboradores"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow("Tipos de Colaboradores", "?Browse:1", 2));
  KVL_OK(server->Press("Tipos de Colaboradores", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(Has(PrintReport(kList), "Reporte de tipos de servicio del tipo de colaborador Llantero"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 1), (std::vector<std::string>{"1", "2"}));
  Finish(kList);
}

}  // namespace
}  // namespace kvl::test
