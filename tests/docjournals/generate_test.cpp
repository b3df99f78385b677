// The run over documents: a month with shipments, retained concepts, a
// document of total 0, a cancellation inside the month and one in the next,
// checked entry by entry; which records each status takes and how they
// group; the accounting number of "Folio"; an entry that nets to 0; ids
// above 999; earlier journals deleted but transferred ones and those of
// other periods; a failed write leaving the journal tables as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "docjournals/docjournals_fixture.h"

namespace kvl::test::generate_test {
namespace {

const LONG kApr2 = Date(4, 2, 2019);

class DocGenerateTest : public DocJournalsTest {
 protected:
  void SetUp() override {
    DocJournalsTest::SetUp();
    DocUnit(7, 70, "0815");
    DocUnit(8, 80, "77");
    SalesConcept(20, "Maniobras", 1);
    SalesConcept(21, "Seguro", 0);
    DocParameter("Cliente", 12, {0, 88, 0, 0, 0});
  }
  // The client's total on its sub-account, freight by unit, VAT, the
  // handling charge and the retention.
  void Definition(const DocHeaderAt& h) {
    DocHeader(h);
    DocLine({.number = 1, .reference = "Cliente", .kinds = {"Cuenta", "Cliente", "Cuenta", "Cuenta", "Cuenta"},
             .lookUp = {0, 1, 0, 0, 0}, .autoDescription = 1});
    DocLine({.number = 2, .nature = "Abono", .reference = "Unidad", .movement = "Documento", .amount = "Flete",
             .kinds = {"Cuenta", "Unidad", "Cuenta", "Cuenta", "Cuenta"}, .fixed = {4101, 0, 0, 0, 0}});
    DocLine({.number = 3, .nature = "Abono", .movement = "Documento", .amount = "I.V.A.", .fixed = {2108, 0, 0, 0, 0}});
    DocLine({.number = 4, .nature = "Abono", .movement = "Maniobras", .amount = "Subtotal",
             .fixed = {4102, 0, 0, 0, 0}});
    DocLine({.number = 5, .nature = "Abono", .movement = "Otros Cargos", .amount = "I.V.A.",
             .fixed = {2108, 0, 0, 0, 0}});
    DocLine({.number = 6, .movement = "Otros Cargos", .amount = "Retención", .fixed = {1190, 0, 0, 0, 0}});
    DocLine({.number = 7, .nature = "Abono", .movement = "Otros Cargos", .amount = "Retención",
             .fixed = {1105, 88, 0, 0, 0}, .status = "Registro"});
  }
  void Documents() {
    // Two shipments of units 7 and 8.
    Doc({.folio = 1, .date = Mar(2)});
    Shipped(1, 1, "600.00", 7, 3, 40);
    Shipped(2, 1, "400.00", 8, 5, 41);
    // Cancelled in April.
    Doc({.folio = 2, .date = Mar(5), .subtotal = "500.00", .vat = "80.00", .total = "580.00",
         .cancelled = 1, .cancelledOn = kApr2, .unit = 8});
    // Never taken.
    Doc({.folio = 3, .date = Mar(6), .subtotal = "0", .vat = "0", .total = "0"});
    // A retained handling charge of 200 (4%: 8.00).
    Doc({.folio = 4, .date = Mar(10), .subtotal = "300.00", .vat = "90.00", .total = "582.00"});
    DocCharge(4, 20, "200.00", "32.00");
    // Cancelled on the 20th.
    Doc({.folio = 5, .date = Mar(3), .subtotal = "100.00", .vat = "16.00", .total = "116.00", .cancelled = 1,
         .cancelledOn = Mar(20)});
    // Another type.
    Doc({.folio = 6, .date = Mar(4), .type = "NC"});
  }
};

TEST_F(DocGenerateTest, OneJournalOfTheMonthEntryByEntry) {
  Definition({.consecutive = "Mes+Año"});
  Documents();
  const dj::Outcome o = RunDocs();
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.written, 1);
  // Folios 1, 5, 2, 4 registered and 5 cancelled, all on one side; the
  // freight by shipment (600 unit 7, 400 unit 8) or by the document's own
  // unit; the VAT of the documents and of the charge on one line; the
  // retention of the charge (4% of 200) both ways, apart from the client's
  // line by its reference.
  EXPECT_EQ(Journals(), (std::vector<std::string>{"PL1 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] "
                                                  "2562.00/2570.00 t0 DI32019 Documentos:Factura de Flete"}));
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                "PL1/1 [1105 88] 1105,88,0 [    12] Movimientos del 02/03/2019 2554.00/0.00",
                                "PL1/2 [4101  7] 4101,7,0 [     7] Linea 0.00/1100.00",
                                "PL1/3 [4101  8] 4101,8,0 [     8] Linea 0.00/900.00",
                                "PL1/4 [2108] 2108,0,0 [] Linea 0.00/362.00",
                                "PL1/5 [4102] 4102,0,0 [] Linea 0.00/200.00",
                                "PL1/6 [1190] 1190,0,0 [] Linea 8.00/0.00",
                                "PL1/7 [1105 88] 1105,88,0 [] Linea 0.00/8.00",
                            }));
  EXPECT_EQ(Counter(), 1);
  // The cancellation of April is April's; the registration-only line stays out.
  const dj::Outcome april = RunDocs(dj::kAll, false, Date(4, 1, 2019), Date(4, 30, 2019));
  ASSERT_TRUE(april.run.kept) << april.run.failure;
  EXPECT_EQ(Journals().back(), "PL2 30/04/2019 [Movimientos de 01/04/2019 - 30/04/2019] 580.00/580.00 t0 DI42019 "
                               "Documentos:Factura de Flete");
  const std::vector<std::string> lines = JournalLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
            (std::vector<std::string>{"PL2/1 [1105 88] 1105,88,0 [    12] Movimientos del 02/04/2019 580.00/0.00",
                                      "PL2/2 [4101  8] 4101,8,0 [     8] Linea 0.00/500.00",
                                      "PL2/3 [2108] 2108,0,0 [] Linea 0.00/80.00"}));
  EXPECT_EQ(Counter(), 2);
}

