// The writing step over fuel notes: one journal or one per note or day,
// lines merged on account text and reference, zero lines and zero journals
// left out, account texts, references, parameter accounts, accounting
// consecutives; the counter raised past stored numbers and refused past
// 99999; earlier journals deleted but transferred ones; a failed write
// leaving the journal tables as they were.
#include <gtest/gtest.h>

#include "common/journals/journal_writer.h"
#include "trafjournals/trafjournals_fixture.h"

namespace kvl::test::generate_test {
namespace {

// The tests store definition 1004 and some fuel notes, call Run, and compare the outcome with the
// journals and lines read back as text. Most amounts come from Definition and Notes, so a change
// there moves the expected sums. The number counter is kept in the account's ini file and not in a
// table: it outlives emptied journal tables and undone runs, and tests that need a given number
// set it first.
constexpr const char* kFuelKind = "Notas de Combustible";

class GenerateTest : public TrafficJournalsTest {
 protected:
  void SetUp() override {
    TrafficJournalsTest::SetUp();
    Unit(7, 70, 9);
    Trip("MX", 1, 40, 7);
    Parameter(1004, "Proveedor", 5, {8888, 33, 4, 0, 0});
  }
  // Expense by unit, VAT, the supplier's account looked up, the internal
  // fuel apart; an IEPS line (0 here), an unknown amount kind and a line of
  // another movement book nothing.
  void Definition(const HeaderAt& h) {
    Header(h);
    // Level two comes from the note's unit, in place of the fixed 0: unit 7 books to 5101 7 and
    // unit 8 to 5101 8.
    Line({.number = 1, .amount = "Subtotal", .reference = "Unidad",
          .sources = {"Cuenta", "Unidad", "Cuenta", "Cuenta", "Cuenta"}, .fixed = {5101, 0, 0, 0, 0},
          .autoDescription = 1});
    Line({.number = 2, .amount = "I.V.A.", .fixed = {1190, 1, 0, 0, 0}});
    Line({.number = 3, .nature = "Abono", .reference = "Proveedor",
          .sources = {"Cuenta", "Proveedor", "Cuenta", "Cuenta", "Cuenta"}, .fixed = {2101, 0, 0, 0, 0},
          .lookUp = {0, 1, 0, 0, 0}});
    Line({.number = 4, .amount = "I.E.P.S.", .fixed = {1191, 0, 0, 0, 0}});
    Line({.number = 5, .amount = "Otro", .fixed = {1192, 0, 0, 0, 0}});
    Line({.number = 6, .movement = "Anticipos", .fixed = {1193, 0, 0, 0, 0}});
    // Books the whole total of an internal note, here 232.00 of note 2, as a debit with no credit
    // against it. This is why journals containing that note do not balance.
    Line({.number = 7, .reference = "Documento", .fixed = {9999, 0, 0, 0, 0}, .expense = "Interno"});
  }
  // Note 1 keeps the default amounts, 116.00 with 16.00 of VAT. The subtotals are then 100.00,
  // 200.00 and 50.00; only note 3 has another unit.
  void Notes() {
    Fuel({.folio = 1, .date = Mar(2)});
    Fuel({.folio = 2, .date = Mar(5), .total = "232.00", .vat = "32.00", .internal = 1});
    Fuel({.folio = 3, .date = Mar(6), .total = "58.00", .vat = "8.00", .unit = 8});
  }
};

TEST_F(GenerateTest, OneJournalOfTheRangeMergesLinesOnAccountAndReference) {
  Definition({.consecutive = "Mes+Concepto"});
  Notes();
  const tj::Outcome o = Run(kFuelKind, 1004);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.written, 1);
  // The debits are 300.00 + 56.00 + 232.00 + 50.00 = 638.00 and the credits 116.00 + 232.00 +
  // 58.00 = 406.00. The journal is dated at the end of the range, and 31004 is month 3 followed by
  // definition 1004.
  EXPECT_EQ(Journals(), (std::vector<std::string>{"PL1 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] "
                                                  "638.00/406.00 t0 DI31004 Tráfico:Notas de Combustible"}));
  // Lines stand in the order their account first came up, so 5101 8 of note 3 is last. The first
  // one merges notes 1 and 2, 100.00 + 200.00, and keeps the text of note 1's date.
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                "PL1/1 [5101  7] 5101,7,0 [7] Movimientos del 02/03/2019 300.00/0.00",
                                "PL1/2 [1190  1] 1190,1,0 [] Linea 56.00/0.00",
                                "PL1/3 [2101 33] 2101,33,0 [     5] Linea 0.00/406.00",
                                "PL1/4 [9999] 9999,0,0 [F     2] Linea 232.00/0.00",
                                "PL1/5 [5101  8] 5101,8,0 [8] Movimientos del 06/03/2019 50.00/0.00"}));
  EXPECT_EQ(Counter(), 1);
}

