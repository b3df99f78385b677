#include "runtime/ui/qt/qt_server.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSessionManager>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QToolBar>

#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/thread.h"

namespace kvl::ui::qt {

namespace {

QtServer* current_server = nullptr;

// Texts the toolkit's Spanish catalogue lacks; asked only after it.
class ToolkitGaps : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    struct Gap {
      const char* context;
      const char* source;
      const char* spanish;
    };
    static const Gap gaps[] = {{"QAbstractFileIconProvider", "Folder", "Carpeta"},
                               {"QAbstractFileIconProvider", "Drive", "Unidad"},
                               {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
                               {"QAbstractFileIconProvider", "Alias", "Alias"},
                               {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"}};
    if (!context || !source) return {};
    for (const Gap& g : gaps)
      if (qstrcmp(context, g.context) == 0 && qstrcmp(source, g.source) == 0) return QString::fromUtf8(g.spanish);
    return {};
  }
};

}  // namespace

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "Kavrel";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  // A Spanish program: the toolkit's own dialogs and buttons speak it too.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
  app->installTranslator(new ToolkitGaps(app));
  auto* toolkit = new QTranslator(app);
  if (toolkit->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app->installTranslator(toolkit);
  else
    delete toolkit;
  // One look on every desktop, so the colours the windows set are the
  // colours painted.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app->setStyle(fusion);
  InstallFocusHighlight(QColor(238, 242, 255));
}

std::shared_ptr<WindowServer> MakeQtServer() {
  EnsureApplication();
  // The last holder may be a procedure thread: the server and its widgets
  // go on the GUI thread.
  return std::shared_ptr<QtServer>(new QtServer, [](QtServer* s) {
    if (OnGuiThread())
      delete s;
    else
      PostToGui([s]() { delete s; });
  });
}

int RunProgram(std::function<void()> first) {
  std::shared_ptr<WindowServer> server = MakeQtServer();
  SetWindowServer(server);
  std::weak_ptr<WindowServer> weak = server;
  activity::OnThreadEnded([weak](int running) {
    if (running != 0) return;
    if (auto s = weak.lock()) s->Send(Quit{0});
  });
  START(std::move(first));
  int code = server->Exec();
  activity::WaitThreadsEnded(std::chrono::seconds(10));
  SetWindowServer(nullptr);
  return code;
}

QtServer::QtServer() {
  current_server = this;
  openingTimer_ = new QTimer(this);
  openingTimer_->setSingleShot(true);
  connect(openingTimer_, &QTimer::timeout, this, [this] {
    ShowOpenings();
    ReleasePaints();
  });
  paintTimer_ = new QTimer(this);
  paintTimer_->setSingleShot(true);
  connect(paintTimer_, &QTimer::timeout, this, [this] {
    for (auto& [id, w] : windows_) {
      if (!w->paintLetGo) continue;
      w->paintLetGo = false;
      if (!w->top) continue;
      w->top->setUpdatesEnabled(true);
      // A window shown while its painting was held had its request to be
      // painted taken then, to no effect; it is asked for again.
      QCoreApplication::postEvent(w->top->window(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
  });
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &QtServer::FocusChanged);
  connect(qApp, &QGuiApplication::commitDataRequest, this, &QtServer::SessionEnding);
}

QtServer::~QtServer() {
  if (current_server == this) current_server = nullptr;
  if (waitCursor_ && QCoreApplication::instance()) QApplication::restoreOverrideCursor();
  if (QCoreApplication::instance()) qApp->removeEventFilter(this);
  // Dialogs and windows left open go with the server.
  for (auto& d : dialogs_)
    if (d.widget) delete d.widget.data();
  for (auto& [id, w] : windows_) Destroy(*w);
}

QtServer* QtServer::Current() { return current_server; }

void QtServer::Send(Message message) {
  // Handled on the GUI thread in the order they were sent, each before any
  // task posted to the GUI thread after it. The server may be gone when a
  // late message arrives: look it up there.
  if (!QCoreApplication::instance()) return;  // as a task posted then would be dropped
  const std::shared_ptr<Sent> sent = sent_;
  bool post = false;
  {
    std::lock_guard lock(sent->mutex);
    sent->messages.push_back(std::move(message));
    post = !sent->posted;
    sent->posted = true;
  }
  if (!post) return;
  PostToGui([sent, self = this]() {
    std::vector<Message> batch;
    {
      std::lock_guard lock(sent->mutex);
      batch.swap(sent->messages);
      sent->posted = false;
    }
    for (Message& m : batch) {
      if (current_server != self) return;
      self->HandleSent(m);
    }
  });
}

void QtServer::HandleSent(Message& m) {
  // Property changes of controls and rows leave the layout to the end of
  // their run; any other message, and a place or size given, finds the
  // windows laid out.
  const auto* property = std::get_if<SetProperty>(&m);
  const bool leavesLayout =
      std::holds_alternative<SetRows>(m) || (property && property->control != 0 && property->prop != Prop::At);
  if (!leavesLayout) LayOutPending();
  std::visit([this](auto& msg) { Handle(msg); }, m);
}

void QtServer::Handle(Opening& m) {
  if (m.opening) openings_[m.thread] = m.since;
  else openings_.erase(m.thread);
  ShowOpenings();
  ReleasePaints();
}

void QtServer::ReleasePaints() {
  const auto now = std::chrono::steady_clock::now();
  for (auto& [id, w] : windows_) {
    if (w->paintHeldFor == 0) continue;
    const auto opening = openings_.find(w->paintHeldFor);
    if (opening != openings_.end() && now - opening->second < kOpeningPatience) continue;
    w->paintHeldFor = 0;
    w->paintLetGo = true;
    paintTimer_->start(0);
  }
}

bool QtServer::PaintsLetGo() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return w.second->paintLetGo; });
}

void QtServer::ShowOpenings() {
  using std::chrono::steady_clock;
  bool late = false;
  steady_clock::time_point next = steady_clock::time_point::max();
  const steady_clock::time_point now = steady_clock::now();
  for (const auto& [thread, since] : openings_) {
    if (now - since >= kOpeningPatience) late = true;
    else next = std::min(next, since + kOpeningPatience);
  }
  if (late != waitCursor_) {
    waitCursor_ = late;
    if (late) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  }
  if (!late && next != steady_clock::time_point::max()) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    openingTimer_->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
  } else {
    openingTimer_->stop();
  }
}

