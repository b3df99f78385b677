// The journal transfer: the records of both import files byte for byte, the
// date rules of the window, the selection, a run over stored journals with
// its failures and two stations at once, and the copy of the file.
#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "common/journals/journal_transfer.h"
#include "journals/transfer_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/codepage.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "support/outcome.h"
#include "support/outside_sql.h"
#include "tables/document_accounting.h"
#include "tables/journals.h"

namespace kvl::test::journal_transfer_test {
namespace {

using namespace journals;

// Both constants belong to the date of Header(), 15 March 2026: the stamp carries the whole date,
// the long identifier its year and month. The identifier is 19 characters of text padded with 21
// blanks to a fixed 40, and its 0D000001 expects sequence 1 on a journal that has no accounting
// number.
const std::string kStamp = "2026-03-15-00.00.00.000000";
const std::string kLongId = "D  202603  0D000001" + std::string(21, ' ');

// The blanks after the description are deliberate: the Olvanix record is expected with them
// clipped. An accounting number of 0 stands for none, in which case the Olvanix writer takes the
// sequence passed to it and the Vorn writer prints a plain 0.
TransferHeader Header(ULONG accountingNumber = 12) {
  TransferHeader h;
  h.type = "CI";
  h.number = 7;
  h.date = Date(3, 15, 2026);
  h.description = "Cobranza del dia                        ";
  h.debits = Number::Parse("1500.00");
  h.credits = Number::Parse("1500.00");
  h.accountingType = "D ";
  h.accountingNumber = accountingNumber;
  return h;
}

// The amounts are given as decimal text and parsed, so a case holds exactly the figure it shows.
// The account text goes into the Vorn record, while the Olvanix record builds its account from the
// four levels, so a case for one format may leave the other's value trivial.
TransferLine Line(const char* account, std::array<ULONG, 4> levels, const char* description, const char* reference,
                  const char* debit, const char* credit) {
  return {account, levels, description, reference, Number::Parse(debit), Number::Parse(credit)};
}

// One debit and one credit of 1500.00, which agree with the totals in Header(). The second line
// has no reference, so the tests also see how an empty field is written.
std::vector<TransferLine> TwoLines() {
  return {Line("1105001", {1105, 1, 2, 0}, "Clientes", "F000123", "1500.00", "0"),
          Line("2101001", {2101, 1, 1, 0}, "IVA trasladado", "", "0", "1500.00")};
}

// Empty pieces between separators are kept, so field indexes stay true. No empty piece follows a
// final separator, though: "a\nb\n" gives two parts and "" gives none, which lets the size of a
// split by line serve as the number of records.
std::vector<std::string> Split(const std::string& s, char c) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, c)) out.push_back(part);
  return out;
}

TEST(JournalRecords, VornWritesOneFixedLinePerJournalLine) {
  std::string out, error;
  ASSERT_TRUE(AppendVorn(Header(), TwoLines(), out, error)) << error;
  // The fields are spelled out one by one at their widths: 8, 2, 4, 12, 36, 7, 1, 13, 6 and 4,
  // then two blanks and the line end. T marks the debit and F the credit, and the amount itself
  // carries no sign.
  EXPECT_EQ(out,
            "20260315" "D " "  12" "1105001     " "Clientes                            " "F000123" "T"
            "      1500.00" "  0FPL" "   7" "  \r\n"
            "20260315" "D " "  12" "2101001     " "IVA trasladado                      " "       " "F"
            "      1500.00" "  0FPL" "   7" "  \r\n");
  // Long texts are cut to their widths; a line of no amount is a credit of 0.
  out.clear();
  ASSERT_TRUE(AppendVorn(Header(0),
                         {Line("110500100020003", {}, "Una descripción mucho más larga que su campo", "R", "0", "0")},
                         out, error));
  // The cut counts characters, not bytes: the 36 kept here include the accented letters, which
  // take two bytes each at this stage. The account is cut from 15 characters to 12.
  EXPECT_EQ(out, "20260315" "D " "   0" "110500100020" "Una descripción mucho más larga que " "R      " "F"
                 "         0.00" "  0FPL" "   7" "  \r\n");
  // A journal without lines writes nothing.
  out.clear();
  ASSERT_TRUE(AppendVorn(Header(), {}, out, error));
  EXPECT_EQ(out, "");
}

TEST(JournalRecords, OlvanixWritesAHeaderAndItsLinesNumberedByTheRun) {
  std::string out, error;
  // The sequence passed is 1 and the header has no number of its own, hence 0D000001 in each
  // record. The account comes from the levels in widths 4, 3, 4 and 4: 1105, 1, 2, 0 becomes
  // 110500100020000, followed by 21 zeros. The header totals have thousands separators, the line
  // amounts do not.
  ASSERT_TRUE(AppendOlvanix(Header(0), TwoLines(), {"EMP01", 12}, 1, out, error)) << error;
  EXPECT_EQ(out,
            "0|EMP01|" + kLongId + "|D |0D000001 |202603|" + kStamp +
                "|Cobranza del dia|12|      1,500.00|      1,500.00|0|MN|1|IMP|0|0| \r\n"
                "1|EMP01|" + kLongId + "|01|110500100020000" + std::string(21, '0') + "|D |0D000001 |" + kStamp +
                "|F000123|0|||0|REF-AUX|Clientes|-1|1500|0|MN|1|0|0| \r\n"
                "1|EMP01|" + kLongId + "|02|210100100010000" + std::string(21, '0') + "|D |0D000001 |" + kStamp +
                "||0|||0|REF-AUX|IVA trasladado|1|1500|0|MN|1|0|0| \r\n");
  // An accounting number of its own wins over the run's; no lines: the header alone.
  out.clear();
  ASSERT_TRUE(AppendOlvanix(Header(345), {}, {"EMP01", 12}, 9, out, error));
  // Field 4 of a header record is the identifier: 0D and the number in six digits. The 345 of the
  // journal is used and the sequence 9 is ignored.
  EXPECT_EQ(Split(out, '|')[4], "0D000345 ");
  EXPECT_EQ(Split(out, '\n').size(), 1u);
}

