// The journal the journal benchmarks' server cases write, shared by them:
// emptied before each run, read back whole after it, and the program's
// compared with the raw side's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// The program's run of the month on the server, timed: the journals reset
// before each run, what it wrote read back after it (into program) and
// compared with the raw side's when that ran first. d is the case's server
// data (ready, Reset, Written, first, last, rows); the journal must hold
// lines lines.
template <class Data, class Generate>
void TimedServerJournal(benchmark::State& state, const char* name, Data& d, Generate&& generate, int lines,
                        std::string& program, const std::string& raw) {
  if (!d.ready) return Fail(state, "no database server");
  bool right = true;
  std::string written;
  Timed(
      state, name, [&] { right = right && d.Reset(); }, [&] { right = right && generate(d.first, d.last); },
      [&] { program = d.Written(written); });
  if (!right) return Fail(state, "the journal was not written");
  if (written != std::to_string(lines)) return Fail(state, "the journal has " + written + " lines");
  CompareJournals(state, program, raw);
  state.counters["rows"] = d.rows;
}

// A journal line the raw side writes.
struct JournalLine {
  std::string account;
  std::int64_t first, second;  // the account's segments
  std::string reference;
  std::int64_t debit = 0, credit = 0;
};

// head, then n right-aligned in places (an account's level, a reference).
inline std::string Padded(const char* head, std::int64_t n, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%*lld", head, places, static_cast<long long>(n));
  return text;
}

// The heading of the journal of the month the server cases read.
constexpr std::string_view kJournalHeading = "Movimientos de 01/03/2019 - 31/03/2019";

// The raw side's journal written through run(sql, params, result): each
// line by the statement line (its number, account, segments, reference,
// debit and credit), then the entry by entry (its date last, the heading,
// the sums).
template <class Run>
void InsertJournal(Run& run, const std::string& line, const std::string& entry, const std::vector<JournalLine>& journal,
                   std::int64_t last) {
  using kvl::storage::pg::Params;
  std::int64_t n = 0, debits = 0, credits = 0;
  for (const JournalLine& l : journal) {
    run(line, Params().add(++n).add(l.account).add(l.first).add(l.second).add(l.reference).add(l.debit).add(l.credit),
        nullptr);
    debits += l.debit;
    credits += l.credit;
  }
  run(entry, Params().add(last).add(kJournalHeading).add(debits).add(credits), nullptr);
}

}  // namespace kvl::bench
