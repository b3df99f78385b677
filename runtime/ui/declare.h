// Short declarations of the controls of a window model.
//
//   WindowModel m;
//   m.controls = {declare::Prompt(1, "&Nombre:"), declare::Entry(2, "NOMBRE", "@s30"),
//                 declare::Button(3, "&Acepta", true)};
//
// Namespace kvl::ui::declare.
#pragma once

#include <string>
#include <vector>

#include "runtime/ui/model.h"

namespace kvl::ui::declare {

Control Prompt(ControlId id, std::string text);
Control Entry(ControlId id, std::string use, std::string picture = "");
Control Text(ControlId id, std::string use);  // multi-line
Control String(ControlId id, std::string text, std::string use = "",
               std::string picture = "");
Control Button(ControlId id, std::string text, bool isDefault = false,
               StdAction action = StdAction::None);
Control Check(ControlId id, std::string text, std::string use = "");
Control Option(ControlId id, std::string text, std::string use,
               std::vector<Control> radios);
Control Radio(ControlId id, std::string text, std::string value = "");
Control List(ControlId id, std::vector<Column> columns, std::string name = "");
Control Sheet(ControlId id, std::vector<Control> tabs);
Control Tab(ControlId id, std::string text, std::vector<Control> children = {});
Control Group(ControlId id, std::string text, std::vector<Control> children);
Control DropList(ControlId id, std::string use, std::vector<std::string> items);
Control Combo(ControlId id, std::string use, std::vector<std::string> items);
Control Spin(ControlId id, std::string use, std::int64_t low, std::int64_t high,
             std::string picture = "");
Control Image(ControlId id, std::string file);
Control Progress(ControlId id, std::int64_t low = 0, std::int64_t high = 100);
Control Box(ControlId id);
Control Line(ControlId id);
Control Region(ControlId id);
Control Menu(ControlId id, std::string text, std::vector<Control> items);
Control Item(ControlId id, std::string text, int shortcut = 0, bool checkItem = false);
Control Separator(ControlId id);

Column Col(std::string header, int width, std::string picture = "",
           Align align = Align::Left);
// A row of plain cells.
ListRow Row(std::vector<std::string> texts);

// Sets a control's label ("?Acepta") and returns it.
Control Named(Control c, std::string name);
Control At(Control c, int x, int y, int w = 0, int h = 0);
// A size with no place: the window's layout places it, that large (0: its own).
Control Sized(Control c, int w, int h = 0);
// The control with a tip, read-only, or hidden under a label.
Control Tip(Control c, std::string tip);
Control ReadOnly(Control c);
Control Hidden(Control c, std::string name);
// A "..." button that opens a dialog or a picker: labelled for the code,
// with a tip for the user.
Control Finder(ControlId id, std::string name, std::string tip);

}  // namespace kvl::ui::declare
