// Own password change and the users' password form, driven headless against
// a company folder: what each window lets the user do, what ends up stored
// (checked by the login's own rule) and that nothing shows a password.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>

#include "data/frame/globals.h"
#include "frame/passwords.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/password.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "startup/binding.h"
#include "startup/login.h"
#include "tests/frame/program_started.h"
#include "support/outcome.h"
#include "support/fresh_folder.h"

namespace kvl::passwords_test {
namespace {

namespace fs = std::filesystem;

const std::string kChange = "Cambia Password";

// Each test starts from two stored users: 7 ANA, supervisor, with "Clave1", and 8 LUIS, no
// supervisor, with "Luis22". The windows run on threads of their own; the test drives them through
// the server and reads the records back on its own thread.
class PasswordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartProgramOnce();
    root = test::FreshFolder("kvw");
    fs::create_directories(root / "Datos");
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    UseWindowMessageSink();
    // GLO is copied before the paths and the signed-in user are written into it, so TearDown can
    // restore what the program had. The users are added last, because their inserts go to the
    // files bound just above.
    savedGlobals = GLO;
    const std::string data = (root / "Datos").string() + "/";
    BindCompanyFiles(data, (root / "Vorn").string() + "/");
    GLO.COM[24] = data + "KVL91300.Kdt";
    // The signed-in user has to agree with row 7 added below: CambiaPassword works on the record
    // that USUACLAENTRO names.
    GLO.USUACLAENTRO = 7;
    GLO.USUANOMENTRO = "ANA";
    GLO.ENTROSUPER = 1;
    AddUser(7, "ANA", "Clave1", 1);
    AddUser(8, "LUIS", "Luis22", 0);
  }
  void TearDown() override {
    // Threads are ended first, since a running procedure could still use the globals and the files
    // that the next two lines take away. EXPECT rather than ASSERT lets that clean-up happen even
    // when a thread hangs.
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    GLO = savedGlobals;
    fs::remove_all(root);
  }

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

  // A copy of the fields, so two readings can be compared after the buffer has been reused. With
  // no record, found stays false, the hash empty and the switch 0.
  struct Stored {
    bool found = false;
    std::string hash;
    BYTE supervisor = 0;
  };
  static Stored Read(ULONG id) {
    Stored s;
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = id;
    if (Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign) {
      s.found = true;
      s.hash = std::string(text::Clip(COL.KVL01607.View()));
      s.supervisor = COL.KVL01608;
    }
    Access::KVL01600->Close();
    return s;
  }

  // The login's verdict on a login name and password (the user globals it
  // sets are put back).
  static bool LogsIn(const std::string& login, const std::string& secret) {
    // A successful login changes the signed-in user, and a later CambiaPassword would then act on
    // another record, so the whole of GLO is put back.
    const Globals keep = GLO;
    Access::KVL01600->Open();
    const bool ok = CheckLogin(login, secret);
    Access::KVL01600->Close();
    GLO = keep;
    return ok;
  }

