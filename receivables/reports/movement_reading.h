// What the daily movements report and the client statement read alike off
// the receivables ledger: the client being visited, the currency choice, the movement types of a run (each read once) and the parents of the
// client (each read once, a parent of another client fetched by its key).
//
// Namespace kvl::rcvreports.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "receivables/reports/frame.h"
#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

// "Todas", "Pesos", "Dolares".
enum class Currency { All, Pesos, Dollars };
Currency CurrencyOf(std::string_view choice);

// The client a row belongs to.
struct ClientOf {
  ULONG number = 0;
  Str<6> key;
  Str<50> name;
};

// The group of a movement when the classifiers are held on movements: none
// when the movement lies outside the chosen parameter value.
using ParentGroup = std::function<std::optional<Group>(const KVL01800& parent)>;

// A movement type as the reports use it.
struct TypeOf {
  Str<30> name{};
  bool charge = true;     // nature "Cargo"
  bool monetary = false;  // "¿Es Crédito Monetario?"
  bool controlsVat = false;
  bool dollars = false;
};

// The movement types of one run, each read from KVL01700 once.
class Types {
 public:
  const TypeOf* Find(ULONG id);
  // Whether a type passes the currency choice.
  static bool Passes(const TypeOf& t, Currency c);

 private:
  std::unordered_map<ULONG, std::optional<TypeOf>> types_;
};

// The parents of the client being visited, read with its movements: a
// child's parent is found here, or fetched by its key when it belongs to
// another client. Each parent fetched is kept for the client.
class Parents {
 public:
  void Clear();
  void Keep(const KVL01800& parent);
  const KVL01800* Find(ULONG type, std::string_view series, ULONG folio);

 private:
  using Key = std::tuple<ULONG, std::string, ULONG>;
  // The client's own, in the order read, found through their keys sorted
  // once the first child asks (the room kept from client to client).
  std::vector<KVL01800> own_;
  std::vector<std::pair<Key, std::size_t>> keys_;
  std::size_t sorted_ = 0;  // of own_, in keys_
  // Those of other clients, fetched (none: not there).
  std::map<Key, std::optional<KVL01800>> others_;
};

// Calls each with every parent (in MPCAR) and then every child (in MHCAR)
// of the client, in key order. Each record holds the fields given alone
// (not even the client's, which the read holds equal), every other field
// blank: each() names no other field of it and reads nothing of its table.
void ReadParents(const ClientOf& client, std::span<const storage::FieldId> fields,
                 const std::function<void(const KVL01800&)>& each);
void ReadChildren(const ClientOf& client, std::span<const storage::FieldId> fields,
                  const std::function<void(const KVL01820&)>& each);

// The fields of a parent a report names, and those with the fields a
// parent's group reads (Walk::MovementGroupFields) for groups from the
// movements.
class ParentFields {
 public:
  explicit ParentFields(std::initializer_list<storage::FieldId> fields);
  std::span<const storage::FieldId> Listed(bool movementGroups) const { return movementGroups ? grouped_ : plain_; }

 private:
  std::vector<storage::FieldId> plain_, grouped_;
};

// title, ", (" kind ")", then ", ( " the first date " -" and " " the last
// date " )" (dd/mm/yyyy; "Fecha Inicial" and "Fecha Final" for a date 0).
std::string PeriodHeading(std::string_view title, std::string_view kind, LONG from, LONG to);

// Each client of the range with its group and, when groups come from the
// movements, the group of each parent movement (null otherwise). The
// clients are read for what ClientOf holds alone; under an ungrouped order
// each page of them shares one read lock with the movements and types
// each() reads of them (each() reads only, and shows nothing).
void EachClient(const Parameters& p,
                const std::function<void(const ClientOf&, const Group&, const ParentGroup* byMovement)>& each);

// Days from the operation date to the due date; 0 without a due date.
LONG DaysToDue(LONG operation, LONG due);

}  // namespace kvl::rcvreports
