// Journal entries as a user works them: the list's tabs and report, the
// form's account levels, totals and save, and what a transferred journal
// allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/journals/journal_form.h"
#include "common/journals/journal_list.h"
#include "journals/journals_fixture.h"
#include "runtime/core/ini.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/journals.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/driver_catalogs.h"

namespace kvl::test::journal_test {
namespace {

// The tests address a window by its title, so these must match the captions exactly. The form has
// three titles, one per way of opening it, and waiting for a particular one also checks the mode
// the form chose.
constexpr const char* kList = "Cambios y Bajas de Pólizas";
constexpr const char* kAdd = "Agrega Póliza";
constexpr const char* kChange = "Modifica Póliza";
constexpr const char* kView = "View Record";

// Journals and lines are written straight to the tables, the list or form is then driven through
// the server by window title and control name, and the result is read back from the screen or the
// tables. The table buffers (MCPOL, DCPOL and the rest) are shared by the helpers and the tests,
// so a helper that fetches or scans replaces whatever a buffer held.
class JournalTest : public JournalsTest {
 protected:
  void SetUp() override {
    JournalsTest::SetUp();
    // The working directory belongs to the whole process, so it is kept here before the change and
    // put back in TearDown; otherwise later tests would run from this test's folder.
    saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // The company's account structure: three levels of 4, 3 and 4 digits.
    Store(Access::KVL00000, [this] {
      KAVREL.KVL00003 = "Transportes Uno";
      KAVREL.KVL00025 = folder;
    });
    // The name is joined to the folder with no separator between, so the folder must already end
    // in one.
    const std::string file = folder + "KVL01010.Kdt";
    for (const auto& [key, value] : std::vector<std::pair<const char*, long>>{
             {"NIVELES", 3}, {"NIVEL1", 4}, {"NIVEL2", 3}, {"NIVEL3", 4}, {"NIVEL4", 0}, {"NIVEL5", 0}})
      ASSERT_TRUE(ini::PutLong(file, "CUENTAS", key, value));
  }
  void TearDown() override {
    // The directory is restored before the base class tears down, so that the process no longer
    // stands in the test folder by then.
    std::filesystem::current_path(saved);
    JournalsTest::TearDown();
  }

  // Writes the header only: lines come from JournalLine and the two totals are not filled in. The
  // concept is built from the key, "Concepto DI1" for DI and 1.
  static void Journal(const char* type, ULONG number, const char* origin, const char* movement, BYTE transferred = 0,
                      LONG date = 80000) {
    Store(Access::KVL01880, [&] {
      MCPOL.KVL01881 = type;
      MCPOL.KVL01882 = number;
      MCPOL.KVL01883 = date;
      MCPOL.KVL01884 = std::string("Concepto ") + type + std::to_string(number);
      MCPOL.KVL01887 = transferred;
      MCPOL.KVL01890 = origin;
      MCPOL.KVL01891 = movement;
    });
  }
  // Sets the composed account code but none of the separate level fields (KVL018941 and on), which
  // the form fills when a line is typed. The journal's header is neither checked nor updated.
  static void JournalLine(const char* type, ULONG number, ULONG line, const char* account, long debit, long credit) {
    Store(Access::KVL01890, [&] {
      DCPOL.KVL01891 = type;
      DCPOL.KVL01892 = number;
      DCPOL.KVL01893 = line;
      DCPOL.KVL01894 = account;
      DCPOL.KVL01895 = std::string("Linea ") + std::to_string(line);
      DCPOL.KVL01897 = Number(debit);
      DCPOL.KVL01898 = Number(credit);
    });
  }
  // Leaves the journal of this type and number in the MCPOL buffer. The fetch result is not
  // checked, so callers pass a key they expect to exist.
  static void Position(const char* type, ULONG number) {
    Access::KVL01880->ClearBuffer();
    MCPOL.KVL01881 = type;
    MCPOL.KVL01882 = number;
    Access::KVL01880->TryFetch(KVL01880::PKID_POLIZA);
  }
  void OpenForm(BYTE request, const char* type = "", ULONG number = 0) {
    // The callback holds its own copy of the type as a string rather than the caller's pointer. An
    // insert has no record to find, so it skips the positioning and the default key goes unused.
    const std::string t = type;
    Run(UpdateKVL01880, request, Access::KVL01880, [request, t, number] {
      if (request != Request::Insert) Position(t.c_str(), number);
    });
  }
  // Lines stored for a journal.
  std::int64_t LinesOf(const char* type, ULONG number) {
    std::int64_t n = 0;
    FileManager& lines = *Access::KVL01890;
    // Counts by reading in key order from the journal's first line until the type or number
    // changes or the file ends. The buffer is cleared first so that values left from an earlier
    // read cannot shift the starting point. Afterwards DCPOL no longer holds a line of use to the
    // caller, who must set the key again before fetching.
    lines.ClearBuffer();
    DCPOL.KVL01891 = type;
    DCPOL.KVL01892 = number;
    if (lines.SetAt(KVL01890::FKPOLIZA) != Level::Benign) return 0;
    while (lines.TryNext() == Level::Benign && DCPOL.KVL01891.Clip() == type && DCPOL.KVL01892 == number) ++n;
    return n;
  }
  // Column 1 holds the type alone, so it tells journals apart only while each has a different
  // type, as CC, MA and TR do.
  std::vector<std::string> Journals() { return Column(kList, 1); }

