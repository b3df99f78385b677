// A frame's menu bar declared as a table: every menu, item and separator in
// order, each item naming the procedure it starts (by its registered name)
// and the stack of the thread it starts on. The table builds the bar (lines
// hidden by the owner's rules, items disabled while nothing is registered
// under their procedure's name) and starts an item's procedure: on a thread
// of its own, or on the frame's thread for a stack of -1.
//
// Namespace kvl::ui.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/model.h"
#include "runtime/ui/thread.h"

namespace kvl::ui {

class Window;

enum class MenuKind { Menu, Item, Separator };

// Items the frame or the window server carries out without a procedure.
// Help items have no help file behind them and stay disabled.
enum class StdItem { None, Close, PrintSetup, Cut, Copy, Paste, Tile, Cascade, ArrangeIcons, Help };

inline constexpr int kOnFrameThread = -1;

struct MenuEntry {
  MenuKind kind;
  int no;                 // control id; numbered separators keep theirs
  const char* caption;    // declared caption
  const char* message;    // status-bar message while highlighted
  const char* procedure;  // "" for menus, separators and standard items
  const char* library;    // the library that holds the procedure
  int stack;              // bytes of the procedure's thread; kOnFrameThread: runs on the frame's
  int shown;              // the owner's rule that shows or hides the line; 0: always shown
  bool relabelled;        // the owner rewrites its caption
  bool renumbered;        // the owner numbers the menu
  StdItem standard;
};

// The caption without its hot-key marks.
std::string WithoutAmpersand(std::string_view caption);

class MenuTable {
 public:
  // resolve: the procedure a name stands for; none given: the procedure
  // registered under it.
  explicit MenuTable(std::span<const MenuEntry> entries, std::function<Procedure(std::string_view)> resolve = {});

  std::span<const MenuEntry> Entries() const { return entries_; }
  const MenuEntry* Find(int no) const;
  // The entry whose declared caption (without "&") is this, searched in menus
  // whose caption contains `menu` (empty: any); null when none.
  const MenuEntry* Find(std::string_view menu, std::string_view caption) const;
  Procedure ProcedureFor(std::string_view name) const;
  // Whether choosing the item does something: a close or printer item, a
  // standard action the window server carries out, or an item whose
  // procedure is registered.
  bool Works(const MenuEntry& e) const;

  // The bar as it opens: each line hidden when `shown` says so (none: every
  // line shown), items that do nothing disabled; `adjust` may change each
  // menu after (a caption numbered).
  std::vector<Control> Build(const std::function<bool(const MenuEntry&)>& shown = {},
                             const std::function<void(const MenuEntry&, Control&)>& adjust = {}) const;

  // Starts the item's procedure. False when the item has none.
  bool Start(int no) const;

 private:
  std::span<const MenuEntry> entries_;
  std::function<Procedure(std::string_view)> resolve_;
};

// The server action of a standard item (None for those the frame carries out).
StdAction ServerActionOf(StdItem item);

// Shows the image `file` of the working folder as the frame's wallpaper.
// False (nothing shown) when the folder holds no such file.
bool ShowWallpaper(Window& frame, const std::string& file);

}  // namespace kvl::ui
