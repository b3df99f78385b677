// A document type's code changed through its save, with the documents of
// that type carried to the new code in the same transaction, against raw
// SQL UPDATEs of the same rows in one transaction on the same database.
// The documents are made afresh in a temporary folder by one raw INSERT;
// KAVREL_BENCH_ROWS sets how many (200000 unless given). Each iteration
// moves every document from one code to the other, so the rows change every
// time. The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_company.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "documents/doctypes/doctype_save.h"
#include "tables/document_accounting.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"

namespace {

const char* const kCodes[] = {"CPT", "CPX"};

kvl::bench::Ratios ratios{"type save", {{"CodeChange", "Save_CodeChange", "Raw_CodeChange"}}, 1e3, "ms"};

// The company's tables in a temporary folder: one document type and its
// documents.
struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-doctype-cascade-bench", true};
  int rows = kvl::bench::RowsWanted(200000);
  int current = 0;  // the index of the code the documents carry now

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL02100, kvl::Access::KVL02110, kvl::Access::KVL02120,
                               kvl::Access::KVL02130, kvl::Access::KVL02140, kvl::Access::KVL02800});
    const auto types = kvl::bench::Company::Raw(kvl::Access::KVL02100),
               documents = kvl::bench::Company::Raw(kvl::Access::KVL02800);
    if (types.conn != documents.conn || types.schema != documents.schema)
      kvl::bench::Failed("the types and the documents are not in one database\n");
    db = documents.conn != nullptr ? documents.conn->db : nullptr;
    schema = "\"" + documents.schema + "\"";

    kvl::Access::KVL02100->ClearBuffer();
    kvl::TDOC.KVL02101 = kCodes[0];
    kvl::TDOC.KVL02102 = "Carta Porte";
    kvl::TDOC.KVL02116 = "Factura";
    kvl::TDOC.KVL02103 = 20;
    if (kvl::Access::KVL02100->TryInsert() != kvl::Level::Benign) kvl::bench::Failed("cannot add the type\n");
    Fill();
  }

  // The documents of the type: folios 1..rows over 500 clients and a year
  // of dates, each with a description and an amount.
  void Fill() const {
    Exec("BEGIN IMMEDIATE");
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
         ") INSERT INTO " + schema +
         ".\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02804, KVL02805, KVL02810, KVL02821, KVL02834) "
         "SELECT '" + kCodes[0] + "', i, i % 500 + 1, i % 7, 80000 + i % 365, 'Carta porte ' || i, i * 137, i / 3 "
         "FROM n");
    Exec("COMMIT");
  }

  // The documents that carry code.
  long long Count(const char* code) const {
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT count(*) FROM " + schema + ".\"KVL02800\" WHERE KVL02801 = ?";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    sqlite3_bind_text(st, 1, code, -1, SQLITE_STATIC);
    const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  }
};

Data& data() {
  static Data d;
  return d;
}

template <class F>
void Timed(benchmark::State& state, const char* name, F&& change) {
  Data& d = data();
  double total = 0;
  for (auto _ : state) {
    const char* from = kCodes[d.current];
    const char* to = kCodes[1 - d.current];
    const double s = change(from, to);
    if (s < 0) {
      kvl::bench::Fail(state, "the change failed");
      break;
    }
    state.SetIterationTime(s);
    total += s;
    d.current = 1 - d.current;
    if (d.Count(to) != d.rows) {
      kvl::bench::Fail(state, "not every document carries the new code");
      break;
    }
  }
  state.counters["rows"] = d.rows;
  if (state.iterations() > 0) kvl::bench::seconds[name] = total / static_cast<double>(state.iterations());
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The type read and loaded as its form does, the code changed and saved.
void BM_Save_CodeChange(benchmark::State& state) {
  Timed(state, "Save_CodeChange", [](const char* from, const char* to) {
    kvl::Access::KVL02100->ClearBuffer();
    kvl::TDOC.KVL02101 = from;
    if (kvl::Access::KVL02100->TryFetch(kvl::KVL02100::PKID_TIPODOCTO) != kvl::Level::Benign) return -1.0;
    kvl::Document doc(kvl::doctypes::DocumentTypeTables());
    if (!doc.Load()) return -1.0;
    kvl::TDOC.KVL02101 = to;
    kvl::SaveFailure failure;
    const auto start = std::chrono::steady_clock::now();
    const bool saved = kvl::doctypes::SaveDocumentType(doc, kvl::accounting::HeaderValues{}, failure);
    const double s = Since(start);
    if (!saved)
      kvl::bench::Failed("save refused: %s %s (file %s, field %d, message %d %s)\n", failure.text.c_str(),
                   failure.error.text.c_str(), failure.file ? failure.file->FileName().c_str() : "-",
                   failure.checkedField, failure.message, failure.messageFile.c_str());
    return saved ? s : -1.0;
  });
}
BENCHMARK(BM_Save_CodeChange)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// The type's row and its documents' rows changed by two prepared UPDATEs.
void BM_Raw_CodeChange(benchmark::State& state) {
  Data& d = data();
  sqlite3_stmt* type = nullptr;
  sqlite3_stmt* documents = nullptr;
  sqlite3_prepare_v2(d.db, ("UPDATE " + d.schema + ".\"KVL02100\" SET KVL02101 = ?1, _chg = _chg + 1 WHERE KVL02101 = ?2").c_str(),
                     -1, &type, nullptr);
  sqlite3_prepare_v2(d.db, ("UPDATE " + d.schema + ".\"KVL02800\" SET KVL02801 = ?1, _chg = _chg + 1 WHERE KVL02801 = ?2").c_str(),
                     -1, &documents, nullptr);
  Timed(state, "Raw_CodeChange", [&](const char* from, const char* to) {
    const auto start = std::chrono::steady_clock::now();
    bool ok = sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (sqlite3_stmt* st : {type, documents}) {
      sqlite3_bind_text(st, 1, to, -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, from, -1, SQLITE_STATIC);
      ok = ok && sqlite3_step(st) == SQLITE_DONE;
      sqlite3_reset(st);
    }
    ok = sqlite3_exec(d.db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    const double s = Since(start);
    if (!ok) kvl::bench::Failed("raw update: %s\n", sqlite3_errmsg(d.db));
    return ok ? s : -1.0;
  });
  sqlite3_finalize(type);
  sqlite3_finalize(documents);
}
BENCHMARK(BM_Raw_CodeChange)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
