// Controls that stand over a list's cells (the editors of a row edited in
// place): placed over the cell as the list shows it now, and again whenever
// the list moves, scrolls or changes its columns or rows; one whose cell is
// scrolled out of sight takes no room. Tab and Shift+Tab go round the row's
// editors in the columns' order, and the list scrolls across to the cell of
// the one that takes the focus; while Tab is alerted, Tab on the row's last
// editor is left to the procedure (it ends the row).

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <map>

#include "runtime/ui/qt/row_table.h"
#include "runtime/ui/qt/server_impl.h"

namespace kvl::ui::qt {

namespace {

// Follows a list that controls stand over: its moves, sizes and scrolling
// place them again.
class CellFollower : public QObject {
 public:
  CellFollower(QtServer& server, WindowId window, RowTableView* list)
      : QObject(list), server_(&server), window_(window) {
    list->installEventFilter(this);
    const auto again = [this] { Again(); };
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, again);
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, again);
    connect(list->horizontalHeader(), &QHeaderView::sectionResized, this, again);
    connect(list->horizontalHeader(), &QHeaderView::geometriesChanged, this, again);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show) Again();
    return false;
  }

 private:
  void Again() {
    if (WindowRec* w = server_->Window(window_)) PlaceOverCells(*w);
  }
  QtServer* server_;
  WindowId window_;
};

RowTableView* ListOf(WindowRec& w, ControlId list) {
  auto it = w.controls.find(list);
  return it == w.controls.end() ? nullptr : qobject_cast<RowTableView*>(it->second.widget.data());
}

// Where a cell stands in the list's viewport; a row past the last stands
// below it. Empty when the column is not shown.
QRect CellArea(RowTableView* v, int row, int column) {
  QHeaderView* header = v->horizontalHeader();
  if (column < 0 || column >= header->count() || header->isSectionHidden(column)) return {};
  const int rows = v->Table()->rowCount();
  QRect r;
  if (row < rows) {
    r = v->visualRect(v->Table()->index(row, column));
  } else {
    const int high = v->verticalHeader()->defaultSectionSize();
    const int below = rows > 0 ? v->rowViewportPosition(rows - 1) + v->rowHeight(rows - 1) : 0;
    r = QRect(header->sectionViewportPosition(column), below + (row - rows) * high, header->sectionSize(column), high);
  }
  // What shows of it.
  return r.intersected(v->viewport()->rect());
}

// The list scrolled up or down to show the row, not across: the control
// over a cell that has the focus decides what shows across.
void ScrollToRow(RowTableView* v, int row) {
  RowTableModel* t = v->Table();
  if (row < 0 || row >= t->rowCount()) return;
  int shown = 0;
  while (shown < t->columnCount() && v->isColumnHidden(shown)) ++shown;
  if (shown == t->columnCount()) return;
  QScrollBar* across = v->horizontalScrollBar();
  const int kept = across->value();
  v->scrollTo(t->index(row, shown));
  across->setValue(kept);
}

}  // namespace

void PlaceOverCells(WindowRec& w) {
  // Scrolling a list to the row places them again: once is enough.
  static bool placing = false;
  if (!w.canvas || placing) return;
  placing = true;
  // A list shows an empty row below its rows while a control stands over it.
  std::map<RowTableView*, bool> newRow;
  for (auto& [id, c] : w.controls)
    if (RowTableView* v = c.cell.list ? ListOf(w, c.cell.list) : nullptr) {
      const int stored = static_cast<int>(v->Table()->Rows().size());
      newRow[v] = newRow[v] || (!c.hidden && c.widget && c.cell.row == stored + 1);
    }
  for (auto& [v, on] : newRow) v->Table()->ShowNewRow(on);
  for (auto& [id, c] : w.controls) {
    if (c.cell.list == 0 || !c.widget || c.hidden) continue;
    RowTableView* v = ListOf(w, c.cell.list);
    if (!v) continue;
    const int row = c.cell.row - 1, column = c.cell.column - 1;
    ScrollToRow(v, row);
    QRect cell = CellArea(v, row, column);
    if (cell.isEmpty()) {
      // Its cell is out of sight: it covers no other cell, and keeps the
      // focus it has.
      c.widget->setGeometry(QRect(v->viewport()->mapTo(w.canvas, QPoint(0, 0)), QSize(0, 0)));
      continue;
    }
    cell.moveTopLeft(v->viewport()->mapTo(w.canvas, cell.topLeft()));
    // A button over a cell stands square at its end; what else stands over
    // that cell takes the rest.
    const bool button = qobject_cast<QAbstractButton*>(c.widget.data()) != nullptr;
    const int side = std::min(cell.height(), cell.width() / 2);
    if (button) {
      cell.setLeft(cell.right() + 1 - side);
    } else {
      for (auto& [otherId, other] : w.controls)
        if (otherId != id && other.cell == c.cell && !other.hidden && qobject_cast<QAbstractButton*>(other.widget.data()))
          cell.setRight(cell.right() - side);
    }
    c.widget->setGeometry(cell);
    c.widget->raise();
  }
  placing = false;
}

