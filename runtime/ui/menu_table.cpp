/*
 * Turns a flat, ordered run of menu entries into a tree of bar controls, and starts the procedure
 * behind a chosen entry. Build walks the entries once: a Menu row opens a new top-level control
 * and the rows after it become its children, so order alone decides the nesting. Build disables
 * items through Works, which like Start resolves names with ProcedureFor, so one resolver governs
 * both what is enabled and what runs. The entries are viewed, not copied, so their storage must
 * outlive the table.
 */
#include "runtime/ui/menu_table.h"

#include <filesystem>
#include <utility>

#include "runtime/core/path.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::ui {

std::string WithoutAmpersand(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '&') out += c;
  return out;
}

MenuTable::MenuTable(std::span<const MenuEntry> entries, std::function<Procedure(std::string_view)> resolve)
    : entries_(entries), resolve_(std::move(resolve)) {}

const MenuEntry* MenuTable::Find(int no) const {
  for (const MenuEntry& e : entries_)
    if (e.no == no) return &e;
  return nullptr;
}

const MenuEntry* MenuTable::Find(std::string_view menu, std::string_view caption) const {
  bool inMenu = menu.empty();
  for (const MenuEntry& e : entries_) {
    if (e.kind == MenuKind::Menu) {
      // Matches part of the raw caption, marks included: "Archivo" is found in "&Archivo" but not
      // in "Arc&hivo".
      inMenu = menu.empty() || std::string_view(e.caption).find(menu) != std::string_view::npos;
      continue;
    }
    if (inMenu && e.kind == MenuKind::Item && WithoutAmpersand(e.caption) == caption) return &e;
  }
  return nullptr;
}

Procedure MenuTable::ProcedureFor(std::string_view name) const {
  // A given resolver replaces the registry entirely; when it returns nothing, the registry is not
  // tried.
  if (resolve_) return resolve_(name);
  return FindProcedure(std::string(name));
}

StdAction ServerActionOf(StdItem item) {
  switch (item) {
    case StdItem::Cut: return StdAction::Cut;
    case StdItem::Copy: return StdAction::Copy;
    case StdItem::Paste: return StdAction::Paste;
    case StdItem::Tile: return StdAction::Tile;
    case StdItem::Cascade: return StdAction::Cascade;
    case StdItem::ArrangeIcons: return StdAction::ArrangeIcons;
    // None, Close, PrintSetup and Help land here; None lies outside ServerAction's range, so Works
    // goes on to its other tests.
    default: return StdAction::None;
  }
}

bool MenuTable::Works(const MenuEntry& e) const {
  return e.kind == MenuKind::Item &&
         (e.standard == StdItem::Close || e.standard == StdItem::PrintSetup ||
          ServerAction(ServerActionOf(e.standard)) ||
          (e.procedure[0] != '\0' && static_cast<bool>(ProcedureFor(e.procedure))));
}

std::vector<Control> MenuTable::Build(const std::function<bool(const MenuEntry&)>& shown,
                                      const std::function<void(const MenuEntry&, Control&)>& adjust) const {
  namespace d = declare;
  std::vector<Control> bar;
  for (const MenuEntry& e : entries_) {
    const bool hidden = shown && !shown(e);
    if (e.kind == MenuKind::Menu) {
      Control menu = d::Menu(e.no, e.caption, {});
      menu.hidden = hidden;
      // Runs after `hidden` is set, so it can override it, and before the menu has children.
      if (adjust) adjust(e, menu);
      bar.push_back(std::move(menu));
      continue;
    }
    if (bar.empty()) continue;  // a line before any menu has nowhere to stand
    Control line = e.kind == MenuKind::Separator ? d::Separator(e.no) : d::Item(e.no, e.caption);
    line.hidden = hidden;
    line.tip = e.message;
    line.std = ServerActionOf(e.standard);
    if (e.kind == MenuKind::Item) line.disabled = !Works(e);
    bar.back().children.push_back(std::move(line));
  }
  return bar;
}

bool MenuTable::Start(int no) const {
  const MenuEntry* e = Find(no);
  if (e == nullptr || e->kind != MenuKind::Item || e->procedure[0] == '\0') return false;
  Procedure procedure = ProcedureFor(e->procedure);
  if (!procedure) return false;
  if (e->stack == kOnFrameThread)
    RunTellingError(procedure, e->procedure);
  else
    START(std::move(procedure), e->stack, e->procedure);
  return true;
}

bool ShowWallpaper(Window& frame, const std::string& file) {
  std::error_code ec;
  // With `ec`, a failed lookup gives an empty path instead of throwing, leaving `file` as passed;
  // an absolute `file` replaces the folder.
  const std::string here = (std::filesystem::current_path(ec) / file).string();
  if (!path::FileExists(here)) return false;
  frame.Set(0, Prop::File, here);
  return true;
}

}  // namespace kvl::ui
