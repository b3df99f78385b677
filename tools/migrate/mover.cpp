/*
 * Copies the tables and table files of one data folder into another and proves the copy by
 * comparing record counts and SHA-256 digests. Move and Compare share their first steps: the
 * folders are checked, the table files listed, and each stored table opened under a declaration
 * that fits it. Move then writes a mark file into the target, opens the target tables, copies in
 * batches, and runs the same checks as Compare before taking the mark away. Problems are collected
 * per table and per file in the Outcome, and a result whose problem is empty counts as good. The
 * opened sources and the table results run parallel by index, which the later steps depend on.
 */
#include "tools/migrate/mover.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/abc/files/record.h"
#include "runtime/core/path.h"
#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"
#include "runtime/storage/backup.h"

namespace kvl::migrate {

namespace fs = std::filesystem;
using storage::ErrorCode;
using storage::FieldDesc;
using storage::KeyDesc;
using storage::Table;
using storage::TableDesc;

namespace {

// The cast to unsigned char matters because toupper is undefined for negative char values.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The name comes from the file stem of the slot's current value, so a slot holding
// "data/clients.kdt" gives "CLIENTS". An unset or empty slot falls back to the label. Upper case
// makes the result match the lookup in Declarations::of.
std::string storedNameOf(const TableDesc& t) {
  const std::string slot = t.slotValue ? t.slotValue() : std::string();
  const std::string stem = path::Native(text::Clip(slot)).stem().string();
  return upper(stem.empty() ? std::string(t.label) : stem);
}

std::string fileIn(const std::string& folder, const std::string& table) { return path::Join(folder, table + ".Kdt"); }

// The key the digest follows: the primary key, else the first unique one.
const KeyDesc* digestKey(const TableDesc& t) {
  for (const KeyDesc& k : t.keys)
    if (k.kind == storage::KeyKind::Primary) return &k;
  // A second pass, so that a primary key wins even when a unique key is declared before it.
  for (const KeyDesc& k : t.keys)
    if (k.unique()) return &k;
  // Null is a valid answer: callers then read in stored order, and the digest depends on that
  // order.
  return nullptr;
}

// True when every part of the key is blank; one filled part is enough to make it false. The record
// must be laid out as t describes, since the parts index into t.fields.
bool keyBlank(const TableDesc& t, const KeyDesc& k, const void* rec) {
  return std::all_of(k.parts.begin(), k.parts.end(),
                     [&](const storage::KeyPart& p) { return storage::fieldBlank(t.fields[p.field], rec); });
}

// Writes each field as its length, a colon and its text, and ends the record with a newline. The
// length keeps neighbouring fields apart: "AB","C" gives "2:AB1:C" while "A","BC" gives "1:A2:BC",
// so different records cannot run together into the same bytes.
void appendCanonical(const TableDesc& t, const void* rec, std::string& out) {
  for (const FieldDesc& f : t.fields) {
    std::string v = storage::fieldText(f, rec);
    // Text is cut to its clipped length, so what Clip drops from the end does not count as a
    // difference between the two sides.
    if (storage::IsText(f.type)) v.resize(text::Clip(v).size());
    out += std::to_string(v.size());
    out += ':';
    out += v;
  }
  out += '\n';
}

// The high four bits come first: byte 167 is 10 and 7, written "a7".
std::string hex(const unsigned char* p, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Reads the whole order of key from the start, page by page; false on a
// failed read (the end of the records is not one).
bool readAll(Table& table, const KeyDesc* key, const std::function<bool()>& each) {
  // Setting the order also starts from the beginning, so a table can be read several times over.
  if (!table.set(key)) return false;
  for (;;) {
    // With 1200 records the pages bring 500, 500 and 200, and the next call brings none; the error
    // code then tells the end from a failure. The callback finds the current record in the table's
    // own buffer.
    const int n = table.nextPage(500, each);
    if (n > 0) continue;
    return table.error().code == ErrorCode::NotAvailable || table.error().code == ErrorCode::None;
  }
}

// Prefers the error's own text and falls back to the general text of its code, so a message does
// not end up without a reason.
std::string errorOf(const Table& t) {
  const storage::Error& e = t.error();
  return e.text.empty() ? std::string(storage::errorText(e.code)) : e.text;
}

std::string now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

// Truncates what was there, so a second call replaces the first mark. The state goes after the
// heading: empty at the start of a copy, the list of problems after a failed one.
bool writeMark(const fs::path& mark, const std::string& source, const std::string& state) {
  std::ofstream out(mark, std::ios::trunc);
  out << "Copia de datos incompleta: no use esta carpeta.\n"
      << "Origen: " << source << "\n"
      << "Iniciada: " << now() << "\n"
      << state;
  // Flushed before the test, because a buffered write could otherwise fail after success had been
  // reported.
  out.flush();
  if (!out) return false;
  os::ShareWithFolder(mark.string());
  return true;
}

// A table of the copy: its declaration, its buffer, the source opened for reading.
struct Source {
  std::string name;
  // Not owned: it points to a declaration that must outlive this object.
  const TableDesc* desc = nullptr;
  RecordCopy record;
  // Declared after record so that it is destroyed first, while the buffer it was built on still
  // exists.
  std::unique_ptr<Table> table;
};

// Opens a stored table for reading under the declaration of the version it
// is stored with (the newest that opens without a conversion).
bool openSource(const std::string& folder, const std::string& name, const Declarations& declarations, Source& out,
                std::string& problem) {
  // The list comes newest version first, so the first declaration that opens is the newest that
  // fits.
  const auto& candidates = declarations.of(name);
  if (candidates.empty()) {
    problem = "la tabla no está declarada en el programa";
    return false;
  }
  std::string first;
  for (const TableDesc* d : candidates) {
    auto record = RecordCopy(*d);
    auto table = std::make_unique<Table>(*d, record.data());
    if (table->open(fileIn(folder, name), storage::OpenOptions{.readOnly = true})) {
      out.name = name;
      out.desc = d;
      // The table was built on record.data(), so this move must leave the buffer at the same
      // address.
      out.record = std::move(record);
      out.table = std::move(table);
      return true;
    }
    // The error kept is that of the newest declaration; failures of older ones would say less
    // about the table.
    if (first.empty()) {
      first = errorOf(*table);
      if (table->error().code == ErrorCode::AccessDenied)
        first += " (si su estructura es de una versión anterior, ábrala antes con el programa para convertirla)";
    }
  }
  problem = "no se pudo leer: " + first;
  return false;
}

// The tables and files with a problem, by name.
std::string names(const Outcome& out) {
  // An empty result means that no table or file has a problem, and callers use it as the test of
  // success.
  std::string s;
  const auto add = [&s](const std::string& name, const std::string& problem) {
    if (problem.empty()) return;
    if (!s.empty()) s += ", ";
    s += name;
  };
  for (const TableResult& r : out.tables) add(r.table, r.problem);
  for (const FileResult& r : out.files) add(r.file, r.problem);
  return s;
}

std::string details(const Outcome& out) {
  std::string s;
  for (const TableResult& r : out.tables)
    if (!r.problem.empty()) s += r.table + ": " + r.problem + "\n";
  for (const FileResult& r : out.files)
    if (!r.problem.empty()) s += r.file + ": " + r.problem + "\n";
  return s;
}

// The SHA-256 (hex) of a file and its size; false when it cannot be read.
bool fileSummary(const fs::path& file, std::int64_t& bytes, std::string& digest) {
  std::ifstream in(file, std::ios::binary);
  // sodium_init returns 1 when it had already run, so a negative value alone is a failure.
  if (!in || sodium_init() < 0) return false;
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  char buffer[65536];
  bytes = 0;
  // The last read usually comes up short and sets the fail state, yet its bytes still count, hence
  // the gcount test. A file of 70000 bytes is taken as 65536 and then 4464; the next read brings 0
  // and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer), static_cast<std::size_t>(in.gcount()));
    bytes += in.gcount();
  }
  // Reaching the end also sets the fail state, so bad() is what tells a real read error from it.
  if (in.bad()) return false;
  unsigned char sum[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, sum);
  digest = hex(sum, sizeof sum);
  return true;
}

// Sums up a table file on both sides and compares them.
void checkFile(const std::string& sourceFolder, const std::string& targetFolder, FileResult& result) {
  std::int64_t sourceBytes = 0;
  std::string sourceDigest;
  if (!fileSummary(path::Resolve(sourceFolder) / result.file, sourceBytes, sourceDigest)) {
    result.problem = "no se pudo leer el origen";
    return;
  }
  std::error_code ec;
  const fs::path target = path::Resolve(targetFolder) / result.file;
  if (!fs::is_regular_file(target, ec)) {
    result.problem = "no está en el destino";
    return;
  }
  if (!fileSummary(target, result.bytes, result.digest)) {
    result.problem = "no se pudo leer el destino";
    return;
  }
  if (sourceBytes != result.bytes || sourceDigest != result.digest)
    result.problem = "el archivo difiere (resumen SHA-256 distinto)";
}

// The source's table files beside its tables (tableFiles), each to be copied.
void listFiles(const std::string& sourceFolder, Outcome& out) {
  // Must run before openSources, which treats a folder without tables as empty unless files were
  // listed here.
  for (const std::string& name : storage::tableFiles(sourceFolder)) out.files.push_back(FileResult{name, 0, "", ""});
}

// Sums up the target's table and compares it with the source's summary.
void check(const std::string& targetFolder, Source& src, TableResult& result) {
  if (!Summarize(*src.table, result.source)) {
    result.problem = "no se pudo leer el origen: " + errorOf(*src.table);
    return;
  }
  // The target gets a buffer of its own but the source's declaration, so both sides are read with
  // the same fields and the same key.
  RecordCopy record(*src.desc);
  Table target(*src.desc, record.data());
  // The incomplete option is passed because Move checks the copy while its mark is still in the
  // folder.
  if (!target.open(fileIn(targetFolder, src.name), storage::OpenOptions{.readOnly = true, .incomplete = true})) {
    result.problem = target.error().code == ErrorCode::FileNotFound ? "no está en el destino"
                                                                    : "no se pudo leer el destino: " + errorOf(target);
    return;
  }
  if (!Summarize(target, result.target)) {
    result.problem = "no se pudo leer el destino: " + errorOf(target);
    return;
  }
  const Summary& a = result.source;
  const Summary& b = result.target;
  // The tests go from the plainest cause to the least specific. With 100 records on both sides but
  // 99 reached by reading, the digests could agree and still leave a record out, so coverage is
  // tested before the digest.
  if (a.records != b.records)
    result.problem = "el origen tiene " + std::to_string(a.records) + " registros y el destino " + std::to_string(b.records);
  else if (a.read != a.records || b.read != b.records)
    result.problem = "las llaves no cubren todos los registros (origen " + std::to_string(a.read) + " de " +
                     std::to_string(a.records) + ", destino " + std::to_string(b.read) + " de " + std::to_string(b.records) + ")";
  else if (a.digest != b.digest)
    result.problem = "los registros difieren (resumen SHA-256 distinto)";
}

bool prepareFolders(const std::string& sourceFolder, const std::string& targetFolder, Outcome& out) {
  if (!path::FolderExists(sourceFolder)) {
    out.failure = "No existe la carpeta de origen \"" + sourceFolder + "\".";
    return false;
  }
  if (!path::FolderExists(targetFolder)) {
    out.failure = "No existe la carpeta de destino \"" + targetFolder + "\".";
    return false;
  }
  std::error_code ec;
  // Compares the folders themselves rather than their spelling, so two paths to one folder are
  // caught.
  if (fs::equivalent(path::Resolve(sourceFolder), path::Resolve(targetFolder), ec)) {
    out.failure = "La carpeta de origen y la de destino son la misma.";
    return false;
  }
  return true;
}

// Opens every stored table of the source; false (nothing written) when one
// cannot be read or the folder holds none.
bool openSources(const std::string& sourceFolder, const Declarations& declarations, std::vector<Source>& sources,
                 Outcome& out) {
  const std::vector<std::string> stored = storage::storedTables(sourceFolder);
  if (stored.empty() && out.files.empty()) {
    out.failure = "La carpeta de origen \"" + sourceFolder + "\" no tiene tablas que copiar.";
    return false;
  }
  for (const std::string& name : stored) {
    Source s;
    TableResult r;
    r.table = name;
    if (openSource(sourceFolder, name, declarations, s, r.problem)) {
      r.version = s.desc->version;
      sources.push_back(std::move(s));
    }
    // Failed tables are added too, so one run reports all the unreadable tables instead of
    // stopping at the first.
    out.tables.push_back(std::move(r));
  }
  // Returning here on any failure guarantees that, on success, sources[i] and out.tables[i] are
  // the same table.
  if (!names(out).empty()) {
    out.failure = "No se copió nada; no se pueden leer del origen:\n" + details(out);
    return false;
  }
  return true;
}

// A value as a line of a report can show it: bytes that are not text become "?".
std::string shownText(std::string_view v) {
  std::string out;
  // Each turn keeps the text before the bad byte, writes "?" and goes on after it: "ab", one bad
  // byte and "cd" give "ab?cd".
  for (std::size_t at; (at = text::InvalidAt(v)) != std::string_view::npos; v.remove_prefix(at + 1)) {
    out.append(v.substr(0, at));
    out += '?';
  }
  out.append(v);
  return out;
}

// The record as a person finds it: its key's values, else its place in the
// stored order.
std::string recordName(const TableDesc& t, const void* rec, std::int64_t ordinal) {
  const KeyDesc* key = digestKey(t);
  // A blank key would not help to find the record, so the running number is used instead.
  if (!key || keyBlank(t, *key, rec)) return "registro número " + std::to_string(ordinal);
  std::string s = "registro con ";
  for (std::size_t i = 0; i < key->parts.size(); ++i) {
    const FieldDesc& f = t.fields[key->parts[i].field];
    if (i) s += ", ";
    s += std::string(f.label) + " = " + shownText(storage::fieldText(f, rec));
  }
  return s;
}

// The texts of the sources that no storage takes (bytes that are not UTF-8,
// or a NUL), each by its table, record and field; empty when there are none.
// A table's problem names how many it holds.
std::string invalidTexts(std::vector<Source>& sources, std::vector<TableResult>& results) {
  // Limits the lines for bad texts, not the count: 23 bad texts give 20 lines and a last one
  // saying 3 more.
  constexpr int kShown = 20;
  std::string lines;
  int found = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    Source& s = sources[i];
    const TableDesc& t = s.desc->stored();
    // Tables without text fields have nothing to check and are not read at all.
    if (std::none_of(t.fields.begin(), t.fields.end(), [](const FieldDesc& f) { return storage::IsText(f.type); }))
      continue;
    // Counts texts, not records: a record with two bad fields adds 2.
    int here = 0;
    std::int64_t ordinal = 0;
    const bool read = readAll(*s.table, nullptr, [&] {
      ++ordinal;
      const void* rec = s.table->record();
      for (const FieldDesc& f : t.fields) {
        if (!storage::IsText(f.type)) continue;
        const std::string_view v = f.getText(rec);
        if (text::InvalidAt(v) == std::string_view::npos) continue;
        ++here;
        if (++found <= kShown)
          lines += s.name + ", " + recordName(t, rec, ordinal) + ": " + storage::invalidTextMessage(f.label, v) + "\n";
      }
      return true;
    });
    // A failed read adds a line as well, so the returned text is not empty and Move stops.
    if (!read) {
      results[i].problem = "no se pudo leer el origen: " + errorOf(*s.table);
      lines += s.name + ": " + results[i].problem + "\n";
      ++found;
    } else if (here > 0) {
      results[i].problem = std::to_string(here) + (here == 1 ? " texto no válido" : " textos no válidos");
    }
  }
  if (found > kShown) lines += "… y " + std::to_string(found - kShown) + " más.\n";
  return lines;
}

}  // namespace