  static void DeleteUser(ULONG id) {
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = id;
    ASSERT_EQ(Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR), Level::Benign);
    ASSERT_EQ(Access::KVL01600->TryDelete(), Level::Benign);
    Access::KVL01600->Close();
  }

  // Opens the form on users one after the other on one thread, as the list
  // does: the record in the thread's buffer, the request in GLOBALREQUEST.
  void OpenForm(std::vector<ULONG> ids, BYTE request) {
    // Reset before the thread starts, so a response left by an earlier form cannot satisfy a
    // check. It stays -1 when none of the ids has a record, since those are skipped without a
    // form; with several ids the last form's response remains.
    formResponse = -1;
    // ids is captured by value because OpenForm returns while the thread is still running. The
    // fixture itself is captured by pointer and must outlive the thread, which the Shutdown in
    // TearDown waits for.
    ui::START([this, ids, request] {
      Relate::KVL01600->Open();
      for (ULONG id : ids) {
        Access::KVL01600->ClearBuffer();
        COL.KVL01601 = id;
        if (Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign)
          formResponse = CallWithRequest(request, UpdateKVL01600PAS);
      }
      Relate::KVL01600->Close();
    });
  }
  void OpenForm(ULONG id, BYTE request) { OpenForm(std::vector<ULONG>{id}, request); }
  // Waits for the procedure threads to end, not just for a window to close, so records and
  // formResponse are final when it returns true. After five seconds it gives up and returns false.
  bool FormEnded() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(5)); }

  // Opens "Cambia Password" and gets past the current password.
  void OpenVerified() {
    ui::START(CambiaPassword);
    ASSERT_TRUE(server->WaitWindow(kChange));
    KVL_OK(server->Type(kChange, "Password:", "Clave1"));
    // No message means the password was accepted. A failed ASSERT leaves only this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_FALSE(server->PendingMessage());
  }

  bool Disabled(const std::string& title, const std::string& control) {
    const std::optional<ui::ControlState> s = server->State(title, control);
    // False also when the window or control is not found, so a true result proves both that the
    // control exists and that it is disabled.
    return s && s->disabled;
  }

  // Every control of the window as a user sees it: masked entries show only
  // stars, and no other control holds any of the secrets.
  void ExpectNothingShown(const std::string& title, const std::vector<std::string>& secrets) {
    // The secrets must not be empty: an empty string is found at position 0 of any text and would
    // fail every control. A hash taken from Read therefore needs an existing record.
    const std::optional<ui::WindowModel> model = server->Snapshot(title);
    ASSERT_TRUE(model);
    int masked = 0;
    ui::ForEachControl(*model, [&](const ui::Control& c) {
      std::string shown = c.text + "|" + c.tip + "|" + c.use;
      if (c.password) {
        ++masked;
        const std::optional<ui::ControlState> s = server->State(title, c.use);
        // The lambda returns bool, and ASSERT macros work only in functions returning void; hence
        // EXPECT followed by a test of s before it is used.
        EXPECT_TRUE(s);
        if (s) {
          // "******" and an empty entry both give npos and pass; "Clave1" gives 0 and fails. State
          // and Text are both checked, as either could hand out the typed characters.
          EXPECT_EQ(s->text.find_first_not_of('*'), std::string::npos) << c.use << ": " << s->text;
          EXPECT_EQ(s->value.find_first_not_of('*'), std::string::npos) << c.use << ": " << s->value;
        }
        EXPECT_EQ(server->Text(title, c.use).text.find_first_not_of('*'), std::string::npos) << c.use;
      } else {
        shown += "|" + c.value;
      }
      for (const ui::ListRow& r : c.rows)
        for (const ui::Cell& cell : r.cells) shown += "|" + cell.text;
      for (const std::string& secret : secrets)
        EXPECT_EQ(shown.find(secret), std::string::npos) << "control " << c.id << " shows a secret";
      return true;
    });
    // Without this a window lacking masked entries, or one whose entry had lost its mask, could
    // pass with nothing checked for stars.
    EXPECT_GT(masked, 0);
    // Message boxes are not controls of the window, so their texts are searched separately.
    for (const ui::ShownMessage& m : server->Messages())
      for (const std::string& secret : secrets) EXPECT_EQ(m.text.find(secret), std::string::npos) << m.text;
  }

  fs::path root;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
  // Written by the form's thread and read by the test's, hence atomic.
  std::atomic<int> formResponse{-1};
};

// ---- Cambia Password ----

TEST_F(PasswordsTest, OpensWaitingForTheCurrentPasswordOnly) {
  ui::START(CambiaPassword);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_FALSE(Disabled(kChange, "Password:"));
  EXPECT_FALSE(Disabled(kChange, "&Cancela"));
  for (const char* c : {"Nuevo:", "Confirme:", "&Acepta"}) EXPECT_TRUE(Disabled(kChange, c)) << c;
  EXPECT_TRUE(server->HasFocus(kChange, "Password:"));
  for (const char* c : {"Password:", "Nuevo:", "Confirme:"}) {
    const std::optional<ui::ControlState> s = server->State(kChange, c);
    ASSERT_TRUE(s) << c;
    EXPECT_EQ(s->text, "") << c;
  }
  // The stored hash counts as a secret too: it must not reach the window even though the procedure
  // works with that record.
  ExpectNothingShown(kChange, {Read(7).hash});
}