TEST(JournalRecords, OlvanixAmountsArePlainNumbers) {
  // The sign is -1 for a debit and 1 for a credit, and the amount is always positive. Zeros at the
  // end of the decimals go, so 1500.50 becomes 1500.5 and 1500.00 becomes 1500. With both amounts
  // at zero the line counts as a credit.
  const struct {
    const char* debit;
    const char* credit;
    const char* sign;
    const char* amount;
  } cases[] = {{"1500.00", "0", "-1", "1500"}, {"1500.50", "0", "-1", "1500.5"}, {"0", "1234.56", "1", "1234.56"},
               {"0", "0", "1", "0"},           {"0.05", "0", "-1", "0.05"},     {"0", "1234567.10", "1", "1234567.1"}};
  for (const auto& c : cases) {
    std::string out, error;
    ASSERT_TRUE(AppendOlvanix(Header(), {Line("1", {1, 0, 0, 0}, "L", "", c.debit, c.credit)}, {"E", 1}, 0, out, error));
    // Piece 0 of the text is the header record, so piece 1 is the single line. Within it, field 15
    // is the sign and field 16 the amount.
    const std::vector<std::string> line = Split(Split(out, '\n')[1], '|');
    EXPECT_EQ(line[15], c.sign) << c.debit << " " << c.credit;
    EXPECT_EQ(line[16], c.amount) << c.debit << " " << c.credit;
  }
}

TEST(JournalRecords, AValueTooWideForItsFieldIsRefusedNamingTheField) {
  // Olvanix numbers the lines of a journal in two digits, so the hundredth line is the first that
  // does not fit. The 99 lines accepted at the end of this test are the other side of that limit.
  std::vector<TransferLine> hundred(100, Line("1", {1, 0, 0, 0}, "L", "", "1", "0"));
  TransferHeader bigNumber = Header();
  bigNumber.number = 1000;  // "1,000" in four places
  TransferHeader bigAmount = Header();
  bigAmount.debits = Number::Parse("1000000000.00");  // "1,000,000,000.00" in fourteen
  // Each case goes just past a width. The Vorn accounting number has four places and the amount
  // thirteen, which 12345678901.00 exceeds by one. The Olvanix number has six digits, whether it
  // comes from the journal or from the sequence, and the account levels have 4 and 3 digits here.
  const struct {
    bool vorn;
    TransferHeader header;
    std::vector<TransferLine> lines;
    ULONG sequence;
    const char* field;
  } cases[] = {
      {true, Header(10000), TwoLines(), 0, "Póliza Contable"},
      {true, bigNumber, TwoLines(), 0, "Número de Póliza"},
      {true, Header(), {Line("1", {}, "L", "", "12345678901.00", "0")}, 0, "Importe"},
      {false, Header(1000000), TwoLines(), 0, "Póliza Contable"},
      {false, Header(0), TwoLines(), 1000000, "Póliza Contable"},
      {false, Header(), {Line("1", {12345, 0, 0, 0}, "L", "", "1", "0")}, 0, "Nivel 1"},
      {false, Header(), {Line("1", {1, 1000, 0, 0}, "L", "", "1", "0")}, 0, "Nivel 2"},
      {false, Header(), hundred, 0, "Renglón"},
      {false, bigAmount, TwoLines(), 0, "Total de Cargos"},
  };
  for (const auto& c : cases) {
    // The text already in the output shows that a refusal appends nothing, not even the records
    // that came before the bad one, such as the 99 good lines of the hundred. The error is the
    // bare field name; the run puts its own sentence in front of it.
    std::string out = "before", error;
    const bool ok = c.vorn ? AppendVorn(c.header, c.lines, out, error)
                           : AppendOlvanix(c.header, c.lines, {"E", 1}, c.sequence, out, error);
    EXPECT_FALSE(ok) << c.field;
    EXPECT_EQ(error, c.field);
    EXPECT_EQ(out, "before") << c.field;
  }
  // The widest values that fit.
  std::string out, error;
  TransferHeader widest = Header(9999);
  // The journal number is written with a thousands separator, so 999 is the largest that fits four
  // places. The accounting number has no separator and reaches 9999 in the same width.
  widest.number = 999;
  EXPECT_TRUE(AppendVorn(widest, {Line("1", {}, "L", "", "9999999999.99", "0")}, out, error)) << error;
  EXPECT_TRUE(AppendOlvanix(Header(0), std::vector<TransferLine>(99, Line("1", {9999, 999, 9999, 9999}, "L", "", "1", "0")),
                            {"E", 1}, 999999, out, error))
      << error;
}

TEST(JournalDates, MonthsEndByTheFullLeapYearRule) {
  // The years 1900 and 2100 divide by 100 but not by 400, so their February has 28 days; 2000
  // divides by 400 and has 29. A rule that looks only at division by four would pass 2024 and fail
  // the two centuries.
  const struct {
    int month, year, last;
  } cases[] = {{2, 2024, 29}, {2, 2023, 28}, {2, 2000, 29}, {2, 1900, 28}, {2, 2100, 28},
               {1, 2026, 31}, {4, 2026, 30}, {12, 2026, 31}, {11, 2026, 30}};
  for (const auto& c : cases)
    EXPECT_EQ(MonthEnd(Date(c.month, 10, c.year)), Date(c.month, c.last, c.year)) << c.month << "/" << c.year;
}

