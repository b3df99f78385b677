// Comma-delimited and plain line text tables.
#include "runtime/storage/text_table.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/core/codepage.h"
#include "runtime/core/csv.h"
#include "runtime/core/path.h"
#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/internal.h"

namespace kvl::storage::internal {

// Records are split and measured as the file's raw bytes and converted only afterwards, so offsets
// stay byte offsets whatever the encoding.
std::string toUtf8(std::string_view bytes) { return text::FileTextAsUtf8(bytes); }

// Checks the file and remembers its path, but keeps no stream open: reads and writes open their
// own. A missing file is created only when the declaration allows it and the table is not
// read-only. file_ and next_ change only once every check has passed.
bool TextFile::open(const std::string& name, bool readOnly, Error& err) {
  namespace fs = std::filesystem;
  fs::path p = path::Resolve(name);
  std::error_code ec;
  fs::path folder = p.parent_path();
  // A bare file name has no parent folder, so there is nothing to check.
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    setError(err, ErrorCode::PathNotFound);
    return false;
  }
  if (!fs::exists(p, ec)) {
    if (!desc_.create || readOnly) {
      setError(err, ErrorCode::FileNotFound);
      return false;
    }
    std::ofstream make(p, std::ios::binary);
    if (!make) {
      setError(err, ErrorCode::AccessDenied);
      return false;
    }
    os::ShareWithFolder(p.string());
  }
  std::ifstream probe(p, std::ios::binary);
  if (!probe) {
    setError(err, ErrorCode::AccessDenied);
    return false;
  }
  file_ = p.string();
  next_ = 0;
  dropReader();
  return true;
}

// The record is cleared first, so fields beyond the last value of a short line stay blank instead
// of keeping the previous row's data; values beyond the last field are dropped. A line table puts
// the whole line in its first field.
void TextFile::parse(const std::string& raw) {
  ClearRecord(desc_, record_);
  const std::string line = toUtf8(raw);
  const auto& fields = desc_.fields;
  if (desc_.driver == Driver::Lines) {
    if (!fields.empty()) fields[0].setText(record_, line);
    return;
  }
  const std::vector<std::string> values = csv::SplitRecord(line);
  // A value that a non-text field cannot take becomes 0, and the rest of the record is still read.
  for (std::size_t n = 0; n < fields.size() && n < values.size(); ++n)
    if (!setFieldText(fields[n], record_, values[n]) && !IsText(fields[n].type)) fields[n].setInt(record_, 0);
}

std::string TextFile::format() const {
  const auto& fields = desc_.fields;
  if (desc_.driver == Driver::Lines) return fields.empty() ? std::string() : std::string(text::Clip(fields[0].getText(record_)));
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    if (!IsText(fields[i].type)) {
      out += fieldText(fields[i], record_);
      continue;
    }
    std::string_view v = text::Clip(fields[i].getText(record_));
    // Stored values are written as held (no formula guard): the file reads back what it wrote.
    const bool quote = csv::NeedsQuotes(v) || (!v.empty() && v.front() == ' ');
    out += quote ? csv::Quote(v) : std::string(v);
  }
  return out;
}

