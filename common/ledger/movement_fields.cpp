/*
 * Lists, for six receivables tables, the fields that saved queries offer, each with a label, a
 * field id, a display picture and, for some, a set of choices or a yes/no caption. Each list is a
 * function-local static: the first call builds it through catalog::SizedQueryFields from the
 * table's description, and later calls return the same list. The functions share no other state
 * and can be called in any order. A label begins with its table's prefix, so that MPCAR:Folio,
 * MHCAR:Folio and SEG:Folio stay apart in a list that reads several tables.
 */
#include "common/ledger/movement_fields.h"

#include "tables/receivables.h"
#include "tables/clients.h"
#include "tables/collections.h"

namespace kvl {

using catalog::QueryField;

// Field ids need their table's scope, because the numbers run into those of the neighbouring
// tables. Here KVL01820 is the parent's state, while the table KVL01820 holds the children;
// KVL01811 is the cost here and the follow-up's identifier in KVL01810.
const std::vector<QueryField>& ParentMovementQueryFields() {
  // C++ initializes a local static once and makes other threads that arrive meanwhile wait, so
  // concurrent first calls need no lock. Amounts have pictures with a minus sign: under the
  // ledger's rules a parent whose nature is not "Cargo" counts negative, and so can its balance.
  // The exchange rate keeps six decimals where amounts keep two.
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
  // The reference stays valid until the program ends, so a caller can hold it without copying the
  // list, and being const it cannot alter what the other callers see.
  return fields;
}

// KVL01703 is the nature that decides the sign of a movement. Its choices are the stored words
// themselves, joined by a bar: ledger::Sign gives +1 for "Cargo" and -1 for anything else, so a
// change of spelling here would no longer match the rows that count as charges.
const std::vector<QueryField>& MovementTypeQueryFields() {
  // Nine entries carry a caption and a closing true: the type's yes/no switches. The nature passes
  // its two choices in the caption's place and leaves the closing flag out; a new switch needs
  // both.
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL01700,
      {
          {"TMCAR:Identificador de Tipo de Movimiento", KVL01700::F::KVL01701, "@n_3", 0},
          {"TMCAR:Nombre del Tipo de Movimiento", KVL01700::F::KVL01702, "@s30", 0},
          {"TMCAR:Tipo de Movimiento", KVL01700::F::KVL01703, "@s20", 0, "Cargo|Crédito"},
          {"TMCAR:¿Es Movimiento Padre?", KVL01700::F::KVL01704, "@n1", 0, "¿Es Movimiento Padre?", true},
          {"TMCAR:¿Aplica I.V.A.?", KVL01700::F::KVL01705, "@n1", 0, "¿Aplica I.V.A.?", true},
          {"TMCAR:¿Es Crédito Monetario?", KVL01700::F::KVL01706, "@n1", 0, "¿Es Crédito Monetario?", true},
          {"TMCAR:¿Afecta Estadisticas de Ventas?", KVL01700::F::KVL01707, "@n1", 0, "¿Afecta Estadisticas de Ventas?",
           true},
          {"TMCAR:¿Afecta Est. Costo de Vtas. Net.?", KVL01700::F::KVL01708, "@n1", 0,
           "¿Afecta Est. Costo de Vtas. Net.?", true},
          {"TMCAR:¿Controla IVA?", KVL01700::F::KVL01709, "@n1", 0, "¿Controla IVA?", true},
          {"TMCAR:¿Movimento en Dólares?", KVL01700::F::KVL01710, "@n1", 0, "¿Movimento en Dólares?", true},
          {"TMCAR:¿Desea Folio Consecutivo?", KVL01700::F::KVL01711, "@n1", 0, "¿Desea Folio Consecutivo?", true},
          {"TMCAR:Ultimo Folio", KVL01700::F::KVL01712, "@n_6", 0},
          {"TMCAR:¿Aplica Retención de I.V.A.?", KVL01700::F::KVL01713, "@n1", 0, "¿Aplica Retención de I.V.A.?", true},
      });
  return fields;
}

// Type, series and folio (KVL01812 to KVL01814) together name the movement followed up; none of
// them does so alone. The ids overlap those of the parent table: KVL01813 is a series here and the
// balance in KVL01800.
const std::vector<QueryField>& FollowUpQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL01810,
      {
          {"SEG:Identificador de Seguimiento", KVL01810::F::KVL01811, "@n_6", 0},
          {"SEG:Tipo de Movimiento", KVL01810::F::KVL01812, "@n_3", 0},
          {"SEG:Serie", KVL01810::F::KVL01813, "@s4", 0},
          {"SEG:Folio", KVL01810::F::KVL01814, "@n_6", 0},
          {"SEG:Tipo de Seguimiento", KVL01810::F::KVL01815, "@s20", 0,
           "Entrega de documento|Labor de cobranza|Confirmación de pago|Cobranza Detenida"},
          {"SEG:Observaciones", KVL01810::F::KVL01816, "@s255", 0},
          {"SEG:Clave del Cobrador que entrega", KVL01810::F::KVL01817, "@n_3", 0},
          {"SEG:Fecha de Entrega", KVL01810::F::KVL01818, "@d06b", 0},
          {"SEG:Fecha de Revisión", KVL01810::F::KVL01819, "@d06b", 0},
          {"SEG:Contrarecibo", KVL01810::F::KVL01820, "@s10", 0},
          {"SEG:Intentos de Cobro", KVL01810::F::KVL01821, "@n_3", 0},
          {"SEG:Hora para Confirmar el Pago", KVL01810::F::KVL01822, "@t01b", 0},
          {"SEG:Horario para recoger pago", KVL01810::F::KVL01823, "@s20", 0},
      });
  return fields;
}

