#pragma once
// AutoSizeListBoxClass: fits a list column to the widest text it shows when
// the user double-clicks the resizing zone at the right of its header.
//
// A list window owns one instance: Init and AddListBox (the window, its list)
// when it opens, TakeEvent first in its event handling (1: the event was
// handled and goes no further), Kill when it closes. The rows are the ones
// the window shows for the list, read in place.
//
// Widths are dialog units. Texts are measured by TextWidth, which a window
// layer with font metrics may replace; the window layer reports the
// resizing zone of a double click through ResizeZoneColumn.
//
// Namespace: kvl.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl {

class AutoSizeListBoxClass {
 public:
  // The font a text is measured in.
  struct Font {
    std::string name;
    int size = 0;    // points, 0: the default
    int weight = 0;  // 0: normal
    bool italic = false;
  };

  virtual ~AutoSizeListBoxClass() = default;

  BYTE Initialized = 0;

  // Once only: nothing while initialised.
  void Init();
  // Registers a list of the window once (a second call does nothing).
  void AddListBox(ui::Window& window, ui::ControlId list);
  // 1 when the window's current event is a double click on the resizing
  // zone of a column of a registered list (the column is fitted), else 0.
  BYTE TakeEvent();
  // Fits the column (1-based) of a registered list to its header and rows;
  // nothing for a column that is hidden, of width 0 or not resizable.
  void ResizeColumn(ui::ControlId list, int column);
  // Forgets every list; nothing when not initialised.
  void Kill();

  bool Registered(ui::ControlId list) const { return Find(list) != nullptr; }

 protected:
  // Width of a text in the font; the default counts 4 units a character at
  // 8 points, in proportion to the size, a tenth more for bold.
  virtual int TextWidth(std::string_view text, const Font& font) const;
  // The column (1-based) whose resizing zone the event's double click hit,
  // 0 when it hit none. The window layer reports no header zones yet.
  virtual int ResizeZoneColumn(const ui::Event& event) const;

 private:
  struct Entry {
    ui::Window* window;
    ui::ControlId list;
  };
  const Entry* Find(ui::ControlId list) const;

  std::vector<Entry> lists_;
};

}  // namespace kvl
