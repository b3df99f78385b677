// Two stations on one tyre: one writes it off in the tyre form while the
// other mounts it. The mounting station holds the tyre and stores an open
// mounting; the form's OK pass, run meanwhile, sees none committed, and its
// save waits for the tyre. Once the mounting is committed the save reads
// it inside its own transaction and refuses: the tyre is never left both
// mounted and written off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "tests/tyres/tyres_fixture.h"
#include "tyres/tyres.h"

namespace kvl::test::stations_test {
namespace {

const std::string kChange = "Modifica Llanta";

class TyreStations : public TyresTest {};

TEST_F(TyreStations, ATyreMountedWhileItsWriteOffIsSavedIsNotWrittenOff) {
  const LONG captured = Date(9, 15, 2026);
  StoreUnit(4, "U-12");
  StoreTyre({.id = 1, .serial = "S-1", .captured = captured});
  Store(Access::KVL00500, [] {
    MOT.KVL00501 = 2;
    MOT.KVL00502 = "Desgaste";
  });
  std::atomic<int> response{-1};
  ui::START([&] {
    Access::KVL04100->Open();
    Fetch(KVL04100::PKID_LLANTA, {1});
    response = CallWithRequest(Request::Change, UpdateKVL04100);
    Access::KVL04100->Close();
  });
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kChange, "Fecha de Baja:", Format(captured + 2, Picture::Of("@d06b"))));
  KVL_OK(server->Type(kChange, "Motivo de Baja:", "2"));
  ASSERT_TRUE(server->Settle());

  // The other station: the tyre held, an open mounting stored, committed
  // only when told.
  std::atomic<bool> holding{false}, release{false}, mounted{false};
  ui::START([&] {
    OpenTables open({&*Access::KVL04100, &*Access::KVL04900});
    Transaction t({&*Access::KVL04100, &*Access::KVL04900}, 10);
    if (!t.Begun()) return;
    const bool inService = FetchForUpdate(KVL04100::PKID_LLANTA, {1}) && LLAN.KVL04122 == 0;
    if (inService) {
      Access::KVL04900->PrimeRecord();
      LMON.KVL04901 = "Unidad";
      LMON.KVL04902 = 4;
      LMON.KVL04903 = 1;
      LMON.KVL04904 = "Delantero";
      LMON.KVL04905 = "Izquierdo";
      LMON.KVL04906 = "Exterior";
      LMON.KVL04907 = static_cast<ULONG>(captured);
      mounted = Access::KVL04900->TryInsert() == Level::Benign;
    }
    holding = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (t.Commit() != Level::Benign) mounted = false;
  });
  for (int i = 0; i < 500 && !holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(holding);
  ASSERT_TRUE(mounted);

  // The save waits for the held tyre while the mounting is committed.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    release = true;
  });
  KVL_OK(server->Press(kChange, "&Acepta"));
  releaser.join();
  EXPECT_EQ(Box().text, "La llanta esta montada, Unidad U-12");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange)) << "the form stays open on the date";
  KVL_OK(server->Press(kChange, "&Cancela"));
  Box("Yes");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(response, Response::Cancelled);
  ASSERT_TRUE(ReadTyre(1));
  EXPECT_EQ(LLAN.KVL04122, 0u);
  const std::vector<std::string> open = Rows<std::string>(Access::KVL04900, KVL04900::FKID_LLANTA, [] {
    return std::to_string(LMON.KVL04903) + " " + std::to_string(LMON.KVL04910);
  });
  EXPECT_EQ(open, (std::vector<std::string>{"1 0"}));
}

}  // namespace
}  // namespace kvl::test
