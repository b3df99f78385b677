// Edit in place for a list over a table: VEIPBrowseClass runs around the
// browse's own update form (BeforeUpdate, AfterUpdate). While the form is
// open the list is in column mode and, for an insert, shows an empty row
// where the new one goes (by the same strategies as VEIPQueueClass); once
// the form closes the page is as before, and a form that asked for the next
// or previous row has the list move and the same button pressed again,
// unless the browse is left to handle that itself (UseVCRRequest).
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/abc/browse/browse.h"
#include "runtime/abc/windows/veip.h"

namespace kvl {

class VEIPBrowseClass : public BrowseUpdateHooks {
 public:
  ~VEIPBrowseClass() override;

  BrowseClass* BRW = nullptr;
  std::vector<BrowseClass::Row>* BRWQ = nullptr;  // the browse's page
  LONG CurrentChoice = 1;                          // also where an inserted row goes
  ui::ControlId ListControl = 0;
  LONG PreviousChoice = 0;
  BYTE Request = 0;
  BrowseClass::Row SaveQ;  // the page's first row while it is out of the list
  BYTE SaveQueueUsed = 0;
  std::string Strategy = "After";
  BYTE UseSelectColumns = 0;
  BYTE UseVCRRequest = 0;  // 1: the browse moves to the next or previous row itself
  WindowManager* WM = nullptr;
  bool ColumnMode = false;  // the list selects columns (while editing in place)
  int EditColumn = 1;       // the column the edit starts on

  // Attaches to the browse: its update form runs inside this from now on.
  virtual void Init(ui::ControlId list, BrowseClass& browse, WindowManager& wm);
  virtual void SetInsertStrategy(const std::string& strategy) { Strategy = strategy; }
  virtual void SetUseSelectColumns(int flag) { UseSelectColumns = flag == 1 ? 1 : 0; }
  virtual void SetUseVCRRequest(int flag) { UseVCRRequest = flag == 1 ? 1 : 0; }
  virtual void SetupWindow() { ColumnMode = UseSelectColumns == 1; }

  void BeforeUpdate(BYTE request) override;
  void AfterUpdate(BYTE response) override;

 private:
  LONG Rows() const { return BRWQ ? static_cast<LONG>(BRWQ->size()) : 0; }
  BrowseClass::Row Placeholder() const;
  void Show(LONG selected);
};

}  // namespace kvl
