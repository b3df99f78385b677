// The document form: lines edited in memory, the save handed to SaveDocument.
#include "runtime/abc/browse/document_form.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "runtime/abc/browse/field_binding.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"

namespace kvl {

namespace {
// Runs a form for one header record with one or more lists of lines. The lines live in a Document:
// window events become row actions, these edit a line through the line file's buffer, hand the
// result to the Document and redraw the list. Completing the form leads to SaveRecord, which
// passes the Document and the form's hooks to SaveDocument, and TakeCompleted then runs the steps
// that wait for the commit. UpdateDocument builds such a form from a declaration, with
// DeclaredLines adding the list controls before the window is built and attaching columns and
// editors once the form exists.
constexpr const char* kErrorCaption = "Error!";

// The table keeps the address of the key, not a copy, so the caller's key must outlive the form
// built on it.
std::vector<LineTable> OneList(RelationManager& lines, const storage::KeyDesc& key, std::vector<storage::LinkDesc> links) {
  return {LineTable{RelateRef(lines.Me().Desc()), &key, std::move(links)}};
}

DocumentTables OneListTables(RelationManager& header, RelationManager& lines, const storage::KeyDesc& key,
                             std::vector<storage::LinkDesc> links) {
  DocumentTables t{RelateRef(header.Me().Desc())};
  t.lines = OneList(lines, key, std::move(links));
  return t;
}
}  // namespace

DocumentForm::DocumentForm(const DocumentTables& tables)
    : FormManager(*tables.header), document_(std::make_unique<Document>(tables)), parts_(tables.lines.size()) {
  LogoutSeconds = tables.logoutSeconds;
  // The steps after the commit wait for the form's completion.
  document_->RunsAfterCommit = false;
}

// The Document is built on ownTables_, so the class must declare ownTables_ ahead of document_:
// members are initialised in the order of their declaration, not in the order written here.
DocumentForm::DocumentForm(RelationManager& header, RelationManager& lines, const storage::KeyDesc& lineKey,
                           std::vector<storage::LinkDesc> links)
    : FormManager(header),
      ownTables_(std::make_unique<DocumentTables>(OneListTables(header, lines, lineKey, std::move(links)))),
      document_(std::make_unique<Document>(*ownTables_)),
      parts_(1) {
  document_->RunsAfterCommit = false;
}

DocumentForm::~DocumentForm() = default;

DocumentForm::ListPart& DocumentForm::Part(std::size_t list) {
  // A form may set LinesList directly instead of calling SetLinesList. The first list takes it
  // over here as long as it has no control of its own, which is why the other methods go through
  // Part before they read a control.
  if (list == 0 && LinesList && !parts_[0].control) parts_[0].control = LinesList;
  return parts_[list];
}

void DocumentForm::SetLinesList(std::size_t list, ui::ControlId control) {
  Part(list).control = control;
  if (list == 0) LinesList = control;
}

void DocumentForm::AddLineColumn(std::size_t list, std::function<std::string(const void*)> cell) {
  Part(list).columns.push_back(std::move(cell));
  // The 0 marks a column without a field and keeps columnFields in step with columns. Fields are
  // stored counting from 1, so a search for a real field never stops here.
  Part(list).columnFields.push_back(0);
}

// Here field counts from 0, as an index into the file's fields. The cell keeps a pointer to that
// field's description, so the description must stay in place as long as the form shows lines.
void DocumentForm::AddLineColumn(std::size_t list, int field, std::string picture) {
  const storage::FieldDesc* f = &LineFile(list).Stored().fields[static_cast<std::size_t>(field)];
  Part(list).columns.push_back([f, picture](const void* rec) -> std::string {
    if (picture.empty()) return std::string(text::Clip(storage::fieldText(*f, rec)));
    if (storage::IsText(f->type)) return Format(f->getText(rec), Picture::Of(picture));
    // Numbers are held as scaled integers: 12345 in a field with 2 places reaches the picture as
    // 123.45.
    return Format(Number::FromScaled(f->getInt(rec), f->places), Picture::Of(picture));
  });
  Part(list).columnFields.push_back(field + 1);
}

void DocumentForm::AddLineEditor(std::size_t list, EditClass& editor) { Part(list).editors.push_back(&editor); }

void DocumentForm::SetLineButtons(std::size_t list, ui::ControlId insert, ui::ControlId change, ui::ControlId remove) {
  ListPart& part = Part(list);
  part.insert = insert;
  part.change = change;
  part.remove = remove;
}

void DocumentForm::SetLineStyle(std::size_t list, std::function<int(const void* line)> style) {
  Part(list).style = std::move(style);
}

bool DocumentForm::LoadLines() {
  const bool ok = document_->Load();
  // The list is redrawn even when the load fails, so it shows what the document holds in either
  // case.
  ShowLines();
  return ok;
}

int DocumentForm::AddLine(std::size_t list, const void* record) {
  const int n = document_->Add(list, record);
  ShowLines(list);
  return n;
}

bool DocumentForm::ChangeLine(std::size_t list, int n, const void* record) {
  if (!document_->Change(list, n, record)) return false;
  ShowLines(list);
  return true;
}

// Lines count from 1. A row of 0, as when nothing is selected, returns false before the question
// is put, and so does a number past the last line.
bool DocumentForm::DeleteLine(std::size_t list, int n, bool ask) {
  if (n < 1 || n > static_cast<int>(Lines(list).size())) return false;
  if (ask && ui::MESSAGE(DeleteLineQuestion, "CONFIRMACION",
                         ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                         ui::button::No) != ui::button::Yes)
    return false;
  document_->Remove(list, n);
  ShowLines(list);
  return true;
}

bool DocumentForm::FetchLine(std::size_t list, int n) { return document_->Fetch(list, n); }

// Edits line n in place, or a new line when n is 0. The line file's buffer is the work area: it is
// filled first, the editors write to it, and only a row they all accept goes from there to the
// document. False means that nothing was started or that the edit was given up.
bool DocumentForm::EditLine(std::size_t list, int n) {
  ListPart& part = Part(list);
  if (!Win || part.editors.empty() || Request == Request::View) return false;
  if (n < 0 || n > static_cast<int>(Lines(list).size())) return false;
  FileManager& lf = LineFile(list);
  if (n == 0) {
    storage::ClearRecord(lf.Stored(), lf.Buffer());
    // The links go in after the clearing, which would otherwise wipe the fields that tie the new
    // line to its header.
    document_->SetLinks(list, lf.Buffer());
  } else {
    FetchLine(list, n);
  }
  // Gives each editor the column that shows its field, counting from 1, or 0 when no column does.
  // With columnFields {3, 0, 5}, field 5 is found at offset 2 and yields column 3.
  FindEditorColumns(part.editors, [&part](int field) {
    const auto at = std::find(part.columnFields.begin(), part.columnFields.end(), field);
    return at == part.columnFields.end() ? 0 : static_cast<int>(at - part.columnFields.begin()) + 1;
  });
  // Editors marked OnlyNew are left out for an existing line, and an Offered hook, told whether
  // the line is new, may leave out others.
  std::vector<EditClass*> editors;
  for (EditClass* e : part.editors)
    if ((n == 0 || !e->OnlyNew) && (!e->Offered || e->Offered(n == 0))) editors.push_back(e);
  // A new line is typed below the last one.
  const int row = n == 0 ? static_cast<int>(Lines(list).size()) + 1 : n;
  int taken = 0;  // the line's number once taken
  int endedBy = 0;
  const bool completed = EditInPlace(
      *Win, editors, part.control, row,
      [&] {
        // A refused value returns before the document is touched, so the line there stays as it
        // was.
        if (!TakeEditors(*Win, editors, &lf)) return false;
        if (n == 0) taken = AddLine(list, lf.Buffer());
        else ChangeLine(list, n, lf.Buffer());
        if (n > 0) taken = n;
        return true;
      },
      &endedBy);
  if (!completed) return false;
  // The user goes on to the line below the one taken (a new line stays
  // highlighted, as the last), or with Up to the one above; the keys stay
  // in the list.
  int next = taken;
  if (endedBy == ui::key::Up) next = std::max(taken - 1, 1);
  else if (n > 0 && taken < static_cast<int>(Lines(list).size())) next = taken + 1;
  Win->Set(part.control, ui::Prop::Selected, std::int64_t{next});
  if (endedBy != 0) Win->Select(part.control);
  return true;
}

// The one path for buttons, keys and double clicks. LineActionStarts can stop the action, and then
// LineActionEnded is not called; otherwise it is called even if the user gave up the edit or
// answered No. Requests other than Delete go to EditLine, so an insert must come with n as 0.
void DocumentForm::RowAction(std::size_t list, BYTE request, int n) {
  if (!LineActionStarts(list, request, n)) return;
  if (request == Request::Delete) DeleteLine(list, n, Part(list).asks);
  else EditLine(list, n);
  LineActionEnded(list, request, n);
}

// Copies all the lists as they stand now, as the state LinesChanged compares with. A later call
// replaces the earlier copies.
void DocumentForm::LinesAsOpened() {
  std::vector<std::vector<RecordCopy>> lists(ListCount());
  for (std::size_t i = 0; i < ListCount(); ++i)
    for (const Line& l : Lines(i)) lists[i].push_back(l.record);
  opened_ = std::move(lists);
}

bool DocumentForm::LinesChanged() const {
  // Without copies from LinesAsOpened the document's own answer counts.
  if (!opened_) return document_->Changed();
  for (std::size_t i = 0; i < ListCount(); ++i) {
    const std::vector<Line>& now = Lines(i);
    const std::vector<RecordCopy>& then = (*opened_)[i];
    if (now.size() != then.size()) return true;
    // Lines are compared by position, not as a set. A line added and deleted again leaves no
    // change, but deleting the first of two different lines and adding it again at the end counts
    // as one.
    for (std::size_t k = 0; k < now.size(); ++k)
      if (!then[k].Equal(now[k].record.data())) return true;
  }
  return false;
}

// True means that n named a line and the action was tried, not that the line was changed.
bool DocumentForm::BeginLineEdit(std::size_t list, int n) {
  if (!Win || n < 1 || n > static_cast<int>(Lines(list).size())) return false;
  Win->Set(Part(list).control, ui::Prop::Selected, std::int64_t{n});
  Win->Select(Part(list).control);
  RowAction(list, Request::Change, n);
  return true;
}

void DocumentForm::SetAlerts() {
  FormManager::SetAlerts();
  if (!Win) return;
  bool edited = false;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const ListPart& part = Part(i);
    if (part.editors.empty()) continue;
    edited = true;
    // Enter on the list is its own: it starts the line's edit.
    if (part.control && Request != Request::View) Win->Set(part.control, ui::Prop::RowsEdited, true);
  }
  // The three keys are alerted once for the window, however many lists have editors; TakeEvent
  // finds the list they are meant for by the focus.
  if (edited) {
    Win->Alert(ui::key::Insert);
    Win->Alert(ui::key::CtrlEnter);
    Win->Alert(ui::key::Delete);
  }
}

