// The fixed-column text print: the bytes of the file (widths, CR LF, SI and
// DC2, fill lines, several documents, cuts, code page) and the copy to the
// type's port, reported and marking nothing when it reaches no port.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/print_fixture.h"
#include "formats/text_format.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::text_format_test {
namespace {

using formats::QFACTURA;
using formats::TextLines;

// Expected lines are built from counted blanks, so that each width in them can be checked against
// its column.
std::string B(std::size_t n) { return std::string(n, ' '); }
// SI switches the printer to condensed type and DC2 back to normal. The mode lasts until the next
// code, so lines in between carry none, yet each code takes one position of its own line.
const std::string SI = "\x0F", DC2 = "\x12";

// A row of a document of its own.
QFACTURA Row(ULONG folio, const char* quantity = "2", const char* importe = "1500") {
  // The amounts are chosen to give a total that is easy to follow: 1,000 subtotal plus 160 tax
  // less 40 retention is 1,120. The row's own 1,500 does not enter into it.
  QFACTURA q;
  q.QFOLIO = folio;
  q.QCANTIDAD = Decimal<11, 3>(quantity);
  q.QUDEM = "PZA";
  q.QDESCRIPCION = "Tubos";
  q.QPESO = "10";
  q.QIMPORTE = Decimal<11, 2>(importe);
  auto d = std::make_shared<formats::DocumentValues>();
  d->QSUBCARTA = Decimal<11, 2>("1000");
  d->QIVA = Decimal<11, 2>("160");
  d->QPIVA = 16;
  d->QRETENCION = Decimal<11, 2>("40");
  d->QOPERADOR = "Juan Pérez";
  q.document = std::move(d);
  return q;
}

// The values of the row's document, made the row's own to change.
formats::DocumentValues& Values(QFACTURA& q) {
  // Copies the values into a new object, so rows that shared the old one keep theirs. The
  // reference returned lives only while some row holds that object; calling this again for the
  // same row replaces it.
  auto d = std::make_shared<formats::DocumentValues>(q.Document());
  q.document = d;
  return *d;
}

// Left at its default, the detail area comes to ten lines, so a document of up to ten rows takes
// 20 + 10 + 21 = 51 lines.
std::vector<std::string> Lines(const formats::PrintQueue& queue, std::size_t lines = formats::kTypeLines) {
  return TextLines(queue, lines).Lines();
}

// The lines of the file's bytes, CR LF taken off; fails on a line without.
std::vector<std::string> Split(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // Without this break, npos plus 2 would wrap round to 1 and the loop would start over without
    // end.
    if (end == std::string::npos) break;
    out.push_back(bytes.substr(start, end - start));
    // Steps over both bytes of the CR LF. Bytes that end in CR LF therefore add no empty last
    // line.
    start = end + 2;
  }
  return out;
}

