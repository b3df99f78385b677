// VirtualEIPClass: an update form laid out as a strip over a list row, one
// control under each list column and small icon buttons at the right end;
// Tab, Shift+Tab, Enter and the arrow and page keys save and move on to
// another row (VCRREQUEST), as the action bytes say.
//
// Geometry is in dialog units of the window model; a list row is
// kRowHeight high and a window caption kCaptionHeight.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "runtime/abc/windows/window_manager.h"

namespace kvl {

// Bits of an action byte.
namespace EIPAction {
inline constexpr BYTE Complete = 1;    // save (accept OK) instead of closing
inline constexpr BYTE Continue = 2;    // ask the list to move on and edit again
inline constexpr BYTE KeepColumn = 4;  // stay on the column instead of column 1
}  // namespace EIPAction

class VirtualEIPClass {
 public:
  static constexpr int kRowHeight = 10;
  static constexpr int kCaptionHeight = 12;
  virtual ~VirtualEIPClass() = default;

  ui::ControlId OKControl = 0, CancelControl = 0, HelpControl = 0;
  ui::Window* BrowseWin = nullptr;
  ui::ControlId BrowseList = 0;
  BYTE DisplayOKButton = 0, DisplayCancelButton = 0, DisplayHelpButton = 0;
  BYTE Arrow = 0, Enter = 0, ShiftTab = 0, Tab = 0;
  WindowManager* WM = nullptr;
  SHORT CurrentColumn = 1;
  struct LookupButton {
    ui::ControlId Button = 0, Field = 0;
  };
  std::vector<LookupButton> LBQ;
  struct ColumnPlace {
    SHORT Column = 0;
    ui::ControlId ControlNum = 0;
    std::string Picture;
    SHORT XPos = 0, YPos = 0, Width = 0, Height = 0;
  };
  std::vector<ColumnPlace> COLQ;
  SHORT NumberColumns = 0;
  USHORT ListWidth = 0;
  SHORT ListPos = 0, RowPos = 0;
  BYTE RowHeight = kRowHeight;
  std::string Font1;
  BYTE Font2 = 0;
  LONG Font3 = ui::None, Font4 = 0;
  LONG Color1 = ui::None;
  SHORT PreviousColumn = 1;
  SHORT XNudge = 0, YNudge = 0, WidthAdjust = 0;

  virtual void Init(WindowManager& wm, ui::ControlId ok, ui::ControlId cancel, bool displayOk,
                    bool displayCancel, ui::ControlId help = 0, bool displayHelp = false);
  virtual void InitBrowse(ui::Window& browseWin, ui::ControlId browseList);
  virtual void InitActions(BYTE tab, BYTE shiftTab, BYTE arrow, BYTE enter);
  virtual void InitNudgeFactors(SHORT x, SHORT y, SHORT width);
  virtual void AddLookupButton(ui::ControlId button, ui::ControlId field);
  // Before the form opens, while the list's window is current.
  virtual void SaveBrowseInformation(int firstVisibleRow = 1);
  // Once the form is open.
  virtual void SetupFormWindow(bool override = false, LONG colour = ui::None,
                               LONG fontColour = ui::None, LONG fontStyle = 0);
  virtual void FormatControl(ui::ControlId control);
  virtual void ClearWindowTitle();
  virtual void SetBrowseColumn();
  // From the form's event handling: Enter, arrows and page keys; the column
  // the focus is on and Tab past the ends.
  virtual bool HandleAlertKeys();
  virtual void TrackCurrentColumn();

 private:
  void Act(BYTE action, LONG move);
  int ColumnOf(ui::ControlId control) const;
};

}  // namespace kvl
