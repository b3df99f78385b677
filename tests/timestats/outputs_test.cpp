// The statistics outputs: the bytes of "Tiempos.csv" (against a fixture
// file: awkward names, a formula-like text, a multi-line reason, an empty
// row), a file that cannot be written reported and never opened, and the
// report's pages with a header per client.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/frame/globals.h"
#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "timestats/timestats_fixture.h"

namespace kvl::test::outputs_test {
namespace {

namespace fs = std::filesystem;

// The empty braces make the end-of-stream iterator. A missing file reads as "", so a caller
// comparing two files must first check that the expected one is not empty.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A row with the values that are hard to write as CSV: quotes and a comma in the client's name, a
// text starting with "=", a comma in the product and a line break inside the reason. Changing a
// value here also changes what Tiempos.expected.csv must hold.
timestats::TimesRow Full() {
  timestats::TimesRow r;
  r.QTDOCTO = "CP";
  r.QFOLIO = 12;
  r.QNCTE = 10;
  r.QORDEN = "10";
  r.QNOMBRE = "Transportes \"El Güero\", S.A.";
  r.QUNIDAD = "ECO-104";
  r.QENVIO = "=ENV1";
  r.QOPERADOR = "Juan Pérez";
  r.QORIGEN = "Monterrey";
  r.QDESTINO = "Saltillo";
  r.QEMBALAJE = "Tarimas ";
  r.QPRODUCTO = "Cemento, gris";
  r.QCANTIDAD = Decimal<11, 3>("12.500");
  r.QTONELADAS = 24;
  r.QODESCARGA = "3";
  // Date takes month, day, year: this is 9 March, the same day as the "09/03" texts below, which
  // are day/month.
  r.QFCITA = Date(3, 9, 2026);
  r.QHCITA = Time(7, 0);
  r.QLCFECHA = "09/03";
  r.QLCHORA = Time(8, 5);
  r.QECFECHA = "09/03";
  r.QECHORA = Time(9, 0);
  r.QREMISION[0] = "R1";
  r.QREMISION[1] = "R2";
  r.QTCFECHA = "10/03";
  r.QTCHORA = Time(11, 45);
  r.QSDFECHA = "11/03";
  r.QSDHORA = Time(6, 30);
  r.QLDFECHA = "12/03";
  r.QLDHORA = Time(14, 0);
  // Five blanks stand for an event that has not happened, the value a run leaves for a missing
  // date.
  r.QEDFECHA = "     ";
  r.QTDFECHA = "     ";
  r.QCRA[0] = "CRA1";
  r.QCRA[1] = "CRA2";
  r.QRECHAZADO = 1;
  r.QFRECHAZO = "RZ-1";
  r.QMRECHAZO = "Caja dañada\r\nfaltan 2";
  r.QCANTRECHAZO = Decimal<11, 3>("2.500");
  r.QPESORECHAZO = Decimal<11, 3>("120");
  r.QLENTREGA = "Bodega Sur";
  return r;
}

timestats::TimesRow Empty() {
  timestats::TimesRow r;
  r.QTDOCTO = "FA";
  r.QFOLIO = 3;
  r.QNCTE = 99;
  r.QORDEN = "99";
  r.QNOMBRE = "NO DEFINIDO";
  // The seven event dates are set to five blanks, as in a row filled by a run; the other fields
  // keep the values a new TimesRow has.
  for (Str<5>* d : {&r.QLCFECHA, &r.QECFECHA, &r.QTCFECHA, &r.QSDFECHA, &r.QLDFECHA, &r.QEDFECHA, &r.QTDFECHA})
    *d = "     ";
  return r;
}

class OutputsTest : public TimesTest {
 protected:
  void SetUp() override {
    TimesTest::SetUp();
    GLO.NOMBRE = "Autotransportes Peña, S.A. de C.V.";
    data.ENCAB_1 = timestats::Title("Cargas");
    data.ENCAB_2 = "( 01/03/2026 - 31/03/2026 ), del Cliente Inicial al Final";
    // Both rows are placed by client number: Full with 10, then Empty with 99.
    data.QRELACION.AddOrdered(Full(), &timestats::TimesRow::QNCTE);
    data.QRELACION.AddOrdered(Empty(), &timestats::TimesRow::QNCTE);
    // A folder for each test, named after it, so tests do not meet each other's files. It is
    // emptied first, since a run that was broken off may have left some.
    folder = fs::path(KAVREL_TEST_OUTPUT) / "timestats" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // With an error code remove_all does not throw on a file system error, so the base class's
    // TearDown below is still reached.
    std::error_code ec;
    fs::remove_all(folder, ec);
    TimesTest::TearDown();
  }
  timestats::TimesData data;
  fs::path folder;
  std::vector<std::string> opened;
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  // Exports data with two callbacks that only record: the opener keeps the path and answers true
  // without starting a program, and the other keeps the progress pairs. Both lists grow over
  // several calls in one test.
  timestats::ExportResult Export(const fs::path& file) {
    return timestats::Export(
        data, file.string(),
        [this](const std::string& f) {
          opened.push_back(f);
          return true;
        },
        [this](std::size_t done, std::size_t total) { progress.emplace_back(done, total); });
  }
};

TEST_F(OutputsTest, TheFileHoldsTitlesCaptionsHeadingsAndOneLinePerRowAsTheFixture) {
  const fs::path file = folder / "Tiempos.csv";
  { std::ofstream(file, std::ios::binary) << "an earlier run's file, longer than the lines of the new one ...\r\n"; }
  const timestats::ExportResult r = Export(file);
  ASSERT_TRUE(r.written) << r.failure;
  EXPECT_EQ(opened, std::vector<std::string>{file.string()});
  // Progress is told before each row with the rows already done: two rows give 0 of 2 and 1 of 2,
  // and no closing 2 of 2.
  EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {1, 2}}));
  const std::string expected = ReadBytes(fs::path(KAVREL_TEST_SOURCE) / "timestats" / "Tiempos.expected.csv");
  // ReadBytes gives "" for a missing fixture; without this check an empty output would then
  // compare equal.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(OutputsTest, AFileThatCannotBeWrittenIsReportedAndNeverOpened) {
  // Its name taken by a folder: it cannot be replaced.
  const fs::path held = folder / "Tiempos.csv";
  // The folder has something in it, so it cannot be removed as an empty one either, and the export
  // has to fail.
  fs::create_directories(held / "x");
  timestats::ExportResult r = Export(held);
  EXPECT_FALSE(r.written);
  // rfind from position 0 tests only the start of the text. What follows the "|" is left open.
  EXPECT_EQ(r.failure.rfind("No se pudo escribir el archivo " + held.string() + "|", 0), 0u) << r.failure;
  // A text the file's code page lacks: the earlier file stays and is not
  // opened as if it were the new one.
  const fs::path file = folder / "Otro.csv";
  { std::ofstream(file, std::ios::binary) << "anterior"; }
  timestats::TimesRow odd = Full();
  odd.QNOMBRE = "Logística 東方";
  data.QRELACION.AddOrdered(odd, &timestats::TimesRow::QNCTE);
  r = Export(file);
  EXPECT_FALSE(r.written);
  // Two characters of the name are outside the code page; the first one is reported.
  EXPECT_NE(r.failure.find("«東»"), std::string::npos) << r.failure;
  EXPECT_EQ(ReadBytes(file), "anterior");
  // Covers both exports above, as they share the list.
  EXPECT_TRUE(opened.empty());
}

