// Edit in place for a list fed by a queue: VEIPQueueClass moves the list's
// selection on its navigation events and keys, and runs the insert, change
// and delete of a row around an update form the user of the class supplies
// (UpdateQueue), placing an inserted row by a strategy.
//
// The list's page (rows it shows) is its height in dialog units over
// kRowHeight; the first visible row is kept in FirstVisible.
//
// Namespace kvl.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/queue.h"
#include "runtime/core/text.h"

namespace kvl {

// Puts a record at a position of a queue (past the end: appended).
template <class T>
void AddAt(Queue<T>& q, std::size_t position, const T& row) {
  const std::size_t n = q.Records();
  if (position < 1) position = 1;
  if (position > n) {
    q.Add(row);
    return;
  }
  std::vector<T> tail;
  for (std::size_t i = position; i <= n; ++i) tail.push_back(q.At(i));
  for (std::size_t i = n; i >= position; --i) q.Delete(i);
  q.Add(row);
  for (const T& r : tail) q.Add(r);
  q.Get(position);
}

// Where an inserted row goes on a list holding `rows` rows, `page` of them
// shown, row `selected` (0: none) highlighted: the position, and whether the
// page is full so that its first row leaves the list while the form is open
// (the new row then shows as the last visible one). Nothing for a strategy
// it does not know.
struct InsertPlace {
  LONG position = 1;
  bool pageFull = false;
};
inline std::optional<InsertPlace> PlaceInsert(const std::string& strategy, LONG rows, LONG selected, LONG page) {
  const std::string s = text::Fold(strategy);
  const InsertPlace full{page, true};
  if (s == "BEFORE") return InsertPlace{rows > 0 && selected > 0 ? selected : 1, false};
  if (s == "AFTER") {
    if (rows == 0) return InsertPlace{1, false};
    return selected < page ? InsertPlace{selected + 1, false} : full;
  }
  if (s == "TOP") return InsertPlace{1, false};
  if (s == "BOTTOM" || s == "EOF") return rows < page ? InsertPlace{rows + 1, false} : full;
  return std::nullopt;
}

// Where the new row goes once the list holds its rows again (`previous`: the
// row highlighted before the insert, `firstVisible`: the list's top row).
inline std::optional<LONG> PlaceInsertAfter(const std::string& strategy, LONG rows, LONG previous, LONG firstVisible,
                                            LONG page) {
  const std::string s = text::Fold(strategy);
  if (s == "BEFORE") return rows > 0 && previous > 0 ? previous : 1;
  if (s == "AFTER") return rows > 0 ? previous + 1 : 1;
  if (s == "TOP") return 1;
  if (s == "EOF") return rows + 1;
  if (s == "BOTTOM") return std::min<LONG>(firstVisible + page, rows + 1);
  return std::nullopt;
}

template <class T>
class VEIPQueueClass {
 public:
  static constexpr int kRowHeight = 10;
  virtual ~VEIPQueueClass() = default;

  ui::ControlId ChangeControl = 0;
  LONG CurrentChoice = 1;
  ui::ControlId DeleteControl = 0;
  ui::ControlId InsertControl = 0;
  LONG InsertPos = 1;
  ui::ControlId ListControl = 0;
  LONG PreviousChoice = 0;
  Queue<T>* Q = nullptr;
  BYTE Request = 0;
  BYTE Response = 0;
  Queue<T>* SaveQ = nullptr;
  BYTE SaveQueueUsed = 0;
  std::string Strategy = "After";
  BYTE UseSelectColumns = 0;
  BYTE UseVCRRequest = 0;
  WindowManager* WM = nullptr;
  LONG FirstVisible = 1;
  bool ColumnMode = false;  // the list selects columns (while editing in place)
  int EditColumn = 1;       // the column the edit starts on

  virtual void Init(ui::ControlId list, Queue<T>& q, Queue<T>& saveQ, WindowManager& wm) {
    ListControl = list;
    Q = &q;
    SaveQ = &saveQ;
    WM = &wm;
    if (ui::Window* w = Win()) {
      w->Alert(ui::key::Insert);
      w->Alert(ui::key::Delete);
      w->Alert(ui::key::CtrlEnter);
    }
  }
  void InitControls(ui::ControlId insert, ui::ControlId change, ui::ControlId del) {
    InsertControl = insert;
    ChangeControl = change;
    DeleteControl = del;
  }
  void SetInsertStrategy(const std::string& strategy) { Strategy = strategy; }
  void SetUseSelectColumns(int flag) { UseSelectColumns = flag == 1 ? 1 : 0; }
  void SetUseVCRRequest(int flag) { UseVCRRequest = flag == 1 ? 1 : 0; }
  virtual void SetupWindow() { ColumnMode = UseSelectColumns == 1; }

  // The caller's form: edits the queue's buffer and sets Response.
  virtual void UpdateQueue() {}

  // Reads the row under the list's selection into the buffer.
  void FetchQueue() {
    const int row = Selection();
    if (Q && row >= 1 && row <= static_cast<int>(Q->Records())) Q->Get(row);
  }

  virtual int TakeEvent() {
    ui::Window* w = Win();
    if (!w) return Level::Benign;
    if (w->Field() == ListControl) return TakeListEvent();
    if (w->Event() == ui::EventKind::Accepted) {
      if (InsertControl && w->Field() == InsertControl) Run(Request::Insert);
      else if (ChangeControl && w->Field() == ChangeControl) Run(Request::Change);
      else if (DeleteControl && w->Field() == DeleteControl) Run(Request::Delete);
    }
    return Level::Benign;
  }

