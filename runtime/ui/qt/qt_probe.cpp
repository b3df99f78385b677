/*
 * Reads what a running window server's widgets show and acts on them, for callers that hold plain
 * window and control ids. The work is done in lambdas handed to OnGui, which supplies the
 * QtServer; ids are looked up again on each call and plain values come back, so no widget pointer
 * leaves a lambda. An unknown id or a widget of the wrong class gives an empty answer such as 0,
 * false or an empty Rect. Rows, columns, tabs and zones are counted from 1 by callers and from 0
 * inside. Code that measures or paints calls Settle first, and input goes straight to the widget
 * or action, so each function makes its own tests of visible and enabled.
 */
#include "runtime/ui/qt/qt_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCheckBox>
#include <QLabel>
#include <QAbstractItemView>
#include <QTableView>
#include <QTreeView>
#include <QToolButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QWindow>
#include <QBoxLayout>
#include <QPointer>
#include <QStandardItemModel>
#include <QTabWidget>
#include <chrono>
#include <future>
#include <thread>

#include "runtime/ui/qt/caption_tab_bar.h"
#include "runtime/ui/qt/drag_drop.h"
#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/qt/widgets.h"
#include "runtime/ui/qt/row_table.h"
#include "runtime/ui/qt/server_impl.h"

namespace kvl::ui::qt::probe {

namespace {

// Control 0 stands for the window itself: the subwindow around a child, title bar included, or the
// top widget of a window that has none. The result can also be null for a known control, because
// one shown as an action has no widget here; ShownControls and ControlRect then ask the toolbar
// for the button.
QWidget* WidgetOf(QtServer& s, WindowId window, ControlId control) {
  if (control == 0) {
    WindowRec* w = s.Window(window);
    if (!w) return nullptr;
    if (w->sub) return w->sub;
    return w->top;
  }
  ControlRec* c = s.ControlOf(window, control);
  return c ? c->widget.data() : nullptr;
}

// Pending layouts are done before anything is measured or painted.
void Settle() {
  // Qt posts layout requests and handles them at a later turn of the event loop. A null receiver
  // delivers those waiting for all objects of this thread at once; without that, a size read just
  // after a change would still be the old one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::Polish);
}

// grab() has the widget paint itself and its children into a pixmap, so the picture is whole even
// when other windows cover it. ScreenPixels is the counterpart that reads what the display really
// holds.
QImage GrabImage(QWidget* w) {
  Settle();
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

std::vector<WindowId> OpenWindows() {
  return OnGui<std::vector<WindowId>>([](QtServer& s) { return s.WindowIds(); });
}

WindowId WindowTitled(const std::string& title) {
  return OnGui<WindowId>([=](QtServer& s) -> WindowId {
    // The loop goes on after a match, so when two windows bear the same title the later one in
    // WindowIds order is returned. The title must match whole; 0 means that no window has it.
    WindowId found = 0;
    for (WindowId id : s.WindowIds()) {
      WindowRec* w = s.Window(id);
      QWidget* outer = w ? OuterWidget(*w) : nullptr;
      if (outer && S(outer->windowTitle()) == title) found = id;
    }
    return found;
  });
}

// The search runs over the window's declared model and not over its widgets, so an id found here
// does not say that the control is on view. ShownControls answers that.
ControlId ControlNamed(WindowId window, const std::string& what) {
  return OnGui<ControlId>([=](QtServer& s) -> ControlId {
    WindowRec* w = s.Window(window);
    const Control* c = w ? LocateControl(w->model, what) : nullptr;
    return c ? c->id : 0;
  });
}

// isVisibleTo(outer) asks whether the control would show if the window did, so the controls of a
// hidden window are still listed. A toolbar item is judged by the button its bar made for it. An
// action whose host is no toolbar has no widget to judge and is left out.
std::vector<ControlId> ShownControls(WindowId window) {
  return OnGui<std::vector<ControlId>>([=](QtServer& s) {
    std::vector<ControlId> out;
    WindowRec* w = s.Window(window);
    QWidget* outer = w ? WidgetOf(s, window, 0) : nullptr;
    if (!outer) return out;
    Settle();
    for (auto& [id, c] : w->controls) {
      QWidget* shown = c.widget.data();
      if (!shown && c.action)
        if (auto* bar = qobject_cast<QToolBar*>(c.host.data())) shown = bar->widgetForAction(c.action);
      if (c.kind == ControlKind::Tab) continue;  // its page is the sheet's
      if (shown && shown->isVisibleTo(outer)) out.push_back(id);
    }
    return out;
  });
}

ControlId Parent(WindowId window, ControlId control) {
  return OnGui<ControlId>([=](QtServer& s) -> ControlId {
    ControlRec* c = s.ControlOf(window, control);
    return c ? c->parent : 0;
  });
}

// A control shown as an action answers Item whatever kind its record holds. An unknown control
// answers String, so this result cannot be used to test whether a control exists.
ControlKind KindOf(WindowId window, ControlId control) {
  return OnGui<ControlKind>([=](QtServer& s) -> ControlKind {
    ControlRec* c = s.ControlOf(window, control);
    if (!c) return ControlKind::String;
    return c->action ? ControlKind::Item : c->kind;
  });
}

// Reads the table model and not the view, so the rows the model holds are given even when they are
// scrolled out of sight. Column 1 is model column 0. A control that is not a list gives an empty
// vector, the same as a list without rows.
std::vector<std::string> ColumnTexts(WindowId window, ControlId list, int column) {
  return OnGui<std::vector<std::string>>([=](QtServer& s) {
    std::vector<std::string> out;
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v) return out;
    RowTableModel* t = v->Table();
    for (int r = 0; r < t->rowCount(); ++r)
      out.push_back(S(t->data(t->index(r, column - 1), Qt::DisplayRole).toString()));
    return out;
  });
}

int SelectedRow(WindowId window, ControlId list) {
  return OnGui<int>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    return v ? v->SelectedRow() : 0;
  });
}

namespace {
// An image in widget pixels (device pixels and widget pixels agree) as
// plain values.
Image PlainImage(QImage img, QSize size) {
  Image out;
  // The scan lines are read as QRgb below, which needs this 32-bit format.
  img = img.convertToFormat(QImage::Format_RGB32);
  // A display with a pixel ratio of 2 gives a 400 by 200 picture for a 200 by 100 widget; it is
  // brought back to 200 by 100 so that pixel positions agree with widget positions. The fast
  // transformation picks existing pixels and blends none, so no colour appears that was not
  // painted. The mask below then drops the alpha byte: 0xFF112233 becomes 0x112233.
  if (img.size() != size) img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  out.width = img.width();
  out.height = img.height();
  out.pixels.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < out.width; ++x) out.pixels.push_back(static_cast<Colour>(line[x] & 0xFFFFFF));
  }
  return out;
}

