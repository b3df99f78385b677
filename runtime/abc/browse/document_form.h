#pragma once
// DocumentForm: a form over a header record and its detail lines.
//
// The lines of the current document are read into the form when it opens,
// each with a copy as loaded; lines are added, changed and deleted in the
// form only (deleting asks "CONFIRMACION"), and the tables are written when
// the form completes, in one transaction: removed lines deleted, the header
// saved, the form's further writes (SaveWithin, over the tables given by
// AddSaveFile), changed lines read again by position and updated, new lines
// inserted, commit. Any failure rolls back the whole, is reported once the
// transaction is undone, and the form stays open. A change of the header's
// linked fields is carried to its dependants, the lines among them.
//
// Namespace: kvl.

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form.h"

namespace kvl {

class DocumentForm : public FormManager {
 public:
  // links: header field -> line field (0-based indexes), the leading
  // components of lineKey, which orders the lines.
  DocumentForm(RelationManager& header, RelationManager& lines, const storage::KeyDesc& lineKey,
               std::vector<storage::LinkDesc> links);

  struct Line {
    enum class State { Loaded, Added, Changed };
    RecordCopy record;    // as edited
    RecordCopy original;  // as loaded (empty for an added line)
    std::int64_t position = 0;
    State state = State::Added;
  };

  FileManager& LineFile() const { return lines_.Me(); }
  // The list showing the lines and its columns (text of a line record).
  ui::ControlId LinesList = 0;
  void AddLineColumn(std::function<std::string(const void* line)> cell);
  void AddLineColumn(int field, std::string picture = "");

  const std::vector<Line>& Lines() const { return lines_now_; }
  int DeletedLines() const { return static_cast<int>(deleted_.size()); }
  // Reads the document's lines (done by Init for change and view).
  bool LoadLines();
  // Adds a line from a record of the lines table (its link fields are set
  // from the header); answers its 1-based number in the list.
  int AddLine(const void* record);
  // Replaces line n (1-based) with record.
  bool ChangeLine(int n, const void* record);
  // Deletes line n after the confirmation (unless !ask); false when kept.
  bool DeleteLine(int n, bool ask = true);
  // Copies line n into the lines table's buffer.
  bool FetchLine(int n);
  // Column editors of the lines list (entry, entry with look-up, drop
  // list): Insert on the list edits a new line in place, Ctrl+Enter or a
  // double click the line under the cursor, Delete deletes it.
  void AddLineEditor(EditClass& editor) { editors_.push_back(&editor); }
  // Edits line n (0: a new line) in place; true when taken into the form.
  bool EditLine(int n);
  void SetAlerts() override;
  int TakeEvent() override;

  int Init() override;
  int SaveRecord() override;
  int LogoutSeconds = 10;

  // A further table written by SaveWithin: it is opened and waited for with
  // the header's and the lines' tables when the save's transaction begins.
  void AddSaveFile(FileManager& file);

  // A write of the save that failed, reported once the transaction is
  // undone: the storage error of a manager, else a message of the form's own
  // (caption "Error!"), else nothing when already reported.
  struct SaveFailure {
    FileManager* file = nullptr;
    FileManager::Op op = FileManager::Op::Put;
    storage::Error error;
    std::string text;
    bool reported = false;
  };

 protected:
  void ShowLines();
  void SetLinks(void* line) const;
  // Further writes of the save, inside its transaction once the header is
  // saved and before the lines are; anything but Level::Benign undoes the
  // whole save, reported as failure says.
  virtual int SaveWithin(SaveFailure& failure);
  // Updates (or inserts) file's buffer quietly; a failure is noted in failure.
  static bool SaveWrite(FileManager& file, bool update, SaveFailure& failure);

 private:
  RelationManager& lines_;
  const storage::KeyDesc& lineKey_;
  std::vector<storage::LinkDesc> links_;
  std::vector<std::function<std::string(const void*)>> columns_;
  std::vector<EditClass*> editors_;
  std::vector<Line> lines_now_;
  std::vector<Line> deleted_;
  std::vector<FileManager*> saveFiles_;
  std::int64_t headerPosition_ = 0;

  bool SaveHeader(SaveFailure& failure);
  bool SaveLines(SaveFailure& failure);
};

}  // namespace kvl