  virtual int TakeListEvent() {
    ui::Window* w = Win();
    const LONG R = Rows();
    const LONG P = Page();
    LONG V = Selection() < 1 ? 1 : Selection();
    CurrentChoice = V;
    switch (w->Event()) {
      case ui::EventKind::Accepted:
        if (w->Keycode() == ui::key::MouseLeft2) {
          Run(Request::Change);
          return Level::Benign;
        }
        FetchQueue();
        break;
      case ui::EventKind::ScrollUp: V -= 1; break;
      case ui::EventKind::ScrollDown: V += 1; break;
      case ui::EventKind::PageUp: V = V - P - 1; break;
      case ui::EventKind::PageDown: V = V + P - 1; break;
      case ui::EventKind::ScrollTop: V = 1; break;
      case ui::EventKind::ScrollBottom: V = R; break;
      case ui::EventKind::ScrollDrag: V = static_cast<LONG>(w->Current().value * R / 100); break;
      case ui::EventKind::AlertKey:
        switch (w->Keycode()) {
          case ui::key::Insert: Run(Request::Insert); return Level::Benign;
          case ui::key::Delete: Run(Request::Delete); return Level::Benign;
          case ui::key::CtrlEnter: Run(Request::Change); return Level::Benign;
          case ui::key::Up: V -= 1; break;
          case ui::key::Down: V += 1; break;
          case ui::key::Home: V = 1; break;
          case ui::key::End: V = R; break;
          case ui::key::PgUp: V -= P; break;
          case ui::key::PgDn: V += P; break;
          default: break;
        }
        break;
      default:
        return Level::Benign;
    }
    Select(std::clamp<LONG>(V, 1, std::max<LONG>(R, 1)));
    w->Post(ui::EventKind::NewSelection, ListControl);
    return Level::Benign;
  }

  // One edit of the current row.
  virtual void Run(BYTE request) {
    FetchQueue();
    Request = request;
    Response = Response::Cancelled;
    const T edited_before = Q ? **Q : T{};
    BeforeUpdate();
    if (Request == Request::Insert && Q) **Q = T{};
    else if (Q) **Q = edited_before;
    UpdateQueue();
    const T edited = Q ? **Q : T{};
    AfterUpdate();
    if (Response == Response::Completed && Q) {
      if (Request == Request::Insert) {
        AddAt(*Q, static_cast<std::size_t>(InsertPos), edited);
        Select(InsertPos);
      } else if (Request == Request::Change) {
        if (Q->Get(static_cast<std::size_t>(Selection()))) {
          **Q = edited;
          Q->Put();
        }
      } else if (Request == Request::Delete) {
        Q->Delete(static_cast<std::size_t>(Selection()));
        Select(std::clamp<LONG>(Selection(), 1, std::max<LONG>(Rows(), 1)));
      }
    }
    ShowRows();
    if (ui::Window* w = Win()) w->Select(ListControl);
  }

 protected:
  virtual void BeforeUpdate() {
    if (UseSelectColumns != 1 && Request != Request::Delete) {
      ColumnMode = true;
      EditColumn = 1;
    }
    if (Request != Request::Insert || !Q) return;
    const LONG R = Rows();
    const LONG P = Page();
    const LONG S = R > 0 ? Selection() : 0;
    PreviousChoice = S;
    if (const std::optional<InsertPlace> place = PlaceInsert(Strategy, R, S, P)) {
      InsertPos = place->position;
      if (place->pageFull) {
        **SaveQ = Q->At(1);
        SaveQ->Free();
        SaveQ->Add();
        SaveQueueUsed = 1;
        Q->Delete(1);
      }
    }
    AddAt(*Q, static_cast<std::size_t>(InsertPos), T{});  // the row being typed
    Select(InsertPos);
  }

  virtual void AfterUpdate() {
    const LONG vcr = VCRREQUEST;
    const bool moving = vcr == VCR::Forward || vcr == VCR::Backward;
    if (UseSelectColumns != 1 && !moving) ColumnMode = false;
    if (Request == Request::Insert && Q) {
      Q->Delete(static_cast<std::size_t>(InsertPos));  // the placeholder
      if (SaveQueueUsed) {
        AddAt(*Q, 1, SaveQ->At(1));
        SaveQ->Free();
        SaveQueueUsed = 0;
      }
      // where the new row goes in the queue as it is again
      const LONG prev = PreviousChoice;
      if (const std::optional<LONG> at = PlaceInsertAfter(Strategy, Rows(), prev, FirstVisible, Page())) InsertPos = *at;
      if (Response != Response::Completed) Select(prev > 0 ? prev : 1);
    }
    if (ui::Window* w = Win(); w && UseVCRRequest != 1) {
      if (vcr == VCR::Forward || vcr == VCR::Backward) {
        w->Post(vcr == VCR::Forward ? ui::EventKind::ScrollDown : ui::EventKind::ScrollUp,
                ListControl);
        const ui::ControlId again = Request == Request::Insert   ? InsertControl
                                    : Request == Request::Change ? ChangeControl
                                                                 : 0;
        if (again) w->Post(ui::EventKind::Accepted, again);
      }
    }
    VCRREQUEST = 0;
  }

  ui::Window* Win() const { return WM ? WM->Win : nullptr; }
  LONG Rows() const { return Q ? static_cast<LONG>(Q->Records()) : 0; }
  LONG Page() const {
    const ui::Control* c = Win() ? Win()->Find(ListControl) : nullptr;
    return c && c->at.h > 0 ? std::max(1, c->at.h / kRowHeight) : 1;
  }
  LONG Selection() const { return Win() ? Win()->Selected(ListControl) : 0; }
  void Select(LONG row) {
    if (ui::Window* w = Win()) w->Set(ListControl, ui::Prop::Selected, std::int64_t{row});
  }
  // The list shows the queue's rows through this; the user of the class
  // formats them.
  virtual void ShowRows() {}
};

}  // namespace kvl
