#pragma once
// Edit in place in a list over a view: BrowseEIPManager edits the row under
// the cursor (or a new one) with column editors over the list instead of a
// form. The editors' controls are declared hidden in the window; while a row
// is edited they show over the row's cells (the window server places them
// there), the user moves through them with Enter, Tab or Shift+Tab; Enter,
// Tab past the last cell, Up and Down save the row and Esc abandons it.
//
// Column editors: EditEntryClass (an entry), EditEntryLUClass (an entry with
// a look-up button), EditDropListClass (a drop list of fixed values).
//
// Namespace: kvl.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/abc/browse/browse.h"
#include "runtime/abc/files/relation_manager.h"
#include "runtime/ui/window.h"

namespace kvl {

class EditClass {
 public:
  // control: the editor's control; binding: the record field it edits;
  // field: that field's 1-based number in the table (0: no check).
  EditClass(ui::ControlId control, ui::Binding binding, int field = 0, std::string picture = "");
  virtual ~EditClass() = default;

  ui::ControlId Control;
  int Field;
  std::string PictureText;
  // The list column it stands over (1-based, hidden ones counted); 0: the
  // column showing its field, found by its owner.
  int Column = 0;

  // Shows the field's value in the control, over its cell of the row
  // being edited.
  virtual void Show(ui::Window& w, ui::CellPlace at);
  // Stores the control's value in the field; false when it is not a value
  // of the picture.
  virtual bool Take(ui::Window& w);
  // Stores the control's value in the field, without the editor's own
  // checks and look-ups.
  virtual bool Store(ui::Window& w) { return EditClass::Take(w); }
  virtual void Hide(ui::Window& w);
  // An event of the editor's own controls (a look-up button); true when taken.
  virtual bool TakeEvent(ui::Window&, const ui::Event&) { return false; }
  // The user leaves the editor for the next one (Enter or Tab): false keeps
  // the focus on it. By default what was typed is taken at the end alone.
  virtual bool Leave(ui::Window&) { return true; }
  // Shows the field's value again, where the editor stands (another
  // editor changed it).
  void Refresh(ui::Window& w);
  // Edits a new line only: a line already there keeps its value.
  bool OnlyNew = false;
  // Asked as each row's edit begins (true: a new row): false leaves the
  // editor out of that row.
  std::function<bool(bool newRow)> Offered;
  // As the editor is shown over a row (the editors in their order): it may
  // change the row's fields; false abandons the row before it is edited.
  std::function<bool(ui::Window&)> Opening;
  // Once the user left the editor (every editor's value taken into the
  // row first): true when the row's fields changed, which every editor then
  // shows again.
  std::function<bool(ui::Window&)> Left;

 protected:
  ui::Binding binding_;
};

class EditEntryClass : public EditClass {
 public:
  using EditClass::EditClass;
};

// An entry with a look-up button: the button runs LookUp (which may put a
// value in the field, e.g. through a list in select mode) and the entry shows
// the field again.
class EditEntryLUClass : public EditEntryClass {
 public:
  using EditEntryClass::EditEntryClass;
  ui::ControlId LookUpButton = 0;
  std::function<void()> LookUp;
  void Show(ui::Window& w, ui::CellPlace at) override;
  void Hide(ui::Window& w) override;
  bool TakeEvent(ui::Window& w, const ui::Event& e) override;
};

// A drop list of fixed values ("|" separated or given one by one).
class EditDropListClass : public EditClass {
 public:
  using EditClass::EditClass;
  std::vector<std::string> Items;
  void SetItems(const std::string& bar);
  void Show(ui::Window& w, ui::CellPlace at) override;
  bool Take(ui::Window& w) override;
  bool Store(ui::Window& w) override { return Take(w); }
};

// Takes every editor's value into its field and runs the table's check of the
// fields (checks null: none); false with the focus on the editor that failed.
bool TakeEditors(ui::Window& w, const std::vector<EditClass*>& editors, FileManager* checks);
// Gives each editor without a column the column showing its field
// (columnOf: the column of a 1-based field, 0 when none shows it).
void FindEditorColumns(const std::vector<EditClass*>& editors, const std::function<int(int field)>& columnOf);
// Shows the editors over row `row` (1-based) of list `list` and runs the
// window's events until the row is completed (Enter, Tab past its last
// cell, Up or Down: save answers true) or abandoned (Esc, closing the
// window). True when completed, with the key that completed it in
// *endedBy (when given; 0 otherwise). A save that refuses keeps the row in
// edit. The editors are hidden again either way.
bool EditInPlace(ui::Window& w, const std::vector<EditClass*>& editors, ui::ControlId list, int row,
                 const std::function<bool()>& save, int* endedBy = nullptr);

class BrowseEIPManager {
 public:
  // The list edited, and the relation manager of its view's table.
  BrowseEIPManager(BrowseClass& browse, RelationManager& relate);
  // Column editors, in the order Enter moves through them (not owned).
  void AddEditor(EditClass& editor);
  // Takes over the list's insert, change and delete.
  void Init();
  // One edit of a row (Request::Insert, Change or Delete); answers
  // Response::Completed when stored.
  BYTE Edit(BYTE request);
  bool Editing() const { return editing_; }

 private:
  BrowseClass& browse_;
  RelationManager& relate_;
  std::vector<EditClass*> editors_;
  bool editing_ = false;
};

}  // namespace kvl
