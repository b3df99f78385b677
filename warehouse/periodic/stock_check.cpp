#include "warehouse/periodic/stock_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "common/stock/movement_lines.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "tables/articles.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"

namespace kvl::stockcheck {

namespace {

using stock::Article;

// An article as the keys compare it: the number and the folded key.
using ArticleKey = std::pair<ULONG, std::string>;
ArticleKey KeyOf(ULONG number, std::string_view key) { return {number, text::Fold(key)}; }

constexpr int kPage = 1000;

// What the check and the fold need of a line.
struct LineSeen {
  enum State : unsigned char { NoHeader, NoType, Entry, Exit };
  ULONG movement = 0, line = 0, type = 0, date = 0;
  State state = NoHeader;
  Number quantity, total;
};

// The fields of a line's header that Seen() reads beside those always read.
std::span<const storage::FieldId> SeenFields() {
  static const storage::FieldId used[] = {KVL05800::F::KVL05804};
  return used;
}

LineSeen Seen(const stock::ArticleLine& l) {
  LineSeen s;
  s.movement = l.movement;
  s.line = l.line;
  // A line whose type is missing still has its header's date and type.
  s.type = l.header.type;
  s.date = l.header.date;
  s.state = !l.header.found ? LineSeen::NoHeader : !l.found ? LineSeen::NoType
            : stock::IsEntry(l.nature)             ? LineSeen::Entry
                                                   : LineSeen::Exit;
  s.quantity = Number(l.quantity);
  s.total = Number(l.total);
  return s;
}

struct Sums {
  Number entryUnits, exitUnits, entryValue, exitValue;
  bool Zero() const { return entryUnits.IsZero() && exitUnits.IsZero() && entryValue.IsZero() && exitValue.IsZero(); }
};

// The figures of a stock record.
struct Record {
  Number initialUnits, entryUnits, exitUnits, initialValue, entryValue, exitValue;
};
Record InBuffer() {
  return {EXIS.KVL05411, EXIS.KVL05412, EXIS.KVL05413, EXIS.KVL05414, EXIS.KVL05415, EXIS.KVL05416};
}

void Add(std::vector<Finding>& out, const std::string& text, const Number& stored = {}, const Number& computed = {}) {
  out.push_back({std::string(text::Truncate(text, kFindingWidth)), stored, computed});
}

// The lines' findings and sums of one article named `named`.
Sums CheckLines(const std::string& named, const std::vector<LineSeen>& lines, std::vector<Finding>& out) {
  Sums s;
  for (const LineSeen& l : lines) {
    switch (l.state) {
      case LineSeen::NoHeader:
        Add(out, "El Movimiento " + std::to_string(l.movement) + " de la refacción " + named + " no tiene ecabezado");
        break;
      case LineSeen::NoType:
        Add(out, "El tipo de Movimiento " + std::to_string(l.type) + " de la refacción " + named + " no existe");
        break;
      case LineSeen::Entry:
        s.entryUnits = s.entryUnits + l.quantity;
        s.entryValue = s.entryValue + l.total;
        break;
      case LineSeen::Exit:
        s.exitUnits = s.exitUnits + l.quantity;
        s.exitValue = s.exitValue + l.total;
        break;
    }
  }
  return s;
}

std::string Mismatch(const std::string& named) {
  return "Las entradas y salidas de la refacción " + named + " no coinciden con los Movimientos";
}

// The record's findings against the sums; true when it disagrees with them
// (a missing record with lines included).
bool CheckRecord(const std::string& named, const std::optional<Record>& r, const Sums& s, std::vector<Finding>& out) {
  if (!r) {
    if (s.Zero()) return false;
    Add(out, Mismatch(named), Number(), s.entryUnits - s.exitUnits);
    return true;
  }
  const Number units = r->initialUnits + r->entryUnits - r->exitUnits;
  const Number value = r->initialValue + r->entryValue - r->exitValue;
  if (units < Number() || value < Number()) Add(out, "La refacción " + named + " tiene existencias negativas", units);
  if (r->entryUnits == s.entryUnits && r->entryValue == s.entryValue && r->exitUnits == s.exitUnits &&
      r->exitValue == s.exitValue)
    return false;
  Add(out, Mismatch(named), r->entryUnits - r->exitUnits, s.entryUnits - s.exitUnits);
  return true;
}

// Every article in key order, from the range's first end to its last.
std::vector<Article> ArticlesIn(const ArticleRange* range) {
  std::vector<Article> articles;
  FileManager& f = *Access::KVL05100;
  f.ClearBuffer();
  if (range) {
    ART.KVL05101 = range->from;
    ART.KVL05101A = range->fromKey;
  }
  if (f.SetAt(KVL05100::PKID_ARTICULO) != Level::Benign) return articles;
  // Of the articles only their keys.
  const ReadFieldsOnly only(f, {KVL05100::F::KVL05101, KVL05100::F::KVL05101A});
  bool past = false;
  const auto take = [&] {
    if (range && ((range->to != 0 && ART.KVL05101 > range->to) ||
                  (!text::Clip(range->toKey).empty() && text::CompareFolded(ART.KVL05101A.View(), range->toKey) > 0))) {
      past = true;
      return false;
    }
    articles.push_back({ART.KVL05101, text::Clipped(ART.KVL05101A.View())});
    return true;
  };
  while (!past && f.File().nextPage(kPage, take) == kPage) {
  }
  return articles;
}

// An article as the closing names it: its number, or its key without one.
std::string Plain(const Article& a) { return a.number != 0 ? std::to_string(a.number) : a.key; }
// As the review names it: the number in nine places.
std::string Padded(const Article& a) { return a.number != 0 ? Format(a.number, Picture::Of("@n_9")) : a.key; }

bool Written(int level) { return level == Level::Benign; }

bool Fits(Decimal<11, 3>& to, const Number& n) { return to.Assign(n) == DecimalStatus::Ok; }
bool Fits(Decimal<11, 2>& to, const Number& n) { return to.Assign(n) == DecimalStatus::Ok; }

// --- The closing ----------------------------------------------------------------

class Closing {
 public:
  Closing(ULONG date, ClosingRun& run) : date_(date), run_(run) {}

