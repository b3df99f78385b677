// The program from its first start to the main frame, driven headless: the
// control folder, the company list and form, the binding, the login and the
// daily backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "runtime/core/text.h"
#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/password.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/scenario/scenario.h"
#include "startup/backup.h"
#include "startup/companies.h"
#include "startup/login.h"
#include "startup/program.h"
#include "support/pg_server.h"
#include "support/private_server.h"
#include "tests/startup/startup_fixture.h"

namespace kvl::startup_test {
namespace {

using namespace test;

TEST_F(StartupTest, FirstStartAsksForTheControlFolderAndWritesTheControlFile) {
  RunFirstStart();
  // The path is read back from the file itself, with an empty default, so a missing entry fails
  // the comparison. The file is in INI format despite its extension.
  const std::string written = ini::Get((root / "Trabajo" / "KvlCon.dll").string(), "CONTROL", "RUTA", "");
  EXPECT_EQ(written, Control());
  EXPECT_EQ(GLO.GEN[1], Control() + "KVL00000.KDT");
  EXPECT_EQ(GLO.GEN[3], Control() + "KVL91000.KDT");
  // This table lies in the working folder, not the control folder. The slash is written by hand
  // because the joined path has none at its end, unlike what Control() returns.
  EXPECT_EQ(GLO.COM[24], (root / "Trabajo").string() + "/KVL91300.Kdt");
}

TEST_F(StartupTest, CancellingTheControlWindowEndsWithoutWriting) {
  // Main runs on a thread of its own while the test goes on, so every step that depends on a new
  // window has to wait for it first.
  ui::START([] { Main(); });
  ASSERT_TRUE(server->WaitWindow("Base de Datos"));
  // A cancelled folder dialog beeps and chooses nothing.
  const int beeps = server->Beeps();
  KVL_OK(server->Press("Base de Datos", "..."));
  KVL_OK(server->AnswerFile(std::nullopt));
  EXPECT_EQ(server->Beeps(), beeps + 1);
  EXPECT_TRUE(text::Clip(server->Text("Base de Datos", "Directorio:").text).empty());
  KVL_OK(server->Press("Base de Datos", "&Cancela"));
  // The two checks below look for something absent. They mean something only once Main has ended,
  // since before that the list or the file could still appear.
  EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_FALSE(server->IsOpen("Empresas"));
  EXPECT_FALSE(fs::exists(root / "Trabajo" / "KvlCon.dll"));
}

TEST_F(StartupTest, AKnownControlFolderOpensTheCompanyListAtOnce) {
  // The three trailing blanks are deliberate input. They must be gone when the table paths are
  // built, or GEN[1] would hold them between the folder and "KVL00000.KDT".
  ASSERT_TRUE(WriteControlFolder(Control() + "   "));
  ui::START([] { Main(); });
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  EXPECT_FALSE(server->IsOpen("Base de Datos"));
  EXPECT_EQ(GLO.GEN[1], Control() + "KVL00000.KDT");
}

TEST_F(StartupTest, AddSelectAndLogInAsTheDefaultAdministrator) {
  RunFirstStart();
  // An ASSERT inside AddCompany only returns from AddCompany. This wrapper makes a failure there
  // end the test too, instead of letting it go on without a company.
  ASSERT_NO_FATAL_FAILURE(AddCompany("UNO", "Transportes Uno SA"));
  EXPECT_EQ(server->RowCount("Empresas", ""), 1);
  KVL_OK(server->PickRow("Empresas", "", 1));
  KVL_OK(server->Press("Empresas", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow("Usuario y Password"));
  EXPECT_EQ(GLO.NOMBRE, "Transportes Uno SA");
  // The folder picked in the company form is now part of the table's path, so selecting the row
  // has bound the tables to that company before anyone logs in.
  EXPECT_EQ(GLO.CAR[8], Data() + "KVL01600.Kdt");
  if (!HashFits()) {
    KVL_OK(server->Press("Usuario y Password", "&Cierra"));
    GTEST_SKIP() << "the password field of KVL01600 is narrower than a password hash ("
                 << password::HashLength() << " characters) until its structure is widened";
  }
  const std::string w = "Usuario y Password";
  EXPECT_TRUE(server->State(w, "&Acepta")->disabled);
  // The count of messages so far is kept so that both refusals below can be shown to be silent.
  // The two attempts differ in one thing each: first a wrong user with the right password, then
  // the right user with a wrong password.
  const std::size_t boxes = server->Messages().size();
  KVL_OK(server->Type(w, "Usuario:", "NADIE"));
  KVL_OK(server->Type(w, "Password:", "PRYVE"));
  EXPECT_TRUE(server->State(w, "&Acepta")->disabled) << "an unknown user is refused";
  KVL_OK(server->Type(w, "Usuario:", "PRYVE"));
  KVL_OK(server->Type(w, "Password:", "pryve"));
  EXPECT_TRUE(server->State(w, "&Acepta")->disabled) << "a password in other capitals is refused";
  EXPECT_TRUE(server->HasFocus(w, "Usuario:"));
  EXPECT_EQ(server->Messages().size(), boxes) << "a refused login shows nothing";
  // Only the password is typed again: a refusal moves the focus back to the user but leaves the
  // name in place, so the pair is now complete and right.
  KVL_OK(server->Type(w, "Password:", "PRYVE"));
  // Both the drawn text and the control's value are masked, five stars for the five letters of
  // PRYVE. Checking only one of them would miss a leak through the other.
  EXPECT_EQ(server->Text(w, "Password:").text, "*****") << "the screen never shows a password";
  EXPECT_EQ(server->State(w, "Password:")->value, "*****");
  EXPECT_FALSE(server->State(w, "&Acepta")->disabled);
  // The user's globals are already set here, before "&Acepta" is pressed: the login is decided
  // when the password is entered, and the button only goes on with it.
  EXPECT_EQ(GLO.USUACLAENTRO, 1u);
  EXPECT_EQ(GLO.ENTROSUPER, 1);
  EXPECT_EQ(GLO.USUANOMENTRO, "PRYVE");
  KVL_OK(server->Press(w, "&Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_NE(server->PendingMessage()->text.find("Cambia Password"), std::string::npos);
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  // The fixture's frame procedure only adds one and returns, so the company list comes back at
  // once. Waiting for the list first makes sure the count is final.
  EXPECT_EQ(g_frames.load(), 1);
  // The administrator and its type are stored, the password as a hash.
  Access::KVL01600->Open();
  // The key field is set in the record buffer before the fetch, which looks the row up by it and
  // fills the other fields.
  COL.KVL01601 = 1;
  ASSERT_EQ(Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR), Level::Benign);
  EXPECT_EQ(COL.KVL01602, "ADMINISTRADOR");
  EXPECT_EQ(COL.KVL01603, 1u);
  EXPECT_NE(COL.KVL01607, "PRYVE");
  // The hash is salted, so it cannot be compared with an expected text, only verified. The field
  // is clipped first so that its padding is not taken as part of the hash.
  EXPECT_TRUE(password::Verify(COL.KVL01607.Clip(), "PRYVE"));
  Access::KVL01600->Close();
  Access::KVL01500->Open();
  TCOL.KVL01501 = 1;
  EXPECT_EQ(Access::KVL01500->TryFetch(KVL01500::PKID_TIPOCOLABORADOR), Level::Benign);
  EXPECT_EQ(TCOL.KVL01502, "ADMINISTRADOR");
  Access::KVL01500->Close();

  // The administrator becomes the backup user: the next login takes today's
  // backup before the frame, the one after it does not.
  fs::create_directories(root / "Respaldos");
  KVL_OK(server->PickRow("Empresas", "", 1));
  KVL_OK(server->Press("Empresas", "&Modifica"));
  // The title has two blanks before "registro". The window is found by this text, so it must stay
  // as it is.
  const std::string f = "Editando un  registro";
  ASSERT_TRUE(server->WaitWindow(f));
  KVL_OK(server->PickTab(f, "&2) Observaciones"));
  // The same field was disabled while the company was being added. The login has since stored
  // collaborator 1, who can now be named as the backup user.
  EXPECT_FALSE(server->State(f, "Responsable de Respaldos:")->disabled);
  KVL_OK(server->Type(f, "Responsable de Respaldos:", "1"));
  KVL_OK(server->Press(f, "?BuscaRespaldos"));
  KVL_OK(server->AnswerFile((root / "Respaldos").string()));
  KVL_OK(server->Press(f, "&Aceptar"));
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  for (int login = 1; login <= 2; ++login) {
    KVL_OK(server->PickRow("Empresas", "", 1));
    KVL_OK(server->Press("Empresas", "&Selecciona"));
    ASSERT_TRUE(server->WaitWindow(w));
    KVL_OK(server->Type(w, "Usuario:", "PRYVE"));
    KVL_OK(server->Type(w, "Password:", "PRYVE"));
    KVL_OK(server->Press(w, "&Acepta"));
    ASSERT_TRUE(server->WaitDialog());
    KVL_OK(server->Answer("OK"));
    // The wait is longer than usual because a login may copy the company's data before the frame
    // runs and the list returns.
    ASSERT_TRUE(server->WaitWindow("Empresas", std::chrono::seconds(20)));
  }
  // One frame from the first login and two from the loop.
  EXPECT_EQ(g_frames.load(), 3);
  // The program adds its own "Respaldo" level under the chosen folder, then one folder named for
  // the day.
  const fs::path today = root / "Respaldos" / "Respaldo" / BackupFolderName(Today());
  EXPECT_TRUE(fs::exists(today / "Datos" / "Kavrel.db"));
  EXPECT_TRUE(fs::exists(today / "Menu"));
}

TEST_F(StartupTest, BackupFolderNames) {
  struct Case {
    int y, m, d;
    const char* name;
  } cases[] = {{2026, 12, 14, "Lunes 14"}, {2026, 12, 7, "Lunes 07"}, {2026, 11, 4, "Miercoles 04"},
               {2026, 12, 19, "Sabado 19"}, {2026, 12, 13, "Domingo 13"}};
  // The cases are written year first, but Date takes month, day, year. The name holds the
  // unaccented weekday and a two-digit day without the month, so 7 December 2026 gives "Lunes 07".
  for (const Case& c : cases) EXPECT_EQ(BackupFolderName(Date(c.m, c.d, c.y)), c.name);
}

TEST_F(StartupTest, AnInitialPasswordWrittenInClearIsHashedAndLetsTheAdministratorIn) {
  ASSERT_TRUE(Program().settings.Update(kAdministratorSection, kInitialPasswordKey, "Secreta1"));
  // This call does more than read: it hashes the clear text and writes the hash back to the
  // settings, which the file check below relies on.
  const DefaultAdministrator admin = InstallationAdministrator();
  EXPECT_TRUE(password::Verify(admin.passwordHash, "Secreta1"));
  // The password set for the installation counts as the shipped one, not just the built-in PRYVE.
  EXPECT_TRUE(IsShippedPassword("Secreta1"));
  EXPECT_FALSE(IsShippedPassword("Secreta2"));
  // The setting now holds the hash, and no longer the clear text.
  const std::string stored = ini::Get((root / "Trabajo" / "Kavrel.INI").string(), kAdministratorSection,
                                      kInitialPasswordKey, "");
  EXPECT_TRUE(password::IsHash(stored)) << stored;
  EXPECT_EQ(stored.find("Secreta1"), std::string::npos);
  // The second call finds a hash in the setting and must use it as it is. Hashing it again would
  // give a value that "Secreta1" no longer verifies.
  EXPECT_TRUE(password::Verify(InstallationAdministrator().passwordHash, "Secreta1"));
}

TEST_F(StartupTest, TheInstallationIsACarrierUnlessItsSettingsSayWorkshop) {
  // The fixture started the program without a "Kavrel.INI": waybill mode.
  EXPECT_EQ(GLO.SIS[3], 1);
  const struct {
    const char* value;  // nullptr: no entry
    BYTE mode;
  } cases[] = {{nullptr, 1}, {"1", 1}, {"0", 0}, {"2", 0}};
  for (const auto& c : cases) {
    fs::remove(root / "Trabajo" / "Kavrel.INI");
    INIClass settings("Kavrel.INI");
    if (c.value) { ASSERT_TRUE(settings.Update(kInstallationSection, kWaybillModeKey, c.value)); }
    // 7 is neither of the expected modes, so a call that left the value untouched would fail in
    // every case.
    GLO.SIS[3] = 7;
    LoadWaybillMode(settings);
    // A missing entry means 1, as does "1". Other values give 0, shown by "0" and also by "2".
    EXPECT_EQ(GLO.SIS[3], c.mode) << (c.value ? c.value : "(missing)");
  }
}

// A company whose data folder holds a connection file keeps its tables on the
// database server: the program's start registers the server's driver, so
// selecting the company opens its tables in the schema the file names.
TEST_F(StartupTest, ACompanyWhoseDataFolderNamesAServerLogsInThere) {
  storage::pg::ServerPlace place;
  if (!testServer(place)) GTEST_SKIP() << "sin servidor de prueba (KAVREL_PG_CLUSTER): se corre con ctest";
  const std::string schema = schemaName("t_startup_company_on_server");
  storage::pg::Connection c;
  storage::Error err;
  ASSERT_TRUE(c.open(place, err)) << err.text;
  // A schema left by an earlier run would still hold its rows and spoil the count of one
  // collaborator at the end.
  ASSERT_TRUE(c.exec("DROP SCHEMA IF EXISTS " + storage::pg::quoteName(schema) + " CASCADE", err)) << err.text;
  // Nothing but the folder's file tells where the company's tables are.
  ASSERT_NO_FATAL_FAILURE(writeConnectionFile(root / "Datos", schema));
  RunFirstStart();
  ASSERT_NO_FATAL_FAILURE(AddCompany("UNO", "Transportes Uno SA"));
  KVL_OK(server->PickRow("Empresas", "", 1));
  KVL_OK(server->Press("Empresas", "&Selecciona"));
  const std::string w = "Usuario y Password";
  // When the window does not come, the last message shown usually tells why. The test for an empty
  // list is needed because back() on an empty vector is undefined.
  ASSERT_TRUE(server->WaitWindow(w)) << (server->Messages().empty() ? "" : server->Messages().back().text);
  if (HashFits()) {
    KVL_OK(server->Type(w, "Usuario:", "PRYVE"));
    KVL_OK(server->Type(w, "Password:", "PRYVE"));
    KVL_OK(server->Press(w, "&Acepta"));
    ASSERT_TRUE(server->WaitDialog());
    KVL_OK(server->Answer("OK"));
    ASSERT_TRUE(server->WaitWindow("Empresas"));
    EXPECT_EQ(g_frames.load(), 1);
  } else {
    KVL_OK(server->Press(w, "&Cierra"));
  }
  // The collaborators (with the first administrator) are the server's.
  storage::pg::Result r;
  ASSERT_TRUE(c.run("SELECT count(*) FROM " + storage::pg::quoteName(schema, "KVL01600"), &r, err)) << err.text;
  // This is expected on both branches above, so the first administrator is stored even when nobody
  // has logged in.
  EXPECT_EQ(r.integer(0, 0), 1);
  EXPECT_FALSE(fs::exists(root / "Datos" / "Kavrel.db"));
}

// The company's server stopped and started again under the login and the
// company list: the failed read is told once, and once the server is back
// the login and the company's selection go on in the same process.
TEST_F(StartupTest, ACompanyWhoseServerRestartsLogsInOnceItIsBack) {
  if (!HashFits()) GTEST_SKIP() << "the password field of KVL01600 is narrower than a password hash";
  // The test stops and starts this server, so it cannot use the shared one. Being a local object,
  // it is destroyed before TearDown removes the folder it lives in.
  PrivateServer own(root / "servidor");
  ASSERT_TRUE(own.started());
  own.putFolder(root / "Datos", "empresa");
  RunFirstStart();
  ASSERT_NO_FATAL_FAILURE(AddCompany("UNO", "Transportes Uno SA"));
  KVL_OK(server->PickRow("Empresas", "", 1));
  KVL_OK(server->Press("Empresas", "&Selecciona"));
  const std::string w = "Usuario y Password";
  ASSERT_TRUE(server->WaitWindow(w)) << (server->Messages().empty() ? "" : server->Messages().back().text);

  ASSERT_TRUE(own.stop());
  KVL_OK(server->Type(w, "Usuario:", "PRYVE"));
  KVL_OK(server->Type(w, "Password:", "PRYVE"));
  ASSERT_TRUE(server->WaitDialog());
  const std::string told = server->PendingMessage()->text;
  EXPECT_NE(told.find("No se pudo conectar con el servidor de datos"), std::string::npos) << told;
  EXPECT_NE(told.find("KVL01600 en el servidor de datos"), std::string::npos) << told;
  KVL_OK(server->Answer("OK"));
  // Once the program has settled, a second box for the same failed read would be pending here.
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage().has_value());
  EXPECT_TRUE(server->State(w, "&Acepta")->disabled);

  ASSERT_TRUE(own.start());
  const std::size_t boxes = server->Messages().size();
  // Typing the password again is enough to repeat the read, now over a new connection. Neither the
  // window nor the company has to be opened again.
  KVL_OK(server->Type(w, "Password:", "PRYVE"));
  EXPECT_FALSE(server->State(w, "&Acepta")->disabled);
  EXPECT_EQ(server->Messages().size(), boxes);
  KVL_OK(server->Press(w, "&Acepta"));
  ASSERT_TRUE(server->WaitDialog());  // the shipped password's notice
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  EXPECT_EQ(g_frames.load(), 1);

  // Restarted once more: the company is selected again without a box.
  ASSERT_TRUE(own.stop());
  ASSERT_TRUE(own.start());
  // Counted after the restart, so a box caused by the lost connection during the selection would
  // show up as a difference.
  const std::size_t before = server->Messages().size();
  KVL_OK(server->PickRow("Empresas", "", 1));
  KVL_OK(server->Press("Empresas", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(w)) << (server->Messages().empty() ? "" : server->Messages().back().text);
  EXPECT_EQ(server->Messages().size(), before);
  KVL_OK(server->Press(w, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  // The program's start registered the driver outside the fixture's saved state, and TearDown does
  // not undo it, so it is replaced with null here.
  storage::internal::registerServerDriver(nullptr);
}

}  // namespace
}  // namespace kvl
