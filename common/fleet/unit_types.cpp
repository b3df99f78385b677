// Unit types: the catalog trio named after the unit noun, over a view joined
// to the fuel type, which the form looks up (a missing id opens the
// fuel-type list as a picker).
#include "common/fleet/fleet_catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/traffic_catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL03200::F::KVL03202};

using namespace catalog;

// Starts from the common identifier-and-description catalog and then adds the fuel type, axles,
// tyres, spares and CPAC to the list, the print data, the report and the form. A further field has
// to be added to each of these four places where it should appear.
const Member& TiposDeUnidades() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL03200, Relate::KVL03200, {.title = "Tipos de {Unidades}",
        .entity = "Tipo de {Unidad}", .reportTitle = "Reporte de Tipos de {Unidad}", .byId = &KVL03200::PKID_TUNIDAD,
        .byDescription = &KVL03200::AKDESCRIPCION, .idPicture = "n_3", .idWidth = 24, .checkId = false});
    c.viewTitle = "Consulta Tipo de {Unidad}";
    const FieldRef fuel{Access::KVL03200, KVL03200::F::KVL03203}, axles{Access::KVL03200, KVL03200::F::KVL03204},
        tyres{Access::KVL03200, KVL03200::F::KVL03205}, spares{Access::KVL03200, KVL03200::F::KVL03206}, cpac{Access::KVL03200, KVL03200::F::KVL03207};
    const FieldRef fuelName{Access::KVL03820, KVL03820::F::KVL03822};
    c.joins = {Related(Access::KVL03820, KVL03200::FKID_TCOMBUSTIBLE)};
    // Position 1 is the description, after the identifier, as MakeIdDescription lays them out. It
    // is narrowed or widened here before the other columns are appended behind it.
    c.columns[1].width = 120;
    c.columns.push_back({"Tipo de Combustible", 75, ui::Align::Left, "s30", fuelName});
    c.columns.push_back({"Ejes", 18, ui::Align::Right, "n1", axles});
    c.columns.push_back({"Llantas", 28, ui::Align::Right, "n_2", tyres});
    c.columns.push_back({"Refacción", 37, ui::Align::Right, "n1", spares});
    c.columns.push_back({"CPAC", 28, ui::Align::Right, "n-7.2", cpac});
    c.print.push_back({"QTCOMBUSTIBLE", fuelName, 30});
    c.print.push_back({"QEJES", axles});
    c.print.push_back({"QLLANTAS", tyres});
    c.print.push_back({"QREFACCION", spares});
    c.print.push_back({"QCPAC", cpac});
    // Replaces the report columns as a whole. The Q names must match those pushed into c.print
    // above. The two numbers are start and width, and the columns must not overlap: the
    // description ends at 700 + 2300 = 3000 and the fuel type starts at 3100.
    c.reportColumns = {{"Iden.", 0, 500, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 700, 2300, "s30", "QDESCRIPCION"},
                       {"Tipo de Combustible", 3100, 2000, "s30", "QTCOMBUSTIBLE"},
                       {"Ejes", 5200, 400, "n1", "QEJES", report::HAlign::Right},
                       {"Llantas", 5700, 550, "n_2", "QLLANTAS", report::HAlign::Right},
                       {"Refacción", 6300, 650, "n1", "QREFACCION", report::HAlign::Right},
                       {"CPAC", 7000, 500, "n-7.2", "QCPAC", report::HAlign::Right}};
    // Must run before the pushes below: it makes the fields present so far required, and run later
    // it would also make axles, tyres, spares and CPAC required.
    for (FormField& f : c.form) f.required = true;
    c.form.push_back({"Tipo de Combustible:", fuel, "n1", "Identificador del Tipo de Combustible", false, true,
                      Lookup{Access::KVL03820, KVL03820::F::KVL03821, &KVL03820::PKID_COMBUSTIBLE, "BrowseKVL03820",
                             "Busca Tipo de Combustible", fuelName, "s25"}});
    c.form.push_back({"Factor de CPAC:", cpac, "n-7.2", "Factor de CPAC por Kilómetro"});
    c.form.push_back({"Ejes:", axles, "n1", "Cantidad de Ejes"});
    c.form.push_back({"Llantas:", tyres, "n_2", "Cantidad de Llantas"});
    c.form.push_back({"Llantas de Refacción:", spares, "n1", "Cantidad de Llantas de Refacción"});
    return c;
  }();
  return m;
}

// The unit list names "BrowseKVL03200" as text for its fourth tab, so that name must stay the same
// in both files.
KVL_CATALOG_PROCEDURES(TiposDeUnidades, BrowseKVL03200, ReporteKVL03200, UpdateKVL03200);

}  // namespace kvl
