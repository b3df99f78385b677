// The chart area inside a window: drawn into its picture control at the
// control's size, a left click drilling down, and the right-click menu's 3D
// effect, zoom, print, best-fit print and saving.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/report/chart_area.h"
#include "runtime/report/output.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "ui/headless_fixture.h"

namespace kvl::report::chart_area_test {
namespace {

// Runs a chart area in a real window loop on its own thread while the test drives it through the
// headless server with clicks, menu choices and answers. The hooks for writing pictures and
// printing put what they receive into Outputs, under its lock, because the window's thread writes
// there and the test's thread reads. Each test calls Open, which returns once the first picture is
// drawn, then acts, waits for the window to settle and compares the recorded pages. Anything the
// window reads at its start, such as the tips flag, has to be set before Open.
constexpr const char* kTitle = "Ventana con Gráfica";
constexpr ui::ControlId kChart = 1, kClose = 2;

// Counts drill-downs in a plain int, so a test reads it only after the window has settled or its
// thread has ended.
struct Drilled : GraphClass {
  int drills = 0;
  void DrillDown(const ChartHit&) override { ++drills; }
};

// What the picture writer and the printer were given.
struct Outputs {
  // Held for every access to the lists and flags below. A test must release it before its next
  // menu choice, since the writer and the printer take it on their side and would otherwise wait
  // for the test.
  std::mutex lock;
  std::vector<std::pair<std::string, int>> pictures;  // file, dpi
  std::vector<Page> pictured;
  std::vector<Page> printed;
  // Set to false to make the next picture or print job report failure; a refused one is not
  // recorded.
  bool writes = true, prints = true;
};

// Keeps nothing of its own: the factory makes a new printer at each request, so the pages have to
// go into the fixture's Outputs to last beyond it.
class Printer : public PrinterDevice {
 public:
  explicit Printer(Outputs& o) : o_(o) {}
  bool SupportsCopies() const override { return true; }
  int Copies() const override { return 1; }
  void SetCopies(int) override {}
  bool PrintJob(const Pages& pages, int, const std::string&) override {
    std::lock_guard l(o_.lock);
    if (!o_.prints) return false;
    o_.printed.insert(o_.printed.end(), pages.begin(), pages.end());
    return true;
  }
  std::string FailureReason() const override { return "sin papel"; }

