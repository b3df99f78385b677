// The receivables import: clients found by name or numbered above the
// highest and the settings' counter, movements added or their amounts
// replaced with the balance moved by the change, movements with children
// refused, and a second import of the same file that changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/core/datetime.h"
#include "tests/imports/imports_fixture.h"

namespace kvl::test::receivables_test {
namespace {

// Starts each test from three clients with zero balances, the movement type 3 that the imports are
// called with, and two movements of client 2, folio 130 having a child. A test writes a file,
// imports it and reads the result back through Balance, Parent and ClientNamed, which also leave
// the fetched row in the table's buffer. The settings row is not stored here, so a test that needs
// the client counter calls StoreSettings before importing.
class ReceivablesImport : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // The gap between 2 and 5 shows whether new clients are numbered above the highest or fill
    // free numbers.
    for (ULONG n : {1, 2, 5}) StoreClient(n, "CLIENTE " + std::to_string(n), "0");
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 3;
      TMCAR.KVL01702 = "Facturas";
      TMCAR.KVL01703 = "Cargo";
      TMCAR.KVL01704 = 1;
    });
    // Client 2 keeps a balance of 0 although its movements total 60, so what an import adds to it
    // is exactly the change it made.
    StoreParent(2, 120, "50");
    StoreParent(2, 130, "10");
    // Carries the client, type, series and folio of movement 130, which makes it that movement's
    // child and gets the import of folio 130 refused.
    Store(Access::KVL01820, [] {
      MHCAR.KVL01821 = 2;
      MHCAR.KVL01822 = 3;
      MHCAR.KVL01823 = "F";
      MHCAR.KVL01824 = 130;
      MHCAR.KVL01825 = 9;
      MHCAR.KVL01826 = 1;
    });
  }
  // A client takes two rows, its data in KVL00100 and its balance in KVL00120. Balance() reads the
  // second.
  void StoreClient(ULONG n, const std::string& name, const char* balance) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = n;
      CTE.KVL00102 = name;
      CTE.KVL00103 = "Persona Moral";
    });
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = n;
      VCTE.KVL00124 = Number::Parse(balance);
    });
  }
  // Type 3 and series "F" match the key that Parent() fetches by. The amounts not set here stay
  // zero, which is why an untouched movement reads "2 50.00 0.00 0.00 0.00 0%".
  void StoreParent(ULONG client, ULONG folio, const char* balance) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01802 = 3;
      MPCAR.KVL01803 = "F";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01813 = Number::Parse(balance);
      MPCAR.KVL01808 = Number::Parse(balance);
    });
  }
  void StoreSettings(ULONG last) {
    Store(Access::KVL01000, [&] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01002 = 1;
      CCAR.KVL01003 = last;
    });
  }
  // "none" keeps a missing balance row apart from a balance of zero.
  std::string Balance(ULONG client) {
    return Fetch(KVL00120::PKID_CLIENTE, client, "") ? VCTE.KVL00124.ToString() : "none";
  }
  // Joins the client, the total (the file's last column), the three amounts in the file's order
  // and a percentage. The line "NUEVO UNO,1,05-ene-10,100.00,16.00,0,116.00" comes back as "10
  // 116.00 100.00 16.00 0.00 16%".
  std::string Parent(ULONG folio) {
    if (!Fetch(KVL01800::PKMPASEFO, 3, "F", folio)) return "none";
    return std::to_string(MPCAR.KVL01801) + " " + MPCAR.KVL01813.ToString() + " " + MPCAR.KVL01821.ToString() +
           " " + MPCAR.KVL01815.ToString() + " " + MPCAR.KVL01822.ToString() + " " +
           std::to_string(MPCAR.KVL01814) + "%";
  }
  ULONG ClientNamed(const std::string& name) { return Fetch(KVL00100::AKNOMBRE, name) ? CTE.KVL00101 : 0; }

  const std::vector<std::string> lines = {
      "NUEVO UNO,1,05-ene-10,100.00,16.00,0,116.00",
      "NUEVO UNO,2,15-MAR-10,50,8,0,\"$58.00\"",
      "NUEVO DOS,3,05-ene-10,10,1.6,0.4,11.20",
      "OTRO,120,05-ene-10,200,32,0,232",
      "CON HIJOS,130,05-ene-10,1,0,0,1",
      "MALA FECHA,140,31-feb-10,1,0,0,1",
      ",,,,,,",
      "DESPUES,150,05-ene-10,1,0,0,1",
  };
};