TEST(TextPrintBytes, ADocumentIsWrittenAtFixedPositionsAndWidths) {
  formats::PrintQueue queue;
  QFACTURA first = Row(123, "2", "1500");
  formats::DocumentValues& document = Values(first);
  document.QEXPEDICION = "Monterrey NL";
  document.QDIA = "05";
  document.QMES = "Marzo";
  document.QANIO = "2026";
  document.QORIGEN = "Saltillo";
  document.QDESTINO = "Puebla";
  document.QCUOTATON = Decimal<11, 2>("250.5");
  document.QCONDICIONES = "Contado";
  document.QCANTLETRA = "( MIL CIENTO VEINTE PESOS 00/100 M.N. )";
  // Longer than its field on purpose: the footer shows only "U-123", and the trailer below is cut
  // from "R-77" to "R-7".
  document.QUNIDAD = "U-1234567";
  document.QMARCA = "Kenworth";
  document.QREMOLQUE = "R-77";
  document.QNOMBREDOC = "Carta Porte";
  queue.rows.Add(first);
  // Copied after the document's values are filled in, so both rows carry the same ones.
  QFACTURA second = first;  // a second row of the document
  // A whole quantity prints without decimals and a fractional one with two: "    2" after two
  // blanks, "  1.50" after one. Both end in the same column.
  second.QCANTIDAD = Decimal<11, 3>("1.5");
  // A cleared amount prints as 14 blanks, not as 0.00.
  second.QIMPORTE.Clear();
  queue.rows.Add(second);
  const std::vector<std::string> lines = Lines(queue);
  // 20 header lines, 2 detail lines, 8 fill lines, 21 footer lines.
  ASSERT_EQ(lines.size(), 51u);

  struct Case {
    std::size_t line;  // 1-based
    std::string bytes;
  } cases[] = {
      {1, DC2 + B(79)},
      {5, DC2 + B(79)},
      {6, B(65) + "   123" + B(9)},
      {7, B(80)},
      {9, B(14) + "Monterrey NL" + B(11) + B(3) + "05" + B(6) + "Marzo" + B(6) + B(8) + "2026" + B(9)},
      {10, SI + B(10) + "Saltillo" + B(32) + B(26) + "Puebla" + B(34) + B(136 - 116)},
      {16, B(80)},
      {17, DC2 + B(10) + "        250.50" + B(10) + B(14) + B(10) + "Contado" + B(14)},
      {21, SI + B(2) + "    2" + B(8) + "PZA     " + B(6) + "Tubos" + B(39) + "10" + B(9) + B(10) + B(10) + B(17) +
               "      1,500.00" + B(137 - 136)},
      {22, SI + B(1) + "  1.50" + B(8) + "PZA     " + B(6) + "Tubos" + B(39) + "10" + B(9) + B(10) + B(10) + B(17) +
               B(14) + B(1)},
      {23, B(80)},
      {30, B(80)},
      {31, B(121) + "      1,000.00" + B(2)},
      {32, B(108) + "16%" + B(10) + "        160.00" + B(2)},
      {33, B(121) + "         40.00" + B(2)},
      {34, B(121) + "      1,120.00" + B(2)},
      {35, B(80)},
      {36, B(34) + "( MIL CIENTO VEINTE PESOS 00/100 M.N. )" + B(137 - 34 - 39)},
      {37, B(34) + "N.Eco. " + "U-123" + " Mar: " + "Kenworth  " + " Mod: " + B(4) + " P: " + B(7) + " Rem1: " +
               "R-7" + " P: " + B(7) + " Dolly: " + B(3) + "Rem2: " + B(3) + " P: " + B(7) + B(2)},
      {40, B(40) + "Carta Porte" + B(19) + B(33) + " Operador:" + B(137 - 40 - 30 - 33 - 10)},
      {41, B(104) + "Juan Pérez" + B(23)},
      {42, B(137)},
      {43, B(137)},
      {44, B(80)},
      {51, B(80)},
  };
  for (const Case& c : cases) EXPECT_EQ(lines[c.line - 1], c.bytes) << "line " << c.line;

  // Every line at its width: normal 80, condensed 137.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t n = i + 1;
    const bool condensed = (n >= 10 && n <= 15) || n == 21 || n == 22 || (n >= 31 && n <= 34) ||
                           n == 36 || n == 37 || (n >= 40 && n <= 43);
    // Characters are counted, not bytes: the text is still UTF-8 here, and "Juan Pérez" is 10
    // characters in 11 bytes.
    EXPECT_EQ(text::CharCount(lines[i]), condensed ? 137u : 80u) << "line " << n;
  }
}

// The fill is the type's lines plus one, less the rows, and never below zero. With 9 type lines, 1
// row gets 9 fill lines, 9 rows get 1, and 10 or 12 get none; a long document simply pushes its
// footer down.
TEST(TextPrintBytes, TheDetailAreaIsFilledToOneMoreThanTheTypeLines) {
  struct Case {
    std::size_t rows, typeLines, fill;
  } cases[] = {
      {1, 9, 9}, {9, 9, 1}, {10, 9, 0}, {12, 9, 0}, {1, 20, 20}, {21, 20, 0},
  };
  for (const Case& c : cases) {
    formats::PrintQueue queue;
    // Each Row(7) brings its own document object, yet they print as one document: a new header
    // follows a change of folio, not of object.
    for (std::size_t i = 0; i < c.rows; ++i) queue.rows.Add(Row(7));
    const std::vector<std::string> lines = Lines(queue, c.typeLines);
    ASSERT_EQ(lines.size(), 20 + c.rows + c.fill + 21) << c.rows << " rows";
    // The fill lines are the normal blank lines after the last detail line.
    for (std::size_t i = 20 + c.rows; i < 20 + c.rows + c.fill; ++i) EXPECT_EQ(lines[i], B(80));
    // Index 20 + rows + fill is the first footer line, whose subtotal begins after 121 blanks.
    EXPECT_EQ(lines[20 + c.rows + c.fill].substr(0, 121), B(121)) << "the footer follows";
  }
}

