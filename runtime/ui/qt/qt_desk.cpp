/*
 * Drives the program's windows the way a user's hand and eyes would: it finds windows by title and
 * controls by name, reads what they show, and feeds mouse and key events into Qt's own entry
 * points so that they take the normal route through the toolkit. Lookups and widget access run on
 * the GUI thread through OnGui. Window and control records are used inside one such call and
 * looked up again in the next, because the program's procedures may close or change a window in
 * between. Clicks on a window go through Hand, which refuses blocked windows, brings the window to
 * the front, acts and then settles.
 */
#include "runtime/ui/qt/qt_desk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <QWindow>
#include <functional>
#include <thread>

#include "runtime/core/text.h"
#include "runtime/ui/qt/caption_tab_bar.h"
#include "runtime/ui/qt/qt_probe.h"
#include "runtime/ui/qt/row_table.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/thread.h"

// The window system's way in for mouse and keys, as the platform delivers
// them (exported by QtGui; the toolkit's test library declares them too).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace kvl::ui::qt {

namespace {

using Ms = std::chrono::milliseconds;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }


// Pending layouts are done before anything is measured.
void Layouts() {
  // A null receiver means every object with such events pending on this thread. Only these two
  // event types are delivered, so queued calls and input stay in the queue and no unrelated work
  // runs in the middle of a measurement.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::Polish);
}

// --- finding ------------------------------------------------------------------

std::string TitleOf(const WindowRec& w) {
  QWidget* outer = OuterWidget(w);
  return outer ? S(outer->windowTitle()) : std::string();
}

// The newest open window with this title (trailing blanks not compared).
WindowRec* Titled(QtServer& s, const std::string& title) {
  // Overwritten at each match, so the last one in WindowIds() order wins. Windows that are closing
  // or have no widget are passed over: when a window is reopened under the same title, the old one
  // cannot be picked while it goes away.
  WindowRec* found = nullptr;
  for (WindowId id : s.WindowIds()) {
    WindowRec* w = s.Window(id);
    if (w && !w->closing && OuterWidget(*w) && text::CompareClipped(TitleOf(*w), title) == 0) found = w;
  }
  return found;
}

ControlRec* Locate(QtServer& s, WindowRec& w, const std::string& what, bool (*want)(ControlKind)) {
  // The model resolves the name and the server's record holds the widget or action. Null comes
  // back when either has nothing, so callers need a single test.
  const Control* c = LocateControl(w.model, what, want);
  return c ? s.ControlOf(w.id, c->id) : nullptr;
}

ControlRec* FirstOfKind(WindowRec& w, ControlKind kind) {
  for (auto& [id, c] : w.controls)
    if (c.kind == kind) return &c;
  return nullptr;
}

ControlRec* ListOf(QtServer& s, WindowRec& w, const std::string& list) {
  // An empty name stands for the window's first list, which lets callers leave the name out in a
  // window that has just one.
  return list.empty() ? FirstOfKind(w, ControlKind::List) : Locate(s, w, list, IsList);
}

// The widget a control shows as (a toolbar button's is the bar's button).
QWidget* Shown(const ControlRec& c) {
  if (c.widget) return c.widget;
  if (c.action)
    if (auto* bar = qobject_cast<QToolBar*>(c.host.data())) return bar->widgetForAction(c.action);
  return nullptr;
}

std::string NameOf(const WindowRec& w, ControlId id) {
  const Control* c = FindControl(w.model, id);
  if (!c) return {};
  // The first of name, use and text that is not empty is taken, so a control without a name is
  // still reported by something readable.
  if (!c->name.empty()) return c->name;
  if (!c->use.empty()) return c->use;
  return c->text;
}

// The control (of any window) a widget belongs to, nearest first.
std::string Describe(QtServer& s, QWidget* hit) {
  // Climbs outwards from the widget hit, so the viewport inside a list is reported as the list. At
  // each level a window's controls are tried before the window itself; a widget that belongs to
  // none of them ends as its class name.
  for (QWidget* x = hit; x; x = x->parentWidget()) {
    for (WindowId id : s.WindowIds()) {
      WindowRec* w = s.Window(id);
      if (!w) continue;
      for (auto& [cid, c] : w->controls)
        if (Shown(c) == x) return "control " + Quote(NameOf(*w, cid)) + " of window " + Quote(TitleOf(*w));
      if (OuterWidget(*w) == x) return "window " + Quote(TitleOf(*w));
    }
  }
  return hit ? std::string("a ") + hit->metaObject()->className() : std::string("nothing");
}

// The control whose widget holds `focus` in window `w` (0: none).
ControlId ControlHolding(WindowRec& w, QWidget* focus) {
  // The focus often sits on an inner part, such as the line edit of a spin box, so its parents are
  // tried in turn. Sheets, tabs, groups and options are skipped: they merely contain other
  // controls, and would otherwise claim a focus that belongs to none of their contents.
  for (QWidget* x = focus; x; x = x->parentWidget())
    for (auto& [id, c] : w.controls)
      if (c.widget && c.widget == x && c.kind != ControlKind::Tab && c.kind != ControlKind::Sheet &&
          c.kind != ControlKind::Group && c.kind != ControlKind::Option)
        return id;
  return 0;
}

QWidget* FocusOf(WindowRec& w) {
  QWidget* outer = OuterWidget(w);
  QWidget* focus = QApplication::focusWidget();
  // When the focus is in another window, the widget this window remembers as its focus child is
  // used: the one that would get the keys if the window were activated.
  if (outer && focus && outer->isAncestorOf(focus)) return focus;
  return outer ? outer->focusWidget() : nullptr;
}

// --- the hand -------------------------------------------------------------------

bool ReadOnly(const QWidget* widget) {
  // The casts give null for a null widget too, so a control without a widget falls through to
  // false.
  if (auto* e = qobject_cast<const QLineEdit*>(widget)) return e->isReadOnly();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(widget)) return t->isReadOnly();
  if (auto* sp = qobject_cast<const QAbstractSpinBox*>(widget)) return sp->isReadOnly();
  return false;
}

// The hand's own clock: clicks far apart unless they are meant as a double
// click.
int Clock() {
  static int now = 1000;
  // Each call moves on two seconds, while one use of Mouse takes at most 40 ms of this time. Two
  // separate clicks therefore lie at least 1960 ms apart, however quickly they are sent.
  now += 2000;
  return now;
}

void Mouse(QWidget* widget, QPoint inside, Qt::MouseButton button, bool twice) {
  // Events enter at the native window of the top level, since child widgets and windows inside a
  // frame need not have one. The point goes from the widget to the screen and from there to that
  // window's coordinates.
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  const QPointF global = widget->mapToGlobal(QPointF(inside));
  const QPointF local = window->mapFromGlobal(global);
  int at = Clock();
  // The pointer arrives before it presses, so that hover and enter handling happens first, as with
  // a real mouse.
  qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, at);
  for (int n = twice ? 2 : 1; n > 0; --n) {
    // With `twice` the presses come at 10 and 30 ms after the start, 20 ms apart, which the
    // toolkit joins into a double click.
    at += 10;
    qt_handleMouseEvent(window, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, at);
    at += 10;
    // On release the state of held buttons is already empty, while the button argument still names
    // the one that went up.
    qt_handleMouseEvent(window, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier, at);
  }
}

// The character a key types, when it types one.
QString KeyText(int code) {
  // The low byte is the key and the modifier bits are tested apart. 'A' alone types "a", and with
  // ShiftBit "A". With Ctrl or Alt there is no text, so that Ctrl+A stays a command and does not
  // insert a letter.
  const int base = code & 0xFF;
  if (code & (key::CtrlBit | key::AltBit)) return {};
  if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) {
    const QChar ch(base);
    return (code & key::ShiftBit) ? QString(ch) : QString(ch.toLower());
  }
  if (base == key::Space) return QStringLiteral(" ");
  return {};
}

