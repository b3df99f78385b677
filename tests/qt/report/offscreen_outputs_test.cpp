// The report outputs of a process without a display: the toolkit starts
// offscreen as they are installed, so the first report built measures its
// texts with the fonts the program draws them in, and PDF is offered.
#include <gtest/gtest.h>

#include <cmath>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include "runtime/report/output.h"
#include "runtime/report/report.h"
#include "runtime/report/qt/page_render.h"

namespace kvl::report::offscreen_outputs_test {
namespace {

// The width the program draws a text in, in thousandths of an inch.
Units DrawnWidth(const Font& f, const char* text) {
  QImage device(1, 1, QImage::Format_ARGB32);
  device.setDotsPerMeterX(39370);
  device.setDotsPerMeterY(39370);
  QFont font(QString::fromStdString(InstalledFamily(f.name)));
  font.setPointSizeF(f.size);
  font.setWeight(static_cast<QFont::Weight>(f.weight));
  return static_cast<Units>(std::ceil(QFontMetricsF(font, &device).horizontalAdvance(QString::fromUtf8(text))));
}

TEST(OffscreenOutputs, TheFirstReportMeasuresWithTheProgramsFonts) {
  if (QCoreApplication::instance() != nullptr) GTEST_SKIP() << "the toolkit already runs in this process";
  qt::InstallOffscreenReportOutputs();
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_NE(MakePdfGenerator({}), nullptr);
  Font caption;
  caption.size = 8;
  for (const char* text : {"NUMERO", "VOLUMEN", "EMBALAJE"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TextWidth(caption, text), DrawnWidth(caption, text))
        << "the estimate is " << EstimatedTextWidth(caption, text);
  }
}

}  // namespace
}  // namespace kvl::report::offscreen_outputs_test
