// The collaborator picker: every collaborator through the second buffer of
// the collaborator table, so that a window editing a collaborator may call
// it. It only selects: no insert, change, delete, report or permission.
#include "common/catalogs/collaborators.h"
#include "tables/collaborators.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The column its "contains" locator searches, answered from an index.
const storage::TextSearch kSearchedNames{KVL01600::F::KVL01602};

using namespace catalog;

const Member& SelectorDeColaboradores() {
  static const Member m = [] {
    Member c{Access::KVL01610, Relate::KVL01610};
    c.title = "Colaboradores";
    c.asksPermission = false;
    c.selectOnly = true;
    c.canInsert = c.canChange = c.canDelete = false;
    c.popupMenu = false;
    const FieldRef id{Access::KVL01610, KVL01600::F::KVL01601}, name{Access::KVL01610, KVL01600::F::KVL01602};
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id},
                 {"Nombre del Colaborador", 120, ui::Align::Left, "s30", name}};
    c.tabs = {{"&1) Por Identificador", &KVL01610::PKID_COLABORADOR, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL01610::AKNOMBRE, "Nombre:", "s30", LocatorKind::Contains}};
    return c;
  }();
  return m;
}

void BrowseKVL01610() { BrowseCatalog(SelectorDeColaboradores()); }

static const Registration reg(SelectorDeColaboradores, {{"BrowseKVL01610", BrowseKVL01610}});

}  // namespace kvl