  std::filesystem::path saved;
};

TEST_F(JournalTest, AccountLevelsDescriptionAndAmountsOfANewLine) {
  OpenForm(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "MCPOL:KVL01881", "DI"));
  KVL_OK(server->Type(kAdd, "MCPOL:KVL01882", "1"));
  KVL_OK(server->Press(kAdd, "?Insert"));
  ASSERT_TRUE(server->Settle());
  // Levels the structure does not use stay closed; a new line's empty
  // levels are closed until the level before takes a value.
  for (const char* closed : {"?EdNivel2", "?EdNivel3", "?EdNivel4", "?EdNivel5"}) EXPECT_TRUE(Disabled(kAdd, closed)) << closed;
  // The beep count runs on through the session, so refusals are measured against this starting
  // value.
  const int beeps = server->Beeps();
  KVL_OK(server->Type(kAdd, "?EdNivel1", "0", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Beeps(), beeps + 1) << "level 1 cannot be 0";
  EXPECT_TRUE(server->HasFocus(kAdd, "?EdNivel1"));
  KVL_OK(server->Type(kAdd, "?EdNivel1", "1100", ui::key::Enter));
  EXPECT_FALSE(Disabled(kAdd, "?EdNivel2"));
  EXPECT_TRUE(Disabled(kAdd, "?EdNivel3"));
  KVL_OK(server->Type(kAdd, "?EdNivel2", "1", ui::key::Enter));
  KVL_OK(server->Type(kAdd, "?EdNivel3", "25", ui::key::Enter));
  // Level 4 has width 0 in the structure, so it stays closed even though level 3 has just taken a
  // value.
  EXPECT_TRUE(Disabled(kAdd, "?EdNivel4"));
  ASSERT_TRUE(server->HasFocus(kAdd, "?EdDescripcion")) << "the closed levels are passed over";
  // A blank description keeps the focus.
  KVL_OK(server->Type(kAdd, "?EdDescripcion", "", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, "?EdDescripcion"));
  // Exactly one more beep than after the refused 0: the accepted levels in between made no sound.
  EXPECT_EQ(server->Beeps(), beeps + 2);
  KVL_OK(server->Type(kAdd, "?EdDescripcion", "Ventas", ui::key::Enter));
  KVL_OK(server->Type(kAdd, "?EdReferencia", "F-10", ui::key::Enter));
  // With a debit the credit stays closed: Enter on the debit takes the line.
  KVL_OK(server->Type(kAdd, "?EdCargo", "1234.5", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kAdd, "?Partidas"), 1);
  // Each level is right-aligned in its width and joined without separators: 1100 in 4, 1 in 3 as
  // two blanks and "1", 25 in 4 as two blanks and "25".
  EXPECT_EQ(text::Clip(server->Cell(kAdd, "?Partidas", 1, 4).text), "1100  1  25");
  EXPECT_EQ(Shown(kAdd, "MCPOL:KVL01885"), "1,234.50");
  EXPECT_EQ(Shown(kAdd, "LOC:DIFERENCIA"), "1,234.50");

  // A second line with a credit only: the debit is closed while it is set.
  KVL_OK(server->Press(kAdd, "?Insert"));
  KVL_OK(server->Type(kAdd, "?EdNivel1", "2100", ui::key::Enter));
  // A 0 is accepted here, unlike on level 1. It empties the composed code and keeps the later
  // levels closed, so Enter goes on to the description.
  KVL_OK(server->Type(kAdd, "?EdNivel2", "0", ui::key::Enter));
  KVL_OK(server->Type(kAdd, "?EdDescripcion", "Clientes", ui::key::Enter));
  KVL_OK(server->Type(kAdd, "?EdReferencia", "", ui::key::Enter));
  // A debit of 0 opens the credit, so this Enter moves on instead of taking the line.
  KVL_OK(server->Type(kAdd, "?EdCargo", "0", ui::key::Enter));
  KVL_OK(server->Type(kAdd, "?EdAbono", "1000", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kAdd, "?Partidas"), 2);
  EXPECT_EQ(Shown(kAdd, "MCPOL:KVL01886"), "1,000.00");
  // The difference is debits less credits: 1,234.50 - 1,000.00 = 234.50.
  EXPECT_EQ(Shown(kAdd, "LOC:DIFERENCIA"), "234.50");
  KVL_OK(server->Press(kAdd, "?Change"));
  ASSERT_TRUE(server->Settle());
  // The line reopened is the second one, with credit 1,000 and no debit. On the first line the
  // closed field would be the credit.
  EXPECT_TRUE(Disabled(kAdd, "?EdCargo"));
  EXPECT_FALSE(Disabled(kAdd, "?EdAbono"));
  // Esc leaves the line's editing only; the form has to stay open for the save that follows.
  KVL_OK(server->Key(kAdd, ui::key::Esc));
  ASSERT_TRUE(server->Settle());

  // An unbalanced journal is saved as it is.
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // Reads the journal back from the table, so that the checks see what was stored and not what the
  // form left in the buffer.
  Position("DI", 1);
  EXPECT_EQ(Number(MCPOL.KVL01885), Number::Parse("1234.50"));
  EXPECT_EQ(Number(MCPOL.KVL01886), Number::Parse("1000"));
  ASSERT_EQ(LinesOf("DI", 1), 2);
  Access::KVL01890->ClearBuffer();
  DCPOL.KVL01891 = "DI";
  DCPOL.KVL01892 = 1;
  DCPOL.KVL01893 = 1;
  ASSERT_EQ(Access::KVL01890->TryFetch(KVL01890::PKPOLIZA), Level::Benign);
  // Both forms of the account are stored: the composed code, and each level as a number of its
  // own, here 25 for level 3.
  EXPECT_EQ(DCPOL.KVL01894.Clip(), "1100  1  25");
  EXPECT_EQ(DCPOL.KVL018943, 25u);
  // Type and number are still in the buffer from the fetch above, so changing the line number is
  // enough to reach the second line.
  DCPOL.KVL01893 = 2;
  ASSERT_EQ(Access::KVL01890->TryFetch(KVL01890::PKPOLIZA), Level::Benign);
  // The 0 typed on level 2 emptied the code, yet level 1 keeps its 2100. An empty code therefore
  // does not mean that no level was entered.
  EXPECT_EQ(DCPOL.KVL01894.Clip(), "");
  EXPECT_EQ(DCPOL.KVL018941, 2100u);
}

// The lines carry the journal's type and number in their own key, so a changed header key must be
// written to every line or they would be left behind under DI 1.
TEST_F(JournalTest, AChangedTypeOrNumberTakesTheLinesAlong) {
  Journal("DI", 1, "", "");
  JournalLine("DI", 1, 1, "1100", 50, 0);
  JournalLine("DI", 1, 2, "2100", 0, 50);
  OpenForm(Request::Change, "DI", 1);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_EQ(server->RowCount(kChange, "?Partidas"), 2);
  KVL_OK(server->Type(kChange, "MCPOL:KVL01881", "EG"));
  KVL_OK(server->Type(kChange, "MCPOL:KVL01882", "7"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  // Both counts matter: 0 under the old key shows that the lines were moved and not copied, 2
  // under the new one that none was lost.
  EXPECT_EQ(LinesOf("DI", 1), 0);
  EXPECT_EQ(LinesOf("EG", 7), 2);

  // Deleted, the journal takes its lines; a new one of that number starts empty.
  OpenForm(Request::Delete, "EG", 7);
  Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Count(Access::KVL01880), 0);
  EXPECT_EQ(Count(Access::KVL01890), 0);
}

TEST_F(JournalTest, ATransferredJournalIsOnlyShownAndNeverDeleted) {
  Journal("DI", 1, "Cuentas por cobrar", "Factura", 1);
  JournalLine("DI", 1, 1, "1100", 50, 0);
  OpenForm(Request::Change, "DI", 1);
  // A change was requested, but the transferred flag makes the form open under its view title
  // instead.
  ASSERT_TRUE(server->WaitWindow(kView));
  EXPECT_TRUE(Disabled(kView, "?Insert"));
  const auto type = server->State(kView, "MCPOL:KVL01881");
  ASSERT_TRUE(type);
  // Either state keeps the user from changing the key, so the test accepts both.
  EXPECT_TRUE(type->readOnly || type->disabled);
  KVL_OK(server->Press(kView, "&Acepta"));
  ASSERT_TRUE(Finished());

  OpenForm(Request::Delete, "DI", 1);
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, journals::kTransferredRefused);
  ASSERT_TRUE(Finished());
  // The refusal reaches the caller as a cancelled request, and both the header and its line must
  // still be there.
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL01880), 1);
  EXPECT_EQ(LinesOf("DI", 1), 1);
}

