// The relation's CSV files: their bytes for rows holding a comma, a quote,
// a leading "-" and an accented letter; a file that cannot be written is
// reported and an older one is neither opened nor changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "relations/relation_fixture.h"
#include "runtime/core/datetime.h"

namespace kvl::test::relation_csv_test {
namespace {

// Exports the same two rows as each of the four relation kinds and compares the files byte for
// byte. Data builds the rows, Export writes into a folder made for the test and passes the path to
// a callback that takes the place of opening the file, and Latin1 converts the expected text to
// single bytes. Read opens the file in binary so that line ends arrive untranslated. The second
// test makes the write fail and checks that the callback is not called and the older content
// survives.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One row serves all kinds, since each picks its own columns: QRUTA appears as the route for
// departures and as the supplier for expenses and fuel.
relations::RelationData Data(relations::Kind kind) {
  relations::RelationData d;
  d.kind = kind;
  d.ENCAB_1 = "Relación de Gastos ordenado por Fecha ( Todos )";
  d.ENCAB_2 = "( 01/03/2009 - 31/03/2009 ) del Operador Inicial al Final";
  relations::Row r;
  // The comma forces nothing extra, as text is quoted anyway; each inner quote is doubled.
  r.QORDEN = "(1) Casetas, \"Norte\"";
  r.QDOCTO = "MTY";
  r.QFOLIO = 12;
  r.QTVIAJE = "Crédito";
  r.QFSALIDA = Date(3, 5, 2009);
  // Text with a leading "-" gets an apostrophe in front, while the negative amount below keeps its
  // plain minus.
  r.QRUTA = "-Gasolinera";
  r.QNOPERADOR = "José Núñez";
  r.QUNIDAD = "T-101";
  r.QCONCEPTO = "Devolución";
  r.QREFER = "F     7";
  // Amounts are right-aligned in ten characters: the eight of -1234.50 get two spaces in front.
  r.QIMPORTE = Number::Parse("-1234.50");
  r.QPRECIO = Number::Parse("21.12345");
  // Two decimals are written, with the half rounded up: 100.125 becomes 100.13, and the price
  // 21.12345 becomes 21.12.
  r.QLITROS = Number::Parse("100.125");
  r.QANTICIPO = 3;
  d.QIMPRIME.Add(r);
  relations::Row none;  // no trip, no date, an amount too wide for ten characters
  none.QORDEN = "Sin Fecha";
  // Twelve characters in a ten-character column: the amount is written whole, neither cut nor
  // replaced.
  none.QIMPORTE = Number::Parse("123456789.25");
  d.QIMPRIME.Add(none);
  return d;
}

// The expected text as the file's single bytes.
std::string Latin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Unsigned, because a plain char may be negative and would then never equal 0xC3.
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3) {
      // After the lead byte 0xC3, adding 0x40 to the second byte gives the Latin-1 code: "é" is C3
      // A9 and becomes E9. Other lead bytes are copied as they are, so the expected texts must
      // keep to ASCII and letters of this range.
      out += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

class RelationCsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("relations_csv_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The test's name in the path keeps the tests apart; leftovers of an earlier run are removed
    // before the folder is made.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The second test takes away write permission, without which the folder's contents could not
    // be deleted.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(RelationCsvTest, TheFourFilesBytes) {
  const std::string head = "\"Relación de Gastos ordenado por Fecha ( Todos )\"\r\n"
                           "\"( 01/03/2009 - 31/03/2009 ) del Operador Inicial al Final\"\r\n";
  // The document and folio fill ten unquoted characters, three and seven: "MTY     12", or nine
  // spaces and 0 for the empty row. A missing date leaves nothing between its commas, while
  // missing text is written as an empty pair of quotes.
  const struct {
    relations::Kind kind;
    const char* file;
    std::string body;
  } cases[] = {
      {relations::Kind::Departures, "Viajes.csv",
       "Orden,Informe,Tipo,F.Salida,F.LLegada,Ruta,Operador,Unidad,Remolques,Importe\r\n"
       "\"(1) Casetas, \"\"Norte\"\"\",MTY     12,\"Crédito\",05-Mar-09,,\"'-Gasolinera\",\"José Núñez\",\"T-101\",\"\","
       "  -1234.50\r\n"
       "\"Sin Fecha\",         0,\"\",,,\"\",\"\",\"\",\"\",123456789.25\r\n"},
      {relations::Kind::Expenses, "Gastos.csv",
       "Orden,Informe,Tipo,F.Operación,Proveedor,Operador,Unidad,Concepto,Referencia,Importe\r\n"
       "\"(1) Casetas, \"\"Norte\"\"\",MTY     12,\"Crédito\",05-Mar-09,\"'-Gasolinera\",\"José Núñez\",\"T-101\","
       "\"Devolución\",\"F     7\",  -1234.50\r\n"
       "\"Sin Fecha\",         0,\"\",,\"\",\"\",\"\",\"\",\"\",123456789.25\r\n"},
      {relations::Kind::Fuel, "Combustible.csv",
       "Orden,Informe,F.Operación,Proveedor,Operador,Unidad,T.Combustible,Referencia,Precio Unitario,Litros,Importe\r\n"
       "\"(1) Casetas, \"\"Norte\"\"\",MTY     12,05-Mar-09,\"'-Gasolinera\",\"José Núñez\",\"T-101\",\"Devolución\","
       "\"F     7\",     21.12,    100.13,  -1234.50\r\n"
       "\"Sin Fecha\",         0,,\"\",\"\",\"\",\"\",\"\",      0.00,      0.00,123456789.25\r\n"},
      {relations::Kind::Advances, "Anticipos.csv",
       "Orden,Anticipo,Informe,F.Operación,Operador,Unidad,Referencia,Importe\r\n"
       "\"(1) Casetas, \"\"Norte\"\"\",     3,MTY     12,05-Mar-09,\"José Núñez\",\"T-101\",\"F     7\",  -1234.50\r\n"
       "\"Sin Fecha\",     0,         0,,\"\",\"\",\"\",123456789.25\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string opened;
    const relations::ExportResult r = relations::Export(Data(c.kind), folder.string(), [&](const std::string& f) {
      opened = f;
      return true;
    });
    ASSERT_TRUE(r.written) << r.failure;
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(opened, (folder / c.file).string());
    // Compares the whole file, so a missing or extra line end fails too.
    EXPECT_EQ(Read(folder / c.file), Latin1(head + c.body));
  }
}

TEST_F(RelationCsvTest, AnUnwritableFileIsReportedAndTheOlderOneNotOpened) {
  const std::filesystem::path file = folder / "Gastos.csv";
  { std::ofstream(file, std::ios::binary) << "antiguo\r\n"; }
  // Read and enter permission stay, so the old file can still be read at the end. Losing write
  // permission on a folder stops entries being created or renamed in it, not writing into an
  // existing file, so the expected failure relies on Export needing a new entry.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  bool opened = false;
  // A folder that may not be written (for root, that a folder holds the
  // file's name) leaves the older file as it was, unopened.
  if (::geteuid() == 0) {
    const std::filesystem::path taken = folder / "taken";
    // Root ignores the permissions, so a folder occupies the file's name instead; the one inside
    // it keeps it from being empty and simply replaced.
    std::filesystem::create_directories(taken / "Gastos.csv" / "dentro");
    const relations::ExportResult r = relations::Export(Data(relations::Kind::Expenses), taken.string(),
                                                        [&](const std::string&) { return opened = true; });
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(opened);
    EXPECT_NE(r.failure.find("No se pudo escribir el archivo Gastos.csv"), std::string::npos) << r.failure;
    EXPECT_TRUE(std::filesystem::is_directory(taken / "Gastos.csv" / "dentro"));
    return;
  }
  const relations::ExportResult r = relations::Export(Data(relations::Kind::Expenses), folder.string(),
                                                      [&](const std::string&) { return opened = true; });
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(opened);
  EXPECT_NE(r.failure.find("No se pudo escribir el archivo Gastos.csv"), std::string::npos) << r.failure;
  EXPECT_EQ(Read(file), "antiguo\r\n");
}

}  // namespace
}  // namespace kvl::test
