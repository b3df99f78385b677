// A document's lines in memory and its save in one transaction.
#include "runtime/abc/files/document.h"

#include <cstdio>

#include <algorithm>

#include "runtime/abc/files/transaction.h"

namespace kvl {

// Holds a header's detail lines in memory while they are edited and writes header and lines back
// in one transaction. Document::Load reads the lines, and Add, Change and Remove alter only that
// memory, leaving states and positions that tell SaveDocument what to delete, update or insert.
// The save works through the managers' own record buffers, so it copies them first and puts the
// line buffers back afterwards. A step that fails describes itself in the SaveFailure and returns
// false, and SaveDocument then rolls back. Linked fields are copied from the header table's
// buffer, so that buffer must hold this document's header throughout.
bool SaveWrite(FileManager& file, bool update, SaveFailure& failure) {
  if ((update ? file.TryUpdate() : file.TryInsert()) == Level::Benign) return true;
  failure.file = &file;
  failure.op = update ? FileManager::Op::Put : FileManager::Op::Add;
  failure.error = file.File().error();
  return false;
}

// Fails in the same form as SaveWrite, but with Op::Read, since nothing was being written when the
// lock was refused.
bool SaveLock(FileManager& file, SaveFailure& failure) {
  if (file.File().lockCurrent()) return true;
  failure.file = &file;
  failure.op = FileManager::Op::Read;
  failure.error = file.File().error();
  return false;
}

// Keeps a reference to tables, not a copy, so the DocumentTables must outlive the Document.
Document::Document(const DocumentTables& tables) : LogoutSeconds(tables.logoutSeconds), tables_(tables) {
  const storage::TableDesc& header = tables.header.table();
  for (const LineTable& t : tables.lines) {
    List l{t.table, t.key, t.links, {}, {}};
    // What is not given comes from the header's relation to the lines' table.
    for (const storage::RelationDesc& r : header.relations) {
      // A relation may name the lines' table itself or the table it is stored as, so both are
      // compared. The first match settles the list, and a key or links given by the caller win
      // over the relation's. With no match and no key given, the key stays null and Load answers
      // false.
      if (r.dependant != &t.table.table().stored() && r.dependant != &t.table.table()) continue;
      if (!l.key) l.key = r.dependantKey;
      if (l.links.empty()) l.links.assign(r.links.begin(), r.links.end());
      break;
    }
    lists_.push_back(std::move(l));
  }
  for (const AccessRef& f : tables.further) AddFurther(*f);
}

// Keeps each manager once, by address, however often it is added.
void Document::AddFurther(FileManager& file) {
  if (std::find(further_.begin(), further_.end(), &file) == further_.end()) further_.push_back(&file);
}

// Link fields are zero-based indexes into the stored tables' field lists, and values go from the
// header's buffer into line, which must be a record of that list's table.
void Document::SetLinks(std::size_t list, void* line) const {
  const auto& hf = Header().Stored().fields;
  const auto& lf = LineFile(list).Stored().fields;
  for (const storage::LinkDesc& l : lists_[list].links)
    storage::copyField(lf[static_cast<std::size_t>(l.dependantField)], line, hf[static_cast<std::size_t>(l.parentField)],
                       Header().Buffer());
}

bool Document::Load() {
  bool ok = true;
  // Load(i) stands before ok so that it runs even after a failure: if list 0 fails, list 1 is
  // still read and the answer is false.
  for (std::size_t i = 0; i < lists_.size(); ++i) ok = Load(i) && ok;
  return ok;
}

bool Document::Load(std::size_t list) {
  List& l = lists_[list];
  // Cleared before the checks below, so a load that fails early leaves an empty list, not the
  // lines of an earlier header.
  l.now.clear();
  l.removed.clear();
  HeaderPosition = Header().Position();
  FileManager& lf = LineFile(list);
  if (lf.UseFile() != Level::Benign || !l.key) return false;
  storage::Table* t = lf.Scratch();
  if (!t) return false;
  // The lines are read on a table instance of their own: the lines buffer
  // and position a window may show stay as they are.
  void* rec = t->record();
  // With the record cleared, only the linked fields carry the header's values into setAt. They are
  // copied into key because next() overwrites rec, and each record read is compared with that
  // copy.
  storage::ClearRecord(lf.Stored(), rec);
  SetLinks(list, rec);
  const RecordCopy key(lf.Stored(), rec);
  if (!t->setAt(*l.key)) return false;
  while (t->next()) {
    bool same = true;
    for (const storage::LinkDesc& link : l.links) {
      const storage::FieldDesc& f = lf.Stored().fields[static_cast<std::size_t>(link.dependantField)];
      same = same && storage::compareField(f, rec, key.data(), l.key) == 0;
    }
    // The key order keeps a header's lines together, so the first record with other linked values
    // ends the list. For header 7, keys (7,1), (7,2), (8,1) give two lines, and (8,1) stops the
    // loop.
    if (!same) break;
    Line line;
    line.record = RecordCopy(lf.Stored(), rec);
    // This copy stays untouched by edits: Change compares with it to see a real difference, and
    // the save compares it with what is stored now.
    line.original = line.record;
    line.position = t->position();
    line.state = Line::State::Loaded;
    l.now.push_back(std::move(line));
  }
  return true;
}

// The new line keeps its defaults, state Added and position 0, which make the save insert it and
// skip it when checking stored lines.
int Document::Add(std::size_t list, const void* record) {
  Line line;
  line.record = RecordCopy(LineFile(list).Stored(), record);
  SetLinks(list, line.record.data());
  lists_[list].now.push_back(std::move(line));
  return static_cast<int>(lists_[list].now.size());
}

bool Document::Change(std::size_t list, int n, const void* record) {
  std::vector<Line>& now = lists_[list].now;
  if (n < 1 || n > static_cast<int>(now.size())) return false;
  Line& line = now[static_cast<std::size_t>(n - 1)];
  line.record.CopyFrom(record);
  SetLinks(list, line.record.data());
  // An Added line stays Added, so it is still inserted and not updated. A Loaded line turns
  // Changed only when the record differs once its links are set; writing the same values back
  // costs no update.
  if (line.state == Line::State::Loaded && !line.original.Equal(line.record.data())) line.state = Line::State::Changed;
  return true;
}

bool Document::Remove(std::size_t list, int n) {
  List& l = lists_[list];
  if (n < 1 || n > static_cast<int>(l.now.size())) return false;
  Line line = std::move(l.now[static_cast<std::size_t>(n - 1)]);
  l.now.erase(l.now.begin() + (n - 1));
  // Only a line with a stored position needs deleting at the save; one added and removed again
  // simply disappears.
  if (line.position) l.removed.push_back(std::move(line));
  return true;
}

bool Document::Fetch(std::size_t list, int n) const {
  const std::vector<Line>& now = lists_[list].now;
  if (n < 1 || n > static_cast<int>(now.size())) return false;
  now[static_cast<std::size_t>(n - 1)].record.CopyTo(LineFile(list).Buffer());
  return true;
}

// Looks at the lines alone; an edit in the header's buffer does not show here.
bool Document::Changed() const {
  for (const List& l : lists_) {
    if (!l.removed.empty()) return true;
    for (const Line& line : l.now)
      if (line.state != Line::State::Loaded) return true;
  }
  return false;
}

namespace {

// The loaded lines as stored now: one another station changed or removed
// since it was loaded refuses the save.
bool StillAsLoaded(FileManager& lf, const std::vector<Document::Line>& lines, SaveFailure& failure) {
  // Reading through the scratch table leaves the manager's buffer and position alone. When there
  // is none, any line with a stored position counts as changed, while a list of new lines still
  // passes.
  storage::Table* scratch = lf.Scratch();
  for (const Document::Line& l : lines) {
    if (!l.position) continue;
    if (scratch && scratch->getPosition(l.position) && l.original.Equal(scratch->record())) continue;
    failure.file = &lf;
    failure.op = FileManager::Op::Put;
    failure.error = storage::Error{storage::ErrorCode::ChangedByOther,
                                   std::string(storage::errorText(storage::ErrorCode::ChangedByOther)), nullptr};
    return false;
  }
  return true;
}

// The header table's field checks, then the kind's record checks.
bool RecordChecksPass(const Document& doc, SaveFailure& failure) {
  FileManager& hf = doc.Header();
  const int fields = static_cast<int>(hf.Stored().fields.size());
  // TryValidateField numbers fields from 1, and the first refusal ends the checks with that number
  // in checkedField.
  for (int field = 1; field <= fields; ++field)
    if (hf.TryValidateField(field) != Level::Benign) {
      failure.file = &hf;
      failure.checkedField = field;
      return false;
    }
  const auto& checks = doc.Tables().checks;
  if (checks && !checks(doc, failure)) {
    // A check may refuse without filling failure. Marking it reported makes failure test true and
    // tells the caller there is nothing left to show. The save's other hooks follow the same rule.
    if (!failure) failure.reported = true;
    return false;
  }
  return true;
}

// Tells the document's watcher that a list's lines are being written, for
// as long as it lives.
class LinesBeingWritten {
 public:
  LinesBeingWritten(const Document& doc, std::size_t list) : doc_(doc), list_(list) {
    if (doc_.WritingLines) doc_.WritingLines(list_, true);
  }
  // Runs on every way out of the list's block, including the early returns, so a watcher told true
  // is always told false.
  ~LinesBeingWritten() {
    if (doc_.WritingLines) doc_.WritingLines(list_, false);
  }
  LinesBeingWritten(const LinesBeingWritten&) = delete;
  LinesBeingWritten& operator=(const LinesBeingWritten&) = delete;