// The window that takes the keys now: a popup's, the focused one, the active one.
QWindow* KeyWindow() {
  // An open menu or drop list takes the keys although the focus window has not changed, so it has
  // to be asked first.
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
  if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
  if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
  return nullptr;
}

bool SendKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
  QWindow* window = KeyWindow();
  if (!window) return false;
  qt_handleKeyEvent(window, QEvent::KeyPress, qtKey, mods, text, false, 1);
  // The press may close the window or open another. The receiver is looked up again instead of
  // reusing a pointer that may be dead, and with no window left the release is dropped.
  if (QWindow* still = KeyWindow()) qt_handleKeyEvent(still, QEvent::KeyRelease, qtKey, mods, text, false, 1);
  return true;
}

bool SendCode(int code) {
  int qtKey = 0;
  Qt::KeyboardModifiers mods;
  if (!QtKeyOf(code, &qtKey, &mods)) return false;
  // Qt delivers Shift+Tab from a keyboard as Key_Backtab, with Shift still set, and moves the
  // focus backwards on that key.
  if (qtKey == Qt::Key_Tab && (mods & Qt::ShiftModifier)) qtKey = Qt::Key_Backtab;
  return SendKey(qtKey, mods, KeyText(code));
}

// Typed text, a character a key.
bool SendText(const QString& text) {
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    int qtKey = Qt::Key_unknown;
    // Qt has one key code for both cases of a letter, and the text carries the case: 'b' goes as
    // Key_B with the text "b". Characters beyond ASCII go as Key_unknown and are entered through
    // their text alone.
    if (u >= 'a' && u <= 'z') qtKey = Qt::Key_A + (u - 'a');
    else if (u >= 'A' && u <= 'Z') qtKey = Qt::Key_A + (u - 'A');
    else if (u >= '0' && u <= '9') qtKey = Qt::Key_0 + (u - '0');
    else if (u == ' ') qtKey = Qt::Key_Space;
    else if (u < 0x80) qtKey = u;  // punctuation keys are their characters
    // SendKey asks for the receiving window at each character, so typing stops as soon as no
    // window takes keys.
    if (!SendKey(qtKey, Qt::NoModifier, QString(ch))) return false;
  }
  return true;
}

// The window in front, as a click on its title bar brings it.
void Front(WindowRec& w) {
  // A window inside the frame is made active in its area first, and then the frame itself among
  // the desktop's windows. Each step is skipped when already true, to avoid needless activation
  // events.
  if (w.sub) {
    if (QMdiArea* area = w.sub->mdiArea(); area && area->activeSubWindow() != w.sub) area->setActiveSubWindow(w.sub);
    if (QWidget* top = w.sub->window(); top && QApplication::activeWindow() != top) top->activateWindow();
    return;
  }
  if (w.top && QApplication::activeWindow() != w.top) {
    w.top->raise();
    w.top->activateWindow();
  }
}

// Why the hand cannot click `widget` at `inside` (its own pixels); empty
// when it can.
std::string Unreachable(QtServer& s, WindowRec& w, QWidget* widget, const std::string& what, QPoint inside) {
  // The tests run from the plainest reason to the least obvious: hidden, disabled, without size,
  // cut off by a container, off the screen, covered. The text returned goes straight into the
  // failure, so the first reason that holds is the one reported. A null widget counts as hidden.
  const std::string name = "control " + Quote(what);
  if (!widget || !widget->isVisible()) return name + " is hidden";
  if (!widget->isEnabled()) return name + " is disabled";
  if (widget->width() <= 0 || widget->height() <= 0)
    return name + " has no size (" + std::to_string(widget->width()) + "x" + std::to_string(widget->height()) + ")";
  // A form that scrolls is scrolled to it, as a user does with its bars.
  for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      // With margins of zero the area scrolls just as far as needed. The climb goes on, so nested
      // scroll areas are handled from the inner to the outer one.
      area->ensureWidgetVisible(widget, 0, 0);
      Layouts();
    }
  QWidget* outer = OuterWidget(w);
  QWidget* top = widget->window();
  // Taken after the scrolling, because that moves the widget on the screen; an earlier value would
  // point at its old place.
  const QPoint global = widget->mapToGlobal(inside);
  // The first container that cuts the point off: the window's own, or what
  // holds the window (the frame's area).
  QWidget* cut = nullptr;
  // Stops at the first container that does not hold the point, and at the latest at the top-level
  // window. For a window inside the frame, the walk passes its edge and goes on through the
  // frame's area.
  for (QWidget* p = widget->parentWidget(); p && !cut; p = p->parentWidget()) {
    if (!QRect(p->mapToGlobal(QPoint(0, 0)), p->size()).contains(global)) cut = p;
    if (p == top) break;
  }
  if (cut) {
    // Tells a form laid out too small from a window that is partly pushed out of the frame. In the
    // first case the container that cuts is the window or lies inside it.
    const bool own = outer && (cut == outer || outer->isAncestorOf(cut));
    const QPoint at = outer && outer->isAncestorOf(widget) ? widget->mapTo(outer, QPoint(0, 0)) : widget->pos();
    const QSize room = outer ? outer->size() : QSize();
    const std::string where = " (at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                              std::to_string(widget->width()) + "x" + std::to_string(widget->height()) +
                              " in a window of " + std::to_string(room.width()) + "x" + std::to_string(room.height());
    if (own) return name + " stands outside its window" + where + ")";
    return name + " stands outside what the frame shows of its window" + where + ", the frame shows " +
           std::to_string(cut->width()) + "x" + std::to_string(cut->height()) + ")";
  }
  // The point can lie well inside its window while the window itself hangs over the screen's edge.
  if (!QGuiApplication::screenAt(global))
    return name + " stands outside the screen (at " + std::to_string(global.x()) + "," + std::to_string(global.y()) +
           ")";
  // childAt gives null on bare background, which is then the top-level window itself. A hit on a
  // descendant of the widget counts as reaching it, since lists and spin boxes are covered by
  // their own inner parts.
  QWidget* hit = top->childAt(top->mapFromGlobal(global));
  if (!hit) hit = top;
  if (hit != widget && !widget->isAncestorOf(hit)) return name + " is covered by " + Describe(s, hit);
  return {};
}

}  // namespace

class QtDesk final : public Desk {
 public:
  bool Settle(Ms timeout) override {
    // One deadline for all rounds: with a timeout of 500 ms, a first round that takes 300 leaves
    // 200 to the others.
    const auto until = SteadyClock::now() + timeout;
    // What the GUI thread has still to deliver reaches the procedures, and
    // what they show back is on the widgets.
    for (int round = 0; round < 3; ++round) {
      // An empty call: it returns once the GUI thread has got round to it. Each round waits for
      // that thread and then for the procedures, and a further round picks up what the procedures
      // have given the GUI thread meanwhile.
      if (!OnGui<bool>([](QtServer&) { return true; })) return false;
      const auto left = std::chrono::duration_cast<Ms>(until - SteadyClock::now());
      // Past the deadline the wait gets zero and not a negative time, so it still reports whether
      // things are idle at this moment.
      if (!activity::WaitIdle(left > Ms(0) ? left : Ms(0))) return false;
    }
    // Layouts are flushed last, so that readings taken right after settling see final sizes.
    return OnGui<bool>([](QtServer&) {
      Layouts();
      return true;
    });
  }

  bool WaitWindow(const std::string& title, Ms timeout) override {
    const auto until = SteadyClock::now() + timeout;
    // The result is not looked at: a program still busy at this point may yet open the window, and
    // the loop below keeps asking until the deadline.
    Settle(timeout);
    while (!IsOpen(title)) {
      // The deadline is tested after IsOpen, so a window already open is found even with a timeout
      // of zero.
      if (SteadyClock::now() >= until) return false;
      std::this_thread::sleep_for(Ms(10));
    }
    // A window that appears just before the deadline would leave no time to fill it, hence the
    // extra second. The title is asked again afterwards, because the procedures may close or
    // rename the window while settling.
    Settle(std::chrono::duration_cast<Ms>(until - SteadyClock::now()) + Ms(1000));
    return IsOpen(title);
  }

