/*
 * Checks numeric keys, fits texts to a width and sorts the outcome of silent reads for the look-up
 * services.
 */
#include "common/services/lookup_support.h"

#include <algorithm>
#include <cmath>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/text.h"

namespace kvl::lookup {

bool WholeKey(double key, std::int64_t highest, std::int64_t& whole) {
  // Tested first, because converting NaN or an infinity to an integer is undefined.
  if (!std::isfinite(key)) return false;
  const double truncated = std::trunc(key);
  // The test is on the truncated value, so -0.4 passes as 0 and -1 is refused.
  if (truncated < 0 || truncated > static_cast<double>(highest)) return false;
  whole = static_cast<std::int64_t>(truncated);
  return true;
}

std::string Fit(std::string_view text, std::size_t width) {
  std::string result(text::Truncate(text, width));
  // The min keeps the unsigned subtraction from wrapping.
  result.append(width - std::min(width, text::CharCount(result)), ' ');
  return result;
}

Quiet QuietFetch(FileManager& file, const storage::KeyDesc& key) {
  if (file.TryFetch(key) == Level::Benign) return Quiet::Found;
  const storage::ErrorCode code = file.File().error().code;
  return code == storage::ErrorCode::NotFound || code == storage::ErrorCode::NotAvailable ? Quiet::Missing
                                                                                           : Quiet::Failed;
}

}  // namespace kvl::lookup
