/*
 * Lays a form window over the highlighted row of a list, with its fields on the list's columns,
 * and turns keys and focus moves into requests to finish the form and go on. SaveBrowseInformation
 * measures the list into COLQ; SetupFormWindow must follow, as it places the controls and records
 * in COLQ which one took each column. HandleAlertKeys and TrackCurrentColumn rely on that record,
 * and both end the form through Act.
 */
#include "runtime/abc/windows/virtual_eip.h"

#include <algorithm>
#include <functional>

namespace kvl {

namespace {

bool TakesColumn(ui::ControlKind k) {
  return k == ui::ControlKind::Entry || k == ui::ControlKind::Text || k == ui::ControlKind::List ||
         k == ui::ControlKind::Combo || k == ui::ControlKind::Spin || k == ui::ControlKind::Check;
}

}  // namespace

void VirtualEIPClass::Init(WindowManager& wm, ui::ControlId ok, ui::ControlId cancel,
                           bool displayOk, bool displayCancel, ui::ControlId help,
                           bool displayHelp) {
  WM = &wm;
  OKControl = ok;
  CancelControl = cancel;
  HelpControl = help;
  DisplayOKButton = displayOk ? 1 : 0;
  DisplayCancelButton = displayCancel ? 1 : 0;
  // Help counts as shown only when it has a control, because each flag set here reserves a
  // button's width in SetupFormWindow.
  DisplayHelpButton = displayHelp && help ? 1 : 0;
}

void VirtualEIPClass::InitBrowse(ui::Window& browseWin, ui::ControlId browseList) {
  BrowseWin = &browseWin;
  BrowseList = browseList;
}

void VirtualEIPClass::InitActions(BYTE tab, BYTE shiftTab, BYTE arrow, BYTE enter) {
  Tab = tab;
  ShiftTab = shiftTab;
  Arrow = arrow;
  Enter = enter;
}

// SaveBrowseInformation reads these values, so a change made after it has no effect until it runs
// again.
void VirtualEIPClass::InitNudgeFactors(SHORT x, SHORT y, SHORT width) {
  XNudge = x;
  YNudge = y;
  WidthAdjust = width;
}

void VirtualEIPClass::AddLookupButton(ui::ControlId button, ui::ControlId field) {
  LBQ.push_back({button, field});
}

void VirtualEIPClass::SaveBrowseInformation(int firstVisibleRow) {
  if (!BrowseWin) return;
  const ui::Control* list = BrowseWin->Find(BrowseList);
  if (!list) return;
  const ui::WindowModel& win = BrowseWin->Model();
  RowHeight = kRowHeight;
  RowPos = static_cast<SHORT>(win.at.y + list->at.y + kCaptionHeight + 3 + YNudge);
  ListPos = static_cast<SHORT>(win.at.x + list->at.x + 3 + XNudge);
  if (win.resizable) {
    ++RowPos;
    ++ListPos;
  }
  ListWidth = static_cast<USHORT>(list->at.w);
  Font1 = list->font;
  Font2 = static_cast<BYTE>(list->fontSize);
  Font3 = list->fore;
  Color1 = list->back;
  const int row = std::max(list->selected, 1);
  // Counts rows from the first visible one, plus one for a header. With row 5 selected, row 3 on
  // top and a header, y is three row heights. A list with no selection is treated as being on row
  // 1.
  const int y = (row - firstVisibleRow) * RowHeight + (list->header ? RowHeight : 0);
  // Rebuilding the places also drops the controls assigned to them, so SetupFormWindow has to run
  // again afterwards.
  COLQ.clear();
  int x = 0;
  for (std::size_t i = 0; i < list->columns.size(); ++i) {
    const ui::Column& c = list->columns[i];
    ColumnPlace p;
    p.Column = static_cast<SHORT>(i + 1);
    p.Picture = c.picture;
    p.XPos = static_cast<SHORT>(x);
    p.YPos = static_cast<SHORT>(y);
    p.Width = static_cast<SHORT>(c.width + WidthAdjust);
    p.Height = RowHeight;
    COLQ.push_back(p);
    // Advances by the list's own width, not the adjusted one, so the adjustment does not shift
    // later columns. Widths 40 and 60 with an adjustment of -1 give positions 0 and 40, and widths
    // 39 and 59.
    x += c.width;
  }
  NumberColumns = static_cast<SHORT>(COLQ.size());
  // an insert starts on column 1, and so does any other request: the list
  // keeps no selected column
  CurrentColumn = 1;
}

void VirtualEIPClass::ClearWindowTitle() {
  if (WM && WM->Win) WM->Win->SetTitle("");
}

// Moves the control to the top of the one-row window and gives it the row's height, keeping x and
// width for the caller to set. Buttons keep their own background.
void VirtualEIPClass::FormatControl(ui::ControlId control) {
  if (!WM || !WM->Win) return;
  ui::Window& w = *WM->Win;
  const ui::Control* c = w.Find(control);
  if (!c) return;
  ui::Rect at = c->at;
  at.y = 0;
  at.h = RowHeight;
  w.Set(control, ui::Prop::At, at);
  if (ui::Control* d = ui::FindControl(w.Declaration(), control)) {
    d->font = Font1;
    d->fontSize = Font2;
  }
  w.Set(control, ui::Prop::Fore, std::int64_t{Font3});
  w.Set(control, ui::Prop::FontWeight, std::int64_t{Font4});
  if (c->kind != ui::ControlKind::Button) w.Set(control, ui::Prop::Back, std::int64_t{Color1});
}

void VirtualEIPClass::SetupFormWindow(bool override, LONG colour, LONG fontColour,
                                      LONG fontStyle) {
  if (!WM || !WM->Win || COLQ.empty()) return;
  ui::Window& w = *WM->Win;
  // Replaces the colours saved from the list, and has to come before the FormatControl calls that
  // apply them.
  if (override) {
    Color1 = colour;
    Font3 = fontColour;
    Font4 = fontStyle;
  }
  ClearWindowTitle();
  w.Declaration().resizable = false;
  w.Set(0, ui::Prop::At,
        ui::Rect{ListPos + COLQ[0].XPos, RowPos + COLQ[0].YPos, ListWidth, RowHeight});

  // controls in creation order: the editable ones take the columns in turn
  std::vector<ui::ControlId> order;
  // Ids are gathered first, so that nothing is hidden while the control tree is being walked.
  std::function<void(const std::vector<ui::Control>&)> walk = [&](const std::vector<ui::Control>& t) {
    for (const ui::Control& c : t) {
      order.push_back(c.id);
      walk(c.children);
    }
  };
  walk(w.Model().controls);
  std::size_t next = 0;
  for (ui::ControlId id : order) {
    const ui::Control* c = w.Find(id);
    if (TakesColumn(c->kind)) {
      if (next < COLQ.size()) COLQ[next++].ControlNum = id;
    } else {
      // buttons come back below where they are shown; the rest has no place
      w.Hide(id);
    }
  }
  if (CurrentColumn >= 1 && CurrentColumn <= static_cast<SHORT>(COLQ.size()))
    WM->FirstField = COLQ[CurrentColumn - 1].ControlNum;
  PreviousColumn = CurrentColumn;

  const int buttons = DisplayOKButton + DisplayCancelButton + DisplayHelpButton;
  // Each shown button is a square one row high at the right end, and the last field stretches or
  // shrinks to meet them. For a list 200 wide, a row height of 10 and three buttons, 170 is left;
  // a last column at 120 gets 50.
  const int widthLeft = ListWidth - buttons * RowHeight;
  int last = -1;
  for (std::size_t i = 0; i < COLQ.size(); ++i)
    if (COLQ[i].ControlNum) last = static_cast<int>(i);
  // Controls took the columns from the first without gaps, so every place up to last has one. With
  // no fields, last stays -1 and the loop does not run.
  for (int i = 0; i <= last; ++i) {
    const ColumnPlace& p = COLQ[i];
    FormatControl(p.ControlNum);
    const ui::Control* c = w.Find(p.ControlNum);
    if (c->kind != ui::ControlKind::Text && c->kind != ui::ControlKind::Check)
      if (ui::Control* d = ui::FindControl(w.Declaration(), p.ControlNum)) d->picture = p.Picture;
    const int width = i == last ? widthLeft - p.XPos : p.Width;
    w.Set(p.ControlNum, ui::Prop::At, ui::Rect{p.XPos, 0, width, RowHeight});
  }
  for (int key : {ui::key::Up, ui::key::Down, ui::key::Enter, ui::key::PgUp, ui::key::PgDn})
    w.Alert(key);

  // Runs after the fields have their final places, because the button's square is cut from the
  // right end of its field: a field 60 wide with rows 10 high becomes 50 wide. Unhide is needed
  // since the walk above hid the button.
  for (const LookupButton& b : LBQ) {
    const ui::Control* field = w.Find(b.Field);
    if (!field || !w.Find(b.Button)) continue;
    FormatControl(b.Button);
    ui::Rect f = field->at;
    f.w = std::max(0, f.w - RowHeight);
    w.Set(b.Field, ui::Prop::At, f);
    w.Set(b.Button, ui::Prop::At, ui::Rect{f.x + f.w, 0, RowHeight, RowHeight});
    w.Unhide(b.Button);
  }
  int x = widthLeft;
  const std::pair<ui::ControlId, const char*> shown[] = {
      {DisplayOKButton ? OKControl : 0, "~VEIP_OK.ico"},
      {DisplayCancelButton ? CancelControl : 0, "~VEIP_Can.ico"},
      {DisplayHelpButton ? HelpControl : 0, "~VEIP_Hlp.ico"}};
  for (const auto& [button, icon] : shown) {
    // A button not shown has id 0 and does not advance x, so the remaining ones stay side by side.
    if (!button) continue;
    FormatControl(button);
    w.Set(button, ui::Prop::At, ui::Rect{x, 0, RowHeight, RowHeight});
    w.Set(button, ui::Prop::Icon, std::string(icon));
    w.Set(button, ui::Prop::Text, std::string());
    w.Unhide(button);
    x += RowHeight;
  }
}

void VirtualEIPClass::SetBrowseColumn() {
  // the servers show no selected column yet: the list keeps its row
}

int VirtualEIPClass::ColumnOf(ui::ControlId control) const {
  for (const ColumnPlace& p : COLQ)
    if (p.ControlNum == control && control) return p.Column;
  return 0;
}

void VirtualEIPClass::Act(BYTE action, LONG move) {
  // The move is set before the event that ends the form is posted. An action without Continue
  // clears it, so an older request is not carried out.
  VCRREQUEST = (action & EIPAction::Continue) ? move : 0;
  if (!(action & EIPAction::KeepColumn)) CurrentColumn = 1;
  if (!WM || !WM->Win) return;
  if (action & EIPAction::Complete) WM->Win->Post(ui::EventKind::Accepted, OKControl);
  else WM->Win->Post(ui::EventKind::CloseWindow);
}

bool VirtualEIPClass::HandleAlertKeys() {
  if (!WM || !WM->Win || WM->Win->Event() != ui::EventKind::AlertKey) return false;
  BYTE action = 0;
  LONG move = 0;
  // Page keys share the Arrow action and differ only in the move. Any other key returns false with
  // nothing changed.
  switch (WM->Win->Keycode()) {
    case ui::key::Enter: action = Enter; move = VCR::Forward; break;
    case ui::key::Up: action = Arrow; move = VCR::Backward; break;
    case ui::key::Down: action = Arrow; move = VCR::Forward; break;
    case ui::key::PgUp: action = Arrow; move = VCR::PageUp; break;
    case ui::key::PgDn: action = Arrow; move = VCR::PageDown; break;
    default: return false;
  }
  // the field under edit first takes what its control shows
  if (CurrentColumn >= 1 && CurrentColumn <= static_cast<SHORT>(COLQ.size()))
    WM->Win->Update(COLQ[CurrentColumn - 1].ControlNum);
  Act(action, move);
  return true;
}

void VirtualEIPClass::TrackCurrentColumn() {
  if (!WM || !WM->Win) return;
  const ui::EventKind e = WM->Win->Event();
  if (e != ui::EventKind::Accepted && e != ui::EventKind::Selected) return;
  const int column = ColumnOf(WM->Win->Field());
  if (column == 0) return;
  // The last column that has a control, which may be lower than the number of list columns;
  // wrapping is judged against it.
  int columns = 0;
  for (const ColumnPlace& p : COLQ)
    if (p.ControlNum) columns = p.Column;
  PreviousColumn = CurrentColumn;
  CurrentColumn = static_cast<SHORT>(column);
  // An Accepted event only updates the column; moving past either end shows as a Selected event.
  if (e != ui::EventKind::Selected) return;
  const int key = WM->Win->Keycode();
  // With fields in columns 1 to 4, Tab on 4 selects 1, which is a drop from the last column. Key 0
  // is accepted too, so the jump alone is enough.
  if (PreviousColumn == columns && column < PreviousColumn &&
      (key == 0 || key == ui::key::Tab)) {
    Act(Tab, VCR::Forward);  // Tab past the last column
  } else if (PreviousColumn == 1 && column > 1 &&
             (key == ui::key::Shift(ui::key::Tab) || (key == 0 && column == columns && columns > 2))) {
    // Shift+Tab on column 1 selects the last one. Without a key, only a jump from 1 to the last of
    // more than two columns counts, since with two it looks the same as a plain step forward.
    Act(ShiftTab, VCR::Backward);  // Shift+Tab before the first column
  }
}

}  // namespace kvl
