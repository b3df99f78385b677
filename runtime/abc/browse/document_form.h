#pragma once
// DocumentForm: the window of a document (document.h): a form over the
// header record with a list for each list of detail lines.
//
// The lines of the current document are read into the form when it opens;
// lines are added, changed and deleted in the form only, edited in place
// with each list's column editors (Insert on the list: a new line; Enter,
// Ctrl+Enter or a double click: the line under the cursor; Delete: deleting
// it, after "CONFIRMACION"). Enter, Tab past the last cell or Down take the
// line edited and highlight the next one, Up the one above, with the keys
// back in the list; Enter on a list of lines never presses the form's
// default button. On completion the form hands the document to SaveDocument
// and shows its outcome: a failure is reported once everything is undone and
// the form stays open.
//
// A form is declared as values (DocumentDeclaration, run by UpdateDocument):
// the tables of the document, the header's controls, and for each list of
// lines its list control, columns and editors. A form with departures of its
// own derives from DocumentForm; the one-list members (LinesList, AddLine…)
// act on the first list.
//
// Namespace: kvl.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/files/document.h"

namespace kvl {

// --- The declaration ------------------------------------------------------------
struct LineColumn {
  std::string header;
  int width = 0;                // 0: not shown
  storage::FieldName field{};   // of the lines' table
  std::string picture{};        // of the cell ("n3"); blank: as stored
  ui::Align align = ui::Align::Left;
  // A computed cell of the line (in place of the field's).
  std::function<std::string(const void* line)> cell{};
  std::string group{};  // heading of the column group it stands under
  // Asked as the form opens: false hides the column.
  std::function<bool()> shownWhen{};
};

struct LineEditor {
  storage::FieldName field{};         // the line's field it edits
  std::string picture{};              // of the entry ("@s20")
  std::vector<std::string> choices{};  // a drop list of these in place of the entry
  // A look-up: a "..." button runs it (button true), and a typed value is
  // checked by it when the line is taken (false keeps the cell in edit);
  // true when the field holds a value it accepts.
  std::function<bool(bool button)> lookUp{};
  std::string name{};                 // of the editor's control ("?EdConcepto")
  bool required = false;              // a line without a value (0, blank) is not
                                      // taken: a beep, the cell kept in edit
  // Asked as the form opens: false leaves the editor out (its field is not
  // edited).
  std::function<bool()> shownWhen{};
  // The editor's hooks while a row is edited (EditClass: Offered, Opening,
  // Left).
  std::function<bool(bool newRow)> offered{};
  std::function<bool(ui::Window&)> opening{};
  std::function<bool(ui::Window&)> left{};
  // As the user leaves the cell (Enter or Tab), the values of the row's
  // cells taken into the line first: false keeps the cell in edit. The
  // row's cells then show the line's fields again (the hook may change them).
  std::function<bool(ui::Window&)> leave{};
};

// Buttons under a list of lines: a new line, the selected line edited, the
// selected line deleted (disabled in view mode); named after the list
// ("?Partidas:Agrega", "?Partidas:Modifica", "?Partidas:Elimina").
struct LineButtons {
  std::string insert = "&Agrega", change = "&Modifica", remove = "&Elimina";
  std::string insertTip{}, changeTip{}, removeTip{};
};

struct LineListForm {
  std::string name;  // of the list control ("?Partidas")
  ui::Rect at;       // at 0,0: a size only (or none), the list and its buttons flow
  std::vector<LineColumn> columns;
  std::vector<LineEditor> editors;
  std::optional<LineButtons> buttons{};
  bool asksDelete = true;  // a line is deleted after "CONFIRMACION"; false: at once
};

// Controls of the declared form: the header's from kHeaderControls up to
// kLineControls; those of list i from kLineControls + 100 * i.
inline constexpr ui::ControlId kDocumentOk = 1, kDocumentCancel = 2, kHeaderControls = 10, kLineControls = 1000;

struct DocumentDeclaration : DocumentTables {
  using DocumentTables::DocumentTables;
  std::string procedure;  // the form's procedure name
  std::string entity;     // "Agrega " / "Modifica " + entity
  ui::Rect at;            // the window's size
  // The header's controls and their bindings (ids from kHeaderControls);
  // fields: control and 1-based field of the header checked when accepted.
  std::function<void(ui::WindowModel&)> declare{};
  std::function<void(ui::Window&)> bind{};
  std::vector<std::pair<ui::ControlId, const char*>> fields{};
  std::vector<LineListForm> forms;  // one per list of lines, in their order
};

// Opens the declared form over the header in its buffer, for GLOBALREQUEST.
void UpdateDocument(const DocumentDeclaration& declaration);

class DocumentForm;

// Declared lists of lines on a form of one's own: their controls (ids from
// kLineControls) added to the window's model, then their columns, editors
// and buttons set on the form (which owns the lists' tables).
class DeclaredLines {
 public:
  explicit DeclaredLines(const std::vector<LineListForm>& forms);
  ~DeclaredLines();
  DeclaredLines(const DeclaredLines&) = delete;
  DeclaredLines& operator=(const DeclaredLines&) = delete;