TEST(JournalDates, TheFinalDateStaysInTheFirstDatesMonth) {
  const LONG first = Date(3, 10, 2026);
  // The two functions answer different questions about the same pair. FinalDateError gives the
  // message for a final date just entered, and an equal date is accepted. FinalForFirst keeps a
  // final date that still suits the first and otherwise moves it to the month's end: 9 March
  // against 10 March becomes 31 March.
  const struct {
    LONG final;
    const char* error;
    LONG afterFirst;  // the final date once the first is accepted
  } cases[] = {
      {Date(3, 20, 2026), "", Date(3, 20, 2026)},
      {Date(3, 10, 2026), "", Date(3, 10, 2026)},
      {Date(3, 9, 2026), "La Fecha Final debe ser mayor a la Fecha Inicial . . . ", Date(3, 31, 2026)},
      {Date(4, 1, 2026), "La fechas deben corresponder al mismo mes . . . ", Date(3, 31, 2026)},
      {Date(3, 15, 2027), "La fechas deben corresponder al mismo ejercicio . . . ", Date(3, 31, 2026)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FinalDateError(first, c.final), c.error) << c.final;
    EXPECT_EQ(FinalForFirst(first, c.final), c.afterFirst) << c.final;
  }
}

TEST(JournalSelection, ByOriginMovementNumberAndFlag) {
  // Builds a selection without dates, because Selected() is asked only about origin, movement,
  // number and flag. A first and last number of 0 leave the range open, though only up to 999999,
  // as the first two cases show.
  const auto with = [](const char* origin, const char* movement, ULONG first, ULONG last) {
    TransferSelection s;
    s.origin = origin;
    s.movement = movement;
    s.firstNumber = first;
    s.lastNumber = last;
    return s;
  };
  // Origins match regardless of letter case and of blanks at the end, so "Cuentas por Cobrar"
  // finds "Cuentas por cobrar  ". Both ends of a number range belong to it: 5 to 9 takes 5 and 9
  // but not 4 or 10. A journal already transferred is left out even when everything else fits.
  const struct {
    TransferSelection s;
    const char* origin;
    const char* movement;
    ULONG number;
    bool transferred;
    bool selected;
  } cases[] = {
      {with("Todos", "Todos", 0, 0), "Tráfico", "Anticipos", 999999, false, true},
      {with("Todos", "Todos", 0, 0), "Tráfico", "Anticipos", 1000000, false, false},
      {with("Todos", "Todos", 0, 0), "Tráfico", "Anticipos", 5, true, false},
      {with("Cuentas por Cobrar", "Todos", 0, 0), "Cuentas por cobrar  ", "Abono", 5, false, true},
      {with("Cuentas por Cobrar", "Todos", 0, 0), "Tráfico", "Abono", 5, false, false},
      {with("Tráfico", "Anticipos", 0, 0), "Tráfico", "Anticipos     ", 5, false, true},
      {with("Tráfico", "Anticipos", 0, 0), "Tráfico", "Liquidaciones", 5, false, false},
      {with("Todos", "Todos", 5, 9), "Documentos", "Factura", 4, false, false},
      {with("Todos", "Todos", 5, 9), "Documentos", "Factura", 5, false, true},
      {with("Todos", "Todos", 5, 9), "Documentos", "Factura", 9, false, true},
      {with("Todos", "Todos", 5, 9), "Documentos", "Factura", 10, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Selected(c.s, c.origin, c.movement, c.number, c.transferred), c.selected)
        << c.s.origin << "/" << c.s.movement << " " << c.origin << "/" << c.movement << " " << c.number;
}

TEST(JournalFiles, NamesAndTheSingleByteCodePage) {
  // Only the Olvanix name depends on the date, written as year, month and day: 5 March 2026 gives
  // CO20260305. The extension is not part of the name; the run and the copy each add their own.
  EXPECT_EQ(TransferFileName(TransferFormat::Vorn, Date(3, 5, 2026)), "Ligas");
  EXPECT_EQ(TransferFileName(TransferFormat::Olvanix, Date(3, 5, 2026)), "CO20260305");
  std::string out;
  std::size_t bad = 0;
  ASSERT_TRUE(text::ToWindows1252("Año Tráfico €", out, bad));
  // The literal is split after \xE1 because a hexadecimal escape takes in all hex digits that
  // follow, and the f of "fico" would be read as one.
  EXPECT_EQ(out, "A\xF1o Tr\xE1" "fico \x80");
  EXPECT_FALSE(text::ToWindows1252("ab\xE2\x82\xBD", out, bad));  // the rouble sign has no byte
  // The position is counted from zero, so 2 points just past "ab", at the character that could not
  // be converted.
  EXPECT_EQ(bad, 2u);
}

// Runs over stored journals.

TEST_F(JournalTransferTest, TheSelectedJournalsAreWrittenInDateOrderAndMarked) {
  // The journals are stored out of date order, and each one left out differs for a single reason:
  // its flag or its date. That way a wrong mark in the flags checked below points to the rule that
  // failed.
  Journal("CI", 1, Date(3, 20, 2026));
  JournalLine("CI", 1, 1, "2101", 0, 100);  // stored first, written after the lower account
  JournalLine("CI", 1, 2, "1105", 100, 0);
  Journal("CI", 2, Date(3, 5, 2026), "Cuentas por cobrar", "Abono");
  JournalLine("CI", 2, 1, "1105", 100, 0);
  Journal("CI", 3, Date(3, 6, 2026), "Tráfico", "Anticipos", 1);  // transferred already
  JournalLine("CI", 3, 1, "1105", 100, 0);
  Journal("CI", 4, Date(4, 1, 2026));  // after the final date
  JournalLine("CI", 4, 1, "1105", 100, 0);
  Journal("XX", 5, Date(3, 7, 2026));  // no lines: marked, nothing written
  Journal("CI", 6, Date(2, 28, 2026));  // before the first date
  JournalLine("CI", 6, 1, "1105", 100, 0);
  JournalLine("CI", 2, 9, "9999", 0, 0);  // no amount: a credit of 0

  const TransferResult r = TransferJournals(Request());
  ASSERT_TRUE(r.done) << r.failure;
  // Journals 1, 2 and 5 are counted. Journal 5 has no lines and adds no record, but it is still
  // marked and counted, so the number of marks is no measure of the file's records.
  EXPECT_EQ(r.marked, 3);
  EXPECT_EQ(r.path, out + "Ligas.txt");
  EXPECT_EQ(r.name, "Ligas");
  // The run also leaves the path in this global, which is clipped because the field is padded with
  // blanks.
  EXPECT_EQ(std::string(text::Clip(GLO.RUTA[1].View())), r.path);
  // The description field is 36 wide and "Línea 1" takes 7, leaving 29. This holds in bytes too,
  // since the file is in the single-byte code page and the í is the one byte ED.
  const std::string pad(29, ' ');
  EXPECT_EQ(Read(r.path),
            "20260305D    01105        L\xEDnea 1" + pad + "       T       100.00  0FPL   2  \r\n"
            "20260305D    09999        L\xEDnea 9" + pad + "       F         0.00  0FPL   2  \r\n"
            "20260320D    01105        L\xEDnea 2" + pad + "       T       100.00  0FPL   1  \r\n"
            "20260320D    02101        L\xEDnea 1" + pad + "       F       100.00  0FPL   1  \r\n");
  EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 0}}));
  // Nothing is left to take: the next run marks nothing and leaves no file.
  const TransferResult again = TransferJournals(Request());
  EXPECT_TRUE(again.done);
  EXPECT_EQ(again.marked, 0);
  // An empty run also removes the file of the run before, so old records cannot be taken for new
  // ones.
  EXPECT_FALSE(std::filesystem::exists(r.path));
}

