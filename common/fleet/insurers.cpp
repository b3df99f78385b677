// Insurers: the catalog trio with a third tab by agent, phone numbers under
// their picture and the notes in the form.
#include "common/fleet/fleet_catalogs.h"
#include "kavrel_managers.h"

namespace kvl {

using namespace catalog;

namespace {
constexpr const char* kPhone = "P<<<#-##-##Pb";
}

const Member& Aseguradoras() {
  static const Member m = [] {
    Member c{Access::KVL03500, Relate::KVL03500};
    c.title = "Aseguradoras";
    c.entity = "Aseguradora";
    const auto f = [](const char* label) { return FieldRef{Access::KVL03500, label}; };
    const FieldRef id = f("KVL03501"), name = f("KVL03502"), agent = f("KVL03503"), phone1 = f("KVL03504"),
                   phone2 = f("KVL03505"), phone3 = f("KVL03506"), fax = f("KVL03507"), pager = f("KVL03508"),
                   pin = f("KVL03509");
    c.columns = {{"Iden.", 24, ui::Align::Right, "n_3", id},
                 {"Nombre", 100, ui::Align::Left, "s40", name},
                 {"Agente", 100, ui::Align::Left, "s30", agent},
                 {"Teléfono", 44, ui::Align::Right, kPhone, phone1},
                 {"Teléfono", 44, ui::Align::Right, kPhone, phone2},
                 {"Teléfono", 44, ui::Align::Right, kPhone, phone3},
                 {"Fax", 44, ui::Align::Right, kPhone, fax},
                 {"Localizador", 44, ui::Align::Right, kPhone, pager},
                 {"PIN", 40, ui::Align::Left, "n_8b", pin}};
    c.tabs = {{"&1) Por Identificador", &KVL03500::PKID_ASEGURADORA, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL03500::AKNOMBRE, "Nombre:", "s40", LocatorKind::Contains},
              {"&3) Por Agente", &KVL03500::AKAGENTE, "Agente:", "s30", LocatorKind::Contains}};
    c.tipSelect = "Selecciona el registro";
    c.reportTitle = "Reporte de aseguradoras";
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      return order == 3 ? " ordenada por agente" : order == 2 ? kAlphabeticOrder : kNumericOrder;
    };
    c.print = {{"QIDENTIFICADOR", id}, {"QNOMBRE", name, 40}, {"QAGENTE", agent, 30},
               {"QTELEFONO", phone1}, {"QTELEFONO2", phone2}, {"QTELEFONO3", phone3}};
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
              {"e-mail:", f("KVL03510"), "s30", "Correo Electrónico"},
              {"Observaciones:", f("KVL03511"), "", "Observaciones"}};
    c.form[1].required = true;
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(KVL03500, Aseguradoras);

}  // namespace kvl