int DocumentForm::FocusedList() {
  for (std::size_t i = 0; i < parts_.size(); ++i)
    if (Part(i).control && Field() == Part(i).control) return static_cast<int>(i);
  return -1;
}

// Looks at the lists' buttons first, then at keys and clicks in the list that has the focus. What
// is handled here returns Notify without reaching FormManager; the rest is passed on to it. In
// View nothing is handled here.
int DocumentForm::TakeEvent() {
  if (Win && Request != Request::View && Win->Current().kind == ui::EventKind::Accepted) {
    const ui::ControlId pressed = Win->Current().control;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const ListPart& part = Part(i);
      // Id 0 stands for no control. Without this test, an event with no control would match a list
      // whose button was never set.
      if (pressed == 0 || part.editors.empty()) continue;
      const int row = Win->Selected(part.control);
      if (pressed == part.insert) RowAction(i, Request::Insert, 0);
      else if (pressed == part.change) RowAction(i, Request::Change, row);
      else if (pressed == part.remove) RowAction(i, Request::Delete, row);
      else continue;
      Win->Select(part.control);
      return Level::Notify;
    }
  }
  const int focused = Win ? FocusedList() : -1;
  if (focused >= 0 && !parts_[static_cast<std::size_t>(focused)].editors.empty() && Request != Request::View) {
    const std::size_t list = static_cast<std::size_t>(focused);
    const ui::Event& e = Win->Current();
    const int row = Win->Selected(parts_[list].control);
    if (e.kind == ui::EventKind::AlertKey) {
      if (e.key == ui::key::Insert) RowAction(list, Request::Insert, 0);
      else if (e.key == ui::key::CtrlEnter) RowAction(list, Request::Change, row);
      else if (e.key == ui::key::Delete) RowAction(list, Request::Delete, row);
      else return FormManager::TakeEvent();
      return Level::Notify;
    }
    if (e.kind == ui::EventKind::Accepted && e.key == ui::key::MouseLeft2) {
      RowAction(list, Request::Change, row);
      return Level::Notify;
    }
    // Enter edits the line under the cursor; on an empty list, a new one.
    if (e.kind == ui::EventKind::Accepted && e.key == ui::key::Enter) {
      // A row of 0 means that no line is selected, which is the case for an empty list.
      if (row >= 1) RowAction(list, Request::Change, row);
      else RowAction(list, Request::Insert, 0);
      // The keys stay in the list: the next Enter edits the next line.
      Win->Select(parts_[list].control);
      return Level::Notify;
    }
  }
  return FormManager::TakeEvent();
}

