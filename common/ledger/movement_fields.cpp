#include "common/ledger/movement_fields.h"

#include "tables/receivables.h"

namespace kvl {

using catalog::QueryField;

const std::vector<QueryField>& ParentMovementQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL01800,
      {
          {"MPCAR:Cliente", KVL01800::F::KVL01801, "@n_6", 0},
          {"MPCAR:Clave del Cliente", KVL01800::F::KVL01801A, "@s6", 0},
          {"MPCAR:Tipo de Movimiento", KVL01800::F::KVL01802, "@n_3", 0},
          {"MPCAR:Serie", KVL01800::F::KVL01803, "@s4", 0},
          {"MPCAR:Folio", KVL01800::F::KVL01804, "@n_6", 0},
          {"MPCAR:Fecha de Operación", KVL01800::F::KVL01805, "@d06b", 0},
          {"MPCAR:Fecha de Vencimiento", KVL01800::F::KVL01806, "@d06b", 0},
          {"MPCAR:Descripción", KVL01800::F::KVL01807, "@s20", 0},
          {"MPCAR:Total en Pesos", KVL01800::F::KVL01808, "@n-15.2", 0},
          {"MPCAR:Cotización del Dolar", KVL01800::F::KVL01809, "@n-14.6", 0},
          {"MPCAR:Total en Dolares", KVL01800::F::KVL01810, "@n-15.2", 0},
          {"MPCAR:Costo", KVL01800::F::KVL01811, "@n-15.2", 0},
          {"MPCAR:Comisión", KVL01800::F::KVL01812, "@n-15.2", 0},
          {"MPCAR:Saldo del Padre", KVL01800::F::KVL01813, "@n-15.2", 0},
          {"MPCAR:Porcentaje de I.V.A.", KVL01800::F::KVL01814, "@n_3", 0},
          {"MPCAR:I.V.A.", KVL01800::F::KVL01815, "@n-15.2", 0},
          {"MPCAR:Días al Ultimo Pago", KVL01800::F::KVL01816, "@n-7", 0},
          {"MPCAR:Colaborador de Ventas", KVL01800::F::KVL01817, "@n_3", 0},
          {"MPCAR:Colaborador de Cobranza", KVL01800::F::KVL01818, "@n_3", 0},
          {"MPCAR:Ciudad", KVL01800::F::KVL01819, "@n_4", 0},
          {"MPCAR:Estado", KVL01800::F::KVL01820, "@n_3", 0},
          {"MPCAR:Subtotal en Pesos", KVL01800::F::KVL01821, "@n-15.2", 0},
          {"MPCAR:Retención de I.V.A.", KVL01800::F::KVL01822, "@n-15.2", 0},
          {"MPCAR:Subtotal en Dolares", KVL01800::F::KVL01823, "@n-15.2", 0},
          {"MPCAR:¿Ya se Afecto Estadisticas?", KVL01800::F::KVL01824, "@n1", 0, "¿Ya se Afecto Estadisticas?", true},
          {"MPCAR:Tipo de Póliza", KVL01800::F::KVL01825, "@s2", 0},
          {"MPCAR:Número de Póliza", KVL01800::F::KVL01826, "@n_6", 0},
          {"MPCAR:¿ Es cuenta incobrable ?", KVL01800::F::KVL01827, "@n1", 0, "¿ Es cuenta incobrable ?", true},
      });
  return fields;
}

}  // namespace kvl
