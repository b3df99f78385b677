/*
 * Keeps one register for the process, of the columns declared as searched and of the indexes found
 * for them, and builds from it the names a statement needs to read such an index. Declarations
 * arrive through the TextSearch constructor and index reports through noteTextIndex(), both under
 * one lock. textSearchIndex() gives nothing until the index of that very store, table and column
 * has been noted as present. The other state belongs to each thread: the store a trigram table is
 * read on, and two row estimates that a take hands over and resets to -1.
 */
#include "runtime/storage/text_search.h"

#include <map>
#include <mutex>
#include <utility>

#include "runtime/storage/session.h"
#include "runtime/storage/statement.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/text_search_weight.h"

namespace kvl::storage {
namespace {

struct Declared {
  std::mutex lock;
  std::vector<FieldId> fields;
  std::map<std::string, std::string> present;  // store, table and column of the indexes found: their folded column
};

// The line breaks keep the parts apart: without them table "ab" with column "c" and table "a" with
// column "bc" would share a key.
std::string placeOf(const std::string& store, const std::string& table, const std::string& column) {
  return store + "\n" + table + "\n" + column;
}

// Built on first use, so a TextSearch at namespace scope in another source file can register
// whatever the order of static initialization.
Declared& declared() {
  static Declared d;
  return d;
}

}  // namespace

TextSearch::TextSearch(FieldId field) {
  Declared& d = declared();
  std::lock_guard<std::mutex> hold(d.lock);
  d.fields.push_back(field);
}

std::vector<std::string> searchedColumns(const TableDesc& table) {
  Declared& d = declared();
  std::lock_guard<std::mutex> hold(d.lock);
  std::vector<std::string> out;
  for (const FieldId& f : d.fields) {
    if (!f.of(table)) continue;
    const std::string column = f.column();
    // Two lists may declare the same column; it is given once, at its first declaration's place.
    bool again = false;
    for (const std::string& c : out) again = again || c == column;
    if (!again) out.push_back(column);
  }
  return out;
}

// A column the table lacks also gives false, the same answer as a text.
bool searchedAsNumber(const TableDesc& table, std::string_view column) {
  for (const FieldDesc& f : table.fields)
    if (f.column == column) return !IsText(f.type);
  return false;
}

std::string trigramTable(std::string_view table, std::string_view column) {
  return std::string(table) + "__fts_" + std::string(column);
}

void noteTextIndex(const std::string& store, const std::string& table, const std::string& column, bool present,
                   const std::string& folded) {
  Declared& d = declared();
  std::lock_guard<std::mutex> hold(d.lock);
  if (present)
    d.present[placeOf(store, table, column)] = folded;
  else
    d.present.erase(placeOf(store, table, column));
}

namespace internal {
namespace {
thread_local std::map<std::string, std::string> t_indexStores;  // trigram table: the store's file
}  // namespace

void noteIndexStore(const std::string& rows, const std::string& file) { t_indexStores[rows] = file; }

// sessionAlive() is asked before session(), so a thread whose session is gone gets nullptr.
Database* indexStore(const std::string& rows) {
  const auto noted = t_indexStores.find(rows);
  if (noted == t_indexStores.end() || !sessionAlive()) return nullptr;
  // The thread's session keeps its stores until the thread ends.
  Session& s = session();
  const auto open = s.databases.find(noted->second);
  return open == s.databases.end() ? nullptr : open->second.get();
}
}  // namespace internal

namespace {
thread_local std::int64_t t_indexRows = -1;
}  // namespace

// Noting 500, 40 and 90 keeps 40; a negative count is ignored, since -1 stands for none.
void noteIndexRows(std::int64_t rows) {
  if (rows >= 0 && (t_indexRows < 0 || rows < t_indexRows)) t_indexRows = rows;
}

std::int64_t takeIndexRows() { return std::exchange(t_indexRows, -1); }

namespace {
thread_local std::int64_t t_walkSpacing = -1;
}  // namespace

// Keeps the largest, unlike noteIndexRows(): 500, 40 and 90 leave 500.
void noteWalkSpacing(std::int64_t rows) {
  if (rows > t_walkSpacing) t_walkSpacing = rows;
}

std::int64_t takeWalkSpacing() { return std::exchange(t_walkSpacing, -1); }

std::optional<TextSearchIndex> textSearchIndex(Table& t, int field, std::string_view position) {
  const TableDesc& desc = t.desc();
  if (field < 0 || static_cast<std::size_t>(field) >= desc.fields.size()) return std::nullopt;
  const FieldDesc& searched = desc.fields[static_cast<std::size_t>(field)];
  const std::string column = searched.column;
  internal::Database* db = TableAccess::database(t);
  if (!db) return std::nullopt;
  std::string folded;
  {
    Declared& d = declared();
    std::lock_guard<std::mutex> hold(d.lock);
    const auto found = d.present.find(placeOf(db->file, TableAccess::stored(t), column));
    if (found == d.present.end()) return std::nullopt;
    folded = found->second;
  }
  // The store's name of the table, its last quoted part the table's own.
  std::string name = tableIn(t, t);
  // The closing quote is taken off so the suffix lands inside the last quoted part: "s"."t" with
  // column c gives the rows name "s"."t__fts_c".
  if (name.size() < 2 || name.back() != '"') return std::nullopt;
  name.pop_back();
  TextSearchIndex index;
  index.table = name + "\"";
  index.rows = name + trigramTable("", column) + "\"";
  index.position = position;
  index.column = "\"" + column + "\"";
  if (!folded.empty()) index.folded = "\"" + folded + "\"";
  index.number = !IsText(searched.type);
  internal::noteIndexStore(index.rows, db->file);
  return index;
}

}  // namespace kvl::storage
