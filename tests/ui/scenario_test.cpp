// Scenarios run against the demo procedures: what passes, the lines a
// failing scenario prints, what cannot be read, includes, and the
// expectations on files and printed pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "demo_fixture.h"
#include "runtime/report/output.h"
#include "runtime/report/windows.h"
#include "runtime/scenario/scenario.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::ui::scenario_test {
namespace {

namespace fs = std::filesystem;
using scenario::ParseKey;
using scenario::RunScenario;

TEST_F(HeadlessTest, ScenarioOfTheListAndItsFormPasses) {
  const std::string text = R"(
start DemoList
wait "Elementos"
press "&Agrega"
wait "Agrega Elemento"
type "Nombre:" "Tuerca \"grande\""
type "ELE:Cantidad" "7"
press "Acepta"
expect no window "Agrega Elemento"
in "Elementos"
expect rows 4
expect cell 4 2 "Tuerca \"grande\""
expect cell 4 3 "     7"
expect disabled "&Agrega"    # wrong on purpose: it is enabled
expect status 1 "Registros: 4"
close
expect titles
)";
  std::vector<std::string> failures = RunScenario(text, "t.scn", *server);
  // The failure repeats the caption as the scenario wrote it, "&Agrega" with its ampersand, not as
  // the user sees it.
  EXPECT_EQ(failures, (std::vector<std::string>{
                          "t.scn:14: expected \"&Agrega\" in \"Elementos\" to be disabled"}));
}

TEST_F(HeadlessTest, ScenarioAnswersBoxesAndFollowsTheFocus) {
  const std::string text = R"(
start DemoList
wait "Elementos"
press "Agrega"
wait "Agrega Elemento"
key Enter
expect caption "AVISO"
expect message "Capture el nombre"
answer OK
expect focus "Nombre:"
expect focus "Cantidad:"
select "Cantidad:"
expect focus "Cantidad:"
key Esc
expect no window "Agrega Elemento"
)";
  // The script finds the control by its prompt, "Nombre:", while the failure names the focused one
  // as "ELE:Nombre"; both mean the same control.
  EXPECT_EQ(RunScenario(text, "f.scn", *server),
            (std::vector<std::string>{
                "f.scn:11: expected the focus on \"Cantidad:\" in \"Agrega Elemento\", it is on "
                "\"ELE:Nombre\""}));
}

