#pragma once
// A document: a header record and any number of lists of detail lines, edited
// in memory and saved in one transaction.
//
// DocumentTables declares one kind of document as values, the same for its
// window, a batch and a test: the header's table, each list's table (the key
// that orders its lines and the linked fields that tie a line to its header,
// taken from the header's declared relation to that table when not given),
// the further tables the save writes and those writes, its record checks and
// the steps after the commit (seal, print, post). A kind whose writes keep
// values of their own (a form's variables) is an object of its own holding
// a DocumentTables whose writes refer to them.
//
// A Document is one document while it is edited: the lines of each list as
// loaded (each with a copy as it was read and its stored position) and as
// changed, added or removed since. Nothing is stored until SaveDocument.
//
// SaveDocument works over the record buffers alone (the header in its table's
// buffer, the lines in the Document) and shows nothing, so a window, a batch
// or a test calls it alike. In one transaction it first runs the record
// checks (the header table's own field checks, then the kind's), then reads
// every loaded line again and refuses, as "changed by another user", when
// another station changed or removed one since it was loaded; then it
// deletes the removed lines, runs the writes before the header (which may
// still change it: a new document's number taken), saves the header
// (inserted when it has no stored position, else written where it is
// stored, a change of its linked fields carried to its dependants), runs the
// further writes, writes the changed lines (read again by position) and
// inserts the new ones, each list in turn, runs the writes that follow the
// lines, and commits. Any failure
// undoes everything before it answers, so nothing waits on the tables while
// the caller reports it; the buffers are then as they were. Once its
// own transaction has committed, the save runs the kind's steps after the
// commit (outside any transaction), unless the document leaves them to its
// caller (a window runs them once it completes). Called inside another
// transaction, the save is a savepoint of it and runs no steps after the
// commit: the caller runs them once its own transaction commits.
//
// Namespace: kvl.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/record.h"

namespace kvl {

// What a save could not do, to be shown once it is undone: the storage error
// of a manager, else a file-layer message naming a file, else a text of the
// save's own; reported: shown already.
struct SaveFailure {
  FileManager* file = nullptr;
  FileManager::Op op = FileManager::Op::Put;
  storage::Error error;
  bool fromForm = false;  // the header's own write: the form's concurrency message
  int message = 0;
  std::string messageFile;
  std::string text;
  std::string reason;   // the storage's reason for a failure the text tells in its own words
  std::string caption;  // of the text's box; blank: the standard error caption
  int checkedField = 0;  // the 1-based field of file whose check refused the record
  bool reported = false;
  explicit operator bool() const { return file != nullptr || message != 0 || !text.empty() || reported; }
};

// failure's text as shown: the storage's reason, when there is one, beside
// it (and both written to the log).
std::string ShownText(const SaveFailure& failure);
// Notes in failure the storage's reason of the thread's last storage
// operation, when it failed (the one just tried).
void NoteReason(SaveFailure& failure);

// Texts of the save's own failures.
inline constexpr const char* kCannotRegetLine = "Cannot Reget Child Record";
inline constexpr const char* kCannotDeleteLines = "Cannot delete child records!";

// Updates (or inserts) file's buffer quietly; a failure is noted in failure.
bool SaveWrite(FileManager& file, bool update, SaveFailure& failure);
// Inside the save's transaction: reads file's current record again under its
// row lock, so that no other station changes it until the save ends (a
// counter the save numbers from); a failure is noted in failure.
bool SaveLock(FileManager& file, SaveFailure& failure);

// One list of detail lines.
struct LineTable {
  RelateRef table;
  const storage::KeyDesc* key = nullptr;  // orders the lines; none: the relation's key
  std::vector<storage::LinkDesc> links{};   // header field, line field; none: the relation's
};

class Document;

struct DocumentTables {
  explicit DocumentTables(RelateRef headerTable) : header(headerTable) {}
  RelateRef header;
  std::vector<LineTable> lines;
  // Tables the further writes use: opened and waited for with the others.
  std::vector<AccessRef> further;
  // Writes (or changes of the header in its buffer) inside the transaction
  // before the header is saved; false undoes the whole save, as failure says.
  std::function<bool(SaveFailure&)> before{};
  // Further writes, once the header is saved and before the lines are;
  // false undoes the whole save, as failure says.
  std::function<bool(SaveFailure&)> within{};
  // Writes that follow the lines (what the saved lines lead to), the same way.
  std::function<bool(SaveFailure&)> after{};
  // Record checks of the kind beyond its header table's field checks, run
  // first inside the save's transaction over the buffers and the lines
  // (they show nothing); false refuses the save, as failure says.
  std::function<bool(const Document&, SaveFailure&)> checks{};
  // Steps once the save has committed, outside the transaction (sealing,
  // printing, posting); they may show windows.
  std::function<void()> afterCommit{};
  int logoutSeconds = 10;
};

class Document {
 public:
  struct Line {
    enum class State { Loaded, Added, Changed };
    RecordCopy record;    // as edited
    RecordCopy original;  // as loaded (empty for an added line)
    std::int64_t position = 0;
    State state = State::Added;
  };

