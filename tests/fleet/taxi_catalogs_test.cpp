// The taxi catalogs: the twin taximeter and radio-frequency catalogs, the
// taxi movement types and the picker over their alias.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "classifiers/catalog_fixture.h"
#include "common/fleet/fleet_catalogs.h"
#include "tables/taxis.h"

namespace kvl::test::taxi_catalogs_test {
namespace {

class TaxiCatalogsTest : public ClassifierWindowsTest {
 protected:
  // A row of the unit taxi data whose field holds value.
  void StoreUnitTaxiData(ULONG unit, const char* field, ULONG value) {
    FileManager& f = *Access::KVL20100;
    f.Open();
    f.ClearBuffer();
    FillRecord(f.Desc(), f.Buffer());
    DAUNI.KVL20101 = unit;
    f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)].setInt(f.Buffer(), value);
    EXPECT_EQ(f.TryInsert(), Level::Benign);
    f.Close();
  }
  int UnitTaxiData(const char* field, ULONG value) {
    FileManager& f = *Access::KVL20100;
    f.Open();
    int n = 0;
    const auto& desc = f.Stored().fields[static_cast<std::size_t>(f.FieldNumber(field) - 1)];
    for (f.Set(); f.TryNext() == Level::Benign;)
      if (desc.getInt(f.Buffer()) == static_cast<std::int64_t>(value)) ++n;
    f.Close();
    return n;
  }
  void StoreMovementType(ULONG id, const std::string& description, const std::string& nature, BYTE balance) {
    Store(Access::KVL20700, [&] {
      TTMOV.KVL20701 = id;
      TTMOV.KVL20702 = description;
      TTMOV.KVL20703 = nature;
      TTMOV.KVL20704 = balance;
    });
  }
};