void QtServer::LayOutLater(WindowRec& w) {
  w.layoutPending = true;
  if (layout_posted_) return;
  layout_posted_ = true;
  // Queued behind the messages waiting now: they are handled first.
  PostToGui([self = this]() {
    if (current_server == self) self->LayOutPending();
  });
}

void QtServer::LayOutPending() {
  layout_posted_ = false;
  for (auto& [id, w] : windows_) {
    if (!w->layoutPending) continue;
    w->layoutPending = false;
    FlowControls(*w);
    FitToControls(*w);
    PlaceOverCells(*w);
  }
}

int QtServer::Exec() {
  if (quit_pending_) {
    quit_pending_ = false;
    return quit_code_;
  }
  QEventLoop loop;
  loop_ = &loop;
  int code = loop.exec();
  loop_ = nullptr;
  quit_pending_ = false;
  return code;
}

void QtServer::Handle(Quit& m) {
  if (loop_) {
    loop_->exit(m.code);
  } else {
    quit_pending_ = true;
    quit_code_ = m.code;
  }
}

WindowRec* QtServer::Window(WindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<WindowId> QtServer::WindowIds() const {
  std::vector<WindowId> out;
  for (const auto& [id, w] : windows_) out.push_back(id);
  return out;
}

ControlRec* QtServer::ControlOf(WindowId id, ControlId control) {
  WindowRec* w = Window(id);
  if (!w) return nullptr;
  auto it = w->controls.find(control);
  return it == w->controls.end() ? nullptr : &it->second;
}

void QtServer::PostEvent(WindowRec& w, Event e) {
  if (!w.sink || w.closing) return;
  e.window = w.id;
  w.sink->Post(std::move(e));
}

void QtServer::Handle(OpenWindow& m) {
  if (windows_.count(m.id)) return;
  auto rec = std::make_unique<WindowRec>();
  WindowRec& w = *rec;
  w.id = m.id;
  w.sink = m.sink;
  w.kind = m.model.kind;
  w.parent = m.parent;
  w.alerts = m.model.alerts;
  w.state = m.model.maximized ? EventKind::Maximized : EventKind::Restored;
  w.model = m.model;
  windows_[m.id] = std::move(rec);
  WindowRec* frame = nullptr;
  if (w.kind == WindowKind::MdiChild) {
    frame = Window(m.parent);
    if (!frame || !frame->mdi) {
      // Opened before the frame exists, or the frame went: a window of its own.
      frame = nullptr;
      for (auto& [id, other] : windows_)
        if (other->mdi && id != m.id) frame = other.get();
    }
  }
  // While its thread still opens it (reading its first page, filling its
  // fields) it is painted once, as the thread waits for the user, not at
  // each step; an opening that outlasts the patience shows it as it fills.
  int thread = 0;
  for (const OpenWindowInfo& open : OpenWindowsNow())
    if (open.window == m.id) thread = open.thread;
  const auto opening = openings_.find(thread);
  if (thread != 0 && opening != openings_.end() && std::chrono::steady_clock::now() - opening->second < kOpeningPatience)
    w.paintHeldFor = thread;
  // Its events reach the server through the application's event filter.
  BuildWindow(*this, w, m.model, frame);
  if (w.paintHeldFor != 0 && w.top) w.top->setUpdatesEnabled(false);
  blocking_[m.id] = m.blocks;
  Block(m.blocks, +1);
  // The window's OpenWindow event is queued by its procedure, not here.
}

void QtServer::Destroy(WindowRec& w) {
  w.closing = true;
  if (w.tray) delete w.tray.data();
  if (w.sub) delete w.sub.data();
  if (w.top) delete w.top.data();
}

void QtServer::Handle(CloseWindow& m) {
  auto it = windows_.find(m.id);
  if (it == windows_.end()) return;
  // The window in front hands the activation to the newest window it kept
  // from input, as a desktop gives it back to a dialog's owner.
  WindowRec& closing = *it->second;
  QWidget* active = QApplication::activeWindow();
  const bool inFront = closing.sub ? closing.sub->mdiArea() && closing.sub->mdiArea()->activeSubWindow() == closing.sub
                                   : active && active == closing.top;
  auto blocked = blocking_.find(m.id);
  if (blocked != blocking_.end()) {
    std::vector<WindowId> list = blocked->second;
    blocking_.erase(blocked);
    Block(list, -1);
    for (auto owner = list.rbegin(); inFront && owner != list.rend(); ++owner) {
      WindowRec* o = Window(*owner);
      if (!o || o->blockedBy != 0 || o->disabled || o->frame) continue;
      if (o->sub && o->sub->mdiArea()) {
        o->sub->mdiArea()->setActiveSubWindow(o->sub);
      } else if (o->top && o->top->isVisible()) {
        o->top->raise();
        o->top->activateWindow();
      }
      if (o->focusWhileBlocked) o->focusWhileBlocked->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  std::unique_ptr<WindowRec> w = std::move(it->second);
  windows_.erase(it);
  const QPointer<QMdiArea> area = w->sub ? w->sub->mdiArea() : nullptr;
  Destroy(*w);
  if (inFront) FocusAfterClose(area);
}

void QtServer::FocusAfterClose(QMdiArea* area) {
  // The keys go on at once to the window below, or to the frame: the
  // first key after a window closes is not lost on nothing.
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->isVisible() && focus->window()->isActiveWindow())
    return;
  WindowRec* frame = nullptr;
  for (auto& [id, other] : windows_) {
    if (other->frame && other->frame->isVisible()) frame = other.get();
    // A window of its own left open is the desktop's to activate.
    else if (!area && !other->sub && other->top && other->top->isVisible()) return;
  }
  if (!area && frame) area = frame->mdi;
  if (area) {
    QMdiSubWindow* below = area->activeSubWindow();
    if (!below) {
      const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
      for (auto at = order.rbegin(); at != order.rend() && !below; ++at)
        if ((*at)->isVisible() && (*at)->isEnabled()) below = *at;
      if (below) area->setActiveSubWindow(below);
    }
    QWidget* top = area->window();
    top->activateWindow();
    if (below) {
      QWidget* inside = below->widget() ? below->widget()->focusWidget() : nullptr;
      (inside && inside->isVisible() && inside->isEnabled() ? inside : static_cast<QWidget*>(below))
          ->setFocus(Qt::OtherFocusReason);
    } else {
      top->setFocus(Qt::OtherFocusReason);
    }
    return;
  }
  if (frame) {
    frame->frame->activateWindow();
    frame->frame->setFocus(Qt::OtherFocusReason);
  }
}

void QtServer::Handle(SetProperty& m) {
  WindowRec* w = Window(m.window);
  if (!w) return;
  ui::ApplyProperty(w->model, m.control, m.prop, m.value, m.index);
  ApplyProperty(*w, m);
}

void QtServer::Handle(SetRows& m) {
  if (WindowRec* w = Window(m.window)) ApplyRows(*w, m.control, std::move(m.rows));
}

void QtServer::Handle(Focus& m) {
  WindowRec* w = Window(m.window);
  ControlRec* c = ControlOf(m.window, m.control);
  if (!w || !c || !c->widget) return;
  // A window that takes no input now gets the focus there when it does.
  w->focusWhileBlocked = c->widget;
  QWidget* outer = OuterWidget(*w);
  if (outer && !outer->isEnabled()) return;
  const bool had = c->widget->hasFocus();
  BringCellIntoView(*w, *c);
  c->widget->setFocus(Qt::OtherFocusReason);
  // An editor over a list's cell that takes the focus has its text
  // selected: what is typed replaces it.
  if (auto* edit = qobject_cast<QLineEdit*>(c->widget.data()); edit && c->cell.list != 0 && !had) edit->selectAll();
}

void QtServer::Handle(EnterTaken& m) {
  WindowRec* w = Window(m.window);
  if (!w || w->enterWaits == 0 || w->enterWaits != m.control) return;
  w->enterWaits = 0;
  // Enter moves on as Tab does, from where the user pressed it, unless the
  // procedure put the focus somewhere itself.
  ControlRec* c = ControlOf(m.window, m.control);
  QWidget* from = c ? c->widget.data() : nullptr;
  if (!m.focused && from && from->isVisible() && from->window()->focusWidget() == from) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
  }
  TypeAhead(m.window);
}

void QtServer::TypeAhead(WindowId id) {
  for (;;) {
    WindowRec* w = Window(id);
    if (!w || w->enterWaits != 0 || w->typedAhead.empty()) return;
    const WindowRec::TypedKey k = w->typedAhead.front();
    w->typedAhead.erase(w->typedAhead.begin());
    QWidget* to = QApplication::focusWidget();
    if (!to && w->canvas) to = w->canvas->window()->focusWidget();
    if (!to) continue;
    const auto key = static_cast<Qt::Key>(k.key);
    QKeyEvent press(QEvent::KeyPress, key, k.modifiers, k.text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, k.modifiers, k.text);
    if (QWidget* now = QApplication::focusWidget()) QCoreApplication::sendEvent(now, &release);
  }
}

QWidget* QtServer::DialogParent(WindowId owner) {
  // A dialog stays above the window it belongs to. For a child of the frame
  // that is the frame, which is never disabled as a whole.
  WindowRec* w = Window(owner);
  if (!w) {
    for (auto& [id, other] : windows_)
      if (other->frame) return other->frame;
    return nullptr;
  }
  if (w->kind == WindowKind::MdiChild && w->sub) return w->sub->window();
  return w->top;
}

void QtServer::AddDialog(RequestId request, QWidget* dialog, std::vector<WindowId> blocks) {
  // Disabling the owner takes the focus out of the dialog too: it goes back
  // where the dialog put it (a file dialog's name entry), so typing and
  // Enter reach it without a click.
  const QPointer<QWidget> focus = dialog->focusWidget();
  Block(blocks, +1);
  dialogs_.push_back(DialogRec{request, dialog, std::move(blocks)});
  // A dialog is a window of its own: the disabled owner must not disable it.
  dialog->setEnabled(true);
  if (focus && focus->window() == dialog) focus->setFocus(Qt::OtherFocusReason);
  // The keyboard goes to the dialog the user is to answer, on a desktop
  // without a window manager to hand it over too.
  dialog->raise();
  dialog->activateWindow();
  MenusBehindBoxes();
}

void QtServer::MenusBehindBoxes() {
  for (auto& [id, w] : windows_)
    if (w->frame) ApplyEnabled(*w);
}

QWidget* QtServer::BoxTakingKeys(const WindowRec& w) const {
  // The windows a box blocks, and the frame it stands over while none of
  // the frame's other children has the keys.
  const QWidget* outer = w.frame ? static_cast<QWidget*>(w.frame.data()) : nullptr;
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
    QWidget* box = it->widget;
    if (!box || !box->isVisible() || !qobject_cast<QMessageBox*>(box)) continue;
    const bool blocks = std::find(it->blocks.begin(), it->blocks.end(), w.id) != it->blocks.end();
    const bool over = outer && box->parentWidget() && box->parentWidget()->window() == outer;
    if (blocks || over) return box;
  }
  return nullptr;
}

