// The users' passwords list: a user's password and supervisor switch changed
// through its form, the short-name tab, the report, and no hash anywhere.
#include "frame/admin_lists.h"
#include "runtime/core/password.h"
#include "startup/login.h"
#include "tests/admin/admin_fixture.h"
#include "tables/collaborators.h"

namespace kvl::test::passwords_list_test {
namespace {

// Puts users straight into the collaborators table, drives the list and its form through the
// headless server, and reads the table back to see what was kept. The browse runs on a thread of
// its own, so a test waits for a window or for the server to settle before it looks at the row.
// Stored shows the text and switch in the row, while LogsIn shows whether a login is accepted with
// them. ListTexts and the printed pages feed ExpectNoHash, which searches them for the hashes read
// through Stored.
const std::string kUsers = "Actualiza Claves de Acceso";
const std::string kForm = "Modifica Registro";

class PasswordsListTest : public AdminTest {
 protected:
  // Stores the hash of the secret, never the secret itself. A failed ASSERT_EQ here leaves this
  // helper but not the calling test, which goes on with the failure recorded.
  static void AddUser(ULONG id, const char* login, const char* secret, BYTE supervisor) {
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = id;
    COL.KVL01602 = std::string("Colaborador ") + login;
    COL.KVL01603 = 1;
    COL.KVL01604 = login;
    COL.KVL01607 = password::Hash(secret).value();
    COL.KVL01608 = supervisor;
    ASSERT_EQ(Access::KVL01600->TryInsert(), Level::Benign);
    Access::KVL01600->Close();
  }
  // "hash|switch", or "<none>".
  static std::pair<std::string, int> Stored(ULONG id) {
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = id;
    std::pair<std::string, int> s{"<none>", -1};
    if (Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign)
      s = {std::string(text::Clip(COL.KVL01607.View())), COL.KVL01608};
    Access::KVL01600->Close();
    return s;
  }
  static bool LogsIn(const std::string& login, const std::string& secret) {
    // The globals are copied whole and put back afterwards, so a login tried here leaves no other
    // user or company set for the rest of the test.
    const Globals keep = GLO;
    Access::KVL01600->Open();
    const bool ok = CheckLogin(login, secret);
    Access::KVL01600->Close();
    GLO = keep;
    return ok;
  }
  // No cell of the list and no text printed holds any of the hashes, nor
  // anything that looks like one.
  void ExpectNoHash(const std::vector<std::string>& shown, const std::vector<std::string>& hashes) {
    // Looks for the argon2 marker as well as the given hashes, so a hash cut short in a narrow
    // column is caught too. The hashes must not be empty: find answers 0 for an empty string,
    // which would fail on each text.
    for (const std::string& t : shown) {
      EXPECT_EQ(t.find("$argon2"), std::string::npos) << t;
      for (const std::string& h : hashes) EXPECT_EQ(t.find(h), std::string::npos) << t;
    }
  }
  // Takes captions, tips and values besides the cells, so a hash kept in a tip counts as shown.
  // Returning true from the visitor carries the walk on to the next control.
  std::vector<std::string> ListTexts() {
    std::vector<std::string> out;
    const std::optional<ui::WindowModel> model = server->Snapshot(kUsers);
    EXPECT_TRUE(model);
    if (!model) return out;
    ui::ForEachControl(*model, [&](const ui::Control& c) {
      out.push_back(c.text + "|" + c.tip + "|" + c.value);
      for (const ui::ListRow& r : c.rows)
        for (const ui::Cell& cell : r.cells) out.push_back(cell.text);
      return true;
    });
    return out;
  }
};

TEST_F(PasswordsListTest, ChangesAPasswordAndTheSupervisorSwitchThroughTheForm) {
  AddUser(7, "ANA", "Clave1", 1);
  AddUser(8, "LUIS", "Luis22", 0);
  // Read before the form is opened, to compare with the row after the supervisor's own change.
  const std::string anaHash = Stored(7).first;
  ui::START(BrowseKVL01600PAS);
  ASSERT_TRUE(server->WaitWindow(kUsers));
  EXPECT_FALSE(server->State(kUsers, "&Agrega"));  // users come from the collaborators catalog
  EXPECT_EQ(Column(kUsers, 1), (std::vector<std::string>{"007", "008"}));
  EXPECT_EQ(Column(kUsers, 2), (std::vector<std::string>{"ANA", "LUIS"}));
  EXPECT_EQ(Column(kUsers, 3), (std::vector<std::string>{"SI", "NO"}));

  // A new password and the switch on: the old password no longer logs in.
  KVL_OK(server->PickRow(kUsers, "?Browse:1", 2));
  KVL_OK(server->Press(kUsers, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kForm));
  // The entry opens blank instead of showing what is stored; saving it blank must therefore mean
  // "no change", which the second half of the test checks.
  EXPECT_EQ(server->State(kForm, "Password:")->text, "");
  KVL_OK(server->Type(kForm, "Password:", "Nueva9"));
  KVL_OK(server->SetCheck(kForm, "¿Supervisor?", true));
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kUsers));
  ASSERT_FALSE(server->IsOpen(kForm));
  EXPECT_EQ(Stored(8).second, 1);
  EXPECT_TRUE(LogsIn("LUIS", "Nueva9"));
  EXPECT_FALSE(LogsIn("LUIS", "Luis22"));
  EXPECT_EQ(Column(kUsers, 3), (std::vector<std::string>{"SI", "SI"}));

