// WindowExtenderClass: minimising the window sends it to the notification
// area (system tray) as an icon with a tip, whose clicks reach overridable
// operations; and the window takes part in the system's log-off and
// shut-down: it allows or refuses them and closes in order when one
// happens. The window server shows the icon and asks the system's
// question (TrayIcon and SessionEnd messages).
//
// Each thread has one current extender; Init makes an object current and
// its destruction makes the previous one current again.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl {

class WindowExtenderClass {
 public:
  WindowExtenderClass() = default;
  virtual ~WindowExtenderClass();
  WindowExtenderClass(const WindowExtenderClass&) = delete;
  WindowExtenderClass& operator=(const WindowExtenderClass&) = delete;

  ui::Window* MainWindow = nullptr;
  WindowExtenderClass* PrvWinExt = nullptr;
  BYTE AllowTrayIcon = 0;
  BYTE AllowShutdown = 0;
  BYTE OnTray = 0;
  BYTE OnShutdown = 0;  // 1 once a log-off or shut-down went ahead
  std::string IconName;  // up to 127 characters
  std::string ToolTip;   // up to 63 characters

  // The calling thread's current extender (nullptr when none).
  static WindowExtenderClass* Current();

  virtual void Init(ui::Window& window, bool allowShutdown, bool allowTrayIcon,
                    const std::string& iconName, const std::string& toolTip = "");
  void SetIconName(const std::string& name);
  void SetToolTip(const std::string& tip);
  void SetAllowTrayIcon(bool allow);
  void SetAllowShutdown(bool allow);
  bool GetAllowTrayIcon() const { return AllowTrayIcon != 0; }
  bool GetAllowShutdown() const { return AllowShutdown != 0; }
  bool AddTrayIcon();
  void ModifyTrayIcon();
  void DeleteTrayIcon();
  bool SendToTray();
  void RestoreFromTray();
  // Called for each event of the window; always 0.
  virtual int TakeEvent();

  virtual void TrayIconMouseLeft() {}
  virtual void TrayIconMouseRight() {}
  virtual void TrayIconMouseLeft2() {}
  virtual void TrayIconMouseRight2() {}
  // Whether the log-off or shut-down may go ahead.
  virtual bool ProcessShutdown() { return true; }

 private:
  void SendPolicy();
  void ShowWindow(bool shown);
  bool current_ = false;
};

}  // namespace kvl