// The journals of one status, one per document, as folio, date, journal
// type and accounting number (the journal's own number for "Folio").
TEST_F(DocGenerateTest, EachStatusTakesItsRecordsAndTheJournalTypeFollowsTheFirst) {
  DocHeader({.perMovement = 1, .perDay = 1, .cancelType = "CA", .consecutive = "Folio"});
  DocLine({});
  DocLine({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  Documents();
  struct Case {
    const char* status;
    std::vector<std::string> journals;
  } cases[] = {
      {dj::kAll,
       {"PL1 02/03/2019 [Factura de Flete FA     1] DI1", "PL2 03/03/2019 [Factura de Flete FA     5] DI2",
        "PL3 05/03/2019 [Factura de Flete FA     2] DI3", "PL4 10/03/2019 [Factura de Flete FA     4] DI4",
        "PL5 20/03/2019 [Factura de Flete FA     5] CA5"}},
      {dj::kCurrent,
       {"PL6 02/03/2019 [Factura de Flete FA     1] DI6", "PL7 10/03/2019 [Factura de Flete FA     4] DI7"}},
      {dj::kCancelled, {"PL8 20/03/2019 [Factura de Flete FA     5] CA8"}},
  };
  std::size_t seen = 0;
  for (const Case& c : cases) {
    const dj::Outcome o = RunDocs(c.status);
    ASSERT_TRUE(o.run.kept) << o.run.failure;
    std::vector<std::string> written;
    const std::vector<std::string> all = Journals();
    for (std::size_t i = seen; i < all.size(); ++i) {
      const std::string& j = all[i];
      // Number, date and concept, then the accounting type and number.
      const std::size_t totals = j.find("] ") + 1;
      const std::size_t type = j.find(" t0 ") + 4;
      written.push_back(j.substr(0, totals) + " " + j.substr(type, j.find(' ', type) - type));
    }
    seen = all.size();
    EXPECT_EQ(written, c.journals) << c.status;
  }
}


// Per day: registrations and cancellations of a day share a journal unless
// cancellations have a journal type of their own; the whole period with
// one splits into stretches of one status.
TEST_F(DocGenerateTest, DaysAndStretchesOfOneStatus) {
  struct Case {
    BYTE perDay;
    const char* cancelType;
    std::vector<std::string> journals;  // date, totals, accounting type
  } cases[] = {
      {1, "", {"02/03/2019 1160.00/1160.00 DI", "03/03/2019 116.00/116.00 DI", "05/03/2019 1276.00/1276.00 DI",
               "10/03/2019 572.00/572.00 DI"}},
      {1, "CA", {"02/03/2019 1160.00/1160.00 DI", "03/03/2019 116.00/116.00 DI", "05/03/2019 580.00/580.00 DI",
                 "05/03/2019 696.00/696.00 CA", "10/03/2019 572.00/572.00 DI"}},
      {0, "CA", {"31/03/2019 1856.00/1856.00 DI", "31/03/2019 696.00/696.00 CA", "31/03/2019 572.00/572.00 DI"}},
  };
  // Folio 1 on the 2nd, 5 on the 3rd, 2 on the 5th with the cancellations
  // of 5 and 6 on the same day, 4 on the 10th.
  Doc({.folio = 1, .date = Mar(2)});
  Doc({.folio = 5, .date = Mar(3), .subtotal = "100.00", .vat = "16.00", .total = "116.00", .cancelled = 1,
       .cancelledOn = Mar(5)});
  Doc({.folio = 2, .date = Mar(5), .subtotal = "500.00", .vat = "80.00", .total = "580.00"});
  Doc({.folio = 6, .date = Date(2, 20, 2019), .subtotal = "500.00", .vat = "80.00", .total = "580.00",
       .cancelled = 1, .cancelledOn = Mar(5)});
  Doc({.folio = 4, .date = Mar(10), .subtotal = "300.00", .vat = "80.00", .total = "572.00"});
  DocLine({});
  DocLine({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.perDay) + c.cancelType);
    ExecOwn("DELETE FROM KVL02120");
    DocHeader({.perDay = c.perDay, .cancelType = c.cancelType});
    const dj::Outcome o = RunDocs(dj::kAll, true);
    ASSERT_TRUE(o.run.kept) << o.run.failure;
    std::vector<std::string> written;
    for (const std::string& j : Journals()) {
      const std::size_t date = j.find(' ') + 1;
      const std::size_t totals = j.find("] ") + 2;
      const std::size_t type = j.find(" t0 ") + 4;
      written.push_back(j.substr(date, 11) + j.substr(totals, j.find(' ', totals) - totals) + " " +
                        j.substr(type, 2));
    }
    EXPECT_EQ(written, c.journals);
  }
}

// A document registered and cancelled in the period books its shipments'
// freight once on each journal, each shipment by its own unit.
TEST_F(DocGenerateTest, ARegisteredAndCancelledDocumentBooksEachShipmentOnceEachWay) {
  DocHeader({.perMovement = 1, .cancelType = "CA"});
  DocLine({.number = 1, .nature = "Abono", .movement = "Documento", .amount = "Flete",
           .kinds = {"Cuenta", "Unidad", "Cuenta", "Cuenta", "Cuenta"}, .fixed = {4101, 0, 0, 0, 0},
           .status = "Registro"});
  DocLine({.number = 2, .movement = "Documento", .amount = "Flete",
           .kinds = {"Cuenta", "Unidad", "Cuenta", "Cuenta", "Cuenta"}, .fixed = {4101, 0, 0, 0, 0},
           .status = "Cancelación"});
  Doc({.folio = 1, .date = Mar(2), .cancelled = 1, .cancelledOn = Mar(20)});
  Shipped(1, 1, "600.00", 7, 3, 40);
  Shipped(2, 1, "400.00", 8, 5, 41);
  const dj::Outcome o = RunDocs();
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.written, 2);
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{"PL1/1 [4101  7] 4101,7,0 [] Linea 0.00/600.00",
                                                      "PL1/2 [4101  8] 4101,8,0 [] Linea 0.00/400.00",
                                                      "PL2/1 [4101  7] 4101,7,0 [] Linea 600.00/0.00",
                                                      "PL2/2 [4101  8] 4101,8,0 [] Linea 400.00/0.00"}));
}

