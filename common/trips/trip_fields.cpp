#include "common/trips/trip_fields.h"

#include "kavrel_managers.h"

namespace kvl {

using catalog::QueryField;

const std::vector<QueryField>& TripQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL03910,
      {
          {"TVIA:Oficina", "TVIA:KVL03911", "@s4", 0},
          {"TVIA:Consecutivo de Viaje", "TVIA:KVL03912", "@n_6", 0},
          {"TVIA:Tipo de Viaje", "TVIA:KVL03913", "@s20", 0, "Cargado|Vacio|Por Documentar"},
          {"TVIA:Fecha de Captura", "TVIA:KVL03914", "@d06b", 0},
          {"TVIA:Fecha de Salida", "TVIA:KVL03915", "@d06b", 0},
          {"TVIA:Fecha de Llegada", "TVIA:KVL03916", "@d06b", 0},
          {"TVIA:Documentó", "TVIA:KVL03917", "@n_3", 0},
          {"TVIA:Unidad", "TVIA:KVL03918", "@n_6", 0},
          {"TVIA:Ruta", "TVIA:KVL03919", "@n_6", 0},
          {"TVIA:Kilometraje de Salida", "TVIA:KVL03920", "@n13", 0},
          {"TVIA:Kilometraje de Llegada", "TVIA:KVL03921", "@n13", 0},
          {"TVIA:Flete", "TVIA:KVL03922", "@n-14.2", 0},
          {"TVIA:Comisión", "TVIA:KVL03923", "@n-14.2", 0},
          {"TVIA:Folio de Liquidación", "TVIA:KVL03924", "@n_6", 0},
          {"TVIA:Operador", "TVIA:KVL03925", "@n_6", 0},
          {"TVIA:¿ Viaje Cancelado ?", "TVIA:KVL03926", "@n3", 0, "¿ Viaje Cancelado ?", true},
          {"TVIA:¿ Viaje Terminado ?", "TVIA:KVL03927", "@n3", 0, "¿ Viaje Terminado ?", true},
          {"TVIA:INSTRUCCIONES", "TVIA:KVL03928", "@s255", 0},
          {"TVIA:Hora de Salida", "TVIA:KVL03929", "@t01b", 0},
          {"TVIA:Hora de Llegada", "TVIA:KVL03930", "@t01b", 0},
          {"TVIA:¿ Previo ?", "TVIA:KVL03931", "@n3", 0, "¿ Previo ?", true},
          {"TVIA:Tipo de Documento", "TVIA:KVL03932", "@s4", 0},
          {"TVIA:Folio de Documento", "TVIA:KVL03933", "@n_6", 0},
          {"TVIA:Cartas Porte Cargadas", "TVIA:KVL03934", "@s50", 0},
      });
  return fields;
}

const std::vector<QueryField>& TripLineQueryFields() {
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL03920,
      {
          {"DVIA:Oficina", "DVIA:KVL03921", "@s4", 0},
          {"DVIA:Consecutivo de Viaje", "DVIA:KVL03922", "@n_6", 0},
          {"DVIA:Tipo de Documento", "DVIA:KVL03923", "@s4", 0},
          {"DVIA:Folio de Documento", "DVIA:KVL03924", "@n_6", 0},
          {"DVIA:Remolque", "DVIA:KVL03925", "@n_6", 0},
          {"DVIA:Tipo de Viaje", "DVIA:KVL03926", "@s20", 0, "Cargado|Vacio|Enlace"},
          {"DVIA:Flete", "DVIA:KVL03927", "@n-14.2", 0},
          {"DVIA:Cuota por viaje", "DVIA:KVL03928", "@n-14.2", 0},
          {"DVIA:Cantidad Carga", "DVIA:KVL03929", "@n10", 0},
          {"DVIA:Cantidad Descarga", "DVIA:KVL03930", "@n10", 0},
          {"DVIA:Embalaje", "DVIA:KVL03931", "@n_6", 0},
          {"DVIA:Afirma que contiene", "DVIA:KVL03932", "@s50", 0},
          {"DVIA:Peso Carga", "DVIA:KVL03933", "@n-14.3", 0},
          {"DVIA:Peso Descarga", "DVIA:KVL03934", "@n-14.3", 0},
          {"DVIA:Tipo de Cuota", "DVIA:KVL03935", "@s20", 0},
      });
  return fields;
}

}  // namespace kvl
