// Equipment inventory: the state of each unit and trailer, the work-order
// kind under the nouns in use, the filters, the title lines and the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "report/report_fixture.h"
#include "traffic/tripreports/equipment_inventory.h"
#include "tripreports/tripreports_fixture.h"

namespace kvl::test::inventory_test {
namespace {

using inventory::EquipmentRow;

// Stores the catalogs that the rows take their names from, then lists equipment through Listed.
// The states in QNORDEN are 1 yard, 2 road, 3 workshop and 4 withdrawn for units; trailers use the
// same order four higher, 5 to 8.
class InventoryTest : public TripReportsTest {
 protected:
  void SetUp() override {
    TripReportsTest::SetUp();
    StoreUnitType(1, "Tractocamión");
    StoreUnitType(2, "Torton");
    StoreTrailerType(1, "Caja Seca");
    StoreDriver(7, "Juan Pérez");
    StoreDriver(8, "Luis Soto");
    StoreCity(10, "Monterrey");
    StoreCity(20, "Saltillo");
    StoreRoute(3, "Monterrey - Saltillo", 10, 20);
    // The final 1 marks a round trip: a unit on this route shows Monterrey as both origin and
    // destination, although city 20 is given as the end.
    StoreRoute(4, "Redondo Monterrey", 10, 20, 1);
    StorePartner(5, "Fletes Garza");
    // The reason that equipment stored with .reason = 1 shows in its destination column once
    // withdrawn.
    Store(Access::KVL00500, [] {
      MOT.KVL00501 = 1;
      MOT.KVL00502 = "Siniestro";
    });
    StoreTaskName(1, "Afinación");
    StoreTaskName(2, "Frenos");
  }
  // Each listed row as "state|driver|origin|destination|out|in|trailers|waybills|amount".
  std::map<std::string, std::string> Listed(const inventory::Selection& s = {}) {
    // Files left open by an earlier call are closed and forgotten first, so a test can store more
    // records and list again.
    for (FileManager* f : opened) f->Close();
    opened.clear();
    OpenReadTables();
    // Fill replaces the rows of the call before: the work-order cases list ten times into the same
    // data and still find two rows each time.
    inventory::Fill(s, data);
    std::map<std::string, std::string> out;
    // The queue counts its rows from 1, not 0.
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const EquipmentRow& r = data.QIMPRIME.At(i);
      // The map is keyed by equipment number and so loses the order of the rows; tests about order
      // read data.QIMPRIME. The columns change meaning with the state: in the workshop the origin
      // is the last task and the dates are operation and promised, while for withdrawn equipment
      // the destination is the reason and the first date the withdrawal.
      out[Clip(r.QUNIDAD.View())] = std::to_string(r.QNORDEN) + "|" + Clip(r.QNOPERADOR.View()) + "|" +
                                    Clip(r.QORIGEN.View()) + "|" + Clip(r.QDESTINO.View()) + "|" +
                                    std::to_string(r.QFSALIDA) + "|" + std::to_string(r.QFLLEGADA) + "|" +
                                    Clip(r.QREMOLQUES.View()) + "|" + Clip(r.QGUIAS.View()) + "|" +
                                    r.QIMPORTE.ToString();
    }
    return out;
  }
  // Outlives Listed so that tests can check the rows themselves and the print functions can page
  // them.
  inventory::EquipmentData data;
};

TEST_F(InventoryTest, UnitsAreWithdrawnInTheWorkshopOnTheRoadOrInTheYard) {
  StoreTrailer({.id = 1, .number = "R-01"});
  StoreTrailer({.id = 2, .number = "R-02"});
  StoreTrailer({.id = 3, .number = "D-03"});
  // In the yard: no trips, its own driver and trailers.
  StoreUnit({.id = 1, .number = "U1", .driver = 7, .first = 1, .link = 3, .second = 2});
  // Last trip without arrival, an older one arrived: on the road.
  StoreUnit({.id = 2, .number = "U2", .driver = 7, .first = 1});
  StoreTrip({.number = 1, .departure = 79990, .arrival = 79992, .unit = 2, .driver = 7, .route = 3});
  StoreTrip({.number = 2, .departure = 80000, .unit = 2, .driver = 8, .route = 3});
  StoreLine({.trip = 2, .type = "CP", .folio = 15, .trailer = 1, .freight = "1000.00"});
  // A line without document still adds its trailer, between the other two as in R-01/D-03/R-02,
  // but no waybill.
  StoreLine({.trip = 2, .type = "", .folio = 0, .trailer = 3});  // the dolly
  // The freight of the trip's lines is summed: 1000.00 + 500.50 = 1500.50.
  StoreLine({.trip = 2, .type = "CP", .folio = 16, .trailer = 2, .freight = "500.50"});
  // Last trip arrived, an older one never did: in the yard, with its trip.
  StoreUnit({.id = 3, .number = "U3", .first = 2});
  StoreTrip({.number = 3, .departure = 79980, .unit = 3, .driver = 8});
  StoreTrip({.number = 4, .departure = 79995, .arrival = 79999, .unit = 3, .driver = 7, .route = 4});
  // In the yard the trailers shown are the unit's own, here R-02, not the R-01 of the trip's line.
  // The waybill is left out as well, yet its freight of 300.00 still counts.
  StoreLine({.trip = 4, .type = "CP", .folio = 20, .trailer = 1, .freight = "300.00"});
  // A cancelled last trip is passed over.
  StoreUnit({.id = 4, .number = "U4"});
  StoreTrip({.number = 5, .departure = 79990, .arrival = 79991, .unit = 4, .driver = 7});
  // Were this trip counted, U4 would be on the road with driver 8; passing over it leaves trip 5,
  // arrived on 79991.
  StoreTrip({.number = 6, .departure = 80000, .unit = 4, .driver = 8, .cancelled = 1});
  // On a trip and in an open work order: the workshop, once.
  StoreUnit({.id = 5, .number = "U5", .driver = 8});
  // The workshop row takes its driver from this trip, 7, rather than the unit's own 8.
  StoreTrip({.number = 7, .departure = 80000, .unit = 5, .driver = 7});
  StoreWorkOrder({.id = 1, .kind = "Unidad", .equipment = 5, .operation = 79998, .promised = 80003});
  StoreTask(1, 2, "150.00");
  // The tasks' labour adds up to 150.00 + 99.50 = 249.50, and the name shown is that of the task
  // stored last, here number 1.
  StoreTask(1, 1, "99.50");
  // Withdrawn, whatever its trips and work orders.
  StoreUnit({.id = 6, .number = "U6", .withdrawn = 79000, .reason = 1});
  StoreTrip({.number = 8, .departure = 80000, .unit = 6});
  // An open order would mean the workshop and the trip the road; the withdrawal date outranks
  // both.
  StoreWorkOrder({.id = 2, .kind = "Unidad", .equipment = 6});
  // Delivered, cancelled and trailers' orders leave a unit where its trips put it.
  StoreUnit({.id = 7, .number = "U7"});
  StoreWorkOrder({.id = 3, .kind = "Unidad", .equipment = 7, .delivered = 80001});
  StoreWorkOrder({.id = 4, .kind = "Unidad", .equipment = 7, .cancelled = 1});
  StoreWorkOrder({.id = 5, .kind = "Remolque", .equipment = 7});
  // A trip without route takes its places from the waybills' headers.
  StoreUnit({.id = 8, .number = "U8"});
  StoreTrip({.number = 9, .departure = 80000, .unit = 8});
  StoreLine({.trip = 9, .type = "CP", .folio = 30});
  // The cities are the reverse of route 3's, so Saltillo to Monterrey can only have come from this
  // header.
  StoreWaybill({.folio = 30, .origin = 20, .destination = 10});

  const std::map<std::string, std::string> expected = {
      {"U1", "1|Juan Pérez|||0|0|R-01/D-03/R-02||0.00"},
      {"U2", "2|Luis Soto|Monterrey|Saltillo|80000|0|R-01/D-03/R-02|CP    15/CP    16|1500.50"},
      {"U3", "1|Juan Pérez|Monterrey|Monterrey|79995|79999|R-02||300.00"},
      {"U4", "1|Juan Pérez|||79990|79991|||0.00"},
      {"U5", "3|Juan Pérez|Afinación||79998|80003|||249.50"},
      {"U6", "4|||Siniestro|79000|0|||0.00"},
      {"U7", "1||||0|0|||0.00"},
      {"U8", "2||Saltillo|Monterrey|80000|0||CP    30|0.00"},
  };
  std::map<std::string, std::string> listed = Listed({.equipment = "Unidades"});
  // The size is checked first because listed[unit] below adds a blank row for a unit that is
  // missing.
  EXPECT_EQ(listed.size(), expected.size());
  for (const auto& [unit, row] : expected) EXPECT_EQ(listed[unit], row) << unit;
}

// A trailer has no trips of its own: they are found through the lines that name it, and the line
// written last that leads to a usable trip decides.
TEST_F(InventoryTest, TrailersFollowTheirLastTripAsUnitsDo) {
  StoreUnit({.id = 1, .number = "U1"});
  StoreTrailer({.id = 1, .number = "R1"});  // the yard
  StoreTrailer({.id = 2, .number = "R2"});  // an older trip without arrival, the last arrived
  StoreTrailer({.id = 3, .number = "R3"});  // the last without arrival
  StoreTrailer({.id = 4, .number = "R4"});  // its only trips cancelled or missing
  StoreTrailer({.id = 5, .number = "R5"});  // an open work order
  StoreTrailer({.id = 6, .number = "R6", .withdrawn = 79500, .reason = 1});
  StoreTrip({.number = 1, .departure = 79990, .unit = 1, .driver = 8, .route = 3});
  StoreTrip({.number = 2, .departure = 80000, .arrival = 80002, .unit = 1, .driver = 7, .route = 3});
  StoreTrip({.number = 3, .departure = 80001, .unit = 1, .cancelled = 1});
  StoreLine({.trip = 1, .type = "CP", .folio = 1, .trailer = 2, .freight = "10.00"});
  // R2 takes only the freight of its own line, 20.00, not the 30.00 that R3 carries on the same
  // trip.
  StoreLine({.trip = 2, .type = "CP", .folio = 2, .trailer = 2, .freight = "20.00"});
  StoreLine({.trip = 2, .type = "CP", .folio = 3, .trailer = 3, .freight = "30.00"});
  // Written after the line of trip 2, so R3 follows trip 1 and is on the road since 79990,
  // although trip 2 has the higher number and the later departure.
  StoreLine({.trip = 1, .type = "CP", .folio = 4, .trailer = 3, .freight = "40.00"});
  StoreLine({.trip = 3, .type = "CP", .folio = 5, .trailer = 4});
  // Trip 99 is never stored and trip 3 is cancelled; both lines are passed over, which leaves R4
  // in the yard with a blank row.
  StoreLine({.trip = 99, .type = "CP", .folio = 6, .trailer = 4});
  // No dates are given here, so the 80000 and 80005 expected for R5 are the ones the helper fills
  // in.
  StoreWorkOrder({.id = 1, .kind = "Remolque", .equipment = 5});
  StoreWorkOrder({.id = 2, .kind = "Unidad", .equipment = 1});  // the unit 1's, not the trailer 1's
  const std::map<std::string, std::string> expected = {
      {"R1", "5||||0|0|||0.00"},
      {"R2", "5|Juan Pérez|Monterrey|Saltillo|80000|80002||CP     2|20.00"},
      {"R3", "6|Luis Soto|Monterrey|Saltillo|79990|0||CP     4|40.00"},
      {"R4", "5||||0|0|||0.00"},
      {"R5", "7||||80000|80005|||0.00"},
      {"R6", "8|||Siniestro|79500|0|||0.00"},
  };
  std::map<std::string, std::string> listed = Listed({.equipment = "Remolques"});
  EXPECT_EQ(listed.size(), expected.size());
  for (const auto& [trailer, row] : expected) EXPECT_EQ(listed[trailer], row) << trailer;
}

// Of an equipment's open work orders the last one written decides: its
// dates, its tasks' labour and last task; a later one delivered counts not.
TEST_F(InventoryTest, TheLastOpenWorkOrderOfAnEquipmentDecides) {
  // Unit and trailer share the number 1 on purpose, so only the kind of an order tells whose it
  // is.
  StoreUnit({.id = 1, .number = "U1"});
  StoreTrailer({.id = 1, .number = "R1"});
  StoreWorkOrder({.id = 1, .kind = "Unidad", .equipment = 1, .operation = 79990, .promised = 79995});
  StoreTask(1, 1, "100.00");
  StoreWorkOrder({.id = 2, .kind = "Remolque", .equipment = 1, .operation = 79991, .promised = 79996});
  StoreTask(2, 2, "10.00");
  StoreWorkOrder({.id = 3, .kind = "Unidad", .equipment = 1, .operation = 79998, .promised = 80004});
  StoreTask(3, 1, "20.00");
  StoreTask(3, 2, "30.00");
  // Written after order 3 but with an earlier operation date; the trailer still gets this one, and
  // the unit keeps order 3.
  StoreWorkOrder({.id = 4, .kind = "Remolque", .equipment = 1, .operation = 79997, .promised = 80006});
  StoreTask(4, 1, "75.25");
  // The newest order of the unit, but its delivery date closes it, so the decision falls back to
  // order 3 and the 999.00 never shows.
  StoreWorkOrder({.id = 5, .kind = "Unidad", .equipment = 1, .operation = 79999, .delivered = 80000});
  StoreTask(5, 1, "999.00");
  const std::map<std::string, std::string> listed = Listed();
  // Labour comes from the deciding order alone: 20.00 + 30.00 = 50.00, without the 100.00 of order
  // 1. Frenos is its second and last task.
  EXPECT_EQ(listed.at("U1"), "3||Frenos||79998|80004|||50.00");
  EXPECT_EQ(listed.at("R1"), "7||Afinación||79997|80006|||75.25");
}

// A work order's kind reads as the fixed word or the noun in use, singular
// or plural, case and trailing blanks ignored.
TEST_F(InventoryTest, AWorkOrderIsTheEquipmentsWhenItsKindReadsAsItsKind) {
  StoreUnit({.id = 1, .number = "U1"});
  StoreTrailer({.id = 1, .number = "R1"});
  struct Case {
    const char *unitNoun, *trailerNoun, *kind;
    // 3 with 5 means the order was taken as the unit's, 1 with 7 as the trailer's, and 1 with 5 as
    // neither's, which leaves both in the yard.
    ULONG unitState, trailerState;
  };
  const Case cases[] = {
      {"Unidad", "Remolque", "Unidad", 3, 5},
      {"Unidad", "Remolque", "Remolque", 1, 7},
      {"Unidad", "Remolque", "Unidades", 3, 5},  // written before in the plural
      {"Unidad", "Remolque", "Remolques", 1, 7},
      {"Tractor", "Caja", "Tractor", 3, 5},
      {"Tractor", "Caja", "Caja      ", 1, 7},  // trailing blanks ignored
      {"Tractor", "Caja", "Unidad", 3, 5},       // the fixed word under other nouns
      {"Tractor", "Caja", "Remolque", 1, 7},
      {"Tractor", "Caja", "tractor", 3, 5},
      {"Tractor", "Caja", "Camión", 1, 5},       // names neither kind
  };
  for (const Case& c : cases) {
    // The cases reuse order number 1, and an order left from the case before would still count, so
    // the file is emptied each time.
    Empty(Access::KVL09800);
    // Entry 1 holds the noun for units and entry 2 the one for trailers; both must be set before
    // Listed, which compares the kinds with them.
    GLO.NOMBRES[1] = c.unitNoun;
    GLO.NOMBRES[2] = c.trailerNoun;
    StoreWorkOrder({.id = 1, .kind = c.kind, .equipment = 1});
    Listed();
    ASSERT_EQ(data.QIMPRIME.Records(), 2u) << c.kind;
    // QIDEN is 1 for a unit and 2 for a trailer, so the right row is picked whichever of the two
    // comes first.
    EXPECT_EQ(data.QIMPRIME.At(1).QIDEN == 1 ? data.QIMPRIME.At(1).QNORDEN : data.QIMPRIME.At(2).QNORDEN,
              c.unitState)
        << c.unitNoun << " " << c.kind;
    EXPECT_EQ(data.QIMPRIME.At(1).QIDEN == 2 ? data.QIMPRIME.At(1).QNORDEN : data.QIMPRIME.At(2).QNORDEN,
              c.trailerState)
        << c.trailerNoun << " " << c.kind;
  }
  // Depends on the last case having left Tractor as the unit noun; the caption uses its plural.
  EXPECT_EQ(inventory::StateCaption(inventory::kUnitWorkshop), "Tractores en Mantenimiento");
}

TEST_F(InventoryTest, FiltersKeepTheirEquipmentTypesPartnersAndStatesInOrder) {
  StoreUnit({.id = 1, .number = "U1", .type = 2});
  StoreUnit({.id = 2, .number = "U2", .type = 1, .partner = 5});
  StoreUnit({.id = 3, .number = "U3", .type = 1, .withdrawn = 79000});
  StoreTrailer({.id = 1, .number = "R1", .partner = 5});
  StoreTrailer({.id = 2, .number = "R2", .withdrawn = 79000});
  // Gives each row as its state and number in listed order, so 1U2 is unit U2 in the yard.
  const auto order = [&](const inventory::Selection& s) {
    Listed(s);
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i)
      out.push_back(std::to_string(data.QIMPRIME.At(i).QNORDEN) + Clip(data.QIMPRIME.At(i).QUNIDAD.View()));
    return out;
  };
  using V = std::vector<std::string>;
  // Rows go by state and then by type number: U2 of type 1 comes before U1 of type 2, though the
  // name Torton would sort ahead of Tractocamión.
  EXPECT_EQ(order({}), (V{"1U2", "1U1", "4U3", "5R1", "8R2"}));
  EXPECT_EQ(order({.equipment = "Unidades"}), (V{"1U2", "1U1", "4U3"}));
  EXPECT_EQ(order({.equipment = "Remolques"}), (V{"5R1", "8R2"}));
  // The unit type narrows only the units; both trailers stay.
  EXPECT_EQ(order({.unitType = 1}), (V{"1U2", "4U3", "5R1", "8R2"}));
  // The partner filter applies to both kinds and keeps one of each.
  EXPECT_EQ(order({.partner = 5}), (V{"1U2", "5R1"}));
  // A state word covers the unit state and the matching trailer state, here 4 and 8.
  EXPECT_EQ(order({.state = "Baja"}), (V{"4U3", "8R2"}));
  EXPECT_EQ(order({.state = "Patio"}), (V{"1U2", "1U1", "5R1"}));
  EXPECT_EQ(order({.state = "Tránsito"}), V{});
  // A selection that matches nothing must empty the queue, not keep the rows of the listing
  // before.
  EXPECT_EQ(data.QIMPRIME.Records(), 0u);
}