// Reads one record from the stream, which must already stand at offset, and gives in size the
// bytes it takes up in the file, not the length of the text returned. The caller adds size to
// offset to find the next record. For "a,b\r\n" the record is "a,b" and size is 5. NotAvailable
// means the end of the file.
bool TextFile::readRecord(std::istream& in, std::uint64_t offset, std::string& record, std::uint64_t& size,
                          Error& err) const {
  if (!std::getline(in, record)) {
    setError(err, ErrorCode::NotAvailable);
    return false;
  }
  // The line break counts only if it was there: a last line that ends at the end of the file has
  // none. This is measured before the byte order mark and the final '\r' are removed, as both take
  // up room in the file.
  size = record.size() + (in.eof() ? 0 : 1);
  // A UTF-8 byte order mark before the first record is not part of it.
  if (offset == 0 && record.compare(0, 3, "\xEF\xBB\xBF") == 0) record.erase(0, 3);
  // A quoted value of a comma-delimited record goes on across line breaks,
  // which stay part of it as written; one the file never closes is an error
  // of its line, not the rest of the file read as one value.
  if (desc_.driver == Driver::Csv && csv::InsideQuotes(record)) {
    // The first line of "x\r\ny"\r\n, opening quote included, adds 4 bytes and the second 4 more,
    // so size is 8 while the value keeps its inner "\r\n".
    std::string more;
    while (!in.eof() && std::getline(in, more)) {
      record += '\n';
      record += more;
      size += more.size() + (in.eof() ? 0 : 1);
      if (!csv::InsideQuotes(record)) break;
    }
    if (csv::InsideQuotes(record)) {
      setError(err, ErrorCode::DriverError, "Hay comillas sin cerrar en la línea " + std::to_string(lineAt(offset)));
      return false;
    }
  }
  if (!record.empty() && record.back() == '\r') record.pop_back();
  return true;
}

// Counts the line breaks before offset, from the start of the file, so the cost grows with the
// offset; it is used only to word an error. Breaks inside quoted values count too, which gives the
// line an editor would show.
std::uint64_t TextFile::lineAt(std::uint64_t offset) const {
  std::ifstream in(file_, std::ios::binary);
  std::uint64_t line = 1;
  char c = 0;
  for (std::uint64_t i = 0; i < offset && in.get(c); ++i)
    if (c == '\n') ++line;
  return line;
}

// Reads the record at offset into the table's buffer. The stream left by the previous read is used
// again only if it stands at this offset and the file's size and time are unchanged; otherwise the
// file is reopened, so buffered bytes of an older content are not served. A failed read leaves
// next_ where it was, so next() meets the same record again.
bool TextFile::readAt(std::uint64_t offset, std::int64_t& pos, Error& err) {
  struct stat st {};
  const bool seen = ::stat(file_.c_str(), &st) == 0;
  // With no status the size and time are -1, and the test below reopens the file.
  const std::int64_t size = seen ? static_cast<std::int64_t>(st.st_size) : -1;
  const std::int64_t time =
      seen ? static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : -1;
  if (!seen || offset != readerAt_ || size != readerSize_ || time != readerTime_ || !reader_.good()) {
    dropReader();
    reader_.close();
    reader_.clear();
    reader_.open(file_, std::ios::binary);
    if (!reader_) {
      setError(err, ErrorCode::AccessDenied);
      return false;
    }
    reader_.seekg(static_cast<std::streamoff>(offset));
    if (!reader_) {
      setError(err, ErrorCode::NotAvailable);
      return false;
    }
  }
  // The reader's place is noted again only after a whole record has been read, since a failure may
  // leave the stream midway.
  dropReader();
  std::string line;
  std::uint64_t length = 0;
  if (!readRecord(reader_, offset, line, length, err)) return false;
  const std::uint64_t after = offset + length;
  parse(line);
  // Positions are the byte offset plus one, which leaves 0 free to mean no record: the first
  // record is 1, and one starting at byte 5 is 6. at() takes the one off again.
  pos = static_cast<std::int64_t>(offset) + 1;
  next_ = after;
  readerAt_ = after;
  readerSize_ = size;
  readerTime_ = time;
  return true;
}

bool TextFile::next(std::int64_t& pos, Error& err) { return readAt(next_, pos, err); }

bool TextFile::at(std::int64_t position, std::int64_t& pos, Error& err) {
  if (position < 1) {
    setError(err, ErrorCode::NotFound);
    return false;
  }
  return readAt(static_cast<std::uint64_t>(position - 1), pos, err);
}

