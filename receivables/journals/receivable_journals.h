// Receivable journals: the parent or child movements of one movement type
// over a period inside one month turned into journal entries by the type's
// accounting definition (KVL01720 header, KVL01730 lines, KVL01740
// parameter accounts).
//
// Every movement kept becomes a row (its amounts, the exchange difference
// of a child, the values its account levels name) with the journal group
// it falls in: one per movement, per day or for the whole period. Each
// definition line turns a row into a journal line: its side by the line's
// nature, its account from five levels laid out by the account structure
// file, its description and reference; lines of the same account merge
// within the journal (amounts of the basic kinds replace the other side,
// exchange differences net against it) unless the reference is "Serie y
// Folio". The shared journal writer numbers and writes each journal; one
// run is one transaction.
//
// Namespace kvl::rcvjournals (the run and its parts), kvl (the window).
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/accounting/definition_lines.h"
#include "common/journals/journal_rules.h"
#include "common/journals/journal_run.h"
#include "runtime/core/decimal.h"
#include "runtime/core/packed_record.h"
#include "runtime/core/types.h"
#include "tables/receivables.h"

namespace kvl::rcvjournals {

inline constexpr const char* kOrigin = "Cuentas por cobrar";
inline constexpr const char* kNotice = "A V I S O";

inline constexpr const char* kFinalBeforeFirst = "Fecha Final no puede ser Menor a Fecha Inicial ...";
inline constexpr const char* kFinalBeforeFirstTyped = "Fecha Final no puede ser Menor a Fecha Inicial";
inline constexpr const char* kNoType = "No existe concepto ...";
inline constexpr const char* kNoTypeCaption = "A V I S O ";
inline constexpr const char* kNoRecords = "No hay registros para generar la póliza ...";

// The amount kinds, in the order a row holds them: six basic kinds, then
// the exchange gain and loss kinds.
inline constexpr std::array<const char*, 14> kAmountKinds = {
    "Total en Pesos",   "Total en Dolares",  "Complementario",  "Subtotal",         "I.V.A.",
    "Retención de I.V.A.", "Total Utilidad", "Subtotal Utilidad", "I.V.A. Utilidad", "Retención Utilidad",
    "Total Perdida",    "Subtotal Perdida",  "I.V.A. Perdida",  "Retención Perdida"};
inline constexpr std::size_t kBasicKinds = 6;

// One movement kept for the run.
struct Row {
  ULONG client = 0;
  ULONG type = 0;      // the parent's type (a child's parent)
  std::string series;  // the parent's series, without trailing blanks
  ULONG folio = 0;     // the parent's folio
  LONG date = 0;       // the movement's own date
  std::array<Number, 14> amounts{};
  ULONG sales = 0, collection = 0, city = 0, state = 0;  // the parent's
  LONG group = 0;
};

Row FromParent(const KVL01800& parent);
// The child's totals; its VAT and retention as its shares of the parent's
// by the peso totals (0 when the parent's total is 0); the exchange gain or
// loss of its dollars between the parent's rate and its own.
Row FromChild(const KVL01820& child, const KVL01800& parent);

// Where a kind sits in a row; nullopt for a kind of no known name.
std::optional<std::size_t> AmountIndex(std::string_view kind);
// The row's amount of a kind; nullopt for a kind of no known name.
std::optional<Number> AmountOf(const Row& row, std::string_view kind);
bool IsExchangeKind(std::string_view kind);

// One definition line, as stored (texts clipped).
using DefinitionLine = accounting::DefinitionLine;

struct Definition : journals::DefinitionHeader {
  ULONG type = 0;
  std::vector<DefinitionLine> lines;  // in key order
};

// The definition of the type; nullopt when it has no header.
std::optional<Definition> ReadDefinition(ULONG type);

// The series initial and the folio in six: "A     7"; for "Serie y Folio".
std::string SeriesAndFolio(const Row& row);
std::string SeriesInitial(const Row& row);
// The line's reference and description for the row.
std::string Reference(const DefinitionLine& line, const Row& row);
std::string Description(const DefinitionLine& line, const Row& row);

// The parameter value a level kind takes from the row ("Cliente", "Ciudad",
// "Estado", the two collaborators), or, for another kind, what classifier
// answers (the row's value of the classifier type of that description).
using ClassifierLookUp = std::function<ULONG(std::string_view kind, const Row& row)>;
// The parameter account of the kind and value, when stored.
using ParameterLookUp = std::function<std::optional<journals::Levels>(std::string_view kind, ULONG value)>;
journals::Levels Segments(const DefinitionLine& line, const Row& row, const ParameterLookUp& parameter,
                          const ClassifierLookUp& classifier);

// The group of each row in turn: a new one per movement, or per date when
// the date changes, else 0 for all.
class Grouping {
 public:
  explicit Grouping(const Definition& definition) : definition_(definition) {}
  LONG Of(const Row& row);

 private:
  const Definition& definition_;
  LONG group_ = 0, seen_ = 0;
};

// A run's rows in the order added, each held packed: a run of a million
// movements keeps about what their amounts and values hold.
class Rows {
 public:
  void Add(const Row& row);
  std::size_t size() const { return packed_.size(); }
  bool empty() const { return packed_.empty(); }
  Row operator[](std::size_t i) const;

  class Iterator {
   public:
    Iterator(const Rows* rows, std::size_t at) : rows_(rows), at_(at) {}
    Row operator*() const { return (*rows_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    const Rows* rows_;
    std::size_t at_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, packed_.size()}; }

 private:
  std::vector<PackedRecord> packed_;
};

// The movements of the type over the period, in date order, grouped.
Rows Movements(ULONG type, const Definition& definition, LONG first, LONG last);

// The movement type's name; blank when there is no such type.
std::string TypeName(ULONG type);
// Every movement type, by name.
std::vector<std::pair<ULONG, std::string>> TypesByName();

struct Request {
  ULONG type = 0;
  LONG first = 0, last = 0;
  bool deleteEarlier = false;  // "¿ Borra Pólizas ?"
  int waitSeconds = 10;        // for the transaction to begin
};
struct Outcome {
  bool empty = false;  // nothing selected: nothing written, nothing deleted
  journals::RunOutcome run;
};

// The checks of "&Genera", in order: the message of the first that fails
// (empty when all pass). Messages name the run's type.
std::string Check(const Request& request);
// Reads the definition and the movements and writes the journals.
Outcome Generate(const Request& request);

}  // namespace kvl::rcvjournals

namespace kvl {

// "Generación de Pólizas".
void GeneraPolizas();

}  // namespace kvl
