// The clients of the range and their movements as both windows' "&Reporte"
// walks them: the ends of the range, a client without movements, a parent
// without children, a child applied to another client's parent, and the
// groups taken from the client or from each parent movement by every kind
// of group.
#include <gtest/gtest.h>

#include <string>

#include "rcvdaily/rcvdaily_fixture.h"
#include "receivables/reports/daily_movements.h"
#include "receivables/reports/statement.h"
#include "runtime/abc/files/fetch.h"

namespace kvl::test::walk_test {
namespace {

// Stores a small ledger of clients, invoices and payments, fills the daily and the statement
// queues from it and compares the rows, flattened to one string, with those expected. SetUp builds
// the same ledger before each test, so the folios and group values in the expected strings come
// from there. The tests then vary the settings and the parameters: which clients, which order, and
// whether a group comes from the client or from the movement. A fresh queue is filled for each
// listing, so no rows carry over between cases.
class Walk : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    Type({.id = 1, .name = "Factura", .controlsVat = 1});
    Type({.id = 2, .name = "Pago", .nature = "Crédito", .parent = 0, .monetary = 1, .controlsVat = 1});
    Client(10);
    Client(20);
    Client(30);  // nothing of its own
    Client(40);
    // The amounts make the shares come out even: the payment of 58 is half of 116, so its daily
    // row shows 8.00/2.00, and the one of 29 is a quarter, 4.00/1.00. A change to the total, the
    // VAT or the retention changes the expected daily strings.
    Parent({.folio = 1, .date = Day(5), .due = Day(20), .pesos = "116", .vat = "16", .retention = "4"});
    Parent({.client = 20, .folio = 2, .date = Day(5), .pesos = "50"});
    Parent({.client = 40, .folio = 4, .date = Day(5), .pesos = "10"});  // no child applies to it
    // A payment without VAT of its own takes its parent's share; client
    // 20's applies to client 10's invoice.
    Child({.parentFolio = 1, .folio = 11, .date = Day(5), .pesos = "58"});
    // Day 6 is the last day of the period the tests ask for, so this row also shows that the last
    // day counts.
    Child({.client = 20, .parentFolio = 1, .folio = 12, .date = Day(6), .pesos = "29"});
    // Each parent's groups, each kind a value of its own (0: none).
    Groups(1, {5, 7, 3, 4});
    // Parent 4 gets no groups, so with the groups on movements its row stands under 0, ahead of
    // the rest.
    Groups(2, {6, 8, 13, 14});
    // A case gives this name as its order; the number 1 ties it to the values Classify stores and
    // to their descriptions.
    Store(Access::KVL01100, [] {
      TCLA.KVL01101 = 1;
      TCLA.KVL01102 = "Zona";
    });
    Classify(1, 21);
    Classify(2, 22);
    // The clients' own states.
    for (const auto& [client, state] : {std::pair{10u, 7u}, {20u, 8u}, {40u, 7u}}) {
      // The fetch has to come first: it loads the client into CTE, and the update then writes that
      // record back with the new state.
      ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, {client, ""}));
      // States 7 and 8 are also those of invoices 1 and 2, so two rows tell the sources apart:
      // payment 12 falls under 8 by its client but 7 by its invoice, and invoice 4 under 7 by its
      // client but 0 by itself.
      CTE.KVL00110 = state;
      ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
    }
  }
  // Filled by position, so the order of the fields matters: {5, 7, 3, 4} is city 5, state 7, sales
  // 3, collection 4.
  struct Kinds {
    ULONG city, state, sales, collection;
  };
  // Changes a parent that is already stored, of type 1 and series A. It returns void because the
  // ASSERT macros need that.
  static void Groups(ULONG folio, Kinds k) {
    ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, {1, "A", folio}));
    MPCAR.KVL01819 = k.city;
    MPCAR.KVL01820 = k.state;
    MPCAR.KVL01817 = k.sales;
    MPCAR.KVL01818 = k.collection;
    ASSERT_EQ(Access::KVL01800->TryUpdate(), Level::Benign);
  }
  // Adds a record keyed by the movement's type, series and folio plus the classifier's number, and
  // leaves the movement itself untouched.
  static void Classify(ULONG folio, ULONG value) {
    Store(Access::KVL01840, [&] {
      CMOV.KVL01841 = 1;
      CMOV.KVL01842 = "A";
      CMOV.KVL01843 = folio;
      CMOV.KVL01844 = 1;
      CMOV.KVL01845 = value;
    });
  }

  // "client:type/folio@group VAT/retention" of each daily row in queue order.
  static std::string Daily(const rcvreports::Parameters& p) {
    rcvreports::Headings h;
    Queue<rcvreports::DailyRow> q;
    rcvreports::FillDaily(p, h, q);
    std::string s;
    // Queue positions start at 1, and Get loads the row that q-> then reads.
    for (std::size_t i = 1; i <= q.Records(); ++i) {
      q.Get(i);
      s += (s.empty() ? "" : " ") + std::to_string(q->QCTENUM) + ":" + std::to_string(q->QTMOV) + "/" +
           std::to_string(q->QFOLIO) + "@" + std::to_string(q->QNIVEL1C) + " " + q->QIVA.ToString() + "/" +
           q->QRETENCION.ToString();
    }
    return s;
  }
  // "client:type/folio@group amount" of each statement row in queue order.
  static std::string Statement(const rcvreports::Parameters& p) {
    rcvreports::Headings h;
    Queue<rcvreports::StatementRow> q;
    rcvreports::FillStatement(p, h, q);
    std::string s;
    for (std::size_t i = 1; i <= q.Records(); ++i) {
      q.Get(i);
      s += (s.empty() ? "" : " ") + std::to_string(q->QCTENUM) + ":" + std::to_string(q->QTMOV) + "/" +
           std::to_string(q->QFOLIO) + "@" + std::to_string(q->QNIVEL1C) + " " + q->QIMPORTE.ToString();
    }
    return s;
  }
};

