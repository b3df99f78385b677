// What the journal generators share besides the writing step: the period
// they propose and keep inside one month, the journals of a run written
// group by group with their date, concept and accounting consecutive by the
// definition's header, and the run in one transaction (begun within a wait,
// earlier journals deleted first when asked, everything undone on a
// failure).
//
// Namespace kvl::journals.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/accounting/account_structure.h"
#include "common/journals/journal_period.h"
#include "common/journals/journal_writer.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"

namespace kvl::accounting {
struct HeaderValues;
}

namespace kvl::journals {

inline constexpr const char* kNotBegun =
    "No se pudo iniciar la generación: otra estación ocupa las pólizas; intente más tarde ...";
// Followed by the database's reason.
inline constexpr const char* kNotRead =
    "No se pudieron leer todos los movimientos del periodo, no se generó ninguna póliza: ";
// kNotRead and the database's reason when reads saw it fail; empty when not.
std::string NotRead(const storage::FailureWatch& reads);

// What a definition's header says of the journals it makes.
struct JournalHeading {
  BYTE perMovement = 0, perDay = 0, autoDescription = 0;
  std::string description;      // the concept when it is not composed
  std::string journalType;      // the accounting product's
  std::string consecutiveKind;  // "Contable", "Folio", ...
  ULONG kindId = 0;             // the id the consecutive names
  ULONG idPlace = 10000;        // "Día+Concepto", "Mes+Concepto": day or month × this + id
  bool folioIsOwnNumber = false;  // "Folio": the journal's own number, else the group's folio
  std::string name;             // the kind or type name: concept and movement text
  std::string origin;
  LONG first = 0, last = 0;     // the period
};

// The header of a generator's definition: how its journals group and what
// they are called.
struct DefinitionHeader {
  BYTE perMovement = 0, perDay = 0, autoDescription = 0;
  std::string journalType, consecutiveKind, description;
};

// The heading of a run by its definition's header, for the kind or type id
// and name, the origin and the period (the idPlace and folio rule left at
// their defaults).
// The header as the owner's definition stores it.
DefinitionHeader HeaderOf(const accounting::HeaderValues& stored);

JournalHeading HeadingOf(const DefinitionHeader& d, ULONG kindId, std::string name, std::string origin, LONG first,
                         LONG last);

// The account structure a run writes by: its file (blank: none), the
// structure and the file's "NIVELES" (both empty without a file).
struct AccountPlan {
  std::string file;
  AccountStructure structure;
  std::string levels;
};
AccountPlan ReadAccountPlan();

// The concept of a journal: the header's description, or composed by the
// grouping (name, series and folio of the group's first row; its day; the
// period).
std::string Concept(const JournalHeading& h, LONG groupDate, const std::string& series, ULONG folio);

// The journals of a run, written group by group as its rows come.
class GroupedJournals {
 public:
  GroupedJournals(const JournalHeading& heading, JournalWriter& writer, JournalLines::Key key);

  // A row of group `group`: a group other than the current one writes the
  // current one first and opens its own, dated and named by this row (the
  // first row always opens one). A journal type given is the opened
  // journal's own, else the heading's. false when that write failed.
  bool Row(LONG group, LONG date, std::string_view series, ULONG folio,
           std::optional<std::string> journalType = std::nullopt);
  JournalLines& Lines() { return lines_; }
  // Writes the last group; false when that write failed.
  bool Finish();

 private:
  bool Flush();

  const JournalHeading& heading_;
  JournalWriter& writer_;
  JournalLines lines_;
  bool started_ = false;
  LONG group_ = 0, groupDate_ = 0;
  std::string series_;
  ULONG folio_ = 0;
  std::optional<std::string> journalType_;
};

// The records of a table by a date key from the values `from` sets on,
// while date() of the record is not past last, a page at a time (no read
// left open); each takes the record in the buffer and reads no other table
// but those of together, each page and its reads under one read lock (as
// ReadOn). A key of a whole-number date alone over a span of up to 400
// days is read a day at a time instead, each day in one statement, with
// the same records in the same order. With fields given, the records read
// hold only those and the key fields (ReadFieldsOnly).
void ByDate(FileManager& f, const storage::KeyDesc& key, const std::function<void()>& from,
            const std::function<LONG()>& date, LONG last, const std::function<void()>& each,
            const std::vector<FileManager*>& together = {}, std::span<const storage::FieldId> fields = {});

// What earlier journals a run deletes first.
struct Earlier {
  bool remove = false;  // "¿ Borra Pólizas ?"
  std::string origin, movement;
  LONG first = 0, last = 0;
};

struct RunOutcome {
  bool begun = false;   // the transaction began
  bool kept = false;    // committed
  int written = 0;      // journals written
  int deleted = 0;      // earlier journals deleted
  std::string failure;  // why nothing was kept
};

// One run in one transaction over `tables` and the writer's: begun within
// waitSeconds (else kNotBegun), the earlier journals deleted when asked,
// then write books and writes through the writer (false with failure set,
// or the writer's failure); rolled back on any failure, a thrown error
// included. collected watched the reads of the run's movements: when the
// database failed one of them nothing is begun (kNotRead), and when it
// fails a read of the writing step nothing is kept.
RunOutcome RunInTransaction(const storage::FailureWatch& collected, std::vector<FileManager*> tables,
                            int waitSeconds, const Earlier& earlier,
                            const std::string& accountFile,
                            const std::function<bool(JournalWriter&, std::string& failure)>& write);

}  // namespace kvl::journals