TEST_F(JournalTransferTest, OlvanixNumbersJournalsWithoutAnAccountingNumberAndKeepsTheCompany) {
  Journal("CI", 1, Date(3, 20, 2026));
  Journal("TR", 2, Date(3, 5, 2026), "Tráfico", "Anticipos", 0, 77);
  Journal("CI", 3, Date(3, 6, 2026), "Cuentas por cobrar", "Abono");
  Journal("CI", 4, Date(3, 7, 2026), "Cuentas por cobrar", "Abono");
  TransferRequest request = Request(TransferFormat::Olvanix);
  // The file is named after the first date of the window, not after the earliest journal: the name
  // says 2 March, although the first journal written is of 5 March.
  request.selection.firstDate = Date(3, 2, 2026);
  request.selection.lastNumber = 3;
  const TransferResult r = TransferJournals(request);
  ASSERT_TRUE(r.done) << r.failure;
  EXPECT_EQ(r.path, out + "CO20260302.txt");
  std::vector<std::string> ids;
  for (const std::string& record : Split(Read(r.path), '\n')) ids.push_back(Split(record, '|')[4]);
  // By date the order is journal 2, then 3, then 1. Journal 2 keeps its own 77, and the sequence
  // advances only for journals without a number, so journal 3 gets 1 and journal 1 gets 2. Journal
  // 4 lies above the last number and uses none.
  EXPECT_EQ(ids, (std::vector<std::string>{"0D000077 ", "0D000001 ", "0D000002 "}));
  // The run stores the outside company and user under the name of the own company, in two sections
  // of one file. The window reads the same entries when it opens.
  EXPECT_EQ(ini::Get(out + "Empresas.Ini", "Empresas", "Transportes Uno"), "EMP01");
  EXPECT_EQ(ini::GetLong(out + "Empresas.Ini", "Usuario", "Transportes Uno"), 12);
  EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 1}, {2, 1}, {3, 1}, {4, 0}}));
}

// A failure in the middle of a run undoes every mark and leaves no file, and
// the run says why.
TEST_F(JournalTransferTest, AFailureMidRunLeavesNoMarkAndNoFile) {
  const struct {
    const char* what;
    ULONG refused;      // journal whose marking fails (0: none)
    ULONG wideNumber;   // accounting number too wide for its field (0: none)
    std::string failure;
  } cases[] = {
      {"refused update", 3, 0, std::string("No se pudo transferir la póliza CI 3:|") + kUpdateFailed},
      {"too wide", 0, 10000, "No se pudo transferir la póliza CI 3:|El valor no cabe en el archivo: Póliza Contable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one database, so each starts by removing the trigger and the rows of the one
    // before. IF EXISTS is needed because a case need not have created the trigger.
    Exec("DROP TRIGGER IF EXISTS refuse_mark; DELETE FROM KVL01880; DELETE FROM KVL01890");
    // The old file must be gone after the failure as well; if it stayed, it could be imported as
    // the result of the run that failed.
    std::ofstream(out + "Ligas.txt") << "a file of an earlier run";
    for (ULONG n = 1; n <= 4; ++n) {
      // The dates follow the numbers, so journals 1 and 2 are handled before the failing journal 3
      // and their marks have to be undone. In the second case journal 3 gets accounting number
      // 10000, one digit more than the Vorn field holds.
      Journal("CI", n, Date(3, static_cast<int>(n), 2026), "Tráfico", "Anticipos", 0, n == 3 ? c.wideNumber : n);
      JournalLine("CI", n, 1, "1105", 100, 0);
    }
    if (c.refused) RefuseMarking(c.refused);
    const TransferResult r = TransferJournals(Request());
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.marked, 0);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_FALSE(std::filesystem::exists(out + "Ligas.txt"));
    EXPECT_FALSE(std::filesystem::exists(out + "Ligas.txt.nuevo"));
  }
}

