// The report procedure around a list report (preview question, progress,
// cancel, partial preview, copies, notes, texts from the previewer texts
// file) and the image headers that size a logo.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/core/queue.h"
#include "runtime/report/html.h"
#include "runtime/report/image_info.h"

namespace kvl::report::procedure_test {
// Rows of the print queue. Outside the unnamed namespace: GCC 12 gives a
// false "used uninitialized" warning in Queue when the row type has
// internal linkage.
namespace procedure_rows {
// The list prints both fields: Columns() pairs each with its picture, and Motivos() fills them.
struct Motivo {
  int id = 0;
  std::string descripcion;
};
}  // namespace procedure_rows
namespace {
using procedure_rows::Motivo;

using test::ReportFolder;
using test::RecordingPrinter;
using test::ScriptedUi;

// Tests that look for a row's number in the printed texts format it with the same picture, "n_3".
// Changing a picture here means changing those searches too.
std::vector<test::SampleColumn> Columns() {
  return {test::Sample<Motivo>("n_3", [](const Motivo& m) { return m.id; }),
          test::Sample<Motivo>("s30", [](const Motivo& m) { return m.descripcion; })};
}

// Ids run from 1 to n in print order, so an id found on a page tells how far the run got. With n =
// 0 the loop adds nothing and the queue stays empty, which the "Nothing to Preview" tests rely on.
Queue<Motivo> Motivos(int n) {
  Queue<Motivo> q;
  for (int i = 1; i <= n; ++i) {
    // The arrow writes to the queue's current record; Add() then stores that record as a new row,
    // so both fields must be set before it.
    q->id = i;
    q->descripcion = "Motivo " + std::to_string(i);
    q.Add();
  }
  return q;
}

TEST(ImageHeaders, GiveTheirSize) {
  ReportFolder dir;
  dir.Write("a.png", test::MakePng(96, 48, 96));
  const auto info = ReadImageInfo(dir / "a.png");
  ASSERT_TRUE(info);
  // The size in pixels is read as stored, while Natural() converts it to report units: 96 by 48
  // pixels become 1000 by 500, still two to one.
  EXPECT_EQ(info->pixelsWide, 96);
  EXPECT_EQ(info->Natural(), (Size{1000, 500}));
  // A GIF and a BMP header are read too.
  dir.Write("b.gif", std::string("GIF89a\x20\x00\x10\x00", 10) + std::string(20, '\0'));
  // In a GIF the width and the height follow the six signature characters as two-byte numbers, low
  // byte first: 10 00 is 16. The string's length is passed explicitly because the literal holds
  // zero bytes, which would otherwise end it early.
  EXPECT_EQ(ReadImageInfo(dir / "b.gif")->pixelsHigh, 16);
  // 54 bytes are the 14 of a BMP file header and the 40 of its info header, with no pixel data
  // after them.
  std::string bmp(54, '\0');
  // The width is at offset 18 and the height at offset 22, four bytes each, low byte first. The
  // low byte of -20 is EC, and the three FF bytes set next extend its sign to 32 bits.
  bmp[0] = 'B'; bmp[1] = 'M'; bmp[14] = 40; bmp[18] = 30; bmp[22] = static_cast<char>(-20);
  bmp[23] = bmp[24] = bmp[25] = static_cast<char>(0xFF);  // negative height: top-down rows
  dir.Write("c.bmp", bmp);
  // The sign only tells the row order, so the height comes back as 20, not -20.
  EXPECT_EQ(ReadImageInfo(dir / "c.bmp")->pixelsHigh, 20);
  // A name of nothing but blanks gives an empty result, not an exception.
  EXPECT_FALSE(ReadImageInfo("   "));
}

// --- The report procedure ---------------------------------------------------

struct CatalogRun {
  // The queue, the user interface and the printer live here so that a test can script them before
  // Go() and read afterwards what the run did to them.
  Queue<Motivo> queue;
  ScriptedUi ui;
  RecordingPrinter printer;
  ReportRunSettings settings;
  // The hints sent to the printer driver, in the order sent.
  std::vector<std::string> hints;

