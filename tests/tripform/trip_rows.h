// The offices, fleet, drivers, routes, waybills, trips and trip lines a trip
// is dispatched with, each stored as another station stores it (through the
// calling thread's managers): for the tests of the trip form and of what
// works on its trips, with whatever window server they run.
#pragma once

#include <string>

#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/core/decimal.h"
#include "support/store_row.h"

namespace kvl::test {

// Fills the tables a trip depends on, one method per kind of record: each hands StoreRow the
// table's manager and a lambda that sets the fields of that table's record buffer. The records
// with many fields come as aggregates with a default for every member, so a test names just what
// it cares about, as in Waybill({.folio = 7}). The struct keeps no state, and no method looks up
// the ids it is given, so a test must itself store the rows that have to match.
struct TripRows {
  // The counter is the last trip number given out, not the next: with 41 stored, the number
  // proposed is 42.
  void Office(const char* id, ULONG counter) {
    StoreRow(Access::KVL03810, [&] {
      TOFI.KVL03811 = id;
      TOFI.KVL03812 = std::string("Oficina ") + id;
      TOFI.KVL03813 = counter;
    });
  }
  struct UnitRow {
    ULONG id = 0;
    const char* economic = "";
    ULONG driver = 0;
    bool trailers = false;
    // Stored whatever the trailers flag says, so a test can leave trailer ids on a unit whose flag
    // is 0.
    ULONG one = 0, link = 0, two = 0;  // the unit's trailers as its table holds them
    LONG dropped = 0, policy = 0;
    ULONG odometer = 0;
  };
  void Unit(const UnitRow& u) {
    StoreRow(Access::KVL03210, [&] {
      UNI.KVL03211 = u.id;
      UNI.KVL03212 = u.economic;
      UNI.KVL03220 = u.driver;
      UNI.KVL03234 = u.trailers ? 1 : 0;
      UNI.KVL03235 = u.one;
      UNI.KVL03236 = u.link;
      UNI.KVL03237 = u.two;
      UNI.KVL03232 = u.dropped;
      UNI.KVL03229 = static_cast<ULONG>(u.policy);
      UNI.KVL03238 = u.odometer;
    });
  }
  struct DriverRow {
    ULONG id = 0;
    const char* name = "";
    const char* single = "0";
    const char* full = "0";
    LONG dropped = 0, state = 0, federal = 0;
  };
  void Driver(const DriverRow& d) {
    StoreRow(Access::KVL03600, [&] {
      TOPE.KVL03601 = d.id;
      // This field shares its number with the route's name below; only the record prefix tells
      // them apart.
      TOPE.KVL03402 = d.name;
      TOPE.KVL03664 = Decimal<5, 2>(d.single);
      TOPE.KVL03665 = Decimal<5, 2>(d.full);
      TOPE.KVL03630 = d.dropped;
      TOPE.KVL03621 = d.state;
      TOPE.KVL03624 = d.federal;
    });
  }
  struct RouteRow {
    ULONG id = 0;
    const char* name = "";
    ULONG km = 0;
    const char* emptySingle = "0";
    const char* loadedSingle = "0";
    const char* emptyFull = "0";
    const char* loadedFull = "0";
    ULONG origin = 0, destination = 0;
  };
  void Route(const RouteRow& r) {
    StoreRow(Access::KVL03400, [&] {
      RUTA.KVL03401 = r.id;
      // Derived from the id, so routes with different ids never share it: route 2 gets "R2".
      RUTA.KVL03401A = "R" + std::to_string(r.id);
      RUTA.KVL03402 = r.name;
      RUTA.KVL03406 = r.km;
      RUTA.KVL03410 = Decimal<11, 2>(r.emptySingle);
      RUTA.KVL03411 = Decimal<11, 2>(r.loadedSingle);
      RUTA.KVL03415 = Decimal<11, 2>(r.emptyFull);
      RUTA.KVL03416 = Decimal<11, 2>(r.loadedFull);
      RUTA.KVL03403 = r.origin;
      RUTA.KVL03404 = r.destination;
    });
  }
  void Trailer(ULONG id, const char* economic) {
    StoreRow(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = economic;
    });
  }
  void Settings(const char* single = "0", const char* full = "0", BYTE fuel = 0, BYTE policy = 0) {
    StoreRow(Access::KVL03000, [&] {
      CTRA.KVL03004 = Decimal<5, 2>(single);
      CTRA.KVL03037 = Decimal<5, 2>(full);
      CTRA.KVL03031 = fuel;
      CTRA.KVL03006 = policy;
    });
  }
  struct WaybillRow {
    const char* type = "CP";
    ULONG folio = 0;
    const char* subtotal = "0";
    const char* rate = "0";
    // When false, the route, unit, driver, trailers and link below are not stored at all.
    bool data = true;  // has waybill data
    ULONG route = 0, unit = 0, driver = 0;
    ULONG one = 0, two = 0;
    const char* link = "";
    const char* client = "";
    const char* quantity = nullptr;  // goods line 1
    // An empty office with trip 0 is a waybill no trip has taken.
    const char* stampOffice = "";
    ULONG stampTrip = 0;
    LONG date = 0;  // of the operation
  };
  // Stores one to four rows: the document row goes in unconditionally, and each optional row
  // repeats its type and folio to belong to it.
  void Waybill(const WaybillRow& w) {
    StoreRow(Access::KVL02800, [&] {
      MDOC.KVL02801 = w.type;
      MDOC.KVL02802 = w.folio;
      MDOC.KVL02821 = Decimal<11, 2>(w.subtotal);
      MDOC.KVL02812 = Decimal<11, 6>(w.rate);
      MDOC.KVL02833 = w.stampOffice;
      MDOC.KVL02834 = w.stampTrip;
      MDOC.KVL02805 = w.date;
    });
    if (w.data)
      StoreRow(Access::KVL02830, [&] {
        CPOR.KVL02831 = w.type;
        CPOR.KVL02832 = w.folio;
        CPOR.KVL02844 = w.route;
        CPOR.KVL02838 = w.unit;
        CPOR.KVL02843 = w.driver;
        CPOR.KVL02839 = w.one;
        CPOR.KVL02840 = w.two;
        CPOR.KVL02841 = w.link;
      });
    // Reads the first character, so client must point to a string; "" means no client row.
    if (*w.client)
      StoreRow(Access::KVL02840, [&] {
        ENCA.KVL02841 = w.type;
        ENCA.KVL02842 = w.folio;
        ENCA.KVL02843 = "Cliente";
        ENCA.KVL02844 = w.client;
      });
    // Tested for null, not for empty: a quantity of "0" still stores a goods line.
    if (w.quantity)
      StoreRow(Access::KVL02910, [&] {
        DCPOR.KVL02911 = w.type;
        DCPOR.KVL02912 = w.folio;
        DCPOR.KVL02913 = 1;
        DCPOR.KVL02915 = Decimal<11, 3>(w.quantity);
      });
  }
  // Stores the trip alone, without lines, and leaves the office counter as it was. That is how a
  // number becomes taken behind the counter: with the counter at 41 and trips 42 to 45 stored
  // here, 42 is still proposed and has to be replaced by 46.
  void Trip(const char* office, ULONG number, ULONG unit = 0, const char* type = "Cargado", ULONG arrivalKm = 0) {
    StoreRow(Access::KVL03910, [&] {
      TVIA.KVL03911 = office;
      TVIA.KVL03912 = number;
      TVIA.KVL03913 = type;
      TVIA.KVL03918 = unit;
      TVIA.KVL03921 = arrivalKm;
    });
  }
  struct LineRow {
    const char* type = "";
    ULONG folio = 0;
    ULONG trailer = 0;
    const char* tripType = "Cargado";
    const char* freight = "0";
    const char* commission = "0";
    const char* loaded = "0";  // a field the trip form does not own
  };
  // Does not stamp the waybill it names; a test that needs both sides to agree sets stampOffice
  // and stampTrip on the waybill too.
  void Line(const char* office, ULONG trip, const LineRow& l) {
    StoreRow(Access::KVL03920, [&] {
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = trip;
      DVIA.KVL03923 = l.type;
      DVIA.KVL03924 = l.folio;
      DVIA.KVL03925 = l.trailer;
      DVIA.KVL03926 = l.tripType;
      DVIA.KVL03927 = Decimal<11, 2>(l.freight);
      DVIA.KVL03928 = Decimal<11, 2>(l.commission);
      // Kept to three decimals, unlike the two amounts above: "7.5" reads back as 7.500.
      DVIA.KVL03933 = Decimal<11, 3>(l.loaded);
    });
  }

};

}  // namespace kvl::test
