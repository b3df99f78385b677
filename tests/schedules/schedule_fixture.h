// Waybills, offices and trips for the schedule of loading and unloading,
// its movements read back, and saves made without a window.
#pragma once

#include <string>
#include <vector>

#include "documents/schedules/schedule.h"
#include "runtime/abc/files/open_tables.h"
#include "schedule_rows.h"
#include "tripform/trip_fixture.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::test {

// Runs schedule saves with the tables open and reads back what they wrote. The save helpers read
// each waybill afresh by type and folio, then hand it to the save together with the schedule. The
// readers fetch through shared record buffers and return copies, so a later fetch does not change
// what a test already holds. Rows are stored beforehand with the helpers of the base classes.
class ScheduleTest : public TripTest, public ScheduleRows {
 protected:
  // The buffer is cleared before the office key is set, so nothing from an earlier fetch takes
  // part. The value is the last number given out: 10 means the next movement is 11.
  ULONG MovementCounter(const char* office) {
    FileManager& f = *Access::KVL03810;
    f.Open();
    f.ClearBuffer();
    TOFI.KVL03811 = office;
    EXPECT_EQ(f.TryFetch(KVL03810::PKID_OFICINA), Level::Benign);
    const ULONG c = TOFI.KVL03816;
    f.Close();
    return c;
  }
  // Every movement in number order.
  std::vector<KVL43920> Movements() {
    return Rows<KVL43920>(Access::KVL43920, KVL43920::PKMOVIMIENTO, [] { return MPAT; });
  }
  // "number office type folio kind driver unit": what says where a movement stands.
  std::vector<std::string> MovementKeys() {
    std::vector<std::string> keys;
    for (const KVL43920& m : Movements())
      keys.push_back(std::to_string(m.KVL43922) + " " + std::string(text::Clip(m.KVL43921.View())) + " " +
                     std::string(text::Clip(m.KVL43925.View())) + " " + std::to_string(m.KVL43926) + " " +
                     std::string(text::Clip(m.KVL43929.View())) + " " + std::to_string(m.KVL43927) + " " +
                     std::to_string(m.KVL43928));
    return keys;
  }
  KVL02800 Document(const char* type, ULONG folio) {
    FileManager& f = *Access::KVL02800;
    f.Open();
    f.ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    EXPECT_EQ(f.TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
    const KVL02800 d = MDOC;
    f.Close();
    return d;
  }

  // The tables a dialog opens.
  struct Open {
    OpenTables tables{{Access::KVL02800, Access::KVL02830, Access::KVL02840, Access::KVL03400, Access::KVL03600,
                       Access::KVL03000, Access::KVL03810, Access::KVL03910, Access::KVL03920, Access::KVL43920,
                       Access::KVL03990, Access::KVL13910, Access::KVL01200, Access::KVL01300, Access::KVL03210,
                       Access::KVL03310}};
  };
  // The defaults, an empty office and trip 0, stand for a waybill that has no trip yet.
  schedules::SaveResult SaveWaybill(const char* type, ULONG folio, const schedules::Schedule& s,
                                    const char* office = "", ULONG trip = 0) {
    // Opened before ReadWaybill and held until the function returns, so the read and the save both
    // find the tables open.
    Open open;
    return schedules::SaveWaybillSchedule(schedules::ReadWaybill(type, folio), s, office, trip);
  }
  schedules::SaveResult SaveBoth(const char* type, ULONG folio, const char* type2, ULONG folio2,
                                 const schedules::Schedule& s) {
    Open open;
    const schedules::Waybill first = schedules::ReadWaybill(type, folio);
    const schedules::Waybill second = schedules::ReadWaybill(type2, folio2);
    // The second waybill is passed even when its folio is 0, so the save has to recognise an
    // absent one by its contents, not by a null pointer.
    return schedules::SaveDocumentSchedules(first, &second, s);
  }
};

}  // namespace kvl::test
