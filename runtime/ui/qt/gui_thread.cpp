/*
 * Hands work to the thread that owns the application object, converts between dialog units and
 * pixels, and recolours the control that holds the focus. The conversions go through UnitX and
 * UnitY, which measure the widget's own font, or the application's font when no widget is given.
 * The focus colouring follows the application's focusChanged signal and keeps the colours to
 * restore as dynamic properties on the widget itself, so no list of coloured widgets has to be
 * maintained.
 */
#include "runtime/ui/qt/gui_thread.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QThread>
#include <QWidget>
#include <vector>

namespace kvl::ui::qt {

void PostToGui(std::function<void()> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // Queued even when the caller is already on the GUI thread, so a task never runs inside the call
  // that posts it.
  QMetaObject::invokeMethod(app, [t = std::move(task)]() { t(); }, Qt::QueuedConnection);
}

bool OnGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

namespace {
QFontMetrics MetricsOf(const QWidget* w) {
  return w ? w->fontMetrics() : QFontMetrics(QApplication::font());
}
}  // namespace

namespace {
// Pixels of one dialog unit across and down.
double UnitX(const QWidget* w) {
  // The average width of the letters, as the desktop measures dialog units.
  // Measuring them shapes the whole text, and a window's layout asks for
  // units thousands of times: the width is kept for the fonts last asked.
  static const QString letters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  struct Measured {
    QFont font;
    int dpi;  // of the device the font is measured on
    double unit;
  };
  // One list for each thread, so no lock is needed around the lookup or the insertion.
  thread_local std::vector<Measured> measured;
  const QFont font = w ? w->font() : QApplication::font();
  const int dpi = w ? w->logicalDpiX() : 0;
  for (const Measured& m : measured)
    if (m.dpi == dpi && m.font == font) return m.unit;
  // The text has 52 letters and a character is four units wide: an advance of 364 pixels is 7 a
  // letter and 1.75 a unit.
  const double unit = MetricsOf(w).horizontalAdvance(letters) / 52.0 / 4.0;
  constexpr std::size_t kFontsKept = 16;
  // The entry added first makes room, even if it was used a moment ago; a hit does not reorder the
  // list.
  if (measured.size() == kFontsKept) measured.erase(measured.begin());
  measured.push_back({font, dpi, unit});
  return unit;
}
double UnitY(const QWidget* w) { return MetricsOf(w).height() / 8.0; }

// The cast cuts towards zero, so half is added away from it first: 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }
}  // namespace

int DluX(const QWidget* w, int units) { return Round(units * UnitX(w)); }
int DluY(const QWidget* w, int units) { return Round(units * UnitY(w)); }
int PixelsToDluX(const QWidget* w, int pixels) { return Round(pixels / UnitX(w)); }
int PixelsToDluY(const QWidget* w, int pixels) { return Round(pixels / UnitY(w)); }

namespace {

bool TakesHighlight(const QWidget* w) {
  // A read-only control keeps its read-only look.
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
  if (auto* sp = qobject_cast<const QAbstractSpinBox*>(w)) return !sp->isReadOnly();
  return qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w);
}

constexpr const char* kSavedBase = "kvlBaseBeforeFocus";
constexpr const char* kSavedButton = "kvlButtonBeforeFocus";

class FocusHighlight : public QObject {
 public:
  FocusHighlight(QApplication* app, QColor colour) : QObject(app), colour_(colour) {
    connect(app, &QApplication::focusChanged, this, &FocusHighlight::Changed);
  }
  void SetColour(QColor c) { colour_ = c; }

 private:
  // Entries paint their field in Base; a drop list its face in Button.
  void Changed(QWidget* old, QWidget* now) {
    // A valid saved base marks a widget coloured here. Both properties are cleared after
    // restoring, so a later loss of focus cannot bring back stale colours.
    if (old && old->property(kSavedBase).isValid()) {
      QPalette p = old->palette();
      p.setColor(QPalette::Base, old->property(kSavedBase).value<QColor>());
      p.setColor(QPalette::Button, old->property(kSavedButton).value<QColor>());
      old->setPalette(p);
      old->setProperty(kSavedBase, QVariant());
      old->setProperty(kSavedButton, QVariant());
    }
    if (now && TakesHighlight(now) && now->isEnabled()) {
      QPalette p = now->palette();
      // Saved before the palette is changed; the other way round the highlight itself would be
      // restored.
      now->setProperty(kSavedBase, p.color(QPalette::Base));
      now->setProperty(kSavedButton, p.color(QPalette::Button));
      p.setColor(QPalette::Base, colour_);
      if (qobject_cast<QComboBox*>(now)) p.setColor(QPalette::Button, colour_);
      now->setPalette(p);
    }
  }
  QColor colour_;
};

}  // namespace

void InstallFocusHighlight(QColor colour) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  static QPointer<FocusHighlight> installed;
  // The pointer clears itself when the application deletes its child, so a later application
  // object gets a new highlight.
  if (installed) {
    installed->SetColour(colour);
    return;
  }
  installed = new FocusHighlight(app, colour);
}

}  // namespace kvl::ui::qt
