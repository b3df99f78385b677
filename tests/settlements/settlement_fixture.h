// The settlement inclusion tests: a driver's trips with their waybill lines,
// movements, fuel notes, advances, concepts and loans stored as another
// station stores them; the routines run on a procedure thread of their own
// with the settlement in its buffer, the boxes they show answered and kept;
// and every row's stamp read back.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/open_tables.h"
#include "support/outside_sql.h"
#include "support/pg_server.h"
#include "support/trip_world.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/settlements/inclusion.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// The defaults describe a finished, uncancelled trip stamped 0, which means free. Its days 80005
// to 80006 lie inside Held's default period of 80001 to 80031, so a test names just the field that
// should make the trip differ. Amounts are text, so cents stay exact.
struct TripAt {
  const char* office = "MTY";
  ULONG number = 1;
  ULONG driver = 1;
  LONG departure = 80005, arrival = 80006;
  BYTE terminated = 1, cancelled = 0;
  ULONG settlement = 0;
  const char* freight = "0";
  const char* commission = "0";
};

// A movement, fuel note or advance: its trip (blank and 0: none), its
// identity (note folio, advance id), date, amounts and stamp.
struct RowAt {
  // StoreMovement, StoreFuel and StoreAdvance share this struct and read just the fields their
  // table has: an advance ignores series, subtotal and charge. Blank office and trip 0 go
  // together; giving one alone makes a row of no stored trip.
  const char* office = "";
  ULONG trip = 0;
  ULONG folio = 1;
  ULONG driver = 1;
  ULONG date = 80010;
  const char* total = "100.00";
  ULONG settlement = 0;
  ULONG charge = 1;                 // movements: the concept
  // Set it below the total to give a row taxes: total 58.00 with subtotal 50.00 leaves 8.00
  // between them.
  const char* subtotal = nullptr;   // none: the total
  const char* payment = "Contado";  // fuel notes
  BYTE internal = 0;
  const char* series = "A";
};

// The default id 1 is the concept that RowAt's charge and StoreLoan's charge refer to.
struct ConceptAt {
  ULONG id = 1;
  const char* type = "Cargo";
  BYTE voucher = 1;
  const char* payment = "Contado";
  BYTE affects = 0, beforeTaxes = 0;
};

// A settlement as its form holds it, and what a routine left of it.
struct Held {
  // Day 80010, RowAt's default date, falls inside this period, and driver 1 is also the default of
  // trips and rows, so a default row is a candidate for a default settlement.
  ULONG folio = 10, driver = 1, from = 80001, to = 80031;
  BYTE fuelAffects = 0, fuelWithTaxes = 0;
};
struct RoutineRun {
  // Stays false when the routine refuses, and also when it does not end before Run stops waiting.
  bool ok = false;
  settlements::SettlementDetail detail;
  std::string amounts;  // LIQ:KVL03905 to KVL03908 after the routine
  std::vector<std::string> boxes;
};

class SettlementTest : public TrafficTest {
 protected:
  // A derived fixture calls this first and adds its own rows afterwards. The capture date 80040
  // lies beyond Held's default period, so a test can tell a period end taken from that date from
  // one set by hand.
  void SetUp() override {
    TrafficTest::SetUp();
    GLO.KVLFECHA = 80040;
    StoreOffice("MTY", "Monterrey");
    StoreOffice("LRD", "Laredo");
    Store(Access::KVL03600, [] {
      TOPE.KVL03601 = 1;
      TOPE.KVL03402 = "Juan Pérez";
    });
    Store(Access::KVL03600, [] {
      TOPE.KVL03601 = 2;
      TOPE.KVL03402 = "Pedro López";
    });
    Store(Access::KVL03210, [] {
      UNI.KVL03211 = 1;
      UNI.KVL03212 = "T-101";
    });
    // Without this concept the default movements and loans would point at a charge that is not
    // stored.
    StoreConcept({});
  }

