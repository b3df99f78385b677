/*
 * Fits a list column to its header and rows. AddListBox registers a list, starting the object if
 * needed; TakeEvent matches each registered window's current event, asks ResizeZoneColumn for the
 * column and hands it to ResizeColumn, which measures through TextWidth. Entries hold plain window
 * pointers, so a window must outlive its registration, which lasts until Kill.
 */
#include "runtime/abc/browse/autosize.h"

#include <algorithm>

#include "runtime/core/text.h"

namespace kvl {

namespace {

// An icon in front of a cell's text takes about a row's height.
constexpr int kIconAllowance = 10;

}  // namespace

void AutoSizeListBoxClass::Init() {
  if (Initialized == 1) return;
  Initialized = 1;
  lists_.clear();
}

void AutoSizeListBoxClass::AddListBox(ui::Window& window, ui::ControlId list) {
  Init();
  if (Find(list) != nullptr) return;
  lists_.push_back({&window, list});
}

void AutoSizeListBoxClass::Kill() {
  if (Initialized != 1) return;
  Initialized = 0;
  lists_.clear();
}

const AutoSizeListBoxClass::Entry* AutoSizeListBoxClass::Find(ui::ControlId list) const {
  for (const Entry& e : lists_)
    if (e.list == list) return &e;
  return nullptr;
}

BYTE AutoSizeListBoxClass::TakeEvent() {
  if (Initialized != 1) return 0;
  for (const Entry& e : lists_) {
    const ui::Event& event = e.window->Current();
    if (event.control != e.list || event.key != ui::key::MouseLeft2) continue;
    const int column = ResizeZoneColumn(event);
    // The first entry matching the event decides: a double click outside a resizing zone ends the
    // search and is left to other handlers.
    if (column <= 0) return 0;
    ResizeColumn(e.list, column);
    return 1;
  }
  return 0;
}

int AutoSizeListBoxClass::TextWidth(std::string_view text, const Font& font) const {
  const int size = font.size > 0 ? font.size : 8;
  // Multiplied before dividing, to keep the fraction of the size: 10 characters at 10 points give
  // 10 * 4 * 10 / 8 = 50, or 55 in bold.
  long width = static_cast<long>(text::CharCount(text)) * 4 * size / 8;
  if (font.weight >= 600) width += width / 10;
  return static_cast<int>(width);
}

int AutoSizeListBoxClass::ResizeZoneColumn(const ui::Event&) const { return 0; }

void AutoSizeListBoxClass::ResizeColumn(ui::ControlId list, int column) {
  if (Initialized != 1) return;
  const Entry* entry = Find(list);
  if (entry == nullptr) return;
  const ui::Control* control = entry->window->Find(list);
  if (control == nullptr || column < 1 || column > static_cast<int>(control->columns.size())) return;
  const std::size_t c = static_cast<std::size_t>(column - 1);
  const ui::Column& col = control->columns[c];
  if (!col.resizable || col.hidden || col.width <= 0) return;

  Font listFont{control->font, control->fontSize, control->fontWeight, false};
  int width = 0;
  if (!text::Clip(col.header).empty()) width = TextWidth(col.header, listFont) + 2;
  for (const ui::ListRow& row : entry->window->Rows(list)) {
    if (c >= row.cells.size()) continue;
    const ui::Cell& cell = row.cells[c];
    Font font = listFont;
    if (cell.style != 0) {
      // No break on a match: if two styles share a number, the later one's weight wins.
      for (const ui::ListStyle& s : control->styles) {
        if (s.number != cell.style) continue;
        if (s.fontWeight != 0) font.weight = s.fontWeight;
        if (s.italic) font.italic = true;
      }
    }
    int cellWidth = TextWidth(text::Clip(text::TrimLeft(cell.text)), font);
    if (!cell.icon.empty()) cellWidth += kIconAllowance;
    // An 18 unit text with an icon asks for 18 + 10 + 1 = 29.
    width = std::max(width, cellWidth + 1);
  }
  // The property is set as a whole list, so the columns are copied and the others keep their
  // widths.
  std::vector<ui::Column> columns = control->columns;
  columns[c].width = width;
  entry->window->Set(list, ui::Prop::Columns, std::move(columns));
}

}  // namespace kvl
