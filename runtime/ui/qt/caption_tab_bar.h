// A tab bar whose captions carry their own colour and font weight, set per
// tab by the owning window (the selected sort tab of a list is drawn in a
// darker blue and bold, the others plain).
#pragma once

#include <QColor>
#include <QTabBar>
#include <QTabWidget>
#include <vector>

namespace kvl::ui::qt {

class CaptionTabBar : public QTabBar {
  Q_OBJECT
 public:
  explicit CaptionTabBar(QWidget* parent = nullptr);

  // Weight as in a font description: 400 normal, 700 bold.
  void SetCaptionStyle(int index, QColor colour, int weight);
  QColor CaptionColour(int index) const;
  int CaptionWeight(int index) const;

 protected:
  QSize tabSizeHint(int index) const override;
  void paintEvent(QPaintEvent* event) override;
  void tabInserted(int index) override;
  void tabRemoved(int index) override;

 private:
  struct Style {
    QColor colour;  // invalid: the palette's text colour
    int weight = 400;
    // How much wider its weight makes the caption than the bar's font,
    // with the caption and the bar's font it was measured with.
    mutable bool measured = false;
    mutable QString measuredCaption;
    mutable QFont measuredFont;
    mutable int wider = 0;
  };
  QFont FontFor(int index) const;
  std::vector<Style> styles_;
};

// A tab widget that uses a CaptionTabBar.
class CaptionTabWidget : public QTabWidget {
  Q_OBJECT
 public:
  explicit CaptionTabWidget(QWidget* parent = nullptr);
  CaptionTabBar* Bar() const { return bar_; }

 private:
  CaptionTabBar* bar_;
};

}  // namespace kvl::ui::qt
