// Taxi movement types: the catalog trio of the charges and credits of a
// taxi driver's account, and the picker over its alias that only chooses.
#include "common/fleet/fleet_catalogs.h"
#include "tables/taxis.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL20700::F::KVL20702};

using namespace catalog;

namespace {

// Both members start from this common id and description layout, then part ways: the full catalog
// adds report items and form fields, while the picker strips what it does not need. Table,
// relation and keys are parameters because the picker runs over the alias. The nature column takes
// its field name from KVL20700 but its table from the parameter, so the alias list reads the
// alias's own row.
Member MovementTypes(AccessRef table, RelateRef relate, const storage::KeyDesc* byId,
                     const storage::KeyDesc* byDescription) {
  Member c = MakeIdDescription(table, relate, {.title = "Tipos de Movimientos", .entity = "Tipo de Movimiento",
      .reportTitle = "Reporte de tipos de movimientos", .byId = byId, .byDescription = byDescription,
      .idPicture = "n_3", .idWidth = 25, .checkId = false});
  c.columns[1].width = 150;
  c.columns.push_back({"Naturaleza", 40, ui::Align::Left, "s10", {table, KVL20700::F::KVL20703}});
  return c;
}

}  // namespace

const Member& TiposDeMovimientosTaxi() {
  static const Member m = [] {
    Member c = MovementTypes(Access::KVL20700, Relate::KVL20700, &KVL20700::PKID_TMOVTO, &KVL20700::AKDESCRIPCION);
    const FieldRef nature{Access::KVL20700, KVL20700::F::KVL20703}, balance{Access::KVL20700, KVL20700::F::KVL20704};
    c.print.push_back({"QNATURALEZA", nature, 30});
    // The item prints a word in place of the stored flag, reading it from the TTMOV record when
    // the lambda is called: 1 gives SI, 0 gives NO.
    c.print.push_back({"QSALDO", balance, 0, [] { return report::Value(std::string(TTMOV.KVL20704 != 0 ? "SI" : "NO")); }});
    c.reportColumns.push_back({"Naturaleza", 5200, 1500, "s30", "QNATURALEZA"});
    c.reportColumns.push_back({"¿ S ?", 6900, 400, "s2", "QSALDO"});
    // The loop runs before the next two fields are added, so it marks only the id and the
    // description that MakeIdDescription supplied.
    for (FormField& f : c.form) f.required = true;
    c.form.push_back({"Naturaleza:", nature, "", "Naturaleza del Movimiento", false, true, {}, {"Cargo", "Crédito"}});
    // The proposed value has to be one of the two choices listed above, spelled the same.
    c.form.back().proposed = "Cargo";
    FormField box{"¿ Controla Saldo ?", balance, "", "¿ Controla Saldo ?"};
    box.checkBox = true;
    c.form.push_back(box);
    return c;
  }();
  return m;
}

// Only chooses: no insert, change, delete nor report, and so no permission.
const Member& TiposDeMovimientosTaxiAlias() {
  static const Member m = [] {
    Member c = MovementTypes(Access::KVL20710, Relate::KVL20710, &KVL20710::PKID_TMOVTO, &KVL20710::AKDESCRIPCION);
    c.columns[0].width = 30;
    c.columns[1].width = 170;
    c.selectOnly = true;
    c.asksPermission = false;
    c.canInsert = c.canChange = c.canDelete = false;
    c.popupMenu = false;
    // Print items, report columns and form fields are emptied as well as switched off, so the
    // picker keeps nothing of the common layout but its list.
    c.print.clear();
    c.reportColumns.clear();
    c.form.clear();
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeMovimientosTaxi, BrowseKVL20700, ReporteKVL20700, UpdateKVL20700);

// Registered by hand because the macro expects a list, a report and a form procedure, and the
// alias has only a list.
void BrowseKVL20710() { BrowseCatalog(TiposDeMovimientosTaxiAlias()); }
static const Registration kvlCatalogKVL20710(TiposDeMovimientosTaxiAlias, {{"BrowseKVL20710", BrowseKVL20710}});

}  // namespace kvl
