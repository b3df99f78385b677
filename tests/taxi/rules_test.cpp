// The taxi office's rules without windows: who holds a unit, the unit
// checks and the driver checks of an assignment, the unit proposed, the
// inventory's status of a unit, the amounts of an expense note, the ledger's
// one account per driver and type, and the nouns in titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/nouns/nouns.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "taxi/taxi_fixture.h"
#include "taxis/assignments.h"
#include "taxis/expenses.h"
#include "taxis/inventory.h"
#include "taxis/movements.h"

namespace kvl::test::rules_test {
namespace {

// Three drivers shared by the rules: two active ones and a third dropped on day 80000. The tests
// refer to them by number, and the status cases also expect their names.
class TaxiRules : public TaxiTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since the drivers are stored through it.
    TaxiTest::SetUp();
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    StoreDriver(3, "Luis Mora", 80000);  // dropped on the working date
  }
};

// Each case: the unit's rows, and the outcome of handing it to driver 2 on
// day 80010.
TEST_F(TaxiRules, UnitCheckOutcomes) {
  // One row of the table. The two dates are used only when taxiData is set; otherwise the unit has
  // no taxi data row at all.
  struct Case {
    const char* what;
    StoredUnit unit;
    bool taxiData;
    ULONG assigned, delivered;
    bool holderOpen;  // the unit's driver has an open assignment
    ULONG driver;
    taxis::UnitOutcome outcome;
    std::string text;
  };
  const std::string held1 = "La unidad esta asignada al operador 1 ...";
  // The limits lie around day 80010. A unit dropped on 80009 is refused, one dropped on 80010
  // still passes. A delivery on 80005 frees the unit, one on 80010 does not, as the last day
  // belongs to the period. The driver who holds the unit may take it again, but only when it has
  // taxi data: without that row even driver 1 is refused. A driver named on the unit holds it only
  // while he has an open assignment.
  const std::vector<Case> cases = {
      {"no driver", {10, "T-10"}, false, 0, 0, false, 2, taxis::UnitOutcome::Accepted, ""},
      {"dropped the day before", {10, "T-10", 0, 80009}, false, 0, 0, false, 2, taxis::UnitOutcome::Dropped,
       "Unidad dado de baja ..."},
      {"dropped on the day", {10, "T-10", 0, 80010}, false, 0, 0, false, 2, taxis::UnitOutcome::Accepted, ""},
      {"driver without open assignment", {10, "T-10", 1}, true, 80000, 0, false, 2, taxis::UnitOutcome::Accepted, ""},
      {"held, no taxi data, other driver", {10, "T-10", 1}, false, 0, 0, true, 2, taxis::UnitOutcome::Held, held1},
      {"held, no taxi data, same driver", {10, "T-10", 1}, false, 0, 0, true, 1, taxis::UnitOutcome::Held, held1},
      {"held, delivered before the date", {10, "T-10", 1}, true, 80000, 80005, true, 2, taxis::UnitOutcome::Accepted,
       ""},
      {"held, date inside the period", {10, "T-10", 1}, true, 80000, 80010, true, 2, taxis::UnitOutcome::Held, held1},
      {"held, no delivery", {10, "T-10", 1}, true, 80000, 0, true, 2, taxis::UnitOutcome::Held, held1},
      {"held by the same driver", {10, "T-10", 1}, true, 80000, 0, true, 1, taxis::UnitOutcome::Accepted, ""},
      {"no such unit", {11, "T-11"}, false, 0, 0, false, 2, taxis::UnitOutcome::Accepted, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share unit 10 and assignment 5, so the three tables are emptied first. Rows left
    // from an earlier case would decide the next one.
    Empty(Access::KVL03210);
    Empty(Access::KVL20100);
    Empty(Access::KVL20500);
    // In the last case this stores unit 11 while the check below asks for unit 10, so the unit is
    // not found, and that is accepted.
    StoreUnit(c.unit);
    if (c.taxiData) StoreTaxiData(10, c.assigned, c.delivered);
    // The open assignment is for unit 99, not for unit 10. It shows that the rule asks whether the
    // unit's driver has any open assignment, not whether he has one for this unit.
    if (c.holderOpen) StoreAssignment({.id = 5, .driver = 1, .unit = 99, .assigned = 80000});
    OpenTables open({&*Access::KVL03210, &*Access::KVL20100, &*Access::KVL21500});
    const taxis::UnitCheck check = taxis::CheckUnit(10, c.driver, 80010);
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(check.text, c.text);
  }
}

TEST_F(TaxiRules, DriverDroppedAndHeldByTheAssignmentDate) {
  // Driver 1 returned unit 7 on day 80000; driver 2 still has unit 8, as his assignment carries no
  // delivery.
  StoreAssignment({.id = 1, .driver = 1, .unit = 7, .assigned = 79990, .delivered = 80000});
  StoreAssignment({.id = 2, .driver = 2, .unit = 8, .assigned = 79990});
  OpenTables open({&*Access::KVL03600, &*Access::KVL21500});
  EXPECT_FALSE(taxis::DriverDropped(3, 80000)) << "dropped on the date itself";
  EXPECT_TRUE(taxis::DriverDropped(3, 80001));
  EXPECT_FALSE(taxis::DriverDropped(1, 80001));
  EXPECT_EQ(taxis::DriverDroppedText(), "El Operador está dado de baja ...");
  // Returned on the new date still counts; the day after it does not.
  EXPECT_EQ(taxis::HeldUnit(1, 80000), std::optional<ULONG>(7));
  // The day after the return driver 1 is free, and the answer is an empty optional rather than
  // unit 0.
  EXPECT_EQ(taxis::HeldUnit(1, 80001), std::nullopt);
  EXPECT_EQ(taxis::HeldUnit(2, 90000), std::optional<ULONG>(8)) << "an open one counts on any date";
  // The third argument is the number of an assignment to pass over. Without assignment 2 driver 2
  // holds nothing, so a row being changed need not count against itself.
  EXPECT_EQ(taxis::HeldUnit(2, 90000, 2), std::nullopt) << "the row left out";
  EXPECT_EQ(taxis::HeldText(7), "El Operador tiene asignado Unidad  7 ...");
}

// Units 1 and 2 both name driver 1, but unit 1 has been delivered, so unit 2 is proposed. A result
// of 0 means there is no unit to propose, as for driver 3.
TEST_F(TaxiRules, TheUnitProposedIsTheDriversLastWithoutADelivery) {
  StoreUnit({.id = 1, .number = "T-1", .driver = 1});
  StoreUnit({.id = 2, .number = "T-2", .driver = 1});
  StoreUnit({.id = 3, .number = "T-3", .driver = 2});
  StoreTaxiData(1, 79000, 79100);  // delivered
  OpenTables open({&*Access::KVL03220, &*Access::KVL20100});
  EXPECT_EQ(taxis::ProposedUnit(1, 0), 2u) << "the one without taxi data";
  EXPECT_EQ(taxis::ProposedUnit(3, 0), 0u) << "a driver of no unit";
  EXPECT_EQ(taxis::ProposedUnit(2, 0), 3u);
}

// Status of each unit as the inventory decides it.
TEST_F(TaxiRules, InventoryStatus) {
  StoreUnitType(1, "Sedan");
  StoreSupplier(4, "", "Taller Norte");
  StoreReason(2, "Siniestro");
  // The orders are work orders of the unit: whether they are for the unit or a trailer, the
  // delivery day with 0 for an open one, and 1 for a cancelled one.
  struct Case {
    const char* what;
    StoredUnit unit;
    bool taxiData;
    ULONG assigned, delivered;
    std::vector<std::tuple<const char*, ULONG, BYTE>> orders;  // kind, delivery, cancelled
    ULONG status, date;
    std::string reference;
  };
  // The statuses are 1 available, 2 assigned, 3 in the workshop and 4 dropped, and the higher one
  // wins when several apply. The reference is the reason for a dropped unit, the supplier for one
  // in the workshop and the driver for an assigned one. Assigned and delivered both on 80000
  // counts as delivered. Assigned on 80010 after a delivery on 80000 counts as assigned again and
  // shows 80010, while an assignment with no delivery shows date 0.
  const std::vector<Case> cases = {
      {"dropped with an open order", {10, "T-10", 1, 79500, 1, 0, 2}, false, 0, 0, {{"Unidad", 0, 0}}, 4, 79500,
       "Siniestro"},
      {"assigned and in the workshop", {10, "T-10", 1}, true, 80000, 0, {{"Unidad", 0, 0}}, 3, 79900, "Taller Norte"},
      {"a trailer's, a delivered and a cancelled order", {10, "T-10", 1}, true, 80000, 0,
       {{"Remolque", 0, 0}, {"Unidad", 79950, 0}, {"Unidad", 0, 1}}, 2, 0, "Juan Pérez"},
      {"delivered after its assignment, still naming a driver", {10, "T-10", 1}, true, 80000, 80000, {}, 1, 80000, ""},
      {"open assignment with a driver", {10, "T-10", 1}, true, 80000, 0, {}, 2, 0, "Juan Pérez"},
      {"open assignment without a driver", {10, "T-10", 0}, true, 80000, 0, {}, 1, 0, ""},
      {"assigned again after a delivery", {10, "T-10", 2}, true, 80010, 80000, {}, 2, 80010, "Pedro López"},
      {"no taxi data, no driver", {10, "T-10"}, false, 0, 0, {}, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Units, taxi data and work orders are emptied for each case, since all of them store unit 10
    // and number their orders from 1.
    for (const AccessRef& t : {Access::KVL03210, Access::KVL20100, Access::KVL09800}) Empty(t);
    StoreUnit(c.unit);
    if (c.taxiData) StoreTaxiData(10, c.assigned, c.delivered);
    ULONG id = 0;
    for (const auto& [kind, delivered, cancelled] : c.orders) StoreWorkOrder(++id, 10, kind, 79900, delivered, cancelled, 4);
    taxis::InventoryData data;
    taxis::FillInventory({}, data);
    // One stored unit must give one entry. The ASSERT comes before Get(1), which loads that entry
    // into the queue's own record, the one the checks below read.
    ASSERT_EQ(data.QIMPRIME.Records(), 1u);
    data.QIMPRIME.Get(1);
    EXPECT_EQ(data.QIMPRIME->QNORDEN, c.status);
    EXPECT_EQ(data.QIMPRIME->QFSALIDA, c.date);
    EXPECT_EQ(std::string(text::Clip(data.QIMPRIME->QDESTINO.View())), c.reference);
    EXPECT_EQ(std::string(text::Clip(data.QIMPRIME->QORDEN.View())), taxis::StatusTitle(c.status));
  }
}

// The last open order written decides the workshop's date and supplier,
// whether every unit is read or a partner's units alone.
TEST_F(TaxiRules, InventoryTakesEachUnitsLastOpenOrderReadingAllOrAFew) {
  StoreUnitType(1, "Sedan");
  StoreSupplier(4, "", "Taller Norte");
  StoreSupplier(6, "", "Taller Sur");
  StoreUnit({.id = 1, .number = "S-1", .partner = 5});
  StoreUnit({.id = 2, .number = "S-2", .partner = 5});
  StoreUnit({.id = 3, .number = "S-3", .partner = 5});
  // Written out of id order and interleaved: unit 1's last open one is 7,
  // unit 2's is 3 (9 is delivered), unit 3 has a trailer's and a cancelled one.
  StoreWorkOrder(8, 1, "Unidad", 79900, 0, 0, 4);
  // For unit 1 the writing order and the numbers disagree: order 8 is written first and 7 later.
  // Going by the highest number would give 79900 and Taller Norte; the last one written gives
  // 79920 and Taller Sur.
  StoreWorkOrder(3, 2, "Unidad", 79910, 0, 0, 6);
  StoreWorkOrder(7, 1, "Unidad", 79920, 0, 0, 6);
  StoreWorkOrder(9, 2, "Unidad", 79930, 79940, 0, 4);
  StoreWorkOrder(5, 3, "Remolque", 79950, 0, 0, 4);
  StoreWorkOrder(6, 3, "Unidad", 79960, 0, 1, 4);
  // Turns each entry into one text of unit, status, date and reference, so that a whole inventory,
  // its order included, is compared at once. Positions in the queue start at 1.
  const auto rows = [](const taxis::InventoryFilter& filter) {
    taxis::InventoryData data;
    taxis::FillInventory(filter, data);
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      data.QIMPRIME.Get(i);
      out.push_back(std::string(text::Clip(data.QIMPRIME->QUNIDAD.View())) + "|" +
                    std::to_string(data.QIMPRIME->QNORDEN) + "|" + std::to_string(data.QIMPRIME->QFSALIDA) + "|" +
                    std::string(text::Clip(data.QIMPRIME->QDESTINO.View())));
    }
    return out;
  };
  // S-3 comes first because it is available, status 1: a trailer's order and a cancelled one do
  // not send a unit to the workshop. The other two have status 3.
  const std::vector<std::string> expected = {"S-3|1|0|", "S-1|3|79920|Taller Sur", "S-2|3|79910|Taller Sur"};
  EXPECT_EQ(rows({}), expected);
  // All three units belong to partner 5, so the filter leaves none out and the result must equal
  // the one without a filter.
  EXPECT_EQ(rows({.unitType = 0, .partner = 5}), expected);
}

TEST_F(TaxiRules, InventoryFiltersAndOrder) {
  StoreUnitType(1, "Sedan");
  StoreUnitType(2, "Van");
  // The numbers are arranged so that sorting by unit alone would give S-1, S-2, S-3, S-4, which
  // differs from the order expected below.
  StoreUnit({.id = 1, .number = "S-1", .driver = 1, .type = 2, .partner = 5});
  StoreUnit({.id = 2, .number = "S-2", .type = 1, .partner = 5});
  StoreUnit({.id = 3, .number = "S-3", .driver = 2, .type = 1, .partner = 6});
  StoreUnit({.id = 4, .number = "S-4", .driver = 2, .type = 2, .partner = 5});
  const auto numbers = [](taxis::InventoryData& d) {
    std::vector<std::string> n;
    for (std::size_t i = 1; i <= d.QIMPRIME.Records(); ++i) {
      d.QIMPRIME.Get(i);
      n.emplace_back(text::Clip(d.QIMPRIME->QUNIDAD.View()));
    }
    return n;
  };
  taxis::InventoryData data;
  taxis::FillInventory({}, data);
  // Available first, then assigned; inside a status by unit type.
  EXPECT_EQ(numbers(data), (std::vector<std::string>{"S-2", "S-3", "S-1", "S-4"}));
  // The same data is filled again and must hold only the new rows, so filling replaces the queue
  // and does not add to it. A type or partner of 0 means any. Partner 5 has three units, but S-2
  // is available and drops out.
  taxis::FillInventory({.unitType = 0, .partner = 5, .status = "Asignado"}, data);
  EXPECT_EQ(numbers(data), (std::vector<std::string>{"S-1", "S-4"}));
  taxis::FillInventory({.unitType = 1, .partner = 0, .status = "Asignado"}, data);
  EXPECT_EQ(numbers(data), (std::vector<std::string>{"S-3"}));
  // No unit has a work order here, so the workshop status matches nothing, and the result is an
  // empty queue.
  taxis::FillInventory({.unitType = 2, .partner = 0, .status = "Mantenimiento"}, data);
  EXPECT_EQ(data.QIMPRIME.Records(), 0u);
  taxis::InventoryHeadings(data, "Detalle", "", "");
  EXPECT_EQ(std::string(data.ENCAB_1.View()), "Relación de Inventario de Equipo, ( Detalle )");
  EXPECT_EQ(std::string(text::Clip(data.ENCAB_2.View())), "Tipo de Unidad TODOS, Socio TODOS");
}

TEST(TaxiAmounts, TheAmountTypedLastDecides) {
  // The amounts shown are those in the form at the moment one of them is typed; the rate is a
  // percentage. The result replaces all three.
  struct Case {
    const char* what;
    taxis::NoteAmounts shown;
    taxis::Typed typed;
    bool carriesVat;
    const char* rate;
    taxis::NoteAmounts expected;
  };
  const auto n = [](const char* v) { return Number::Parse(v); };
  // The order is subtotal, VAT, total, both in what is shown and in what is expected.
  const auto a = [&](const char* s, const char* v, const char* t) { return taxis::NoteAmounts{n(s), n(v), n(t)}; };
  // A typed subtotal recomputes the VAT, and clears it when the concept carries none: 5 becomes 0.
  // A typed VAT is kept and only the total follows, 100 + 10 = 110. A typed total works backwards:
  // 100 / 1.16 = 86.2069, rounded to 86.21, which leaves 13.79, so the parts still add up to 100.
  // Without the switch the VAT already there is taken off, 60 - 4 = 56. On 10.05 the VAT is 1.608,
  // rounded to 1.61.
  const std::vector<Case> cases = {
      {"subtotal at 16 %", a("100", "0", "0"), taxis::Typed::Subtotal, true, "16", a("100.00", "16.00", "116.00")},
      {"subtotal without the switch", a("100", "5", "0"), taxis::Typed::Subtotal, false, "16", a("100", "0", "100")},
      {"subtotal with no general VAT", a("100", "0", "0"), taxis::Typed::Subtotal, true, "0", a("100", "0", "100")},
      {"VAT typed over the rule", a("100", "10", "116"), taxis::Typed::Vat, true, "16", a("100", "10", "110")},
      {"total typed at 16 %", a("0", "0", "116"), taxis::Typed::Total, true, "16", a("100", "16", "116")},
      {"total typed without VAT", a("0", "0", "116"), taxis::Typed::Total, false, "16", a("116", "0", "116")},
      {"total keeps a VAT typed without the switch", a("50", "4", "60"), taxis::Typed::Total, false, "16",
       a("56", "4", "60")},
      {"VAT rounded half up", a("10.05", "0", "0"), taxis::Typed::Subtotal, true, "16", a("10.05", "1.61", "11.66")},
      {"total that does not split evenly", a("0", "0", "100"), taxis::Typed::Total, true, "16",
       a("86.21", "13.79", "100")},
      {"a negative note", a("-100", "0", "0"), taxis::Typed::Subtotal, true, "16", a("-100", "-16", "-116")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const taxis::NoteAmounts got = taxis::Recompute(c.shown, c.typed, c.carriesVat, Number::Parse(c.rate));
    EXPECT_EQ(got.subtotal, c.expected.subtotal) << got.subtotal.ToString();
    EXPECT_EQ(got.vat, c.expected.vat) << got.vat.ToString();
    EXPECT_EQ(got.total, c.expected.total) << got.total.ToString();
  }
}

TEST_F(TaxiRules, OneAccountPerDriverAndMovementType) {
  // Driver 1 and driver 2 each have an account of type 4, as movements 1 and 2.
  StoreMovement(1, 1, 4, "100", "0", "0");
  StoreMovement(2, 2, 4, "0", "0", "0");
  struct Case {
    ULONG driver, type, id;
    std::string refusal;
  };
  const std::string missing = "Indique el Operador y el tipo de movimiento ...";
  const std::string second = "El Operador ya tiene una cuenta de ese tipo de movimiento ...";
  // The third number is the account being saved, with 0 for a new one. Account 1 may be saved
  // again as driver 1, type 4, because the one found is itself. Saved as driver 2, type 4, it
  // meets account 2 and is refused. A driver or a type of 0 is refused with the other message.
  for (const Case& c : std::vector<Case>{{1, 4, 0, second},
                                         {1, 4, 1, ""},
                                         {1, 5, 0, ""},
                                         {3, 4, 0, ""},
                                         {0, 4, 0, missing},
                                         {1, 0, 0, missing},
                                         {2, 4, 1, second}}) {
    SCOPED_TRACE(std::to_string(c.driver) + "/" + std::to_string(c.type) + "/" + std::to_string(c.id));
    EXPECT_EQ(taxis::AccountRefusal(c.driver, c.type, c.id), c.refusal);
  }
}

TEST_F(TaxiRules, CutExpensesAreLockedAsStored) {
  StoreExpense(1, 0, "10", "0", "10", 0);
  StoreExpense(2, 0, "10", "0", "10", 81000);
  OpenTables open({&*Access::KVL20830});
  // A number that no stored expense has, put in the record's key field as a marker. CutOf looks up
  // expenses 1 and 2, and the marker must still be there afterwards, so a form can ask without
  // losing the record it is editing.
  OGTO.KVL20831 = 99;
  // A stored cut date of 0 comes back as an empty optional, so callers need not test for 0
  // themselves.
  EXPECT_EQ(taxis::CutOf(1), std::nullopt);
  EXPECT_EQ(taxis::CutOf(2), std::optional<ULONG>(81000));
  EXPECT_EQ(OGTO.KVL20831, 99u) << "the buffer kept";
  EXPECT_EQ(taxis::CutLockText(static_cast<ULONG>(Date(3, 14, 2024))), "La nota ya esta icluida en el corte del día 14/03/2024 ...");
}

TEST(TaxiNouns, TitlesTakeTheNounsAndTheirPlurals) {
  // The nouns are kept in GLO, which other tests read too, so it is saved here and restored after
  // the loop.
  const Globals saved = GLO;
  struct Case {
    const char* unit;
    const char* driver;
    std::string assignments, movements;
  };
  // Blank nouns fall back to Unidad and Operador. A noun ending in a vowel takes s, Taxi to Taxis,
  // and one ending in a consonant takes es, Chofer to Choferes. The blanks after Coche are dropped
  // before the ending is added, and the first letter keeps the case it was entered in, as in
  // camiones.
  for (const Case& c : std::vector<Case>{{"", "", "Asignación de Unidades", "Movimientos de Operadores"},
                                         {"Taxi", "Chofer", "Asignación de Taxis", "Movimientos de Choferes"},
                                         {"Coche  ", "Taxista", "Asignación de Coches", "Movimientos de Taxistas"},
                                         {"camion", "operadora", "Asignación de camiones", "Movimientos de operadoras"},
                                         {"Vehículo", "Socio", "Asignación de Vehículos", "Movimientos de Socios"}}) {
    SCOPED_TRACE(c.unit);
    // Entry 1 is the noun for the unit and entry 3 the one for the driver. The braces in the text
    // below mark the word that the driver's plural replaces.
    GLO.NOMBRES[1] = c.unit;
    GLO.NOMBRES[3] = c.driver;
    EXPECT_EQ(taxis::AssignmentWords(), c.assignments);
    EXPECT_EQ(WithNouns("Movimientos de {Operadores}"), c.movements);
  }
  GLO = saved;
}

}  // namespace
}  // namespace kvl::test