 private:
  Outputs& o_;
};

class ChartAreaTest : public ui::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // The hook is global and captures this fixture, which is why TearDown clears it before the
    // fixture goes away.
    SetPagePictureWriter([this](const Page& p, const std::string& file, int dpi) {
      std::lock_guard l(out.lock);
      if (!out.writes) return false;
      out.pictures.emplace_back(file, dpi);
      out.pictured.push_back(p);
      return true;
    });
    SetPrinterFactory([this] { return std::make_unique<Printer>(out); });
    chart.GraphType(ChartType::Bar);
    const std::size_t s = chart.GraphAdd("Importe", Rgb(0, 0, 255));
    // One blue series with three bars of 100, 200 and 300 in clusters "1" to "3"; the tests rely
    // on there being three.
    for (int k = 1; k <= 3; ++k) chart.NodeAdd(s, chart.ClusterAdd(std::to_string(k)), Number(k * 100));
  }
  void TearDown() override {
    SetPagePictureWriter(nullptr);
    SetPrinterFactory(nullptr);
    HeadlessFixture::TearDown();
  }
  // A window of one chart area (300 by 150 dialog units) until "Cierra".
  void Open() {
    // The window lives on the started thread, with its model, window and area as locals there. The
    // chart belongs to the fixture and is shared by both threads.
    ui::START([this] {
      ui::WindowModel m;
      m.title = kTitle;
      m.at = {0, 0, 320, 190};
      m.controls = {ChartArea::Declare(kChart, 10, 10, 300, 150),
                    ui::declare::At(ui::declare::Button(kClose, "Cierra"), 10, 170, 40, 14)};
      ui::Window w(m);
      w.Open();
      ChartArea area;
      // The area takes the fixture's chart itself, so drill-downs are counted on the object the
      // test reads.
      area.Init(w, kChart, chart, 2, 2, 2, 2);
      if (tips)
        area.tipText = [this](const ChartHit& hit) {
          // Joins series and cluster name, so the first bar's tip reads "Importe 1".
          return chart.GetSeries()[hit.series].name + " " + chart.Clusters()[hit.cluster];
        };
      area.Refresh();
      w.Display();
      while (w.Accept()) {
        // The area sees each event first; one it takes, such as a click on the chart, never
        // reaches the button check below.
        if (area.TakeEvent(w.Current())) continue;
        if (w.Event() == ui::EventKind::Accepted && w.Field() == kClose) w.Close();
      }
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  // Right-clicks near the chart's corner, waits for the menu to appear, picks the item and waits
  // again, so the effect is complete when it returns. If a choice brings up a message, the test
  // answers it afterwards.
  void Choose(const std::string& item) {
    KVL_OK(server->ClickImage(kTitle, "?Grafica", 5, 5, ui::key::MouseRight));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->AnswerPopup(item));
    ASSERT_TRUE(server->Settle());
  }
  // Counts the boxes on a page whatever their colour, so the legend's are included; tests compare
  // two counts rather than expect a fixed one.
  static int Boxes(const Page& p) {
    int n = 0;
    for (const Item& i : p.Items())
      if (std::holds_alternative<BoxItem>(i)) ++n;
    return n;
  }
  // Gives the file the picture control shows now, or an empty text when the window has no
  // snapshot.
  std::string ShownFile() { return server->Snapshot(kTitle) ? ui::FindControl(*server->Snapshot(kTitle), kChart)->file : ""; }

  Drilled chart;
  Outputs out;
  bool tips = false;
};

TEST_F(ChartAreaTest, TheAreaShowsTheChartAtItsSizeAndTheMenuChangesIt) {
  Open();
  {
    std::lock_guard l(out.lock);
    ASSERT_EQ(out.pictures.size(), 1u);
    EXPECT_EQ(out.pictures[0].second, 96);
    // 300 by 150 dialog units at 64 to the inch.
    EXPECT_EQ(out.pictured[0].Width(), 300 * 1000 / 64);
    // Whole-number division: the width is 300000 / 64 = 4687 and the height 150000 / 64 = 2343.
    EXPECT_EQ(out.pictured[0].Height(), 150 * 1000 / 64);
    // The control must show the very file that was just written, not merely have caused one to be
    // written.
    EXPECT_EQ(ShownFile(), out.pictures[0].first);
  }
  KVL_OK(server->ClickImage(kTitle, "?Grafica", 5, 5, ui::key::MouseRight));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->PopupItems(),
            (std::vector<std::string>{"Efecto 3D", "-", "Zoom 500 %", "Zoom 300 %", "Zoom 200 %", "+Zoom 100 %",
                                      "Zoom 50 %", "Zoom 25 %", "-", "Imprimir", "Imprimir ajustado a la página",
                                      "-", "Guardar", "Guardar como..."}));
  KVL_OK(server->AnswerPopup(""));
  ASSERT_TRUE(server->Settle());

  Choose("Efecto 3D");  // each bar gets its depth behind it
  Choose("Zoom 200 %");  // twice as large: the page is half the area, drawn at twice the resolution
  {
    std::lock_guard l(out.lock);
    // One picture from opening and one from each of the two choices; the menu that was opened and
    // answered before them drew none.
    ASSERT_EQ(out.pictures.size(), 3u);
    // One extra box for each of the three bars.
    EXPECT_EQ(Boxes(out.pictured[1]), Boxes(out.pictured[0]) + 3);
    // At 200 % the resolution doubles from 96 to 192 while the page width halves from 4687 to
    // 2343, so the picture keeps about the same number of pixels.
    EXPECT_EQ(out.pictures[2].second, 192);
    EXPECT_EQ(out.pictured[2].Width(), 300 * 1000 / 64 / 2);
    EXPECT_EQ(ShownFile(), out.pictures[2].first);
  }
  KVL_OK(server->Press(kTitle, "Cierra"));
}

TEST_F(ChartAreaTest, ALeftClickOnABarDrillsDown) {
  Open();
  Page page;
  {
    std::lock_guard l(out.lock);
    // A copy, so that the bar pointer taken from it below stays valid after the lock is released.
    page = out.pictured.back();
  }
  const BoxItem* bar = nullptr;  // the first bar (the legend's box comes last)
  for (const Item& i : page.Items())
    if (const auto* b = std::get_if<BoxItem>(&i); b && b->fill == Rgb(0, 0, 255) && !bar) bar = b;
  ASSERT_NE(bar, nullptr);
  // Page units are thousandths of an inch and the window has 64 dialog units to the inch: 1000
  // units become 64.
  const auto dlu = [](Units u) { return static_cast<int>(u * 64 / 1000); };
  KVL_OK(server->ClickImage(kTitle, "?Grafica", dlu(bar->box.x + bar->box.w / 2), dlu(bar->box.y + bar->box.h / 2)));
  // The corner lies outside the bars, so this click must leave the count at 1.
  KVL_OK(server->ClickImage(kTitle, "?Grafica", 1, 1));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "Cierra"));
  // Waits for the window's thread to end before the count is read, so a late second drill-down
  // could not slip past the check.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(chart.drills, 1);
}

