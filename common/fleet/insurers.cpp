// Insurers: the catalog trio with a third tab by agent, phone numbers under
// their picture and the notes in the form.
#include "common/fleet/fleet_catalogs.h"
#include "tables/drivers_routes.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedNames{KVL03500::F::KVL03502};
// Together with the names above, this covers the two tabs below that use a Contains locator;
// another such tab would want its column declared here as well.
const storage::TextSearch kSearchedAgents{KVL03500::F::KVL03503};

using namespace catalog;

namespace {
// Eight digit places in groups of four, two and two. Only the list columns use this constant; the
// report and the form spell out their own pictures, so a change of format has to be made in all
// three.
constexpr const char* kPhone = "P<<<#-##-##Pb";
}

const Member& Aseguradoras() {
  static const Member m = [] {
    Member c{Access::KVL03500, Relate::KVL03500};
    c.title = "Aseguradoras";
    c.entity = "Aseguradora";
    const FieldRef id = KVL03500::F::KVL03501, name = KVL03500::F::KVL03502, agent = KVL03500::F::KVL03503, phone1 = KVL03500::F::KVL03504,
                   phone2 = KVL03500::F::KVL03505, phone3 = KVL03500::F::KVL03506, fax = KVL03500::F::KVL03507, pager = KVL03500::F::KVL03508,
                   pin = KVL03500::F::KVL03509;
    c.columns = {{"Iden.", 24, ui::Align::Right, "n_3", id},
                 {"Nombre", 100, ui::Align::Left, "s40", name},
                 {"Agente", 100, ui::Align::Left, "s30", agent},
                 {"Teléfono", 44, ui::Align::Right, kPhone, phone1},
                 {"Teléfono", 44, ui::Align::Right, kPhone, phone2},
                 {"Teléfono", 44, ui::Align::Right, kPhone, phone3},
                 {"Fax", 44, ui::Align::Right, kPhone, fax},
                 {"Localizador", 44, ui::Align::Right, kPhone, pager},
                 {"PIN", 40, ui::Align::Left, "n_8b", pin}};
    // The position of a tab is also its order number in titleSuffix below: the second is by name,
    // the third by agent.
    c.tabs = {{"&1) Por Identificador", &KVL03500::PKID_ASEGURADORA, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL03500::AKNOMBRE, "Nombre:", "s40", LocatorKind::Contains},
              {"&3) Por Agente", &KVL03500::AKAGENTE, "Agente:", "s30", LocatorKind::Contains}};
    c.tipSelect = "Selecciona el registro";
    c.reportTitle = "Reporte de aseguradoras";
    // Order counts from 1, and whatever is neither 2 nor 3 is titled as numeric. A tab inserted or
    // moved above needs its number changed here, or the title names the wrong order.
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      return order == 3 ? " ordenada por agente" : order == 2 ? kAlphabeticOrder : kNumericOrder;
    };
    // Fax, pager, PIN, e-mail and notes are left out of the report. A column can only be added
    // below once its value is listed here under the same Q name.
    c.print = {{"QIDENTIFICADOR", id}, {"QNOMBRE", name, 40}, {"QAGENTE", agent, 30},
               {"QTELEFONO", phone1}, {"QTELEFONO2", phone2}, {"QTELEFONO3", phone3}};
    // The three phones share the one caption "Teléfonos": the second and third have empty captions
    // and follow without a gap, 5400 + 700 = 6100 and 6100 + 700 = 6800.
    c.reportColumns = {{"Iden.", 0, 450, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Nombre", 600, 2700, "s40", "QNOMBRE"},
                       {"Agente", 3350, 2000, "s30", "QAGENTE"},
                       {"Teléfonos", 5400, 700, "P<<##-##-##PB", "QTELEFONO", report::HAlign::Right},
                       {"", 6100, 700, "P<<<#-##-##PB", "QTELEFONO2", report::HAlign::Right},
                       {"", 6800, 700, "P<<<#-##-##PB", "QTELEFONO3", report::HAlign::Right}};
    c.form = {{"Identificador:", id, "n_3", "", false, true, {}, {}, true},
              {"Nombre:", name, "s40", "Nombre de la Aseguradora"},
              {"Agente:", agent, "s30", "Agente"},
              {"Teléfonos:", phone1, "P<<<#-##-##PB", "Teléfono"},
              {"", phone2, "P<<<#-##-##PB", "Teléfono"},
              {"", phone3, "P<<<#-##-##PB", "Telefono 3"},
              {"Fax:", fax, "P<<<#-##-##PB", "Fax"},
              {"Localizador:", pager, "P<<<#-##-##PB", "Localizador"},
              {"", pin, "N8_B", "PIN"},
              {"e-mail:", KVL03500::F::KVL03510, "s30", "Correo Electrónico"},
              {"Observaciones:", KVL03500::F::KVL03511, "", "Observaciones"}};
    // Goes by position: entry 1 is "Nombre:". A field put in front of it would take over the
    // requirement.
    c.form[1].required = true;
    return c;
  }();
  return m;
}

// Defines the three procedures that fleet_catalogs.h declares for this catalog, all working from
// the one member above.
KVL_CATALOG_PROCEDURES(Aseguradoras, BrowseKVL03500, ReporteKVL03500, UpdateKVL03500);

}  // namespace kvl
