// The supplier-address countries, states and cities: catalog trio members
// whose lists are pickers that keep their catalog ("Ele&gir" beside insert,
// change, delete and report) and whose forms say "Insertando un registro" /
// "Editando un registro". The city list reads each city with its state and
// paints border cities in purple; its report prints the city with its
// state's abbreviation.
#include "common/catalogs/supplier_geography.h"

#include "tables/supplier_settings.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL06200::F::KVL06202};
const storage::TextSearch kSearchedStates{KVL06300::F::KVL06302};
const storage::TextSearch kSearchedCountries{KVL06400::F::KVL06402};

using namespace catalog;

namespace {

// What the three members share: the pickers' select button and the form's
// titles and tips.
void SupplierStyle(Member& c) {
  c.selectCaption = "Ele&gir";
  c.captionClose = "&Salir";
  c.insertTitle = "Insertando un registro";
  c.changeTitle = "Editando un registro";
  c.tipOk = "Aceptar";
  c.tipCancel = "Cancelar";
}

// The country and state lists' own captions; they ask no permission.
void EditCaptions(Member& c) {
  c.captionInsert = "&Insertar";
  c.captionChange = "&Editar";
  c.captionDelete = "&Borrar";
  c.asksPermission = false;
}

}  // namespace

const Member& PaisesProveedor() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL06400, Relate::KVL06400, {.title = "Países", .entity = "País",
        .reportTitle = "Reporte de países", .byId = &KVL06400::PKID_PAIS, .byDescription = &KVL06400::AKDESCRIP});
    SupplierStyle(c);
    EditCaptions(c);
    const FieldRef abbreviation{Access::KVL06400, KVL06400::F::KVL06403};
    c.columns[1].width = 200;
    c.columns[1].picture = "s120";
    c.print[1].width = 120;
    c.print.push_back({"QABREVIA", abbreviation, 2});
    c.reportColumns[0].picture = "n3";
    c.reportColumns.push_back({"Abreviatura", 5200, 1000, "s2", "QABREVIA"});
    c.form.push_back({"Abreviatura:", abbreviation, "s6", "Abreviatura"});
    return c;
  }();
  return m;
}

const Member& EstadosProveedor() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL06300, Relate::KVL06300, {.title = "Estados", .entity = "Estado",
        .reportTitle = "Reporte de estados", .byId = &KVL06300::PKID_ESTADO, .byDescription = &KVL06300::AKDESCRIP,
        .abbreviation = KVL06300::F::KVL06303});
    SupplierStyle(c);
    EditCaptions(c);
    c.tabs[0].caption = "&1) Por Clave";
    c.reportColumns[0].picture = "n3";
    c.form[1].tip = "Descripción";
    return c;
  }();
  return m;
}

namespace {

// The city as printed: its description, then ", " and its state's
// abbreviation when the state has one (the state read with the city).
report::Value ComposedCity() {
  std::string composed(text::Clip(PCIU.KVL06202.View()));
  const std::string_view abbreviation = text::Clip(PEST.KVL06303.View());
  if (!abbreviation.empty()) composed += ", " + std::string(abbreviation);
  return report::Value(std::string(text::Truncate(composed, 40)));
}

report::Value BorderText() { return report::Value(std::string(PCIU.KVL06205 == 1 ? "SI" : "NO")); }

constexpr std::size_t kBorderCell = 5;  // the hidden border flag among the list's cells

}  // namespace

const Member& CiudadesProveedor() {
  static const Member m = [] {
    Member c{Access::KVL06200, Relate::KVL06200};
    SupplierStyle(c);
    c.title = "Ciudades";
    const FieldRef id{Access::KVL06200, KVL06200::F::KVL06201}, description{Access::KVL06200, KVL06200::F::KVL06202},
        area{Access::KVL06200, KVL06200::F::KVL06203}, state{Access::KVL06200, KVL06200::F::KVL06204}, border{Access::KVL06200, KVL06200::F::KVL06205};
    const FieldRef stateName{Access::KVL06300, KVL06300::F::KVL06302};
    c.joins = {Related(Access::KVL06300, KVL06200::FKID_ESTADO)};
    c.columns = {{"Iden.", 24, ui::Align::Right, "n3", id},
                 {"Descripción", 132, ui::Align::Left, "s30", description},
                 {"Area", 24, ui::Align::Right, "P(<<#)PB", area},
                 {"Estado", 100, ui::Align::Left, "s30", stateName},
                 {"Estado", 0, ui::Align::Left, "n3", state},
                 {"Frontera", 0, ui::Align::Left, "n1", border}};
    c.tabs = {{"&1) Por Identificador", &KVL06200::PKID_CIUDAD, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL06200::AKDESCRIP, "Descripción:", "s30", LocatorKind::Contains}};
    // Border cities in purple, the others in the list's blue.
    c.styles = {{1, BrowseColours::Text, ui::None, ui::None, BrowseColours::SelectedBack, 400},
                {2, kBorderCityText, ui::None, ui::None, kBorderCityText, 400}};
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return cells.size() > kBorderCell && text::Clip(text::TrimLeft(cells[kBorderCell])) == "1" ? 2 : 1;
    };
    c.refusedText = "No Tiene Permiso para esta Opción !!!";
    c.reportTitle = "Reporte de ciudades";
    c.print = {{"QIDENTIFICADOR", id},
               {"QDESCRIPCION", description, 40, ComposedCity},
               {"QAREA", area},
               {"QFRONTERA", border, 2, BorderText}};
    c.reportColumns = {{"Iden.", 0, 800, "n3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 1000, 3800, "s30", "QDESCRIPCION"},
                       {"Area", 5000, 700, "n3b", "QAREA", report::HAlign::Right},
                       {"¿Frontera?", 6000, 1000, "s2", "QFRONTERA"}};
    c.askText = "Do you wish to PREVIEW this Report?";
    c.askTitle = "Preview";
    FormField borderBox{"¿ Es Frontera ?", border, "", ""};
    borderBox.checkBox = true;
    c.form = {{"Identificador:", id, "n3", "Clave de ciudad", true},
              {"Descripción:", description, "s30", "Descripción"},
              borderBox,
              {"Estado:", state, "n3", "Identificador de Estado", false, true,
               Lookup{Access::KVL06300, KVL06300::F::KVL06301, &KVL06300::PKID_ESTADO, "BrowseKVL06300", "Busca Estado",
                      stateName, "s30"}},
              {"Area:", area, "p(<<#)p", "Clave de Larga Distancia"}};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(PaisesProveedor, BrowseKVL06400, ReporteKVL06400, UpdateKVL06400);
KVL_CATALOG_PROCEDURES(EstadosProveedor, BrowseKVL06300, ReporteKVL06300, UpdateKVL06300);
KVL_CATALOG_PROCEDURES(CiudadesProveedor, BrowseKVL06200, ReporteKVL06200, UpdateKVL06200);

}  // namespace kvl
