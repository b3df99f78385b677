// The catalogs around trips, filled for the benchmarks over trips and their
// movements: drivers "Operador <i>", units "ECO-<i>", routes "Ruta <i>",
// offices "O000".. named "Oficina <i>", collaborators "Colaborador <i>" and
// settlements, every even one terminated. Each table in its file under the
// company's folder (base), kept when an earlier run filled it alike.
#pragma once

#include <cstdio>
#include <string>

#include "bench_fill.h"
#include "tables/collaborators.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/trips.h"
#include "tables/units.h"

namespace kvl::bench {

// The office of trip i, out of offices: "O000" to "O099" for 100.
inline std::string TripOffice(int i, int offices) {
  char text[8];
  std::snprintf(text, sizeof text, "O%03d", i % offices);
  return text;
}

inline void FillDrivers(const std::string& base, int n) {
  Fill<KVL03600>(desc::KVL03600, base + "KVL03600.Kdt", n, [](KVL03600& r, int i) {
    r.KVL03601 = static_cast<ULONG>(i);
    r.KVL03402 = "Operador " + std::to_string(i);
  });
}

// drivers > 0: unit i driven by driver i % drivers + 1; else by none.
inline void FillUnits(const std::string& base, int n, int drivers = 0) {
  Fill<KVL03210>(desc::KVL03210, base + "KVL03210.Kdt", n, [drivers](KVL03210& r, int i) {
    r.KVL03211 = static_cast<ULONG>(i);
    r.KVL03212 = "ECO-" + std::to_string(i);
    if (drivers > 0) r.KVL03220 = static_cast<ULONG>(i % drivers + 1);
  });
}

inline void FillRoutes(const std::string& base, int n) {
  Fill<KVL03400>(desc::KVL03400, base + "KVL03400.Kdt", n, [](KVL03400& r, int i) {
    r.KVL03401 = static_cast<ULONG>(i);
    r.KVL03402 = "Ruta " + std::to_string(i);
  });
}

// Office i is TripOffice(i, n).
inline void FillOffices(const std::string& base, int n) {
  Fill<KVL03810>(desc::KVL03810, base + "KVL03810.Kdt", n, [n](KVL03810& r, int i) {
    r.KVL03811 = TripOffice(i, n);
    r.KVL03812 = "Oficina " + std::to_string(i);
  });
}

inline void FillCollaborators(const std::string& base, int n) {
  Fill<KVL01600>(desc::KVL01600, base + "KVL01600.Kdt", n, [](KVL01600& r, int i) {
    r.KVL01601 = static_cast<ULONG>(i);
    r.KVL01602 = "Colaborador " + std::to_string(i);
    r.KVL01604 = "C" + std::to_string(i);
  });
}

// The even settlements terminated on terminated, the odd ones open.
inline void FillSettlements(const std::string& base, int n, kvl::LONG terminated) {
  Fill<KVL03900>(desc::KVL03900, base + "KVL03900.Kdt", n, [terminated](KVL03900& r, int i) {
    r.KVL03901 = static_cast<ULONG>(i);
    r.KVL03912 = i % 2 == 0 ? terminated : 0;
  });
}

}  // namespace kvl::bench
