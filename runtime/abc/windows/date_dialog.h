// A window that asks for one date, with a calendar button beside the entry.
//
// Namespace kvl.
#pragma once

#include <functional>
#include <string>

#include "runtime/abc/error/error_class.h"
#include "runtime/core/types.h"

namespace kvl {

struct DateDialog {
  std::string title;
  std::string prompt;  // the entry's prompt; its tip is `tip`
  std::string tip;
  std::string accept = "&Acepta";
  std::string acceptTip;  // none when blank
  std::string cancel = "&Cancela";
  // A line above the date, declared only when not blank and shown only when
  // `blocked`; then the date and the accept button are disabled.
  std::string notice;
  bool blocked = false;
  LONG date = 0;  // proposed
  // Takes the accepted date and reports its own failure; false when nothing
  // was saved.
  std::function<bool(LONG)> save;
  ErrorClass* errors = nullptr;
  std::string procedure;
};

// Modal on the caller's thread. Accepted with a date, `save` takes it and the
// window closes; accepted empty, the entry keeps the focus. True when a date
// was accepted and saved.
bool AskDate(const DateDialog& dialog);

}  // namespace kvl