TEST_F(PasswordsTest, AWrongCurrentPasswordNeverEnablesTheRest) {
  ui::START(CambiaPassword);
  ASSERT_TRUE(server->WaitWindow(kChange));
  // Case, a prefix, a longer text, another user's password, blank; the
  // entry left, or ended with Enter (the message says which).
  const std::pair<const char*, int> attempts[] = {{"clave1", 0},  {"CLAVE1", ui::key::Enter}, {"Clave", 0},
                                                  {"Clave12", ui::key::Enter}, {"Luis22", 0}, {"", ui::key::Enter}};
  // All attempts go to the same window, so each one also shows that the refusal before it left the
  // entry usable.
  for (const auto& [wrong, endKey] : attempts) {
    KVL_OK(server->Type(kChange, "Password:", wrong, endKey));
    const std::optional<ui::ShownMessage> box = server->PendingMessage();
    ASSERT_TRUE(box) << wrong;
    EXPECT_EQ(box->text, endKey == ui::key::Enter ? "La Clave es Incorrecta" : "La Clave es incorrecta") << wrong;
    EXPECT_EQ(box->caption, "A V I S O");
    KVL_OK(server->Answer("OK"));
    for (const char* c : {"Nuevo:", "Confirme:", "&Acepta"}) EXPECT_TRUE(Disabled(kChange, c)) << wrong << " " << c;
    EXPECT_TRUE(server->HasFocus(kChange, "Password:")) << wrong;
    // The server's refusal to type or press is the expected outcome here: it shows that the
    // disabled state really blocks input and is not only drawn.
    EXPECT_FALSE(server->Type(kChange, "Nuevo:", "x")) << wrong;
    EXPECT_FALSE(server->Press(kChange, "&Acepta")) << wrong;
  }
  // The user may try again: the right one opens the next state.
  KVL_OK(server->Type(kChange, "Password:", "Clave1"));
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_FALSE(Disabled(kChange, "Nuevo:"));
  EXPECT_FALSE(Disabled(kChange, "Confirme:"));
  EXPECT_TRUE(Disabled(kChange, "&Acepta"));
  EXPECT_TRUE(server->HasFocus(kChange, "Nuevo:"));
  KVL_OK(server->Press(kChange, "&Cancela"));
  EXPECT_TRUE(FormEnded());
  // Getting past the current password and then cancelling must leave that password valid.
  EXPECT_TRUE(LogsIn("ANA", "Clave1"));
}

TEST_F(PasswordsTest, TheConfirmationMustMatchExactlyAndAChangedNewOneMustBeConfirmedAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenVerified());
  KVL_OK(server->Type(kChange, "Nuevo:", "Nueva9"));
  EXPECT_TRUE(Disabled(kChange, "&Acepta"));
  // The cases share one window and their order matters. Case and length must match, while trailing
  // blanks do not count: "Nueva9   " passes for "Nueva9". The blank comes right after an accepted
  // entry, so it shows that a failed confirmation disables "&Acepta" again.
  struct Case {
    const char* confirmation;
    bool accepted;
  } cases[] = {{"nueva9", false}, {"NUEVA9", false}, {"Nueva", false}, {"Nueva9x", false},
               {"Nueva9", true},  {"Nueva9   ", true}, {"", false}};
  for (const Case& c : cases) {
    KVL_OK(server->Type(kChange, "Confirme:", c.confirmation));
    const std::optional<ui::ShownMessage> box = server->PendingMessage();
    if (c.accepted) {
      EXPECT_FALSE(box) << c.confirmation;
      EXPECT_FALSE(Disabled(kChange, "&Acepta")) << c.confirmation;
      EXPECT_TRUE(server->HasFocus(kChange, "&Acepta")) << c.confirmation;
    } else {
      ASSERT_TRUE(box) << c.confirmation;
      EXPECT_EQ(box->text, "La Clave no coincide con la nueva");
      EXPECT_EQ(box->caption, "A V I S O");
      KVL_OK(server->Answer("OK"));
      EXPECT_TRUE(Disabled(kChange, "&Acepta")) << c.confirmation;
      EXPECT_TRUE(server->HasFocus(kChange, "Confirme:")) << c.confirmation;
    }
  }
  // Confirmed, then the new one changes: "&Acepta" waits for a new confirmation.
  KVL_OK(server->Type(kChange, "Confirme:", "Nueva9"));
  EXPECT_FALSE(Disabled(kChange, "&Acepta"));
  KVL_OK(server->Type(kChange, "Nuevo:", "Otra77"));
  EXPECT_TRUE(Disabled(kChange, "&Acepta"));
  EXPECT_FALSE(server->Press(kChange, "&Acepta"));
  // The old confirmation no longer fits: "Nueva9" is compared with the "Otra77" now in "Nuevo:",
  // not with the value confirmed earlier.
  KVL_OK(server->Type(kChange, "Confirme:", "Nueva9"));
  ASSERT_TRUE(server->PendingMessage());
  KVL_OK(server->Answer("OK"));
  EXPECT_TRUE(Disabled(kChange, "&Acepta"));
  KVL_OK(server->Type(kChange, "Confirme:", "Otra77"));
  EXPECT_FALSE(Disabled(kChange, "&Acepta"));
  // Checked while both entries hold the new password, just before the window closes.
  ExpectNothingShown(kChange, {"Clave1", "Otra77", "Nueva9", Read(7).hash});
  KVL_OK(server->Press(kChange, "&Acepta"));
  EXPECT_TRUE(FormEnded());
  EXPECT_FALSE(server->IsOpen(kChange));
  EXPECT_FALSE(LogsIn("ANA", "Clave1"));
  EXPECT_FALSE(LogsIn("ANA", "Nueva9"));
  EXPECT_TRUE(LogsIn("ANA", "Otra77"));
  EXPECT_TRUE(LogsIn("LUIS", "Luis22"));  // only the own record is written
}