void QtServer::EndDialog(RequestId request) {
  for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
    if (it->request != request) continue;
    std::vector<WindowId> blocks = std::move(it->blocks);
    dialogs_.erase(it);
    Block(blocks, -1);
    MenusBehindBoxes();
    return;
  }
}

namespace {
// The event that carries a dialog's answer to its thread.
void Answer(const SinkPtr& sink, WindowId owner, RequestId request, bool has, std::int64_t value,
            std::string text) {
  if (!sink) return;
  Event e;
  e.kind = EventKind::DialogAnswer;
  e.window = owner;
  e.request = request;
  e.hasValue = has;
  e.value = value;
  e.text = std::move(text);
  sink->Post(std::move(e));
}
}  // namespace

void QtServer::Handle(MessageBox& m) {
  RequestId request = m.request;
  SinkPtr sink = m.sink;
  WindowId owner = m.owner;
  QWidget* box = OpenMessageBox(DialogParent(owner), m, [this, request, sink, owner](int answer) {
    EndDialog(request);
    Answer(sink, owner, request, true, answer, std::string());
  });
  AddDialog(request, box, m.blocks);
}

template <typename Dialog, typename Open>
void QtServer::OpenTextDialog(Dialog& m, Open open) {
  RequestId request = m.request;
  SinkPtr sink = m.sink;
  WindowId owner = m.owner;
  QWidget* dlg = open(DialogParent(owner), m, [this, request, sink, owner](bool ok, std::string text) {
    EndDialog(request);
    Answer(sink, owner, request, true, ok ? 1 : 0, std::move(text));
  });
  AddDialog(request, dlg, m.blocks);
}

