/*
 * Describes the trip table and the trip line table as lists of query fields, one row for each
 * field with its label, its index in the table and its picture. Both functions work alike:
 * catalog::SizedQueryFields combines the rows with the table's description, and the result is kept
 * for later calls.
 */
#include "common/trips/trip_fields.h"

#include "tables/trips.h"

namespace kvl {

using catalog::QueryField;

// The field indexes come from KVL03910::F and must go with desc::KVL03910; a row taken from
// another table's enumeration would point at the wrong field.
const std::vector<QueryField>& TripQueryFields() {
  // A function-local static: built on the first call and alive until the program ends, so callers
  // may keep the reference. Rows with a set of choices list them separated by "|"; the three
  // yes/no rows carry one caption and a final true instead.
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL03910,
      {
          {"TVIA:Oficina", KVL03910::F::KVL03911, "@s4", 0},
          {"TVIA:Consecutivo de Viaje", KVL03910::F::KVL03912, "@n_6", 0},
          {"TVIA:Tipo de Viaje", KVL03910::F::KVL03913, "@s20", 0, "Cargado|Vacio|Por Documentar"},
          {"TVIA:Fecha de Captura", KVL03910::F::KVL03914, "@d06b", 0},
          {"TVIA:Fecha de Salida", KVL03910::F::KVL03915, "@d06b", 0},
          {"TVIA:Fecha de Llegada", KVL03910::F::KVL03916, "@d06b", 0},
          {"TVIA:Documentó", KVL03910::F::KVL03917, "@n_3", 0},
          {"TVIA:Unidad", KVL03910::F::KVL03918, "@n_6", 0},
          {"TVIA:Ruta", KVL03910::F::KVL03919, "@n_6", 0},
          {"TVIA:Kilometraje de Salida", KVL03910::F::KVL03920, "@n13", 0},
          {"TVIA:Kilometraje de Llegada", KVL03910::F::KVL03921, "@n13", 0},
          {"TVIA:Flete", KVL03910::F::KVL03922, "@n-14.2", 0},
          {"TVIA:Comisión", KVL03910::F::KVL03923, "@n-14.2", 0},
          {"TVIA:Folio de Liquidación", KVL03910::F::KVL03924, "@n_6", 0},
          {"TVIA:Operador", KVL03910::F::KVL03925, "@n_6", 0},
          {"TVIA:¿ Viaje Cancelado ?", KVL03910::F::KVL03926, "@n3", 0, "¿ Viaje Cancelado ?", true},
          {"TVIA:¿ Viaje Terminado ?", KVL03910::F::KVL03927, "@n3", 0, "¿ Viaje Terminado ?", true},
          {"TVIA:INSTRUCCIONES", KVL03910::F::KVL03928, "@s255", 0},
          {"TVIA:Hora de Salida", KVL03910::F::KVL03929, "@t01b", 0},
          {"TVIA:Hora de Llegada", KVL03910::F::KVL03930, "@t01b", 0},
          {"TVIA:¿ Viaje Previo al Documento ?", KVL03910::F::KVL03931, "@n3", 0, "¿ Previo ?", true},
          {"TVIA:Tipo de Documento", KVL03910::F::KVL03932, "@s4", 0},
          {"TVIA:Folio de Documento", KVL03910::F::KVL03933, "@n_6", 0},
          {"TVIA:Cartas Porte Cargadas", KVL03910::F::KVL03934, "@s50", 0},
      });
  return fields;
}

// The trip type choices differ from the trip's own: a line offers "Enlace" where the trip offers
// "Por Documentar". These texts repeat the literals kLink and kToDocument of trips.h, so a change
// there has to be made here too.
const std::vector<QueryField>& TripLineQueryFields() {
  // Built once like the trip list, from the line table's own description.
  static const std::vector<QueryField> fields = catalog::SizedQueryFields(
      desc::KVL03920,
      {
          {"DVIA:Oficina", KVL03920::F::KVL03921, "@s4", 0},
          {"DVIA:Consecutivo de Viaje", KVL03920::F::KVL03922, "@n_6", 0},
          {"DVIA:Tipo de Documento", KVL03920::F::KVL03923, "@s4", 0},
          {"DVIA:Folio de Documento", KVL03920::F::KVL03924, "@n_6", 0},
          {"DVIA:Remolque", KVL03920::F::KVL03925, "@n_6", 0},
          {"DVIA:Tipo de Viaje", KVL03920::F::KVL03926, "@s20", 0, "Cargado|Vacio|Enlace"},
          {"DVIA:Flete", KVL03920::F::KVL03927, "@n-14.2", 0},
          {"DVIA:Cuota por viaje", KVL03920::F::KVL03928, "@n-14.2", 0},
          {"DVIA:Cantidad Carga", KVL03920::F::KVL03929, "@n10", 0},
          {"DVIA:Cantidad Descarga", KVL03920::F::KVL03930, "@n10", 0},
          {"DVIA:Embalaje", KVL03920::F::KVL03931, "@n_6", 0},
          {"DVIA:Afirma que contiene", KVL03920::F::KVL03932, "@s50", 0},
          {"DVIA:Peso al Cargar", KVL03920::F::KVL03933, "@n-14.3", 0},
          {"DVIA:Peso Descarga", KVL03920::F::KVL03934, "@n-14.3", 0},
          {"DVIA:Tipo de Cuota", KVL03920::F::KVL03935, "@s20", 0},
      });
  return fields;
}

}  // namespace kvl
