// The plain form of one service order line: every field as typed, written
// through the line table's own relation manager; the receipt number is not
// shown. No window of the program opens it; other programs may.
#include "common/catalog/catalog.h"
#include "common/catalog/plain_form.h"
#include "runtime/ui/registry.h"
#include "tables/tyres.h"

namespace kvl {

void UpdateKVL04810();

using namespace catalog;

namespace {

const Member& RenglonDeOrdenDeServicio() {
  static const Member m = [] {
    Member c = PlainForm(Access::KVL04810, Relate::KVL04810);
    using F = KVL04810::F;
    c.form = {{"Orden de Servicio:", F::KVL04811, "n_9", "Orden de Servicio"},
              {"Identificador:", F::KVL04812, "n_9", "Identificador de la Llanta"},
              {"Profundidad Actual:", F::KVL04813, "n_5", "Profundidad Actual en mm"},
              {"Costo Unitario:", F::KVL04814, "n-14.2", "Costo Unitario"},
              {"Fecha de Promesa:", F::KVL04815, "d06b", "Fecha de Promesa de Entrega"},
              {"Fecha de Entrega:", F::KVL04816, "d06b", "Fecha de Entrega"},
              {"Profundidad Actual:", F::KVL04817, "n_5", "Profundidad Actual en mm al Entregar"},
              {"Días de Garantía:", F::KVL04818, "n_5", "Días de Garantía"},
              {"Kilómetros de Garantía:", F::KVL04819, "n_9", "Kilómetros de Garantía"}};
    return c;
  }();
  return m;
}

const Registration registration(RenglonDeOrdenDeServicio, {{"UpdateKVL04810", UpdateKVL04810}});

}  // namespace

void UpdateKVL04810() { UpdateCatalog(RenglonDeOrdenDeServicio()); }

}  // namespace kvl