int DocumentForm::TakeCloseEvent() {
  // Asks only when the lines alone have changed: with a changed header the event goes straight to
  // FormManager. Neither a form being completed nor a window being closed down is asked about. An
  // answer other than Benign clears the response.
  if (AsksForLines && Event() != ui::EventKind::CloseDown && Response != Response::Completed &&
      Request != Request::View && LinesChanged() && !Changed() &&
      File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
    SetResponse(0);
    return Level::Notify;  // the form stays open
  }
  return FormManager::TakeCloseEvent();
}

void DocumentForm::ShowLines() {
  for (std::size_t i = 0; i < parts_.size(); ++i) ShowLines(i);
}

// Rebuilds the rows from the document each time, so each edit of the lines has to be followed by a
// call. A form without a window, or a list without a control, is skipped.
void DocumentForm::ShowLines(std::size_t list) {
  const ListPart& part = Part(list);
  if (!Win || !part.control) return;
  std::vector<ui::ListRow> rows;
  for (const Line& l : Lines(list)) {
    ui::ListRow r;
    const int style = part.style ? part.style(l.record.data()) : 0;
    for (const auto& c : part.columns) {
      ui::Cell cell;
      cell.text = c(l.record.data());
      if (part.style) {
        cell.style = style;
        // The size is the number of rows already built, so the first row sees 0 and takes OddRow,
        // the second sees 1 and takes EvenRow. Lists without a style keep their default
        // background.
        cell.background = rows.size() % 2 == 0 ? BrowseColours::OddRow : BrowseColours::EvenRow;
      }
      r.cells.push_back(std::move(cell));
    }
    rows.push_back(std::move(r));
  }
  Win->SetRows(part.control, std::move(rows));
}