TEST_F(ReceivablesImport, ClientsMovementsAndBalances) {
  // The counter, 9, is above the highest stored client, 5, so the first new client must be 10.
  StoreSettings(9);
  const imports::Outcome o = imports::ImportReceivables(File("cxc.csv", lines), 3);
  ASSERT_TRUE(o.ok()) << o.failure;
  EXPECT_EQ(LeftOutLines(o), (std::vector<std::size_t>{5, 6}));
  // Numbered above the settings' last client number, which follows them.
  EXPECT_EQ(ClientNamed("NUEVO UNO"), 10u);
  // Relies on the client row that the ClientNamed call just above left in CTE.
  EXPECT_EQ(std::string(CTE.KVL00103.Clip()), "Persona Moral");
  EXPECT_EQ(ClientNamed("NUEVO DOS"), 11u);
  // Folio 120 already exists, so the row only updates that movement and its unknown name adds no
  // client.
  EXPECT_EQ(ClientNamed("OTRO"), 0u);
  EXPECT_EQ(ClientNamed("DESPUES"), 0u);
  Access::KVL01000->Set();
  Access::KVL01000->TryNext();
  EXPECT_EQ(CCAR.KVL01003, 11u);

  EXPECT_EQ(Parent(1), "10 116.00 100.00 16.00 0.00 16%");
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 3, "F", 2));
  EXPECT_EQ(MPCAR.KVL01805, Date(3, 15, 2010));
  EXPECT_EQ(MPCAR.KVL01806, Date(3, 15, 2010));
  EXPECT_EQ(Parent(3), "11 11.20 10.00 1.60 0.40 16%");
  // The stored movement keeps its client; the client moves by the change.
  EXPECT_EQ(Parent(120), "2 232.00 200.00 32.00 0.00 0%");
  EXPECT_EQ(Parent(130), "2 10.00 0.00 0.00 0.00 0%");
  // Both movements of the new client add up: 116.00 + 58.00.
  EXPECT_EQ(Balance(10), "174.00");
  EXPECT_EQ(Balance(11), "11.20");
  // Only the difference is added: the total went from 50 to 232, so the balance goes from 0 to
  // 182.
  EXPECT_EQ(Balance(2), "182.00");
  EXPECT_EQ(Parent(150), "none");

  // Taken after the first import. On the second one the new names are found and the totals differ
  // by zero, so neither clients, balances nor the counter may move.
  const Kept before({Access::KVL00100, Access::KVL00120, Access::KVL01800, Access::KVL01000});
  const imports::Outcome again = imports::ImportReceivables(File("cxc.csv", lines), 3);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.written, 0u);
  before.ExpectUnchanged();
}

// With no settings row the highest stored number alone decides: 5 + 1 = 6, leaving 3 and 4 unused.
TEST_F(ReceivablesImport, NewClientsNumberedAboveTheHighestWithoutSettings) {
  const imports::Outcome o = imports::ImportReceivables(File("cxc.csv", {"NUEVO UNO,1,05-ene-10,1,0,0,1"}), 3);
  ASSERT_TRUE(o.ok()) << o.failure;
  EXPECT_EQ(ClientNamed("NUEVO UNO"), 6u);
}