void QtServer::Handle(FileDialog& m) { OpenTextDialog(m, OpenFileDialog); }

void QtServer::Handle(DatePicker& m) { OpenTextDialog(m, OpenDatePicker); }

void QtServer::Handle(PrinterSetup& m) { OpenTextDialog(m, OpenPrinterSetup); }

void QtServer::Handle(PopupMenu& m) {
  RequestId request = m.request;
  SinkPtr sink = m.sink;
  WindowId owner = m.owner;
  QWidget* menu = OpenPopupMenu(DialogParent(owner), m, [this, request, sink, owner](int item) {
    EndDialog(request);
    Answer(sink, owner, request, true, item, std::string());
  });
  AddDialog(request, menu, m.blocks);
}

void QtServer::Handle(TrayIcon& m) {
  WindowRec* w = Window(m.window);
  if (!w) return;
  if (m.op == TrayOp::Remove) {
    if (w->tray) delete w->tray.data();
    return;
  }
  if (!w->tray) {
    w->tray = new QSystemTrayIcon(this);
    WindowId id = w->id;
    connect(w->tray, &QSystemTrayIcon::activated, this, [this, id](QSystemTrayIcon::ActivationReason why) {
      WindowRec* rec = Window(id);
      if (!rec) return;
      int button = why == QSystemTrayIcon::DoubleClick ? key::MouseLeft2
                   : why == QSystemTrayIcon::Context   ? key::MouseRight
                                                       : key::MouseLeft;
      PostEvent(*rec, MakeEvent(EventKind::Tray, 0, button));
    });
  }
  QString file = QDir::fromNativeSeparators(Q(m.icon));
  QIcon icon = QFile::exists(file) ? QIcon(file) : QIcon();
  if (icon.isNull() && w->top) icon = w->top->windowIcon();
  w->tray->setIcon(icon);
  w->tray->setToolTip(Q(m.tip));
  w->tray->show();
}

