// The rows around trips stored as another station stores them: offices,
// drivers, units, routes, collaborators, trips, their settlements and lines,
// and the waybills stamped with a trip. For the tests of the windows over
// trips, their movements and advances.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "support/store_row.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test {

// A trip report's stored fields; what a test leaves out stays cleared.
struct TripRecord {
  const char* office = "MTY";
  ULONG number = 1;
  LONG captured = 0, departure = 80000, arrival = 0;
  ULONG collaborator = 0, unit = 1, route = 0, odometer = 0, settlement = 0, driver = 1;
  BYTE cancelled = 0, terminated = 0, preTrip = 0;
  const char* docType = "";  // the waybill made for a pre-trip
  ULONG docFolio = 0;
  const char* freight = "0";     // of trips without their own commission
  const char* commission = "0";  // the trip's own commission
};

inline void StoreTripRecord(const TripRecord& t) {
  StoreRow(Access::KVL03910, [&] {
    TVIA.KVL03911 = t.office;
    TVIA.KVL03912 = t.number;
    TVIA.KVL03913 = "Cargado";
    TVIA.KVL03914 = t.captured;
    TVIA.KVL03915 = t.departure;
    TVIA.KVL03916 = t.arrival;
    TVIA.KVL03917 = t.collaborator;
    TVIA.KVL03918 = t.unit;
    TVIA.KVL03919 = t.route;
    TVIA.KVL03920 = t.odometer;
    TVIA.KVL03922 = Number::Parse(t.freight);
    TVIA.KVL03923 = Number::Parse(t.commission);
    TVIA.KVL03924 = t.settlement;
    TVIA.KVL03925 = t.driver;
    TVIA.KVL03926 = t.cancelled;
    TVIA.KVL03927 = t.terminated;
    TVIA.KVL03931 = t.preTrip;
    TVIA.KVL03932 = t.docType;
    TVIA.KVL03933 = t.docFolio;
  });
}

// The stored trip report read into TVIA, its table opened for it (the
// caller closes it); false when there is none.
inline bool FetchTrip(const char* office, ULONG number) {
  FileManager& f = *Access::KVL03910;
  f.Open();
  f.ClearBuffer();
  TVIA.KVL03911 = office;
  TVIA.KVL03912 = number;
  return f.TryFetch(KVL03910::PKVIAJE) == Level::Benign;
}

// terminated: the day the settlement was terminated, 0 while open.
inline void StoreSettlement(ULONG folio, LONG terminated) {
  StoreRow(Access::KVL03900, [&] {
    LIQ.KVL03901 = folio;
    LIQ.KVL03912 = terminated;
  });
}

// The trip's line for a waybill, hauled with a trailer (0: none).
inline void StoreTripLine(const char* office, ULONG trip, const char* type, ULONG folio, ULONG trailer = 0,
                          const char* kind = "Cargado") {
  StoreRow(Access::KVL03920, [&] {
    DVIA.KVL03921 = office;
    DVIA.KVL03922 = trip;
    DVIA.KVL03923 = type;
    DVIA.KVL03924 = folio;
    DVIA.KVL03925 = trailer;
    DVIA.KVL03926 = kind;
  });
}

// A waybill stamped with a trip.
inline void StoreWaybill(const char* type, ULONG folio, const char* office, ULONG trip) {
  StoreRow(Access::KVL02800, [&] {
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    MDOC.KVL02833 = office;
    MDOC.KVL02834 = trip;
  });
}

inline void StoreOffice(const std::string& id, const std::string& name) {
  StoreRow(Access::KVL03810, [&] {
    TOFI.KVL03811 = id;
    TOFI.KVL03812 = name;
  });
}

inline void StoreDriver(ULONG id, const std::string& name) {
  StoreRow(Access::KVL03600, [&] {
    TOPE.KVL03601 = id;
    TOPE.KVL03402 = name;
  });
}

// withdrawn: the day the unit was written off, 0 while in service.
inline void StoreUnit(ULONG id, const std::string& economic, ULONG driver = 0, LONG withdrawn = 0) {
  StoreRow(Access::KVL03210, [&] {
    UNI.KVL03211 = id;
    UNI.KVL03212 = economic;
    UNI.KVL03220 = driver;
    UNI.KVL03232 = withdrawn;
  });
}

inline void StoreRoute(ULONG id, const std::string& name, ULONG km = 0) {
  StoreRow(Access::KVL03400, [&] {
    RUTA.KVL03401 = id;
    RUTA.KVL03402 = name;
    RUTA.KVL03406 = km;
  });
}

// A collaborator with the key its trips show.
inline void StoreCollaborator(ULONG id, const std::string& name, const std::string& key) {
  StoreRow(Access::KVL01600, [&] {
    COL.KVL01601 = id;
    COL.KVL01602 = name;
    COL.KVL01604 = key;
  });
}

// The waybills' trip stamps, "CP1=MTY42" (type and folio = office and trip),
// in document order.
inline std::vector<std::string> Stamps() {
  return StoredRows<std::string>(Access::KVL02800, KVL02800::PKDOCUMENTO, [] {
    return std::string(MDOC.KVL02801.Clip()) + std::to_string(MDOC.KVL02802) + "=" +
           std::string(MDOC.KVL02833.Clip()) + std::to_string(MDOC.KVL02834);
  });
}

// The trips' lines, "MTY42:CP1" (office and trip: type and folio), in trip
// order.
inline std::vector<std::string> TripLines() {
  return StoredRows<std::string>(Access::KVL03920, KVL03920::FKID_VIAJE, [] {
    return std::string(DVIA.KVL03921.Clip()) + std::to_string(DVIA.KVL03922) + ":" +
           std::string(DVIA.KVL03923.Clip()) + std::to_string(DVIA.KVL03924);
  });
}

// The trip lists' catalogs: offices MTY and LRD, drivers 1 and 2, route 1,
// unit 1 "T-101" and collaborator 7.
inline void StoreTripListCatalogs() {
  StoreOffice("MTY", "Monterrey");
  StoreOffice("LRD", "Laredo");
  StoreDriver(1, "Juan Pérez");
  StoreDriver(2, "Pedro López");
  StoreRoute(1, "Monterrey - Laredo");
  StoreUnit(1, "T-101");
  StoreCollaborator(7, "Ana Ruiz", "ANA");
}

}  // namespace kvl::test
