// Taximeters and radio frequencies: twin catalogs of the equipment fitted to
// a taxi unit, one member definition given two sets of values.
#include "common/fleet/fleet_catalogs.h"
#include "tables/taxis.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedTaximeters{KVL20200::F::KVL20202};
const storage::TextSearch kSearchedFrequencies{KVL20300::F::KVL20302};

using namespace catalog;

namespace {

struct Equipment {
  std::string title;        // also the permission option
  std::string entity;       // "Taximetro"
  std::string idTip;        // "Identificador del Taximetro"
  std::string reportTitle;  // "Reporte de taximetros"
  const storage::KeyDesc* byId;
  const storage::KeyDesc* bySerial;
  storage::FieldName brand;
};

Member MakeEquipment(AccessRef table, RelateRef relate, const Equipment& v) {
  Member c = MakeIdDescription(table, relate, {.title = v.title, .entity = v.entity, .reportTitle = v.reportTitle,
      .byId = v.byId, .byDescription = v.bySerial, .idPicture = "n_3", .idWidth = 25, .checkId = false});
  const FieldRef brand{table, v.brand};
  c.tipSelect = "Elegir un registro";
  c.columns[1].header = "Número de Serie";
  c.columns[1].picture = "s20";
  c.columns[1].width = 90;
  c.columns.push_back({"Marca", 120, ui::Align::Left, "s30", brand});
  c.tabs[1].picture = "s20";
  c.print.push_back({"QMARCA", brand, 30});
  c.reportColumns.push_back({"Marca", 5200, 2300, "s30", "QMARCA"});
  c.form[0].tip = v.idTip;
  c.form[1] = {"Número de Serie:", c.form[1].field, "s20", "Número de Serie"};
  for (FormField& f : c.form) f.required = true;
  c.form.push_back({"Marca:", brand, "s30", "Marca"});
  return c;
}

}  // namespace

const Member& Taximetros() {
  static const Member m = MakeEquipment(Access::KVL20200, Relate::KVL20200,
      {"Taximetros", "Taximetro", "Identificador del Taximetro", "Reporte de taximetros", &KVL20200::PKID_TAXIMETRO,
       &KVL20200::AKNUMSERIE, KVL20200::F::KVL20203});
  return m;
}

const Member& Frecuencias() {
  static const Member m = MakeEquipment(Access::KVL20300, Relate::KVL20300,
      {"Frecuencias", "Frecuencia", "Identificador de la Frecuencia", "Reporte de frecuencias",
       &KVL20300::PKID_FRECUENCIA, &KVL20300::AKNUMSERIE, KVL20300::F::KVL20203});
  return m;
}

KVL_CATALOG_PROCEDURES(Taximetros, BrowseKVL20200, ReporteKVL20200, UpdateKVL20200);
KVL_CATALOG_PROCEDURES(Frecuencias, BrowseKVL20300, ReporteKVL20300, UpdateKVL20300);

}  // namespace kvl
