/*
 * Splits the window's top-level controls at the line sheet and wraps those ahead of it in a new
 * tab, which is selected; a window without that sheet is left unchanged.
 */
#include "maintenance/form_tab.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/ui/declare.h"

namespace kvl::maintenance {

namespace {
constexpr ui::ControlId kFieldsTab = catalog::kMemberControls + 40;
}

void FieldsOnFirstTab(ui::WindowModel& model, const std::string& caption) {
  const auto sheet = std::find_if(model.controls.begin(), model.controls.end(),
                                  [](const ui::Control& c) { return c.id == catalog::kLineSheet; });
  if (sheet == model.controls.end()) return;
  std::vector<ui::Control> fields(std::make_move_iterator(model.controls.begin()), std::make_move_iterator(sheet));
  model.controls.erase(model.controls.begin(), sheet);
  // The erase has brought the sheet to the front and invalidated the iterator to it, so it is
  // reached afresh here.
  ui::Control& tabs = model.controls.front();
  tabs.children.insert(tabs.children.begin(), ui::declare::Tab(kFieldsTab, caption, std::move(fields)));
  tabs.selected = 1;
}

}  // namespace kvl::maintenance
