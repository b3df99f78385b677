// Saved queries of lists, and the fields a list offers to the query editor.
//
// The store is an INI file of the installation's working folder
// ("KvlQuerys.INI" unless told otherwise):
//
//   [Querys]                 Ultimo=<the last query number given>
//   [BROWSEKVL00100]         Querys=3,7        (the list's queries, by number)
//   [Query3]                 Clase=BROWSEKVL00100
//                            Descripcion="Clientes de León"
//                            Filtro="CIU:KVL00402 = 'León'"
//
// Texts are written between double quotes, so a filter that starts and ends
// with a quote or a blank reads back exactly. Query numbers are never given
// twice. Changes of all threads are serialised; each change rewrites the file
// through a temporary file, so a crash leaves the old store or the new one.
//
// The query calls of the list windows keep the names the lists use
// (TC_ADDFIELDSQUEUEDATA, TC_INITFIELDSQUEUE, TC_FILLQWQUEUE, TC_GETQUERY,
// TC_DELETEQUERY; TC_QWIZARD is in query_editor.h).
//
// Namespace kvl::xplore, and the TC_ calls in kvl.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/xplore/filter.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::xplore {

inline constexpr std::size_t kDescriptionChars = 60;
inline constexpr std::size_t kClassNameChars = 14;

struct SavedQuery {
  LONG number = 0;
  std::string className;
  std::string description;
  std::string filter;
};

class QueryStore {
 public:
  explicit QueryStore(std::string file = "KvlQuerys.INI") : file_(std::move(file)) {}
  const std::string& File() const { return file_; }

  // The queries of a list (class name without regard to case), by their
  // description in capitals.
  std::vector<SavedQuery> List(std::string_view className) const;
  std::optional<SavedQuery> Get(LONG number) const;
  // Saves a new query (number 0) or over an existing one of the same list.
  // The description is cut to 60 characters. Answers the query's number, 0
  // when it cannot be saved (a filter over 1,024 characters, a text with a
  // line break, a number of another list or no longer stored, the file).
  LONG Save(std::string_view className, LONG number, std::string_view description, std::string_view filter);
  bool Delete(LONG number);

 private:
  std::string file_;
};

// The store the TC_ calls use (process-wide); SetQueryStore replaces it.
QueryStore Queries();
void SetQueryStore(std::string file);

// Kind of control the editor gives a field's value.
enum class ValueControl : std::uint8_t { Entry = 1, Check = 2, DropList = 3 };

// A field a list offers to the query editor.
struct QueryField {
  std::string prompt;   // the caption: "Nombre del Cliente" (of "CTE:Nombre del Cliente")
  std::string label;    // "CTE:KVL00102"
  std::string picture;  // "@s50"
  LONG size = 0;
  FieldKind kind = FieldKind::Text;
  ValueControl control = ValueControl::Entry;
  std::vector<std::string> choices;  // a drop list's choices; a check box's caption
};

// Reads a field-definition text (records separated by "«", fields of a record
// by "¦": prompt, "0", label, picture, size, type, control, "", choices, "").
// Answers 0, or the number of the first record that is not a field
// definition (the fields before it are kept).
LONG ParseFieldDefinitions(std::string_view text, std::vector<QueryField>& out);

// The filter fields of the query fields (value callbacks left to the caller).
std::vector<FilterField> FilterFields(const std::vector<QueryField>& fields);

}  // namespace kvl::xplore

namespace kvl {

// `TCQW:FIELDSQUEUE`: the fields a list offers, with the class name its
// queries are filed under.
struct TCQW_FIELDSQUEUE {
  std::vector<xplore::QueryField> fields;
  std::string className;
  void Free() {
    fields.clear();
    className.clear();
  }
};

// A row of `TCQW:QUERIESQUEUE` (the query drop list).
struct TCQW_QUERYROW {
  Str<60> Description;
  LONG Number = 0;
  Str<61> SortKey;  // "3" + the description in capitals
};
using TCQW_QUERIESQUEUE = Queue<TCQW_QUERYROW>;

// The sort key of a query row.
std::string QuerySortKey(std::string_view description);

// Adds the fields of a field-definition text; error 0, or the number of the
// first bad record.
void TC_ADDFIELDSQUEUEDATA(TCQW_FIELDSQUEUE& fields, LONG& error, std::string_view definitions);
// Files the fields under a list's class name (kept in capitals).
void TC_INITFIELDSQUEUE(TCQW_FIELDSQUEUE& fields, std::string_view className);
// Adds the list's saved queries to the queue (after the rows already there).
void TC_FILLQWQUEUE(TCQW_QUERIESQUEUE& queries, std::string_view className, int mode);
// The filter text of a saved query; false (filter unchanged) when it is gone.
bool TC_GETQUERY(LONG number, std::string& filter);
bool TC_DELETEQUERY(LONG number);

}  // namespace kvl
