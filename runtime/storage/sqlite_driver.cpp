// The SQLite driver: connections to a folder's database file, the collation
// of case-insensitive keys, and the thread's transaction over several folders
// as one connection with the other databases attached.
#include "runtime/storage/sqlite_driver.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <unordered_map>

#include "runtime/core/os_lock.h"
#include "runtime/core/text.h"
#include "runtime/storage/internal.h"
#include "runtime/storage/page_log.h"
#include "runtime/storage/pool.h"
#include "runtime/storage/text_search_weight.h"
#include "runtime/storage/tuning.h"

namespace kvl::storage {

namespace internal {

namespace {

constexpr const char* kDatabaseName = "Kavrel.db";
constexpr const char* kLockName = "Kavrel.holds";
std::atomic<int> g_writeMemoryKiB{256 * 1024};  // changes a transaction keeps in memory

// Keys that ignore letter case: Spanish letters folded, trailing spaces ignored.
int collateNoCase(void*, int la, const void* a, int lb, const void* b) {
  return compareNoCase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                       std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

// Waits for another user's write in short random steps: SQLite's own waits
// grow to 100 ms, which lets a busy writer starve the others.
int busyWait(void* p, int count) {
  auto* c = static_cast<Connection*>(p);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (count == 0) c->busySince = now;
  if (now - c->busySince >= c->busyMs) return 0;
  thread_local std::minstd_rand rng(static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id())));
  std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 4000));
  return 1;
}

}  // namespace

void setBusy(Connection& c, int ms) {
  c.busyMs = ms;
  sqlite3_busy_handler(c.db, ms > 0 ? &busyWait : nullptr, &c);
}

void sqliteError(Error& err, sqlite3* db, int rc) {
  int base = rc & 0xff;
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (base) {
    case SQLITE_CONSTRAINT: setError(err, ErrorCode::DuplicateKey, msg); break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: setError(err, ErrorCode::AccessDenied, msg); break;
    case SQLITE_CANTOPEN: setError(err, ErrorCode::AccessDenied, msg); break;
    case SQLITE_CORRUPT: setError(err, ErrorCode::KeysMustBeRebuilt, msg); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: setError(err, ErrorCode::DriverError, kBusyText); break;
    default: setError(err, ErrorCode::DriverError, msg); break;
  }
}

Connection::~Connection() {
  for (auto& [sql, st] : statements) sqlite3_finalize(st);
  if (db) sqlite3_close_v2(db);
}

std::uint64_t Connection::newStatementsEpoch() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

sqlite3_stmt* Connection::prepare(const std::string& sql, Error& err) {
  auto it = statements.find(sql);
  if (it != statements.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqliteError(err, db, rc);
    return nullptr;
  }
  statements.emplace(sql, st);
  return st;
}

bool Connection::exec(const std::string& sql, Error& err) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
  if (msg) sqlite3_free(msg);
  if (rc != SQLITE_OK) {
    sqliteError(err, db, rc);
    return false;
  }
  return true;
}

ConnectionRead::ConnectionRead(Connection* c) : c_(c) {
  // In a transaction, or a statement still reading (it holds a read of its
  // own, on some database of the connection): the reads share that.
  if (!sqlite3_get_autocommit(c->db) || sqlite3_txn_state(c->db, nullptr) != SQLITE_TXN_NONE) return;
  began_ = step(c->beginRead, "BEGIN");
}

void ConnectionRead::end() {
  if (!began_) return;
  began_ = false;
  versions_.clear();
  if (!sqlite3_get_autocommit(c_->db) && !step(c_->commitRead, "COMMIT")) step(c_->rollbackRead, "ROLLBACK");
}

ConnectionRead* Session::openingReadOf(Connection* c) {
  if (openingTogether == 0 || c == nullptr) return nullptr;
  if (creatingConn != nullptr && creatingConn != c) endCreating();
  if (openingConn != c) {
    endOpeningRead();
    openingRead = std::make_unique<ConnectionRead>(c);
    openingConn = c;
  }
  return openingRead.get();
}