// The twins behave alike, each over its own table and texts.
TEST_F(TaxiCatalogsTest, TaximetersAndFrequenciesKeepRepeatedSerialsAndCarryAChangedId) {
  struct Case {
    void (*list)();
    std::string title, add, change, report;
    AccessRef table;
    const char* idTip;
    const char* taxiField;  // of the unit taxi data
  };
  const Case cases[] = {
      {BrowseKVL20200, "Taximetros", "Agrega Taximetro", "Modifica Taximetro", "Reporte de taximetros",
       Access::KVL20200, "Identificador del Taximetro", "KVL20103"},
      {BrowseKVL20300, "Frecuencias", "Agrega Frecuencia", "Modifica Frecuencia", "Reporte de frecuencias",
       Access::KVL20300, "Identificador de la Frecuencia", "KVL20104"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ui::START(c.list);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    // Two items with one serial number and brand; the serial is required,
    // the brand is not.
    for (const char* brand : {"Centrodyne", "Centrodyne", ""}) {
      KVL_OK(server->Press(c.title, "&Agrega"));
      ASSERT_TRUE(server->WaitWindow(c.add));
      if (std::string(brand).empty()) {
        KVL_OK(server->Press(c.add, "&Acepta"));
        ASSERT_TRUE(server->Settle());
        EXPECT_TRUE(server->HasFocus(c.add, "Número de Serie:"));
        KVL_OK(server->Type(c.add, "Número de Serie:", "zx-9"));
      } else {
        KVL_OK(server->Type(c.add, "Número de Serie:", "AB-100"));
        KVL_OK(server->Type(c.add, "Marca:", brand));
      }
      KVL_OK(server->Press(c.add, "&Acepta"));
      ASSERT_TRUE(server->WaitWindow(c.title));
      ASSERT_TRUE(server->Settle());
      ASSERT_FALSE(server->IsOpen(c.add));
    }
    EXPECT_EQ(Column(c.title, "?Browse:1", 2), (std::vector<std::string>{"AB-100", "AB-100", "zx-9"}));
    EXPECT_EQ(Column(c.title, "?Browse:1", 3), (std::vector<std::string>{"Centrodyne", "Centrodyne", ""}));

    // The serial locator filters in any case; the report prints what it leaves.
    KVL_OK(server->PickTab(c.title, "&2) Por Descripción"));
    KVL_OK(server->Type(c.title, "Descripción:", "X-"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(c.title, "?Browse:1", 2), std::vector<std::string>{"zx-9"});
    const std::vector<std::string> page = PrintReport(c.title, "Preliminar");
    EXPECT_TRUE(Has(page, c.report + " en orden alfabético"));
    EXPECT_FALSE(Has(page, "AB-100"));
    KVL_OK(server->Type(c.title, "Descripción:", ""));
    KVL_OK(server->PickTab(c.title, "&1) Por Identificador"));
    ASSERT_TRUE(server->Settle());

    // An item a unit's taxi data holds: not deleted; its changed id carried.
    StoreUnitTaxiData(1, c.taxiField, 1);
    KVL_OK(server->Press(c.title, "&Elimina"));
    EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
    const ui::ShownMessage refused = Box();
    EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
    EXPECT_NE(refused.text.find("KVL20100"), std::string::npos) << refused.text;
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(c.change));
    KVL_OK(server->Type(c.change, "Identificador:", "9"));
    KVL_OK(server->Press(c.change, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    Close(c.title);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_EQ(UnitTaxiData(c.taxiField, 9), 1);
    EXPECT_EQ(UnitTaxiData(c.taxiField, 1), 0);
    Empty({Access::KVL20100});
  }
}

TEST_F(TaxiCatalogsTest, MovementTypesStartAsChargesAndPrintTheirBalanceSwitch) {
  StoreMovementType(1, "Renta diaria", "Cargo", 1);
  const std::string list = "Tipos de Movimientos", add = "Agrega Tipo de Movimiento";
  ui::START(BrowseKVL20700);
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(list, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  EXPECT_EQ(Shown(add, "Naturaleza:"), "Cargo");
  EXPECT_FALSE(server->State(add, "¿ Controla Saldo ?")->checked);
  KVL_OK(server->Type(add, "Descripción:", "Abono al ahorro"));
  KVL_OK(server->PickEntry(add, "Naturaleza:", "Crédito"));
  KVL_OK(server->Press(add, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen(add));
  ASSERT_TRUE(Read(Access::KVL20700, KVL20700::PKID_TMOVTO, [] { TTMOV.KVL20701 = 2; }));
  EXPECT_EQ(text::Clip(TTMOV.KVL20703.View()), "Crédito");
  EXPECT_EQ(TTMOV.KVL20704, 0);
  EXPECT_EQ(Column(list, "?Browse:1", 3), (std::vector<std::string>{"Cargo", "Crédito"}));

  // A repeated description is refused.
  KVL_OK(server->Press(list, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(add));
  KVL_OK(server->Type(add, "Descripción:", "RENTA DIARIA"));
  KVL_OK(server->Press(add, "&Acepta"));
  EXPECT_EQ(Box().text, "Agregar este registro crearía un duplicado en la llave: Por Descripción");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(add, "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());

  const std::vector<std::string> page = PrintReport(list, "Preliminar");
  EXPECT_TRUE(Has(page, "Reporte de tipos de movimientos en orden numérico"));
  EXPECT_TRUE(Has(page, "SI"));
  EXPECT_TRUE(Has(page, "NO"));
  Close(list);
}

// The alias picker only chooses, asks no permission and answers in the
// alias's buffer.
TEST_F(TaxiCatalogsTest, TheAliasPickerLeavesItsChoiceInTheAliasBuffer) {
  StoreMovementType(1, "Renta diaria", "Cargo", 1);
  StoreMovementType(2, "Abono", "Crédito", 1);
  GLO.ENTROSUPER = 0;
  const std::string list = "Tipos de Movimientos";
  std::atomic<int> response{-1};
  std::atomic<long> alias{0}, own{0};
  ui::START([&] {
    Access::KVL20700->Open();
    TTMOV.KVL20701 = 77;  // what the thread's own buffer held before
    GLOBALREQUEST = Request::Select;
    BrowseKVL20710();
    alias = static_cast<long>(ATTMOV.KVL20701);
    own = static_cast<long>(TTMOV.KVL20701);
    response = GLOBALRESPONSE;
    Access::KVL20700->Close();
  });
  ASSERT_TRUE(server->WaitWindow(list));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "no permission asked";
  for (const char* action : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"})
    EXPECT_FALSE(server->State(list, action)) << action << " is not offered";
  KVL_OK(server->PickRow(list, "?Browse:1", 2));
  KVL_OK(server->Press(list, "&Selecciona"));
  for (int i = 0; i < 3000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(response, Response::Completed);
  EXPECT_EQ(alias, 2);
  EXPECT_EQ(own, 77) << "the movement types' own buffer untouched";
}

}  // namespace
}  // namespace kvl::test
