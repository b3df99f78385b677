// The main frame's menu: every menu, item and separator of the menu bar in
// declaration order, the rules that show or hide them, the numbering of the
// module menus, the captions that hold the company's nouns and the dispatch
// from an item to its procedure.
//
// Namespace: kvl.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/frame/globals.h"  // NounPlural
#include "runtime/ui/menu_table.h"
#include "runtime/ui/model.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

using ui::MenuEntry;
using ui::MenuKind;
using ui::StdItem;

// When a menu line is shown (MenuEntry::shown).
struct Shown {
  enum : int {
    Always,
    Waybill,         // only in waybill mode (GLO.SIS[3] is 1)
    Workshop,        // only when not in waybill mode
    OwnReceivables,  // only when GLO.CARVORN is 0
    Supervisor,      // only to a supervisor
    Consolidation,   // hidden while the consolidation switch is off
    SiblingFiles,    // shown, enabled only when the sibling files exist
    Never,
  };
};

// Every line of the menu bar, each menu followed by its lines.
std::span<const MenuEntry> MainMenuEntries();
const ui::MenuTable& MainMenu();
const MenuEntry* MainMenuEntry(int no);
// The entry whose declared caption (without "&") is this, searched in menus
// whose caption contains `menu` (empty: any); null when none.
const MenuEntry* MainMenuEntry(std::string_view menu, std::string_view caption);

// The procedures the items start, by name: the procedures each library
// registers under its name (ui::ProcedureRegistration where it is defined).
// Empty while a procedure is not built yet (its item stays present and
// disabled). The document capture and enquiry dispatchers count as built
// only while the list they open in the current mode is registered.
ui::Procedure MenuProcedureFor(std::string_view name);
// Whether choosing the item does something: "&Salir", or an item whose
// procedure is registered. Other items stay disabled.
bool MenuItemWorks(const MenuEntry& e);

struct MenuLayout {
  bool waybill = false;         // waybill mode
  bool ownReceivables = true;   // receivables kept in this system
  bool supervisor = false;
};

// The menu bar as it opens: lines hidden by the layout rules, the module
// menus numbered, items without a procedure disabled.
std::vector<ui::Control> BuildMainMenu(const MenuLayout& layout);

// Sets the captions that hold the nouns from GLO.NOMBRES.
void RewriteNounCaptions(ui::Window& frame);

// Starts the item's procedure: on a thread of its own, or on the frame's
// thread for the items that run there. False when the item has none.
bool DispatchMenuItem(int no);

}  // namespace kvl
