// The Qt renderer of report pages: a PDF written from the engine's pages and
// read back with pdftotext, a page rendered offscreen to PNG, and a print
// job sent to a printer that writes PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <QImage>
#include <QPrinterInfo>

#include "runtime/core/process.h"
#include "runtime/report/image_info.h"
#include "runtime/report/report.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/ui/qt/qt_server.h"

namespace kvl::report::report_render_test {
namespace {

struct Line {
  int id = 0;
  std::string name;
};

// A two-page report: heading, lines, "Página X de Y".
Pages DemoPages() {
  Report<Line> report;
  report.SetBody({500, 1500, 7500, 2000});  // ten lines a page
  Font bold;
  bold.name = "Trebuchet MS";
  bold.weight = 700;
  report.PageHeader().SetAt({500, 500, 7500, 800});
  report.PageHeader().SetFont(bold);
  report.PageHeader().Add(Control::Txt({0, 0, 7500, 250}, "Transportes Demo", HAlign::Centre));
  report.PageHeader().Add(Control::Frame({0, 400, 7500, 302}, 10, Rgb(238, 242, 255)));
  report.PageHeader().Add(Control::Txt({100, 450, 1000, 200}, "Iden."));
  report.PageHeader().Add(Control::Txt({1300, 450, 3000, 200}, "Descripción"));
  Band& detail = report.AddDetail("Detail", 200);
  detail.Add(Control::Str({100, 0, 800, 200}, Report<Line>::Field([](const Line& l) { return l.id; }),
                          "n_4", HAlign::Right));
  detail.Add(Control::Str({1300, 0, 4000, 200},
                          Report<Line>::Field([](const Line& l) { return l.name; }), "s40"));
  report.PageFooter().SetAt({500, 10300, 7500, 300});
  report.PageFooter().Add(Control::PageOf({5000, 0, 2500, 200}, "Página {page} de {pages}", "",
                                          HAlign::Right));
  report.Open();
  for (int i = 1; i <= 15; ++i) report.Print(detail, Line{i, "Línea número " + std::to_string(i)});
  report.Close();
  return report.TakePages();
}

std::string Output(const std::string& name) {
  const auto dir = std::filesystem::path(KAVREL_TEST_OUTPUT) / "qt" / "report";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The texts of a PDF as pdftotext reads them, page by page.
std::string PdfText(const std::string& file) {
  const auto r = process::Run("pdftotext", {"-layout", file, "-"});
  EXPECT_TRUE(r.Ok()) << r.error << r.errors;
  return r.output;
}

void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
  std::size_t at = 0;
  for (const std::string& part : parts) {
    const std::size_t p = text.find(part, at);
    ASSERT_NE(p, std::string::npos) << "missing or out of order: " << part << "\n" << text;
    at = p + part.size();
  }
}

class ReportRender : public ::testing::Test {
 protected:
  // The application object as the window server makes it.
  void SetUp() override { server_ = ui::qt::MakeQtServer(); }
  std::shared_ptr<ui::WindowServer> server_;
};

TEST_F(ReportRender, PdfHoldsTheReportTextsInOrder) {
  const std::string file = Output("demo.pdf");
  std::filesystem::remove(file);
  DocumentInfo info;
  info.title = "Demo";
  info.creator = "KvlCar";
  info.author = "KvlFor";
  info.subject = "ReporteDemo";
  info.keywords = "Líneas";
  ASSERT_TRUE(qt::WritePdf(DemoPages(), file, info));
  const std::string pdf = Slurp(file);
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_NE(pdf.find("/FlateDecode"), std::string::npos);  // compressed contents
  const auto meta = process::Run("pdfinfo", {file});
  ExpectInOrder(meta.output, {"Title:", "Demo", "Subject:", "ReporteDemo", "Keywords:", "Líneas", "Author:",
                              "KvlFor", "Creator:", "KvlCar"});
  const std::string text = PdfText(file);
  ExpectInOrder(text, {"Transportes Demo", "Iden.", "Descripción", "1", "Línea número 1",
                       "Línea número 10", "Página 1 de 2", "\f", "Transportes Demo",
                       "Línea número 11", "Línea número 15", "Página 2 de 2"});
  EXPECT_EQ(text.find("Línea número 16"), std::string::npos);
}

// What a PDF must keep whatever the pages hold: each page its own sheet, a
// text with bytes that are not UTF-8 (or a NUL) drawn without stopping the
// texts after it, and a logo shown on every page stored once.
TEST_F(ReportRender, PdfKeepsSheetsTextsAndOneCopyOfALogo) {
  const std::string logo = Output("logo.png");
  {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(QString::fromStdString(logo), "PNG"));
  }
  auto text = [](std::string s, Units y) {
    TextItem t;
    t.box = {500, y, 4000, 250};
    t.text = std::move(s);
    return t;
  };
  auto pagesWithLogo = [&](int count) {
    Pages pages;
    for (int i = 0; i < count; ++i) {
      Page page(kLetter, i == 1 ? Orientation::Landscape : Orientation::Portrait);
      page.Add(ImageItem{{500, 300, 2000, 1000}, logo});
      page.Add(text(std::string("Dañado \xC3( \xFF fin") + std::string(1, '\0') + "x", 1500));
      page.Add(text("Después de lo dañado " + std::to_string(i + 1), 2000));
      pages.push_back(std::move(page));
    }
    return pages;
  };
  const std::string one = Output("logo-1.pdf"), many = Output("logo-40.pdf");
  ASSERT_TRUE(qt::WritePdf(pagesWithLogo(3), one));
  ASSERT_TRUE(qt::WritePdf(pagesWithLogo(40), many));

