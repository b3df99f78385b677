// The plain form of one warehouse movement line ("Form KVL05810"): every
// field as typed, written through the line table's relation manager alone.
#include "common/catalog/catalog.h"
#include "common/catalog/plain_form.h"
#include "tables/warehouse_movements.h"
#include "warehouse/periodic/windows.h"

namespace kvl {

using namespace catalog;

namespace {

// The member is built once, on the first call, and later calls return that same object, so the
// registration and the update procedure work on one definition.
const Member& LineaDeMovimiento() {
  static const Member m = [] {
    Member c = PlainForm(Access::KVL05810, Relate::KVL05810);
    c.insertTitle = "Agrega Clasificador";
    c.changeTitle = "Modifica Clasificador";
    using F = KVL05810::F;
    // The article has two rows under one label, its number and its key of up to 15 characters.
    // Quantities take three decimals and costs two. No row here is worked out from another: a
    // changed quantity leaves the total as it was typed.
    c.form = {{"Identificador del Movimiento:", F::KVL05811, "n_6", "Identificador del Movimiento"},
              {"Renglon:", F::KVL05812, "n_3", "Renglon"},
              {"Identificador de Artículo:", F::KVL05813, "n_9", "Identificador de Artículo"},
              {"Identificador de Artículo:", F::KVL05813A, "s15", "Identificador de Artículo"},
              {"Cantidad:", F::KVL05814, "n-14.3", "Cantidad"},
              {"Costo Unitario:", F::KVL05815, "n-14.2", "Costo Unitario"},
              {"Costo TOTAL:", F::KVL05816, "n-14.2", "Costo TOTAL"},
              {"Almacen:", F::KVL05817, "n_3", "Almacen"},
              {"Costo PEPS:", F::KVL05818, "n-14.2", "Costo PEPS"},
              {"Costo UEPS:", F::KVL05819, "n-14.2", "Costo UEPS"}};
    return c;
  }();
  return m;
}

const Registration registration(LineaDeMovimiento, {{"UpdateKVL05810", UpdateKVL05810}});

}  // namespace

void UpdateKVL05810() { UpdateCatalog(LineaDeMovimiento()); }

}  // namespace kvl
