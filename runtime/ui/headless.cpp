/*
 * Keeps the procedures' windows and dialogs in memory instead of drawing them, and lets a caller
 * read them and act as the user would. Send, called from procedure threads, updates windows_ and
 * dialogs_ under mutex_ and wakes the waiters. A typical action finds its window, checks that
 * window and control can be used, changes the model, then posts an Event to the window's sink and
 * waits for the procedures to settle. Posting lets go of the mutex, because the procedures answer
 * through Send, so pointers into a model are stale after it. Rows, tabs, entries and zones count
 * from 1.
 */
#include "runtime/ui/headless.h"

#include <algorithm>
#include <cstdio>

#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::ui {

namespace {

// Kinds whose visible content is their value; for the others Text() gives the caption. A new kind
// falls to the default and reads as its caption until it is listed here.
bool HasValue(ControlKind k) {
  switch (k) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Combo:
    case ControlKind::Spin: case ControlKind::DropList: case ControlKind::Option:
    case ControlKind::String:
      return true;
    default:
      return false;
  }
}

// A control's place in its window: the containers above it, found when
// asked. An action asks about a control or two, so the window's trees are
// searched for them alone and never laid out whole.
class Lineage {
 public:
  // Holds the model by reference and keeps pointers into it, so an instance is good only while the
  // lock is held and the window's controls stay where they are.
  explicit Lineage(const WindowModel& m) : m_(m) {}
  // Hidden by itself, by a container, or on a tab that is not selected (a
  // tab itself, not selected, still shows its caption).
  bool Hidden(const Control* c) const {
    // A control that is not in the window has an empty path and so counts as neither hidden nor
    // disabled; CheckControl therefore tests for null before it asks.
    const std::vector<const Control*>& up = Above(c);
    // Goes from c outwards. Take the path sheet, second tab, entry, with the sheet on tab 1: the
    // entry's own flag is clear, but its tab has pos 2 against selected 1, so the entry is hidden.
    for (std::size_t i = up.size(); i-- > 0;) {
      const Control* x = up[i];
      if (x->hidden) return true;
      // i > 0 keeps up[i - 1] inside the path for a tab that has no container above it.
      if (x->kind == ControlKind::Tab && x != c && i > 0) {
        const Control* sheet = up[i - 1];
        int pos = 0;
        for (std::size_t t = 0; t < sheet->children.size(); ++t)
          if (&sheet->children[t] == x) pos = static_cast<int>(t) + 1;
        // A selected of 0 stands for the first tab. HeadlessServer::Tab reads it the same way, and
        // the two must agree.
        const int selected = sheet->selected == 0 ? 1 : sheet->selected;
        if (pos != selected) return true;
      }
    }
    return false;
  }
  bool Disabled(const Control* c) const {
    // The path ends with c, so one loop tests its own flag and those of its containers.
    for (const Control* x : Above(c))
      if (x->disabled) return true;
    return false;
  }
  const Control* Parent(const Control* c) const {
    const std::vector<const Control*>& up = Above(c);
    // Null both for a control at the top of the window and for one not found; the climb in Choose
    // ends on it.
    return up.size() >= 2 ? up[up.size() - 2] : nullptr;
  }

 private:
  // The containers from the top down to c, c last; empty when c is not in the
  // window. An action asks about one control several times: it is found once.
  const std::vector<const Control*>& Above(const Control* c) const {
    // last_ starts as null, so searched_ is needed to tell "nothing asked yet" from an answer kept
    // for null. The reference returned is the cache itself: asking about another control
    // overwrites it.
    if (c == last_ && searched_) return path_;
    last_ = c;
    searched_ = true;
    path_.clear();
    if (c)
      for (const std::vector<Control>* tree : {&m_.controls, &m_.menubar, &m_.toolbar})
        if (Find(*tree, c)) return path_;
    path_.clear();
    return path_;
  }
  // Depth first: a control is pushed before its children are searched and popped unless c is it or
  // lies below it, so on success path_ is the chain from the top to c. Addresses are compared, so
  // c must point into this very model, not into a copy such as Snapshot returns.
  bool Find(const std::vector<Control>& tree, const Control* c) const {
    for (const Control& x : tree) {
      path_.push_back(&x);
      if (&x == c || Find(x.children, c)) return true;
      path_.pop_back();
    }
    return false;
  }
  const WindowModel& m_;
  mutable std::vector<const Control*> path_;
  mutable const Control* last_ = nullptr;  // whose containers path_ holds
  mutable bool searched_ = false;
};

const Control* Locate(const WindowModel& m, const LocatedControls& kept, const std::string& what,
                      bool (*want)(ControlKind)) {
  return kept.Locate(m, what, want);
}

// The letter or digit after the single "&" of a caption, upper-cased ("&&"
// is a plain "&"); 0 when it has none.
char MnemonicOf(std::string_view caption) {
  // In "Save && &Exit" the extra ++i skips the pair, then "&E" gives 'E'. The bound i + 1 < size
  // makes a trailing "&" count as no mnemonic and lets an empty caption through.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = caption[i + 1];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return 0;
}

// The base of an Alt+letter or Alt+digit key; 0 otherwise.
char MnemonicKey(int code) {
  // Alt must be down and Ctrl up, so Ctrl+Alt+F is no mnemonic. The base is compared with
  // capitals, which is why MnemonicOf turns its letter into one.
  if ((code & (key::AltBit | key::CtrlBit)) != key::AltBit) return 0;
  const int base = code & 0xFF;
  return (base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9') ? static_cast<char>(base) : 0;
}

// A control shown and enabled whose caption carries a mnemonic, and the
// control that takes the focus by it (a prompt's: the one it labels).
struct MnemonicHolder {
  const Control* control;
  const Control* focus;
};

// ch must not be 0: MnemonicOf gives 0 for a caption without a mnemonic, and all of those would
// match. Children are visited even under an unusable container; Lineage looks at their containers
// again and turns them down.
void CollectHolders(const std::vector<Control>& tree, const Lineage& lineage, char ch,
                    std::vector<MnemonicHolder>& out) {
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const Control& c = tree[i];
    const bool usable = !lineage.Hidden(&c) && !lineage.Disabled(&c);
    if (usable && MnemonicOf(c.text) == ch) {
      if (c.kind == ControlKind::Prompt) {
        // A prompt labels the first later sibling of a kind PromptLabels accepts. If that one is
        // hidden or disabled the search still stops, so the prompt holds nothing rather than
        // sending the focus to a control further on.
        for (std::size_t j = i + 1; j < tree.size(); ++j) {
          if (!PromptLabels(tree[j].kind)) continue;
          if (!lineage.Hidden(&tree[j]) && !lineage.Disabled(&tree[j])) out.push_back({&c, &tree[j]});
          break;
        }
      } else if (c.kind == ControlKind::Button || c.kind == ControlKind::Check || c.kind == ControlKind::Tab) {
        out.push_back({&c, &c});
      }
    }
    CollectHolders(c.children, lineage, ch, out);
  }
}

// As on the widgets: Tab or Shift+Tab on an editor of a row edited in place
// goes to the next or previous editor of its row that takes typing, in the
// columns' order, round the row; null when it stays where it is (a row of
// one editor) or, with Tab alerted, past the row's last editor, where the
// Tab is the procedure's.
const Control* NextCell(const WindowModel& model, const Control& from, bool forward, bool alerted) {
  const Lineage lineage(model);
  std::vector<const Control*> ring;
  // The starting editor joins the ring without the tests, even when read-only, so the find below
  // meets it and i stays below n.
  ForEachControl(model, [&](const Control& c) {
    if (&c == &from || (c.cell.list == from.cell.list && c.cell.row == from.cell.row && c.kind != ControlKind::Button &&
                        !c.readOnly && !lineage.Hidden(&c) && !lineage.Disabled(&c)))
      ring.push_back(&c);
    return true;
  });
  // Ids break the tie between editors of one column, so the order does not hang on where they
  // stand in the tree.
  std::stable_sort(ring.begin(), ring.end(), [](const Control* a, const Control* b) {
    return a->cell.column != b->cell.column ? a->cell.column < b->cell.column : a->id < b->id;
  });
  const std::size_t i = static_cast<std::size_t>(std::find(ring.begin(), ring.end(), &from) - ring.begin());
  const std::size_t n = ring.size();
  if (forward && alerted && i + 1 == n) return nullptr;
  if (n < 2) return nullptr;
  // With three editors, Tab from the last gives (2 + 1) % 3 = 0, the first, and Shift+Tab from the
  // first gives (0 + 3 - 1) % 3 = 2. Adding n before taking 1 away keeps the unsigned index from
  // wrapping below zero.
  return ring[forward ? (i + 1) % n : (i + n - 1) % n];
}