TEST_F(InventoryTest, TheTitleLinesNameTheReportTypesAndPartner) {
  inventory::Selection s;
  EXPECT_EQ(inventory::Title(s), "Relación de Inventario de Equipo, ( Detalle )");
  EXPECT_EQ(inventory::RangeLine(s), "Tipo de Unidad TODOS, Tipo de Remolque TODOS, Socio TODOS");
  // All three filters are filled in, so a part missing from the line below was left out because of
  // the equipment kind. The blanks after Torton must not show before the comma.
  s = {.equipment = "Unidades", .unitType = 2, .trailerType = 1, .partner = 5, .unitTypeText = "Torton   ",
       .trailerTypeText = "Caja Seca", .partnerText = "Fletes Garza", .report = "Resumen"};
  EXPECT_EQ(inventory::Title(s), "Relación de Inventario de Equipo, ( Resumen )");
  EXPECT_EQ(inventory::RangeLine(s), "Tipo de Unidad Torton, Socio Fletes Garza");
  // With the same filters the line now drops the unit type and names the trailer type instead.
  s.equipment = "Remolques";
  EXPECT_EQ(inventory::RangeLine(s), "Tipo de Remolque Caja Seca, Socio Fletes Garza");
}

// Lists a fixed set once, so its tests only print: three withdrawn units (one of type 1, two of
// type 2), one unit in the yard and one withdrawn trailer.
class InventoryPagesTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    StoreUnit({.id = 1, .number = "U1", .type = 1, .withdrawn = 79000, .reason = 1});
    StoreUnit({.id = 2, .number = "U2", .type = 2, .withdrawn = 79000});
    StoreUnit({.id = 3, .number = "U3", .type = 2, .withdrawn = 79100});
    StoreUnit({.id = 4, .number = "U4", .type = 1});
    StoreTrailer({.id = 1, .number = "R1", .type = 1, .withdrawn = 79000});
    Listed();
  }
  // Prints to a scripted preview and returns the texts of its pages in one list, in page order and
  // without outer blanks, so a test can count a text or look at its neighbours.
  std::vector<std::string> Texts(bool summary) {
    ScriptedUi ui;
    ui.answers = {1};
    RecordingPrinter printer;
    if (summary)
      inventory::PrintSummary(data, ui, printer);
    else
      inventory::PrintDetail(data, ui, printer);
    std::vector<std::string> texts;
    for (const report::Page& p : ui.previewed)
      for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
    return texts;
  }
};