  bool WaitDialog(Ms timeout) override {
    const auto until = SteadyClock::now() + timeout;
    while (PendingDialog().empty()) {
      if (SteadyClock::now() >= until) return false;
      std::this_thread::sleep_for(Ms(10));
    }
    // The dialog has been seen by now, so a settle that runs out of time does not change the
    // answer.
    Settle(timeout);
    return true;
  }

  // --- reading ---

  std::vector<std::string> Titles() const override {
    return OnGui<std::vector<std::string>>([](QtServer& s) {
      std::vector<std::string> out;
      for (WindowId id : s.WindowIds())
        if (WindowRec* w = s.Window(id); w && !w->closing && OuterWidget(*w)) out.push_back(TitleOf(*w));
      return out;
    });
  }

  bool IsOpen(const std::string& title) const override {
    return OnGui<bool>([title](QtServer& s) { return Titled(s, title) != nullptr; });
  }

  bool IsBlocked(const std::string& title) const override {
    return OnGui<bool>([title](QtServer& s) {
      WindowRec* w = Titled(s, title);
      // blockedBy is a count, so the window stays blocked until it is back at zero. A window that
      // is not open reads as not blocked.
      return w && w->blockedBy > 0;
    });
  }

  Outcome Text(const std::string& title, const std::string& control) const override {
    return OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("no window " + Quote(title));
      // A null filter accepts controls of any kind, as reading, unlike clicking, makes sense for
      // all of them.
      ControlRec* c = Locate(s, *w, control, nullptr);
      if (!c) return Outcome::Fail("no control " + Quote(control) + " in " + Quote(title));
      return Outcome::Text(ShownText(*w, *c));
    });
  }

  std::optional<ControlState> State(const std::string& title, const std::string& control) const override {
    return OnGui<std::optional<ControlState>>([=](QtServer& s) -> std::optional<ControlState> {
      WindowRec* w = Titled(s, title);
      ControlRec* c = w ? Locate(s, *w, control, nullptr) : nullptr;
      if (!c) return std::nullopt;
      Layouts();
      ControlState st;
      QWidget* outer = OuterWidget(*w);
      // Menu and toolbar items may exist as an action alone, with no widget to ask; their state is
      // read from the action.
      if (c->action && !c->widget) {
        st.hidden = !c->action->isVisible();
        st.disabled = !c->action->isEnabled();
        st.checked = c->action->isChecked();
        // A submenu's items are shown when its menu is.
        for (const ControlRec* p = s.ControlOf(w->id, c->parent); p; p = s.ControlOf(w->id, p->parent)) {
          if (p->action && !p->action->isVisible()) st.hidden = true;
          if (p->action && !p->action->isEnabled()) st.disabled = true;
        }
      } else {
        QWidget* widget = Shown(*c);
        if (c->kind == ControlKind::Tab) {
          ControlRec* sheet = s.ControlOf(w->id, c->parent);
          auto* tabs = sheet ? qobject_cast<CaptionTabWidget*>(sheet->widget.data()) : nullptr;
          // A tab has no widget of its own: it is an index in its parent sheet, so both the sheet
          // and that index must be visible.
          st.hidden = !tabs || !tabs->isVisibleTo(outer) || !tabs->isTabVisible(c->tabIndex);
          st.disabled = !tabs || !tabs->isEnabledTo(outer) || !tabs->isTabEnabled(c->tabIndex);
        } else {
          // Visibility and enabling are asked relative to the window's outer widget. A window that
          // is itself hidden or disabled as a whole therefore does not make each of its controls
          // look so.
          st.hidden = !widget || !widget->isVisibleTo(outer);
          st.disabled = !widget || (widget != outer && !widget->isEnabledTo(outer));
        }
        st.readOnly = ReadOnly(widget);
        if (auto* b = qobject_cast<QAbstractButton*>(widget)) st.checked = b->isChecked();
        if (auto* v = qobject_cast<RowTableView*>(widget)) st.selected = v->SelectedRow();
        // Qt counts entries from 0 and gives -1 for none; here the third entry reads 3 and no
        // choice reads 0.
        if (auto* cb = qobject_cast<QComboBox*>(widget)) st.selected = cb->currentIndex() + 1;
      }
      // Whether a value is required is known to the model alone; no widget property holds it.
      if (const Control* m = FindControl(w->model, c->id)) st.required = m->required;
      st.text = st.value = ShownText(*w, *c);
      return st;
    });
  }

  Outcome Cell(const std::string& title, const std::string& list, int row, int column) const override {
    return OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("no window " + Quote(title));
      ControlRec* c = ListOf(s, *w, list);
      auto* v = c ? qobject_cast<RowTableView*>(c->widget.data()) : nullptr;
      if (!v) return Outcome::Fail("no list " + Quote(list) + " in " + Quote(title));
      RowTableModel* t = v->Table();
      // Rows and columns count from 1 here and from 0 in the model, so row 1, column 2 is index
      // (0, 1). The bounds are tested first, so a wrong number gives a message with the real
      // count.
      if (row < 1 || row > t->rowCount())
        return Outcome::Fail("the list has " + std::to_string(t->rowCount()) + " rows, not row " + std::to_string(row));
      if (column < 1 || column > t->columnCount())
        return Outcome::Fail("row " + std::to_string(row) + " has no column " + std::to_string(column));
      // The display text is read through the model, so a column hidden in the view keeps its
      // number and can still be read.
      return Outcome::Text(S(t->data(t->index(row - 1, column - 1), Qt::DisplayRole).toString()));
    });
  }

  int RowCount(const std::string& title, const std::string& list) const override {
    return OnGui<int>(
        [=](QtServer& s) {
          WindowRec* w = Titled(s, title);
          ControlRec* c = w ? ListOf(s, *w, list) : nullptr;
          auto* v = c ? qobject_cast<RowTableView*>(c->widget.data()) : nullptr;
          // -1 tells a missing window or list from an empty list, which gives 0.
          return v ? v->Table()->rowCount() : -1;
        },
        -1);
  }

  Outcome Tab(const std::string& title, const std::string& sheet) const override {
    return OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("no window " + Quote(title));
      ControlRec* c = sheet.empty() ? FirstOfKind(*w, ControlKind::Sheet) : Locate(s, *w, sheet, IsSheet);
      auto* tabs = c ? qobject_cast<CaptionTabWidget*>(c->widget.data()) : nullptr;
      if (!tabs) return Outcome::Fail("no sheet in " + Quote(title));
      // A sheet without tabs has a current index of -1, which must not go on to tabText.
      if (tabs->currentIndex() < 0) return Outcome::Fail("the sheet has no tabs");
      return Outcome::Text(S(tabs->tabText(tabs->currentIndex())));
    });
  }

  Outcome Status(const std::string& title, int zone) const override {
    return OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("no window " + Quote(title));
      // Zones count from 1, and a slot within range may still hold no label, so both are tested
      // before it is used.
      if (zone < 1 || zone > static_cast<int>(w->zones.size()) || !w->zones[static_cast<size_t>(zone - 1)])
        return Outcome::Fail("no status zone " + std::to_string(zone));
      return Outcome::Text(S(w->zones[static_cast<size_t>(zone - 1)]->text()));
    });
  }

  // The mouse rests on the point: the picture's tooltip as it shows.
  Outcome Tip(const std::string& title, const std::string& picture, int x, int y) const override {
    return OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("no window " + Quote(title));
      ControlRec* c = Locate(s, *w, picture, nullptr);
      QWidget* widget = c ? c->widget.data() : nullptr;
      if (!widget) return Outcome::Fail("no control " + Quote(picture) + " in " + Quote(title));
      Layouts();
      // The point comes in dialog units of the window, so it is converted with the canvas's font
      // and not with the picture's own.
      const QPoint at(DluX(w->canvas, x), DluY(w->canvas, y));
      // Hides a tip left from before, which would otherwise be read as the answer for this point.
      QToolTip::hideText();
      QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
      // Sent directly, the event is handled before the call returns, without the usual hover
      // delay, so the tip can be read on the next line.
      QApplication::sendEvent(widget, &help);
      const bool shown = QToolTip::isVisible();
      const std::string text = S(QToolTip::text());
      QToolTip::hideText();
      if (!shown || text.empty())
        return Outcome::Fail("no tip at " + std::to_string(x) + "," + std::to_string(y) + " of " + Quote(picture));
      return Outcome::Text(text);
    });
  }

  std::optional<ShownMessage> PendingMessage() const override {
    return OnGui<std::optional<ShownMessage>>([](QtServer& s) -> std::optional<ShownMessage> {
      // Only the front dialog counts: a message box that stands behind another dialog is not
      // reported until that one is answered.
      QWidget* front = FrontDialog(s);
      auto* box = qobject_cast<QMessageBox*>(front);
      if (!box) return std::nullopt;
      ShownMessage m;
      m.text = S(box->text());
      m.caption = S(box->windowTitle());
      return m;
    });
  }

  std::string PendingDialog() const override {
    return OnGui<std::string>([](QtServer& s) -> std::string {
      QWidget* front = FrontDialog(s);
      if (!front) return "";
      // Goes from specific types to general ones: a date dialog is known by the calendar inside
      // it, and a dialog that matches nothing above is taken as the printer's. Empty text means
      // that no dialog is open.
      if (qobject_cast<QMessageBox*>(front)) return "message";
      if (qobject_cast<QFileDialog*>(front)) return "file";
      if (front->findChild<QCalendarWidget*>()) return "date";
      if (qobject_cast<QMenu*>(front)) return "popup";
      return "printer";
    });
  }

  std::optional<ShownMessage> PendingQuestion() const override {
    return OnGui<std::optional<ShownMessage>>([](QtServer& s) -> std::optional<ShownMessage> {
      std::optional<ShownMessage> newest;
      for (WindowId id : s.WindowIds())  // oldest first
        if (WindowRec* w = s.Window(id); w && !w->closing)
          if (std::optional<ShownMessage> q = AsQuestion(w->model)) newest = std::move(q);
      return newest;
    });
  }

  bool PendingFolderDialog() const override {
    return OnGui<bool>([](QtServer& s) {
      auto* files = qobject_cast<QFileDialog*>(FrontDialog(s));
      return files && files->fileMode() == QFileDialog::Directory;
    });
  }

  std::string Focused(const std::string& title) const override {
    return OnGui<std::string>([=](QtServer& s) -> std::string {
      WindowRec* w = Titled(s, title);
      if (!w) return {};
      // The result is empty both when the window is not open and when the focus is on nothing that
      // counts as a control.
      const ControlId id = ControlHolding(*w, FocusOf(*w));
      return id ? NameOf(*w, id) : std::string();
    });
  }

  bool HasFocus(const std::string& title, const std::string& control) const override {
    return OnGui<bool>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      ControlRec* c = w ? Locate(s, *w, control, nullptr) : nullptr;
      return c && ControlHolding(*w, FocusOf(*w)) == c->id;
    });
  }

  // --- acting ---

  Outcome Type(const std::string& title, const std::string& control, const std::string& text, int endKey) override {
    // The click gives the entry the focus and refuses hidden, disabled, covered and read-only ones
    // with their reason. It also settles, so the procedures that run on entering are done before
    // typing starts.
    if (Outcome o = ClickControl(title, control, IsTypable, "takes no typing"); !o) return o;
    // The entry's text chosen whole and typed over, then left.
    Outcome typed = OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("window " + Quote(title) + " closed");
      ControlRec* c = Locate(s, *w, control, IsTypable);
      QWidget* widget = c ? Shown(*c) : nullptr;
      QWidget* focus = QApplication::focusWidget();
      // A procedure run by the click may have moved the focus elsewhere, and the text would then
      // land in the wrong control. The focus may also be on an inner line edit, as in an editable
      // drop list, so descendants count.
      if (!widget || !focus || (focus != widget && !widget->isAncestorOf(focus)))
        return Outcome::Fail("control " + Quote(control) + " does not take the focus (it is on " +
                             (focus ? Describe(s, focus) : std::string("nothing")) + ")");
      // With everything selected, the first character replaces the old text. Empty text types
      // nothing, so Backspace has to remove the selection instead.
      SendKey(Qt::Key_A, Qt::ControlModifier, {});
      if (text.empty())
        SendKey(Qt::Key_Backspace, Qt::NoModifier, {});
      else
        SendText(Q(text));
      return Outcome{};
    });
    if (!typed) return typed;
    if (!Settle(kAction)) return Outcome::Fail("the procedures did not settle in time");
    // A key given by the caller ends the entry in place of Tab; zero means that Tab is used.
    if (endKey) return KeyNow(endKey);
    // Tab on the last cell of a row edited in place ends the row: that cell
    // is left the other way, and the row stays in edit.
    const bool endsRow = OnGui<bool>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      QWidget* focus = QApplication::focusWidget();
      return w && focus && TabEndsRow(*w, focus);
    });
    return KeyNow(endsRow ? key::Shift(key::Tab) : key::Tab);
  }

  Outcome Press(const std::string& title, const std::string& caption) override {
    return ClickControl(title, caption, IsButton, "is not a button");
  }

  Outcome SetCheck(const std::string& title, const std::string& caption, bool on) override {
    const std::optional<ControlState> st = State(title, caption);
    // A click toggles, so a box already in the wanted state must not be clicked. Hidden and
    // disabled boxes go on to the click in either state, which then fails with the reason instead
    // of passing quietly.
    if (st && !st->hidden && !st->disabled && st->checked == on) return {};  // already as wanted
    return ClickControl(title, caption, IsCheck, "is not a check box");
  }

  Outcome Choose(const std::string& title, const std::string& radio) override {
    return ClickControl(title, radio, IsRadio, "is not a radio of an option");
  }

  Outcome PickTab(const std::string& title, const std::string& caption) override {
    return Hand(title, [=](QtServer& s, WindowRec& w) {
      ControlRec* tab = Locate(s, w, caption, IsTab);
      if (!tab) return Outcome::Fail("no control " + Quote(caption) + " in " + Quote(title));
      // The tab's record holds its index, and the widget that draws it belongs to the parent
      // sheet.
      ControlRec* sheet = s.ControlOf(w.id, tab->parent);
      auto* tabs = sheet ? qobject_cast<CaptionTabWidget*>(sheet->widget.data()) : nullptr;
      if (tab->kind != ControlKind::Tab || !tabs) return Outcome::Fail(Quote(caption) + " is not a tab");
      QTabBar* bar = tabs->Bar();
      if (!tabs->isTabVisible(tab->tabIndex)) return Outcome::Fail("control " + Quote(caption) + " is hidden");
      if (!tabs->isTabEnabled(tab->tabIndex)) return Outcome::Fail("control " + Quote(caption) + " is disabled");
      // A tab beyond the strip's end is brought in by the strip's arrows.
      for (int n = 0; n < 50 && !bar->rect().contains(bar->tabRect(tab->tabIndex).center()); ++n) {
        QToolButton* arrow = nullptr;
        for (QToolButton* b : bar->findChildren<QToolButton*>())
          if (b->isVisible() && b->isEnabled() &&
              (bar->tabRect(tab->tabIndex).center().x() < 0) == (b->arrowType() == Qt::LeftArrow))
            arrow = b;
        // No usable arrow is left, so the strip cannot move further; the test of reachability
        // below then gives the reason.
        if (!arrow) break;
        Mouse(arrow, arrow->rect().center(), Qt::LeftButton, false);
        Layouts();
      }
      // Read again after the scrolling, which has changed the tab's place.
      const QRect r = bar->tabRect(tab->tabIndex);
      if (const std::string why = Unreachable(s, w, bar, caption, r.center()); !why.empty()) return Outcome::Fail(why);
      Mouse(bar, r.center(), Qt::LeftButton, false);
      return Outcome{};
    });
  }

  Outcome PickRow(const std::string& title, const std::string& list, int row) override {
    return ClickRow(title, list, row, false);
  }

  Outcome ActivateRow(const std::string& title, const std::string& list, int row) override {
    return ClickRow(title, list, row, true);
  }

  Outcome PickEntry(const std::string& title, const std::string& droplist, const std::string& entry) override {
    // The list opens under the click, then its entry is clicked.
    Outcome opened = Hand(title, [=](QtServer& s, WindowRec& w) {
      ControlRec* c = Locate(s, w, droplist, IsDropList);
      if (!c) return Outcome::Fail("no control " + Quote(droplist) + " in " + Quote(title));
      auto* box = qobject_cast<QComboBox*>(c->widget.data());
      if (!IsDropList(c->kind) || !box) return Outcome::Fail(Quote(droplist) + " is not a drop list");
      // Done before the reach is tested, because a control over a scrolled list cell may be out of
      // sight until then.
      BringCellIntoView(w, *c);  // as a control clicked
      int at = -1;
      // The loop does not stop at a match, so of entries with equal captions the last is taken.
      // The search after opening works the same way and lands on the same entry.
      for (int i = 0; i < box->count(); ++i)
        if (SameCaption(S(box->itemText(i)), entry)) at = i;
      // Tested before the click, so an unknown entry fails with the list still closed and no popup
      // left behind.
      if (at < 0) return Outcome::Fail("no entry " + Quote(entry) + " in " + Quote(droplist));
      if (const std::string why = Unreachable(s, w, box, droplist, box->rect().center()); !why.empty())
        return Outcome::Fail(why);
      // An editable one opens by its arrow.
      QPoint arrow = box->rect().center();
      // The arrow is taken as a square at the right end: a box 120 wide and 24 high is clicked at
      // x = 108. A click in the middle would go into the text field.
      if (box->isEditable()) arrow.setX(box->width() - box->height() / 2);
      Mouse(box, arrow, Qt::LeftButton, false);
      return Outcome{};
    });
    if (!opened) return opened;
    // A second click is made only if the list is still open after the first, which means that the
    // first was ignored.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Everything is looked up anew, as the procedures that ran while the list opened may have
      // changed its entries or closed the window.
      Outcome picked = OnGui<Outcome>([=](QtServer& s) {
        WindowRec* w = Titled(s, title);
        ControlRec* c = w ? Locate(s, *w, droplist, IsDropList) : nullptr;
        auto* box = c ? qobject_cast<QComboBox*>(c->widget.data()) : nullptr;
        if (!box) return Outcome::Fail("the drop list " + Quote(droplist) + " has gone");
        QAbstractItemView* view = box->view();
        if (!view || !view->isVisible()) return Outcome::Fail("the drop list " + Quote(droplist) + " does not open");
        int at = -1;
        for (int i = 0; i < box->count(); ++i)
          if (SameCaption(S(box->itemText(i)), entry)) at = i;
        const QModelIndex index = box->model()->index(at, box->modelColumn(), box->rootModelIndex());
        // Centred: an entry at the list's edge lies in its autoscroll margin, and
        // the press would scroll the list under the pointer.
        view->scrollTo(index, QAbstractItemView::PositionAtCenter);
        Layouts();
        const QRect r = view->visualRect(index);
        // An entry that has gone leaves `at` at -1, which makes the index and its rectangle
        // invalid and ends here, not in a click on some other entry.
        if (!r.isValid() || !view->viewport()->rect().contains(r.center()))
          return Outcome::Fail("the entry " + Quote(entry) + " of " + Quote(droplist) + " is not shown in its list");
        Mouse(view->viewport(), r.center(), Qt::LeftButton, false);
        return Outcome::Text(view->isVisible() ? "open" : "");
      });
      if (!picked) return picked;
      // An empty text is the sign that the list closed on the click, so the choice was taken.
      if (picked.text.empty()) break;
      // The list ignores a click that comes too soon after it opened.
      std::this_thread::sleep_for(Ms(QApplication::doubleClickInterval() + 50));
    }
    if (!Settle(kAction)) return Outcome::Fail("the procedures did not settle in time");
    return {};
  }

  Outcome Menu(const std::string& title, const std::string& path) override {
    // The items from the menu bar down to the one chosen.
    std::vector<ControlId> chain;
    Outcome found = OnGui<Outcome>([&, title, path](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("no window " + Quote(title));
      std::vector<const Control*> items;
      std::string failed;
      // The path is resolved in the model first, so a misspelt menu is reported by name before
      // anything is opened on screen.
      const Control* item = LocateMenuItem(w->model, path, items, failed);
      if (!failed.empty()) return Outcome::Fail("no menu " + Quote(failed) + " in " + Quote(title));
      if (!item) return Outcome::Fail("no control " + Quote(path) + " in " + Quote(title));
      if (item->kind != ControlKind::Item) return Outcome::Fail(Quote(path) + " is not a menu item");
      // Climbs from the item to its outermost menu and inserts at the front, so the chain ends up
      // in click order: for a path of File and Save, first File, then Save.
      for (ControlRec* c = s.ControlOf(w->id, item->id); c; c = c->parent ? s.ControlOf(w->id, c->parent) : nullptr)
        chain.insert(chain.begin(), c->id);
      return Outcome{};
    });
    if (!found) return found;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      // Only the last click waits for the procedures; the ones before it just open the menu that
      // the next step needs.
      const bool last = i + 1 == chain.size();
      if (Outcome o = OpenExtension(title, chain[i]); !o) return o;
      Outcome step = Hand(title, [&, i](QtServer& s, WindowRec& w) {
        // Found by id and not by caption, so an item whose text changes while the menus open is
        // still the right one.
        ControlRec* c = s.ControlOf(w.id, chain[i]);
        if (!c || !c->action) return Outcome::Fail("menu " + Quote(path) + " is not shown");
        const std::string name = PlainCaption(S(c->action->text()));
        if (!c->action->isVisible() || !c->action->isEnabled())
          return Outcome::Fail("menu " + Quote(name) + " is not available");
        // On the menu bar or the toolbar, or in the menu its parent opened.
        QWidget* host = nullptr;
        QRect at;
        ControlRec* parent = c->parent ? s.ControlOf(w.id, c->parent) : nullptr;
        // An item with an opened parent menu is located in that popup; otherwise it stands on the
        // menu bar or the toolbar.
        if (parent && parent->menu) {
          host = parent->menu;
          if (!host->isVisible()) return Outcome::Fail("menu " + Quote(name) + ": its menu does not open");
          at = parent->menu->actionGeometry(c->action);
        } else if (auto* bar = qobject_cast<QMenuBar*>(c->host.data())) {
          host = bar;
          at = bar->actionGeometry(c->action);
          // A menu the bar has no room for stands in the bar's extension,
          // opened before this step.
          if (!InBar(bar, c->action)) {
            auto* extension = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!extension) return Outcome::Fail("menu " + Quote(name) + ": the bar's extension does not open");
            host = extension;
            at = extension->actionGeometry(c->action);
          }
        } else if (auto* tools = qobject_cast<QToolBar*>(c->host.data())) {
          // Here the action has a button of its own, so the rectangle is that button's and starts
          // at its own corner. For a menu or menu bar it is the item's place within the host.
          host = tools->widgetForAction(c->action);
          if (host) at = host->rect();
        }
        if (!host || !at.isValid()) return Outcome::Fail("menu " + Quote(name) + " is not shown");
        // A popup is a top-level window of its own, with no container in the form that could cut
        // it off, so the test of reachability is left to bars and buttons.
        if (!qobject_cast<QMenu*>(host))
          if (const std::string why = Unreachable(s, w, host, name, at.center()); !why.empty())
            return Outcome::Fail(why);
        Mouse(host, at.center(), Qt::LeftButton, false);
        return Outcome{};
      }, last);
      if (!step) {
        // An open menu would take the next keys and clicks, so a path that fails halfway closes
        // what it opened.
        CloseMenus();
        return step;
      }
    }
    return {};
  }

  Outcome Enter(const std::string& title, const std::string& control, bool) override {
    return TabTo(title, control);
  }

  Outcome Key(const std::string& title, int code, const std::string& control) override {
    // An action that does nothing: Hand is used here just to check that the window is open and not
    // blocked, and to bring it to the front so that it receives the key.
    if (Outcome o = Hand(title, [](QtServer&, WindowRec&) { return Outcome{}; }, false); !o) return o;
    if (!control.empty() && !HasFocus(title, control)) {
      // Into the control first, as the hand moves there: an entry by a
      // click, anything else (a click would press a button) by Tab.
      const bool typable = OnGui<bool>([=](QtServer& s) {
        WindowRec* w = Titled(s, title);
        ControlRec* c = w ? Locate(s, *w, control, nullptr) : nullptr;
        return c && IsTypable(c->kind);
      });
      if (Outcome o = typable ? ClickControl(title, control, IsTypable, "takes no typing") : TabTo(title, control); !o)
        return o;
      // Asked again after the move, because a procedure run on entering may have sent the focus on
      // to another control.
      if (!HasFocus(title, control))
        return Outcome::Fail("control " + Quote(control) + " does not take the focus (it is on " +
                             Quote(Focused(title)) + ")");
    }
    return KeyNow(code);
  }

  Outcome Scroll(const std::string& title, const std::string& list, EventKind how) override {
    static const std::pair<EventKind, int> keys[] = {
        {EventKind::ScrollUp, key::Up},      {EventKind::ScrollDown, key::Down},
        {EventKind::PageUp, key::PgUp},      {EventKind::PageDown, key::PgDn},
        {EventKind::ScrollTop, key::Ctrl(key::Home)}, {EventKind::ScrollBottom, key::Ctrl(key::End)}};
    int code = 0;
    for (const auto& [kind, k] : keys)
      if (kind == how) code = k;
    // The list's keys, with the list in hand (its selected row clicked when
    // it has not the focus).
    const std::string& name = list;
    const bool focused = OnGui<bool>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      ControlRec* c = w ? ListOf(s, *w, name) : nullptr;
      return c && ControlHolding(*w, FocusOf(*w)) == c->id;
    });
    if (!focused) {
      // Clicks the selected row so that taking the focus does not change the selection. Without a
      // selection it is row 1, and an empty list then fails in ClickRow.
      const int row = OnGui<int>([=](QtServer& s) {
        WindowRec* w = Titled(s, title);
        ControlRec* c = w ? ListOf(s, *w, name) : nullptr;
        auto* v = c ? qobject_cast<RowTableView*>(c->widget.data()) : nullptr;
        return v ? std::max(1, v->SelectedRow()) : 1;
      });
      if (Outcome o = ClickRow(title, list, row, false); !o) return o;
    }
    return KeyNow(code);
  }

  Outcome DragRow(const std::string& title, const std::string& list, int row, const std::string& target) override {
    if (Outcome o = ClickRow(title, list, row, false); !o) return o;
    // Ids and not record pointers leave the GUI call, since the records may be gone by the time
    // the drop is made.
    WindowId window = 0;
    ControlId from = 0, to = 0;
    Outcome reach = Hand(title, [&](QtServer& s, WindowRec& w) {
      ControlRec* l = ListOf(s, w, list);
      ControlRec* t = Locate(s, w, target, nullptr);
      // The list is named first if both are missing; the target is named only once the list has
      // been found.
      if (!l || !t) return Outcome::Fail("no control " + Quote(l ? target : list) + " in " + Quote(title));
      QWidget* drop = Shown(*t);
      if (const std::string why = Unreachable(s, w, drop, target, drop ? drop->rect().center() : QPoint());
          !why.empty())
        return Outcome::Fail(why);
      // All three ids are set after every test has passed, so the drop below never starts from a
      // half-filled set.
      window = w.id;
      from = l->id;
      to = t->id;
      return Outcome{};
    }, false);
    if (!reach) return reach;
    // The drop as the toolkit gives it (its own drag loop needs a desktop).
    if (!probe::DragRow(window, from, row, window, to))
      return Outcome::Fail(Quote(target) + " does not take the drop of row " + std::to_string(row));
    if (!Settle(kAction)) return Outcome::Fail("the procedures did not settle in time");
    return {};
  }

  Outcome CloseBox(const std::string& title) override {
    return Hand(title, [](QtServer&, WindowRec& w) {
      QWidget* outer = OuterWidget(w);
      if (!outer) return Outcome::Fail("the window has no frame");
      // Goes through the window's close event, as its close button does, so the program may
      // refuse. Success here means that closing was asked for, not that the window has gone.
      outer->close();
      return Outcome{};
    });
  }

  Outcome Answer(const std::string& name) override {
    const int wanted = ButtonFromName(name);
    if (wanted == 0) return Outcome::Fail("no button is called " + Quote(name));
    // Does not use Hand: the box is a dialog and not a window with a title in the server's list,
    // and the windows beneath it may be blocked while it waits.
    Outcome o = OnGui<Outcome>([=](QtServer& s) {
      auto* box = qobject_cast<QMessageBox*>(FrontDialog(s));
      if (!FrontDialog(s)) return Outcome::Fail("no message box is waiting");
      if (!box) return Outcome::Fail("the dialog waiting is not a message box");
      for (QAbstractButton* b : box->buttons()) {
        // Buttons are matched by the answer stored on them and not by caption, so translated
        // captions do not matter. A button without the property reads as 0, which can never match,
        // as 0 was refused above.
        if (b->property("kvlAnswer").toInt() != wanted) continue;
        box->raise();
        box->activateWindow();
        if (const std::string why = UnreachableInBox(s, b); !why.empty()) return Outcome::Fail(why);
        Mouse(b, b->rect().center(), Qt::LeftButton, false);
        return Outcome{};
      }
      return Outcome::Fail("the message box has no button " + ButtonName(wanted));
    });
    if (!o) return o;
    if (!Settle(kAction)) return Outcome::Fail("the procedures did not settle in time");
    return {};
  }

  Outcome AnswerFile(std::optional<std::string> path) override {
    // No path means cancel. The cast picks the dialog: AnswerText hands it the front dialog and
    // takes null as the wrong kind.
    return AnswerText([](QObject* o) -> QWidget* { return qobject_cast<QFileDialog*>(o); }, "a file dialog", path);
  }

  Outcome AnswerDate(std::optional<CivilDate> date) override {
    std::optional<std::string> text;
    // March 5 of 2024 becomes "2024-03-05". Without a date the text stays unset, which AnswerText
    // passes on as a cancel.
    if (date) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date->year, date->month, date->day);
      text = buf;
    }
    return AnswerText([](QObject* o) -> QWidget* {
      // The dialog is known by the calendar inside it, the same mark PendingDialog uses for
      // "date".
      auto* w = qobject_cast<QWidget*>(o);
      return w && w->findChild<QCalendarWidget*>() ? w : nullptr;
    }, "a calendar", text);
  }

  bool SavePicture(const std::string& title, const std::string& path) const override {
    return OnGui<bool>([=](QtServer& s) {
      Layouts();
      // A box waiting is what the user looks at; else the window, else the screen.
      QWidget* shown = FrontDialog(s);
      if (!shown)
        if (WindowRec* w = title.empty() ? nullptr : Titled(s, title)) shown = w->top;
      QImage picture;
      if (shown && shown->isVisible()) {
        // grab() renders the widget itself and does not copy the screen, so windows lying over it
        // do not show in the picture.
        picture = shown->window()->grab().toImage();
      } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        picture = screen->grabWindow(0).toImage();
      }
      // False covers both an empty picture and a path that cannot be written.
      return !picture.isNull() && picture.save(Q(path), "PNG");
    });
  }

  bool Shutdown(Ms timeout) override {
    const auto until = SteadyClock::now() + timeout;
    // Repeated until no thread is left, because a procedure that is closing may bring up a further
    // box or dialog, which the next round then answers.
    while (activity::Threads() > 0 && SteadyClock::now() < until) {
      std::vector<WindowId> windows = OnGui<std::vector<WindowId>>([](QtServer& s) {
        // Boxes get their default answer, dialogs are cancelled.
        for (const auto& d : s.Dialogs()) {
          if (auto* box = qobject_cast<QMessageBox*>(d.widget.data())) {
            QAbstractButton* b = box->defaultButton();
            // A box without a default button gets its first one; value(0) gives null when there
            // are none, and the box is left alone.
            if (!b) b = box->buttons().value(0);
            if (b) b->click();
          } else if (auto* dialog = qobject_cast<QDialog*>(d.widget.data())) {
            dialog->reject();
          } else if (auto* menu = qobject_cast<QMenu*>(d.widget.data())) {
            menu->close();
          }
        }
        // The ids are handed out so that the closing events are posted after the GUI call has
        // ended, not from within it.
        return s.WindowIds();
      });
      for (WindowId id : windows) {
        Event e;
        e.kind = EventKind::CloseDown;
        PostToWindow(id, e);
      }
      // Returns after at most about 50 ms, which paces the rounds while threads are still winding
      // up.
      activity::WaitThreadsEnded(Ms(50));
    }
    activity::JoinEndedThreads();
    // Asked afresh at the end: threads still running at the deadline are not forced to stop, and
    // the result is false.
    return activity::Threads() == 0;
  }

 private:
  // A user waits as long as the program works (a password check, the
  // seeding of a new company).
  static constexpr Ms kAction{60000};

  // The oldest dialog the server shows.
  static QWidget* FrontDialog(QtServer& s) {
    // An entry whose widget has already been destroyed is passed over, so it cannot hide the
    // dialog that is really in front.
    for (const auto& d : s.Dialogs())
      if (d.widget) return d.widget;
    return nullptr;
  }

  static std::string ShownText(WindowRec& w, ControlRec& c) {
    if (c.action && !c.widget) return S(c.action->text());
    QWidget* widget = c.widget;
    // Text that the entry masks is not given out: "abc" reads as "***", which still shows its
    // length.
    if (auto* e = qobject_cast<QLineEdit*>(widget))
      return e->echoMode() == QLineEdit::Normal ? S(e->text()) : std::string(static_cast<size_t>(e->text().size()), '*');
    if (auto* t = qobject_cast<QPlainTextEdit*>(widget)) return S(t->toPlainText());
    if (c.kind == ControlKind::Option) {
      // The value of the radio chosen.
      for (ControlId r : c.children)
        if (auto it = w.controls.find(r); it != w.controls.end())
          if (auto* radio = qobject_cast<QRadioButton*>(it->second.widget.data()); radio && radio->isChecked()) {
            // The value the model gives the radio wins over its caption. When no radio is chosen,
            // the option's own value from the model is used.
            const Control* m = FindControl(w.model, r);
            return m && !m->radioValue.empty() ? m->radioValue : S(radio->text());
          }
      const Control* m = FindControl(w.model, c.id);
      return m ? m->value : std::string();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) return S(b->text());
    if (auto* l = qobject_cast<QLabel*>(widget)) return S(l->text());
    if (auto* cb = qobject_cast<QComboBox*>(widget)) return S(cb->currentText());
    if (auto* sp = qobject_cast<QAbstractSpinBox*>(widget)) return S(sp->text());
    if (auto* g = qobject_cast<QGroupBox*>(widget)) return S(g->title());
    if (auto* tabs = qobject_cast<CaptionTabWidget*>(widget); tabs && c.kind == ControlKind::Tab)
      return S(tabs->tabText(c.tabIndex));
    // Reached by widgets with no text of their own that is known here, and by controls without a
    // widget; the model's text stands in.
    const Control* m = FindControl(w.model, c.id);
    return m ? m->text : std::string();
  }

  // Runs `act` on the window (brought to the front first), then waits for
  // the procedures unless `settle` is false.
  Outcome Hand(const std::string& title, std::function<Outcome(QtServer&, WindowRec&)> act, bool settle = true) {
    // Bringing the window forward is a GUI call of its own, so the event loop can run before the
    // action. The action then looks the window up again, as the activation may have led the
    // program to close it.
    Outcome ready = OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("no window " + Quote(title));
      if (w->blockedBy > 0) return Outcome::Fail("window " + Quote(title) + " is blocked by another");
      Front(*w);
      return Outcome{};
    }, Outcome::Fail("the window server does not answer"));
    if (!ready) return ready;
    Outcome done = OnGui<Outcome>([=](QtServer& s) {
      WindowRec* w = Titled(s, title);
      if (!w) return Outcome::Fail("window " + Quote(title) + " closed");
      Layouts();
      return act(s, *w);
    }, Outcome::Fail("the window server does not answer"));
    // A failed action returns at once, since waiting for the procedures would only delay the
    // message.
    if (!done || !settle) return done;
    if (!Settle(kAction)) return Outcome::Fail("the procedures did not settle in time");
    return done;
  }

  // Clicks the middle of a control of the kinds `want` finds (nullptr: any
  // kind); `notKind` says why another kind does not do.
  Outcome ClickControl(const std::string& title, const std::string& what, bool (*want)(ControlKind),
                       const std::string& notKind) {
    return Hand(title, [=](QtServer& s, WindowRec& w) {
      ControlRec* c = Locate(s, w, what, want);
      if (!c) return Outcome::Fail("no control " + Quote(what) + " in " + Quote(title));
      // The name may belong to a control of another kind, which gets its own message: "is not a
      // button" gives "Save" is not a button, while "takes no typing" gives control "Save" takes
      // no typing.
      if (want && !want(c->kind))
        return Outcome::Fail(notKind.rfind("is ", 0) == 0 ? Quote(what) + " " + notKind
                                                          : "control " + Quote(what) + " " + notKind);
      // A control over a list's cell scrolled out of sight: the list is
      // scrolled across to that cell first, as a user does with its bar.
      BringCellIntoView(w, *c);
      QWidget* widget = Shown(*c);
      // Refused for typing alone; the other kinds of click do not need a control that can be
      // edited.
      if (want == IsTypable && ReadOnly(widget)) return Outcome::Fail("control " + Quote(what) + " is read-only");
      // The middle is the default. A check box 200 wide and 20 high is clicked at (8, 10) instead,
      // as the blank space to the right of its caption does not toggle it; one only 10 wide is
      // clicked at x = 5.
      QPoint at = widget ? widget->rect().center() : QPoint();
      // A check box or radio is clicked on its mark and caption, at the left.
      if (auto* b = qobject_cast<QAbstractButton*>(widget); b && (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)))
        at = QPoint(std::min(8, b->width() / 2), b->height() / 2);
      if (const std::string why = Unreachable(s, w, widget, what, at); !why.empty()) return Outcome::Fail(why);
      Mouse(widget, at, Qt::LeftButton, false);
      return Outcome{};
    });
  }

  Outcome ClickRow(const std::string& title, const std::string& list, int row, bool twice) {
    return Hand(title, [=](QtServer& s, WindowRec& w) {
      ControlRec* c = ListOf(s, w, list);
      auto* v = c ? qobject_cast<RowTableView*>(c->widget.data()) : nullptr;
      const std::string name = list.empty() ? "list" : list;
      if (!v) return Outcome::Fail("no control " + Quote(name) + " in " + Quote(title));
      RowTableModel* t = v->Table();
      if (row < 1 || row > t->rowCount())
        return Outcome::Fail("the list has " + std::to_string(t->rowCount()) + " rows, not row " + std::to_string(row));
      // On the first column shown, scrolled into sight as a user scrolls.
      int column = 0;
      while (column < t->columnCount() && v->isColumnHidden(column)) ++column;
      // If every column is hidden, `column` equals the column count. The index is then invalid,
      // its rectangle too, and the row is reported as not shown.
      const QModelIndex index = t->index(row - 1, column);
      v->scrollTo(index);
      Layouts();
      // Read after scrolling and layout, in the coordinates of the viewport; that is why the
      // viewport, and not the view, is tested and clicked below.
      const QRect cell = v->visualRect(index);
      QPoint at = cell.center();
      if (!cell.isValid()) return Outcome::Fail("row " + std::to_string(row) + " of " + Quote(name) + " is not shown");
      // Near the left edge, so that a wide cell running out of sight on the right can still be
      // hit: a cell from 100 to 299 is clicked at 108. A narrow cell keeps its centre.
      at.setX(std::min(at.x(), cell.left() + 8));
      if (const std::string why = Unreachable(s, w, v->viewport(), name, at); !why.empty()) return Outcome::Fail(why);
      Mouse(v->viewport(), at, Qt::LeftButton, twice);
      return Outcome{};
    });
  }

  static bool InBar(QMenuBar* bar, QAction* action) {
    const QRect at = bar->actionGeometry(action);
    // An action the bar has no room for has no valid rectangle there or one beyond the bar's edge;
    // both count as outside.
    return at.isValid() && bar->rect().contains(at.center());
  }

  // Opens the menu bar's extension (»), when the bar has no room for the
  // menu `item` of its own. Its button runs the extension's loop, so it is
  // clicked apart, and the extension waited for.
  Outcome OpenExtension(const std::string& title, ControlId item) {
    // The text has three meanings: empty when the extension is not needed, "open" when the click
    // is on its way, and otherwise the reason for failure.
    const std::string need = OnGui<std::string>([=](QtServer& s) -> std::string {
      WindowRec* w = Titled(s, title);
      ControlRec* c = w ? s.ControlOf(w->id, item) : nullptr;
      auto* bar = c ? qobject_cast<QMenuBar*>(c->host.data()) : nullptr;
      // Only an outermost menu can be in the extension. An item with a parent is shown in the menu
      // that the parent opens, so there is nothing to do for it.
      if (!bar || (c->parent && s.ControlOf(w->id, c->parent)) || !c->action || InBar(bar, c->action)) return "";
      auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
      const std::string name = PlainCaption(S(c->action->text()));
      if (!more || !more->isVisible()) return "menu " + Quote(name) + " is not shown";
      if (const std::string why = Unreachable(s, *w, more, name, more->rect().center()); !why.empty()) return why;
      // Posted and not clicked here, because the click returns only when the extension closes
      // again and this call would wait as long. The guarded pointer covers a button deleted before
      // the task runs.
      PostToGui([button = QPointer<QToolButton>(more)] {
        if (button) Mouse(button, button->rect().center(), Qt::LeftButton, false);
      });
      return "open";
    });
    if (need.empty()) return {};
    if (need != "open") return Outcome::Fail(need);
    const auto until = SteadyClock::now() + std::chrono::seconds(5);
    // Each question is a separate GUI call, which the extension's own loop also serves, and it
    // stops after five seconds.
    while (!OnGui<bool>([](QtServer&) { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; })) {
      if (SteadyClock::now() >= until) return Outcome::Fail("the menu bar's extension does not open");
      std::this_thread::sleep_for(Ms(10));
    }
    return {};
  }

  // A key to whatever has the focus now.
  Outcome KeyNow(int code) {
    const bool sent = OnGui<bool>([code](QtServer&) { return SendCode(code); });
    if (!sent) return Outcome::Fail("no window takes the keys");
    // Settled after each key, so the next one meets the focus where the procedures have left it.
    if (!Settle(kAction)) return Outcome::Fail("the procedures did not settle in time");
    return {};
  }

  // Tab after Tab until the control has the focus, as a user moves into it.
  Outcome TabTo(const std::string& title, const std::string& control) {
    if (Outcome o = Hand(title, [&](QtServer& s, WindowRec& w) {
          // Hidden and disabled controls are refused beforehand: Tab passes them by, and the loop
          // would use up all its keys to find that out.
          ControlRec* c = Locate(s, w, control, nullptr);
          if (!c) return Outcome::Fail("no control " + Quote(control) + " in " + Quote(title));
          QWidget* widget = Shown(*c);
          if (!widget || !widget->isVisible()) return Outcome::Fail("control " + Quote(control) + " is hidden");
          if (!widget->isEnabled()) return Outcome::Fail("control " + Quote(control) + " is disabled");
          return Outcome{};
        }, false);
        !o)
      return o;
    // The focus is tested before each key, so a control that already has it gets no Tab. The bound
    // ends a Tab order that goes round without meeting the control. Each control passed on the way
    // is really entered and left, with the procedures that belong to that.
    for (int n = 0; n < 200; ++n) {
      if (HasFocus(title, control)) return {};
      if (Outcome o = KeyNow(key::Tab); !o) return o;
    }
    return Outcome::Fail("control " + Quote(control) + " does not take the focus: Tab never reaches it");
  }

  // A box has no window record, which Unreachable needs, so its buttons get shorter tests of their
  // own.
  static std::string UnreachableInBox(QtServer& s, QWidget* button) {
    if (!button->isVisible()) return "the box's button " + Quote(S(static_cast<QAbstractButton*>(button)->text())) + " is hidden";
    if (!button->isEnabled()) return "the box's button is disabled";
    QWidget* top = button->window();
    const QPoint global = button->mapToGlobal(button->rect().center());
    if (!QGuiApplication::screenAt(global)) return "the box's button stands outside the screen";
    QWidget* hit = top->childAt(top->mapFromGlobal(global));
    if (hit && hit != button && !button->isAncestorOf(hit)) return "the box's button is covered by " + Describe(s, hit);
    return {};
  }

  void CloseMenus() {
    // Popups are closed from the innermost outwards: each close uncovers the one that opened it,
    // until none is active.
    OnGui<bool>([](QtServer&) {
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      return true;
    });
  }

  template <typename Cast>
  Outcome AnswerText(Cast cast, const std::string& kind, const std::optional<std::string>& text) {
    // The first dialog with a live widget decides. If it is of another kind the result is 0, even
    // if a fitting one stands behind it, because a user could not reach that one either.
    const RequestId request = OnGui<RequestId>([=](QtServer& s) -> RequestId {
      for (const auto& d : s.Dialogs())
        if (d.widget) return cast(d.widget.data()) ? d.request : 0;
      return 0;
    });
    if (request == 0) return Outcome::Fail(PendingDialog().empty() ? "no dialog is waiting"
                                                                    : "the dialog waiting is not " + kind);
    // Whether there is a text is passed separately, so that an empty answer is not mistaken for a
    // cancel.
    if (!probe::AnswerDialog(request, text.has_value(), text.value_or("")))
      return Outcome::Fail(kind + " does not take " + (text ? Quote(*text) : std::string("the cancel")));
    if (!Settle(kAction)) return Outcome::Fail("the procedures did not settle in time");
    return {};
  }
};

std::unique_ptr<Desk> MakeQtDesk() { return std::make_unique<QtDesk>(); }

}  // namespace kvl::ui::qt
