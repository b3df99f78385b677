// The rules of a journal line's account: its code composed from five
// levels by the account structure, and which levels may be edited as the
// levels are accepted one by one. Plain functions over values: the journal
// form applies them, tests call them alone.
//
// Namespace kvl::journals.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/accounting/account_structure.h"
#include "runtime/core/types.h"

namespace kvl::journals {

using Levels = std::array<ULONG, 5>;

// Each level right-aligned in its width (blanks for a level of 0, nothing
// for a width of 0), cut to 20 characters, without the blanks at its end.
// A level with more digits than its width is written whole.
std::string AccountCode(const Levels& levels, const AccountStructure& structure);

// The account levels of the line being edited, with the levels closed to
// editing (all open when the form starts).
struct LineAccount {
  Levels levels{};
  std::array<bool, 5> closed{};
  std::string code;  // as stored in the line
};

// Level k (1-based) may be edited: level 1 always, another when the
// structure uses it and it is not closed.
bool LevelEditable(const LineAccount& a, int k, const AccountStructure& structure);

// The editor of level 1 opens on the line: the code is recomposed and every
// level of 0 is closed.
void OpenLevelOne(LineAccount& a, const AccountStructure& structure);

// Level k is accepted with value v; false when refused (level 1 of 0: the
// editor stays). A value composes the code and opens the level after each
// level of a value (closing the one after each 0); level 2 to 4 of 0
// blanks the code and zeroes and closes the levels after it; level 5 of 0
// leaves the code as it was.
bool AcceptLevel(LineAccount& a, int k, ULONG v, const AccountStructure& structure);

// The five levels of an accounting definition line: a level of kind
// "Cuenta" takes its fixed value; any other the value its kind names,
// replaced by the parameter account's value of that level when the level
// is looked up by parameter and such an account is stored.
using LevelValue = std::function<ULONG(std::string_view kind)>;
using LevelAccount = std::function<std::optional<Levels>(std::string_view kind, ULONG value)>;
Levels DefinitionLevels(const std::array<std::string, 5>& kinds, const Levels& fixed,
                        const std::array<BYTE, 5>& lookUp, const LevelValue& value, const LevelAccount& parameter);

}  // namespace kvl::journals