TEST_F(GenerateTest, PerNoteAndPerDayJournalsTakeTheirDatesAndConsecutives) {
  struct Case {
    HeaderAt header;
    std::vector<std::string> journals;
  };
  // The consecutive is the folio, or the definition joined with day or month. Placed last, the day
  // or month takes two digits (1004 and 02 give 100402); placed first it is not padded (2 and 1004
  // give 21004). Contable leaves 0.
  const Case cases[] = {
      {{.perMovement = 1, .consecutive = "Folio"},
       {"PL1 02/03/2019 [Notas de Combustible F     1] 116.00/116.00 t0 DI1 Tráfico:Notas de Combustible",
        "PL2 05/03/2019 [Notas de Combustible F     2] 464.00/232.00 t0 DI2 Tráfico:Notas de Combustible",
        "PL3 06/03/2019 [Notas de Combustible F     3] 58.00/58.00 t0 DI3 Tráfico:Notas de Combustible"}},
      {{.perDay = 1, .consecutive = "Concepto+Día"},
       {"PL4 02/03/2019 [Movimientos del 02/03/2019] 116.00/116.00 t0 DI100402 Tráfico:Notas de Combustible",
        "PL5 05/03/2019 [Movimientos del 05/03/2019] 464.00/232.00 t0 DI100405 Tráfico:Notas de Combustible",
        "PL6 06/03/2019 [Movimientos del 06/03/2019] 58.00/58.00 t0 DI100406 Tráfico:Notas de Combustible"}},
      {{.perDay = 1, .autoDescription = 0, .consecutive = "Día+Concepto", .description = "Combustible"},
       {"PL7 02/03/2019 [Combustible] 116.00/116.00 t0 DI21004 Tráfico:Notas de Combustible",
        "PL8 05/03/2019 [Combustible] 464.00/232.00 t0 DI51004 Tráfico:Notas de Combustible",
        "PL9 06/03/2019 [Combustible] 58.00/58.00 t0 DI61004 Tráfico:Notas de Combustible"}},
      {{.consecutive = "Concepo+Mes"},
       {"PL10 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] 638.00/406.00 t0 DI100403 "
        "Tráfico:Notas de Combustible"}},
      {{.consecutive = "Contable"},
       {"PL11 31/03/2019 [Movimientos de 01/03/2019 - 31/03/2019] 638.00/406.00 t0 DI0 "
        "Tráfico:Notas de Combustible"}},
  };
  Notes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.consecutive);
    // Definition and journals are cleared for each case, the notes and the counter are not. The
    // numbers therefore run on from case to case: 3 + 3 + 3 + 1 + 1 = 11.
    Empty(Access::KVL08100);
    Empty(Access::KVL08110);
    Empty(Access::KVL01880);
    Empty(Access::KVL01890);
    Definition(c.header);
    const tj::Outcome o = Run(kFuelKind, 1004);
    ASSERT_TRUE(o.kept) << o.failure;
    EXPECT_EQ(o.written, static_cast<int>(c.journals.size()));
    EXPECT_EQ(Journals(), c.journals);
  }
  EXPECT_EQ(Counter(), 11);
}