// The widget, or the dialog `request` when `window` is 0.
QWidget* WindowOrDialog(QtServer& s, WindowId window, RequestId request) {
  // A window id other than 0 decides alone and the request is not looked at. Dialogs are searched
  // for window 0, passing over an entry whose widget is gone.
  if (window != 0) return WidgetOf(s, window, 0);
  for (const auto& d : s.Dialogs())
    if (d.request == request && d.widget) return d.widget;
  return nullptr;
}

// The display's pixels where `w` stands, read back from the screen.
Image ScreenPixels(QWidget* w) {
  if (!w || !w->isVisible()) return {};
  QScreen* screen = w->screen();
  if (!screen) return {};
  Settle();
  // mapToGlobal counts from the origin of the whole desktop, while grabWindow with window 0 counts
  // from the screen it is called on. A widget at 2000,100 on a screen that begins at 1920,0 is
  // therefore read at 80,100. Whatever covers the widget is in the picture too.
  const QPoint at = w->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
  return PlainImage(screen->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage(), w->size());
}
}  // namespace

Image Grab(WindowId window, ControlId control) {
  return OnGui<Image>([=](QtServer& s) {
    QWidget* w = WidgetOf(s, window, control);
    return w ? PlainImage(GrabImage(w), w->size()) : Image{};
  });
}

Image GrabBox(RequestId request) {
  return OnGui<Image>([=](QtServer& s) {
    QWidget* w = WindowOrDialog(s, 0, request);
    return w ? PlainImage(GrabImage(w), w->size()) : Image{};
  });
}

// Compares the dialog's width with what TitleWidth gives for its title. A request with no dialog
// answers false, just as a title that fits does.
bool TitleCut(RequestId request) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* w = WindowOrDialog(s, 0, request);
    if (!w) return false;
    Settle();
    return w->width() < TitleWidth(w, w->windowTitle());
  });
}

Image OnScreen(WindowId window) {
  return OnGui<Image>([=](QtServer& s) { return ScreenPixels(WindowOrDialog(s, window, 0)); });
}

Image BoxOnScreen(RequestId request) {
  return OnGui<Image>([=](QtServer& s) { return ScreenPixels(WindowOrDialog(s, 0, request)); });
}

// Unlike Grab, this does not scale to widget pixels: with a pixel ratio of 2 the file is twice as
// wide and high as the window. False means an unknown window or a file that could not be written.
bool SavePng(WindowId window, const std::string& path) {
  return OnGui<bool>([=](QtServer& s) {
    WindowRec* rec = s.Window(window);
    QWidget* w = WidgetOf(s, window, 0);
    if (!rec || !w) return false;
    // A frame is saved with its children; a child of the frame with its
    // title bar.
    return GrabImage(w).save(Q(path), "PNG");
  });
}

// The rectangle is relative to the whole list and not to its viewport, so the header above the
// rows is counted in y. A row scrolled out of view still has a rectangle, one that lies outside
// the viewport; a cell that does not exist or is hidden has an empty one.
Rect CellRect(WindowId window, ControlId list, int row, int column) {
  return OnGui<Rect>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v) return Rect{};
    Settle();
    QModelIndex idx = v->Table()->index(row - 1, column - 1);
    QRect r = v->visualRect(idx);
    if (!r.isValid()) return Rect{};
    QPoint at = v->viewport()->mapTo(v, r.topLeft());
    return Rect{at.x(), at.y(), r.width(), r.height()};
  });
}

Rect HeaderRect(WindowId window, ControlId list, int column) {
  return OnGui<Rect>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v) return Rect{};
    Settle();
    QHeaderView* header = v->horizontalHeader();
    const int section = column - 1;
    if (section < 0 || section >= header->count() || header->isSectionHidden(section) || !header->isVisible())
      return Rect{};
    // The section's viewport position already takes the sideways scroll into account. In a
    // GroupedHeader the caption may fill just part of the section, so its own CaptionRect replaces
    // the full height taken here.
    QRect caption(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
    if (auto* grouped = qobject_cast<GroupedHeader*>(header)) caption = grouped->CaptionRect(section);
    const QPoint at = header->viewport()->mapTo(v, caption.topLeft());
    return Rect{at.x(), at.y(), caption.width(), caption.height()};
  });
}

Rect ListScroll(WindowId window, ControlId list) {
  return OnGui<Rect>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v) return Rect{};
    Settle();
    const QScrollBar* across = v->horizontalScrollBar();
    const QScrollBar* down = v->verticalScrollBar();
    const auto range = [](const QScrollBar* bar) {
      return bar->isVisibleTo(bar->parentWidget()) || bar->parentWidget()->isVisible() ? bar->maximum() - bar->minimum()
                                                                                      : 0;
    };
    // This Rect is no place on the screen. x and y say how far the list is scrolled from the
    // start, w and h how far it can be: a sideways bar from 0 to 40 standing at 10 gives x 10 and
    // w 40. A bar whose policy is always off counts as range 0, since it may still hold a range.
    return Rect{across->value() - across->minimum(), down->value() - down->minimum(),
                v->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : range(across),
                v->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : range(down)};
  });
}

namespace {
// The vertical bar a list shows: the one of its place in all its rows, or
// the toolkit's over its rows; nullptr when it shows none.
QScrollBar* DownBar(RowTableView* v) {
  // When the list has a place bar, that bar decides alone: if it is hidden the answer is nullptr
  // and the toolkit's bar is not tried. The toolkit's own bar must also have somewhere to go, so
  // one with an empty range is not counted.
  if (QScrollBar* placed = v->PlaceBar()) return placed->isVisible() ? placed : nullptr;
  QScrollBar* own = v->verticalScrollBar();
  return v->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && own->isVisible() && own->maximum() > own->minimum()
             ? own
             : nullptr;
}
}  // namespace

Thumb ListThumb(WindowId window, ControlId list) {
  return OnGui<Thumb>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v) return Thumb{};
    Settle();
    QScrollBar* bar = DownBar(v);
    if (!bar) return Thumb{};
    // Both figures are percentages in whole numbers. With a range of 150, a page step of 50 and a
    // value of 75, the thumb stands at 75 * 100 / 150 = 50 and is 50 * 100 / 200 = 25 long. A
    // range of 0 is answered with position 0 to avoid dividing by it, and the length is at least
    // 1, however long the list.
    const int range = bar->maximum() - bar->minimum();
    return Thumb{range > 0 ? (bar->value() - bar->minimum()) * 100 / range : 0,
                 std::max(1, bar->pageStep() * 100 / (range + bar->pageStep()))};
  });
}

bool DragThumb(WindowId window, ControlId list, int at) {
  return OnGui<bool>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    QScrollBar* bar = v ? DownBar(v) : nullptr;
    if (!bar) return false;
    // Holding the slider down makes the bar report a move by the user, with its pressed, moved and
    // released signals, which setValue would not do. A bar without tracking takes the new value on
    // release, so the slider has to be let go last. With a range of 0 to 300, at 50 goes to 150,
    // and at 120 is held to 100 and goes to 300.
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->minimum() + (bar->maximum() - bar->minimum()) * std::clamp(at, 0, 100) / 100);
    bar->setSliderDown(false);
    return true;
  });
}

