/*
 * Opens the toll query for the route in the trip context, and registers the procedure so it can be
 * started by name.
 */
#include "traffic/toll_query.h"

#include <string>

#include "common/routes/routes.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "traffic/trip_context.h"

namespace kvl {

void ConsultaCasetas() {
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  const traffic::TripContext& trip = traffic::Mod();
  ConsultaCasetasCobro(trip.Ruta, std::string(trip.CRUTA.View()), std::string(trip.TXTRUTA.View()));
  // Set last, so it replaces any response the query left.
  GLOBALRESPONSE = Response::Cancelled;
}

namespace {
const ui::ProcedureRegistration registration("ConsultaCasetas", ConsultaCasetas);
}  // namespace

}  // namespace kvl