int DocumentForm::Init() {
  // Read before FormManager::Init, so the tests below use the request the form was called with,
  // whatever Init does to the global.
  const BYTE request = GLOBALREQUEST;
  const int level = FormManager::Init();
  // Set before LoadLines, so that the document knows its header when the lines are loaded. A new
  // header has no record yet and uses its reserved position.
  document_->HeaderPosition = request == Request::Insert ? ReservedPosition() : File().Position();
  if (level == Level::Benign && request != Request::Insert) LoadLines();
  else ShowLines();
  if (Win && Request == Request::View)
    for (const ListPart& part : parts_)
      for (ui::ControlId b : {part.insert, part.change, part.remove})
        if (b) Win->Set(b, ui::Prop::Disable, true);
  return level;
}

// A step that is not declared counts as done. SaveBefore and SaveAfterLines follow the same rule
// for their own steps.
int DocumentForm::SaveWithin(SaveFailure& failure) {
  const auto& within = document_->Tables().within;
  return !within || within(failure) ? Level::Benign : Level::Notify;
}

int DocumentForm::SaveBefore(SaveFailure& failure) {
  const auto& before = document_->Tables().before;
  return !before || before(failure) ? Level::Benign : Level::Notify;
}

int DocumentForm::TakeCompleted() {
  // SaveRecord sets this flag while FormManager::TakeCompleted runs. It is cleared first so that
  // an earlier save cannot trigger the steps again when this completion never reaches SaveRecord.
  committed_ = false;
  const int level = FormManager::TakeCompleted();
  // The kind's steps after the commit, the window still open.
  if (committed_ && Response == Response::Completed) document_->RunAfterCommit();
  committed_ = false;
  return level;
}