TEST(TextPrintBytes, TwoDocumentsEachGetTheirFooterBeforeTheNextHeader) {
  formats::PrintQueue queue;
  queue.rows.Add(Row(1));
  QFACTURA second = Row(2);
  formats::DocumentValues& document = Values(second);
  document.QSUBCARTA = Decimal<11, 2>("5000");
  document.QOPERADOR.Clear();
  queue.rows.Add(second);
  // The same row added twice makes two detail lines of one document. With 8 fill lines instead of
  // 9 it still takes 51 lines, so the second document starts at index 51.
  queue.rows.Add(second);
  const std::vector<std::string> lines = Lines(queue);
  ASSERT_EQ(lines.size(), 51u * 2);
  EXPECT_EQ(lines[5].substr(65, 6), "     1");
  EXPECT_EQ(lines[30].substr(121, 14), "      1,000.00");  // the first document's footer
  EXPECT_EQ(lines[51 + 5].substr(65, 6), "     2");
  EXPECT_EQ(lines[51 + 20], lines[51 + 21]);  // two detail lines
  EXPECT_EQ(lines[51 + 30].substr(121, 14), "      5,000.00");
  // The " Operador:" caption depends on the driver's name. This row has no document name either,
  // so the whole line is blank.
  EXPECT_EQ(lines[51 + 39], B(137)) << "no caption without a driver";
}

// Some values stop at the width of their field and others at the end of the line. The XYZ tails
// must vanish, and no line may grow, because every later column would move.
TEST(TextPrintBytes, LongValuesAreCutAtTheirFieldAndTheLine) {
  formats::PrintQueue queue;
  QFACTURA q = Row(1);
  q.QDESCRIPCION = std::string(44, 'd') + "XYZ";
  formats::DocumentValues& document = Values(q);
  document.QREMITENTE = std::string(64, 'r') + "XYZ";
  // Here the line ends first: 5 + 64 + 7 positions are taken, so 61 of the 70 characters fit into
  // 137.
  document.QDESTINATARIO = std::string(70, 'n');
  document.QCANTLETRA = std::string(103, 'w') + "XYZ";
  // Normal lines cut in the same way: 59 of the 80 positions are used before this value, which
  // leaves room for 21.
  document.QCONDICIONES = std::string(30, 'c');
  queue.rows.Add(q);
  const std::vector<std::string> lines = Lines(queue);
  EXPECT_EQ(lines[10], B(5) + std::string(64, 'r') + B(7) + std::string(61, 'n'));
  // Position 30 is where the description starts. It fills its 44 characters, and the weight
  // follows at once with no blank between.
  EXPECT_EQ(lines[20].substr(30, 47), std::string(44, 'd') + "10 ");
  EXPECT_EQ(lines[35], B(34) + std::string(103, 'w'));
  EXPECT_EQ(lines[16], DC2 + B(10) + B(14) + B(10) + B(14) + B(10) + std::string(21, 'c'));
}

TEST(TextPrintBytes, TheFileIsInTheWesternCodePageWithCrLf) {
  struct Case {
    const char* operador;
    bool ok;
    // In the cases below the literal is split after \xF1, because a hex escape would take the "e"
    // that follows as another digit.
    std::string inFile, bad;
  } cases[] = {
      {"José Núñez", true, "Jos\xE9 N\xFA\xF1" "ez", ""},
      {"Peña €", true, "Pe\xF1" "a \x80", ""},
      {"Łukasz", false, "", "Ł"},
      {"Operador 中", false, "", "中"},
  };
  for (const Case& c : cases) {
    formats::PrintQueue queue;
    QFACTURA q = Row(1);
    Values(q).QOPERADOR = c.operador;
    queue.rows.Add(q);
    // Filled beforehand to show that a refused conversion leaves the caller's bytes as they were
    // and reports only the character it could not write.
    std::string bytes = "before", bad;
    EXPECT_EQ(formats::TextBytes(TextLines(queue, 9), bytes, bad), c.ok) << c.operador;
    if (!c.ok) {
      EXPECT_EQ(bad, c.bad);
      EXPECT_EQ(bytes, "before");
      continue;
    }
    const std::vector<std::string> lines = Split(bytes);
    ASSERT_EQ(lines.size(), 51u);
    // The padding comes from the character count of the UTF-8 name: "José Núñez" has 10, so 23
    // blanks follow.
    EXPECT_EQ(lines[40], B(104) + c.inFile + B(33 - text::CharCount(c.operador))) << c.operador;
    // Each character is one byte in this code page, so byte sizes can be compared with the widths
    // directly.
    for (const std::string& l : lines) EXPECT_TRUE(l.size() == 80 || l.size() == 137) << l.size();
  }
}