// The items of a menu that a key reaches: shown, enabled, no separators.
std::vector<const Control*> ReachableItems(const Control& menu) {
  // Looks at the items' own flags, not at the menu's: Mnemonic tests the menu itself before it
  // opens one.
  std::vector<const Control*> items;
  for (const Control& c : menu.children)
    if (c.kind != ControlKind::Separator && !c.hidden && !c.disabled) items.push_back(&c);
  return items;
}

const Control* FirstOfKind(const WindowModel& m, ControlKind kind) {
  const Control* found = nullptr;
  // The callback's false ends the walk, so found keeps the first match and not the last.
  ForEachControl(m, [&](const Control& c) {
    if (c.kind == kind) found = &c;
    return found == nullptr;
  });
  return found;
}


std::string Quote(const std::string& s) { return "\"" + s + "\""; }

const std::vector<WindowId>& BlocksOf(
    const std::variant<MessageBox, FileDialog, DatePicker, PopupMenu, PrinterSetup>& d) {
  // The return type is spelled out because the lambda would otherwise deduce a plain vector and
  // return a copy, leaving the caller with a reference to a temporary. A dialog type needs a
  // blocks member to compile here.
  return std::visit([](const auto& x) -> const std::vector<WindowId>& { return x.blocks; }, d);
}

}  // namespace

// --- messages from procedure threads ---------------------------------------

void HeadlessServer::Send(Message message) {
  {
    // The lock covers the whole change, so a reader sees a window as it was before a message or
    // after it, not halfway.
    std::lock_guard lock(mutex_);
    std::visit(
        [this](auto&& m) {
          using M = std::decay_t<decltype(m)>;
          // The exact type picks the branch. A message type without a branch changes nothing here
          // but still wakes the waiters below.
          if constexpr (std::is_same_v<M, OpenWindow>) {
            Shown w;
            w.id = m.id;
            w.sink = m.sink;
            w.parent = m.parent;
            w.blocks = m.blocks;
            w.model = std::move(m.model);
            // Title and first caption are read from w.model, since m.model has just been moved
            // from, and before w itself is moved into windows_. The entry in opened_ stays when
            // the window closes.
            opened_.push_back({w.model.title, w.model.controls.empty()
                                                  ? std::nullopt
                                                  : std::optional<std::string>(w.model.controls.front().text)});
            // Grows with each opening: FindWindow uses it to prefer the newest of several windows
            // with one title, Titles to list them as they were opened.
            w.order = next_order_++;
            windows_[m.id] = std::move(w);
          } else if constexpr (std::is_same_v<M, CloseWindow>) {
            // From here on pointers to this window are dead, which is why an action looks its
            // window up again after it has let go of the lock.
            windows_.erase(m.id);
          } else if constexpr (std::is_same_v<M, SetProperty>) {
            auto it = windows_.find(m.window);
            if (it != windows_.end()) {
              Shown& w = it->second;
              // Control 0 addresses the window itself. A message for a window or control that is
              // no longer there is dropped without an error.
              if (m.control == 0) {
                ApplyProperty(w.model, m.control, m.prop, m.value, m.index);
              } else if (Control* c = w.index.Find(w.model, m.control)) {
                // Properties that cannot change which control a search finds are simply applied.
                // For the others the caption and hidden flag are compared before and after, and
                // the remembered searches are dropped only on a real change.
                if (!LocatedControls::Moves(m.prop)) {
                  ApplyProperty(*c, m.prop, m.value);
                } else {
                  // A caption or hidden state set again as it stands (a page
                  // shown anew) leaves the controls found as they were.
                  const std::string text = c->text;
                  const bool hidden = c->hidden;
                  ApplyProperty(*c, m.prop, m.value);
                  if (c->text != text || c->hidden != hidden) w.located.Forget();
                }
              }
            }
          } else if constexpr (std::is_same_v<M, SetRows>) {
            // The time is kept as a tick count in an atomic, so LastPageAt reads it without the
            // mutex. It is stamped even when the window or list is not found below.
            last_page_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
            auto it = windows_.find(m.window);
            if (it != windows_.end())
              if (Control* c = it->second.index.Find(it->second.model, m.control)) c->rows = std::move(m.rows);
          } else if constexpr (std::is_same_v<M, Focus>) {
            auto it = windows_.find(m.window);
            // Moves the focus without posting a Selected event: that event is for moves the user
            // makes, as in Enter.
            if (it != windows_.end()) it->second.focus = m.control;
          } else if constexpr (std::is_same_v<M, MessageBox>) {
            // Copied before the next line moves m away. messages_ is the lasting record, while
            // dialogs_ holds the box only until it is answered.
            messages_.push_back({m.text, m.caption, m.icon, m.buttons, m.defaultButton});
            dialogs_.push_back(std::move(m));
          } else if constexpr (std::is_same_v<M, FileDialog> || std::is_same_v<M, DatePicker> ||
                               std::is_same_v<M, PopupMenu> || std::is_same_v<M, PrinterSetup>) {
            dialogs_.push_back(std::move(m));
          } else if constexpr (std::is_same_v<M, TrayIcon>) {
            auto it = windows_.find(m.window);
            if (it != windows_.end()) {
              // Whether tray holds a value is what tells TrayTip and ClickTray that the window has
              // an icon. An operation other than Remove sets it, so a new tip simply replaces the
              // old one.
              if (m.op == TrayOp::Remove) it->second.tray.reset();
              else it->second.tray = m.tip;
            }
          } else if constexpr (std::is_same_v<M, SessionEnd>) {
            auto it = windows_.find(m.window);
            // One window that does not allow it is enough to make EndSession refuse.
            if (it != windows_.end()) it->second.allowEnd = m.allow;
          } else if constexpr (std::is_same_v<M, Beep>) {
            ++beeps_;
          } else if constexpr (std::is_same_v<M, Quit>) {
            quit_ = true;
            quit_code_ = m.code;
          }
          // Opening: no cursor to show.
        },
        std::move(message));
  }
  // Woken after the lock is free: a waiter does not wake only to wait for it.
  changed_.notify_all();
}

int HeadlessServer::Exec() {
  std::unique_lock lock(mutex_);
  // The predicate is tested before sleeping, so a Quit that came before Exec is not lost. Clearing
  // quit_ afterwards makes a later Exec wait for a new one.
  changed_.wait(lock, [this] { return quit_; });
  quit_ = false;
  return quit_code_;
}

// --- waiting -----------------------------------------------------------------

bool HeadlessServer::Settle(Ms timeout) { return activity::WaitIdle(timeout); }

std::chrono::steady_clock::time_point HeadlessServer::LastPageAt() const {
  return std::chrono::steady_clock::time_point(
      std::chrono::steady_clock::duration(last_page_.load(std::memory_order_acquire)));
}

bool HeadlessServer::WaitWindow(const std::string& title, Ms timeout) {
  // One deadline serves all the steps: given 1000 ms, with 300 spent on settling, the wait for the
  // window has 700 left.
  const auto until = SteadyClock::now() + timeout;
  // A window mostly opens while its procedure works: waiting for the
  // procedures to settle first wakes this thread once, not also when the
  // window appears.
  if (Settle(std::chrono::duration_cast<Ms>(until - SteadyClock::now())) && IsOpen(title)) return true;
  {
    // The predicate calls FindWindow and not IsOpen, which would lock mutex_ a second time on this
    // thread.
    std::unique_lock lock(mutex_);
    if (!changed_.wait_until(lock, until, [&] { return FindWindow(title) != nullptr; }))
      return false;
  }
  Settle(std::chrono::duration_cast<Ms>(until - SteadyClock::now()));
  // Looked up once more, because the window may have closed while the procedures settled.
  return IsOpen(title);
}

