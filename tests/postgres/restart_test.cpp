// A folder's tables while their server is stopped and started again: what
// fails is told, the work outside a transaction goes on once the server is
// back, a transaction under way fails whole, and a record held before holds
// no more.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "postgres_test_schema.h"
#include "runtime/storage/postgres/connection.h"
#include "runtime/storage/storage.h"
#include "support/pg_server.h"
#include "support/private_server.h"

namespace kvl::postgres_schema::restart_test {
namespace {

namespace fs = std::filesystem;
namespace pg = kvl::storage::pg;
namespace st = kvl::storage;
using st::ErrorCode;

class ServerRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder of this run's own: the thread's stores are known by their folder.
    static int runs = 0;
    root = fs::path(kvl::test::testOutput()) / "pg_restart" / (std::string(info->name()) + std::to_string(++runs));
    server = std::make_unique<kvl::test::PrivateServer>(root / "cluster");
    ASSERT_TRUE(server->started());
    folder = root / "datos";
    fs::create_directories(folder);
    server->putFolder(folder, "empresa");
    file = (folder / "PGT00100.Kdt").string();
    ASSERT_TRUE(t.open(file)) << t.error().text;
    for (ULONG id : {1u, 2u}) {
      r.PGT00101 = id;
      r.PGT00102 = "Empresa " + std::to_string(id);
      ASSERT_TRUE(t.add()) << t.error().text;
    }
  }
  void TearDown() override {
    t.close();
    st::internal::registerServerDriver(nullptr);
  }
  std::int64_t records() {
    std::int64_t n = t.records();
    EXPECT_TRUE(t.error().code == ErrorCode::None) << t.error().text;
    return n;
  }

  fs::path root, folder;
  std::string file;
  std::unique_ptr<kvl::test::PrivateServer> server;
  PGT00100 r{};
  st::Table t{desc::PGT00100, &r};
};

TEST_F(ServerRestart, WorkOutsideATransactionGoesOnOnceTheServerIsBack) {
  ASSERT_TRUE(server->stop());
  // While it is away each statement says so, naming where; the password
  // the client library would send reaches neither the message nor the log.
  const char* secret = "kvl-secreto-9731";
  setenv("PGPASSWORD", secret, 1);
  ::testing::internal::CaptureStderr();
  r.PGT00101 = 1;
  EXPECT_FALSE(t.get(PGT00100::PKID));
  const std::string log = ::testing::internal::GetCapturedStderr();
  unsetenv("PGPASSWORD");
  EXPECT_EQ(t.error().code, ErrorCode::DriverError);
  EXPECT_EQ(t.error().text.rfind("No se pudo conectar con el servidor de datos (", 0), 0u) << t.error().text;
  EXPECT_EQ(t.error().text.find(secret), std::string::npos);
  EXPECT_NE(log.find("Kavrel: servidor de datos"), std::string::npos) << log;
  EXPECT_EQ(log.find(secret), std::string::npos) << log;
  EXPECT_EQ(t.records(), 0);
  EXPECT_NE(t.error().code, ErrorCode::None);
  ASSERT_TRUE(server->start());
  // Back: reads, writes and a transaction, no failure on the way.
  r.PGT00101 = 2;
  ASSERT_TRUE(t.get(PGT00100::PKID)) << t.error().text;
  EXPECT_EQ(std::string(r.PGT00102.Get()), "Empresa 2");
  r.PGT00102 = "Cambiada";
  ASSERT_TRUE(t.put()) << t.error().text;
  ASSERT_TRUE(st::logout(5, {&t})) << st::lastError().text;
  r.PGT00101 = 3;
  r.PGT00102 = "Empresa 3";
  ASSERT_TRUE(t.add()) << t.error().text;
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(records(), 3);

  // Restarted with nobody looking: the next statement alone finds out.
  ASSERT_TRUE(server->stop());
  ASSERT_TRUE(server->start());
  ASSERT_TRUE(st::logout(5, {&t})) << st::lastError().text;
  r.PGT00101 = 4;
  r.PGT00102 = "Empresa 4";
  ASSERT_TRUE(t.add()) << t.error().text;
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(records(), 4);
}

TEST_F(ServerRestart, ATransactionUnderWayFailsWholeAndSaysSo) {
  ASSERT_TRUE(st::logout(5, {&t})) << st::lastError().text;
  r.PGT00101 = 3;
  r.PGT00102 = "Empresa 3";
  ASSERT_TRUE(t.add()) << t.error().text;
  ASSERT_TRUE(server->stop());
  ASSERT_TRUE(server->start());
  // Its next write fails as lost, not carried on over a new connection.
  r.PGT00101 = 4;
  r.PGT00102 = "Empresa 4";
  EXPECT_FALSE(t.add());
  EXPECT_TRUE(pg::isLost(t.error())) << t.error().text;
  EXPECT_TRUE(st::inTransaction());
  EXPECT_FALSE(st::commit());
  EXPECT_EQ(st::lastError().text,
            "La transacción no se pudo confirmar y fue deshecha: Se perdió la conexión con el servidor de datos");
  EXPECT_FALSE(st::inTransaction());
  // Nothing of it was stored; the next work goes on.
  EXPECT_EQ(records(), 2);
  ASSERT_TRUE(st::logout(5, {&t})) << st::lastError().text;
  r.PGT00101 = 5;
  r.PGT00102 = "Empresa 5";
  ASSERT_TRUE(t.add()) << t.error().text;
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  EXPECT_EQ(records(), 3);

  // A rollback of one under way when the server went ends it as well.
  ASSERT_TRUE(st::logout(5, {&t})) << st::lastError().text;
  r.PGT00101 = 6;
  r.PGT00102 = "Empresa 6";
  ASSERT_TRUE(t.add()) << t.error().text;
  ASSERT_TRUE(server->stop());
  ASSERT_TRUE(server->start());
  EXPECT_TRUE(st::rollback()) << st::lastError().text;
  EXPECT_EQ(records(), 3);
}

TEST_F(ServerRestart, ARecordHeldBeforeTheRestartIsHeldNoMore) {
  r.PGT00101 = 1;
  ASSERT_TRUE(t.get(PGT00100::PKID)) << t.error().text;
  ASSERT_TRUE(t.hold(1)) << t.error().text;
  ASSERT_TRUE(server->stop());
  ASSERT_TRUE(server->start());
  // Another station takes the record the restart let go, and keeps it
  // while this one writes.
  std::atomic<int> step{0};
  bool heldThere = false;
  std::thread other([&] {
    PGT00100 o{};
    st::Table there(desc::PGT00100, &o);
    if (there.open(file)) {
      o.PGT00101 = 1;
      heldThere = there.get(PGT00100::PKID) && there.hold(1);
    }
    step = 1;
    while (step != 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  while (step != 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(heldThere);
  // This station's write is refused as the other's hold says, not let
  // through as under a hold of its own.
  r.PGT00102 = "Cambiada";
  EXPECT_FALSE(t.put());
  EXPECT_EQ(t.error().code, ErrorCode::RecordHeld) << t.error().text;
  step = 2;
  other.join();
}

}  // namespace
}  // namespace kvl::postgres_schema::restart_test
