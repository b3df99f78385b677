// One fleet, each tyre in one state, read by the four reports: where the
// inventory puts it, whether the mounted list shows it under a unit, the
// statistics' status and equipment, and the history's events.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/treports/treports_fixture.h"

namespace kvl::test::places_test {
namespace {

using namespace tyrereports;

class TyreFleetTest : public TyreReportsTest {
 protected:
  void SetUp() override {
    TyreReportsTest::SetUp();
    // Unit 1 pulls trailer 10; unit 2 names 10 as its link (unit 1 comes
    // first) and pulls 11 as its second trailer; nobody pulls 12.
    StoreUnitPulling(1, "T-01", 10);
    StoreUnitPulling(2, "T-02", 0, 10, 11);
    StoreTrailer(10, "R-10");
    StoreTrailer(11, "R-11");
    StoreTrailer(12, "R-12");
    StoreCollaborator(5, "Juan Perez");
    StoreSupplier(7, "", "Llantera Norte");
    StoreServiceType(3, "Renovado");
    for (ULONG id = 101; id <= 111; ++id) {
      StoreTyre({.id = id, .economic = "L-" + std::to_string(id), .writtenOff = id == 109 ? Day(20) : 0,
                 .reason = id == 109 ? 4u : 0u, .supplier = 7, .minDepth = 8});
    }
    Mount(102, "Unidad", 1, Day(2), Day(5));                // dismounted
    Mount(103, "Unidad", 1, Day(3));                        // on a unit
    Mount(104, "Remolque", 10, Day(4), 0, "Trasero");       // on a pulled trailer
    Mount(105, "Remolque", 12, Day(4));                     // on a trailer nobody pulls
    Mount(106, "Unidad", 2, Day(4));                        // on a unit, at internal service
    Mount(109, "Unidad", 1, Day(6));                        // written off while mounted
    Mount(111, "Unidad", 2, Day(1));                        // an earlier open mounting...
    Mount(111, "Unidad", 2, Day(2), Day(9), "Medio", "Desgaste");  // ...then one dismounted
    StoreOrder(1, Day(10), 3, 5, 0);        // internal, not received completely
    StoreOrder(2, Day(11), 3, 0, 7);        // external
    StoreOrder(3, Day(12), 3, 5, 0, Day(15));  // received
    StoreLine(1, 106, "100", 0, 0, 6);
    StoreLine(2, 107, "50", 0, 0, 5);
    StoreLine(3, 108, "70", Day(15), 1);
    StoreLine(1, 109, "10");
    StoreLine(1, 110, "20", Day(14), 1);  // its own line delivered, the order still open
    StoreLine(99, 105, "30");             // an order that does not exist
  }
};

struct Case {
  ULONG tyre;
  USHORT state;             // inventory
  std::string where;        // inventory: reference id and text
  ULONG onUnit;             // mounted list: the unit, 0 when not listed
  std::string status;       // statistics
  std::string equipment;
  std::string events;       // history, in print order
};

TEST_F(TyreFleetTest, EachStateAcrossTheReports) {
  const std::vector<Case> cases = {
      {101, 1, "0 ", 0, "Almacen", "", "Alta"},
      {102, 1, "0 ", 0, "Almacen", "", "Alta Montaje Desmontaje"},
      {103, 2, "1 T-01", 1, "Unidad", "T-01", "Alta Montaje"},
      {104, 2, "1 T-01 R-10", 1, "Remolque", "R-10", "Alta Montaje"},
      {105, 3, "12 R-12", 0, "Remolque", "R-12", "Alta Montaje"},
      {106, 4, "5 Juan Perez", 0, "Mantenimiento", "", "Alta Montaje"},
      {107, 5, "7 Llantera Norte", 0, "Mantenimiento", "", "Alta"},
      {108, 1, "0 ", 0, "Almacen", "", "Alta Mantenimiento"},
      {109, 6, "0 ", 0, "Baja", "", "Alta Montaje Baja"},
      {110, 1, "0 ", 0, "Mantenimiento", "", "Alta Mantenimiento"},
      {111, 1, "0 ", 0, "Almacen", "", "Alta Montaje Montaje Desmontaje"},
  };
  inventory::Data inv;
  ASSERT_EQ(inventory::Fill({}, inv), cases.size());
  std::map<ULONG, inventory::Row> placed;
  for (std::size_t i = 1; inv.QIMPRIME.Get(i); ++i) placed[inv.QIMPRIME->QID_LLANTA] = *inv.QIMPRIME.operator->();
  mounted::Data mnt;
  mounted::Fill({}, mnt);
  std::map<ULONG, ULONG> listed;
  for (std::size_t i = 1; mnt.QIMPRIME.Get(i); ++i) listed[mnt.QIMPRIME->QID_LLANTA] = mnt.QIMPRIME->QID_NASIGNA;
  statistics::Data sta;
  statistics::Fill({}, sta);
  std::map<std::string, statistics::Row> stats;
  for (std::size_t i = 1; sta.QIMPRIME.Get(i); ++i) stats[sta.QIMPRIME->QNUMECO] = *sta.QIMPRIME.operator->();
  history::Data his;
  history::Fill({}, his);
  std::map<ULONG, std::string> events;
  for (std::size_t i = 1; his.QIMPRIME.Get(i); ++i) {
    std::string& e = events[his.QIMPRIME->QID_LLANTA];
    e += (e.empty() ? "" : " ") + his.QIMPRIME->QTMOVTO;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tyre);
    const inventory::Row& r = placed.at(c.tyre);
    EXPECT_EQ(r.QESTADO, c.state);
    EXPECT_EQ(std::to_string(r.QID_NASIGNA) + " " + r.QTXTASIGNA, c.where);
    EXPECT_EQ(listed.count(c.tyre) ? listed.at(c.tyre) : 0u, c.onUnit);
    const statistics::Row& s = stats.at("L-" + std::to_string(c.tyre));
    EXPECT_EQ(s.QSTATUS, c.status);
    EXPECT_EQ(s.QEQUIPO, c.equipment);
    EXPECT_EQ(events[c.tyre], c.events);
  }
}

TEST_F(TyreFleetTest, InventoryDatesDepthsAndCaptions) {
  inventory::Data inv;
  inventory::Fill({}, inv);
  std::map<ULONG, inventory::Row> placed;
  for (std::size_t i = 1; inv.QIMPRIME.Get(i); ++i) placed[inv.QIMPRIME->QID_LLANTA] = *inv.QIMPRIME.operator->();
  EXPECT_EQ(placed[102].QFECHA, static_cast<ULONG>(Day(5))) << "the dismount date";
  EXPECT_EQ(placed[111].QFECHA, static_cast<ULONG>(Day(9))) << "the last recorded mounting decides";
  EXPECT_EQ(placed[103].QPOSICION, "Delantero Izquierdo Exterior");
  EXPECT_EQ(placed[104].QTXTESTADO, "Remolque") << "a pulled trailer's caption stays the trailer noun";
  EXPECT_EQ(placed[104].QTXTTOTAL, "LLANTAS EN UNIDADES");
  EXPECT_EQ(placed[105].QTXTTOTAL, "LLANTAS EN REMOLQUES");
  EXPECT_EQ(placed[106].QTXTESTADO, "Mantenimiento Interno");
  EXPECT_EQ(placed[106].QPOSICION, "Renovado");
  EXPECT_EQ(placed[106].QFECHA, static_cast<ULONG>(Day(10)));
  EXPECT_EQ(placed[106].QPROFACTUAL, 6u) << "the depth the line was sent with";
  EXPECT_EQ(placed[106].QDIFERENCIA, 2);
  EXPECT_EQ(placed[107].QTXTESTADO, "Mantenimiento Externo");
  EXPECT_EQ(placed[109].QPOSICION, "4") << "the write-off reason id";
  EXPECT_EQ(placed[109].QTXTTOTAL, "LLANTAS DADAS DE BAJA");
  // Sorted by state then tyre.
  std::vector<ULONG> order;
  for (std::size_t i = 1; inv.QIMPRIME.Get(i); ++i) order.push_back(inv.QIMPRIME->QID_LLANTA);
  EXPECT_EQ(order, (std::vector<ULONG>{101, 102, 108, 110, 111, 103, 104, 105, 106, 107, 109}));
}

TEST_F(TyreFleetTest, InventoryFilters) {
  struct Filter {
    inventory::Selection s;
    std::vector<ULONG> tyres;
  };
  const std::vector<Filter> filters = {
      {{.state = "Mantenimiento"}, {106, 107}},
      {{.state = "Unidad"}, {103, 104}},
      {{.state = "Remolque"}, {105}},
      {{.state = "Baja"}, {109}},
      {{.from = 103, .to = 105}, {103, 104, 105}},
      // Minimum 8, current 0 everywhere but the lines sent at 6 and 5 mm.
      {{.depth = 3, .state = "Mantenimiento"}, {107}},
  };
  for (const Filter& f : filters) {
    SCOPED_TRACE(f.s.state + " " + std::to_string(f.s.depth));
    inventory::Data inv;
    inventory::Fill(f.s, inv);
    std::vector<ULONG> got;
    for (std::size_t i = 1; inv.QIMPRIME.Get(i); ++i) got.push_back(inv.QIMPRIME->QID_LLANTA);
    EXPECT_EQ(got, f.tyres);
  }
}

TEST_F(TyreFleetTest, MountedListReferencesAndRange) {
  mounted::Data mnt;
  ASSERT_EQ(mounted::Fill({}, mnt), 2u);
  ASSERT_TRUE(mnt.QIMPRIME.Get(2));
  EXPECT_EQ(mnt.QIMPRIME->QTXTASIGNA, "T-01 R-10");
  EXPECT_EQ(mnt.QIMPRIME->QTXTESTADO, "T-01");
  EXPECT_EQ(mnt.QIMPRIME->QPOSICION, "Trasero Izquierdo Exterior");
  EXPECT_EQ(mnt.QIMPRIME->QFECHA, static_cast<ULONG>(Day(4)));
  EXPECT_EQ(mounted::Fill({.from = 2, .to = 2}, mnt), 0u);
  EXPECT_EQ(mounted::Fill({.from = 1, .to = 1}, mnt), 2u) << "bounds inclusive";
}

TEST_F(TyreFleetTest, HistoryEventTexts) {
  history::Data his;
  history::Fill({.from = 106, .to = 111}, his);
  std::vector<std::string> lines;
  for (std::size_t i = 1; his.QIMPRIME.Get(i); ++i)
    lines.push_back(std::to_string(his.QIMPRIME->QID_LLANTA) + " " + his.QIMPRIME->QTMOVTO + "|" +
                    his.QIMPRIME->QTXTESTADO + "|" + his.QIMPRIME->QPOSICION);
  const std::vector<std::string> expected = {
      "106 Alta|Almacén|Compra Llantera Norte",
      "106 Montaje|Unidad T-02|Delantero Izquierdo Exterior",
      "107 Alta|Almacén|Compra Llantera Norte",
      "108 Alta|Almacén|Compra Llantera Norte",
      "108 Mantenimiento|Interno|Renovado Juan Perez",
      "109 Alta|Almacén|Compra Llantera Norte",
      "109 Montaje|Unidad T-01|Delantero Izquierdo Exterior",
      "109 Baja||",
      "110 Alta|Almacén|Compra Llantera Norte",
      "110 Mantenimiento|Interno|Renovado Juan Perez",
      "111 Alta|Almacén|Compra Llantera Norte",
      "111 Montaje|Unidad T-02|Delantero Izquierdo Exterior",
      "111 Montaje|Unidad T-02|Medio Izquierdo Exterior",
      "111 Desmontaje|Almacén|Desgaste",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::places_test {
namespace {

// Other nouns: the stored kind words still place the tyres; the nouns name
// the states, their totals and the statuses.
TEST_F(TyreFleetTest, OtherNounsNameWhatTheStoredWordsPlace) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[2] = "Caja";
  EXPECT_EQ(inventory::States(), (std::vector<std::string>{"TODOS", "Almacén", "Tractor", "Caja", "Mantenimiento",
                                                           "Baja"}));
  inventory::Data inv;
  ASSERT_EQ(inventory::Fill({.state = "Tractor"}, inv), 2u);
  ASSERT_TRUE(inv.QIMPRIME.Get(1));
  EXPECT_EQ(inv.QIMPRIME->QTXTESTADO, "Tractor");
  EXPECT_EQ(inv.QIMPRIME->QTXTTOTAL, "LLANTAS EN TRACTORES");
  ASSERT_EQ(inventory::Fill({.state = "Caja"}, inv), 1u);
  ASSERT_TRUE(inv.QIMPRIME.Get(1));
  EXPECT_EQ(inv.QIMPRIME->QTXTTOTAL, "LLANTAS EN CAJAS");
  statistics::Data sta;
  ASSERT_EQ(statistics::Fill({.status = "Tractor", .equipment = 1}, sta), 1u);
  ASSERT_TRUE(sta.QIMPRIME.Get(1));
  EXPECT_EQ(sta.QIMPRIME->QNUMECO, "L-103");
  EXPECT_EQ(sta.QIMPRIME->QEQUIPO, "T-01");
  history::Data his;
  history::Fill({.from = 104, .to = 104}, his);
  ASSERT_TRUE(his.QIMPRIME.Get(2));
  EXPECT_EQ(his.QIMPRIME->QTXTESTADO, "Caja R-10");
  mounted::Data mnt;
  EXPECT_EQ(mounted::Fill({}, mnt), 2u);
  EXPECT_EQ(mounted::Heading2({}), "De Tractor Inicial a la Final");
}

}  // namespace
}  // namespace kvl::test