// The slots are read here, once, so the names must be bound before this object is built; later
// changes to a slot have no effect. Null entries, aliases and tables of other drivers are left
// out, and a declaration listed twice is kept once.
Declarations::Declarations(std::span<const TableDesc* const> tables) {
  for (const TableDesc* t : tables) {
    if (!t || t->isAlias() || t->driver != storage::Driver::Keyed) continue;
    auto& list = byName_[storedNameOf(*t)];
    if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
  }
  // Sorts newest version first, the order openSource relies on; equal versions keep the order they
  // were given in.
  for (auto& [name, list] : byName_)
    std::stable_sort(list.begin(), list.end(), [](const TableDesc* a, const TableDesc* b) { return a->version > b->version; });
}

const std::vector<const TableDesc*>& Declarations::of(std::string_view storedName) const {
  // Static, so that the reference returned for an unknown name stays valid.
  static const std::vector<const TableDesc*> none;
  auto it = byName_.find(upper(std::string(storedName)));
  return it == byName_.end() ? none : it->second;
}

// Feeds the records to the hash in key order, so two tables with the same records in a different
// stored order still agree when they have a primary or unique key. out.read counts the records
// hashed and out.records what the table reports; the caller compares them. On failure the digest
// stays empty.
bool Summarize(Table& table, Summary& out) {
  out = {};
  if (sodium_init() < 0) return false;
  const TableDesc& t = table.desc().stored();
  const KeyDesc* key = digestKey(t);
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::string line;
  auto feed = [&](bool onlyBlank) {
    // onlyBlank is captured by value because feed's parameter is gone by the time the returned
    // function runs.
    return [&, onlyBlank]() {
      if (onlyBlank && !keyBlank(t, *key, table.record())) return true;
      line.clear();
      appendCanonical(t, table.record(), line);
      crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(line.data()), line.size());
      ++out.read;
      return true;
    };
  };
  if (!readAll(table, key, feed(false))) return false;
  // A key that excludes blanks does not reach records whose key is blank, so a second pass in
  // stored order adds just those. With 10 records, 2 of them blank, the passes hash 8 and 2, and
  // read equals records again.
  if (key && key->excludeBlank && !readAll(table, nullptr, feed(true))) return false;
  out.records = table.records();
  if (table.error().code != ErrorCode::None) return false;
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);
  out.digest = hex(digest, sizeof digest);
  return true;
}

