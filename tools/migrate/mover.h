// Moving a company's data between two data folders (of any storage driver),
// checked record by record.
//
// Which tables: those the source folder's storage records (storedTables), each
// read and written through the program's declaration of it. The folder's own
// registry says what holds data there; the dictionary alone would name tables
// of other folders and miss none of this one's only by luck. A stored table
// the declarations do not know is reported and the copy is not good. Beside
// them, the folder's table files outside its storage (storage::tableFiles:
// the account levels and journal counter "KVL01010.Kdt", the product types
// "KVL03111.Kdt" …) are copied once every table is, each checked by its size
// and a SHA-256 digest of its bytes.
//
// A copy: the source is only read. Every table is copied in stored order (so
// autonumbers, blank-key records and the order of equal keys stay as they
// were) in transactions of at most Options::batch records, under the
// declaration whose structure version the source records (so the target
// records the same version). Then both sides are summed up per table: the
// record count and a SHA-256 digest of the records in primary-key order, every
// field in a canonical text form. Any difference is reported by table.
//
// Text that no storage takes (bytes that are not UTF-8, or a NUL, left in a
// folder by an older program) stops the copy before anything is written: the
// failure names each such value by table, record and field.
//
// A failed copy leaves the target marked incomplete: the file kIncompleteMark
// in the target folder, written before the first table is touched and removed
// only when every table checked equal. A target that holds data is refused
// unless it carries that mark (a failed copy is then done again from the start).
//
// Namespace kvl::migrate.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/storage.h"

namespace kvl::migrate {

// The mark a copy leaves in its target folder until it checked equal (the
// program refuses such a folder; the copy opens it with OpenOptions::incomplete).
using storage::kIncompleteMark;

// The declarations by stored table name: the stem of the file a declaration's
// name slot names now ("…\KVL04510.Kdt" -> "KVL04510"; the label when the slot
// is blank). Aliases and text tables are left out. Several declarations of one
// stored table (layouts of several versions) are all kept, newest first.
class Declarations {
 public:
  explicit Declarations(std::span<const storage::TableDesc* const> tables);
  const std::vector<const storage::TableDesc*>& of(std::string_view storedName) const;

 private:
  std::map<std::string, std::vector<const storage::TableDesc*>, std::less<>> byName_;
};

// One side's summary of a table.
struct Summary {
  std::int64_t records = 0;  // the table's count
  std::int64_t read = 0;     // records the digest covered
  std::string digest;        // SHA-256, hex
  bool operator==(const Summary&) const = default;
};

// Sums up an open table: the records in the order of its primary key (else
// its first unique key; else stored order), then those the key leaves out
// (all components blank) in stored order. Each record is its fields in
// declaration order, each as its length and its canonical text (numbers
// plain, decimals with their places, texts without trailing spaces). False
// with the table's error when a read fails.
bool Summarize(storage::Table& table, Summary& out);

struct Progress {
  std::string table;       // stored name
  std::int64_t copied = 0;  // records of this table copied so far
  std::int64_t total = 0;   // records of this table
  int index = 0;            // 1-based position of the table
  int tables = 0;           // tables to copy
};

struct Options {
  int batch = 5000;  // records per transaction (at least 1)
  std::function<void(const Progress&)> progress;  // after each transaction, and once per empty table
};

struct TableResult {
  std::string table;
  int version = 0;  // structure version copied
  Summary source, target;
  std::string problem;  // Spanish; empty when copied and checked equal
};

struct FileResult {
  std::string file;     // its name in the folder
  std::int64_t bytes = 0;
  std::string digest;   // SHA-256 of the target's copy, hex
  std::string problem;  // Spanish; empty when copied and checked equal
};

struct Outcome {
  bool good = false;     // every table and file copied and checked equal; the mark removed
  bool touched = false;  // the target was written (it carries the mark unless good)
  std::string failure;   // Spanish, for the user; empty when good
  std::vector<TableResult> tables;
  std::vector<FileResult> files;
};

// Copies every stored table and table file of sourceFolder into targetFolder
// and checks them.
Outcome Move(const std::string& sourceFolder, const std::string& targetFolder, const Declarations& declarations,
             const Options& options = {});

// Checks two folders table by table and file by file as Move does after its
// copy, writing nothing: good when the target holds the source's tables with
// equal summaries and its table files with equal bytes.
Outcome Compare(const std::string& sourceFolder, const std::string& targetFolder, const Declarations& declarations);

}  // namespace kvl::migrate