// Lines that net to 0 leave an entry of totals 0: it writes nothing and
// takes no number, and the next journal is numbered as if it never was.
TEST_F(DocGenerateTest, AnEntryThatNetsToNothingTakesNoNumber) {
  DocHeader({.perMovement = 1});
  DocLine({});
  DocLine({.number = 2, .nature = "Abono"});
  DocLine({.number = 3, .nature = "Abono", .movement = "Documento", .amount = "I.V.A.", .fixed = {2108, 0, 0, 0, 0}});
  DocLine({.number = 4, .movement = "Documento", .amount = "I.V.A.", .fixed = {2108, 0, 0, 0, 0}});
  DocLine({.number = 5, .nature = "Abono", .movement = "General", .amount = "Subtotal", .fixed = {4101, 0, 0, 0, 0}});
  DocLine({.number = 6, .movement = "Documento", .amount = "Total", .fixed = {1110, 0, 0, 0, 0},
           .status = "Cancelación"});
  // Folio 1 nets to nothing but its subtotal; folio 7 of subtotal 0 to nothing at all.
  Doc({.folio = 7, .date = Mar(1), .subtotal = "0", .vat = "16.00", .total = "16.00"});
  Doc({.folio = 1, .date = Mar(2)});
  const dj::Outcome o = RunDocs();
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.written, 1);
  EXPECT_EQ(Journals(), (std::vector<std::string>{"PL1 02/03/2019 [Factura de Flete FA     1] 0.00/1000.00 t0 DI0 "
                                                  "Documentos:Factura de Flete"}));
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{"PL1/1 [4101] 4101,0,0 [] Linea 0.00/1000.00"}));
  EXPECT_EQ(Counter(), 1);
}