// Each scenario has its fault on its last line, or on its only one, so the number in the failure
// shows which line was blamed. Line breaks inside a message are written as "|", both in the
// failures and in the text a scenario expects.
TEST_F(HeadlessTest, ScenarioFailureLinesNameTheLineAndWhatWasSeen) {
  struct Case {
    std::string text;
    std::string failure;
  } cases[] = {
      {"start DemoList\nwait \"Elementos\"\nexpect cell 1 2 \"Martillo\"",
       "s:3: expected cell 1,2 of \"Elementos\" to be \"Martillo\", got \"Tornillo\""},
      {"start DemoList\nwait \"Elementos\"\npress \"&Imprime\"",
       "s:3: press \"&Imprime\": no control \"&Imprime\" in \"Elementos\""},
      {"start NoSuch", "s:1: no procedure is registered as \"NoSuch\""},
      {"wait \"Nunca\" 0", "s:1: no window \"Nunca\" opened within 0 s, open: none"},
      {"start DemoSecondList\nwait \"Segunda Lista\"\npress \"&Pregunta\"\nwait \"Nunca\" 0",
       "s:4: no window \"Nunca\" opened within 0 s, open: \"Segunda Lista\"; a message box is waiting: "
       "\"Pregunta\" \"¿Desea continuar?|Segunda línea\""},
      {"start DemoSecondList\nwait \"Segunda Lista\"\npress \"&Pregunta\"\nexpect no message",
       "s:4: expected no message box, one is waiting: \"Pregunta\" \"¿Desea continuar?|Segunda línea\""},
      {"start DemoList\nwait \"Elementos\"\nin \"Reloj\"", "s:3: no window \"Reloj\" is open, open: \"Elementos\""},
      {"start DemoList\nwait \"Elementos\"\nfly away", "s:3: unknown command \"fly\""},
      {"start DemoList\nwait \"Elementos\"\nexpect rows 9", "s:3: expected 9 rows in \"Elementos\", got 3"},
      {"start DemoList\nwait \"Elementos\"\ntype \"Nombre:\" \"x", "s:3: a quoted text is not closed"},
      {"start DemoSecondList\nwait \"Segunda Lista\"\npress \"&Pregunta\"\nexpect message \"¿Desea continuar?|Otra\"",
       "s:4: expected the message's message to be \"¿Desea continuar?|Otra\", got "
       "\"¿Desea continuar?|Segunda línea\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> failures = RunScenario(c.text, "s", *server);
    ASSERT_FALSE(failures.empty()) << c.text;
    // Just the first failure is compared; a case that yields further ones would still pass here.
    EXPECT_EQ(failures.front(), c.failure);
    // The cases share one server and do not close what they open. Without this, a window left by
    // one case would appear in the "open:" list of the next.
    EXPECT_TRUE(server->Shutdown());
  }
}

// Modifiers may be written in lower case, as "ctrl+h" shows. A name outside the table of keys,
// such as F13, or an unknown modifier gives no key at all instead of the part that could be read.
TEST(ScenarioKeys, NamesWithModifiers) {
  struct Case {
    const char* name;
    std::optional<int> key;
  } cases[] = {
      {"Enter", key::Enter},          {"Ctrl+Enter", key::CtrlEnter}, {"ctrl+h", key::CtrlH},
      {"Alt+F12", key::Alt(key::F(12))}, {"F5", key::F(5)},         {"Insert", key::Insert},
      {"Alt+R", key::Alt('R')},       {"Shift+Tab", key::Shift(key::Tab)},
      {"F13", std::nullopt},          {"Hyper+X", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKey(c.name), c.key) << c.name;
}

namespace scenario_files {

// A folder of scenario files for one test, removed after it.
struct Folder {
  // The random number keeps the folders of two tests, or of two runs at the same time, apart.
  fs::path root = fs::temp_directory_path() / ("kvsc" + std::to_string(std::random_device{}()));
  Folder() { fs::create_directories(root); }
  ~Folder() {
    // The overload with an error code does not throw when a file cannot be removed; an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path p = root / name;
    // The name may hold folders of its own, such as "parts/open.scn", which have to exist before
    // the file can be opened.
    fs::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned. Binary mode keeps "\r\n" and "\n" as given, which the tests on
    // file lines depend on.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

}  // namespace scenario_files

TEST_F(HeadlessTest, TheDemoScenarioFilesPassAndFailAsWritten) {
  const fs::path here = fs::path(KAVREL_TEST_SOURCE) / "ui";
  EXPECT_EQ(scenario::Run(scenario::ParseFile(here / "demo.scn"), *server), std::vector<std::string>{});
  // Windows of the first scenario go before the store is reset, so no list of that run is still
  // open over the rows. The store is process-wide, and the second file's "Tornillo" in row 1 needs
  // the standard rows back.
  EXPECT_TRUE(server->Shutdown());
  demo::ResetStore();
  EXPECT_EQ(scenario::Run(scenario::ParseFile(here / "demo-wrong.scn"), *server),
            (std::vector<std::string>{
                "demo-wrong.scn:9: expected cell 1,2 of \"Elementos\" to be \"Martillo\", got \"Tornillo\""}));
}

// A window whose title the program pads with blanks, as a frame's title is.
const ProcedureRegistration paddedTitle("ScenarioPaddedTitle", [] {
  WindowModel m;
  m.title = "Transportes Uno SA     ";
  m.controls = {declare::Button(1, "&Cierra", false, StdAction::Close)};
  Window w(std::move(m));
  w.Open();
  // Nothing to do per event: the loop only has to run until Accept() says the window has closed.
  while (w.Accept()) {
  }
});

// Trailing blanks are ignored on both sides, in the title the program gives and in the one the
// scenario writes. Apart from that the titles must match whole, so "Transportes Uno" is not
// enough, and the list must be complete, so naming "Elementos" as well fails. The failure prints
// the open title with its blanks kept.
TEST_F(HeadlessTest, OpenWindowsAreComparedWithoutTheirTrailingBlanks) {
  struct Case {
    std::string titles;
    std::vector<std::string> failures;
  } cases[] = {
      {"\"Transportes Uno SA\"", {}},
      {"\"Transportes Uno SA     \"", {}},
      {"\"Transportes Uno\"",
       {"t:3: expected the windows \"Transportes Uno\", open: \"Transportes Uno SA     \""}},
      {"\"Transportes Uno SA\" \"Elementos\"",
       {"t:3: expected the windows \"Transportes Uno SA\", \"Elementos\", open: \"Transportes Uno SA     \""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunScenario("start ScenarioPaddedTitle\nwait \"Transportes Uno SA\"\nexpect titles " + c.titles +
                              "\nclose\n",
                          "t", *server),
              c.failures)
        << c.titles;
    // Ends each run's procedure before the next starts it again, since "expect titles" compares
    // all the open windows.
    EXPECT_TRUE(server->Shutdown());
  }
}

// The faulty line is the third in each case, after two good ones that would open "Elementos". A
// scenario is read to its end before its first step runs, so the reading error is the single
// result and no window appears.
TEST_F(HeadlessTest, AScenarioThatCannotBeReadIsNotRunAtAll) {
  struct Case {
    std::string last;
    std::string error;
  } cases[] = {
      {"row two", "s:3: usage: row <n> [\"<list>\"]"},
      {"key Hyper+X", "s:3: usage: key <key> [\"<control>\"]"},
      {"answer Maybe", "s:3: usage: answer <button>"},
      {"date 2026-13-01", "s:3: usage: date YYYY-MM-DD | date cancel"},
      {"close now", "s:3: usage: close"},
      {"expect rows", "s:3: usage: expect rows <n> [\"<list>\"]"},
      {"expect file \"a\" holds \"b\"", "s:3: usage: expect file \"<path>\" [contains \"<text>\" | line <n> \"<text>\"]"},
      {"expect pdf \"a.pdf\" holds \"b\"", "s:3: usage: expect pdf \"<file>\" contains \"<text>\""},
      {"expect printed page one \"a\"", "s:3: usage: expect printed [page <n>] \"<text>\""},
      {"expect colour \"Azul\"", "s:3: unknown expectation \"colour\""},
      {"expect", "s:3: usage: expect <what> …"},
      {"\"press\" \"&Agrega\"", "s:3: unknown command \"press\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunScenario("start DemoList\nwait \"Elementos\"\n" + c.last, "s", *server),
              std::vector<std::string>{c.error});
    EXPECT_TRUE(server->Titles().empty()) << c.last << ": the scenario ran";
  }
}

// An include is looked up from the folder of the file that holds it: "start.scn" is named in
// parts/open.scn and so found in parts. Failures name files as seen from the main scenario's
// folder.
TEST_F(HeadlessTest, IncludedFilesAreReadFromTheirFolderAndNamedInFailures) {
  scenario_files::Folder f;
  const fs::path main = f.Write("main.scn", "include \"parts/open.scn\"\nexpect rows 9\n");
  f.Write("parts/open.scn", "# opens the list\ninclude \"start.scn\"\nexpect cell 1 2 \"Martillo\"\n");
  f.Write("parts/start.scn", "start DemoList\nwait \"Elementos\"\n");
  EXPECT_EQ(scenario::Run(scenario::ParseFile(main), *server),
            (std::vector<std::string>{
                "parts/open.scn:3: expected cell 1,2 of \"Elementos\" to be \"Martillo\", got \"Tornillo\"",
                "main.scn:2: expected 9 rows in \"Elementos\", got 3"}));
  EXPECT_TRUE(server->Shutdown());

  struct Case {
    std::string file, text, error;
  } cases[] = {
      {"loop.scn", "start DemoList\ninclude \"parts/back.scn\"", "parts/back.scn:1: \"../loop.scn\" includes itself"},
      {"missing.scn", "include \"none.scn\"", "missing.scn:1: cannot read the included file \"none.scn\""},
      {"bad.scn", "\ninclude \"parts/bad.scn\"", "parts/bad.scn:2: unknown command \"fly\""},
  };
  f.Write("parts/back.scn", "include \"../loop.scn\"\n");
  f.Write("parts/bad.scn", "start DemoList\nfly away\n");
  for (const Case& c : cases) {
    const scenario::Script s = scenario::ParseFile(f.Write(c.file, c.text));
    EXPECT_EQ(s.error, c.error);
    // loop.scn and parts/bad.scn both have a good "start DemoList" before the error; those steps
    // are dropped too, so a half-read script cannot run.
    EXPECT_TRUE(s.steps.empty());
  }
}

TEST_F(HeadlessTest, FileExpectationsReadWhatWasWritten) {
  scenario_files::Folder f;
  const std::string p = f.Write("salida.txt", "uno\r\ndos  \ntres|cuatro\n").string();
  const std::string missing = (f.root / "otro.txt").string();
  const std::string text = "expect file \"" + p + "\"\n" +
                           "expect file \"" + p + "\" contains \"tres|cuatro\"\n" +
                           "expect file \"" + p + "\" line 1 \"uno\"\n" +
                           "expect file \"" + p + "\" line 2 \"dos\"\n" +
                           "expect file \"" + p + "\" line 3 \"tres\"\n" +
                           "expect file \"" + p + "\" line 5 \"cinco\"\n" +
                           "expect file \"" + missing + "\"\n";
  EXPECT_EQ(RunScenario(text, "f", *server),
            (std::vector<std::string>{
                "f:5: expected line 3 of \"" + p + "\" to be \"tres\", got \"tres|cuatro\"",
                "f:6: expected line 5 of \"" + p + "\" to be \"cinco\", the file has 3 lines",
                "f:7: expected the file \"" + missing + "\", there is none"}));
  const auto failures = RunScenario("expect file \"" + p + "\" contains \"seis\"", "f", *server);
  ASSERT_EQ(failures.size(), 1u);
  // rfind with position 0 tests whether the failure begins with this text. How the rest of the
  // file's content is quoted is left open.
  EXPECT_EQ(failures[0].rfind("f:1: expected the file \"" + p + "\" to contain \"seis\", it holds \"uno", 0), 0u)
      << failures[0];
}

// A PDF of two pages, each with two lines of text, as a small writer makes
// it: the cross-reference table left for the reader to rebuild.
std::string TwoPagePdf() {
  std::string pdf = "%PDF-1.4\n";
  pdf += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
  // Objects refer to each other by fixed numbers: 1 is the catalog, 2 the page list, 3 and 4 the
  // pages, 5 and 6 their contents, 7 the font. Adding a page means a new entry in Kids, a higher
  // Count and a number not yet used.
  pdf += "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj\n";
  const auto page = [](int self, int content) {
    return std::to_string(self) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
           std::to_string(content) + " 0 R /Resources << /Font << /F1 7 0 R >> >> >> endobj\n";
  };
  const auto content = [](int self, const std::string& first, const std::string& second) {
    // The first text stands at height 720 and "0 -20 Td" moves down to 700, which makes two lines.
    // Both texts go between parentheses without escaping, so they must not hold a lone parenthesis
    // or a backslash.
    const std::string stream = "BT /F1 12 Tf 72 720 Td (" + first + ") Tj 0 -20 Td (" + second + ") Tj ET";
    // Length counts the stream's bytes alone; the line break before "endstream" is not part of
    // them.
    return std::to_string(self) + " 0 obj << /Length " + std::to_string(stream.size()) + " >> stream\n" + stream +
           "\nendstream endobj\n";
  };
  pdf += page(3, 5) + page(4, 6);
  // The blanks around "Carta Porte" are there to be dropped: the test expects the line without
  // them.
  pdf += content(5, "   Carta Porte  ", "Folio 000001");
  pdf += content(6, "Varilla", "Total 250.00");
  pdf += "7 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
  pdf += "trailer << /Root 1 0 R >>\n%%EOF\n";
  return pdf;
}

TEST_F(HeadlessTest, PdfExpectationsReadTheTextOfThePagesLineByLine) {
  scenario_files::Folder f;
  const std::string pdf = f.Write("CP-000001.PDF", TwoPagePdf()).string();
  const std::string notPdf = f.Write("nota.PDF", "no es un PDF\n").string();
  const std::string missing = (f.root / "otro.PDF").string();
  // Builds one scenario line with its line break, so several can be joined and each counts as a
  // line of its own. Neither argument is escaped, so a quote in one would end the text early.
  const auto expect = [](const std::string& file, const std::string& wanted) {
    return "expect pdf \"" + file + "\" contains \"" + wanted + "\"\n";
  };
  // Lines without their blanks, page after page, joined by "|".
  EXPECT_TRUE(RunScenario(expect(pdf, "Carta Porte|Folio 000001|Varilla") + expect(pdf, "Total 250.00"), "p", *server)
                  .empty());
  // Three ways to fail: the text is not there, the file is not there, or the file is no PDF. The
  // first prints all the text that was read, the lines of both pages joined.
  struct Case {
    std::string file, wanted, failure;
  } cases[] = {
      {pdf, "Total 251.00", "p:1: expected the PDF file \"" + pdf + "\" to contain \"Total 251.00\", its text is "
                            "\"Carta Porte|Folio 000001|Varilla|Total 250.00\""},
      {missing, "Varilla", "p:1: expected the PDF file \"" + missing + "\", there is none"},
      {notPdf, "Varilla", "p:1: the text of the PDF file \"" + notPdf + "\" could not be read: "},
  };
  for (const Case& c : cases) {
    const auto failures = RunScenario(expect(c.file, c.wanted), "p", *server);
    ASSERT_EQ(failures.size(), 1u) << c.file;
    // Compared by its beginning, because for the unreadable file the reader's own reason follows
    // the colon and is not fixed by this test.
    EXPECT_EQ(failures[0].rfind(c.failure, 0), 0u) << failures[0];
  }
}

// Two pages as a report prints them: items in printing order, not in the
// order a reader takes them in.
report::Pages TwoPages() {
  // All items get the same size, so position alone decides how they are put into lines.
  auto text = [](report::Units x, report::Units y, const std::string& t) {
    report::TextItem i;
    i.box = {x, y, 800, 140};
    i.text = t;
    return i;
  };
  report::Pages pages(2);
  // "Robo" is added before the "2" that stands to its left, and this line before the "1 Venta"
  // above it; the expected "1 Venta Activo|2 Robo" comes out only if items are sorted by position.
  pages[0].Add(text(1000, 700, "Robo  "));
  pages[0].Add(text(0, 700, "    2"));
  pages[0].Add(text(0, 0, "Reporte de prueba"));
  // 560 against 500 is a shift of 60, less than the 140 given to each item, so it joins "1 Venta".
  // The row at 700 is 200 away from 500 and stays a line of its own.
  pages[0].Add(text(3000, 560, "Activo"));  // a little lower, on the same line
  pages[0].Add(text(1000, 500, "Venta"));
  pages[0].Add(text(0, 500, "    1"));
  // Blanks alone: this item must not add an empty line to the text of the page.
  pages[0].Add(text(0, 900, "   "));
  pages[1].Add(text(6500, 10000, "Pag.: 2"));
  return pages;
}

TEST_F(HeadlessTest, PrintedExpectationsReadTheLastReportInReadingOrder) {
  RegisterProcedure("PrintTwoPages", [] { report::NoteSentReport(TwoPages()); });
  const std::string text =
      "start PrintTwoPages\n"
      "expect pages 2\n"
      "expect printed \"1 Venta Activo|2 Robo\"\n"
      "expect printed page 2 \"Pag.: 2\"\n"
      "expect printed page 1 \"Pag.: 2\"\n"
      "expect printed page 3 \"Robo\"\n"
      "expect pages 1\n"
      "expect printed \"Siniestro\"\n";
  EXPECT_EQ(RunScenario(text, "p", *server),
            (std::vector<std::string>{
                "p:5: expected page 1 of the last report to show \"Pag.: 2\", it reads "
                "\"Reporte de prueba|1 Venta Activo|2 Robo\"",
                "p:6: expected page 3 of the last report, it has 2 pages",
                "p:7: expected 1 pages in the last report, got 2",
                "p:8: expected the last report to show \"Siniestro\", its first page reads "
                "\"Reporte de prueba|1 Venta Activo|2 Robo\""}));
}

TEST_F(HeadlessTest, APrintedExpectationReadsOnlyAReportSentAfterTheLastAction) {
  // One page with nothing on it is enough, since the scenario looks at the number of pages alone.
  RegisterProcedure("PrintOnePage", [] { report::NoteSentReport(report::Pages(1)); });
  RegisterProcedure("PrintNothing", [] {});
  // The report of line 1 answers line 2; after line 3 sent none, line 4
  // has no report to read, whatever was printed before.
  EXPECT_EQ(RunScenario("start PrintOnePage\nexpect pages 1\nstart PrintNothing\nexpect pages 1\n", "p", *server),
            (std::vector<std::string>{
                "p:4: expected a report sent after p:3, none was sent to the previewer or the printer within 5 s"}));
}

TEST_F(HeadlessTest, AQuestionAskedInAWindowIsABoxWaiting) {
  RegisterProcedure("AskPreview", [] {
    report::AskButtons("¿ Desea ver presentación preliminar ?\nSegunda línea", "Preliminar", {"&Yes", "&No"});
  });
  EXPECT_EQ(RunScenario("start AskPreview\nwait \"Preliminar\"\nexpect no message\npress \"&No\"\nexpect no message\n",
                        "q", *server),
            (std::vector<std::string>{"q:3: expected no message box, a question is waiting: \"Preliminar\" "
                                      "\"¿ Desea ver presentación preliminar ?|Segunda línea\""}));
}

// A drop list whose choice the procedure refuses with a box, taking the
// choice on either event as a file drop list does; above it a panel whose
// caption has the prompt's words.
const ProcedureRegistration refusedChoice("ScenarioRefusedChoice", [] {
  namespace d = declare;
  WindowModel m;
  m.title = "Elección";
  // The drop list has no caption of its own and is named by the prompt before it. "TIPO" and
  // "Tipo:" differ only in case and colon, so a loose comparison of names would pick in the panel
  // instead of the list.
  m.controls = {d::Group(1, "TIPO", {d::String(2, "Elija uno")}), d::Prompt(3, "Tipo:"),
                d::DropList(4, "", {"Uno", "Otro"}), d::Button(5, "&Cierra", false, StdAction::Close)};
  Window w(std::move(m));
  w.Open();
  while (w.Accept()) {
    // A pick may arrive as either event, or as both one after the other.
    const bool chosen = w.Event() == EventKind::Accepted || w.Event() == EventKind::NewSelection;
    if (chosen && w.Field() == 4 && w.Selected(4) == 2) {
      MESSAGE("Tipo no admitido", "AVISO", MessageIcon::Exclamation);
      // Entries count from 1, so 2 is "Otro" and 0 is no choice. Clearing it makes the condition
      // above false for a second event of the same pick; without this the box could show again.
      w.Set(4, Prop::Selected, std::int64_t{0});
    }
  }
});

TEST_F(HeadlessTest, APickWhoseChoiceRaisesABoxIsDoneAndTheBoxShowsOnce) {
  const std::string text = R"(
start ScenarioRefusedChoice
wait "Elección"
pick "Tipo:" "Otro"
expect message "Tipo no admitido"
answer OK
expect no message
expect text "Tipo:" ""
pick "Tipo:" "Uno"
expect no message
expect text "Tipo:" "Uno"
expect text "TIPO" "TIPO"
close
)";
  EXPECT_EQ(RunScenario(text, "c", *server), std::vector<std::string>{});
  std::size_t boxes = 0;
  // Messages() holds the boxes shown during the run, answered ones included, so a second box that
  // came and went would be counted; each match adds 1.
  for (const ShownMessage& box : server->Messages()) boxes += box.text == "Tipo no admitido";
  EXPECT_EQ(boxes, 1u) << "one choice, one box";
}

TEST_F(HeadlessTest, ANewFolderIsMadeInAFolderDialogOnly) {
  scenario_files::Folder f;
  // Static, so that the registered procedure can use it without a capture and it outlives the
  // test's body. It keeps its value if the test is repeated in one process, hence the clear()
  // below.
  static std::string chosen;
  chosen.clear();
  RegisterProcedure("ChooseFolder", [] {
    std::string folder;
    // Stored only when the dialog was accepted; a cancelled one leaves chosen empty and the
    // comparison below fails.
    if (FILEDIALOG("Carpeta", folder, "", file::Directory)) chosen = folder;
  });
  RegisterProcedure("ChooseFile", [] {
    std::string name;
    FILEDIALOG("Archivo", name, "Texto|*.txt");
  });
  // Neither "Control" nor "Datos" exists yet, so both levels have to be made.
  const std::string made = (f.root / "Control" / "Datos").string();
  EXPECT_EQ(RunScenario("start ChooseFolder\nfile new \"" + made + "\"", "n", *server), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_directory(made));
  // The scenario can be over before the procedure has taken the dialog's answer. chosen is a plain
  // string written on that thread, so it may be read only after the thread has ended.
  EXPECT_TRUE(activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(chosen, made);
  const std::string other = (f.root / "Otro").string();
  // This dialog is opened without file::Directory, so "file new" is refused, and refused before
  // anything is made on disk.
  EXPECT_EQ(RunScenario("start ChooseFile\nfile new \"" + other + "\"", "n", *server),
            (std::vector<std::string>{"n:2: file new \"" + other + "\": the dialog waiting does not choose a folder"}));
  EXPECT_FALSE(fs::exists(other));
}

}  // namespace
}  // namespace kvl::ui

namespace kvl::ui::scenario_test {
namespace {

// A desk that has pictures: each is a file naming the window it shows.
class PicturingServer : public HeadlessServer {
 public:
  bool SavePicture(const std::string& title, const std::string& path) const override {
    // The title as the file's content lets a test tell which window a picture was taken of.
    std::ofstream(path) << title;
    return true;
  }
};

// A plain test without the fixture, because it needs a server of its own kind: it installs the
// server, shuts it down and removes it itself. The store is reset first since "got 3" counts on
// the three standard rows.
TEST(ScenarioPicturesTest, EachFailureNamesThePictureOfTheWindowSavedBesideTheRun) {
  scenario_files::Folder f;
  demo::ResetStore();
  auto desk = std::make_shared<PicturingServer>();
  SetWindowServer(desk);
  const std::string text =
      "start DemoList\n"
      "wait \"Elementos\"\n"
      "expect rows 9\n"
      "expect rows 8\n"
      "expect rows 7\n"
      "press \"Nada\"\n";
  // Folder, beginning of the file names, and the most pictures one run may save: here 2 for four
  // failures.
  scenario::Pictures pictures{f.root, "run-", 2};
  const std::vector<std::string> failures = scenario::Run(scenario::Parse(text, "sub/p.scn", f.root), *desk, pictures);
  ASSERT_EQ(failures.size(), 4u);
  // Named by the run, the scenario and the line; no more than the most.
  const fs::path first = f.root / "run-sub-p.scn-3.png", second = f.root / "run-sub-p.scn-4.png";
  EXPECT_EQ(failures[0], "sub/p.scn:3: expected 9 rows in \"Elementos\", got 3 (picture: " + first.string() + ")");
  EXPECT_EQ(failures[1], "sub/p.scn:4: expected 8 rows in \"Elementos\", got 3 (picture: " + second.string() + ")");
  // Past the limit a failure is still reported in full, just without a picture.
  EXPECT_EQ(failures[2], "sub/p.scn:5: expected 7 rows in \"Elementos\", got 3");
  EXPECT_EQ(failures[3], "sub/p.scn:6: press \"Nada\": no control \"Nada\" in \"Elementos\"");
  std::ifstream shown(first);
  std::string title;
  std::getline(shown, title);
  EXPECT_EQ(title, "Elementos");
  EXPECT_FALSE(fs::exists(f.root / "run-sub-p.scn-5.png"));
  // The procedures end while their server is still installed; only then is it taken away.
  EXPECT_TRUE(desk->Shutdown());
  SetWindowServer(nullptr);
}

}  // namespace
}  // namespace kvl::ui
