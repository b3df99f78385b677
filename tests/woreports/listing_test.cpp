// The work order listing: which orders its filters keep, how each grouping
// keys, heads and orders the lines, the lines of an order, the heading
// lines, the printed page with its counts and sums, and the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "maintenance/reports/order_listing.h"
#include "report/report_fixture.h"
#include "woreports/woreports_fixture.h"

namespace kvl::test::listing_test {
namespace {

using woreports::Listing;
using woreports::ListingSelection;

// The window's title, by which the test server finds the window for each step typed, pressed or
// read.
const std::string kDialog = "Relación de Ordenes";

// The tests share one pattern: store records through the fixture, start from All(), change the
// selection, call Fill, then read the rows left in QIMPRIME. Orders reduces those rows to order
// numbers, and SixOrders supplies the data that the filter cases are worked out from.
class WorkOrderListingTest : public WorkshopReportsTest {
 protected:
  // The orders queued, each once, in queue order.
  static std::vector<ULONG> Orders(const Listing& data) {
    // Only neighbouring repeats are dropped. An order whose rows were split by another order would
    // show up twice, as in 1, 2, 1, and fail the comparison instead of being hidden.
    std::vector<ULONG> out;
    for (const woreports::ListingRow& r : data.QIMPRIME.Rows())
      if (out.empty() || out.back() != r.QORDEN) out.push_back(r.QORDEN);
    return out;
  }
  // The widest selection: units and trailers alike, with no bound on dates, orders or people. With
  // tasks and parts off each order gives a single row, so tests that need the lines must turn the
  // boxes on themselves.
  static ListingSelection All() {
    ListingSelection s;
    s.kind = "Todos";
    s.tasks = s.parts = false;
    return s;
  }
  // Six orders: units 1 and 2, trailer 1; delivered or not; in the
  // workshop or with a supplier; collaborators 1 and 2; one cancelled.
  void SixOrders() {
    // Orders stored without a kind count as units, which is why the "unit 1" case expects 1, 4 and
    // 5 while order 3, also equipment 1, belongs to "trailer 1".
    StoreOrder({.number = 1, .operation = 80000, .equipment = 1, .collaborator = 1});
    StoreOrder({.number = 2, .operation = 80005, .delivery = 80006, .equipment = 2, .collaborator = 2});
    StoreOrder({.number = 3, .operation = 80005, .kind = "Remolque", .equipment = 1, .collaborator = 1});
    // Order 4 names its supplier by number and order 6 by key. "Externo" has to keep both, while
    // the filters by number and by key keep one each.
    StoreOrder({.number = 4, .operation = 80010, .equipment = 1, .collaborator = 2, .supplier = 7});
    // Delivered and cancelled at once, so the "Terminadas" case shows that a cancellation does not
    // take an order out of the listing.
    StoreOrder({.number = 5, .operation = 80005, .delivery = 80007, .equipment = 1, .collaborator = 1,
                .cancelled = 1});
    StoreOrder({.number = 6, .operation = 80020, .kind = "Remolque", .equipment = 2, .collaborator = 2,
                .supplierKey = "NOR"});
  }
};

// Each filter alone, and the window's opening values (the working day,
// units only), keep these orders.
TEST_F(WorkOrderListingTest, TheFiltersKeepTheirOrders) {
  SixOrders();
  struct Case {
    const char* what;
    std::function<void(ListingSelection&)> set;
    std::vector<ULONG> orders;
  };
  // Expected orders follow from SixOrders. The date range looks at the operation date, not the
  // delivery: "up to 80005" keeps order 2, operated on 80005 but delivered on 80006. A bound left
  // at zero is open, so "orders from 2, no end" runs through 6.
  const std::vector<Case> cases = {
      {"everything", [](ListingSelection&) {}, {1, 2, 3, 4, 5, 6}},
      {"opening values",
       [](ListingSelection& s) {
         // Orders 2, 3 and 5 were operated on 80005; 3 is a trailer, which leaves 2 and 5.
         s.dateFrom = s.dateTo = 80005;
         s.kind = "Unidad";
       },
       {2, 5}},
      {"orders from 2, no end", [](ListingSelection& s) { s.orderFrom = 2; }, {2, 3, 4, 5, 6}},
      {"orders 2 to 4", [](ListingSelection& s) { s.orderFrom = 2, s.orderTo = 4; }, {2, 3, 4}},
      {"dates from 80005 on", [](ListingSelection& s) { s.dateFrom = 80005; }, {2, 3, 4, 5, 6}},
      {"dates up to 80005", [](ListingSelection& s) { s.dateTo = 80005; }, {1, 2, 3, 5}},
      {"delivered, the cancelled one too", [](ListingSelection& s) { s.status = "Terminadas"; }, {2, 5}},
      {"pending", [](ListingSelection& s) { s.status = "Pendientes"; }, {1, 3, 4, 6}},
      {"in the workshop", [](ListingSelection& s) { s.service = "Interno"; }, {1, 2, 3, 5}},
      {"with a supplier, by number or key", [](ListingSelection& s) { s.service = "Externo"; }, {4, 6}},
      {"collaborator 2", [](ListingSelection& s) { s.collaborator = 2; }, {2, 4, 6}},
      {"supplier 7", [](ListingSelection& s) { s.supplierNumber = 7; }, {4}},
      {"supplier key NOR", [](ListingSelection& s) { s.supplierKey = "NOR"; }, {6}},
      {"trailers", [](ListingSelection& s) { s.kind = "Remolque"; }, {3, 6}},
      {"unit 1", [](ListingSelection& s) { s.kind = "Unidad", s.equipment = 1; }, {1, 4, 5}},
      {"trailer 1", [](ListingSelection& s) { s.kind = "Remolque", s.equipment = 1; }, {3}},
  };
  // Each case gets a fresh selection and a fresh Listing, so no filter or row carries over into
  // the next one.
  for (const Case& c : cases) {
    ListingSelection s = All();
    c.set(s);
    Listing data;
    woreports::Fill(s, data);
    EXPECT_EQ(Orders(data), c.orders) << c.what;
  }
}

// Each grouping's number, key and heading; the queue follows the group
// number, then the key, and the orders of a group keep their numbers'
// order.
TEST_F(WorkOrderListingTest, EachGroupingKeysAndHeadsItsGroups) {
  // Date takes month, day, year. Dates are day counts, so adding 1 gives the next day, and the
  // count itself serves as the key when grouping by date.
  const ULONG monday = static_cast<ULONG>(Date(3, 5, 2007)), tuesday = monday + 1;
  StoreCollaborator(1, "Pedro Ruiz");
  // Suppliers with number 0 are told apart by their key alone.
  StoreSupplier(0, "NOR", "Refacciones Norte");
  StoreSupplier(0, "ACE", "Aceites");
  // The unit and the trailer share number 3 on purpose: a key made of the number alone would merge
  // them into one group.
  StoreUnit(3, "T-03");
  StoreTrailer(3, "C-03");
  // Order 1 falls on the later day and order 2 on the earlier, so a queue left in order number
  // sequence would fail the date case. Order 4 has neither collaborator nor supplier and must land
  // in group 0, "NO ASIGNADO".
  StoreOrder({.number = 1, .operation = tuesday, .equipment = 3, .collaborator = 1, .supplierKey = "NOR"});
  StoreOrder({.number = 2, .operation = monday, .kind = "Remolque", .equipment = 3, .collaborator = 0,
              .supplierKey = "ACE"});
  StoreOrder({.number = 3, .operation = tuesday, .equipment = 3, .collaborator = 1, .supplierKey = "NOR"});
  StoreOrder({.number = 4, .operation = monday, .equipment = 3, .collaborator = 0});
  struct Case {
    const char* grouping;
    std::vector<std::string> groups;  // "order|key|heading" per line
  };
  const std::string mon = std::to_string(monday), tue = std::to_string(tuesday);
  // Lines are listed in the queue's order. In the equipment keys the 3 stands at the sixteenth
  // character for both kinds, and "Remolque" sorts before "Unidad", so order 2 comes first.
  // Supplier keys sort as text: "0", "ACE", "NOR".
  const std::vector<Case> cases = {
      {"Orden", {"1|1|", "2|2|", "3|3|", "4|4|"}},
      {"Fecha",
       {"2|" + mon + "|Lunes 05 de Marzo de 2007", "4|" + mon + "|Lunes 05 de Marzo de 2007",
        "1|" + tue + "|Martes 06 de Marzo de 2007", "3|" + tue + "|Martes 06 de Marzo de 2007"}},
      // The kind is part of the key: unit 3 and trailer 3 stay apart.
      {"Equipo",
       {"2|Remolque       3|Remolque C-03", "1|Unidad         3|Unidad T-03", "3|Unidad         3|Unidad T-03",
        "4|Unidad         3|Unidad T-03"}},
      {"Colaborador", {"2|0|NO ASIGNADO", "4|0|NO ASIGNADO", "1|1|Pedro Ruiz", "3|1|Pedro Ruiz"}},
      // Alphanumeric suppliers: one group per key.
      {"Proveedor",
       {"4|0|NO ASIGNADO", "2|ACE|Aceites", "1|NOR|Refacciones Norte", "3|NOR|Refacciones Norte"}},
  };
  for (const Case& c : cases) {
    ListingSelection s = All();
    s.grouping = c.grouping;
    Listing data;
    woreports::Fill(s, data);
    std::vector<std::string> groups;
    for (const woreports::ListingRow& r : data.QIMPRIME.Rows())
      groups.push_back(std::to_string(r.QORDEN) + "|" + r.QAPARAMETRO + "|" + r.QTXTPARAMETRO);
    EXPECT_EQ(groups, c.groups) << c.grouping;
    // Grouped by order, a group is a single order with a blank heading, so group totals are
    // switched off for that grouping alone.
    EXPECT_EQ(data.groupTotals, std::string(c.grouping) != "Orden") << c.grouping;
  }
}

// An order prints its task lines, then its part lines (three places of
// quantity kept); a task or article not on file is "NO DEFINIDA"; an order
// without the lines asked prints the start of its notes; with both boxes
// off the order totals are hidden.
TEST_F(WorkOrderListingTest, AnOrderPrintsItsLinesOrItsNotes) {
  // Task 5 and article 10 are the only ones on file; the lines below for task 9 and article 11
  // have no description to find.
  StoreTask(5, "Afinación");
  StoreArticle(10, "", "Filtro de aceite");
  StoreOrder({.number = 1, .operation = 80000});
  StoreOrder({.number = 2, .operation = 80000});
  // The order must exist before this UPDATE can reach it. Its 90 characters are longer than the 80
  // the listing takes, so the cut is tested as well.
  Exec("UPDATE KVL09800 SET KVL09820 = '" + std::string(90, 'x') + "' WHERE KVL09801 = 2");
  StoreTaskLine(1, 5, 0, "150.00");
  StoreTaskLine(1, 9, 0, "20.00");
  StoreParts(1, 10, "", "2.125", "10.00", "21.25");
  StoreParts(1, 11, "", "1", "5.00", "5.00");
  struct Case {
    bool tasks, parts;
    std::vector<std::string> lines;  // "order|item|description|quantity|unit|total"
    bool orderTotals;
  };
  const std::string notes(80, 'x');
  // Order 2 has no lines, yet it keeps one row in every case. With parts only, order 1 loses its
  // two task rows; with both boxes off it shrinks to one row whose description is blank, as it has
  // no notes. One box is enough to keep the order totals on.
  const std::vector<Case> cases = {
      {true, true,
       {"1|5|Afinación|0.000|0.00|150.00", "1|9|NO DEFINIDA|0.000|0.00|20.00",
        "1|10|Filtro de aceite|2.125|10.00|21.25", "1|11|NO DEFINIDA|1.000|5.00|5.00", "2|0|" + notes + "|0.000|0.00|0.00"},
       true},
      {false, true,
       {"1|10|Filtro de aceite|2.125|10.00|21.25", "1|11|NO DEFINIDA|1.000|5.00|5.00", "2|0|" + notes + "|0.000|0.00|0.00"},
       true},
      {false, false, {"1|0||0.000|0.00|0.00", "2|0|" + notes + "|0.000|0.00|0.00"}, false},
  };
  for (const Case& c : cases) {
    ListingSelection s = All();
    s.tasks = c.tasks;
    s.parts = c.parts;
    Listing data;
    woreports::Fill(s, data);
    std::vector<std::string> lines;
    // QTAREA holds the task number on a task line and the article number on a part line, so 5 and
    // 10 appear in the same place.
    for (const woreports::ListingRow& r : data.QIMPRIME.Rows())
      lines.push_back(std::to_string(r.QORDEN) + "|" + std::to_string(r.QTAREA) + "|" + r.QDESCRIPCION + "|" +
                      r.QCANTIDAD.ToString() + "|" + r.QUCOSTO.ToString() + "|" + r.QTCOSTO.ToString());
    EXPECT_EQ(lines, c.lines) << c.tasks << c.parts;
    EXPECT_EQ(data.orderTotals, c.orderTotals);
  }
}

// FillHeading works from the selection alone, so no records are stored here. Names come from the
// text fields of the selection, not from a lookup.
TEST_F(WorkOrderListingTest, TheHeadingNamesTheSelection) {
  struct Case {
    std::function<void(ListingSelection&)> set;
    std::string first, second, third;
  };
  // An open date prints as zeros and an open order number as "Inicial" or "Final". The third line
  // is built only from the filters set: the first phrase starts with a capital and later ones do
  // not, hence "De T-03" alone but "de T-03" after a supplier.
  const std::vector<Case> cases = {
      {[](ListingSelection&) {},
       "Relación de Ordenes de Mantenimiento en orden númerico, (Todas)",
       "( 00/00/0000  - 00/00/0000 ), de la orden Inicial a la orden Final, (Todos los servicios)", ""},
      {[](ListingSelection& s) {
         s.grouping = "Fecha";
         s.status = "Pendientes";
         s.dateFrom = Date(3, 5, 2007);
         s.orderFrom = 12;
         s.service = "Interno";
         s.equipment = 3;
         s.equipmentText = "T-03";
       },
       "Relación de Ordenes de Mantenimiento ordenado por fecha, (Pendientes)",
       "( 05/03/2007 - 00/00/0000 ), de la orden        12 a la orden Final, (Servicios Internos)", "De T-03"},
      {[](ListingSelection& s) {
         s.grouping = "Proveedor";
         s.dateTo = Date(3, 6, 2007);
         s.orderTo = 40;
         s.service = "Externo";
         s.collaborator = 2;
         s.collaboratorText = "Pedro Ruiz";
         s.supplierKey = "NOR";
         s.supplierText = "Norte";
         s.equipment = 3;
         s.equipmentText = "T-03";
       },
       "Relación de Ordenes de Mantenimiento ordenado por proveedor, (Todas)",
       "( 00/00/0000  - 06/03/2007 ), de la orden Inicial a la orden        40, (Servicios Externos)",
       "Del colaborador Pedro Ruiz, del proveedor Norte, de T-03"},
      {[](ListingSelection& s) {
         // Here the supplier is chosen by number, where the case above uses a key; the phrase is
         // the same.
         s.grouping = "Equipo";
         s.supplierNumber = 7;
         s.supplierText = "Norte";
       },
       "Relación de Ordenes de Mantenimiento ordenado por equipo, (Todas)",
       "( 00/00/0000  - 00/00/0000 ), de la orden Inicial a la orden Final, (Todos los servicios)", "Del proveedor Norte"},
  };
  for (const Case& c : cases) {
    ListingSelection s = All();
    c.set(s);
    Listing data;
    woreports::FillHeading(s, data);
    EXPECT_EQ(data.ENCAB[0], c.first);
    EXPECT_EQ(data.ENCAB[1], c.second);
    EXPECT_EQ(data.ENCAB[2], c.third);
  }
}

// The page: a group heading, each order's header line, its lines and its
// sums; the group's total with its order count; the report's total.
TEST_F(WorkOrderListingTest, ThePageCountsAndSumsOrdersGroupsAndReport) {
  StoreCollaborator(1, "Pedro Ruiz");
  StoreCollaborator(2, "Luis Mora");
  StoreUnit(1, "T-01");
  StoreTask(5, "Afinación");
  StoreArticle(10, "", "Filtro de aceite");
  // Expected sums: order 1 has 150.00 of task and 25.00 of parts, 175.00; order 2 adds 100.00, so
  // Pedro Ruiz has 275.00 over 2 orders; order 3 brings 80.00, and the report ends at 355.00 over
  // 3 orders.
  StoreOrder({.number = 1, .operation = 80000, .collaborator = 1});
  StoreOrder({.number = 2, .operation = 80000, .collaborator = 1});
  StoreOrder({.number = 3, .operation = 80000, .collaborator = 2});
  StoreTaskLine(1, 5, 0, "150.00");
  StoreParts(1, 10, "", "2.5", "10.00", "25.00");
  StoreTaskLine(2, 5, 0, "100.00");
  StoreTaskLine(3, 5, 0, "80.00");
  ListingSelection s = All();
  s.grouping = "Colaborador";
  s.tasks = s.parts = true;
  Listing data;
  woreports::Fill(s, data);
  ScriptedUi ui;
  // One answer is scripted for Print; the page is then read back from ui.previewed.
  ui.answers = {1};
  RecordingPrinter printer;
  woreports::Print(data, ui, printer);
  const std::vector<std::string> lines = PageLines(ui.previewed);
  // Finds the first line that equals the text in full, so "Pedro Ruiz" matches the group heading
  // and not an order line with that name in it. A missing line fails here by name, and the test
  // goes on.
  const auto at = [&](const std::string& t) {
    const auto found = std::find(lines.begin(), lines.end(), t);
    EXPECT_NE(found, lines.end()) << t;
    return found - lines.begin();
  };
  // Each text is compared with the one expected after it, so the chain fixes the order of the
  // whole page.
  EXPECT_LT(at(data.ENCAB[0]), at("Orden F.Operación F.Promesa F.Entrega Equipo N.Económico Colaborador Proveedor"));
  EXPECT_LT(at("Pedro Ruiz"), at("1 09/01/2020 19/01/2020 Unidad T-01 Pedro Ruiz"));
  EXPECT_LT(at("1 09/01/2020 19/01/2020 Unidad T-01 Pedro Ruiz"), at("5 Afinación 150.00"));
  EXPECT_LT(at("5 Afinación 150.00"), at("10 Filtro de aceite 2.500 10.00 25.00"));
  EXPECT_LT(at("10 Filtro de aceite 2.500 10.00 25.00"), at("2.500 10.00 175.00"));
  EXPECT_LT(at("2.500 10.00 175.00"), at("2 09/01/2020 19/01/2020 Unidad T-01 Pedro Ruiz"));
  EXPECT_LT(at("2 09/01/2020 19/01/2020 Unidad T-01 Pedro Ruiz"), at("Total de Pedro Ruiz 2 2.500 10.00 275.00"));
  EXPECT_LT(at("Total de Pedro Ruiz 2 2.500 10.00 275.00"), at("Total de Luis Mora 1 80.00"));
  EXPECT_LT(at("Total de Luis Mora 1 80.00"), at("Total de Ordenes de Mantenimiento: 3 2.500 10.00 355.00"));

  // Grouped by order with both boxes off: neither order sums nor group totals.
  s.grouping = "Orden";
  // The same Listing is filled again, so the count of 3 below also depends on Fill not leaving the
  // earlier rows behind.
  s.tasks = s.parts = false;
  woreports::Fill(s, data);
  // A new ScriptedUi keeps the first run's pages out of the lines counted below.
  ScriptedUi bare;
  bare.answers = {1};
  woreports::Print(data, bare, printer);
  const std::vector<std::string> plain = PageLines(bare.previewed);
  // Group totals and the report's total both begin with "Total de ", so exactly one match means
  // that only the report's total was printed.
  EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& l) { return l.starts_with("Total de "); }),
            1);
  EXPECT_NE(std::find(plain.begin(), plain.end(), "Total de Ordenes de Mantenimiento: 3"), plain.end());
}

