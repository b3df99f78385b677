// Row styles of a list: each row shown painted in the style its cells name.
//
// Namespace kvl::catalog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/browse/browse.h"
#include "runtime/core/decimal.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

// Paints the rows of a list shown in the window with the styles that
// rowStyle names from their cells (the list declares the styles); 0 or a
// style not declared keeps a row's standard colours.
void StyleRows(ui::Window& window, const BrowseClass& list, const std::vector<ui::ListStyle>& styles,
               const std::function<int(const std::vector<std::string>& cells)>& rowStyle);
// The same painting on the rows of the list's page about to be shown (row
// i of shown is the list's row i); false when no row took a style.
bool StyleShown(std::vector<ui::ListRow>& shown, const BrowseClass& list, const std::vector<ui::ListStyle>& styles,
                const std::function<int(const std::vector<std::string>& cells)>& rowStyle);

// A cell's amount as the list shows it ("-1,250.00"), for a row's style;
// 0 when the column is missing or reads no amount.
Number CellAmount(const std::vector<std::string>& cells, std::size_t column);

}  // namespace kvl::catalog