bool HeadlessServer::WaitDialog(Ms timeout) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [&] { return !dialogs_.empty(); })) return false;
  // Let go before settling: the procedures need the mutex in Send. The timeout starts afresh for
  // this second wait, and its outcome does not change the answer, which says only that a dialog
  // appeared.
  lock.unlock();
  Settle(timeout);
  return true;
}

// --- reading -------------------------------------------------------------------

const HeadlessServer::Shown* HeadlessServer::FindWindow(const std::string& title) const {
  // The caller holds mutex_, and the pointer is good only while it does. Of several windows with
  // the title, the one opened last wins.
  const Shown* best = nullptr;
  for (const auto& [id, w] : windows_)
    if (text::CompareClipped(w.model.title, title) == 0 && (!best || w.order > best->order))
      best = &w;
  return best;
}

bool HeadlessServer::Blocked(WindowId id) const {
  // The caller holds mutex_. A window is blocked by another window or by a dialog that lists its
  // id, and dialogs further back in the queue count as much as the front one.
  for (const auto& [other, w] : windows_)
    if (std::find(w.blocks.begin(), w.blocks.end(), id) != w.blocks.end()) return true;
  for (const Dialog& d : dialogs_) {
    const auto& b = BlocksOf(d);
    if (std::find(b.begin(), b.end(), id) != b.end()) return true;
  }
  return false;
}

std::vector<std::string> HeadlessServer::Titles() const {
  std::lock_guard lock(mutex_);
  std::vector<const Shown*> open;
  for (const auto& [id, w] : windows_) open.push_back(&w);
  // windows_ is walked in the order of its keys, so the opening order has to be restored by
  // sorting.
  std::sort(open.begin(), open.end(), [](auto a, auto b) { return a->order < b->order; });
  std::vector<std::string> titles;
  for (const Shown* w : open) titles.push_back(w->model.title);
  return titles;
}

bool HeadlessServer::IsOpen(const std::string& title) const {
  std::lock_guard lock(mutex_);
  return FindWindow(title) != nullptr;
}

bool HeadlessServer::IsBlocked(const std::string& title) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  return w && Blocked(w->id);
}

Outcome HeadlessServer::Text(const std::string& title, const std::string& control) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  const Control* c = Locate(w->model, w->located, control, nullptr);
  if (!c) return Outcome::Fail("no control " + Quote(control) + " in " + Quote(title));
  // CharCount and not size(), so a character of several bytes gives one star. The test comes
  // before those on the kind, so that no later branch hands out a password's value.
  if (c->password) return Outcome::Text(std::string(text::CharCount(c->value), '*'));  // what the screen shows
  // A drop list shows the entry chosen: none for a value its entries do not hold.
  if (c->kind == ControlKind::DropList)
    return Outcome::Text(c->selected >= 1 && c->selected <= static_cast<int>(c->items.size())
                             ? c->items[static_cast<std::size_t>(c->selected - 1)]
                             : std::string());
  return Outcome::Text(HasValue(c->kind) ? c->value : c->text);
}

std::optional<ControlState> HeadlessServer::State(const std::string& title,
                                                  const std::string& control) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return std::nullopt;
  const Control* c = Locate(w->model, w->located, control, nullptr);
  if (!c) return std::nullopt;
  // Hidden and disabled take in the containers; the other fields are the control's own. One
  // Lineage answers both questions, so the tree is searched once.
  Lineage lineage(w->model);
  ControlState s;
  s.hidden = lineage.Hidden(c);
  s.disabled = lineage.Disabled(c);
  s.readOnly = c->readOnly;
  s.checked = c->checked;
  s.required = c->required;
  s.selected = c->selected;
  s.text = c->text;
  s.value = c->password ? std::string(text::CharCount(c->value), '*') : c->value;
  return s;
}

static const Control* ListOf(const WindowModel& m, const LocatedControls& kept, const std::string& list) {
  // An empty name stands for the first list of the window. The caller holds mutex_, and the result
  // may be null.
  return list.empty() ? FirstOfKind(m, ControlKind::List) : Locate(m, kept, list, IsList);
}

Outcome HeadlessServer::Cell(const std::string& title, const std::string& list, int row,
                             int column) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  const Control* c = ListOf(w->model, w->located, list);
  if (!c) return Outcome::Fail("no list " + Quote(list) + " in " + Quote(title));
  // The size is turned into an int so that it compares properly with a signed row. In a list of
  // three, row 3 reads rows[2], while 0 and 4 are refused here.
  if (row < 1 || row > static_cast<int>(c->rows.size()))
    return Outcome::Fail("the list has " + std::to_string(c->rows.size()) + " rows, not row " +
                         std::to_string(row));
  const ListRow& r = c->rows[row - 1];
  if (column < 1 || column > static_cast<int>(r.cells.size()))
    return Outcome::Fail("row " + std::to_string(row) + " has no column " + std::to_string(column));
  return Outcome::Text(r.cells[column - 1].text);
}

std::optional<ListRow> HeadlessServer::Row(const std::string& title, const std::string& list,
                                           int row) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return std::nullopt;
  const Control* c = ListOf(w->model, w->located, list);
  if (!c || row < 1 || row > static_cast<int>(c->rows.size())) return std::nullopt;
  // A copy, so the caller can go on reading it after the lock is gone and the list has been given
  // new rows.
  return c->rows[row - 1];
}

int HeadlessServer::RowCount(const std::string& title, const std::string& list) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return -1;
  const Control* c = ListOf(w->model, w->located, list);
  // An empty list gives 0; -1 means that the window or the list was not found.
  return c ? static_cast<int>(c->rows.size()) : -1;
}

Outcome HeadlessServer::Tab(const std::string& title, const std::string& sheet) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  const Control* s =
      sheet.empty() ? FirstOfKind(w->model, ControlKind::Sheet) : Locate(w->model, w->located, sheet, IsSheet);
  if (!s) return Outcome::Fail("no sheet in " + Quote(title));
  // A sheet without children has pos 1 against a size of 0 and fails on the next line, before the
  // index is used.
  const int pos = s->selected == 0 ? 1 : s->selected;
  if (pos > static_cast<int>(s->children.size())) return Outcome::Fail("the sheet has no tabs");
  return Outcome::Text(s->children[pos - 1].text);
}

Outcome HeadlessServer::Status(const std::string& title, int zone) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  if (zone < 1 || zone > static_cast<int>(w->model.status.size()))
    return Outcome::Fail("no status zone " + std::to_string(zone));
  return Outcome::Text(w->model.status[zone - 1].text);
}

Outcome HeadlessServer::Tip(const std::string& title, const std::string& picture, int x, int y) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  const Control* c = Locate(w->model, w->located, picture, nullptr);
  if (!c) return Outcome::Fail("no control " + Quote(picture) + " in " + Quote(title));
  // Text on success; otherwise the failure lists the middle of each tip area. An area at 10,40
  // that is 20 wide and 8 high is listed as 20,44.
  std::optional<std::string> tip = TipAt(c->tipAreas, x, y);
  if (tip) return Outcome::Text(*tip);
  // Where the picture's tips are, for whoever writes the point.
  std::string at;
  for (const TipArea& a : c->tipAreas)
    at += (at.empty() ? "" : ", ") + std::to_string(a.at.x + a.at.w / 2) + "," + std::to_string(a.at.y + a.at.h / 2) +
          " " + Quote(a.text);
  return Outcome::Fail("no tip at " + std::to_string(x) + "," + std::to_string(y) + " of " + Quote(picture) +
                       (at.empty() ? std::string(": it has none") : "; its tips: " + at));
}

std::optional<ShownMessage> HeadlessServer::PendingMessage() const {
  std::lock_guard lock(mutex_);
  if (dialogs_.empty()) return std::nullopt;
  // Looks at the front of the queue alone, the dialog Answer would take. A message box waiting
  // behind a dialog of another type is not reported.
  if (auto m = std::get_if<MessageBox>(&dialogs_.front()))
    return ShownMessage{m->text, m->caption, m->icon, m->buttons, m->defaultButton};
  return std::nullopt;
}

std::vector<ShownMessage> HeadlessServer::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<HeadlessServer::OpenedWindow> HeadlessServer::Opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

std::vector<StdAction> HeadlessServer::StandardActions() const {
  std::lock_guard lock(mutex_);
  return standardActions_;
}

