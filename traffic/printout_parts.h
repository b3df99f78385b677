// The pieces traffic's printouts (the trip letter, the advance receipt, the
// fuel voucher of a note) build their pages from.
//
// Namespace kvl::traffic.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "runtime/core/types.h"
#include "runtime/report/report.h"

namespace kvl::traffic {

inline report::Font ArialOf(int size, int weight = 400) {
  report::Font f;
  f.name = "Arial";
  f.size = size;
  f.weight = weight;
  return f;
}

using report::Fixed;

// The address line of the company whose legal name is GLO:NOMBRE: its
// three address lines without trailing blanks, joined by a blank; blank when
// no company has that name.
std::string CompanyAddress();

// What a trip hauls, as its receipts print it: each waybill line not of the
// dolly ("Enlace"), in the trip's line order, as its document type (4
// places) and folio (6 places, blank when 0), and the trailers of those
// lines that exist, by economic number; both joined by "/". Blank for no trip.
struct TripLoads {
  std::string waybills, trailers;
};
TripLoads LoadsOfTrip(std::string_view office, ULONG trip);

}  // namespace kvl::traffic
