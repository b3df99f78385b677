// The trip reports' tests: trips, their lines, units, trailers, waybills,
// work orders and the catalogs they name, stored as another station stores
// them, with the tables the reports read kept open.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "smallcatalogs/small_catalogs.h"
#include "support/trip_world.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::test {

// Gives the trip report tests plain structs with defaults, so that a test names only the fields it
// cares about. The Store methods of TripReportsTest copy such a struct, or a few plain arguments,
// into a table's record. SetUp fills the global names and the date that the reports use,
// OpenReadTables opens the tables and notes them in opened, and TearDown closes what is noted
// there. A derived fixture calls this SetUp before storing its own records.
struct Trip {
  const char* office = "MTY";
  ULONG number = 1;
  LONG departure = 80000, arrival = 0;
  ULONG unit = 1, driver = 0, route = 0;
  BYTE terminated = 0, cancelled = 0;
};

// A trip is named by office and number, and a carried document by type and folio. Weights and
// freight are text, which StoreLine parses into decimals, so a value such as 25000.500 never
// passes through floating point.
struct Line {
  const char* office = "MTY";
  ULONG trip = 1;
  const char* type = "CP";
  ULONG folio = 0;
  ULONG trailer = 0;
  const char* freight = "0";
  ULONG loaded = 0, unloaded = 0;
  const char* loadedKg = "0";
  const char* unloadedKg = "0";
};

// A unit with partner 0 counts as the company's own: the reports group it under the name held in
// GLO.NOMBRE.
struct Unit {
  ULONG id = 1;
  const char* number = "T-01";
  ULONG type = 1, partner = 0, driver = 0;
  LONG withdrawn = 0;
  ULONG reason = 0;
  ULONG first = 0, link = 0, second = 0;  // trailers
};

struct Trailer {
  ULONG id = 1;
  const char* number = "R-01";
  ULONG type = 1, partner = 0;
  LONG withdrawn = 0;
  ULONG reason = 0;
};

// Describes one document that StoreWaybill spreads over several tables. The stamp is only a field
// of the document; a test that wants it carried by a trip must also store a Line with the same
// type and folio.
struct Waybill {
  const char* type = "CP";
  ULONG folio = 1;
  LONG date = 80000;
  ULONG client = 1;
  const char* subtotal = "100.00";
  BYTE cancelled = 0;
  // When false, the CPOR record is left out, and the report of waybills without a trip does not
  // list the document.
  bool data = true;  // with its waybill data
  ULONG unit = 0, driver = 0;
  ULONG origin = 0, destination = 0;  // header cities; 0: no header
  const char* stampOffice = "";
  ULONG stampTrip = 0;
};

// The default kind is the same word that SetUp puts into GLO.NOMBRES[1]; equipment is the number
// of a record of that kind.
struct WorkOrder {
  ULONG id = 1;
  const char* kind = "Unidad";
  ULONG equipment = 1;
  ULONG operation = 80000, promised = 80005, delivered = 0;
  BYTE cancelled = 0;
  ULONG supplier = 0;
};

