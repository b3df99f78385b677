// "Colaboradores": the workshop's picker of a collaborator, by id or by any
// part of the name; it only chooses.
#include "common/catalog/catalog.h"
#include "runtime/abc/browse/browse.h"
#include "tables/collaborators.h"

namespace kvl::workorders {

using namespace catalog;

const Member& ColaboradoresDelTaller() {
  static const Member m = [] {
    Member c{Access::KVL01600, Relate::KVL01600};
    c.title = "Colaboradores";
    c.listProcedure = "BrowseKVL01600Man";
    c.asksPermission = false;
    c.selectOnly = true;
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.popupMenu = false;
    using F = KVL01600::F;
    // The password credential is never carried by the list.
    c.columns = {{"Iden.", 24, ui::Align::Right, "n_3", F::KVL01601},
                 {"Nombre del Colaborador", 120, ui::Align::Left, "s30", F::KVL01602}};
    c.tabs = {{"&1) Por Identificador", &KVL01600::PKID_COLABORADOR, "Identificador:", "n_3", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL01600::AKNOMBRE, "Nombre:", "s30", LocatorKind::Contains}};
    c.opened = [](ListWindow& w) {
      // Dark blue text on every row, the highlighted one too.
      BrowseClass::Palette& p = w.list.Colours;
      p.text = ui::Rgb(0, 0, 160);
      p.selectedText = ui::Rgb(0, 0, 160);
      p.oddRow = ui::Rgb(238, 242, 255);
      p.evenRow = ui::Rgb(255, 255, 255);
    };
    return c;
  }();
  return m;
}

}  // namespace kvl::workorders

namespace kvl {

void BrowseKVL01600Man() { catalog::BrowseCatalog(workorders::ColaboradoresDelTaller()); }

namespace {
const catalog::Registration registration(workorders::ColaboradoresDelTaller, {{"BrowseKVL01600Man", BrowseKVL01600Man}});
}  // namespace

}  // namespace kvl
