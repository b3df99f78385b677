// The fuel voucher form as a user works it from the list: the folio offered
// from the office's counter and the counter raised only upward by a new
// voucher, a folio another station took refused with the form open, an
// office changed on an existing voucher, the unit's checks and driver, and
// the printed voucher with its address line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "support/outside_sql.h"
#include "tests/vouchers/voucher_fixture.h"
#include "traffic/fuel/vouchers.h"

namespace kvl::test::voucher_form_test {
namespace {

const std::string kList = "Captura Vales de Combustible";
const std::string kNew = "Agrega Vale de Combustible";
const std::string kChange = "Modifica Vale de Combustible";

class VoucherFormTest : public VoucherTest {
 protected:
  void SetUp() override {
    VoucherTest::SetUp();
    StoreCollaborator(7, "Ana Ruiz");
    Store(Access::KVL01600, [] {
      COL.KVL01601 = 9;
      COL.KVL01602 = "Luis Gómez";
      COL.KVL01603 = 1;
      COL.KVL01604 = "LUIS";
    });
    Office("CEN", "Centro", 41, 9);
    Office("NOR", "Norte", 5, 7);
  }
  void OpenList() {
    ui::START(BrowseKVL43940);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  void OpenForm(const std::string& button, const std::string& title, int row = 0) {
    if (row) { ASSERT_TRUE(server->PickRow(kList, "?Browse:1", row).ok); }
    KVL_OK(server->Press(kList, button));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // "&Acepta", the print question answered, back on the list.
  void Accept(const std::string& title, const std::string& print = "No") {
    KVL_OK(server->Press(title, "&Acepta"));
    const ui::ShownMessage asked = Box(print);
    EXPECT_EQ(asked.text, "¿ Desea imprimir el vale de combustible ?");
    EXPECT_EQ(asked.caption, "CONFIRMACION");
    if (print != "No") return;
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(title));
  }
  // The printed voucher, previewed not: its pages line by line.
  std::vector<std::string> Printed() {
    EXPECT_TRUE(server->WaitWindow("Preliminar"));
    EXPECT_TRUE(server->Press("Preliminar", "&No").ok);
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard l(printed.lock);
        if (!printed.jobs.empty()) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(server->WaitWindow(kList));
    EXPECT_TRUE(server->Settle());
    std::vector<std::string> lines = LastPrintedLines();
    std::erase(lines, std::string());
    return lines;
  }
};

TEST_F(VoucherFormTest, ANewVoucherTakesItsOfficesCounterAndRaisesItOnlyUpward) {
  OpenList();
  OpenForm("&Agrega", kNew);
  // The first office by code, its counter + 1 and its authoriser; a full tank.
  EXPECT_EQ(Shown(kNew, "Folio del Vale:"), "CEN");
  EXPECT_EQ(Shown(kNew, "VCOM:KVL43942"), "42");
  EXPECT_EQ(Shown(kNew, "Autorizó:"), "9");
  EXPECT_EQ(Shown(kNew, "Capturó:"), "7");
  EXPECT_EQ(Shown(kNew, "VCOM:KVL43943"), "09/01/2020");
  EXPECT_TRUE(server->State(kNew, "¿ Tanque Lleno ?")->checked);
  EXPECT_TRUE(server->State(kNew, "VCOM:KVL43950")->disabled);
  EXPECT_TRUE(server->State(kNew, "&2) Datos de Surtido")->hidden);
  Accept(kNew);
  EXPECT_EQ(Counter("CEN"), 42u);
  // A lower folio typed leaves the counter.
  OpenForm("&Agrega", kNew);
  EXPECT_EQ(Shown(kNew, "VCOM:KVL43942"), "43");
  KVL_OK(server->Type(kNew, "VCOM:KVL43942", "30"));
  Accept(kNew);
  EXPECT_EQ(Counter("CEN"), 42u);
  // Another office proposes its own; a folio another station took meanwhile
  // is refused by the key, the counter left to that station's save.
  OpenForm("&Agrega", kNew);
  KVL_OK(server->PickEntry(kNew, "Folio del Vale:", "NOR"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "VCOM:KVL43942"), "6");
  EXPECT_EQ(Shown(kNew, "Autorizó:"), "7");
  Voucher({.office = "NOR", .folio = 6});
  SetCounter("NOR", 6);
  KVL_OK(server->Press(kNew, "&Acepta"));
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, "Agregar este registro crearía un duplicado en la llave: Por Folio");
  EXPECT_EQ(refused.caption, "Error de llave duplicada");
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->IsOpen(kNew));
  // The office chosen again proposes the raised counter + 1.
  KVL_OK(server->PickEntry(kNew, "Folio del Vale:", "CEN"));
  KVL_OK(server->PickEntry(kNew, "Folio del Vale:", "NOR"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "VCOM:KVL43942"), "7");
  Accept(kNew);
  EXPECT_EQ(Counter("NOR"), 7u);
  EXPECT_EQ(Counter("CEN"), 42u);
  EXPECT_EQ(Vouchers(), (std::vector<std::string>{"CEN 30 0 0 9 1 0.000 0", "CEN 42 0 0 9 1 0.000 0",
                                                  "NOR 6 0 0 0 1 0.000 0", "NOR 7 0 0 7 1 0.000 0"}));
  CloseList(kList, "&Cierra");
}

// The counter is raised in the voucher's own save: when the office cannot
// be written nothing is saved, the user is told and the form stays open.
TEST_F(VoucherFormTest, AnOfficeThatCannotBeWrittenSavesNoVoucher) {
  OpenList();
  OpenForm("&Agrega", kNew);
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL03810 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kNew, "&Acepta"));
  EXPECT_EQ(Box().text, "No se pudo actualizar tabla de oficinas . . . ");
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->IsOpen(kNew));
  EXPECT_TRUE(Vouchers().empty());
  EXPECT_EQ(Counter("CEN"), 41u);
  ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");
  Accept(kNew);
  EXPECT_EQ(Vouchers(), (std::vector<std::string>{"CEN 42 0 0 9 1 0.000 0"}));
  EXPECT_EQ(Counter("CEN"), 42u);
  CloseList(kList, "&Cierra");
}