int HeadlessServer::Beeps() const {
  std::lock_guard lock(mutex_);
  return beeps_;
}

std::string HeadlessServer::PendingDialog() const {
  std::lock_guard lock(mutex_);
  if (dialogs_.empty()) return "";
  // The cases are the positions of the types in the Dialog variant, in the order BlocksOf lists
  // them. A type put in between would shift the names.
  switch (dialogs_.front().index()) {
    case 0: return "message";
    case 1: return "file";
    case 2: return "date";
    case 3: return "popup";
    default: return "printer";
  }
}

bool HeadlessServer::PendingFolderDialog() const {
  std::lock_guard lock(mutex_);
  if (dialogs_.empty()) return false;
  const auto* d = std::get_if<FileDialog>(&dialogs_.front());
  return d != nullptr && d->mode == FileMode::Folder;
}

std::optional<ShownMessage> HeadlessServer::PendingQuestion() const {
  std::lock_guard lock(mutex_);
  const Shown* newest = nullptr;
  // These questions are windows whose model is marked as one, not entries of dialogs_, so
  // PendingMessage and Answer do not see them. The newest wins when several are open.
  for (const auto& [id, w] : windows_)
    if (w.model.question && (!newest || w.order > newest->order)) newest = &w;
  if (!newest) return std::nullopt;
  return AsQuestion(newest->model);
}

std::optional<FileDialog> HeadlessServer::PendingFileDialog() const {
  std::lock_guard lock(mutex_);
  if (dialogs_.empty()) return std::nullopt;
  const auto* d = std::get_if<FileDialog>(&dialogs_.front());
  if (!d) return std::nullopt;
  return *d;
}

std::optional<WindowModel> HeadlessServer::Snapshot(const std::string& title) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return std::nullopt;
  // A copy of the model: changing it does nothing to the window, and it does not follow later
  // messages.
  return w->model;
}

// --- acting ----------------------------------------------------------------------

Outcome HeadlessServer::Usable(const Shown*& w, const std::string& title) const {
  // Needs mutex_ held. The empty Outcome returned at the end is success, which callers test with
  // !o. w is set even when the window turns out to be blocked.
  w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  if (Blocked(w->id)) return Outcome::Fail("window " + Quote(title) + " is blocked by another");
  return {};
}

Outcome HeadlessServer::Post(const Shown& w, Event e) {
  // Called with mutex_ held through the caller's unique_lock and returns with it held again, on
  // failure too, so that the caller's guard still matches the mutex. Callers fill in the event
  // except for its window.
  e.window = w.id;
  // The sink is copied while w is sure to exist: once the mutex is free, a CloseWindow may erase
  // the window. Neither w nor a control of it may be touched after this call without a new lookup.
  SinkPtr sink = w.sink;
  // The procedures answer through Send, which takes this mutex. Held while settling, it would keep
  // them waiting until the timeout.
  mutex_.unlock();
  if (sink) sink->Post(std::move(e));
  const bool settled = Settle(Ms(action_timeout_.load()));
  mutex_.lock();
  if (!settled) return Outcome::Fail("the procedures did not settle in time");
  return {};
}

// Each action runs under the lock; Post() lets go of it while the
// procedures work.
#define KVL_USABLE_WINDOW(title)                     \
  std::unique_lock lock(mutex_);                     \
  const Shown* w = nullptr;                          \
  if (Outcome o = Usable(w, title); !o) return o

static Outcome CheckControl(const Lineage& lineage, const Control* c, const std::string& what,
                            const std::string& title) {
  // The first of missing, hidden and disabled gives the message. After success a caller may follow
  // c without a test for null.
  if (!c) return Outcome::Fail("no control " + Quote(what) + " in " + Quote(title));
  if (lineage.Hidden(c)) return Outcome::Fail("control " + Quote(what) + " is hidden");
  if (lineage.Disabled(c)) return Outcome::Fail("control " + Quote(what) + " is disabled");
  return {};
}

static Outcome CheckControl(const WindowModel& m, const Control* c, const std::string& what,
                            const std::string& title) {
  return CheckControl(Lineage(m), c, what, title);
}

