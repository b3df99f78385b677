#include "common/services/lookup_support.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/text.h"

namespace kvl::lookup {

bool WholeKey(double key, std::int64_t highest, std::int64_t& whole) {
  if (!std::isfinite(key)) return false;
  const double truncated = std::trunc(key);
  if (truncated < 0 || truncated > static_cast<double>(highest)) return false;
  whole = static_cast<std::int64_t>(truncated);
  return true;
}

std::string Fit(std::string_view text, std::size_t width) {
  std::string result(text::Truncate(text, width));
  result.append(width - std::min(width, text::CharCount(result)), ' ');
  return result;
}

}  // namespace kvl::lookup
