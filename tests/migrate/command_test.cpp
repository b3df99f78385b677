// kavrel-migrate on the program's own tables: a company folder copied and
// checked, its exit codes and its Spanish messages.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kavrel_schema.h"
#include "runtime/core/ini.h"
#include "support/shared_group.h"
#include "tables/catalogs.h"
#include "tables/tyres.h"
#include "runtime/storage/backup.h"
#include "tools/migrate/mover.h"

// Starts kavrel-migrate as a separate process on folders made for each test and judges it by its
// exit code, its captured output and what is then on disk. The fixture gives each test an empty
// origen and destino; a test fills the source through storage tables and ini calls, whose objects
// are gone before runMover starts the program. runMover passes on this process's environment,
// waits for the end and returns a Ran. The results are then read back with the storage and ini
// functions in the test's own process.
extern char** environ;

namespace kvl::command_test {
namespace {

namespace fs = std::filesystem;
namespace st = kvl::storage;

// A code of -1 means the program could not be started or did not exit by itself, so it matches
// none of the codes expected here (0, 1, 2).
struct Ran {
  int code = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// text check.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with an argument list, its output kept in files.
Ran runMover(const fs::path& dir, const std::vector<std::string>& args) {
  const std::string program = std::string(KAVREL_BIN_DIR) + "/kavrel-migrate";
  const std::string out = (dir / "salida.txt").string(), err = (dir / "errores.txt").string();
  // The pointers borrow from program and args, which both outlive the call; the list must end in a
  // null pointer, and nothing may be appended after it.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens take place in the child, on its descriptors 1 and 2. O_TRUNC matters when a test
  // runs the program twice, since a shorter second output would otherwise keep the tail of the
  // first. Both files lie beside origen and destino, not inside them.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Ran r;
  pid_t pid = 0;
  // posix_spawn returns 0 on success and an error number otherwise; after a failure there is no
  // child to wait for.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // Waiting comes before the files are read, so they hold the whole output, and it also reaps
    // the child.
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(KAVREL_TEST_OUTPUT) / "mig" / ("cmd." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // What an earlier run left must go first: a target that already holds data makes the program
    // end with 1.
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "origen");
    fs::create_directories(dir / "destino");
  }
  fs::path dir;
};

TEST_F(Command, CopiesACompanyFolderOfTheProgramsTables) {
  // Reasons for leaving, and the tyre tread types stored under the file name
  // their slot gives ("KVL04510", not the label).
  const std::string src = (dir / "origen").string(), dst = (dir / "destino").string();
  {
    // The inner block ends the life of both tables before the program opens the folder.
    st::Table mot(desc::KVL00500, &MOT);
    ASSERT_TRUE(mot.open(src + "/KVL00500.Kdt"));
    for (const char* reason : {"Venta", "Robo", "Siniestro"}) {
      // The key is the count so far plus one: Venta gets 1, Robo 2, Siniestro 3.
      MOT.KVL00501 = static_cast<ULONG>(mot.records() + 1);
      MOT.KVL00502 = reason;
      ASSERT_TRUE(mot.add());
    }
    st::Table tread(desc::KVL04500, &TPISO);
    ASSERT_TRUE(tread.open(src + "/KVL04510.Kdt"));
    TPISO.KVL04501 = 4;
    TPISO.KVL04502 = "Direccional";
    ASSERT_TRUE(tread.add());
  }
  const Ran r = runMover(dir, {src, dst});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("[1/2] KVL00500: 3/3 registros"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[2/2] KVL04510: 1/1 registros"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Copia comprobada: 2 tablas, 4 registros iguales en origen y destino."), std::string::npos) << r.out;
  EXPECT_EQ(st::storedTables(dst), (std::vector<std::string>{"KVL00500", "KVL04510"}));
  EXPECT_FALSE(fs::exists(dir / "destino" / migrate::kIncompleteMark));
  // A second run finds the target holding data and leaves it as it is.
  const Ran again = runMover(dir, {src, dst});
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("ya tiene datos (KVL00500: 3 registros)"), std::string::npos) << again.err;
}

