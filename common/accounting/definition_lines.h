// The lines of an accounting definition as the journal generators read
// them, and the line table of each kind of owner: the same descriptors the
// line form edits, so that a generator reads what the form stored.
//
// Namespace kvl::accounting.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/accounting/definition.h"
#include "common/accounting/definition_forms.h"
#include "runtime/core/types.h"

namespace kvl::accounting {

// One stored line, texts clipped; what the owner's table lacks is blank.
struct DefinitionLine {
  USHORT number = 0;
  std::string nature, reference, description, movement, amount, status, expense, payment;
  BYTE autoDescription = 0;
  std::array<std::string, 5> sources;  // each level's kind ("Cuenta", a party, a classifier)
  std::array<ULONG, 5> fixed{};        // each level's value for "Cuenta"
  std::array<BYTE, 5> lookUp{};        // each level looked up by parameter account
};

// The lines of the owner (its code as text) in the order of `order`, whose
// first part is the owner field; none when the table cannot be used.
std::vector<DefinitionLine> ReadLines(const LineFields& fields, const storage::KeyDesc& order, std::string_view owner);

// The line tables: a document type's, a receivable movement type's, a
// traffic kind's (its form names its own vocabulary).
const LineFields& DocumentTypeLines();
const LineFields& MovementTypeLines();
const LineFields& TrafficKindLines();
// A traffic kind's definition tables (its header written by its own form).
const DefinitionTables& TrafficKindAccounting();

}  // namespace kvl::accounting