TEST_F(PasswordsTest, AChangeIsStoredAsANewSaltedHashOfTheNewPassword) {
  // Each case starts from the password the one before left. A blank new password is allowed, and
  // the second round then types a blank as the current one. Of the twelve characters
  // "abcdefghijKL" the first ten count, so the login takes "abcdefghij".
  struct Case {
    const char* fresh;
    const char* logsIn;  // what the login takes afterwards
  } cases[] = {{"", ""}, {"Nueva9", "Nueva9"}, {"abcdefghijKL", "abcdefghij"}};
  std::string before = Read(7).hash;
  std::string current = "Clave1";
  for (const Case& c : cases) {
    ui::START(CambiaPassword);
    ASSERT_TRUE(server->WaitWindow(kChange));
    KVL_OK(server->Type(kChange, "Password:", current));
    ASSERT_FALSE(server->PendingMessage()) << c.fresh;
    KVL_OK(server->Type(kChange, "Nuevo:", c.fresh));
    KVL_OK(server->Type(kChange, "Confirme:", c.fresh));
    ASSERT_FALSE(server->PendingMessage()) << c.fresh;
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(FormEnded()) << c.fresh;
    EXPECT_TRUE(server->Messages().empty());
    const std::string after = Read(7).hash;
    EXPECT_NE(after, before) << c.fresh;
    // "$argon2id$" is the prefix that names the algorithm in an encoded Argon2id hash; finding it
    // at position 0 shows that the field holds a hash and not the typed text.
    EXPECT_EQ(after.rfind("$argon2id$", 0), 0u) << after;
    // current still holds the password from before this change, so this must run before the
    // assignment at the end of the loop.
    EXPECT_FALSE(LogsIn("ANA", current)) << c.fresh;
    EXPECT_TRUE(LogsIn("ANA", c.logsIn)) << c.fresh;
    before = after;
    current = c.logsIn;
  }
}

TEST_F(PasswordsTest, CancellingWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenVerified());
  const std::string before = Read(7).hash;
  // Both entries are filled and matching, so "&Acepta" could have saved; only the choice of
  // "&Cancela" keeps the record as it was.
  KVL_OK(server->Type(kChange, "Nuevo:", "Nueva9"));
  KVL_OK(server->Type(kChange, "Confirme:", "Nueva9"));
  KVL_OK(server->Press(kChange, "&Cancela"));
  EXPECT_TRUE(FormEnded());
  EXPECT_EQ(Read(7).hash, before);
  EXPECT_TRUE(LogsIn("ANA", "Clave1"));
}