// A company folder with its table files beside the tables, migrated into an
// empty folder: the program names every table and file it copied, and the
// new folder opens with every table, its account structure and product
// types as they were, shared with the new folder's group only.
TEST_F(Command, AMigratedFolderOpensWithEveryTableAndItsTableFiles) {
  const std::string src = (dir / "origen").string(), dst = (dir / "destino").string();
  // A group of -1 skips the group steps here and at the end; the rest of the test still runs.
  const gid_t group = test::OtherGroup();
  if (group != static_cast<gid_t>(-1)) ASSERT_TRUE(test::GiveGroup(dir / "destino", group));
  {
    st::Table mot(desc::KVL00500, &MOT);
    ASSERT_TRUE(mot.open(src + "/KVL00500.Kdt"));
    for (const char* reason : {"Venta", "Robo"}) {
      MOT.KVL00501 = static_cast<ULONG>(mot.records() + 1);
      MOT.KVL00502 = reason;
      ASSERT_TRUE(mot.add());
    }
  }
  ASSERT_TRUE(ini::Put(src + "/KVL01010.Kdt", "CUENTAS", "NIVELES", "2"));
  std::int64_t journal = 0;
  ASSERT_TRUE(ini::Raise(src + "/KVL01010.Kdt", "CUENTAS", "CONSECUTIVO", journal, 41));
  ASSERT_TRUE(ini::Put(src + "/KVL03111.Kdt", "Tipo", "GAS", "Refinados"));
  // Stands for a write that was cut short. It must be neither counted among the 2 files nor
  // present in the target.
  std::ofstream(dir / "origen" / "KVL01010.Kdt.~51aa.tmp") << "[CUENTAS]\r\nNIV";
  const Ran r = runMover(dir, {src, dst});
  EXPECT_EQ(r.code, 0) << r.err;
  // The expected size comes from the source file itself; of the digest only its label is checked.
  for (const char* file : {"KVL01010.Kdt", "KVL03111.Kdt"})
    EXPECT_NE(r.out.find(std::string(file) + ": " + std::to_string(fs::file_size(dir / "origen" / file)) + " bytes, SHA-256 "),
              std::string::npos)
        << r.out;
  EXPECT_NE(r.out.find("Copia comprobada: 1 tablas, 2 registros y 2 archivos (KVL01010.Kdt, KVL03111.Kdt) iguales en "
                       "origen y destino."),
            std::string::npos)
      << r.out;
  // Every table of the source opens in the new folder with its records.
  const migrate::Declarations declared(schemaTables());
  // Compares the folders again from the test, independently of what the program printed.
  EXPECT_TRUE(migrate::Compare(src, dst, declared).good);
  EXPECT_EQ(st::storedTables(dst), st::storedTables(src));
  for (const std::string& name : st::storedTables(src)) {
    // Guards the front() below, which needs at least one declaration for the stored name.
    ASSERT_FALSE(declared.of(name).empty()) << name;
    const st::TableDesc& d = *declared.of(name).front();
    // Both tables share this one buffer, which works because only record counts are compared;
    // reading records from both would overwrite one with the other.
    std::vector<unsigned char> record(d.bufferSize);
    st::Table there(d, record.data()), here(d, record.data());
    ASSERT_TRUE(there.open(dst + "/" + name + ".Kdt", {.readOnly = true})) << name;
    ASSERT_TRUE(here.open(src + "/" + name + ".Kdt", {.readOnly = true})) << name;
    EXPECT_EQ(there.records(), here.records()) << name;
  }
  EXPECT_EQ(ini::GetLong(dst + "/KVL01010.Kdt", "CUENTAS", "NIVELES"), 2);
  EXPECT_EQ(ini::GetLong(dst + "/KVL01010.Kdt", "CUENTAS", "CONSECUTIVO"), 41);
  EXPECT_EQ(ini::Get(dst + "/KVL03111.Kdt", "Tipo", "GAS"), "Refinados");
  EXPECT_FALSE(fs::exists(dir / "destino" / "KVL01010.Kdt.~51aa.tmp"));
  if (group != static_cast<gid_t>(-1)) {
    // 0660 lets owner and group read and write and gives others nothing; the database must follow
    // this as well as the two table files.
    for (const char* file : {"Kavrel.db", "KVL01010.Kdt", "KVL03111.Kdt"})
      EXPECT_EQ(test::AccessOf(dir / "destino" / file), (test::Access{0660, group})) << file;
  }
}

TEST_F(Command, ExitCodesAndMessages) {
  // Too few arguments give 2; two arguments with an unusable source give 1. The cases share one
  // pair of folders, and the last relies on origen still being empty.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* err;
  } cases[] = {
      {{}, 2, "Uso: kavrel-migrate CARPETA_ORIGEN CARPETA_DESTINO"},
      {{(dir / "origen").string()}, 2, "Uso: kavrel-migrate"},
      {{(dir / "nada").string(), (dir / "destino").string()}, 1, "No existe la carpeta de origen"},
      {{(dir / "origen").string(), (dir / "destino").string()}, 1, "no tiene tablas que copiar"},
  };
  for (const auto& c : cases) {
    const Ran r = runMover(dir, c.args);
    EXPECT_EQ(r.code, c.code) << c.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace kvl