TEST_F(Walk, TheRangeAndTheGroupsChooseTheClientsAndTheirMovements) {
  struct Case {
    const char* what;
    // A 0 leaves that end open: 0 to 10 gives client 10 alone, 30 to 0 gives client 40.
    ULONG from, to;
    const char* order;
    bool onMovements;  // the settings hold the classifiers on movements
    // Ordered by group, then type, then folio, so invoice 4 of client 40 precedes payment 11 of
    // client 10 in the same group.
    const char* daily;
    // Ordered by group, then client. With groups on movements client 20 stands in two: payment 12
    // in city 5 with the invoice it pays, its own invoice 2 in city 6.
    const char* statement;
  } cases[] = {
      {"every client", 0, 0, "Numérico", false,
       "10:1/1@0 16.00/4.00 20:1/2@0 0.00/0.00 40:1/4@0 0.00/0.00 10:2/11@0 8.00/2.00 20:2/12@0 4.00/1.00",
       "10:1/1@0 116.00 10:2/11@0 58.00 20:1/2@0 50.00 20:2/12@0 29.00 40:1/4@0 10.00"},
      {"one client: its payment of another client's invoice", 20, 20, "Numérico", false,
       "20:1/2@0 0.00/0.00 20:2/12@0 4.00/1.00", "20:1/2@0 50.00 20:2/12@0 29.00"},
      {"the first client up to the last number", 0, 10, "Numérico", false, "10:1/1@0 16.00/4.00 10:2/11@0 8.00/2.00",
       "10:1/1@0 116.00 10:2/11@0 58.00"},
      {"from a client without movements", 30, 0, "Numérico", false, "40:1/4@0 0.00/0.00", "40:1/4@0 10.00"},
      {"a range holding no movement", 30, 30, "Numérico", false, "", ""},
      {"the clients' states", 0, 0, "Estado", false,
       "10:1/1@7 16.00/4.00 40:1/4@7 0.00/0.00 10:2/11@7 8.00/2.00 20:1/2@8 0.00/0.00 20:2/12@8 4.00/1.00",
       "10:1/1@7 116.00 10:2/11@7 58.00 40:1/4@7 10.00 20:1/2@8 50.00 20:2/12@8 29.00"},
      {"the movements' cities: a payment in its invoice's", 0, 0, "Ciudad", true,
       "40:1/4@0 0.00/0.00 10:1/1@5 16.00/4.00 10:2/11@5 8.00/2.00 20:2/12@5 4.00/1.00 20:1/2@6 0.00/0.00",
       "40:1/4@0 10.00 10:1/1@5 116.00 10:2/11@5 58.00 20:2/12@5 29.00 20:1/2@6 50.00"},
      {"the movements' states", 0, 0, "Estado", true,
       "40:1/4@0 0.00/0.00 10:1/1@7 16.00/4.00 10:2/11@7 8.00/2.00 20:2/12@7 4.00/1.00 20:1/2@8 0.00/0.00",
       "40:1/4@0 10.00 10:1/1@7 116.00 10:2/11@7 58.00 20:2/12@7 29.00 20:1/2@8 50.00"},
      {"the movements' sales collaborators", 0, 0, "Colaborador de Ventas", true,
       "40:1/4@0 0.00/0.00 10:1/1@3 16.00/4.00 10:2/11@3 8.00/2.00 20:2/12@3 4.00/1.00 20:1/2@13 0.00/0.00",
       "40:1/4@0 10.00 10:1/1@3 116.00 10:2/11@3 58.00 20:2/12@3 29.00 20:1/2@13 50.00"},
      {"the movements' collection collaborators", 0, 0, "Colaborador de Cobranza", true,
       "40:1/4@0 0.00/0.00 10:1/1@4 16.00/4.00 10:2/11@4 8.00/2.00 20:2/12@4 4.00/1.00 20:1/2@14 0.00/0.00",
       "40:1/4@0 10.00 10:1/1@4 116.00 10:2/11@4 58.00 20:2/12@4 29.00 20:1/2@14 50.00"},
      {"the movements' classifiers, found by the parent's key", 0, 0, "Zona", true,
       "40:1/4@0 0.00/0.00 10:1/1@21 16.00/4.00 10:2/11@21 8.00/2.00 20:2/12@21 4.00/1.00 20:1/2@22 0.00/0.00",
       "40:1/4@0 10.00 10:1/1@21 116.00 10:2/11@21 58.00 20:2/12@21 29.00 20:1/2@22 50.00"},
  };
  for (const Case& c : cases) {
    Settings("Numérica", c.onMovements ? "Movimientos" : "Clientes");
    rcvreports::Parameters p = Opening(Day(5), Day(6));
    p.order = c.order;
    p.clients.fromNumber = c.from;
    p.clients.toNumber = c.to;
    EXPECT_EQ(Daily(p), c.daily) << c.what;
    // Set only after the daily listing, which runs with the kind Opening gave.
    p.kind = rcvreports::kStatementDetail;
    EXPECT_EQ(Statement(p), c.statement) << c.what;
  }
}

