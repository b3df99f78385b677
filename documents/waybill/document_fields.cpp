/*
 * Supplies the field lists from which saved queries over documents and their waybill data are
 * built. Each row pairs a visible prompt with a field id and a display picture, and
 * SizedQueryFields turns the rows into the final list with the help of the table's description.
 * Both functions build their list once and hand out a reference to it, so all callers share one
 * copy and a changed row shows up wherever the list is used. The prefix before the colon in a
 * prompt, MDOC or CPOR, tells the two tables apart.
 */
#include "documents/waybill/document_fields.h"

#include "tables/documents.h"

namespace kvl {

using catalog::QueryField;

// Rows come in three shapes. Plain rows end at the zero. The four yes/no fields use the picture
// @n1 and add the prompt again without its prefix, followed by true. Four numeric fields near the
// end carry kPromptIsItsName where the others have a prompt. The picture has to suit the field:
// @n-14.2 gives 14 characters with sign, separators and two decimals, so the lowest amount that
// fits is -99,999,999.99, and @d06b shows a date and leaves a zero date blank.
const std::vector<QueryField>& DocumentQueryFields() {
  // The static list is built on the first call, and the language makes other threads wait until
  // that is finished. The returned reference stays valid until the program ends.
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL02800,
      {
          {"MDOC:Tipo de Documento", KVL02800::F::KVL02801, "@s4", 0},
          {"MDOC:Folio", KVL02800::F::KVL02802, "@n_6", 0},
          {"MDOC:Número de Cliente", KVL02800::F::KVL02803, "@n_6", 0},
          {"MDOC:Clave de Cliente", KVL02800::F::KVL02803A, "@s6", 0},
          {"MDOC:Identificador del Consignatario", KVL02800::F::KVL02804, "@n_6", 0},
          {"MDOC:Fecha de Operación", KVL02800::F::KVL02805, "@d06b", 0},
          {"MDOC:Fecha de Vencimiento", KVL02800::F::KVL02806, "@d06b", 0},
          {"MDOC:Tipo de Documento de Referencia", KVL02800::F::KVL02807, "@s4", 0},
          {"MDOC:Folio del Documento de Referencia", KVL02800::F::KVL02808, "@n_6", 0},
          {"MDOC:Identificador del Colaborador de Ventas", KVL02800::F::KVL02809, "@n_3", 0},
          {"MDOC:Descripción del Documento", KVL02800::F::KVL02810, "@s40", 0},
          {"MDOC:¿ Documento en Dolares ?", KVL02800::F::KVL02811, "@n1", 0, "¿ Documento en Dolares ?", true},
          {"MDOC:Cotización del Dolar", KVL02800::F::KVL02812, "@n-14.6", 0},
          {"MDOC:Porcentaje de Descuento", KVL02800::F::KVL02813, "@n-7.2", 0},
          {"MDOC:Segundo Porcentaje de Descuento", KVL02800::F::KVL02814, "@n-7.2", 0},
          {"MDOC:Tercer Porcentaje de Descuento", KVL02800::F::KVL02815, "@n-7.2", 0},
          {"MDOC:Porcentaje de Descuento por Pronto Pago", KVL02800::F::KVL02816, "@n-7.2", 0},
          {"MDOC:Segundo Porcentaje de Descuento por Pronto Pago", KVL02800::F::KVL02817, "@n-7.2", 0},
          {"MDOC:Dias para aplicar Descuento por Pronto Pago", KVL02800::F::KVL02818, "@n_3", 0},
          {"MDOC:Dias del Segundo Descuento por Pronto Pago", KVL02800::F::KVL02819, "@n_3", 0},
          {"MDOC:Observaciones", KVL02800::F::KVL02820, "@s255", 0},
          {"MDOC:Subtotal", KVL02800::F::KVL02821, "@n-14.2", 0},
          {"MDOC:Importe de Descuento", KVL02800::F::KVL02822, "@n-14.2", 0},
          {"MDOC:I.E.P.S.", KVL02800::F::KVL02823, "@n-14.2", 0},
          {"MDOC:I.V.A.", KVL02800::F::KVL02824, "@n-14.2", 0},
          {"MDOC:T O T A L", KVL02800::F::KVL02825, "@n-14.2", 0},
          {"MDOC:Costo de Documento", KVL02800::F::KVL02826, "@n-14.2", 0},
          {"MDOC:Importe de Comisión", KVL02800::F::KVL02827, "@n-14.2", 0},
          {"MDOC:¿ Documento Impreso ?", KVL02800::F::KVL02828, "@n1", 0, "¿ Documento Impreso ?", true},
          {"MDOC:¿ Afectado a Inventarios ?", KVL02800::F::KVL02829, "@n1", 0, "¿ Afectado a Inventarios ?", true},
          {"MDOC:Tipo de Movimiento de Afectación a Cuentas por Cobrar", KVL02800::F::KVL02830, "@n_3", 0},
          {"MDOC:¿ Documento Cancelado ?", KVL02800::F::KVL02831, "@n1", 0, "¿ Documento Cancelado ?", true},
          {"MDOC:I.V.A. de Aplicación General", KVL02800::F::KVL02832, "@n3", 0},
          {"MDOC:Informe de Viaje", KVL02800::F::KVL02833, "@s4", 0},
          {"MDOC:Consecutivo de Viaje", KVL02800::F::KVL02834, "@n_6", 0},
          {"MDOC:Representante", KVL02800::F::KVL02835, "@s40", 0},
          {"MDOC:Número de Relación", KVL02800::F::KVL02836, "@n_6", 0},
          {"MDOC:Cedula", KVL02800::F::KVL02837, "@s15", 0},
          {"MDOC:Documentó", KVL02800::F::KVL02838, "@n_3", 0},
          {"MDOC:Contacto", KVL02800::F::KVL02839, "@n_6", 0},
          {"MDOC:Fecha de Recepción", KVL02800::F::KVL02840, "@d06b", 0},
          {catalog::kPromptIsItsName, KVL02800::F::KVL02841, "@n-10.4", 0},
          {catalog::kPromptIsItsName, KVL02800::F::KVL02842, "@n-10.4", 0},
          {catalog::kPromptIsItsName, KVL02800::F::KVL02843, "@n-14.2", 0},
          {catalog::kPromptIsItsName, KVL02800::F::KVL02844, "@n-14.2", 0},
          {"MDOC:Llegada a Carga", KVL02800::F::KVL02845, "@d06b", 0},
          {"MDOC:Llegada a Descarga", KVL02800::F::KVL02846, "@d06b", 0},
      });
  return fields;
}