// A journal whose lines the database fails to read would go to the file
// without them and be marked as sent: the run marks nothing, writes no file
// and gives the database's reason.
TEST_F(JournalTransferTest, JournalsTheDatabaseCannotReadAreNeitherWrittenNorMarked) {
  for (ULONG n = 1; n <= 3; ++n) {
    Journal("CI", n, Date(3, static_cast<int>(n), 2026));
    JournalLine("CI", n, 1, "1105", 100, 0);
  }
  std::ofstream(out + "Ligas.txt") << "a file of an earlier run";
  // Another program takes the lines' table away beneath the open one.
  OpenTables open({&*Access::KVL01880, &*Access::KVL01890});
  Exec("DROP TABLE \"KVL01890\"");
  const TransferResult r = TransferJournals(Request());
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.marked, 0);
  // A search from the end limited to position 0 is a test for the beginning of the text. The rest
  // is only checked to be there, because the wording of the database's message is not fixed.
  EXPECT_EQ(r.failure.rfind(kNotTransferred, 0), 0u) << r.failure;
  EXPECT_GT(r.failure.size(), std::string(kNotTransferred).size()) << "the database's reason follows";
  EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_FALSE(std::filesystem::exists(out + "Ligas.txt"));
  EXPECT_FALSE(std::filesystem::exists(out + "Ligas.txt.nuevo"));
}

