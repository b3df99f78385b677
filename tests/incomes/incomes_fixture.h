// The traffic reports' tests: the trip movements' fixture with the fuel
// notes, partners, trip lines with freight and commission, and the tables
// the reports read open.
#pragma once

#include <string>

#include "movements/movements_fixture.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"

namespace kvl::test {

// Defaults for one fuel note, so a test names only the fields it cares about. Designated
// initializers must follow this order, driver before unit. A note outside every trip has to set
// office to "" and trip to 0, because the defaults point to MTY 42.
struct FuelRow {
  const char* office = "MTY";
  ULONG trip = 42;
  const char* amount = "0";
  ULONG date = 80000;
  ULONG folio = 1;
  ULONG driver = 1, unit = 1;
};

// The type and the default office match what the waybill lines and trips of the tests use, so a
// document usually needs only its folio and amounts. The amounts are decimal text, parsed when the
// row is stored.
struct DocumentRow {
  const char* type = "CP";
  ULONG folio = 1;
  const char* office = "MTY";
  ULONG trip = 1;
  const char* subtotal = "0";
  const char* vat = "0";
  const char* total = "0";
  const char* rate = "0";
  const char* sourceType = "";
  ULONG sourceFolio = 0;
  ULONG client = 0;
};

// Adds one Store helper per table to the movement fixture. The helpers check no references between
// tables, so a test can leave out a concept, route or document on purpose to see how a report
// treats the gap.
class TrafficReportTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    // The income report captions the group of units without partner with this name, and prints it
    // on its pages.
    GLO.NOMBRE = "Autotransportes Peña, S.A. de C.V.";
    GLO.NOMBRES[4] = "Socio";
    // The first table that does not open ends this SetUp, with its label in the message.
    for (AccessRef t : {Access::KVL03910, Access::KVL03920, Access::KVL03930, Access::KVL03940, Access::KVL03800,
                        Access::KVL03400, Access::KVL03210, Access::KVL03100, Access::KVL03600, Access::KVL03950,
                        Access::KVL02800, Access::KVL02850, Access::KVL02830, Access::KVL02820, Access::KVL02840,
                        Access::KVL02100, Access::KVL02110, Access::KVL02200, Access::KVL01200, Access::KVL01300,
                        Access::KVL02000, Access::KVL00000, Access::KVL00100, Access::KVL02910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }
  void StoreCredit(ULONG id, const char* name) {
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = name;
      // This text makes the concept lower the expenses: a charge of 200 and a credit of 50 on one
      // trip give 150.
      CLIQ.KVL03803 = "Crédito";
    });
  }
  // A waybill line with its freight and the driver's fee.
  void StoreLine(const char* office, ULONG trip, ULONG folio, const char* freight, const char* fee) {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = trip;
      // Type and folio lead from the line to its document, so the type here must equal the one
      // given to StoreDocument. A line whose document is missing yields no listing row.
      DVIA.KVL03923 = "CP";
      DVIA.KVL03924 = folio;
      DVIA.KVL03926 = "Cargado";
      DVIA.KVL03927 = Number::Parse(freight);
      DVIA.KVL03928 = Number::Parse(fee);
    });
  }
  void StoreFuel(const FuelRow& f) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03941 = f.office;
      CVIA.KVL03942 = f.trip;
      // Both amount fields take the same figure, so they cannot disagree.
      CVIA.KVL03947 = Number::Parse(f.amount);
      CVIA.KVL03959 = Number::Parse(f.amount);
      CVIA.KVL03954 = f.folio;
      CVIA.KVL03955 = f.date;
      CVIA.KVL03956 = f.unit;
      CVIA.KVL03957 = f.driver;
      CVIA.KVL03962 = "Contado";
    });
  }
  void StorePartner(ULONG id, const char* name, const char* rfc = "") {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
      SOC.KVL03111 = rfc;
    });
  }
  void StoreDocument(const DocumentRow& d) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02803 = d.client;
      // The same day number that the tests use as kDay.
      MDOC.KVL02805 = 80000;
      MDOC.KVL02807 = d.sourceType;
      MDOC.KVL02808 = d.sourceFolio;
      MDOC.KVL02812 = Number::Parse(d.rate);
      MDOC.KVL02821 = Number::Parse(d.subtotal);
      MDOC.KVL02824 = Number::Parse(d.vat);
      MDOC.KVL02825 = Number::Parse(d.total);
      MDOC.KVL02833 = d.office;
      MDOC.KVL02834 = d.trip;
    });
  }
  // Value and withheld reach the listing as QVALOR and QRETENCION; a document stored without this
  // row shows a value of 0.
  void StoreWaybill(const char* type, ULONG folio, const char* payer, const char* value = "0", const char* withheld = "0") {
    Store(Access::KVL02830, [&] {
      CPOR.KVL02831 = type;
      CPOR.KVL02832 = folio;
      CPOR.KVL02847 = payer;
      CPOR.KVL02835 = Number::Parse(value);
      CPOR.KVL02846 = Number::Parse(withheld);
    });
  }
  // One call per concept of a document. The listing gives the first five their own columns and
  // sums the rest when there are more than six: amounts of 100 to 800 leave 600 + 700 + 800 = 2100
  // in the last.
  void StoreAmount(const char* type, ULONG folio, ULONG salesConcept, const char* amount) {
    Store(Access::KVL02820, [&] {
      VDOC.KVL02821 = type;
      VDOC.KVL02822 = folio;
      VDOC.KVL02823 = salesConcept;
      VDOC.KVL02824 = Number::Parse(amount);
    });
  }
  // The kind is "Origen", "Destino" or "Cliente" in the tests. City and state supply the trip's
  // places when it has no route; state 0 prints the city alone.
  void StoreParty(const char* type, ULONG folio, const char* kind, const char* name, ULONG city = 0, ULONG state = 0) {
    Store(Access::KVL02840, [&] {
      ENCA.KVL02841 = type;
      ENCA.KVL02842 = folio;
      ENCA.KVL02843 = kind;
      ENCA.KVL02844 = name;
      ENCA.KVL02847 = city;
      ENCA.KVL02848 = state;
    });
  }
  void StoreType(const char* code) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = (std::string("Tipo ") + code).c_str();
    });
  }
  // Allowed concepts label the listing's columns even when a document has no amount for them; a
  // concept without a catalog row is skipped.
  void StoreAllowed(const char* type, ULONG salesConcept) {
    Store(Access::KVL02110, [&] {
      CDOC.KVL02111 = type;
      CDOC.KVL02112 = salesConcept;
    });
  }
  void StoreSalesConcept(ULONG id, const char* name) {
    Store(Access::KVL02200, [&] {
      VCON.KVL02201 = id;
      VCON.KVL02202 = name;
    });
  }
  void StoreCity(ULONG id, const char* name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  void StoreState(ULONG id, const char* abbreviation) {
    Store(Access::KVL01300, [&] {
      CEST.KVL01301 = id;
      CEST.KVL01303 = abbreviation;
    });
  }
  // The id sets the order in which a trip's advances are listed, and an amount of 0 is still
  // listed with its reference.
  void StoreAdvance(ULONG id, const char* office, ULONG trip, const char* amount, const char* reference) {
    Store(Access::KVL03950, [&] {
      TANT.KVL03951 = id;
      TANT.KVL03952 = office;
      TANT.KVL03953 = trip;
      TANT.KVL03958 = Number::Parse(amount);
      TANT.KVL03962 = reference;
    });
  }
  // Origin and destination are city ids, and the listing prefers them to the parties' cities.
  void StoreRouteOf(ULONG id, const char* name, ULONG origin, ULONG destination) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = name;
      RUTA.KVL03403 = origin;
      RUTA.KVL03404 = destination;
    });
  }
  // Partner 0 means the unit belongs to the company itself; another value is the id given to
  // StorePartner.
  void StoreUnitOf(ULONG id, const char* economic, ULONG partner) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = economic;
      UNI.KVL03219 = partner;
    });
  }
};

}  // namespace kvl::test
