// The receivables' collaborator picker.
#include "receivables/lists/lists.h"
#include "tables/collaborators.h"

namespace kvl {

using namespace catalog;

// Built on the first call and shared afterwards; nothing in it belongs to one open window.
const Member& SelectorDeColaboradoresCxC() {
  static const Member m = [] {
    Member c{Access::KVL01600, Relate::KVL01600};
    c.title = "Selecciona KVL01600";
    c.asksPermission = false;
    // The result is the row left in the KVL01600 buffer, so a pick replaces the collaborator the
    // caller had there. The parent movement list relies on this for its sales agent and uses the
    // separate KVL01610 buffer and picker for the collection agent.
    c.selectOnly = true;
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.popupMenu = false;
    using F = KVL01600::F;
    // The password credential is never carried by the list.
    c.columns = {{"Identificador del Colaborador", 40, ui::Align::Right, "n03", F::KVL01601},
                 {"Nombre del Colaborador", 120, ui::Align::Left, "s30", F::KVL01602},
                 {"Tipo de Colaborador", 40, ui::Align::Right, "n_3", F::KVL01603},
                 {"Iniciales del Colaborador", 45, ui::Align::Left, "s10", F::KVL01604},
                 {"Fotografía del Colaborador", 120, ui::Align::Left, "s80", F::KVL01605},
                 {"KVL 01608", 20, ui::Align::Right, "n3", F::KVL01608}};
    // Four orders over the same rows. None is held to a chosen row, so changing tab reorders the
    // collaborators without narrowing them.
    c.tabs = {{"&1) Por Clave", &KVL01600::PKID_COLABORADOR, "", "", LocatorKind::Step},
              {"&2) Por Nombre", &KVL01600::AKNOMBRE, "", "", LocatorKind::Step},
              {"&3) Por Tipo de Colaborador", &KVL01600::FKID_TIPOCOLABORADOR, "", "", LocatorKind::Step},
              {"&4) Por Nombre Corto", &KVL01600::AKCORTO, "", "", LocatorKind::Step}};
    return c;
  }();
  return m;
}

void BrowseKVL01600() { BrowseCatalog(SelectorDeColaboradoresCxC()); }

namespace {
// Ties the picker to the name by which the parent movement list's agent tab asks for it.
const Registration registerPicker(SelectorDeColaboradoresCxC, {{"BrowseKVL01600", BrowseKVL01600}});
}  // namespace

}  // namespace kvl
