// The rows of the relation of movements: which records each kind, state,
// payment form, concept and grouping selects, with their captions, group
// keys, order (ties in the read order), signs and missing rows.
#include <gtest/gtest.h>

#include "relations/relation_fixture.h"
#include "runtime/core/datetime.h"

namespace kvl::test::relation_rows_test {
namespace {

using relations::Selection;
using Lines = std::vector<std::string>;

class RelationRowsTest : public RelationTest {
 protected:
  void SetUp() override {
    RelationTest::SetUp();
    Supplier(12, "A", "Gasolinera Uno");
    // The two MTY 2 movements tie on every sort field of "Fecha": the one
    // read first by the movements' key (supplier 0 before 12) comes first,
    // though stored second.
    Movement({.office = "MTY", .trip = 2, .conceptId = 1, .supplier = 12, .supplierKey = "A", .series = "F", .note = 7,
              .total = "100.00"});
    Movement({.office = "MTY", .trip = 1, .conceptId = 2, .date = kDay + 1, .driver = 2, .unit = 2, .total = "40.00",
              .settlement = 3});
    Movement({.conceptId = 9, .unit = 3, .supplierKey = "ZZ", .total = "5.00"});
    Movement({.office = "MTY", .trip = 2, .conceptId = 1, .unit = 0, .supplierKey = "AB", .total = "7.00"});
  }
};

TEST_F(RelationRowsTest, ExpensesByStatePaymentConceptAndGrouping) {
  const std::string day = std::to_string(kDay), next = std::to_string(kDay + 1);
  const std::string company = "Transportes del Norte, S.A.";
  const struct {
    const char* name;
    Selection s;
    Lines want;
  } cases[] = {
      {"all by date", {.kind = "Gastos", .payment = "Todos"},
       {relations::DateCaption(kDay) + "|" + day + "|0|5.00", relations::DateCaption(kDay) + "|" + day + "|MTY2|7.00",
        relations::DateCaption(kDay) + "|" + day + "|MTY2|100.00",
        relations::DateCaption(kDay + 1) + "|" + next + "|MTY1|-40.00"}},
      {"pending", {.kind = "Gastos", .payment = "Todos", .state = "Pendientes"},
       {relations::DateCaption(kDay) + "|" + day + "|0|5.00", relations::DateCaption(kDay) + "|" + day + "|MTY2|7.00",
        relations::DateCaption(kDay) + "|" + day + "|MTY2|100.00"}},
      {"settled", {.kind = "Gastos", .payment = "Todos", .state = "Liquidados"},
       {relations::DateCaption(kDay + 1) + "|" + next + "|MTY1|-40.00"}},
      // A concept that is gone never passes a payment form.
      {"cash", {.kind = "Gastos", .payment = "Contado"},
       {relations::DateCaption(kDay) + "|" + day + "|MTY2|7.00", relations::DateCaption(kDay) + "|" + day + "|MTY2|100.00"}},
      {"credit", {.kind = "Gastos", .payment = "Crédito"}, {relations::DateCaption(kDay + 1) + "|" + next + "|MTY1|-40.00"}},
      {"one concept", {.kind = "Gastos", .payment = "Todos", .conceptId = 2, .conceptText = "Devolución"},
       {relations::DateCaption(kDay + 1) + "|" + next + "|MTY1|-40.00"}},
      {"second driver", {.kind = "Gastos", .payment = "Todos", .driverFrom = 2},
       {relations::DateCaption(kDay + 1) + "|" + next + "|MTY1|-40.00"}},
      // Narrowed to one day, the read by date keeps the ties as above.
      {"one day", {.kind = "Gastos", .payment = "Todos", .dateFrom = kDay, .dateTo = kDay},
       {relations::DateCaption(kDay) + "|" + day + "|0|5.00", relations::DateCaption(kDay) + "|" + day + "|MTY2|7.00",
        relations::DateCaption(kDay) + "|" + day + "|MTY2|100.00"}},
      {"by concept", {.kind = "Gastos", .grouping = "Concepto", .payment = "Todos"},
       {"(1) Casetas|1|MTY2|7.00", "(1) Casetas|1|MTY2|100.00", "(2) Devolución|2|MTY1|-40.00",
        "(9) *** NO DEFINIDO|9|0|5.00"}},
      // Suppliers known by their key alone share the number 0 and still
      // form a group each, ordered by the key.
      {"by supplier", {.kind = "Gastos", .grouping = "Proveedor", .payment = "Todos"},
       {"||MTY1|-40.00", "AB|AB|MTY2|7.00", "ZZ|ZZ|0|5.00", "(    12) Gasolinera Uno|    12|MTY2|100.00"}},
      // No unit or no partner: the company; a partner that is gone keeps
      // its number.
      {"by partner", {.kind = "Gastos", .grouping = "Socio", .payment = "Todos"},
       {company + "|0|MTY2|7.00", company + "|0|MTY2|100.00", "(5) Socio Cinco|5|MTY1|-40.00",
        "(9) *** NO DEFINIDA|9|0|5.00"}},
      {"by driver", {.kind = "Gastos", .grouping = "Operador", .payment = "Todos"},
       {"(1) Juan Pérez|1|0|5.00", "(1) Juan Pérez|1|MTY2|7.00", "(1) Juan Pérez|1|MTY2|100.00",
        "(2) Pedro López|2|MTY1|-40.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rows(Run(c.s)), c.want);
  }
  // The missing concept and unit as the rows show them.
  const relations::RelationData& d = Run({.kind = "Gastos", .grouping = "Unidad", .payment = "Todos"});
  const relations::Row& noUnit = d.QIMPRIME.At(1);
  // The unit's text is ten characters wide, the caption takes it as it is.
  EXPECT_EQ(std::string(text::Clip(noUnit.QORDEN.View())), "(0) * * * NO D");
  EXPECT_EQ(std::string(text::Clip(noUnit.QREFER.View())), "");
  const relations::Row& gone = d.QIMPRIME.At(4);
  EXPECT_EQ(std::string(text::Clip(gone.QCONCEPTO.View())), "*** NO DEFINIDO");
  EXPECT_EQ(std::string(text::Clip(gone.QTVIAJE.View())), "");
  const relations::Row& first = d.QIMPRIME.At(2);
  EXPECT_EQ(std::string(first.QREFER.View()), "F     7");
  EXPECT_EQ(std::string(text::Clip(first.QRUTA.View())), "Gasolinera Uno");
}

TEST(RelationHeadings, CaptionsAndHeadingLines) {
  EXPECT_EQ(relations::DateCaption(Date(3, 5, 2007)), "Lunes 05 de Marzo de 2007");
  EXPECT_EQ(relations::DateCaption(0), "Sin Fecha");
  Selection s{.kind = "Combustible", .grouping = "Proveedor", .payment = "Contado", .state = "Pendientes",
              .dateFrom = Date(3, 1, 2009), .dateTo = Date(3, 31, 2009)};
  EXPECT_EQ(relations::Heading1(s), "Relación de Combustible de Contado ordenado por Proveedor ( Pendientes )");
  EXPECT_EQ(relations::Heading2(s), "( 01/03/2009 - 31/03/2009 ) del Operador Inicial al Final");
  s = {.kind = "Gastos", .payment = "Todos", .driverFrom = 12, .driverTo = 345, .conceptId = 2,
       .conceptText = "Devolución"};
  EXPECT_EQ(relations::Heading1(s), "Relación de Devolución ordenado por Fecha ( Todos )");
  EXPECT_EQ(relations::Heading2(s), "( Inicial - Final ) del Operador     12 al    345");
}

TEST_F(RelationTest, TripsByDepartureOrArrivalWithTheirLinesAndTrailers) {
  Route(4, "Monterrey - Laredo");
  Trailer(1, "R-1");
  Trailer(2, "R-2");
  Trip("MTY", 1, 1, 2, kDay, kDay + 2, 4);
  Trip("LRD", 3, 2, 1, kDay + 1, 0, 8);  // a route that is gone, not arrived
  Trip("MTY", 2, 1, 1, 0, kDay);          // never departed
  Line("MTY", 1, 1, "1000.50");
  Line("MTY", 1, 2, "200.00", "Enlace");  // the trip type is no second trailer
  Line("MTY", 1, 1, "0");
  const relations::RelationData& departures = Run({.kind = "Salidas"});
  ASSERT_EQ(departures.QIMPRIME.Records(), 2u);
  const relations::Row& a = departures.QIMPRIME.At(1);
  EXPECT_EQ(std::string(text::Clip(a.QDOCTO.View())) + std::to_string(a.QFOLIO), "MTY1");
  EXPECT_EQ(std::string(text::Clip(a.QREMOLQUES.View())), "R-1/R-2/R-1");
  EXPECT_EQ(Number(a.QIMPORTE).ToString(2), "1200.50");
  EXPECT_EQ(std::string(text::Clip(a.QRUTA.View())), "Monterrey - Laredo");
  EXPECT_EQ(std::string(text::Clip(a.QSOCIO.View())), "Socio Cinco");
  EXPECT_EQ(a.QGRUPO.View().empty() || text::Clip(a.QGRUPO.View()).empty(), true);
  const relations::Row& b = departures.QIMPRIME.At(2);
  EXPECT_EQ(std::string(text::Clip(b.QRUTA.View())), "*** NO DEFINIDA");
  EXPECT_EQ(std::string(text::Clip(b.QREMOLQUES.View())), "");
  EXPECT_EQ(Number(b.QIMPORTE).ToString(2), "0.00");
  // By arrival: the arrival date groups, the departure still shows.
  const relations::RelationData& arrivals = Run({.kind = "Llegadas"});
  ASSERT_EQ(arrivals.QIMPRIME.Records(), 2u);
  EXPECT_EQ(arrivals.QIMPRIME.At(1).QCLAVE, kDay);
  EXPECT_EQ(arrivals.QIMPRIME.At(1).QFSALIDA, 0);
  EXPECT_EQ(arrivals.QIMPRIME.At(2).QCLAVE, kDay + 2);
  EXPECT_EQ(arrivals.QIMPRIME.At(2).QFSALIDA, kDay);
  const relations::RelationData& byRoute = Run({.kind = "Salidas", .grouping = "Ruta"});
  EXPECT_EQ(std::string(text::Clip(byRoute.QIMPRIME.At(1).QORDEN.View())), "(4) Monterrey - Laredo");
  EXPECT_EQ(std::string(text::Clip(byRoute.QIMPRIME.At(2).QORDEN.View())), "(8) *** NO DEFINIDA");
  EXPECT_EQ(Run({.kind = "Salidas", .state = "Liquidados"}).QIMPRIME.Records(), 0u);
}

TEST_F(RelationTest, FuelByPaymentFormAndAdvancesWithoutDate) {
  Fuel({.office = "MTY", .trip = 1, .payment = "Contado", .litres = "100.125", .total = "2000.00"});
  Fuel({.fuel = 7, .payment = "Crédito", .total = "50.00"});
  EXPECT_EQ(Rows(Run({.kind = "Combustible", .payment = "Crédito"})),
            Lines{relations::DateCaption(kDay) + "|" + std::to_string(kDay) + "|0|50.00"});
  const relations::RelationData& fuel = Run({.kind = "Combustible", .payment = "Todos"});
  ASSERT_EQ(fuel.QIMPRIME.Records(), 2u);
  EXPECT_EQ(std::string(text::Clip(fuel.QIMPRIME.At(1).QCONCEPTO.View())), "*** NO DEFINIDO");
  EXPECT_EQ(std::string(text::Clip(fuel.QIMPRIME.At(2).QCONCEPTO.View())), "Diesel");
  // Advances: ties on the date keep the advance numbers' order; one without
  // date is listed when the period has no start.
  Advance(3, kDay, 1, "300.00", "Viáticos de la semana, ruta norte");
  Advance(1, kDay, 1, "100.00");
  Advance(2, 0, 1, "20.00");
  EXPECT_EQ(Rows(Run({.kind = "Anticipos", .dateFrom = 0, .dateTo = kDay})),
            (Lines{"Sin Fecha|0|0|20.00", relations::DateCaption(kDay) + "|" + std::to_string(kDay) + "|0|100.00",
                  relations::DateCaption(kDay) + "|" + std::to_string(kDay) + "|0|300.00"}));
  const relations::RelationData& advances = Run({.kind = "Anticipos", .dateFrom = kDay});
  ASSERT_EQ(advances.QIMPRIME.Records(), 2u);
  EXPECT_EQ(advances.QIMPRIME.At(2).QANTICIPO, 3u);
  EXPECT_EQ(std::string(advances.QIMPRIME.At(2).QREFER.View()), "Viáticos de la seman");
}

}  // namespace
}  // namespace kvl::test
