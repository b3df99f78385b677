// What the work-order lists share: the order joined to its trailer, unit,
// supplier and collaborator (outer joins, both equipment joins by the same
// id), the columns, the six tabs with their chosen rows, the row styles and
// the fields of the saved queries, filed under "BROWSEKVL09800".
//
// Namespace kvl::workorders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"

namespace kvl::workorders {

inline constexpr const char* kQueryClass = "BROWSEKVL09800";

// The joins of the list's view.
std::vector<catalog::Join> Joins();

// The columns, the equipment kind's shown `kindWidth` wide in `kindPicture`,
// then the view's fields the rows carry without a column (hidden).
std::vector<catalog::ListColumn> Columns(int kindWidth, const char* kindPicture);
// The 0-based column of the delivery date.
inline constexpr std::size_t kDeliveryColumn = 3;

// The six tabs; `ranges` is each tab's hold on the view (tab index, 0-based),
// set when the tab is selected. The equipment tabs' captions and buttons
// carry the nouns in use.
std::vector<catalog::SortTab> Tabs(
    const std::function<std::function<void(ViewManager&, const catalog::ListWindow&)>(std::size_t tab)>& ranges);
inline constexpr std::size_t kUnitTab = 3, kTrailerTab = 4;

// The four row styles and the style of a row (3 once it is delivered).
std::vector<ui::ListStyle> Styles();
int RowStyle(const std::vector<std::string>& cells);

// The saved queries' fields.
const std::vector<catalog::QueryField>& QueryFields();

}  // namespace kvl::workorders
