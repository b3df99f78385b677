// The list report every catalog shares: its heading and footer on every
// page, and the company logo fitted into its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalog/list_report.h"
#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/queue.h"

namespace kvl::catalog::list_report_test {
// Rows of the print queue. Outside the unnamed namespace: GCC 12 gives a
// false "used uninitialized" warning in Queue when the row type has
// internal linkage.
namespace list_report_rows {
// Prints small in-memory queues through the shared list report and reads the finished pages back
// as texts and images. Helpers build the rows, the columns and the heading, and PrintCatalog takes
// them through open, print and close before handing over the pages. The first test tells heading,
// rows and footer apart by their position among a page's texts, so the order in which the report
// emits them matters; the second checks the size and place of the logo.
struct Motivo {
  int id = 0;
  std::string descripcion;
};
}  // namespace list_report_rows
namespace {
using list_report_rows::Motivo;
using namespace report;

using test::ReportFolder;

std::vector<LayoutColumn> Columns() {
  return {Column<Motivo>("Iden.", 0, 800, "n_3", [](const Motivo& m) { return m.id; },
                         HAlign::Right),
          Column<Motivo>("Descripción", 1000, 4000, "s30",
                         [](const Motivo& m) { return m.descripcion; })};
}

Queue<Motivo> Motivos(int n) {
  Queue<Motivo> q;
  for (int i = 1; i <= n; ++i) {
    q->id = i;
    q->descripcion = "Motivo " + std::to_string(i);
    q.Add();
  }
  return q;
}

Heading Title(std::string logo = {}) {
  return {"Transportes del Norte, S.A. de C.V.", "Reporte de motivos de baja en orden numérico",
          std::move(logo), Date(3, 7, 2026), Time(16, 5)};
}

Pages PrintCatalog(Queue<Motivo>& q, const Heading& h) {
  Report<Motivo> report;
  Band& detail = BuildListReport(report, h, Columns());
  report.Open();
  // Queue records count from 1. Get brings record i into the queue's current row, which is what *q
  // hands to Print.
  for (std::size_t i = 1; i <= q.Records(); ++i) {
    q.Get(i);
    report.Print(detail, *q);
  }
  report.Close();
  return report.TakePages();
}

// Returns the page's first image, or null when it has none. The pointer refers into the page, so
// the pages must outlive it.
const ImageItem* FindImage(const Page& page) {
  for (const Item& item : page.Items())
    if (const auto* i = std::get_if<ImageItem>(&item)) return i;
  return nullptr;
}

TEST(ListReport, HeadingRowsAndFooterOnEveryPage) {
  auto q = Motivos(100);
  const Pages pages = PrintCatalog(q, Title());
  // The 100 rows break into 51 and 49, which gives a second page on which to check the heading and
  // footer.
  ASSERT_EQ(pages.size(), 2u);  // 51 lines fit the body
  const std::vector<std::string> fixed{"Transportes del Norte, S.A. de C.V.",
                                       "Reporte de motivos de baja en orden numérico", "Iden.",
                                       "Descripción"};
  std::size_t rows = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const auto texts = pages[p].Texts();
    ASSERT_GT(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              std::vector<std::string>({Format(fixed[0], "s60"), Format(fixed[1], "s100"),
                                        fixed[2], fixed[3]}));
    const std::vector<std::string> footer(texts.end() - 7, texts.end());
    EXPECT_EQ(footer, std::vector<std::string>({"Kavrel", "Fecha:", "07/03/2026", "Hora:",
                                                Format(Time(16, 5), "T3"), "Pag.:",
                                                Format(static_cast<int>(p + 1), "N4")}));
    // What remains after 4 heading and 7 footer texts is two texts per row, id and description: a
    // full page has 113 texts, so (113 - 11) / 2 = 51 rows.
    rows += (texts.size() - 4 - 7) / 2;
  }
  EXPECT_EQ(rows, 100u);
  EXPECT_NE(pages[1].FindText(Format(100, "n_3")), nullptr);
  const TextItem* kavrel = pages[0].FindText("Kavrel");
  EXPECT_TRUE(kavrel->font.italic);
  EXPECT_EQ(kavrel->font.name, "Trebuchet MS");
  EXPECT_EQ(kavrel->box.y, 10250 + 150);
  EXPECT_EQ(pages[0].FindText("Iden.")->font.weight, 700);
}

TEST(ListReport, LogoFittedIntoItsBox) {
  ReportFolder dir;
  struct Case {
    const char* file;
    std::string bytes;
    Size drawn;  // {0, 0}: no logo
  };
  // The drawn size follows from the image's proportions within a box of 750 by 750: 96 by 48
  // becomes 750 by 375, and so does 400 by 200 at another resolution.
  const std::vector<Case> cases{
      {"ancho.png", test::MakePng(96, 48), {750, 375}},      // twice as wide as high
      {"alto.png", test::MakePng(48, 96), {375, 750}},
      {"chico.png", test::MakePng(10, 10, 300), {750, 750}},  // enlarged
      {"fino.png", test::MakePng(400, 200, 200), {750, 375}},  // its own resolution
      {"roto.png", "no es una imagen", {0, 0}},
      {"", "", {0, 0}},            // no logo set
      {"falta.png", "", {0, 0}},   // a path that names no file
  };
  for (const Case& c : cases) {
    std::string path;
    if (*c.file) {
      path = dir / c.file;
      // Empty bytes mean that no file is written, so falta.png is a path to nothing, while
      // roto.png exists but holds plain text.
      if (!c.bytes.empty()) dir.Write(c.file, c.bytes);
    }
    auto q = Motivos(1);
    const Pages pages = PrintCatalog(q, Title(path));
    ASSERT_EQ(pages.size(), 1u);
    const ImageItem* logo = FindImage(pages[0]);
    if (c.drawn == Size{}) {
      EXPECT_EQ(logo, nullptr) << c.file;
      continue;
    }
    ASSERT_NE(logo, nullptr) << c.file;
    EXPECT_EQ((Size{logo->box.w, logo->box.h}), c.drawn) << c.file;
    // The left edge is 7250 whatever the width: alto.png, drawn 375 wide, starts there too and is
    // not moved to the right.
    EXPECT_EQ(logo->box.x, 8000 - 750) << c.file;  // top right of the form
    EXPECT_EQ(logo->box.y, 500) << c.file;
  }
}

}  // namespace
}  // namespace kvl::catalog
