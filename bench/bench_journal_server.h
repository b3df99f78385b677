// The journal the journal benchmarks' server cases write, shared by them:
// emptied before each run, read back whole after it, and the program's
// compared with the raw side's.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench_server.h"
#include "bench_timing.h"
#include "runtime/core/ini.h"

namespace kvl::bench {

// No journal on schema s (quoted, with its "."), the counter in accounts
// at 0.
inline bool ResetJournals(RawLink& raw, const std::string& s, const std::string& accounts) {
  kvl::ini::PutLong(accounts, "CUENTAS", "CONSECUTIVO", 0);
  return raw.Exec("DELETE FROM " + s + "\"KVL01890\"") && raw.Exec("DELETE FROM " + s + "\"KVL01880\"") &&
         raw.Exec("VACUUM ANALYZE " + s + "\"KVL01890\", " + s + "\"KVL01880\"");
}

// Every column of every journal entry and line written on schema s, as one
// text, and how many lines.
inline std::string JournalsWritten(RawLink& raw, const std::string& s, std::string& lines) {
  lines = raw.Text("SELECT count(*) FROM " + s + "\"KVL01890\"");
  const auto of = [&](const char* table, const char* order) {
    return "SELECT coalesce(string_agg((to_jsonb(t) - '_pos' - '_chg')::text, '|' ORDER BY " + std::string(order) +
           "), '') FROM " + s + "\"" + table + "\" t";
  };
  return raw.Text(of("KVL01880", "\"KVL01881\", \"KVL01882\"")) + "\n" +
         raw.Text(of("KVL01890", "\"KVL01891\", \"KVL01892\", \"KVL01893\""));
}

// Fails the run when the other side wrote another journal (nothing to
// compare before the other side has run), saying where they part.
inline void CompareJournals(benchmark::State& state, const std::string& mine, const std::string& other) {
  if (other.empty() || mine == other) return;
  std::size_t at = 0;
  while (at < mine.size() && at < other.size() && mine[at] == other[at]) ++at;
  const std::size_t from = at > 120 ? at - 120 : 0;
  Fail(state, "the run and the raw statements wrote other journals: ..." + mine.substr(from, 240) + " against ..." +
                  other.substr(from, 240));
}

}  // namespace kvl::bench