  void Declare(ui::WindowModel& model) const;
  void Attach(DocumentForm& form);

 private:
  const std::vector<LineListForm>& forms_;
  // What each list's columns and editors answered as the form opened.
  std::vector<std::vector<bool>> columnShown_, editorShown_;
  std::vector<std::unique_ptr<EditClass>> editors_;
  // Each list's editors, for the cells that take the row's values as they
  // are left.
  std::vector<std::vector<EditClass*>> siblings_;
};

// --- The window -------------------------------------------------------------------
class DocumentForm : public FormManager {
 public:
  explicit DocumentForm(const DocumentTables& tables);
  // One list of lines: links header field -> line field (0-based indexes),
  // the leading components of lineKey, which orders the lines.
  DocumentForm(RelationManager& header, RelationManager& lines, const storage::KeyDesc& lineKey,
               std::vector<storage::LinkDesc> links);
  ~DocumentForm() override;

  using Line = Document::Line;
  using SaveFailure = kvl::SaveFailure;

  Document& Doc() { return *document_; }
  std::size_t ListCount() const { return document_->ListCount(); }
  FileManager& LineFile(std::size_t list = 0) const { return document_->LineFile(list); }

  // The list control showing list i's lines, and its columns.
  void SetLinesList(std::size_t list, ui::ControlId control);
  void AddLineColumn(std::size_t list, std::function<std::string(const void* line)> cell);
  void AddLineColumn(std::size_t list, int field, std::string picture = "");
  // Column editors of list i, in the order Enter moves through them (not owned).
  void AddLineEditor(std::size_t list, EditClass& editor);
  // Buttons of list i: a new line, the selected one edited, deleted.
  void SetLineButtons(std::size_t list, ui::ControlId insert, ui::ControlId change, ui::ControlId remove);
  // The style of every cell of a line's row (a number of the list's
  // styles, 0 none), on the list's alternating row backgrounds.
  void SetLineStyle(std::size_t list, std::function<int(const void* line)> style);
  // List i deletes its lines without asking.
  void DeleteWithoutAsking(std::size_t list) { Part(list).asks = false; }

  const std::vector<Line>& Lines(std::size_t list = 0) const { return document_->Lines(list); }
  int DeletedLines(std::size_t list = 0) const { return document_->Removed(list); }
  // Reads the document's lines (done by Init for change and view).
  bool LoadLines();
  // Adds a line from a record of the list's table; answers its 1-based number.
  int AddLine(std::size_t list, const void* record);
  bool ChangeLine(std::size_t list, int n, const void* record);
  // Deletes line n after the confirmation (unless !ask); false when kept.
  bool DeleteLine(std::size_t list, int n, bool ask = true);
  // The confirmation's question (caption "CONFIRMACION").
  std::string DeleteLineQuestion = "¿ Está seguro que desea eliminar el registro seleccionado ?";
  // Copies line n into the list table's buffer.
  bool FetchLine(std::size_t list, int n);
  // Edits line n (0: a new line) in place, with the editors that edit it
  // (a line already there: those not OnlyNew); true when taken into the form,
  // the next line (Up: the one above) highlighted then.
  bool EditLine(std::size_t list, int n);
  // Lines added, changed or deleted (since LinesAsOpened, when called).
  bool LinesChanged() const;
  // The lines as they stand are those closing compares with (a form that
  // filled lines by itself as it opened).
  void LinesAsOpened();
  // The form itself begins the in-place change of line n of a list (lines
  // it filled), selected as the user's change button would.
  bool BeginLineEdit(std::size_t list, int n);