TEST_F(Walk, EachGroupIsDescribedByItsOwnValue) {
  City(5, "Monterrey");
  City(6, "Saltillo");
  // The values are those SetUp gave invoices 1 and 2 through Classify.
  for (const auto& [value, text] : {std::pair{21u, "Norte"}, {22u, "Sur"}})
    Store(Access::KVL01110, [&] {
      MCLA.KVL01111 = 1;
      MCLA.KVL01112 = value;
      MCLA.KVL01113 = text;
    });
  struct Case {
    const char* order;
    bool onMovements;
    const char* described;  // "folio:group description" of each daily row
  } cases[] = {
      {"Ciudad", true, "4: *** NO DEFINIDO 1:Monterrey 11:Monterrey 12:Monterrey 2:Saltillo"},
      {"Zona", true, "4: *** NO DEFINIDO 1:Norte 11:Norte 12:Norte 2:Sur"},
      {"Ciudad", false, "1: *** NO DEFINIDO 2: *** NO DEFINIDO 4: *** NO DEFINIDO 11: *** NO DEFINIDO 12: *** NO DEFINIDO"},
  };
  // SetUp gives the clients states but no cities, so in the last case every row falls in the
  // undefined group and the folios simply run upwards.
  for (const Case& c : cases) {
    Settings("Numérica", c.onMovements ? "Movimientos" : "Clientes");
    rcvreports::Parameters p = Opening(Day(5), Day(6));
    p.order = c.order;
    rcvreports::Headings h;
    Queue<rcvreports::DailyRow> q;
    rcvreports::FillDaily(p, h, q);
    std::string s;
    for (std::size_t i = 1; i <= q.Records(); ++i) {
      q.Get(i);
      s += (s.empty() ? "" : " ") + std::to_string(q->QFOLIO) + ":" + std::string(q->QNIVEL1.View());
    }
    // The order alone would not tell the two Ciudad cases apart in a failure message.
    EXPECT_EQ(s, c.described) << c.order << (c.onMovements ? " on movements" : "");
  }
}

}  // namespace
}  // namespace kvl::test