  // The managers are the calling thread's.
  explicit Document(const DocumentTables& tables);

  const DocumentTables& Tables() const { return tables_; }
  FileManager& Header() const { return tables_.header->Me(); }
  std::size_t ListCount() const { return lists_.size(); }
  FileManager& LineFile(std::size_t list) const { return lists_[list].table->Me(); }
  const storage::KeyDesc& LineKey(std::size_t list) const { return *lists_[list].key; }
  // A further table written by the save, besides the declared ones.
  void AddFurther(FileManager& file);
  const std::vector<FileManager*>& Further() const { return further_; }

  // Where the header is stored (0: a new header, which the save inserts).
  std::int64_t HeaderPosition = 0;
  // Seconds the save waits for its transaction to begin.
  int LogoutSeconds;
  // Told as the save begins writing a list's lines (true) and once it is
  // done with them (false): a form shows a window meanwhile.
  std::function<void(std::size_t list, bool writing)> WritingLines{};
  // The save runs the kind's steps after its commit; false: the caller runs
  // them (RunAfterCommit), as a window does once it completes.
  bool RunsAfterCommit = true;
  void RunAfterCommit() const {
    if (tables_.afterCommit) tables_.afterCommit();
  }

  // Reads the lines of the header in its buffer into every list (or one),
  // as loaded; HeaderPosition becomes the header's position.
  bool Load();
  bool Load(std::size_t list);
  const std::vector<Line>& Lines(std::size_t list) const { return lists_[list].now; }
  int Removed(std::size_t list) const { return static_cast<int>(lists_[list].removed.size()); }
  // Adds a line from a record of the list's table (its linked fields set
  // from the header); answers its 1-based number.
  int Add(std::size_t list, const void* record);
  // Replaces line n (1-based) with record.
  bool Change(std::size_t list, int n, const void* record);
  bool Remove(std::size_t list, int n);
  // Copies line n into the list table's buffer.
  bool Fetch(std::size_t list, int n) const;
  // Lines added, changed or removed since loaded or saved.
  bool Changed() const;
  // Sets a line's linked fields from the header's buffer.
  void SetLinks(std::size_t list, void* line) const;

 private:
  friend bool SaveDocument(Document&, SaveFailure&, const std::function<bool(SaveFailure&)>*,
                           const std::function<bool(SaveFailure&)>*, const std::function<bool(SaveFailure&)>*);
  struct List {
    RelateRef table;
    const storage::KeyDesc* key;
    std::vector<storage::LinkDesc> links;
    std::vector<Line> now, removed;
  };
  const DocumentTables& tables_;
  std::vector<List> lists_;
  std::vector<FileManager*> further_;
};

// The save (see above): true when committed, with every line now as stored;
// false with failure filled and nothing stored. within: the further writes in
// place of the declared ones. before: the writes before the header is saved
// in place of the declared ones. after: the writes that follow the lines in
// place of the declared ones.
bool SaveDocument(Document& document, SaveFailure& failure,
                  const std::function<bool(SaveFailure&)>* within = nullptr,
                  const std::function<bool(SaveFailure&)>* before = nullptr,
                  const std::function<bool(SaveFailure&)>* after = nullptr);

}  // namespace kvl
