// Text tables: the comma-delimited driver and the plain line driver.
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace kvl::storage_schema::text_test {
namespace {

class TextTables : public StorageTest {
 protected:
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(TextTables, CommaDelimitedLinesFillTheFieldsInOrder) {
  write("import.csv",
        "\xEF\xBB\xBF" "uno,dos,3\r\n"  // a byte order mark before the first value
        "\"con, coma\",\"con \"\"comillas\"\"\",-4\n"
        "solo\n"
        "de más de diez letras,b,5,sobra,sobra\n"
        "\n"
        "\"Compa\xF1\xED" "a\",x,no es número\n"  // Windows-1252 bytes
        "ultima,sin fin de línea,7");
  st::Table t(desc::TST00500, &CSV);
  ASSERT_TRUE(t.open()) << t.error().text;
  struct Row {
    const char *a, *b;
    LONG n;
  } expect[] = {{"uno", "dos", 3},        {"con, coma", "con \"comil", -4},  {"solo", "", 0},
                {"de más de ", "b", 5},   {"", "", 0},                          {"Compañía", "x", 0},
                {"ultima", "sin fin de", 7}};
  t.set();
  std::vector<std::int64_t> positions;
  for (const Row& r : expect) {
    SCOPED_TRACE(r.a);
    ASSERT_TRUE(t.next()) << t.error().text;
    EXPECT_EQ(CSV.TST00501, r.a);
    EXPECT_EQ(CSV.TST00502, r.b);
    EXPECT_EQ(CSV.TST00503, r.n);
    positions.push_back(t.position());
  }
  EXPECT_FALSE(t.next());
  EXPECT_EQ(t.error().code, st::ErrorCode::NotAvailable);
  EXPECT_EQ(t.records(), 7);
  // A line read again by its position.
  ASSERT_TRUE(t.getPosition(positions[1]));
  EXPECT_EQ(CSV.TST00501, "con, coma");
  ASSERT_TRUE(t.next());
  EXPECT_EQ(CSV.TST00501, "solo");
  // No keys, no going back.
  EXPECT_FALSE(t.previous());
  EXPECT_EQ(t.error().code, st::ErrorCode::NotSupported);
}

// A walk reads the file as it is at each line: lines another writer put in
// place of those not yet read, and lines added after the end.
TEST_F(TextTables, AWalkReadsTheFileAsItIsNow) {
  write("import.csv", "uno,a,1\ndos,b,2\n");
  st::Table t(desc::TST00500, &CSV);
  ASSERT_TRUE(t.open()) << t.error().text;
  t.set();
  ASSERT_TRUE(t.next());
  EXPECT_EQ(CSV.TST00501, "uno");
  write("import.csv", "uno,a,1\ntre,c,3\ncua,d,4\n");
  for (const char* expected : {"tre", "cua"}) {
    ASSERT_TRUE(t.next()) << expected;
    EXPECT_EQ(CSV.TST00501, expected);
  }
  EXPECT_FALSE(t.next());
  std::ofstream(dir / "import.csv", std::ios::binary | std::ios::app) << "cin,e,5\n";
  ASSERT_TRUE(t.next());
  EXPECT_EQ(CSV.TST00501, "cin");
}

TEST_F(TextTables, RecordsWrittenReadBackTheSame) {
  st::Table t(desc::TST00500, &CSV);
  ASSERT_TRUE(t.open());
  EXPECT_TRUE(fs::exists(dir / "import.csv"));  // created empty
  EXPECT_EQ(t.records(), 0);
  const char* values[][2] = {{"a,b", "c\"d"}, {" lead", "x"}, {"ñandú", ""}};
  LONG n = -1;
  for (auto& v : values) {
    CSV.TST00501 = v[0];
    CSV.TST00502 = v[1];
    CSV.TST00503 = n--;
    ASSERT_TRUE(t.add()) << t.error().text;
  }
  EXPECT_EQ(read("import.csv"), "\"a,b\",\"c\"\"d\",-1\r\n\" lead\",x,-2\r\nñandú,,-3\r\n");
  t.set();
  n = -1;
  for (auto& v : values) {
    ASSERT_TRUE(t.next());
    EXPECT_EQ(CSV.TST00501, v[0]);
    EXPECT_EQ(CSV.TST00502, v[1]);
    EXPECT_EQ(CSV.TST00503, n--);
  }
  ASSERT_TRUE(t.empty());
  EXPECT_EQ(t.records(), 0);
}

// Values with line breaks are written quoted and read back whole: one record
// stays one record, and the records after it keep their fields and positions.
TEST_F(TextTables, QuotedValuesGoOnAcrossLineBreaks) {
  const char* values[][2] = {{"dos\nlíneas", "x"},       {"a,\"b\"\r\nc", "\"\n\""},
                             {"\n", "fin,\n"},          {"\"\",\"\"", "\r\n\r\n"},
                             {"sin nada", "normal"}};
  {
    st::Table t(desc::TST00500, &CSV);
    ASSERT_TRUE(t.open());
    LONG n = 1;
    for (auto& v : values) {
      CSV.TST00501 = v[0];
      CSV.TST00502 = v[1];
      CSV.TST00503 = n++;
      ASSERT_TRUE(t.add()) << t.error().text;
    }
  }
  // A file written elsewhere: a line break inside quotes, one after the
  // closing quote, and an unquoted value that ends its record at the break.
  write("lines.csv", "\"uno\r\ndos\",b,1\r\nsuelto\r\nlibre,\"x\ny\"z,2\r\n");
  st::Table t(desc::TST00500, &CSV);
  ASSERT_TRUE(t.open());
  EXPECT_EQ(t.records(), 5);
  t.set();
  std::vector<std::int64_t> positions;
  LONG n = 1;
  for (auto& v : values) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(t.next()) << t.error().text;
    EXPECT_EQ(CSV.TST00501, v[0]);
    EXPECT_EQ(CSV.TST00502, v[1]);
    EXPECT_EQ(CSV.TST00503, n++);
    positions.push_back(t.position());
  }
  EXPECT_FALSE(t.next());
  ASSERT_TRUE(t.getPosition(positions[3]));
  EXPECT_EQ(CSV.TST00503, 4);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(CSV.TST00501, "sin nada");

  st::Table other(desc::TST00500, &CSV);
  ASSERT_TRUE(other.open(file("lines.csv")));
  EXPECT_EQ(other.records(), 3);
  other.set();
  struct Row {
    const char *a, *b;
    LONG n;
  } expect[] = {{"uno\r\ndos", "b", 1}, {"suelto", "", 0}, {"libre", "x\nyz", 2}};
  for (const Row& r : expect) {
    SCOPED_TRACE(r.a);
    ASSERT_TRUE(other.next());
    EXPECT_EQ(CSV.TST00501, r.a);
    EXPECT_EQ(CSV.TST00502, r.b);
    EXPECT_EQ(CSV.TST00503, r.n);
  }
}

// The records before the quote read as usual; the one that opens it is an
// error naming the line where it starts, and so is counting the records.
TEST_F(TextTables, AQuoteNeverClosedIsAnErrorOfItsLine) {
  struct Case {
    const char* what;
    std::string file;
    int goodRecords;
    const char* line;
  };
  const Case cases[] = {
      {"on the first line", "\"abierto,1\r\nuno,2\r\ndos,3\r\n", 0, "línea 1"},
      {"after records", "uno,1\r\ndos,2\r\n\"tres,3\r\ncuatro,4\r\n", 2, "línea 3"},
      {"after a value that goes on across lines", "\"uno\r\ndos\",b,1\r\nx,2\r\ny,\"z,3\r\nfin,4", 2, "línea 4"},
      {"on the last line, without a line break", "uno,1\nlibre,\"x", 1, "línea 2"},
      {"a quote closed and one opened after it", "\"a\"\"b\",1\n\"c\"\",2\n", 1, "línea 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("import.csv", c.file);
    st::Table t(desc::TST00500, &CSV);
    ASSERT_TRUE(t.open()) << t.error().text;
    t.set();
    for (int i = 0; i < c.goodRecords; ++i) ASSERT_TRUE(t.next()) << t.error().text;
    EXPECT_FALSE(t.next());
    EXPECT_EQ(t.error().code, st::ErrorCode::DriverError);
    EXPECT_EQ(t.error().text, std::string("Hay comillas sin cerrar en la ") + c.line);
    EXPECT_EQ(t.records(), 0);
    EXPECT_EQ(t.error().text, std::string("Hay comillas sin cerrar en la ") + c.line);
  }
}

TEST_F(TextTables, PlainLinesHoldTheWholeLine) {
  write("lines.txt", "primera, con coma\r\n" + std::string(250, 'z') + "\nsin salto");
  st::Table t(desc::TST00600, &LIN);
  ASSERT_TRUE(t.open());
  t.set();
  ASSERT_TRUE(t.next());
  EXPECT_EQ(LIN.TST00601, "primera, con coma");
  ASSERT_TRUE(t.next());
  EXPECT_EQ(LIN.TST00601.Length(), 200u);  // cut to the field
  ASSERT_TRUE(t.next());
  EXPECT_EQ(LIN.TST00601, "sin salto");
  // Appending to a file without a final line break starts a new line.
  LIN.TST00601 = "añadida";
  ASSERT_TRUE(t.add());
  EXPECT_EQ(t.records(), 4);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(LIN.TST00601, "añadida");
  // A missing file that may not be created.
  st::Table ro(desc::TST00600, &LIN);
  EXPECT_FALSE(ro.open(file("otro.txt"), st::OpenOptions{.readOnly = true}));
  EXPECT_EQ(ro.error().code, st::ErrorCode::FileNotFound);
}

}  // namespace
}  // namespace kvl::storage_schema
