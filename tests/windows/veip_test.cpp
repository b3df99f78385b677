// Edit in place on a queue-fed list: where inserted rows go, what a
// cancelled edit leaves, and how the selection moves.
#include <gtest/gtest.h>

#include "runtime/abc/windows/veip.h"
#include "runtime/ui/declare.h"

namespace kvl::veip_test {
namespace {

namespace d = ui::declare;

struct Line {
  std::string name;
};

struct Editor : VEIPQueueClass<Line> {
  BYTE answer = Response::Completed;
  std::string typed = "Nuevo";
  std::vector<std::string> buffers;  // what the form saw
  void UpdateQueue() override {
    buffers.push_back((**Q).name);
    if (answer == Response::Completed) (**Q).name = typed;
    Response = answer;
  }
};

struct Fixture {
  ui::Window window;
  WindowManager wm;
  Queue<Line> q, saveQ;
  Editor editor;
  // a list showing 3 rows
  explicit Fixture(int rows) : window(Model()) {
    wm.Win = &window;
    for (int i = 1; i <= rows; ++i) q.Add(Line{"R" + std::to_string(i)});
    editor.Init(1, q, saveQ, wm);
  }
  static ui::WindowModel Model() {
    ui::WindowModel m;
    m.controls = {d::At(d::List(1, {d::Col("Nombre", 80)}), 0, 0, 100, 30)};
    return m;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Line& l : q.Rows()) out.push_back(l.name);
    return out;
  }
  void SelectRow(int row) { window.Set(1, ui::Prop::Selected, std::int64_t{row}); }
};

TEST(VEIPQueue, InsertStrategiesPlaceTheNewRow) {
  using V = std::vector<std::string>;
  struct Case {
    const char* strategy;
    int rows, selected;
    V after;
  } cases[] = {
      {"Before", 2, 2, {"R1", "Nuevo", "R2"}},
      {"After", 2, 1, {"R1", "Nuevo", "R2"}},
      {"Top", 2, 2, {"Nuevo", "R1", "R2"}},
      {"Bottom", 2, 1, {"R1", "R2", "Nuevo"}},
      {"EOF", 5, 1, {"R1", "R2", "R3", "R4", "R5", "Nuevo"}},
      // a full page: the first row leaves while the form is open and comes back
      {"After", 5, 3, {"R1", "R2", "R3", "Nuevo", "R4", "R5"}},
      {"Bottom", 5, 1, {"R1", "R2", "R3", "Nuevo", "R4", "R5"}},
      // an empty queue: always position 1
      {"Before", 0, 0, {"Nuevo"}}, {"After", 0, 0, {"Nuevo"}}, {"Top", 0, 0, {"Nuevo"}},
      {"Bottom", 0, 0, {"Nuevo"}}, {"EOF", 0, 0, {"Nuevo"}},
  };
  for (const Case& c : cases) {
    Fixture f(c.rows);
    f.editor.SetInsertStrategy(c.strategy);
    f.SelectRow(c.selected);
    f.editor.Run(Request::Insert);
    EXPECT_EQ(f.Names(), c.after) << c.strategy << " with " << c.rows << " rows";
    EXPECT_EQ(f.editor.buffers, V{""}) << "the form starts on an empty row";
    EXPECT_EQ(f.saveQ.Records(), 0u);
  }
}

TEST(VEIPQueue, CancelledInsertLeavesTheQueueAndSelectionAsTheyWere) {
  for (const char* strategy : {"After", "Bottom", "Before", "Top"}) {
    Fixture f(5);
    f.editor.SetInsertStrategy(strategy);
    f.editor.answer = Response::Cancelled;
    f.SelectRow(4);
    f.editor.Run(Request::Insert);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5"})) << strategy;
    EXPECT_EQ(f.window.Selected(1), 4) << strategy;
  }
}

TEST(VEIPQueue, ChangeAndDeleteActOnTheSelectedRow) {
  Fixture f(3);
  f.SelectRow(2);
  f.editor.typed = "Cambiado";
  f.editor.Run(Request::Change);
  EXPECT_EQ(f.editor.buffers, (std::vector<std::string>{"R2"}));
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"R1", "Cambiado", "R3"}));
  f.SelectRow(3);
  f.editor.Run(Request::Delete);
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"R1", "Cambiado"}));
  EXPECT_EQ(f.window.Selected(1), 2);
}

TEST(VEIPQueue, NavigationMovesTheSelectionAndStopsAtTheEnds) {
  struct Case {
    ui::EventKind event;
    int key;
    int from, to;
  } cases[] = {
      {ui::EventKind::ScrollDown, 0, 2, 3},   {ui::EventKind::ScrollUp, 0, 1, 1},
      {ui::EventKind::PageDown, 0, 2, 4},     // V + P - 1
      {ui::EventKind::PageUp, 0, 9, 5},       // V - P - 1
      {ui::EventKind::ScrollTop, 0, 7, 1},    {ui::EventKind::ScrollBottom, 0, 2, 10},
      {ui::EventKind::AlertKey, ui::key::PgDn, 2, 5},  // exactly P
      {ui::EventKind::AlertKey, ui::key::PgUp, 5, 2},
      {ui::EventKind::AlertKey, ui::key::PgDn, 9, 10},  // stops at the last row
      {ui::EventKind::AlertKey, ui::key::Home, 6, 1},
      {ui::EventKind::AlertKey, ui::key::End, 6, 10},
      {ui::EventKind::AlertKey, ui::key::Up, 1, 1},
  };
  for (const Case& c : cases) {
    Fixture f(10);
    f.window.Open();
    ASSERT_TRUE(f.window.Accept());  // OpenWindow
    f.SelectRow(c.from);
    ui::Event e;
    e.kind = c.event;
    e.control = 1;
    e.key = c.key;
    ui::PostToWindow(f.window.Id(), e);
    ASSERT_TRUE(f.window.Accept());
    f.editor.TakeEvent();
    EXPECT_EQ(f.window.Selected(1), c.to) << static_cast<int>(c.event) << " key " << c.key;
    f.window.Close();
  }
}

TEST(VEIPQueue, NextRowRequestMovesOnAndEditsAgain) {
  Fixture f(3);
  f.window.Open();
  ASSERT_TRUE(f.window.Accept());
  f.editor.InitControls(0, 7, 0);
  struct Moving : Editor {
    void UpdateQueue() override {
      Editor::UpdateQueue();
      VCRREQUEST = VCR::Forward;
    }
  } moving;
  moving.Init(1, f.q, f.saveQ, f.wm);
  moving.InitControls(0, 7, 0);
  f.SelectRow(1);
  moving.Run(Request::Change);
  EXPECT_EQ(VCRREQUEST, 0);
  ASSERT_TRUE(f.window.Accept());
  EXPECT_EQ(f.window.Event(), ui::EventKind::ScrollDown);
  ASSERT_TRUE(f.window.Accept());
  EXPECT_EQ(f.window.Event(), ui::EventKind::Accepted);
  EXPECT_EQ(f.window.Field(), 7);
  f.window.Close();
}

}  // namespace
}  // namespace kvl