int DocumentForm::SaveAfterLines(SaveFailure& failure) {
  const auto& after = document_->Tables().after;
  return !after || after(failure) ? Level::Benign : Level::Notify;
}

// Goes from the most specific cause to the least: a failed field check, a message of the file, a
// storage error, then plain text. The text is shown only if there is no file and the failure has
// not been reported yet.
void DocumentForm::ReportSaveFailure(const SaveFailure& failure) {
  if (failure.checkedField && failure.file) {
    // The check runs again on the values kept, with its message.
    failure.file->ValidateField(failure.checkedField);
  } else if (failure.message && failure.file) {
    failure.file->Errors().SetFile(failure.messageFile);
    failure.file->Errors().Throw(failure.message);
  } else if (failure.file) {
    failure.file->ReportStorageError(failure.op, failure.error, failure.fromForm);
  } else if (!failure.reported && !failure.text.empty()) {
    ui::MESSAGE(ShownText(failure), failure.caption.empty() ? std::string(kErrorCaption) : failure.caption,
                ui::MessageIcon::Hand);
  }
}

namespace {

// Opens the small window that stands while a save writes.
void OpenSaving(std::optional<ui::Window>& saving, const std::string& text) {
  // The window is built inside the caller's optional, so it stays open until the caller closes it.
  ui::WindowModel m;
  m.controls = {ui::declare::String(1, text)};
  saving.emplace(m);
  saving->Open();
}

}  // namespace

int DocumentForm::SaveRecord() {
  // A new header is inserted, or completes the row reserved for it (a form
  // may have given its reservation up).
  if (Request == Request::Insert) document_->HeaderPosition = ReservedPosition();
  // The three steps go through the form's own methods, not straight to the tables' functions, and
  // their levels are turned back into the true or false that SaveDocument takes.
  const std::function<bool(SaveFailure&)> within = [this](SaveFailure& f) { return SaveWithin(f) == Level::Benign; };
  const std::function<bool(SaveFailure&)> before = [this](SaveFailure& f) { return SaveBefore(f) == Level::Benign; };
  const std::function<bool(SaveFailure&)> after = [this](SaveFailure& f) { return SaveAfterLines(f) == Level::Benign; };
  document_->LogoutSeconds = LogoutSeconds;
  SaveFailure failure;
  std::optional<ui::Window> saving;
  if (!SavingText.empty()) OpenSaving(saving, SavingText);
  std::optional<ui::Window> savingLines;
  // Called around the writing of each list. The end of one closes its window; the start of one
  // opens a window only if the list has a text, so a list beyond the end of LineSavingTexts shows
  // none.
  document_->WritingLines = [this, &savingLines](std::size_t list, bool writing) {
    if (!writing && savingLines) {
      savingLines->Close();
      savingLines.reset();
    }
    if (writing && list < LineSavingTexts.size() && !LineSavingTexts[list].empty())
      OpenSaving(savingLines, LineSavingTexts[list]);
  };
  const bool saved = SaveDocument(*document_, failure, &within, &before, &after);
  // The callback refers to savingLines, a local of this method, so it must not stay in the
  // document after the return.
  document_->WritingLines = nullptr;
  // Closed before a failure is reported, so the message does not appear over a window that says a
  // save is running.
  if (saving) saving->Close();
  committed_ = saved;
  if (saved) return Level::Benign;
  ReportSaveFailure(failure);
  return Level::Notify;
}

// --- The declared form -------------------------------------------------------------

