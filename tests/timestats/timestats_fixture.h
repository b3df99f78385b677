// Loading and unloading time statistics: the review fixture with the local
// movements, trips, goods lines, units, drivers and packaging open, and
// builders of their rows.
#pragma once

#include <string>
#include <vector>

#include "documents/time_statistics/time_statistics.h"
#include "review/review_fixture.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test {

// Rows for the time statistics tests are built here and the computed result is flattened to text
// for comparison. A test fills a Move, overriding just the fields it cares about, and Movement
// copies it into the movements table. TimesType, Goods and Notes write the surrounding document
// data, and Notes needs its document stored first. Range then builds the selection, and Listed
// turns the resulting rows into short strings. The builders work through shared record buffers
// such as MPAT and MDOC, so each call overwrites what the previous one left there.
struct Move {
  const char* type = "CP";
  ULONG folio = 1;
  const char* kind = "Carga";
  LONG arrival = 0, arrivalTime = 0, entry = 0, entryTime = 0, end = 0, endTime = 0;
  LONG appointment = 0, appointmentTime = 0;
  const char* refs[5] = {"", "", "", "", ""};
  const char* shipment = "";
  ULONG unloadNo = 0;
  BYTE rejected = 0;
  const char* rejectFolio = "";
  const char* reason = "";
  const char* rejectedQty = "0";
  const char* rejectedWeight = "0";
  const char* place = "";
};

class TimesTest : public ReviewTest {
 protected:
  void SetUp() override {
    ReviewTest::SetUp();
    // Runs after the base set-up; a table that does not open ends the set-up at once, with its
    // label in the failure message.
    for (AccessRef t : {Access::KVL43920, Access::KVL03910, Access::KVL02910, Access::KVL02850, Access::KVL03210,
                        Access::KVL03600, Access::KVL02400})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }
  // A document type listed in trip reports (or not).
  static void TimesType(const char* code, BYTE listed = 1) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      // The temporary string lives until the end of this statement, so its pointer is valid for
      // the assignment but must not be kept.
      TDOC.KVL02102 = (std::string("Tipo ") + code).c_str();
      TDOC.KVL02110 = 1;
      TDOC.KVL02112 = 1;
      TDOC.KVL02120 = listed;
    });
  }
  void Movement(const Move& m) {
    // Numbers follow the row count: with two rows stored the next gets 3. Deleting a row between
    // calls could repeat a number.
    const ULONG id = static_cast<ULONG>(Count(Access::KVL43920)) + 1;
    Store(Access::KVL43920, [&] {
      MPAT.KVL43921 = "MTY";
      MPAT.KVL43922 = id;
      MPAT.KVL43925 = m.type;
      MPAT.KVL43926 = m.folio;
      MPAT.KVL43929 = m.kind;
      MPAT.KVL43930 = m.arrival;
      MPAT.KVL43931 = m.arrivalTime;
      MPAT.KVL43932 = m.entry;
      MPAT.KVL43933 = m.entryTime;
      MPAT.KVL43934 = m.end;
      MPAT.KVL43935 = m.endTime;
      MPAT.KVL43953 = m.appointment;
      MPAT.KVL43954 = m.appointmentTime;
      MPAT.KVL43936 = m.refs[0];
      // References two to five go to a separate run of fields, not to those after the first one.
      MPAT.KVL43943 = m.refs[1];
      MPAT.KVL43944 = m.refs[2];
      MPAT.KVL43945 = m.refs[3];
      MPAT.KVL43946 = m.refs[4];
      MPAT.KVL43941 = m.shipment;
      MPAT.KVL43942 = m.unloadNo;
      MPAT.KVL43947 = m.rejected;
      MPAT.KVL43948 = m.rejectFolio;
      MPAT.KVL43949 = m.reason;
      // Quantities arrive as text, so a value like "12.345" never passes through binary floating
      // point.
      MPAT.KVL43950 = Decimal<11, 3>(m.rejectedQty);
      MPAT.KVL43951 = Decimal<11, 3>(m.rejectedWeight);
      MPAT.KVL43952 = m.place;
    });
  }
  static void Notes(const char* type, ULONG folio, const std::string& notes) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    // The fetch loads the whole record by type and folio, so the update changes the notes alone.
    // If it fails, the assertion returns before anything is written.
    ASSERT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
    MDOC.KVL02820 = notes;
    ASSERT_EQ(Access::KVL02800->TryUpdate(), Level::Benign);
  }
  static void Goods(const char* type, ULONG folio, ULONG line, const char* what, const char* qty, const char* kg,
                    ULONG packaging = 0) {
    Store(Access::KVL02910, [&] {
      DCPOR.KVL02911 = type;
      DCPOR.KVL02912 = folio;
      DCPOR.KVL02913 = line;
      DCPOR.KVL02914 = what;
      DCPOR.KVL02915 = Decimal<11, 3>(qty);
      DCPOR.KVL02916 = packaging;
      DCPOR.KVL02917 = Decimal<11, 3>(kg);
    });
  }
  static timestats::Selection Range(timestats::Kind kind, LONG from, LONG to) {
    timestats::Selection s;
    s.kind = kind;
    s.dateFrom = from;
    s.dateTo = to;
    return s;
  }
  static std::vector<std::string> Listed(const timestats::TimesData& d) {
    std::vector<std::string> out;
    // Records are numbered from 1, so the last index equals the count; an empty result gives an
    // empty list.
    for (std::size_t i = 1; i <= d.QRELACION.Records(); ++i) {
      const timestats::TimesRow& r = d.QRELACION.At(i);
      // Order "A", type "CP" and folio 7 give "A:CP7".
      out.push_back(std::string(text::Clip(r.QORDEN.View())) + ":" + std::string(text::Clip(r.QTDOCTO.View())) +
                    std::to_string(r.QFOLIO));
    }
    return out;
  }
};

}  // namespace kvl::test