// A refused row must leave no trace: no movement, no client and no change of balance. The
// twenty-digit total is well formed but too large for its column, so it gets the out-of-range
// message instead of the invalid one.
TEST_F(ReceivablesImport, ValuesThatAreNotPlainNumbersLeaveTheirRowOutAndMoveNoBalance) {
  const struct {
    const char* line;
    const char* why;  // blank: read
  } rows[] = {
      {"CLIENTE 1,201,05-ene-10,100,16,0,1e308", "importe no válido: 1e308"},
      {"CLIENTE 1,202,05-ene-10,100,16,0,1.23457E+11", "importe no válido: 1.23457E+11"},
      {"CLIENTE 1,203,05-ene-10,100,16,0,99999999999999999999", "importe fuera de rango: 99999999999999999999"},
      {"CLIENTE 1,204,05-ene-10,100,16,0,\"12,5\"", "importe no válido: 12,5"},
      {"CLIENTE 1,205,05-ene-10,100,16,0,-", "importe no válido: -"},
      {"CLIENTE 1,206,05-ene-10,100,16,0,1.2.3", "importe no válido: 1.2.3"},
      {"CLIENTE 1,207,05-ene-10,100,16,0,116 MXN", "importe no válido: 116 MXN"},
      {"CLIENTE 1,208,05-ene-10,1E2,16,0,116", "importe no válido: 1E2"},
      {"CLIENTE 1,209,05-ene-10,100,\"1,6\",0,116", "importe no válido: 1,6"},
      {"CLIENTE 1,210,05-ene-10,100,16,0x10,116", "importe no válido: 0x10"},
      {"CLIENTE 1,1e308,05-ene-10,100,16,0,116", "folio no válido: 1e308"},
      {"CLIENTE 1,2.11E+2,05-ene-10,100,16,0,116", "folio no válido: 2.11E+2"},
      // A stored movement keeps its amounts; no client is added.
      {"CLIENTE 2,120,05-ene-10,200,32,0,2.32E+2", "importe no válido: 2.32E+2"},
      {"NUEVO,211,05-ene-10,1,0,0,1e2", "importe no válido: 1e2"},
      // Plain numbers read exactly.
      {"CLIENTE 5,301,05-ene-10,\"1,000.00\",160,0,\"$1,160.00\"", ""},
      {"CLIENTE 5,302,05-ene-10, 12 ,0,0, 12.34 ", ""},
      {"CLIENTE 5,303,05-ene-10,0.10,0,0,\"(0.05)\"", ""},
  };
  std::vector<std::string> lines;
  for (const auto& r : rows) lines.push_back(r.line);
  const imports::Outcome o = imports::ImportReceivables(File("cxc.csv", lines), 3);
  ASSERT_TRUE(o.ok()) << o.failure;

  std::vector<std::string> want, got;
  // Each row is one line of the file and there is no heading, so row i is line i + 1.
  for (std::size_t i = 0; i < std::size(rows); ++i)
    if (*rows[i].why) want.push_back(std::to_string(i + 1) + ": " + rows[i].why);
  for (const auto& l : o.leftOut) got.push_back(std::to_string(l.line) + ": " + l.why);
  EXPECT_EQ(got, want);
  EXPECT_EQ(o.written, 3u);

  EXPECT_EQ(Balance(1), "0.00");
  EXPECT_EQ(Balance(2), "0.00");
  EXPECT_EQ(Parent(120), "2 50.00 0.00 0.00 0.00 0%");
  // Besides the folios of the refused rows, these are numbers a partial reading would store: 1 or
  // 308 out of "1e308", and 211 from "2.11E+2" worked out.
  for (ULONG folio : {1, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 308})
    EXPECT_EQ(Parent(folio), "none") << folio;
  // The name was new, but the row's total was refused, so the client must not have been added
  // ahead of that check.
  EXPECT_EQ(ClientNamed("NUEVO"), 0u);

  EXPECT_EQ(Parent(301), "5 1160.00 1000.00 160.00 0.00 16%");
  EXPECT_EQ(Parent(302), "5 12.34 12.00 0.00 0.00 0%");
  // The total is taken from its own column and not checked against the others, so -0.05 stands
  // beside an amount of 0.10.
  EXPECT_EQ(Parent(303), "5 -0.05 0.10 0.00 0.00 0%");
  // 1160.00 + 12.34 - 0.05, the negative total lowering the balance.
  EXPECT_EQ(Balance(5), "1172.29");
  const std::string summary = imports::Summary("Cuentas por Cobrar", o);
  EXPECT_TRUE(summary.starts_with("Cuentas por Cobrar: 14 renglones no se importaron:|línea 1: importe no válido: "
                                  "1e308|línea 2: importe no válido: 1.23457E+11|"))
      << summary;
}

