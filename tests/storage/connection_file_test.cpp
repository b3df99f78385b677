// The connection file of a folder on a database server: what is read, what is
// refused and how it is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/storage/postgres/connection_file.h"
#include "runtime/storage/storage.h"
#include "support/pg_server.h"

namespace {

namespace fs = std::filesystem;
namespace pg = kvl::storage::pg;
using kvl::storage::ErrorCode;

// Every call starts from an empty folder, so a connection file left by an earlier case or run
// cannot answer for the current one. Two tests must not share a name while both still need their
// files.
fs::path freshFolder(const std::string& name) {
  fs::path p = fs::path(KAVREL_TEST_OUTPUT) / "conexion" / name;
  std::error_code ec;
  // The error code keeps a failed removal from throwing. create_directories takes none, so a
  // folder that cannot be made ends the test with an exception.
  fs::remove_all(p, ec);
  fs::create_directories(p);
  return p;
}

void write(const fs::path& file, const std::string& text) {
  // Binary mode keeps the line ends as the case gives them, "\r\n" or "\n", on every platform. The
  // stream closes on return, so the text is on file before the reader opens it.
  std::ofstream out(file, std::ios::binary);
  out << text;
}

TEST(ConnectionFile, ReadsTheServerPlace) {
  struct Case {
    const char* what;
    const char* text;
    // An empty host, port or user here means the key was absent, and the reader must leave that
    // member empty rather than fill in a value.
    const char* host;
    const char* port;
    const char* user;
  };
  // Every row names the same database and schema, which is why the loop compares those two with
  // constants.
  const Case cases[] = {
      {"every key", "[Servidor]\r\nhost=db.oficina\r\nport=5433\r\ndatabase=kavrel\r\nschema=empresa01\r\nuser=ana\r\n",
       "db.oficina", "5433", "ana"},
      {"the library's defaults", "[Servidor]\ndatabase=kavrel\nschema=empresa01\n", "", "", ""},
      {"keys in any case, blanks and quotes", "[servidor]\n  HOST = \"/run/kavrel\" \nDatabase= kavrel\nSCHEMA='empresa01'\n",
       "/run/kavrel", "", ""},
      {"an empty password key is no password", "[Servidor]\ndatabase=kavrel\nschema=empresa01\npassword=\n", "", "", ""},
      {"other sections and unknown keys", "[Otro]\ndatabase=x\n[Servidor]\ndatabase=kavrel\nschema=empresa01\nsslmode=require\n", "",
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshFolder("reads");
    write(dir / "Kavrel.conexion", c.text);
    EXPECT_TRUE(pg::hasConnectionFile(dir.string()));
    pg::ServerPlace p;
    kvl::storage::Error err;
    ASSERT_TRUE(pg::readConnectionFile(dir.string(), p, err)) << err.text;
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.database, "kavrel");
    EXPECT_EQ(p.schema, "empresa01");
    EXPECT_EQ(p.user, c.user);
    EXPECT_FALSE(err);
  }
}

TEST(ConnectionFile, RefusesWhatCannotBeUsed) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;  // part of the error's text
  };
  // One character over the limit of 63 that the message tells. Both strings must outlive the table
  // of cases, which keeps only a pointer to the text.
  const std::string long64(64, 'e');
  const std::string withLong = "[Servidor]\ndatabase=kavrel\nschema=" + long64 + "\n";
  // Port 70000 lies above the range, 0 below it, and "54x" begins with digits but does not end
  // with them; all three get the same message. Keys before the section header count as absent, so
  // the first one missing is database.
  const Case cases[] = {
      {"a password", "[Servidor]\ndatabase=kavrel\nschema=e\npassword=secreto1\n", "la contraseña no se guarda en la carpeta"},
      {"a password in Spanish", "[Servidor]\ndatabase=kavrel\nschema=e\ncontraseña=secreto1\n", "contraseña"},
      {"no database", "[Servidor]\nschema=e\n", "falta la clave database"},
      {"a blank schema", "[Servidor]\ndatabase=kavrel\nschema=  \n", "falta la clave schema"},
      {"keys outside the section", "database=kavrel\nschema=e\n", "falta la clave database"},
      {"a port that is no number", "[Servidor]\ndatabase=kavrel\nschema=e\nport=54x\n", "no es un número de 1 a 65535"},
      {"a port out of range", "[Servidor]\ndatabase=kavrel\nschema=e\nport=70000\n", "no es un número de 1 a 65535"},
      {"port zero", "[Servidor]\ndatabase=kavrel\nschema=e\nport=0\n", "no es un número de 1 a 65535"},
      {"a name the server would cut", withLong.c_str(), "pasa de 63 caracteres"},
      {"a control character", "[Servidor]\ndatabase=kav\trel\nschema=e\n", "caracteres de control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshFolder("refuses");
    write(dir / "Kavrel.conexion", c.text);
    pg::ServerPlace p;
    // Filled beforehand so that the last check can tell a place left alone from one that was
    // emptied or half read.
    p.database = "kept";
    kvl::storage::Error err;
    EXPECT_FALSE(pg::readConnectionFile(dir.string(), p, err));
    EXPECT_EQ(err.code, ErrorCode::DriverError);
    EXPECT_NE(err.text.find(c.message), std::string::npos) << err.text;
    // rfind from position 0 can match only at the very start, so this asks that the text begin
    // with the file's name.
    EXPECT_EQ(err.text.rfind("Kavrel.conexion: ", 0), 0u) << err.text;
    EXPECT_EQ(err.text.find("secreto1"), std::string::npos) << "the password is never repeated";
    EXPECT_EQ(p.database, "kept") << "nothing is taken from a refused file";
  }
}