std::vector<HeaderGroup> HeaderGroups(WindowId window, ControlId list) {
  return OnGui<std::vector<HeaderGroup>>([=](QtServer& s) {
    std::vector<HeaderGroup> out;
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v) return out;
    Settle();
    auto* header = qobject_cast<GroupedHeader*>(v->horizontalHeader());
    // What the list declares, each group of neighbouring shown columns once.
    const std::vector<Column>& cols = v->Table()->Columns();
    for (size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].group.empty() || cols[i].hidden) continue;
      // Columns of the same group are joined when just hidden ones lie between them. The last
      // column is kept counted from 1, which is also the index from 0 of the column after it. With
      // columns 1 and 3 in one group and 2 hidden, last is 1, the loop looks at index 1, finds it
      // hidden, and last becomes 3. A shown column of another group or of none starts a new entry,
      // even if the text comes back later.
      if (!out.empty() && out.back().text == cols[i].group) {
        bool between = true;
        for (size_t j = static_cast<size_t>(out.back().last); j < i; ++j) between = between && cols[j].hidden;
        if (between) {
          out.back().last = static_cast<int>(i) + 1;
          continue;
        }
      }
      out.push_back(HeaderGroup{cols[i].group, static_cast<int>(i) + 1, static_cast<int>(i) + 1, {}});
    }
    // Without a grouped header on view the groups are still returned, with empty rectangles: the
    // list declares them but does not draw them.
    if (!header || !header->isVisible()) return out;
    // A span drawn by the header belongs to a declared group when both first column and text
    // agree; span.first counts from 0 and the group's from 1. A group for which no span matches
    // keeps its empty rectangle.
    for (const GroupedHeader::Span& span : header->Spans())
      for (HeaderGroup& g : out)
        if (g.first == span.first + 1 && Q(g.text) == span.text) {
          const QPoint at = header->viewport()->mapTo(v, span.rect.topLeft());
          g.rect = Rect{at.x(), at.y(), span.rect.width(), span.rect.height()};
        }
    return out;
  });
}

// Measured with the font of the list itself and without any cell margin, so a column needs more
// than this width to show the text whole.
int TextWidth(WindowId window, ControlId list, const std::string& text) {
  return OnGui<int>([=](QtServer& s) {
    QWidget* v = WidgetOf(s, window, list);
    return v ? v->fontMetrics().horizontalAdvance(Q(text)) : 0;
  });
}

Rect TabRect(WindowId window, ControlId sheet, int tab) {
  return OnGui<Rect>([=](QtServer& s) {
    auto* t = qobject_cast<CaptionTabWidget*>(WidgetOf(s, window, sheet));
    if (!t) return Rect{};
    Settle();
    // The tab bar gives a null rectangle for a tab that is hidden or does not exist, which becomes
    // an empty Rect below. A valid one is in the bar's coordinates and is mapped to the sheet's.
    QRect r = t->Bar()->tabRect(tab - 1);
    if (!r.isValid()) return Rect{};
    QPoint at = t->Bar()->mapTo(t, r.topLeft());
    return Rect{at.x(), at.y(), r.width(), r.height()};
  });
}

Rect ControlRect(WindowId window, ControlId control) {
  return OnGui<Rect>([=](QtServer& s) {
    QWidget* outer = WidgetOf(s, window, 0);
    WindowRec* w = s.Window(window);
    ControlRec* c = control ? s.ControlOf(window, control) : nullptr;
    if (!outer || !w || (control && !c)) return Rect{};
    Settle();
    // Control 0 asks here for the sized area inside the window and not for the window with its
    // title bar. The answer is relative to the outer widget in both cases, so the area's x and y
    // tell how far the decoration pushes it in.
    QWidget* shown = c ? c->widget.data() : SizedArea(*w);
    if (!shown && c && c->action)
      if (auto* bar = qobject_cast<QToolBar*>(c->host.data())) shown = bar->widgetForAction(c->action);
    if (!shown || !shown->isVisibleTo(outer)) return Rect{};
    QPoint at = shown->mapTo(outer, QPoint(0, 0));
    return Rect{at.x(), at.y(), shown->width(), shown->height()};
  });
}

bool TextCut(WindowId window, ControlId control) {
  return OnGui<bool>([=](QtServer& s) {
    ControlRec* c = s.ControlOf(window, control);
    QWidget* w = c ? c->widget.data() : nullptr;
    // This asks for real visibility, so a caption in a window that is not on show is reported as
    // not cut. ShownControls and ControlRect are less strict and look only up to the window.
    if (!w || !w->isVisible()) return false;
    Settle();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
      return CaptionWidth(static_cast<QAbstractButton*>(w)) > w->width();
    // A prompt's caption; a screen text shows values (see ValueCut).
    auto* l = qobject_cast<QLabel*>(w);
    // Wrapped text goes on to another line and rich text has a layout of its own, so the width of
    // one line says nothing about either.
    if (!l || c->kind != ControlKind::Prompt || l->wordWrap() || l->textFormat() == Qt::RichText) return false;
    // The mnemonic mark takes no room when drawn, so it is removed before measuring: "&Name"
    // counts as "Name". The margin is taken off on both sides, so contents 100 wide with a margin
    // of 2 leave 96, and a caption of 97 is cut.
    const QString shown = WithoutMnemonic(l->text()).trimmed();
    return l->fontMetrics().horizontalAdvance(shown) > l->contentsRect().width() - 2 * l->margin();
  });
}

bool ValueCut(WindowId window, ControlId control) {
  return OnGui<bool>([=](QtServer& s) {
    ControlRec* c = s.ControlOf(window, control);
    auto* l = c ? qobject_cast<QLabel*>(c->widget.data()) : nullptr;
    if (!l || !l->isVisible() || c->kind != ControlKind::String || l->wordWrap() || l->textFormat() == Qt::RichText)
      return false;
    Settle();
    // The value is measured as it stands, without removing mnemonic marks as TextCut does, so an
    // ampersand in the data counts as a character.
    return l->fontMetrics().horizontalAdvance(l->text().trimmed()) > l->contentsRect().width() - 2 * l->margin();
  });
}