TEST_F(GenerateTest, ZeroLinesAndZeroJournalsTakeNoNumber) {
  Definition({.perMovement = 1});
  // Every line of this note is zero, so it gets no journal, and PL1 goes to note 2. The zero VAT
  // of the other notes leaves them two lines each.
  Fuel({.folio = 1, .date = Mar(2), .total = "0", .vat = "0"});
  Fuel({.folio = 2, .date = Mar(3), .total = "10.00", .vat = "0"});
  // Its negative twice: the two cancel out in one journal.
  Fuel({.folio = 3, .date = Mar(4), .total = "-10.00", .vat = "0"});
  const tj::Outcome o = Run(kFuelKind, 1004);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(Journals(), (std::vector<std::string>{"PL1 03/03/2019 [Notas de Combustible F     2] 10.00/10.00 t0 DI0 "
                                                  "Tráfico:Notas de Combustible",
                                                  "PL2 04/03/2019 [Notas de Combustible F     3] -10.00/-10.00 t0 "
                                                  "DI0 Tráfico:Notas de Combustible"}));
  EXPECT_EQ(JournalLines(), (std::vector<std::string>{"PL1/1 [5101  7] 5101,7,0 [7] Movimientos del 03/03/2019 10.00/0.00",
                                                      "PL1/2 [2101 33] 2101,33,0 [     5] Linea 0.00/10.00",
                                                      "PL2/1 [5101  7] 5101,7,0 [7] Movimientos del 04/03/2019 -10.00/0.00",
                                                      "PL2/2 [2101 33] 2101,33,0 [     5] Linea 0.00/-10.00"}));

  // One journal whose totals cancel: neither lines nor entry.
  Empty(Access::KVL01880);
  Empty(Access::KVL01890);
  Empty(Access::KVL08100);
  // Default header: one journal for the whole range. The range leaves out note 1, and 10.00 and
  // -10.00 merge to zero on each account, so no number is taken and the counter stays at 2.
  Header({});
  const tj::Outcome nil = Run(kFuelKind, 1004, false, Mar(3), Mar(4));
  ASSERT_TRUE(nil.kept) << nil.failure;
  EXPECT_EQ(nil.written, 0);
  EXPECT_TRUE(Journals().empty());
  EXPECT_TRUE(JournalLines().empty());
  EXPECT_EQ(Counter(), 2);
}

TEST_F(GenerateTest, TheCounterIsRaisedPastTheHighestStoredNumberAndStopsAt99999) {
  Definition({.perMovement = 1});
  Fuel({.folio = 1, .date = Mar(2)});
  Fuel({.folio = 2, .date = Mar(3)});
  // The counter says 10 but PL 40 is stored, so the two notes get 41 and 42. The 900 belongs to
  // journal type XX and must not count.
  Store(Access::KVL01880, [] {
    MCPOL.KVL01881 = "PL";
    MCPOL.KVL01882 = 40;
  });
  Store(Access::KVL01880, [] {
    MCPOL.KVL01881 = "XX";
    MCPOL.KVL01882 = 900;
  });
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 10));
  ASSERT_TRUE(Run(kFuelKind, 1004).kept);
  EXPECT_EQ(Counter(), 42);
  const std::vector<std::string> stored = Journals();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[1].substr(0, 5), "PL41 ");
  EXPECT_EQ(stored[2].substr(0, 5), "PL42 ");

  Empty(Access::KVL01880);
  Empty(Access::KVL01890);
  // The first note takes 99999, the last number allowed; the second finds none left, and the whole
  // run is given up.
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 99998));
  const tj::Outcome o = Run(kFuelKind, 1004);
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.failure, journals::kNumbersExhausted);
  EXPECT_TRUE(Journals().empty()) << "the journal numbered 99999 is undone with the run";
  EXPECT_TRUE(JournalLines().empty());
}

