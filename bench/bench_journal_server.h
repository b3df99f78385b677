// The journal the journal benchmarks' server cases write, shared by them:
// emptied before each run, read back whole after it, and the program's
// compared with the raw side's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_server.h"
#include "bench_timing.h"
#include "runtime/core/datetime.h"
#include "data/frame/globals.h"
#include "runtime/core/ini.h"
#include "tables/control.h"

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

// A journal benchmark's company in the folder base (on SQLite or on the
// server): its record, which names the folder, and an account structure of
// two levels, of four digits and of second; the accounts file returned.
inline std::string FillJournalCompany(const std::string& base, int second) {
  GLO.NOMBRE = "Transportes Uno";
  Fill<KVL00000>(desc::KVL00000, base + "KVL00000.Kdt", 1, [&](KVL00000& r, int) {
    r.KVL00003 = "Transportes Uno";
    r.KVL00025 = base;
  });
  const std::string accounts = base + "KVL01010.Kdt";
  ini::PutLong(accounts, "CUENTAS", "NIVELES", 2);
  ini::PutLong(accounts, "CUENTAS", "NIVEL1", 4);
  ini::PutLong(accounts, "CUENTAS", "NIVEL2", second);
  return accounts;
}

// The company a journal benchmark's server cases run on: its catalogs, as
// fill writes them for the SQLite cases, on a schema of the test server;
// the rows the run reads written there by writeRows (which keeps those of
// an earlier run that left as many); the raw link the raw side runs on and
// reads back through; the month both read. stem names its folders and
// schema: "traffic-journals" is served from kavrel-traffic-journals-bench-pg
// on schema bench_traffic_journals; longest: the longest folder name the
// company's records hold; tables gives the run's tables (asked again once
// the company is made: making it makes the tables' managers anew). Not
// ready when there is no server or a step failed.
struct JournalServer {
  Server server;
  std::unique_ptr<Company> company;
  RawLink raw;
  int rows = ServerRowsWanted(20000);  // KAVREL_BENCH_SERVER_ROWS
  LONG first = Date(3, 1, 2019), last = Date(3, 31, 2019);
  std::string s;  // the schema, quoted, and "."
  std::string accounts;
  bool ready = false;

  JournalServer(const std::string& stem, std::size_t longest, std::vector<FileManager*> (*tables)(),
                const std::function<void(const std::string& base, std::string& accounts)>& fill,
                const std::function<bool(JournalServer&)>& writeRows)
      : server(std::filesystem::temp_directory_path() / ("kavrel-" + stem + "-bench-pg"),
               Underscored(stem + "-bench").c_str()) {
    if (!server.here()) return;
    // The SQLite cases' tables, when they ran, are closed: the run opens the server's.
    for (FileManager* f : tables())
      while (f->Opened()) f->Close();
    company = std::make_unique<Company>("kavrel-" + stem + "-bench-server", true, longest);
    const std::string schema = "bench_" + Underscored(stem);
    if (!server.keepFolder(company->folder, schema, false)) return;
    fill(company->base, accounts);
    if (!server.OpenOn(schema, tables(), raw, s) || !writeRows(*this)) return;
    ready = Exec("ANALYZE") && Reset();
  }

  bool Exec(const std::string& sql) { return raw.Exec(sql); }
  std::string Text(const std::string& sql) { return raw.Text(sql); }
  // No journal, the counter at 0.
  bool Reset() { return ResetJournals(raw, s, accounts); }
  std::string Written(std::string& lines) { return JournalsWritten(raw, s, lines); }

 private:
  static std::string Underscored(std::string name) {
    for (char& c : name)
      if (c == '-') c = '_';
    return name;
  }
};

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

// The raw side's run of the month on the server, timed as the program's is
// (TimedServerJournal): in one transaction, read(run) sends the statements
// the program sends to read (run(sql, params, result); a statement that
// fails fails the case) and gives the journal's lines, which the line and
// entry statements then write (InsertJournal). What it wrote is read back
// into raw and compared with the program's when that ran first.
template <class Read>
void TimedRawServerJournal(benchmark::State& state, const char* name, JournalServer& d, const std::string& line,
                           const std::string& entry, Read&& read, std::string& raw, const std::string& program) {
  if (!d.ready) return Fail(state, "no database server");
  bool right = true;
  std::string lines;
  Timed(
      state, name, [&] { right = right && d.Reset(); },
      [&] {
        storage::Error err;
        const auto run = [&](const std::string& sql, const storage::pg::Params& p, storage::pg::Result* out) {
          if (right && !d.raw.run(sql, p, out, err)) {
            Failed("%s: %s\n", sql.c_str(), err.text.c_str());
            right = false;
          }
        };
        right = right && d.raw.exec("BEGIN", err);
        const std::vector<JournalLine> journal = read(run);
        InsertJournal(run, line, entry, journal, d.last);
        right = right && d.raw.exec("COMMIT", err);
      },
      [&] { raw = d.Written(lines); });
  if (!right) return Fail(state, "a statement failed");
  CompareJournals(state, raw, program);
  state.counters["rows"] = d.rows;
}

}  // namespace kvl::bench
