// Which driver keeps a folder's tables: a folder whose connection file names
// a server needs the server driver; one registered receives the folder, its
// tables and its transactions.
#include <fstream>

#include "fixture.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/driver.h"
#include "runtime/storage/read_together.h"
#include "runtime/storage/session.h"

namespace kvl::storage_schema::driver_test {
namespace {

namespace in = kvl::storage::internal;

void nameAServer(const fs::path& folder) {
  std::ofstream(folder / in::kConnectionFile) << "[Servidor]\nhost=127.0.0.1\nbase=kavrel\n";
}

// A server driver that keeps nothing: its tables have the default work area.
class QuietServer final : public in::StoreDriver {
 public:
  std::string_view name() const override { return "prueba"; }
  std::string storeKey(const std::string& folder) const override { return folder + "/" + in::kConnectionFile; }
  std::unique_ptr<in::Database> open(const std::string&, const std::string& key, bool, bool, st::Error&) const override {
    ++opened;
    auto db = std::make_unique<in::Database>();
    db->file = key;
    return db;
  }
  std::unique_ptr<st::Table::Impl> openTable(st::Table& t, in::Database* db, const std::string&, const st::OpenOptions&,
                                             st::Error&) const override {
    auto area = std::make_unique<st::Table::Impl>(t);
    area->db = db;
    return area;
  }
  bool begin(in::Session&, const std::vector<in::Database*>& dbs, int, st::Error&) const override {
    begun += static_cast<int>(dbs.size());
    return true;
  }
  bool commit(in::Session&, st::Error&) const override { return ++committed, true; }
  bool rollback(in::Session&, st::Error&) const override { return true; }
  bool savepoint(in::Session&, int, st::Error&) const override { return true; }
  bool releaseSavepoint(in::Session&, int, st::Error&) const override { return true; }
  bool rollbackToSavepoint(in::Session&, int, st::Error&) const override { return true; }
  std::vector<std::string> storedTables(const std::string&) const override { return {"TST00100"}; }
  bool tableStored(const std::string&, const std::string& stem) const override { return stem == "TST00100"; }

  mutable int opened = 0, begun = 0, committed = 0;
};

// Never destroyed: the thread's session keeps its stores to the end.
QuietServer& quietServer() {
  static QuietServer* s = new QuietServer;
  return *s;
}

class DriverChoice : public StorageTest {
 protected:
  void TearDown() override { in::registerServerDriver(nullptr); }
  st::Table companies{desc::TST00100, &EMP};
  st::Table moves{desc::TST00200, &MOV};
};

TEST_F(DriverChoice, AFolderNamingAServerIsRefusedClearlyWithoutTheServerDriver) {
  nameAServer(dir);
  EXPECT_FALSE(companies.open());
  EXPECT_FALSE(companies.isOpen());
  EXPECT_EQ(companies.error().code, st::ErrorCode::DriverError);
  EXPECT_NE(companies.error().text.find("servidor (Kavrel.conexion)"), std::string::npos) << companies.error().text;
  EXPECT_EQ(st::lastError().code, st::ErrorCode::DriverError);
  // Nothing of the folder's data went into a database beside the connection file.
  EXPECT_FALSE(fs::exists(dir / "Kavrel.db"));
  EXPECT_TRUE(st::storedTables(dir.string()).empty());
  // The text files of the folder are the files themselves, whatever keeps the tables.
  st::Table lines(desc::TST00600, &LIN);
  EXPECT_TRUE(lines.open()) << lines.error().text;
  // A folder without the file keeps its tables in SQLite, in the same thread.
  fs::create_directories(dir / "local");
  GLO.COM[2] = file("local/TST00200.Kdt");
  EXPECT_TRUE(moves.open()) << moves.error().text;
  EXPECT_TRUE(fs::exists(dir / "local" / "Kavrel.db"));
}

TEST_F(DriverChoice, TheRegisteredServerDriverReceivesTheFolderItsTablesAndTransactions) {
  QuietServer& server = quietServer();
  in::registerServerDriver(&server);
  const int opened = server.opened, begun = server.begun, committed = server.committed;
  nameAServer(dir);
  ASSERT_TRUE(companies.open()) << companies.error().text;
  ASSERT_TRUE(moves.open()) << moves.error().text;
  EXPECT_EQ(server.opened, opened + 1);  // one store for the folder's tables
  EXPECT_EQ(st::TableAccess::database(companies), st::TableAccess::database(moves));
  EXPECT_FALSE(fs::exists(dir / "Kavrel.db"));
  // The folder's list of tables is the store's.
  EXPECT_EQ(st::storedTables(dir.string()), std::vector<std::string>{"TST00100"});
  EXPECT_TRUE(st::tableExists(file("tst00100.kdt")));
  EXPECT_FALSE(st::tableExists(file("TST00200.Kdt")));
  // What the driver does not do answers NotSupported, never a crash.
  EXPECT_FALSE(companies.next());
  EXPECT_EQ(companies.error().code, st::ErrorCode::NotSupported);
  EXPECT_FALSE(companies.add());
  EXPECT_EQ(companies.error().code, st::ErrorCode::NotSupported);
  EXPECT_EQ(companies.records(), 0);
  EXPECT_EQ(st::lastError().code, st::ErrorCode::NotSupported);
  EXPECT_FALSE(companies.hold(0));
  {
    st::Table* both[] = {&companies, &moves};
    st::ReadTogether together(both);  // nothing to share on this store
    EXPECT_FALSE(together.began());
  }
  // One transaction never spans two drivers: it could not stay atomic.
  fs::create_directories(dir / "local");
  st::Table local(desc::TST00700, &BNC);
  ASSERT_TRUE(local.open(file("local/TST00700.Kdt"))) << local.error().text;
  EXPECT_FALSE(st::logout(1, {&companies, &local}));
  EXPECT_EQ(st::lastError().code, st::ErrorCode::NotSupported);
  EXPECT_FALSE(st::inTransaction());
  // The folder's transaction is the driver's.
  ASSERT_TRUE(st::logout(1, {&companies, &moves})) << st::lastError().text;
  EXPECT_EQ(server.begun, begun + 1);
  EXPECT_TRUE(st::inTransactionWith(companies));
  EXPECT_EQ(st::savepoint(), 1);
  EXPECT_TRUE(st::commit());
  EXPECT_EQ(server.committed, committed + 1);
  EXPECT_FALSE(st::inTransaction());
}

}  // namespace
}  // namespace kvl::storage_schema