TEST_F(GenerateTest, DeletionTakesTheKindsUntransferredJournalsOfTheRangeOnly) {
  Definition({});
  Fuel({.folio = 1, .date = Mar(2)});
  struct Kept {
    ULONG number;
    const char* origin;
    const char* movement;
    BYTE transferred;
    LONG date;
  };
  // Journal 1 meets every condition for deletion. Each of the others differs from it in one point:
  // transferred, dated in February, another movement, another origin.
  for (const Kept& k : {Kept{1, "Tráfico", kFuelKind, 0, Mar(10)}, Kept{2, "Tráfico", kFuelKind, 1, Mar(10)},
                        Kept{3, "Tráfico", kFuelKind, 0, Date(2, 10, 2019)}, Kept{4, "Tráfico", "Anticipos", 0, Mar(10)},
                        Kept{5, "Cuentas por cobrar", kFuelKind, 0, Mar(10)}}) {
    Store(Access::KVL01880, [&] {
      MCPOL.KVL01881 = "PL";
      MCPOL.KVL01882 = k.number;
      MCPOL.KVL01883 = k.date;
      MCPOL.KVL01887 = k.transferred;
      MCPOL.KVL01890 = k.origin;
      MCPOL.KVL01891 = k.movement;
    });
    // Each journal gets a line, so that the check can tell whether lines go and stay together with
    // their journal.
    Store(Access::KVL01890, [&] {
      DCPOL.KVL01891 = "PL";
      DCPOL.KVL01892 = k.number;
      DCPOL.KVL01893 = 1;
    });
  }
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 5));
  const tj::Outcome o = Run(kFuelKind, 1004, true);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.deleted, 1);
  std::vector<std::string> numbers;
  for (const std::string& j : Journals()) numbers.push_back(j.substr(0, j.find(' ')));
  EXPECT_EQ(numbers, (std::vector<std::string>{"PL2", "PL3", "PL4", "PL5", "PL6"}));
  std::vector<std::string> lines;
  for (const std::string& l : JournalLines()) lines.push_back(l.substr(0, l.find(' ')));
  EXPECT_EQ(lines, (std::vector<std::string>{"PL2/1", "PL3/1", "PL4/1", "PL5/1", "PL6/1", "PL6/2", "PL6/3"}));
}

TEST_F(GenerateTest, AFailedWriteLeavesTheJournalTablesAsTheyWere) {
  Definition({.perDay = 1});
  Notes();
  // Same day and unit as note 1, so the two share a journal and their subtotals merge, 100.00 +
  // 50.00.
  Fuel({.folio = 4, .date = Mar(2), .total = "58.00", .vat = "8.00"});
  // This journal lies in the range and would be deleted by the run, so a failed run has to bring
  // it back as well.
  Store(Access::KVL01880, [] {
    MCPOL.KVL01881 = "PL";
    MCPOL.KVL01882 = 1;
    MCPOL.KVL01883 = Mar(9);
    MCPOL.KVL01890 = "Tráfico";
    MCPOL.KVL01891 = kFuelKind;
  });
  ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", "CONSECUTIVO", 1));
  struct Case {
    const char* name;
    const char* trigger;
    std::string failure;
  };
  // A line, the line two notes merged into (150.00), and an entry.
  const Case cases[] = {
      {"line", "BEFORE INSERT ON KVL01890 WHEN NEW.KVL01893 = 2", "No se pudo generar movimiento ...1190  1"},
      {"merged", "BEFORE INSERT ON KVL01890 WHEN NEW.KVL01894 = '5101  7'", "No se pudo generar movimiento ...5101  7"},
      {"entry", "BEFORE INSERT ON KVL01880 WHEN NEW.KVL01882 > 3", "No se pudo generar movimiento ... "},
  };
  const std::vector<std::string> journals = Journals();
  // The order of the cases matters: each failed run raises the counter by at least one. From 1 it
  // has reached 3 or more by the entry case, whose trigger refuses numbers above 3.
  long counter = Counter();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecOwn(std::string("CREATE TRIGGER refused ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const tj::Outcome o = Run(kFuelKind, 1004, true);
    // Dropped before the checks, so that a failed run's trigger cannot act on the next case or on
    // the final run.
    ExecOwn("DROP TRIGGER refused");
    EXPECT_FALSE(o.kept);
    // rfind from position 0 tests only the beginning of the message; what follows it is left open.
    EXPECT_EQ(o.failure.rfind(c.failure, 0), 0u) << o.failure;
    EXPECT_EQ(Journals(), journals);
    EXPECT_TRUE(JournalLines().empty());
    EXPECT_GT(Counter(), counter) << "the numbers taken are not given again";
    counter = Counter();
  }
  // With no trigger left the same data goes through: one journal each for the 2nd, 5th and 6th,
  // the first of them holding notes 1 and 4.
  const tj::Outcome o = Run(kFuelKind, 1004, true);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.written, 3);
}

}  // namespace
}  // namespace kvl::test
