// Opening: names taken from the slot, creation on first open, tables never
// created, aliases sharing the stored table, read-only use and damaged keys.
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>

#include "fixture.h"

namespace kvl::storage_schema::open_test {
namespace {

class Opening : public StorageTest {};

TEST_F(Opening, NamesThatCannotBeOpenedAreRefusedClearly) {
  st::Table t(desc::TST00100, &EMP);
  struct Case {
    std::string name;
    st::ErrorCode code;
  } cases[] = {
      {"", st::ErrorCode::InvalidFileName},
      {"    ", st::ErrorCode::InvalidFileName},
      {file("no-existe/TST00100.Kdt"), st::ErrorCode::PathNotFound},
      {file("TST 001.Kdt"), st::ErrorCode::InvalidFileName},
      {file("x'; DROP TABLE y.Kdt"), st::ErrorCode::InvalidFileName},
      {file("sqlite_master.Kdt"), st::ErrorCode::InvalidFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(t.open(c.name));
    EXPECT_EQ(t.error().code, c.code);
    EXPECT_EQ(st::lastError().code, c.code);
    EXPECT_FALSE(t.isOpen());
    EXPECT_FALSE(t.next());
    EXPECT_EQ(t.error().code, st::ErrorCode::NotOpen);
  }
  // A blank slot.
  GLO.COM[1] = "";
  EXPECT_FALSE(t.open());
  EXPECT_EQ(t.error().code, st::ErrorCode::InvalidFileName);
}

TEST_F(Opening, MissingTablesAreCreatedEmptyUnlessNeverCreated) {
  st::Table emp(desc::TST00100, &EMP);
  EXPECT_FALSE(fs::exists(dir / "Kavrel.db"));
  ASSERT_TRUE(emp.open()) << emp.error().text;
  EXPECT_EQ(fs::exists(dir / "Kavrel.db"), !onServer()) << "a folder on a server keeps no database file";
  EXPECT_EQ(emp.records(), 0);
  EXPECT_EQ(emp.fileName(), GLO.COM[1].Get());
  EXPECT_FALSE(emp.open());
  EXPECT_EQ(emp.error().code, st::ErrorCode::AlreadyOpen);
  // The table of the other folder is never created: neither its table nor
  // the folder's database appear.
  fs::create_directories(dir / "hermano");
  GLO.VORN[1] = file("hermano/TST00300.Kdt");
  st::Table ext(desc::TST00300, &EXT);
  EXPECT_FALSE(ext.open());
  EXPECT_EQ(ext.error().code, st::ErrorCode::FileNotFound);
  EXPECT_FALSE(fs::exists(dir / "hermano" / "Kavrel.db"));
  // Nor in a folder whose database exists.
  GLO.VORN[1] = file("TST00300.Kdt");
  EXPECT_FALSE(ext.open());
  EXPECT_EQ(ext.error().code, st::ErrorCode::FileNotFound);
}

// A folder a copy of its data left marked incomplete is refused, for reading
// too, with the reason; the copy itself still opens it. Once the mark is gone
// the folder opens as any other.
TEST_F(Opening, AFolderACopyLeftIncompleteIsRefusedUntilTheCopyFinished) {
  {
    std::ofstream mark(dir / st::kIncompleteMark);
    mark << "copia interrumpida\n";
  }
  // Each in a thread of its own: a thread that has opened the folder keeps it.
  const auto opens = [&](const st::OpenOptions& options, st::Error& error) {
    bool ok = false;
    std::thread([&] {
      st::Table t(desc::TST00100, &EMP);
      ok = t.open(options);
      error = t.error();
    }).join();
    return ok;
  };
  const struct {
    const char* what;
    st::OpenOptions options;
    bool opens;
  } cases[] = {
      {"for writing", {}, false},
      {"for reading", {.readOnly = true}, false},
      {"by the copy", {.incomplete = true}, true},
      {"by the copy, for reading", {.readOnly = true, .incomplete = true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    st::Error error;
    EXPECT_EQ(opens(c.options, error), c.opens) << error.text;
    if (!c.opens) {
      EXPECT_EQ(error.code, st::ErrorCode::AccessDenied);
      // The reason, in words the user can act on.
      EXPECT_NE(error.text.find("copia"), std::string::npos) << error.text;
      EXPECT_NE(error.text.find("Kavrel.incompleto"), std::string::npos) << error.text;
    }
  }
  fs::remove(dir / st::kIncompleteMark);
  st::Error error;
  EXPECT_TRUE(opens({}, error)) << error.text;
}

TEST_F(Opening, AnAliasAndNamesInOtherLetterCaseShareTheStoredTable) {
  st::Table emp(desc::TST00100, &EMP), alias(desc::TST90100, &AEMP), lower(desc::TST00100, &EMP);
  ASSERT_TRUE(emp.open());
  ASSERT_TRUE(alias.open());
  ASSERT_TRUE(lower.open(file("tst00100.kdt")));
  EMP = TST00100{};
  EMP.TST00101 = 7;
  EMP.TST00102 = "Compartida";
  ASSERT_TRUE(emp.add());
  AEMP.TST00101 = 7;
  ASSERT_TRUE(alias.get(TST90100::PKID));
  EXPECT_EQ(AEMP.TST00102, "Compartida");
  EXPECT_EQ(lower.records(), 1);
  EXPECT_STREQ(alias.desc().label, "TST90100");
  // Each has its own position.
  alias.set(&TST90100::AKNOMBRE);
  emp.set(&TST00100::PKID);
  EXPECT_TRUE(alias.next());
  EXPECT_TRUE(emp.next());
  EXPECT_FALSE(alias.next());
}

TEST_F(Opening, ATableOpenedReadOnlyRefusesWrites) {
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
  }
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open(st::OpenOptions{.readOnly = true}));
  EXPECT_TRUE(t.readOnly());
  EMP.TST00101 = 1;
  EXPECT_FALSE(t.add());
  EXPECT_EQ(t.error().code, st::ErrorCode::AccessDenied);
  EXPECT_EQ(t.records(), 0);
}

// A database the user may only read is opened read-only (root may write any
// file, so the case needs an ordinary user).
TEST_F(Opening, ADatabaseWithoutWriteAccessOpensReadOnly) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    EMP.TST00101 = 1;
    ASSERT_TRUE(t.add());
  }
  fs::permissions(dir / "Kavrel.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  std::thread([&] {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open()) << t.error().text;
    EXPECT_TRUE(t.readOnly());
    EXPECT_EQ(t.records(), 1);
    EMP.TST00101 = 2;
    EXPECT_FALSE(t.add());
    EXPECT_EQ(t.error().code, st::ErrorCode::AccessDenied);
  }).join();
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(Opening, DamagedKeysAreReportedAndRebuiltWhenAllowed) {
  {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    for (ULONG i = 1; i <= 3; ++i) {
      EMP = TST00100{};
      EMP.TST00101 = i;
      EMP.TST00102 = "N" + std::to_string(i);
      ASSERT_TRUE(t.add());
    }
  }
  // Another program drops one of the key's indexes.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "Kavrel.db").string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP INDEX \"TST00100__AKNOMBRE\"", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::thread([&] {  // connections of a thread that has not seen the file yet
    st::Table t(desc::TST00100, &EMP);
    EXPECT_FALSE(t.open());
    EXPECT_EQ(t.error().code, st::ErrorCode::KeysMustBeRebuilt);
    ASSERT_TRUE(t.open(st::OpenOptions{.rebuildKeys = true})) << t.error().text;
    EXPECT_TRUE(t.checkKeys());
    EMP = TST00100{};
    EMP.TST00101 = 9;
    EMP.TST00102 = "n1";
    EXPECT_FALSE(t.add());  // the rebuilt unique key holds again
    EXPECT_EQ(t.error().code, st::ErrorCode::DuplicateKey);
    t.close();
    EXPECT_TRUE(t.open());
  }).join();
}

}  // namespace
}  // namespace kvl::storage_schema
