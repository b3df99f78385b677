// The settlement follow-up tests: settlements with their trips, waybill
// lines, routes, movements, fuel notes and advances, and trips waiting for a
// settlement, stored as another station stores them; the tables the runs
// read opened around each run.
#pragma once

#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "tables/catalogs.h"
#include "tables/traffic_catalogs.h"
#include "tests/settlements/settlement_fixture.h"

namespace kvl::test {

// Writes the rows behind a settlement straight into their tables, without any form. Each row
// struct holds defaults, so a test names just the fields it cares about and hands the struct to
// the matching Store method, which copies it into the table's global record buffer inside the
// function given to Store. The defaults join up: settlement 10 is the one that charges and fuel
// notes name, and trip MTY 1 is the one that waybill lines name. Nothing checks these links, so a
// test that changes one side must change the other.
struct SettlementRow {
  ULONG folio = 10, driver = 1;
  LONG paid = 80000, terminated = 0;
  const char* commission = "0";
  const char* reference = "";
};

// With settlement 0 the trip belongs to no settlement yet; give it 10 to attach it to the default
// SettlementRow. Route 0 likewise names no route until a test stores one and passes its id.
struct TripRow {
  const char* office = "MTY";
  ULONG number = 1;
  ULONG settlement = 0, driver = 1, unit = 1, route = 0;
  LONG departure = 80000, arrival = 0;
  ULONG departureKm = 0, arrivalKm = 0;
  BYTE cancelled = 0, terminated = 0, preTrip = 0;
  const char* type = "Cargado";
};

// Office and trip together point at the TripRow they belong to, since trip numbers are stored
// beside their office.
struct LineRow {
  const char* office = "MTY";
  ULONG trip = 1;
  const char* type = "CP";
  ULONG folio = 1;
  ULONG trailer = 0;
  const char* freight = "0";
  const char* fee = "0";
  const char* kind = "Cargado";
};

// The amounts are independent: a subtotal of "100" and a vat of "16" leave the total at "0" unless
// the test also passes "116".
struct ChargeRow {
  ULONG settlement = 10, charge = 1, folio = 1;
  const char* subtotal = "0";
  const char* vat = "0";
  const char* total = "0";
};

struct FuelRow {
  ULONG settlement = 10, folio = 1;
  const char* net = "0";
  const char* vat = "0";
  const char* total = "0";
  const char* payment = "Contado";
  BYTE internal = 0;
};

class SettleFollowTest : public SettlementTest {
 protected:
  void StoreSettlementRow(const SettlementRow& s) {
    Store(Access::KVL03900, [&] {
      LIQ.KVL03901 = s.folio;
      LIQ.KVL03902 = s.driver;
      LIQ.KVL03904 = Number::Parse(s.commission);
      // The period fields below stay at 79990 and 80000 whatever the row says; a different paid
      // value moves KVL03920 alone.
      LIQ.KVL03912 = static_cast<ULONG>(s.terminated);
      LIQ.KVL03913 = 79990;
      LIQ.KVL03914 = 80000;
      LIQ.KVL03919 = s.reference;
      LIQ.KVL03920 = static_cast<ULONG>(s.paid);
    });
  }
  void StoreTripRow(const TripRow& t) {
    Store(Access::KVL03910, [&] {
      TVIA.KVL03911 = t.office;
      TVIA.KVL03912 = t.number;
      TVIA.KVL03913 = t.type;
      TVIA.KVL03915 = t.departure;
      TVIA.KVL03916 = t.arrival;
      TVIA.KVL03918 = t.unit;
      TVIA.KVL03919 = t.route;
      TVIA.KVL03920 = t.departureKm;
      TVIA.KVL03921 = t.arrivalKm;
      TVIA.KVL03924 = t.settlement;
      TVIA.KVL03925 = t.driver;
      TVIA.KVL03926 = t.cancelled;
      TVIA.KVL03927 = t.terminated;
      TVIA.KVL03931 = t.preTrip;
    });
  }
  void StoreLineRow(const LineRow& l) {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = l.office;
      DVIA.KVL03922 = l.trip;
      DVIA.KVL03923 = l.type;
      DVIA.KVL03924 = l.folio;
      DVIA.KVL03925 = l.trailer;
      DVIA.KVL03926 = l.kind;
      // Amounts travel as decimal text and are parsed here, so no binary floating point rounding
      // gets into the stored value.
      DVIA.KVL03927 = Number::Parse(l.freight);
      DVIA.KVL03928 = Number::Parse(l.fee);
    });
  }
  // Sets no office or trip on the movement, so the settlement number is its link to the rest of
  // the data.
  void StoreCharge(const ChargeRow& c) {
    Store(Access::KVL03930, [&] {
      MVIA.KVL03934 = c.charge;
      MVIA.KVL03936 = "A";
      MVIA.KVL03937 = c.folio;
      MVIA.KVL03938 = Number::Parse(c.subtotal);
      MVIA.KVL03940 = 80000;
      MVIA.KVL03942 = 1;
      MVIA.KVL03943 = Number::Parse(c.vat);
      MVIA.KVL03944 = Number::Parse(c.total);
      MVIA.KVL03945 = c.settlement;
    });
  }
  void StoreFuelRow(const FuelRow& f) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03944 = 1;
      CVIA.KVL03947 = Number::Parse(f.net);
      CVIA.KVL03953 = "A";
      CVIA.KVL03954 = f.folio;
      CVIA.KVL03955 = 80000;
      CVIA.KVL03958 = Number::Parse(f.vat);
      CVIA.KVL03959 = Number::Parse(f.total);
      CVIA.KVL03960 = f.settlement;
      CVIA.KVL03962 = f.payment;
      CVIA.KVL03963 = f.internal;
    });
  }
  // Id and settlement are both plain numbers, and amount and reference both plain text, so swapped
  // arguments still compile; keep to the order shown.
  void StoreAdvanceRow(ULONG id, ULONG settlement, const char* amount, const char* reference) {
    Store(Access::KVL03950, [&] {
      TANT.KVL03951 = id;
      TANT.KVL03955 = 80000;
      TANT.KVL03956 = 1;
      TANT.KVL03958 = Number::Parse(amount);
      TANT.KVL03960 = settlement;
      TANT.KVL03962 = reference;
    });
  }
  // A concept with its description and VAT flag.
  void StoreNamedConcept(ULONG id, const std::string& description, const char* type, BYTE voucher,
                         const char* payment, BYTE vat) {
    // Sets neither the limit nor the payables types; a test that depends on those must write them
    // itself.
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = description;
      CLIQ.KVL03803 = type;
      CLIQ.KVL03804 = voucher;
      CLIQ.KVL03807 = vat;
      CLIQ.KVL03808 = payment;
    });
  }
  void StoreCity(ULONG id, const std::string& name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  // Origin and destination are written as given and no city is created, so store both with
  // StoreCity when their names are to be shown.
  void StoreRouteOf(ULONG id, ULONG origin, ULONG destination) {
    Store(Access::KVL03400, [&] {
      RUTA.KVL03401 = id;
      RUTA.KVL03402 = "Ruta " + std::to_string(id);
      RUTA.KVL03403 = origin;
      RUTA.KVL03404 = destination;
    });
  }
  void StoreTrailer(ULONG id, const std::string& number) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
    });
  }
  void StorePartner(ULONG id, const std::string& name) {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
    });
  }
  // The partner is an id as well; StorePartner supplies the name that goes with it.
  void StoreUnitOf(ULONG id, const std::string& number, ULONG partner) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03219 = partner;
    });
  }
};

}  // namespace kvl::test