  // printerCopies says whether the printer can make several copies from one job; when false, the
  // run has to send one job per copy.
  explicit CatalogRun(int rows, bool printerCopies = true) : queue(Motivos(rows)), printer(printerCopies) {
    settings.procedure = "ReporteKVL00500";
    // A folder that does not exist, so the dialogs show their default texts; the test of the texts
    // file puts its own path here.
    settings.textsFile = "no-such-folder/Prevesp.ini";
    // The callback keeps a pointer to this object, so a CatalogRun must stay where it was built: a
    // copy's callback would still write to the first object's hints. The view is stored as a
    // string of its own.
    settings.driverHint = [this](std::string_view h) { hints.emplace_back(h); };
  }
  // Answers, events and settings must be in place before this call, which carries the whole run
  // through to its end.
  ReportRunResult Go() {
    return test::RunSampleList(queue, Columns(), ui, printer, settings);
  }
};

TEST(ReportProcedure, PreviewThenPrintWithCopies) {
  CatalogRun run(60);
  // Answers are button numbers counted from 1 and are used up in the order the questions come: 1
  // is Yes, 2 is No, 3 is Cancel.
  run.ui.answers = {1};  // preview
  run.ui.printFromPreview = true;
  run.ui.previewCopies = 2;
  const auto r = run.Go();
  // The response is 1 when something was printed and 2 when nothing was, be it through a cancel,
  // an empty report, a refusal or a preview alone.
  EXPECT_EQ(r.response, 1);
  EXPECT_EQ(run.ui.previews, 1);
  ASSERT_EQ(run.ui.previewed.size(), 2u);
  ASSERT_EQ(run.printer.jobs.size(), 1u);
  // The count chosen in the previewer goes into the job itself, as this printer makes its own
  // copies.
  EXPECT_EQ(run.printer.jobs[0].copies, 2);
  EXPECT_EQ(run.printer.jobs[0].pages, 2u);
  EXPECT_EQ(run.printer.jobs[0].name, "ReporteKVL00500");
  EXPECT_EQ(run.printer.copies, 3);  // the printer's own setting is put back
  // The hint is switched on once and off once around the run, so the driver is not left in the
  // changed state.
  EXPECT_EQ(run.hints, (std::vector<std::string>{"QUICKSCAN=on", "QUICKSCAN=off"}));
  // The defaults of every dialog text, and the report's own question.
  ASSERT_EQ(run.ui.asked.size(), 1u);
  EXPECT_EQ(run.ui.asked[0].text, "¿ Desea ver presentación preliminar ?");
  EXPECT_EQ(run.ui.asked[0].caption, "Preliminar");
  EXPECT_EQ(run.ui.asked[0].buttons, (std::vector<std::string>{"&Yes", "&No", "&Cancel"}));
  EXPECT_EQ(run.ui.progressCaptions, std::vector<std::string>{"Generating Report"});
  // 60 rows at 25 a tick: 41 %, 83 %, 100 %.
  EXPECT_EQ(run.ui.percents, (std::vector<int>{41, 83, 100}));
  // The text starts at 0 before the first tick, although percents holds no 0. The number is padded
  // to three places and put before "% Completed".
  EXPECT_EQ(run.ui.percentTexts.front(), "  0% Completed");
  EXPECT_EQ(run.ui.percentTexts.back(), "100% Completed");
}

TEST(ReportProcedure, CancelAtTheQuestionShowsNothing) {
  CatalogRun run(5);
  run.ui.answers = {3};
  const auto r = run.Go();
  EXPECT_EQ(r.response, 2);
  // The question comes before the progress window opens and before the driver gets a hint, so a
  // cancel here has nothing to undo.
  EXPECT_EQ(run.ui.progressOpened, 0);
  EXPECT_TRUE(run.printer.jobs.empty());
  EXPECT_TRUE(run.hints.empty());
}

TEST(ReportProcedure, CancelAfterOnePageKeepsThatPageForPreview) {
  CatalogRun run(200);
  run.settings.onOpen = [](ReportEngine&) {};
  // One tick (25 rows on page 1), then Cancel: sure, preview what was made.
  run.ui.events = {ProgressEvent::Timer, ProgressEvent::Cancel};
  // In order: preview the report, yes to the cancel, yes to previewing what was made.
  run.ui.answers = {1, 1, 1};
  const auto r = run.Go();
  EXPECT_TRUE(r.partial);
  ASSERT_EQ(run.ui.asked.size(), 3u);
  EXPECT_EQ(run.ui.asked[1].text, "Are you sure you want to CANCEL this Report?");
  EXPECT_EQ(run.ui.asked[1].caption, "Question");
  // The default text holds "||" between its two sentences; each bar becomes a line break when the
  // dialog is shown.
  EXPECT_EQ(run.ui.asked[2].text, "Report Cancellation Requested!\n\nPreview Report generated so far?");
  EXPECT_EQ(run.ui.asked[2].buttons, (std::vector<std::string>{"&Yes", "&No", "&Ignore"}));
  ASSERT_EQ(run.ui.previewed.size(), 1u);
  const auto texts = run.ui.previewed[0].Texts();
  // The 25 rows of the one tick do not fill the page, yet it is finished and shown. Row 26 would
  // have come with the next tick.
  EXPECT_NE(std::find(texts.begin(), texts.end(), Format(25, "n_3")), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), Format(26, "n_3")), texts.end());
  EXPECT_EQ(r.response, 2);  // previewed, not printed
  // The way out through a cancel has to switch the hint off as well.
  EXPECT_EQ(run.hints.back(), "QUICKSCAN=off");
}