 private:
  const Document& doc_;
  std::size_t list_;
};

}  // namespace

std::string ShownText(const SaveFailure& failure) {
  // A reason already contained in the text is not added again. Otherwise text "A" with reason "B"
  // is logged and becomes "A||B".
  if (failure.reason.empty() || failure.text.find(failure.reason) != std::string::npos) return failure.text;
  std::fprintf(stderr, "Kavrel: %s: %s\n", failure.text.c_str(), failure.reason.c_str());
  return failure.text + "||" + failure.reason;
}

void NoteReason(SaveFailure& failure) {
  const storage::Error& e = storage::lastError();
  if (e.code != storage::ErrorCode::None) failure.reason = e.text.empty() ? std::string(storage::errorText(e.code)) : e.text;
}

bool SaveDocument(Document& doc, SaveFailure& failure, const std::function<bool(SaveFailure&)>* within,
                  const std::function<bool(SaveFailure&)>* before,
                  const std::function<bool(SaveFailure&)>* after) {
  failure = {};
  FileManager& hf = doc.Header();
  std::vector<FileManager*> files{&hf};
  for (std::size_t i = 0; i < doc.ListCount(); ++i) files.push_back(&doc.LineFile(i));
  for (FileManager* f : doc.Further()) files.push_back(f);
  // Sorting brings duplicates together for unique, and starting at begin() + 1 keeps the header
  // first. With header H, the list {H, B, A, B, H} ends as {H, A, B}, given that A sorts before B.
  std::sort(files.begin() + 1, files.end());
  files.erase(std::unique(files.begin() + 1, files.end()), files.end());
  files.erase(std::remove(files.begin() + 1, files.end(), &hf), files.end());

  Transaction t(files, doc.LogoutSeconds, false);
  if (!t.Begun()) {
    if (t.Failure().code == storage::ErrorCode::LogoutFailed) {
      failure.text = "Cannot LOGOUT files!||(Error #" + std::to_string(storage::lastError().number()) + ")";
      failure.reason = t.Failure().text;
    } else {
      failure.file = t.FailedFile();
      failure.error = t.Failure();
    }
    return false;
  }
  // Copied before any step reuses the buffers: typed is needed both to rewrite the header after a
  // reget and to restore it after a failure.
  const RecordCopy typed = hf.SaveBuffer();
  std::vector<RecordCopy> lineBuffers;
  for (std::size_t i = 0; i < doc.ListCount(); ++i) lineBuffers.push_back(doc.LineFile(i).SaveBuffer());
  const std::int64_t headerPosition = doc.HeaderPosition;
  // Where each new line was stored, and its record as stored (an
  // autonumbered component filled), taken into the document once committed.
  std::vector<std::vector<std::pair<std::int64_t, RecordCopy>>> added(doc.ListCount());

  // Stops at the first step that fails and undoes nothing itself; the code after it rolls back and
  // restores the buffers in one place.
  auto save = [&]() -> bool {
    if (!RecordChecksPass(doc, failure)) return false;
    for (std::size_t i = 0; i < doc.ListCount(); ++i) {
      FileManager& lf = doc.LineFile(i);
      if (!StillAsLoaded(lf, doc.lists_[i].now, failure) || !StillAsLoaded(lf, doc.lists_[i].removed, failure))
        return false;
    }
    // Removed lines of every list go before anything is written, so a new line can take the key
    // value of one just deleted.
    for (std::size_t i = 0; i < doc.ListCount(); ++i) {
      FileManager& lf = doc.LineFile(i);
      for (const Document::Line& l : doc.lists_[i].removed)
        if (lf.TryReget(l.position) != Level::Benign || lf.TryDelete() != Level::Benign) {
          failure.text = kCannotDeleteLines;
          return false;
        }
    }
    const std::function<bool(SaveFailure&)>& first = before ? *before : doc.Tables().before;
    if (first && !first(failure)) {
      if (!failure) failure.reported = true;
      return false;
    }
    if (doc.HeaderPosition == 0) {
      if (!SaveWrite(hf, false, failure)) return false;
      doc.HeaderPosition = hf.Position();
    } else {
      // The record read again where it is stored, with the values typed.
      if (hf.Position() != doc.HeaderPosition) {
        // The reget overwrites the buffer with the stored record, so the typed values are put back
        // over it before the update.
        if (hf.TryReget(doc.HeaderPosition) != Level::Benign) {
          failure.text = kCannotRegetLine;
          return false;
        }
        hf.RestoreBuffer(typed);
      }
      RelationManager::UpdateFailure uf;
      // Goes through the relation manager, not SaveWrite, so that a changed linked field reaches
      // the dependants.
      if (doc.Tables().header->TryUpdate(uf) != Level::Benign) {
        failure.fromForm = true;
        if (uf.message) {
          failure.file = &hf;
          failure.message = uf.message;
          failure.messageFile = uf.file;
        } else if (uf.error) {
          failure.file = &hf;
          failure.error = uf.error;
        } else {
          failure.reported = true;  // a hook of the table refused, and said so
        }
        return false;
      }
    }
    const std::function<bool(SaveFailure&)>& further = within ? *within : doc.Tables().within;
    if (further && !further(failure)) {
      if (!failure) failure.reported = true;
      return false;
    }
    // The lines belong to the header as saved.
    for (std::size_t i = 0; i < doc.ListCount(); ++i) {
      FileManager& lf = doc.LineFile(i);
      const LinesBeingWritten writing(doc, i);
      for (Document::Line& l : doc.lists_[i].now) {
        if (l.state != Document::Line::State::Changed) continue;
        if (lf.TryReget(l.position) != Level::Benign) {
          failure.text = kCannotRegetLine;
          return false;
        }
        // Links are set again here because saving the header may have changed the fields they come
        // from, as when an insert fills its number.
        doc.SetLinks(i, l.record.data());
        l.record.CopyTo(lf.Buffer());
        if (!SaveWrite(lf, true, failure)) return false;
      }
      for (Document::Line& l : doc.lists_[i].now) {
        if (l.state != Document::Line::State::Added) continue;
        doc.SetLinks(i, l.record.data());
        l.record.CopyTo(lf.Buffer());
        if (!SaveWrite(lf, false, failure)) return false;
        // Kept outside the document until the commit, so a rollback leaves new lines in state
        // Added with no position.
        added[i].emplace_back(lf.Position(), lf.SaveBuffer());
      }
    }
    const std::function<bool(SaveFailure&)>& following = after ? *after : doc.Tables().after;
    if (following && !following(failure)) {
      if (!failure) failure.reported = true;
      return false;
    }
    return true;
  };

  bool ok = save();
  const bool nested = t.Nested();
  if (ok && t.Commit() != Level::Benign) {
    const storage::Error& e = storage::lastError();
    // The steps all passed, so only the commit's own error is left to tell.
    failure = {};
    failure.text = "Error Committing Update!||(# - " + std::to_string(e.number()) + " " + e.text + ")";
    ok = false;
  }
  if (!ok) {
    // Undone before anyone is told, so that no one waits on the tables.
    t.Rollback();
    // An insert in this save had set it to a position that the rollback takes away; with 0 back,
    // the next try inserts again.
    doc.HeaderPosition = headerPosition;
    // After a RestrictUpdate message the header's buffer stays as the refused update left it.
    if (failure.message != Msg::RestrictUpdate) hf.RestoreBuffer(typed);
    for (std::size_t i = 0; i < doc.ListCount(); ++i) doc.LineFile(i).RestoreBuffer(lineBuffers[i]);
    return false;
  }
  for (std::size_t i = 0; i < doc.ListCount(); ++i) {
    Document::List& l = doc.lists_[i];
    std::size_t next = 0;
    for (Document::Line& line : l.now) {
      if (line.state == Document::Line::State::Added) {
        // Lines were inserted in list order, so next pairs them up: for Loaded, Added, Changed,
        // Added, the second line takes entry 0 and the fourth entry 1.
        line.position = added[i][next].first;
        line.record = std::move(added[i][next].second);
        ++next;
      }
      // The stored record becomes the new base, so Changed() answers false and a second save
      // compares with what this one wrote.
      line.original = line.record;
      line.state = Document::Line::State::Loaded;
    }
    l.removed.clear();
    doc.LineFile(i).RestoreBuffer(lineBuffers[i]);
  }
  if (!nested && doc.RunsAfterCommit) doc.RunAfterCommit();
  return true;
}

}  // namespace kvl
