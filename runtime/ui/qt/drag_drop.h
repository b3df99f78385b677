// Dragging a list row onto another list or onto a picture, on Qt.
//
// A list that declares a drag id starts a drag when the user presses a row
// and moves the mouse; the drag carries the window, the list, the row and
// the id. A control that lists the id among its drop ids takes the drop:
// the list dragged from gets Drag (text: the id, value: the row), then the
// control dropped on gets Drop (text: the id, value: the row). Other
// controls refuse the drag (the pointer shows it cannot drop).
//
// Namespace kvl::ui::qt.
#pragma once

#include <QMimeData>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/model.h"

namespace kvl::ui::qt {

class QtServer;
class RowTableView;

// What a drag carries.
struct DraggedRow {
  WindowId window = 0;
  ControlId list = 0;
  int row = 0;  // 1-based
  std::string id;
};
inline constexpr const char* kDraggedRowMime = "application/x-kavrel-dragged-row";
std::unique_ptr<QMimeData> MimeOf(const DraggedRow& row);
std::optional<DraggedRow> DraggedRowOf(const QMimeData* mime);

// The widget that takes a control's drops: a list's viewport, else itself.
QWidget* DropArea(QWidget* control);

// Makes `view` start drags of its rows carrying `id`.
void MakeDragSource(WindowId window, ControlId list, RowTableView* view, std::string id);
// Makes `control` take drops of the ids.
void MakeDropTarget(QtServer& server, WindowId window, ControlId control, QWidget* widget,
                    std::vector<std::string> ids);

}  // namespace kvl::ui::qt
