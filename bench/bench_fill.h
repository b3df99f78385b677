// Tables filled record by record through the storage layer, for the
// benchmarks' setup; and the numbers 1..n a raw insert selects from.
#pragma once

#include <string>

#include "bench_timing.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"

namespace kvl::bench {

// The table in file holding n records, set(rec, i) giving record i (1..n)
// from a cleared record, written in one transaction. A table that already
// holds n records, from an earlier run, is kept as it is. A table that does
// not open or fill fails the run.
template <class Rec, class F>
void Fill(const kvl::storage::TableDesc& desc, const std::string& file, int n, F set) {
  Rec rec;
  kvl::storage::Table t(desc, &rec);
  if (!t.open(file)) return Failed("cannot open " + file + ": " + t.error().text);
  if (t.records() == n) return;
  if (!t.empty() || !kvl::storage::logout(60, {&t}))
    return Failed("cannot empty " + file + ": " + kvl::storage::lastError().text);
  for (int i = 1; i <= n; ++i) {
    rec = Rec{};
    set(rec, i);
    if (!t.add()) {
      Failed("cannot add to " + file + ": " + t.error().text);
      kvl::storage::rollback();
      return;
    }
  }
  if (!kvl::storage::commit()) Failed("cannot fill " + file + ": " + kvl::storage::lastError().text);
}

// The head of a raw statement whose SELECT reads i from 1 to n out of n.
inline std::string UpTo(int n) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) + ") ";
}

}  // namespace kvl::bench
