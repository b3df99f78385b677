// Small widgets the window model needs and Qt lacks.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

namespace kvl::ui::qt {

// A line or a box with a border width and an optional fill.
class ShapeWidget : public QWidget {
 public:
  ShapeWidget(bool box, QWidget* parent) : QWidget(parent), box_(box) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void SetPen(QColor colour, int width) {
    colour_ = colour;
    width_ = width;
    update();
  }
  void SetColour(QColor colour) {
    colour_ = colour;
    update();
  }
  void SetFill(QColor fill) {
    fill_ = fill;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool box_;
  QColor colour_ = Qt::black;
  QColor fill_;
  int width_ = 1;
};

// A multi-line text box that tells when the user leaves it.
class TextBox : public QPlainTextEdit {
 public:
  explicit TextBox(QWidget* parent) : QPlainTextEdit(parent) {}
  std::function<void()> left;

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    QPlainTextEdit::focusOutEvent(e);
    if (left) left();
  }
};

// An area that reports clicks.
class RegionWidget : public QWidget {
 public:
  explicit RegionWidget(QWidget* parent) : QWidget(parent) {}
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (clicked) clicked();
  }
};

}  // namespace kvl::ui::qt
