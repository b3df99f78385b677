// The relation of movements' tests: the traffic fixture with drivers, units,
// partners, suppliers, concepts, fuel types, trips and their lines,
// movements, fuel notes and advances stored as another station stores them.
#pragma once

#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/relations/relations.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// 82,000 % 7 is 2, a Tuesday. The opening date of the window and the default dates below all rest
// on this day.
inline constexpr LONG kDay = 82'000;  // a Sunday is kDay % 7 == 0

// The defaults name the concept, driver and unit that SetUp stores, so a test gives only what
// matters to it. Tests use designated initializers, which must follow the order of declaration:
// moving a field breaks them.
struct Move {
  const char* office = "";
  ULONG trip = 0;
  ULONG conceptId = 1;
  LONG date = kDay;
  ULONG driver = 1;
  ULONG unit = 1;
  // 0 with a key stands for a supplier known by the key alone; such suppliers are told apart by
  // supplierKey.
  ULONG supplier = 0;
  const char* supplierKey = "";
  const char* series = "";
  ULONG note = 0;
  // Given without sign: the concept's kind decides it, so 40.00 under a "Crédito" concept is
  // listed as -40.00.
  const char* total = "0";
  // 0 is pending, any other number settled.
  ULONG settlement = 0;
};

struct FuelNote {
  const char* office = "";
  ULONG trip = 0;
  LONG date = kDay;
  ULONG driver = 1;
  ULONG unit = 1;
  ULONG supplier = 0;
  const char* supplierKey = "";
  ULONG fuel = 1;
  // A fuel note carries its own payment form, while a movement takes it from its concept.
  const char* payment = "Contado";
  const char* litres = "0";
  const char* price = "0";
  const char* total = "0";
  const char* vat = "0";
  const char* ieps = "0";
  ULONG settlement = 0;
};

class RelationTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    // Also the caption of the group for movements without a unit or whose unit has no partner.
    GLO.NOMBRE = "Transportes del Norte, S.A.";
    // The window opened directly shows this date as both ends of its range.
    GLO.KVLFECHA = kDay;
    Driver(1, "Juan Pérez");
    Driver(2, "Pedro López");
    Partner(5, "Socio Cinco");
    Unit(1, "T-101", 0);
    Unit(2, "T-202", 5);
    Unit(3, "T-303", 9);  // a partner that is gone
    // The third value is the kind, which gives the sign, and the fourth the payment form.
    // "Crédito" occurs as both, with different meanings.
    Concept(1, "Casetas", "Cargo", "Contado");
    Concept(2, "Devolución", "Crédito", "Crédito");
    Store(Access::KVL03820, [] {
      TCOM.KVL03821 = 1;
      TCOM.KVL03822 = "Diesel";
    });
  }
  void Driver(ULONG id, const std::string& name) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      // The driver's name field is KVL03402, a number that the route's name field also has; only
      // the record's prefix tells them apart.
      TOPE.KVL03402 = name;
    });
  }
  void Partner(ULONG id, const std::string& name) {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
    });
  }
  // Partner 0 means none.
  void Unit(ULONG id, const std::string& number, ULONG partner) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03219 = partner;
    });
  }
  void Trailer(ULONG id, const std::string& number) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
    });
  }
  void Route(ULONG id, const std::string& name) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = name;
    });
  }
  void Concept(ULONG id, const std::string& name, const char* kind, const char* payment) {
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = name;
      CLIQ.KVL03803 = kind;
      CLIQ.KVL03808 = payment;
    });
  }
  // Number and key identify the supplier together, and movements and fuel notes carry both.
  void Supplier(ULONG number, const char* key, const std::string& name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  // A departure or arrival of 0 means that the trip has not departed or arrived; it is then
  // missing from the relation by that date.
  void Trip(const char* office, ULONG folio, ULONG driver, ULONG unit, LONG departure, LONG arrival, ULONG route = 0,
            ULONG settlement = 0) {
    Store(Access::KVL03910, [&] {
      TVIA.KVL03911 = office;
      TVIA.KVL03912 = folio;
      TVIA.KVL03913 = "Cargado";
      TVIA.KVL03915 = departure;
      TVIA.KVL03916 = arrival;
      TVIA.KVL03918 = unit;
      TVIA.KVL03919 = route;
      TVIA.KVL03924 = settlement;
      TVIA.KVL03925 = driver;
    });
  }
  // A trip may have several lines, joined to it by office and number. Their freights add up,
  // 1000.50 + 200.00 + 0 = 1200.50, and their trailers are listed one after the other, repeats
  // included.
  void Line(const char* office, ULONG trip, ULONG trailer, const char* freight, const char* kind = "Cargado") {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = trip;
      DVIA.KVL03925 = trailer;
      DVIA.KVL03926 = kind;
      DVIA.KVL03927 = Number::Parse(freight);
    });
  }
  void Movement(const Move& m) {
    Store(Access::KVL03930, [&] {
      MVIA.KVL03931 = m.office;
      MVIA.KVL03932 = m.trip;
      MVIA.KVL03934 = m.conceptId;
      // KVL03940 is the date field here, but in Access it names the fuel notes' table.
      MVIA.KVL03940 = static_cast<ULONG>(m.date);
      MVIA.KVL03942 = m.driver;
      MVIA.KVL03941 = m.unit;
      MVIA.KVL03935 = m.supplier;
      MVIA.KVL03935A = m.supplierKey;
      MVIA.KVL03936 = m.series;
      MVIA.KVL03937 = m.note;
      MVIA.KVL03944 = Number::Parse(m.total);
      MVIA.KVL03945 = m.settlement;
    });
  }
  void Fuel(const FuelNote& n) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03941 = n.office;
      CVIA.KVL03942 = n.trip;
      CVIA.KVL03955 = static_cast<ULONG>(n.date);
      CVIA.KVL03957 = n.driver;
      CVIA.KVL03956 = n.unit;
      CVIA.KVL03951 = n.supplier;
      CVIA.KVL03952 = n.supplierKey;
      CVIA.KVL03944 = n.fuel;
      CVIA.KVL03962 = n.payment;
      CVIA.KVL03945 = Number::Parse(n.litres);
      CVIA.KVL03946 = Number::Parse(n.price);
      CVIA.KVL03959 = Number::Parse(n.total);
      CVIA.KVL03958 = Number::Parse(n.vat);
      CVIA.KVL03965 = Number::Parse(n.ieps);
      CVIA.KVL03960 = n.settlement;
    });
  }
  // A date of 0 stores an advance without date, captioned "Sin Fecha". Of the notes the rows show
  // the first 20 characters.
  void Advance(ULONG id, LONG date, ULONG driver, const char* amount, const std::string& notes = "",
               ULONG settlement = 0) {
    Store(Access::KVL03950, [&] {
      TANT.KVL03951 = id;
      TANT.KVL03955 = static_cast<ULONG>(date);
      TANT.KVL03956 = driver;
      TANT.KVL03957 = 1;
      TANT.KVL03958 = Number::Parse(amount);
      TANT.KVL03959 = notes;
      TANT.KVL03960 = settlement;
    });
  }

  // Fills the thread's rows for the selection with the tables open.
  relations::RelationData& Run(const relations::Selection& s) {
    // The tables are needed only while the rows are filled; the rows outlast them.
    const OpenTables open({Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03940, Access::KVL03950,
                           Access::KVL03800, Access::KVL03820, Access::KVL03600, Access::KVL03210, Access::KVL03310,
                           Access::KVL03400, Access::KVL03100, Access::KVL00400});
    // Each run fills the same rows of the thread again, so a reference kept from an earlier Run
    // shows the newer selection. Check one result before asking for the next.
    relations::Fill(s, relations::Data());
    return relations::Data();
  }
  // Each row as "caption|group|office folio|amount".
  static std::vector<std::string> Rows(const relations::RelationData& d) {
    std::vector<std::string> out;
    // Clip takes off the blanks at the end only, so a group key such as "    12" keeps those in
    // front. A row without a trip has a blank office and number 0 and reads "0".
    for (const relations::Row& r : d.QIMPRIME.Rows())
      out.push_back(std::string(text::Clip(r.QORDEN.View())) + "|" + std::string(text::Clip(r.QGRUPO.View())) + "|" +
                    std::string(text::Clip(r.QDOCTO.View())) + std::to_string(r.QFOLIO) + "|" +
                    Number(r.QIMPORTE).ToString(2));
    return out;
  }
};

}  // namespace kvl::test
