// The traffic library's frame as it starts: the settings form on its own
// thread when the settings table is empty, the capture date asked when the
// stored one is not today, the company in the title, the wallpaper hiding
// "Acerca de . . .", and the items of procedures not built yet disabled.
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/core/datetime.h"
#include "traffic/offices.h"
#include "traffic/trafico.h"
#include "traffic/traffic_fixture.h"
#include "tables/traffic_catalogs.h"

namespace kvl::test::frame_test {
namespace {

const std::string kTitle = "Transportes Uno" + std::string(11, ' ') + "TRAFICO";

class TraficoTest : public TrafficTest {
 protected:
  void Close() {
    KVL_OK(server->CloseBox(kTitle));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
};

TEST_F(TraficoTest, OpeningLoadsTheCaptureDateAsksForANewOneOrCreatesTheSettings) {
  struct Case {
    const char* what;
    std::optional<LONG> stored;  // none: no settings record
    bool asks;                   // the capture date dialog opens
  };
  const Case cases[] = {
      {"today", Today(), false},
      {"earlier", Today() - 3, true},
      {"later", Today() + 1, true},
      {"no record: the settings form starts", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL03000);
    if (c.stored) StoreSettings(*c.stored);
    GLO.KVLFECHA = 5;
    ui::START(Trafico);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    if (!c.stored) {
      ASSERT_TRUE(server->WaitWindow("Parametros del Sistema"));
      EXPECT_EQ(GLO.KVLFECHA, 5);
      EXPECT_EQ(Count(Access::KVL03000), 1);
      KVL_OK(server->Press("Parametros del Sistema", "&Cancela"));
      if (server->PendingMessage()) Box("Yes");
    } else {
      EXPECT_EQ(GLO.KVLFECHA, *c.stored);
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->IsOpen("Fecha de Captura"), c.asks);
    if (c.asks) {
      KVL_OK(server->Press("Fecha de Captura", "&Cancelar"));
      ASSERT_TRUE(server->Settle());
    }
    Close();
  }
}

TEST_F(TraficoTest, ItemsOfProceduresNotBuiltAreDisabledAndAWallpaperHidesTheAboutItem) {
  StoreSettings(Today());
  for (const bool wallpaper : {false, true}) {
    SCOPED_TRACE(wallpaper ? "Fondo.jpg" : "no wallpaper");
    if (wallpaper) std::ofstream(folder + "Fondo.jpg") << "jpg";
    ui::START(Trafico);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->State(kTitle, "Acerca de . . .")->hidden, wallpaper);
    struct Item {
      const char* caption;
      bool disabled;
    };
    const Item items[] = {{"Oficinas", false},
                          {"Parámetros del Sistema", false},
                          {"Fecha de Captura", false},
                          {"&Salir", false},
                          {"Inventario de Unidades", true},
                          {"Acerca de . . .", true},
                          {"&Contenido", true}};
    for (const Item& i : items) EXPECT_EQ(server->State(kTitle, i.caption)->disabled, i.disabled) << i.caption;
    // Every item whose procedure is not registered is disabled.
    for (const ui::MenuEntry& e : TraficoMenuEntries())
      if (e.kind == ui::MenuKind::Item && e.procedure[0] != '\0') {
        EXPECT_EQ(server->State(kTitle, e.caption)->disabled, !ui::FindProcedure(e.procedure)) << e.caption;
      }
    // An item starts its procedure on a thread of its own.
    KVL_OK(server->Menu(kTitle, "&3. Catálogos|Oficinas"));
    ASSERT_TRUE(server->WaitWindow("Oficinas"));
    KVL_OK(server->Press("Oficinas", "&Cierra"));
    ASSERT_TRUE(server->Settle());
    Close();
  }
}

}  // namespace
}  // namespace kvl::test
