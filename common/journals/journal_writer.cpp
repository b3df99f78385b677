/*
 * Numbers, writes and deletes generated accounting journals. A generator books lines into a
 * JournalLines, which merges lines of equal key and keeps running totals; JournalWriter then takes
 * a number and inserts the lines and, last, the entry. Rows pass through shared table buffers,
 * DCPOL for lines and MCPOL for entries, which are cleared and filled right before an insert.
 * Deletion also handles the lines before their entry, and passes over entries whose KVL01887 is
 * not 0. Nothing here commits or rolls back: after a false return, rows already written wait for
 * the caller's transaction to undo them.
 */
#include "common/journals/journal_writer.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "tables/journals.h"

namespace kvl::journals {

namespace {

constexpr std::string_view kSection = "CUENTAS";
constexpr std::string_view kCounter = "CONSECUTIVO";

std::string Clip(std::string_view s) { return text::Clipped(s); }

// The message and, when there is one, the file layer's words.
std::string Failed(std::string_view what, FileManager& f, std::string_view detail = {}) {
  std::string shown(what);
  if (!detail.empty()) shown += detail;
  const std::string why = Clip(f.File().error().text);
  if (!why.empty()) shown += "|" + why;
  return shown;
}

// The highest number of the type stored, 0 when none.
ULONG HighestStored(std::string_view type) {
  // Positions past any number the type can hold and steps back one row: with 3 and 12 stored, the
  // step lands on 12.
  FileManager& entries = *Access::KVL01880;
  entries.ClearBuffer();
  MCPOL.KVL01881 = type;
  MCPOL.KVL01882 = std::numeric_limits<ULONG>::max();
  if (entries.SetAt(KVL01880::PKID_POLIZA) != Level::Benign) return 0;
  if (entries.TryPrevious() != Level::Benign) return 0;
  // When the type has no rows the step back can land on another type, so the type is compared
  // before the number is used.
  return text::CompareClipped(MCPOL.KVL01881.View(), type) == 0 ? static_cast<ULONG>(MCPOL.KVL01882) : 0;
}

}  // namespace

std::string AccountText(const Levels& segments, const AccountStructure& structure, std::string_view levels) {
  const std::string used = Clip(levels);
  if (used.size() != 1 || used[0] < '1' || used[0] > '5') return {};
  AccountStructure cut = structure;
  // For levels 3 the widths at 3 and 4 become 0 and the first three stay. The check above keeps
  // the index inside the five widths.
  for (std::size_t i = static_cast<std::size_t>(used[0] - '0'); i < 5; ++i) cut.widths[i] = 0;
  return AccountCode(segments, cut);
}

std::size_t AccountTexts::Hash::operator()(const Levels& l) const noexcept {
  std::size_t h = 0;
  for (const ULONG v : l) h = h * 1000003u ^ std::hash<ULONG>{}(v);
  return h;
}

const std::string& AccountTexts::Of(const Levels& segments) {
  // A blank text is kept too, so it is not worked out again. The returned reference survives later
  // insertions, since unordered_map does not move its elements.
  auto [at, fresh] = texts_.try_emplace(segments);
  if (fresh) at->second = AccountText(segments, structure_, levels_);
  return at->second;
}

ULONG AccountingConsecutive(std::string_view kind, ULONG kindId, ULONG folio, LONG date, ULONG place) {
  const std::string k = Clip(kind);
  const ULONG day = date == 0 ? 0 : static_cast<ULONG>(Day(date));
  const ULONG month = date == 0 ? 0 : static_cast<ULONG>(Month(date));
  if (k == "Folio") return folio;
  // Kind 12 on day 5 gives 1205, and the next form, with a place of 10000, gives 50012. Without a
  // date the day counts as 0, so kind 12 gives 1200 rather than 0.
  if (k == "Concepto+Día") return kindId * 100 + day;
  if (k == "Día+Concepto") return day * place + kindId;
  if (k == "Concepo+Mes" || k == "Concepto+Mes") return kindId * 100 + month;
  if (k == "Mes+Concepto") return month * place + kindId;
  // The kinds below are made of date parts alone, so a missing date ends here. March 2024 gives
  // 32024 as month and year.
  if (date == 0) return 0;
  const ULONG year = static_cast<ULONG>(Year(date));
  if (k == "Mes+Día") return month * 100 + day;
  if (k == "Día+Mes") return day * 100 + month;
  if (k == "Año+Mes") return year * 100 + month;
  if (k == "Mes+Año") return month * 10000 + year;
  return 0;
}

namespace {

// A sum and an amount: an amount of 0 leaves the sum as it is.
void AddTo(Number& sum, const Number& a) {
  if (!a.IsZero()) sum = sum + a;
}

// A line of one side met by an amount of the same side: the other side
// cleared and taken off its total.
void Replace(Number& same, Number& other, Number& sameTotal, Number& otherTotal, const Number& a) {
  // A debit of 100 replaced by a credit of 30 leaves credit 30 and debit 0, with the debit total
  // 100 lower. The old side must come off its total before it is cleared.
  same = same + a;
  sameTotal = sameTotal + a;
  otherTotal = otherTotal - other;
  other = Number();
}

// The amount netted against the other side first; what is left goes to its
// own side.
void Net(Number& same, Number& other, Number& sameTotal, Number& otherTotal, const Number& a) {
  if (other.IsZero()) {
    same = same + a;
    sameTotal = sameTotal + a;
  } else if (other >= a) {
    // A debit of 100 met by a credit of 30 becomes 70. An equal amount leaves both sides 0; the
    // line stays in the list and Write passes it over.
    other = other - a;
    otherTotal = otherTotal - a;
  } else {
    // A credit of 130 against a debit of 100 cancels the 100 and books 30 as credit.
    same = same + (a - other);
    sameTotal = sameTotal + (a - other);
    otherTotal = otherTotal - other;
    other = Number();
  }
}

}  // namespace

bool JournalLines::Merged(const BookedLine& line) {
  const bool nil = line.debit.IsZero() && line.credit.IsZero();
  if (line.merge != Merge::Apart) {
    // The key: the account's length, the account, then the reference.
    const std::string_view account = text::Clip(line.account);
    const std::uint32_t size = static_cast<std::uint32_t>(account.size());
    // The length in front keeps account and reference apart: account 12 with reference 3 and
    // account 1 with reference 23 would otherwise both read 123.
    probe_.assign(reinterpret_cast<const char*>(&size), sizeof size);
    probe_ += account;
    if (key_ != Key::Account) probe_ += text::Clip(text::Truncate(line.reference, 7));
    const auto found = index_.find(probe_);
    if (found != index_.end()) {
      BookedLine& kept = lines_[found->second];
      switch (line.merge) {
        case Merge::Add:
          AddTo(debits_, line.debit);
          AddTo(credits_, line.credit);
          AddTo(kept.debit, line.debit);
          AddTo(kept.credit, line.credit);
          break;
        case Merge::Replace:
        case Merge::Net: {
          if (nil) break;
          const auto step = line.merge == Merge::Replace ? Replace : Net;
          if (!line.debit.IsZero()) step(kept.debit, kept.credit, debits_, credits_, line.debit);
          else step(kept.credit, kept.debit, credits_, debits_, line.credit);
          break;
        }
        case Merge::Apart:
          break;
      }
      return true;
    }
  }
  // Reported as merged so that Book drops the line; it leaves no key behind.
  if (nil) return true;
  AddTo(debits_, line.debit);
  AddTo(credits_, line.credit);
  // The current size is the position the line will get, so Book must append it right after a false
  // return. Apart lines get no key, so no later line merges into them.
  if (line.merge != Merge::Apart) index_.emplace(probe_, lines_.size());
  return false;
}

void JournalLines::Book(BookedLine&& line) {
  if (!Merged(line)) lines_.push_back(std::move(line));
}

void JournalLines::Book(const BookedLine& line) {
  if (!Merged(line)) lines_.push_back(line);
}

void JournalLines::Clear() {
  // Lines and index are emptied together, as the index holds positions in the list.
  lines_.clear();
  index_.clear();
  debits_ = Number();
  credits_ = Number();
}

std::vector<FileManager*> WriterTables() { return {Access::KVL01880, Access::KVL01890}; }

bool JournalWriter::TakeNumber(ULONG& number) {
  if (file_.empty()) {
    failure_ = kNoAccountFile;
    return false;
  }
  // Raised under the file's lock, then past any number another generator
  // stored without raising it: never lower, never given twice.
  const ULONG highest = HighestStored(kGeneratedType);
  std::int64_t value = 0;
  if (!ini::Raise(file_, kSection, kCounter, value)) {
    failure_ = kCounterFailed;
    return false;
  }
  // If the counter was raised to 8 and 12 is stored, it goes up by 12 + 1 - 8 = 5 more, to 13.
  if (value <= static_cast<std::int64_t>(highest)) {
    std::int64_t past = 0;
    if (!ini::Raise(file_, kSection, kCounter, past, static_cast<std::int64_t>(highest) + 1 - value)) {
      failure_ = kCounterFailed;
      return false;
    }
    value = past;
  }
  // 99999 is still given and 100000 refused. The counter stays raised after a refusal.
  if (value <= 0 || value > static_cast<std::int64_t>(kLastJournalNumber)) {
    failure_ = kNumbersExhausted;
    return false;
  }
  number = static_cast<ULONG>(value);
  return true;
}

bool JournalWriter::Write(const JournalLines& journal, const JournalEntry& entry) {
  if (journal.Nil()) return true;
  ULONG number = 0;
  if (!TakeNumber(number)) return false;
  FileManager& lines = *Access::KVL01890;
  ULONG line = 0;
  for (const BookedLine& l : journal.Lines()) {
    // Netting can leave a line with both sides 0. Skipping it before the line number goes up keeps
    // the numbers running without a gap.
    if (l.debit.IsZero() && l.credit.IsZero()) continue;
    lines.ClearBuffer();
    DCPOL.KVL01891 = kGeneratedType;
    DCPOL.KVL01892 = number;
    DCPOL.KVL01893 = ++line;
    DCPOL.KVL01894 = l.account;
    DCPOL.KVL018941 = l.segments[0];
    DCPOL.KVL018942 = l.segments[1];
    DCPOL.KVL018943 = l.segments[2];
    DCPOL.KVL018944 = l.segments[3];
    DCPOL.KVL018945 = l.segments[4];
    DCPOL.KVL01895 = l.description;
    DCPOL.KVL01896 = l.reference;
    DCPOL.KVL01897 = Round(l.debit, 2);
    DCPOL.KVL01898 = Round(l.credit, 2);
    if (lines.TryInsert() != Level::Benign) {
      failure_ = Failed(kLineNotWritten, lines, l.account);
      return false;
    }
  }
  FileManager& entries = *Access::KVL01880;
  entries.ClearBuffer();
  MCPOL.KVL01881 = kGeneratedType;
  MCPOL.KVL01882 = number;
  MCPOL.KVL01883 = entry.date;
  MCPOL.KVL01884 = text::Truncate(entry.heading, 40);
  MCPOL.KVL01885 = Round(journal.Debits(), 2);
  MCPOL.KVL01886 = Round(journal.Credits(), 2);
  // DeleteJournals picks up only entries that still hold 0 here.
  MCPOL.KVL01887 = 0;
  MCPOL.KVL01888 = entry.accountingType;
  MCPOL.KVL01889 = entry.ownNumber ? number : entry.accountingNumber;
  MCPOL.KVL01890 = entry.origin;
  MCPOL.KVL01891 = entry.movement;
  if (entries.TryInsert() != Level::Benign) {
    failure_ = Failed(kEntryNotWritten, entries);
    return false;
  }
  ++written_;
  return true;
}

namespace {

// Deletes the row at the position: true when deleted here, false when
// another station had deleted it already (it is gone all the same),
// nothing when it could not be deleted.
std::optional<bool> Removed(FileManager& file, std::int64_t at) {
  // The buffer holds whichever row was read last, so the row is fetched again by its position
  // before the delete.
  if (file.TryReget(at) != Level::Benign)
    return file.GetError() == static_cast<long>(storage::ErrorCode::NotFound) ? std::optional<bool>(false) : std::nullopt;
  if (file.TryDelete() == Level::Benign) return true;
  return file.GetError() == static_cast<long>(storage::ErrorCode::NotAvailable) ? std::optional<bool>(false)
                                                                                 : std::nullopt;
}

}  // namespace

bool DeleteJournals(std::string_view origin, std::string_view movement, LONG first, LONG last, int& deleted,
                    std::string& failure) {
  FileManager& entries = *Access::KVL01880;
  FileManager& lines = *Access::KVL01890;
  // The numbering of the generated journals is taken first and kept to the
  // commit: a run deleting at once reads the earlier journals only after
  // this one's commit, so it deletes what this one wrote instead of booking
  // the same movements twice.
  entries.ClearBuffer();
  MCPOL.KVL01881 = kGeneratedType;
  std::int64_t highest = 0;
  // The number read is not used; the call is made for the hold on the numbering. NotAvailable is
  // let through, while another error stops before a row is deleted.
  if (!entries.File().highest(KVL01880::PKID_POLIZA, 1, highest) &&
      entries.File().error().code != storage::ErrorCode::NotAvailable) {
    failure = Failed(kNotDeleted, entries);
    return false;
  }
  const std::string kind = Clip(movement);
  struct Found {
    std::int64_t at;
    std::string type;
    ULONG number;
  };
  std::vector<Found> found;
  ReadEqual(entries, KVL01880::AKORIGEN, 1, [&] { MCPOL.KVL01890 = origin; }, [&] {
    // Matches are only collected here and deleted afterwards, so the deletions do not disturb the
    // read under way. Both end dates are included.
    if (Clip(MCPOL.KVL01891.View()) == kind && MCPOL.KVL01887 == 0 && MCPOL.KVL01883 >= first &&
        MCPOL.KVL01883 <= last)
      found.push_back({entries.Position(), std::string(MCPOL.KVL01881.View()), static_cast<ULONG>(MCPOL.KVL01882)});
    return true;
  });
  for (const Found& f : found) {
    std::vector<std::int64_t> owned;
    ReadEqual(lines, KVL01890::FKPOLIZA, 2, [&] {
      DCPOL.KVL01891 = f.type;
      DCPOL.KVL01892 = f.number;
    }, [&] {
      owned.push_back(lines.Position());
      return true;
    });
    for (const std::int64_t at : owned) {
      // This tests for an empty optional, not for its value: a line already gone holds false and
      // passes.
      if (!Removed(lines, at)) {
        failure = Failed(kNotDeleted, lines);
        return false;
      }
    }
    const std::optional<bool> own = Removed(entries, f.at);
    if (!own) {
      failure = Failed(kNotDeleted, entries);
      return false;
    }
    // Added to what the caller passed in, which is not reset here.
    if (*own) ++deleted;
  }
  return true;
}

}  // namespace kvl::journals
