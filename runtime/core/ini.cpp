#include "runtime/core/ini.h"
#include "runtime/core/ini_keys.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "runtime/core/os_lock.h"
#include "runtime/core/path.h"
#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"

namespace fs = std::filesystem;

namespace kvl::ini {

namespace {

// Serialises every write of the process (read, change, replace).
std::mutex& WriteLock() {
  static std::mutex m;
  return m;
}

// A write's hold on a settings file: the process's writes wait on the mutex,
// other processes' (other stations') on a byte lock of the file's lock file
// beside it ("<file>.lock", kept). Another station's write takes
// milliseconds; one that holds the lock longer than the wait makes this write
// fail, changing nothing.
class WriteGuard {
 public:
  explicit WriteGuard(const fs::path& target) : lock_(WriteLock()) {
    handle_ = os::openLockFile(target.string() + ".lock");
    if (handle_ < 0) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(held_ = os::tryLock(handle_, 0)) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~WriteGuard() {
    if (held_) os::unlock(handle_, 0);
    if (handle_ >= 0) os::closeLockFile(handle_);
  }
  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;
  bool held() const { return held_; }

 private:
  std::lock_guard<std::mutex> lock_;
  std::intptr_t handle_ = -1;
  bool held_ = false;
};

struct Line {
  std::string text;  // without its line end
  std::string end;   // "\r\n", "\n", or "" for a last line without one
};

struct Document {
  std::vector<Line> lines;
  std::string eol = "\r\n";  // for lines added
  std::optional<std::string> read;  // the file's text when it was read for a change
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<std::string> ReadAll(const fs::path& p) {
#ifndef _WIN32
  // Plain system calls: a file stream's set-up costs more than reading a
  // settings file, which every list window does as it opens.
  int fd;
  do fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  // One read of the size it has as it opened, then whatever it grew by
  // since (all of it when its size cannot be told).
  std::string s;
  struct stat st {};
  std::size_t want = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::size_t have = 0;
  for (;;) {
    if (want <= have) want = have + 4096;
    s.resize(want);
    const ssize_t n = ::read(fd, s.data() + have, want - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      if (n < 0) return std::nullopt;
      s.resize(have);
      return s;
    }
    have += static_cast<std::size_t>(n);
  }
#else
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  // One read of the size it has as it opened, then whatever it grew by
  // since (all of it when its size cannot be told).
  std::string s;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  in.clear();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    s.resize(static_cast<std::size_t>(size));
    in.read(s.data(), size);
    s.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in) s.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return s;
#endif
}

Document Parse(std::string_view s) {
  Document d;
  bool eolSeen = false;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t nl = s.find('\n', pos);
    Line l;
    if (nl == std::string_view::npos) {
      l.text = s.substr(pos);
      pos = s.size();
    } else {
      const bool crlf = nl > pos && s[nl - 1] == '\r';
      l.text = s.substr(pos, nl - pos - (crlf ? 1 : 0));
      l.end = crlf ? "\r\n" : "\n";
      if (!eolSeen) {
        d.eol = l.end;
        eolSeen = true;
      }
      pos = nl + 1;
    }
    d.lines.push_back(std::move(l));
  }
  return d;
}

// The text of a line for classification: trimmed, without a leading BOM.
std::string_view Content(const Document& d, std::size_t i) {
  std::string_view t = d.lines[i].text;
  if (i == 0 && t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  return Trim(t);
}

// The section name when the line is a section header.
std::optional<std::string_view> SectionOf(const Document& d, std::size_t i) {
  const std::string_view t = Content(d, i);
  if (t.empty() || t.front() != '[') return std::nullopt;
  std::string_view name = t.substr(1);
  const std::size_t close = name.find(']');
  if (close != std::string_view::npos) name = name.substr(0, close);
  return Trim(name);
}

// The key when the line is a "key=value" line.
std::optional<std::string_view> KeyOf(const Document& d, std::size_t i) {
  const std::string_view t = Content(d, i);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(0, eq));
}

struct Range {
  std::size_t header;  // the section's header line
  std::size_t end;     // one past its last line
};

std::optional<Range> FindSection(const Document& d, std::string_view section) {
  const std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const auto name = SectionOf(d, i);
    if (!name || !text::CompareFolded(*name, wanted) == 0) continue;
    std::size_t end = i + 1;
    while (end < d.lines.size() && !SectionOf(d, end)) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const Document& d, const Range& r,
                                   std::string_view key) {
  const std::string_view wanted = Trim(key);
  for (std::size_t i = r.header + 1; i < r.end; ++i) {
    const auto k = KeyOf(d, i);
    if (k && text::CompareFolded(*k, wanted) == 0) return i;
  }
  return std::nullopt;
}

std::string Serialise(const Document& d) {
  std::string out;
  for (const Line& l : d.lines) {
    out += l.text;
    out += l.end;
  }
  return out;
}

// Where the file lies: the existing file found without regard to case, or
// the name as given (its folder found without regard to case).
fs::path Locate(std::string_view file) { return path::Resolve(file); }

// A write's temporary file beside the file: "<file>.~<random>.tmp".
constexpr std::string_view kTempStart = ".~";
constexpr std::string_view kTempEnd = ".tmp";

// Removes the temporary files that writers of the file left when they died
// mid-write. Called holding the file's write lock: every writer holds it from
// before it makes its temporary file until it renamed it, so none of those
// found belongs to a live writer, of this station or another.
void RemoveLeftovers(const fs::path& target) {
  const std::string start = target.filename().string() + std::string(kTempStart);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > start.size() + kTempEnd.size() && name.starts_with(start) && name.ends_with(kTempEnd)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

#ifndef _WIN32
// Writes the text into a new file and through to the disk. The file takes
// the permissions and group of the file it replaces (without any for
// others), or those of a file new to its folder.
bool WriteThrough(const fs::path& temp, const fs::path& target, const std::string& text) {
  int fd;
  do fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  std::error_code ec;
  const bool replacing = fs::exists(target, ec);
  bool ok = replacing ? os::ShareLike(temp.string(), target.string()) : os::ShareWithFolder(temp.string());
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  return ok;
}

// Makes a rename in the folder reach the disk.
void SyncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
#else
bool WriteThrough(const fs::path& temp, const fs::path& target, const std::string& text) {
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) return false;
  std::error_code ec;
  const auto st = fs::status(target, ec);
  if (!ec && fs::exists(st)) fs::permissions(temp, st.permissions(), ec);
  return true;
}
void SyncFolder(const fs::path&) {}
#endif

// Replaces the file by the document through a temporary file beside it,
// written through to the disk before it takes the file's name: a writer that
// dies leaves the old file or the new one, and at most its temporary file,
// which the next write removes. Called holding the file's write lock.
bool Store(const fs::path& target, const Document& d) {
  RemoveLeftovers(target);
  const std::string text = Serialise(d);
  // A change that leaves the file as it was read writes nothing.
  if (d.read && *d.read == text) return true;
  std::error_code ec;
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::ostringstream suffix;
  suffix << kTempStart << std::hex << rng() << kTempEnd;
  fs::path temp = target;
  temp += suffix.str();
  if (!WriteThrough(temp, target, text)) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
  SyncFolder(target);
  return true;
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

bool ValidSection(std::string_view section) {
  return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool ValidKey(std::string_view key) {
  const std::string_view k = Trim(key);
  return !k.empty() && !HasLineBreak(k) && k.find('=') == std::string_view::npos &&
         k.front() != '[' && k.front() != ';';
}

// Makes sure the last line ends, before lines are added after it.
void EndLastLine(Document& d) {
  if (!d.lines.empty() && d.lines.back().end.empty()) d.lines.back().end = d.eol;
}

// The value of a key of a section found as Get reads it, from a document.
std::optional<std::string> ValueIn(const Document& d, const std::optional<Range>& r, std::string_view key) {
  if (!r) return std::nullopt;
  const auto i = FindKey(d, *r, key);
  if (!i) return std::nullopt;
  const std::string_view t = Content(d, *i);
  std::string_view v = Trim(t.substr(t.find('=') + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') &&
      v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

std::optional<std::string> ValueOf(const Document& d, std::string_view section, std::string_view key) {
  return ValueIn(d, FindSection(d, section), key);
}

// A whole number as GetLong reads it.
std::int64_t NumberOf(std::string_view v) {
  std::string_view s = Trim(v);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Digits up to the first other character; a number too large saturates.
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(INT64_MAX);
  const std::uint64_t limit = negative ? kMax + 1 : kMax;
  std::uint64_t n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') break;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (n > (limit - digit) / 10) {
      n = limit;
      break;
    }
    n = n * 10 + digit;
  }
  if (!negative) return static_cast<std::int64_t>(n);
  return n > kMax ? INT64_MIN : -static_cast<std::int64_t>(n);
}

// Reads the file for a change (an absent file is empty); nullopt when it is
// there but cannot be read.
std::optional<Document> ReadForChange(const fs::path& target) {
  const auto text = ReadAll(target);
  std::error_code ec;
  if (!text && fs::exists(target, ec)) return std::nullopt;
  Document d = Parse(text ? *text : std::string());
  d.read = text;
  return d;
}

// Sets the key's line in the document.
void SetIn(Document& d, std::string_view section, std::string_view key, std::string_view value) {
  const auto r = FindSection(d, section);
  if (!r) {
    EndLastLine(d);
    d.lines.push_back({"[" + std::string(Trim(section)) + "]", d.eol});
    d.lines.push_back({std::string(Trim(key)) + "=" + std::string(value), d.eol});
    return;
  }
  if (const auto i = FindKey(d, *r, key)) {
    // The key keeps the spelling it has in the file.
    const std::string k(*KeyOf(d, *i));
    d.lines[*i].text = k + "=" + std::string(value);
    return;
  }
  // A new key goes after the section's last line that is not blank.
  std::size_t at = r->header + 1;
  for (std::size_t i = r->header + 1; i < r->end; ++i)
    if (!Content(d, i).empty()) at = i + 1;
  Line added{std::string(Trim(key)) + "=" + std::string(value), d.eol};
  if (at == d.lines.size()) {
    EndLastLine(d);
    d.lines.push_back(std::move(added));
  } else {
    if (d.lines[at - 1].end.empty()) d.lines[at - 1].end = d.eol;
    d.lines.insert(d.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
  }
}

// Sets the key's line in the document and stores it.
bool PutIn(const fs::path& target, Document& d, std::string_view section, std::string_view key,
           std::string_view value) {
  SetIn(d, section, key, value);
  return Store(target, d);
}

}  // namespace

struct Snapshot::Read {
  Document document;
  // The section last asked for, as asked, and where it lies: the values a
  // window reads are mostly of one section, which is then found once.
  mutable std::optional<std::string> asked;
  mutable std::optional<Range> found;

  std::optional<std::string> Value(std::string_view section, std::string_view key) const {
    if (!asked || *asked != section) {
      found = FindSection(document, section);
      asked = std::string(section);
    }
    return ValueIn(document, found, key);
  }
};

Snapshot::Snapshot(std::string_view file) {
  if (const auto text = ReadAll(Locate(file))) read_ = std::make_unique<const Read>(Read{Parse(*text), {}, {}});
}

Snapshot::~Snapshot() = default;

std::string Snapshot::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (!read_) return std::string(fallback);
  auto v = read_->Value(section, key);
  return v ? std::move(*v) : std::string(fallback);
}

std::int64_t Snapshot::GetLong(std::string_view section, std::string_view key, std::int64_t fallback) const {
  if (!read_) return fallback;
  const auto v = read_->Value(section, key);
  return v ? NumberOf(*v) : fallback;
}

std::string Get(std::string_view file, std::string_view section,
                std::string_view key, std::string_view fallback) {
  return Snapshot(file).Get(section, key, fallback);
}

std::int64_t GetLong(std::string_view file, std::string_view section,
                     std::string_view key, std::int64_t fallback) {
  return Snapshot(file).GetLong(section, key, fallback);
}

bool Put(std::string_view file, std::string_view section, std::string_view key,
         std::string_view value) {
  if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value)) return false;
  const fs::path target = Locate(file);
  WriteGuard guard(target);
  if (!guard.held()) return false;
  auto d = ReadForChange(target);
  return d && PutIn(target, *d, section, key, value);
}

bool PutLong(std::string_view file, std::string_view section,
             std::string_view key, std::int64_t value) {
  return Put(file, section, key, std::to_string(value));
}

bool PutAll(std::string_view file, std::string_view section, const std::vector<KeyValue>& values) {
  if (!ValidSection(section)) return false;
  for (const KeyValue& kv : values)
    if (!ValidKey(kv.first) || HasLineBreak(kv.second)) return false;
  const fs::path target = Locate(file);
  WriteGuard guard(target);
  if (!guard.held()) return false;
  auto d = ReadForChange(target);
  if (!d) return false;
  for (const KeyValue& kv : values) SetIn(*d, section, kv.first, kv.second);
  return Store(target, *d);
}

bool Raise(std::string_view file, std::string_view section, std::string_view key,
           std::int64_t& value, std::int64_t by) {
  if (!ValidSection(section) || !ValidKey(key)) return false;
  const fs::path target = Locate(file);
  WriteGuard guard(target);
  if (!guard.held()) return false;
  auto d = ReadForChange(target);
  if (!d) return false;
  const auto current = ValueOf(*d, section, key);
  const std::int64_t n = current ? NumberOf(*current) : 0;
  if ((by > 0 && n > INT64_MAX - by) || (by < 0 && n < INT64_MIN - by)) return false;
  const std::int64_t raised = n + by;
  if (!PutIn(target, *d, section, key, std::to_string(raised))) return false;
  value = raised;
  return true;
}

bool DeleteKey(std::string_view file, std::string_view section,
               std::string_view key) {
  const fs::path target = Locate(file);
  std::error_code ec;
  if (!fs::exists(target, ec)) return true;
  WriteGuard guard(target);
  if (!guard.held()) return false;
  const auto text = ReadAll(target);
  if (!text) return true;
  Document d = Parse(*text);
  const auto r = FindSection(d, section);
  if (!r) return true;
  const auto i = FindKey(d, *r, key);
  if (!i) return true;
  d.lines.erase(d.lines.begin() + static_cast<std::ptrdiff_t>(*i));
  return Store(target, d);
}

bool DeleteSection(std::string_view file, std::string_view section) {
  const fs::path target = Locate(file);
  std::error_code ec;
  if (!fs::exists(target, ec)) return true;
  WriteGuard guard(target);
  if (!guard.held()) return false;
  const auto text = ReadAll(target);
  if (!text) return true;
  Document d = Parse(*text);
  const auto r = FindSection(d, section);
  if (!r) return true;
  d.lines.erase(d.lines.begin() + static_cast<std::ptrdiff_t>(r->header),
                d.lines.begin() + static_cast<std::ptrdiff_t>(r->end));
  return Store(target, d);
}

}  // namespace kvl::ini
