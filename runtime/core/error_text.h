// The text a user reads for an error that a step threw, whatever it threw.
//
// Namespace kvl.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kvl {

// Inside a catch block: what the exception being handled says (its message;
// a Spanish text of its own for one without a message the user could read).
std::string HandledErrorText();

// Runs step: nothing when it returned, the text of what it threw otherwise.
template <typename Step>
std::optional<std::string> ErrorThrownBy(Step&& step) {
  try {
    std::forward<Step>(step)();
    return std::nullopt;
  } catch (...) {
    return HandledErrorText();
  }
}

}  // namespace kvl