TEST(ConnectionFile, AFolderWithoutOne) {
  const fs::path dir = freshFolder("none");
  EXPECT_FALSE(pg::hasConnectionFile(dir.string()));
  pg::ServerPlace p;
  kvl::storage::Error err;
  EXPECT_FALSE(pg::readConnectionFile(dir.string(), p, err));
  // An absent file has its own code, apart from the DriverError of a file that is there but
  // refused.
  EXPECT_EQ(err.code, ErrorCode::FileNotFound);
  // Found whatever the letter case of its name.
  write(dir / "KAVREL.CONEXION", "[Servidor]\ndatabase=kavrel\nschema=e\n");
  // Where file names are case sensitive, opening the usual spelling would miss this file, so the
  // folder's entries have to be matched without regard to case.
  EXPECT_TRUE(pg::hasConnectionFile(dir.string()));
  EXPECT_TRUE(pg::readConnectionFile(dir.string(), p, err)) << err.text;
}

}  // namespace

namespace {

// A message names a table of a folder on a server by its name there: the
// file the name slot gives does not exist in that folder.
TEST(ConnectionFile, MessagesNameAServerFoldersTableByItsName) {
  // Runs with and without the server get different folders, so freshFolder in one cannot wipe what
  // the other is using.
  const std::string run = kvl::test::onServer() ? "-pg" : "";
  const fs::path local = freshFolder("nombres-local" + run), server = freshFolder("nombres-servidor" + run);
  write(server / pg::kConnectionFileName, "[Servidor]\ndatabase=kavrel\nschema=empresa01\n");
  struct Case {
    // Owned strings, because the paths are built on the spot and a pointer into such a temporary
    // would dangle.
    std::string name, shown;
  };
  // The shown name is the file's stem in capitals: kvl01500.KDT becomes KVL01500. A backslash also
  // parts folder from file. NOHAY lies under the server folder but has no connection file of its
  // own, so its path is shown whole.
  const Case cases[] = {
      {(local / "KVL00500.Kdt").string(), (local / "KVL00500.Kdt").string()},
      {(server / "KVL00500.Kdt").string(), "KVL00500 en el servidor de datos"},
      {(server / "kvl01500.KDT").string(), "KVL01500 en el servidor de datos"},
      {server.string() + "\\KVL00100.Kdt", "KVL00100 en el servidor de datos"},
      {(server / "NOHAY" / "KVL00500.Kdt").string(), (server / "NOHAY" / "KVL00500.Kdt").string()},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kvl::storage::shownName(c.name), c.shown);
  }
}

}  // namespace
