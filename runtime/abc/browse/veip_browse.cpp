/*
 * Puts an empty row into a browse's page while an insert form is open, then restores the page and
 * turns a next or previous request into posted window events. BeforeUpdate and AfterUpdate work as
 * a pair, sharing the request, the two choices and the row set aside. Init has to come first,
 * since it supplies the browse and its page.
 */
#include "runtime/abc/browse/veip_browse.h"

#include <algorithm>
#include <optional>

namespace kvl {

VEIPBrowseClass::~VEIPBrowseClass() {
  // Another object may have attached since, so only this one's own hook is cleared. The browse
  // must still exist here.
  if (BRW && BRW->UpdateHooks == this) BRW->UpdateHooks = nullptr;
}

void VEIPBrowseClass::Init(ui::ControlId list, BrowseClass& browse, WindowManager& wm) {
  ListControl = list;
  BRW = &browse;
  BRWQ = &browse.PageRows();
  WM = &wm;
  browse.UpdateHooks = this;
}

BrowseClass::Row VEIPBrowseClass::Placeholder() const {
  BrowseClass::Row row;
  std::size_t columns = 0;
  if (BRWQ && !BRWQ->empty()) columns = BRWQ->front().cells.size();
  else if (const ui::Control* c = WM && WM->Win ? WM->Win->Find(ListControl) : nullptr) columns = c->columns.size();
  row.cells.assign(columns, std::string());
  return row;
}

void VEIPBrowseClass::Show(LONG selected) {
  BRW->ShowRows();
  BRW->SetSelection(static_cast<int>(selected));
}

void VEIPBrowseClass::BeforeUpdate(BYTE request) {
  Request = request;
  if (UseSelectColumns != 1 && request != Request::Delete) {
    ColumnMode = true;
    EditColumn = 1;
  }
  if (request != Request::Insert || !BRW) return;
  const LONG P = BRW->Page();
  PreviousChoice = Rows() > 0 ? BRW->Selection() : 0;
  LONG S = PreviousChoice;
  if (text::Fold(Strategy) == "EOF" && BRW->HasView()) {
    // The new row goes after the last one: the list shows its last page
    // (reading it must not disturb the record being inserted).
    FileManager& file = BRW->View().Primary();
    const RecordCopy record = file.SaveBuffer();
    BRW->ScrollEnd(true);
    file.RestoreBuffer(record);
    S = BRW->Selection();
  }
  // On a full page the first row is set aside, so ten rows become nine plus the placeholder.
  // Without a place, CurrentChoice keeps its old value until the clamp below.
  if (const std::optional<InsertPlace> place = PlaceInsert(Strategy, Rows(), S, P)) {
    CurrentChoice = place->position;
    if (place->pageFull && !BRWQ->empty()) {
      SaveQ = BRWQ->front();
      SaveQueueUsed = 1;
      BRWQ->erase(BRWQ->begin());
    }
  }
  // Rows() + 1 appends; an empty page gives 1.
  CurrentChoice = std::clamp<LONG>(CurrentChoice, 1, Rows() + 1);
  BRWQ->insert(BRWQ->begin() + (CurrentChoice - 1), Placeholder());  // the row being typed
  Show(CurrentChoice);
}

void VEIPBrowseClass::AfterUpdate(BYTE response) {
  const LONG vcr = VCRREQUEST;
  const bool moving = vcr == VCR::Forward || vcr == VCR::Backward;
  if (UseSelectColumns != 1 && !moving) ColumnMode = false;
  if (Request == Request::Insert && BRW) {
    if (CurrentChoice >= 1 && CurrentChoice <= Rows())
      BRWQ->erase(BRWQ->begin() + (CurrentChoice - 1));  // the placeholder
    // The saved row returns only after the placeholder is erased: put back earlier, it would shift
    // every row by one and CurrentChoice would erase the wrong one.
    if (SaveQueueUsed) {
      BRWQ->insert(BRWQ->begin(), SaveQ);
      SaveQ = {};
      SaveQueueUsed = 0;
    }
    const LONG previous = PreviousChoice;
    if (const std::optional<LONG> at = PlaceInsertAfter(Strategy, Rows(), previous, 1, BRW->Page()))
      CurrentChoice = *at;
    // A form not completed goes back to the earlier selection, at least 1.
    Show(response == Response::Completed ? std::min<LONG>(CurrentChoice, Rows()) : std::max<LONG>(previous, 1));
  }
  if (UseVCRRequest == 1) return;  // the browse moves on itself
  if (ui::Window* w = WM ? WM->Win : nullptr; w && moving && BRW) {
    w->Post(vcr == VCR::Forward ? ui::EventKind::ScrollDown : ui::EventKind::ScrollUp, ListControl);
    // A delete has no button to press again, so the list only moves.
    const ui::ControlId again = Request == Request::Insert   ? BRW->InsertControl
                                : Request == Request::Change ? BRW->ChangeControl
                                                             : 0;
    if (again) w->Post(ui::EventKind::Accepted, again);
  }
  VCRREQUEST = 0;
}

}  // namespace kvl
