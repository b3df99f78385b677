// The client and supplier lists opened as pickers by a user without the
// list's permission: every action is refused but selecting; from the menu
// the same user may do everything.
#include <gtest/gtest.h>

#include "clientlist_fixture.h"
#include "common/catalog/catalog.h"
#include "common/parties/client_list.h"
#include "common/parties/supplier_list.h"
#include "data/frame/globals.h"
#include "tables/control.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::permission_test {
namespace {

// Checks that each list guards its own option when it is opened as a picker. Rows stored through
// Option and Allow name the options and say which user may use them. The test then opens each list
// twice as a picker, once for the user who lacks it and once for the other, and compares the calls
// its form double receives. The refused user opens the list last as a plain window, where the same
// button must reach the form.
class PartyPermissionTest : public PartyListTest {
 protected:
  void Option(LONG id, const char* description) {
    AddRow(Access::KVL91000, [&] {
      OPC.KVL91001 = id;
      OPC.KVL91002 = catalog::kPermissionGroup;
      OPC.KVL91003 = description;
    });
  }
  void Allow(ULONG user, LONG option, BYTE flag) {
    AddRow(Access::KVL91100, [&] {
      ACC.KVL91101 = user;
      ACC.KVL91102 = option;
      ACC.KVL91103 = flag;
    });
  }
};

TEST_F(PartyPermissionTest, PickerWithoutTheListsOptionOnlySelects) {
  AddClient(1, "", "Aceros del Norte");
  AddSupplier(1, "", "Aceites Finos");
  Option(1, "Clientes");
  Option(2, "Proveedores");
  // This option is described by the group's own name, and both users are allowed it, so a refusal
  // can come only from the option of the list itself.
  Option(3, catalog::kPermissionGroup);
  // User 7 lacks only the clients, user 8 only the suppliers; the group allows both.
  Allow(7, 1, 0);
  Allow(7, 2, 1);
  Allow(8, 1, 1);
  Allow(8, 2, 0);
  Allow(7, 3, 1);
  Allow(8, 3, 1);
  struct Case {
    void (*list)();
    const char* title;
    const char* form;
    ULONG refusedUser, allowedUser;
  };
  const Case cases[] = {{BrowseKVL00100, "Clientes", "UpdateKVL00100", 7, 8},
                        {BrowseKVL00400, "Proveedores", "UpdateKVL00400", 8, 7}};
  GLO.ENTROSUPER = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    FormDouble form(c.form, [] { return std::string(); });
    for (ULONG user : {c.refusedUser, c.allowedUser}) {
      SCOPED_TRACE(user);
      // The two users swap roles between the cases: 7 is refused on the clients and 8 on the
      // suppliers, so a check against the wrong list's option fails.
      const bool refused = user == c.refusedUser;
      GLO.USUACLAENTRO = user;
      PickerRun run;
      StartPicker(run, c.list, [] { return std::string(); });
      ASSERT_TRUE(server->WaitWindow(c.title));
      ASSERT_TRUE(server->Settle());
      // The double outlives both users and its calls add up, so each step compares with the count
      // just before it: 0 stays 0 when refused, then 0 becomes 1, and from the menu 1 becomes 2.
      const std::size_t before = form.Calls().size();
      KVL_OK(server->Press(c.title, "&Agrega"));
      if (refused) {
        ASSERT_TRUE(server->WaitDialog());
        const auto box = server->PendingMessage();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "Verifique sus Permisos de Accesos...");
        EXPECT_EQ(box->caption, "AVISO");
        KVL_OK(server->Answer("OK"));
      }
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(form.Calls().size(), before + (refused ? 0 : 1));
      KVL_OK(server->Press(c.title, "&Selecciona"));
      ASSERT_TRUE(WaitResponse(run));
      EXPECT_EQ(run.response, Response::Completed);
    }
    // From the menu nothing is asked.
    GLO.USUACLAENTRO = c.refusedUser;
    const std::size_t before = form.Calls().size();
    Open(c.list, c.title);
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(form.Calls().size(), before + 1);
    Close(c.title);
  }
}

}  // namespace
}  // namespace kvl::test
