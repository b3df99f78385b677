#include "documents/waybill/document_fields.h"

#include "tables/documents.h"

namespace kvl {

using catalog::QueryField;

const std::vector<QueryField>& DocumentQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL02800,
      {
          {"MDOC:Tipo de Documento", "MDOC:KVL02801", "@s4", 0},
          {"MDOC:Folio", "MDOC:KVL02802", "@n_6", 0},
          {"MDOC:Número de Cliente", "MDOC:KVL02803", "@n_6", 0},
          {"MDOC:Clave de Cliente", "MDOC:KVL02803A", "@s6", 0},
          {"MDOC:Identificador del Consignatario", "MDOC:KVL02804", "@n_6", 0},
          {"MDOC:Fecha de Operación", "MDOC:KVL02805", "@d06b", 0},
          {"MDOC:Fecha de Vencimiento", "MDOC:KVL02806", "@d06b", 0},
          {"MDOC:Tipo de Documento de Referencia", "MDOC:KVL02807", "@s4", 0},
          {"MDOC:Folio del Documento de Referencia", "MDOC:KVL02808", "@n_6", 0},
          {"MDOC:Identificador del Colaborador de Ventas", "MDOC:KVL02809", "@n_3", 0},
          {"MDOC:Descripción del Documento", "MDOC:KVL02810", "@s40", 0},
          {"MDOC:¿ Documento en Dolares ?", "MDOC:KVL02811", "@n1", 0, "¿ Documento en Dolares ?", true},
          {"MDOC:Cotización del Dolar", "MDOC:KVL02812", "@n-14.6", 0},
          {"MDOC:Porcentaje de Descuento", "MDOC:KVL02813", "@n-7.2", 0},
          {"MDOC:Segundo Porcentaje de Descuento", "MDOC:KVL02814", "@n-7.2", 0},
          {"MDOC:Tercer Porcentaje de Descuento", "MDOC:KVL02815", "@n-7.2", 0},
          {"MDOC:Porcentaje de Descuento por Pronto Pago", "MDOC:KVL02816", "@n-7.2", 0},
          {"MDOC:Segundo Porcentaje de Descuento por Pronto Pago", "MDOC:KVL02817", "@n-7.2", 0},
          {"MDOC:Dias para aplicar Descuento por Pronto Pago", "MDOC:KVL02818", "@n_3", 0},
          {"MDOC:Dias del Segundo Descuento por Pronto Pago", "MDOC:KVL02819", "@n_3", 0},
          {"MDOC:Observaciones", "MDOC:KVL02820", "@s255", 0},
          {"MDOC:Subtotal", "MDOC:KVL02821", "@n-14.2", 0},
          {"MDOC:Importe de Descuento", "MDOC:KVL02822", "@n-14.2", 0},
          {"MDOC:I.E.P.S.", "MDOC:KVL02823", "@n-14.2", 0},
          {"MDOC:I.V.A.", "MDOC:KVL02824", "@n-14.2", 0},
          {"MDOC:T O T A L", "MDOC:KVL02825", "@n-14.2", 0},
          {"MDOC:Costo de Documento", "MDOC:KVL02826", "@n-14.2", 0},
          {"MDOC:Importe de Comisión", "MDOC:KVL02827", "@n-14.2", 0},
          {"MDOC:¿ Documento Impreso ?", "MDOC:KVL02828", "@n1", 0, "¿ Documento Impreso ?", true},
          {"MDOC:¿ Afectado a Inventarios ?", "MDOC:KVL02829", "@n1", 0, "¿ Afectado a Inventarios ?", true},
          {"MDOC:Tipo de Movimiento de Afectación a Cuentas por Cobrar", "MDOC:KVL02830", "@n_3", 0},
          {"MDOC:¿ Documento Cancelado ?", "MDOC:KVL02831", "@n1", 0, "¿ Documento Cancelado ?", true},
          {"MDOC:I.V.A. de Aplicación General", "MDOC:KVL02832", "@n3", 0},
          {"MDOC:Informe de Viaje", "MDOC:KVL02833", "@s4", 0},
          {"MDOC:Consecutivo de Viaje", "MDOC:KVL02834", "@n_6", 0},
          {"MDOC:Representante", "MDOC:KVL02835", "@s40", 0},
          {"MDOC:Número de Relación", "MDOC:KVL02836", "@n_6", 0},
          {"MDOC:Cedula", "MDOC:KVL02837", "@s15", 0},
          {"MDOC:Documentó", "MDOC:KVL02838", "@n_3", 0},
          {"MDOC:Contacto", "MDOC:KVL02839", "@n_6", 0},
          {"MDOC:Fecha de Recepción", "MDOC:KVL02840", "@d06b", 0},
          {"MDOC:KVL02841", "MDOC:KVL02841", "@n-10.4", 0},
          {"MDOC:KVL02842", "MDOC:KVL02842", "@n-10.4", 0},
          {"MDOC:KVL02843", "MDOC:KVL02843", "@n-14.2", 0},
          {"MDOC:KVL02844", "MDOC:KVL02844", "@n-14.2", 0},
          {"MDOC:Llegada a Carga", "MDOC:KVL02845", "@d06b", 0},
          {"MDOC:Llegada a Descarga", "MDOC:KVL02846", "@d06b", 0},
      });
  return fields;
}

const std::vector<QueryField>& WaybillDataQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL02830,
      {
          {"CPOR:Tipo de Documento", "CPOR:KVL02831", "@s4", 0},
          {"CPOR:Folio", "CPOR:KVL02832", "@n_6", 0},
          {"CPOR:Remitente", "CPOR:KVL02833", "@n_6", 0},
          {"CPOR:Clave del Remitente", "CPOR:KVL02833A", "@s6", 0},
          {"CPOR:Destinatario", "CPOR:KVL02834", "@n_6", 0},
          {"CPOR:Clave del Destinatario", "CPOR:KVL02834A", "@s6", 0},
          {"CPOR:V.Declarado", "CPOR:KVL02835", "@n-14.2", 0},
          {"CPOR:Poliza", "CPOR:KVL02836", "@s20", 0},
          {"CPOR:C x Ton.", "CPOR:KVL02837", "@n-14.2", 0},
          {"CPOR:Unidad", "CPOR:KVL02838", "@n_3", 0},
          {"CPOR:Remolque", "CPOR:KVL02839", "@n_6", 0},
          {"CPOR:Segundo Remolque", "CPOR:KVL02840", "@n_6", 0},
          {"CPOR:Contenedores", "CPOR:KVL02841", "@s20", 0},
          {"CPOR:Segundo Contenedor", "CPOR:KVL02842", "@s20", 0},
          {"CPOR:Operador", "CPOR:KVL02843", "@n_6", 0},
          {"CPOR:Ruta", "CPOR:KVL02844", "@n_6", 0},
          {"CPOR:Retención", "CPOR:KVL02845", "@n-7.2", 0},
          {"CPOR:Importe de Retención", "CPOR:KVL02846", "@n-14.2", 0},
          {"CPOR:¿ Quién Paga ?", "CPOR:KVL02847", "@s20", 0, "Remitente|Destinatario|Cliente"},
      });
  return fields;
}

}  // namespace kvl
