// The company form beeps when a folder dialog is cancelled, and only then.
#include <gtest/gtest.h>

#include "tests/startup/startup_fixture.h"

namespace kvl::company_form_beep_test {
namespace {

using namespace test;

const std::string kAdd = "Insertando un registro";

class CompanyFormBeepTest : public StartupTest {};

TEST_F(CompanyFormBeepTest, ACancelledFolderDialogBeepsAndAFileDialogDoesNot) {
  ASSERT_TRUE(WriteControlFolder(Control()));
  ui::START([] { Main(); });
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  KVL_OK(server->Press("Empresas", "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  // (tab, button, whether its dialog chooses a folder)
  const struct {
    const char* tab;
    const char* button;
    bool folder;
  } cases[] = {
      {"&1) Datos Generales", "?BuscaUtilerias", true},
      {"&1) Datos Generales", "?BuscaCertificados", false},
      {"&2) Observaciones", "?BuscaKavrel", true},
      {"&2) Observaciones", "?BuscaLogotipo", false},
  };
  for (const auto& c : cases) {
    KVL_OK(server->PickTab(kAdd, c.tab));
    const int before = server->Beeps();
    KVL_OK(server->Press(kAdd, c.button));
    ASSERT_EQ(server->PendingDialog(), "file") << c.button;
    KVL_OK(server->AnswerFile(std::nullopt));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Beeps() - before, c.folder ? 1 : 0) << c.button;
  }
  // A folder chosen is no cause to beep.
  const int before = server->Beeps();
  KVL_OK(server->Press(kAdd, "?BuscaKavrel"));
  KVL_OK(server->AnswerFile(Data()));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Beeps(), before);
}

}  // namespace
}  // namespace kvl
