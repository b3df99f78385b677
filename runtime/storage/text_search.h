// Columns whose "contains" conditions an index answers.
//
// A list that filters a column by what it holds anywhere declares the column
// once, beside the list:
//
//   const storage::TextSearch kByName{KVL01200::F::KVL01202};
//
// A number is searched in its digits as the condition reads them (the column
// cast to text): SQLite's trigram table holds that text, the server's index
// is on that cast (no fold: digits have no case).
//
// Every store then keeps an index of the column's texts, built when the
// table is first opened and kept in step by the store itself in the same
// transaction as every write (SQLite: an FTS5 trigram table filled by
// triggers; the server: a trigram GIN index of a stored column of the folded
// text that the server computes as it writes each row, where its trigram
// extension can be had). The index is only a first filter: the
// condition of the dialect stays on top of it, so the rows are those of a
// scan.
//
// Namespace kvl::storage.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/schema.h"

namespace kvl::storage {

class Table;

// Declares field (a text or a number) as searched anywhere; a declaration at
// namespace scope is known before any table opens.
class TextSearch {
 public:
  explicit TextSearch(FieldId field);
};

// The columns of table (or of the table it aliases) declared searched, texts
// and numbers.
std::vector<std::string> searchedColumns(const TableDesc& table);

// Whether column of table is a number (searched as the cast to text writes
// it) rather than a text.
bool searchedAsNumber(const TableDesc& table, std::string_view column);

// What a "contains" condition over an indexed column needs besides the
// column: the statement's name of the index's rows and the expression of the
// position of the row read, and the indexed table and column as a statement
// names them.
struct TextSearchIndex {
  std::string rows;      // SQLite: the trigram table of the column
  std::string position;  // "m._pos"
  std::string table;     // schema and table, each quoted
  std::string column;    // quoted
  std::string folded;    // the server: the stored column of the folded text the index is on (quoted); empty: none
  bool number = false;   // the column is a number: the index holds its digits, unfolded
};

// The index of field of t as a statement on t's store reads it, the row's
// position being position; nothing when the field is not searched.
std::optional<TextSearchIndex> textSearchIndex(Table& t, int field, std::string_view position);

// The name of the SQLite trigram table of column of table.
std::string trigramTable(std::string_view table, std::string_view column);

// Notes whether the store whose key is store holds the index of column of
// table (stored name), as its open found or built it, and the stored column
// of the folded text it is built on (empty: none).
void noteTextIndex(const std::string& store, const std::string& table, const std::string& column, bool present,
                   const std::string& folded = {});

}  // namespace kvl::storage
