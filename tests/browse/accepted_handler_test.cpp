// What a form's controls do once accepted, declared with them: the handler
// runs after the field's own check passed, for a button too, and never while
// the record is only viewed unless the button is declared to.
#include <atomic>
#include <string>
#include <vector>

#include "runtime/abc/browse/form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::accepted_handler_test {
namespace {

namespace d = ui::declare;

std::atomic<int> named{0}, priced{0}, pressed{0}, printed{0};

struct ArticleForm : FormManager {
  using FormManager::FormManager;
  // The buttons stay usable while viewing, as a form's own buttons may.
  int Init() override {
    const int level = FormManager::Init();
    if (level == Level::Benign) {
      Win->Enable(7);
      Win->Enable(8);
    }
    return level;
  }
  void Named() { ++named; }
  void Priced(int step) { priced += step; }
};

void UpdateArticulo() {
  FormFields f(100);
  ui::WindowModel m;
  m.controls = Controls({f.Prompt("Nombre:"), f.Entry(2, ART.BRW00102, "@s40").Accepted(Calls(&ArticleForm::Named)),
                         f.Prompt("Importe:"),
                         f.Entry(4, ART.BRW00104, "@n9.2").Accepted(Calls(&ArticleForm::Priced, 10)),
                         f.Accepted(d::Button(7, "&Recalcula"), [](FormManager&) { ++pressed; }),
                         f.Accepted(d::Button(8, "&Imprime"), [](FormManager&) { ++printed; }, WhileViewing),
                         d::Button(5, "&Acepta", true), d::Button(6, "&Cancela")});
  ui::Window window(m);
  ArticleForm form(*Relate::BRW00100);
  form.Win = &window;
  form.Entity = "Artículo";
  form.ProcedureName = "UpdateArticulo";
  form.OkControl = 5;
  form.CancelControl = 6;
  form.FirstField = 2;
  f.Attach(window, form);
  form.Run();
}

class AcceptedHandlerTest : public BrowseTest {
 protected:
  void Open(BYTE request, const std::string& title) {
    named = priced = pressed = printed = 0;
    ui::START([request] {
      Relate::BRW00100->Open();
      if (request == Request::Insert) Access::BRW00100->PrimeRecord();
      if (request == Request::View) {
        Access::BRW00100->ClearBuffer();
        ART.BRW00102 = "TUERCA";
        Access::BRW00100->TryInsert();
      }
      CallWithRequest(request, UpdateArticulo);
      Relate::BRW00100->Close();
    });
    ASSERT_TRUE(server->WaitWindow(title)) << ::testing::PrintToString(server->Titles());
  }
};

TEST_F(AcceptedHandlerTest, TheHandlerRunsOnceTheFieldsCheckPassedAndNeverWhileViewing) {
  Open(Request::Insert, "Agrega Artículo");
  KVL_OK(server->Type("Agrega Artículo", "Nombre:", "ARANDELA"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(named, 1);
  KVL_OK(server->Type("Agrega Artículo", "Importe:", "10000"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(priced, 0) << "beyond the table's range: refused before the handler";
  KVL_OK(server->Type("Agrega Artículo", "Importe:", "25"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(priced, 10) << "called with the argument declared";
  KVL_OK(server->Press("Agrega Artículo", "&Recalcula"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(pressed, 1);
  KVL_OK(server->Press("Agrega Artículo", "&Cancela"));
  if (server->PendingMessage()) KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

  // A stored article viewed: its button pressed runs nothing.
  Open(Request::View, "View Record");
  KVL_OK(server->Press("View Record", "&Recalcula"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(named, 0);
  KVL_OK(server->Press("View Record", "&Cancela"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

// A button declared to run while viewing runs in a viewed record's form as
// in an edited one; the others stay idle there.
TEST_F(AcceptedHandlerTest, AButtonDeclaredForViewingRunsWhileViewing) {
  for (const BYTE request : {Request::Insert, Request::View}) {
    const std::string title = request == Request::View ? "View Record" : "Agrega Artículo";
    SCOPED_TRACE(title);
    Open(request, title);
    KVL_OK(server->Press(title, "&Imprime"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(server->IsOpen(title)) << "the event ends with the handler";
    KVL_OK(server->Press(title, "&Cancela"));
    if (server->PendingMessage()) KVL_OK(server->Answer(ui::button::Yes));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

}  // namespace
}  // namespace kvl::browse_schema
