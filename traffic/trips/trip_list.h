// The lists of trip reports: the trip list "Captura Informes de Viajes"
// (BrowseKVL03910, trip reports that are not pre-trips) and the pre-trip
// list (BrowseKVL03910Previo) are one declaration given each list's values.
// Both show the trips joined to their driver, settlement, office, route,
// unit and collaborator, coloured by their state, in the same seven orders;
// a row settled, terminated or cancelled opens in the form only to be
// viewed; "Termina" terminates or re-opens a trip, "Cancela" cancels it
// (freeing its waybills) or reactivates it; they print through
// ReporteKVL03910 and share their saved queries.
//
// Namespace kvl::traffic.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl {

// The trip list (request 4: picker, the chosen trip left in the KVL03910
// buffer; request 6: view only).
void BrowseKVL03910();

namespace traffic {

// What one list of trip reports is made of beyond what both share.
struct TripListValues {
  std::string title;          // "Captura Informes de Viajes"
  std::string listProcedure;  // "BrowseKVL03910"
  std::string formProcedure;  // "UpdateKVL03910"
  std::string entity;         // "Informe de Viaje"
  BYTE preTrips = 0;          // the TVIA:KVL03931 every order keeps to
  std::string queryPrompt = "Querys:";
  // Columns after the shared ones (cells from kTripListCells on).
  std::vector<catalog::ListColumn> columns{};
  // Buttons after "Cancela" and "Termina" (ids from kTripListButtons on),
  // set after the highlighted row by rowsShown (cells: none when the list
  // is empty).
  std::vector<catalog::Member::RowButton> buttons{};
  std::function<void(ui::Window&, const std::vector<std::string>* cells)> rowsShown{};
};

// The cells of the shared columns (the identifier's group counts two).
inline constexpr std::size_t kTripListCells = 19;
// The first of the list's own buttons.
inline constexpr ui::ControlId kTripListButtons = catalog::kRowButtons + 2;

catalog::Member TripList(const TripListValues& values);

// The trip list's declaration.
const catalog::Member& InformesDeViaje();

}  // namespace traffic
}  // namespace kvl