namespace {

// A declared editor with a look-up: the button runs it, and a typed value
// must pass it before the line is taken.
class LookUpCell : public EditEntryLUClass {
 public:
  LookUpCell(ui::ControlId control, ui::Binding binding, int field, std::string picture,
             std::function<bool(bool)> lookUp)
      : EditEntryLUClass(control, std::move(binding), field, std::move(picture)), check_(std::move(lookUp)) {
    // The button calls the look-up with true, taking the line calls it with false. The lambda
    // holds this cell's address, so the cell must not be moved.
    LookUp = [this] { check_(true); };
  }
  // The entry takes its value first, so the look-up checks what was just typed; if the entry
  // refuses it, the look-up is not run.
  bool Take(ui::Window& w) override { return EditEntryLUClass::Take(w) && check_(false); }

 private:
  std::function<bool(bool)> check_;
};

// A field of a declared list by label; a mistyped one is the declaration's fault.
int FieldIndex(const FileManager& file, const char* label) {
  const int i = file.Stored().findField(label ? label : "");
  // Stops with an exception at the first unknown label, a null one included, before the index can
  // be used on the fields.
  if (i < 0) throw std::logic_error(std::string("no field ") + (label ? label : "") + " in " + file.Stored().label);
  return i;
}

// Each list has a block of 100 ids: the list itself at 0, editors from 10, look-up buttons from
// 50, its own buttons from 90. In list 1, editor 2 is kLineControls + 112 and its button
// kLineControls + 152. A list can have 40 editors at most before their ids run into the buttons.
ui::ControlId ListId(std::size_t list) { return static_cast<ui::ControlId>(kLineControls + 100 * list); }
ui::ControlId EditorId(std::size_t list, std::size_t e) { return ListId(list) + 10 + static_cast<ui::ControlId>(e); }
ui::ControlId ButtonId(std::size_t list, std::size_t e) { return ListId(list) + 50 + static_cast<ui::ControlId>(e); }
// The list's own buttons: a new line, change, delete.
ui::ControlId LineButtonId(std::size_t list, int which) { return ListId(list) + 90 + which; }

// An editor whose line needs a value: none sounds a beep and keeps it in edit.
template <class Base>
class RequiredCell : public Base {
 public:
  RequiredCell(FileManager& lines, ui::ControlId control, ui::Binding binding, int field, std::string picture)
      : Base(control, std::move(binding), field, std::move(picture)), lines_(lines) {}
  bool Take(ui::Window& w) override {
    if (!Base::Take(w)) return false;
    const storage::FieldDesc& f = lines_.Stored().fields[static_cast<std::size_t>(this->Field - 1)];
    // The value is read from the line's buffer, so Base::Take must have stored it by now. Text of
    // blanks only counts as none, and so does a number of 0.
    const bool none = storage::IsText(f.type) ? text::Clip(f.getText(lines_.Buffer())).empty()
                                              : f.getInt(lines_.Buffer()) == 0;
    if (!none) return true;
    ui::BEEP();
    return false;
  }

 private:
  FileManager& lines_;
};

// A cell with a hook as it is left: the row's shown cells taken into the
// line first, all of them shown again after.
template <class Base>
class LeavingCell : public Base {
 public:
  using Base::Base;
  std::function<bool(ui::Window&)> leave;
  // The row's cells in the order they were added, this one included. It must be set wherever leave
  // is set, as Leave reads it without a test.
  const std::vector<EditClass*>* siblings = nullptr;
  bool Leave(ui::Window& w) override {
    if (!leave) return Base::Leave(w);
    for (EditClass* e : *siblings)
      if (!w.Hidden(e->Control)) e->Store(w);
    // The hook works on the line with all typed values in it. Its answer is returned only after
    // the refresh, so the cells show what it changed even when it refuses.
    const bool left = leave(w);
    for (EditClass* e : *siblings)
      if (!w.Hidden(e->Control)) e->Refresh(w);
    return left;
  }
};

template <class Cell, class... Args>
std::unique_ptr<EditClass> MakeCell(const LineEditor& ed, const std::vector<EditClass*>& siblings, Args&&... args) {
  if (!ed.leave) return std::make_unique<Cell>(std::forward<Args>(args)...);
  auto cell = std::make_unique<LeavingCell<Cell>>(std::forward<Args>(args)...);
  cell->leave = ed.leave;
  // The vector is still being filled at this point. The cell keeps its address, not a copy, and so
  // sees the cells added later; the vector must therefore stay where it is.
  cell->siblings = &siblings;
  return cell;
}

}  // namespace