TEST_F(JournalTest, TabsHoldTheirOriginAndMovementType) {
  // A receivables type with a definition, a traffic kind with one.
  Store(Access::KVL01700, [] {
    TMCAR.KVL01701 = 1;
    TMCAR.KVL01702 = "Factura";
  });
  Store(Access::KVL01700, [] {
    TMCAR.KVL01701 = 2;
    TMCAR.KVL01702 = "Sin definición";
  });
  Store(Access::KVL01720, [] {
    // This row books type 1 only. Type 2 has no such row, so its name must be missing from the
    // movement choices checked below.
    ECCON.KVL01721 = 1;
    ECCON.KVL01725 = "Contable";
  });
  ASSERT_EQ(Access::KVL08100->TryOpen(), Level::Benign);
  Store(Access::KVL08100, [] { ETCON.KVL08101 = 1001; });
  // Dates run against the key order, so the two sorts cannot be confused: by key the list is CC,
  // MA, TR and by date MA, TR, CC. MA has neither origin nor movement, so it may show only on the
  // two unfiltered tabs.
  Journal("CC", 1, "Cuentas por cobrar", "Factura", 0, 80002);
  Journal("TR", 2, "Tráfico", "Liquidaciones", 1, 80001);
  Journal("MA", 3, "", "", 0, 80000);
  ui::START(BrowseKVL01880);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Journals(), (std::vector<std::string>{"CC", "MA", "TR"}));
  EXPECT_EQ(Items(kList, "LOC:TMOVTO"), (std::vector<std::string>{"Factura", "Liquidaciones"}));
  // The transferred journal in silver, every column.
  const auto transferred = server->Row(kList, "?Browse:1", 3), open = server->Row(kList, "?Browse:1", 1);
  ASSERT_TRUE(transferred && open);
  for (const ui::Cell& c : transferred->cells) EXPECT_EQ(c.textColour, ui::Rgb(192, 192, 192));
  for (const ui::Cell& c : open->cells) EXPECT_EQ(c.textColour, ui::Rgb(0, 0, 160));

  struct Case {
    const char* tab;
    // Empty when the tab is checked with the choice it already holds; calling an empty
    // std::function would throw, hence the test before the call.
    std::function<void()> act;
    std::vector<std::string> rows;
  } cases[] = {
      {"&2) Por Fecha", {}, {"MA", "TR", "CC"}},
      {"&3) Por Origen", {}, {"CC"}},
      {"&3) Por Origen", [this] { KVL_OK(server->PickEntry(kList, "LOC:ORIGEN", "Tráfico")); }, {"TR"}},
      {"&3) Por Origen", [this] { KVL_OK(server->PickEntry(kList, "LOC:ORIGEN", "Documentos")); }, {}},
      {"&4) Por Tipo de Movimiento", {}, {"CC"}},
      {"&4) Por Tipo de Movimiento",
       [this] { KVL_OK(server->PickEntry(kList, "LOC:TMOVTO", "Liquidaciones")); }, {"TR"}},
      {"&1) Por Póliza", {}, {"CC", "MA", "TR"}},
  };
  // The cases share one open list and run in order, so choices carry over. The origin tab first
  // shows CC without a pick; the movement tab also starts on CC, though the origin was last set to
  // "Documentos", which has no journals. Going back to the first tab must bring all three again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    if (c.act) c.act();
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Journals(), c.rows);
  }
  CloseList(kList, "&Cierra");
}