void Session::endOpeningRead() {
  openingRead.reset();
  openingConn = nullptr;
}

bool Session::creatingOn(Connection* c) {
  if (openingTogether == 0 || c == nullptr) return false;
  if (creatingConn == c) return true;
  endCreating();
  endOpeningRead();
  Error err;
  if (!sqlite3_get_autocommit(c->db) || !c->exec("BEGIN IMMEDIATE", err)) return false;
  creatingConn = c;
  return true;
}

void Session::endCreating() {
  Connection* c = std::exchange(creatingConn, nullptr);
  if (c == nullptr || sqlite3_get_autocommit(c->db)) return;
  Error err;
  if (!c->exec("COMMIT", err)) c->exec("ROLLBACK", err);
}

// Runs one of the connection's kept statements.
bool ConnectionRead::step(KeptStatement& k, const char* sql) {
  Error ignored;
  sqlite3_stmt* st = c_->prepareKept(k, [sql] { return std::string(sql); }, ignored);
  if (!st) return false;
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE;
}

void Connection::forget(const std::string& schema) { forgetNaming("\"" + schema + "\"."); }

void Connection::forgetNaming(std::string_view fragment) {
  statementsEpoch = newStatementsEpoch();
  for (auto it = statements.begin(); it != statements.end();) {
    if (it->first.find(fragment) != std::string::npos) {
      sqlite3_finalize(it->second);
      it = statements.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

// A transaction's changed pages stay in memory until its commit, up to a
// limit: a page written out early would lock the database against every reader
// from then until the commit. Only a transaction that changes more than the
// limit writes out early.
bool keepWritesInMemory(Connection& c, const std::string& schema, Error& err) {
  return c.exec("PRAGMA \"" + schema + "\".cache_spill=" + std::to_string(-c.writeMemoryKiB), err);
}

// Gives the connection's databases the limit now set.
bool applyWriteMemory(Connection& c, Error& err) {
  const int kib = g_writeMemoryKiB.load();
  if (c.writeMemoryKiB == kib) return true;
  c.writeMemoryKiB = kib;
  if (!keepWritesInMemory(c, "main", err)) return false;
  for (const auto& [file, schema] : c.attached)
    if (!keepWritesInMemory(c, schema, err)) return false;
  return true;
}

bool openConnection(Connection& c, const std::string& file, bool create, bool readOnly, Error& err) {
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  flags |= readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
  int rc = sqlite3_open_v2(file.c_str(), &c.db, flags, pageLogVfs());
  if (rc != SQLITE_OK) {
    sqliteError(err, c.db, rc);
    sqlite3_close_v2(c.db);
    c.db = nullptr;
    return false;
  }
  c.readOnly = readOnly || sqlite3_db_readonly(c.db, "main") == 1;
  setBusy(c, busyTimeout());
  sqlite3_create_collation_v2(c.db, "KVL_NOCASE", SQLITE_UTF8, nullptr, &collateNoCase, nullptr);
  // Rollback journal: a commit over several attached databases stays atomic.
  if (!c.exec("PRAGMA journal_mode=DELETE", err)) return false;
  if (!c.exec("PRAGMA synchronous=FULL", err)) return false;
  // The tables' registry is made by the write that makes a database's first
  // table, not here: a new database costs no commit of its own.
  return applyWriteMemory(c, err);
}

bool denied(Error& err) {
  setError(err, ErrorCode::AccessDenied);
  return false;
}

std::string savepointName(int depth) { return "kvl_sp" + std::to_string(depth); }

// A text as one string of a trigram table's query: its characters taken
// literally.
std::string ftsString(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

// The query of a trigram table that narrows the rows holding text s (of three
// characters or more) and how many rows it is expected to give (-1: not
// weighed). Every trigram of s as one phrase reads the rows of each trigram
// whole, and a common one ("E 0", " 00") holds a good part of the table; so
// each trigram is first weighed by a short read of its rows (exact for a rare
// one, else told from how far into the table its first rows reach). The query
// starts from the rarest and adds another where the rows it is expected to
// leave out (were it independent of those taken) cost more to read than its
// own list; each one added is weighed with those taken and kept only when it
// did leave rows out (trigrams of one word are held by the same rows). The
// rows it gives hold every trigram taken, a superset of the rows holding s,
// which the condition then decides. A number's digits are asked for as the
// phrase, weighed the same way. tableRows, when given, takes the table's
// last position as the weighing read it (-1: not read).
std::pair<std::string, std::int64_t> trigramQuery(const TextSearchIndex& index, std::string_view s,
                                                  std::int64_t* tableRows = nullptr) {
  struct Trigram {
    std::string text;
    std::size_t at;  // in characters
    std::int64_t rows = 0;
  };
  constexpr std::int64_t kSampled = 256;  // rows read to weigh a trigram
  // A row the query gives costs about a hundred times a row of a trigram's
  // list (it is looked up, checked and sorted); a trigram is added for less
  // than half what it is expected to save.
  constexpr std::int64_t kRowCost = 100;
  constexpr std::int64_t kMargin = 2;
  constexpr std::size_t kMost = 4;   // trigrams taken
  constexpr int kMostTries = 6;      // weighings of a query with one more
  std::pair<std::string, std::int64_t> phrase{ftsString(s), -1};
  if (tableRows) *tableRows = -1;
  const std::string& rows = index.rows;
  const std::string& table = index.table;
  Database* db = indexStore(rows);
  if (!db) return phrase;
  const auto read = [db](const std::string& sql, std::span<const SqlValue> values, std::span<const Cell> columns,
                         std::vector<SqlValue>& cells) {
    Error err;
    return db->driver->readRows(db, sql, values, columns, cells, err);
  };

  // A text typed key by key is weighed again for every read of its pages:
  // the last weighing of the thread serves for a second.
  struct Kept {
    const Database* db = nullptr;
    std::string rows, text, query;
    std::int64_t expected = -1, total = -1;
    std::chrono::steady_clock::time_point when;
  };
  thread_local Kept kept;
  const auto now = std::chrono::steady_clock::now();
  if (kept.db == db && kept.rows == rows && kept.text == s && now - kept.when < std::chrono::seconds(1)) {
    if (tableRows) *tableRows = kept.total;
    return {kept.query, kept.expected};
  }

  std::vector<std::size_t> starts;  // of each character, in bytes
  for (std::size_t i = 0; i < s.size(); i += std::max<std::size_t>(1, text::CharLen(s, i))) starts.push_back(i);
  starts.push_back(s.size());
  std::vector<Trigram> grams;
  for (std::size_t c = 0; c + 3 < starts.size(); ++c) {
    std::string g(s.substr(starts[c], starts[c + 3] - starts[c]));
    if (std::none_of(grams.begin(), grams.end(), [&](const Trigram& x) { return x.text == g; }))
      grams.push_back({std::move(g), c});
  }

  std::vector<SqlValue> cells;
  const Cell one[] = {Cell::Number};
  if (!read("SELECT max(_pos) FROM " + table, {}, one, cells) || cells.size() != 1) return phrase;
  const std::int64_t total = std::max<std::int64_t>(1, std::get<std::int64_t>(cells[0]));
  if (tableRows) *tableRows = total;
  const std::string weigh = "SELECT count(*), max(rowid) FROM (SELECT rowid FROM " + rows + "(?) LIMIT " +
                            std::to_string(kSampled) + ")";
  const Cell two[] = {Cell::Number, Cell::Number};
  // A query's first rows read (up to kSampled) and the position of the last.
  // The texts typed after one another share most of their trigrams: each
  // query's weighing serves the thread for a minute while the table's last
  // position stays, as it only guides the choice of the trigrams (the
  // condition decides the rows).
  struct Weighed {
    std::int64_t rows = 0, last = 0;
    std::chrono::steady_clock::time_point when;
  };
  thread_local std::unordered_map<std::string, Weighed> weighed;
  const std::string place = db->file + "\n" + rows + "\n" + std::to_string(total) + "\n";
  const auto sample = [&](const std::string& query, std::int64_t& n, std::int64_t& last) {
    const std::string key = place + query;
    if (const auto at = weighed.find(key); at != weighed.end() && now - at->second.when < std::chrono::minutes(1)) {
      n = at->second.rows;
      last = at->second.last;
      return true;
    }
    cells.clear();
    const SqlValue value = query;
    if (!read(weigh, std::span(&value, 1), two, cells) || cells.size() != 2) return false;
    n = std::get<std::int64_t>(cells[0]);
    last = std::get<std::int64_t>(cells[1]);
    if (weighed.size() >= 4096) weighed.clear();
    weighed[key] = {n, last, now};
    return true;
  };
  // The first rows read of a query, up to kSampled, and the position of the
  // last: all its rows when fewer, else as many as that share of the table
  // holds.
  const auto rowsOf = [total](std::int64_t n, std::int64_t last) {
    return n < kSampled ? n : std::max(n, n * total / std::max<std::int64_t>(1, last));
  };
  // A number's digits: no trigram of digits is held by most rows, and the
  // phrase, read by its positions, gives the rows holding the digits alone,
  // where its trigrams taken apart would give every row holding any of them
  // ("99999" is "999" three times over).
  if (index.number) {
    std::int64_t n = 0, last = 0;
    if (!sample(phrase.first, n, last)) return phrase;
    kept = {db, rows, std::string(s), phrase.first, rowsOf(n, last), total, now};
    return {phrase.first, rowsOf(n, last)};
  }
  for (Trigram& g : grams) {
    std::int64_t n = 0, last = 0;
    if (!sample(ftsString(g.text), n, last)) return phrase;
    g.rows = rowsOf(n, last);
  }
  std::stable_sort(grams.begin(), grams.end(), [](const Trigram& a, const Trigram& b) { return a.rows < b.rows; });

  std::size_t taken = 1;
  std::int64_t expected = grams[0].rows;
  std::string query = ftsString(grams[0].text);
  // Those sharing no character with one taken first: they leave out more.
  std::vector<const Trigram*> others;
  for (std::size_t i = 1; i < grams.size(); ++i) others.push_back(&grams[i]);
  std::stable_partition(others.begin(), others.end(), [&](const Trigram* g) {
    return g->at >= grams[0].at + 3 || grams[0].at >= g->at + 3;
  });
  int tries = 0;
  for (const Trigram* g : others) {
    if (expected == 0 || taken >= kMost || tries >= kMostTries) break;
    // The rows both would hold, were they independent.
    const auto left = static_cast<std::int64_t>(static_cast<double>(expected) * static_cast<double>(g->rows) / total);
    if ((expected - left) * kRowCost <= kMargin * g->rows) continue;
    ++tries;
    const std::string wider = query + " AND " + ftsString(g->text);
    std::int64_t n = 0, last = 0;
    if (!sample(wider, n, last)) return phrase;
    const std::int64_t after = rowsOf(n, last);
    // Kept where it left out rows worth more than its list.
    if ((expected - after) * kRowCost <= kMargin * g->rows) continue;
    ++taken;
    query = wider;
    expected = after;
  }
  kept = {db, rows, std::string(s), query, expected, total, now};
  return {query, expected};
}

// The least key of the column of index (folded, as its key orders it), for a
// second on the thread; nothing when the column has no key that gives it
// at once, or no rows.
std::optional<std::string> leastKey(const TextSearchIndex& index) {
  Database* db = indexStore(index.rows);
  if (!db) return std::nullopt;
  struct Kept {
    const Database* db = nullptr;
    std::string rows;
    std::optional<std::string> key;
    std::chrono::steady_clock::time_point when;
  };
  thread_local Kept kept;
  const auto now = std::chrono::steady_clock::now();
  if (kept.db == db && kept.rows == index.rows && now - kept.when < std::chrono::seconds(1)) return kept.key;
  // A read of the key's first entry takes some tens of steps; without such
  // a key it would read the whole table, and gives up.
  constexpr std::uint64_t kSteps = 1000;
  std::vector<SqlValue> cells;
  const Cell one[] = {Cell::Text};
  Error err;
  bool read;
  {
    ReadBudget budget(kSteps);
    read = db->driver->readRows(db,
                                "SELECT x." + index.column + " FROM " + index.table + " AS x ORDER BY x." + index.column +
                                    " COLLATE KVL_NOCASE LIMIT 1",
                                {}, one, cells, err);
  }
  std::optional<std::string> key;
  if (read && cells.size() == 1) key = std::get<std::string>(cells[0]);
  kept = {db, index.rows, key, now};
  return key;
}

// Statements of SQLite: "?" parameters, texts folded by the collation the
// keys' indexes are built with.
class SqliteDialect final : public SqlDialect {
 public:
  std::string param(int) const override { return "?"; }
  std::string folded(std::string_view expr) const override { return std::string(expr) + " COLLATE KVL_NOCASE"; }
  // The collation of one side decides the comparison.
  std::string foldedOperand(std::string_view expr) const override { return std::string(expr); }
  bool glob() const override { return true; }
  bool readsWithinBudget() const override { return true; }
  bool readsRangesApart() const override { return true; }

  // ASCII text goes through LIKE (which folds ASCII letters), other text
  // through GLOB with a class per letter ("[Óó]"), which no index helps and
  // costs more per row.
  // An indexed column's rows are first those its trigram table finds for
  // the text's trigrams (trigramQuery): the table folds case as this
  // condition does, and answers only a text of three characters or more.
  // A number's table holds its digits as the cast to text writes them: the
  // rows starting with the digits are among those holding them. A number's
  // order is not its digits' (containsInOrder walks it from its start), so
  // the rows holding the digits lie spread over the walk: about one in the
  // table's rows over those the index gives.
  std::string contains(std::string_view expr, std::string_view t, bool anywhere, std::vector<std::string>& values,
                       const TextSearchIndex* index = nullptr) const override {
    const std::string_view s = text::Clip(t);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < s.size(); i += std::max<std::size_t>(1, text::CharLen(s, i))) ++characters;
    if (index && (anywhere || index->number) && characters >= 3) {
      std::int64_t total = -1;
      auto [query, expected] = trigramQuery(*index, s, &total);
      noteIndexRows(expected);
      if (index->number && expected >= 0 && total > 0) noteWalkSpacing(total / std::max<std::int64_t>(1, expected));
      values.push_back(std::move(query));
      return "(" + index->position + " IN (SELECT rowid FROM " + index->rows + "(?)) AND " +
             contains(expr, t, anywhere, values) + ")";
    }
    const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string p = anywhere ? (ascii ? "%" : "*") : "";
    if (ascii) {
      for (char ch : s) {
        if (ch == '%' || ch == '_' || ch == '\\') p += '\\';
        p += ch;
      }
      values.push_back(p + "%");
      return std::string(expr) + " LIKE ? ESCAPE '\\'";
    }
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = std::max<std::size_t>(1, text::CharLen(s, i));
      const std::string_view ch = s.substr(i, n);
      i += n;
      const std::string up = text::Upper(ch), lo = text::Lower(ch);
      if (up != lo)
        p += "[" + up + lo + "]";
      else if (ch == "*" || ch == "?" || ch == "[")
        p += "[" + std::string(ch) + "]";
      else
        p += ch;
    }
    values.push_back(p + "*");
    return std::string(expr) + " GLOB ?";
  }

  // A row holding the text at its start lies in the order from the text's
  // first three characters on; any other row holding it is one the trigram
  // table finds not beginning with them. The walk starts at the least of
  // those characters and the keys of the few such rows (looked up), so it
  // passes no row before the first that may hold the text; where there are
  // more of them than kFewOthers, at the order's start, as without the
  // index. The trigram table folds letters beyond ASCII by its own tables,
  // which the keys' collation may not share: only a text whose first three
  // characters are ASCII is walked from them. A number's order is not its
  // digits' as text: it is walked from its start.
  std::string containsInOrder(std::string_view expr, std::string_view t, bool anywhere,
                              std::vector<std::string>& values, const TextSearchIndex& index) const override {
    const std::string_view s = text::Clip(t);
    if (!anywhere || index.number || s.size() < 3 ||
        std::any_of(s.begin(), s.begin() + 3, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      return contains(expr, t, anywhere, values);
    constexpr int kFewOthers = 64;
    const std::string first(text::Truncate(s, 3));
    // No key before those characters: the walk starts at the order's start
    // either way.
    if (const auto least = leastKey(index); least && compareNoCase(first, *least) <= 0)
      return contains(expr, t, anywhere, values);
    values.push_back(first);
    values.push_back("(" + trigramQuery(index, s).first + ") NOT ^" + ftsString(first));
    const std::string others = "SELECT x." + index.column + " FROM " + index.table + " AS x WHERE x._pos IN (SELECT rowid FROM " +
                               index.rows + "(?) LIMIT " + std::to_string(kFewOthers + 1) + ")";
    const std::string from = "(SELECT CASE WHEN count(*) > " + std::to_string(kFewOthers + 1) +
                             " THEN '' ELSE min(v COLLATE KVL_NOCASE) END FROM (SELECT ? AS v UNION ALL " + others + "))";
    return "(" + folded(expr) + " >= " + from + " AND " + contains(expr, t, anywhere, values) + ")";
  }

  // Through the Julian day of the date's midnight.
  std::string calendarPart(char part, std::string_view dayExpr, std::int64_t day0) const override {
    const char* format = part == 'd' ? "%d" : part == 'm' ? "%m" : "%Y";
    return "CAST(strftime('" + std::string(format) + "', " + std::string(dayExpr) + " + " + std::to_string(2451544 - day0) +
           ".5) AS INTEGER)";
  }
};

const SqliteDialect& dialectOfSqlite() {
  static const SqliteDialect d;
  return d;
}

void bindValue(sqlite3_stmt* st, int index, const SqlValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v))
    sqlite3_bind_int64(st, index, *i);
  else {
    const std::string& s = std::get<std::string>(v);
    sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
}

class SqliteDriver final : public StoreDriver {
 public:
  std::string_view name() const override { return "SQLite"; }

  std::string storeKey(const std::string& canonicalFolder) const override {
    return (std::filesystem::path(canonicalFolder) / kDatabaseName).string();
  }

  std::unique_ptr<Database> open(const std::string& canonicalFolder, const std::string& file, bool create, bool readOnly,
                                 Error& err) const override {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path canon(canonicalFolder);
    // A file this thread may write exists.
    const bool writable = !readOnly && os::canWrite(file);
    if (!writable && !fs::exists(file, ec) && !create) {
      setError(err, ErrorCode::FileNotFound);
      return nullptr;
    }
    auto db = std::make_unique<Database>();
    db->file = file;
    db->lockFile = (canon / kLockName).string();
    // A connection another thread left is ready (its file unchanged); it waits
    // for other users as connections now do. One for writing only while the
    // file and its folder (the journal's) may still be written: else a new
    // connection falls back to reading.
    if (readOnly || (writable && os::canWrite(canon.string()))) db->home = pool::take(file, readOnly);
    if (db->home) {
      setBusy(*db->home, busyTimeout());
    } else {
      db->home = std::make_unique<Connection>();
      bool ok = openConnection(*db->home, file, create, readOnly, err);
      if (!ok && !readOnly && fs::exists(file, ec)) {
        // Refused for lack of access: try once more, then read-only.
        db->home = std::make_unique<Connection>();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ok = openConnection(*db->home, file, false, false, err);
        if (!ok) {
          db->home = std::make_unique<Connection>();
          ok = openConnection(*db->home, file, false, true, err);
        }
      }
      if (!ok) return nullptr;
    }
    db->driver = this;
    return db;
  }

  std::unique_ptr<Table::Impl> openTable(Table& t, Database* db, const std::string& stem, const OpenOptions& options,
                                         Error& err) const override {
    return openSqliteTable(t, db, stem, options, err);
  }

  bool begin(Session& s, const std::vector<Database*>& dbs, int seconds, Error& err) const override {
    Database* main = dbs.front();
    Connection* c = main->home.get();
    if (c->readOnly) return denied(err);
    for (std::size_t i = 1; i < dbs.size(); ++i)
      if (dbs[i]->home->readOnly) return denied(err);
    // Attach the other folders' databases (never inside a transaction). Those
    // of earlier transactions stay while they come first in this one's order;
    // the rest are detached (a transaction locks every database attached to its
    // connection) and attached again after them.
    std::vector<std::pair<int, std::string>> byAge;  // alias number, file
    for (const auto& [file, schema] : c->attached) byAge.emplace_back(std::stoi(schema.substr(3)), file);
    std::sort(byAge.begin(), byAge.end());
    std::size_t kept = 0;
    while (kept < byAge.size() && kept + 1 < dbs.size() && byAge[kept].second == dbs[kept + 1]->file) ++kept;
    for (std::size_t k = kept; k < byAge.size(); ++k) {
      const std::string schema = c->attached.at(byAge[k].second);
      c->forget(schema);
      if (!c->exec("DETACH DATABASE \"" + schema + "\"", err)) return false;
      c->attached.erase(byAge[k].second);
    }
    for (std::size_t i = 1; i < dbs.size(); ++i) {
      if (c->attached.count(dbs[i]->file)) continue;
      std::string schema = "kvl" + std::to_string(c->nextAlias++);
      sqlite3_stmt* st = c->prepare("ATTACH DATABASE ? AS \"" + schema + "\"", err);
      if (!st) return false;
      sqlite3_bind_text(st, 1, dbs[i]->file.c_str(), -1, SQLITE_TRANSIENT);
      int rc = sqlite3_step(st);
      sqlite3_reset(st);
      if (rc != SQLITE_DONE) {
        sqliteError(err, c->db, rc);
        return false;
      }
      c->attached.emplace(dbs[i]->file, schema);
      if (!keepWritesInMemory(*c, schema, err)) return false;
    }
    if (!applyWriteMemory(*c, err)) return false;
    int waitMs = seconds > 0 ? seconds * 1000 : 10000;
    setBusy(*c, waitMs);
    bool ok = c->exec("BEGIN IMMEDIATE", err);
    setBusy(*c, busyTimeout());
    if (!ok) {
      setError(err, ErrorCode::LogoutFailed, std::string(errorText(ErrorCode::LogoutFailed)) + ": " + err.text);
      return false;
    }
    return true;
  }

  bool commit(Session& s, Error& err) const override {
    Connection* c = s.txMain->home.get();
    if (c->exec("COMMIT", err)) return true;
    Error ignored;
    c->exec("ROLLBACK", ignored);
    return false;
  }

  bool rollback(Session& s, Error& err) const override {
    Connection* c = s.txMain->home.get();
    // A transaction the database already undid (a failed write) counts as rolled back.
    return sqlite3_get_autocommit(c->db) || c->exec("ROLLBACK", err);
  }

  bool savepoint(Session& s, int depth, Error& err) const override {
    return s.txMain->home->exec("SAVEPOINT " + savepointName(depth), err);
  }

  bool releaseSavepoint(Session& s, int depth, Error& err) const override {
    return s.txMain->home->exec("RELEASE " + savepointName(depth), err);
  }

  bool rollbackToSavepoint(Session& s, int depth, Error& err) const override {
    Connection* c = s.txMain->home.get();
    // A transaction the database already undid cannot go back to a savepoint.
    if (sqlite3_get_autocommit(c->db)) {
      setError(err, ErrorCode::NoLogout);
      return false;
    }
    const std::string name = savepointName(depth);
    return c->exec("ROLLBACK TO " + name, err) && c->exec("RELEASE " + name, err);
  }

  void leave(std::unique_ptr<Database> db) const override { pool::give(db->file, std::move(db->home)); }

  std::vector<std::string> storedTables(const std::string& folder) const override { return sqliteStoredTables(folder); }

  bool tableStored(const std::string& folder, const std::string& stem) const override {
    return sqliteTableStored(folder, stem);
  }

  std::unique_ptr<ReadScope> readTogether(Database* db) const override {
    return std::make_unique<ConnectionRead>(db->home.get());
  }

  const SqlDialect* dialect(Database*) const override { return &dialectOfSqlite(); }

  // A statement reads the databases on its connection: the thread's
  // transaction's have the others attached.
  std::string statementTable(Database* on, Database* db, const std::string& stem) const override {
    Session& s = session();
    const Route here = s.route(on);
    const Route there = s.route(db);
    if (!here.conn || here.conn != there.conn) return {};
    return "\"" + there.schema + "\".\"" + stem + "\"";
  }

  bool readRows(Database* on, const std::string& sql, std::span<const SqlValue> values, std::span<const Cell> columns,
                std::vector<SqlValue>& cells, Error& err) const override {
    Connection* c = session().route(on).conn;
    if (!c) {
      setError(err, ErrorCode::NotOpen);
      return false;
    }
    sqlite3_stmt* st = c->prepare(sql, err);
    if (!st) return false;
    for (std::size_t i = 0; i < values.size(); ++i) bindValue(st, static_cast<int>(i) + 1, values[i]);
    // A budget counts the virtual machine's instructions, up to a thousand at a time.
    struct Budget {
      sqlite3* db;
      ReadBudget* budget;
      std::uint64_t left = 0;
      static int Tick(void* p) {
        auto* b = static_cast<Budget*>(p);
        if (b->left == 0) return 1;
        --b->left;
        return 0;
      }
      explicit Budget(sqlite3* d) : db(d), budget(ReadBudget::current()) {
        if (!budget) return;
        const std::uint64_t tick = std::clamp<std::uint64_t>(budget->steps(), 1, kBudgetTick);
        left = budget->steps() / tick;
        sqlite3_progress_handler(db, static_cast<int>(tick), &Tick, this);
      }
      ~Budget() {
        if (budget) sqlite3_progress_handler(db, 0, nullptr, nullptr);
      }
    } budget(c->db);
    const int width = static_cast<int>(columns.size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      for (int col = 0; col < width; ++col) {
        if (columns[static_cast<std::size_t>(col)] == Cell::Text) {
          // The column looked up once for its text and length: connections
          // are opened without a mutex, where the column's value may be read
          // as any value.
          sqlite3_value* v = sqlite3_column_value(st, col);
          const unsigned char* p = sqlite3_value_text(v);
          cells.emplace_back(std::in_place_type<std::string>, p ? reinterpret_cast<const char*>(p) : "",
                             static_cast<std::size_t>(sqlite3_value_bytes(v)));
        } else {
          cells.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(st, col)));
        }
      }
    }
    sqlite3_reset(st);
    if (rc == SQLITE_INTERRUPT && budget.budget) budget.budget->markSpent();
    if (rc != SQLITE_DONE) {
      sqliteError(err, c->db, rc);
      return false;
    }
    return true;
  }

 private:
  static constexpr std::uint64_t kBudgetTick = 1000;
};

}  // namespace

}  // namespace internal

const SqlDialect& sqliteDialect() { return internal::dialectOfSqlite(); }

namespace internal {

const StoreDriver& sqliteDriver() {
  static const SqliteDriver* d = new SqliteDriver;  // never destroyed: threads may end after static destruction
  return *d;
}

// A table that is not open (one whose open failed, another user writing
// its folder) has no database: no connection, as a store without one.
Route Session::route(Database* db) {
  if (!db || !db->home) return {nullptr, "main", 0};
  // A database of the transaction other than its first is attached to the
  // first one's connection; any other is written on its own.
  if (db != txMain && inTransactionWith(db)) {
    Connection* c = txMain->home.get();
    const std::string& schema = c->attached.at(db->file);
    return {c, schema, std::stoi(schema.substr(3))};
  }
  return {db->home.get(), "main", 0};
}

}  // namespace internal

void setTransactionMemory(int kib) { internal::g_writeMemoryKiB = kib < 1 ? 1 : kib; }

}  // namespace kvl::storage
