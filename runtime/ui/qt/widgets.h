// Small widgets the window model needs and Qt lacks.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <optional>

namespace kvl::ui::qt {

// A caption as shown without its mnemonic: "&&" is a plain "&".
QString WithoutMnemonic(const QString& text);
// A menu's caption as declared (a hidden menu shows it without its
// mnemonic), and the caption set as a menu shown or hidden shows it.
QString ActionCaption(const QAction* action);
void SetMenuCaption(QAction* action, const QString& caption, bool hidden);
// The least width at which a check box or radio button shows its caption
// whole (its mark and the gap before the caption included).
int CaptionWidth(const QAbstractButton* button);

// The width a window needs for its title whole in its title bar, beside
// the bar's icon and buttons (the desktop cuts a title that has less).
int TitleWidth(const QWidget* window, const QString& title);

// Shows as the widget's tooltip the text a callback gives for the point
// the mouse rests on; where it gives none, the widget's own tooltip.
class PointTips : public QObject {
 public:
  PointTips(QWidget* widget, std::function<std::optional<QString>(QPoint)> tipAt)
      : QObject(widget), widget_(widget), tipAt_(std::move(tipAt)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_ || event->type() != QEvent::ToolTip) return false;
    auto* h = static_cast<QHelpEvent*>(event);
    const std::optional<QString> tip = tipAt_(h->pos());
    if (!tip) return false;
    QToolTip::showText(h->globalPos(), *tip, widget_);
    return true;
  }

 private:
  QWidget* widget_;
  std::function<std::optional<QString>(QPoint)> tipAt_;
};

// Hands the point of each left click on a widget to a callback.
class ClickPoints : public QObject {
 public:
  ClickPoints(QWidget* widget, std::function<void(QPoint)> clicked,
              std::function<void(QPoint)> rightClicked = {})
      : QObject(widget), widget_(widget), clicked_(std::move(clicked)), rightClicked_(std::move(rightClicked)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (m->button() == Qt::LeftButton) clicked_(m->position().toPoint());
      else if (m->button() == Qt::RightButton && rightClicked_) rightClicked_(m->position().toPoint());
    }
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void(QPoint)> clicked_;
  std::function<void(QPoint)> rightClicked_;
};

// An entry whose value is shown whole under its picture (a number filled
// with zeros, a date, a telephone): entered by the keyboard, a click or the
// procedure, its whole text is selected, and so is it on the first click
// after it was entered, so that what the user types replaces it. A further
// click places the cursor; a drag selects what it covers. Only while the
// property kSelectsWhole is true.
class SelectsWholeText : public QObject {
 public:
  static constexpr const char* kSelectsWhole = "kvlSelectsWhole";
  explicit SelectsWholeText(QLineEdit* entry) : QObject(entry), entry_(entry) { entry->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != entry_ || !entry_->property(kSelectsWhole).toBool()) return false;
    switch (event->type()) {
      case QEvent::FocusIn: {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::PopupFocusReason) return false;  // back from its own menu
        entered_ = true;
        // A click's press places the cursor after this: selected on release.
        if (why == Qt::MouseFocusReason) return false;
        static_cast<QObject*>(entry_)->event(event);
        entry_->selectAll();
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (entered_ && !entry_->hasSelectedText()) entry_->selectAll();
        entered_ = false;
        return false;
      case QEvent::KeyPress:
      case QEvent::FocusOut:
        entered_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  QLineEdit* entry_;
  bool entered_ = false;  // entered, and neither clicked nor typed into since
};

// A widget that asks its container for the size it was designed with (a
// plain widget without a layout asks for none, and an MDI child made to
// its size hint would shrink to nothing).
class DesignedWidget : public QWidget {
 public:
  DesignedWidget() = default;
  void SetDesigned(QSize size) {
    designed_ = size;
    updateGeometry();
  }
  QSize sizeHint() const override { return designed_.isValid() ? designed_ : QWidget::sizeHint(); }

 private:
  QSize designed_;
};

// Calls back after each change of a widget's size.
class OnResize : public QObject {
 public:
  OnResize(QWidget* widget, std::function<void()> resized)
      : QObject(widget), widget_(widget), resized_(std::move(resized)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Resize) resized_();
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void()> resized_;
};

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

// A screen text: one wider than the room the window keeps for it shows as
// much as fits, ending in "…", and its tip shows it whole.
class ShownText : public QLabel {
 public:
  ShownText(const QString& text, QWidget* parent) : QLabel(text, parent) { setTextFormat(Qt::PlainText); }
  // Whether the text needs more width than the label has.
  bool Cut() const;
  // The tip shown over the label: the whole text when it is cut.
  QString Tip() const { return Cut() ? text().trimmed() : toolTip(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;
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

// A spin box that shows a value outside its range as it is stored: blank,
// instead of the nearest bound Qt would put on screen. Stepping or typing
// takes it back into the range.
class StoredSpinBox : public QSpinBox {
 public:
  explicit StoredSpinBox(QWidget* parent);
  // Shows the procedure's value `text` (a number, maybe padded).
  void ShowStored(const QString& text);
  // What the entry holds for the procedure: the stored text while it is
  // shown blank, else the text on screen.
  QString Shown() const { return outside_ ? stored_ : text(); }
  bool Outside() const { return outside_; }

 protected:
  QString textFromValue(int value) const override;
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;

 private:
  void Refresh();
  bool outside_ = false;
  QString stored_;
};

}  // namespace kvl::ui::qt