std::string Text(WindowId window, ControlId control) {
  return OnGui<std::string>([=](QtServer& s) -> std::string {
    if (control == 0) {
      WindowRec* w = s.Window(window);
      if (!w) return {};
      QWidget* outer = OuterWidget(*w);
      return outer ? S(outer->windowTitle()) : std::string();
    }
    ControlRec* c = s.ControlOf(window, control);
    if (!c) return {};
    if (c->action) return S(ActionCaption(c->action));
    // From here on the widget's class decides what its text is. A null widget fails each cast and
    // ends as an empty string, the same as a class not listed. Button texts keep their mnemonic
    // marks, a spin box includes its prefix and suffix, and a progress bar gives its value as a
    // number.
    QWidget* w = c->widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return S(e->text());
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return S(t->toPlainText());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return S(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return S(l->text());
    if (auto* cb = qobject_cast<QComboBox*>(w)) return S(cb->currentText());
    if (auto* sp = qobject_cast<QAbstractSpinBox*>(w)) return S(sp->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return S(g->title());
    if (auto* bar = qobject_cast<QProgressBar*>(w)) return std::to_string(bar->value());
    return {};
  });
}

int CursorPosition(WindowId window, ControlId control) {
  // Position 0 is a real place, before the first character, so a control that is not a line entry
  // must answer something else. The same -1 is passed to OnGui beside the lambda.
  return OnGui<int>(
      [=](QtServer& s) {
        auto* e = qobject_cast<QLineEdit*>(WidgetOf(s, window, control));
        return e ? e->cursorPosition() : -1;
      },
      -1);
}

namespace {
// A menu item or toolbar button the user can choose now.
bool ActionUsable(const ControlRec& c) {
  // The action is used without a test, so callers check that the record has one. An item can be
  // enabled in itself and still be out of reach because the bar or menu that holds it is not; one
  // without a host is judged by its own state.
  if (!c.action->isVisible() || !c.action->isEnabled()) return false;
  return !c.host || (c.host->isVisible() && c.host->isEnabled());
}
}  // namespace

bool WaitCursor() {
  return OnGui<bool>([](QtServer&) {
    // Looks at the cursor set for the whole application, and at the latest one when several are
    // stacked. A wait cursor set on a single widget is not seen here.
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
  });
}

std::string Status(WindowId window, int zone) {
  return OnGui<std::string>([=](QtServer& s) -> std::string {
    WindowRec* w = s.Window(window);
    if (!w || zone < 1 || zone > static_cast<int>(w->zones.size())) return {};
    QLabel* l = w->zones[static_cast<size_t>(zone - 1)];
    return l ? S(l->text()) : std::string();
  });
}

bool AcceptsInput(WindowId window, ControlId control) {
  return OnGui<bool>([=](QtServer& s) {
    ControlRec* c = control ? s.ControlOf(window, control) : nullptr;
    if (c && c->action && !ActionUsable(*c)) return false;
    // An action has no widget of its own, so its host stands in for it in the tests that follow,
    // including the one for modal windows.
    QWidget* w = c && c->action ? c->host.data() : WidgetOf(s, window, control);
    if (!w) return false;
    if (!w->isVisible() || !w->isEnabled()) return false;
    // A modal window keeps input from every window but its own.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal->windowModality() == Qt::ApplicationModal) return false;
      // A window-modal box is taken to shut out the window its parent stands in. Top-level windows
      // are compared, so a child window is shut out together with the frame that holds it.
      if (modal->windowModality() == Qt::WindowModal && modal->parentWidget() &&
          modal->parentWidget()->window() == w->window())
        return false;
    }
    return true;
  });
}

bool Click(WindowId window, ControlId control) {
  return OnGui<bool>([=](QtServer& s) {
    ControlRec* c = s.ControlOf(window, control);
    if (!c) return false;
    if (c->action) {
      if (!ActionUsable(*c)) return false;
      // trigger() tells the program that the item was chosen without opening the menu first. On a
      // disabled action it would do nothing and give no sign, so ActionUsable is asked beforehand
      // to make the result false.
      c->action->trigger();
      return true;
    }
    // A tab is clicked on its caption in the sheet's bar.
    if (c->kind == ControlKind::Tab) {
      ControlRec* sheet = s.ControlOf(window, c->parent);
      auto* t = sheet ? qobject_cast<CaptionTabWidget*>(sheet->widget.data()) : nullptr;
      if (!t || !t->isVisible() || !t->isEnabled() || !t->isTabVisible(c->tabIndex) ||
          !t->isTabEnabled(c->tabIndex))
        return false;
      // The sheet is switched through its widget, with no mouse event. When this tab is already
      // the current one nothing changes and the answer is still true.
      t->setCurrentIndex(c->tabIndex);
      return true;
    }
    auto* b = qobject_cast<QAbstractButton*>(c->widget.data());
    // click() ignores a disabled button silently but would work on a hidden one, so both states
    // are tested here to refuse what a user could not press.
    if (!b || !b->isVisible() || !b->isEnabled()) return false;
    b->click();
    return true;
  });
}

bool ClickHeader(WindowId window, ControlId list, int shown) {
  return OnGui<bool>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v || !v->isVisible() || !v->isEnabled()) return false;
    Settle();
    QHeaderView* h = v->horizontalHeader();
    // Finds the section of the nth shown column, in logical order. With the second of three
    // columns hidden, shown 2 passes index 0 as the first, skips index 1 and stops at index 2.
    // Asking for more columns than are shown leaves -1 and the click is refused.
    int logical = -1;
    for (int i = 0, n = 0; i < h->count() && logical < 0; ++i)
      if (!h->isSectionHidden(i) && ++n == shown) logical = i;
    if (logical < 0) return false;
    // The middle of the section is used because a press near its edge can start a resize instead
    // of a click.
    const QPointF at(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2.0, h->height() / 2.0);
    const QPointF global = h->viewport()->mapToGlobal(at);
    // The last but one argument is the set of buttons held after the event: the left one for the
    // press, none for the release. The viewport is the target because a header takes its mouse
    // input there.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &release);
    return true;
  });
}

bool ClickRow(WindowId window, ControlId list, int row, Clicks how) {
  return OnGui<bool>([=](QtServer& s) {
    auto* v = qobject_cast<RowTableView*>(WidgetOf(s, window, list));
    if (!v || !v->isVisible() || !v->isEnabled()) return false;
    Settle();
    // On the first column shown (a hidden one has no place).
    int column = 0;
    while (column < v->Table()->columnCount() && v->isColumnHidden(column)) ++column;
    QRect cell = v->visualRect(v->Table()->index(row - 1, column));
    if (!cell.isValid()) return false;
    QPointF at = cell.center();
    QPointF global = v->viewport()->mapToGlobal(at);
    Qt::MouseButton button = how == Clicks::Right ? Qt::RightButton : Qt::LeftButton;
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
      QMouseEvent e(type, at, global, button, held, Qt::NoModifier);
      QCoreApplication::sendEvent(v->viewport(), &e);
    };
    // Events sent straight to a widget do not move the focus as a real click does, so it is set by
    // hand before the press.
    v->setFocus(Qt::MouseFocusReason);
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // A double click reaches a widget as press, release, double click, release. The first pair has
    // been sent above, so a list that selects on a single click does so first here as well.
    if (how == Clicks::Double) {
      send(QEvent::MouseButtonDblClick, button);
      send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return true;
  });
}

