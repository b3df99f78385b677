// Filling the print queue with the 10,000 documents of one type in a master
// of KAVREL_BENCH_ROWS documents (100000 unless given; the rest of two other
// types, one sorting before it and one after), selected and filled as the
// print run does, against the raw SQLite reads beneath in one read
// transaction: the issuer, the type's documents in key order, then per
// document the same rows read by key with prepared statements (the document,
// its electronic data, its client, origin and destination headers, client,
// client link, cities and states, collaborators, consignee, concepts, the
// document's charges, waybill data and item lines). The run's format prints
// nothing, so no document is marked and every run fills the same queue. The
// ratio is printed at the end; the counters give the queue's rows, the bytes
// it holds (its rows, the values of each document once, and the texts they
// keep outside themselves), those bytes a row, and the process's peak
// resident memory (getrusage), which includes building the master.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_company.h"
#include "bench_timing.h"
#include "data/frame/globals.h"
#include "formats/print_queue.h"
#include "formats/print_run.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace {

kvl::bench::Ratios ratios{"queue fill", {{"PrintQueue", "Fill_Queue", "Raw_Fill"}}, 1e3, "ms"};

constexpr int kRun = 10000;
constexpr int kClients = 500;
constexpr const char* kCompany = "Transportes Uno";

// The item lines of a document, 2 to 12; a document prints at least 9 rows.
int Lines(int folio) { return 2 + folio % 11; }
int RowsOf(int folio) { return std::max(Lines(folio), 9); }
int ClientOf(int folio) { return folio % kClients + 1; }

struct Data : kvl::bench::RawDatabase {
  kvl::bench::Company company{"kavrel-print-queue-bench", true};
  int rows = std::max(kvl::bench::RowsWanted(100000), kRun);