TEST(ReportProcedure, CancelAnswers) {
  struct Case {
    const char* what;
    // When the scripted events run out the run keeps ticking to its end, which is how the cases
    // that go on finish their 100 rows.
    std::vector<ProgressEvent> events;
    // The first answer is for the preview question, the second for "are you sure", the third for
    // the partial preview. A case lists just as many as it will be asked.
    std::vector<int> answers;
    int previews;
    bool cancelled;
  };
  const std::vector<Case> cases{
      {"not sure: goes on", {ProgressEvent::Timer, ProgressEvent::Cancel}, {1, 2}, 1, false},
      {"no partial preview", {ProgressEvent::Timer, ProgressEvent::Cancel}, {1, 1, 2}, 0, true},
      {"ignore: goes on", {ProgressEvent::Timer, ProgressEvent::Cancel}, {1, 1, 3}, 1, false},
      // No page yet: no offer of a partial preview.
      {"before any page", {ProgressEvent::Cancel}, {1, 1}, 0, true},
  };
  for (const Case& c : cases) {
    CatalogRun run(100);
    run.ui.events.assign(c.events.begin(), c.events.end());
    run.ui.answers.assign(c.answers.begin(), c.answers.end());
    const auto r = run.Go();
    EXPECT_EQ(run.ui.previews, c.previews) << c.what;
    EXPECT_EQ(r.cancelled, c.cancelled) << c.what;
    // A cancel before the first page leaves nothing to show, but the user asked for that, so no
    // "Nothing to Preview" note follows.
    EXPECT_TRUE(run.ui.notes.empty()) << c.what;
    // Whichever way the run ends, the progress window is closed exactly once.
    EXPECT_EQ(run.ui.progressClosed, 1) << c.what;
  }
}

TEST(ReportProcedure, DirectPrintHandlesCopies) {
  for (bool driverCopies : {true, false}) {
    CatalogRun run(30, driverCopies);
    // No to the preview means print at once, without opening the previewer.
    run.ui.answers = {2};
    run.settings.copies = 3;
    const auto r = run.Go();
    EXPECT_EQ(r.response, 1);
    EXPECT_EQ(run.ui.previews, 0);
    EXPECT_EQ(run.ui.progressCaptions, std::vector<std::string>{"Printing Report"});
    // Three copies are one job of 3 where the driver can make them, else three jobs of 1 each.
    if (driverCopies) {
      ASSERT_EQ(run.printer.jobs.size(), 1u);
      EXPECT_EQ(run.printer.jobs[0].copies, 3);
    } else {
      ASSERT_EQ(run.printer.jobs.size(), 3u);
      EXPECT_EQ(run.printer.jobs[2].copies, 1);
    }
  }
}

