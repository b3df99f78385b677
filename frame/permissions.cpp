/*
 * Turns option and access rows into enabled, disabled or hidden items of the frame's menu.
 * Usuarios opens the three tables, sets a starting state from the options, then lays a
 * non-supervisor's access rows over it. Rows travel through the shared OPC, OPC2 and ACC buffers,
 * so the helpers act on whichever row was read last and pass its text to SetMatching. Items are
 * found by text alone, so changing a caption or message changes which option governs the item.
 */
#include "frame/permissions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/frame/globals.h"
#include "frame/main_menu.h"
#include "tables/control.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {

constexpr const char* kAdministration[] = {"Opciones del Sistema", "Permisos de Accesos",
                                           "Actualiza Password"};

// The scanned menu lines in the order of their numbers.
const std::vector<const MenuEntry*>& ScannedEntries() {
  // Built once and sorted by number, so a caller that stops at the first match gets the
  // lowest-numbered control, whatever the order of the menu table.
  static const std::vector<const MenuEntry*> entries = [] {
    std::vector<const MenuEntry*> v;
    for (const MenuEntry& e : MainMenuEntries())
      if (e.kind != MenuKind::Separator && e.no >= 1 && e.no <= kLastOptionControl) v.push_back(&e);
    std::sort(v.begin(), v.end(), [](const MenuEntry* a, const MenuEntry* b) { return a->no < b->no; });
    return v;
  }();
  return entries;
}

bool Matches(ui::Window& frame, const MenuEntry& e, std::string_view option) {
  const std::string_view wanted = text::Clip(option);
  return text::Clip(NormalizedCaption(frame.Text(e.no))) == wanted ||
         text::Clip(e.message) == wanted;
}

void SetMatching(ui::Window& frame, std::string_view option, char action, bool firstOnly) {
  // A blank option names no item (it would otherwise match every line
  // without a message, menu titles included).
  if (text::Clip(option).empty()) return;
  for (const MenuEntry* e : ScannedEntries()) {
    if (!Matches(frame, *e, option)) continue;
    // Any action but 'D' enables. An item that does not work is skipped then and keeps its state,
    // yet with firstOnly it still counts as the match and ends the search.
    if (action == 'D')
      frame.Disable(e->no);
    else if (e->kind == MenuKind::Menu || MenuItemWorks(*e))
      frame.Enable(e->no);
    if (firstOnly) return;
  }
}

bool SameText(std::string_view a, std::string_view b) { return text::Clip(a) == text::Clip(b); }

// Every option in id order.
template <typename Visit>
void EachOption(Visit visit) {
  FileManager& options = *Access::KVL91000;
  options.Set(&KVL91000::PKIDENTIFICADOR);
  while (options.TryNext() == Level::Benign) visit();
}

// A whole-module option in the KVL91000 buffer: the first matching control of
// each option of that module.
void ApplyModule(ui::Window& frame, char action) {
  FileManager& view = *Access::KVL91200;
  const std::string module(text::Clip(OPC.KVL91002.View()));
  view.ClearBuffer();
  OPC2.KVL91002 = module;
  if (view.SetAt(KVL91000::AKMODULO) != Level::Benign) return;
  // Rows of one module are adjacent under this key, so the first different module ends the loop.
  // The row whose description equals the module is passed over, since it stands for the group and
  // not for an item.
  while (view.TryNext() == Level::Benign && SameText(OPC2.KVL91002.View(), module))
    if (!SameText(OPC2.KVL91003.View(), OPC2.KVL91002.View()))
      Rutina_Habilita_Deshabilita_KVL91200(frame, action);
}

}  // namespace

std::string NormalizedCaption(std::string_view caption) {
  caption = text::Clip(caption);
  std::string result;
  bool kept = false;
  char last = 0;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (std::strchr("&1234567890.", c) != nullptr) continue;
    // Trailing blanks are cut before each kept character and one is put back if the last kept one
    // was a blank. "Uno  Dos" becomes "Uno Dos"; in "1. Altas" nothing was kept before the blank,
    // so the result is " Altas".
    result.resize(text::Clip(result).size());
    if (!((kept && last != ' ') || i == 0)) result += ' ';
    result += c;
    last = c;
    kept = true;
  }
  result.resize(text::Clip(result).size());
  return result;
}

void Rutina_Habilita_Deshabilita_KVL91000(ui::Window& frame, char action) {
  SetMatching(frame, OPC.KVL91003.View(), action, false);
}

void Rutina_Habilita_Deshabilita_KVL91200(ui::Window& frame, char action) {
  SetMatching(frame, OPC2.KVL91003.View(), action, true);
}

void Usuarios(ui::Window& frame) {
  frame.Set(0, ui::Prop::Cursor, std::int64_t{1});
  Access::KVL91000->Open();
  Access::KVL91200->Open();
  Access::KVL91100->Open();
  const bool supervisor = GLO.ENTROSUPER == 1;
  for (const char* caption : kAdministration)
    if (const MenuEntry* e = MainMenuEntry("", caption)) {
      if (supervisor)
        frame.Unhide(e->no);
      else
        frame.Hide(e->no);
    }
  const char first = supervisor ? 'H' : 'D';
  // This pass must come before the access rows: it gives the items of options without a row for
  // this user their final state.
  EachOption([&] { Rutina_Habilita_Deshabilita_KVL91000(frame, first); });
  if (!supervisor) {
    FileManager& rights = *Access::KVL91100;
    const ULONG user = GLO.USUACLAENTRO;
    rights.ClearBuffer();
    ACC.KVL91101 = user;
    if (rights.SetAt(KVL91100::FKCOLABORADOR) == Level::Benign) {
      while (rights.TryNext() == Level::Benign && ACC.KVL91101 == user) {
        const char action = ACC.KVL91103 == 1 ? 'H' : 'D';
        Access::KVL91000->ClearBuffer();
        OPC.KVL91001 = ACC.KVL91102;
        // The option is read into OPC for the helpers below; an access row whose option no longer
        // exists is skipped and the later rows still count.
        if (Access::KVL91000->TryFetch(KVL91000::PKIDENTIFICADOR) != Level::Benign) continue;
        if (SameText(OPC.KVL91002.View(), OPC.KVL91003.View()))
          ApplyModule(frame, action);
        else
          Rutina_Habilita_Deshabilita_KVL91000(frame, action);
      }
    }
  }
  Access::KVL91100->Close();
  Access::KVL91200->Close();
  Access::KVL91000->Close();
  frame.Set(0, ui::Prop::Cursor, std::int64_t{0});
}

}  // namespace kvl