  Data() {
    kvl::bench::Company::Open({kvl::Access::KVL02800, kvl::Access::KVL02100});
    for (kvl::FileManager* t : kvl::formats::FillTables())
      if (t->TryOpen() != kvl::Level::Benign) kvl::bench::Failed("cannot open a table of the fill\n");
    Attach(kvl::Access::KVL02800);
    schema += ".";
    const std::string& s = schema;
    auto numbers = [](int n) {
      return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) + ") ";
    };
    const std::string run = numbers(kRun);
    Exec("BEGIN IMMEDIATE");
    Exec("INSERT INTO " + s + "\"KVL00000\"(KVL00001, KVL00002, KVL00003, KVL00004, KVL00034, KVL00005, KVL00039, "
         "KVL00006, KVL00036, KVL00037, KVL00038, KVL00007, KVL00008, KVL00015) VALUES (1, 'TUNO', '" +
         kCompany + "', 'Av. Juarez', 120, 'Centro', 6600, 'Cuauhtemoc', 'Mexico', 'CDMX', 'Mexico', 55, "
         "55123456, 'TUN-010101-AB1')");
    Exec("INSERT INTO " + s + "\"KVL02100\"(KVL02101, KVL02102, KVL02116, KVL02112) VALUES "
         "('FA', 'Facturas', 'Remisión', 0), ('CP', 'Cartas Porte', 'Remisión', 1), ('RE', 'Remisiones', '', 0)");
    Exec(numbers(5) + "INSERT INTO " + s + "\"KVL01300\"(KVL01301, KVL01302, KVL01303) "
         "SELECT i, 'Estado ' || i, 'E' || i FROM n");
    Exec(numbers(10) + "INSERT INTO " + s + "\"KVL01200\"(KVL01201, KVL01202, KVL01204) "
         "SELECT i, 'Ciudad ' || i, i % 5 + 1 FROM n");
    Exec("INSERT INTO " + s + "\"KVL01600\"(KVL01601, KVL01602) VALUES (1, 'Ana Lopez')");
    Exec(numbers(kClients) + "INSERT INTO " + s + "\"KVL00100\"(KVL00101, KVL00101A, KVL00102, KVL00106, KVL00126, "
         "KVL00108, KVL00109, KVL00110, KVL00112, KVL00113, KVL00123) SELECT i, '', 'Cliente ' || i, 'Reforma', i, "
         "'Centro', i % 10 + 1, i % 5 + 1, 6600 + i, 'CLI-010101-' || i, "
         "'Recibe de lunes a viernes de 9 a 18 horas en el anden principal' FROM n");
    Exec(numbers(kClients) + "INSERT INTO " + s + "\"KVL00110\"(KVL00111, KVL00111A, KVL00112, KVL00113, KVL00114) "
         "SELECT i, '', 1, 55, 5550000 + i FROM n");
    Exec(numbers(kClients) + "INSERT INTO " + s + "\"KVL02300\"(KVL02301, KVL02301A, KVL02302, KVL02303, KVL02305, "
         "KVL02307, KVL02308, KVL02309, KVL02310) SELECT i, '', 1, 'Consignatario ' || i, 'Insurgentes', 'Roma', "
         "i % 10 + 1, i % 5 + 1, 5551000 + i FROM n");
    Exec("INSERT INTO " + s + "\"KVL02200\"(KVL02201, KVL02202) VALUES (1, 'Flete'), (2, 'Maniobras'), (3, 'Seguro')");
    Exec("INSERT INTO " + s + "\"KVL02110\"(KVL02111, KVL02112) VALUES ('FA', 1), ('FA', 2)");
    // The run's documents: subtotal 1000.00, discount 100.00, VAT 144.00.
    Exec(run + "INSERT INTO " + s + "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, KVL02804, KVL02805, "
         "KVL02806, KVL02809, KVL02821, KVL02822, KVL02824, KVL02825, KVL02838, KVL02820) SELECT 'FA', i, i % " +
         std::to_string(kClients) + " + 1, '', 1, 80000 + i % 365, 80000 + i % 365 + (i % 2) * 30, 1, 100000, "
         "10000, 14400, 104400, 1, 'Entregar en el anden ' || i || ' con copia de la factura firmada' FROM n");
    Exec(numbers(rows - kRun) + "INSERT INTO " + s + "\"KVL02800\"(KVL02801, KVL02802, KVL02803, KVL02803A, "
         "KVL02805, KVL02825) SELECT CASE WHEN i % 2 = 0 THEN 'CP' ELSE 'RE' END, i, i % " +
         std::to_string(kClients) + " + 1, '', 80000 + i % 365, 104400 FROM n");
    Exec(run + ", k(kind) AS (VALUES ('Origen'), ('Destino')) INSERT INTO " + s + "\"KVL02840\"(KVL02841, KVL02842, "
         "KVL02843, KVL02844, KVL02845, KVL02846, KVL02847, KVL02848, KVL02849, KVL02850, KVL02851, KVL02855, "
         "KVL02858, KVL02859) SELECT 'FA', i, kind, kind || ' del documento ' || i, 'Calle ' || i, 'Colonia Norte', "
         "i % 10 + 1, i % 5 + 1, 44100 + i % 900, 3312345, 'RFC-010101-' || i % 1000, i % 300 + 1, i % 10 + 1, "
         "'Bodega ' || i % 40 FROM n, k");
    Exec(run + ", c(id) AS (VALUES (1), (2)) INSERT INTO " + s + "\"KVL02820\"(KVL02821, KVL02822, KVL02823, "
         "KVL02824) SELECT 'FA', i, id, id * 5000 FROM n, c");
    Exec(run + "INSERT INTO " + s + "\"KVL02830\"(KVL02831, KVL02832, KVL02835, KVL02837, KVL02846, KVL02847, "
         "KVL02841) SELECT 'FA', i, 5000000, 45000, 4000, 'Cliente', 'D-' || i FROM n");
    Exec(run + ", l(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM l WHERE j < 12) INSERT INTO " + s +
         "\"KVL02900\"(KVL02901, KVL02902, KVL02903, KVL02905, KVL02906, KVL02911, KVL02910, KVL02918) "
         "SELECT 'FA', i, j, 'Refaccion ' || j, 'PZA', j * 1000, 1234567, j * 10000 FROM n JOIN l ON j <= 2 + i % 11");
    Exec("COMMIT");

    kvl::GLO.NOMBRE = kCompany;
    kvl::GLO.SIS[3] = 0;  // item lines
    kvl::Access::KVL02100->ClearBuffer();
    kvl::TDOC.KVL02101 = "FA";
    if (kvl::Access::KVL02100->TryFetch(kvl::KVL02100::PKID_TIPODOCTO) != kvl::Level::Benign)
      kvl::bench::Failed("the run's type was not stored\n");
    // The run's format prints nothing: no document is marked.
    kvl::formats::RegisterFormat(kvl::formats::kFormatoRemision,
                                 [](const kvl::formats::PrintQueue&) { return kvl::formats::PrintOutcome{false}; });
  }
};