  const std::string text3 = PdfText(one);
  ExpectInOrder(text3, {"Dañado", "fin", "Después de lo dañado 1", "\f", "Después de lo dañado 2", "\f",
                        "Después de lo dañado 3"});
  const auto sizes = process::Run("pdfinfo", {"-f", "1", "-l", "3", one});
  ExpectInOrder(sizes.output, {"Page    1 size:  612 x 792", "Page    2 size:  792 x 612", "Page    3 size:  612 x 792"});
  // Forty pages of one logo are far from forty logos.
  const auto bytes = [](const std::string& f) { return static_cast<double>(std::filesystem::file_size(f)); };
  EXPECT_LT(bytes(many), bytes(one) * 4) << bytes(one) << " bytes for 3 pages, " << bytes(many) << " for 40";
}

// A PDF page as pdftoppm draws it at dpi dots per inch.
QImage PdfPicture(const std::string& pdf, int dpi) {
  const std::string stem = pdf.substr(0, pdf.size() - 4) + "-picture";
  const auto r = process::Run("pdftoppm", {"-r", std::to_string(dpi), "-png", "-singlefile", pdf, stem});
  EXPECT_TRUE(r.Ok()) << r.error << r.errors;
  return QImage(QString::fromStdString(stem + ".png"));
}

// Texts go to the file together while nothing comes between them, and that
// must not change what covers what: each text keeps its colour, a box or a
// text's background printed later covers the texts before it, and the clip of
// a text that overflows its box holds for that text only.
TEST_F(ReportRender, PdfDrawsEachItemOverTheOnesBeforeIt) {
  Font big;
  big.size = 20;
  auto text = [&](std::string s, Rect box, Colour colour = kNoColour) {
    TextItem t;
    t.box = box;
    t.text = std::move(s);
    t.font = big;
    t.font.colour = colour;
    return t;
  };
  const std::string ms(12, 'M');
  Page page(kLetter, Orientation::Portrait);
  page.Add(text(ms, {500, 500, 3000, 400}, Rgb(255, 0, 0)));
  page.Add(text(ms, {500, 1000, 3000, 400}, Rgb(0, 0, 255)));
  page.Add(text(ms, {500, 1500, 3000, 400}));
  page.Add(BoxItem{{2000, 1400, 3000, 600}, 0, kNoColour, kWhite});
  page.Add(text(ms, {500, 2500, 3000, 400}));
  TextItem dot = text(".", {2000, 2500, 3000, 400});
  dot.background = Rgb(0, 160, 0);
  page.Add(dot);
  page.Add(text(std::string(16, 'M'), {500, 3500, 1000, 400}));
  page.Add(text("MMMM", {3000, 3500, 2000, 400}));
  const std::string file = Output("covers.pdf");
  ASSERT_TRUE(qt::WritePdf({page}, file));

  constexpr int kDpi = 50;
  const QImage picture = PdfPicture(file, kDpi);
  ASSERT_EQ(picture.width(), 8500 * kDpi / 1000);
  using Is = bool (*)(QRgb);
  const Is red = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; };
  const Is blue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90; };
  const Is green = [](QRgb c) { return qGreen(c) > 120 && qRed(c) < 60 && qBlue(c) < 60; };
  const Is ink = [](QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; };
  auto count = [&](Rect r, Is is) {
    int n = 0;
    for (int y = r.y * kDpi / 1000; y < r.Bottom() * kDpi / 1000; ++y)
      for (int x = r.x * kDpi / 1000; x < r.Right() * kDpi / 1000; ++x) n += is(picture.pixel(x, y)) ? 1 : 0;
    return n;
  };
  const struct Probe {
    const char* what;
    Rect where;
    Is is;
    bool some;  // else none
  } probes[] = {
      {"the red text is red", {500, 500, 1500, 400}, red, true},
      {"the red text has nothing blue", {500, 500, 1500, 400}, blue, false},
      {"the blue text after it is blue", {500, 1000, 1500, 400}, blue, true},
      {"the blue text has nothing red", {500, 1000, 1500, 400}, red, false},
      {"a text under a box shows outside it", {500, 1500, 1450, 400}, ink, true},
      {"a box covers the text before it", {2050, 1500, 1450, 400}, ink, false},
      {"a background covers the text before it", {2300, 2550, 1200, 300}, ink, false},
      {"the background is drawn", {2300, 2550, 1200, 300}, green, true},
      {"an overflowing text shows in its box", {500, 3500, 950, 400}, ink, true},
      {"an overflowing text is cut at its box", {1550, 3500, 1400, 400}, ink, false},
      {"the text after a cut one is drawn whole", {3000, 3500, 1000, 400}, ink, true},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    const int n = count(p.where, p.is);
    if (p.some)
      EXPECT_GT(n, 20);
    else
      EXPECT_EQ(n, 0);
  }
}

