// Work handed to the GUI thread, and small helpers shared by the widgets.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace kvl::ui::qt {

// Runs `task` on the GUI thread, later, from any thread. Tasks posted by one
// thread run in the order they were posted. Safe before and after the event
// loop runs; tasks posted after the application object is gone are dropped.
void PostToGui(std::function<void()> task);

// True on the thread that owns the application object.
bool OnGuiThread();

// The application object, made once (Qt keeps one per process) with the look
// every window of the program shares. The window server and the page renderer
// both need it; whichever comes first makes it.
void EnsureApplication();

// Texts of the system are UTF-8.
inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Dialog units of the window model to pixels, from the average character of
// the widget's font: a horizontal unit is a quarter of a character's width,
// a vertical one an eighth of its height.
int DluX(const QWidget* w, int units);
int DluY(const QWidget* w, int units);
// And back: the dialog units nearest to a length in pixels.
int PixelsToDluX(const QWidget* w, int pixels);
int PixelsToDluY(const QWidget* w, int pixels);

// Paints the control that has the focus in `colour` and gives the previous
// control back its own colours. Installed once on the application.
void InstallFocusHighlight(QColor colour);

}  // namespace kvl::ui::qt
