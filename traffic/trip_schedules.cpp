// The trip form's schedule dialogs: the waybill of one trailer group, or the
// waybills of the first and second trailer together, in the schedule dialog
// of the waybill lists without its trip group.
#include "traffic/trip_schedules.h"

#include "documents/schedules/schedule.h"
#include "runtime/ui/registry.h"
#include "traffic/trip_context.h"

namespace kvl {

void ParametrosHorariosDocto() {
  const traffic::TripModuleValues& v = traffic::ModValues();
  schedules::RunScheduleDialog(schedules::Variant::Document, v.TDOCTO.View(), v.FDOCTO);
}

void ParametrosHorariosViaje() {
  const traffic::TripModuleValues& v = traffic::ModValues();
  schedules::RunScheduleDialog(schedules::Variant::Trip, v.TDOCTO.View(), v.FDOCTO, v.TDOCTO2.View(), v.FDOCTO2);
}

namespace {
const ui::ProcedureRegistration registerDocument("ParametrosHorariosDocto", ParametrosHorariosDocto);
const ui::ProcedureRegistration registerTrip("ParametrosHorariosViaje", ParametrosHorariosViaje);
}  // namespace

}  // namespace kvl
