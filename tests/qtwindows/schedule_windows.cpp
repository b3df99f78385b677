/*
 * Stores two waybills of one trip, then opens a schedule dialog on them the way its callers do: it
 * fills the module values the dialog works from and runs its procedure, found by name. Rows and
 * values must both be in place before that call. The waybill lists' path passes its values through
 * schedules::Mod(), the trip form's through traffic::ModValues(). The procedure runs on the
 * calling thread, so a test starts these functions on a thread of their own.
 */
#include "qtwindows/schedule_windows.h"

#include "documents/schedules/schedule.h"
#include "runtime/ui/registry.h"
#include "schedules/schedule_rows.h"
#include "traffic/trip_context.h"
#include "tripform/trip_rows.h"

namespace kvl::test {

namespace {

// Two waybills of one trip as the schedule dialogs show them at their
// fullest: unit, two trailers, driver and route, the parties' headers with
// long names and streets, who pays each, a trip report and a loading.
void StoreScheduledWaybills() {
  TripRows trip;
  ScheduleRows schedule;
  // Ids 1 and 2 come back below as the route's ends and in the parties' headers.
  schedule.City(1, "San Pedro Tlaquepaque");
  schedule.City(2, "Puebla de Zaragoza");
  schedule.State(1, "Jalisco");
  schedule.State(2, "Puebla");
  schedule.OfficeWith("A", 20, 10);
  trip.Driver({.id = 5, .name = "José Guadalupe Hernández Villarreal"});
  trip.Unit({.id = 4, .economic = "TRC-20457"});
  trip.Trailer(11, "CAJA-11874");
  trip.Trailer(12, "CAJA-11925");
  trip.Route({.id = 3, .name = "Guadalajara - Puebla", .origin = 1, .destination = 2});
  // The two waybills share route, unit and driver but not the trailer: 11 goes in the first place
  // here, 12 in the second place of the next.
  trip.Waybill({.folio = kScheduledWaybill, .subtotal = "1234567.89", .route = 3, .unit = 4, .driver = 5,
                .one = 11, .date = 80000});
  trip.Waybill({.folio = kSecondScheduledWaybill, .subtotal = "987654.32", .route = 3, .unit = 4, .driver = 5,
                .two = 12, .date = 80001});
  schedule.WhoPays(kScheduledWaybill, "Remitente");
  schedule.WhoPays(kSecondScheduledWaybill, "Destinatario");
  for (ULONG folio : {kScheduledWaybill, kSecondScheduledWaybill}) {
    schedule.Header(folio, "Origen", "Transportes y Materiales del Noreste SA", 45500, 1, 1, 1,
                    "Av. Constitución Poniente 1250", "Col. Centro Histórico", "TMN980312AB4", 33451234);
    schedule.Header(folio, "Destino", "Distribuidora de Abarrotes del Golfo SA", 72000, 2, 2, 2,
                    "Blvd. Hermanos Serdán 3045 Int. 4", "Col. Amor", "DAG010101XY9", 22231234);
  }
  // "A" and 21 are the pair WaybillSchedule asks for; change them together.
  trip.Trip("A", 21, 4);
  schedule.Movement(40, "CP", kScheduledWaybill, "Carga", 80000);
}

}  // namespace

void WaybillSchedule() {
  StoreScheduledWaybills();
  schedules::Request& r = schedules::Mod();
  r.TDOCTO = "CP";
  r.FOLIO = kScheduledWaybill;
  r.TOFICINA = "A";
  r.FOFICINA = 21;
  ui::FindProcedure("ParametrosHorarios")();
}

void TripSchedule(ULONG second) {
  StoreScheduledWaybills();
  traffic::TripModuleValues& v = traffic::ModValues();
  v.TDOCTO = "CP";
  v.FDOCTO = kScheduledWaybill;
  v.TDOCTO2 = "CP";
  // Written even when 0, so a second waybill from an earlier run does not linger. 0 picks the
  // single document's dialog, 125001 the one for both.
  v.FDOCTO2 = second;
  ui::FindProcedure(second != 0 ? "ParametrosHorariosViaje" : "ParametrosHorariosDocto")();
}

}  // namespace kvl::test
