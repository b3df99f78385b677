// The rows a trip report list reads beside each trip report (KVL03910): its
// driver, settlement, office, route, unit and documenting collaborator, each
// by the relation the declarations give. A trip without one of them still
// shows, that table's fields blank or 0. And the rows a trip holds many of:
// its lines and their waybills.
//
// Namespace kvl::traffic.
#pragma once

#include <string>
#include <vector>

#include "common/catalog/catalog.h"

namespace kvl::traffic {

// The joined fields the trip lists show.
struct TripJoinedFields {
  FieldRef driverName, settlementEnded, officeName, routeName, unitNumber, collaboratorName;
};
const TripJoinedFields& TripJoined();

// The six joins, in the order above.
std::vector<catalog::Join> TripJoins();

// The rows each trip report holds for its saved queries: its lines
// (KVL03920, by the declared relation) and the waybill (KVL02800) each line
// carries.
std::vector<catalog::RowsHeld> TripHeldRows();

// A trip picker's tab button: the catalog's picker, its choice shown beside
// the button; the trip list is only read again where it stands.
catalog::ChosenRow ShownBeside(std::string button, std::string tip, std::string picker, FieldRef description);

}  // namespace kvl::traffic