// Moving a voucher to another office proposes that office's counter + 1
// without raising it.
TEST_F(VoucherFormTest, AVoucherMovedToAnotherOfficeLeavesItsCounter) {
  Voucher({.office = "CEN", .folio = 41});
  OpenList();
  OpenForm("&Modifica", kChange, 1);
  EXPECT_FALSE(server->State(kChange, "&2) Datos de Surtido")->hidden);
  EXPECT_EQ(Shown(kChange, "VCOM:KVL43942"), "41");
  KVL_OK(server->PickEntry(kChange, "Folio del Vale:", "NOR"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "VCOM:KVL43942"), "6");
  Accept(kChange);
  EXPECT_EQ(Counter("NOR"), 5u);
  EXPECT_EQ(Counter("CEN"), 41u);
  EXPECT_EQ(Vouchers(), (std::vector<std::string>{"NOR 6 0 0 7 1 0.000 0"}));
  CloseList(kList, "&Cierra");
}

// A unit written off before the capture date is refused and emptied; one
// written off that day is taken with its driver, who replaces a driver
// chosen by hand when "&Acepta" is pressed. Litres are asked for once the
// tank is not filled.
TEST_F(VoucherFormTest, TheUnitIsCheckedAndBringsItsDriver) {
  Driver(3, "Juan Pérez");
  Driver(4, "Pedro López");
  Unit({.id = 1, .economic = "T-101", .driver = 3, .withdrawn = 80000});
  Unit({.id = 2, .economic = "T-202", .driver = 4, .withdrawn = 79999});
  OpenList();
  OpenForm("&Agrega", kNew);
  KVL_OK(server->Type(kNew, "Unidad:", "2"));
  const ui::ShownMessage withdrawn = Box();
  EXPECT_EQ(withdrawn.text, "La unidad esta dada de baja ...");
  EXPECT_EQ(withdrawn.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "Unidad:"), "0");
  KVL_OK(server->Type(kNew, "Unidad:", "1"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kNew, "Operador:"), "3");
  EXPECT_EQ(Shown(kNew, "UNI:KVL03212"), "T-101");
  KVL_OK(server->Type(kNew, "Operador:", "4"));
  KVL_OK(server->SetCheck(kNew, "¿ Tanque Lleno ?", false));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kNew, "VCOM:KVL43950")->disabled);
  KVL_OK(server->Type(kNew, "VCOM:KVL43950", "150.5"));
  Accept(kNew);
  EXPECT_EQ(Vouchers(), (std::vector<std::string>{"CEN 42 1 3 9 0 150.500 0"}));
  // Filled again, the tank takes no litres.
  OpenForm("&Modifica", kChange, 1);
  KVL_OK(server->SetCheck(kChange, "¿ Tanque Lleno ?", true));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kChange, "VCOM:KVL43950")->disabled);
  Accept(kChange);
  EXPECT_EQ(Vouchers(), (std::vector<std::string>{"CEN 42 1 3 9 1 0.000 0"}));
  CloseList(kList, "&Cierra");
}