bool DragRow(WindowId window, ControlId list, int row, WindowId target, ControlId control) {
  // A drag begins on a row the user has pressed, so the row is clicked first. This is a call of
  // its own to the GUI thread, and the row stays clicked even if the drag is refused afterwards.
  if (!ClickRow(window, list, row)) return false;
  return OnGui<bool>([=](QtServer& s) {
    WindowRec* from = s.Window(window);
    const Control* declared = from ? FindControl(from->model, list) : nullptr;
    ControlRec* to = s.ControlOf(target, control);
    if (!declared || declared->dragId.empty() || !to || !to->widget || !to->widget->isVisible()) return false;
    Settle();
    QWidget* area = DropArea(to->widget);
    // The drag events only borrow this data, so it has to outlive both. It names the source
    // window, the list, the row and the drag id the list declares; a list without such an id was
    // refused above.
    const std::unique_ptr<QMimeData> mime = MimeOf({window, list, row, declared->dragId});
    const QPointF at = area->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    // Qt delivers a drop just to a widget that accepted the drag on entering, so a refusal ends
    // the drag here and no drop is sent.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &drop);
    return drop.isAccepted();
  });
}

bool Type(WindowId window, ControlId control, const std::string& text) {
  return OnGui<bool>([=](QtServer& s) {
    ControlRec* c = s.ControlOf(window, control);
    if (!c) return false;
    QWidget* w = c->widget;
    if (!w || !w->isVisible() || !w->isEnabled()) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (e->isReadOnly()) return false;
      e->setText(Q(text));
      // setText does not emit textEdited, which Qt keeps for changes made by the user, so the
      // signal is given by hand, followed by the one for leaving the entry. The text is read back
      // from the widget because a maximum length or an input mask may have changed it.
      emit e->textEdited(e->text());
      emit e->editingFinished();
      return true;
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
      if (t->isReadOnly()) return false;
      t->setPlainText(Q(text));
      // A plain text editor has no editingFinished signal, so the end of typing is told by a
      // focus-out event. The real focus does not move.
      QFocusEvent out(QEvent::FocusOut);
      QCoreApplication::sendEvent(t, &out);
      return true;
    }
    return false;
  });
}

bool PressKey(WindowId window, ControlId control, int code) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* w = WidgetOf(s, window, control);
    int qtKey = 0;
    Qt::KeyboardModifiers mods;
    // A code that QtKeyOf does not know is refused before the focus is touched and before any
    // event is sent.
    if (!w || !QtKeyOf(code, &qtKey, &mods)) return false;
    if (QWidget* top = w->window()) top->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    // Letters and digits carry the character they type.
    QString text;
    // The low byte of the code is the key and the modifier bits are tested apart. Code 'A' alone
    // carries the text "a", with the shift bit "A", and with the control or alt bit no text, so an
    // entry takes the latter as a command and not as typing.
    int base = code & 0xFF;
    if (!(code & (key::CtrlBit | key::AltBit)) && ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9'))) {
      QChar ch(base);
      text = (code & key::ShiftBit) ? QString(ch) : QString(ch.toLower());
    } else if (base == key::Space && !(code & (key::CtrlBit | key::AltBit))) {
      text = QStringLiteral(" ");
    }
    // Sent to the control itself and not to whichever widget has the focus; setting the focus
    // above is a request that the window system may not have granted yet.
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(w, &release);
    return true;
  });
}

bool PressCloseBox(WindowId window) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* w = WidgetOf(s, window, 0);
    if (!w) return false;
    // The window may refuse to close, and the result of close() is not passed on. True means that
    // the close was asked for; Visible or OpenWindows tells whether it happened.
    w->close();
    return true;
  });
}

ControlId Focused(WindowId window) {
  return OnGui<ControlId>([=](QtServer& s) -> ControlId {
    WindowRec* rec = s.Window(window);
    QWidget* focus = QApplication::focusWidget();
    if (!rec || !focus) return 0;
    // The control's own widget must have the focus. When it is on some other widget inside the
    // control, or on a widget with no record in this window, the answer is 0.
    for (auto& [id, c] : rec->controls)
      if (c.widget && c.widget == focus) return id;
    return 0;
  });
}

bool ShowAs(WindowId window, Show how) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* w = WidgetOf(s, window, 0);
    if (!w) return false;
    switch (how) {
      case Show::Minimized: w->showMinimized(); break;
      case Show::Maximized: w->showMaximized(); break;
      case Show::Normal: w->showNormal(); break;
    }
    return true;
  });
}

bool DragSize(WindowId window, int dx, int dy) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* w = WidgetOf(s, window, 0);
    if (!w || !w->isVisible()) return false;
    // resize() keeps within the widget's minimum and maximum size, so the window may change by
    // less than dx and dy while the answer is true. Negative values make it smaller.
    w->resize(w->size() + QSize(dx, dy));
    Settle();
    return true;
  });
}

bool DragBy(WindowId window, int dx, int dy) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* w = WidgetOf(s, window, 0);
    if (!w || !w->isVisible()) return false;
    // For a child window the position is relative to the area of its frame, for a top-level one to
    // the desktop; the offset means the same in both.
    w->move(w->pos() + QPoint(dx, dy));
    Settle();
    return true;
  });
}

namespace {
// The height of a child window's title and borders.
int ChildDecoration(const QStyle* style) {
  // One title bar and the border above and below: a title of 20 and a border of 4 make 28.
  return style->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}
}  // namespace

Rect ChildRoom() {
  return OnGui<Rect>([](QtServer&) {
    // A frame as the program opens one: a menu, a status line, the area.
    QMainWindow frame;
    frame.menuBar()->addMenu(QStringLiteral("&Archivo"));
    frame.statusBar()->addWidget(new QLabel(QStringLiteral("00:00")));
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    // Qt lays the frame out on show() as for a real window, but this attribute keeps it off the
    // display, so it has to be set before show(). The frame lives on the stack and owns the
    // widgets added to it, so they all go when the lambda returns.
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.resize(kFrameWidth, kFrameHeight);
    frame.show();
    Settle();
    const QSize room = area->viewport()->size();
    frame.hide();
    return Rect{0, 0, room.width(), room.height()};
  });
}

Rect WholeSize(WindowId window) {
  return OnGui<Rect>([=](QtServer& s) {
    WindowRec* w = s.Window(window);
    if (!w || !w->top) return Rect{};
    Settle();
    if (w->sub) return Rect{0, 0, w->sub->width(), w->sub->height()};
    // A window that is not in a frame is given the size it would have with a child's decoration,
    // so both kinds are measured alike. With a border of 4 and a title of 20, a top widget of 300
    // by 300 counts as 308 by 328.
    const int side = 2 * w->top->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return Rect{0, 0, w->top->width() + side, w->top->height() + ChildDecoration(w->top->style())};
  });
}

