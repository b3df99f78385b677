// The run over stored movements: one journal for the period, one per day or
// per movement, with their dates, concepts, numbers and consecutives;
// "Serie y Folio" lines apart and the others merged per account; account
// texts with parameter accounts and their fallback; child movements with
// their exchange differences; zero journals taking no number; earlier
// journals deleted but transferred ones and those of other months; a failed
// write leaving the journal tables as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/journals/journal_writer.h"
#include "rcvjournals/rcvjournals_fixture.h"

namespace kvl::test::generate_test {
namespace {

class GenerateTest : public ReceivableJournalsTest {
 protected:
  // The client's account looked up (client 5 has one, 6 does not), the
  // sales and the VAT merged.
  void Definition(const HeaderAt& h) {
    Header(h);
    Line({.number = 1, .reference = "Serie y Folio", .kinds = {"Cuenta", "Cliente", "Cuenta", "Cuenta", "Cuenta"},
          .fixed = {1105, 0, 0, 0, 0}, .lookUp = {0, 1, 0, 0, 0}, .autoDescription = 1});
    Line({.number = 2, .nature = "Abono", .amount = "Subtotal", .fixed = {4101, 0, 0, 0, 0}, .description = "Ventas"});
    Line({.number = 3, .nature = "Abono", .amount = "I.V.A.", .fixed = {2108, 1, 0, 0, 0}, .description = "IVA"});
    // A kind the movements leave at 0 books nothing.
    Line({.number = 4, .nature = "Abono", .amount = "Retención de I.V.A.", .fixed = {2109, 0, 0, 0, 0}});
    Parameter(12, "Cliente", 5, {0, 33, 0, 0, 0});
  }
  void Movements() {
    Parent({.folio = 1, .date = Mar(2)});
    Parent({.folio = 2, .date = Mar(2), .client = 6, .total = "232.00", .subtotal = "200.00", .vat = "32.00"});
    Parent({.folio = 3, .date = Mar(9), .total = "58.00", .subtotal = "50.00", .vat = "8.00"});
    // Out of the period, of another type, or of no amount: left out.
    Parent({.folio = 4, .date = Date(4, 1, 2019)});
    Parent({.folio = 5, .date = Date(2, 28, 2019)});
    Parent({.type = 13, .folio = 6, .date = Mar(3)});
    Parent({.folio = 7, .date = Mar(3), .total = "0", .subtotal = "0", .vat = "0"});
  }
};

// Short spans are read a day at a time, long ones by walking the date key:
// both give the period's movements by date, a day's in the order stored.
TEST_F(GenerateTest, MovementsComeByDateThenStoredOrderWhateverTheSpan) {
  for (const auto& [folio, date] : std::vector<std::pair<ULONG, LONG>>{
           {1, kMar31}, {2, kMar1}, {3, Mar(15)}, {4, kMar1}, {5, Date(2, 28, 2019)}, {6, Date(4, 1, 2019)},
           {7, kMar31}})
    Parent({.folio = folio, .date = date});
  Child({.folio = 3, .own = 1, .date = kMar31});
  Child({.folio = 1, .own = 2, .date = kMar1});
  Child({.folio = 2, .own = 3, .date = Date(2, 28, 2019)});
  Child({.folio = 4, .own = 4, .date = kMar31});
  struct Case {
    ULONG type;
    LONG first, last;
    std::vector<ULONG> folios;
  };
  for (const Case& c : {Case{12, kMar1, kMar31, {2, 4, 3, 1, 7}}, Case{12, kMar31, kMar31, {1, 7}},
                        Case{12, Date(1, 1, 2018), kMar31, {5, 2, 4, 3, 1, 7}},
                        Case{12, Date(4, 2, 2019), Date(12, 31, 2019), {}},
                        Case{20, kMar1, kMar31, {1, 3, 4}}, Case{20, Date(1, 1, 2017), kMar31, {2, 1, 3, 4}}}) {
    std::vector<ULONG> folios;
    for (const rj::Row& r : rj::Movements(c.type, rj::Definition{}, c.first, c.last)) folios.push_back(r.folio);
    EXPECT_EQ(folios, c.folios) << c.type << " " << c.first << " - " << c.last;
  }
}

TEST_F(GenerateTest, OneJournalOfThePeriodKeepsSeriesAndFolioLinesApartAndMergesTheRest) {
  Definition({});
  Movements();
  const rj::Outcome o = Run(12);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.written, 1);
  EXPECT_EQ(Journals(), (std::vector<std::string>{
                            "PL1 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] 406.00/406.00 t0 DI0 "
                            "Cuentas por cobrar:Facturas"}));
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                "PL1/1 [1105 33] 1105,33,0 [F     1] Movimientos del 02/03/2019 116.00/0.00",
                                "PL1/2 [4101] 4101,0,0 [] Ventas 0.00/350.00",
                                "PL1/3 [2108  1] 2108,1,0 [] IVA 0.00/56.00",
                                "PL1/4 [1105  6] 1105,6,0 [F     2] Movimientos del 02/03/2019 232.00/0.00",
                                "PL1/5 [1105 33] 1105,33,0 [F     3] Movimientos del 09/03/2019 58.00/0.00"}));
  EXPECT_EQ(Counter(), 1);
}

