// Pages per second of a list report printed into page models: the catalog
// report (heading, logo box, footer) over enough rows for 1,000 pages. The
// PDF writer is timed against cairo drawing the same letters beneath it.
#include <benchmark/benchmark.h>
#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>

#include <string>
#include <vector>

#include "runtime/core/datetime.h"
#include "runtime/core/queue.h"
#include "common/catalog/list_report.h"
#include "runtime/report/html.h"
#include "runtime/report/qt/page_render.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>

#include "bench/bench_timing.h"

namespace {

using namespace kvl::report;
using kvl::catalog::Column;
using kvl::catalog::LayoutColumn;

// Times three stages of one printed report: printing rows into pages, turning those pages into
// HTML, and writing them to a PDF. PrintAll feeds the shared rows through a report and hands over
// its pages; the HTML and PDF benchmarks make those pages before timing starts, so printing stays
// out of their figures. The PDF benchmarks all go through TimedPdf, and the ratios table pairs the
// writer with each of the two RawCairo modes by name.
struct Row {
  int id = 0;
  std::string name;
  std::string module;
};

// With a line height of 167 the division below gives 8573 / 167 = 51, remainder dropped, so Rows()
// builds 51,000 rows. The rates use the real size of the page list, not this constant.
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

// Builds the layout, opens, prints the detail band once for each row, closes, and only then takes
// the pages. The heading asks for the date and time anew at every call.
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
  // Builds the static rows before the loop, so the first iteration does not pay for them.
  Rows();
  std::size_t pages = 0;
  for (auto _ : state) {
    Pages p = PrintAll();
    pages += p.size();
    benchmark::DoNotOptimize(p);
  }
  // kIsRate divides the total by the elapsed time, so pages are summed over all iterations: 3
  // passes of 1,000 pages in 2 seconds show as 1,500.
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

kvl::bench::Ratios ratios{"PDF writer",
                          {{"PDF of the list pages (a cairo call a text)", "Pdf_Writer", "Pdf_CairoTexts"},
                           {"PDF of the list pages (a cairo call a run of one font)", "Pdf_Writer", "Pdf_CairoRuns"}},
                          1e3,
                          "ms",
                          "raw cairo"};

std::string PdfFile() { return (std::filesystem::temp_directory_path() / "kavrel_bench_report.pdf").string(); }

// Times writing the pages to a PDF file, with pages a second as its counter.
template <class Write>
void TimedPdf(benchmark::State& state, const char* name, Write write) {
  const Pages pages = PrintAll();
  qt::MeasureTextsAsDrawn();
  const std::string file = PdfFile();
  bool written = true;
  // Once a write fails, written stays false and the short circuit skips the writer in any later
  // pass.
  kvl::bench::Timed(state, name, [&] { written = written && write(pages, file); });
  std::remove(file.c_str());
  if (!written) kvl::bench::Fail(state, "the PDF could not be written");
  // Read after Timed, with the page count of a single pass. The division is done here, so the
  // counter is a plain number without kIsRate.
  state.counters["pages/s"] = static_cast<double>(pages.size()) / kvl::bench::seconds[name];
}

// The pages as cairo's plain calls draw them: every text at its box's left
// edge on the font's baseline, boxes stroked; no alignment, no clip. With
// runs, the letters of the texts that follow each other in one font
// (without the blanks at their ends) go to cairo in one call, the fewest
// calls these letters can take.
bool RawCairo(const Pages& pages, const std::string& file, bool runs) {
  // Page measures are thousandths of an inch and a PDF point is 1/72 inch, hence 0.072: a width of
  // 8500 becomes 612 points. The first page is read here, so pages must not be empty.
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), pages[0].Width() * 0.072, pages[0].Height() * 0.072);
  cairo_t* cr = cairo_create(surface);
  std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*> faces;
  std::vector<cairo_glyph_t> run;
  auto flush = [&] {
    if (!run.empty()) cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (const Page& page : pages) {
    cairo_pdf_surface_set_size(surface, page.Width() * 0.072, page.Height() * 0.072);
    cairo_save(cr);
    cairo_scale(cr, 0.072, 0.072);
    // cairo_restore drops the font set within a page, so each page starts with none and sets its
    // own.
    const Font* font = nullptr;
    cairo_font_extents_t extents{};
    for (const Item& item : page.Items()) {
      if (const auto* t = std::get_if<TextItem>(&item)) {
        if (font == nullptr || !(t->font == *font)) {
          // Gathered glyphs are drawn with the context's current font, so they have to go out
          // before it changes.
          flush();
          const bool bold = t->font.weight >= 600;
          auto key = std::make_tuple(t->font.name, bold, t->font.italic);
          auto at = faces.find(key);
          if (at == faces.end())
            at = faces
                     .emplace(key, cairo_toy_font_face_create(InstalledFamily(t->font.name).c_str(),
                                                              t->font.italic ? CAIRO_FONT_SLANT_ITALIC
                                                                             : CAIRO_FONT_SLANT_NORMAL,
                                                              bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL))
                     .first;
          cairo_set_font_face(cr, at->second);
          // Points to page units: 9 points become 125, which the 0.072 scale brings back to 9.
          cairo_set_font_size(cr, t->font.size * 1000.0 / 72);
          cairo_font_extents(cr, &extents);
          font = &t->font;
        }
        if (!runs) {
          cairo_move_to(cr, t->box.x, t->box.y + extents.ascent);
          cairo_show_text(cr, t->text.c_str());
          continue;
        }
        const std::size_t first = t->text.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const std::size_t end = t->text.find_last_not_of(' ') + 1;
        // A null pointer asks cairo to allocate the array, which is why it is freed below. Glyphs
        // carry absolute positions, so texts from different places can share a run.
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), t->box.x, t->box.y + extents.ascent,
                                         t->text.data() + first, static_cast<int>(end - first), &glyphs, &count,
                                         nullptr, nullptr, nullptr);
        run.insert(run.end(), glyphs, glyphs + count);
        cairo_glyph_free(glyphs);
      } else if (const auto* b = std::get_if<BoxItem>(&item)) {
        // Keeps the drawing order: texts that come before the box are drawn beneath it.
        flush();
        cairo_rectangle(cr, b->box.x, b->box.y, b->box.w, b->box.h);
        cairo_set_line_width(cr, b->border);
        cairo_stroke(cr);
      }
    }
    // The last run needs this page's font and scale, both gone after the restore.
    flush();
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  // A cairo context keeps its first error, so one check covers the drawing calls of all pages; it
  // must come before the destroy.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so the surface's status is asked for only
  // afterwards.
  cairo_surface_finish(surface);
  const bool written = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  for (auto& [key, face] : faces) cairo_font_face_destroy(face);
  return written;
}

// The pages written to a compressed PDF file.
void BM_ListReportPagesToPdf(benchmark::State& state) {
  TimedPdf(state, "Pdf_Writer", [](const Pages& pages, const std::string& file) { return qt::WritePdf(pages, file); });
}
BENCHMARK(BM_ListReportPagesToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_CairoTextByText(benchmark::State& state) {
  TimedPdf(state, "Pdf_CairoTexts",
           [](const Pages& pages, const std::string& file) { return RawCairo(pages, file, false); });
}
BENCHMARK(BM_Raw_CairoTextByText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Raw_CairoRunByRun(benchmark::State& state) {
  TimedPdf(state, "Pdf_CairoRuns",
           [](const Pages& pages, const std::string& file) { return RawCairo(pages, file, true); });
}
BENCHMARK(BM_Raw_CairoRunByRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
