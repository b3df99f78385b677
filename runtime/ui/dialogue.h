// How a step without a window asks and tells: a window shows its questions
// and notices in message boxes, a test answers them from a script.
//
// Namespace kvl::ui.
#pragma once

#include <functional>
#include <string>

#include "runtime/ui/server.h"

namespace kvl::ui {

struct Dialogue {
  // A question; true for Yes. yesByDefault: the answer a box offers first.
  std::function<bool(const std::string& question, bool yesByDefault)> ask;
  std::function<void(const std::string& notice)> notify;
};

// The captions and icons of the boxes a Dialogue shows.
struct BoxStyle {
  std::string questionCaption;
  MessageIcon questionIcon = MessageIcon::Question;
  std::string noticeCaption;
  MessageIcon noticeIcon = MessageIcon::Exclamation;
};

// Message boxes on the calling thread: a question with Yes and No, a notice
// with OK.
Dialogue MessageBoxes(const BoxStyle& style);

}  // namespace kvl::ui