TEST_F(GenerateTest, JournalsPerDayAndPerMovementTakeTheirDatesConceptsAndConsecutives) {
  struct Case {
    const char* name;
    HeaderAt header;
    std::vector<std::string> journals;
  };
  const Case cases[] = {
      {"per day, own number",
       {.perDay = 1, .consecutive = "Folio"},
       {"PL1 02/03/2019 [Movimientos del 02/03/2019] 348.00/348.00 t0 DI1 Cuentas por cobrar:Facturas",
        "PL2 09/03/2019 [Movimientos del 09/03/2019] 58.00/58.00 t0 DI2 Cuentas por cobrar:Facturas"}},
      {"per movement, type and day",
       {.perMovement = 1, .perDay = 1, .consecutive = "Concepto+Día"},
       {"PL1 02/03/2019 [Facturas F     1] 116.00/116.00 t0 DI1202 Cuentas por cobrar:Facturas",
        "PL2 02/03/2019 [Facturas F     2] 232.00/232.00 t0 DI1202 Cuentas por cobrar:Facturas",
        "PL3 09/03/2019 [Facturas F     3] 58.00/58.00 t0 DI1209 Cuentas por cobrar:Facturas"}},
      {"per period, month and type, own concept",
       {.autoDescription = 0, .consecutive = "Mes+Concepto", .description = "Ventas de marzo"},
       {"PL1 31/03/2019 [Ventas de marzo] 406.00/406.00 t0 DI3012 Cuentas por cobrar:Facturas"}},
      {"per day, day and type",
       {.perDay = 1, .consecutive = "Día+Concepto"},
       {"PL1 02/03/2019 [Movimientos del 02/03/2019] 348.00/348.00 t0 DI2012 Cuentas por cobrar:Facturas",
        "PL2 09/03/2019 [Movimientos del 09/03/2019] 58.00/58.00 t0 DI9012 Cuentas por cobrar:Facturas"}},
  };
  Movements();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty(Access::KVL01720);
    Empty(Access::KVL01730);
    Empty(Access::KVL01740);
    Empty(Access::KVL01880);
    Empty(Access::KVL01890);
    ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 0));
    Definition(c.header);
    const rj::Outcome o = Run(12);
    ASSERT_TRUE(o.run.kept) << o.run.failure;
    EXPECT_EQ(Journals(), c.journals);
    EXPECT_EQ(Counter(), static_cast<long>(c.journals.size()));
  }
  // The lines of a journal per movement stay under their own journal.
  std::vector<std::string> numbers;
  for (const std::string& l : JournalLines()) numbers.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(numbers,
            (std::vector<std::string>{"PL1/1", "PL1/2", "PL1/3", "PL1/4", "PL2/1", "PL2/2", "PL2/3"}));
}

