/*
 * Holds the join and held-row declarations that the trip lists put into their catalog Member. The
 * fields of TripJoined belong to tables that TripJoins brings in, so a field can be shown only
 * while its table's join is kept. TripHeldRows describes the one-to-many side used by saved
 * queries.
 */
#include "traffic/trips/trip_joins.h"

#include <utility>

#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::traffic {

const TripJoinedFields& TripJoined() {
  // Filled by position and every member is a FieldRef, so two entries swapped would still compile
  // and show the wrong column.
  static const TripJoinedFields f{{Access::KVL03600, KVL03600::F::KVL03402}, {Access::KVL03900, KVL03900::F::KVL03912},
                                  {Access::KVL03810, KVL03810::F::KVL03812}, {Access::KVL03400, KVL03400::F::KVL03402},
                                  {Access::KVL03210, KVL03210::F::KVL03212}, {Access::KVL01600, KVL01600::F::KVL01602}};
  return f;
}

std::vector<catalog::Join> TripJoins() {
  using catalog::Related;
  return {Related(Access::KVL03600, KVL03910::FKID_OPERADOR),  Related(Access::KVL03900, KVL03910::FKID_LIQUIDACION),
          Related(Access::KVL03810, KVL03910::FKID_OFICINA),   Related(Access::KVL03400, KVL03910::FKID_RUTA),
          Related(Access::KVL03210, KVL03910::FKID_UNIDAD),    Related(Access::KVL01600, KVL03910::FKID_COLABORADOR)};
}

std::vector<catalog::RowsHeld> TripHeldRows() {
  // The line supplies both parts of the waybill's key, type and folio. The last value makes this
  // join start from the line, not from the trip.
  const catalog::Join waybill{Access::KVL02800,
                              &KVL02800::PKDOCUMENTO,
                              {{KVL03920::F::KVL03923, KVL02800::F::KVL02801}, {KVL03920::F::KVL03924, KVL02800::F::KVL02802}},
                              Access::KVL03920};
  return {{catalog::HeldBy(Access::KVL03910, Access::KVL03920, KVL03920::FKID_VIAJE), {waybill}}};
}

catalog::ChosenRow ShownBeside(std::string button, std::string tip, std::string picker, FieldRef description) {
  catalog::ChosenRow r =
      catalog::Chosen(std::move(button), std::move(picker), description, description.field, description, "");
  r.links.clear();  // held to nothing
  r.tip = std::move(tip);
  r.inTitle = false;
  return r;
}

}  // namespace kvl::traffic