TEST_F(PasswordsTest, AMissingOwnRecordClosesTheWindowWithoutAMessage) {
  // Missing at opening.
  GLO.USUACLAENTRO = 99;
  ui::START(CambiaPassword);
  EXPECT_TRUE(FormEnded());
  EXPECT_FALSE(server->IsOpen(kChange));
  EXPECT_TRUE(server->Messages().empty());

  // Deleted by a supervisor while the window was open.
  GLO.USUACLAENTRO = 8;
  ui::START(CambiaPassword);
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "Password:", "Luis22"));
  KVL_OK(server->Type(kChange, "Nuevo:", "Nueva9"));
  KVL_OK(server->Type(kChange, "Confirme:", "Nueva9"));
  // Deleted only after all three entries were accepted, so the missing record can be noticed
  // nowhere but in the saving.
  ASSERT_NO_FATAL_FAILURE(DeleteUser(8));
  KVL_OK(server->Press(kChange, "&Acepta"));
  EXPECT_TRUE(FormEnded());
  EXPECT_FALSE(server->IsOpen(kChange));
  EXPECT_TRUE(server->Messages().empty());
  EXPECT_FALSE(Read(8).found);  // not written back
}

TEST_F(PasswordsTest, AFailedUpdateSaysSoAndKeepsTheOldPassword) {
  ASSERT_NO_FATAL_FAILURE(OpenVerified());
  KVL_OK(server->Type(kChange, "Nuevo:", "Nueva9"));
  KVL_OK(server->Type(kChange, "Confirme:", "Nueva9"));
  // Another station holds the record, so it cannot be written.
  Access::KVL01600->Open();
  Access::KVL01600->ClearBuffer();
  COL.KVL01601 = 7;
  ASSERT_EQ(Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR), Level::Benign);
  // The hold is taken after the window has checked the current password and the confirmation, so
  // the write is the step that fails. The table stays open until the message is answered, and is
  // closed before LogsIn opens it for its own reading.
  ASSERT_EQ(Access::KVL01600->Hold(0), Level::Benign);
  KVL_OK(server->Press(kChange, "&Acepta"));
  const std::optional<ui::ShownMessage> box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "No se pudo actualizar el Password del Colaborador . . .");
  EXPECT_EQ(box->caption, "A V I S O");
  KVL_OK(server->Answer("OK"));
  EXPECT_TRUE(FormEnded());
  EXPECT_FALSE(server->IsOpen(kChange));
  Access::KVL01600->Close();
  // Both checks are needed: the old password still works, and the new one was not stored despite
  // the message.
  EXPECT_TRUE(LogsIn("ANA", "Clave1"));
  EXPECT_FALSE(LogsIn("ANA", "Nueva9"));
}

// ---- the users' password form ----

const std::string kForm = "Modifica Registro";

TEST_F(PasswordsTest, TheFormShowsTheShortNameAndAnEmptyMaskedPassword) {
  OpenForm(8, Request::Change);
  ASSERT_TRUE(server->WaitWindow(kForm));
  EXPECT_EQ(text::Clip(server->Text(kForm, "Nombre Corto:").text), "LUIS");
  EXPECT_FALSE(server->Type(kForm, "Nombre Corto:", "OTRO"));  // display only
  EXPECT_EQ(server->State(kForm, "Password:")->text, "");
  EXPECT_FALSE(server->State(kForm, "¿Supervisor?")->checked);
  // Read before anything is typed, it serves twice: as a secret that must not show, and at the end
  // as proof that cancelling left the record alone.
  const std::string hash = Read(8).hash;
  ExpectNothingShown(kForm, {hash, "Luis22"});
  KVL_OK(server->Type(kForm, "Password:", "Secreta1"));
  ExpectNothingShown(kForm, {hash, "Luis22", "Secreta1"});
  KVL_OK(server->Press(kForm, "&Cancela"));
  // A typed password is a change: closing asks first.
  ASSERT_TRUE(server->PendingMessage());
  EXPECT_EQ(server->PendingMessage()->caption, "Se perderán los cambios!");
  KVL_OK(server->Answer("Yes"));
  EXPECT_TRUE(FormEnded());
  // Read only after FormEnded, because the form's thread stores the response when the form
  // returns.
  EXPECT_EQ(formResponse, Response::Cancelled);
  EXPECT_EQ(Read(8).hash, hash);
}