Rect Placement(WindowId window) {
  return OnGui<Rect>([=](QtServer& s) {
    WindowRec* w = s.Window(window);
    QWidget* outer = w ? OuterWidget(*w) : nullptr;
    if (!outer) return Rect{};
    Settle();
    // geometry() is relative to the parent widget, or to the desktop for a window without one, and
    // leaves out a frame drawn by the window system. WholeSize is the one that counts decoration.
    const QRect g = outer->geometry();
    return Rect{g.x(), g.y(), g.width(), g.height()};
  });
}

bool Visible(WindowId window) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* w = WidgetOf(s, window, 0);
    return w && w->isVisible();
  });
}

bool BringToFront(WindowId window) {
  return OnGui<bool>([=](QtServer& s) {
    WindowRec* w = s.Window(window);
    if (!w || !w->top) return false;
    if (w->sub) {
      // A child is made active within its frame's area; the frame itself is neither raised nor
      // activated.
      if (QMdiArea* area = w->sub->mdiArea()) area->setActiveSubWindow(w->sub);
      return true;
    }
    w->top->raise();
    // Activation is a request to the window system, which may grant it later or not at all. True
    // says that it was asked for, and FrontWindow tells the outcome.
    w->top->activateWindow();
    return true;
  });
}

WindowId FrontWindow() {
  return OnGui<WindowId>([](QtServer& s) -> WindowId {
    QWidget* active = QApplication::activeWindow();
    if (!active) return 0;
    for (WindowId id : s.WindowIds()) {
      WindowRec* w = s.Window(id);
      if (!w || w->top != active) continue;
      // The toolkit's active window is the frame, so the child in front is found through the
      // frame's area and the window id kept on the subwindow as a property. A frame without an
      // active child answers with its own id, and an active dialog that is no window's top widget
      // gives 0.
      if (w->mdi)
        if (QMdiSubWindow* sub = w->mdi->activeSubWindow())
          if (QVariant child = sub->property("kvlWindow"); child.isValid()) return child.toULongLong();
      return id;
    }
    return 0;
  });
}

WindowId KeyboardWindow() {
  return OnGui<WindowId>([](QtServer& s) -> WindowId {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible() || !focus->window()->isActiveWindow()) return 0;
    // The nearest ancestor that bears a window id wins, so focus in a child window gives the child
    // and not its frame. What is left over is focus in a frame's own parts. That takes two passes,
    // because isAncestorOf is false for the widget itself and the frame may hold the focus
    // directly.
    for (QObject* p = focus; p; p = p->parent())
      if (QVariant win = p->property("kvlWindow"); win.isValid()) return win.toULongLong();
    for (WindowId id : s.WindowIds())
      if (WindowRec* w = s.Window(id); w && w->frame && w->frame->isAncestorOf(focus)) return id;
    for (WindowId id : s.WindowIds())
      if (WindowRec* w = s.Window(id); w && w->frame && w->frame == focus) return id;
    return 0;
  });
}

std::optional<MenuShown> OpenMenu() {
  return OnGui<std::optional<MenuShown>>([](QtServer&) -> std::optional<MenuShown> {
    // With a submenu open this is the innermost menu, the last popup opened. Another kind of
    // popup, such as the list of a drop-down, fails the cast and counts as no menu. The
    // highlighted text stays empty while no item is active.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return std::nullopt;
    MenuShown shown;
    shown.menu = S(ActionCaption(menu->menuAction()));
    if (QAction* at = menu->activeAction()) shown.highlighted = S(ActionCaption(at));
    return shown;
  });
}

RequestId FrontBox() {
  return OnGui<RequestId>([](QtServer& s) -> RequestId {
    QWidget* active = QApplication::activeWindow();
    for (const auto& d : s.Dialogs())
      if (d.widget && d.widget == active) return d.request;
    return 0;
  });
}

namespace {
QScrollArea* ScrollerOf(QtServer& s, WindowId window) {
  WindowRec* w = s.Window(window);
  if (!w || !w->canvas || !w->canvas->parentWidget()) return nullptr;
  // QScrollArea puts its widget inside its viewport, so the area is two parents above the canvas.
  // The check on widget() makes sure that it scrolls this canvas and is not some outer area the
  // canvas merely stands in.
  auto* area = qobject_cast<QScrollArea*>(w->canvas->parentWidget()->parentWidget());
  return area && area->widget() == w->canvas ? area : nullptr;
}
}  // namespace

Rect ScrollRange(WindowId window) {
  return OnGui<Rect>([=](QtServer& s) -> Rect {
    Settle();
    QScrollArea* area = ScrollerOf(s, window);
    if (!area) return {};
    // The width and height are the furthest values of the two bars, not a size on the screen: 0
    // means that there is nothing to scroll that way.
    return {0, 0, area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum()};
  });
}

Rect ScrollToEnd(WindowId window) {
  return OnGui<Rect>([=](QtServer& s) -> Rect {
    Settle();
    QScrollArea* area = ScrollerOf(s, window);
    if (!area) return {};
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QWidget* outer = WidgetOf(s, window, 0);
    // The answer is where the viewport stands in the window, which scrolling does not change.
    // Together with ControlRect it shows whether a control came into view.
    const QPoint at = area->viewport()->mapTo(outer, QPoint(0, 0));
    return {at.x(), at.y(), area->viewport()->width(), area->viewport()->height()};
  });
}

namespace {
// The room of the window, in the coordinates of the screen.
QRect RoomOnScreen(const WindowRec& w) {
  // A child window has the visible area of its frame as its room. Any other window has its screen
  // without the parts the system reserves, such as a task bar. With no screen the rectangle is
  // empty, and nothing fits in it.
  if (w.sub && w.sub->mdiArea()) {
    QWidget* view = w.sub->mdiArea()->viewport();
    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
  }
  QWidget* outer = OuterWidget(w);
  QScreen* screen = outer ? outer->screen() : nullptr;
  return screen ? screen->availableGeometry() : QRect();
}
}  // namespace

Rect Room(WindowId window) {
  return OnGui<Rect>([=](QtServer& s) -> Rect {
    WindowRec* w = s.Window(window);
    if (!w) return {};
    Settle();
    QRect room = RoomOnScreen(*w);
    if (w->sub) room.moveTopLeft(QPoint(0, 0));  // a child is placed in its frame's area
    return {room.x(), room.y(), room.width(), room.height()};
  });
}

bool InView(WindowId window, ControlId control, Rect part) {
  return OnGui<bool>([=](QtServer& s) {
    WindowRec* w = s.Window(window);
    QWidget* outer = WidgetOf(s, window, 0);
    QWidget* shown = control ? WidgetOf(s, window, control) : nullptr;
    if (!w || !outer || !shown || !shown->isVisibleTo(outer)) return false;
    Settle();
    // The part is given in the control's own coordinates. Without a positive width and height the
    // whole control is meant.
    QRect r = part.w > 0 && part.h > 0 ? QRect(part.x, part.y, part.w, part.h) : shown->rect();
    // Each widget it stands in shows only what is inside it.
    for (QWidget* p = shown; p != outer; p = p->parentWidget()) {
      QWidget* holder = p->parentWidget();
      if (!holder) return false;
      r.translate(p->pos());
      if (!holder->rect().contains(r)) return false;
    }
    return RoomOnScreen(*w).contains(QRect(outer->mapToGlobal(r.topLeft()), r.size()));
  });
}