Data& data() {
  static Data d;
  return d;
}

// Whether the queue holds the run's documents, each with its rows.
bool RightQueue(const kvl::formats::PrintQueue& queue, const kvl::formats::RunOutcome& outcome) {
  if (outcome.end != kvl::formats::RunEnd::NotPrinted || outcome.folios.size() != static_cast<std::size_t>(kRun))
    return false;
  std::vector<int> perDocument(kRun + 1, 0);
  for (const kvl::formats::QFACTURA& row : queue.rows.Rows()) {
    if (row.QTDOCTO.Clip() != "FA" || row.QFOLIO < 1 || row.QFOLIO > static_cast<kvl::ULONG>(kRun)) return false;
    ++perDocument[row.QFOLIO];
  }
  for (int folio = 1; folio <= kRun; ++folio)
    if (perDocument[folio] != RowsOf(folio)) return false;
  return true;
}

// The bytes a text keeps outside itself (none within its inline buffer).
std::size_t HeapBytes(const std::string& s) {
  return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

// The bytes the queue's rows and the values of their documents hold.
std::size_t QueueBytes(const kvl::formats::PrintQueue& queue) {
  std::size_t bytes = 0;
  std::unordered_set<const kvl::formats::DocumentValues*> documents;
  for (const kvl::formats::QFACTURA& row : queue.rows.Rows()) {
    bytes += sizeof row + HeapBytes(row.QCADENACARTA) + HeapBytes(row.QCADENA2);
    const kvl::formats::DocumentValues& d = row.Document();
    if (documents.insert(&d).second) bytes += sizeof d + HeapBytes(d.QCADENA) + HeapBytes(d.QSDIGITAL);
  }
  return bytes;
}

void BM_Fill_Queue(benchmark::State& state) {
  Data& d = data();
  kvl::formats::PrintQueue queue;
  bool right = true;
  std::size_t rowsFilled = 0, bytes = 0;
  kvl::bench::Timed(
      state, "Fill_Queue", [] {},
      [&] {
        const kvl::formats::RunOutcome outcome =
            kvl::formats::PrintDocuments(queue, "FA", 0, 0, 0, 0, "Todos", 1);
        rowsFilled = queue.rows.Records();
        right = right && RightQueue(queue, outcome);
      },
      [&] {
        bytes = QueueBytes(queue);
        queue.Clear();
      });
  if (!right) kvl::bench::Fail(state, "the queue does not hold every document with its rows");
  if (d.company.sink.Count() != 0) kvl::bench::Fail(state, "the fill reported file errors");
  state.counters["rows"] = d.rows;
  state.counters["queue_rows"] = static_cast<double>(rowsFilled);
  state.counters["queue_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["bytes_per_row"] = rowsFilled ? static_cast<double>(bytes) / static_cast<double>(rowsFilled) : 0;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Fill_Queue)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A prepared read with its integer keys bound from ?1 on; the rows taken out.
int Read(sqlite3_stmt* st, std::initializer_list<std::int64_t> keys) {
  int i = 1;
  for (const std::int64_t k : keys) sqlite3_bind_int64(st, i++, k);
  return kvl::bench::RawRows(st);
}

void BM_Raw_Fill(benchmark::State& state) {
  Data& d = data();
  const std::string s = d.schema;
  const std::string type = " = 'FA' COLLATE KVL_NOCASE";
  const std::string blank = " = '' COLLATE KVL_NOCASE";
  enum { Selection, Document, Invoice, Issuer, Header, Client, Link, Cities, States, Collaborator, Consignee,
         Concepts, TypeConcepts, Concept, Charges, Waybill, Items, Count };
  const std::string queries[Count] = {
      "SELECT * FROM " + s + "\"KVL02800\" WHERE KVL02801" + type + " ORDER BY KVL02801 COLLATE KVL_NOCASE, KVL02802",
      "SELECT * FROM " + s + "\"KVL02800\" WHERE KVL02801" + type + " AND KVL02802 = ?1",
      "SELECT * FROM " + s + "\"KVL02860\" WHERE KVL02861" + type + " AND KVL02862 = ?1",
      "SELECT * FROM " + s + "\"KVL00000\" WHERE KVL00003 = '" + kCompany + "' COLLATE KVL_NOCASE",
      "SELECT * FROM " + s + "\"KVL02840\" WHERE KVL02841" + type +
          " AND KVL02842 = ?1 AND KVL02843 = ?2 COLLATE KVL_NOCASE",
      "SELECT * FROM " + s + "\"KVL00100\" WHERE KVL00101 = ?1 AND KVL00101A" + blank,
      "SELECT * FROM " + s + "\"KVL00110\" WHERE KVL00111 = ?1 AND KVL00111A" + blank,
      "SELECT * FROM " + s + "\"KVL01200\" WHERE KVL01201 = ?1",
      "SELECT * FROM " + s + "\"KVL01300\" WHERE KVL01301 = ?1",
      "SELECT * FROM " + s + "\"KVL01600\" WHERE KVL01601 = ?1",
      "SELECT * FROM " + s + "\"KVL02300\" WHERE KVL02301 = ?1 AND KVL02301A" + blank + " AND KVL02302 = 1",
      "SELECT * FROM " + s + "\"KVL02200\" ORDER BY KVL02201",
      "SELECT * FROM " + s + "\"KVL02110\" WHERE KVL02111" + type,
      "SELECT * FROM " + s + "\"KVL02200\" WHERE KVL02201 = ?1",
      "SELECT * FROM " + s + "\"KVL02820\" WHERE KVL02821" + type + " AND KVL02822 = ?1",
      "SELECT * FROM " + s + "\"KVL02830\" WHERE KVL02831" + type + " AND KVL02832 = ?1",
      "SELECT * FROM " + s + "\"KVL02900\" WHERE KVL02901" + type + " AND KVL02902 = ?1 ORDER BY KVL02903",
  };
  sqlite3_stmt* st[Count] = {};
  for (int i = 0; i < Count; ++i)
    if (sqlite3_prepare_v2(d.db, queries[i].c_str(), -1, &st[i], nullptr) != SQLITE_OK) {
      kvl::bench::Fail(state, sqlite3_errmsg(d.db));
      for (sqlite3_stmt* p : st) sqlite3_finalize(p);
      return;
    }
  bool right = true;
  kvl::bench::Timed(state, "Raw_Fill", [&] {
    // One read transaction, as the print run reads.
    d.Exec("BEGIN");
    Read(st[Issuer], {});
    right = right && Read(st[Selection], {}) == kRun;
    for (int folio = 1; folio <= kRun; ++folio) {
      const int client = ClientOf(folio), city = folio % 10 + 1, state_ = folio % 5 + 1;
      Read(st[Document], {folio});
      Read(st[Invoice], {folio});
      for (const char* kind : {"Cliente", "Origen", "Destino"}) {
        sqlite3_bind_text(st[Header], 2, kind, -1, SQLITE_STATIC);
        Read(st[Header], {folio});
      }
      Read(st[Client], {client});
      Read(st[Link], {client});
      // As the fill reads them: the client's, the headers' and the
      // consignee's cities and states.
      for (int i = 0; i < 6; ++i) Read(st[Cities], {city});
      for (int i = 0; i < 8; ++i) Read(st[States], {state_});
      Read(st[Client], {client});
      Read(st[Collaborator], {1});
      Read(st[Consignee], {client});
      Read(st[Concepts], {});
      Read(st[TypeConcepts], {});
      for (const std::int64_t c : {1, 2}) Read(st[Concept], {c});
      Read(st[Charges], {folio});
      Read(st[Collaborator], {1});
      Read(st[Waybill], {folio});
      right = right && Read(st[Items], {folio}) == Lines(folio);
    }
    d.Exec("COMMIT");
  });
  for (sqlite3_stmt* p : st) sqlite3_finalize(p);
  if (!right) kvl::bench::Fail(state, "a read answered wrongly");
  state.counters["rows"] = d.rows;
  state.counters["peak_rss_MiB"] = kvl::bench::PeakRssMiB();
}
BENCHMARK(BM_Raw_Fill)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
