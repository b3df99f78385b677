// What the purge and the review share: the clients of a range, a client's
// parent movements, a parent's children, the movement types of a run.
//
// Namespace kvl::maintenance.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "receivables/maintenance/maintenance.h"
#include "tables/receivables.h"

namespace kvl::maintenance {

struct Client {
  ULONG number = 0;
  std::string key;
};

// The clients of the range in the order of their key (KVL00100 open).
std::vector<Client> ClientsIn(const ClientBounds& bounds);
// The client's parent movements, in the order of their key.
std::vector<KVL01800> ParentsOf(const Client& client);
// The parent's child movements.
std::vector<KVL01820> ChildrenOf(const KVL01800& parent);
// Calls each with every child movement of the parent, as ChildrenOf lists them.
void EachChild(const KVL01800& parent, const std::function<void(const KVL01820&)>& each);
// The client as the user is told of it: its number, or its key.
std::string Label(ULONG number, std::string_view key);

// The movement types as a run meets them, each read once.
class Types {
 public:
  struct Type {
    int sign = 1;      // ledger::Sign of its nature
    std::string name;  // as stored
  };
  // The type, none when it does not exist.
  const std::optional<Type>& Of(ULONG type);

 private:
  std::map<ULONG, std::optional<Type>> types_;
};

}  // namespace kvl::maintenance
