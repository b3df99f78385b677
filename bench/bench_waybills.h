// The look-ups a waybill's lists and form show, for benchmarks over many
// waybills: 500 clients (client i in city i % 50 + 1), 200 drivers, 100
// units, 50 cities and 10 routes. Inside the caller's transaction.
#pragma once

#include <string>

#include "bench_company.h"
#include "bench_fill.h"

namespace kvl::bench {

inline void InsertWaybillLookups(const RawDatabase& d) {
  d.Exec(UpTo(500) + "INSERT INTO " + d.schema +
         ".\"KVL00100\"(KVL00101, KVL00101A, KVL00102, KVL00109) SELECT i, '', 'Cliente ' || i, i % 50 + 1 FROM n");
  d.Exec(UpTo(200) + "INSERT INTO " + d.schema + ".\"KVL03600\"(KVL03601, KVL03402) SELECT i, 'Operador ' || i FROM n");
  d.Exec(UpTo(100) + "INSERT INTO " + d.schema + ".\"KVL03210\"(KVL03211, KVL03212) SELECT i, 'T-' || i FROM n");
  d.Exec(UpTo(50) + "INSERT INTO " + d.schema + ".\"KVL01200\"(KVL01201, KVL01202) SELECT i, 'Ciudad ' || i FROM n");
  d.Exec(UpTo(10) + "INSERT INTO " + d.schema +
         ".\"KVL03400\"(KVL03401, KVL03401A, KVL03402) SELECT i, 'R' || i, 'Ruta ' || i FROM n");
}

}  // namespace kvl::bench