// Writes the buffer as a new last record without moving the reading place to it, so a walk under
// way reaches it in its turn.
bool TextFile::append(Error& err) {
  namespace fs = std::filesystem;
  dropReader();
  std::error_code ec;
  // A file whose last line lacks its break would otherwise have the new record joined to that
  // line; an empty file needs none.
  bool needBreak = false;
  auto size = fs::file_size(file_, ec);
  if (!ec && size > 0) {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(size - 1));
    char last = 0;
    in.get(last);
    needBreak = last != '\n';
  }
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  if (!out) {
    setError(err, ErrorCode::AccessDenied);
    return false;
  }
  if (needBreak) {
    out << "\r\n";
    // If "a,b" without a break was read to its end, next_ is 3; the added "\r\n" moves it to 5,
    // where the new record starts. Left at 3, the next read would give an empty record.
    if (next_ == size) next_ += 2;  // the reader stays after the line it read
  }
  out << format() << "\r\n";
  out.flush();
  if (!out) {
    setError(err, ErrorCode::DriverError, "No se pudo escribir el archivo");
    return false;
  }
  return true;
}

// Counts with a stream of its own, so the table's place does not move. It goes through
// readRecord(), so a quoted value over several lines counts as one record, and an empty line
// counts too.
std::int64_t TextFile::count(Error& err) {
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    setError(err, ErrorCode::AccessDenied);
    return -1;
  }
  std::int64_t n = 0;
  std::string line;
  std::uint64_t offset = 0, size = 0;
  for (; readRecord(in, offset, line, size, err); offset += size) ++n;
  // The loop ends on a failed read in every case: NotAvailable is the plain end of the file, while
  // anything else, such as an unclosed quote, makes the count -1.
  return err.code == ErrorCode::NotAvailable ? n : -1;
}

bool TextFile::truncate(Error& err) {
  dropReader();
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  if (!out) {
    setError(err, ErrorCode::AccessDenied);
    return false;
  }
  next_ = 0;
  return true;
}

namespace {

// The work area of a text table: read in file order, appended to, emptied.
struct TextArea final : Table::Impl {
  // The file works straight on the table's own record buffer: a read fills it and add() writes
  // what it holds.
  explicit TextArea(Table& t) : Impl(t), text(desc_, record_) {}

  bool checkKeys() override { return succeed(error_); }
  // Rows come only in file order, so any key is refused; no key starts again from the first
  // record.
  bool set(const KeyDesc* key) override {
    if (key) KVL_FAIL(ErrorCode::NotSupported);
    text.rewind();
    return succeed(error_);
  }
  bool next() override {
    if (!text.next(pos_, error_)) {
      threadError() = error_;
      return false;
    }
    return succeed(error_);
  }
  // The row at which each() stops is counted and stays current. A page cut short after at least
  // one row succeeds; as next_ has not moved, the next call meets the end or the error again and
  // gives 0.
  int nextPage(int count, const std::function<bool()>& each) override {
    int got = 0;
    while (got < count && text.next(pos_, error_)) {
      ++got;
      if (!each()) break;
    }
    if (got == 0) threadError() = error_;
    else succeed(error_);
    return got;
  }
  bool getPosition(std::int64_t position) override {
    if (!text.at(position, pos_, error_)) {
      threadError() = error_;
      return false;
    }
    return succeed(error_);
  }
  bool records(std::int64_t& n) override {
    n = text.count(error_);
    if (n < 0) {
      threadError() = error_;
      return false;
    }
    return succeed(error_);
  }
  bool add() override {
    if (!text.append(error_)) {
      threadError() = error_;
      return false;
    }
    return succeed(error_);
  }
  bool empty() override {
    if (!text.truncate(error_)) {
      threadError() = error_;
      return false;
    }
    // The record that was current is gone with the file's content, so no position is held.
    pos_ = 0;
    return succeed(error_);
  }

  TextFile text;
};

}  // namespace

// On failure the error goes both to err and to the thread's error, and the half-made area is
// discarded.
std::unique_ptr<Table::Impl> openTextArea(Table& t, const std::string& name, const OpenOptions& options, Error& err) {
  auto area = std::make_unique<TextArea>(t);
  if (!area->text.open(name, options.readOnly, err)) {
    threadError() = err;
    return nullptr;
  }
  area->readOnly = options.readOnly;
  return area;
}

}  // namespace kvl::storage::internal
