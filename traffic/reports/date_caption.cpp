/*
 * Turns a date into its group caption, falling back to kNoDateCaption for empty words.
 */
#include "traffic/reports/date_caption.h"

#include "common/words/date_words.h"

namespace kvl::traffic {

std::string DateCaption(LONG date) {
  const std::string caption = words::DayInWords(date);
  return caption.empty() ? kNoDateCaption : caption;
}

}  // namespace kvl::traffic
