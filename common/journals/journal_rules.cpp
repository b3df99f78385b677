/*
 * Composes an account code from five numeric levels and decides which levels may be edited as they
 * are accepted in turn. LineAccount carries the state between calls: OpenLevelOne and AcceptLevel
 * update it, LevelEditable reads it. DefinitionLevels stands apart and fills five levels through
 * the callbacks it is given.
 */
#include "common/journals/journal_rules.h"

namespace kvl::journals {

namespace {

constexpr std::size_t kCodeWidth = 20;

// Level j + 1 follows level j: closed after a 0, open after a value.
void OpenFollowing(LineAccount& a) {
  // Levels 10, 0, 7, 0, 0 leave levels 2 and 4 open and close 3 and 5; the flag of level 1 is not
  // touched.
  for (std::size_t j = 0; j < 4; ++j) a.closed[j + 1] = a.levels[j] == 0;
}

}  // namespace

std::string AccountCode(const Levels& levels, const AccountStructure& structure) {
  std::string code;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::size_t width = structure.widths[i] > 0 ? static_cast<std::size_t>(structure.widths[i]) : 0;
    if (width == 0) continue;
    const std::string digits = levels[i] == 0 ? std::string() : std::to_string(levels[i]);
    // Widths 4 and 3 with levels 12 and 5 give "  12  5"; the blanks of a zero level keep later
    // levels in their columns.
    if (digits.size() < width) code.append(width - digits.size(), ' ');
    code += digits;
  }
  if (code.size() > kCodeWidth) code.resize(kCodeWidth);
  code.erase(code.find_last_not_of(' ') + 1);
  return code;
}

bool LevelEditable(const LineAccount& a, int k, const AccountStructure& structure) {
  if (k == 1) return true;
  if (k < 2 || k > 5) return false;
  return structure.levels >= k && !a.closed[static_cast<std::size_t>(k - 1)];
}

void OpenLevelOne(LineAccount& a, const AccountStructure& structure) {
  a.code = AccountCode(a.levels, structure);
  for (std::size_t i = 0; i < 5; ++i)
    if (a.levels[i] == 0) a.closed[i] = true;
}

bool AcceptLevel(LineAccount& a, int k, ULONG v, const AccountStructure& structure) {
  if (k < 1 || k > 5) return false;
  if (k == 1 && v == 0) return false;
  const std::size_t i = static_cast<std::size_t>(k - 1);
  a.levels[i] = v;
  if (v != 0) {
    a.code = AccountCode(a.levels, structure);
    OpenFollowing(a);
  } else if (k < 5) {
    a.code.clear();
    for (std::size_t j = i + 1; j < 5; ++j) {
      a.levels[j] = 0;
      a.closed[j] = true;
    }
  }
  return true;
}

Levels DefinitionLevels(const std::array<std::string, 5>& kinds, const Levels& fixed,
                        const std::array<BYTE, 5>& lookUp, const LevelValue& value, const LevelAccount& parameter) {
  Levels segments{};
  for (std::size_t i = 0; i < 5; ++i) {
    if (kinds[i] == "Cuenta") {
      segments[i] = fixed[i];
      continue;
    }
    // The parameter account gives just its level at this same position; without a stored account
    // the value named by the kind stays.
    segments[i] = value(kinds[i]);
    if (lookUp[i] == 1 && parameter)
      if (const std::optional<Levels> account = parameter(kinds[i], segments[i])) segments[i] = (*account)[i];
  }
  return segments;
}

}  // namespace kvl::journals
