// Document journals: the sales documents of one type issued or cancelled
// over a period inside one month turned into journal entries by the type's
// accounting definition (KVL02120 header, KVL02130 lines, KVL02140
// parameter accounts).
//
// Every document taken becomes a record (its amounts, its concept charges
// by concept, its classifiers, the parties of its waybill) on its operation
// date, and once more on its cancellation date when it was cancelled in the
// period; records fall into journals per document, per day or for the
// whole period. Each definition line turns a record into a journal line:
// its account from five levels laid out by the account structure file, its
// reference, its amount by movement and amount kind, its side by nature;
// lines of the same account and reference net within the journal. Freight
// of the document's own kind is booked per invoiced shipment with the
// shipment's parties. The shared journal writer numbers and writes each
// journal; one run is one transaction.
//
// Namespace kvl::docjournals (the run and its line rules), kvl (the window).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/accounting/definition_lines.h"
#include "common/journals/journal_rules.h"
#include "common/journals/journal_run.h"
#include "runtime/core/byte_rows.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::docjournals {

inline constexpr const char* kOrigin = "Documentos";
inline constexpr const char* kNotice = "A V I S O";

inline constexpr const char* kFinalBeforeFirst = "Fecha Final no puede ser Menor a Fecha Inicial ...";
inline constexpr const char* kFinalBeforeFirstTyped = "Fecha Final no puede ser Menor a Fecha Inicial";
inline constexpr const char* kNoType = "No existe concepto ...";
inline constexpr const char* kNoTypeCaption = "A V I S O ";
inline constexpr const char* kNoRecords = "No hay registros para generar la póliza ...";

inline constexpr const char* kAll = "Todos";
inline constexpr const char* kCurrent = "Vigentes";
inline constexpr const char* kCancelled = "Cancelados";

// The parties a line's levels and reference name: the document's waybill
// data, or the shipment a freight line is booked for.
struct Parties {
  ULONG driver = 0, unit = 0, route = 0, partner = 0;
  std::string costCentre;  // the unit's, clipped
};

// A concept charge: amount, VAT, retention, total.
struct Charge {
  Number amount, vat, retention, total;
  void Add(const Charge& c);
};

// A bulk shipment invoiced by a document taken.
struct Shipment {
  Number freight;
  Parties parties;
};

// One registration or cancellation taken for the run.
struct Record {
  ULONG client = 0;
  std::string clientKey;  // clipped
  std::string type;       // clipped
  ULONG folio = 0;
  LONG date = 0;     // operation date, or the cancellation date
  BYTE status = 0;   // 0 registration, 1 cancellation
  LONG group = 0;
  Number total, freight, discount, subtotal, vat, retention;
  ULONG agent = 0;
  Parties parties;
  std::map<ULONG, Charge> concepts;  // by concept id
  Charge charges;                    // every concept together
  std::map<ULONG, ULONG> classifiers;  // classifier type id -> value
  std::vector<Shipment> shipments;     // the bulk shipments it invoiced, in key order
};

struct Definition;

// A run's records in turn, each held as the bytes of its values: a run of a
// million documents keeps about what their amounts and parties hold.
class Records {
 public:
  void Add(const Record& record);
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // The record at i, written over into (its room kept from call to call).
  void Get(std::size_t i, Record& into) const;
  Record operator[](std::size_t i) const;

  class Iterator {
   public:
    Iterator(const Records* records, std::size_t at) : records_(records), at_(at) {}
    const Record& operator*() const {
      if (!loaded_) {
        records_->Get(at_, record_);
        loaded_ = true;
      }
      return record_;
    }
    Iterator& operator++() {
      ++at_;
      loaded_ = false;
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    const Records* records_;
    std::size_t at_;
    mutable Record record_;
    mutable bool loaded_ = false;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, rows_.size()}; }

 private:
  friend void Group(Records& records, const Definition& definition);
  ByteRows bytes_;
  RowWriter writer_;
  std::vector<unsigned char*> rows_;
};

// One definition line, as stored (texts clipped).
using DefinitionLine = accounting::DefinitionLine;

struct Definition : journals::DefinitionHeader {
  std::string type;         // clipped
  std::string cancelType;   // the accounting journal type of cancellations, clipped
  std::vector<DefinitionLine> lines;  // in stored order
  // A cancellation journal type of its own, other than the registrations'.
  bool DistinctCancellations() const { return !cancelType.empty() && cancelType != journalType; }
};

// What the line rules look up in the tables: the id of a classifier type
// and of a sales concept by description, and the type's parameter account
// of a kind and value.
struct LookUps {
  std::function<std::optional<ULONG>(std::string_view description)> classifierType;
  std::function<std::optional<ULONG>(std::string_view description)> salesConcept;
  std::function<std::optional<journals::Levels>(std::string_view kind, ULONG value)> parameter;
};

// A cost centre read as a number: its digits when it is only digits, else 0.
ULONG CostCentreNumber(std::string_view centre);

// The value a level kind names for a record and its parties; 0 for a kind
// of no known name or a classifier the document has no value of.
ULONG PartyValue(std::string_view kind, const Record& record, const Parties& parties, const LookUps& lookUps);

// The five levels of a line: fixed, the parameter account of the party or
// the party's own number. The parties are the record's for its own lines
// and the shipment's for a freight line.
journals::Levels Account(const DefinitionLine& line, const Record& record, const Parties& parties,
                         const LookUps& lookUps);

// The line's reference, cut to 7.
std::string Reference(const DefinitionLine& line, const Record& record, const Parties& parties,
                      const LookUps& lookUps);

// The amount a line takes from a record by its movement and amount kind;
// nullopt for a pair that gives none.
std::optional<Number> Amount(const DefinitionLine& line, const Record& record, const LookUps& lookUps);

// The line booked on the side of its nature.
journals::BookedLine CALCULAEC(const DefinitionLine& line, const journals::Levels& segments, std::string account,
                            std::string reference, const Record& record, const Number& amount);

// Whether a line applies to a record's status.
bool Applies(const DefinitionLine& line, const Record& record);

// The group of each record (the list sorted by date, registrations first):
// per document, per day (status too with distinct cancellations) or the
// collection's groups for the whole period.
void Group(Records& records, const Definition& definition);

// The definition of the type; nullopt when it has no header.
std::optional<Definition> ReadDefinition(std::string_view type);

// The retention percentage of the sales settings.
Number RetentionRate();

// The records of the type over the period by the status asked ("Todos",
// "Vigentes", "Cancelados"), with the shipments they invoiced, sorted and
// grouped.
Records Collect(const Definition& definition, std::string_view status, LONG first, LONG last,
                  const Number& retentionRate);

// The types by description: id and description.
std::vector<std::pair<std::string, std::string>> TypesByDescription();
// The type's description, clipped; blank when there is no such type.
std::string TypeDescription(std::string_view type);

struct Request {
  std::string type;
  std::string status = kAll;
  LONG first = 0, last = 0;
  bool deleteEarlier = false;  // "¿ Borra Pólizas ?"
  int waitSeconds = 10;        // for the transaction to begin
};
struct Outcome {
  bool empty = false;  // nothing collected: nothing written, nothing deleted
  journals::RunOutcome run;
};

// The checks of "&Genera", in order: the message of the first that fails
// (empty when all pass).
std::string Check(const Request& request);
// Reads the definition and the documents and writes the journals.
Outcome Generate(const Request& request);

}  // namespace kvl::docjournals

namespace kvl {

// "Generación de Pólizas" of documents.
void GeneraPolizasDoctos();

}  // namespace kvl
