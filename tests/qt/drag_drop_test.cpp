// Dragging a list row on the Qt server: the row is pressed with the mouse,
// then carried onto a list or a picture. The drop reaches the procedure as
// Drag on the list dragged from, then Drop on the control dropped on; a
// control that does not take the drag's id refuses it and nothing is told.
// (Qt's own drag loop cannot be driven offscreen: the drop handler gets the
// drag as Qt would hand it over.)
#include "qt/qt_fixture.h"
#include "runtime/ui/declare.h"

namespace kvl::ui::qt::testing::drag_drop_test {
namespace {

namespace d = declare;

constexpr ControlId kFrom = 1, kTo = 2, kBin = 3, kButton = 4;

WindowModel DragWindow() {
  WindowModel m;
  m.title = "Arrastre";
  m.at = {0, 0, 220, 140};
  m.controls = {d::At(d::List(kFrom, {d::Col("Origen", 50)}), 5, 5, 70, 90),
                d::At(d::List(kTo, {d::Col("Destino", 50)}), 110, 5, 70, 90),
                d::At(d::Image(kBin, ""), 80, 100, 20, 20),
                d::At(d::Button(kButton, "Otro"), 80, 5, 25, 14)};
  m.controls[0].dragId = "FILA";
  m.controls[0].rows = {d::Row({"uno"}), d::Row({"dos"}), d::Row({"tres"})};
  m.controls[1].dropIds = {"FILA"};
  m.controls[1].dragId = "FUERA";
  m.controls[1].rows = {d::Row({"cuatro"})};
  m.controls[2].dropIds = {"FUERA"};
  return m;
}

using QtDragDropTest = QtServerTest;

TEST_F(QtDragDropTest, ARowDroppedOnATakerTellsTheSourceThenTheTarget) {
  constexpr WindowId kWin = 61;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kWin, q, DragWindow());
    ASSERT_TRUE(probe::AcceptsInput(kWin));
    const struct {
      ControlId list;
      int row;
      ControlId target;
      const char* id;
    } cases[] = {{kFrom, 2, kTo, "FILA"}, {kFrom, 3, kTo, "FILA"}, {kTo, 1, kBin, "FUERA"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.id + std::to_string(c.row));
      ASSERT_TRUE(probe::DragRow(kWin, c.list, c.row, kWin, c.target));
      std::optional<Event> drag = NextOf(*q, kWin, EventKind::Drag);
      ASSERT_TRUE(drag);
      EXPECT_EQ(drag->control, c.list);
      EXPECT_EQ(drag->value, c.row);
      EXPECT_EQ(drag->text, c.id);
      std::optional<Event> drop = NextOf(*q, kWin, EventKind::Drop);
      ASSERT_TRUE(drop);
      EXPECT_EQ(drop->control, c.target);
      EXPECT_EQ(drop->value, c.row);
      EXPECT_EQ(drop->text, c.id);
      EXPECT_EQ(probe::SelectedRow(kWin, c.list), c.row);  // the mouse pressed it
    }
  });
}

TEST_F(QtDragDropTest, AControlThatDoesNotTakeTheIdRefusesTheDrop) {
  constexpr WindowId kWin = 62;
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    Open(kWin, q, DragWindow());
    ASSERT_TRUE(probe::AcceptsInput(kWin));
    EXPECT_FALSE(probe::DragRow(kWin, kFrom, 1, kWin, kBin));     // a candidate into the bin
    EXPECT_FALSE(probe::DragRow(kWin, kFrom, 1, kWin, kFrom));    // onto its own list
    EXPECT_FALSE(probe::DragRow(kWin, kFrom, 1, kWin, kButton));  // onto a button
    EXPECT_FALSE(probe::DragRow(kWin, kTo, 1, kWin, kFrom));      // back onto the first
    EXPECT_FALSE(NextOf(*q, kWin, EventKind::Drag, std::chrono::milliseconds(100)));
    EXPECT_FALSE(NextOf(*q, kWin, EventKind::Drop, std::chrono::milliseconds(100)));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