  // Reads and checks; false when something was found.
  bool Check(const Progress& progress) {
    ReadRecords();
    stock::EveryLine([this](const stock::ArticleLine& l) {
      lines_[KeyOf(l.article.number, l.article.key)].push_back(Seen(l));
    }, SeenFields());
    const std::vector<Article> articles = ArticlesIn(nullptr);
    static const std::vector<LineSeen> none;
    for (std::size_t i = 0; i < articles.size(); ++i) {
      const Article& a = articles[i];
      const ArticleKey key = KeyOf(a.number, a.key);
      const auto lines = lines_.find(key);
      const std::string named = Plain(a);
      const Sums sums = CheckLines(named, lines == lines_.end() ? none : lines->second, run_.findings);
      const auto record = records_.find(key);
      CheckRecord(named, record == records_.end() ? std::nullopt : std::optional<Record>(record->second), sums,
                  run_.findings);
      if (progress) progress(i + 1, articles.size());
    }
    return run_.findings.empty();
  }

  // Folds what the check read; false with the failure noted.
  bool Fold(const Progress& progress) {
    std::map<ULONG, std::vector<std::pair<const ArticleKey*, const LineSeen*>>> byMovement;
    for (const auto& [key, lines] : lines_)
      for (const LineSeen& l : lines)
        if ((l.state == LineSeen::Entry || l.state == LineSeen::Exit) && l.date <= date_)
          byMovement[l.movement].push_back({&key, &l});
    // The stock records first, one write per article.
    std::map<ArticleKey, std::pair<Article, Record>> effects;
    for (const auto& [movement, lines] : byMovement)
      for (const auto& [key, l] : lines) {
        auto& [article, e] = effects[*key];
        article = {key->first, Original(*key)};
        const bool entry = l->state == LineSeen::Entry;
        e.initialUnits = entry ? e.initialUnits + l->quantity : e.initialUnits - l->quantity;
        e.initialValue = entry ? e.initialValue + l->total : e.initialValue - l->total;
        (entry ? e.entryUnits : e.exitUnits) = (entry ? e.entryUnits : e.exitUnits) + l->quantity;
        (entry ? e.entryValue : e.exitValue) = (entry ? e.entryValue : e.exitValue) + l->total;
      }
    for (const auto& [key, effect] : effects)
      if (!FoldInto(effect.first, effect.second)) return Fail("No se pudo actualizar tabla de Existencias ...");
    // Then the lines, each as it was read, and their headers.
    // In movement order, the order the lines are stored in: in date order
    // every movement's lines lie on another page, read again from disk once
    // the history outgrows the page cache.
    std::vector<std::pair<ULONG, ULONG>> headers = HeadersUpTo();
    std::sort(headers.begin(), headers.end());
    std::size_t done = 0;
    static const std::vector<std::pair<const ArticleKey*, const LineSeen*>> none;
    for (const auto& [number, type] : headers) {
      const auto lines = byMovement.find(number);
      const bool typed = types_.count(type) != 0;
      if (lines == byMovement.end() && !typed) {
        if (progress) progress(++done, headers.size());
        continue;
      }
      bool settled = false;
      if (!DeleteLines(number, lines == byMovement.end() ? none : lines->second, settled)) return false;
      if (typed && !DeleteHeader(number, type, settled)) return false;
      if (progress) progress(++done, headers.size());
    }
    // A folded line whose header no read up to the date found: its
    // movement's date was changed meanwhile.
    for (const auto& [movement, lines] : byMovement)
      if (!deletedHeaders_.count(movement)) return Fail(kChangedMeanwhile);
    return StoreDate();
  }

