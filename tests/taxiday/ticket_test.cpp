// The 40-column tickets: names, line alignment, the remittance's and the
// cut's layouts, and the file written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/text.h"
#include "taxiday/day_fixture.h"
#include "taxis/taxi_tickets.h"

namespace kvl::test::ticket_test {
namespace {

using taxis::Paper;

// Binary mode leaves CR LF as two bytes, which the 42-byte arithmetic of the tests below relies
// on. A file that cannot be opened gives "", not a failure.
std::string FileBytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every line is 40 characters.
void ExpectForty(const std::vector<std::string>& lines) {
  // Characters are counted, not bytes: in UTF-8 "Remisión" has 8 characters but 9 bytes, so size()
  // would reject a correct line.
  for (const std::string& l : lines) EXPECT_EQ(text::CharCount(l), 40u) << "[" << l << "]";
}

// Whole lines are compared, padding included, so callers build the expected text with TicketRight,
// TicketLine or TicketCentre. An expected text without its padding would never match, and an
// EXPECT_FALSE on it would prove nothing.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

TEST(TicketLines, NamesAlignmentAndHeading) {
  EXPECT_EQ(taxis::TicketName(Paper::Remittance, 123), "R000123.Txt");
  EXPECT_EQ(taxis::TicketName(Paper::Ticket, 45), "T000045.Txt");
  // The cut is named by its date as year, month and day in two digits each: 14/12/2027 gives
  // 271214. The other papers carry their number, zero-filled to six digits.
  EXPECT_EQ(taxis::CutTicketName(kTuesday), "C271214.Txt");
  // The text has 17 characters, so 23 blanks go before it to reach 40.
  EXPECT_EQ(taxis::TicketRight("Fecha: 14/12/2027"), std::string(23, ' ') + "Fecha: 14/12/2027");
  EXPECT_EQ(taxis::TicketCentre("Cajero"), std::string(17, ' ') + "Cajero" + std::string(17, ' '));
  EXPECT_EQ(taxis::TicketLine(std::string(45, 'x')), std::string(40, 'x'));
  // The text with its blanks takes 19 columns and leaves 21 for dashes; the odd one goes to the
  // left, 11 and 10. TicketCentre differs: its odd blank goes to the right, as the 13 and 14
  // around "Créditos € ¿?" show further down.
  EXPECT_EQ(taxis::TicketHeading("Operador"), std::string(11, '-') + " Datos de Operador " + std::string(10, '-'));
  EXPECT_EQ(taxis::TicketHeading("Unidad"), std::string(12, '-') + " Datos de Unidad " + std::string(11, '-'));
}

class TicketTest : public DayTest {
 protected:
  void SetUp() override {
    DayTest::SetUp();
    // A name of 60 characters, far wider than a ticket line, with accents both before and after
    // the point where it is cut.
    StoreDriver(3, "Bartolomé de las Casas Hernández y Zúñiga de Santa María Ext");
    StoreUnit({.id = 10, .number = "T-10", .driver = 3});
  }
  // Builds a remittance whose rows each exercise one printing rule: a normal rent, a fine with no
  // amount, type 99 that has no name, and a bonus in the second list. The expectations of
  // TheRemittanceTicket depend on these figures.
  taxis::TicketData Data() {
    OpenTables open({&*Access::KVL03600, &*Access::KVL03210, &*Access::KVL20100, &*Access::KVL01600});
    taxis::Header h{.number = 123, .date = static_cast<ULONG>(kTuesday), .collaborator = 7, .driver = 3, .unit = 10,
                    .paid = N("1234.5"), .rent = N("150")};
    taxis::TicketData d = taxis::ReadTicketData(
        Paper::Remittance, h,
        {{.type = kRentType, .initial = N("200"), .amount = N("150"), .final_ = N("50")},
         {.type = kFineType, .initial = N("300"), .final_ = N("300")},
         {.type = 99, .initial = N("10"), .amount = N("10")}},
        {{.type = kBonusType, .initial = N("80"), .amount = N("30"), .final_ = N("80")}});
    // Times count hundredths of a second from 1 at midnight: 12.5 h * 3600 * 100 + 1 = 4500001.
    // Set after the reading, so the ticket's hour is the same on every run.
    d.time = 4500001;  // 12:30:00
    return d;
  }
};

TEST_F(TicketTest, TheRemittanceTicket) {
  std::vector<std::string> lines;
  {
    // Has to be open while PaperTicket runs; Data() opens the four other tables for itself.
    OpenTables open({&*Access::KVL20700});
    lines = taxis::PaperTicket(Data());
  }
  ExpectForty(lines);
  EXPECT_EQ(lines[3], std::string(24, ' ') + "Remisión:    123");
  EXPECT_EQ(lines[5], std::string(26, ' ') + "Hora: 12:30:00");
  // The label and this much of the name make 42 characters, and TicketLine cuts them to 40, just
  // after "Hernández". The ticket's own line must be cut at the same character, with each accented
  // letter counted as one.
  EXPECT_EQ(lines[9], taxis::TicketLine("Nombre: Bartolomé de las Casas Hernández y"));
  EXPECT_TRUE(Has(lines, taxis::TicketRight("Renta:     150.00")));
  EXPECT_FALSE(Has(lines, taxis::TicketRight("Ahorro:       0.00"))) << "no savings line for 0";
  // Four columns fill the line: 7 for the type and 11 for each of the three figures, 7 + 33 = 40.
  EXPECT_TRUE(Has(lines, taxis::TicketLine("Renta D     200.00     150.00      50.00"))) << "type cut to 7";
  // "NO DEFINIDO" cut to 7. The row was given no final value, and its column stays blank instead
  // of showing 0.00.
  EXPECT_TRUE(Has(lines, taxis::TicketLine("NO DEFI      10.00      10.00           "))) << "missing type";
  EXPECT_TRUE(Has(lines, taxis::TicketLine("Bonific      80.00      30.00      80.00")));
  // Looks for the word anywhere in a line, so the fine would be noticed whatever its figures or
  // alignment. It has 300 as initial and final value; only its amount is missing.
  for (const std::string& l : lines) EXPECT_EQ(l.find("Multas"), std::string::npos) << "amount 0 is not printed";
  EXPECT_TRUE(Has(lines, taxis::TicketRight("Total Pagado:    1,234.50")));
  EXPECT_EQ(lines[lines.size() - 4], taxis::TicketCentre("Ana Ruiz"));
}

TEST_F(TicketTest, TheFileIsReplacedWholeAndAFailureIsReported) {
  std::vector<std::string> lines;
  {
    OpenTables open({&*Access::KVL20700});
    lines = taxis::PaperTicket(Data());
  }
  { std::ofstream("R000123.Txt") << "older ticket, longer than the new one" << std::string(5000, 'x'); }
  std::string error;
  ASSERT_TRUE(taxis::WriteTicket("R000123.Txt", lines, error)) << error;
  // The old file replaced: every line its 40 bytes and CR LF.
  std::string bytes = FileBytes("R000123.Txt");
  std::size_t count = 0;
  // Each pass finds the next CR LF, which must stand at 40, and erases through it. What is left in
  // bytes at the end is text after the last CR LF, so the empty string expected next also rules
  // out a tail of the 5000 x.
  for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos; bytes.erase(0, at + 2), ++count)
    EXPECT_EQ(at, 40u);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(count, lines.size());
  EXPECT_FALSE(taxis::WriteTicket("no-such-folder/R000124.Txt", lines, error));
  EXPECT_FALSE(error.empty());
}

// The printer reads one byte a character: accented lines keep their 40
// columns; a character its code page lacks refuses the file, named, and
// leaves the older file as it was.
TEST_F(TicketTest, LinesAreWrittenInThePrintersSingleByteCodePage) {
  struct Case {
    std::string line, bytes;
  };
  const std::string name60 = "ÑOÑO MUÑOZ JOSÉ ÁNGEL PÉREZ GÜEMES DE LA PEÑA Y ÚRSULA ÍÑIGUEZ";
  // The byte strings are split after \xDC and \xE9 because a hex escape takes in every hex digit
  // that follows: "\xDCE" or "\xE9d" would be read as one longer escape. The euro sign as \x80 is
  // its place in Windows-1252.
  const Case cases[] = {
      {taxis::TicketRight("Remisión:    123"), std::string(24, ' ') + "Remisi\xF3n:    123"},
      {taxis::TicketLine("Nombre: " + name60),
       "Nombre: \xD1O\xD1O MU\xD1OZ JOS\xC9 \xC1NGEL P\xC9REZ G\xDC" "EM"},
      {taxis::TicketCentre("Créditos € ¿?"), std::string(13, ' ') + "Cr\xE9" "ditos \x80 \xBF?" + std::string(14, ' ')},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  std::string error;
  ASSERT_TRUE(taxis::WriteTicket("T000001.Txt", lines, error)) << error;
  const std::string bytes = FileBytes("T000001.Txt");
  // 40 bytes and CR LF for each of the three lines, 126 in all. Fatal, because substr below throws
  // when its start lies beyond the end of a shorter file.
  ASSERT_EQ(bytes.size(), 42u * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(bytes.substr(42 * i, 40), cases[i].bytes.substr(0, 40));
    // The comparison above looks at 40 bytes only, so an expected text typed too long would pass
    // there; this checks the table itself.
    EXPECT_EQ(cases[i].bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(42 * i + 40, 2), "\r\n");
  }
  // Added after the three lines already written, hence "renglón 4" in the message: lines are
  // counted from 1.
  lines.push_back(taxis::TicketLine("Nombre: ŁUKASZ"));
  EXPECT_FALSE(taxis::WriteTicket("T000001.Txt", lines, error));
  EXPECT_EQ(error, "El renglón 4 tiene el carácter «Ł», que la impresora de tickets no admite");
  EXPECT_EQ(FileBytes("T000001.Txt"), bytes);
}

// The shortage is 600 counted less 650 calculated, -50. The 650.00 is not in the data given: the
// ticket works it out as 800 of payments less 150 of expenses.
TEST_F(TicketTest, TheCutTicketShowsTheShortageWithItsSign) {
  taxis::CutTicketData d;
  d.date = kTuesday;
  d.payments = N("800");
  d.expenses = N("150");
  d.counted = N("600");
  d.difference = N("-50");
  d.pending = N("0");
  d.collaborator = "Ana Ruiz";
  std::vector<std::string> lines = taxis::CutTicket(d);
  ExpectForty(lines);
  EXPECT_TRUE(Has(lines, taxis::TicketRight("Faltante/Sobrante:       -50.00")));
  EXPECT_TRUE(Has(lines, taxis::TicketRight("Valores Calculados:      650.00")));
  // The blocks depend on the rows of the day, not on the totals: payments is 800 and expenses 150
  // here, yet neither block appears while the lists are empty.
  EXPECT_FALSE(Has(lines, taxis::TicketCentre("REMISIONES"))) << "no payments, no block";
  EXPECT_FALSE(Has(lines, taxis::TicketCentre("GASTOS DE OFICINA")));
  EXPECT_TRUE(Has(lines, taxis::TicketCentre("RENTAS PENDIENTES"))) << "always printed";
  d.day.QREMISIONES.push_back({15, "Juan Pérez", N("500")});
  d.day.rents.push_back({static_cast<ULONG>(kTuesday), 1, N("150"), 3, N("270")});
  // One name for the one rent above. The rent row holds only numbers, so its printed line takes
  // the name from here.
  d.rentNames = {"Juan Pérez"};
  lines = taxis::CutTicket(d);
  ExpectForty(lines);
  EXPECT_TRUE(Has(lines, taxis::TicketLine("    15 Juan Pérez                 500.00")));
  EXPECT_TRUE(Has(lines, taxis::TicketLine("Juan Pérez           150.00  3    270.00")));
}

}  // namespace
}  // namespace kvl::test