TEST_F(GenerateTest, ChildrenBookTheirExchangeDifferencesAndZeroGroupsTakeNoNumber) {
  Header({.type = 20, .perMovement = 1, .consecutive = "Folio"});
  Line({.type = 20, .number = 1, .nature = "Abono", .reference = "Cliente",
        .kinds = {"Cuenta", "Cliente", "Cuenta", "Cuenta", "Cuenta"}, .fixed = {1105, 0, 0, 0, 0}});
  Line({.type = 20, .number = 2, .fixed = {1102, 0, 0, 0, 0}});
  Line({.type = 20, .number = 3, .nature = "Abono", .amount = "Total Utilidad", .fixed = {1105, 0, 0, 0, 0}});
  Line({.type = 20, .number = 4, .amount = "Total Perdida", .fixed = {1105, 5, 0, 0, 0}});
  Parent({.folio = 1, .date = Mar(1), .total = "2000.00", .subtotal = "2000.00", .vat = "0", .rate = "20.000000",
          .dollars = "100.00"});
  // Paid at a higher rate (a gain of 50 on an account of its own), at a
  // lower one (a loss of 50 netted against the client's credit of 950 on
  // the same account); a child of no parent left out; a child whose amounts
  // are all 0 left out.
  Child({.own = 1, .date = Mar(3), .total = "1000.00", .subtotal = "1000.00", .vat = "0", .rate = "21.000000",
         .dollars = "50.00"});
  Child({.own = 2, .date = Mar(4), .total = "950.00", .subtotal = "950.00", .vat = "0", .rate = "19.000000",
         .dollars = "50.00"});
  Child({.folio = 99, .own = 3, .date = Mar(5)});
  Child({.own = 4, .date = Mar(6), .total = "0", .subtotal = "0", .vat = "0"});
  const rj::Outcome o = Run(20);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(Journals(), (std::vector<std::string>{
                            "PL1 03/03/2019 [Pagos F     1] 1000.00/1050.00 t0 DI1 Cuentas por cobrar:Pagos",
                            "PL2 04/03/2019 [Pagos F     1] 950.00/900.00 t0 DI2 Cuentas por cobrar:Pagos"}));
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                "PL1/1 [1105  5] 1105,5,0 [     5] Linea 0.00/1000.00",
                                "PL1/2 [1102] 1102,0,0 [] Linea 1000.00/0.00",
                                "PL1/3 [1105] 1105,0,0 [] Linea 0.00/50.00",
                                "PL2/1 [1105  5] 1105,5,0 [     5] Linea 0.00/900.00",
                                "PL2/2 [1102] 1102,0,0 [] Linea 950.00/0.00"}));
}

TEST_F(GenerateTest, ALevelOfAClassifierTakesTheMovementsOwnValue) {
  Store(Access::KVL01100, [] {
    TCLA.KVL01101 = 2;
    TCLA.KVL01102 = "Zona";
  });
  Header({.perMovement = 1});
  // The zone's parameter account where there is one, else the zone itself;
  // a classifier type of no such description gives 0.
  Line({.number = 1, .reference = "Serie y Folio", .kinds = {"Cuenta", "Zona", "Giro", "Cuenta", "Cuenta"},
        .fixed = {1105, 0, 0, 0, 0}, .lookUp = {0, 1, 0, 0, 0}});
  Line({.number = 2, .nature = "Abono", .fixed = {4101, 0, 0, 0, 0}});
  Parameter(12, "Zona", 8, {0, 80, 0, 0, 0});
  // Series "AB" and "A" share their initial, not their classifier values.
  Parent({.series = "AB", .folio = 1, .date = Mar(2)});
  Parent({.series = "A", .folio = 1, .date = Mar(3)});
  Parent({.series = "A", .folio = 2, .date = Mar(4)});
  for (const auto& [series, value] : std::vector<std::pair<const char*, ULONG>>{{"AB", 8}, {"A", 3}})
    Store(Access::KVL01840, [&] {
      CMOV.KVL01841 = 12;
      CMOV.KVL01842 = series;
      CMOV.KVL01843 = 1;
      CMOV.KVL01844 = 2;
      CMOV.KVL01845 = value;
    });
  const rj::Outcome o = Run(12);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  std::vector<std::string> charges;
  for (const std::string& l : JournalLines())
    if (l.find("[1105") != std::string::npos) charges.push_back(l.substr(0, l.find(" Linea")));
  EXPECT_EQ(charges, (std::vector<std::string>{"PL1/1 [1105 80] 1105,80,0 [A     1]",
                                               "PL2/1 [1105  3] 1105,3,0 [A     1]",
                                               "PL3/1 [1105] 1105,0,0 [A     2]"}));
}

