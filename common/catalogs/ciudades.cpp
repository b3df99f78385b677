// Cities: the catalog trio over a view joined to the state and the VAT type;
// the form looks both up (a missing id opens their list as a picker). The
// report prints the state's name where the list shows its abbreviation.
#include "common/catalogs/catalogs.h"
#include "tables/catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL01200::F::KVL01202};

using namespace catalog;

// The lambda runs on the first call and its result stays in a static, so later calls return the
// same object and nothing below is evaluated again.
const Member& Ciudades() {
  static const Member m = [] {
    Member c{Access::KVL01200, Relate::KVL01200};
    c.title = "Ciudades";
    const FieldRef id{Access::KVL01200, KVL01200::F::KVL01201}, description{Access::KVL01200, KVL01200::F::KVL01202},
        area{Access::KVL01200, KVL01200::F::KVL01203}, state{Access::KVL01200, KVL01200::F::KVL01204}, vat{Access::KVL01200, KVL01200::F::KVL01205};
    const FieldRef stateName{Access::KVL01300, KVL01300::F::KVL01302}, stateAbbreviation{Access::KVL01300, KVL01300::F::KVL01303},
        vatName{Access::KVL00600, KVL00600::F::KVL00602}, vatPercent{Access::KVL00600, KVL00600::F::KVL00603};
    // The id columns come from the city itself; the state's names and the VAT percentage come from
    // these two joined tables. A column, print value or report entry taken from a further table
    // needs its relation added here.
    c.joins = {Related(Access::KVL01300, KVL01200::FKID_ESTADO),
               Related(Access::KVL00600, KVL01200::FKID_TIVA)};
    // Two columns are headed "Estado": the one of width 0 carries the state's id, and the one of
    // width 45 shows the abbreviation.
    c.columns = {{"Iden.", 31, ui::Align::Right, "n4", id},
                 {"Descripción", 150, ui::Align::Left, "s30", description},
                 {"Estado", 0, ui::Align::Left, "n3", state},
                 {"Estado", 45, ui::Align::Left, "s6", stateAbbreviation},
                 {"Area", 22, ui::Align::Right, "P(<<#)P", area},
                 {"I.V.A.", 8, ui::Align::Right, "N_3~%~B", vatPercent}};
    c.tabs = {{"&1) Por Identificador", &KVL01200::PKID_CIUDAD, "Identificador:", "n4b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL01200::AKDESCRIP, "Descripción:", "s30", LocatorKind::Contains}};
    c.reportTitle = "Reporte de ciudades";
    // The names in quotes tie each value to the report column that prints it, so a rename has to
    // be made in both lists.
    c.print = {{"QIDENTIFICADOR", id},
               {"QDESCRIPCION", description, 40},
               {"QAREA", area},
               {"QESTADO", stateName, 30},
               {"QIVA", vatPercent}};
    // The two numbers are position and width, and the columns must not overlap: the description
    // starts at 900 and is 2800 wide, so it ends at 3700, and the state starts at 3800.
    c.reportColumns = {{"Iden.", 0, 700, "n_4", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 900, 2800, "s30", "QDESCRIPCION"},
                       {"Estado", 3800, 2400, "s30", "QESTADO"},
                       {"Area", 6300, 600, "P(<<#)PB", "QAREA", report::HAlign::Right},
                       {"I.V.A.", 7000, 500, "N_3~%~B", "QIVA", report::HAlign::Right}};
    c.askText = "Do you wish to PREVIEW this Report?";
    c.askTitle = "Preview";
    c.entity = "Ciudad";
    // The form stores the state and VAT ids in the city; each Lookup gives the table, key and list
    // used to find the id, and the name to show beside it.
    c.form = {{"Identificador:", id, "n4", "Identificador de la Ciudad", true},
              {"Descripción:", description, "s30", "Descripción"},
              {"Estado:", state, "n3", "Identificador de Estado", false, true,
               Lookup{Access::KVL01300, KVL01300::F::KVL01301, &KVL01300::PKID_ESTADO, "BrowseKVL01300", "Busca Estado",
                      stateName, "s30"}},
              {"Area:", area, "p(<<#)p", "Clave de Larga Distancia"},
              {"Tipo de I.V.A.", vat, "n_3", "Tipo de I.V.A.", false, true,
               Lookup{Access::KVL00600, KVL00600::F::KVL00601, &KVL00600::PKID_IVA, "BrowseKVL00600", "Busca Tipo de I.V.A.",
                      vatName, "s20"}}};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(Ciudades, BrowseKVL01200, ReporteKVL01200, UpdateKVL01200);

}  // namespace kvl