TEST_F(InventoryPagesTest, TheSummaryCountsEachTypeAndEachState) {
  const std::vector<std::string> texts = Texts(true);
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  for (const char* t : {"Tipo de Equipo", "Cantidad", "Unidades en Patio", "Unidades dadas de Baja",
                        "Remolques dadas de Baja", "Total de Unidades dadas de Baja", "Total de Remolques dadas de Baja",
                        "Total de Unidades en Patio"})
    EXPECT_EQ(count(t), 1) << t;
  // Withdrawn units: one Tractocamión, two Torton, three in all.
  const std::ptrdiff_t withdrawn = at("Unidades dadas de Baja");
  // A heading is followed by pairs of type name and count, so the positions after it check both
  // the order of the types and their numbers.
  EXPECT_EQ(texts[withdrawn + 1], "Tractocamión");
  EXPECT_EQ(texts[withdrawn + 2], "1");
  EXPECT_EQ(texts[withdrawn + 3], "Torton");
  EXPECT_EQ(texts[withdrawn + 4], "2");
  // The state's total adds its types: 1 Tractocamión + 2 Torton = 3.
  EXPECT_EQ(texts[at("Total de Unidades dadas de Baja") + 1], "3");
  EXPECT_EQ(count("U1"), 0);  // no detail lines
}

TEST_F(InventoryPagesTest, TheDetailHeadsEachStateWithItsColumnsAndCountsTypesAndStates) {
  const std::vector<std::string> texts = Texts(false);
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  for (const char* t : {"Relación de Inventario de Equipo, ( Detalle )", "U1", "U2", "U3", "U4", "R1", "Siniestro",
                        "Total de Unidades dadas de Baja", "Total de Torton", "F.Baja", "Motivo de Baja"})
    EXPECT_GE(count(t), 1) << t;
  EXPECT_EQ(count("Equipo"), 3);  // one heading per state
  // Of the three states listed, only the yard has a departure column.
  EXPECT_EQ(count("F.Salida"), 1);
  EXPECT_EQ(count("Remolques"), 1);  // the yard units' trailers column
  // Withdrawn units and withdrawn trailers are separate states, and each heading carries the
  // withdrawal date.
  EXPECT_EQ(count("F.Baja"), 2);
}

}  // namespace
}  // namespace kvl::test