TEST_F(JournalTest, MovementChoicesAreTheTypesOfEachOriginWithAnAccountingRow) {
  for (AccessRef t : {Access::KVL08100, Access::KVL03800, Access::KVL02100, Access::KVL02120})
    ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  // Receivable types 1 and 3 booked, 2 not; listed by name.
  const std::pair<ULONG, const char*> types[] = {{1, "Factura"}, {2, "Sin definición"}, {3, "Abono"}};
  // Stored by number as Factura, Sin definición, Abono, while the expected list is Abono, Factura.
  // This tells sorting by name from sorting by number, and leaves out the unbooked type.
  for (const auto& [id, name] : types)
    Store(Access::KVL01700, [id, name] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
    });
  for (ULONG id : {1, 3}) Store(Access::KVL01720, [id] { ECCON.KVL01721 = id; });
  // Traffic: two fixed kinds and concept 7 booked, concept 8 not; the
  // concepts by description after the kinds.
  for (ULONG id : {1006, 7, 1002}) Store(Access::KVL08100, [id] { ETCON.KVL08101 = id; });
  // Viáticos is described but not booked, so only Casetas may be offered.
  const std::pair<ULONG, const char*> concepts[] = {{8, "Viáticos"}, {7, "Casetas"}};
  for (const auto& [id, name] : concepts)
    Store(Access::KVL03800, [id, name] {
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = name;
    });
  // Documents: type FA booked, NC not.
  const std::pair<const char*, const char*> documents[] = {{"NC", "Nota de crédito"}, {"FA", "Factura de venta"}};
  for (const auto& [code, name] : documents)
    Store(Access::KVL02100, [code, name] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = name;
    });
  Store(Access::KVL02120, [] { ECDOC.KVL02121 = "FA"; });

  // Casetas comes after Llantas Compras although it sorts before it by name: the fixed kinds go
  // first and the concepts follow as a group of their own.
  const std::vector<std::string> receivable{"Abono", "Factura"},
      traffic{"Anticipos", "Llantas Compras", "Casetas"}, document{"Factura de venta"};
  std::vector<std::string> all = receivable;
  all.insert(all.end(), traffic.begin(), traffic.end());
  all.insert(all.end(), document.begin(), document.end());
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Cuentas por Cobrar", receivable}, {"Tráfico", traffic}, {"Documentos", document}, {"Todos", all}};
  for (const auto& [origin, expected] : cases) EXPECT_EQ(journals::MovementChoices(origin), expected) << origin;
  // Closes the same four tables that the test opened at its start.
  for (AccessRef t : {Access::KVL08100, Access::KVL03800, Access::KVL02100, Access::KVL02120}) t->Close();
}