TEST_F(ReceivablesImport, AFileNotOfTextOrAFolderIsRefusedWholeNamingWhy) {
  // Widens ASCII to two bytes a character by putting a zero byte before it (big endian) or after
  // it (little endian). Without the mark, the position of those zeros is the only sign of the byte
  // order.
  const auto Utf16 = [](std::string_view ascii, bool bigEndian, bool mark) {
    std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : ascii) {
      if (bigEndian) out += '\0';
      out += c;
      if (!bigEndian) out += '\0';
    }
    return out;
  };
  // Both lines would import if they were read, so unchanged tables prove that the refusal covers
  // the whole file.
  const std::string line = "CLIENTE 1,401,05-ene-10,10,0,0,10\r\nCLIENTE 1,7,05-ene-10,10,0,0,10\r\n";
  const std::string folderPath = folder + "carpeta.csv";
  std::filesystem::create_directories(folderPath);
  const struct {
    std::string name, bytes, failure;
  } cases[] = {
      {"le.csv", Utf16(line, false, true), "está en UTF-16 LE; guárdelo como CSV (delimitado por comas) ..."},
      {"be.csv", Utf16(line, true, true), "está en UTF-16 BE; guárdelo como CSV (delimitado por comas) ..."},
      {"le_sin_marca.csv", Utf16(line, false, false),
       "está en UTF-16 LE; guárdelo como CSV (delimitado por comas) ..."},
      {"be_sin_marca.csv", Utf16(line, true, false),
       "está en UTF-16 BE; guárdelo como CSV (delimitado por comas) ..."},
      {"nulo.csv", line + std::string(1, '\0'), "no es de texto ..."},
  };
  const Kept before({Access::KVL00100, Access::KVL00120, Access::KVL01800, Access::KVL01000});
  for (const auto& c : cases) {
    const std::string path = folder + c.name;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the import opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    const imports::Outcome o = imports::ImportReceivables(path, 3);
    EXPECT_EQ(o.kind, imports::Outcome::Unreadable) << c.name;
    EXPECT_EQ(o.failure, "El archivo " + path + " " + c.failure);
    EXPECT_EQ(imports::Summary("Cuentas por Cobrar", o),
              "Cuentas por Cobrar: El archivo " + path + " " + c.failure + "|No se grabó nada de este archivo.");
  }
  const imports::Outcome atFolder = imports::ImportReceivables(folderPath, 3);
  EXPECT_EQ(atFolder.kind, imports::Outcome::Unreadable);
  EXPECT_EQ(atFolder.failure, folderPath + " es una carpeta, no un archivo ...");
  before.ExpectUnchanged();
}

// Both files name the same client, once with the single byte D1 and once with the UTF-8 pair C3 91
// after a byte order mark. The second import must find the client the first one added, so its
// balance grows to 10.00 + 5.50 = 15.50. The second file also ends its line with LF alone.
TEST_F(ReceivablesImport, FilesInTheWesternCodePageOrInUtf8KeepTheirAccents) {
  const struct {
    const char* name;
    std::string bytes;
    const char* balance;
  } cases[] = {
      {"ansi.csv", "PE\xD1OLES,501,05-ene-10,10,0,0,10\r\n", "10.00"},
      {"utf8.csv", "\xEF\xBB\xBFPE\xC3\x91OLES,502,05-ene-10,5.5,0,0,5.50\n", "15.50"},
  };
  for (const auto& c : cases) {
    const std::string path = folder + c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    const imports::Outcome o = imports::ImportReceivables(path, 3);
    ASSERT_TRUE(o.ok()) << c.name << ": " << o.failure;
    EXPECT_TRUE(o.leftOut.empty()) << c.name;
    const ULONG client = ClientNamed("PE\xC3\x91OLES");
    ASSERT_NE(client, 0u) << c.name;
    EXPECT_EQ(Balance(client), c.balance) << c.name;
  }
}

}  // namespace
}  // namespace kvl::test