void QtServer::Handle(SessionEnd& m) {
  if (WindowRec* w = Window(m.window)) w->allowSessionEnd = m.allow;
}

void QtServer::Handle(Beep&) { QApplication::beep(); }

void QtServer::SessionEnding(QSessionManager& manager) {
  // The system asks whether it may log off or shut down: any window that
  // refuses keeps the session; otherwise every window closes down.
  for (auto& [id, w] : windows_) {
    if (w->allowSessionEnd) continue;
    if (manager.allowsInteraction()) {
      manager.cancel();
      manager.release();
    }
    return;
  }
  for (auto& [id, w] : windows_) PostEvent(*w, MakeEvent(EventKind::CloseDown));
}

void QtServer::Block(const std::vector<WindowId>& list, int delta) {
  for (WindowId id : list) {
    WindowRec* w = Window(id);
    if (!w) continue;
    w->blockedBy += delta;
    if (w->blockedBy < 0) w->blockedBy = 0;
    ApplyEnabled(*w);
  }
  // Open dialogs stay usable whatever their parents are.
  for (auto& d : dialogs_)
    if (d.widget) d.widget->setEnabled(true);
}

void QtServer::ApplyEnabled(WindowRec& w) {
  bool enable = w.blockedBy == 0 && !w.disabled;
  if (w.frame) {
    // The frame holds the other threads' windows: only its own menus and
    // toolbar stop taking input, and so they do while a box stands over it.
    if (const QtServer* s = Current(); s && s->BoxTakingKeys(w)) enable = false;
    if (QMenuBar* mb = w.frame->menuBar()) mb->setEnabled(enable);
    for (QToolBar* tb : w.frame->findChildren<QToolBar*>()) tb->setEnabled(enable);
    return;
  }
  QWidget* outer = w.sub ? static_cast<QWidget*>(w.sub.data()) : w.top.data();
  if (!outer || outer->isEnabled() == enable) return;
  // Disabled, it loses the focus to the window that blocks it; enabled
  // again, the focus is back where it was, or where its procedure put it
  // meanwhile.
  if (!enable) {
    QWidget* focus = QApplication::focusWidget();
    w.focusWhileBlocked = focus && outer->isAncestorOf(focus) ? focus : outer->focusWidget();
  }
  outer->setEnabled(enable);
  if (enable && w.focusWhileBlocked && outer->isAncestorOf(w.focusWhileBlocked) &&
      w.focusWhileBlocked->isEnabled() && w.focusWhileBlocked->isVisible())
    w.focusWhileBlocked->setFocus(Qt::OtherFocusReason);
}

