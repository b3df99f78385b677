/*
 * Builds sample windows and rows, runs the Qt server beside procedure threads, and supplies
 * waiting, layout-checking, picture and keyboard helpers for tests. During a run the server's loop
 * occupies the calling thread, while procedures on their own threads send it windows and read
 * events from queues; the last procedure to finish sends the quit that ends the loop. Start has to
 * come before a run or an Open, because both use the server it makes. The layout checks read
 * rectangles and captions through the probe functions and report through gtest. The key helpers
 * pass their work to the GUI thread, where Qt requires widgets to be used.
 */
#include "qt/qt_fixture.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "runtime/ui/declare.h"

namespace kvl::ui::qt::testing {

using namespace declare;

namespace {
Control Place(Control c, int x, int y, int w = 0, int h = 0) { return At(std::move(c), x, y, w, h); }
}  // namespace

WindowModel DemoList(WindowKind kind) {
  namespace L = list_ids;
  WindowModel m;
  m.title = "Tipos de Tarea";
  m.kind = kind;
  m.at = Rect{0, 0, 300, 200};
  Control byId = Tab(L::TabById, "&1) Por Identificador",
                     {Place(Prompt(L::IdPrompt, "Identificador:"), 10, 24),
                      Place(Entry(L::IdEntry, "LOC:ID", "@n3"), 70, 22, 40, 11)});
  // The two tabs get different colours and weights, so a style that leaks from one to the other
  // can be noticed.
  byId.fore = kTabBlue;
  byId.fontWeight = 700;
  Control byName = Tab(L::TabByName, "&2) Por Descripción",
                       {Place(Prompt(L::NamePrompt, "Descripción:"), 10, 24),
                        Place(Entry(L::NameEntry, "LOC:DESC", "@s30"), 70, 22, 120, 11)});
  byName.fore = Rgb(0, 0, 0);
  byName.fontWeight = 400;
  Control list = List(L::List, {Col("Iden.", 30, "@n3", Align::Right), Col("Descripción", 120, "@s30")});
  // The parts are laid out without touching: the sheet ends at 4 + 40 = 44, the list runs from 48
  // to 158, and the buttons from 164 to 178 inside the height of 200. The list is moved in, so it
  // must not be used afterwards.
  m.controls = {
      Place(Sheet(L::Sheet, {byId, byName}), 4, 4, 292, 40),
      Place(std::move(list), 4, 48, 292, 110),
      Place(Button(L::Insert, "&Agrega"), 4, 164, 50, 14),
      Place(Button(L::Change, "&Modifica"), 58, 164, 50, 14),
      Place(Button(L::Delete, "&Elimina"), 112, 164, 50, 14),
      Place(Button(L::Report, "&Reporte"), 166, 164, 50, 14),
      Place(Button(L::Close, "&Cierra"), 246, 164, 50, 14),
  };
  m.alerts = {key::Insert, key::Delete, key::CtrlEnter};
  return m;
}

// Identifiers run from 1 to n while the eight names repeat: row 9 gives (9 - 1) % 8 = 0 and takes
// the first name again. Look rows up by identifier when n exceeds 8. Zero or a negative n gives no
// rows.
std::vector<ListRow> DemoRows(int n) {
  static const char* names[] = {"Mantenimiento", "Lavado", "Llantas", "Revisión", "Pintura",
                                "Frenos", "Motor", "Eléctrico"};
  std::vector<ListRow> rows;
  for (int i = 1; i <= n; ++i) {
    ListRow r = Row({std::to_string(i), names[(i - 1) % 8]});
    for (Cell& c : r.cells) {
      // Odd rows are striped, so the first row has the stripe and the second is white.
      c.background = (i % 2 == 1) ? kStripe : kWhite;
      c.textColour = Rgb(0, 0, 0);
      c.selectedBackground = kSelectedBack;
      c.selectedText = kSelectedText;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

WindowModel DemoForm() {
  namespace F = form_ids;
  WindowModel m;
  m.title = "Agrega Tipo de Tarea";
  m.kind = WindowKind::Window;
  m.at = Rect{0, 0, 260, 190};
  Control kind = Option(F::Kind, "Clase", "LOC:CLASE",
                        {Place(Radio(F::KindA, "&Interna", "I"), 140, 52), Place(Radio(F::KindB, "E&xterna", "E"), 140, 64)});
  // The value equals the one given to the second radio, so the group starts with a choice that is
  // not its first.
  kind.value = "E";
  Control bar = Progress(F::Bar, 0, 100);
  bar.progress = 40;
  Control box = Box(F::Box);
  box.fill = Rgb(255, 255, 224);
  m.controls = {
      Place(Prompt(F::IdPrompt, "&Identificador:"), 8, 10),
      Place(Entry(F::IdEntry, "TAR:ID", "@n3"), 70, 8, 40, 11),
      Place(Prompt(F::NamePrompt, "&Descripción:"), 8, 26),
      Place(Entry(F::NameEntry, "TAR:DESC", "@s30"), 70, 24, 120, 11),
      Place(Check(F::Active, "&Activo", "TAR:ACTIVO"), 8, 42),
      Place(std::move(kind), 130, 40, 100, 40),
      Place(DropList(F::Unit, "TAR:UNIDAD", {"Horas", "Días", "Semanas"}), 8, 56, 80, 11),
      Place(Spin(F::Count, "TAR:CUENTA", 0, 99), 8, 72, 40, 11),
      Place(Text(F::Notes, "TAR:NOTAS"), 8, 90, 180, 40),
      Place(std::move(bar), 8, 136, 180, 10),
      Place(std::move(box), 196, 90, 56, 40),
      Place(String(F::Picked, ""), 8, 152, 120, 10),
      Place(Button(F::Ok, "&Acepta", true), 140, 170, 50, 14),
      Place(Button(F::Cancel, "&Cancela"), 200, 170, 50, 14),
  };
  // These indexes are positions in the list above, counted from 0: 8 is the notes text, 7 the spin
  // and 6 the drop list. A control inserted before them shifts the positions, and the settings
  // would land on the wrong controls.
  m.controls[8].multiLine = true;
  m.controls[7].value = "3";
  m.controls[6].selected = 2;
  m.alerts = {key::CtrlH, key::F(2)};
  return m;
}

WindowModel DemoFrame() {
  WindowModel m;
  m.title = "Kavrel";
  m.kind = WindowKind::Frame;
  // No size: the default size the program's frame opens at.
  m.menubar = {Menu(900, "&Archivo", {Item(901, "&Clientes"), Separator(902), Item(903, "&Salir")}),
               Menu(910, "&Ayuda", {Item(911, "&Acerca de", 0, true)})};
  m.toolbar = {Button(920, "Clientes")};
  m.status = {StatusZone{120, "Usuario: ADMINISTRADOR"}, StatusZone{0, ""}, StatusZone{60, "10:00"}};
  return m;
}

// Registers the new server as the window server too, so that code which is not handed this runner
// can find it.
void QtServerRunner::Start() {
  server_ = MakeQtServer();
  SetWindowServer(server_);
}

void QtServerRunner::Stop() {
  // The registration is cleared before the runner gives up its own hold, so the server is no
  // longer registered when that hold ends.
  SetWindowServer(nullptr);
  server_.reset();
}

void QtServerRunner::Run(const std::function<void()>& procedure) { RunAll({procedure}); }

// Give it at least one procedure: Quit is sent by the thread that brings the count to zero, and
// with an empty list there is no such thread. A failed ASSERT inside a procedure merely returns
// from it, so the count still drops and the loop can end.
void QtServerRunner::RunAll(const std::vector<std::function<void()>>& procedures) {
  std::vector<std::thread> threads;
  // The count holds the full number before the first thread starts, so a quick procedure cannot
  // reach zero while others are still to be started. With two procedures the first to end takes it
  // from 2 to 1, and the second from 1 to 0 and sends Quit.
  auto left = std::make_shared<std::atomic<int>>(static_cast<int>(procedures.size()));
  for (const auto& p : procedures) {
    threads.emplace_back([this, p, left]() {
      p();
      if (--*left == 0) server_->Send(Quit{0});
    });
  }
  server_->Exec();
  // The threads use this runner and its server, so they are joined before returning; the one that
  // sent Quit may still be on its way out of Send.
  for (auto& t : threads) t.join();
}

// Returns without checking that the window is on the screen, so a test that needs it there waits,
// for example with Eventually.
void QtServerRunner::Open(WindowId id, const std::shared_ptr<EventQueue>& sink, WindowModel model,
                        WindowId parent, std::vector<WindowId> blocks) {
  OpenWindow o;
  o.id = id;
  o.sink = sink;
  o.parent = parent;
  o.blocks = std::move(blocks);
  o.model = std::move(model);
  server_->Send(std::move(o));
}

std::optional<Event> Next(EventQueue& q, WindowId window,
                          const std::function<bool(const Event&)>& want,
                          std::chrono::milliseconds wait) {
  // One fixed point in time is handed to Take, so unwanted events that arrive meanwhile do not
  // restart the wait. The window is compared first, and `want` sees just the events of that
  // window.
  auto deadline = std::chrono::steady_clock::now() + wait;
  return q.Take([&](const Event& e) { return e.window == window && want(e); }, deadline);
}

std::optional<Event> NextOf(EventQueue& q, WindowId window, EventKind kind,
                            std::chrono::milliseconds wait) {
  return Next(q, window, [kind](const Event& e) { return e.kind == kind; }, wait);
}

// The test may run many times, so it should bear repeating. The pauses block the calling thread:
// called on the GUI thread, this would hold up the very work it waits for.
bool Eventually(const std::function<bool()>& test, std::chrono::milliseconds wait) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (test()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A last try after the deadline catches a condition that came true during the final pause, and
  // gives a wait of zero one try.
  return test();
}

// A tiny 24-bit BMP of one colour.
void WriteBmp(const std::string& path, int w, int h, Colour c) {
  // BMP rows are padded to a multiple of 4 bytes: for w = 5, 15 bytes of pixels become (15 + 3) &
  // ~3 = 16.
  int row = (w * 3 + 3) & ~3;
  // The pixels start after a 14-byte file header and a 40-byte info header, hence 54 here, in the
  // offset field and in the pixel positions.
  int size = 54 + row * h;
  std::vector<unsigned char> b(static_cast<size_t>(size), 0);
  // BMP numbers are stored with the low byte first, whatever the byte order of the machine.
  auto put32 = [&](int at, int v) {
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(at + i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  put32(34, row * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t at = static_cast<size_t>(54 + y * row + x * 3);
      // BMP keeps a pixel as blue, green, red, so the lowest byte of the colour is written as
      // blue. Padding bytes keep the zero they were created with.
      b[at] = static_cast<unsigned char>(c & 0xFF);
      b[at + 1] = static_cast<unsigned char>((c >> 8) & 0xFF);
      b[at + 2] = static_cast<unsigned char>((c >> 16) & 0xFF);
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), size);
}

// The comparisons are strict, so rectangles that just touch do not overlap: one from x = 0 with
// width 10 and another starting at x = 10 are apart.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Shared edges count as inside, so a control may fill its area exactly.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

namespace {
// Climbs from the parent of `inner` until an id of 0 ends the chain. It finds containers at any
// depth, and a control does not hold itself.
bool Holds(WindowId window, ControlId outer, ControlId inner) {
  for (ControlId p = probe::Parent(window, inner); p != 0; p = probe::Parent(window, p))
    if (p == outer) return true;
  return false;
}
}  // namespace

void ExpectFitsFrame(WindowId window) {
  const Rect room = probe::ChildRoom();
  const Rect whole = probe::WholeSize(window);
  // A failed ASSERT leaves this helper but not the test that called it; the same goes for the two
  // checks below.
  ASSERT_GT(room.h, 0);
  EXPECT_LE(whole.w, room.w) << "wider than the frame's room";
  EXPECT_LE(whole.h, room.h) << "higher than the frame's room";
}

void ExpectReachable(WindowId window) {
  const Rect room = probe::Room(window), placed = probe::Placement(window);
  ASSERT_GT(room.w, 0);
  EXPECT_TRUE(Inside(placed, room)) << "the window stands at " << placed.x << "," << placed.y << " " << placed.w << "x"
                                    << placed.h << " in a room of " << room.w << "x" << room.h;
  const Rect reach = probe::ReachableArea(window), area = probe::ControlRect(window, 0);
  const probe::Image whole = probe::Grab(window);
  const Rect all{0, 0, whole.width, whole.height};
  for (ControlId id : probe::ShownControls(window)) {
    const Rect r = probe::ControlRect(window, id);
    // A toolbar's buttons stand above the controls' area; those kept in
    // view below a scrolled area are in view.
    if (probe::InButtonStrip(window, id)) {
      EXPECT_TRUE(probe::InView(window, id)) << "control " << id << " (\"" << probe::Text(window, id)
                                             << "\") is out of view below the window";
      continue;
    }
    // A control that starts above the controls' area belongs to a toolbar and is measured against
    // the whole picture; the others must lie in the part that scrolling can reach.
    EXPECT_TRUE(Inside(r, r.y < area.y ? all : reach))
        << "control " << id << " (\"" << probe::Text(window, id) << "\") is out of reach: " << r.x << "," << r.y << " "
        << r.w << "x" << r.h << " where " << reach.x << "," << reach.y << " " << reach.w << "x" << reach.h
        << " can be seen";
  }
}

// Controls named in `layered` are left out of all the checks here, not just the overlap one. With
// `inside` false, controls may stand outside the window, but captions, headings and overlaps are
// still checked.
void ExpectTidy(WindowId window, bool inside, const std::vector<ControlId>& layered) {
  // The controls' area, and the whole window for a toolbar above it.
  const Rect area = probe::ControlRect(window, 0);
  ASSERT_GT(area.w, 0);
  const probe::Image whole = probe::Grab(window);
  const Rect all{0, 0, whole.width, whole.height};
  std::vector<std::pair<ControlId, Rect>> shown;
  for (ControlId id : probe::ShownControls(window))
    if (std::find(layered.begin(), layered.end(), id) == layered.end()) shown.push_back({id, probe::ControlRect(window, id)});
  // With nothing shown the loops below would have nothing to test and the check would pass
  // emptily.
  ASSERT_FALSE(shown.empty());
  // A sheet's controls stand below its tabs' captions.
  for (const auto& [sheet, at] : shown) {
    const Rect caption = probe::TabRect(window, sheet, 1);
    // An empty rectangle for the first tab means there are no captions to keep clear of, as with a
    // control that is not a sheet.
    if (caption.w == 0) continue;
    // The caption's rectangle is relative to its sheet, so the sheet's top is added: a sheet at y
    // = 4 with a caption at 0, 20 high, requires its controls to start at 24 or lower.
    const int below = at.y + caption.y + caption.h;
    for (const auto& [id, r] : shown)
      if (Holds(window, sheet, id)) {
        EXPECT_GE(r.y, below) << "control " << id << " covers the captions of sheet " << sheet;
      }
  }
  // Captions whole.
  for (const auto& [id, at] : shown)
    EXPECT_FALSE(probe::TextCut(window, id)) << "the caption of control " << id << " (\"" << probe::Text(window, id)
                                              << "\") is cut: " << at.w << " px wide";
  // A list's column groups each have their heading over their columns.
  for (const auto& [list, at] : shown)
    for (const probe::HeaderGroup& g : probe::HeaderGroups(window, list)) {
      const Rect first = probe::HeaderRect(window, list, g.first), last = probe::HeaderRect(window, list, g.last);
      EXPECT_GT(g.rect.w, 0) << "the heading \"" << g.text << "\" of list " << list << " is not drawn";
      if (g.rect.w == 0) continue;
      // The heading must span exactly from the left of its first column to the right of its last,
      // and end no lower than their tops. Columns at x = 10, width 30, and x = 40, width 50, need
      // a heading at 10 with width 80.
      EXPECT_TRUE(g.rect.x == first.x && g.rect.x + g.rect.w == last.x + last.w && g.rect.y + g.rect.h <= first.y)
          << "the heading \"" << g.text << "\" of list " << list << " stands off its columns";
      EXPECT_LE(probe::TextWidth(window, list, g.text), g.rect.w) << "the heading \"" << g.text << "\" is cut";
    }
  for (size_t i = 0; i < shown.size(); ++i) {
    const Rect& r = shown[i].second;
    EXPECT_TRUE(!inside || Inside(r, r.y < area.y || probe::InButtonStrip(window, shown[i].first) ? all : area))
        << "control " << shown[i].first << " stands outside the window: " << shown[i].second.x << ","
        << shown[i].second.y << " " << shown[i].second.w << "x" << shown[i].second.h << " in " << area.x << ","
        << area.y << " " << area.w << "x" << area.h;
    // Starting at i + 1 takes each pair once and spares comparing a control with itself.
    for (size_t j = i + 1; j < shown.size(); ++j) {
      // Asked in both directions, because the order of the shown controls does not tell which of
      // the two is the container. A container naturally overlaps what it holds.
      const bool holds = Holds(window, shown[i].first, shown[j].first) || Holds(window, shown[j].first, shown[i].first);
      // The strip of buttons kept in view stands apart from what scrolls.
      const bool apart = probe::InButtonStrip(window, shown[i].first) != probe::InButtonStrip(window, shown[j].first);
      if (!holds && !apart) {
        EXPECT_FALSE(Overlap(shown[i].second, shown[j].second))
            << "controls " << shown[i].first << " and " << shown[j].first << " overlap";
      }
    }
  }
}

// Makes the directory when it is absent, so callers can write to the returned path at once; one
// that already exists is no error.
std::string OutputPath(const std::string& name) {
  std::filesystem::path dir(KAVREL_TEST_OUTPUT);
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

void SaveForLooking(const probe::Image& image, const std::string& name) {
  if (image.Empty()) return;
  QImage out(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.setPixel(x, y, 0xFF000000u | image.At(x, y));
  out.save(QString::fromStdString(OutputPath(name)), "PNG");
}

namespace {

// Runs `f` on the GUI thread and waits for it (the test's procedure thread
// calls while the server runs there).
bool OnGuiThread(const std::function<bool()>& f) {
  // Without an application there is no thread to run on, and the result is the same false that `f`
  // itself can give.
  if (!qApp) return false;
  bool result = false;
  // On the GUI thread `f` is called directly, since a blocking queued call to one's own thread
  // would deadlock. From another thread the call waits for the GUI event loop to run it, which
  // also keeps the captured `result` and `f` alive long enough.
  if (QThread::currentThread() == qApp->thread())
    result = f();
  else
    QMetaObject::invokeMethod(qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
  return result;
}

// Runs on the GUI thread. An open popup comes first because it takes the keys while it is up, even
// if another widget has the focus. The last resort changes state: it activates a visible main
// window.
QWidget* KeyboardTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // A desktop gives the activation back to the window under a closed menu;
  // the test platform leaves none active: the frame takes it.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->inherits("QMainWindow")) {
      top->activateWindow();
      return top->focusWidget() ? top->focusWidget() : top;
    }
  return nullptr;
}

struct QtKey {
  Qt::Key key;
  Qt::KeyboardModifiers mods;
};

// The low byte names the key and separate bits carry the modifiers. A key that is neither a
// letter, a digit nor in the table gives no value, which PressKeys reports as false.
std::optional<QtKey> ToQt(int code) {
  const int base = code & 0xFF;
  Qt::KeyboardModifiers mods;
  if (code & key::ShiftBit) mods |= Qt::ShiftModifier;
  if (code & key::CtrlBit) mods |= Qt::ControlModifier;
  if (code & key::AltBit) mods |= Qt::AltModifier;
  // Qt's codes for capital letters and digits equal their character codes, so the cast is enough.
  if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) return QtKey{static_cast<Qt::Key>(base), mods};
  static const std::pair<int, Qt::Key> named[] = {
      {key::Enter, Qt::Key_Return}, {key::Esc, Qt::Key_Escape}, {key::Tab, Qt::Key_Tab},
      {key::Space, Qt::Key_Space},  {key::BackSpace, Qt::Key_Backspace}, {key::Up, Qt::Key_Up},
      {key::Down, Qt::Key_Down},    {key::Left, Qt::Key_Left},   {key::Right, Qt::Key_Right},
      {key::Home, Qt::Key_Home},    {key::End, Qt::Key_End},     {key::Delete, Qt::Key_Delete},
      {key::Insert, Qt::Key_Insert}, {key::PgUp, Qt::Key_PageUp}, {key::PgDn, Qt::Key_PageDown}};
  for (const auto& [k, q] : named)
    if (k == base) {
      // Shift+Tab comes from the keyboard as the back-tab key.
      if (q == Qt::Key_Tab && (mods & Qt::ShiftModifier)) return QtKey{Qt::Key_Backtab, mods};
      return QtKey{q, mods};
    }
  return std::nullopt;
}

// A desktop gives a window shown the focus a moment later: waits for a
// widget to take the keys.
bool WaitKeyboardTarget() {
  // Each try runs on the GUI thread but the pauses fall on the caller's, leaving the GUI free to
  // deliver the focus.
  return Eventually([] { return OnGuiThread([] { return KeyboardTarget() != nullptr; }); });
}

}  // namespace

bool PressKeys(int code) {
  // Translated before waiting, so an unknown key fails at once.
  const std::optional<QtKey> k = ToQt(code);
  if (!k || !WaitKeyboardTarget()) return false;
  return OnGuiThread([&] {
    // Looked up again because the focus may have moved or gone since the wait ended.
    QWidget* target = KeyboardTarget();
    if (!target) return false;
    QTest::keyClick(target, k->key, k->mods);
    return true;
  });
}

bool TypeKeys(const std::string& text) {
  if (!WaitKeyboardTarget()) return false;
  return OnGuiThread([&] {
    for (QChar ch : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) {
      // Found anew for each character, as a keystroke can move the focus or close a popup. If no
      // target is left, the result is false though earlier characters have been typed.
      QWidget* target = KeyboardTarget();
      if (!target) return false;
      if (ch.unicode() < 0x80)
        QTest::keyClick(target, static_cast<char>(ch.unicode()));
      else  // a letter of its own on the keyboard (á, ñ): its text alone
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    return true;
  });
}

}  // namespace kvl::ui::qt::testing
