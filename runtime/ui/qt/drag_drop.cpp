/*
 * Two event filters carry out a row drag and its drop, and a newline-separated text inside the
 * mime data is all that passes between them. The source filter watches a list's viewport, turns a
 * press and a long enough move into a QDrag, and packs the row with MimeOf. The target filter
 * unpacks it with DraggedRowOf on each enter, move and drop, and on an accepted drop posts one
 * event to each of the two windows. Both filters are children of the widget they watch.
 */
#include "runtime/ui/qt/drag_drop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

#include "runtime/ui/qt/row_table.h"
#include "runtime/ui/qt/server_impl.h"

namespace kvl::ui::qt {

namespace {

class DragSource : public QObject {
 public:
  DragSource(WindowId window, ControlId list, RowTableView* view, std::string id)
      : QObject(view), window_(window), list_(list), view_(view), id_(std::move(id)) {
    view->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != view_->viewport()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() != Qt::LeftButton) return false;
      pressed_ = m->position().toPoint();
      // indexAt gives row -1 where no row lies, so the sum is 0 there and the move test below
      // starts no drag; the top row, index 0, becomes 1.
      row_ = view_->indexAt(pressed_).row() + 1;
      return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      row_ = 0;
      return false;
    }
    if (event->type() != QEvent::MouseMove || row_ <= 0) return false;
    auto* m = static_cast<QMouseEvent*>(event);
    if (!(m->buttons() & Qt::LeftButton)) return false;
    // With a start distance of 10, a move from (50,20) to (54,25) measures 4 + 5 = 9 and is still
    // a click.
    if ((m->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance()) return false;
    const int row = row_;
    // Cleared before exec, which runs its own event loop until the drop: the viewport may not see
    // the release, and a row left here would start a second drag on a later move.
    row_ = 0;
    auto* drag = new QDrag(view_);
    // The drag takes ownership of the mime data, hence release().
    drag->setMimeData(MimeOf({window_, list_, row, id_}).release());
    drag->exec(Qt::MoveAction);
    return true;
  }

 private:
  WindowId window_;
  ControlId list_;
  RowTableView* view_;
  std::string id_;
  QPoint pressed_;
  int row_ = 0;
};

class DropTarget : public QObject {
 public:
  DropTarget(QtServer& server, WindowId window, ControlId control, QWidget* area, std::vector<std::string> ids)
      : QObject(area), server_(&server), window_(window), control_(control), area_(area), ids_(std::move(ids)) {
    area->setAcceptDrops(true);
    area->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != area_) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves them.
        auto* d = static_cast<QDropEvent*>(event);
        if (Takes(d->mimeData())) d->acceptProposedAction();
        else d->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(event);
        std::optional<DraggedRow> row = DraggedRowOf(d->mimeData());
        if (!row || !Takes(d->mimeData())) {
          d->ignore();
          return true;
        }
        d->acceptProposedAction();
        Deliver(*row);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  bool Takes(const QMimeData* mime) const {
    std::optional<DraggedRow> row = DraggedRowOf(mime);
    return row && std::find(ids_.begin(), ids_.end(), row->id) != ids_.end() && server_->Window(row->window);
  }

  // Both windows are looked up before anything is posted, so either both events go out or neither
  // does.
  void Deliver(const DraggedRow& row) {
    WindowRec* from = server_->Window(row.window);
    WindowRec* to = server_->Window(window_);
    if (!from || !to) return;
    Event drag = MakeEvent(EventKind::Drag, row.list);
    drag.hasValue = true;
    drag.value = row.row;
    drag.text = row.id;
    server_->PostEvent(*from, std::move(drag));
    Event drop = MakeEvent(EventKind::Drop, control_);
    drop.value = row.row;
    drop.text = row.id;
    server_->PostEvent(*to, std::move(drop));
  }

  QtServer* server_;
  WindowId window_;
  ControlId control_;
  QWidget* area_;
  std::vector<std::string> ids_;
};

}  // namespace

std::unique_ptr<QMimeData> MimeOf(const DraggedRow& row) {
  auto mime = std::make_unique<QMimeData>();
  // Window 7, list 3, row 2 and id "parts" give "7\n3\n2\nparts". An id must hold no newline,
  // since DraggedRowOf accepts exactly four parts.
  const QString data = QString::number(row.window) + '\n' + QString::number(row.list) + '\n' +
                       QString::number(row.row) + '\n' + Q(row.id);
  mime->setData(kDraggedRowMime, data.toUtf8());
  return mime;
}

std::optional<DraggedRow> DraggedRowOf(const QMimeData* mime) {
  if (!mime || !mime->hasFormat(kDraggedRowMime)) return std::nullopt;
  const QStringList parts = QString::fromUtf8(mime->data(kDraggedRowMime)).split('\n');
  if (parts.size() != 4) return std::nullopt;
  bool a = false, b = false, c = false;
  DraggedRow row;
  row.window = parts[0].toULongLong(&a);
  row.list = parts[1].toInt(&b);
  row.row = parts[2].toInt(&c);
  row.id = parts[3].toStdString();
  if (!a || !b || !c || row.row < 1) return std::nullopt;
  return row;
}

QWidget* DropArea(QWidget* control) {
  // An item view receives its mouse and drag events on the viewport, so a filter on the view
  // itself would miss them.
  if (auto* view = qobject_cast<QAbstractItemView*>(control)) return view->viewport();
  return control;
}

void MakeDragSource(WindowId window, ControlId list, RowTableView* view, std::string id) {
  // Not leaked: the view is its QObject parent and deletes it.
  new DragSource(window, list, view, std::move(id));
}

void MakeDropTarget(QtServer& server, WindowId window, ControlId control, QWidget* widget,
                    std::vector<std::string> ids) {
  new DropTarget(server, window, control, DropArea(widget), std::move(ids));
}

}  // namespace kvl::ui::qt
