// The balances report's rows: each client's balance, either the one its
// sales terms keep or one recomputed from its receivable movements as of the
// report date, and the report's heading lines.
//
// A recomputed balance adds, for every parent movement dated up to the report
// date whose type exists and passes the currency choice, its signed amount
// and the signed amounts of its children dated up to that date (a child's
// sign by its own type), converted by the currency:
// - "Pesos": as it is, only peso types;
// - "Dolares": divided by the parent's own rate, only dollar types (a parent
//   without a rate adds nothing: it has no amount in dollars);
// - "Todas": every type; revalued at the typed rate (net / parent's rate x
//   typed rate) only when both rates are not 0, else as it is.
// Each parent's amount is rounded to cents, half away from zero, when added.
//
// Namespace kvl::balances.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::balances {

enum class Currency { All, Pesos, Dollars };

// The choice of "Tipo de Moneda": "Todas", "Pesos", "Dolares".
Currency CurrencyOf(std::string_view choice);
const char* CurrencyText(Currency currency);

struct Options {
  bool recompute = true;  // "¿ Recalcula Saldos ?"
  LONG date = 0;          // report date: later movements do not count
  Currency currency = Currency::Pesos;
  Number rate;  // "Cotización del Dolar:" (with "Todas"); 0 = no revaluation
};

// A receivable movement type as the balances read it.
struct MovementType {
  std::string nature;  // "Cargo" adds, any other nature subtracts
  bool dollars = false;
};
using Types = std::unordered_map<ULONG, MovementType>;

struct Child {
  ULONG type = 0;  // the child's own type
  LONG date = 0;
  Number amount;  // in pesos
};

struct Parent {
  ULONG type = 0;
  LONG date = 0;
  Number amount;  // in pesos
  Number rate;    // the parent's exchange rate; 0 for a peso movement
  std::vector<Child> children;
};

// What the parent adds to a recomputed balance, rounded to cents; nothing
// when it is left out (dated after the report date, type missing, or its
// type's currency not chosen).
std::optional<Number> Counted(const Parent& parent, const Types& types, const Options& options);

// The balance of a client with those parents.
Number Recomputed(const std::vector<Parent>& parents, const Types& types, const Options& options);

// Heading line 1: "Reporte de Saldos, (Detalle)" and, recomputing,
// ", al " and the report date.
std::string TitleLine(const Options& options);
// Heading line 3: the currency and, with "Todas" and a rate, the rate.
std::string CurrencyLine(const Options& options);

// The receivable movements of one run, read once: the types, and the parents
// of the clients read with their children, both dated up to the report date.
class Movements {
 public:
  // Reads the movements of the clients numbered from first to last (last 0:
  // no upper end); in an installation of alphanumeric keys every number is 0
  // and every client is read. The children of up to byParentUpTo parents are
  // read parent by parent through their key; of more, in one pass over the
  // children dated up to the report date.
  static constexpr std::size_t kByParentUpTo = 500;
  void Read(LONG date, ULONG first, ULONG last, std::size_t byParentUpTo = kByParentUpTo);

  const Types& types() const { return types_; }
  // The client's parents with their children; none when it has no movement.
  const std::vector<Parent>& Of(ULONG client, std::string_view key) const;

 private:
  Types types_;
  std::unordered_map<std::string, std::vector<Parent>> byClient_;
};

// The client's sales terms as the report prints them; 0 and 0 without a
// terms record.
struct Terms {
  bool found = false;
  Number balance;  // the balance the ledger keeps
  Number limit;    // credit limit
};
Terms TermsOf(ULONG client, std::string_view key);

// The balance the report prints for the client: the stored one, or the one
// recomputed from its movements.
Number BalanceOf(const Options& options, const Terms& terms, const std::vector<Parent>& parents,
                 const Types& types);

// One printed client (the report's queue).
struct Row {
  ULONG QCTENUM = 0, QCTENUMRES = 0;  // the client's number
  Str<6> QCTEALFA, QCTEALFARES;       // its key
  Str<50> QNOMBRE, QNOMBRERES, QNOMBRETOT;
  Number QSDOCLIENTE;     // the balance
  Number QLIMITECREDITO;  // credit limit; 0 without sales terms
  LONG QUCARGO = 0, QUCREDITO = 0;  // dates of the last charge and credit
  Str<30> QNIVEL1;   // group description
  ULONG QNIVEL1C = 0;  // group value
  Str<40> QNIVEL1TOT;  // label of the group's total
};

struct Client {
  ULONG number = 0;
  std::string key, name;
  LONG lastCharge = 0, lastCredit = 0;
  ULONG group = 0;
  std::string groupText;
};

// The client's row; nothing when its balance is 0. Its terms are read here.
std::optional<Row> RowOf(const Client& client, const Options& options, const Movements& movements);

// Where a row goes in the queue of the order ("Numérico": number and key;
// "Alfabético": name; a grouping order: group value, number and key).
bool Before(std::string_view order, const Row& a, const Row& b);

}  // namespace kvl::balances
