/*
 * Keeps saved list queries in an INI file and parses the text in which a list describes the fields
 * it offers. Each query has its own numbered section, and a section named after the list holds the
 * numbers filed under it: listing goes through that index, while fetching by number goes straight
 * to the query's section. The store methods hold one process-wide mutex over their whole read,
 * check and write sequence, whichever QueryStore object they are called on. The TC_ query
 * functions fetch the current store through Queries() and pass the work on.
 */
#include "runtime/abc/xplore/queries.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "runtime/core/ini.h"
#include "runtime/core/text.h"

namespace kvl::xplore {

namespace {

// Serves twice: as the section that holds the last number given, and as the key in a list's own
// section that holds its query numbers.
constexpr const char* kMain = "Querys";

// Shared by all QueryStore objects, because Queries() hands out a new one per call and a mutex
// inside the object would guard nothing.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::string Section(LONG number) { return "Query" + std::to_string(number); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// An INI value ends with its line, so a text with a break would spill over into the next entry.
bool HasBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Lenient on purpose of reading: parts that are blank, unreadable, zero or negative are dropped.
// "3, x,0,7" gives 3 and 7, and an empty text gives an empty vector.
std::vector<LONG> Numbers(const std::string& list) {
  std::vector<LONG> out;
  std::size_t i = 0;
  while (i < list.size()) {
    std::size_t e = list.find(',', i);
    if (e == std::string::npos) e = list.size();
    LONG n = 0;
    const std::string_view part = text::Clip(text::TrimLeft(std::string_view(list).substr(i, e - i)));
    if (std::from_chars(part.data(), part.data() + part.size(), n).ec == std::errc() && n > 0) out.push_back(n);
    i = e + 1;
  }
  return out;
}

std::string Join(const std::vector<LONG>& numbers) {
  std::string s;
  for (LONG n : numbers) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}

// A saved query as f (a snapshot of the file, or the file itself) holds it.
template <typename Reader>
std::optional<SavedQuery> Read(const Reader& f, LONG number) {
  const std::string section = Section(number);
  std::string cls = f.Get(section, "Clase");
  // A section without a class counts as no query at all; this is how deleted and never stored
  // numbers are recognised.
  if (cls.empty()) return std::nullopt;
  SavedQuery q;
  q.number = number;
  q.className = std::move(cls);
  q.description = f.Get(section, "Descripcion");
  q.filter = f.Get(section, "Filtro");
  return q;
}

// Save names the list's section with this key and List looks it up the same way, so both must go
// through here. Blanks are trimmed before the cut and do not use up the 14 characters.
std::string ClassKey(std::string_view className) {
  return text::Upper(text::Truncate(text::Clip(text::TrimLeft(className)), kClassNameChars));
}

}  // namespace

std::vector<SavedQuery> QueryStore::List(std::string_view className) const {
  std::lock_guard lock(StoreMutex());
  // One read of the file for the list and every query in it.
  const ini::Snapshot f(file_);
  const std::string cls = ClassKey(className);
  std::vector<SavedQuery> out;
  if (cls.empty()) return out;
  for (LONG n : Numbers(f.Get(cls, kMain))) {
    std::optional<SavedQuery> q = Read(f, n);
    // An index number whose section is gone, or belongs to another list, is skipped instead of
    // failing the whole listing.
    if (q && text::CompareFolded(q->className, cls) == 0) out.push_back(std::move(*q));
  }
  // Queries with equal sort keys keep the order of the index.
  std::stable_sort(out.begin(), out.end(), [](const SavedQuery& a, const SavedQuery& b) {
    return text::CompareClipped(QuerySortKey(a.description), QuerySortKey(b.description)) < 0;
  });
  return out;
}

std::optional<SavedQuery> QueryStore::Get(LONG number) const {
  if (number <= 0) return std::nullopt;
  std::lock_guard lock(StoreMutex());
  return Read(ini::Snapshot(file_), number);
}

LONG QueryStore::Save(std::string_view className, LONG number, std::string_view description,
                      std::string_view filter) {
  const std::string cls = ClassKey(className);
  const std::string desc(text::Truncate(description, kDescriptionChars));
  // These checks run before the file is touched. A "]" is refused because it would end the section
  // header early.
  if (cls.empty() || number < 0 || text::CharCount(filter) > kFilterMaxChars || HasBreak(filter) ||
      HasBreak(desc) || HasBreak(cls) || cls.find(']') != std::string::npos)
    return 0;
  std::lock_guard lock(StoreMutex());
  const ini::IniFile f(file_);
  if (number == 0) {
    // The counter is stored before the query is, so a failure further down costs a number but
    // cannot lead to the same one being given again. With Ultimo=7 the new query gets 8; a missing
    // counter reads as 0 and gives 1.
    number = static_cast<LONG>(f.GetLong(kMain, "Ultimo", 0)) + 1;
    if (number <= 0 || !f.PutLong(kMain, "Ultimo", number)) return 0;
  } else {
    // An existing number must still be stored under the same list. A query deleted in the meantime
    // is refused, not brought back.
    std::optional<SavedQuery> old = Read(f, number);
    if (!old || text::CompareFolded(old->className, cls) != 0) return 0;
  }
  const std::string section = Section(number);
  // The query's section is written before the index, so a new number is not listed until its texts
  // are in place.
  if (!f.Put(section, "Clase", cls) || !f.Put(section, "Descripcion", Quoted(desc)) ||
      !f.Put(section, "Filtro", Quoted(filter)))
    return 0;
  std::vector<LONG> list = Numbers(f.Get(cls, kMain));
  // Saving over a query finds its number already listed and leaves the index alone.
  if (std::find(list.begin(), list.end(), number) == list.end()) {
    list.push_back(number);
    if (!f.Put(cls, kMain, Join(list))) return 0;
  }
  return number;
}

bool QueryStore::Delete(LONG number) {
  if (number <= 0) return false;
  std::lock_guard lock(StoreMutex());
  const ini::IniFile f(file_);
  std::optional<SavedQuery> q = Read(f, number);
  if (!q) return false;
  // The reverse order of Save: the number leaves the index first, so the list does not point to a
  // section that has been removed.
  std::vector<LONG> list = Numbers(f.Get(q->className, kMain));
  list.erase(std::remove(list.begin(), list.end(), number), list.end());
  if (!f.Put(q->className, kMain, Join(list))) return false;
  return f.DeleteSection(Section(number));
}

namespace {
// Guards only the file name. Queries() releases it before a store method can run, so it is not
// held together with StoreMutex().
std::mutex& InUseMutex() {
  static std::mutex m;
  return m;
}
std::string& InUse() {
  static std::string file = "KvlQuerys.INI";
  return file;
}
}  // namespace

// The store carries its own copy of the file name; a later SetQueryStore does not redirect it.
QueryStore Queries() {
  std::lock_guard lock(InUseMutex());
  return QueryStore(InUse());
}

void SetQueryStore(std::string file) {
  std::lock_guard lock(InUseMutex());
  InUse() = std::move(file);
}

LONG ParseFieldDefinitions(std::string_view textIn, std::vector<QueryField>& out) {
  static constexpr std::string_view kRecord = "\xC2\xAB";  // «
  static constexpr std::string_view kField = "\xC2\xA6";   // ¦
  LONG record = 0;
  std::size_t i = 0;
  while (i < textIn.size()) {
    std::size_t e = textIn.find(kRecord, i);
    if (e == std::string_view::npos) e = textIn.size();
    const std::string_view rec = textIn.substr(i, e - i);
    i = e + kRecord.size();
    // Blank records, such as the one after a closing separator, are not counted, so the number
    // answered on an error counts only records with content.
    if (text::Clip(text::TrimLeft(rec)).empty()) continue;
    ++record;
    std::vector<std::string_view> parts;
    std::size_t j = 0;
    // Empty parts are kept, because the fields are found by position: n separators give n + 1
    // parts.
    for (;;) {
      std::size_t k = rec.find(kField, j);
      if (k == std::string_view::npos) {
        parts.push_back(rec.substr(j));
        break;
      }
      parts.push_back(rec.substr(j, k - j));
      j = k + kField.size();
    }
    auto number = [](std::string_view s, LONG& v) {
      s = text::Clip(text::TrimLeft(s));
      return !s.empty() && std::from_chars(s.data(), s.data() + s.size(), v).ec == std::errc();
    };
    QueryField f;
    LONG size = 0, type = 0, control = 0;
    // The choices are the ninth part, so fewer than nine will not do. The ranges of type and
    // control are checked here because the enum casts below accept whatever number they get.
    if (parts.size() < 9 || !number(parts[4], size) || !number(parts[5], type) || !number(parts[6], control) ||
        type < 1 || type > 2 || control < 1 || control > 3 || text::Clip(parts[2]).empty())
      return record;
    const std::string_view prompt = parts[0];
    const std::size_t colon = prompt.find(':');
    // Only the first colon separates the prefix: "A:B:C" becomes "B:C".
    f.prompt = std::string(text::Clip(colon == std::string_view::npos ? prompt : prompt.substr(colon + 1)));
    f.label = std::string(text::Clip(text::TrimLeft(parts[2])));
    f.picture = std::string(text::Clip(text::TrimLeft(parts[3])));
    f.size = size;
    f.kind = static_cast<FieldKind>(type);
    f.control = static_cast<ValueControl>(control);
    const std::string_view choices = parts[8];
    // An empty text means no choices, where the loop would have added one empty choice.
    // "Alta|Baja" gives two.
    if (!choices.empty()) {
      std::size_t a = 0;
      for (;;) {
        std::size_t b = choices.find('|', a);
        f.choices.emplace_back(choices.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
        if (b == std::string_view::npos) break;
        a = b + 1;
      }
    }
    out.push_back(std::move(f));
  }
  return 0;
}

std::vector<FilterField> FilterFields(const std::vector<QueryField>& fields) {
  std::vector<FilterField> out;
  out.reserve(fields.size());
  for (const QueryField& q : fields) {
    FilterField f;
    f.name = q.label;
    f.prompt = q.prompt;
    f.picture = q.picture;
    f.kind = q.kind;
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace kvl::xplore

namespace kvl {

// The leading "3" sorts saved queries after the two fixed rows of the drop list, whose keys are
// "1" and "2".
std::string QuerySortKey(std::string_view description) { return "3" + text::Upper(description); }

void TC_ADDFIELDSQUEUEDATA(TCQW_FIELDSQUEUE& fields, LONG& error, std::string_view definitions) {
  error = xplore::ParseFieldDefinitions(definitions, fields.fields);
}

void TC_INITFIELDSQUEUE(TCQW_FIELDSQUEUE& fields, std::string_view className) {
  fields.className = text::Upper(text::Truncate(text::Clip(className), xplore::kClassNameChars));
}

void TC_FILLQWQUEUE(TCQW_QUERIESQUEUE& queries, std::string_view className, int) {
  for (const xplore::SavedQuery& q : xplore::Queries().List(className)) {
    queries->Description = q.description;
    queries->Number = q.number;
    queries->SortKey = QuerySortKey(q.description);
    queries.Add();
  }
}

bool TC_GETQUERY(LONG number, std::string& filter) {
  std::optional<xplore::SavedQuery> q = xplore::Queries().Get(number);
  if (!q) return false;
  filter = q->filter;
  return true;
}

bool TC_DELETEQUERY(LONG number) { return xplore::Queries().Delete(number); }

}  // namespace kvl