ControlId DefaultButton(WindowId window) {
  return OnGui<ControlId>([=](QtServer& s) -> ControlId {
    WindowRec* w = s.Window(window);
    if (!w) return 0;
    // The default button is known by a property on its widget and not by the toolkit's own default
    // flag. The first match among the window's controls is returned, and one recorded as hidden is
    // passed over.
    for (auto& [id, c] : w->controls)
      if (c.widget && c.kind == ControlKind::Button && c.widget->property("kvlDefault").toBool() && !c.hidden) return id;
    return 0;
  });
}

bool InButtonStrip(WindowId window, ControlId control) {
  return OnGui<bool>([=](QtServer& s) {
    ControlRec* c = s.ControlOf(window, control);
    return c && c->inStrip;
  });
}

std::string Tip(WindowId window, ControlId control) {
  return OnGui<std::string>([=](QtServer& s) -> std::string {
    QWidget* shown = control ? WidgetOf(s, window, control) : nullptr;
    if (!shown) return {};
    Settle();
    // A ShownText answers with its own Tip(), which is asked in place of the toolkit's tooltip
    // property; other widgets answer with that property.
    if (auto* text = dynamic_cast<ShownText*>(shown)) return S(text->Tip());
    return S(shown->toolTip());
  });
}

Rect ReachableArea(WindowId window) {
  return OnGui<Rect>([=](QtServer& s) -> Rect {
    WindowRec* w = s.Window(window);
    QWidget* outer = WidgetOf(s, window, 0);
    QWidget* area = w ? SizedArea(*w) : nullptr;
    if (!outer || !area) return {};
    Settle();
    // The room is moved into the window's coordinates, so that it can be cut with rectangles
    // mapped to the outer widget.
    const QRect room = RoomOnScreen(*w).translated(-outer->mapToGlobal(QPoint(0, 0)));
    if (QScrollArea* scroller = ScrollerOf(s, window)) {
      QWidget* view = scroller->viewport();
      const QRect seen = QRect(view->mapTo(outer, QPoint(0, 0)), view->size()).intersected(room);
      if (seen.isEmpty()) return {};
      // A bar kept off scrolls nothing, whatever range it holds.
      const QScrollBar* across = scroller->horizontalScrollBar();
      const QScrollBar* down = scroller->verticalScrollBar();
      const int wide = scroller->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : across->maximum();
      const int high = scroller->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : down->maximum();
      // Gives the area that scrolling can bring into sight, placed as things stand now. With 400
      // by 300 seen at 0,30, bars reaching 200 and 100, and the view scrolled 50 across, it starts
      // at -50,30 and measures 600 by 400.
      const QPoint start = seen.topLeft() - QPoint(across->value(), down->value());
      return {start.x(), start.y(), seen.width() + wide, seen.height() + high};
    }
    const QRect seen = QRect(area->mapTo(outer, QPoint(0, 0)), area->size()).intersected(room);
    return {seen.x(), seen.y(), seen.width(), seen.height()};
  });
}

std::optional<std::string> TrayTip(WindowId window) {
  return OnGui<std::optional<std::string>>([=](QtServer& s) -> std::optional<std::string> {
    WindowRec* w = s.Window(window);
    // No tray icon gives no value, while an icon without a tip gives an empty string, so a caller
    // can tell the two apart.
    if (!w || !w->tray) return std::nullopt;
    return S(w->tray->toolTip());
  });
}

bool ClickTray(WindowId window, int button) {
  return OnGui<bool>([=](QtServer& s) {
    WindowRec* w = s.Window(window);
    if (!w || !w->tray) return false;
    QSystemTrayIcon::ActivationReason why = button == key::MouseLeft2   ? QSystemTrayIcon::DoubleClick
                                            : button == key::MouseRight ? QSystemTrayIcon::Context
                                                                        : QSystemTrayIcon::Trigger;
    // The icon's signal is emitted directly, so the program's handler runs without the system's
    // tray taking part. Button codes other than the double left click and the right click count as
    // a plain click.
    emit w->tray->activated(why);
    return true;
  });
}

std::vector<Box> Boxes() {
  return OnGui<std::vector<Box>>([](QtServer& s) {
    std::vector<Box> out;
    for (const auto& d : s.Dialogs()) {
      if (!d.widget) continue;
      Box b;
      b.request = d.request;
      b.caption = S(d.widget->windowTitle());
      b.appModal = d.widget->windowModality() == Qt::ApplicationModal;
      // The kinds with a reading of their own are tried before the general case at the end, which
      // would otherwise take a file or calendar dialog for a plain set of labels, lists and
      // buttons.
      if (auto* m = qobject_cast<QMessageBox*>(d.widget.data())) {
        b.text = S(m->text());
        for (QAbstractButton* button : m->buttons()) b.buttons.push_back(S(button->text()));
      } else if (auto* files = qobject_cast<QFileDialog*>(d.widget.data())) {
        // Each filter keeps its whole text as the dialog lists it; the one chosen now is put in
        // b.filter after the views are read.
        for (const QString& f : files->nameFilters()) b.filters.push_back(S(f));
        for (QAbstractButton* button : files->findChildren<QPushButton*>())
          if (button->isVisible()) b.buttons.push_back(S(button->text()));
        for (QLabel* label : files->findChildren<QLabel*>())
          if (label->isVisible() && !label->text().isEmpty()) b.text += S(label->text()) + "\n";
        // What its views show: the captions and every cell of the files.
        for (QAbstractItemView* view : files->findChildren<QAbstractItemView*>()) {
          // A file dialog holds several views, and just those on show are read. Rows are counted
          // under the view's root index, the folder being shown, since the model reaches beyond
          // it. Captions come from a tree view alone and skip its hidden columns.
          if (!view->isVisible() || !view->model()) continue;
          if (auto* tree = qobject_cast<QTreeView*>(view))
            for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
              if (!tree->isColumnHidden(c))
                b.text += S(view->model()->headerData(c, Qt::Horizontal).toString()) + "\n";
          for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
              b.text += S(view->model()->index(r, c, view->rootIndex()).data().toString()) + "\n";
        }
        b.filter = S(files->selectedNameFilter());
      } else if (auto* cal = d.widget->findChild<QCalendarWidget*>()) {
        // The month and year shown, the months to choose and the days' names.
        for (QToolButton* button : cal->findChildren<QToolButton*>()) {
          if (!button->isVisible()) continue;
          if (!button->text().isEmpty()) b.text += S(button->text()) + "\n";
          if (QMenu* months = button->menu())
            for (QAction* a : months->actions()) b.text += S(a->text()) + "\n";
        }
        if (auto* days = cal->findChild<QTableView*>())
          for (int c = 0; c < days->model()->columnCount(); ++c)
            b.text += S(days->model()->index(0, c).data().toString()) + "\n";
      } else if (auto* menu = qobject_cast<QMenu*>(d.widget.data())) {
        // A popup menu is reported like a box whose buttons are its items, in menu order and
        // without separators. Disabled items are included.
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) b.buttons.push_back(S(a->text()));
      } else {
        // Any other dialog: its labels and the items of its drop lists.
        for (QLabel* label : d.widget->findChildren<QLabel*>())
          if (label->isVisible() && !label->text().isEmpty()) b.text += S(label->text()) + "\n";
        // Drop lists are read with all their items, whether the list is visible or not, while
        // labels and buttons must be visible.
        for (QComboBox* list : d.widget->findChildren<QComboBox*>())
          for (int i = 0; i < list->count(); ++i) b.text += S(list->itemText(i)) + "\n";
        for (QAbstractButton* button : d.widget->findChildren<QPushButton*>())
          if (button->isVisible()) b.buttons.push_back(S(button->text()));
      }
      out.push_back(std::move(b));
    }
    return out;
  });
}