// The run over stored documents of a "Factura" type without certificate.
class TextPrintRunTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // "Factura" with no certificate is the combination that picks the text print.
    CurrentType([](KVL02100& r) {
      r.KVL02116 = "Factura";
      r.KVL02121.Clear();
    });
    // Stored once for all cases: the test empties only the documents' table between them, so these
    // lines remain.
    GoodsLines(1, 2);
    // The test's name is part of the path, so that tests running side by side do not write to the
    // same file.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    printer = (std::filesystem::temp_directory_path() / ("kvl-text-port-" + name + ".txt")).string();
    std::filesystem::remove(printer);
  }
  void TearDown() override {
    // Port targets outlast the test, and a failed ASSERT inside the loop returns before the target
    // is reset there, so both ports used are cleared here.
    for (const char* port : {"LPT1", "LPT2"}) report::SetPortTarget(port, "");
    std::filesystem::remove(printer);
    PrintTest::TearDown();
  }
  std::string Printer() const {
    // Binary mode keeps each CR LF as written, which Split depends on.
    std::ifstream in(printer, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string printer;
};

// The type's port, with blanks clipped, is used only when the company is found; otherwise the file
// goes to LPT1 whatever the type says. The mark follows delivery: a blank port or one without a
// target leaves the document pending.
TEST_F(TextPrintRunTest, TheFileGoesToTheTypePortOrIsReportedAndNothingMarked) {
  struct Case {
    const char* name;
    const char* typePort;
    const char* configured;  // the port given the test's file
    bool company;
    std::string message;
    bool printed;
  } cases[] = {
      {"a configured port", "LPT2", "LPT2", true, "Impresión Terminada ...", true},
      {"the port clipped", "LPT2   ", "LPT2", true, "Impresión Terminada ...", true},
      {"a blank port", "", "LPT2", true,
       "El tipo de documento no tiene puerto de impresión:\nno se imprimió ni se marcó ningún documento . . .", false},
      {"a port not configured", "LPT3", "LPT2", true,
       "No se pudo enviar la impresión al puerto \"LPT3\":\nno se imprimió ni se marcó ningún documento . . .", false},
      {"no company: LPT1, not configured", "LPT2", "LPT2", false,
       "No se pudo enviar la impresión al puerto \"LPT1\":\nno se imprimió ni se marcó ningún documento . . .", false},
      {"no company: LPT1 whatever the type's port", "LPT2", "LPT1", false, "Impresión Terminada ...", true},
  };
  const Globals saved = GLO;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file left by the case before would make a print that reached no port look as if it had
    // been delivered.
    std::filesystem::remove(printer);
    Empty(Access::KVL02800);
    Document(1);
    CurrentType([&](KVL02100& r) { r.KVL02151 = c.typePort; });
    // Points one port at the test's file. LPT3 is given no target in any case, so a type that
    // names it cannot deliver.
    report::SetPortTarget(c.configured, printer);
    GLO.NOMBRE = c.company ? "Transportes Uno" : "Otra Empresa";
    ui::START(OnTypeThread([] { LlenadoDoctos("CP", 0, 0, 0, 0, "Pendientes", 1); }));
    EXPECT_EQ(Box().text, c.message);
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Printed(1), c.printed ? 1 : 0);
    if (c.printed) {
      const std::vector<std::string> lines = Split(Printer());
      ASSERT_EQ(lines.size(), 51u);
      EXPECT_EQ(lines[5].substr(65, 6), "     1");
      EXPECT_EQ(lines[0], DC2 + B(79));
    } else {
      EXPECT_FALSE(std::filesystem::exists(printer));
    }
    // Takes the target away again, so that the next case has only the port it names itself.
    report::SetPortTarget(c.configured, "");
  }
  GLO = saved;
}

}  // namespace
}  // namespace kvl::test
