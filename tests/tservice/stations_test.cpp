// Two stations on one tyre. One station's save holds the tyre (or the order
// line) and writes; the other's save, run meanwhile, waits for it and, once
// the first is committed, reads its write inside its own transaction and is
// refused: a tyre is never on two open orders, and a line is never taken by
// two receipts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/window_manager.h"
#include "tests/tservice/tservice_fixture.h"
#include "tyres/service/receipts.h"

namespace kvl::test::stations_test {
namespace {

class ServiceStations : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    StoreServiceType(1, "Reparación", "Cualquiera", "Interno");
    StoreTyre({.id = 1, .serial = "S-1", .economic = "E-1"});
  }
  // Another station: its write done inside a transaction it commits only
  // once told; `holding` set when its write is done.
  // The tables are named by a function run on the station's thread: each
  // thread has managers of its own.
  template <class Tables, class Write>
  void OtherStation(Tables named, Write write, std::atomic<bool>& holding,
                    std::atomic<bool>& release, std::atomic<bool>& written) {
    ui::START([=, &holding, &release, &written] {
      const std::vector<FileManager*> tables = named();
      OpenTables open(tables);
      Transaction t(tables, 10);
      if (!t.Begun()) {
        holding = true;
        return;
      }
      written = write();
      holding = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (t.Commit() != Level::Benign) written = false;
    });
    for (int i = 0; i < 500 && !holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  static std::thread ReleaseLater(std::atomic<bool>& release) {
    return std::thread([&release] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      release = true;
    });
  }
};

TEST_F(ServiceStations, ATyrePutOnAnOrderAtAnotherStationIsRefusedOnTheSecond) {
  StoreOrder(12, 1, 1);
  std::atomic<bool> holding{false}, release{false}, written{false};
  // The other station's save of order 12 with the tyre: the tyre held, the line stored.
  OtherStation([] { return std::vector<FileManager*>{&*Access::KVL04100, &*Access::KVL04810}; }, [] {
    if (!FetchForUpdate(KVL04100::PKID_LLANTA, {1})) {
      ADD_FAILURE() << "tyre";
      return false;
    }
    Access::KVL04810->PrimeRecord();
    DMOVL.KVL04811 = 12;
    DMOVL.KVL04812 = 1;
    const int level = Access::KVL04810->TryInsert();
    if (level != Level::Benign) ADD_FAILURE() << "insert " << level;
    return level == Level::Benign;
  }, holding, release, written);
  if (!holding || !written) release = true;
  ASSERT_TRUE(holding);
  ASSERT_TRUE(written);

  // This station's order 13 with the same tyre, its row checks passed before.
  std::thread releaser = ReleaseLater(release);
  std::atomic<bool> saved{true};
  std::string refusal;
  ui::START([&saved, &refusal] {
    const DocumentTables tables = tservice::OrderTables();
    OpenTables open({&*Access::KVL04100, &*Access::KVL04830, &*Access::KVL04910, &*Access::KVL04700,
                     &*Access::KVL03210, &*Access::KVL03310});
    if (Relate::KVL04800->Open() != Level::Benign) return;
    Access::KVL04800->ClearBuffer();
    MMOVL.KVL04801 = 13;
    MMOVL.KVL04802 = MMOVL.KVL04803 = static_cast<ULONG>(GLO.KVLFECHA);
    MMOVL.KVL04805 = 1;
    MMOVL.KVL04807 = 1;
    Document doc(tables);
    KVL04810 line{};
    line.KVL04812 = 1;
    doc.Add(0, &line);
    SaveFailure failure;
    saved = SaveDocument(doc, failure);
    refusal = failure.text;
    Relate::KVL04800->Close();
  });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  releaser.join();
  EXPECT_FALSE(saved);
  EXPECT_EQ(refusal, "La llanta esta incluida en la orden        12");
  const std::vector<std::string> lines = Rows<std::string>(Access::KVL04810, KVL04810::FKID_LLANTA, [] {
    return std::to_string(DMOVL.KVL04811) + ":" + std::to_string(DMOVL.KVL04812);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"12:1"}));
}

TEST_F(ServiceStations, ALineReceivedAtAnotherStationIsRefusedOnTheSecond) {
  StoreOrder(12, 1, 1);
  StoreLine(12, 1);
  std::atomic<bool> holding{false}, release{false}, written{false};
  const auto named = [] {
    return std::vector<FileManager*>{&*Access::KVL04810, &*Access::KVL04830, &*Access::KVL04800, &*Access::KVL04100};
  };
  tservice::ReceivedLine l;
  l.order = 12;
  l.tyre = 1;
  l.delivered = static_cast<ULONG>(GLO.KVLFECHA);
  l.depthAfter = 9;
  OtherStation(named, [l] {
    SaveFailure f;
    return tservice::WriteReceipt(1, l.delivered, {{l}, {}}, f);
  }, holding, release, written);
  if (!holding || !written) release = true;
  ASSERT_TRUE(holding);
  ASSERT_TRUE(written);

  std::thread releaser = ReleaseLater(release);
  std::atomic<bool> accepted{true};
  std::string refusal;
  ui::START([&, l] {
    const std::vector<FileManager*> tables = named();
    OpenTables open(tables);
    Transaction t(tables, 10);
    if (!t.Begun()) return;
    SaveFailure failure;
    accepted = tservice::WriteReceipt(2, l.delivered, {{l}, {}}, failure);
    refusal = failure.text;
    if (accepted) t.Commit();
    else t.Rollback();
  });
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  releaser.join();
  EXPECT_FALSE(accepted);
  EXPECT_EQ(refusal, "La llanta 1 de la orden 12 ya fue recibida en el recibo 1 ...");
  OpenTables open({&*Access::KVL04810});
  ASSERT_TRUE(Fetch(KVL04810::PKDETALLE, 12, 1));
  EXPECT_EQ(DMOVL.KVL04820, 1u);
}

}  // namespace
}  // namespace kvl::test
