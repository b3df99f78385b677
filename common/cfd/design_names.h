// What a design row of an electronic invoice (or of a client's addenda) may
// name: the data sources, and for each source the value names that the
// generator knows how to fill. The design forms offer them in drop lists.
//
// The names come from fixed lists, the sales concepts (each concept's
// description, and for a concept with a VAT type also "I.V.A. de " and
// "Total de " followed by it) and, for the addenda, the classifier types that
// are not of collections. Each list offered is at most 10,000 characters
// long counted as one text with the names separated by "|": names beyond
// are not offered.
//
// Namespace kvl::cfd.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvl::cfd {

// The nine data sources, in the order the forms offer them.
const std::vector<std::string>& DataSources();
inline constexpr const char* kFixed = "Fijo";

// Which design the names are for: the invoice's rows or an addenda's rows
// (these offer more document data and the classifier types).
enum class DesignKind { Invoice, Addenda };

struct SalesConcept {
  std::string description;
  bool hasVat = false;
};

// What the names depend on besides the fixed lists.
struct NameSources {
  bool waybillMode = true;
  std::vector<SalesConcept> concepts;     // in the order of their identifier
  std::vector<std::string> classifiers;   // not of collections, in description order
};

// The value names of every data source ("Fijo" has none).
using NamesBySource = std::map<std::string, std::vector<std::string>, std::less<>>;
NamesBySource ValueNames(DesignKind kind, const NameSources& sources);

// The same, reading the sales concepts and classifier types on this thread
// and the waybill switch of the globals.
NamesBySource ReadValueNames(DesignKind kind);

// The names that fit a list of at most limit characters joined by "|".
std::vector<std::string> CutToLength(const std::vector<std::string>& names, std::size_t limit = 10000);

}  // namespace kvl::cfd
