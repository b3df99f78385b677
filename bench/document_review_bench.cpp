// The review of KAVREL_BENCH_ROWS documents of one type (100000 unless
// given), each with an item line, waybill data and a posted receivable,
// against the raw SQLite work beneath: the documents read in key order, and
// for each its concept charges, item lines, goods lines, waybill data and
// parent movement read by key (its type and movement type once, as the
// review reads them once a page), the checks computed on the stored scaled
// figures. Every tenth document's line total is off, so both find rows.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_company.h"
#include "bench_fill.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "utilities/document_review/document_review.h"

namespace {

// Both benchmarks work on one shared company, filled and opened when the first of them asks for
// it, before any timing starts. One side runs the review into a queue and counts its rows. The
// other walks the documents with prepared statements and adds one for each figure that does not
// agree. Both counts are held against the same expected number, so a run that found the wrong rows
// is reported as failed.
kvl::bench::Ratios ratios{"document review",
                          {{"Review of a type's documents", "DocumentReview_All", "Raw_DocumentReview_All"}},
                          1e3,
                          "ms",
                          "raw SQLite work"};

using kvl::bench::Fill;

// The constructor body needs company.base, so the company is declared first. The raw connection
// comes after it and is therefore destroyed before it.
struct Data {
  kvl::bench::Company company{"kavrel-document-review-bench"};
  int rows = kvl::bench::RowsWanted(100000);
  kvl::LONG day = kvl::Date(3, 10, 2019);
  kvl::bench::RawDatabase raw;
  std::size_t expected = 0;