  // The first list.
  ui::ControlId LinesList = 0;
  void AddLineColumn(std::function<std::string(const void* line)> cell) { AddLineColumn(0, std::move(cell)); }
  void AddLineColumn(int field, std::string picture = "") { AddLineColumn(0, field, std::move(picture)); }
  void AddLineEditor(EditClass& editor) { AddLineEditor(0, editor); }
  int AddLine(const void* record) { return AddLine(0, record); }
  bool ChangeLine(int n, const void* record) { return ChangeLine(0, n, record); }
  bool DeleteLine(int n, bool ask = true) { return DeleteLine(0, n, ask); }
  bool FetchLine(int n) { return FetchLine(0, n); }
  bool EditLine(int n) { return EditLine(0, n); }

  void SetAlerts() override;
  int TakeEvent() override;
  // With AsksForLines, closing after changing lines alone asks as a changed
  // header does.
  int TakeCloseEvent() override;
  bool AsksForLines = false;
  int Init() override;
  // Once the document is saved and the form completed, the kind's steps
  // after the commit.
  int TakeCompleted() override;
  int SaveRecord() override;
  int LogoutSeconds = 10;
  // Not blank: a small window showing it stands while the save lasts.
  std::string SavingText;
  // By list: not blank, a small window showing it stands while that list's
  // lines are written.
  std::vector<std::string> LineSavingTexts;

  // A further table written by SaveWithin: it is opened and waited for with
  // the header's and the lines' tables when the save's transaction begins.
  void AddSaveFile(FileManager& file) { document_->AddFurther(file); }
  // Shows what a save could not do.
  static void ReportSaveFailure(const SaveFailure& failure);

 protected:
  void ShowLines(std::size_t list);
  void ShowLines();
  // Further writes of the save, inside its transaction once the header is
  // saved and before the lines are; anything but Level::Benign undoes the
  // whole save, reported as failure says. By default the declared ones.
  virtual int SaveWithin(SaveFailure& failure);
  // Inside the save's transaction, before the header is saved (it may still
  // change the header in its buffer); anything but Level::Benign undoes the
  // whole save. By default the declared ones.
  virtual int SaveBefore(SaveFailure& failure);
  // Writes of the save that follow the lines, the same way.
  virtual int SaveAfterLines(SaveFailure& failure);
  // Around each row action the user starts on a list (request Insert,
  // Change or Delete; n the line, 0 for a new one): false from the first
  // refuses it; the second follows it, completed or abandoned.
  virtual bool LineActionStarts(std::size_t /*list*/, BYTE /*request*/, int /*n*/) { return true; }
  virtual void LineActionEnded(std::size_t /*list*/, BYTE /*request*/, int /*n*/) {}
  static bool SaveWrite(FileManager& file, bool update, SaveFailure& failure) {
    return kvl::SaveWrite(file, update, failure);
  }

 private:
  struct ListPart {
    ui::ControlId control = 0;
    std::vector<std::function<std::string(const void*)>> columns;
    std::vector<int> columnFields;  // the 1-based field each column shows (0: computed)
    std::vector<EditClass*> editors;
    ui::ControlId insert = 0, change = 0, remove = 0;
    std::function<int(const void*)> style;
    bool asks = true;
  };
  ListPart& Part(std::size_t list);
  // One row action with its hooks.
  void RowAction(std::size_t list, BYTE request, int n);
  // The list whose control has the focus, or -1.
  int FocusedList();

  std::unique_ptr<DocumentTables> ownTables_;  // for the one-list form
  std::unique_ptr<Document> document_;
  std::vector<ListPart> parts_;
  std::optional<std::vector<std::vector<RecordCopy>>> opened_;
  bool committed_ = false;  // the completion being taken saved the document
};

}  // namespace kvl
