#include "common/journals/journal_run.h"

#include <algorithm>
#include <optional>

#include "common/accounting/definition.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/error_text.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"

namespace kvl::journals {

DefinitionHeader HeaderOf(const accounting::HeaderValues& stored) {
  DefinitionHeader d;
  d.perMovement = stored.perMovement;
  d.perDay = stored.perDay;
  d.journalType = stored.registerType;
  d.consecutiveKind = stored.numbering;
  d.autoDescription = stored.autoDescription;
  d.description = stored.description;
  return d;
}

JournalHeading HeadingOf(const DefinitionHeader& d, ULONG kindId, std::string name, std::string origin, LONG first,
                         LONG last) {
  JournalHeading h;
  h.perMovement = d.perMovement;
  h.perDay = d.perDay;
  h.autoDescription = d.autoDescription;
  h.description = d.description;
  h.journalType = d.journalType;
  h.consecutiveKind = d.consecutiveKind;
  h.kindId = kindId;
  h.name = std::move(name);
  h.origin = std::move(origin);
  h.first = first;
  h.last = last;
  return h;
}

AccountPlan ReadAccountPlan() {
  AccountPlan plan;
  plan.file = AccountStructureFile();
  if (plan.file.empty()) return plan;
  plan.structure = ReadAccountStructure(plan.file);
  plan.levels = ini::Get(plan.file, "CUENTAS", "NIVELES");
  return plan;
}

std::string Concept(const JournalHeading& h, LONG groupDate, const std::string& series, ULONG folio) {
  if (h.autoDescription == 0) return h.description;
  if (h.perMovement != 0) return text::Clipped(h.name) + " " + series + text::Right(std::to_string(folio), 6);
  if (h.perDay != 0) return "Movimientos del " + DayText(groupDate);
  return "Movimientos de " + DayText(h.first) + " - " + DayText(h.last);
}

GroupedJournals::GroupedJournals(const JournalHeading& heading, JournalWriter& writer, JournalLines::Key key)
    : heading_(heading), writer_(writer), lines_(key) {}

bool GroupedJournals::Row(LONG group, LONG date, std::string_view series, ULONG folio,
                          std::optional<std::string> journalType) {
  if (started_ && group == group_) return true;
  if (started_ && !Flush()) return false;
  started_ = true;
  group_ = group;
  groupDate_ = date;
  series_ = series;
  folio_ = folio;
  journalType_ = std::move(journalType);
  return true;
}

bool GroupedJournals::Finish() { return !started_ || Flush(); }

bool GroupedJournals::Flush() {
  const bool dated = heading_.perMovement != 0 || heading_.perDay != 0;
  JournalEntry entry;
  entry.date = dated ? groupDate_ : heading_.last;
  entry.heading = Concept(heading_, groupDate_, series_, folio_);
  entry.accountingType = journalType_ ? *journalType_ : heading_.journalType;
  // A journal of the whole period takes its day and month from its date.
  entry.accountingNumber =
      AccountingConsecutive(heading_.consecutiveKind, heading_.kindId, folio_, entry.date, heading_.idPlace);
  entry.ownNumber = heading_.folioIsOwnNumber && text::Clipped(heading_.consecutiveKind) == "Folio";
  entry.origin = heading_.origin;
  entry.movement = text::Clipped(heading_.name);
  const bool ok = writer_.Write(lines_, entry);
  lines_.Clear();
  return ok;
}

namespace {

// Spans of at most this many days are read a day at a time, or this many
// days at a time where one statement reads them.
constexpr LONG kDaysOneByOne = 400;
constexpr LONG kDaysAtOnce = 7;

}  // namespace

void ByDate(FileManager& f, const storage::KeyDesc& key, const std::function<void()>& from,
            const std::function<LONG()>& date, LONG last, const std::function<void()>& each,
            const std::vector<FileManager*>& together, std::span<const storage::FieldId> fields) {
  f.ClearBuffer();
  from();
  const LONG first = date();
  // A key of the date alone, ascending: each day's records in one straight
  // statement (same records, same order as the walk from the first day)
  // instead of pages that each join a step of equal dates and one of later.
  if (key.parts.size() == 1 && !key.parts[0].descending && !storage::IsText(key.table->fields[key.parts[0].field].type) &&
      first <= last && last - first < kDaysOneByOne) {
    if (f.UseFile() != Level::Benign) return;
    std::optional<ReadFieldsOnly> only;
    if (!fields.empty()) only.emplace(f, fields);
    std::vector<FileManager*> tables = together;
    tables.push_back(&f);
    LONG day = first;
    bool spans = true;  // until the driver says it reads no span in one statement
    ReadPages(tables, 1, [&] {
      if (day > last) return 0;
      // A few days in one statement where the driver reads them so: on a
      // server a statement a day reads the table's pages once a day when the
      // days' records lie among each other.
      if (spans) {
        const LONG to = std::min(last, day + kDaysAtOnce - 1);
        f.File().readBetween(key, day, to, [&] {
          each();
          return true;
        });
        if (f.File().error().code != storage::ErrorCode::NotSupported) {
          day = to + 1;
          return 1;
        }
        spans = false;
      }
      const LONG now = day++;
      ReadEqual(
          f, key, 1,
          [&] {
            from();
            key.table->fields[key.parts[0].field].setInt(f.Buffer(), now);
          },
          [&] {
            each();
            return true;
          });
      return 1;
    });
    return;
  }
  if (f.SetAt(key) != Level::Benign) return;
  ReadOn(
      f,
      [&] {
        if (date() > last) return false;
        each();
        return true;
      },
      together, fields);
}

std::string NotRead(const storage::FailureWatch& reads) {
  const storage::Error* e = reads.first();
  return e ? kNotRead + e->text : std::string();
}

RunOutcome RunInTransaction(const storage::FailureWatch& collected, std::vector<FileManager*> tables,
                            int waitSeconds, const Earlier& earlier, const std::string& accountFile,
                            const std::function<bool(JournalWriter&, std::string& failure)>& write) {
  RunOutcome out;
  // A movement not read would be a journal short of it, kept as whole.
  out.failure = NotRead(collected);
  if (!out.failure.empty()) return out;
  for (FileManager* t : WriterTables()) tables.push_back(t);
  Transaction t(tables, waitSeconds, false);
  if (!t.Begun()) {
    out.failure = kNotBegun;
    return out;
  }
  out.begun = true;
  const storage::FailureWatch writing;
  JournalWriter writer(accountFile);
  std::string failure;
  const std::optional<std::string> thrown = ErrorThrownBy([&] {
    if (earlier.remove &&
        !DeleteJournals(earlier.origin, earlier.movement, earlier.first, earlier.last, out.deleted, failure))
      return;
    if (!write(writer, failure) && failure.empty()) failure = writer.Failure();
  });
  if (thrown) failure = *thrown;
  if (failure.empty()) failure = NotRead(writing);
  if (!failure.empty()) {
    t.Rollback();
    out.deleted = 0;
    out.failure = failure;
    return out;
  }
  if (t.Commit() != Level::Benign) {
    out.deleted = 0;
    out.failure = t.Failure().text.empty() ? std::string(kEntryNotWritten) : t.Failure().text;
    return out;
  }
  out.kept = true;
  out.written = writer.Written();
  return out;
}

}  // namespace kvl::journals
