// The line and cash-client dialogs driven as a user drives them, over the
// values of the form that opens them: what "&Acepta" and "&Cancela" leave,
// the discount the line cannot hold, the city and state look-ups and the
// postal code line; by name, over the set the form lends to its thread.
#include "documents/workshop/dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "runtime/ui/registry.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"
#include "support/scoped_procedure.h"
#include "tables/catalogs.h"

namespace kvl::test::dialogs_test {
namespace {

using waybill::ModVariables;

constexpr const char* kLine = "Porcentajes";
constexpr const char* kCash = "Captura Datos de Cliente de Contado";

const ui::Control* ByUse(const std::vector<ui::Control>& controls, const std::string& use) {
  for (const ui::Control& c : controls) {
    if (c.use == use) return &c;
    if (const ui::Control* inner = ByUse(c.children, use)) return inner;
  }
  return nullptr;
}

class WorkshopDialogs : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    Access::KVL01200->Open();
    for (const auto& [id, name] : {std::pair<ULONG, const char*>{1234, "Puebla"}, {12, "Tehuacán"}}) {
      Access::KVL01200->ClearBuffer();
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
      ASSERT_EQ(Access::KVL01200->TryInsert(), Level::Benign);
    }
    Access::KVL01200->Close();
    Access::KVL01300->Open();
    Access::KVL01300->ClearBuffer();
    CEST.KVL01301 = 21;
    CEST.KVL01302 = "Puebla";
    ASSERT_EQ(Access::KVL01300->TryInsert(), Level::Benign);
    Access::KVL01300->Close();
  }

  void Open(void (*dialog)(ModVariables&), const std::string& title) {
    finished = false;
    ui::START([this, dialog] {
      GLOBALREQUEST = Request::Change;
      dialog(mod);
      request = GLOBALREQUEST;
      response = GLOBALRESPONSE;
      finished = true;
    });
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  bool Finished() {
    for (int i = 0; i < 500 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return finished;
  }
  void Close(const std::string& title, const std::string& how) {
    if (how == "close box")
      KVL_OK(server->CloseBox(title));
    else
      KVL_OK(server->Press(title, how));
    ASSERT_TRUE(Finished());
  }
  const ui::Control* Control(const std::string& title, const std::string& use) {
    snapshot = server->Snapshot(title);
    return snapshot ? ByUse(snapshot->controls, use) : nullptr;
  }

  ModVariables mod;
  std::atomic<bool> finished{false};
  std::atomic<int> request{-1}, response{-1};
  std::optional<ui::WindowModel> snapshot;
};

// The discount entry follows the form's discount mode; "&Acepta" takes the
// three values and raises the flag, "&Cancela" and the close box leave the
// values and the flag as they came; 2 is the answer whatever closes it.
TEST_F(WorkshopDialogs, LineValuesAreTakenOnlyWhenAccepted) {
  struct Case {
    BYTE mode;
    const char* how;
    const char* picture;
    const char* tip;
  };
  const Case cases[] = {{1, "&Acepta", "@N_6.2~%~", "Porcentaje de descuento"},
                        {0, "&Acepta", "@n7.2", "Importe de descuento"},
                        {1, "&Cancela", "@N_6.2~%~", "Porcentaje de descuento"},
                        {0, "close box", "@n7.2", "Importe de descuento"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " mode " + std::to_string(c.mode));
    mod = ModVariables{};
    mod.TDESCTO = c.mode;
    mod.IVA = 16;
    mod.DESCUENTO = Decimal<7, 2>("5.00");
    mod.COSTO = Decimal<11, 2>("120.00");
    mod.RAZON = "Otro valor del formulario";
    ASSERT_NO_FATAL_FAILURE(Open(workshop::MPorcentajes, kLine));
    const ui::Control* discount = Control(kLine, "MOD:DESCUENTO");
    ASSERT_TRUE(discount);
    EXPECT_EQ(discount->picture, c.picture);
    EXPECT_EQ(discount->tip, c.tip);
    EXPECT_TRUE(server->HasFocus(kLine, "MOD:IVA"));
    KVL_OK(server->Type(kLine, "MOD:IVA", "8"));
    KVL_OK(server->Type(kLine, "MOD:DESCUENTO", "12.50"));
    KVL_OK(server->Type(kLine, "MOD:COSTO", "99.90"));
    Close(kLine, c.how);
    const bool accepted = std::string(c.how) == "&Acepta";
    EXPECT_EQ(mod.APORCENTAJES, accepted ? 1 : 0);
    EXPECT_EQ(mod.IVA, accepted ? 8 : 16);
    EXPECT_EQ(mod.DESCUENTO.ToString(), accepted ? "12.50" : "5.00");
    EXPECT_EQ(mod.COSTO.ToString(), accepted ? "99.90" : "120.00");
    EXPECT_EQ(mod.RAZON.Clip(), "Otro valor del formulario");
    EXPECT_EQ(request, 0);
    EXPECT_EQ(response, Response::Cancelled);
  }
}

// A discount the line's field cannot hold: the entry takes no more than
// 999.99, and one larger handed in by the form is refused at "&Acepta" with
// the dialog open; 999.99 is taken.
TEST_F(WorkshopDialogs, DiscountAboveWhatTheLineHoldsIsRefused) {
  mod.TDESCTO = 0;
  mod.DESCUENTO = Decimal<7, 2>("1500.00");
  ASSERT_NO_FATAL_FAILURE(Open(workshop::MPorcentajes, kLine));
  KVL_OK(server->Press(kLine, "&Acepta"));
  ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, workshop::kDiscountTooLarge);
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kLine));
  EXPECT_TRUE(server->HasFocus(kLine, "MOD:DESCUENTO"));
  EXPECT_EQ(mod.APORCENTAJES, 0);
  KVL_OK(server->Type(kLine, "MOD:DESCUENTO", "1000.00"));
  box = Box();
  EXPECT_NE(box.text.find("1000.00"), std::string::npos) << box.text;
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kLine, "MOD:DESCUENTO", "999.99"));
  Close(kLine, "&Acepta");
  EXPECT_EQ(mod.APORCENTAJES, 1);
  EXPECT_EQ(mod.DESCUENTO.ToString(), "999.99");
}