// A text the file cannot carry stops the run before anything is marked and
// names the journal and the text or the character: the outside product's
// separator "|" (its fields would shift), a character without a byte in the
// file's code page. The fixed-width layout carries the separator as it is.
TEST_F(JournalTransferTest, ATextTheFileCannotCarryStopsTheRunNamingTheJournal) {
  const std::string bar = "Lleva la barra vertical, que separa los campos del archivo: ";
  const struct {
    const char* what;
    TransferFormat format;
    const char* column;  // of the journal (KVL01884) or its line (KVL01895)
    const char* value;
    std::string failure;  // "" the run is done
  } cases[] = {
      {"separator in the concept", TransferFormat::Olvanix, "KVL01884", "Pago|renta",
       "No se pudo transferir la póliza CI 3:|" + bar + "el concepto «Pago\u00A6renta»"},
      {"separator in a line", TransferFormat::Olvanix, "KVL01895", "Caja|chica",
       "No se pudo transferir la póliza CI 3:|" + bar + "la descripción del renglón 1 «Caja\u00A6chica»"},
      {"separator in a fixed-width line", TransferFormat::Vorn, "KVL01895", "Caja|chica", ""},
      {"no byte in a line", TransferFormat::Vorn, "KVL01895", "Caja \u20BD",
       "No se pudo transferir la póliza CI 3:|El texto tiene el carácter «\u20BD», que el archivo no admite"},
      {"no byte in the concept", TransferFormat::Olvanix, "KVL01884", "Pago \u20BD",
       "No se pudo transferir la póliza CI 3:|El texto tiene el carácter «\u20BD», que el archivo no admite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("DELETE FROM KVL01880; DELETE FROM KVL01890");
    for (ULONG n = 1; n <= 4; ++n) {
      Journal("CI", n, Date(3, static_cast<int>(n), 2026), "Tráfico", "Anticipos", 0, n);
      JournalLine("CI", n, 1, "1105", 100, 0);
    }
    // The column tells the table: KVL01884 belongs to the journals, numbered in KVL01882, and
    // KVL01895 to their lines, whose journal number is in KVL01892. The update then reaches
    // journal 3 alone.
    const std::string table = std::string(c.column) == "KVL01884" ? "KVL01880" : "KVL01890";
    const std::string number = table == "KVL01880" ? "KVL01882" : "KVL01892";
    Exec("UPDATE " + table + " SET " + c.column + " = '" + c.value + "' WHERE " + number + " = 3");
    const TransferResult r = TransferJournals(Request(c.format));
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_EQ(r.done, c.failure.empty());
    if (c.failure.empty()) {
      // Only the Vorn case with the separator gets here. Its fields are found by position, so a
      // "|" inside a text shifts nothing and has to arrive unchanged.
      EXPECT_NE(Read(r.path).find("Caja|chica"), std::string::npos);
      continue;
    }
    EXPECT_EQ(r.marked, 0);
    EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_FALSE(std::filesystem::exists(r.path));
  }
}

// Two stations transferring at once: each journal lands in one file only,
// and every journal is marked once.
TEST_F(JournalTransferTest, TwoStationsAtOnceNeverWriteOneJournalTwice) {
  constexpr ULONG kJournals = 60;
  for (ULONG n = 1; n <= kJournals; ++n) {
    // The remainder by 28 plus 1 gives days 1 to 28, so all sixty journals have valid dates in
    // March and several share a day.
    Journal("CI", n, Date(3, static_cast<int>(n % 28) + 1, 2026), "Tráfico", "Anticipos", 0, n);
    JournalLine("CI", n, 1, "1105", 100, 0);
  }
  // The tables opened by the test's own thread are closed before the stations start, and the
  // journals' table is opened again before the flags are read at the end.
  Access::KVL01880->Close();
  Access::KVL01890->Close();
  TransferResult results[2];
  // Each station sets up and takes down the dictionary in its own thread. It needs its own folder
  // because both runs would otherwise write the same Ligas.txt. The results need no lock: each
  // thread writes only its own element, and they are read after both joins.
  auto station = [&](int s) {
    DictionaryInit();
    TransferRequest request = Request();
    request.folder = out + "estacion" + std::to_string(s) + "/";
    std::filesystem::create_directories(request.folder);
    results[s] = TransferJournals(request);
    DictionaryKill();
  };
  std::thread a(station, 0), b(station, 1);
  a.join();
  b.join();
  std::map<ULONG, int> written;
  int marked = 0;
  for (const TransferResult& r : results) {
    marked += r.marked;
    // One station may be unable to begin while the other is at work. That is accepted, but only
    // with this failure; a run that stops for another reason fails the test.
    if (!r.done) {
      EXPECT_EQ(r.failure, kBeginFailed);
      continue;
    }
    // A run that marked nothing leaves no file to read, as when the other station took all the
    // journals.
    if (r.marked == 0) continue;
    // The journal number starts at column 89, the sum of the widths before it: 8 + 2 + 4 + 12 + 36
    // + 7 + 1 + 13 + 6. Byte and column agree because the file has one byte per character, and the
    // conversion skips the leading blanks.
    for (const std::string& record : Split(Read(r.path), '\n'))
      ++written[static_cast<ULONG>(std::stoul(record.substr(89, 4)))];
  }
  // How the sixty are shared between the stations is left open, 60 and 0 included; only the sum is
  // fixed.
  EXPECT_EQ(marked, static_cast<int>(kJournals));
  ASSERT_EQ(written.size(), kJournals);
  for (const auto& [number, times] : written) EXPECT_EQ(times, 1) << number;
  ASSERT_EQ(Access::KVL01880->TryOpen(), Level::Benign);
  for (const auto& [number, flag] : Flags()) EXPECT_EQ(flag, 1) << number;
}

TEST_F(JournalTransferTest, TheFileIsCopiedIntoAChosenFolderUnderItsFullPath) {
  const std::string source = out + "Ligas.txt";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the copy
  // reads it.
  std::ofstream(source) << "registros";
  // A folder deeper than sixty characters keeps its whole path.
  const std::string deep = out + std::string(40, 'a') + "/" + std::string(40, 'b') + "/";
  std::filesystem::create_directories(deep);
  // The name arrives padded with blanks, which must be clipped before the extension is added.
  EXPECT_TRUE(CopyTransferFile(source, deep, "Ligas     "));
  EXPECT_EQ(Read(deep + "Ligas.Txt"), "registros");
  // Without the final separator the name still goes inside the folder.
  EXPECT_TRUE(CopyTransferFile(source, out + std::string(40, 'a') + "   ", "CO20260301"));
  // The folder was passed without a separator and with three blanks after it. The blanks are
  // dropped and the separator added, or the name would run into the folder's own.
  EXPECT_EQ(Read(out + std::string(40, 'a') + "/CO20260301.Txt"), "registros");
  // Onto itself: nothing to copy.
  const std::string same = folder + "mismo/";
  std::filesystem::create_directories(same);
  std::ofstream(same + "Ligas.Txt") << "propio";
  EXPECT_TRUE(CopyTransferFile(same + "Ligas.Txt", same, "Ligas"));
  // Source and target are one file here. Opening the target for writing would empty it first, so
  // the content is checked as well as the result.
  EXPECT_EQ(Read(same + "Ligas.Txt"), "propio");
  // A folder that does not exist.
  EXPECT_FALSE(CopyTransferFile(source, out + "no/existe/", "Ligas"));
}

// The windows of the transfer, driven as a user drives them.
class TransferWindowTest : public JournalTransferTest {
 protected:
  static constexpr const char* kTransfer = "Transferencia de Pólizas";
  static constexpr const char* kCopy = "Copiar Información";

  // The base fixture comes first, since it prepares what the window needs. The company name is the
  // key into Empresas.Ini, and the capture date decides the month the window offers: 5 March gives
  // 1 to 31 March.
  void SetUp() override {
    JournalTransferTest::SetUp();
    GLO.NOMBRE = "Transportes Uno";
    GLO.CARFECHA = Date(3, 5, 2026);
  }
  // Settings, stored rows and globals that the window reads at its start must be in place before
  // this call. The assertion inside leaves only this helper when it fails, not the test that
  // called it.
  void Open() {
    ui::START(TransfierePolizas);
    ASSERT_TRUE(server->WaitWindow(kTransfer));
  }
  // The tests type and expect dates through the same picture, so they do not repeat its layout.
  static std::string Day(LONG date) { return Format(date, Picture::Of("@d06")); }
  // What a control shows, without the blanks its picture pads it with.
  std::string Shown(const char* title, const char* control) {
    return std::string(text::Clip(text::TrimLeft(server->Text(title, control).text)));
  }
  bool Hidden(const char* title, const char* control) {
    const auto s = server->State(title, control);
    return s && s->hidden;
  }
  // An empty text means that no message box is waiting, which the tests use to show that nothing
  // was said.
  std::string Message() {
    const auto m = server->PendingMessage();
    return m ? m->text : "";
  }
  // The progress bar as the window shows it (-1: hidden).
  std::int64_t Progress() {
    // The value stays -1 if the window is gone or has no such control, the same answer as for a
    // hidden bar. The walk over the controls stops once the bar is found.
    std::int64_t shown = -1;
    if (const std::optional<ui::WindowModel> m = server->Snapshot(kTransfer))
      ui::ForEachControl(*m, [&](const ui::Control& c) {
        if (c.name != "?Avance") return true;
        shown = c.hidden ? -1 : c.progress;
        return false;
      });
    return shown;
  }
};

TEST_F(TransferWindowTest, OpensOnTheCaptureMonthWithTheOfferedChoices) {
  ASSERT_EQ(Access::KVL08100->TryOpen(), Level::Benign);
  Store(Access::KVL08100, [] { ETCON.KVL08101 = 1002; });
  ini::Put(folder + "Empresas.Ini", "Empresas", "Transportes Uno", "EMP07");
  ini::Put(folder + "Empresas.Ini", "Usuario", "Transportes Uno", "31");
  // February 2100 has 28 days, so the final date offered shows that the window follows the full
  // leap year rule too.
  GLO.CARFECHA = Date(2, 10, 2100);  // no leap year
  Open();
  EXPECT_EQ(Shown(kTransfer, "Fecha Inicial:"), Day(Date(2, 1, 2100)));
  EXPECT_EQ(Shown(kTransfer, "Fecha Final:"), Day(Date(2, 28, 2100)));
  EXPECT_EQ(Shown(kTransfer, "LOC:FORMATO"), "VORN");
  EXPECT_EQ(Items(kTransfer, "LOC:TMOVTO"), (std::vector<std::string>{"Todos", "Anticipos"}));
  EXPECT_EQ(Shown(kTransfer, "LOC:EMPRESA"), "EMP07");
  EXPECT_EQ(Shown(kTransfer, "LOC:USUARIO"), "31");
  EXPECT_EQ(Progress(), -1);
  // The company and user of the outside product only for it.
  for (const char* format : {"OLVANIX", "VORN"})
    {
    KVL_OK(server->PickEntry(kTransfer, "LOC:FORMATO", format));
    // The comparison is made on a string view because two character pointers would compare
    // addresses, not text.
    const bool off = std::string_view(format) == "VORN";
    for (const char* c : {"LOC:EMPRESA", "Usuario:", "LOC:USUARIO"}) EXPECT_EQ(Disabled(kTransfer, c), off) << format << c;
  }
  // Each origin offers its own movement types; "Todos" again offers all.
  const struct {
    const char* origin;
    std::vector<std::string> items;
  } origins[] = {{"Cuentas por Cobrar", {"Todos"}}, {"Tráfico", {"Todos", "Anticipos"}}, {"Todos", {"Todos", "Anticipos"}}};
  for (const auto& o : origins) {
    KVL_OK(server->PickEntry(kTransfer, "LOC:ORIGEN", o.origin));
    EXPECT_EQ(Items(kTransfer, "LOC:TMOVTO"), o.items) << o.origin;
    EXPECT_EQ(Shown(kTransfer, "LOC:TMOVTO"), "Todos") << o.origin;
  }
  // The number labels go once a number is given; a final number below the
  // first is taken back to zero.
  KVL_OK(server->Type(kTransfer, "Número Inicial:", "5"));
  EXPECT_TRUE(Hidden(kTransfer, "Inicial"));
  KVL_OK(server->Type(kTransfer, "Número Final:", "3"));
  // With 5 as the first number, a final 3 becomes 0, which means no upper limit, and the label
  // returns with it. The 9 typed next is accepted and hides the label again.
  EXPECT_EQ(Shown(kTransfer, "Número Final:"), "0");
  EXPECT_FALSE(Hidden(kTransfer, "Final"));
  KVL_OK(server->Type(kTransfer, "Número Final:", "9"));
  EXPECT_TRUE(Hidden(kTransfer, "Final"));
  KVL_OK(server->Press(kTransfer, "&Cierra"));
  EXPECT_FALSE(server->IsOpen(kTransfer));
}

TEST_F(TransferWindowTest, TheDatesStayInOneMonthOfOneYear) {
  Open();
  const LONG first = Date(3, 10, 2026);
  const struct {
    LONG typed;
    const char* message;  // "" when the date stands
  } cases[] = {
      {Date(3, 5, 2026), "La Fecha Final debe ser mayor a la Fecha Inicial . . . "},
      {Date(4, 1, 2026), "La fechas deben corresponder al mismo mes . . . "},
      {Date(3, 20, 2027), "La fechas deben corresponder al mismo ejercicio . . . "},
      {Date(3, 25, 2026), ""},
  };
  // The first date is typed anew for each case, so all start from 10 March whatever the case
  // before left behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(Day(c.typed));
    KVL_OK(server->Type(kTransfer, "Fecha Inicial:", Day(first)));
    KVL_OK(server->Type(kTransfer, "Fecha Final:", Day(c.typed)));
    EXPECT_EQ(Message(), c.message);
    if (*c.message) KVL_OK(server->Answer("OK"));
    // A refused date falls back to the first date, not to the month's end: after 5 March is
    // refused the field shows 10 March. The move to the month's end belongs to a change of the
    // first date, tested next.
    EXPECT_EQ(Shown(kTransfer, "Fecha Final:"), Day(*c.message ? first : c.typed));
  }
  // A first date in another month takes the final date to its month's end.
  KVL_OK(server->Type(kTransfer, "Fecha Inicial:", Day(Date(2, 3, 2028))));
  // The final date still stood at 25 March 2026 from the last case. The new first date is in
  // another month and year, so it moves to 29 February 2028, a leap year, without a message.
  EXPECT_EQ(Shown(kTransfer, "Fecha Final:"), Day(Date(2, 29, 2028)));
  EXPECT_EQ(Message(), "");
  // The calendar button of the final date checks what it gives as typing does.
  KVL_OK(server->Press(kTransfer, "?CalendarioFinal"));
  // The calendar's answer is given as year, month and day, while Date() takes month, day and year.
  // 1 March 2028 is outside the month of the first date and is refused like a typed one.
  KVL_OK(server->AnswerDate(ui::CivilDate{2028, 3, 1}));
  EXPECT_EQ(Message(), "La fechas deben corresponder al mismo mes . . . ");
  KVL_OK(server->Answer("OK"));
  EXPECT_EQ(Shown(kTransfer, "Fecha Final:"), Day(Date(2, 3, 2028)));
  KVL_OK(server->Press(kTransfer, "&Cierra"));
}