// The blanks at the ends of a text take their room without being drawn as
// letters: the letters after leading blanks stand as far from the box's edge
// as the same blanks keep two words apart, a right-aligned text ends at its
// box's edge with or without them, the words read without them, and every
// text keeps its own font.
TEST_F(ReportRender, PdfPlacesTheLettersAfterTheirBlanks) {
  auto text = [](std::string s, Units y, HAlign align = HAlign::Left, int size = 10) {
    TextItem t;
    t.box = {500, y, 4000, 400};
    t.text = std::move(s);
    t.align = align;
    t.font.size = size;
    return t;
  };
  Page page(kLetter, Orientation::Portrait);
  page.Add(text("Año   Niño", 1000));
  page.Add(text("   Niña      ", 1500));
  page.Add(text("   Señor", 2000, HAlign::Right));
  page.Add(text("Señora", 2500, HAlign::Right));
  page.Add(text("Grande", 3000, HAlign::Left, 20));
  page.Add(text("chico", 3500, HAlign::Left, 8));
  const std::string file = Output("blanks.pdf");
  ASSERT_TRUE(qt::WritePdf({page}, file));

  const auto r = process::Run("pdftotext", {"-bbox", file, "-"});
  ASSERT_TRUE(r.Ok()) << r.error << r.errors;
  struct Word {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  };
  std::map<std::string, Word> words;
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), word); it != std::sregex_iterator(); ++it)
    words[(*it)[5]] = {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
  for (const char* w : {"Año", "Niño", "Niña", "Señor", "Señora", "Grande", "chico"})
    ASSERT_TRUE(words.count(w)) << "not read as a word: " << w << "\n" << r.output;
  EXPECT_EQ(words.size(), 7u) << r.output;

  constexpr double kPoints = 72.0 / 1000;
  const double blanks = words["Niño"].xMin - words["Año"].xMax;
  EXPECT_GT(blanks, 5);
  EXPECT_NEAR(words["Niña"].xMin - 500 * kPoints, blanks, 0.05);
  EXPECT_NEAR(words["Señor"].xMax, 4500 * kPoints, 0.05);
  EXPECT_NEAR(words["Señora"].xMax, 4500 * kPoints, 0.05);
  const double high = words["Grande"].yMax - words["Grande"].yMin, low = words["chico"].yMax - words["chico"].yMin;
  EXPECT_NEAR(high / low, 20.0 / 8, 0.1);
}

TEST_F(ReportRender, PdfGeneratorAddsItsExtension) {
  DocumentInfo info;
  info.subject = "ReporteAntSaldos";
  qt::PDFReportGenerator pdf(info);
  EXPECT_EQ(WithExtension(Output("saldos"), pdf.Extension()), Output("saldos.PDF"));
  EXPECT_EQ(WithExtension(Output("saldos.pdf"), pdf.Extension()), Output("saldos.pdf"));
  ASSERT_TRUE(pdf.Generate(DemoPages(), Output("saldos.PDF")));
  ExpectInOrder(PdfText(Output("saldos.PDF")), {"Transportes Demo", "Página 2 de 2"});
  EXPECT_FALSE(qt::WritePdf({}, Output("empty.pdf")));
}

TEST_F(ReportRender, PageRenderedOffscreenToPng) {
  const Pages pages = DemoPages();
  const std::string file = Output("demo-page1.png");
  std::filesystem::remove(file);
  ASSERT_TRUE(qt::WritePng(pages[0], file, 96));
  const auto info = ReadImageInfo(file);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->pixelsWide, 816);  // 8.5 in at 96 dpi
  EXPECT_EQ(info->pixelsHigh, 1056);

  const qt::Raster image = qt::RenderPage(pages[0], 96);
  ASSERT_EQ(image.width, 816);
  // The heading box's fill, inside it away from its texts.
  EXPECT_EQ(image.At(96 * 7000 / 1000, 96 * 1050 / 1000), 0xEEF2FFu);
  // Ink where the first line's description is printed, none in the margin.
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t c = image.At(x, y);
        if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128) ++n;
      }
    return n;
  };
  EXPECT_GT(inked(96 * 1800 / 1000, 96 * 1500 / 1000, 96 * 4000 / 1000, 96 * 1700 / 1000), 20);
  EXPECT_EQ(inked(0, 0, 40, 1056), 0);
}