// The postal code line: blank with nothing in it, "n05" digits, " - " only
// when a name is set, cut to 40 characters.
TEST(PostalCityState, LineOfCodeCityAndState) {
  struct Case {
    ULONG code;
    const char *city, *state, *line;
  };
  const Case cases[] = {{0, "", "", ""},
                        {3400, "Puebla", "Puebla", "03400 - Puebla Puebla"},
                        {72000, "", "Puebla  ", "72000 -  Puebla"},
                        {0, "Tehuacán", "", "      - Tehuacán"},
                        {1, "San Martín Texmelucan de Labastida", "Puebla", "00001 - San Martín Texmelucan de Labasti"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = workshop::PostalCityState(c.code, c.city, c.state);
    EXPECT_EQ(std::string(text::Clip(line)), std::string(text::Clip(c.line)));
  }
}

// The buyer's data: shown as the form loaded them, the new name and street
// taken with the postal code line; the city takes four digits, one that does
// not exist opens the cities list (nothing chosen: 0 and no name).
TEST_F(WorkshopDialogs, CashClientAcceptedKeepsTheTypedDataAndTheLine) {
  mod.RAZON = "VENTAS DE CONTADO";
  mod.DIRECCION1 = "Conocido";
  mod.DIRECCION3 = "Centro";  // not in the dialog: kept
  mod.NUMEXTERIOR = 14;
  mod.CP = 3400;
  std::atomic<int> listed{0};
  ScopedProcedure cities("BrowseKVL01200", [&listed] {
    ++listed;
    GLOBALRESPONSE = Response::Cancelled;
  });
  ASSERT_NO_FATAL_FAILURE(Open(workshop::CapturaCteContado, kCash));
  EXPECT_EQ(Shown(kCash, "MOD:RAZON"), "VENTAS DE CONTADO");
  EXPECT_EQ(Control(kCash, "MOD:CLAVECD")->picture, "@n_4");
  KVL_OK(server->Type(kCash, "MOD:RAZON", "Refacciones Juárez"));
  KVL_OK(server->Type(kCash, "MOD:DIRECCION1", "Av. Reforma 10"));
  KVL_OK(server->Type(kCash, "MOD:CLAVECD", "777"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(Shown(kCash, "MOD:CLAVECD"), "0");
  EXPECT_EQ(Shown(kCash, "MOD:CIUDAD"), "");
  KVL_OK(server->Type(kCash, "MOD:CLAVECD", "1234"));
  KVL_OK(server->Type(kCash, "MOD:CLAVEEDO", "21"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(Shown(kCash, "MOD:CLAVECD"), "1234");
  EXPECT_EQ(Shown(kCash, "MOD:CIUDAD"), "Puebla");
  EXPECT_EQ(Shown(kCash, "MOD:ESTADO"), "Puebla");
  Close(kCash, "&Acepta");
  EXPECT_EQ(mod.RAZON.Clip(), "Refacciones Juárez");
  EXPECT_EQ(mod.DIRECCION1.Clip(), "Av. Reforma 10");
  EXPECT_EQ(mod.DIRECCION3.Clip(), "Centro");
  EXPECT_EQ(mod.NUMEXTERIOR, 14u);
  EXPECT_EQ(mod.CLAVECD, 1234u);
  EXPECT_EQ(mod.CLAVEEDO, 21u);
  EXPECT_EQ(mod.CPCDEDO.Clip(), "03400 - Puebla Puebla");
  EXPECT_EQ(response, Response::Cancelled);
}

// "&Cancela" and the close box put back what the dialog found, also the
// fields already left and the names looked up.
TEST_F(WorkshopDialogs, CashClientCancelledPutsEverythingBack) {
  for (const char* how : {"&Cancela", "close box"}) {
    SCOPED_TRACE(how);
    mod = ModVariables{};
    mod.RAZON = "VENTAS DE CONTADO";
    mod.CLAVECD = 12;
    mod.CIUDAD = "Tehuacán";
    mod.CPCDEDO = "75700 - Tehuacán";
    mod.NOMBRE = "Bodega";
    const ModVariables before = mod;
    ASSERT_NO_FATAL_FAILURE(Open(workshop::CapturaCteContado, kCash));
    KVL_OK(server->Type(kCash, "MOD:RAZON", "Nombre tecleado"));
    KVL_OK(server->Type(kCash, "MOD:CLAVECD", "1234"));
    KVL_OK(server->Type(kCash, "MOD:NOMBRE", "Otro consignatario"));
    KVL_OK(server->Type(kCash, "MOD:RFC", "XAXX010101000"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kCash, "MOD:CIUDAD"), "Puebla");
    Close(kCash, how);
    EXPECT_EQ(mod.RAZON.Clip(), before.RAZON.Clip());
    EXPECT_EQ(mod.CLAVECD, 12u);
    EXPECT_EQ(mod.CIUDAD.Clip(), "Tehuacán");
    EXPECT_EQ(mod.NOMBRE.Clip(), "Bodega");
    EXPECT_EQ(mod.RFC.Clip(), "");
    EXPECT_EQ(mod.CPCDEDO.Clip(), "75700 - Tehuacán");
  }
}

// Opened by name, the dialogs work on the set the form lends to its
// thread; another form's set is not touched.
TEST_F(WorkshopDialogs, ByNameTheLentSetOfTheCallingFormIsUsed) {
  const ui::Procedure line = ui::FindProcedure("MPorcentajes");
  ASSERT_TRUE(line);
  ASSERT_TRUE(ui::FindProcedure("CapturaCteContado"));
  ModVariables first, second;
  first.IVA = 16;
  second.IVA = 4;
  std::atomic<int> done{0};
  ui::START([&] {
    workshop::LendValues loan(first);
    line();
    ++done;
  });
  ASSERT_TRUE(server->WaitWindow(kLine));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kLine, "MOD:IVA"), "16%");
  KVL_OK(server->Type(kLine, "MOD:IVA", "8"));
  KVL_OK(server->Press(kLine, "&Acepta"));
  for (int i = 0; i < 500 && done < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(done, 1);
  EXPECT_EQ(first.IVA, 8);
  EXPECT_EQ(first.APORCENTAJES, 1);
  EXPECT_EQ(second.IVA, 4);
  EXPECT_EQ(second.APORCENTAJES, 0);
  EXPECT_EQ(&workshop::LentValues(), &workshop::LentValues()) << "the thread's own set while none is lent";
}

}  // namespace
}  // namespace kvl::test