// Each shownWhen is asked once, here. Declare and Attach both use the stored answers, so they
// agree on which editors exist even if a condition changes in between.
DeclaredLines::DeclaredLines(const std::vector<LineListForm>& forms) : forms_(forms) {
  for (const LineListForm& f : forms) {
    std::vector<bool>& columns = columnShown_.emplace_back();
    for (const LineColumn& c : f.columns) columns.push_back(!c.shownWhen || c.shownWhen());
    std::vector<bool>& editors = editorShown_.emplace_back();
    for (const LineEditor& e : f.editors) editors.push_back(!e.shownWhen || e.shownWhen());
  }
}

DeclaredLines::~DeclaredLines() = default;

void DeclaredLines::Declare(ui::WindowModel& model) const {
  namespace dc = ui::declare;
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    const LineListForm& f = forms_[i];
    std::vector<ui::Column> columns;
    for (std::size_t k = 0; k < f.columns.size(); ++k) {
      const LineColumn& c = f.columns[k];
      const bool shown = columnShown_[i][k];
      // A column that is not shown is still declared, with width 0. Attach adds a cell for each
      // column, so leaving one out here would shift the cells after it.
      ui::Column col = dc::Col(c.header, shown ? c.width : 0, c.picture, c.align);
      col.hidden = c.width == 0 || !shown;
      col.group = c.group;
      columns.push_back(col);
    }
    // A list without a place flows where it is declared (on a tab, say), its
    // buttons in a row below it.
    const bool placed = f.at.x != 0 || f.at.y != 0;
    ui::Control list = dc::List(ListId(i), columns, f.name);
    if (placed) list = dc::At(std::move(list), f.at.x, f.at.y, f.at.w, f.at.h);
    else if (f.at.w != 0 || f.at.h != 0) list = dc::Sized(std::move(list), f.at.w, f.at.h);
    model.controls.push_back(std::move(list));
    for (std::size_t e = 0; e < f.editors.size(); ++e) {
      const LineEditor& ed = f.editors[e];
      // Skipping an editor does not renumber the rest, as ids come from its place in the
      // declaration, and Attach skips the same ones.
      if (!editorShown_[i][e]) continue;
      ui::Control c = ed.choices.empty() ? dc::Entry(EditorId(i, e), "", ed.picture)
                                         : dc::DropList(EditorId(i, e), "", ed.choices);
      model.controls.push_back(dc::Hidden(std::move(c), ed.name));
      if (ed.lookUp) model.controls.push_back(dc::Hidden(dc::Button(ButtonId(i, e), "..."), ""));
    }
    if (f.buttons) {
      const std::pair<const std::string*, const std::string*> shown[] = {
          {&f.buttons->insert, &f.buttons->insertTip}, {&f.buttons->change, &f.buttons->changeTip},
          {&f.buttons->remove, &f.buttons->removeTip}};
      for (int b = 0; b < 3; ++b) {
        ui::Control button = dc::Button(LineButtonId(i, b), *shown[b].first);
        // The buttons stand 4 below the list and 50 apart. For a list at 10, 20 with a height of
        // 100 they are at x 10, 60 and 110, with y 124.
        if (placed) button = dc::At(std::move(button), f.at.x + 50 * b, f.at.y + f.at.h + 4, 45, 14);
        button.tip = *shown[b].second;
        // Named after the list, as several lists have buttons of one caption.
        static const char* const kWhich[] = {":Agrega", ":Modifica", ":Elimina"};
        if (!f.name.empty()) button.name = f.name + kWhich[b];
        model.controls.push_back(std::move(button));
      }
    }
  }
}