// Wrapped lines are measured as the renderer draws them: each line drawn
// without its clip keeps its ink inside the block's width, and fills most of
// it (capitals and small letters alike).
TEST_F(ReportRender, WrappedLinesAreDrawnWithinTheirWidth) {
  const std::string words =
      "MANTENIMIENTO PREVENTIVO del tractocamión: llevar la tarjeta de circulación, la póliza vigente y "
      "el último comprobante de verificación WWWW MMMM al módulo de la Secretaría ";
  Report<Line> report;
  report.SetBody({500, 500, 7500, 9500});
  Font detail;
  detail.name = "Trebuchet MS";
  detail.size = 8;
  Band& band = report.AddDetail("Detail", 167);
  band.SetFont(detail);
  constexpr Units kX = 1000, kWidth = 3000;
  band.Add(Control::Wrap({kX, 0, kWidth, 140}, Report<Line>::Field([](const Line& l) { return l.name; })));
  report.Open();
  report.Print(band, Line{1, words + words + words});
  report.Close();
  Pages pages = report.TakePages();
  ASSERT_EQ(pages.size(), 1u);
  Page& page = pages[0];
  int lines = 0;
  for (Item& item : page.Items())
    if (auto* t = std::get_if<TextItem>(&item)) {
      t->box.w = 8000 - t->box.x;  // room to the right, drawn unclipped
      t->clip = false;
      ++lines;
    }
  ASSERT_GT(lines, 5);
  constexpr int kDpi = 200;
  const qt::Raster image = qt::RenderPage(page, kDpi);
  const int right = (500 + kX + kWidth) * kDpi / 1000;
  int beyond = 0, rightmost = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t c = image.At(x, y);
      if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) >= 3 * 128) continue;
      if (x > right + 1) ++beyond;
      rightmost = std::max(rightmost, x);
    }
  EXPECT_EQ(beyond, 0) << "ink right of the block";
  EXPECT_GT(rightmost, right - kWidth * kDpi / 1000 / 5) << "lines broken far too early";
}

// A printer that cannot begin a job says which and why, where the toolkit
// itself would only refuse; the output of a PDF printer that cannot be
// written fails the same way.
TEST_F(ReportRender, APrinterThatCannotBeginTellsItsNameAndWhy) {
  const bool none = QPrinterInfo::availablePrinterNames().isEmpty();
  struct Case {
    const char* what;
    std::string printer, output;
    std::string name, reason;
  } cases[] = {
      {"a printer that is not installed", "Impresora Que No Existe", "", "Impresora Que No Existe",
       none ? "no hay ninguna impresora instalada en este equipo" : "la impresora no está instalada en este equipo"},
      {"a file in a folder that is not there", "", Output("no-existe/impreso.pdf"), Output("no-existe/impreso.pdf"),
       "no se pudo escribir el archivo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto printer = qt::MakePrinter(c.printer, c.output);
    EXPECT_FALSE(HANDLECOPIES(*printer, DemoPages(), 1, "ReporteDemo"));
    EXPECT_EQ(printer->Name(), c.name);
    EXPECT_EQ(printer->FailureReason(), c.reason);
    EXPECT_EQ(PrintFailedText(*printer), "No se pudo imprimir en " + c.name + ": " + c.reason + ".");
  }
  if (!none) GTEST_SKIP() << "this machine has printers: the system's default is not missing";
  auto system = qt::MakePrinter();
  EXPECT_FALSE(HANDLECOPIES(*system, DemoPages(), 1, "ReporteDemo"));
  EXPECT_EQ(PrintFailedText(*system),
            "No se pudo imprimir en la impresora predeterminada: no hay ninguna impresora instalada en este equipo.");
}

TEST_F(ReportRender, PrintJobOnAPrinterThatWritesPdf) {
  const std::string file = Output("printed.pdf");
  std::filesystem::remove(file);
  auto printer = qt::MakePrinter({}, file);
  EXPECT_TRUE(HANDLECOPIES(*printer, DemoPages(), 1, "ReporteDemo"));
  EXPECT_EQ(printer->FailureReason(), "");
  ExpectInOrder(PdfText(file), {"Transportes Demo", "Línea número 15", "Página 2 de 2"});
}

}  // namespace
}  // namespace kvl::report