TEST_F(VoucherFormTest, TheAddressLineLeavesOutWhatTheCompanyLacks) {
  const struct {
    ULONG exterior;
    const char* interior;
    ULONG postal;
    const char* line;
  } cases[] = {{0, "", 0, "Av. Juárez Monterrey N.L."},
               {120, "B", 64000, "Av. Juárez    120 B Monterrey N.L. C.P. 64000"},
               {7, "", 1234, "Av. Juárez      7 Monterrey N.L. C.P. 01234"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Empty(Access::KVL00000);
    Company("Av. Juárez  ", c.exterior, c.interior, "Monterrey", "N.L.", c.postal);
    EXPECT_EQ(vouchers::CompanyAddress(), c.line);
  }
  GLO.NOMBRE = "Otra Empresa";
  EXPECT_EQ(vouchers::CompanyAddress(), "");
}

// The printed voucher: a full tank reads "RELLENO"; a supplier by number
// prints six digits, one without number its key.
TEST_F(VoucherFormTest, ThePrintedVoucherShowsWhatWasSaved) {
  Company("Av. Juárez", 0, "", "Monterrey", "N.L.", 0);
  FuelType(2, "Diesel");
  Driver(3, "Juan Pérez");
  Unit({.id = 1, .economic = "T-101", .driver = 3, .fuel = 2, .make = "Kenworth", .model = "T800",
        .plates = "ABC123"});
  Supplier(15, "", "Gasolinera Norte");
  Supplier(0, "GASN", "Gasolinera Sur");
  const struct {
    ULONG supplier;
    const char* key;
    BYTE full;
    const char* litres;
    const char* supplierLine;
    const char* name;
    const char* litresLine;
  } cases[] = {{15, "", 1, "0", "FOLIO: 00000042 PROVEEDOR: 000015 FECHA: 09/01/2020", "Gasolinera Norte",
                "VALE POR: Diesel LITROS: RELLENO"},
               {0, "GASN", 0, "1500.5", "FOLIO: 00000042 PROVEEDOR: GASN FECHA: 09/01/2020", "Gasolinera Sur",
                "VALE POR: Diesel LITROS: 1,500.500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Empty(Access::KVL43940);
    {
      std::lock_guard l(printed.lock);
      printed.jobs.clear();
    }
    Voucher({.office = "CEN", .folio = 42, .unit = 1, .driver = 3, .supplier = c.supplier, .supplierKey = c.key,
             .full = c.full, .litres = c.litres});
    OpenList();
    OpenForm("&Modifica", kChange, 1);
    KVL_OK(server->Type(kChange, "Autorizó:", "9"));
    Accept(kChange, "Yes");
    const std::vector<std::string> lines = Printed();
    const std::vector<std::string> expected = {"Transportes Uno",
                                               "Av. Juárez Monterrey N.L.",
                                               c.supplierLine,
                                               c.name,
                                               c.litresLine,
                                               "OPERADOR: Juan Pérez",
                                               "PLACAS: ABC123 UNIDAD: T-101",
                                               "Kenworth T800",
                                               "AUTORIZO: Luis Gómez"};
    EXPECT_EQ(lines, expected);
    CloseList(kList, "&Cierra");
  }
}

}  // namespace
}  // namespace kvl::test