class TripReportsTest : public SmallCatalogTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and the globals are filled on top of it.
    SmallCatalogTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.NOMBRES[4] = "Socio";
    // Expected texts depend on this name: it heads the printed page and captions the units without
    // a partner.
    GLO.NOMBRE = "Transportes del Norte";
    // The same day number as the default departure of a Trip and the default date of a Waybill.
    GLO.KVLFECHA = 80000;
  }
  void TearDown() override {
    // The tables are closed before the base fixture is torn down, the reverse of the order in
    // which they were set up.
    for (FileManager* f : opened) f->Close();
    SmallCatalogTest::TearDown();
  }
  // The tables a report reads, open as its dialog keeps them.
  void OpenReadTables() {
    for (AccessRef t : {Access::KVL03910, Access::KVL03920, Access::KVL03210, Access::KVL03310, Access::KVL03100,
                        Access::KVL03400, Access::KVL03600, Access::KVL03200, Access::KVL03300, Access::KVL02800,
                        Access::KVL02830, Access::KVL02840, Access::KVL00100, Access::KVL02100, Access::KVL01200,
                        Access::KVL00500, Access::KVL09800, Access::KVL09910, Access::KVL09100, Access::KVL00400}) {
      // A failed ASSERT leaves this method, not the calling test. A table is noted only after it
      // has opened, so TearDown closes just those that did.
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
      opened.push_back(&*t);
    }
  }

  void StoreTrip(const Trip& t) {
    // Designated initializers must follow the declaration order of the target, which here puts
    // route before driver and cancelled before terminated, unlike Trip. The names keep the values
    // from being swapped.
    StoreTripRecord({.office = t.office, .number = t.number, .departure = t.departure, .arrival = t.arrival,
                     .unit = t.unit, .route = t.route, .driver = t.driver, .cancelled = t.cancelled,
                     .terminated = t.terminated});
  }
  void StoreLine(const Line& l) {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = l.office;
      DVIA.KVL03922 = l.trip;
      DVIA.KVL03923 = l.type;
      DVIA.KVL03924 = l.folio;
      DVIA.KVL03925 = l.trailer;
      // A fixed text, stored even when the line has nothing loaded.
      DVIA.KVL03926 = "Cargado";
      DVIA.KVL03927 = Number::Parse(l.freight);
      DVIA.KVL03929 = l.loaded;
      DVIA.KVL03930 = l.unloaded;
      DVIA.KVL03933 = Number::Parse(l.loadedKg);
      DVIA.KVL03934 = Number::Parse(l.unloadedKg);
    });
  }
  void StoreUnit(const Unit& u) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = u.id;
      UNI.KVL03212 = u.number;
      UNI.KVL03213 = u.type;
      UNI.KVL03219 = u.partner;
      UNI.KVL03220 = u.driver;
      UNI.KVL03232 = u.withdrawn;
      UNI.KVL03233 = u.reason;
      UNI.KVL03235 = u.first;
      UNI.KVL03236 = u.link;
      UNI.KVL03237 = u.second;
    });
  }
  void StoreTrailer(const Trailer& t) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = t.id;
      REM.KVL03312 = t.number;
      REM.KVL03314 = t.type;
      REM.KVL03317 = t.partner;
      REM.KVL03324 = t.withdrawn;
      REM.KVL03325 = t.reason;
    });
  }
  void StorePartner(ULONG id, const char* name) {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
    });
  }
  // The qualifier is needed: a plain StoreDriver would find this member again and call itself
  // without end.
  void StoreDriver(ULONG id, const char* name) { test::StoreDriver(id, name); }
  void StoreCity(ULONG id, const char* name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  void StoreRoute(ULONG id, const char* name, ULONG origin = 0, ULONG destination = 0, BYTE round = 0) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = name;
      RUTA.KVL03403 = origin;
      RUTA.KVL03404 = destination;
      RUTA.KVL03405 = round;
    });
  }
  void StoreUnitType(ULONG id, const char* name) {
    Store(Access::KVL03200, [&] {
      TUNI.KVL03201 = id;
      TUNI.KVL03202 = name;
    });
  }
  void StoreTrailerType(ULONG id, const char* name) {
    Store(Access::KVL03300, [&] {
      TREM.KVL03301 = id;
      TREM.KVL03302 = name;
    });
  }
  void StoreClient(ULONG number, const char* name) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00102 = name;
    });
  }
  void StoreDocumentType(const char* code, const char* name) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = name;
    });
  }
  // Writes one to four records: the document, its waybill data unless switched off, and a header
  // for each city given. With origin 10 and destination 0 that makes three.
  void StoreWaybill(const Waybill& w) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = w.type;
      MDOC.KVL02802 = w.folio;
      MDOC.KVL02803 = w.client;
      MDOC.KVL02805 = w.date;
      MDOC.KVL02821 = Number::Parse(w.subtotal);
      MDOC.KVL02831 = w.cancelled;
      MDOC.KVL02833 = w.stampOffice;
      MDOC.KVL02834 = w.stampTrip;
    });
    if (w.data)
      Store(Access::KVL02830, [&] {
        CPOR.KVL02831 = w.type;
        CPOR.KVL02832 = w.folio;
        CPOR.KVL02838 = w.unit;
        CPOR.KVL02843 = w.driver;
      });
    // Both headers share the document's type and folio and differ in the kind text and the city.
    const auto header = [&](const char* kind, ULONG city) {
      Store(Access::KVL02840, [&] {
        ENCA.KVL02841 = w.type;
        ENCA.KVL02842 = w.folio;
        ENCA.KVL02843 = kind;
        ENCA.KVL02858 = city;
      });
    };
    // City 0 writes no header at all, which is how a test gets a document with a blank place.
    if (w.origin != 0) header("Origen", w.origin);
    if (w.destination != 0) header("Destino", w.destination);
  }
  void StoreWorkOrder(const WorkOrder& o) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = o.id;
      EMAN.KVL09802 = o.operation;
      EMAN.KVL09803 = o.promised;
      EMAN.KVL09804 = o.delivered;
      EMAN.KVL09805 = o.kind;
      EMAN.KVL09806 = o.equipment;
      EMAN.KVL09809 = o.supplier;
      EMAN.KVL09819 = o.cancelled;
    });
  }
  void StoreTask(ULONG order, ULONG task, const char* labour) {
    Store(Access::KVL09910, [&] {
      TMAN.KVL09911 = order;
      TMAN.KVL09912 = task;
      TMAN.KVL09916 = Number::Parse(labour);
    });
  }
  void StoreTaskName(ULONG id, const char* name) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = name;
    });
  }

  // Returns an owned string, so the result stays valid after the row or record behind the view
  // changes.
  static std::string Clip(std::string_view s) { return std::string(text::Clip(s)); }

  // Pointers to tables that live elsewhere, one entry for each opening still to be closed. Whoever
  // closes them early must also clear the list.
  std::vector<FileManager*> opened;
};

}  // namespace kvl::test
