#include "runtime/storage/text_search.h"

#include <mutex>
#include <set>

#include "runtime/storage/session.h"
#include "runtime/storage/statement.h"
#include "runtime/storage/table_access.h"

namespace kvl::storage {
namespace {

struct Declared {
  std::mutex lock;
  std::vector<FieldId> fields;
  std::set<std::string> present;  // store, table and column of the indexes found
};

std::string placeOf(const std::string& store, const std::string& table, const std::string& column) {
  return store + "\n" + table + "\n" + column;
}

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
    if (!f.of(table) || !IsText(f.desc().type)) continue;
    const std::string column = f.column();
    bool again = false;
    for (const std::string& c : out) again = again || c == column;
    if (!again) out.push_back(column);
  }
  return out;
}

std::string trigramTable(std::string_view table, std::string_view column) {
  return std::string(table) + "__fts_" + std::string(column);
}

void noteTextIndex(const std::string& store, const std::string& table, const std::string& column, bool present) {
  Declared& d = declared();
  std::lock_guard<std::mutex> hold(d.lock);
  if (present)
    d.present.insert(placeOf(store, table, column));
  else
    d.present.erase(placeOf(store, table, column));
}

std::optional<TextSearchIndex> textSearchIndex(Table& t, int field, std::string_view position) {
  const TableDesc& desc = t.desc();
  if (field < 0 || static_cast<std::size_t>(field) >= desc.fields.size()) return std::nullopt;
  const std::string column = desc.fields[static_cast<std::size_t>(field)].column;
  internal::Database* db = TableAccess::database(t);
  if (!db) return std::nullopt;
  {
    Declared& d = declared();
    std::lock_guard<std::mutex> hold(d.lock);
    if (!d.present.count(placeOf(db->file, TableAccess::stored(t), column))) return std::nullopt;
  }
  // The store's name of the table, its last quoted part the table's own.
  std::string name = tableIn(t, t);
  if (name.size() < 2 || name.back() != '"') return std::nullopt;
  name.pop_back();
  TextSearchIndex index;
  index.rows = name + trigramTable("", column) + "\"";
  index.position = position;
  return index;
}

}  // namespace kvl::storage
