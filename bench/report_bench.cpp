// Pages per second of a list report printed into page models: the catalog
// report (heading, logo box, footer) over enough rows for 1,000 pages.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/core/datetime.h"
#include "runtime/core/queue.h"
#include "common/catalog/list_report.h"
#include "runtime/report/html.h"
#include "runtime/report/qt/page_render.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace kvl::report;
using kvl::catalog::Column;
using kvl::catalog::LayoutColumn;

struct Row {
  int id = 0;
  std::string name;
  std::string module;
};

constexpr int kPages = 1000;
// Lines of the catalog body: (10250 - 1677) / 167.
constexpr int kLinesPerPage = (10250 - 1677) / kvl::catalog::kDetailHeight;

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> r;
    for (int i = 1; i <= kPages * kLinesPerPage; ++i)
      r.push_back({i, "Descripción del registro " + std::to_string(i), "Catálogos"});
    return r;
  }();
  return rows;
}

std::vector<LayoutColumn> Columns() {
  return {Column<Row>("Iden.", 0, 600, "n_4", [](const Row& r) { return r.id; }, HAlign::Right),
          Column<Row>("Descripción", 800, 3500, "s50", [](const Row& r) { return r.name; }),
          Column<Row>("Módulo", 4500, 3000, "s50", [](const Row& r) { return r.module; })};
}

Pages PrintAll() {
  Report<Row> report;
  const kvl::catalog::Heading heading{"Transportes del Norte, S.A. de C.V.",
                               "Reporte de opciones en orden numérico", "", kvl::Today(),
                               kvl::Clock()};
  Band& detail = kvl::catalog::BuildListReport(report, heading, Columns());
  report.Open();
  for (const Row& r : Rows()) report.Print(detail, r);
  report.Close();
  return report.TakePages();
}

void BM_ListReportToPageModel(benchmark::State& state) {
  Rows();
  std::size_t pages = 0;
  for (auto _ : state) {
    Pages p = PrintAll();
    pages += p.size();
    benchmark::DoNotOptimize(p);
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListReportToPageModel)->Unit(benchmark::kMillisecond);

void BM_ListReportPagesToHtml(benchmark::State& state) {
  const Pages pages = PrintAll();
  std::size_t done = 0;
  for (auto _ : state) {
    std::string html = PagesToHtml(pages, {"Opciones"});
    benchmark::DoNotOptimize(html);
    done += pages.size();
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListReportPagesToHtml)->Unit(benchmark::kMillisecond);

// The same pages written to a compressed PDF file (cairo).
void BM_ListReportPagesToPdf(benchmark::State& state) {
  const Pages pages = PrintAll();
  const std::string file = (std::filesystem::temp_directory_path() / "kavrel_bench_report.pdf").string();
  std::size_t done = 0;
  for (auto _ : state) {
    if (!qt::WritePdf(pages, file)) {
      state.SkipWithError("the PDF could not be written");
      break;
    }
    done += pages.size();
  }
  std::remove(file.c_str());
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListReportPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