void BringCellIntoView(WindowRec& w, const ControlRec& c) {
  if (c.cell.list == 0 || !c.widget) return;
  RowTableView* v = ListOf(w, c.cell.list);
  if (!v) return;
  const int row = c.cell.row - 1, column = c.cell.column - 1;
  RowTableModel* t = v->Table();
  if (row >= 0 && row < t->rowCount() && column >= 0 && column < t->columnCount() && !v->isColumnHidden(column))
    v->scrollTo(t->index(row, column));
  PlaceOverCells(w);
}

void StandOverCell(WindowRec& w, ControlRec& c, const CellPlace& at) {
  c.cell = at;
  if (!c.widget) return;
  if (at.list != 0) {
    // Out of the flow: the list's cell is its place.
    c.autoPlace = false;
    // A button of a cell is for the mouse: Tab goes from cell to cell.
    if (qobject_cast<QAbstractButton*>(c.widget.data())) c.widget->setFocusPolicy(Qt::ClickFocus);
    QtServer* server = QtServer::Current();
    if (RowTableView* v = ListOf(w, at.list);
        server && v && !v->findChild<CellFollower*>(QString(), Qt::FindDirectChildrenOnly))
      new CellFollower(*server, w.id, v);
  }
  PlaceOverCells(w);
}

namespace {

// The control over a cell that holds the widget, and the editors of its
// row that Tab visits, in the columns' order (it among them).
struct CellRing {
  const ControlRec* from = nullptr;
  std::vector<const ControlRec*> ring;
};

CellRing RingOf(WindowRec& w, QWidget* target) {
  CellRing r;
  for (auto& [id, c] : w.controls)
    if (c.widget && (c.widget == target || c.widget->isAncestorOf(target)) && c.cell.list != 0) r.from = &c;
  if (!r.from) return r;
  for (auto& [id, c] : w.controls)
    if (c.cell.list == r.from->cell.list && c.cell.row == r.from->cell.row && c.widget && c.widget->isVisible() &&
        c.widget->isEnabled() && ((c.widget->focusPolicy() & Qt::TabFocus) || &c == r.from))
      r.ring.push_back(&c);
  std::stable_sort(r.ring.begin(), r.ring.end(),
                   [](const ControlRec* a, const ControlRec* b) { return a->cell.column < b->cell.column; });
  return r;
}

bool TabAlerted(const WindowRec& w) { return std::find(w.alerts.begin(), w.alerts.end(), key::Tab) != w.alerts.end(); }

}  // namespace

bool CellTab(WindowRec& w, QWidget* target, int code) {
  const bool back = code == key::Shift(key::Tab);
  if (code != key::Tab && !back) return false;
  const CellRing r = RingOf(w, target);
  const auto at = std::find(r.ring.begin(), r.ring.end(), r.from);
  if (at == r.ring.end()) return false;
  // Past the row's last cell an alerted Tab is the procedure's: it ends
  // the row.
  if (!back && at + 1 == r.ring.end() && TabAlerted(w)) return false;
  if (r.ring.size() < 2) return true;
  const std::size_t i = static_cast<std::size_t>(at - r.ring.begin()), n = r.ring.size();
  const ControlRec* to = r.ring[back ? (i + n - 1) % n : (i + 1) % n];
  to->widget->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
  return true;
}

bool TabEndsRow(WindowRec& w, QWidget* target) {
  const CellRing r = RingOf(w, target);
  return r.from && !r.ring.empty() && r.ring.back() == r.from && TabAlerted(w);
}

bool OverCell(WindowRec& w, QWidget* target) { return RingOf(w, target).from != nullptr; }

}  // namespace kvl::ui::qt