// A printer that takes no job is named to the user once, with its reason,
// in a warning; the run counts nothing printed, printed directly or from the
// previewer, one job with the copies or one job per copy.
TEST(ReportProcedure, APrinterThatTakesNoJobIsSaidOnceAndNothingCountsPrinted) {
  struct Case {
    const char* what;
    int answer;  // 1: preview, then print from it; 2: print directly
    bool driverCopies;
    // An empty name stands for the default printer, and an empty reason is replaced by a general
    // one, so the sentence shown is always complete.
    const char* name;
    const char* reason;
    const char* said;
  } cases[] = {
      {"directly", 2, true, "Oficina", "la impresora no está instalada en este equipo",
       "No se pudo imprimir en Oficina: la impresora no está instalada en este equipo."},
      {"from the previewer, one job per copy", 1, false, "Oficina", "la impresora no aceptó el trabajo",
       "No se pudo imprimir en Oficina: la impresora no aceptó el trabajo."},
      {"the system's printer, no reason known", 2, true, "", "",
       "No se pudo imprimir en la impresora predeterminada: la impresora no aceptó el trabajo."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CatalogRun run(30, c.driverCopies);
    run.printer.refuses = true;
    run.printer.name = c.name;
    run.printer.reason = c.reason;
    // With one job per copy a refusal could be met three times; the single warning expected below
    // shows that it is not repeated for each copy.
    run.settings.copies = 3;
    run.ui.answers = {c.answer};
    // Matters only where the answer is 1; the direct runs never reach the previewer.
    run.ui.printFromPreview = true;
    const auto r = run.Go();
    EXPECT_EQ(r.response, 2);
    EXPECT_TRUE(r.printFailed);
    ASSERT_EQ(run.ui.warnings.size(), 1u);
    EXPECT_EQ(run.ui.warnings[0].text, c.said);
    EXPECT_EQ(run.ui.warnings[0].caption, "Impresión");
    EXPECT_TRUE(run.ui.notes.empty());
  }
  // A printer that takes the job says nothing.
  CatalogRun fine(30);
  fine.ui.answers = {2};
  EXPECT_FALSE(fine.Go().printFailed);
  EXPECT_TRUE(fine.ui.warnings.empty());
}

TEST(ReportProcedure, CollatingPrinterMakesItsOwnCopies) {
  // CatalogRun holds a plain RecordingPrinter by value, so this test builds its own printer,
  // dialogs and settings.
  struct Collating : RecordingPrinter {
    bool Collate() const override { return true; }
  };
  Collating printer;
  printer.copies = 4;
  ScriptedUi ui;
  ui.answers = {2};
  auto q = Motivos(3);
  ReportRunSettings settings;
  settings.copies = 2;
  settings.textsFile = "no-such-folder/Prevesp.ini";
  test::RunSampleList(q, Columns(), ui, printer, settings);
  ASSERT_EQ(printer.jobs.size(), 1u);
  // When the printer collates, its own count of 4 wins over the 2 in the settings, and it still
  // goes out as one job.
  EXPECT_EQ(printer.jobs[0].copies, 4);
  EXPECT_EQ(printer.copies, 4);
}

TEST(ReportProcedure, NothingToPreviewOrPrint) {
  // Both ways past the question end in a note instead of an empty preview or an empty job.
  for (int answer : {1, 2}) {
    CatalogRun run(0);
    run.ui.answers = {answer};
    const auto r = run.Go();
    EXPECT_EQ(r.response, 2);
    ASSERT_EQ(run.ui.notes.size(), 1u);
    EXPECT_EQ(run.ui.notes[0].text, answer == 1 ? "Nothing to Preview." : "Nothing to Print.");
    EXPECT_EQ(run.ui.notes[0].caption, "NOTE...");
    EXPECT_EQ(run.ui.notes[0].buttons[0], "&Ok");
  }
}

TEST(ReportProcedure, TextsFromThePreviewerTextsFile) {
  ReportFolder dir;
  dir.Write("Prevesp.ini",
            "[Display Strings 2.0]\r\n"
            "AskPrvwDialogText=¿ Vista previa ?\r\n"
            "AskPrvwDialogTitle=Vista\r\n"
            "ButtonYesNoCancel=&Sí|&No|&Cancelar\r\n"
            "ProgWinTitlePrvw=Generando Reporte\r\n"
            "ProgWinPctText=% Terminado\r\n"
            "NothingToPrvwText=Nada que mostrar.\r\n"
            "PrvwTitle=Vista Previa\r\n"
            "PrvwPageOf=Hoja {page} / {pages}\r\n");
  // With no rows, one short run passes through the question, the progress window and the closing
  // note, so texts of all three are checked together.
  CatalogRun run(0);
  run.settings.textsFile = dir / "Prevesp.ini";
  run.ui.answers = {1};
  run.Go();
  ASSERT_FALSE(run.ui.asked.empty());
  EXPECT_EQ(run.ui.asked[0].text, "¿ Vista previa ?");
  EXPECT_EQ(run.ui.asked[0].caption, "Vista");
  EXPECT_EQ(run.ui.asked[0].buttons, (std::vector<std::string>{"&Sí", "&No", "&Cancelar"}));
  EXPECT_EQ(run.ui.progressCaptions, std::vector<std::string>{"Generando Reporte"});
  // The file's text begins with the percent sign, and the number is put in front of it just as
  // with the default.
  EXPECT_EQ(run.ui.percentTexts.front(), "  0% Terminado");
  ASSERT_EQ(run.ui.notes.size(), 1u);
  EXPECT_EQ(run.ui.notes[0].text, "Nada que mostrar.");
  EXPECT_EQ(run.ui.notes[0].caption, "NOTE...");  // a key the file lacks keeps its default
  // The question's text and title are passed in because they belong to the report; they serve when
  // the file has no entry for them.
  const ReportTexts given = ReportTexts::Load(dir / "Prevesp.ini", kAskPreviewText, kAskPreviewTitle);
  EXPECT_EQ(given.prvwTitle, "Vista Previa");
  EXPECT_EQ(given.prvwPageOf, "Hoja {page} / {pages}");
  EXPECT_EQ(given.prvwNext, "&Siguiente");

  // Every key with its default when there is no file.
  const ReportTexts d = ReportTexts::Load(dir / "none.ini", kAskPreviewText, kAskPreviewTitle);
  // Load() returns the texts raw: bars between buttons and bars for line breaks are still there,
  // and are split or replaced only when a dialog is shown.
  const std::vector<std::pair<std::string, std::string>> defaults{
      {d.progWinTitlePrvw, "Generating Report"},
      {d.progWinTitlePrnt, "Printing Report"},
      {d.progWinPctText, "% Completed"},
      {d.progWinUsrText, ""},
      {d.askPrvwDialogTitle, "Preliminar"},
      {d.askPrvwDialogText, "¿ Desea ver presentación preliminar ?"},
      {d.cancelAreYouSureTitle, "Question"},
      {d.cancelAreYouSureText, "Are you sure you want to CANCEL this Report?"},
      {d.cancelPrvwPartialTitle, "Question"},
      {d.cancelPrvwPartialText, "Report Cancellation Requested!||Preview Report generated so far?"},
      {d.nothingToPrvwTitle, "NOTE..."},
      {d.nothingToPrvwText, "Nothing to Preview."},
      {d.nothingToPrntTitle, "NOTE..."},
      {d.nothingToPrntText, "Nothing to Print."},
      {d.buttonYesNoCancel, "&Yes|&No|&Cancel"},
      {d.buttonYesNo, "&Yes|&No"},
      {d.buttonYesNoIgnore, "&Yes|&No|&Ignore"},
      {d.buttonOk, "&Ok"},
      // The previewer's own window speaks Spanish without the file.
      {d.prvwTitle, "Presentación preliminar"},
      {d.prvwPrint, "&Imprimir"},
      {d.prvwFirst, "&Primera"},
      {d.prvwPrior, "&Anterior"},
      {d.prvwNext, "&Siguiente"},
      {d.prvwLast, "&Última"},
      {d.prvwZoomIn, "A&mpliar"},
      {d.prvwZoomOut, "&Reducir"},
      {d.prvwCopies, "Copias:"},
      {d.prvwClose, "&Cerrar"},
      {d.prvwPageOf, "Página {page} de {pages}"},
  };
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

TEST(ReportProcedure, FileTargetWrittenAfterThePreview) {
  ReportFolder dir;
  HTMLReportGenerator html({"Motivos"});
  CatalogRun run(3);
  // The settings hold a pointer, so the generator must outlive the run. The later runs of this
  // test use the same one again.
  run.settings.fileTargets = {&html};
  run.ui.answers = {1};
  // The target counts through the labels: 0 is the printer, 1 the first file target.
  run.ui.target = 1;
  run.ui.fileName = dir / "motivos";
  const auto r = run.Go();
  EXPECT_EQ(run.ui.targetLabels, (std::vector<std::string>{"Impresora", "HTML"}));
  EXPECT_EQ(run.ui.previews, 1);
  // The chosen name had no extension; the output adds its own, and the result gives the full path
  // written.
  EXPECT_EQ(r.fileWritten, dir / "motivos.HTM");
  EXPECT_NE(dir.Read("motivos.HTM").find("Motivo 3"), std::string::npos);
  EXPECT_EQ(r.response, 2);  // a file alone is not a print
  EXPECT_TRUE(run.printer.jobs.empty());

  // The previewer's print with a file chosen writes that file once and sends
  // nothing to the printer, whether it takes jobs or refuses them.
  for (const bool refuses : {false, true}) {
    SCOPED_TRACE(refuses ? "a printer that refuses" : "a printer that takes jobs");
    ReportFolder out;
    CatalogRun printing(3);
    printing.settings.fileTargets = {&html};
    printing.ui.answers = {1};
    printing.ui.target = 1;
    printing.ui.printFromPreview = true;
    printing.ui.fileName = out / "motivos";
    printing.printer.refuses = refuses;
    const auto p = printing.Go();
    EXPECT_EQ(printing.ui.previews, 1);
    // Asking once shows that the print from the previewer does not write the file a second time.
    EXPECT_EQ(printing.ui.filesAsked.size(), 1u);
    EXPECT_EQ(p.fileWritten, out / "motivos.HTM");
    EXPECT_TRUE(printing.printer.jobs.empty());
    // No job is sent, so even a printer that would refuse one causes no failure and no warning.
    EXPECT_FALSE(p.printFailed);
    EXPECT_TRUE(printing.ui.warnings.empty());
    EXPECT_EQ(p.response, 2);
  }

  // Cancelling the target choice ends the run before any progress.
  CatalogRun cancelled(3);
  cancelled.settings.fileTargets = {&html};
  cancelled.ui.answers = {1};
  // An empty choice means the target dialog was cancelled, unlike 0, which chooses the printer.
  cancelled.ui.target = std::nullopt;
  EXPECT_TRUE(cancelled.Go().cancelled);
  EXPECT_EQ(cancelled.ui.progressOpened, 0);
}

// The file dialog proposes the name the caller gives, else the procedure's,
// with the output's extension either way.
TEST(ReportProcedure, TheFileDialogProposesTheGivenNameWithTheOutputsExtension) {
  ReportFolder dir;
  HTMLReportGenerator html({"Motivos"});
  struct Case {
    const char* fileName;
    const char* proposed;
  } cases[] = {{"", "ReporteKVL00500.HTM"}, {"CP-A-000123", "CP-A-000123.HTM"}, {"F.1-000007", "F.1-000007.HTM"}};
  // The last name has a dot of its own. The extension is appended, not swapped for what follows
  // the dot, or "F.1-000007" would be proposed as "F.HTM".
  for (const Case& c : cases) {
    CatalogRun run(3);
    run.settings.fileName = c.fileName;
    run.settings.fileTargets = {&html};
    run.ui.answers = {1};
    run.ui.target = 1;
    run.ui.fileName = dir / "motivos";
    run.Go();
    ASSERT_EQ(run.ui.filesAsked.size(), 1u);
    EXPECT_EQ(run.ui.filesAsked[0].proposed, c.proposed);
  }
}

TEST(ReportProcedure, FeederFromASourceOfUnknownLength) {
  int left = 60, printed = 0;
  // The source hands over one row per call and returns false when it has none left; that last call
  // must not count as a row. The 0 passed after it means the length is not known.
  ReportFeeder f = ReportFeeder::FromSource([&] {
    if (left == 0) return false;
    --left;
    ++printed;
    return true;
  }, 0);
  // Tick() returns true when the source is finished, so the tick that prints the last 10 rows is
  // not counted here.
  int ticks = 0;
  while (!f.Tick()) ++ticks;
  EXPECT_EQ(printed, 60);
  EXPECT_EQ(ticks, 2);  // 25, 25, then 10 and the end
  // Without a length no share can be worked out on the way, but the end still reports 100.
  EXPECT_EQ(f.Percent(), 100);
}

}  // namespace
}  // namespace kvl::report