// The parties appear twice, by number and by text key, so a query can use whichever key the
// clients have. The last row adds a list of choices parted by bars; its three words are spelled as
// PayerKey and PayerPersonType compare them, so a change of wording has to be made in both places.
const std::vector<QueryField>& WaybillDataQueryFields() {
  // This list has its own static and is built separately, on the first request for waybill fields.
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL02830,
      {
          {"CPOR:Tipo de Documento", KVL02830::F::KVL02831, "@s4", 0},
          {"CPOR:Folio", KVL02830::F::KVL02832, "@n_6", 0},
          {"CPOR:Remitente", KVL02830::F::KVL02833, "@n_6", 0},
          {"CPOR:Clave del Remitente", KVL02830::F::KVL02833A, "@s6", 0},
          {"CPOR:Destinatario", KVL02830::F::KVL02834, "@n_6", 0},
          {"CPOR:Clave del Destinatario", KVL02830::F::KVL02834A, "@s6", 0},
          {"CPOR:V.Declarado", KVL02830::F::KVL02835, "@n-14.2", 0},
          {"CPOR:Poliza", KVL02830::F::KVL02836, "@s20", 0},
          {"CPOR:C x Ton.", KVL02830::F::KVL02837, "@n-14.2", 0},
          {"CPOR:Unidad", KVL02830::F::KVL02838, "@n_3", 0},
          {"CPOR:Remolque", KVL02830::F::KVL02839, "@n_6", 0},
          {"CPOR:Segundo Remolque", KVL02830::F::KVL02840, "@n_6", 0},
          {"CPOR:Contenedores", KVL02830::F::KVL02841, "@s20", 0},
          {"CPOR:Segundo Contenedor", KVL02830::F::KVL02842, "@s20", 0},
          {"CPOR:Operador", KVL02830::F::KVL02843, "@n_6", 0},
          {"CPOR:Ruta", KVL02830::F::KVL02844, "@n_6", 0},
          {"CPOR:Retención", KVL02830::F::KVL02845, "@n-7.2", 0},
          {"CPOR:Importe de Retención", KVL02830::F::KVL02846, "@n-14.2", 0},
          {"CPOR:¿ Quién Paga ?", KVL02830::F::KVL02847, "@s20", 0, "Remitente|Destinatario|Cliente"},
      });
  return fields;
}

}  // namespace kvl
