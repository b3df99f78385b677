// The report windows driven as a user would on the headless server: the
// preview question, the progress window, cancelling with a partial preview,
// the previewer's pages, copies and print.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/queue.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/report/windows.h"
#include "runtime/ui/qt/qt_server.h"
#include "runtime/ui/thread.h"
#include "ui/headless_fixture.h"

namespace kvl::report::report_windows_test {
// Rows of the print queue. Outside the unnamed namespace: GCC 12 gives a
// false "used uninitialized" warning in Queue when the row type has
// internal linkage.
namespace window_rows {
// Drives the whole report run through its windows on the headless server. Each test fills the
// queue, calls Start to run the report on a thread of its own, then waits for each window by title
// and presses its buttons from the test thread. The fixture's queue, printer, settings and result
// are shared with that thread, so a test sets them up before Start and reads the outcome only
// after WaitDone. The printer records its jobs, which lets the tests check pages and copies
// without a real one.
struct Motivo {
  int id = 0;
  std::string descripcion;
};
}  // namespace window_rows
namespace {
using window_rows::Motivo;


class ReportWindows : public ui::HeadlessFixture {
 protected:
  Queue<Motivo> queue;
  test::RecordingPrinter printer;
  ReportRunSettings settings;
  // Set by the report thread after it has stored result; being atomic, it also makes that result
  // visible to the test thread.
  std::atomic<bool> done{false};
  ReportRunResult result;
  // Tick interval in hundredths of a second. The thread reads it once as it starts, so a test that
  // wants a slower report changes it before Start.
  int tick = 1;

  // Adds rows 1 to n; with 0 the queue stays empty but the settings are still filled in.
  void Fill(int n) {
    for (int i = 1; i <= n; ++i) {
      queue->id = i;
      queue->descripcion = "Motivo " + std::to_string(i);
      queue.Add();
    }
    settings.procedure = "ReporteKVL00500";
    settings.textsFile = "no-such-folder/Prevesp.ini";
  }

  // The report on a procedure thread of its own, as the list starts it.
  void Start() {
    // The thread works on the fixture's members through this, so the fixture must outlive it:
    // tests end by waiting for done.
    ui::START([this] {
      WindowReportUi ui;
      ui.SetTickInterval(tick);
      const std::vector<test::SampleColumn> columns{
          test::Sample<Motivo>("n_3", [](const Motivo& m) { return m.id; }),
          test::Sample<Motivo>("s30", [](const Motivo& m) { return m.descripcion; })};
      result = test::RunSampleList(queue, columns, ui, printer, settings);
      // Must stay last: a test reads result as soon as it sees done.
      done = true;
    });
  }
  // Waits at most 500 times 10 ms, about five seconds, and then returns false, so a stuck report
  // fails its test instead of hanging it.
  bool WaitDone() {
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done;
  }
};

TEST_F(ReportWindows, PreviewPagesAndPrintCopies) {
  // 120 rows fill two pages of 51 and leave 18 for the third.
  Fill(120);  // 51 lines a page: three pages
  Start();
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  EXPECT_EQ(server->Text("Preliminar", "?").text, "");  // no such control
  KVL_OK(server->Press("Preliminar", "&Yes"));
  ASSERT_TRUE(server->WaitWindow("Presentación preliminar"));
  EXPECT_EQ(server->Text("Presentación preliminar", "?PageText").text, "Página 1 de 3");
  EXPECT_EQ(server->Text("Presentación preliminar", "?Zoom").text, "100%");
  // There is nothing before the first page, as there is nothing after the last one below.
  EXPECT_TRUE(server->State("Presentación preliminar", "&Anterior")->disabled);
  KVL_OK(server->Press("Presentación preliminar", "&Siguiente"));
  EXPECT_EQ(server->Text("Presentación preliminar", "?PageText").text, "Página 2 de 3");
  KVL_OK(server->Press("Presentación preliminar", "&Última"));
  EXPECT_EQ(server->Text("Presentación preliminar", "?PageText").text, "Página 3 de 3");
  EXPECT_TRUE(server->State("Presentación preliminar", "&Siguiente")->disabled);
  KVL_OK(server->Press("Presentación preliminar", "A&mpliar"));
  EXPECT_EQ(server->Text("Presentación preliminar", "?Zoom").text, "150%");
  KVL_OK(server->Type("Presentación preliminar", "?Copies", "2"));
  KVL_OK(server->Press("Presentación preliminar", "&Imprimir"));
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(result.response, 1);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].pages, 3u);
  // Copies travel beside the page count: the job holds three pages and a count of 2, not six
  // pages.
  EXPECT_EQ(printer.jobs[0].copies, 2);
  EXPECT_FALSE(server->IsOpen("Generating Report"));
}