TEST_F(JournalTest, TheReportPrintsEachLineWithTotalsAndTheTitleOfTheTab) {
  Journal("CC", 1, "Cuentas por cobrar", "Factura", 1);
  JournalLine("CC", 1, 1, "1100", 1500, 0);
  JournalLine("CC", 1, 2, "2100", 0, 1000);
  Journal("CC", 2, "Cuentas por cobrar", "Factura");
  JournalLine("CC", 2, 1, "1100", 250, 0);
  Journal("MA", 3, "", "");  // no lines: not printed
  Journal("TR", 4, "Tráfico", "Liquidaciones");
  ui::START(BrowseKVL01880);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  // Matches a whole printed text, not a part of one, so amounts must be given with their
  // separators and decimals.
  const auto has = [](const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  std::vector<std::string> page = PrintListReport(*server, printed, kList, "Preliminar", "Reporte");
  EXPECT_TRUE(has(page, "Reporte de Pólizas"));
  EXPECT_TRUE(has(page, "Total:"));
  // Debits of both CC journals, 1,500 + 250 = 1,750. The only credit is the 1,000 of the first
  // one, so the totals run across journals.
  EXPECT_TRUE(has(page, "1,750.00"));
  EXPECT_TRUE(has(page, "1,000.00"));
  EXPECT_TRUE(has(page, "S")) << "the transferred mark";
  EXPECT_TRUE(has(page, "Linea 2"));
  EXPECT_FALSE(has(page, "MA 3"));

  KVL_OK(server->PickTab(kList, "&2) Por Fecha"));
  ASSERT_TRUE(server->Settle());
  page = PrintListReport(*server, printed, kList, "Preliminar", "Reporte");
  EXPECT_TRUE(has(page, "Reporte de Pólizas por Fecha"));

  // Only journals without lines: nothing reaches the printer.
  KVL_OK(server->PickTab(kList, "&3) Por Origen"));
  // The only journal of this origin is TR 4, which was stored without lines.
  KVL_OK(server->PickEntry(kList, "LOC:ORIGEN", "Tráfico"));
  ASSERT_TRUE(server->Settle());
  // Pressed directly and not through PrintListReport, because a message is expected here instead
  // of a printed page.
  KVL_OK(server->Press(kList, "Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . . ");
  CloseList(kList, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
