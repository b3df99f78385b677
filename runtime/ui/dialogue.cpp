/*
 * Builds a Dialogue whose two closures put up message boxes; each closure holds its own copy of
 * the style, so the caller's BoxStyle need not outlive the call.
 */
#include "runtime/ui/dialogue.h"

#include "runtime/ui/window.h"

namespace kvl::ui {

Dialogue MessageBoxes(const BoxStyle& style) {
  Dialogue d;
  d.ask = [style](const std::string& question, bool yesByDefault) {
    return MESSAGE(question, style.questionCaption, style.questionIcon, button::Yes | button::No,
                   yesByDefault ? button::Yes : button::No) == button::Yes;
  };
  d.notify = [style](const std::string& notice) {
    MESSAGE(notice, style.noticeCaption, style.noticeIcon, button::Ok);
  };
  return d;
}

}  // namespace kvl::ui