TEST_F(ReportWindows, CancelAfterOnePageKeepsThatPage) {
  Fill(200);
  // Has to come before Start, which hands the value to the report's window code.
  tick = 50;  // half a second between ticks: time to press Cancel
  Start();
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&Yes"));
  ASSERT_TRUE(server->WaitWindow("Generating Report"));
  EXPECT_EQ(server->Text("Generating Report", "?Percent").text, "  0% Completed");
  // After the first tick (25 of 200 entries): 12 %.
  bool ticked = false;
  // 25 of 200 is 12.5 %, shown without its fraction and padded to three places. The loop allows
  // about three seconds, far more than one tick of half a second.
  for (int i = 0; i < 300 && !ticked; ++i) {
    ticked = server->Text("Generating Report", "?Percent").text == " 12% Completed";
    if (!ticked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(ticked);
  KVL_OK(server->Press("Generating Report", "Cancel"));
  ASSERT_TRUE(server->WaitWindow("Question"));
  KVL_OK(server->Press("Question", "&Yes"));  // are you sure
  // The second question has the same title as the first, so only the order of the presses tells
  // them apart.
  ASSERT_TRUE(server->WaitWindow("Question"));
  KVL_OK(server->Press("Question", "&Yes"));  // preview what was made
  ASSERT_TRUE(server->WaitWindow("Presentación preliminar"));
  EXPECT_EQ(server->Text("Presentación preliminar", "?PageText").text, "Página 1 de 1");
  EXPECT_FALSE(server->IsOpen("Generating Report"));
  KVL_OK(server->Press("Presentación preliminar", "&Cerrar"));
  ASSERT_TRUE(WaitDone());
  EXPECT_TRUE(result.partial);
  // The 25 rows of the first tick are fewer than the 51 a page holds, so the cancelled report has
  // one unfinished page.
  EXPECT_EQ(result.pages, 1u);
  // The partial pages were previewed but not printed, hence 2 and no job.
  EXPECT_EQ(result.response, 2);
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(ReportWindows, EscInTheProgressWindowAsksAndGoesOn) {
  Fill(60);
  tick = 50;
  Start();
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&No"));  // print directly
  ASSERT_TRUE(server->WaitWindow("Printing Report"));
  // Esc leads to the same question as the Cancel button.
  KVL_OK(server->Key("Printing Report", ui::key::Esc));
  ASSERT_TRUE(server->WaitWindow("Question"));
  EXPECT_EQ(server->Text("Question", "&Yes").text, "&Yes");
  KVL_OK(server->Press("Question", "&No"));  // not sure: the report goes on
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(result.response, 1);
  ASSERT_EQ(printer.jobs.size(), 1u);
  // All 60 rows are there, 51 and 9, so the interruption lost nothing.
  EXPECT_EQ(printer.jobs[0].pages, 2u);
}

TEST_F(ReportWindows, PreviewShowsPagePictures) {
  // Held in a local so that it lives until the previewer is closed; the windows themselves still
  // run on the fixture's headless server.
  auto app = ui::qt::MakeQtServer();  // the application object the pictures need
  qt::InstallReportOutputs();
  Fill(60);
  Start();
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&Yes"));
  ASSERT_TRUE(server->WaitWindow("Presentación preliminar"));
  // Gives the file shown by the control with id 1, or an empty string when the window or the
  // control is missing.
  auto pictureOf = [&] {
    const auto model = server->Snapshot("Presentación preliminar");
    const ui::Control* image = model ? ui::FindControl(*model, 1) : nullptr;
    return image ? image->file : std::string();
  };
  const std::string first = pictureOf();
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(std::filesystem::exists(first));
  KVL_OK(server->Press("Presentación preliminar", "&Siguiente"));
  const std::string second = pictureOf();
  // Each page is drawn to a file of its own, so turning the page must change the name.
  EXPECT_NE(second, first);
  KVL_OK(server->Press("Presentación preliminar", "&Cerrar"));
  ASSERT_TRUE(WaitDone());
  EXPECT_FALSE(std::filesystem::exists(first));  // removed with the previewer
  EXPECT_FALSE(std::filesystem::exists(second));
  // These hooks are set for the whole process; clearing them keeps the Qt outputs out of tests
  // that run later.
  SetPagePictureWriter(nullptr);
  SetPrinterFactory(nullptr);
  SetPdfFactory(nullptr);
}

TEST_F(ReportWindows, NothingToPreview) {
  Fill(0);
  Start();
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  // The preview question comes even for an empty queue; the notice that there is nothing to show
  // follows the answer.
  KVL_OK(server->Press("Preliminar", "&Yes"));
  ASSERT_TRUE(server->WaitWindow("NOTE..."));
  KVL_OK(server->Press("NOTE...", "&Ok"));
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(result.response, 2);
}

TEST_F(ReportWindows, CancelAtTheQuestion) {
  Fill(10);
  Start();
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&Cancel"));
  ASSERT_TRUE(WaitDone());
  // Cancelling here is reported by its own flag, before any progress window is left open.
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(server->IsOpen("Generating Report"));
}

}  // namespace
}  // namespace kvl::report
