// The writing step the journal generators share: the lines of one journal
// kept in memory and merged on account text and reference, the journal
// numbered from the account structure file's counter, its lines written
// before its entry, and the accounting consecutive by the definition's
// consecutive kind. Each generator gives its own lines and headings.
//
// A journal whose totals are both 0 writes nothing and takes no number; a
// line whose debit and credit are both 0 is not written and takes no line
// number. The writer writes through the thread's managers inside the
// caller's transaction (WriterTables()); the counter is raised at once, so
// a rolled-back run never gives its numbers again.
//
// Namespace kvl::journals.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/accounting/account_structure.h"
#include "common/journals/journal_rules.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::journals {

// The journal type the generators write, and the highest number it holds.
inline constexpr const char* kGeneratedType = "PL";
inline constexpr ULONG kLastJournalNumber = 99999;

inline constexpr const char* kLineNotWritten = "No se pudo generar movimiento ...";
inline constexpr const char* kEntryNotWritten = "No se pudo generar movimiento ... ";
inline constexpr const char* kCounterFailed =
    "No se pudo aumentar el consecutivo de pólizas del archivo de estructura de cuentas ...";
inline constexpr const char* kNoAccountFile = "No se encontró el archivo de estructura de cuentas de la empresa ...";
inline constexpr const char* kNumbersExhausted =
    "El consecutivo de pólizas pasó de 99999: no se pueden numerar más pólizas ...";
inline constexpr const char* kNotDeleted = "No se pudieron borrar las pólizas anteriores ...";

// The account text of a line: the first `levels` segments (the text of
// "NIVELES", a digit 1 to 5) in their widths; blank for any other text.
std::string AccountText(const Levels& segments, const AccountStructure& structure, std::string_view levels);

// AccountText of one structure and levels, each text made once for a run.
class AccountTexts {
 public:
  AccountTexts(const AccountStructure& structure, std::string levels)
      : structure_(structure), levels_(std::move(levels)) {}
  const std::string& Of(const Levels& segments);

 private:
  struct Hash {
    std::size_t operator()(const Levels& l) const noexcept;
  };
  const AccountStructure& structure_;
  std::string levels_;
  std::unordered_map<Levels, std::string, Hash> texts_;
};

// The accounting consecutive of a journal by the clipped consecutive kind:
// "Contable" 0, "Folio" the folio, "Concepto+Día" kind × 100 + day,
// "Día+Concepto" day × place + kind, "Concepto+Mes" (also stored as
// "Concepo+Mes") kind × 100 + month, "Mes+Concepto" month × place + kind,
// "Mes+Día" month × 100 + day, "Día+Mes" day × 100 + month, "Año+Mes"
// year × 100 + month, "Mes+Año" month × 10000 + year (0 without a date for
// the four date kinds); 0 for another text. place leaves room for the
// kind's digits.
ULONG AccountingConsecutive(std::string_view kind, ULONG kindId, ULONG folio, LONG date, ULONG place = 10000);

// How a booked line meets the line of its key the journal already holds.
enum class Merge {
  Add,      // both columns added to it
  Replace,  // its side added, the other side cleared and taken off that total
  Net,      // netted against the other side first
  Apart,    // never merged: always a line of its own
};

// One line a generator books.
struct BookedLine {
  Levels segments{};
  std::string account;      // up to 20 characters
  std::string reference;    // up to 7 characters
  std::string description;  // up to 40 characters
  Number debit, credit;
  Merge merge = Merge::Add;
};

// The journal being built: lines keyed by account text and reference, or
// by account text alone.
class JournalLines {
 public:
  enum class Key { AccountAndReference, Account };
  explicit JournalLines(Key key = Key::AccountAndReference) : key_(key) {}

  // Merges the amounts into the line of the same key by the line's Merge,
  // else appends the line (not when both its amounts are 0). Add keeps both
  // columns: a line merged from the other side shows a debit and a credit.
  // A Replace or Net line of both amounts 0 changes nothing. A line given
  // by reference is copied only when it opens a line of its own.
  void Book(BookedLine&& line);
  void Book(const BookedLine& line);
  const std::vector<BookedLine>& Lines() const { return lines_; }
  const Number& Debits() const { return debits_; }
  const Number& Credits() const { return credits_; }
  // Both totals 0: no journal is written.
  bool Nil() const { return debits_.IsZero() && credits_.IsZero(); }
  void Clear();

 private:
  // Merges the line into the line of its key; false when it opens a line
  // of its own (the totals then hold its amounts).
  bool Merged(const BookedLine& line);

  Key key_;
  std::vector<BookedLine> lines_;
  std::unordered_map<std::string, std::size_t> index_;  // by Book's key text
  std::string probe_;                                   // the key text being looked up
  Number debits_, credits_;
};

// What the entry of a journal says.
struct JournalEntry {
  LONG date = 0;
  std::string heading;          // cut to 40
  std::string accountingType;   // 2 characters
  ULONG accountingNumber = 0;
  std::string origin;           // "Tráfico", ...
  std::string movement;         // the kind or type name
  bool ownNumber = false;       // the accounting number is the journal's own number
};

// The tables a writer's transaction holds.
std::vector<FileManager*> WriterTables();

class JournalWriter {
 public:
  explicit JournalWriter(std::string accountFile) : file_(std::move(accountFile)) {}

  // Writes the journal under the next number: the counter raised above the
  // highest stored number of the type, the lines, then the entry. Nothing
  // for a nil journal (true). false with Failure() set; the caller undoes
  // its transaction.
  bool Write(const JournalLines& lines, const JournalEntry& entry);

  int Written() const { return written_; }
  const std::string& Failure() const { return failure_; }

 private:
  bool TakeNumber(ULONG& number);

  std::string file_;
  int written_ = 0;
  std::string failure_;
};

// Deletes, with their lines, the journals of the origin and movement dated
// from first to last that were not transferred; deleted counts those it
// deleted itself. One another station deleted meanwhile is gone all the
// same, no failure. Inside the caller's transaction two such deletions
// wait for each other, the second reading the journals after the first's
// commit. false with failure set.
bool DeleteJournals(std::string_view origin, std::string_view movement, LONG first, LONG last, int& deleted,
                    std::string& failure);

}  // namespace kvl::journals
