#include "common/ledger/movement_fields.h"

#include "kavrel_managers.h"

namespace kvl {

using catalog::QueryField;

const std::vector<QueryField>& ParentMovementQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL01800,
      {
          {"MPCAR:Cliente", "MPCAR:KVL01801", "@n_6", 0},
          {"MPCAR:Clave del Cliente", "MPCAR:KVL01801A", "@s6", 0},
          {"MPCAR:Tipo de Movimiento", "MPCAR:KVL01802", "@n_3", 0},
          {"MPCAR:Serie", "MPCAR:KVL01803", "@s4", 0},
          {"MPCAR:Folio", "MPCAR:KVL01804", "@n_6", 0},
          {"MPCAR:Fecha de Operación", "MPCAR:KVL01805", "@d06b", 0},
          {"MPCAR:Fecha de Vencimiento", "MPCAR:KVL01806", "@d06b", 0},
          {"MPCAR:Descripción", "MPCAR:KVL01807", "@s20", 0},
          {"MPCAR:Total en Pesos", "MPCAR:KVL01808", "@n-15.2", 0},
          {"MPCAR:Cotización del Dolar", "MPCAR:KVL01809", "@n-14.6", 0},
          {"MPCAR:Total en Dolares", "MPCAR:KVL01810", "@n-15.2", 0},
          {"MPCAR:Costo", "MPCAR:KVL01811", "@n-15.2", 0},
          {"MPCAR:Comisión", "MPCAR:KVL01812", "@n-15.2", 0},
          {"MPCAR:Saldo del Padre", "MPCAR:KVL01813", "@n-15.2", 0},
          {"MPCAR:Porcentaje de I.V.A.", "MPCAR:KVL01814", "@n_3", 0},
          {"MPCAR:I.V.A.", "MPCAR:KVL01815", "@n-15.2", 0},
          {"MPCAR:Días al Ultimo Pago", "MPCAR:KVL01816", "@n-7", 0},
          {"MPCAR:Colaborador de Ventas", "MPCAR:KVL01817", "@n_3", 0},
          {"MPCAR:Colaborador de Cobranza", "MPCAR:KVL01818", "@n_3", 0},
          {"MPCAR:Ciudad", "MPCAR:KVL01819", "@n_4", 0},
          {"MPCAR:Estado", "MPCAR:KVL01820", "@n_3", 0},
          {"MPCAR:Subtotal en Pesos", "MPCAR:KVL01821", "@n-15.2", 0},
          {"MPCAR:Retención de I.V.A.", "MPCAR:KVL01822", "@n-15.2", 0},
          {"MPCAR:Subtotal en Dolares", "MPCAR:KVL01823", "@n-15.2", 0},
          {"MPCAR:¿Ya se Afecto Estadisticas?", "MPCAR:KVL01824", "@n1", 0, "¿Ya se Afecto Estadisticas?", true},
          {"MPCAR:Tipo de Póliza", "MPCAR:KVL01825", "@s2", 0},
          {"MPCAR:Número de Póliza", "MPCAR:KVL01826", "@n_6", 0},
          {"MPCAR:¿ Es cuenta incobrable ?", "MPCAR:KVL01827", "@n1", 0, "¿ Es cuenta incobrable ?", true},
      });
  return fields;
}

}  // namespace kvl