void DeclaredLines::Attach(DocumentForm& form) {
  // Sized for all the lists before a cell is made: cells keep pointers to these vectors, which
  // growing siblings_ later would invalidate.
  siblings_.assign(forms_.size(), {});
  for (std::size_t i = 0; i < forms_.size() && i < form.ListCount(); ++i) {
    const LineListForm& f = forms_[i];
    FileManager& lf = form.LineFile(i);
    std::vector<EditClass*>& siblings = siblings_[i];
    form.SetLinesList(i, ListId(i));
    for (const LineColumn& c : f.columns) {
      if (c.cell)
        form.AddLineColumn(i, c.cell);
      else
        form.AddLineColumn(i, FieldIndex(lf, c.field), c.picture);
    }
    if (!f.asksDelete) form.DeleteWithoutAsking(i);
    for (std::size_t e = 0; e < f.editors.size(); ++e) {
      const LineEditor& ed = f.editors[e];
      if (!editorShown_[i][e]) continue;
      // Editors count fields from 1 as the form's columnFields do, while the binding below takes
      // the index from 0.
      const int field = FieldIndex(lf, ed.field) + 1;
      ui::Binding binding = BindTableField(AccessRef(lf.Desc()), field - 1);
      // The first kind that applies is made: look-up, choices, required, plain entry. The casts
      // hold because MakeCell returns that cell class or one derived from it.
      if (ed.lookUp) {
        auto cell = MakeCell<LookUpCell>(ed, siblings, EditorId(i, e), std::move(binding), field, ed.picture, ed.lookUp);
        static_cast<LookUpCell&>(*cell).LookUpButton = ButtonId(i, e);
        editors_.push_back(std::move(cell));
      } else if (!ed.choices.empty()) {
        auto cell = MakeCell<EditDropListClass>(ed, siblings, EditorId(i, e), std::move(binding), field, ed.picture);
        static_cast<EditDropListClass&>(*cell).Items = ed.choices;
        editors_.push_back(std::move(cell));
      } else if (ed.required) {
        editors_.push_back(MakeCell<RequiredCell<EditEntryClass>>(ed, siblings, lf, EditorId(i, e), std::move(binding),
                                                                  field, ed.picture));
      } else {
        editors_.push_back(MakeCell<EditEntryClass>(ed, siblings, EditorId(i, e), std::move(binding), field, ed.picture));
      }
      siblings.push_back(editors_.back().get());
      editors_.back()->Offered = ed.offered;
      editors_.back()->Opening = ed.opening;
      editors_.back()->Left = ed.left;
      // The form gets a bare pointer while editors_ keeps the ownership, so this object must
      // outlive the form's use of its editors.
      form.AddLineEditor(i, *editors_.back());
    }
    if (f.buttons) form.SetLineButtons(i, LineButtonId(i, 0), LineButtonId(i, 1), LineButtonId(i, 2));
  }
}

// Shows the declared form and returns when the user is done with it. The order matters: controls
// are declared before the window is built from the model, and the tables are open before the form
// is made. The form is created last and so destroyed first, while the window and the editors it
// points to still exist.
void UpdateDocument(const DocumentDeclaration& d) {
  namespace dc = ui::declare;
  ui::WindowModel model;
  model.title = d.procedure;
  model.at = d.at;
  if (d.declare) d.declare(model);
  DeclaredLines lines(d.forms);
  lines.Declare(model);
  model.controls.push_back(dc::Button(kDocumentOk, "&Acepta", true));
  model.controls.push_back(dc::Button(kDocumentCancel, "&Cancela"));
  ui::Window window(model);
  if (d.bind) d.bind(window);

  for (const LineTable& t : d.lines) t.table->Open();
  for (const AccessRef& t : d.further) t->Open();
  DocumentForm form(d);
  lines.Attach(form);
  form.Win = &window;
  form.AsksForLines = true;
  form.Entity = d.entity;
  form.ProcedureName = d.procedure;
  form.OkControl = kDocumentOk;
  form.CancelControl = kDocumentCancel;
  // FieldIndex counts from 0 and the form from 1; an unknown label throws here, before the form
  // runs.
  for (const auto& [control, field] : d.fields) form.AddField(control, FieldIndex(form.File(), field) + 1, true, true);
  form.Run();
  for (const AccessRef& t : d.further) t->Close();
  for (const LineTable& t : d.lines) t.table->Close();
}

}  // namespace kvl