// The window: the supplier entry the settings name, the equipment entry
// off for "Todos", the range messages, nothing to print, and a printed run
// that leaves the window open.
TEST_F(WorkOrderListingTest, TheWindowChecksAndPrints) {
  // Operated on 80005, which is 14/01/2020, the day the window opens on; the run at the end finds
  // this order without a change of dates.
  StoreOrder({.number = 1, .operation = 80005});
  ui::START(ParametrosOrdenes);
  ASSERT_TRUE(server->WaitWindow(kDialog));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kDialog, "LOC:ORDEN"), "Orden");
  EXPECT_EQ(Shown(kDialog, "LOC:TEQUIPO"), "Unidad");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTCOLABORADOR"), "( 0 = TODOS )");
  EXPECT_EQ(Shown(kDialog, "LOC:TXTPROVEEDOR"), "( 0 = TODOS )");
  // A reversed range, 5 to 3, which the report button must refuse.
  KVL_OK(server->Type(kDialog, "LOC:FOLIOINI", "5"));
  KVL_OK(server->Type(kDialog, "LOC:FOLIOFIN", "3"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kDialog, "&Reporte"));
  const ui::ShownMessage orders = Box();
  EXPECT_EQ(orders.text, "Rango de ordenes de mantenimiento no procede ...");
  EXPECT_EQ(orders.caption, "A V I S O ");
  ASSERT_TRUE(server->Settle());
  // Zero leaves both ends open again, so the next message can come only from the dates.
  KVL_OK(server->Type(kDialog, "LOC:FOLIOFIN", "0"));
  KVL_OK(server->Type(kDialog, "LOC:FOLIOINI", "0"));
  // A date range is checked by the report button only.
  KVL_OK(server->Type(kDialog, "LOC:FECHAFIN", "09/01/2020"));
  ASSERT_TRUE(server->Settle());
  // The final date, 09/01/2020, is now before the initial one, 14/01/2020, yet typing it raises no
  // message.
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kDialog, "LOC:FECHAINI"), "14/01/2020");
  KVL_OK(server->Press(kDialog, "&Reporte"));
  const ui::ShownMessage dates = Box();
  EXPECT_EQ(dates.text, "Rango de fechas no procede ...");
  EXPECT_EQ(dates.caption, "A V I S O ");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kDialog, "LOC:FECHAFIN", "14/01/2020"));
  // The only order stored is a unit, so asking for trailers leaves nothing to print although the
  // ranges are valid.
  KVL_OK(server->PickEntry(kDialog, "LOC:TEQUIPO", "Remolque"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kDialog, "&Reporte"));
  const ui::ShownMessage nothing = Box();
  EXPECT_EQ(nothing.text, "No hay registros para imprimir ... ");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickEntry(kDialog, "LOC:TEQUIPO", "Todos"));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> texts = PrintListReport(*server, printed, kDialog, "Preliminar", "&Reporte");
  EXPECT_TRUE(Has(texts, "Total de Ordenes de Mantenimiento:"));
  ASSERT_TRUE(server->WaitWindow(kDialog));
  Finish(kDialog);
}

}  // namespace
}  // namespace kvl::test
