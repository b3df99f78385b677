// The deposit-bank list as a user works it: the refusal said once as a
// refused picker opens and again on each guarded button while choosing a
// bank still works; nothing refused from the menu or to a supervisor; the
// report of the banks the description locator leaves; a repeated
// description, a bank a driver names, and a changed identifier carried to
// the drivers.
#include <gtest/gtest.h>

#include "classifiers/catalog_fixture.h"
#include "common/catalogs/driver_pay.h"
#include "tables/control.h"
#include "tables/drivers_routes.h"

namespace kvl::test::deposit_banks_test {
namespace {

const std::string kTitle = "Banco de Depósito", kAdd = "Agrega Banco de Depósito",
                  kChange = "Modifica Banco de Depósito";

class DepositBanksTest : public ClassifierWindowsTest {
 protected:
  void SetUp() override {
    ClassifierWindowsTest::SetUp();
    StoreBank(1, "Banco del Norte");
    StoreBank(2, "Caja Popular");
    StoreBank(3, "NORTEÑA Financiera");
  }
  void StoreBank(ULONG id, const std::string& name) {
    Store(Access::KVL03700, [&] {
      BDEP.KVL03701 = id;
      BDEP.KVL03702 = name;
    });
  }
  // The user is no supervisor; granted the option, or not.
  void User(bool supervisor, bool granted) {
    GLO.ENTROSUPER = supervisor ? 1 : 0;
    Empty({Access::KVL91000, Access::KVL91100});
    if (granted) Grant("Bancos de Depósito");
  }
  // What is said as the picker opens, then the picker closed.
  std::vector<std::string> SaidOnOpening() {
    PickerRun run;
    run.Start(BrowseKVL03700, [] { return static_cast<long>(BDEP.KVL03701); });
    std::vector<std::string> said;
    EXPECT_TRUE(server->WaitWindow(kTitle));
    EXPECT_TRUE(server->Settle());
    if (server->PendingMessage()) said.push_back(Box().text);
    EXPECT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage()) << "said once";
    EXPECT_TRUE(server->Press(kTitle, "&Cierra").ok);
    EXPECT_TRUE(run.Wait());
    EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    return said;
  }
};

TEST_F(DepositBanksTest, OnlyARefusedPickerIsWarnedAsItOpens) {
  struct Case {
    const char* what;
    bool supervisor, granted;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"refused", false, false, {"Verifique sus Permisos de Accesos..."}},
      {"granted", false, true, {}},
      {"supervisor", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    User(c.supervisor, c.granted);
    EXPECT_EQ(SaidOnOpening(), c.said);
  }
}

// After the warning the guarded buttons say it again and do nothing, while
// "&Selecciona" returns the bank; from the menu the same user is refused
// nothing and told nothing.
TEST_F(DepositBanksTest, ARefusedPickerStillSelectsAndTheMenuListRefusesNothing) {
  User(false, false);
  PickerRun run;
  run.Start(BrowseKVL03700, [] { return static_cast<long>(BDEP.KVL03701); });
  const ui::ShownMessage opening = Box();
  EXPECT_EQ(opening.text, "Verifique sus Permisos de Accesos...");
  EXPECT_EQ(opening.caption, "AVISO");
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  for (const char* action : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"}) {
    SCOPED_TRACE(action);
    KVL_OK(server->Press(kTitle, action));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, "Verifique sus Permisos de Accesos...");
    EXPECT_EQ(box.caption, "AVISO");
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(kAdd));
    EXPECT_FALSE(server->IsOpen(kChange));
    EXPECT_FALSE(server->IsOpen("Preliminar"));
  }
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Selecciona"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 2);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

  ui::START(BrowseKVL03700);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->Press(kTitle, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  Close(kTitle);
}

// On the description tab the report prints the banks whose description
// holds the typed text in any capitals, titled in alphabetical order.
TEST_F(DepositBanksTest, TheReportPrintsWhatTheDescriptionLocatorLeaves) {
  ui::START(BrowseKVL03700);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  std::vector<std::string> page = PrintReport(kTitle);
  EXPECT_TRUE(Has(page, "Reporte de bancos de depósito en orden numérico"));
  KVL_OK(server->PickTab(kTitle, "&2) Por Descripción"));
  KVL_OK(server->Type(kTitle, "Descripción:", "norte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, "?Browse:1", 2), (std::vector<std::string>{"Banco del Norte", "NORTEÑA Financiera"}));
  page = PrintReport(kTitle);
  EXPECT_TRUE(Has(page, "Reporte de bancos de depósito en orden alfabético"));
  EXPECT_TRUE(Has(page, "Banco del Norte"));
  EXPECT_TRUE(Has(page, "NORTEÑA Financiera"));
  EXPECT_FALSE(Has(page, "Caja Popular"));

  // Nothing left: the report button is disabled.
  KVL_OK(server->Type(kTitle, "Descripción:", "zzz"));
  ASSERT_TRUE(server->Settle());
  const auto report = server->State(kTitle, "&Reporte");
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->disabled);
  Close(kTitle);
}

TEST_F(DepositBanksTest, DuplicateDescriptionDriverReferenceAndChangedId) {
  Store(Access::KVL03600, [] {
    TOPE.KVL03601 = 1;
    TOPE.KVL03402 = "Juan Pérez";
    TOPE.KVL03636 = "Ninguno";
    TOPE.KVL03625 = 1;
  });
  ui::START(BrowseKVL03700);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "Descripción:", "CAJA POPULAR"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage duplicate = Box();
  EXPECT_EQ(duplicate.caption, "Error de llave duplicada");
  EXPECT_EQ(duplicate.text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());

  KVL_OK(server->PickRow(kTitle, "?Browse:1", 1));
  KVL_OK(server->Press(kTitle, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_NE(refused.text.find("KVL03600"), std::string::npos) << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, "?Browse:1"), 3);

  KVL_OK(server->PickRow(kTitle, "?Browse:1", 1));
  KVL_OK(server->Press(kTitle, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "Identificador:", "9"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  Close(kTitle);
  ULONG bank = 0;
  EXPECT_TRUE(Read(Access::KVL03600, KVL03600::PKID_OPERADOR, [&] { TOPE.KVL03601 = 1; }));
  bank = TOPE.KVL03625;
  EXPECT_EQ(bank, 9u) << "the driver follows the bank";
}

}  // namespace
}  // namespace kvl::test