// Writes nothing: both sides are opened read-only. A difference in one table does not stop the
// others from being checked, so the failure names them all.
Outcome Compare(const std::string& sourceFolder, const std::string& targetFolder, const Declarations& declarations) {
  Outcome out;
  std::vector<Source> sources;
  if (!prepareFolders(sourceFolder, targetFolder, out)) return out;
  listFiles(sourceFolder, out);
  if (!openSources(sourceFolder, declarations, sources, out)) return out;
  for (std::size_t i = 0; i < sources.size(); ++i) check(targetFolder, sources[i], out.tables[i]);
  for (FileResult& f : out.files) checkFile(sourceFolder, targetFolder, f);
  const std::string differing = names(out);
  out.good = differing.empty();
  if (!out.good) out.failure = "El destino no es igual al origen en: " + differing + ".\n" + details(out);
  return out;
}

// The order of the steps protects the target: the source is fully examined first, then the mark is
// written, then the target tables are opened, and no record is written or removed until all of
// them were accepted. From the mark on, an interrupted run leaves the folder recognizable as
// incomplete.
Outcome Move(const std::string& sourceFolder, const std::string& targetFolder, const Declarations& declarations,
             const Options& options) {
  Outcome out;
  std::vector<Source> sources;
  if (!prepareFolders(sourceFolder, targetFolder, out)) return out;
  listFiles(sourceFolder, out);
  if (!openSources(sourceFolder, declarations, sources, out)) return out;
  // Text that the target could not store stops the copy before it starts.
  if (const std::string bad = invalidTexts(sources, out.tables); !bad.empty()) {
    out.failure = "No se copió nada; el origen tiene textos que no se pueden guardar (bytes que no son UTF-8, o "
                  "caracteres nulos):\n" +
                  bad + "Corríjalos en la carpeta de origen y repita la copia.";
    return out;
  }
  const fs::path mark = path::Resolve(targetFolder) / kIncompleteMark;
  std::error_code ec;
  // A mark already there means that an earlier copy did not finish, so the data in the folder may
  // be replaced. This must be asked before writeMark creates the file.
  const bool redo = fs::exists(mark, ec);

  if (!writeMark(mark, sourceFolder, "")) {
    // A mark from an earlier copy is kept, since that folder is still incomplete.
    if (!redo) fs::remove(mark, ec);
    out.failure = "No se puede escribir en la carpeta de destino \"" + targetFolder + "\".";
    return out;
  }
  // Every target table opened (created empty when missing) before anything
  // is copied. A target with data is someone's: refused, the mark taken back,
  // unless a failed copy left it there. Each table is looked at itself, so no
  // driver's listing of a folder decides what gets emptied.
  struct Target {
    std::unique_ptr<TableDesc> desc;  // may create the table (also one the program never creates)
    std::unique_ptr<Table> table;
  };
  std::vector<Target> targets;
  auto refuse = [&](std::string failure) {
    if (!redo) fs::remove(mark, ec);
    out.failure = std::move(failure);
    return out;
  };
  // A table file there is data as well.
  if (!redo) {
    for (const FileResult& f : out.files) {
      if (fs::exists(path::Resolve(targetFolder) / f.file, ec))
        return refuse("La carpeta de destino \"" + targetFolder + "\" ya tiene datos (" + f.file +
                      "). Copie a una carpeta sin datos.");
    }
  }
  for (Source& s : sources) {
    Target t;
    // A copy, so that setting create does not change the program's shared declaration. It is held
    // by pointer because the table refers to it, and its address must hold while the vector grows.
    t.desc = std::make_unique<TableDesc>(*s.desc);
    t.desc->create = true;
    // The target shares the source's record buffer: a record read from the source is already in
    // place for target.add(), with no copying of fields.
    t.table = std::make_unique<Table>(*t.desc, s.record.data());
    if (!t.table->open(fileIn(targetFolder, s.name), storage::OpenOptions{.incomplete = true}))
      return refuse("No se pudo abrir " + s.name + " en la carpeta de destino \"" + targetFolder + "\": " + errorOf(*t.table));
    if (t.table->readOnly()) return refuse("No se puede escribir en la carpeta de destino \"" + targetFolder + "\".");
    const std::int64_t n = t.table->records();
    if (n > 0 && !redo)
      return refuse("La carpeta de destino \"" + targetFolder + "\" ya tiene datos (" + s.name + ": " + std::to_string(n) +
                    " registros). Copie a una carpeta sin datos.");
    targets.push_back(std::move(t));
  }
  // Set once every target table was accepted; a refusal returns before this point.
  out.touched = true;

  // At least 1, since a batch of 0 would ask for empty pages.
  const int batch = std::max(1, options.batch);
  std::string failed;
  for (std::size_t i = 0; i < sources.size() && failed.empty(); ++i) {
    Source& s = sources[i];
    TableResult& result = out.tables[i];
    Table& target = *targets[i].table;
    Table& source = *s.table;
    Progress progress{s.name, 0, source.records(), static_cast<int>(i + 1), static_cast<int>(sources.size())};
    // Counted again, because records may have arrived since the table was opened. On a repeated
    // copy, what the earlier one left is emptied here.
    if (const std::int64_t there = target.records(); there > 0) {
      if (!redo) {  // written meanwhile by someone else: left as it is
        failed = result.problem = "el destino ya tiene " + std::to_string(there) + " registros";
        break;
      }
      if (!target.empty()) {
        failed = result.problem = "no se pudo vaciar en el destino: " + errorOf(target);
        break;
      }
    }
    // Back to the start in stored order, because the text check has already read to the end.
    // Adding in that order also keeps the digests comparable for tables without a usable key.
    if (!source.set(nullptr)) {
      failed = result.problem = "no se pudo leer el origen: " + errorOf(source);
      break;
    }
    for (;;) {
      // Each batch is its own transaction, closed by the commit or the rollback below, so a
      // failure undoes the current batch and not the earlier ones.
      if (!storage::logout(0, {&target})) {
        failed = result.problem = "no se pudo escribir en el destino: " + std::string(storage::lastError().text);
        break;
      }
      bool added = true;
      // Returning false stops the page at the first record the target rejects; added remembers it,
      // because the count alone would not tell that from a short page.
      const int n = source.nextPage(batch, [&] {
        added = target.add();
        return added;
      });
      // Bringing no records is normal at the end, which the source reports as NotAvailable;
      // another code means that the read failed.
      if (!added || (n == 0 && source.error().code != ErrorCode::NotAvailable)) {
        failed = result.problem = !added ? "no se pudo escribir en el destino: " + errorOf(target)
                                         : "no se pudo leer el origen: " + errorOf(source);
        storage::rollback();
        break;
      }
      if (!storage::commit()) {
        failed = result.problem = "no se pudo escribir en el destino: " + std::string(storage::lastError().text);
        break;
      }
      progress.copied += n;
      // Reports batches that brought records, and also an empty table once, as 0 of 0. The empty
      // last page of a table that filled its batches exactly is not reported again.
      if (n > 0 || progress.copied == 0) {
        if (options.progress) options.progress(progress);
      }
      // A short page is the last one. With batches of 500, 1200 records end at the page of 200,
      // while 1000 records need a third page that brings 0.
      if (n < batch) break;
    }
  }

  // Lets go of the target tables before the check, which opens each one anew and so reads what was
  // stored.
  targets.clear();
  // The table files beside the tables, once every table is copied.
  for (std::size_t i = 0; i < out.files.size() && failed.empty(); ++i) {
    storage::Error err;
    if (!storage::copyTableFile(sourceFolder, out.files[i].file, targetFolder, err))
      failed = out.files[i].problem = "no se pudo copiar: " + err.text;
  }
  // Skipped after a failure, so the report names what failed and not the tables that were not
  // reached.
  if (failed.empty()) {
    for (std::size_t i = 0; i < sources.size(); ++i) check(targetFolder, sources[i], out.tables[i]);
    for (FileResult& f : out.files) checkFile(sourceFolder, targetFolder, f);
  }
  // Each failure above set the problem of its table or file along with failed, so an empty list
  // here also means that nothing failed.
  const std::string differing = names(out);
  if (differing.empty()) {
    fs::remove(mark, ec);
    // While the mark remains, the folder counts as incomplete, so good is not set even though the
    // contents match.
    if (ec || fs::exists(mark, ec)) {
      out.failure = "La copia quedó igual al origen, pero no se pudo quitar la marca \"" + std::string(kIncompleteMark) +
                    "\" de la carpeta de destino.";
      return out;
    }
    out.good = true;
    return out;
  }
  // Rewritten with the problems found. Leaving it there is what lets the next Move into this
  // folder empty the tables and start over.
  writeMark(mark, sourceFolder, "Problemas:\n" + details(out));
  out.failure = (failed.empty() ? "La copia no quedó igual al origen en: " : "La copia falló en: ") + differing + ".\n" +
                details(out) + "La carpeta de destino quedó marcada como incompleta (\"" + kIncompleteMark + "\").";
  return out;
}

}  // namespace kvl::migrate