// Concepts and classifier types past 999 are kept by their ids.
TEST_F(DocGenerateTest, IdsAboveNineHundredNinetyNine) {
  SalesConcept(1500, "Almacenaje", 1);
  ClassifierType(1200, "Zona");
  DocHeader({});
  DocLine({.reference = "Zona", .movement = "Almacenaje", .amount = "Total",
           .kinds = {"Cuenta", "Zona", "Cuenta", "Cuenta", "Cuenta"}, .fixed = {4105, 0, 0, 0, 0}});
  Doc({.folio = 1, .date = Mar(2)});
  DocCharge(1, 1500, "100.00", "16.00");
  DocClassifier(1, 1200, 321);
  const dj::Outcome o = RunDocs();
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{"PL1/1 [4105321] 4105,321,0 [321] Linea 112.00/0.00"}));
}

TEST_F(DocGenerateTest, NothingCollectedDeletesNothing) {
  Definition({});
  Doc({.folio = 3, .date = Mar(6), .subtotal = "0", .vat = "0", .total = "0"});
  Store(Access::KVL01880, [] {
    MCPOL.KVL01881 = "PL";
    MCPOL.KVL01882 = 1;
    MCPOL.KVL01883 = Mar(3);
    MCPOL.KVL01890 = "Documentos";
    MCPOL.KVL01891 = "Factura de Flete";
  });
  const dj::Outcome o = RunDocs(dj::kAll, true);
  EXPECT_TRUE(o.empty);
  EXPECT_EQ(Journals().size(), 1u);
}