TEST_F(GenerateTest, AJournalAtZeroIsNotWrittenAndTakesNoNumber) {
  Header({.perDay = 1});
  Line({.number = 1, .amount = "Subtotal", .fixed = {1105, 0, 0, 0, 0}});
  Line({.number = 2, .nature = "Abono", .amount = "Subtotal", .fixed = {4101, 0, 0, 0, 0}});
  // Mar 2: only VAT, which no line books; Mar 9 books 50.
  Parent({.folio = 1, .date = Mar(2), .total = "16.00", .subtotal = "0", .vat = "16.00"});
  Parent({.folio = 2, .date = Mar(9), .total = "58.00", .subtotal = "50.00", .vat = "8.00"});
  const rj::Outcome o = Run(12);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.written, 1);
  EXPECT_EQ(Journals(), (std::vector<std::string>{
                            "PL1 09/03/2019 [Movimientos del 09/03/2019] 50.00/50.00 t0 DI0 Cuentas por cobrar:Facturas"}));
  EXPECT_EQ(JournalLines().size(), 2u);
  EXPECT_EQ(Counter(), 1);
}

TEST_F(GenerateTest, NumbersGoPastTheCounterAndTheHighestStoredJournal) {
  Definition({.perDay = 1});
  Movements();
  // Another generator stored PL 7 without raising the counter, which says 3.
  StoredJournal(7, Mar(20), "Notas", 0, "Tráfico");
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 3));
  const rj::Outcome o = Run(12);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  std::vector<std::string> numbers;
  for (const std::string& j : Journals()) numbers.push_back(j.substr(0, j.find(' ')));
  EXPECT_EQ(numbers, (std::vector<std::string>{"PL7", "PL8", "PL9"}));
  EXPECT_EQ(Counter(), 9);
}

TEST_F(GenerateTest, DeletionTakesTheTypesUntransferredJournalsOfThePeriodOnly) {
  Definition({});
  Movements();
  StoredJournal(1, Mar(9), "Facturas");           // goes
  StoredJournal(2, Mar(9), "Facturas", 1);        // transferred: stays
  StoredJournal(3, Date(2, 9, 2019), "Facturas");  // another month: stays
  StoredJournal(4, Mar(9), "Pagos");              // another type: stays
  StoredJournal(5, Mar(9), "Facturas", 0, "Tráfico");  // another origin: stays
  const rj::Outcome o = Run(12, true);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.deleted, 1);
  std::vector<std::string> numbers;
  for (const std::string& j : Journals()) numbers.push_back(j.substr(0, j.find(' ')));
  EXPECT_EQ(numbers, (std::vector<std::string>{"PL2", "PL3", "PL4", "PL5", "PL6"}));
  std::vector<std::string> lines;
  for (const std::string& l : JournalLines()) lines.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(lines, (std::vector<std::string>{"PL2/1", "PL3/1", "PL4/1", "PL5/1", "PL6/1", "PL6/2", "PL6/3",
                                             "PL6/4", "PL6/5"}));

  // Nothing to generate deletes nothing.
  const std::vector<std::string> before = Journals();
  Header({.type = 20});
  Line({.type = 20});
  StoredJournal(9, Mar(9), "Pagos");
  const rj::Outcome none = Run(20, true);
  EXPECT_TRUE(none.empty);
  EXPECT_EQ(Journals().size(), before.size() + 1);
}