// A run writes the file, marks its journals, opens the copy window on the
// file and says it is done; the copy goes into the folder chosen or typed.
TEST_F(TransferWindowTest, ARunOffersItsFileForCopyingAndSaysItIsDone) {
  const std::string chosen = folder + "copia/";
  std::filesystem::create_directories(chosen);
  const struct {
    const char* what;
    bool pick;                 // the folder picked in the dialog, else typed
    std::string target;
    const char* copyFailure;   // "" when the copy is made
  } cases[] = {
      {"picked", true, chosen, ""},
      {"typed, missing, longer than sixty", false, folder + std::string(40, 'x') + "/no/existe/",
       "No se pudo copiar el archivo ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases use the same journal numbers, and the journals of the first are marked by its
    // run. They are stored again unmarked so that the second has something to transfer.
    Exec("DELETE FROM KVL01880; DELETE FROM KVL01890");
    std::filesystem::remove(chosen + "Ligas.Txt");
    for (ULONG n = 1; n <= 3; ++n) {
      Journal("CI", n, Date(3, static_cast<int>(n), 2026), "Tráfico", "Anticipos", 0, n);
      JournalLine("CI", n, 1, "1105", 100, 0);
    }
    Open();
    KVL_OK(server->Press(kTransfer, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kCopy));
    EXPECT_EQ(Shown(kCopy, "LOC:ARCHIVO"), "Ligas");
    // The copy window starts with the folder the run wrote to.
    EXPECT_EQ(Shown(kCopy, "Ruta:"), folder);
    EXPECT_EQ(Message(), "") << "nothing said before the copy";
    if (c.pick) {
      // A cancelled picker beeps and keeps the folder.
      const int beeps = server->Beeps();
      KVL_OK(server->Press(kCopy, "Busca Ruta"));
      KVL_OK(server->AnswerFile(std::nullopt));
      EXPECT_EQ(server->Beeps(), beeps + 1);
      EXPECT_EQ(Shown(kCopy, "Ruta:"), folder);
      KVL_OK(server->Press(kCopy, "Busca Ruta"));
      // The picker answers without the final separator; the window adds it, since the folder shown
      // afterwards is compared with the one that ends in "/".
      KVL_OK(server->AnswerFile(chosen.substr(0, chosen.size() - 1)));
    } else {
      KVL_OK(server->Type(kCopy, "Ruta:", c.target));
    }
    EXPECT_EQ(Shown(kCopy, "Ruta:"), c.target);
    KVL_OK(server->Press(kCopy, "&Acepta"));
    // The copy's failure is told in a box of its own, which must be answered before the box that
    // ends the run appears.
    if (*c.copyFailure) {
      EXPECT_EQ(Message(), c.copyFailure);
      KVL_OK(server->Answer("OK"));
    }
    EXPECT_FALSE(server->IsOpen(kCopy));
    EXPECT_EQ(Message(), "   Proceso Terminado ");
    EXPECT_EQ(Progress(), 100);
    KVL_OK(server->Answer("OK"));
    EXPECT_FALSE(server->IsOpen(kTransfer));
    // The copy comes after the transfer and cannot undo it: in the case where it fails, the run's
    // own file still holds its three records and the journals stay marked.
    const std::string written = Read(folder + "Ligas.txt");
    EXPECT_EQ(Split(written, '\n').size(), 3u);
    EXPECT_EQ(std::filesystem::exists(chosen + "Ligas.Txt"), c.pick);
    if (c.pick) {
      EXPECT_EQ(Read(chosen + "Ligas.Txt"), written);
    }
    EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 1}, {2, 1}, {3, 1}}));
  }
}

