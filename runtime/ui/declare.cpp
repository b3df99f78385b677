/*
 * Builds the control tree of a window model as plain values, without checking ids or keeping any
 * state. The control builders start from Make, which fills id, kind, text and use and leaves the
 * rest at the defaults of Control, and then set what their kind needs. Containers take their
 * children by value, so a whole tree can be written inside out as one expression. The modifiers
 * further down take a finished control, change it and return it, so they can be wrapped around a
 * builder or around each other.
 */
#include "runtime/ui/declare.h"

namespace kvl::ui::declare {

namespace {
Control Make(ControlId id, ControlKind kind, std::string text = "", std::string use = "") {
  Control c;
  c.id = id;
  c.kind = kind;
  c.text = std::move(text);
  c.use = std::move(use);
  return c;
}
}  // namespace

Control Prompt(ControlId id, std::string text) {
  return Make(id, ControlKind::Prompt, std::move(text));
}
Control Entry(ControlId id, std::string use, std::string picture) {
  Control c = Make(id, ControlKind::Entry, "", std::move(use));
  c.picture = std::move(picture);
  return c;
}
Control Text(ControlId id, std::string use) {
  Control c = Make(id, ControlKind::Text, "", std::move(use));
  c.multiLine = true;
  return c;
}
Control String(ControlId id, std::string text, std::string use, std::string picture) {
  Control c = Make(id, ControlKind::String, std::move(text), std::move(use));
  // Copied from c.text, since the text parameter has already been moved from. The value is what
  // AsQuestion in desk.cpp reads as a line of a question.
  c.value = c.text;
  c.picture = std::move(picture);
  return c;
}
Control Button(ControlId id, std::string text, bool isDefault, StdAction action) {
  Control c = Make(id, ControlKind::Button, std::move(text));
  c.isDefault = isDefault;
  c.std = action;
  return c;
}
Control Check(ControlId id, std::string text, std::string use) {
  return Make(id, ControlKind::Check, std::move(text), std::move(use));
}
Control Option(ControlId id, std::string text, std::string use, std::vector<Control> radios) {
  Control c = Make(id, ControlKind::Option, std::move(text), std::move(use));
  c.children = std::move(radios);
  return c;
}
Control Radio(ControlId id, std::string text, std::string value) {
  Control c = Make(id, ControlKind::Radio, std::move(text));
  c.radioValue = std::move(value);
  return c;
}
Control List(ControlId id, std::vector<Column> columns, std::string name) {
  Control c = Make(id, ControlKind::List);
  c.columns = std::move(columns);
  c.name = std::move(name);
  return c;
}
Control Sheet(ControlId id, std::vector<Control> tabs) {
  Control c = Make(id, ControlKind::Sheet);
  c.children = std::move(tabs);
  // Tabs are selected by 1-based number, so 0 is left for a sheet without tabs. Tabs added to
  // children afterwards do not change this.
  c.selected = c.children.empty() ? 0 : 1;
  return c;
}
Control Tab(ControlId id, std::string text, std::vector<Control> children) {
  Control c = Make(id, ControlKind::Tab, std::move(text));
  c.children = std::move(children);
  return c;
}
Control Group(ControlId id, std::string text, std::vector<Control> children) {
  Control c = Make(id, ControlKind::Group, std::move(text));
  c.children = std::move(children);
  return c;
}
Control DropList(ControlId id, std::string use, std::vector<std::string> items) {
  Control c = Make(id, ControlKind::DropList, "", std::move(use));
  c.items = std::move(items);
  return c;
}
Control Combo(ControlId id, std::string use, std::vector<std::string> items) {
  Control c = Make(id, ControlKind::Combo, "", std::move(use));
  c.items = std::move(items);
  return c;
}
Control Spin(ControlId id, std::string use, std::int64_t low, std::int64_t high,
             std::string picture) {
  Control c = Make(id, ControlKind::Spin, "", std::move(use));
  c.low = low;
  c.high = high;
  c.picture = std::move(picture);
  return c;
}
Control Image(ControlId id, std::string file) {
  Control c = Make(id, ControlKind::Image);
  c.file = std::move(file);
  return c;
}
Control Progress(ControlId id, std::int64_t low, std::int64_t high) {
  Control c = Make(id, ControlKind::Progress);
  c.low = low;
  c.high = high;
  // The bar starts empty, at its low end, even when low is not 0.
  c.progress = low;
  return c;
}
Control Box(ControlId id) { return Make(id, ControlKind::Box); }
Control Line(ControlId id) { return Make(id, ControlKind::Line); }
Control Region(ControlId id) { return Make(id, ControlKind::Region); }
Control Menu(ControlId id, std::string text, std::vector<Control> items) {
  Control c = Make(id, ControlKind::Menu, std::move(text));
  c.children = std::move(items);
  return c;
}
Control Item(ControlId id, std::string text, int shortcut, bool checkItem) {
  Control c = Make(id, ControlKind::Item, std::move(text));
  c.shortcut = shortcut;
  c.checkItem = checkItem;
  return c;
}
Control Separator(ControlId id) { return Make(id, ControlKind::Separator); }

Column Col(std::string header, int width, std::string picture, Align align) {
  Column c;
  c.header = std::move(header);
  c.width = width;
  c.picture = std::move(picture);
  c.align = align;
  return c;
}

ListRow Row(std::vector<std::string> texts) {
  ListRow r;
  // Taken by reference so that the texts can be moved out of the parameter; cells keep the order
  // of the texts, one per column.
  for (auto& t : texts) {
    Cell cell;
    cell.text = std::move(t);
    r.cells.push_back(std::move(cell));
  }
  return r;
}

Control Named(Control c, std::string name) {
  c.name = std::move(name);
  return c;
}

Control At(Control c, int x, int y, int w, int h) {
  c.at = {x, y, w, h};
  return c;
}

// Overwrites the whole place, so a position given by an earlier At is lost. The flows mark tells
// this apart from a control placed at 0, 0, and At does not clear it: use one or the other on a
// control.
Control Sized(Control c, int w, int h) {
  c.at = {0, 0, w, h};
  c.flows = true;
  return c;
}

Control Tip(Control c, std::string tip) {
  c.tip = std::move(tip);
  return c;
}

Control ReadOnly(Control c) {
  c.readOnly = true;
  return c;
}

// The name is required because code finds a control that is not shown by its label.
Control Hidden(Control c, std::string name) {
  c = Named(std::move(c), std::move(name));
  c.hidden = true;
  return c;
}

// The caption is the same "..." for each finder, so the name tells them apart in code and the tip
// does so for the user.
Control Finder(ControlId id, std::string name, std::string tip) {
  return Tip(Named(Button(id, "..."), std::move(name)), std::move(tip));
}

}  // namespace kvl::ui::declare