bool AnswerBox(RequestId request, int button) {
  return OnGui<bool>([=](QtServer& s) {
    for (const auto& d : s.Dialogs())
      if (d.request == request && d.widget) return PressBoxButton(d.widget, button);
    return false;
  });
}

bool AnswerDialog(RequestId request, bool accept, const std::string& text) {
  return OnGui<bool>([=](QtServer& s) {
    QWidget* widget = nullptr;
    for (const auto& d : s.Dialogs())
      if (d.request == request) widget = d.widget;
    if (!widget) return false;
    // A popup menu is closed without choosing anything, whatever accept and text say.
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
      menu->close();
      return true;
    }
    auto* dialog = qobject_cast<QDialog*>(widget);
    // Message boxes are refused here because they are answered by a button, through AnswerBox.
    if (!dialog || qobject_cast<QMessageBox*>(widget)) return false;
    if (!accept) {
      dialog->reject();
      return true;
    }
    // An empty text takes what the dialog shows.
    if (text.empty()) {
    } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
      // Into the folder, then the name typed where the user types it.
      QFileInfo chosen(QDir::fromNativeSeparators(Q(text)));
      files->setDirectory(chosen.absolutePath());
      // This is the object name of the name entry in Qt's own file dialog. A dialog without that
      // entry is refused and stays open, with its folder already changed.
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!name) return false;
      name->setText(chosen.fileName());
    } else if (auto* cal = dialog->findChild<QCalendarWidget*>()) {
      // The text must be year, month and day with dashes. Any other form leaves the dialog open
      // and its date untouched, so the caller can try again.
      QDate date = QDate::fromString(Q(text), QStringLiteral("yyyy-MM-dd"));
      if (!date.isValid()) return false;
      cal->setSelectedDate(date);
    } else if (auto* list = dialog->findChild<QComboBox*>()) {
      // findText looks for the whole item, with the same upper and lower case, so part of an item
      // is not enough.
      const int item = list->findText(Q(text));
      if (item < 0) return false;
      list->setCurrentIndex(item);
    }
    // A dialog may check its contents in accept() and stay open, as a file dialog does when the
    // file it must open is missing. True therefore means that it was accepted by the caller, not
    // that it has closed. A text given to a dialog with none of the parts above is ignored.
    dialog->accept();
    return true;
  });
}

namespace {
QPointer<QWidget> bareList;  // the bare list window open now (GUI thread only)
}  // namespace

// On the GUI thread the wait is skipped: looping there would hold up the very timers it waits for.
// From another thread each question returns to the caller in between, so the event loop can turn.
// The paints then posted are delivered at once.
void PaintPending() {
  // A window's paint that the server has let go reaches the toolkit at its
  // next turn of timers, which a call waiting here from another thread
  // lets come.
  while (!OnGuiThread() && OnGui<bool>([](QtServer& s) { return s.PaintsLetGo(); })) std::this_thread::yield();
  OnGui<bool>([](QtServer&) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return true;
  });
}

void OpenBareList(int tools, int tabs, const std::vector<std::vector<std::string>>& rows, int buttons) {
  OnGui<bool>([=](QtServer&) {
    // A window of plain toolkit widgets that the server does not know, so it has no window id and
    // the functions above cannot reach it. Its parts are children of w, the model included, and go
    // with it when closing deletes it.
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle("Lista");
    auto* layout = new QVBoxLayout(w);
    auto* bar = new QHBoxLayout;
    for (int i = 0; i < tools; ++i) {
      auto* tool = new QToolButton(w);
      tool->setText("Herramienta " + QString::number(i + 1));
      tool->setAutoRaise(true);
      bar->addWidget(tool);
    }
    layout->addLayout(bar);
    auto* sheet = new QTabWidget(w);
    for (int i = 0; i < tabs; ++i) {
      auto* page = new QWidget(sheet);
      auto* line = new QHBoxLayout(page);
      line->addWidget(new QLabel("Localizador:", page));
      line->addWidget(new QLineEdit(page));
      sheet->addTab(page, "&" + QString::number(i + 1) + ") Orden");
    }
    layout->addWidget(sheet);
    // The first row sets the number of columns. A shorter row leaves its last cells empty and the
    // extra cells of a longer one are dropped: after a first row of 3, a row of 2 has no third
    // cell and a row of 5 loses two.
    const int columns = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    auto* model = new QStandardItemModel(static_cast<int>(rows.size()), columns, w);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < columns && c < static_cast<int>(rows[r].size()); ++c)
        model->setItem(r, c, new QStandardItem(Q(rows[r][c])));
    auto* table = new QTableView(w);
    table->setModel(model);
    // As tall as the page, as a list window shows its page whole.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            table->verticalHeader()->defaultSectionSize() * static_cast<int>(rows.size()) +
                            2 * table->frameWidth());
    layout->addWidget(table);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < buttons; ++i) row->addWidget(new QPushButton("Botón " + QString::number(i + 1), w));
    layout->addLayout(row);
    w->show();
    Settle();
    // Delivers the waiting repaint now, so the window's first painting is not left for a later
    // turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    bareList = w;
    return true;
  });
}

void CloseBareList() {
  OnGui<bool>([](QtServer&) {
    // The pointer turns null when the window is deleted, so closing again, or after the user
    // closed the window, does nothing.
    if (bareList) bareList->close();
    // Closing posts the deletion for later; sending it here lets the window go without waiting for
    // the event loop's next turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
  });
}

}  // namespace kvl::ui::qt::probe
