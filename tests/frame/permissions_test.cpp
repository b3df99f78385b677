// Menu permissions: what a user without supervisor rights sees enabled,
// against a supervisor over the same options, and how captions compare.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "frame/main_menu.h"
#include "frame/permissions.h"
#include "frame/ventas.h"
#include "tables/control.h"
#include "tests/frame/frame_fixture.h"

namespace kvl::permissions_test {
namespace {

using test::FrameTest;
using test::kTitle;

void AddOption(LONG id, const char* module, const char* description) {
  Access::KVL91000->ClearBuffer();
  OPC.KVL91001 = id;
  OPC.KVL91002 = module;
  OPC.KVL91003 = description;
  ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign);
}

void AddRight(ULONG user, LONG option, BYTE flag) {
  Access::KVL91100->ClearBuffer();
  ACC.KVL91101 = user;
  ACC.KVL91102 = option;
  ACC.KVL91103 = flag;
  ASSERT_EQ(Access::KVL91100->TryInsert(), Level::Benign);
}

class PermissionsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Access::KVL91000->Open();
    AddOption(1, "Utilerías", "Fecha de Captura");
    AddOption(2, "Archivo", "Contactos");
    AddOption(3, "Archivo", "Salir de la aplicación");  // "&Salir" by its message
    AddOption(4, "Utilerías", "Utilerías");              // the whole module
    AddOption(5, "Ayuda", "Acerca de ...");              // after the scanned controls
    AddOption(6, "Archivo", "Salir");                    // "&Salir" reads " Salir": no match
    AddOption(7, "Catálogos", "Catálogo de Clientes");   // "Clientes" by its message
    AddOption(8, "Archivo", "");                         // names nothing
    Access::KVL91000->Close();
    Access::KVL91100->Open();
    // The user's two rows: the whole utilities module granted, contacts denied;
    // another user's grant of contacts does not count.
    AddRight(7, 4, 1);
    AddRight(7, 2, 0);
    AddRight(8, 2, 1);
    Access::KVL91100->Close();
  }
};

TEST_F(PermissionsTest, AccessRowsDecideForAUserAndASupervisorGetsEverything) {
  struct Case {
    BYTE supervisor;
    bool salir, contactos, fecha, acerca, administration;
  };
  const Case cases[] = {
      // Only the items of the two rows (and what no option names) are enabled.
      {0, false, false, true, true, false},
      {1, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supervisor ? "supervisor" : "user");
    GLO.ENTROSUPER = c.supervisor;
    ui::START(Ventas);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    const std::pair<const char*, bool> enabled[] = {
        {"&Salir", c.salir},
        {"Contactos", c.contactos},
        {"Fecha de Captura", c.fecha},
        {"Acerca de ...", c.acerca},
        // A menu title has no message: the blank option leaves it alone.
        {"&3. Catálogos", true},
    };
    for (const auto& [item, on] : enabled) {
      const auto state = server->State(kTitle, item);
      ASSERT_TRUE(state) << item;
      EXPECT_EQ(!state->disabled, on) << item;
    }
    // An option enables an item only while its procedure is built.
    const MenuEntry* clients = MainMenuEntry("Catálogos", "Clientes");
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(!server->State(kTitle, "Clientes")->disabled, c.supervisor == 1 && MenuItemWorks(*clients));
    for (const char* item : {"Opciones del Sistema", "Permisos de Accesos", "Actualiza Password"}) {
      const auto state = server->State(kTitle, item);
      ASSERT_TRUE(state) << item;
      EXPECT_EQ(!state->hidden, c.administration) << item;
    }
    KVL_OK(server->CloseBox(kTitle));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

TEST(MenuPermissions, CaptionsCompareWithoutAmpersandsDigitsDotsAndRepeatedBlanks) {
  const std::pair<const char*, const char*> cases[] = {
      {"&Salir", " Salir"},
      {"&3. Catálogos", " Catálogos"},
      {"&A. Utilerias", " A Utilerias"},
      {"Cor&tar", "Cortar"},
      {"Comparativo de ingresos vs. egresos", "Comparativo de ingresos vs egresos"},
      {"Tipos  de   IVA  ", "Tipos de IVA"},
      {"Acerca de ...", "Acerca de"},
      {"", ""},
  };
  for (const auto& [caption, normalized] : cases) EXPECT_EQ(NormalizedCaption(caption), normalized) << caption;
}

}  // namespace
}  // namespace kvl
