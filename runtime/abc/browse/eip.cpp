// Edit in place over a view's list: editors shown over the row, a nested
// event loop until the row is saved or abandoned.
#include "runtime/abc/browse/eip.h"

#include "runtime/core/text.h"

namespace kvl {

EditClass::EditClass(ui::ControlId control, ui::Binding binding, int field, std::string picture)
    : Control(control), Field(field), PictureText(std::move(picture)), binding_(std::move(binding)) {}

namespace {
// An editor's control over its column of the row edited.
void PlaceOver(ui::Window& w, ui::ControlId control, ui::CellPlace at, int column) {
  if (at.list && column > 0) w.Set(control, ui::Prop::Cell, ui::CellPlace{at.list, at.row, column});
}
}  // namespace

void EditClass::Show(ui::Window& w, ui::CellPlace at) {
  w.Set(Control, ui::Prop::Value, binding_.show(PictureText));
  PlaceOver(w, Control, at, Column);
  w.Unhide(Control);
}

bool EditClass::Take(ui::Window& w) { return binding_.store(w.Value(Control), PictureText); }

// Only a value that changed is shown again: an editor the user is typing
// into meanwhile (the focus already there) keeps what was typed.
void EditClass::Refresh(ui::Window& w) {
  const std::string shown = binding_.show(PictureText);
  if (shown != w.Value(Control)) w.Set(Control, ui::Prop::Value, shown);
}

void EditClass::Hide(ui::Window& w) { w.Hide(Control); }

void EditEntryLUClass::Show(ui::Window& w, ui::CellPlace at) {
  EditClass::Show(w, at);
  if (!LookUpButton) return;
  // In the same cell, at its end.
  PlaceOver(w, LookUpButton, at, Column);
  w.Unhide(LookUpButton);
}

void EditEntryLUClass::Hide(ui::Window& w) {
  EditClass::Hide(w);
  if (LookUpButton) w.Hide(LookUpButton);
}

bool EditEntryLUClass::TakeEvent(ui::Window& w, const ui::Event& e) {
  if (!LookUpButton || e.control != LookUpButton || e.kind != ui::EventKind::Accepted) return false;
  Take(w);  // what was typed counts for the look-up
  if (LookUp) LookUp();
  w.Set(Control, ui::Prop::Value, binding_.show(PictureText));
  w.Select(Control);
  return true;
}

void EditDropListClass::SetItems(const std::string& bar) {
  Items.clear();
  std::size_t i = 0;
  while (i <= bar.size()) {
    std::size_t e = bar.find('|', i);
    if (e == std::string::npos) e = bar.size();
    Items.push_back(bar.substr(i, e - i));
    i = e + 1;
  }
}

void EditDropListClass::Show(ui::Window& w, ui::CellPlace at) {
  w.Set(Control, ui::Prop::Items, Items);
  const std::string now(text::Clip(binding_.show(PictureText)));
  std::int64_t pick = 0;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (text::Fold(Items[i]) == text::Fold(now)) pick = static_cast<std::int64_t>(i) + 1;
  w.Set(Control, ui::Prop::Selected, pick);
  PlaceOver(w, Control, at, Column);
  w.Unhide(Control);
}

bool EditDropListClass::Take(ui::Window& w) {
  const int i = w.Selected(Control);
  if (i < 1 || i > static_cast<int>(Items.size())) return false;
  return binding_.store(Items[static_cast<std::size_t>(i - 1)], PictureText);
}

BrowseEIPManager::BrowseEIPManager(BrowseClass& browse, RelationManager& relate) : browse_(browse), relate_(relate) {}

void BrowseEIPManager::AddEditor(EditClass& editor) { editors_.push_back(&editor); }

void BrowseEIPManager::Init() {
  // Enter on the list is its own: it edits the row (its window's default
  // button is not pressed from the list).
  if (ui::Window* w = browse_.Window().Win) w->Set(browse_.ListControl(), ui::Prop::RowsEdited, true);
  // The list's form is the edit in place: the request protocol stays the same.
  browse_.UpdateProcedure = [this] {
    const BYTE request = GLOBALREQUEST;
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = Edit(request);
  };
}

bool TakeEditors(ui::Window& w, const std::vector<EditClass*>& editors, FileManager* checks) {
  for (EditClass* e : editors) {
    if (!e->Take(w)) {
      w.Select(e->Control);
      return false;
    }
  }
  if (checks)
    for (EditClass* e : editors)
      if (e->Field && checks->ValidateField(e->Field) != Level::Benign) {
        w.Select(e->Control);
        return false;
      }
  return true;
}

void FindEditorColumns(const std::vector<EditClass*>& editors, const std::function<int(int field)>& columnOf) {
  for (EditClass* e : editors)
    if (e->Column == 0 && e->Field > 0) e->Column = columnOf(e->Field);
}

bool EditInPlace(ui::Window& w, const std::vector<EditClass*>& editors, ui::ControlId list, int row,
                 const std::function<bool()>& save, int* endedBy) {
  if (endedBy) *endedBy = 0;
  const ui::CellPlace at{list, row, 0};
  for (std::size_t i = 0; i < editors.size(); ++i) {
    if (editors[i]->Opening && !editors[i]->Opening(w)) {
      for (std::size_t k = 0; k < i; ++k) editors[k]->Hide(w);
      return false;
    }
    editors[i]->Show(w, at);
  }
  const std::vector<int> alertsBefore = w.Model().alerts;
  w.Alert(ui::key::Esc);
  w.Alert(ui::key::Enter);
  // Keys that end the row as Enter does: Tab past its last cell (between
  // its cells the server moves the focus itself), Up and Down.
  w.Alert(ui::key::Tab);
  w.Alert(ui::key::Up);
  w.Alert(ui::key::Down);
  bool completed = false;
  bool done = false;
  const auto end = [&](int key) {
    done = completed = save();
    if (completed && endedBy) *endedBy = key;
  };
  // Enter and Tab pass over an editor its owner has disabled.
  const auto nextOpen = [&](std::size_t from) {
    while (from < editors.size() && w.Disabled(editors[from]->Control)) ++from;
    return from;
  };
  if (const std::size_t first = nextOpen(0); first < editors.size()) w.Select(editors[first]->Control);
  while (!done && w.Accept()) {
    const ui::Event& e = w.Current();
    w.Cycle();
    bool handled = false;
    for (EditClass* ed : editors)
      if (ed->TakeEvent(w, e)) handled = true;
    if (handled) continue;
    if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::Esc) {
      done = true;
    } else if (e.kind == ui::EventKind::AlertKey &&
               (e.key == ui::key::Enter || e.key == ui::key::Tab || e.key == ui::key::Up || e.key == ui::key::Down)) {
      end(e.key);
    } else if (e.kind == ui::EventKind::Accepted) {
      // Enter on an editor, or an editor left without a key, moves to the
      // next open one; Enter on the last one saves. Left by Tab or
      // Shift+Tab, the focus is already where the user took it.
      const bool moved = e.key == ui::key::Tab || e.key == ui::key::Shift(ui::key::Tab);
      for (std::size_t i = 0; i < editors.size(); ++i) {
        if (editors[i]->Control != e.control) continue;
        if (!editors[i]->Leave(w)) {
          w.Select(editors[i]->Control);
          break;
        }
        if (editors[i]->Left) {
          for (EditClass* ed : editors) ed->Store(w);
          if (editors[i]->Left(w))
            for (EditClass* ed : editors) ed->Refresh(w);
        }
        if (moved) break;
        if (const std::size_t next = nextOpen(i + 1); next < editors.size())
          w.Select(editors[next]->Control);
        else if (e.key == ui::key::Enter)
          end(ui::key::Enter);
      }
    } else if (e.kind == ui::EventKind::CloseWindow || e.kind == ui::EventKind::CloseDown) {
      // Closing abandons the row; the window closes after it.
      done = true;
      w.Post(e.kind);
    }
  }
  for (EditClass* ed : editors) ed->Hide(w);
  w.Set(0, ui::Prop::Alerts, alertsBefore);
  return completed;
}

BYTE BrowseEIPManager::Edit(BYTE request) {
  ui::Window* w = browse_.Window().Win;
  if (!w || editing_) return Response::Cancelled;
  if (request == Request::Delete) return relate_.Delete(true) == Level::Benign ? Response::Completed : Response::Cancelled;
  editing_ = true;
  FileManager& fm = relate_.Me();
  RecordCopy before = fm.SaveBuffer();
  // The editors go over the row edited (a new row: below the last one shown).
  FindEditorColumns(editors_, [&](int field) { return browse_.ColumnShowing(fm, field - 1); });
  const int row = request == Request::Insert ? static_cast<int>(browse_.Rows().size()) + 1 : browse_.Selection();
  const bool completed = EditInPlace(*w, editors_, browse_.ListControl(), std::max(row, 1), [&] {
    if (!TakeEditors(*w, editors_, &fm)) return false;
    return (request == Request::Insert ? fm.Insert() : relate_.Update(true)) == Level::Benign;
  });
  if (!completed) fm.RestoreBuffer(before);
  editing_ = false;
  return completed ? Response::Completed : Response::Cancelled;
}

}  // namespace kvl
