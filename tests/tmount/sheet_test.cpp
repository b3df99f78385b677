// The measurement sheet: each tyre's place as a table of cases (never
// mounted, dismounted, on a unit, on a trailer, at an internal or external
// order, delivered, written off), the depth margin and the state chosen,
// and the printed page with its groups and counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tmount/mount_fixture.h"
#include "tyres/measurements/sheet.h"

namespace kvl::test::sheet_test {
namespace {

const std::string kWindow = "Formato de Mediciones";

class SheetTest : public MountTest {
 protected:
  void SetUp() override {
    MountTest::SetUp();
    StoreUnit(4, "U-12");
    StoreTrailer(4, "R-7");
    StoreCollaborator(3, "Juan Pérez");
    StoreSupplier(5, "", "Llantera Cinco");
    Store(Access::KVL04700, [] {
      LTMOV.KVL04701 = 1;
      LTMOV.KVL04702 = "Renovado";
    });
    const struct {
      ULONG id;
      LONG writtenOff;
      ULONG minDepth;
    } tyres[] = {{1, 0, 5}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, Date(1, 1, 2026), 0}};
    for (const auto& t : tyres)
      StoreTyre({.id = t.id, .economic = "E-" + std::to_string(t.id), .writtenOff = t.writtenOff, .minDepth = t.minDepth});
    StoreMount({.tyre = 2, .equipment = 4, .dismounted = Date(2, 2, 2026)});
    StoreMount({.tyre = 3, .equipment = 4, .axle = "Trasero", .side = "Derecho", .position = "Interior"});
    StoreMount({.tyre = 4, .kind = "Remolque", .equipment = 4});
    StoreMount({.tyre = 7, .equipment = 4, .axle = "Medio"});
    StoreOrder(1, 3, 0, 5);          // internal, tyre 5 pending
    StoreOrder(2, 0, 5, 6);          // external, tyre 6 pending
    StoreOrder(3, 0, 5, 7, true);    // tyre 7 delivered: its mounting stands
  }
  void StoreOrder(ULONG order, ULONG collaborator, ULONG supplier, ULONG tyre, bool delivered = false) {
    Store(Access::KVL04800, [&] {
      MMOVL.KVL04801 = order;
      MMOVL.KVL04802 = static_cast<ULONG>(Date(3, 1, 2026));
      MMOVL.KVL04805 = 1;
      MMOVL.KVL04807 = collaborator;
      MMOVL.KVL04808 = supplier;
    });
    Store(Access::KVL04810, [&] {
      DMOVL.KVL04811 = order;
      DMOVL.KVL04812 = tyre;
      DMOVL.KVL04813 = 4;
      DMOVL.KVL04816 = delivered ? static_cast<ULONG>(Date(3, 5, 2026)) : 0;
    });
  }
  // "tyre state reference place" for each row of the sheet.
  std::vector<std::string> Sheet(const sheet::SheetFilter& filter) {
    sheet::SheetData data;
    sheet::FillSheet(filter, data);
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      data.QIMPRIME.Get(i);
      const sheet::SheetRow& r = *data.QIMPRIME;
      rows.push_back(std::to_string(r.QID_LLANTA) + " " + std::to_string(r.QESTADO) + " " +
                     std::string(text::Clip(r.QTXTASIGNA.View())) + " | " + std::string(text::Clip(r.QPOSICION.View())));
    }
    return rows;
  }
};

TEST_F(SheetTest, EachTyreStandsWhereItsLastMovementLeftIt) {
  EXPECT_EQ(Sheet({}), (std::vector<std::string>{
                           "1 1  | ",                                   // never mounted
                           "2 1  | ",                                   // dismounted
                           "3 2 U-12 | Trasero Derecho Interior",       // on the unit
                           "7 2 U-12 | Medio Izquierdo Exterior",       // delivered back, still mounted
                           "4 3 R-7 | Delantero Izquierdo Exterior",    // on the trailer
                           "5 4 Juan Pérez | Renovado",                 // internal order
                           "6 5 Llantera Cinco | Renovado"}));          // external order
}

TEST_F(SheetTest, TheMarginAndTheStateSelectTyres) {
  struct Case {
    sheet::SheetFilter filter;
    std::vector<ULONG> tyres;
  };
  // Tyre 1: minimum 5, never measured: difference 5.
  const Case cases[] = {{{.margin = 5}, {1}},
                        {{.margin = 6}, {}},
                        {{.state = "Unidad"}, {3, 7}},
                        {{.state = "Remolque"}, {4}},
                        {{.state = "Mantenimiento"}, {5, 6}},
                        {{.state = "Almacén"}, {1, 2}},
                        {{.first = 3, .last = 5}, {3, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.state + " " + std::to_string(c.filter.margin));
    std::vector<ULONG> ids;
    for (const std::string& row : Sheet(c.filter)) ids.push_back(std::stoul(row));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, c.tyres);
  }
}

TEST_F(SheetTest, ThePagePrintsItsGroupsAndCounts) {
  ui::START(FormatoMediciones);
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> lines = PrintReport(kWindow);
  // The group headings name the two columns "Fecha", "Profundidad" and
  // "Presión" stand under twice.
  const std::vector<std::string> read = LastPrintedLines();
  EXPECT_TRUE(Has(read, "Valores Mínimos Ultima Medición Nueva Medición"));
  EXPECT_TRUE(Has(read, "Iden. N. Económico Referencia Descripción Profundidad Presión Fecha Prof. Fecha Profundidad Presión"));
  for (const char* text : {"Inventario de Llantas en orden Numérico", "De la llanta Inicial a la Final, Profundidad 0, TODOS",
                           "TOTAl DE LLANTAS EN ALMACEN", "TOTAl DE LLANTAS EN UNIDADES", "TOTAl DE LLANTAS EN REMOLQUES",
                           "TOTAl DE LLANTAS EN MANTENIMIENTO INTERNO", "TOTAl DE LLANTAS EN MANTENIMIENTO EXTERNO",
                           "TOTAL GENERAL DE LLANTAS"})
    EXPECT_TRUE(Has(lines, text)) << text;
  EXPECT_TRUE(server->IsOpen(kWindow)) << "the window stays for another run";
  Finish(kWindow);
}

}  // namespace
}  // namespace kvl::test