  void StoreTrip(const TripAt& t) {
    // Fields are passed by name because the record lists driver after settlement, unlike TripAt,
    // and designated initialisers must follow the order in which the target declares them.
    StoreTripRecord({.office = t.office, .number = t.number, .departure = t.departure, .arrival = t.arrival,
                     .settlement = t.settlement, .driver = t.driver, .cancelled = t.cancelled,
                     .terminated = t.terminated, .freight = t.freight, .commission = t.commission});
  }
  void StoreConcept(const ConceptAt& c) {
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = c.id;
      CLIQ.KVL03802 = "Concepto " + std::to_string(c.id);
      CLIQ.KVL03803 = c.type;
      CLIQ.KVL03804 = c.voucher;
      CLIQ.KVL03808 = c.payment;
      CLIQ.KVL03811 = c.affects;
      CLIQ.KVL03812 = c.beforeTaxes;
    });
  }
  void StoreMovement(const RowAt& r) {
    Store(Access::KVL03930, [&] {
      MVIA.KVL03931 = r.office;
      MVIA.KVL03932 = r.trip;
      MVIA.KVL03933 = 80000;
      MVIA.KVL03934 = r.charge;
      MVIA.KVL03936 = r.series;
      MVIA.KVL03937 = r.folio;
      // A null subtotal falls back to the total: "100.00" alone stores 100.00 in both amounts,
      // while total 58.00 with subtotal 50.00 stores 50.00 here and 58.00 in KVL03944.
      MVIA.KVL03938 = Number::Parse(r.subtotal ? r.subtotal : r.total);
      MVIA.KVL03940 = r.date;
      MVIA.KVL03941 = 1;
      MVIA.KVL03942 = r.driver;
      MVIA.KVL03944 = Number::Parse(r.total);
      MVIA.KVL03945 = r.settlement;
    });
  }
  void StoreFuel(const RowAt& r) {
    Store(Access::KVL03940, [&] {
      CVIA.KVL03941 = r.office;
      CVIA.KVL03942 = r.trip;
      CVIA.KVL03944 = 1;
      CVIA.KVL03945 = Number::Parse("50.000");
      CVIA.KVL03947 = Number::Parse(r.subtotal ? r.subtotal : r.total);
      CVIA.KVL03953 = r.series;
      CVIA.KVL03954 = r.folio;
      CVIA.KVL03955 = r.date;
      CVIA.KVL03956 = 1;
      CVIA.KVL03957 = r.driver;
      CVIA.KVL03959 = Number::Parse(r.total);
      CVIA.KVL03960 = r.settlement;
      CVIA.KVL03962 = r.payment;
      CVIA.KVL03963 = r.internal;
    });
  }
  void StoreAdvance(const RowAt& r) {
    Store(Access::KVL03950, [&] {
      // An advance has no series and folio pair; the folio serves as its id, so it must differ
      // between the advances of a test.
      TANT.KVL03951 = r.folio;
      TANT.KVL03952 = r.office;
      TANT.KVL03953 = r.trip;
      TANT.KVL03955 = r.date;
      TANT.KVL03956 = r.driver;
      TANT.KVL03957 = 1;
      TANT.KVL03958 = Number::Parse(r.total);
      TANT.KVL03960 = r.settlement;
    });
  }
  // Kind comes before type, as in "Cargado", "CP". Both are plain text, so swapping them still
  // compiles and stores a wrong line. Type and folio are the pair StoreDocument takes for the
  // document itself.
  void StoreLine(const char* office, ULONG trip, const char* kind, const char* type, ULONG folio) {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = trip;
      DVIA.KVL03923 = type;
      DVIA.KVL03924 = folio;
      DVIA.KVL03926 = kind;
    });
  }
  void StoreDocument(const char* type, ULONG folio, ULONG reference, const std::string& observations) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = type;
      MDOC.KVL02802 = folio;
      MDOC.KVL02808 = reference;
      MDOC.KVL02820 = observations;
    });
  }
  void StoreLoan(ULONG id, const char* amount, const char* instalment, const char* discounted = "0", ULONG charge = 1,
                 ULONG date = 80000) {
    Store(Access::KVL03610, [&] {
      POPE.KVL03611 = id;
      POPE.KVL03615 = date;
      POPE.KVL03616 = 1;
      POPE.KVL03617 = Number::Parse(amount);
      POPE.KVL03618 = charge;
      POPE.KVL03619 = Number::Parse(instalment);
      POPE.KVL03620 = Number::Parse(discounted);
      POPE.KVL03621 = "REF" + std::to_string(id);
      POPE.KVL03622 = "Préstamo";
    });
  }

  // Every stamped or free row as "kind identity=stamp", table by table.
  std::vector<std::string> Stamps() {
    // The result follows table order, then the key's order within a table, so a test that cares
    // about content alone compares it through Sorted. A free row ends in "=0".
    std::vector<std::string> all;
    const auto add = [&all](std::vector<std::string> rows) { all.insert(all.end(), rows.begin(), rows.end()); };
    add(Rows<std::string>(Access::KVL03910, KVL03910::PKVIAJE, [] {
      return "viaje " + std::string(TVIA.KVL03911.Clip()) + std::to_string(TVIA.KVL03912) + "=" +
             std::to_string(TVIA.KVL03924);
    }));
    // The series is part of the identity because a loan's instalment is a movement too: "mov P1"
    // and "mov A1" share folio 1.
    add(Rows<std::string>(Access::KVL03930, KVL03930::AKNOTA, [] {
      return "mov " + std::string(MVIA.KVL03936.Clip()) + std::to_string(MVIA.KVL03937) + "=" +
             std::to_string(MVIA.KVL03945);
    }));
    // The series is left out here, so notes of two series with the same folio would read alike.
    add(Rows<std::string>(Access::KVL03940, KVL03940::PKNOTA, [] {
      return "comb " + std::to_string(CVIA.KVL03954) + "=" + std::to_string(CVIA.KVL03960);
    }));
    add(Rows<std::string>(Access::KVL03950, KVL03950::PKID_ANTICIPO,
                          [] { return "ant " + std::to_string(TANT.KVL03951) + "=" + std::to_string(TANT.KVL03960); }));
    return all;
  }
  // A trip's reference and own commission as stored.
  std::string TripAsStored(const char* office, ULONG number) {
    // Other trips map to an empty string and are skipped. The wanted one has its brackets even
    // when its reference is blank, so it cannot be mistaken for a skipped row, nor for "(none)".
    for (const std::string& t : Rows<std::string>(Access::KVL03910, KVL03910::PKVIAJE, [&] {
           if (TVIA.KVL03911.Clip() != office || TVIA.KVL03912 != number) return std::string();
           return "[" + std::string(TVIA.KVL03934.View()) + "] " + TVIA.KVL03923.ToString();
         }))
      if (!t.empty()) return t;
    return "(none)";
  }

  // Runs a routine on a procedure thread of its own over the settlement
  // held, answering its boxes in turn (then "OK"), and keeps what it left.
  RoutineRun Run(const Held& held, const std::function<bool(settlements::SettlementDetail&)>& routine,
                 std::vector<std::string> answers = {}, settlements::SettlementDetail start = {}) {
    // The result and the flag are shared with the thread, so they stay alive if this method gives
    // up waiting while the routine still runs.
    auto run = std::make_shared<RoutineRun>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    ui::START([held, routine, run, done, start] {
      // The buffers are filled on the procedure's own thread before the routine starts, since the
      // routine takes the settlement from them and receives just the detail as a parameter.
      LIQ.KVL03901 = held.folio;
      LIQ.KVL03902 = held.driver;
      LIQ.KVL03913 = held.from;
      LIQ.KVL03914 = held.to;
      CTRA.KVL03031 = held.fuelAffects;
      CTRA.KVL03032 = held.fuelWithTaxes;
      // A test can pass the detail of an earlier run as the start, to carry on from its lists.
      run->detail = start;
      run->ok = routine(run->detail);
      // The amounts are read before the flag is raised. The flag goes last because it is atomic:
      // once the waiting thread sees it true, it also sees what was written to the run before it.
      run->amounts = LIQ.KVL03905.ToString() + " " + LIQ.KVL03906.ToString() + " " + LIQ.KVL03907.ToString() + " " +
                     LIQ.KVL03908.ToString();
      *done = true;
    });
    std::size_t answered = 0;
    // A shown box blocks the routine, so the waiting thread has to answer it. With 3000 passes of
    // 5 ms the wait ends after about 15 seconds; a pass that answers a box counts but does not
    // sleep.
    for (int i = 0; i < 3000 && !*done; ++i) {
      if (auto m = server->PendingMessage()) {
        run->boxes.push_back(m->text);
        // With answers {"No"} and three boxes, the replies are No, OK, OK. Unused answers are not
        // reported, so a test checks the boxes kept to know how many came.
        EXPECT_TRUE(server->Answer(answered < answers.size() ? answers[answered] : "OK").ok);
        ++answered;
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a method that returns a value.
    EXPECT_TRUE(*done) << "the routine did not end";
    return *run;
  }

  // The statement works on stored values, not on the records' own types: an amount is written in
  // cents, 100000 for 1000.00.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }

  // Another program takes the fuel notes' table away (renames it), or puts
  // it back, on whichever server keeps the folder.
  void FuelNotesAway(bool away) {
    // Renaming keeps the rows, so the notes return with their stamps. Calls must alternate, true
    // then false, since each rename needs the name the other one left.
    const std::string sql = away ? "ALTER TABLE \"KVL03940\" RENAME TO \"KVL03940_away\""
                                 : "ALTER TABLE \"KVL03940_away\" RENAME TO \"KVL03940\"";
    storage::Error err;
    // Exec writes to the database file in the folder, which is not where the table lives when a
    // server keeps it.
    if (onServer())
      ASSERT_TRUE(execOnServer(folder, sql, err)) << sql << ": " << err.text;
    else
      Exec(sql);
  }
};

// Works on a copy and keeps duplicates, so a row listed twice still fails a comparison. The order
// is that of text: "ant 10" comes before "ant 2".
inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The rows of a run's lists: "mov A5 100.00 ded 0.00", "comb 7 …", "ant 3 …".
inline std::vector<std::string> Listed(const settlements::SettlementDetail& d) {
  // Rows keep the order of the run's lists, so a comparison without Sorted also checks that order.
  std::vector<std::string> out;
  for (const auto& m : d.movements)
    out.push_back("mov " + std::string(m.series.Clip()) + std::to_string(m.folio) + " " + m.total.ToString() + " ded " +
                  m.deduction.ToString());
  for (const auto& f : d.fuel)
    out.push_back("comb " + std::to_string(f.folio) + " " + f.total.ToString() + " ded " + f.deduction.ToString());
  // An advance shows its unit number where the other two kinds show a deduction.
  for (const auto& a : d.advances)
    out.push_back("ant " + std::to_string(a.id) + " " + a.amount.ToString() + " " + std::string(a.unitNumber.Clip()));
  return out;
}

}  // namespace kvl::test