void QtServer::RaiseBlocker(WindowId id) {
  QPointer<QWidget> front;
  QPointer<QMdiSubWindow> sub;
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend() && !front; ++it)
    if (it->widget && std::find(it->blocks.begin(), it->blocks.end(), id) != it->blocks.end()) front = it->widget;
  if (!front) {
    // Windows of a thread open one over another: the newest is in front.
    for (auto it = blocking_.rbegin(); it != blocking_.rend(); ++it) {
      if (std::find(it->second.begin(), it->second.end(), id) == it->second.end()) continue;
      WindowRec* w = Window(it->first);
      if (!w || w->model.hidden) continue;
      front = OuterWidget(*w);
      sub = w->sub;
      break;
    }
  }
  if (!front) return;
  // After the toolkit has finished bringing the blocked one forward.
  QTimer::singleShot(0, this, [front, sub]() {
    if (!front) return;
    if (sub) {
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
      return;
    }
    front->raise();
    front->activateWindow();
  });
}

WindowRec* QtServer::WindowOfWidget(QObject* o, ControlId* control) {
  if (control) *control = 0;
  for (QObject* p = o; p; p = p->parent()) {
    if (control && *control == 0) {
      QVariant c = p->property("kvlControl");
      if (c.isValid()) *control = c.toInt();
    }
    QVariant win = p->property("kvlWindow");
    if (win.isValid()) return Window(win.toULongLong());
    // A dialog or popup of its own (a message box, the calendar, a menu)
    // is not the window it stands above.
    if (auto* widget = qobject_cast<QWidget*>(p); widget && widget->isWindow()) return nullptr;
  }
  return nullptr;
}

