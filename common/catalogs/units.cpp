// Units of measure, over the table and over its second buffer: the same
// list, form and report, the second leaving its choice in its own buffer.
#include "common/catalogs/catalogs.h"
#include "tables/catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL00900::F::KVL00902};

using namespace catalog;

namespace {

Member UnitsOver(AccessRef table, RelateRef relate) {
  Member c = MakeIdDescription(table, relate, {.title = "Unidades de Medida", .entity = "Unidad de Medida",
      .reportTitle = "Reporte de Unidades de Medida", .byId = &KVL00900::PKID_UDEM,
      .byDescription = &KVL00900::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 25, .checkId = false});
  c.asksPermission = false;
  c.columns[1].width = 130;
  c.form[0].tip = c.form[1].tip = "";
  return c;
}

}  // namespace

const Member& UnidadesDeMedida() {
  static const Member m = UnitsOver(Access::KVL00900, Relate::KVL00900);
  return m;
}

const Member& UnidadesDeMedidaAlias() {
  static const Member m = [] {
    Member c = UnitsOver(Access::KVL00910, Relate::KVL00910);
    c.reportProcedure = "ReporteKVL00900";
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(UnidadesDeMedida, BrowseKVL00900, ReporteKVL00900, UpdateKVL00900);
void BrowseKVL00910() { BrowseCatalog(UnidadesDeMedidaAlias()); }
void UpdateKVL00910() { UpdateCatalog(UnidadesDeMedidaAlias()); }
static const Registration regUnitsAlias(UnidadesDeMedidaAlias,
                                        {{"BrowseKVL00910", BrowseKVL00910}, {"UpdateKVL00910", UpdateKVL00910}});

}  // namespace kvl
