// Fixed-column text printing, line append to files and ports, and HTML files
// of report pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/report/html.h"
#include "runtime/report/text_print.h"

namespace kvl::report::text_output_test {
namespace {

using test::ReportFolder;

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, p - start));
    start = p + 2;
  }
  EXPECT_EQ(start, bytes.size()) << "the file ends with CR LF";
  return lines;
}

TEST(TextPrint, DocumentOfFixedColumnLines) {
  ReportFolder dir;
  TextDocument doc;
  doc.Normal(std::string(1, kCondensedOff));
  doc.Normal(std::string(65, ' ') + Format(1234, "n_6"));
  doc.Condensed(std::string(1, kCondensedOn) + std::string(10, ' ') + "Monterrey, N.L.");
  doc.Normal(std::string(90, 'x'));         // cut at 80
  doc.Condensed("Descripción" + std::string(140, '-'));  // cut at 137 characters, not bytes
  doc.Normal("");
  dir.Write("factura.txt", "old contents that must go");
  ASSERT_TRUE(doc.Write(dir / "factura.txt"));

  const std::vector<std::string> lines = SplitCrLf(dir.Read("factura.txt"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "\x12" + std::string(79, ' '));
  EXPECT_EQ(lines[1], std::string(65, ' ') + "  1234" + std::string(9, ' '));
  EXPECT_EQ(lines[2].size(), 137u);
  EXPECT_EQ(lines[2].substr(0, 26), "\x0F" + std::string(10, ' ') + "Monterrey, N.L.");
  EXPECT_EQ(lines[3], std::string(80, 'x'));
  EXPECT_EQ(lines[4], "Descripción" + std::string(126, '-'));
  EXPECT_EQ(lines[5], std::string(80, ' '));
}

TEST(TextPrint, LinePrintAppendsToFilesAndConfiguredPorts) {
  ReportFolder dir;
  const std::string file = dir / "ticket.txt";
  EXPECT_EQ(LinePrint("primera", file), 0);  // created when missing
  EXPECT_EQ(LinePrint("segunda", file), 0);  // then appended to
  EXPECT_EQ(LinePrint("\f", file), 0);        // a form feed alone: no line end
  EXPECT_EQ(dir.Read("ticket.txt"), "primera\r\nsegunda\r\n\f");

  // A port name not configured here reaches nothing.
  SetPortTarget("LPT7", "");
  EXPECT_EQ(LinePrint("x", "LPT7"), 1);
  EXPECT_EQ(LinePrint("x", dir / "no-such-folder/x.txt"), 1);

  // A configured port writes its device.
  SetPortTarget("lpt7", dir / "device");
  EXPECT_EQ(PortTarget("LPT7"), dir / "device");
  EXPECT_EQ(LinePrint("al puerto", "LPT7"), 0);
  EXPECT_EQ(LinePrint("otra", "lpt7"), 0);
  EXPECT_EQ(dir.Read("device"), "al puerto\r\notra\r\n");
  SetPortTarget("LPT7", "");
  EXPECT_EQ(PortTarget("LPT7"), "");
}

TEST(TextPrint, CopyToPort) {
  ReportFolder dir;
  TextDocument doc;
  doc.Normal("linea 1");
  ASSERT_TRUE(doc.Write(dir / "factura.txt"));
  SetPortTarget("LPT1", "");
  EXPECT_FALSE(CopyToPort(dir / "factura.txt", "LPT1"));  // no such port here
  EXPECT_FALSE(CopyToPort(dir / "factura.txt", "   "));    // a blank port
  SetPortTarget("LPT1", dir / "printer");
  EXPECT_TRUE(CopyToPort(dir / "factura.txt", "LPT1"));
  EXPECT_EQ(dir.Read("printer"), doc.Bytes());
  SetPortTarget("LPT1", "");
  // A plain file name as port is a file.
  EXPECT_TRUE(CopyToPort(dir / "factura.txt", dir / "copia.prn"));
  EXPECT_EQ(dir.Read("copia.prn"), doc.Bytes());
  // The ports of a settings file.
  dir.Write("ports.ini", "[Puertos]\r\nLPT2=" + dir / "p2" + "\r\nCOM1=queue:caja\r\n");
  LoadPortTargets(dir / "ports.ini", "Puertos");
  EXPECT_EQ(PortTarget("lpt2"), dir / "p2");
  EXPECT_EQ(PortTarget("COM1"), "queue:caja");
  SetPortTarget("LPT2", "");
  SetPortTarget("COM1", "");
}

Page SamplePage() {
  Page page;
  Font bold;
  bold.weight = 700;
  page.Add(TextItem{{500, 500, 7500, 200}, "Transportes <Norte> & Cía", bold, HAlign::Centre});
  page.Add(BoxItem{{500, 800, 7500, 300}});
  page.Add(TextItem{{500, 1000, 1000, 167}, "Iden.", {}});
  page.Add(TextItem{{2000, 1000, 3000, 167}, "Descripción", {}});
  page.Add(TextItem{{500, 1167, 1000, 167}, "   1", {}, HAlign::Right});
  page.Add(TextItem{{2000, 1167, 3000, 167}, "Cambio de domicilio", {}});
  return page;
}

TEST(HtmlOutput, TextsInOrderAndEscaped) {
  ReportFolder dir;
  Pages pages{SamplePage(), SamplePage()};
  pages[1].Add(TextItem{{500, 1334, 1000, 167}, "\"fin\"", {}});
  for (HtmlLayout layout : {HtmlLayout::Positioned, HtmlLayout::Table}) {
    const std::string file = dir / (layout == HtmlLayout::Table ? "tabla.htm" : "pos.htm");
    ASSERT_TRUE(WriteHtml(pages, file, {"Reporte <1>", layout}));
    const std::string html = dir.Read(file.substr(file.rfind('/') + 1));
    EXPECT_NE(html.find("<title>Reporte &lt;1&gt;</title>"), std::string::npos);
    EXPECT_EQ(html.find("<Norte>"), std::string::npos);
    std::size_t at = 0;
    for (const char* t :
         {"Page_1", "Transportes &lt;Norte&gt; &amp; Cía", "Iden.", "Descripción", "   1",
          "Cambio de domicilio", "Page_2", "Transportes", "&quot;fin&quot;"}) {
      const std::size_t p = html.find(t, at);
      ASSERT_NE(p, std::string::npos) << t;
      at = p + 1;
    }
    for (const char* nav : {">First<", ">Prior<", ">Next<", ">Last<", "Select Page", ">Load Page<"})
      EXPECT_NE(html.find(nav), std::string::npos) << nav;
  }
}

// Texts stand where the PDF puts them: a picture's padding is no part of a
// centred or right-aligned value, the box aligns the text both ways, and only
// a clipped text is cut by its box.
TEST(HtmlOutput, TextsPlacedAsThePdfPlacesThem) {
  struct Case {
    const char* text;
    HAlign align;
    VAlign valign;
    bool clip;
    const char* shown;                // the div's content
    std::vector<const char*> styles;  // in its style
    std::vector<const char*> absent;  // not in its style
  } cases[] = {
      {"  NUMERO  ", HAlign::Centre, VAlign::Top, true, ">NUMERO<", {"justify-content:center;"}, {"align-items:"}},
      {"  1,250.00   ", HAlign::Right, VAlign::Top, true, ">  1,250.00<", {"justify-content:flex-end;"}, {}},
      {"Total ", HAlign::Left, VAlign::Top, true, ">Total <", {}, {"justify-content:", "overflow:visible"}},
      {"VOLUMEN", HAlign::Left, VAlign::Centre, true, ">VOLUMEN<", {"align-items:center;"}, {}},
      {"PESO", HAlign::Centre, VAlign::Bottom, false, ">PESO<",
       {"justify-content:center;", "align-items:flex-end;", "overflow:visible;"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Page page;
    TextItem t{{500, 500, 2000, 300}, c.text, {}, c.align};
    t.valign = c.valign;
    t.clip = c.clip;
    page.Add(t);
    page.Add(TextItem{{500, 900, 2000, 300}, "     ", {}, HAlign::Centre});  // blanks only: nothing to place
    for (HtmlLayout layout : {HtmlLayout::Positioned, HtmlLayout::Table}) {
      const std::string html = PagesToHtml({page}, {"Reporte", layout});
      const std::size_t at = html.find(c.shown);
      ASSERT_NE(at, std::string::npos) << html;
      EXPECT_EQ(html.find(c.shown, at + 1), std::string::npos);
      EXPECT_EQ(html.find(">     <"), std::string::npos);
      if (layout == HtmlLayout::Table) continue;
      const std::size_t open = html.rfind("<div class=\"t\"", at);
      ASSERT_NE(open, std::string::npos);
      const std::string style = html.substr(open, at - open);
      for (const char* s : c.styles) EXPECT_NE(style.find(s), std::string::npos) << s;
      for (const char* s : c.absent) EXPECT_EQ(style.find(s), std::string::npos) << s;
    }
  }
}

TEST(HtmlOutput, PicturesCopiedBesideTheFile) {
  ReportFolder dir;
  dir.Write("logo.png", test::MakePng(4, 2));
  Page page;
  page.Add(ImageItem{{7250, 500, 750, 375}, dir / "logo.png"});
  ASSERT_TRUE(WriteHtml({page}, dir / "r.htm", {}));
  EXPECT_EQ(dir.Read("_Images/logo.png"), test::MakePng(4, 2));
  EXPECT_NE(dir.Read("r.htm").find("src=\"_Images/logo.png\""), std::string::npos);
}

TEST(TextPrint, PageOnACharacterGrid) {
  const auto lines = PageAsText(SamplePage(), 85);  // 100 thousandths a column
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[3], std::string(5 + 25, ' ') + "Transportes <Norte> & Cía");  // centred
  EXPECT_EQ(lines[6], std::string(5, ' ') + "Iden." + std::string(10, ' ') + "Descripción");
  EXPECT_EQ(lines[7], std::string(5 + 9, ' ') + "1" + std::string(5, ' ') + "Cambio de domicilio");  // right
}

TEST(TextPrint, TextPrinterSendsPagesToItsPort) {
  ReportFolder dir;
  SetPortTarget("LPT3", dir / "lpt3");
  TextPortPrinter printer("LPT3", dir / "reporte.txt", 85);
  EXPECT_FALSE(SUPPORTED(printer));  // copies are sent one by one
  ASSERT_TRUE(HANDLECOPIES(printer, {SamplePage(), SamplePage()}, 2, "Reporte"));
  const std::string page = dir.Read("reporte.txt");
  // Per page 8 lines of 85 characters with CR LF, then a form feed ("í" and
  // "ó" take two bytes each).
  ASSERT_EQ(page.size(), 2 * (8 * (85 + 2) + 2 + 1));
  const std::string iden =
      FixedLine(std::string(5, ' ') + "Iden." + std::string(10, ' ') + "Descripción", 85) + "\r\n";
  EXPECT_NE(page.find(iden), std::string::npos);
  EXPECT_EQ(page[page.size() / 2 - 1], '\f');
  // The port got the file once per copy; the last copy is what it holds.
  EXPECT_EQ(dir.Read("lpt3"), page);
  SetPortTarget("LPT3", "");
  // A port that takes nothing is named with the reason.
  TextPortPrinter unset("LPT3", dir / "reporte.txt", 85);
  EXPECT_FALSE(HANDLECOPIES(unset, {SamplePage()}, 1, "Reporte"));
  EXPECT_EQ(PrintFailedText(unset), "No se pudo imprimir en LPT3: el puerto no recibió el trabajo.");
}

}  // namespace
}  // namespace kvl::report
