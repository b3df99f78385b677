// The four tyre catalogs (brands, models, sizes, tread types): id and
// description, each with its list (also a picker), report and form. No
// option guards them and their lists change and delete without holding
// the row first.
#include "tables/tyres.h"
#include "tyres/tyres.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedBrands{KVL04200::F::KVL04202};
const storage::TextSearch kSearchedModels{KVL04300::F::KVL04302};
const storage::TextSearch kSearchedSizes{KVL04400::F::KVL04402};
const storage::TextSearch kSearchedTreads{KVL04500::F::KVL04502};

using namespace catalog;

namespace {

struct TyreCatalog {
  AccessRef table;
  RelateRef relate;
  const storage::KeyDesc* byId;
  const storage::KeyDesc* byDescription;
  const char* title;
  const char* entity;  // in the field tips: "Identificador de la Marca"
  const char* reportTitle;
  const char* insertTitle;
  const char* changeTitle;
  int idWidth;
};

Member TyreCatalogMember(const TyreCatalog& t) {
  Member c = MakeIdDescription(t.table, t.relate, {.title = t.title, .entity = t.entity,
      .reportTitle = t.reportTitle, .byId = t.byId, .byDescription = t.byDescription, .idPicture = "n_3",
      .idWidth = t.idWidth, .checkId = false});
  c.asksPermission = false;
  c.holdsRow = false;
  c.columns[1].width = 120;
  c.insertTitle = t.insertTitle;
  c.changeTitle = t.changeTitle;
  c.form[0].tip = std::string("Identificador ") + t.entity;
  c.form[1].tip = std::string("Descripción ") + t.entity;
  return c;
}

}  // namespace

const Member& MarcasDeLlantas() {
  static const Member m = TyreCatalogMember({Access::KVL04200, Relate::KVL04200, &KVL04200::PKID_MARCA,
      &KVL04200::AKDESCRIPCION, "Marcas", "de la Marca", "Reporte de marcas de llantas", "Agrega Marca",
      "Modifica Marca", 24});
  return m;
}

const Member& ModelosDeLlantas() {
  static const Member m = TyreCatalogMember({Access::KVL04300, Relate::KVL04300, &KVL04300::PKID_MODELO,
      &KVL04300::AKDESCRIPCION, "Modelos de Llantas", "del Modelo", "Reporte de modelos de llantas",
      "Agrega Modelo de Llanta", "Modifica Modelo de Llanta", 25});
  return m;
}

const Member& MedidasDeLlantas() {
  static const Member m = TyreCatalogMember({Access::KVL04400, Relate::KVL04400, &KVL04400::PKID_MEDIDA,
      &KVL04400::AKDESCRIPCION, "Medidas de Llantas", "de la Medida", "Reporte de medidas de llantas",
      "Agrega Medida de Llanta", "Modifica Medida de Llanta", 25});
  return m;
}

const Member& TiposDePiso() {
  static const Member m = TyreCatalogMember({Access::KVL04500, Relate::KVL04500, &KVL04500::PKID_TPISO,
      &KVL04500::AKDESCRIPCION, "Tipos de Piso", "del Tipo de Piso", "Reporte de tipos de piso",
      "Agrega Tipo de Piso", "Modifica Tipo de Piso", 25});
  return m;
}

KVL_CATALOG_PROCEDURES(MarcasDeLlantas, BrowseKVL04200, ReporteKVL04200, UpdateKVL04200);
KVL_CATALOG_PROCEDURES(ModelosDeLlantas, BrowseKVL04300, ReporteKVL04300, UpdateKVL04300);
KVL_CATALOG_PROCEDURES(MedidasDeLlantas, BrowseKVL04400, ReporteKVL04400, UpdateKVL04400);
KVL_CATALOG_PROCEDURES(TiposDePiso, BrowseKVL04500, ReporteKVL04500, UpdateKVL04500);

}  // namespace kvl