  Data() {
    using namespace kvl;
    const std::string& base = company.base;
    Fill<KVL02000>(desc::KVL02000, base + "KVL02000.Kdt", 1, [](KVL02000& r, int) { r.KVL02016 = "Porcentaje"; });
    // The raw loop skips a document whose type has no row here, so without this record it would
    // find nothing.
    Fill<KVL02100>(desc::KVL02100, base + "KVL02100.Kdt", 1, [](KVL02100& r, int) {
      r.KVL02101 = "FA";
      r.KVL02102 = "Factura";
    });
    // Movement type 5 is the one the documents and receivables below carry. Without it the raw
    // loop would leave out the receivable comparison.
    Fill<KVL01700>(desc::KVL01700, base + "KVL01700.Kdt", 1, [](KVL01700& r, int) {
      r.KVL01701 = 5;
      r.KVL01702 = "Factura";
      r.KVL01703 = "Cargo";
    });
    // The figures fit together: 1000 subtotal plus 160 VAT less the 40 withheld in the waybill
    // data gives the total of 1120. A change to one of them needs the others changed too, or each
    // document would be reported.
    Fill<KVL02800>(desc::KVL02800, base + "KVL02800.Kdt", rows, [&](KVL02800& r, int i) {
      r.KVL02801 = "FA";
      r.KVL02802 = static_cast<ULONG>(i);
      r.KVL02803 = static_cast<ULONG>(1 + i % 500);
      r.KVL02805 = day;
      r.KVL02821 = 1000;
      r.KVL02824 = 160;
      r.KVL02825 = Number::Parse("1120.00");
      r.KVL02830 = 5;
    });
    Fill<KVL02900>(desc::KVL02900, base + "KVL02900.Kdt", rows, [&](KVL02900& r, int i) {
      r.KVL02901 = "FA";
      r.KVL02902 = static_cast<ULONG>(i);
      r.KVL02903 = 1;
      r.KVL02910 = 100;
      r.KVL02911 = 10;
      r.KVL02913 = 16;
      r.KVL02918 = 1000;
      r.KVL02921 = 160;
      // 1000 + 160 makes 1160, so 1100 is 60 off. The document's own sums are built from the other
      // line columns, so the wrong total counts once and does not spread.
      r.KVL02922 = i % 10 == 0 ? 1100 : 1160;
    });
    Fill<KVL02830>(desc::KVL02830, base + "KVL02830.Kdt", rows, [&](KVL02830& r, int i) {
      r.KVL02831 = "FA";
      r.KVL02832 = static_cast<ULONG>(i);
      r.KVL02846 = 40;
    });
    // The key (5, "FA", i) repeats the document's movement type, type and number, so each document
    // finds its receivable, with equal total, VAT and retention.
    Fill<KVL01800>(desc::KVL01800, base + "KVL01800.Kdt", rows, [&](KVL01800& r, int i) {
      r.KVL01802 = 5;
      r.KVL01803 = "FA";
      r.KVL01804 = static_cast<ULONG>(i);
      r.KVL01808 = Number::Parse("1120.00");
      r.KVL01815 = 160;
      r.KVL01822 = 40;
    });
    // One finding for each tenth document: 10000 for 100000 rows.
    expected = static_cast<std::size_t>(rows / 10);
    company.Open({Access::KVL01700, Access::KVL01800, Access::KVL02000, Access::KVL02100, Access::KVL02800,
                  Access::KVL02820, Access::KVL02830, Access::KVL02840, Access::KVL02900, Access::KVL02910});
    raw.Attach(Access::KVL02800);
  }
  std::string Table(const char* label) const { return raw.schema + ".\"" + label + "\""; }
};

// Built on the first call and kept until the program ends, so the filling is paid once and both
// sides read the same data.
Data& data() {
  static Data d;
  return d;
}

void BM_DocumentReview_All(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  // Stays false once any iteration has counted wrongly, so a later good one cannot hide it.
  bool right = true;
  std::size_t seen = 0;
  kvl::bench::Timed(
      state, "DocumentReview_All", [] {},
      [&] {
        kvl::docreview::Request r;
        r.range.type = "FA";
        kvl::Queue<kvl::docreview::QIMPRIME> rows;
        kvl::docreview::Run(r, kvl::docreview::ReadSettings(), {}, rows);
        seen = rows.Records();
        right = right && seen == d.expected;
      },
      [] {});
  if (!right) kvl::bench::Fail(state, "the review did not find the wrong lines");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_DocumentReview_All)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Raw_DocumentReview_All(benchmark::State& state) {
  Data& d = data();
  if (d.raw.db == nullptr) {
    kvl::bench::Fail(state, "no database");
    return;
  }
  sqlite3_stmt* scan = kvl::bench::RawPrepare(
      d.raw.db, "SELECT KVL02801, KVL02802, KVL02805, KVL02821, KVL02822, KVL02823, KVL02824, KVL02825, KVL02830, "
                "KVL02831 FROM " + d.Table("KVL02800") +
                    " WHERE KVL02801 = 'FA' COLLATE KVL_NOCASE ORDER BY KVL02801 COLLATE KVL_NOCASE, KVL02802");
  // By the keys' own collation, so their indexes serve.
  const auto prepare = [&](const char* table, const std::string& rest) {
    // The text is cut at its first bar: columns before it, condition after it. "KVL02101|KVL02101
    // = ?1" becomes SELECT KVL02101 FROM the table WHERE KVL02101 = ?1. The bar must be there,
    // since without it the whole text would be used for both parts.
    return kvl::bench::RawPrepare(d.raw.db, "SELECT " + rest.substr(0, rest.find('|')) + " FROM " + d.Table(table) +
                                                " WHERE " + rest.substr(rest.find('|') + 1));
  };
  sqlite3_stmt* type = prepare("KVL02100", "KVL02101|KVL02101 = ?1 COLLATE KVL_NOCASE");
  sqlite3_stmt* concepts =
      prepare("KVL02820", "KVL02824, KVL02825|KVL02821 = ?1 COLLATE KVL_NOCASE AND KVL02822 = ?2");
  sqlite3_stmt* lines = prepare("KVL02900",
                                "KVL02910, KVL02911, KVL02912, KVL02913, KVL02914, KVL02918, KVL02919, KVL02920, "
                                "KVL02921, KVL02922|KVL02901 = ?1 COLLATE KVL_NOCASE AND KVL02902 = ?2 ORDER BY "
                                "KVL02903");
  sqlite3_stmt* goods = prepare(
      "KVL02910", "KVL02914, KVL02920|KVL02911 = ?1 COLLATE KVL_NOCASE AND KVL02912 = ?2 ORDER BY KVL02913");
  sqlite3_stmt* waybill = prepare("KVL02830", "KVL02846|KVL02831 = ?1 COLLATE KVL_NOCASE AND KVL02832 = ?2");
  sqlite3_stmt* movementType = prepare("KVL01700", "KVL01701|KVL01701 = ?1");
  sqlite3_stmt* parent = prepare(
      "KVL01800", "KVL01808, KVL01815, KVL01822|KVL01802 = ?1 AND KVL01803 = ?2 COLLATE KVL_NOCASE AND KVL01804 = ?3");
  // Gathered so that one loop checks them and another finalizes them. Finalizing a null statement
  // does nothing, so the cleanup also serves when some failed to prepare.
  const std::vector<sqlite3_stmt*> all{scan, type, concepts, lines, goods, waybill, movementType, parent};
  bool prepared = true;
  for (sqlite3_stmt* s : all) prepared = prepared && s != nullptr;
  if (!prepared) {
    kvl::bench::Fail(state, sqlite3_errmsg(d.raw.db));
  } else {
    std::size_t found = 0;
    // A difference of up to ten cents is accepted. The extra 1e-9 keeps an exact 0.10 from
    // counting when binary rounding puts it slightly above.
    const auto off = [](double a, double b) { return std::fabs(a - b) > 0.1 + 1e-9; };
    // Serves the statements keyed by type and number. SQLite refuses to bind to a statement still
    // in progress, which is why each one is reset after its rows are read.
    const auto bind = [](sqlite3_stmt* s, const std::string& t, long long folio) {
      sqlite3_bind_text(s, 1, t.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(s, 2, folio);
    };
    // The count returns to zero before each iteration; otherwise three runs would add up to three
    // times the expected number.
    kvl::bench::Timed(
        state, "Raw_DocumentReview_All", [&] { found = 0; },
        [&] {
          // Empty means not looked up yet, 0 that the type is missing, 1 that it exists. One value
          // is enough because the scan reads a single type.
          std::optional<int> typed;
          std::map<long long, bool> movementTypes;
          while (sqlite3_step(scan) == SQLITE_ROW) {
            // Copied because SQLite's pointer lasts only until the scan moves on. It cannot be
            // null here, as the scan's condition requires 'FA'.
            const std::string t = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
            const long long folio = sqlite3_column_int64(scan, 1);
            // Decimals are stored as scaled whole numbers: amounts in cents.
            const auto doc = [&](int c) { return static_cast<double>(sqlite3_column_int64(scan, c)) / 100; };
            // The type and the movement types read once, as the review reads them once a page.
            if (!typed) {
              sqlite3_bind_text(type, 1, t.c_str(), -1, SQLITE_TRANSIENT);
              typed = sqlite3_step(type) == SQLITE_ROW ? 1 : 0;
              sqlite3_reset(type);
            }
            if (*typed == 0) continue;
            double subtotal = 0, discount = 0, other = 0, ieps = 0, vat = 0, retention = 0;
            bind(concepts, t, folio);
            while (sqlite3_step(concepts) == SQLITE_ROW) {
              other += static_cast<double>(sqlite3_column_int64(concepts, 0)) / 100;
              vat += static_cast<double>(sqlite3_column_int64(concepts, 1)) / 100;
            }
            sqlite3_reset(concepts);
            // Stays true while no line has a VAT rate; the document's own VAT is then taken in
            // place of the sum.
            bool lineVat = true;
            bind(lines, t, folio);
            while (sqlite3_step(lines) == SQLITE_ROW) {
              // The scale is 100 unless given: the first two columns hold five and three decimals,
              // and the VAT rate is a whole number.
              const auto v = [&](int c, double scale = 100) {
                return static_cast<double>(sqlite3_column_int64(lines, c)) / scale;
              };
              const double s = v(5), ds = v(6), ie = v(7), va = v(8);
              // With the filled values: 100 * 10 * (1 - 0 / 100) = 1000, equal to the stored
              // amount.
              found += off(v(0, 1e5) * v(1, 1e3) * (1 - v(2) / 100), s);
              found += off(std::round((s - ds) * v(4)) / 100, ie);
              // Amount times percentage is already in cents, so it is rounded there and then
              // divided: 1000 * 16 = 16000 cents, or 160.00.
              found += off(std::round((s - ds + ie) * v(3, 1)) / 100, va);
              found += off(s - ds + ie + va, v(9));
              if (v(3, 1) != 0) lineVat = false;
              subtotal += s;
              discount += ds;
              ieps += ie;
              vat += va;
            }
            sqlite3_reset(lines);
            bind(goods, t, folio);
            while (sqlite3_step(goods) == SQLITE_ROW) {
              std::string what = reinterpret_cast<const char*>(sqlite3_column_text(goods, 0));
              // The cast is needed because toupper is undefined for negative char values, which
              // accented letters can give.
              for (char& c : what) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
              // Goods whose text begins with PEAJE, in any case, stay out of the subtotal; the
              // word further on in the text does not exclude them.
              if (what.rfind("PEAJE", 0) != 0) subtotal += static_cast<double>(sqlite3_column_int64(goods, 1)) / 100;
            }
            sqlite3_reset(goods);
            bind(waybill, t, folio);
            // Without a waybill row the retention remains zero.
            if (sqlite3_step(waybill) == SQLITE_ROW) retention = static_cast<double>(sqlite3_column_int64(waybill, 0)) / 100;
            sqlite3_reset(waybill);
            // These two fallbacks make the VAT or discount comparison below pass by itself, and
            // the values also enter the total. They must therefore come before it is computed.
            if (lineVat) vat = doc(6);
            if (discount == 0) discount = doc(4);
            const double total = subtotal - discount + other + ieps + vat - retention;
            // Joined with ||, so a document adds at most one here however many of its sums differ,
            // whereas the line and receivable checks add one per figure.
            found += off(subtotal, doc(3)) || off(discount, doc(4)) || off(ieps, doc(5)) || off(vat, doc(6)) ||
                     off(total, doc(7));
            const long long posted = sqlite3_column_int64(scan, 8);
            if (posted == 0) continue;
            // A new entry is added only the first time a movement type appears; later documents
            // reuse the stored answer without a query.
            const auto [at, added] = movementTypes.try_emplace(posted, false);
            if (added) {
              sqlite3_bind_int64(movementType, 1, posted);
              at->second = sqlite3_step(movementType) == SQLITE_ROW;
              sqlite3_reset(movementType);
            }
            if (!at->second) continue;
            // Bound by hand because the movement type comes first in this key, which moves the
            // number to the third place.
            sqlite3_bind_int64(parent, 1, posted);
            sqlite3_bind_text(parent, 2, t.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(parent, 3, folio);
            const auto due = [&](int c) { return static_cast<double>(sqlite3_column_int64(parent, c)) / 100; };
            // A document without a receivable adds nothing.
            if (sqlite3_step(parent) == SQLITE_ROW)
              found += off(doc(7), due(0)) + off(doc(6), due(1)) + off(retention, due(2));
            sqlite3_reset(parent);
          }
          // Puts the scan back before its first row for the next iteration.
          sqlite3_reset(scan);
        },
        [] {});
    if (found != d.expected) kvl::bench::Fail(state, "the raw work did not find the wrong lines");
  }
  for (sqlite3_stmt* s : all) sqlite3_finalize(s);
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_DocumentReview_All)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