void QtServer::FocusChanged(QWidget* old, QWidget* now) {
  if (!now) return;
  ControlId control = 0;
  WindowRec* w = WindowOfWidget(now, &control);
  if (!w || control == 0) return;
  if (const ControlRec* c = ControlOf(w->id, control)) BringCellIntoView(*w, *c);
  ControlId before = 0;
  WindowRec* wOld = old ? WindowOfWidget(old, &before) : nullptr;
  if (wOld == w && before == control) return;
  Event e;
  e.kind = EventKind::Selected;
  e.control = control;
  PostEvent(*w, e);
}

bool QtServer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: case QEvent::ShortcutOverride: case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The user acts on the controls where they stand.
      LayOutPending();
      break;
    default:
      break;
  }
  switch (event->type()) {
    case QEvent::KeyRelease: {
      // The release of a key a box took is the box's too: no menu bar
      // behind it acts on a lone Alt let go.
      auto* widget = qobject_cast<QWidget*>(watched);
      WindowRec* w = widget ? WindowOfWidget(watched, nullptr) : nullptr;
      return w && BoxTakingKeys(*w) != nullptr;
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget) return false;
      // A key the focused control left goes on to its containers: it was
      // looked at already.
      QWidget* focus = QApplication::focusWidget();
      if (focus && focus != widget && widget->isAncestorOf(focus)) return false;
      WindowRec* w = WindowOfWidget(watched, nullptr);
      if (!w) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      if (QWidget* box = BoxTakingKeys(*w)) {
        // A box the user is to answer takes the keys aimed at the window
        // it stands over (the desktop may not have handed it the keyboard
        // yet): no menu or shortcut behind it takes them.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
          box->raise();
          box->activateWindow();
          QWidget* to = box->focusWidget() ? box->focusWidget() : box;
          QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                          static_cast<ushort>(key->count()));
          QCoreApplication::sendEvent(to, &again);
        }
        return true;
      }
      if (w->enterWaits != 0 && widget->window()->windowType() != Qt::Popup) {
        // Typed ahead of the procedure: kept for where it puts the focus.
        // No shortcut takes such a key meanwhile.
        event->accept();
        if (event->type() == QEvent::KeyPress)
          w->typedAhead.push_back({key->key(), key->modifiers(), key->text()});
        return true;
      }
      if (event->type() == QEvent::ShortcutOverride) {
        // An alerted key belongs to the window, not to a shortcut; so does
        // a mnemonic of its own.
        int code = KeyCode(key);
        bool claimed = std::find(w->alerts.begin(), w->alerts.end(), code) != w->alerts.end() ||
                       ClaimsShortcut(*w, key);
        if (claimed) {
          event->accept();
          return true;
        }
        return false;
      }
      return KeyPress(*w, widget, key);
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      // An entry left by Tab or Shift+Tab: its acceptance says which (one
      // that takes the focus again has been left by no key yet).
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (auto* edit = qobject_cast<QLineEdit*>(watched))
        edit->setProperty(kLeftByProp, event->type() == QEvent::FocusIn       ? 0
                                       : reason == Qt::TabFocusReason       ? key::Tab
                                       : reason == Qt::BacktabFocusReason ? key::Shift(key::Tab)
                                                                          : 0);
      return false;
    }
    case QEvent::MouseButtonPress: {
      // A right click is the window's when it alerts the right button (the
      // popup menus of lists and forms).
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::RightButton) return false;
      ControlId control = 0;
      WindowRec* w = WindowOfWidget(watched, &control);
      if (!w) return false;
      for (int a : w->alerts)
        if (a == key::MouseRight) {
          PostEvent(*w, MakeEvent(EventKind::AlertKey, control, key::MouseRight));
          return true;
        }
      return false;
    }
    case QEvent::Close: {
      // The close box asks; the procedure closes the window.
      for (auto& [id, w] : windows_) {
        if (watched != w->top.data() && watched != w->sub.data()) continue;
        // A child's close box works on its frame; its content gets no close.
        if (w->sub && watched == w->top.data()) return false;
        if (w->closing) return false;
        event->ignore();
        PostEvent(*w, MakeEvent(EventKind::CloseWindow));
        return true;
      }
      return false;
    }
    case QEvent::Resize:
    case QEvent::Move: {
      // Told in the model's dialog units: a move of the outer frame, a new
      // size of the area the controls stand in.
      const bool sized = event->type() == QEvent::Resize;
      for (auto& [id, w] : windows_) {
        QWidget* outer = OuterWidget(*w);
        if (!outer || watched != (sized ? SizedArea(*w) : outer) || !outer->isVisible()) continue;
        Event e;
        e.kind = sized ? EventKind::Sized : EventKind::Moved;
        e.at = ModelRect(*w);
        PostEvent(*w, e);
      }
      return false;
    }
    case QEvent::Show: {
      // A window of its own declared with no size (the frame) gets one from
      // the toolkit while still hidden, when no size is told: it tells its
      // place and size once shown, so that a procedure keeping them has them.
      for (auto& [id, w] : windows_) {
        if (w->sub || w->placeTold || watched != OuterWidget(*w)) continue;
        if (w->model.at.w > 0 && w->model.at.h > 0) continue;
        w->placeTold = true;
        for (EventKind told : {EventKind::Moved, EventKind::Sized}) {
          Event e = MakeEvent(told);
          e.at = ModelRect(*w);
          PostEvent(*w, e);
        }
      }
      return false;
    }
    case QEvent::WindowStateChange: {
      for (auto& [id, w] : windows_) {
        QWidget* outer = OuterWidget(*w);
        if (watched != outer) continue;
        // The state as the user sees it; the toolkit may pass through a
        // state more than once on the way.
        Qt::WindowStates now = outer->windowState();
        EventKind kind = (now & Qt::WindowMinimized)   ? EventKind::Iconized
                         : (now & Qt::WindowMaximized) ? EventKind::Maximized
                                                       : EventKind::Restored;
        if (kind == w->state) kind = EventKind::None;
        else w->state = kind;
        if (kind != EventKind::None) {
          PostEvent(*w, MakeEvent(kind));
          // The place and size it keeps for when it is restored.
          if (!w->sub && outer->isVisible())
            for (EventKind told : {EventKind::Moved, EventKind::Sized}) {
              Event e = MakeEvent(told);
              e.at = ModelRect(*w);
              PostEvent(*w, e);
            }
        }
      }
      return false;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
      for (auto& [id, w] : windows_) {
        if (watched != w->top.data() || w->sub) continue;
        if (event->type() == QEvent::WindowActivate && w->blockedBy > 0 && !w->frame) RaiseBlocker(id);
        PostEvent(*w, MakeEvent(event->type() == QEvent::WindowActivate ? EventKind::GainFocus
                                                                    : EventKind::LoseFocus));
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace kvl::ui::qt