TEST_F(DocGenerateTest, DeletionTakesTheTypesUntransferredJournalsOfThePeriodOnly) {
  Definition({});
  Doc({.folio = 1, .date = Mar(2)});
  struct Kept {
    ULONG number;
    const char* origin;
    const char* movement;
    BYTE transferred;
    LONG date;
  };
  for (const Kept& k : {Kept{1, "Documentos", "Factura de Flete", 0, Mar(10)},
                        Kept{2, "Documentos", "Factura de Flete", 1, Mar(10)},
                        Kept{3, "Documentos", "Factura de Flete", 0, Date(2, 10, 2019)},
                        Kept{4, "Documentos", "Nota de Crédito", 0, Mar(10)},
                        Kept{5, "Tráfico", "Factura de Flete", 0, Mar(10)}}) {
    Store(Access::KVL01880, [&] {
      MCPOL.KVL01881 = "PL";
      MCPOL.KVL01882 = k.number;
      MCPOL.KVL01883 = k.date;
      MCPOL.KVL01887 = k.transferred;
      MCPOL.KVL01890 = k.origin;
      MCPOL.KVL01891 = k.movement;
    });
    Store(Access::KVL01890, [&] {
      DCPOL.KVL01891 = "PL";
      DCPOL.KVL01892 = k.number;
      DCPOL.KVL01893 = 1;
    });
  }
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 5));
  const dj::Outcome o = RunDocs(dj::kAll, true);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.deleted, 1);
  std::vector<std::string> numbers;
  for (const std::string& j : Journals()) numbers.push_back(j.substr(0, j.find(' ')));
  EXPECT_EQ(numbers, (std::vector<std::string>{"PL2", "PL3", "PL4", "PL5", "PL6"}));
}

TEST_F(DocGenerateTest, AFailedWriteLeavesTheJournalTablesAsTheyWere) {
  Definition({.perMovement = 1});
  Documents();
  Store(Access::KVL01880, [] {
    MCPOL.KVL01881 = "PL";
    MCPOL.KVL01882 = 1;
    MCPOL.KVL01883 = Mar(9);
    MCPOL.KVL01890 = "Documentos";
    MCPOL.KVL01891 = "Factura de Flete";
  });
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 1));
  struct Case {
    const char* name;
    const char* trigger;
    std::string failure;
  };
  // A shipment's freight line, the VAT line (the document's and the
  // charges' netted into one: 90.00, stored in cents), and an entry.
  const Case cases[] = {
      {"line", "BEFORE INSERT ON KVL01890 WHEN NEW.KVL01893 = 3", "No se pudo generar movimiento ...4101  8"},
      {"netted", "BEFORE INSERT ON KVL01890 WHEN NEW.KVL01894 = '2108' AND NEW.KVL01898 = 9000",
       "No se pudo generar movimiento ...2108"},
      {"entry", "BEFORE INSERT ON KVL01880 WHEN NEW.KVL01882 > 3", "No se pudo generar movimiento ... "},
  };
  const std::vector<std::string> journals = Journals();
  long counter = Counter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecOwn(std::string("CREATE TRIGGER refused ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const dj::Outcome o = RunDocs(dj::kAll, true);
    ExecOwn("DROP TRIGGER refused");
    EXPECT_FALSE(o.run.kept);
    EXPECT_EQ(o.run.failure.rfind(c.failure, 0), 0u) << o.run.failure;
    EXPECT_EQ(Journals(), journals) << "the deletion is undone too";
    EXPECT_TRUE(JournalLines().empty());
    EXPECT_GT(Counter(), counter) << "the numbers taken are not given again";
    counter = Counter();
  }
  const dj::Outcome o = RunDocs(dj::kAll, true);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.written, 5);
}

// Another station holding the database past the wait: told, nothing
// deleted, no number taken.
TEST_F(DocGenerateTest, ARunThatCannotBeginIsToldAndChangesNothing) {
  Definition({});
  Doc({.folio = 1, .date = Mar(2)});
  Store(Access::KVL01880, [] {
    MCPOL.KVL01881 = "PL";
    MCPOL.KVL01882 = 1;
    MCPOL.KVL01883 = Mar(9);
    MCPOL.KVL01890 = "Documentos";
    MCPOL.KVL01891 = "Factura de Flete";
  });
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "Kavrel.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  dj::Request r;
  r.type = "FA";
  r.first = kMar1;
  r.last = kMar31;
  r.deleteEarlier = true;
  r.waitSeconds = 1;
  const dj::Outcome o = dj::Generate(r);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_FALSE(o.run.begun);
  EXPECT_EQ(o.run.failure, journals::kNotBegun);
  EXPECT_EQ(Journals().size(), 1u);
  EXPECT_EQ(Counter(), 0);
}

}  // namespace
}  // namespace kvl::test