// A run that fails says why and that nothing was transferred; one that
// selects nothing is done without a copy window.
TEST_F(TransferWindowTest, AFailedOrEmptyRunOpensNoCopy) {
  // The first message is the run's failure text with its "|" turned into a line break, and a
  // closing sentence that nothing was transferred. In the second case all journals come from
  // "Tráfico", so "Documentos" selects none and the run simply ends.
  const struct {
    const char* what;
    ULONG refused;
    const char* origin;
    std::string message;
  } cases[] = {
      {"refused update", 2, "Todos",
       std::string("No se pudo transferir la póliza CI 2:\n") + kUpdateFailed + "\nNo se transfirió ninguna póliza."},
      {"nothing of the origin", 0, "Documentos", "   Proceso Terminado "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("DROP TRIGGER IF EXISTS refuse_mark; DELETE FROM KVL01880; DELETE FROM KVL01890");
    for (ULONG n = 1; n <= 3; ++n) {
      Journal("CI", n, Date(3, static_cast<int>(n), 2026), "Tráfico", "Anticipos", 0, n);
      JournalLine("CI", n, 1, "1105", 100, 0);
    }
    if (c.refused) RefuseMarking(c.refused);
    Open();
    KVL_OK(server->PickEntry(kTransfer, "LOC:ORIGEN", c.origin));
    KVL_OK(server->Press(kTransfer, "&Acepta"));
    EXPECT_FALSE(server->IsOpen(kCopy));
    EXPECT_EQ(Message(), c.message);
    KVL_OK(server->Answer("OK"));
    // The failure is the last word: no "Proceso Terminado" may follow it.
    EXPECT_EQ(Message(), "") << "no second box";
    EXPECT_FALSE(server->IsOpen(kTransfer));
    EXPECT_FALSE(std::filesystem::exists(folder + "Ligas.txt"));
    EXPECT_EQ(Flags(), (std::map<ULONG, int>{{1, 0}, {2, 0}, {3, 0}}));
  }
}

TEST_F(JournalTransferTest, ALongRunTellsItsProgress) {
  // Journals without lines are enough, because progress is counted in journals and these are still
  // taken and marked.
  for (ULONG n = 1; n <= 250; ++n) Journal("CI", n, Date(3, static_cast<int>(n % 28) + 1, 2026));
  TransferRequest request = Request();
  std::vector<std::size_t> told;
  request.progress = [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 250u);
    told.push_back(done);
  };
  ASSERT_TRUE(TransferJournals(request).done);
  // The number of reports is left open above a floor of fifty, about one for five journals. They
  // start at 0, do not go back and stay below the total, so the caller shows completion itself, as
  // the window does with its 100.
  ASSERT_GE(told.size(), 50u);
  EXPECT_EQ(told.front(), 0u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_LT(told.back(), 250u);
}

}  // namespace
}  // namespace kvl::test
