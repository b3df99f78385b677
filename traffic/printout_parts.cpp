/*
 * Reads company and trip data through the shared table buffers and hands it back as text ready for
 * a page. Both functions answer with blank results when a table cannot be used or nothing matches,
 * so a caller has no error to handle. Each call moves the position and buffer of the tables it
 * reads.
 */
#include "traffic/printout_parts.h"

#include <string>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/decimal.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/control.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"

namespace kvl::traffic {

namespace {

// Appends an item to a list, after "/" when the list already holds text.
void Join(std::string& list, std::string_view item) {
  if (!list.empty()) list += '/';
  list += item;
}

}  // namespace

std::string CompanyAddress() {
  FileManager& companies = *Access::KVL00000;
  if (companies.UseFile() != Level::Benign || !Fetch(KVL00000::AKRAZON, GLO.NOMBRE)) return {};
  return text::Clipped(KAVREL.KVL00004.View()) + " " + text::Clipped(KAVREL.KVL00005.View()) + " " +
         text::Clipped(KAVREL.KVL00006.View());
}

TripLoads LoadsOfTrip(std::string_view office, ULONG trip) {
  TripLoads loads;
  FileManager& lines = *Access::KVL03920;
  // Only a blank office together with trip 0 counts as no trip.
  if ((text::Clip(office).empty() && trip == 0) || lines.UseFile() != Level::Benign) return loads;
  lines.ClearBuffer();
  DVIA.KVL03921 = office;
  DVIA.KVL03922 = trip;
  if (lines.SetAt(KVL03920::FKID_VIAJE) != Level::Benign) return loads;
  // SetAt only positions the read, so the loop must stop itself at the first line of another trip
  // or office.
  while (lines.TryNext() == Level::Benign && DVIA.KVL03922 == trip &&
         text::CompareClipped(DVIA.KVL03921.View(), office) == 0) {
    if (text::Clipped(DVIA.KVL03926.View()) == "Enlace") continue;
    std::string type(text::Truncate(DVIA.KVL03923.View(), 4));
    // Truncate leaves at most 4 characters, so the count cannot go negative; "CP" gets two blanks.
    type.append(4 - text::CharCount(type), ' ');
    Join(loads.waybills, type + Format(Number(static_cast<std::int64_t>(DVIA.KVL03924)), Picture::Of("n_6b")));
    FileManager& trailers = *Access::KVL03310;
    if (trailers.UseFile() == Level::Benign && Fetch(KVL03310::PKID_REMOLQUE, DVIA.KVL03925))
      Join(loads.trailers, text::Clipped(REM.KVL03312.View()));
  }
  return loads;
}

}  // namespace kvl::traffic
