// The natural size of a picture file, read from its header (PNG, JPEG, GIF,
// BMP), so a report can measure a logo before it sizes its box.
//
// Namespace kvl::report.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/report/page.h"

namespace kvl::report {

struct ImageInfo {
  int pixelsWide = 0;
  int pixelsHigh = 0;
  int dpiX = 96;  // from the file when it says, else 96
  int dpiY = 96;
  // The size printed at the picture's own resolution, in thousandths of an
  // inch.
  Size Natural() const;
};

// Nothing when the name is blank, the file is missing or is not a picture
// of a known kind.
std::optional<ImageInfo> ReadImageInfo(std::string_view file);

}  // namespace kvl::report
