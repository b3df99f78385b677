// Settings files in INI text ("[section]" lines and "key=value" lines).
//
// Read and written the way the Windows platform does it:
// - sections and keys are matched without regard to case, blanks around
//   them ignored; the first matching section and key count;
// - a missing file, section or key gives the caller's default;
// - a value read has the blanks around it removed, and one pair of matching
//   quotes ("…" or '…') around it as well;
// - writing creates the file and the section when missing, changes only the
//   line of the key (or adds it after the section's last line), and keeps
//   every other line (comments, blank lines, other sections, order) as it
//   was; the value is stored as given;
// - files with CRLF and with LF line ends are both read, and a file keeps
//   its own line end on write (a new file gets CRLF, as on Windows).
// The file name is looked up without regard to case; a bare name is a file
// of the current folder.
//
// A write goes to a temporary file beside the file, written through to the
// disk, which then replaces it, so a crash mid-write leaves the old file or
// the new one, never half of one; the temporary file of a writer that died
// is removed by the next write. A file new to its folder is shared as
// shared_files.h says; a rewritten one keeps its group and permissions,
// without any for others. Writes of all threads, and of all processes through a lock file
// beside the file ("<file>.lock", kept), are serialised, so two threads or
// stations changing the same file never lose each other's change; a write
// that cannot take the lock within 10 seconds changes nothing and reports
// false.
//
// A section, key or value holding a line break (or a key holding "=", a
// section holding "]") would break the file's structure: such a write is
// refused and reports false.
//
// Namespace kvl::ini; IniFile binds the functions to one file name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kvl::ini {

std::string Get(std::string_view file, std::string_view section,
                std::string_view key, std::string_view fallback = {});

// A whole number: the default when the key is missing; otherwise its text
// read as an optionally signed number up to the first non-digit, 0 when it
// does not start with one.
std::int64_t GetLong(std::string_view file, std::string_view section,
                     std::string_view key, std::int64_t fallback = 0);

bool Put(std::string_view file, std::string_view section, std::string_view key,
         std::string_view value);
bool PutLong(std::string_view file, std::string_view section,
             std::string_view key, std::int64_t value);

// Reads a whole number (as GetLong, 0 when missing), adds by and writes it
// back, in one write: two threads or processes raising the same key never
// get the same value. value gets the raised number; false (value and file
// unchanged) when the file cannot be locked, read or written, or the sum
// would overflow.
bool Raise(std::string_view file, std::string_view section, std::string_view key,
           std::int64_t& value, std::int64_t by = 1);

// Removes the key's line; true also when there was no such key.
bool DeleteKey(std::string_view file, std::string_view section,
               std::string_view key);
// Removes the section's header and every line up to the next section.
bool DeleteSection(std::string_view file, std::string_view section);

// A settings file read once, for several values taken together (a window's
// stored layout): each answers as Get and GetLong would have answered when
// the file was read, without reading it again. One snapshot serves one
// thread.
class Snapshot {
 public:
  explicit Snapshot(std::string_view file);
  ~Snapshot();
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  std::string Get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
  std::int64_t GetLong(std::string_view section, std::string_view key, std::int64_t fallback = 0) const;

 private:
  struct Read;
  std::unique_ptr<const Read> read_;  // null: no file to read
};

// One settings file by name.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string file) : file_(std::move(file)) {}

  void SetFile(std::string file) { file_ = std::move(file); }
  const std::string& File() const { return file_; }

  std::string Get(std::string_view section, std::string_view key,
                  std::string_view fallback = {}) const {
    return ini::Get(file_, section, key, fallback);
  }
  std::int64_t GetLong(std::string_view section, std::string_view key,
                       std::int64_t fallback = 0) const {
    return ini::GetLong(file_, section, key, fallback);
  }
  bool Put(std::string_view section, std::string_view key,
           std::string_view value) const {
    return ini::Put(file_, section, key, value);
  }
  bool PutLong(std::string_view section, std::string_view key,
               std::int64_t value) const {
    return ini::PutLong(file_, section, key, value);
  }
  bool Raise(std::string_view section, std::string_view key, std::int64_t& value,
             std::int64_t by = 1) const {
    return ini::Raise(file_, section, key, value, by);
  }
  bool DeleteKey(std::string_view section, std::string_view key) const {
    return ini::DeleteKey(file_, section, key);
  }
  bool DeleteSection(std::string_view section) const {
    return ini::DeleteSection(file_, section);
  }

 private:
  std::string file_;
};

}  // namespace kvl::ini
