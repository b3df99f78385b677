// The 86 fields the trip report lists offer their saved queries.
#include "traffic/trips/trip_queries.h"

#include <vector>

#include "common/catalog/main_list.h"

namespace kvl {

namespace {

using catalog::QueryField;

const std::vector<QueryField>& Fields() {
  static const std::vector<QueryField> f = {
      // The documents.
      {"MDOC:Tipo de Documento", "MDOC:KVL02801", "@s4", 4},
      {"MDOC:Folio", "MDOC:KVL02802", "@n_6", 4},
      {"MDOC:Número de Cliente", "MDOC:KVL02803", "@n_6", 4},
      {"MDOC:Clave de Cliente", "MDOC:KVL02803A", "@s6", 6},
      {"MDOC:Identificador del Consignatario", "MDOC:KVL02804", "@n_6", 4},
      {"MDOC:F.Oper.", "MDOC:KVL02805", "@d06b", 4},
      {"MDOC:F.Ven.", "MDOC:KVL02806", "@d06b", 4},
      {"MDOC:Tipo de Documento de Referencia", "MDOC:KVL02807", "@s4", 4},
      {"MDOC:Folio del Documento de Referencia", "MDOC:KVL02808", "@n_6", 4},
      {"MDOC:Identificador del Colaborador de Ventas", "MDOC:KVL02809", "@n_3", 4},
      {"MDOC:Descripción del Documento", "MDOC:KVL02810", "@s40", 40},
      {"MDOC:¿ Documento en Dolares ?", "MDOC:KVL02811", "@n3", 1, "¿ Documento en Dolares ?", true},
      {"MDOC:Cotización del Dolar", "MDOC:KVL02812", "@n-14.6", 6},
      {"MDOC:Porcentaje de Descuento", "MDOC:KVL02813", "@n-7.2", 3},
      {"MDOC:Porcentaje de Descuento", "MDOC:KVL02814", "@n-7.2", 3},
      {"MDOC:Porcentaje de Descuento", "MDOC:KVL02815", "@n-7.2", 3},
      {"MDOC:Porcentaje de Descuento por Pronto Pago", "MDOC:KVL02816", "@n-7.2", 3},
      {"MDOC:Porcentaje de Descuento por Pronto Pago", "MDOC:KVL02817", "@n-7.2", 3},
      {"MDOC:Dias para aplicar Descuento por Pronto Pago", "MDOC:KVL02818", "@n_3", 4},
      {"MDOC:Dias para aplicar Descuento por Pronto Pago", "MDOC:KVL02819", "@n_3", 4},
      {"MDOC:Observaciones", "MDOC:KVL02820", "@s255", 10000},
      {"MDOC:Subtotal", "MDOC:KVL02821", "@n-14.2", 6},
      {"MDOC:Importe de Descuento", "MDOC:KVL02822", "@n-14.2", 6},
      {"MDOC:I.E.P.S.", "MDOC:KVL02823", "@n-14.2", 6},
      {"MDOC:I.V.A.", "MDOC:KVL02824", "@n-14.2", 6},
      {"MDOC:T O T A L", "MDOC:KVL02825", "@n-14.2", 6},
      {"MDOC:Costo de Documento", "MDOC:KVL02826", "@n-14.2", 6},
      {"MDOC:Importe de Comisión", "MDOC:KVL02827", "@n-14.2", 6},
      {"MDOC:¿ Documento Impreso ?", "MDOC:KVL02828", "@n3", 1, "¿ Documento Impreso ?", true},
      {"MDOC:¿ Afectado a Inventarios ?", "MDOC:KVL02829", "@n3", 1, "¿ Afectado a Inventarios ?", true},
      {"MDOC:Tipo de Movimiento de Afectación a Cuentas por Cobrar", "MDOC:KVL02830", "@n_3", 4},
      {"MDOC:¿ Documento Cancelado ?", "MDOC:KVL02831", "@n3", 1, "¿ Documento Cancelado ?", true},
      {"MDOC:I.V.A. de Aplicación General", "MDOC:KVL02832", "@n3", 1},
      {"MDOC:Informe de Viaje", "MDOC:KVL02833", "@s4", 4},
      {"MDOC:Consecutivo de Viaje", "MDOC:KVL02834", "@n_6", 4},
      {"MDOC:Representante", "MDOC:KVL02835", "@s40", 40},
      {"MDOC:Número de Relación", "MDOC:KVL02836", "@n_6", 4},
      {"MDOC:Cedula", "MDOC:KVL02837", "@s15", 15},
      {"MDOC:Documentó", "MDOC:KVL02838", "@n_3", 4},
      {"MDOC:Contacto", "MDOC:KVL02839", "@n_6", 4},
      {"MDOC:Fecha de Recepción", "MDOC:KVL02840", "@d06b", 4},
      {"MDOC:KVL02841", "MDOC:KVL02841", "@n-10.4", 4},
      {"MDOC:KVL02842", "MDOC:KVL02842", "@n-10.4", 4},
      {"MDOC:KVL02843", "MDOC:KVL02843", "@n-14.2", 6},
      {"MDOC:KVL02844", "MDOC:KVL02844", "@n-14.2", 6},
      {"MDOC:Llegada a Carga", "MDOC:KVL02845", "@d06b", 4},
      {"MDOC:Llegada a Descarga", "MDOC:KVL02846", "@d06b", 4},
      // The trip reports.
      {"TVIA:Oficina", "TVIA:KVL03911", "@s4", 4},
      {"TVIA:Consecutivo de Viaje", "TVIA:KVL03912", "@n_6", 4},
      {"TVIA:Tipo de Viaje", "TVIA:KVL03913", "@s20", 20, "Cargado|Vacio|Por Documentar"},
      {"TVIA:Fecha de Captura", "TVIA:KVL03914", "@d06b", 4},
      {"TVIA:Fecha de Salida", "TVIA:KVL03915", "@d06b", 4},
      {"TVIA:Fecha de Llegada", "TVIA:KVL03916", "@d06b", 4},
      {"TVIA:Documentó", "TVIA:KVL03917", "@n_3", 4},
      {"TVIA:Unidad", "TVIA:KVL03918", "@n_6", 4},
      {"TVIA:Ruta", "TVIA:KVL03919", "@n_6", 4},
      {"TVIA:Kilometraje de Salida", "TVIA:KVL03920", "@n13", 4},
      {"TVIA:Kilometraje de Llegada", "TVIA:KVL03921", "@n13", 4},
      {"TVIA:Flete", "TVIA:KVL03922", "@n-14.2", 6},
      {"TVIA:Comisión", "TVIA:KVL03923", "@n-14.2", 6},
      {"TVIA:Folio de Liquidación", "TVIA:KVL03924", "@n_6", 4},
      {"TVIA:Operador", "TVIA:KVL03925", "@n_6", 4},
      {"TVIA:¿ Viaje Cancelado ?", "TVIA:KVL03926", "@n3", 1, "¿ Viaje Cancelado ?", true},
      {"TVIA:¿ Viaje Terminado ?", "TVIA:KVL03927", "@n3", 1, "¿ Viaje Terminado ?", true},
      {"TVIA:INSTRUCCIONES", "TVIA:KVL03928", "@s255", 5000},
      {"TVIA:Hora de Salida", "TVIA:KVL03929", "@t01b", 4},
      {"TVIA:Hora de Llegada", "TVIA:KVL03930", "@t01b", 4},
      {"TVIA:¿ Previo ?", "TVIA:KVL03931", "@n3", 1, "¿ Previo ?", true},
      {"TVIA:Tipo de Documento", "TVIA:KVL03932", "@s4", 4},
      {"TVIA:Folio de Documento", "TVIA:KVL03933", "@n_6", 4},
      {"TVIA:Cartas Porte Cargadas", "TVIA:KVL03934", "@s50", 50},
      // The trip waybill lines.
      {"DVIA:Oficina", "DVIA:KVL03921", "@s4", 4},
      {"DVIA:Consecutivo de Viaje", "DVIA:KVL03922", "@n_6", 4},
      {"DVIA:Tipo de Documento", "DVIA:KVL03923", "@s4", 4},
      {"DVIA:Folio de Documento", "DVIA:KVL03924", "@n_6", 4},
      {"DVIA:Remolque", "DVIA:KVL03925", "@n_6", 4},
      {"DVIA:Tipo de Viaje", "DVIA:KVL03926", "@s20", 20, "Cargado|Vacio|Enlace"},
      {"DVIA:Flete", "DVIA:KVL03927", "@n-14.2", 6},
      {"DVIA:Cuota por viaje", "DVIA:KVL03928", "@n-14.2", 6},
      {"DVIA:Cantidad Carga", "DVIA:KVL03929", "@n10", 4},
      {"DVIA:Cantidad Descarga", "DVIA:KVL03930", "@n10", 4},
      {"DVIA:Embalaje", "DVIA:KVL03931", "@n_6", 4},
      {"DVIA:Afirma que contiene", "DVIA:KVL03932", "@s50", 50},
      {"DVIA:Peso Carga", "DVIA:KVL03933", "@n-14.3", 6},
      {"DVIA:Peso Descarga", "DVIA:KVL03934", "@n-14.3", 6},
      {"DVIA:Tipo de Cuota", "DVIA:KVL03935", "@s20", 20},
  };
  return f;
}

}  // namespace

const std::string& TripQueryDefinitions() {
  static const std::string text = catalog::QueryDefinitions(Fields());
  return text;
}

}  // namespace kvl
