/*
 * Puts a window's icon in the system tray and gives the window server its answer to a log-off or
 * shut-down. Init ties the object to a window and makes it the thread's current extender; from
 * then on TakeEvent turns window events into tray moves and callbacks. Icon messages go out only
 * while the window is open, and OnTray records whether it is hidden behind its icon. The shut-down
 * answer is sent ahead of time, so it is sent again when the window opens and when the permission
 * changes.
 */
#include "runtime/abc/windows/window_extender.h"

#include "runtime/core/text.h"

namespace kvl {

namespace {
thread_local WindowExtenderClass* current_extender = nullptr;
}  // namespace

WindowExtenderClass* WindowExtenderClass::Current() { return current_extender; }

WindowExtenderClass::~WindowExtenderClass() {
  // Only the extender that is still current hands the place back, so one that never ran Init
  // leaves the thread's chain alone.
  if (current_ && current_extender == this) current_extender = PrvWinExt;
}

void WindowExtenderClass::Init(ui::Window& window, bool allowShutdown, bool allowTrayIcon,
                               const std::string& iconName, const std::string& toolTip) {
  MainWindow = &window;
  AllowShutdown = allowShutdown ? 1 : 0;
  AllowTrayIcon = allowTrayIcon ? 1 : 0;
  // A second Init keeps its place in the chain; linking again would make PrvWinExt point at the
  // object itself.
  if (!current_) {
    PrvWinExt = current_extender;
    current_extender = this;
    current_ = true;
  }
  SetIconName(iconName);
  if (!toolTip.empty()) SetToolTip(toolTip);
  SendPolicy();
}

// "app.ico" becomes "app_ico"; a dot anywhere but fourth from the end stays.
void WindowExtenderClass::SetIconName(const std::string& name) {
  std::string n(text::Truncate(name, 127));
  // a name with a three-letter extension is looked up with its dot replaced
  if (n.size() >= 4 && n[n.size() - 4] == '.') n[n.size() - 4] = '_';
  IconName = n;
  if (OnTray && AllowTrayIcon) ModifyTrayIcon();
}

void WindowExtenderClass::SetToolTip(const std::string& tip) {
  ToolTip = std::string(text::Truncate(tip, 63));
  if (OnTray && AllowTrayIcon) ModifyTrayIcon();
}

void WindowExtenderClass::SetAllowTrayIcon(bool allow) {
  // Fixed while the icon is shown, because the setters above stop sending their changes once the
  // flag is 0.
  if (!OnTray) AllowTrayIcon = allow ? 1 : 0;
}

void WindowExtenderClass::SetAllowShutdown(bool allow) {
  if (OnShutdown) return;
  AllowShutdown = allow ? 1 : 0;
  SendPolicy();
}

// ProcessShutdown is asked here, at sending time, and only when AllowShutdown is set. An override
// whose answer changes later reaches the server with the next send.
void WindowExtenderClass::SendPolicy() {
  if (!MainWindow || !MainWindow->IsOpen()) return;
  if (auto server = ui::GetWindowServer())
    server->Send(ui::SessionEnd{MainWindow->Id(), AllowShutdown != 0 && ProcessShutdown()});
}

bool WindowExtenderClass::AddTrayIcon() {
  auto server = ui::GetWindowServer();
  if (!server || !MainWindow || !MainWindow->IsOpen()) return false;
  server->Send(ui::TrayIcon{MainWindow->Id(), ui::TrayOp::Add, IconName, ToolTip});
  return true;
}

void WindowExtenderClass::ModifyTrayIcon() {
  if (auto server = ui::GetWindowServer(); server && MainWindow && MainWindow->IsOpen())
    server->Send(ui::TrayIcon{MainWindow->Id(), ui::TrayOp::Modify, IconName, ToolTip});
}

void WindowExtenderClass::DeleteTrayIcon() {
  if (auto server = ui::GetWindowServer(); server && MainWindow && MainWindow->IsOpen())
    server->Send(ui::TrayIcon{MainWindow->Id(), ui::TrayOp::Remove, IconName, ToolTip});
}

void WindowExtenderClass::ShowWindow(bool shown) {
  if (MainWindow) MainWindow->Set(0, ui::Prop::Hide, !shown);
}

bool WindowExtenderClass::SendToTray() {
  if (!AllowTrayIcon) return false;
  // The window hides first; when no icon message can be sent it is shown again, so it is not left
  // hidden without an icon.
  ShowWindow(false);
  if (AddTrayIcon()) {
    OnTray = 1;
    return true;
  }
  ShowWindow(true);
  OnTray = 0;
  return false;
}

void WindowExtenderClass::RestoreFromTray() {
  if (!OnTray) return;
  DeleteTrayIcon();
  OnTray = 0;
  ShowWindow(true);
}

int WindowExtenderClass::TakeEvent() {
  if (!MainWindow) return 0;
  switch (MainWindow->Event()) {
    case ui::EventKind::OpenWindow:
      SendPolicy();  // the window is shown now: tell the server its answer
      break;
    case ui::EventKind::CloseDown:
      if (AllowShutdown) OnShutdown = 1;
      break;
    case ui::EventKind::CloseWindow:
      if (OnTray) {
        DeleteTrayIcon();
        ShowWindow(true);
        OnTray = 0;
      }
      break;
    case ui::EventKind::Maximized:
      if (OnTray) RestoreFromTray();
      break;
    case ui::EventKind::Iconized:
      // Without a tray icon the window would stay minimised, so it is asked to come back up.
      if (!SendToTray()) MainWindow->Post(ui::EventKind::Maximized);
      break;
    case ui::EventKind::Tray:
      switch (MainWindow->Keycode()) {
        case ui::key::MouseLeft: TrayIconMouseLeft(); break;
        case ui::key::MouseRight: TrayIconMouseRight(); break;
        case ui::key::MouseLeft2: TrayIconMouseLeft2(); break;
        case ui::key::MouseRight2: TrayIconMouseRight2(); break;
        default: break;
      }
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace kvl
