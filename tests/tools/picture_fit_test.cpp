// The tool's picture in the form's frame, 127 by 94 at 263,150: shrunk or
// grown by tenths of its sides, its proportions kept, centred.
#include <gtest/gtest.h>

#include "maintenance/tools/tools.h"

namespace kvl::test::picture_fit_test {
namespace {

TEST(PictureFit, ShrunkOrGrownByTenthsAndCentred) {
  const tools::Placed frame{263, 150, 127, 94};
  const struct {
    const char* what;
    int w, h;
    tools::Placed placed;
  } cases[] = {
      {"twice the frame", 254, 188, {266, 152, 121, 89}},
      {"too wide only", 200, 50, {267, 182, 118, 29}},
      {"too tall only", 10, 300, {325, 155, 2, 84}},
      {"smaller: grown while it fits", 50, 40, {273, 154, 107, 85}},
      {"the frame's own size", 127, 94, {263, 150, 127, 94}},
      {"no picture", 0, 0, {326, 197, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tools::Placed p = tools::FitPicture(c.w, c.h, frame);
    EXPECT_EQ(p, c.placed) << p.x << "," << p.y << " " << p.w << "x" << p.h;
    if (c.w > 0) {
      EXPECT_LE(p.w, frame.w);
      EXPECT_LE(p.h, frame.h);
    }
  }
}

}  // namespace
}  // namespace kvl::test
