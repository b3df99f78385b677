// An accounting definition stored in three tables: one header per owner (a
// document type, a receivable movement type, a traffic kind), its lines and
// its parameter accounts. The owner's form edits the lines and parameter
// accounts in memory, as lists of its document (document.h), and its save
// writes them, and the header when the owner has lines, in its one
// transaction.
//
// Namespace kvl::accounting.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl::accounting {

// The tables of one kind of owner, by field label.
struct DefinitionTables {
  AccessRef header;
  const storage::KeyDesc* headerKey = nullptr;
  storage::FieldName owner{};  // the header's owner field
  // The header's values in this order: per movement, per day, journal type
  // on registering, numbering kind, automatic description, description,
  // journal type on cancelling; nullptr for one the table lacks.
  std::array<storage::FieldName, 7> values{};
  LineTable lines, parameters;
};

struct HeaderValues {
  BYTE perMovement = 0, perDay = 0, autoDescription = 0;
  std::string registerType, numbering = "Contable", description, cancelType;
};

// The header stored for the owner (its code as text); the defaults when
// there is none. Reads the header table on this thread.
HeaderValues ReadHeader(const DefinitionTables& t, std::string_view owner);
// The same; nullopt when there is none.
std::optional<HeaderValues> FindHeader(const DefinitionTables& t, std::string_view owner);

// What an owner's form shows once the file layer has reported a header it
// could not write.
inline constexpr const char* kHeaderNotSaved = "No se pudo actulizar tabla de definición contable ...";

// Writes the owner's header (updated where it is, else inserted); false
// with failure filled. For use inside the owner's save.
bool WriteHeader(const DefinitionTables& t, std::string_view owner, const HeaderValues& v, SaveFailure& failure);

}  // namespace kvl::accounting