 private:
  // The key as stored of a folded article (the folded form only compares).
  std::string Original(const ArticleKey& key) const {
    const auto k = keys_.find(key);
    return k != keys_.end() ? k->second : key.second;
  }

  void ReadRecords() {
    FileManager& f = *Access::KVL05400;
    f.ClearBuffer();
    EXIS.KVL05402 = 0;
    ReadEqual(f, KVL05400::FKID_ALMCEN, 1, [] { EXIS.KVL05402 = 0; }, [this] {
      const ArticleKey key = KeyOf(EXIS.KVL05401, EXIS.KVL05401A.View());
      records_[key] = InBuffer();
      keys_[key] = text::Clipped(EXIS.KVL05401A.View());
      return true;
    });
    FileManager& types = *Access::KVL05700;
    types.ClearBuffer();
    if (types.SetAt(KVL05700::PKID_TMALMACEN) == Level::Benign)
      while (types.File().nextPage(kPage, [this] {
        types_.insert(TMALM.KVL05701);
        return true;
      }) == kPage) {
      }
  }

  bool FoldInto(const Article& a, const Record& e) {
    FileManager& f = *Access::KVL05400;
    const bool found = FetchForUpdate(KVL05400::PKARTICULO_ALMACEN, a.number, a.key, ULONG{0});
    if (!found) {
      if (f.GetError() != static_cast<long>(storage::ErrorCode::NotFound)) return false;
      f.ClearBuffer();
      EXIS.KVL05401 = a.number;
      EXIS.KVL05401A = a.key;
      EXIS.KVL05402 = 0;
      return Fits(EXIS.KVL05411, e.initialUnits) && Fits(EXIS.KVL05414, e.initialValue) && Written(f.TryInsert());
    }
    const Record r = InBuffer();
    return Fits(EXIS.KVL05411, r.initialUnits + e.initialUnits) && Fits(EXIS.KVL05412, r.entryUnits - e.entryUnits) &&
           Fits(EXIS.KVL05413, r.exitUnits - e.exitUnits) && Fits(EXIS.KVL05414, r.initialValue + e.initialValue) &&
           Fits(EXIS.KVL05415, r.entryValue - e.entryValue) && Fits(EXIS.KVL05416, r.exitValue - e.exitValue) &&
           Written(f.TryUpdate());
  }