  // The supervisor clears his own switch with the entry empty: his
  // password stays as it was.
  KVL_OK(server->PickRow(kUsers, "?Browse:1", 1));
  KVL_OK(server->Press(kUsers, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kForm));
  KVL_OK(server->SetCheck(kForm, "¿Supervisor?", false));
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kUsers));
  ASSERT_FALSE(server->IsOpen(kForm));
  // Compares the stored text itself: a password hashed again would still log in, but here the row
  // must hold the very same hash with the switch at 0.
  EXPECT_EQ(Stored(7), (std::pair<std::string, int>{anaHash, 0}));
  EXPECT_TRUE(LogsIn("ANA", "Clave1"));
  EXPECT_EQ(Column(kUsers, 3), (std::vector<std::string>{"NO", "SI"}));

  // User 8's hash is read again here because the form replaced it; the one from AddUser is no
  // longer in the row.
  ExpectNoHash(ListTexts(), {anaHash, Stored(8).first});
  CloseList(kUsers);
}

// The names are chosen for the match: "MANUEL" holds "an" after its first letter, "Andres" differs
// in case, and "LUIS" does not hold it at all.
TEST_F(PasswordsListTest, ShortNameTabNarrowsByPrefixAnyCaseAndTheReportSaysSiOrNo) {
  AddUser(1, "ANA", "a1", 1);
  AddUser(2, "Andres", "a2", 0);
  AddUser(3, "MANUEL", "a3", 0);
  AddUser(4, "LUIS", "a4", 1);
  std::vector<std::string> hashes;
  for (ULONG id = 1; id <= 4; ++id) hashes.push_back(Stored(id).first);
  ui::START(BrowseKVL01600PAS);
  ASSERT_TRUE(server->WaitWindow(kUsers));

  std::vector<std::string> page = PrintReport(kUsers);
  EXPECT_TRUE(Has(page, "Reporte de Claves de Acceso ordenado por Identificador"));
  for (const char* shown : {"ANA", "Andres", "MANUEL", "LUIS", "SI", "NO"}) EXPECT_TRUE(Has(page, shown)) << shown;
  ExpectNoHash(page, hashes);

  // "aN" matches the short names that begin with it, not those holding it.
  KVL_OK(server->PickTab(kUsers, "&2) Por Nombre Corto"));
  ASSERT_TRUE(server->Settle());
  // MANUEL was stored before LUIS, so their changed places show that the tab sorts by name and not
  // by identifier.
  EXPECT_EQ(Column(kUsers, 2), (std::vector<std::string>{"ANA", "Andres", "LUIS", "MANUEL"}));
  KVL_OK(server->Type(kUsers, "Nombre:", "aN"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kUsers, 2), (std::vector<std::string>{"ANA", "Andres"}));
  EXPECT_EQ(Column(kUsers, 3), (std::vector<std::string>{"SI", "NO"}));

  // The report follows the tab's order and also the text typed, so the two names filtered out of
  // the list must be absent from the page.
  page = PrintReport(kUsers);
  EXPECT_TRUE(Has(page, "Reporte de Claves de Acceso ordenado por Nombre Corto"));
  EXPECT_TRUE(Has(page, "Andres"));
  EXPECT_FALSE(Has(page, "MANUEL"));
  EXPECT_FALSE(Has(page, "LUIS"));
  ExpectNoHash(page, hashes);
  ExpectNoHash(ListTexts(), hashes);
  CloseList(kUsers);
}

// Deleting from the list goes through the form's confirmation, with no row
// held first.
TEST_F(PasswordsListTest, DeletesAUserAfterTheConfirmation) {
  AddUser(7, "ANA", "Clave1", 1);
  AddUser(8, "LUIS", "Luis22", 0);
  ui::START(BrowseKVL01600PAS);
  ASSERT_TRUE(server->WaitWindow(kUsers));
  KVL_OK(server->PickRow(kUsers, "?Browse:1", 2));
  KVL_OK(server->Press(kUsers, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  // The deletion runs on the list's thread; without this wait the row could be read before it is
  // gone.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(8).first, "<none>");
  EXPECT_EQ(Column(kUsers, 2), (std::vector<std::string>{"ANA"}));
  CloseList(kUsers);
}

}  // namespace
}  // namespace kvl::test
