// The account structure file: where it is, how it is read and written.
#include <string_view>

#include "common/accounting/account_structure.h"
#include "data/frame/globals.h"
#include "tables/control.h"
#include "runtime/core/ini.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

constexpr std::string_view kSection = "CUENTAS";
// In the order of AccountStructure::widths; the index is shared by reading and writing.
constexpr const char* kLevelKeys[5] = {"NIVEL1", "NIVEL2", "NIVEL3", "NIVEL4", "NIVEL5"};

// A key's value as a number; missing or not a number reads as 0.
LONG Key(const std::string& file, std::string_view key) {
  const std::int64_t v = ini::GetLong(file, kSection, key, 0);
  // Values outside 0 to 999999999 also read as 0: 999999999 is kept, 1000000000 is not. The range
  // test comes before the cast, on the 64-bit value.
  return v < 0 || v > 999999999 ? 0 : static_cast<LONG>(v);
}

}  // namespace

std::string AccountStructureFile() {
  FileManager& companies = *Access::KVL00000;
  if (companies.Open() != Level::Benign) return {};
  // Cleared first so that the fetch by name starts from a record holding nothing but the name.
  companies.ClearBuffer();
  KAVREL.KVL00003 = GLO.NOMBRE;
  std::string file;
  if (companies.TryFetch(KVL00000::AKRAZON) == Level::Benign) {
    file = std::string(text::Clip(KAVREL.KVL00025.View()));
    // A folder without a closing separator gets one, "C:\Data" becoming "C:\Data\"; an empty
    // folder leaves the bare file name.
    if (!file.empty() && !path::IsSeparator(file.back())) file += '\\';
    file += "KVL01010.Kdt";
  }
  // Reached whether or not the company was found; the path has been copied out of the record by
  // then.
  companies.Close();
  return file;
}

AccountStructure ReadAccountStructure(const std::string& file) {
  AccountStructure s;
  s.levels = Key(file, "NIVELES");
  for (int i = 0; i < 5; ++i) s.widths[static_cast<std::size_t>(i)] = Key(file, kLevelKeys[i]);
  s.consecutive = Key(file, "CONSECUTIVO");
  return s;
}

AccountStructure WithAccountDefaults(AccountStructure s) {
  if (s.levels == 0) s.levels = 3;
  for (std::size_t i = 0; i < 3; ++i)
    if (s.widths[i] == 0) s.widths[i] = 4;
  return s;
}

bool WriteAccountStructure(const std::string& file, const AccountStructure& s) {
  bool ok = ini::PutLong(file, kSection, "NIVELES", s.levels);
  // The call stands before "&& ok", so the remaining keys are still written after one has failed.
  for (int i = 0; i < 5; ++i) ok = ini::PutLong(file, kSection, kLevelKeys[i], s.widths[static_cast<std::size_t>(i)]) && ok;
  return ini::PutLong(file, kSection, "CONSECUTIVO", s.consecutive) && ok;
}

}  // namespace kvl
