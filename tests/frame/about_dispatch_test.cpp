// The About window's composite version, and the document and contacts items.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "frame/dispatch.h"
#include "frame/main_menu.h"
#include "frame/ventas.h"
#include "support/scoped_procedure.h"
#include "tests/frame/frame_fixture.h"

namespace kvl::about_dispatch_test {
namespace {

using test::FrameTest;
using test::kTitle;

const std::string kAbout = "Acerca de Kavrel";

TEST_F(FrameTest, TheAboutWindowListsEveryLibrarysVersionAndClosesOnLosingFocus) {
  ui::START(Ventas);
  ASSERT_TRUE(server->WaitWindow(kTitle));
  KVL_OK(server->Menu(kTitle, "&C. Ayuda|Acerca de ..."));
  ASSERT_TRUE(server->WaitWindow(kAbout));
  // KvlGen 14, KvlCom 8, "11"; KvlCar 6, KvlDoc 1, KvlFor 30; KvlLiq 12,
  // KvlLan 5, KvlTax 1; KvlMan 5, KvlInv 1.
  const ui::Outcome version = server->Text(kAbout, "LOC:Version");
  ASSERT_TRUE(version.ok) << version.error;
  // Each number takes two digits, so 8 prints as 08, and a dash parts the groups of three; the
  // last group has only two numbers.
  EXPECT_EQ(version.text, "140811-060130-120501-0501");
  // The version has to be read before this, since losing the focus closes the window. Settle then
  // lets the event be handled before IsOpen looks.
  KVL_OK(server->PostTo(kAbout, ui::EventKind::LoseFocus));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kAbout));
  KVL_OK(server->CloseBox(kTitle));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

TEST(DocumentDispatch, TheModeChoosesTheListAndAMissingListKeepsTheItemDisabled) {
  // This test has no fixture, so it keeps the mode and puts it back itself at the end.
  const BYTE saved = GLO.SIS[3];
  struct Case {
    BYTE mode;
    const char* capture;
    const char* enquiry;
    bool built;  // the mode's lists are in the program
  };
  // Mode 1 leads to the waybill lists; 0 and 2 both lead to the workshop lists.
  const Case cases[] = {
      {1, "BrowseCartaPorte", "ConsultaCartaPorte", true},
      {0, "BrowseTaller", "ConsultaTaller", true},
      {2, "BrowseTaller", "ConsultaTaller", true},
  };
  for (const Case& c : cases) {
    GLO.SIS[3] = c.mode;
    // The mode is cast because a BYTE would be streamed as a character.
    EXPECT_EQ(DispatchTarget("EjecutaCapturaDoctos"), c.capture) << int(c.mode);
    EXPECT_EQ(DispatchTarget("EjecutaConsultaDoctos"), c.enquiry) << int(c.mode);
    // An item works only while its mode's list is in the program.
    for (const char* item : {"Captura Documentos", "Consulta Documentos"}) {
      const MenuEntry* e = MainMenuEntry("", item);
      ASSERT_NE(e, nullptr) << item;
      EXPECT_EQ(MenuItemWorks(*e), c.built) << item << " " << int(c.mode);
    }
  }
  // The workshop lists taken out of the program: their items stop working.
  GLO.SIS[3] = 0;
  {
    // Mode 0 leads to these two names, so both items lose their list while the empty procedures
    // live, to the end of the inner block.
    const test::ScopedProcedure capture("BrowseTaller", {}), enquiry("ConsultaTaller", {});
    for (const char* item : {"Captura Documentos", "Consulta Documentos"})
      EXPECT_FALSE(MenuItemWorks(*MainMenuEntry("", item))) << item;
  }
  EXPECT_EQ(DispatchTarget("BrowseKVL30100"), "");
  GLO.SIS[3] = saved;
}

TEST_F(FrameTest, ContactsReportsAnUndefinedProcedureAndCancels) {
  BYTE response = 0;
  // GLOBALRESPONSE is read on the thread that ran the procedure. The reference to response stays
  // valid because the test waits for that thread before it reads the value or returns.
  ui::START([&response] {
    BrowseKVL30100();
    response = GLOBALRESPONSE;
  });
  ASSERT_TRUE(server->WaitDialog());
  const auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Procedimiento no definido");
  EXPECT_EQ(box->text, "El procedimiento BrowseKVL30100 no ha sido definido.");
  KVL_OK(server->Answer(ui::button::Ok));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(response, Response::Cancelled);
}

}  // namespace
}  // namespace kvl
