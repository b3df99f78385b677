// Traffic journals: the traffic records of one movement kind over a range
// of days inside one month turned into journal entries by the kind's
// accounting definition (KVL08100 header, KVL08110 lines, KVL08120
// parameter accounts).
//
// The source step reads the kind's records into the work list QPASO, one
// entry per amount to book, each with the group index of its journal; the
// writing step applies every definition line that fits an entry and hands
// the lines of each group to the shared journal writer. One run is one
// transaction over the journal tables; the journal numbers come from the
// account structure file's counter, raised per journal.
//
// Namespace kvl::trafjournals (the run and its parts), kvl (the window).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/accounting/account_structure.h"
#include "common/accounting/definition_lines.h"
#include "common/journals/journal_run.h"
#include "runtime/core/byte_rows.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::trafjournals {

inline constexpr const char* kOrigin = "Tráfico";
inline constexpr const char* kNotice = "A V I S O";

inline constexpr const char* kInvalidKind = "El tipo de Movimiento es inválido ...";
inline constexpr const char* kFinalBeforeFirst = "Fecha Final no puede ser Menor a Fecha Inicial ...";
inline constexpr const char* kFinalBeforeFirstTyped = "Fecha Final no puede ser Menor a Fecha Inicial";
inline constexpr const char* kNoRecords = "No hay registros para generar la póliza ...";
inline constexpr const char* kNothingGenerated = "No se generó ninguna póliza ...";
inline constexpr const char* kNotBegun = journals::kNotBegun;

// The fixed kinds, in the order the list offers them; a settlement
// concept's id is the kind of its trip movements.
struct FixedKind {
  ULONG id;
  const char* name;
};
inline constexpr std::array<FixedKind, 7> kFixedKinds = {{{1001, "Liquidaciones"},
                                                          {1002, "Anticipos"},
                                                          {1003, "Préstamos"},
                                                          {1004, "Notas de Combustible"},
                                                          {1005, "Mantenimiento"},
                                                          {1006, "Llantas Compras"},
                                                          {1007, "Llantas Mantenimiento"}}};

// One work-list entry.
struct Paso {
  std::string QCONCEPTO;  // movement name the definition lines match
  std::string QOFICINA;
  ULONG QVFOLIO = 0;
  std::string QSERIE;
  ULONG QFOLIO = 0;
  LONG QFECHA = 0;
  Number QTOTAL, QSUBTOTAL, QIVA, QIEPS;
  LONG QIDEN = 0;  // group index: one journal per index
  std::string QAPROVEEDOR;
  ULONG QNPROVEEDOR = 0;
  ULONG QUNIDAD = 0, QOPERADOR = 0, QRUTA = 0, QSOCIO = 0;
  std::string QFORMA, QGASTO;
};

// The work list: its entries in turn, each held as the bytes of its values
// (the movement, payment and expense names once for the list), so that a
// month of a million records keeps about what their amounts and keys hold.
class WorkEntries {
 public:
  void Add(const Paso& entry);
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // The entry at i, written over into (its room kept from call to call).
  void Get(std::size_t i, Paso& into) const;
  Paso operator[](std::size_t i) const;
  // Sets the group and the route and partner of the entry at i, so that an
  // entry added before its look-ups are done is completed in place.
  void Complete(std::size_t i, LONG group, ULONG route, ULONG partner);
  // Date order, entries of one date kept in the order they were added.
  void SortByDate();

  class Iterator {
   public:
    Iterator(const WorkEntries* list, std::size_t at) : list_(list), at_(at) {}
    const Paso& operator*() const {
      if (!loaded_) {
        list_->Get(at_, entry_);
        loaded_ = true;
      }
      return entry_;
    }
    Iterator& operator++() {
      ++at_;
      loaded_ = false;
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    const WorkEntries* list_;
    std::size_t at_;
    mutable Paso entry_;
    mutable bool loaded_ = false;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, rows_.size()}; }

 private:
  std::uint32_t Name(const std::string& name);

  ByteRows bytes_;
  RowWriter writer_;
  std::vector<unsigned char*> rows_;
  std::vector<std::string> names_;  // the names the entries give, by number
  std::map<std::string, std::uint32_t, std::less<>> numbers_;
};

// One definition line, as stored (texts clipped).
using DefinitionLine = accounting::DefinitionLine;

struct Definition : journals::DefinitionHeader {
  ULONG kind = 0;
  std::vector<DefinitionLine> lines;  // in key order
};

// The definition of the kind; nullopt when it has no header.
std::optional<Definition> ReadDefinition(ULONG kind);

// The names the kind list offers: the fixed kinds with a header, then the
// settlement concepts with one, by description.
std::vector<std::string> KindNames();
// The id a chosen name stands for; 0 for none.
ULONG KindId(std::string_view name);

// The traffic settings the net pay reads.
struct Withholding {
  bool imss = false;  // "¿ Retiene Cuotas IMSS ?"
  bool isss = false;  // "¿ Retiene ISR ?"
};

// What the source step reads.
struct Range {
  std::string kind;  // the kind name
  ULONG id = 0;
  LONG first = 0, last = 0;
};

// The work list of the kind over the range, in date order (entries of one
// date in the order they were read).
WorkEntries WorkList(const Range& range, const Definition& definition, const Withholding& settings);

// The net pay of a settlement (from the larger of the settlement amount and
// the base salary).
Number NetPay(const Number& amount, const Number& base, const Number& credits, const Number& verified,
              const Number& unverified, const Number& fuel, const Number& isss, const Number& imss,
              const Number& infonavit, const Withholding& settings);

// VAT of a cost at a whole percentage, rounded to cents.
Number Vat(const Number& cost, LONG percentage);

// The line rules, on values.
bool Applies(const DefinitionLine& line, const Paso& entry);
// The entry's amount the line books; nullopt for an unknown amount kind.
std::optional<Number> LineAmount(const DefinitionLine& line, const Paso& entry);
std::string Reference(const DefinitionLine& line, const Paso& entry);
// The segments of the line's account for the entry; lookUp answers a
// parameter account's segments for the level source and value.
using ParameterLookUp =
    std::function<std::optional<std::array<ULONG, 5>>(std::string_view source, ULONG value)>;
std::array<ULONG, 5> Segments(const DefinitionLine& line, const Paso& entry, const ParameterLookUp& lookUp);

using journals::DayText;

// The whole run.
struct Request {
  Range range;
  bool deleteEarlier = false;  // "¿ Borra Pólizas ?"
  int waitSeconds = 10;        // for the transaction to begin
};
struct Outcome {
  bool empty = false;   // no work-list entry: nothing written
  bool kept = false;    // committed
  int written = 0;      // journals written
  int deleted = 0;      // earlier journals deleted
  std::string failure;  // why nothing was kept
};
// The checks of "&Genera", in order: the message of the first that fails
// (empty when all pass).
std::string Check(const Range& range);
// Reads the settings and the definition, fills the work list and writes it.
Outcome Generate(const Request& request);

// The range proposed for a capture date and kept inside one month.
using journals::AfterFinal;
using journals::FinalForFirst;
using journals::ProposedRange;

}  // namespace kvl::trafjournals

namespace kvl {

// "Genera Pólizas de Tráfico".
void GeneraPolizasTrafico();

}  // namespace kvl
