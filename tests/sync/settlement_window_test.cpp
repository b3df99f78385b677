// "Cambia Folio de Liquidaciones" driven as a user drives it: the driver
// shown for a typed settlement, the picker for one that is not there, a
// change and the window ready for another, and a refusal.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "support/scoped_procedure.h"
#include "sync/sync_fixture.h"
#include "utilities/sync/settlement_folio.h"
#include "utilities/sync/sync.h"

namespace kvl::test::settlement_window_test {
namespace {

// Runs the settlement folio window on a thread of its own and works it through the test server, by
// window title and control. Open() starts the procedure and waits for the window; after that Type
// and Press act as the user, Shown reads a control and Box takes the message on screen. Each test
// closes the window and waits for its thread to end before it finishes.
constexpr const char* kTitle = "Cambia Folio de Liquidaciones";

class SettlementWindowTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    Store(Access::KVL03000, [] { CTRA.KVL03003 = 5; });
    Store(Access::KVL03600, [] {
      TOPE.KVL03601 = 1;
      TOPE.KVL03402 = "Juan Pérez";
    });
    Store(Access::KVL03900, [] {
      LIQ.KVL03901 = 10;
      LIQ.KVL03902 = 1;
    });
    // Driver 8 is not stored, so settlement 11 leads to the text for an undefined driver. It also
    // serves as the folio already taken when 10 is renumbered.
    Store(Access::KVL03900, [] {
      LIQ.KVL03901 = 11;
      LIQ.KVL03902 = 8;
    });
  }
  void Open() {
    ui::START(CambiaLiquidaciones);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
};

TEST_F(SettlementWindowTest, ShowsTheDriverChangesAndStaysOpen) {
  EXPECT_TRUE(ui::FindProcedure("CambiaLiquidaciones"));
  Open();
  KVL_OK(server->Type(kTitle, "Liquidación:", "11"));
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERADOR"), "Operador no definido ...");
  KVL_OK(server->Type(kTitle, "Liquidación:", "10"));
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERADOR"), "Juan Pérez");
  KVL_OK(server->Type(kTitle, "Folio Nuevo:", "11"));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  EXPECT_EQ(Box().text, "El folio nuevo de la liquidación ya está registrado ...");
  // The refused folio is cleared from the field, while settlement 10 stays chosen: the later
  // change to 40 goes through without typing it again.
  EXPECT_EQ(Shown(kTitle, "Folio Nuevo:"), "0");
  KVL_OK(server->Type(kTitle, "Folio Nuevo:", "0"));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  EXPECT_EQ(Box().text, settlementfolio::kZero);
  KVL_OK(server->Type(kTitle, "Folio Nuevo:", "40"));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  // Kept in a variable so that text and caption are checked on the same message.
  const ui::ShownMessage done = Box();
  EXPECT_EQ(done.text, "Proceso Terminado ...");
  EXPECT_EQ(done.caption, "A V I S O");
  EXPECT_TRUE(server->IsOpen(kTitle));
  EXPECT_EQ(Shown(kTitle, "Liquidación:"), "0");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERADOR"), "");
  // Finding 40 and no longer finding 10 shows that the settlement was renumbered and not copied.
  EXPECT_TRUE(Fetch(KVL03900::PKID_LIQUIDACION, {40}));
  EXPECT_FALSE(Fetch(KVL03900::PKID_LIQUIDACION, {10}));
  KVL_OK(server->Press(kTitle, "Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

TEST_F(SettlementWindowTest, ASettlementNotThereOpensThePicker) {
  // Atomic because the picker raises it from the window's thread while the test reads it from its
  // own.
  std::atomic<int> opened{0};
  // Answers under the picker's name and cancels at once, so the test sees what the window does
  // when nothing is chosen.
  const ScopedProcedure picker("BrowseKVL03900", [&opened] {
    ++opened;
    GLOBALRESPONSE = Response::Cancelled;
  });
  Open();
  KVL_OK(server->Type(kTitle, "Liquidación:", "99"));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Shown(kTitle, "Liquidación:"), "0");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTOPERADOR"), "");
  // The button opens the picker too, with no folio typed, which brings the count from 1 to 2.
  KVL_OK(server->Press(kTitle, "?BuscaLiquidacion"));
  EXPECT_EQ(opened, 2);
  KVL_OK(server->Press(kTitle, "Cierra"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

}  // namespace
}  // namespace kvl::test