// The mouse resting on a bar shows the text given for its node, on the bar
// a click there drills down to; off the bars, and without a text given,
// there is none. A zoom moves the tips with the bars.
TEST_F(ChartAreaTest, EachBarShowsTheTipOfItsNode) {
  // Set before Open, because the window's thread looks at the flag once, while it sets up the
  // area.
  tips = true;
  Open();
  const auto areas = [this] { return ui::FindControl(*server->Snapshot(kTitle), kChart)->tipAreas; };
  const std::vector<ui::TipArea> shown = areas();
  ASSERT_EQ(shown.size(), 3u);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const ui::Rect& at = shown[k].at;
    SCOPED_TRACE(k);
    const int x = at.x + at.w / 2, y = at.y + at.h / 2;
    // Tip and click use the same point, the middle of the tip's area, which ties the text to the
    // bar that drills down there.
    EXPECT_EQ(server->Tip(kTitle, "?Grafica", x, y).text, "Importe " + std::to_string(k + 1));
    KVL_OK(server->ClickImage(kTitle, "?Grafica", x, y));
    ASSERT_TRUE(server->Settle());
    // The count runs on through the loop: 1 after the first bar, 2 after the second, 3 after the
    // third.
    EXPECT_EQ(chart.drills, static_cast<int>(k + 1));
  }
  EXPECT_FALSE(server->Tip(kTitle, "?Grafica", 1, 1).ok);
  Choose("Zoom 200 %");
  const std::vector<ui::TipArea> zoomed = areas();
  ASSERT_EQ(zoomed.size(), 3u);
  EXPECT_GT(zoomed[0].at.w, shown[0].at.w);
  const ui::Rect& at = zoomed[1].at;  // the middle bar, in sight at the zoom
  // Index 1 is cluster "2"; its place is read anew after the zoom, since the old position no
  // longer fits the bar.
  EXPECT_EQ(server->Tip(kTitle, "?Grafica", at.x + at.w / 2, at.y + at.h / 2).text, "Importe 2");
  KVL_OK(server->Press(kTitle, "Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

TEST_F(ChartAreaTest, WithoutATipTextTheBarsShowNone) {
  Open();
  EXPECT_TRUE(ui::FindControl(*server->Snapshot(kTitle), kChart)->tipAreas.empty());
  KVL_OK(server->Press(kTitle, "Cierra"));
}

TEST_F(ChartAreaTest, PrintsAtTheShownSizeOrFittedAndTellsAFailedJob) {
  Open();
  Choose("Imprimir");
  Choose("Imprimir ajustado a la página");
  {
    std::lock_guard l(out.lock);
    ASSERT_EQ(out.printed.size(), 2u);
    // The fitted chart reaches further right than the one at its shown size.
    const auto right = [](const Page& p) {
      // Finds the furthest right edge of the boxes on a page, 0 when it has none.
      Units r = 0;
      for (const Item& i : p.Items())
        if (const auto* b = std::get_if<BoxItem>(&i)) r = std::max(r, b->box.Right());
      return r;
    };
    EXPECT_EQ(out.printed[0].GetOrientation(), Orientation::Landscape);
    EXPECT_GT(right(out.printed[1]), right(out.printed[0]));
    // Even fitted, the chart has to leave at least 500 units, half an inch, free at the right.
    EXPECT_LE(right(out.printed[1]), out.printed[1].Width() - 500);
    // Changed under the lock, since the printer reads it on its side; the next job is then
    // refused.
    out.prints = false;
  }
  Choose("Imprimir");
  const auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  // Only the printer's own reason is looked for, so the wording around it may change freely.
  EXPECT_NE(box->text.find("sin papel"), std::string::npos);
  // The message has to be answered before the window can go on and be closed.
  KVL_OK(server->Answer("OK"));
  KVL_OK(server->Press(kTitle, "Cierra"));
}

TEST_F(ChartAreaTest, SaveAsAsksForTheFileAndSaveWritesItAgain) {
  Open();
  Choose("Guardar como...");
  // The name is given without an extension; the checks below expect ".png" to be added.
  KVL_OK(server->AnswerFile(std::string("ventas")));
  ASSERT_TRUE(server->Settle());
  Choose("Guardar");  // no question: the same file
  {
    std::lock_guard l(out.lock);
    // The first picture is the one drawn at opening, so the saved ones are at index 1 and 2.
    // Saving does not redraw the shown chart.
    ASSERT_EQ(out.pictures.size(), 3u);
    EXPECT_EQ(out.pictures[1].first, "ventas.png");
    EXPECT_EQ(out.pictures[2].first, "ventas.png");
    out.writes = false;
  }
  Choose("Guardar");
  const auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  // The name in the message shows that the remembered file was tried again, without a new
  // question.
  EXPECT_EQ(box->text, "No se pudo guardar la gráfica en ventas.png");
  KVL_OK(server->Answer("OK"));
  KVL_OK(server->Press(kTitle, "Cierra"));
}

}  // namespace
}  // namespace kvl::report
