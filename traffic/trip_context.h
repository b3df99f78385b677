// The trip a trip form is editing, as the windows it opens read it (the toll
// booth query, the waybill picker, the trip waybill line form), and the
// waybill the picker brings back. One set per thread: two trip forms open on
// two threads never see each other's values. The form rewrites the trip's
// values at every refresh of its window; the others only read them.
//
// Also the thread's other module values a trip window hands to the dialogs
// and reports it calls, set just before the call.
//
// Namespace kvl::traffic.
#pragma once

#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::traffic {

struct TripContext {
  Str<4> Oficina;        // office of the trip
  ULONG Viaje = 0;       // trip number
  Str<10> TipoViaje;     // trip type (its first 10 characters)
  ULONG Ruta = 0;        // route id
  Str<6> CRUTA;          // route's alphanumeric key
  Str<40> TXTRUTA;       // route's description
  ULONG Unidad = 0;      // unit id
  Str<20> Economico;     // unit's economic number
  ULONG Operador = 0;    // driver id
  Str<40> NomOperador;   // driver's name
  // The waybill chosen in the waybill picker.
  Str<4> TipoDocto;
  ULONG FolioDocto = 0;
};

// The module values a trip window sets before it calls a dialog or report.
struct TripModuleValues {
  Str<4> TDOCTO, TDOCTO2;    // documents of the schedule dialogs
  ULONG FDOCTO = 0, FDOCTO2 = 0;
  Str<4> TOFICINA;           // a trip handed on by office and number
  ULONG FOFICINA = 0;
  Str<100> ENCAB;            // title of a report
};

// The calling thread's values.
TripContext& Mod();
TripModuleValues& ModValues();

}  // namespace kvl::traffic