// Two movement types live in a child and are easily swapped: KVL01822, with the series and folio
// after it, names the parent, while KVL01825 and KVL01826 are the child's own type and folio. The
// child has no series of its own in this list. Its amounts also have other numbers than the
// parent's: the total in pesos is KVL01829 here and KVL01808 there.
const std::vector<QueryField>& ChildMovementQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL01820,
      {
          {"MHCAR:Cliente", KVL01820::F::KVL01821, "@n_6", 0},
          {"MHCAR:Clave del Cliente", KVL01820::F::KVL01821A, "@s6", 0},
          {"MHCAR:Tipo de Movimiento Padre", KVL01820::F::KVL01822, "@n_3", 0},
          {"MHCAR:Serie del Padre", KVL01820::F::KVL01823, "@s4", 0},
          {"MHCAR:Folio del Padre", KVL01820::F::KVL01824, "@n_6", 0},
          {"MHCAR:Tipo de Movimiento", KVL01820::F::KVL01825, "@n_3", 0},
          {"MHCAR:Folio", KVL01820::F::KVL01826, "@n_6", 0},
          {"MHCAR:Fecha de Operación", KVL01820::F::KVL01827, "@d06b", 0},
          {"MHCAR:Descripción", KVL01820::F::KVL01828, "@s20", 0},
          {"MHCAR:Total en Pesos", KVL01820::F::KVL01829, "@n-15.2", 0},
          {"MHCAR:I.V.A.", KVL01820::F::KVL01830, "@n-15.2", 0},
          {"MHCAR:Oportunidad de Pago", KVL01820::F::KVL01831, "@n-7", 0},
          {"MHCAR:Tipo de Póliza", KVL01820::F::KVL01832, "@s2", 0},
          {"MHCAR:Número de Póliza", KVL01820::F::KVL01833, "@n_6", 0},
          {"MHCAR:Importe", KVL01820::F::KVL01834, "@n-15.2", 0},
          {"MHCAR:Subtotal en Pesos", KVL01820::F::KVL01835, "@n-15.2", 0},
          {"MHCAR:Subtotal en Dolares", KVL01820::F::KVL01836, "@n-15.2", 0},
          {"MHCAR:Cotización del Dolar", KVL01820::F::KVL01837, "@n-14.6", 0},
          {"MHCAR:Total en Dolares", KVL01820::F::KVL01838, "@n-15.2", 0},
          {"MHCAR:Costo", KVL01820::F::KVL01839, "@n-15.2", 0},
          {"MHCAR:Ingreso", KVL01820::F::KVL01840, "@n_6", 0},
          {"MHCAR:Retención de I.V.A.", KVL01820::F::KVL01841, "@n-15.2", 0},
      });
  return fields;
}

// A classifier is tied to its movement by the same type, series and folio as a follow-up; the last
// two fields tell the kind of classifier and the classifier chosen.
const std::vector<QueryField>& MovementClassifierQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL01840,
      {
          {"CMOV:Tipo de Movimiento", KVL01840::F::KVL01841, "@n_3", 0},
          {"CMOV:Serie", KVL01840::F::KVL01842, "@s4", 0},
          {"CMOV:Folio", KVL01840::F::KVL01843, "@n_6", 0},
          {"CMOV:Tipo de Clasificador", KVL01840::F::KVL01844, "@n_3", 0},
          {"CMOV:Clasificador", KVL01840::F::KVL01845, "@n_3", 0},
      });
  return fields;
}

// The current balance offered here, KVL00124, is a stored figure and not a sum made by the query.
// By the ledger's rules each movement written moves the balance in this table, and a client
// without a record here has none to query.
const std::vector<QueryField>& SalesTermsQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL00120,
      {
          {"VCTE:Cliente", KVL00120::F::KVL00121, "@n_6", 0},
          {"VCTE:Cliente", KVL00120::F::KVL00121A, "@s6", 0},
          {"VCTE:Días de Crédito", KVL00120::F::KVL00122, "@n6", 0},
          {"VCTE:Limite de Crédito", KVL00120::F::KVL00123, "@n-15.2", 0},
          {"VCTE:Saldo Actual", KVL00120::F::KVL00124, "@n-15.2", 0},
          {"VCTE:Lista de Precios", KVL00120::F::KVL00125, "@n_3", 0},
          {"VCTE:Colaborador de Ventas", KVL00120::F::KVL00126, "@n_3", 0},
          {"VCTE:Tipo de Descuento", KVL00120::F::KVL00127, "@n_3", 0},
          {"VCTE:Tipo de Addenda", KVL00120::F::KVL00128, "@n_3", 0},
      });
  return fields;
}

}  // namespace kvl