TEST_F(PasswordsTest, SavingWritesTheSwitchAndANewPasswordOnlyWhenOneIsTyped) {
  // The cases build on each other. The first sets the switch and keeps "Luis22"; the second stores
  // "Nueva1" and clears the switch; the third types nothing, so "Nueva1" must still log in; the
  // last changes both.
  struct Case {
    const char* typed;
    bool supervisor;
    const char* logsIn;
  } cases[] = {{"", true, "Luis22"}, {"Nueva1", false, "Nueva1"}, {"", false, "Nueva1"}, {"Otra2", true, "Otra2"}};
  std::string before = Read(8).hash;
  std::string current = "Luis22";
  for (const Case& c : cases) {
    OpenForm(8, Request::Change);
    ASSERT_TRUE(server->WaitWindow(kForm)) << c.typed;
    // For a blank case the entry is not touched at all, which is how a user who only wants to
    // alter the switch would leave it.
    if (*c.typed) KVL_OK(server->Type(kForm, "Password:", c.typed));
    KVL_OK(server->SetCheck(kForm, "¿Supervisor?", c.supervisor));
    KVL_OK(server->Press(kForm, "&Acepta"));
    ASSERT_TRUE(FormEnded()) << c.typed;
    EXPECT_EQ(formResponse, Response::Completed);
    const Stored after = Read(8);
    EXPECT_EQ(after.supervisor, c.supervisor ? 1 : 0) << c.typed;
    if (*c.typed) {
      EXPECT_NE(after.hash, before) << c.typed;
    } else {
      EXPECT_EQ(after.hash, before) << "an empty entry keeps the stored password";
    }
    EXPECT_TRUE(LogsIn("LUIS", c.logsIn)) << c.typed;
    // The former password has to fail only when this case replaced it; in the first and third
    // cases it is still the valid one.
    if (current != c.logsIn) {
      EXPECT_FALSE(LogsIn("LUIS", current)) << c.typed;
    }
    before = after.hash;
    current = c.logsIn;
  }
  EXPECT_TRUE(server->Messages().empty());
}

TEST_F(PasswordsTest, TheSamePasswordStoresDifferentlyForTwoUsers) {
  for (ULONG id : {7u, 8u}) {
    OpenForm(id, Request::Change);
    ASSERT_TRUE(server->WaitWindow(kForm));
    KVL_OK(server->Type(kForm, "Password:", "Misma1"));
    KVL_OK(server->Press(kForm, "&Acepta"));
    ASSERT_TRUE(FormEnded());
  }
  // Equal texts give different hashes because each is salted on its own, so comparing records does
  // not reveal that two users share a password. Both must still log in.
  EXPECT_NE(Read(7).hash, Read(8).hash);
  EXPECT_TRUE(LogsIn("ANA", "Misma1"));
  EXPECT_TRUE(LogsIn("LUIS", "Misma1"));
}

TEST_F(PasswordsTest, HistoryKeyCopiesTheSupervisorSwitchButNeverAPassword) {
  // Saved last: ANA, supervisor, with a new password; then LUIS.
  const std::string luis = Read(8).hash;
  // Both forms run on one thread, one after the other, so LUIS's form opens after ANA's has saved
  // the values that Ctrl+H brings back.
  OpenForm({7, 8}, Request::Change);
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_EQ(text::Clip(server->Text(kForm, "Nombre Corto:").text), "ANA");
  KVL_OK(server->Type(kForm, "Password:", "Nueva1"));
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kForm));
  // Both forms have the same title, so the short name tells whether the second one is now open.
  ASSERT_EQ(text::Clip(server->Text(kForm, "Nombre Corto:").text), "LUIS");
  KVL_OK(server->Key(kForm, ui::key::CtrlH, "Password:"));
  EXPECT_EQ(server->State(kForm, "Password:")->text, "");
  KVL_OK(server->Key(kForm, ui::key::CtrlH, "¿Supervisor?"));
  // LUIS is stored with the switch at 0, so a checked box can only come from the values saved for
  // ANA.
  EXPECT_TRUE(server->State(kForm, "¿Supervisor?")->checked);
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(FormEnded());
  EXPECT_EQ(Read(8).supervisor, 1);
  // The switch copied from ANA was saved, but the password entry stayed empty, so LUIS keeps his
  // own hash.
  EXPECT_EQ(Read(8).hash, luis);
  EXPECT_TRUE(LogsIn("LUIS", "Luis22"));
  EXPECT_FALSE(LogsIn("LUIS", "Nueva1"));
}