Outcome HeadlessServer::Type(const std::string& title, const std::string& control,
                             const std::string& value, int endKey) {
  // The macro declares lock and w in this function and returns from it when the window is missing
  // or blocked.
  KVL_USABLE_WINDOW(title);
  const Control* c = Locate(w->model, w->located, control, IsTypable);
  if (Outcome o = CheckControl(w->model, c, control, title); !o) return o;
  if (!IsTypable(c->kind)) return Outcome::Fail("control " + Quote(control) + " takes no typing");
  if (c->readOnly) return Outcome::Fail("control " + Quote(control) + " is read-only");
  // The model changes under the lock, before the event goes out, so a value the procedure sets in
  // answer arrives later and wins.
  const_cast<Control*>(c)->value = c->upper ? text::Upper(value) : value;
  Event e;
  e.kind = EventKind::Accepted;
  e.control = c->id;
  e.hasValue = true;
  e.text = value;
  e.key = endKey;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::Press(const std::string& title, const std::string& caption) {
  KVL_USABLE_WINDOW(title);
  const Control* c = Locate(w->model, w->located, caption, IsButton);
  if (Outcome o = CheckControl(w->model, c, caption, title); !o) return o;
  if (c->kind != ControlKind::Button) return Outcome::Fail(Quote(caption) + " is not a button");
  Event e;
  e.kind = EventKind::Accepted;
  e.control = c->id;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::TypeAndPress(const std::string& title, const std::string& control,
                                     const std::string& value, const std::string& caption) {
  KVL_USABLE_WINDOW(title);
  const Control* c = Locate(w->model, w->located, control, IsTypable);
  if (Outcome o = CheckControl(w->model, c, control, title); !o) return o;
  if (!IsTypable(c->kind) || c->readOnly) return Outcome::Fail("control " + Quote(control) + " takes no typing");
  // Both controls are checked before anything changes, so a refusal leaves the entry as it was.
  // The button is judged as it stands before the typing: one that the typing would enable is
  // refused.
  const Control* b = Locate(w->model, w->located, caption, IsButton);
  if (Outcome o = CheckControl(w->model, b, caption, title); !o) return o;
  if (b->kind != ControlKind::Button) return Outcome::Fail(Quote(caption) + " is not a button");
  const_cast<Control*>(c)->value = c->upper ? text::Upper(value) : value;
  Event typed;
  typed.kind = EventKind::Accepted;
  // Set by hand, because this event goes straight to the sink and not through Post, which fills in
  // the window.
  typed.window = w->id;
  typed.control = c->id;
  typed.hasValue = true;
  typed.text = value;
  Event pressed;
  pressed.kind = EventKind::Accepted;
  pressed.control = b->id;
  // Queued ahead of the press with no wait between them, so the procedures take the two in order
  // and the server settles once for both.
  if (w->sink) w->sink->Post(std::move(typed));
  return Post(*w, std::move(pressed));
}

Outcome HeadlessServer::SetCheck(const std::string& title, const std::string& caption, bool on) {
  KVL_USABLE_WINDOW(title);
  const Control* c = Locate(w->model, w->located, caption, IsCheck);
  if (Outcome o = CheckControl(w->model, c, caption, title); !o) return o;
  if (c->kind != ControlKind::Check) return Outcome::Fail(Quote(caption) + " is not a check box");
  // Set, not turned over: asking for a state the box already has still posts the event, with the
  // same value.
  const_cast<Control*>(c)->checked = on;
  Event e;
  e.kind = EventKind::Accepted;
  e.control = c->id;
  e.hasValue = true;
  e.value = on ? 1 : 0;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::Choose(const std::string& title, const std::string& radio) {
  KVL_USABLE_WINDOW(title);
  const Control* r = Locate(w->model, w->located, radio, IsRadio);
  if (Outcome o = CheckControl(w->model, r, radio, title); !o) return o;
  Lineage lineage(w->model);
  // The option need not be the radio's direct parent: the loop climbs over containers between them
  // and ends with null when there is no option above.
  const Control* option = lineage.Parent(r);
  while (option && option->kind != ControlKind::Option) option = lineage.Parent(option);
  if (r->kind != ControlKind::Radio || !option)
    return Outcome::Fail(Quote(radio) + " is not a radio of an option");
  // RadioAt counts from 1 and ends the loop with null past the last radio. The third radio gives
  // pos 3, which is both stored as the selection and sent as the value.
  int pos = 0;
  for (int i = 1; const Control* x = RadioAt(*option, i); ++i)
    if (x == r) pos = i;
  ApplyProperty(const_cast<Shown*>(w)->model, option->id, Prop::Selected, std::int64_t{pos});
  Event e;
  e.kind = EventKind::Accepted;
  e.control = option->id;
  e.hasValue = true;
  e.value = pos;
  // The radio's own value when it has one, otherwise its caption.
  e.text = r->radioValue.empty() ? r->text : r->radioValue;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::PickTab(const std::string& title, const std::string& caption) {
  KVL_USABLE_WINDOW(title);
  const Control* tab = Locate(w->model, w->located, caption, IsTab);
  const Lineage lineage(w->model);
  if (Outcome o = CheckControl(lineage, tab, caption, title); !o) {
    // a tab that is not selected counts as hidden for its controls only
    if (!tab || tab->hidden || lineage.Disabled(tab)) return o;
  }
  const Control* sheet = lineage.Parent(tab);
  if (tab->kind != ControlKind::Tab || !sheet) return Outcome::Fail(Quote(caption) + " is not a tab");
  int pos = 0;
  for (std::size_t i = 0; i < sheet->children.size(); ++i)
    if (&sheet->children[i] == tab) pos = static_cast<int>(i) + 1;
  // Kept as an id because the sheet pointer may not survive the unlocked stretch below.
  const ControlId sheet_id = sheet->id;
  // Both events go at once, as the screen sends them: the procedure takes
  // them in turn and the server waits for it once.
  Event changing;
  changing.kind = EventKind::TabChanging;
  changing.control = sheet_id;
  changing.value = pos;
  changing.window = w->id;
  if (SinkPtr sink = w->sink) {
    mutex_.unlock();
    sink->Post(std::move(changing));
    mutex_.lock();
  }
  // The lock was open for a moment, so the window may have closed or been blocked. It is looked up
  // afresh, and the sheet is found again by its id and skipped if it is gone.
  if (Outcome o = Usable(w, title); !o) return o;
  if (Control* s = FindControl(const_cast<Shown*>(w)->model, sheet_id)) s->selected = pos;
  Event e;
  e.kind = EventKind::NewSelection;
  e.control = sheet_id;
  e.hasValue = true;
  e.value = pos;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::PickRow(const std::string& title, const std::string& list, int row) {
  KVL_USABLE_WINDOW(title);
  const Control* c = ListOf(w->model, w->located, list);
  if (Outcome o = CheckControl(w->model, c, list.empty() ? "list" : list, title); !o) return o;
  if (row < 1 || row > static_cast<int>(c->rows.size()))
    return Outcome::Fail("the list has " + std::to_string(c->rows.size()) + " rows, not row " +
                         std::to_string(row));
  const_cast<Control*>(c)->selected = row;
  // The row clicked: the list has the keys.
  const_cast<Shown*>(w)->focus = c->id;
  Event e;
  e.kind = EventKind::NewSelection;
  e.control = c->id;
  e.hasValue = true;
  e.value = row;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::ActivateRow(const std::string& title, const std::string& list, int row) {
  // PickRow locks the mutex itself, so it has to finish before this function takes it. It has also
  // settled by then: if the selection closed the window or raised a box over it, the double click
  // fails at the next line.
  if (Outcome o = PickRow(title, list, row); !o) return o;
  KVL_USABLE_WINDOW(title);
  const Control* c = ListOf(w->model, w->located, list);
  if (!c) return Outcome::Fail("the list has gone");
  Event e;
  e.kind = EventKind::Accepted;
  e.control = c->id;
  e.key = key::MouseLeft2;
  e.hasValue = true;
  e.value = row;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::PickEntry(const std::string& title, const std::string& droplist,
                                  const std::string& entry) {
  KVL_USABLE_WINDOW(title);
  const Control* c = Locate(w->model, w->located, droplist, IsDropList);
  if (Outcome o = CheckControl(w->model, c, droplist, title); !o) return o;
  if (!IsDropList(c->kind)) return Outcome::Fail(Quote(droplist) + " is not a drop list");
  // 0 means no match, as entries count from 1: a match at items[2] gives 3.
  int pos = 0;
  for (std::size_t i = 0; i < c->items.size(); ++i)
    if (SameCaption(c->items[i], entry)) pos = static_cast<int>(i) + 1;
  if (pos == 0) return Outcome::Fail("no entry " + Quote(entry) + " in " + Quote(droplist));
  ApplyProperty(const_cast<Shown*>(w)->model, c->id, Prop::Selected, std::int64_t{pos});
  // One event for the choice, as the screen sends it: a box the choice
  // raises is the procedure's answer, not a window in the way.
  Event e;
  e.kind = EventKind::Accepted;
  e.control = c->id;
  e.hasValue = true;
  e.value = pos;
  e.text = c->items[pos - 1];
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::Menu(const std::string& title, const std::string& path) {
  KVL_USABLE_WINDOW(title);
  // walk the path through the menu bar (and the toolbar for a lone caption)
  std::vector<const Control*> items;
  std::string failed;
  const Control* item = LocateMenuItem(w->model, path, items, failed);
  if (!failed.empty()) return Outcome::Fail("no menu " + Quote(failed) + " in " + Quote(title));
  // In a path such as "File|Print" each step must be shown and enabled, and the message names the
  // step that is not. A lone caption skips this and is judged by CheckControl.
  if (path.find('|') != std::string::npos)
    for (const Control* step : items)
      if (step->disabled || step->hidden)
        return Outcome::Fail("menu " + Quote(PlainCaption(step->text)) + " is not available");
  if (Outcome o = CheckControl(w->model, item, path, title); !o) return o;
  if (item->kind != ControlKind::Item) return Outcome::Fail(Quote(path) + " is not a menu item");
  return PressItem(*w, item);
}

Outcome HeadlessServer::Enter(const std::string& title, const std::string& control, bool byTab) {
  KVL_USABLE_WINDOW(title);
  const Control* c = Locate(w->model, w->located, control, nullptr);
  if (Outcome o = CheckControl(w->model, c, control, title); !o) return o;
  // The focus moves before the event goes out, so a Focus message the procedure sends in answer
  // has the last word.
  const_cast<Shown*>(w)->focus = c->id;
  Event e;
  e.kind = EventKind::Selected;
  e.control = c->id;
  e.key = byTab ? key::Tab : 0;
  return Post(*w, std::move(e));
}

// A menu item chosen, by its path or from the keyboard: the server's own
// action, or the item's Accepted event (a check item turned over first).
Outcome HeadlessServer::PressItem(const Shown& w, const Control* item) {
  // Recorded for StandardActions and done: no event is posted, so the procedures hear nothing and
  // there is no settling to wait for.
  if (ServerAction(item->std)) {
    standardActions_.push_back(item->std);
    return {};
  }
  Event e;
  e.kind = EventKind::Accepted;
  e.control = item->id;
  if (item->checkItem) {
    // Turned over before the value is read, so the event carries the new state: an item that was
    // off goes out as 1.
    const_cast<Control*>(item)->checked = !item->checked;
    e.hasValue = true;
    e.value = item->checked ? 1 : 0;
  }
  return Post(w, std::move(e));
}

Outcome HeadlessServer::MenuKey(std::unique_lock<std::mutex>&, Shown& frame, int key) {
  const Control* menu = FindControl(frame.model, frame.menuOpen);
  const std::vector<const Control*> items = menu ? ReachableItems(*menu) : std::vector<const Control*>{};
  const auto at = std::find_if(items.begin(), items.end(), [&](const Control* c) { return c->id == frame.menuItem; });
  // An empty list also covers a menu that is no longer found, so past this point menu is not null
  // and items has a front.
  if (key == key::Esc || items.empty()) {
    frame.menuOpen = frame.menuItem = 0;
    return {};
  }
  if (key == key::Down || key == key::Up) {
    std::size_t i = at == items.end() ? 0 : static_cast<std::size_t>(at - items.begin());
    // Runs round the menu: with three items Down from the last gives (2 + 1) % 3 = 0 and Up from
    // the first (0 + 3 - 1) % 3 = 2.
    i = key == key::Down ? (i + 1) % items.size() : (i + items.size() - 1) % items.size();
    frame.menuItem = items[i]->id;
    return {};
  }
  if (key != key::Enter) {
    // Other keys close the menu and are reported as a failure; they do not go on to the window.
    frame.menuOpen = frame.menuItem = 0;
    return Outcome::Fail("the menu " + Quote(PlainCaption(menu->text)) + " is open: it takes only Up, Down, Enter and Esc");
  }
  // The highlighted item may have been hidden or disabled since it was highlighted; Enter then
  // takes the first one that can be reached.
  const Control* item = at == items.end() ? items.front() : *at;
  if (item->kind == ControlKind::Menu) {
    // A submenu opens with its first item highlighted.
    const std::vector<const Control*> inside = ReachableItems(*item);
    frame.menuOpen = item->id;
    frame.menuItem = inside.empty() ? 0 : inside.front()->id;
    return {};
  }
  // Cleared before PressItem, whose Post lets go of the lock: the frame may be gone when it
  // returns.
  frame.menuOpen = frame.menuItem = 0;
  return PressItem(frame, item);
}

std::optional<Outcome> HeadlessServer::Mnemonic(std::unique_lock<std::mutex>& lock, const Shown*& w,
                                                const std::string& title, int key, bool menus) {
  const char ch = MnemonicKey(key);
  // No value means the key was not taken here and Key goes on to its other uses. A value, good or
  // bad, ends the key.
  if (!ch) return std::nullopt;
  // In a frame the controls are not searched for mnemonics; its menu bar is, further down.
  if (w->model.kind != WindowKind::Frame) {
    const Lineage lineage(w->model);
    std::vector<MnemonicHolder> holders;
    CollectHolders(w->model.controls, lineage, ch, holders);
    // In the order of their ids, as the widgets take them.
    std::stable_sort(holders.begin(), holders.end(),
                     [](const MnemonicHolder& a, const MnemonicHolder& b) { return a.control->id < b.control->id; });
    if (!holders.empty()) {
      // Held by one control: a button is pressed, a check box changed, a
      // prompt's control takes the focus, a tab is chosen. Shared by
      // several: the focus goes to the next of them, and nothing is pressed.
      const MnemonicHolder* to = &holders.front();
      const bool shared = holders.size() > 1;
      if (shared) {
        // holders.size() stands for "none of them has the focus". With three holders, focus on the
        // second gives index 2, focus on the third wraps to 0, and focus elsewhere also gives 0.
        std::size_t at = holders.size();
        for (std::size_t i = 0; i < holders.size(); ++i)
          if (holders[i].focus->id == w->focus) at = i;
        to = &holders[at == holders.size() ? 0 : (at + 1) % holders.size()];
      }
      const Control* c = to->control;
      if (c->kind == ControlKind::Tab) {
        // PickTab locks the mutex itself, so it is let go here and taken again for the caller. The
        // caption is copied because the control may vanish meanwhile, and w must not be used
        // afterwards; Key returns at once.
        const std::string caption = c->text;
        lock.unlock();
        Outcome o = PickTab(title, caption);
        lock.lock();
        return o;
      }
      Shown& shown = const_cast<Shown&>(*w);
      shown.focus = to->focus->id;
      Event e;
      e.control = to->focus->id;
      if (shared || c->kind == ControlKind::Prompt) {
        e.kind = EventKind::Selected;
      } else {
        e.kind = EventKind::Accepted;
        if (c->kind == ControlKind::Check) {
          const_cast<Control*>(c)->checked = !c->checked;
          e.hasValue = true;
          e.value = c->checked ? 1 : 0;
        }
      }
      return Post(*w, std::move(e));
    }
  }
  // The frame's menu bar: a shown menu whose caption carries it opens with
  // its first item highlighted; a hidden menu holds no key.
  if (!menus) return std::nullopt;
  // Takes the first frame that is not blocked and has a matching menu, whatever window the key was
  // meant for. Opening only sets menuOpen and menuItem and posts nothing; the next Key call then
  // goes to MenuKey.
  for (auto& [id, shown] : windows_) {
    if (shown.model.kind != WindowKind::Frame || Blocked(id)) continue;
    for (const Control& m : shown.model.menubar) {
      if (m.kind != ControlKind::Menu || m.hidden || m.disabled || MnemonicOf(m.text) != ch) continue;
      const std::vector<const Control*> items = ReachableItems(m);
      shown.menuOpen = m.id;
      shown.menuItem = items.empty() ? 0 : items.front()->id;
      return Outcome{};
    }
  }
  return std::nullopt;
}

// Offers the key to its takers in turn: an open menu, the editors of a row, mnemonics, a list
// edited in place, the procedure's alerts, the focused list, the default button and last Esc. The
// first that fits ends it, so the order of the branches decides who gets a key that several could
// use.
Outcome HeadlessServer::Key(const std::string& title, int key, const std::string& control) {
  std::unique_lock lock(mutex_);
  // A menu opened from the keyboard takes the keys, whichever window is current.
  for (auto& [id, shown] : windows_)
    if (shown.menuOpen) return MenuKey(lock, shown, key);
  const Shown* w = nullptr;
  if (Outcome o = Usable(w, title); !o) return o;
  // Stays 0 when no control is named; an alerted key then goes out without a control, although the
  // one with the focus is still looked up below.
  ControlId target = 0;
  if (!control.empty()) {
    const Control* c = Locate(w->model, w->located, control, nullptr);
    if (Outcome o = CheckControl(w->model, c, control, title); !o) return o;
    target = c->id;
  }
  const auto& alerts = w->model.alerts;
  const bool alerted = std::find(alerts.begin(), alerts.end(), key) != alerts.end();
  // The control that has the keys: the one named, or the one with the focus.
  const Control* focused = FindControl(w->model, target ? target : w->focus);
  const Control* list = focused && focused->kind == ControlKind::List ? focused : nullptr;
  // A nonzero cell.list marks an editor placed in a row of a list. When NextCell finds nowhere to
  // go, a Tab that is not alerted ends here as a success without an event, and an alerted one goes
  // on to become an AlertKey.
  if ((key == key::Tab || key == key::Shift(key::Tab)) && focused && focused->cell.list != 0) {
    if (const Control* to = NextCell(w->model, *focused, key == key::Tab, alerted)) {
      const_cast<Shown*>(w)->focus = to->id;
      Event e;
      e.kind = EventKind::Selected;
      e.control = to->id;
      e.key = key;
      return Post(*w, std::move(e));
    }
    if (!alerted) return {};
  }
  // As on the widgets: a list's own keys are its while it has the focus;
  // elsewhere a control's mnemonic takes the key first.
  if (!alerted || (focused && !list))
    if (std::optional<Outcome> o = Mnemonic(lock, w, title, key, !alerted)) return *o;
  // Each branch below fills this event in and falls to the Post at the end, or returns by itself.
  Event e;
  e.control = target;
  e.key = key;
  if (key == key::Enter && list && list->rowsEdited) {
    // As on the widgets: in a list whose rows are edited in place Enter is
    // the list's, alerted or not.
    e.kind = EventKind::Accepted;
    e.control = list->id;
    e.hasValue = true;
    e.value = list->selected;
  } else if (alerted) {
    e.kind = EventKind::AlertKey;
  } else if (list && (key == key::Up || key == key::Down)) {
    // The list moves its highlight between its rows; past its first or
    // last row it asks its procedure to scroll.
    const int row = list->selected, rows = static_cast<int>(list->rows.size());
    e.control = list->id;
    // With five rows, Down on row 4 selects row 5; Down on row 5 fails 5 < 5 and asks for
    // ScrollDown. Up on row 1 asks for ScrollUp. An empty list has row 0 of 0, so both keys ask to
    // scroll.
    if (key == key::Down ? row < rows : row > 1) {
      const_cast<Control*>(list)->selected = key == key::Down ? row + 1 : row - 1;
      e.kind = EventKind::NewSelection;
      e.hasValue = true;
      e.value = list->selected;
    } else {
      e.kind = key == key::Down ? EventKind::ScrollDown : EventKind::ScrollUp;
    }
  } else if (key == key::Enter) {
    const Control* def = nullptr;
    // The walk stops at the first default button, so def is the first in the tree when several are
    // marked.
    ForEachControl(w->model, [&](const Control& c) {
      if (c.kind == ControlKind::Button && c.isDefault) def = &c;
      return def == nullptr;
    });
    // As on the widgets: a list takes Enter itself when the window shows no
    // default button.
    if (list && (!def || Lineage(w->model).Hidden(def))) {
      e.kind = EventKind::Accepted;
      e.control = list->id;
      e.hasValue = true;
      e.value = list->selected;
      return Post(*w, std::move(e));
    }
    if (!def) return Outcome::Fail("Enter: the window has no default button");
    // A default button that is hidden or disabled makes Enter fail, just as Press would on it.
    if (Outcome o = CheckControl(w->model, def, def->text, title); !o) return o;
    e.kind = EventKind::Accepted;
    e.control = def->id;
  } else if (key == key::Esc) {
    // The same event as CloseBox sends. It only asks: the window stays until its procedure sends
    // CloseWindow.
    e.kind = EventKind::CloseWindow;
  } else {
    return Outcome::Fail("the key is not alerted in " + Quote(title));
  }
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::Scroll(const std::string& title, const std::string& list, EventKind how) {
  KVL_USABLE_WINDOW(title);
  const Control* c = ListOf(w->model, w->located, list);
  if (Outcome o = CheckControl(w->model, c, list.empty() ? "list" : list, title); !o) return o;
  Event e;
  // The event goes out with the kind the caller gave. Rows and highlight are left alone here; new
  // rows arrive when the procedure sends SetRows.
  e.kind = how;
  e.control = c->id;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::ClickImage(const std::string& title, const std::string& control, int x, int y,
                                   int button) {
  KVL_USABLE_WINDOW(title);
  const Control* c = Locate(w->model, w->located, control, nullptr);
  if (Outcome o = CheckControl(w->model, c, control, title); !o) return o;
  if (c->kind != ControlKind::Image) return Outcome::Fail(Quote(control) + " is not an image");
  Event e;
  e.kind = EventKind::Accepted;
  e.control = c->id;
  e.key = button;
  // The point travels as a rectangle without width or height, and the mouse button in the key
  // field.
  e.at = {x, y, 0, 0};
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::DragRow(const std::string& title, const std::string& list, int row,
                                const std::string& target) {
  KVL_USABLE_WINDOW(title);
  const Control* c = ListOf(w->model, w->located, list);
  if (Outcome o = CheckControl(w->model, c, list.empty() ? "list" : list, title); !o) return o;
  if (c->dragId.empty()) return Outcome::Fail("the list " + Quote(list) + " cannot be dragged from");
  if (row < 1 || row > static_cast<int>(c->rows.size()))
    return Outcome::Fail("the list has " + std::to_string(c->rows.size()) + " rows, not row " +
                         std::to_string(row));
  const Control* t = Locate(w->model, w->located, target, nullptr);
  if (Outcome o = CheckControl(w->model, t, target, title); !o) return o;
  // The drop is allowed when the target lists the dragged list's id among those it takes. This is
  // checked before the first event, so a refused drag leaves no trace.
  if (std::find(t->dropIds.begin(), t->dropIds.end(), c->dragId) == t->dropIds.end())
    return Outcome::Fail(Quote(target) + " does not take drops of " + Quote(c->dragId));
  // Copied out because c and t point into a model that may change or go once Post lets go of the
  // lock.
  const ControlId from = c->id, to = t->id;
  const std::string id = c->dragId;
  // Dragging row 4 while row 2 is selected sends NewSelection, Drag and Drop; with row 4 already
  // selected only the last two go.
  if (c->selected != row) {
    const_cast<Control*>(c)->selected = row;
    Event e;
    e.kind = EventKind::NewSelection;
    e.control = from;
    e.hasValue = true;
    e.value = row;
    if (Outcome o = Post(*w, std::move(e)); !o) return o;
    // A box raised by the selection blocks the window and ends the drag here, before the mouse has
    // carried anything away.
    if (Outcome o = Usable(w, title); !o) return o;
  }
  Event drag;
  drag.kind = EventKind::Drag;
  drag.control = from;
  drag.hasValue = true;
  drag.value = row;
  drag.text = id;
  if (Outcome o = Post(*w, std::move(drag)); !o) return o;
  // The list's checks may have shown a box; the drop follows all the same,
  // as the mouse was let go over the target.
  w = FindWindow(title);
  if (!w) return Outcome::Fail("window " + Quote(title) + " closed on the drag");
  Event drop;
  drop.kind = EventKind::Drop;
  drop.control = to;
  drop.value = row;
  drop.text = id;
  return Post(*w, std::move(drop));
}

Outcome HeadlessServer::ClickHeader(const std::string& title, const std::string& list, int column) {
  KVL_USABLE_WINDOW(title);
  const Control* c = ListOf(w->model, w->located, list);
  if (Outcome o = CheckControl(w->model, c, list.empty() ? "list" : list, title); !o) return o;
  // Hidden columns do not count: with one of three hidden, 2 is the highest number accepted. The
  // event carries the number as given.
  const auto shown = std::count_if(c->columns.begin(), c->columns.end(), [](const Column& k) { return !k.hidden; });
  if (column < 1 || column > shown)
    return Outcome::Fail("no column " + std::to_string(column) + " shown in the list of " + Quote(title));
  Event e;
  e.kind = EventKind::HeaderClick;
  e.control = c->id;
  e.hasValue = true;
  e.value = column;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::CloseBox(const std::string& title) {
  KVL_USABLE_WINDOW(title);
  Event e;
  e.kind = EventKind::CloseWindow;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::PostTo(const std::string& title, EventKind kind) {
  std::unique_lock lock(mutex_);
  // FindWindow and not Usable, so a blocked window gets the event too.
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  Event e;
  e.kind = kind;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::AnswerFront(std::unique_lock<std::mutex>& lock, SinkPtr sink, Event answer) {
  // The dialog leaves the queue before its answer goes out, so the procedure's next one can come
  // to the front. The callers' pointers into it die here, which is why sink and answer are passed
  // by value. Unlike Post, this returns with the lock open.
  dialogs_.pop_front();
  lock.unlock();
  sink->Post(std::move(answer));
  if (!Settle(Ms(action_timeout_.load()))) return Outcome::Fail("the procedures did not settle in time");
  return {};
}

Outcome HeadlessServer::Answer(int b) {
  std::unique_lock lock(mutex_);
  if (dialogs_.empty()) return Outcome::Fail("no message box is waiting");
  auto* m = std::get_if<MessageBox>(&dialogs_.front());
  if (!m) return Outcome::Fail("the dialog waiting is not a message box");
  // Buttons are bits of a mask, and b & (b - 1) is 0 only for a single bit: 4 & 3 = 0 passes, 6 &
  // 5 = 4 is refused. So an answer is exactly one of the buttons the box offers.
  if ((m->buttons & b) == 0 || (b & (b - 1)) != 0)
    return Outcome::Fail("the message box has no button " + ButtonName(b));
  Event e;
  e.kind = EventKind::DialogAnswer;
  e.request = m->request;
  e.value = b;
  return AnswerFront(lock, m->sink, std::move(e));
}

Outcome HeadlessServer::Answer(const std::string& name) {
  const int b = ButtonFromName(name);
  // Checked here because 0 means an unknown name, not a button.
  if (b == 0) return Outcome::Fail("no button is called " + Quote(name));
  return Answer(b);
}

Outcome HeadlessServer::AnswerFile(std::optional<std::string> path) {
  std::unique_lock lock(mutex_);
  if (dialogs_.empty()) return Outcome::Fail("no dialog is waiting");
  auto* d = std::get_if<FileDialog>(&dialogs_.front());
  if (!d) return Outcome::Fail("the dialog waiting is not a file dialog");
  Event e;
  e.kind = EventKind::DialogAnswer;
  e.request = d->request;
  // The value tells a cancelled dialog, 0, from a path given, 1; the text alone could not, since
  // it is empty for both no path and an empty one.
  e.value = path ? 1 : 0;
  e.text = path.value_or("");
  return AnswerFront(lock, d->sink, std::move(e));
}

Outcome HeadlessServer::AnswerPrinter(std::optional<std::string> printer) {
  std::unique_lock lock(mutex_);
  if (dialogs_.empty()) return Outcome::Fail("no dialog is waiting");
  auto* d = std::get_if<PrinterSetup>(&dialogs_.front());
  if (!d) return Outcome::Fail("the dialog waiting is not the printer set-up");
  Event e;
  e.kind = EventKind::DialogAnswer;
  e.request = d->request;
  // Cancel and choice are told apart as in AnswerFile.
  e.value = printer ? 1 : 0;
  e.text = printer.value_or("");
  return AnswerFront(lock, d->sink, std::move(e));
}

Outcome HeadlessServer::AnswerDate(std::optional<CivilDate> date) {
  std::unique_lock lock(mutex_);
  if (dialogs_.empty()) return Outcome::Fail("no dialog is waiting");
  auto* d = std::get_if<DatePicker>(&dialogs_.front());
  if (!d) return Outcome::Fail("the dialog waiting is not a calendar");
  Event e;
  e.kind = EventKind::DialogAnswer;
  e.request = d->request;
  // A date goes out padded with zeros, year first: 5 March 2024 becomes "2024-03-05". Without one,
  // value and text stay as a new Event has them.
  if (date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date->year, date->month, date->day);
    e.value = 1;
    e.text = buf;
  }
  return AnswerFront(lock, d->sink, std::move(e));
}

Outcome HeadlessServer::Place(const std::string& title, Rect at) {
  std::unique_lock lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  const_cast<Shown*>(w)->model.at = at;
  Event moved;
  moved.kind = EventKind::Moved;
  moved.at = at;
  // Copied before moved is handed over, so both events carry the rectangle.
  Event sized = moved;
  sized.kind = EventKind::Sized;
  if (Outcome o = Post(*w, std::move(moved)); !o) return o;
  // Post let go of the lock, so the window is looked up again before the second event.
  if (!(w = FindWindow(title))) return Outcome::Fail("window " + Quote(title) + " closed");
  return Post(*w, std::move(sized));
}

std::string HeadlessServer::Focused(const std::string& title) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w || w->focus == 0) return {};
  const Control* c = FindControl(w->model, w->focus);
  if (!c) return {};
  // The first of name, use and caption that is not empty identifies the control. An empty result
  // also stands for no window, no focus or a control that has gone.
  if (!c->name.empty()) return c->name;
  if (!c->use.empty()) return c->use;
  return c->text;
}

bool HeadlessServer::HasFocus(const std::string& title, const std::string& control) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w || w->focus == 0) return false;
  const Control* c = Locate(w->model, w->located, control, nullptr);
  return c && c->id == w->focus;
}

Outcome HeadlessServer::Iconize(const std::string& title) {
  std::unique_lock lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  Event e;
  // Only the event goes out: the model keeps no iconized state here, and a blocked window gets it
  // as well. Maximize works alike.
  e.kind = EventKind::Iconized;
  return Post(*w, std::move(e));
}

Outcome HeadlessServer::Maximize(const std::string& title) {
  std::unique_lock lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  Event e;
  e.kind = EventKind::Maximized;
  return Post(*w, std::move(e));
}

std::optional<std::string> HeadlessServer::TrayTip(const std::string& title) const {
  std::lock_guard lock(mutex_);
  const Shown* w = FindWindow(title);
  // No value both for a window without an icon and for a window not found.
  return w ? w->tray : std::nullopt;
}

Outcome HeadlessServer::ClickTray(const std::string& title, int button) {
  std::unique_lock lock(mutex_);
  const Shown* w = FindWindow(title);
  if (!w) return Outcome::Fail("no window " + Quote(title));
  // Whether the window is blocked is not asked, so its tray icon answers even while a dialog is
  // up.
  if (!w->tray) return Outcome::Fail("window " + Quote(title) + " has no tray icon");
  Event e;
  e.kind = EventKind::Tray;
  e.key = button;
  return Post(*w, std::move(e));
}

bool HeadlessServer::EndSession() {
  std::vector<std::pair<SinkPtr, Event>> posts;
  {
    std::lock_guard lock(mutex_);
    // All windows are asked before the first event is gathered, so a refusal leaves none of them
    // told to close.
    for (const auto& [id, w] : windows_)
      if (!w.allowEnd) return false;
    for (const auto& [id, w] : windows_) {
      Event e;
      e.kind = EventKind::CloseDown;
      e.window = id;
      posts.emplace_back(w.sink, e);
    }
  }
  // Sent after the lock is free, since the procedures take it in Send while they close. The sinks
  // were copied, so a window that goes meanwhile does no harm to the loop.
  for (auto& [sink, e] : posts)
    if (sink) sink->Post(e);
  Settle();
  return true;
}

std::vector<std::string> HeadlessServer::PopupItems() const {
  std::lock_guard lock(mutex_);
  if (dialogs_.empty()) return {};
  // The raw texts, with their leading marks and the "-" separators that AnswerPopup strips or
  // skips.
  if (auto p = std::get_if<PopupMenu>(&dialogs_.front())) return p->items;
  return {};
}

Outcome HeadlessServer::AnswerPopup(const std::string& item) {
  std::unique_lock lock(mutex_);
  if (dialogs_.empty()) return Outcome::Fail("no menu is waiting");
  auto* p = std::get_if<PopupMenu>(&dialogs_.front());
  if (!p) return Outcome::Fail("the dialog waiting is not a right-click menu");
  int chosen = 0;
  if (!item.empty()) {
    int pos = 0;
    for (const std::string& raw : p->items) {
      // Separators take no number but disabled items do: in "Open", "-", "~Delete", "Print" the
      // item Print is number 3.
      if (raw == "-") continue;
      ++pos;
      std::string_view t = raw;
      bool disabled = false;
      // Takes off the leading marks in whatever order they stand; "~" disables the item, "+" is
      // only removed.
      while (!t.empty() && (t.front() == '~' || t.front() == '+')) {
        disabled = disabled || t.front() == '~';
        t.remove_prefix(1);
      }
      if (SameCaption(t, item)) {
        if (disabled) return Outcome::Fail("menu item " + Quote(item) + " is disabled");
        chosen = pos;
        break;
      }
    }
    if (chosen == 0) return Outcome::Fail("no menu item " + Quote(item));
  }
  Event e;
  e.kind = EventKind::DialogAnswer;
  e.request = p->request;
  // 0 when no item was named, which closes the menu without a choice.
  e.value = chosen;
  return AnswerFront(lock, p->sink, std::move(e));
}

bool HeadlessServer::Shutdown(Ms timeout) {
  const auto until = SteadyClock::now() + timeout;
  // Repeats because a procedure on its way out may raise another box or open a window; each round
  // answers and closes what is there by then.
  while (activity::Threads() > 0 && SteadyClock::now() < until) {
    std::vector<std::pair<SinkPtr, Event>> posts;
    {
      std::lock_guard lock(mutex_);
      for (const Dialog& d : dialogs_) {
        Event e;
        e.kind = EventKind::DialogAnswer;
        std::visit(
            [&](const auto& x) {
              using D = std::decay_t<decltype(x)>;
              e.request = x.request;
              // A message box gets its default button, as if Enter were pressed. The other dialogs
              // get an answer without a value, as AnswerDate sends for no date.
              if constexpr (std::is_same_v<D, MessageBox>) e.value = x.defaultButton;
              posts.emplace_back(x.sink, e);
            },
            d);
      }
      // Cleared under the same lock that gathered the answers, so a dialog arriving later stays
      // for the next round and none is answered twice.
      dialogs_.clear();
      for (const auto& [id, w] : windows_) {
        Event e;
        e.kind = EventKind::CloseDown;
        e.window = id;
        posts.emplace_back(w.sink, e);
      }
    }
    for (auto& [sink, e] : posts)
      if (sink) sink->Post(e);
    // A short wait, so that new dialogs are soon picked up and the deadline is looked at again.
    activity::WaitThreadsEnded(Ms(50));
  }
  activity::JoinEndedThreads();
  // False when the time ran out with procedure threads still running; only ended ones have been
  // joined.
  return activity::Threads() == 0;
}

}  // namespace kvl::ui
