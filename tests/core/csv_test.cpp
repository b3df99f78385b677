/*
 * Checks CSV text in both directions, comparing exact bytes. On the way out Field quotes a single
 * value, and Document gathers lines and encodes them when Bytes or Write is called. On the way in
 * Reader gives the values of one record at a time as UTF-8, while Detect judges raw bytes by their
 * marks and by where NULs fall. Each test builds its own objects and folders, so they can run in
 * any order.
 */
#include "runtime/core/csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <string>
#include <string_view>

#include "core/temp_folder.h"

namespace kvl::csv::csv_test {
namespace {

// Binary mode keeps CR LF as it stands on disk. A file that cannot be opened reads as "".
std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Text that starts with =, +, - or @ gets an apostrophe, so that a spreadsheet does not run it as
// a formula; "a=b" shows that only the start counts. The apostrophe goes inside the quotes. Value
// is exempt, which leaves -10.5 a number, but it is still quoted when it holds a comma.
TEST(CsvField, QuotingAndTheFormulaGuardByKind) {
  const struct {
    const char* value;
    Cell kind;
    const char* written;
  } cases[] = {
      {"Transportes del Norte", Cell::Text, "Transportes del Norte"},
      {"Acme, S.A.", Cell::Text, "\"Acme, S.A.\""},
      {"El \"Güero\"", Cell::Text, "\"El \"\"Güero\"\"\""},
      {"línea 1\r\nlínea 2", Cell::Text, "\"línea 1\r\nlínea 2\""},
      {"=HYPERLINK(\"x\")", Cell::Text, "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+52 81", Cell::Text, "'+52 81"},
      {"-10", Cell::Text, "'-10"},
      {"@SUMA", Cell::Quoted, "\"'@SUMA\""},
      {"a=b", Cell::Text, "a=b"},
      {"", Cell::Quoted, "\"\""},
      {"Monterrey", Cell::Quoted, "\"Monterrey\""},
      {"-10.5", Cell::Value, "-10.5"},  // a number keeps its sign
      {"1,234.50", Cell::Value, "\"1,234.50\""},
      {"   ", Cell::Value, "   "},
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.value, c.kind), c.written) << c.value;
}

TEST(CsvDocument, LinesEndInCrLfInTheWesternCodePageAndTrailingBlanksGoWhenAsked) {
  Document d;
  d.Raw("Cliente,Año");
  // With true the blank third value shrinks to nothing but its comma stays, so the columns still
  // line up. The line after passes false and keeps "x " whole.
  d.Line({{"Peña", Cell::Quoted}, {"12", Cell::Value}, {"  ", Cell::Value}}, true);
  d.Line({{"x ", Cell::Text}}, false);
  std::string bytes, error;
  ASSERT_TRUE(d.Bytes(bytes, error)) << error;
  // The literal is split after \xF1 because "a" is a hexadecimal digit and would otherwise be read
  // as part of the escape.
  EXPECT_EQ(bytes, "Cliente,A\xF1o\r\n\"Pe\xF1" "a\",12,\r\nx \r\n");
}

TEST(CsvDocument, ACharacterTheCodePageLacksIsNamedAndNothingIsWritten) {
  test::TempFolder dir;
  const std::filesystem::path file = dir.Root() / "salida.csv";
  { std::ofstream(file, std::ios::binary) << "anterior"; }
  Document d;
  d.Raw("uno");
  d.Line({{"Grúas 東", Cell::Quoted}});
  std::string error;
  EXPECT_FALSE(d.Write(file.string(), error));
  EXPECT_EQ(error, "El renglón 2 tiene el carácter «東», que el archivo no admite");
  EXPECT_EQ(ReadBytes(file), "anterior");  // left as it was
}

TEST(CsvDocument, WriteReplacesTheFileWholeOrReportsWhyNot) {
  test::TempFolder dir;
  const std::filesystem::path file = dir.Root() / "salida.csv";
  { std::ofstream(file, std::ios::binary) << "anterior y más largo que el nuevo"; }
  Document d;
  d.Raw("nuevo");
  std::string error;
  ASSERT_TRUE(d.Write(file.string(), error)) << error;
  // The old content is longer than the new, so any part of it left over would show here.
  EXPECT_EQ(ReadBytes(file), "nuevo\r\n");
  // Write does not create the missing folders. The reason depends on the system, so the check asks
  // only that there is one.
  EXPECT_FALSE(d.Write((dir.Root() / "no" / "hay" / "salida.csv").string(), error));
  EXPECT_FALSE(error.empty());
}

// Every record of the bytes, values joined by "|", with its first line.
std::vector<std::string> Records(const std::string& bytes, std::string* error = nullptr) {
  std::istringstream in(bytes);
  Reader reader(in);
  std::vector<std::string> out, values;
  std::string failure;
  // Next returns false both at the end and on an error; the failure text alone tells them apart.
  while (reader.Next(values, failure)) {
    std::string joined = std::to_string(reader.Line()) + ":";
    for (std::size_t i = 0; i < values.size(); ++i) joined += (i ? "|" : "") + values[i];
    out.push_back(joined);
  }
  if (error) *error = failure;
  return out;
}

// An empty line is a record with one empty value, and a line break inside quotes comes back as a
// bare \n. A quote in the middle of a value is plain text. Bytes that are not UTF-8 are read as
// Windows-1252.
TEST(CsvReader, ValuesQuotesLineEndsAndMarks) {
  const struct {
    const char* bytes;
    std::vector<std::string> records;
  } cases[] = {
      {"a,b,c\n1,2,3\n", {"1:a|b|c", "2:1|2|3"}},
      {"a,b\r\nc,d\r\n", {"1:a|b", "2:c|d"}},
      {"\"Acme, S.A.\",\"El \"\"Güero\"\"\",x\n", {"1:Acme, S.A.|El \"Güero\"|x"}},
      {",,\n\n", {"1:||", "2:"}},
      {"\xEF\xBB\xBFuno,dos\r\n", {"1:uno|dos"}},
      {"\"dos\r\nlíneas\",fin\r\nsig\r\n", {"1:dos\nlíneas|fin", "3:sig"}},
      {"\"12\" pulgadas,x", {"1:12 pulgadas|x"}},
      {"a\"b,c\n", {"1:a\"b|c"}},
      {"Se\xF1or,caf\xE9\n", {"1:Señor|café"}},
      {"sin fin de línea", {"1:sin fin de línea"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Records(c.bytes), c.records) << c.bytes;
}

TEST(CsvReader, AnUnclosedQuoteNamesItsLine) {
  std::string error;
  EXPECT_EQ(Records("a,b\n\"abierta,c\nd\n", &error), std::vector<std::string>{"1:a|b"});
  EXPECT_EQ(error, "Hay comillas sin cerrar en la línea 2");
}

// ascii in UTF-16 of either byte order, with or without its mark.
std::string Utf16(std::string_view ascii, bool bigEndian, bool mark) {
  std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : ascii) {
    // An ASCII character has a zero high byte, which goes first in big-endian order and last in
    // little-endian.
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

// The UTF-32 LE mark begins with the same FF FE as UTF-16 LE, so the longer one has to be
// recognised first. Without a mark, NULs falling on one side of the byte pairs give the order
// away. The s suffix keeps the NULs in the literals.
TEST(CsvEncoding, UnicodeFilesAreNamedAndOtherBytesWithNulsAreNotText) {
  using namespace std::string_literals;
  const std::string line = "ACEROS,120,05-ene-10,116.00\r\n";
  const struct {
    std::string bytes;
    Encoding encoding;
  } cases[] = {
      {"", Encoding::Text},
      {line, Encoding::Text},
      {"PE\xD1OLES,1\r\n", Encoding::Text},                  // Windows-1252
      {"\xEF\xBB\xBFPE\xC3\x91OLES,1\r\n", Encoding::Text},  // UTF-8 with its mark
      {Utf16(line, false, true), Encoding::Utf16Le},
      {Utf16(line, true, true), Encoding::Utf16Be},
      {Utf16(line, false, false), Encoding::Utf16Le},
      {Utf16(line, true, false), Encoding::Utf16Be},
      {"\xFF\xFE"s, Encoding::Utf16Le},
      {"\xFF\xFE\0\0A\0\0\0"s, Encoding::Utf32Le},
      {"\0\0\xFE\xFF\0\0\0A"s, Encoding::Utf32Be},
      // A NUL or two in text, or NULs on both sides, are not UTF-16.
      {"ACEROS,1\0,2\r\n"s, Encoding::NotText},
      {"ACEROS,120,05-ene-10,116.00\0\r\n"s, Encoding::NotText},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"s, Encoding::NotText},
  };
  for (const auto& c : cases) EXPECT_EQ(Detect(c.bytes), c.encoding) << c.bytes;
  EXPECT_STREQ(Name(Encoding::Utf16Le), "UTF-16 LE");
  EXPECT_STREQ(Name(Encoding::Utf16Be), "UTF-16 BE");
}

}  // namespace
}  // namespace kvl::csv