TEST_F(PasswordsTest, ViewShowsTheRecordReadOnlyAndWritesNothing) {
  const Stored before = Read(7);
  OpenForm(7, Request::View);
  ASSERT_TRUE(server->WaitWindow("View Record"));
  EXPECT_TRUE(server->State("View Record", "Password:")->readOnly);
  EXPECT_FALSE(server->Type("View Record", "Password:", "Nueva1"));
  EXPECT_TRUE(server->State("View Record", "¿Supervisor?")->checked);
  ExpectNothingShown("View Record", {before.hash, "Clave1"});
  KVL_OK(server->Press("View Record", "&Acepta"));
  ASSERT_TRUE(FormEnded());
  // In view mode even "&Acepta" answers Cancelled, so a caller that looks at the response does not
  // take the record for changed.
  EXPECT_EQ(formResponse, Response::Cancelled);
  EXPECT_EQ(Read(7).hash, before.hash);
}

// Access rows of a collaborator, by option.
std::vector<LONG> AccessRows(ULONG user) {
  std::vector<LONG> options;
  Access::KVL91100->Open();
  Access::KVL91100->ClearBuffer();
  ACC.KVL91101 = user;
  // Only the collaborator is filled in after the clearing, so reading starts at the first of that
  // user's rows in key order. The loop ends at another user's row or at the end of the table: with
  // rows 7/1, 8/1 and 8/2, asking for 7 gives {1} and for 8 gives {1, 2}.
  Access::KVL91100->SetAt(KVL91100::FKCOLABORADOR);
  while (Access::KVL91100->TryNext() == Level::Benign && ACC.KVL91101 == user) options.push_back(ACC.KVL91102);
  Access::KVL91100->Close();
  return options;
}

TEST_F(PasswordsTest, DeletingAUserTakesHisAccessRowsUnlessSomethingRefersToHim) {
  Access::KVL91100->Open();
  // LUIS gets two access rows to show that all of them go with him, and ANA one to show that
  // another user's rows stay.
  for (auto [user, option] : {std::pair<ULONG, LONG>{8, 1}, {8, 2}, {7, 1}}) {
    Access::KVL91100->ClearBuffer();
    ACC.KVL91101 = user;
    ACC.KVL91102 = option;
    ACC.KVL91103 = 1;
    ASSERT_EQ(Access::KVL91100->TryInsert(), Level::Benign);
  }
  Access::KVL91100->Close();
  // ANA has logged in: her access-log row refuses the deletion.
  Access::KVL91300->Open();
  Access::KVL91300->ClearBuffer();
  BIT.KVL91301 = 1;
  BIT.KVL91302 = 7;
  ASSERT_EQ(Access::KVL91300->TryInsert(), Level::Benign);
  Access::KVL91300->Close();

  OpenForm(7, Request::Delete);
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "Confirmar Eliminación");
  KVL_OK(server->Answer("Yes"));
  // The refusal comes as a second dialog, after the confirmation has been answered with yes.
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "Error de integridad referencial al eliminar un registro");
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(FormEnded());
  EXPECT_EQ(formResponse, Response::Cancelled);
  EXPECT_TRUE(Read(7).found);
  // A refused deletion must leave the access rows too: had they been removed before the log row
  // stopped it, ANA would remain without her permissions.
  EXPECT_EQ(AccessRows(7), std::vector<LONG>{1});

  // Answering no keeps everything.
  OpenForm(8, Request::Delete);
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->Answer("No"));
  ASSERT_TRUE(FormEnded());
  EXPECT_TRUE(Read(8).found);
  EXPECT_EQ(AccessRows(8), (std::vector<LONG>{1, 2}));

  OpenForm(8, Request::Delete);
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(FormEnded());
  EXPECT_EQ(formResponse, Response::Completed);
  EXPECT_FALSE(Read(8).found);
  EXPECT_TRUE(AccessRows(8).empty());
  // Deleting by collaborator must not reach rows that merely share an option: ANA's row also has
  // option 1.
  EXPECT_EQ(AccessRows(7), std::vector<LONG>{1});
  EXPECT_TRUE(server->Titles().empty());  // a deletion shows no form
}

// Looks the procedure up by its name without opening it; an empty result would mean that nothing
// is registered under that name.
TEST_F(PasswordsTest, OwnChangeIsRegisteredForTheMenu) { EXPECT_TRUE(ui::FindProcedure("CambiaPassword")); }

}  // namespace
}  // namespace kvl