  // The movements dated up to the closing date, in date order: number and type.
  std::vector<std::pair<ULONG, ULONG>> HeadersUpTo() {
    std::vector<std::pair<ULONG, ULONG>> headers;
    FileManager& f = *Access::KVL05800;
    f.ClearBuffer();
    if (f.SetAt(KVL05800::AKFECHA) != Level::Benign) return headers;
    bool past = false;
    const auto take = [&] {
      if (AMMOV.KVL05804 > date_) {
        past = true;
        return false;
      }
      headers.emplace_back(AMMOV.KVL05801, AMMOV.KVL05802);
      return true;
    };
    while (!past && f.File().nextPage(kPage, take) == kPage) {
    }
    return headers;
  }

  // The line in the buffer is the one the check read.
  static bool AsRead(const ArticleKey& key, const LineSeen& l) {
    return KeyOf(ADMOV.KVL05813, ADMOV.KVL05813A.View()) == key && Number(ADMOV.KVL05814) == l.quantity &&
           Number(ADMOV.KVL05816) == l.total;
  }

  // The movement's lines read again; each folded line deleted only when it
  // is as the check read it. A movement whose lines are all folded loses them
  // in one statement (settled: it has no lines left); otherwise, or on a
  // driver without that delete, each folded line is read again under its
  // lock and deleted, as the header's delete then checks for lines left.
  bool DeleteLines(ULONG number, const std::vector<std::pair<const ArticleKey*, const LineSeen*>>& folded,
                   bool& settled) {
    FileManager& f = *Access::KVL05810;
    std::vector<std::pair<ULONG, std::pair<const ArticleKey*, const LineSeen*>>> byLine;
    byLine.reserve(folded.size());
    for (const auto& kl : folded) byLine.push_back({kl.second->line, kl});
    std::sort(byLine.begin(), byLine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const char* failed = nullptr;
    // Held by another station: changed meanwhile, as a read for update would find it.
    const auto deleteFailed = [](bool held) {
      return held ? kChangedMeanwhile : "No se pudo eliminar renglones de movimientos ...";
    };
    std::size_t met = 0;
    bool left = false;
    ReadEqual(f, KVL05810::FKID_MOVIMIENTO, 1, [number] { ADMOV.KVL05811 = number; }, [&] {
      const ULONG line = ADMOV.KVL05812;
      const auto at = std::lower_bound(byLine.begin(), byLine.end(), line,
                                       [](const auto& e, ULONG n) { return e.first < n; });
      if (at == byLine.end() || at->first != line) {
        left = true;
        return true;
      }
      const auto& [key, l] = at->second;
      if (!AsRead(*key, *l)) {
        failed = kChangedMeanwhile;
        return false;
      }
      ++met;
      return true;
    });
    if (failed) return Fail(failed);
    // A folded line no longer there was deleted meanwhile.
    if (met != byLine.size()) return Fail(kChangedMeanwhile);
    if (byLine.empty()) return true;
    if (!left) {
      f.ClearBuffer();
      ADMOV.KVL05811 = number;
      std::int64_t removed = 0;
      if (f.File().removeRange(KVL05810::FKID_MOVIMIENTO, 1, removed)) {
        // One saved meanwhile (a server commits between statements): undone with the closing.
        if (removed != static_cast<std::int64_t>(byLine.size())) return Fail(kChangedMeanwhile);
        run_.folded += byLine.size();
        settled = true;
        return true;
      }
      const storage::ErrorCode code = f.File().error().code;
      if (code != storage::ErrorCode::NotSupported) return Fail(deleteFailed(code == storage::ErrorCode::RecordHeld));
    }
    for (const auto& [line, kl] : byLine) {
      const auto& [key, l] = kl;
      if (!FetchForUpdate(KVL05810::PKDETALLE, l->movement, l->line) || !AsRead(*key, *l))
        return Fail(kChangedMeanwhile);
      if (!Written(f.TryDelete())) return Fail("No se pudo eliminar renglones de movimientos ...");
    }
    run_.folded += byLine.size();
    return true;
  }

  // A header whose lines were all folded, still dated up to the closing
  // date and of the type read; one left with lines (a type not found, lines
  // saved meanwhile) is kept with them.
  bool DeleteHeader(ULONG number, ULONG type, bool settled) {
    FileManager& f = *Access::KVL05800;
    if (!FetchForUpdate(KVL05800::PKID_MOVIMIENTO, number)) return Fail(kChangedMeanwhile);
    if (AMMOV.KVL05804 > date_ || AMMOV.KVL05802 != type) return Fail(kChangedMeanwhile);
    bool lines = false;
    if (!settled)
      ReadEqual(*Access::KVL05810, KVL05810::FKID_MOVIMIENTO, 1, [number] { ADMOV.KVL05811 = number; }, [&lines] {
        lines = true;
        return false;
      });
    if (!lines && !Written(f.TryDelete())) return Fail("No se pudo eliminar movimientos ...");
    deletedHeaders_.insert(number);
    return true;
  }

  bool StoreDate() {
    FileManager& f = *Access::KVL05300;
    if (FetchForUpdate(KVL05300::PKID_ALMACEN, ULONG{0})) {
      ALM.KVL05303 = date_;
      if (Written(f.TryUpdate())) return true;
    } else if (f.GetError() == static_cast<long>(storage::ErrorCode::NotFound)) {
      f.ClearBuffer();
      ALM.KVL05301 = 0;
      ALM.KVL05302 = kGeneralWarehouse;
      ALM.KVL05303 = date_;
      if (Written(f.TryInsert())) return true;
    }
    return Fail("No se pudo actualizar tabla de Almacenes ...");
  }

  bool Fail(const std::string& why) {
    run_.failure = why + "|" + kNotClosed;
    return false;
  }

  ULONG date_;
  ClosingRun& run_;
  std::map<ArticleKey, Record> records_;
  std::map<ArticleKey, std::string> keys_;
  std::map<ArticleKey, std::vector<LineSeen>> lines_;
  std::set<ULONG> types_;
  std::set<ULONG> deletedHeaders_;
};

// kStockNotRead with the database's reason, then what the message of the run's
// other failures, given, says after its first line.
std::string NotRead(const storage::Error& e, std::string_view otherFailure) {
  return kStockNotRead + e.text + std::string(otherFailure.substr(otherFailure.find('|')));
}

}  // namespace

std::optional<ULONG> LastClose() {
  FileManager& f = *Access::KVL05300;
  OpenTables open({&f});
  const RecordCopy kept = f.SaveBuffer();
  std::optional<ULONG> close;
  if (Fetch(KVL05300::PKID_ALMACEN, ULONG{0})) close = ALM.KVL05303;
  f.RestoreBuffer(kept);
  return close;
}

ClosingRun Close(ULONG date, const Progress& checking, const Progress& folding) {
  ClosingRun run;
  OpenTables open({&*Access::KVL05100, &*Access::KVL05300, &*Access::KVL05400, &*Access::KVL05700,
                   &*Access::KVL05800, &*Access::KVL05810});
  const auto refused = [&run, date](std::optional<ULONG> close) {
    if (close && date <= *close) run.refused = kAfterClose;
    else if (date == 0) run.refused = kNoDate;
    return run.refused.has_value();
  };
  if (refused(LastClose())) return run;
  Transaction t({&*Access::KVL05800, &*Access::KVL05810, &*Access::KVL05400, &*Access::KVL05300},
                Transaction::kDefaultSeconds, false);
  if (!t.Begun()) {
    run.failure = kNotBegun;
    return run;
  }
  // A stock record or movement not read would be a closing short of it,
  // kept as whole: nothing is closed then.
  const storage::FailureWatch reads;
  const auto notRead = [&] {
    t.Rollback();
    // What the check found of rows it could not read is no finding.
    run.findings.clear();
    run.failure = NotRead(*reads.first(), kNotClosed);
    run.folded = 0;
    return run;
  };
  // Read again under its lock: a closing another station made meanwhile counts.
  std::optional<ULONG> close;
  if (FetchForUpdate(KVL05300::PKID_ALMACEN, ULONG{0})) close = ALM.KVL05303;
  if (refused(close)) return run;
  Closing closing(date, run);
  const bool consistent = closing.Check(checking);
  if (reads.first()) return notRead();
  if (!consistent) return run;
  if (!closing.Fold(folding)) {
    t.Rollback();
    run.folded = 0;
    return run;
  }
  if (reads.first()) return notRead();
  if (t.Commit() != Level::Benign) {
    run.failure = std::string("No se pudo grabar el cierre de almacén|") + kNotClosed;
    run.folded = 0;
    return run;
  }
  run.closed = true;
  return run;
}

// --- The review -------------------------------------------------------------------

bool ArticleRange::Wrong() const {
  if (numeric) return to != 0 && from > to;
  return !text::Clip(toKey).empty() && text::CompareFolded(fromKey, toKey) > 0;
}

std::string ArticleRange::FromText() const {
  if (numeric) return from != 0 ? Format(from, Picture::Of("@n_9")) : "Inicial";
  return text::Clip(fromKey).empty() ? "Inicial" : text::Clipped(fromKey);
}

std::string ArticleRange::ToText() const {
  if (numeric) return to != 0 ? Format(to, Picture::Of("@n_9")) : "Final";
  return text::Clip(toKey).empty() ? "Final" : text::Clipped(toKey);
}

std::string RangeHeading(const std::string& from, const std::string& to) {
  return " De la refaccion " + from + " a la " + to;
}

ReviewRun Review(const ArticleRange& range, bool repair, const Progress& progress) {
  ReviewRun run;
  OpenTables open({&*Access::KVL05100, &*Access::KVL05400, &*Access::KVL05700, &*Access::KVL05800,
                   &*Access::KVL05810});
  Transaction t({&*Access::KVL05400}, Transaction::kDefaultSeconds, false);
  if (!t.Begun()) {
    run.failure = kNotBegun;
    return run;
  }
  // A line not read would be a record found wrong, and rewritten wrong:
  // nothing is repaired then.
  const storage::FailureWatch reads;
  const auto notRead = [&] {
    t.Rollback();
    run = ReviewRun{};
    run.failure = NotRead(*reads.first(), kNotRepaired);
    return run;
  };
  FileManager& records = *Access::KVL05400;
  const std::vector<Article> articles = ArticlesIn(&range);
  std::size_t repaired = 0;
  stock::LineReader lineReader(SeenFields());
  for (std::size_t i = 0; i < articles.size(); ++i) {
    const Article& a = articles[i];
    // The record locked before its lines are read: a movement another station
    // saves meanwhile adds its effect after this repair, never under it.
    std::optional<Record> record;
    if (repair ? FetchForUpdate(KVL05400::PKARTICULO_ALMACEN, a.number, a.key, ULONG{0})
               : Fetch(KVL05400::PKARTICULO_ALMACEN, a.number, a.key, ULONG{0}))
      record = InBuffer();
    std::vector<LineSeen> lines;
    lineReader.Read(a, [&lines](const stock::ArticleLine& l) { lines.push_back(Seen(l)); });
    if (reads.first()) return notRead();
    const std::string named = Padded(a);
    const Sums s = CheckLines(named, lines, run.findings);
    const bool mismatch = CheckRecord(named, record, s, run.findings);
    if (progress) progress(i + 1, articles.size());
    if (!repair || !mismatch) continue;
    bool written = false;
    if (record) {
      written = Fits(EXIS.KVL05412, s.entryUnits) && Fits(EXIS.KVL05413, s.exitUnits) &&
                Fits(EXIS.KVL05415, s.entryValue) && Fits(EXIS.KVL05416, s.exitValue) && Written(records.TryUpdate());
    } else {
      records.ClearBuffer();
      EXIS.KVL05401 = a.number;
      EXIS.KVL05401A = a.key;
      EXIS.KVL05402 = 0;
      written = Fits(EXIS.KVL05412, s.entryUnits) && Fits(EXIS.KVL05413, s.exitUnits) &&
                Fits(EXIS.KVL05415, s.entryValue) && Fits(EXIS.KVL05416, s.exitValue) && Written(records.TryInsert());
    }
    if (!written) {
      t.Rollback();
      run.failure = kNotRepaired;
      return run;
    }
    ++repaired;
  }
  if (reads.first()) return notRead();
  if (t.Commit() != Level::Benign) {
    run.failure = kNotRepaired;
    return run;
  }
  run.repaired = repaired;
  return run;
}

}  // namespace kvl::stockcheck
