// "Sincronización de Información" driven as a user drives it: the boxes of
// the sibling tables that exist, "&Acepta" while a kind is chosen, the
// replace flags kept from one opening to the next, and a failed worker that
// the closing message names.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "sync/sync_fixture.h"
#include "utilities/sync/sync.h"

namespace kvl::test::sync_window_test {
namespace {

constexpr const char* kTitle = "Sincronización de Información";

class SyncWindowTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    sync::Replace() = {};
  }
  void TearDown() override {
    sync::Replace() = {};
    SyncTest::TearDown();
  }
  void Open() {
    ui::START(SincronizaInformacion);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  bool Enabled(const char* control) {
    const std::optional<ui::ControlState> s = server->State(kTitle, control);
    return s && !s->disabled;
  }
  bool Checked(const char* control) {
    const std::optional<ui::ControlState> s = server->State(kTitle, control);
    return s && s->checked;
  }
  void ExpectClosed() {
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
    EXPECT_FALSE(server->IsOpen(kTitle));
  }
};

TEST_F(SyncWindowTest, BoxesFollowTheSiblingTablesAndTheChoice) {
  EXPECT_TRUE(ui::FindProcedure("SincronizaInformacion"));
  // The supplier element names a folder without that table.
  GLO.VORN[4] = (folder + "Vorn/Nada/SBD0100.Kdt").c_str();
  Open();
  EXPECT_TRUE(Enabled("LOC:CLIENTES"));
  EXPECT_FALSE(Enabled("LOC:PROVEE")) << "its sibling table is missing";
  EXPECT_TRUE(Enabled("LOC:REFACCIONES"));
  EXPECT_TRUE(Enabled("LOC:ACTIVOS"));
  for (const char* r : {"MOD:RCLIENTES", "MOD:RPROVEE", "MOD:RREFAC", "MOD:RACTIVOS"}) EXPECT_FALSE(Enabled(r)) << r;
  EXPECT_FALSE(Enabled("&Acepta"));
  KVL_OK(server->SetCheck(kTitle, "LOC:REFACCIONES", true));
  EXPECT_TRUE(Enabled("&Acepta"));
  EXPECT_TRUE(Enabled("MOD:RREFAC"));
  KVL_OK(server->SetCheck(kTitle, "LOC:CLIENTES", true));
  KVL_OK(server->SetCheck(kTitle, "MOD:RCLIENTES", true));
  KVL_OK(server->SetCheck(kTitle, "LOC:CLIENTES", false));
  EXPECT_TRUE(Enabled("&Acepta")) << "spare parts are still chosen";
  EXPECT_FALSE(Enabled("MOD:RCLIENTES"));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
  // A second opening: the replace box as the user left it, disabled until
  // its kind is chosen; the kinds unchosen.
  Open();
  EXPECT_TRUE(Checked("MOD:RCLIENTES"));
  EXPECT_FALSE(Enabled("MOD:RCLIENTES"));
  EXPECT_FALSE(Checked("LOC:CLIENTES"));
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ExpectClosed();
}

TEST_F(SyncWindowTest, AFailedWorkerIsNamedAndTheOthersStillRun) {
  Client(1, "", "Cliente Uno");
  Store(Access::SBA0100, [] {
    CTE1.SBA0101 = 99;
    CTE1.SBA0102 = "Cliente Uno";
  });
  Supplier(5, "", "Proveedor Cinco");
  Open();
  KVL_OK(server->SetCheck(kTitle, "LOC:CLIENTES", true));
  KVL_OK(server->SetCheck(kTitle, "LOC:PROVEE", true));
  KVL_OK(server->Press(kTitle, "&Acepta"));
  const ui::ShownMessage failed = Box();
  EXPECT_EQ(failed.caption, "A V I S O");
  EXPECT_EQ(failed.text.rfind("No se pudo actualizar tabla de clientes ...", 0), 0u) << failed.text;
  const ui::ShownMessage done = Box();
  EXPECT_EQ(done.caption, "A V I S O ");
  EXPECT_EQ(done.text, "Proceso Terminado ...\nNo se guardó nada de la copia de: Clientes.");
  ExpectClosed();
  EXPECT_EQ(Count(Access::SBA0100), 1);
  EXPECT_EQ(Count(Access::SBD0100), 1) << "the suppliers were copied";
}

}  // namespace
}  // namespace kvl::test
