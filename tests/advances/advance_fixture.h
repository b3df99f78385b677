// The advance windows' tests: the traffic fixture with the rows an advance
// names (offices, drivers with their deposit limits, units, trips and their
// lines, settlements) stored as another station stores them.
#pragma once

#include <string>
#include <vector>

#include "tables/control.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "support/trip_world.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// Stores the rows that the advance tests start from and reads back what a form left behind.
// StoredAdvance carries one advance with defaults, so a test names just the fields it cares about,
// and StoreAdvance turns it into a table row. SetUp lays down the offices, collaborator 7, two
// drivers and two units that those defaults and the tests refer to; trips, trailers, settings and
// the company are added by the tests that need them. Advances and LastDeposit then give the stored
// outcome in a form that is easy to compare.
struct StoredAdvance {
  ULONG id = 0;
  ULONG driver = 1;
  const char* amount = "0";
  ULONG settlement = 0;
  const char* office = "";
  ULONG trip = 0;
  ULONG unit = 1;
  ULONG operation = 0;
};

class AdvanceTest : public TrafficTest {
 protected:
  void SetUp() override {
    // The base setup comes first because the lines below already store rows. Day 80000 is
    // 09/01/2020, the date the form tests expect to see proposed.
    TrafficTest::SetUp();
    GLO.KVLFECHA = 80000;
    StoreOffice("LRD", "Laredo");
    StoreOffice("MTY", "Monterrey");
    StoreCollaborator(7, "Ana Ruiz");
    StoreDriver(1, "Juan Pérez", "10000.00");
    StoreDriver(2, "Pedro López", "0");
    StoreUnit(1, "T-101");
    StoreUnit(2, "T-202");
  }

  void StoreDriver(ULONG id, const std::string& name, const char* limit, LONG lastDeposit = 0) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = name;
      TOPE.KVL03627 = Number::Parse(limit);
      TOPE.KVL03629 = lastDeposit;
    });
  }
  void StoreTrailer(ULONG id, const std::string& number) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
    });
  }
  // The traffic settings with the deposit limit checked or not.
  void ChecksLimit(bool on) {
    // Emptied first, so a second call replaces the settings row instead of adding another.
    Empty(Access::KVL03000);
    Store(Access::KVL03000, [&] {
      CTRA.KVL03001 = 80000;
      CTRA.KVL03007 = on ? 1 : 0;
    });
  }
  void StoreTrip(const char* office, ULONG number, ULONG driver, ULONG unit, LONG departure, BYTE cancelled = 0,
                 ULONG settlement = 0) {
    // Designated initializers must follow the order in which the record declares its members, so
    // keep this order when adding one.
    StoreTripRecord({.office = office, .number = number, .departure = departure, .unit = unit,
                     .settlement = settlement, .driver = driver, .cancelled = cancelled});
  }
  void StoreAdvance(const StoredAdvance& a) {
    Store(Access::KVL03950, [&] {
      TANT.KVL03951 = a.id;
      TANT.KVL03952 = a.office;
      TANT.KVL03953 = a.trip;
      TANT.KVL03955 = a.operation;
      TANT.KVL03956 = a.driver;
      TANT.KVL03957 = a.unit;
      TANT.KVL03958 = Number::Parse(a.amount);
      TANT.KVL03960 = a.settlement;
      // Writes the advance's row alone: the driver's date of last deposit stays as it was, so a
      // later change to it comes from the form.
      TANT.KVL03961 = 7;
    });
  }
  void StoreCompany() {
    Store(Access::KVL00000, [] {
      KAVREL.KVL00003 = "Transportes Uno";
      // The trailing blanks are deliberate: the receipt is expected to print one blank between
      // street and district.
      KAVREL.KVL00004 = "Av. Juárez 100   ";
      KAVREL.KVL00005 = "Centro";
      KAVREL.KVL00006 = "Monterrey, N.L.";
    });
  }
  // The stored advances as "id:driver:amount".
  std::vector<std::string> Advances() {
    return Rows<std::string>(Access::KVL03950, KVL03950::PKID_ANTICIPO, [] {
      return std::to_string(TANT.KVL03951) + ":" + std::to_string(TANT.KVL03956) + ":" + TANT.KVL03958.ToString();
    });
  }
  LONG LastDeposit(ULONG driver) {
    // -1 stands for a driver that is not stored, apart from 0, the date StoreDriver gives by
    // default.
    LONG date = -1;
    FileManager& f = *Access::KVL03600;
    f.Open();
    f.ClearBuffer();
    TOPE.KVL03601 = driver;
    if (f.TryFetch(KVL03600::PKID_OPERADOR) == Level::Benign) date = TOPE.KVL03629;
    f.Close();
    return date;
  }
};

}  // namespace kvl::test
