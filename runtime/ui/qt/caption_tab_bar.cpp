#include "runtime/ui/qt/caption_tab_bar.h"

#include <algorithm>

#include <QStyleOptionTab>
#include <QStylePainter>

namespace kvl::ui::qt {

CaptionTabBar::CaptionTabBar(QWidget* parent) : QTabBar(parent) {
  setElideMode(Qt::ElideNone);
}

void CaptionTabBar::SetCaptionStyle(int index, QColor colour, int weight) {
  if (index < 0 || index >= static_cast<int>(styles_.size())) return;
  Style& s = styles_[static_cast<size_t>(index)];
  if (s.colour == colour && s.weight == weight) return;
  bool relayout = s.weight != weight;
  s.colour = colour;
  s.weight = weight;
  s.measured = false;
  if (relayout) {
    // A bolder caption needs a wider tab: setting the text again makes the
    // bar recompute its tab sizes.
    setTabText(index, tabText(index));
  }
  update();
}

QColor CaptionTabBar::CaptionColour(int index) const {
  if (index < 0 || index >= static_cast<int>(styles_.size())) return {};
  return styles_[static_cast<size_t>(index)].colour;
}

int CaptionTabBar::CaptionWeight(int index) const {
  if (index < 0 || index >= static_cast<int>(styles_.size())) return 400;
  return styles_[static_cast<size_t>(index)].weight;
}

QFont CaptionTabBar::FontFor(int index) const {
  QFont f = font();
  int w = CaptionWeight(index);
  if (w < 1) w = 1;
  if (w > 1000) w = 1000;
  f.setWeight(static_cast<QFont::Weight>(w));
  return f;
}

QSize CaptionTabBar::tabSizeHint(int index) const {
  QSize base = QTabBar::tabSizeHint(index);
  // The base size is measured with the bar's font; widen by the difference a
  // heavier caption makes. The bar lays its tabs out again and again (each
  // tab added, each resize): the difference is kept for the caption and
  // fonts it was measured with, and a caption in the bar's own font makes none.
  if (index < 0 || index >= static_cast<int>(styles_.size())) return base;
  const QFont plainFont = font(), styledFont = FontFor(index);
  if (styledFont == plainFont) return base;
  const Style& s = styles_[static_cast<size_t>(index)];
  const QString caption = tabText(index);
  if (!s.measured || s.measuredCaption != caption || s.measuredFont != plainFont) {
    QString text = caption;
    text.remove(QLatin1Char('&'));
    const int plain = QFontMetrics(plainFont).horizontalAdvance(text);
    const int styled = QFontMetrics(styledFont).horizontalAdvance(text);
    s.measured = true;
    s.measuredCaption = caption;
    s.measuredFont = plainFont;
    s.wider = std::max(0, styled - plain);
  }
  base.rwidth() += s.wider;
  return base;
}

void CaptionTabBar::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (int i = 0; i < count(); ++i) {
    // A hidden tab has no place on the bar: its caption is not drawn.
    if (!isTabVisible(i)) continue;
    QStyleOptionTab opt;
    initStyleOption(&opt, i);
    painter.drawControl(QStyle::CE_TabBarTabShape, opt);
    QColor c = CaptionColour(i);
    if (c.isValid()) {
      opt.palette.setColor(QPalette::WindowText, c);
      opt.palette.setColor(QPalette::ButtonText, c);
    }
    painter.setFont(FontFor(i));
    painter.drawControl(QStyle::CE_TabBarTabLabel, opt);
  }
}

void CaptionTabBar::tabInserted(int index) {
  styles_.insert(styles_.begin() + index, Style{});
  QTabBar::tabInserted(index);
}

void CaptionTabBar::tabRemoved(int index) {
  if (index >= 0 && index < static_cast<int>(styles_.size()))
    styles_.erase(styles_.begin() + index);
  QTabBar::tabRemoved(index);
}

CaptionTabWidget::CaptionTabWidget(QWidget* parent)
    : QTabWidget(parent), bar_(new CaptionTabBar(this)) {
  setTabBar(bar_);
}

}  // namespace kvl::ui::qt