TEST_F(OutputsTest, TheReportPrintsAClientHeaderBeforeEachClientsRows) {
  timestats::TimesRow second = Full();
  second.QTDOCTO = "CQ";
  second.QFOLIO = 1;
  // Same client as Full, so the second key decides and CQ comes after CP. The two rows stay next
  // to each other, which a single header for both depends on.
  data.QRELACION.AddOrdered(second, &timestats::TimesRow::QNCTE, &timestats::TimesRow::QTDOCTO);
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  timestats::Print(data, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  const report::Page& page = ui.previewed[0];
  std::vector<std::string> texts;
  // Blanks are removed at both ends, so the counts below compare contents and not the padding of a
  // field.
  for (const std::string& s : page.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(s)));
  // Counts texts that are equal as a whole: "Fecha" does not count the "Fecha:" of the footing.
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  for (const char* t : {"Autotransportes Peña, S.A. de C.V.",
                        "Estadístico de Tiempos de Arribo y Descarga de Unidades ( Cargas )",
                        "( 01/03/2026 - 31/03/2026 ), del Cliente Inicial al Final", "Ll. a Carga", "Tér. Descarga",
                        "Documento", "TON", "C.R.A.", "Remisión", "ECO-104", "08:05"})
    EXPECT_GE(count(t), 1) << t;
  // The footing of the page: the program, the run's date and the page number's caption.
  for (const std::string& t : {std::string("Kavrel"), std::string("Fecha:"), std::string("Hora:"),
                               std::string("Pag.:"), Format(Today(), Picture::Of("@D06"))})
    EXPECT_EQ(count(t), 1) << t;
  // One header for client 10's two rows (CP then CQ), one for 99.
  EXPECT_EQ(count("Transportes \"El Güero\", S.A."), 1);
  EXPECT_EQ(count("NO DEFINIDO"), 1);
  EXPECT_EQ(count("99"), 1);
  // A text that is not found gives texts.size(), beyond every index. A missing CQ would therefore
  // pass the first comparison as its right side, but fail the second as its left.
  const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  EXPECT_LT(at("CP"), at("CQ"));
  EXPECT_LT(at("CQ"), at("NO DEFINIDO"));
  EXPECT_EQ(count("Fecha"), 7);  // under each event caption
}

}  // namespace
}  // namespace kvl::test