TEST_F(GenerateTest, AFailedWriteLeavesTheJournalTablesAsTheyWere) {
  Definition({.perDay = 1});
  Movements();
  StoredJournal(1, Mar(9), "Facturas");
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 1));
  struct Case {
    const char* name;
    const char* trigger;
    std::string failure;
  };
  // A line, the line two movements merged into (300.00), and an entry.
  const Case cases[] = {
      {"line", "BEFORE INSERT ON KVL01890 WHEN NEW.KVL01893 = 3", "No se pudo generar movimiento ...2108  1"},
      {"merged", "BEFORE INSERT ON KVL01890 WHEN NEW.KVL01894 = '4101'", "No se pudo generar movimiento ...4101"},
      {"entry", "BEFORE INSERT ON KVL01880 WHEN NEW.KVL01882 > 2", "No se pudo generar movimiento ... "},
  };
  const std::vector<std::string> journals = Journals(), lines = JournalLines();
  long counter = Counter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecOwn(std::string("CREATE TRIGGER refused ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const rj::Outcome o = Run(12, true);
    ExecOwn("DROP TRIGGER refused");
    EXPECT_TRUE(o.run.begun);
    EXPECT_FALSE(o.run.kept);
    EXPECT_EQ(o.run.failure.rfind(c.failure, 0), 0u) << o.run.failure;
    EXPECT_NE(o.run.failure.find('|'), std::string::npos) << "the file layer's words follow";
    EXPECT_EQ(Journals(), journals);
    EXPECT_EQ(JournalLines(), lines);
    EXPECT_GT(Counter(), counter) << "the numbers taken are not given again";
    counter = Counter();
  }
  const rj::Outcome o = Run(12, true);
  ASSERT_TRUE(o.run.kept) << o.run.failure;
  EXPECT_EQ(o.run.written, 2);
  EXPECT_EQ(o.run.deleted, 1);
}

TEST_F(GenerateTest, ARunThatCannotBeginIsToldAndChangesNothing) {
  Definition({});
  Movements();
  StoredJournal(1, Mar(9), "Facturas");
  // Another station holds the database.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "Kavrel.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  rj::Request r{12, kMar1, kMar31, true};
  r.waitSeconds = 1;
  const rj::Outcome o = rj::Generate(r);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_FALSE(o.run.begun);
  EXPECT_FALSE(o.run.kept);
  EXPECT_EQ(o.run.failure, journals::kNotBegun);
  EXPECT_EQ(Journals().size(), 1u);
  EXPECT_EQ(Counter(), 0) << "no number taken";
}

// A movement the database fails to read would leave its journal short of
// it: the run writes nothing, deletes nothing and says why.
TEST_F(GenerateTest, AMovementThatCannotBeReadKeepsTheRunFromWritingAnything) {
  Definition({});
  Movements();
  StoredJournal(1, Mar(9), "Facturas");
  const std::vector<std::string> journals = Journals(), lines = JournalLines();
  // Another program takes the movements' table away beneath the open one.
  ExecOwn("DROP TABLE \"KVL01800\"");
  const rj::Outcome o = Run(12, true);
  EXPECT_FALSE(o.run.begun);
  EXPECT_FALSE(o.run.kept);
  EXPECT_EQ(o.run.failure.rfind(journals::kNotRead, 0), 0u) << o.run.failure;
  EXPECT_GT(o.run.failure.size(), std::string(journals::kNotRead).size()) << "the database's reason follows";
  EXPECT_EQ(Journals(), journals);
  EXPECT_EQ(JournalLines(), lines);
  EXPECT_EQ(Counter(), 0) << "no number taken";
}

TEST_F(GenerateTest, TheChecksNameTheRunsType) {
  Type(30, "Notas de Crédito", "Crédito", 1);
  struct Case {
    ULONG type;
    LONG first, last;
    const char* message;
  };
  Header({.type = 13});
  Line({.type = 13});
  Header({.type = 12});
  const Case cases[] = {
      {12, Mar(5), Mar(4), "Fecha Final no puede ser Menor a Fecha Inicial ..."},
      {30, kMar1, kMar31, "No existe definición contable de Notas de Crédito ..."},
      {12, kMar1, kMar31, "No existe definición contable a detalle de Facturas ..."},
      {13, kMar1, kMar31, "No existe concepto ..."},
  };
  for (const Case& c : cases) EXPECT_EQ(rj::Check({c.type, c.first, c.last}), c.message) << c.type;
  Line({.type = 12});
  EXPECT_EQ(rj::Check({12, kMar1, kMar31}), "");
}

}  // namespace
}  // namespace kvl::test
