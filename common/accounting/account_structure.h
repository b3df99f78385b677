// The account structure file of a company ("KVL01010.Kdt" in its data
// folder): how many account levels are in use and the digits of each. The
// system parameters form writes it; the journal entry form reads it.
//
// Namespace: kvl.
#pragma once

#include <array>
#include <string>

#include "runtime/core/types.h"

namespace kvl {

// The account structure file ("KVL01010.Kdt", INI text): section "CUENTAS",
// keys "NIVELES", "NIVEL1" to "NIVEL5" and "CONSECUTIVO".
struct AccountStructure {
  LONG levels = 0;                  // 1 to 5
  std::array<LONG, 5> widths{};     // digits of each level, 0 for a level not used
  LONG consecutive = 0;             // last journal number
};

// Digits of all levels together may not exceed this.
inline constexpr LONG kAccountDigitsMax = 20;

// The file of the company whose legal name is GLO.NOMBRE (its data folder +
// "KVL01010.Kdt"); empty when that company is not on file. Reads the
// company table through the thread's manager, which must be usable.
std::string AccountStructureFile();

// The keys as stored: a missing key, or one that is not a number, is 0.
AccountStructure ReadAccountStructure(const std::string& file);
// The panel's proposal for values read: 0 levels become 3; a width of 0 for
// levels 1 to 3 becomes 4.
AccountStructure WithAccountDefaults(AccountStructure s);
// Writes the seven keys in order, keeping the rest of the file; false when a
// write failed.
bool WriteAccountStructure(const std::string& file, const AccountStructure& s);

}  // namespace kvl
