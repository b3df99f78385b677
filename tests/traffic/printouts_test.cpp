// The trip printouts' pages: the letter's block labels the driver and the
// unit with the nouns in use, a unit without trailers leaves the second
// trailer's row empty but for who documented it, long instructions go on on
// the next page under the heading again, the logo fills its square keeping
// its proportions; the trip list prints one line per entry under titles
// that name the nouns and repeat on every page.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <variant>

#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "traffic/trip_printouts.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test::printouts_test {
namespace {

// The non-empty texts of a page by line (same top), top to bottom, each
// line's texts left to right.
std::vector<std::vector<std::string>> Lines(const report::Page& page) {
  // The map keeps its keys ascending, which gives the top to bottom order. Texts share a line only
  // when their tops are equal to the unit, so a text placed one unit lower forms a line of its
  // own.
  std::map<report::Units, std::vector<std::pair<report::Units, std::string>>> rows;
  for (const auto& item : page.Items())
    if (const auto* t = std::get_if<report::TextItem>(&item)) {
      const std::string s(text::Clip(text::TrimLeft(t->text)));
      if (!s.empty()) rows[t->box.y].emplace_back(t->box.x, s);
    }
  std::vector<std::vector<std::string>> lines;
  for (auto& [y, texts] : rows) {
    // Pairs compare by left edge first, then by text, so the reading order does not depend on the
    // order in which the report emitted the items.
    std::stable_sort(texts.begin(), texts.end());
    std::vector<std::string> line;
    for (auto& [x, s] : texts) line.push_back(s);
    lines.push_back(line);
  }
  return lines;
}

// The whole line must match, so an extra text fails as much as a missing one. Empty cells were
// dropped by Lines, and a caption with nothing after it is how a test states that its value is
// blank.
bool HasLine(const std::vector<std::vector<std::string>>& lines, const std::vector<std::string>& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class PrintoutsTest : public TrafficTest {
 protected:
  // The common letter, with departure data but no arrival, trailers or instructions; each test
  // fills in what it needs. Date takes the month first: Date(6, 3, 2024) prints as 03/06/2024.
  static TripLetter Letter() {
    TripLetter t;
    t.QOFICINA = "CEN";
    t.QFOLIO = 125;
    t.QCAPTURA = Date(6, 3, 2024);
    t.QFSALIDA = Date(6, 4, 2024);
    t.QCOLABORADOR = "ROSA";
    t.QID_UNIDAD = 7;
    t.QNUM_ECONOMICO = "TR-07";
    t.QRUTA = 3;
    t.QTXTRUTA = "MONTERREY - SALTILLO";
    t.QKSALIDA = 150230;
    t.QID_OPERADOR = 12;
    t.QNOPERADOR = "JUAN PEREZ";
    return t;
  }
  // Runs the whole report in the order it needs: the layout is built before Open, the entries are
  // printed between Open and Close, and the pages are taken after Close. The same layout object
  // serves every entry.
  report::Pages Print(const std::vector<TripLetter>& entries, const std::string& logo = "") {
    report::Report<TripLetter> report;
    TripLetterLayout layout =
        BuildTripLetter(report, {"Transportes Uno", "CARTA DE INSTRUCCIONES DE VIAJE", logo, Date(6, 3, 2024), 1});
    report.Open();
    for (const TripLetter& t : entries) PrintTripLetter(report, layout, t);
    report.Close();
    return report.GetPages();
  }
};

TEST_F(PrintoutsTest, TheLetterNamesTheNounsAndAUnitWithoutTrailersLeavesTheSecondRowEmpty) {
  // Replaces the nouns set by the fixture's SetUp, and must come before Print for the labels to
  // carry them.
  GLO.NOMBRES[1] = "Tractor   ";
  GLO.NOMBRES[3] = "Chofer";
  TripLetter t = Letter();
  t.QREMUNO = "S/REMOLQUE";
  t.QTVIAJEUNO = "Por Documentar";
  t.QTDOCTOUNO = "CP";
  t.QFOLIOUNO = 881;
  t.QTXTCLIENTEUNO = "CEMENTOS DEL NORTE";
  t.QINSTRUCCIONES = "Entregar antes de las 10.";
  const report::Pages pages = Print({t});
  ASSERT_EQ(pages.size(), 1u);
  const auto lines = Lines(pages[0]);
  EXPECT_TRUE(HasLine(lines, {"Transportes Uno"}));
  EXPECT_TRUE(HasLine(lines, {"CARTA DE INSTRUCCIONES DE VIAJE"}));
  EXPECT_TRUE(HasLine(lines, {"Informe:", "CEN", "125", "F. Captura:", "03/06/2024"}));
  EXPECT_TRUE(HasLine(lines, {"Chofer", "12", "JUAN PEREZ", "F. Salida:", "04/06/2024"}));
  EXPECT_TRUE(HasLine(lines, {"Tractor", "7", "TR-07", "Kilometraje:", "150,230"}));
  // No arrival date was set, so its caption ends the line.
  EXPECT_TRUE(HasLine(lines, {"Ruta:", "3", "MONTERREY - SALTILLO", "F. Llegada:"}));
  // The trip type is cut to its first seven characters, "Por Documentar" giving "Por Doc". The
  // last caption has no number after it because no arrival reading was set.
  EXPECT_TRUE(HasLine(lines, {"Carga:", "S/REMOLQUE", "Por Doc", "CP", "881", "CEMENTOS DEL NORTE", "Kilometraje:"}));
  // This is the second trailer's row: nothing but who documented the trip.
  EXPECT_TRUE(HasLine(lines, {"Documentó:", "ROSA"}));
  EXPECT_TRUE(HasLine(lines, {"I N S T R U C C I O N E S:"}));
  EXPECT_TRUE(HasLine(lines, {"Entregar antes de las 10."}));
  // The signature caption stays "OPERADOR" although the noun in use is "Chofer".
  EXPECT_TRUE(HasLine(lines, {"OPERADOR", "DOCUMENTADOR"}));
}

TEST_F(PrintoutsTest, LongInstructionsGoOnOnTheNextPageAndTheLogoKeepsItsProportions) {
  const std::string logo = folder + "logo.png";
  // Three times as wide as high, so the width sets the scale: 1500 by 500 becomes 750 by 250.
  std::ofstream(logo, std::ios::binary) << MakePng(1500, 500);
  TripLetter t = Letter();
  std::string instructions;
  for (int i = 1; i <= 80; ++i) instructions += "Paso " + std::to_string(i) + ": revisar la carga.\n";
  t.QINSTRUCCIONES = instructions;
  const report::Pages pages = Print({t}, logo);
  ASSERT_EQ(pages.size(), 2u);
  std::vector<std::string> steps;
  for (const report::Page& p : pages) {
    const auto lines = Lines(p);
    EXPECT_TRUE(HasLine(lines, {"CARTA DE INSTRUCCIONES DE VIAJE"}));
    EXPECT_TRUE(HasLine(lines, {"OPERADOR", "DOCUMENTADOR"}));
    // A step stands alone on its line. Collecting them across both pages lets the checks below
    // find one lost, repeated or out of place at the page break.
    for (const auto& l : lines)
      if (l.size() == 1 && l[0].rfind("Paso ", 0) == 0) steps.push_back(l[0]);
    // Without this flag a page with no image would pass, since the size checks run only for images
    // found.
    bool logoDrawn = false;
    for (const auto& item : p.Items())
      if (const auto* image = std::get_if<report::ImageItem>(&item)) {
        EXPECT_EQ(image->box.w, 750);
        EXPECT_EQ(image->box.h, 250);
        logoDrawn = true;
      }
    EXPECT_TRUE(logoDrawn);
  }
  ASSERT_EQ(steps.size(), 80u);  // every line once, in order
  for (int i = 1; i <= 80; ++i) EXPECT_EQ(steps[static_cast<std::size_t>(i - 1)], "Paso " + std::to_string(i) + ": revisar la carga.");
}

TEST_F(PrintoutsTest, TheTripListPrintsALinePerEntryUnderTitlesNamingTheNounsOnEveryPage) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[3] = "Chofer";
  ui::START([] {
    catalog::PrintData data;
    data.ENCAB = "Informes Previos en orden de viaje";
    for (int i = 1; i <= 70; ++i) {
      catalog::PrintRow row;
      // The number is padded to six places: five blanks before 1 to 9, four before 10 to 70. The
      // values put both dates before the route, whereas the printed line has the route first.
      row.values = {report::Value("CEN " + std::string(i < 10 ? "     " : "    ") + std::to_string(i)),
                    "JUAN PEREZ", "TR-07", Date(6, 4, 2024), Date(6, 6, 2024), "MONTERREY - SALTILL", "Cargado"};
      data.QIMPRIME.Add(row);
    }
    // Declared after the data it refers to, so it is destroyed first, and both outlive the report
    // call below.
    catalog::PrintInUse use(data);
    ReporteKVL03910();
  });
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  // The report waits at this window for an answer; one job is still expected after No.
  KVL_OK(server->Press("Preliminar", "&No"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  // The pages were added by another thread, so they are read under the lock.
  std::lock_guard l(printed.lock);
  ASSERT_EQ(printed.jobs.size(), 1u);
  const report::Pages& pages = printed.jobs.back();
  // With a single page the repetition of the titles would go untested.
  ASSERT_GE(pages.size(), 2u);
  int details = 0;
  for (const report::Page& p : pages) {
    const auto lines = Lines(p);
    EXPECT_TRUE(HasLine(lines, {"Informes Previos en orden de viaje"}));
    EXPECT_TRUE(HasLine(lines, {"Informe", "Chofer", "Tractor", "Ruta", "F.Salida", "F.Llegada", "Tipo de Viaje"}));
    for (const auto& line : lines)
      if (line.size() == 7 && line[0].rfind("CEN ", 0) == 0) {
        // The first cell changes from row to row and is taken from the line itself; the other six
        // are the same in all rows.
        EXPECT_EQ(line, (std::vector<std::string>{line[0], "JUAN PEREZ", "TR-07", "MONTERREY - SALTILL", "04/06/2024",
                                                  "06/06/2024", "Cargado"}));
        ++details;
      }
  }
  EXPECT_EQ(details, 70);
}

}  // namespace
}  // namespace kvl::test
