/*
 * Signs a user in to a company: a settings-backed default administrator, a check against the
 * collaborator table, and the window that drives both. Password_Acceso opens the tables and runs
 * the window, whose Init adds the administrator when the table is empty. Accepting the password
 * entry runs CheckLogin, which fills the user globals and unlocks the accept button; pressing that
 * button sets LoginAccepted. The settings pointer must be set beforehand for the installation's
 * own values to count.
 */
#include "startup/login.h"

#include "data/frame/globals.h"
#include "tables/collaborators.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/password.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "startup/program.h"

namespace kvl {

BYTE LoginAccepted = 0;

namespace {

// Borrowed, not owned: ProgramEnd resets it to null before it kills the settings object.
INIClass* g_settings = nullptr;

namespace d = ui::declare;

enum : ui::ControlId { kUser = 2, kPassword = 4, kAccept = 5, kClose = 6 };

}  // namespace

void SetInstallationSettings(INIClass* settings) { g_settings = settings; }

namespace {

// The initial password setting as a hash. A clear text written there by hand
// is hashed and the setting rewritten as that hash, so it does not stay
// readable and the administrator can log in with it.
std::string InitialPasswordHash() {
  if (!g_settings) return "";
  const std::string value(text::Clip(g_settings->TryFetch(kAdministratorSection, kInitialPasswordKey)));
  // An empty result means no usable setting, and each caller handles that case itself.
  if (value.empty() || password::IsHash(value)) return value;
  const std::optional<std::string> hash = password::Hash(value);
  // When hashing fails the setting keeps its text, and the caller sees the same empty result as
  // for a missing entry.
  if (!hash) return "";
  g_settings->Update(kAdministratorSection, kInitialPasswordKey, *hash);
  return *hash;
}

}  // namespace

DefaultAdministrator InstallationAdministrator() {
  DefaultAdministrator admin;
  if (g_settings) {
    admin.login = std::string(text::Clip(g_settings->TryFetch(kAdministratorSection, "Usuario")));
    admin.passwordHash = InitialPasswordHash();
  }
  // Each value falls back on its own: with "Usuario" set to ANA and no initial password, the
  // result is ANA with the hash of the shipped password.
  if (admin.login.empty()) admin.login = kShippedAdministrator;
  if (admin.passwordHash.empty()) admin.passwordHash = password::Hash(kShippedAdministrator).value_or("");
  return admin;
}

bool IsShippedPassword(const std::string& typed) {
  if (typed == kShippedAdministrator) return true;
  const std::string initial = InitialPasswordHash();
  // The hash is salted, so hashing the typed text again would not give an equal string; Verify has
  // to do the comparison.
  return !initial.empty() && password::Verify(initial, typed);
}

bool AddDefaultAdministrator() {
  if (Access::KVL01600->Records() != 0) return false;
  const DefaultAdministrator admin = InstallationAdministrator();
  Access::KVL01600->ClearBuffer();
  COL.KVL01601 = 1;
  COL.KVL01602 = "ADMINISTRADOR";
  COL.KVL01603 = 1;
  COL.KVL01604 = admin.login;
  COL.KVL01607 = admin.passwordHash;
  COL.KVL01608 = 1;
  COL.KVL01609 = 0;
  // A hash the field cannot hold whole would never verify: add nothing.
  if (COL.KVL01607.View() != admin.passwordHash) return false;
  if (Access::KVL01600->TryInsert() != Level::Benign) return false;
  // Reached only once the user row is stored; the return value reports that row, not the type row.
  if (Access::KVL01500->Records() == 0) {
    Access::KVL01500->ClearBuffer();
    TCOL.KVL01501 = 1;
    TCOL.KVL01502 = "ADMINISTRADOR";
    Access::KVL01500->TryInsert();
  }
  return true;
}

bool CheckLogin(const std::string& login, const std::string& typed) {
  Access::KVL01600->ClearBuffer();
  // The key fetch takes its search value from the record buffer, so the login goes in after the
  // clear and before TryFetch.
  COL.KVL01604 = login;
  if (Access::KVL01600->TryFetch(KVL01600::AKCORTO) != Level::Benign) return false;
  if (!password::Verify(text::Clip(COL.KVL01607.View()), typed)) return false;
  // Globals change only after both tests pass; a failed check leaves them as they were.
  // USUANOMENTRO receives the login name, not the collaborator's name.
  GLO.USUACLAENTRO = COL.KVL01601;
  GLO.USUANOMENTRO = login;
  GLO.ENTROSUPER = COL.KVL01608;
  GLO.VENFECHA = static_cast<LONG>(COL.KVL01609);
  return true;
}

namespace {

// Check leaves its finding in shipped for Accept to read later; user and typed are bound to the
// two entries by Password_Acceso.
struct LoginWindow : HandledWindow {
  std::string user, typed;
  bool shipped = false;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    // Runs before anything can be typed, so a company without users can be entered at once. It
    // needs the tables already open.
    AddDefaultAdministrator();
    user.clear();
    typed.clear();
    GLO.USUANOMENTRO = "";
    GLO.USUACLAENTRO = 0;
    GLO.ENTROSUPER = 0;
    Win->Display();
    // Stays disabled until Check succeeds, and a later failed Check disables it again.
    Win->Disable(kAccept);
    Win->Select(kUser);
    return Level::Benign;
  }

  void Check() {
    // Brings the entries' current text into user and typed before they are compared.
    Win->Update();
    if (CheckLogin(user, typed)) {
      shipped = IsShippedPassword(typed);
      Win->Enable(kAccept);
      Win->Select(kAccept);
    } else {
      shipped = false;
      // A user that could not be read (the storage failing) is told, not
      // taken for a wrong password.
      const storage::Error failed = storage::lastError();
      // NotFound is simply an unknown user; like a wrong password, it only returns the focus to
      // the user entry.
      if (failed.code != storage::ErrorCode::None && failed.code != storage::ErrorCode::NotFound)
        Access::KVL01600->ReportStorageError(FileManager::Op::Read, failed);
      Win->Disable(kAccept);
      Win->Select(kUser);
    }
  }

  void Accept() {
    if (shipped && GLO.ENTROSUPER == 1)
      ui::MESSAGE("La contraseña es la inicial de la instalación.|Cámbiela en Utilerias, Cambia Password.", "A V I S O",
                  ui::MessageIcon::Exclamation);
    LoginAccepted = 1;
    SetResponse(Response::Completed);
    Win->Close();
  }
};

}  // namespace

void Password_Acceso() {
  LoginWindow login;
  ui::WindowModel m;
  m.title = "Usuario y Password";
  m.controls = {d::Prompt(1, "Usuario:"),
                login.Accepted(d::Entry(kUser, "?Usuario", "@s10"), [&login] { login.Win->Select(kPassword); }),
                d::Prompt(3, "Password:"),
                login.Accepted(d::Entry(kPassword, "?Password", "@s10"), [&login] { login.Check(); }),
                login.Accepted(d::Button(kAccept, "&Acepta"), [&login] { login.Accept(); }),
                d::Button(kClose, "&Cierra", false, ui::StdAction::Cancel)};
  ui::FindControl(m.controls, kUser)->tip = "Clave de Usuario";
  ui::FindControl(m.controls, kPassword)->tip = "Password";
  ui::FindControl(m.controls, kPassword)->password = true;
  ui::FindControl(m.controls, kAccept)->tip = "Aceptar";
  ui::FindControl(m.controls, kClose)->tip = "Cierra";
  ui::Window window(m);
  // The entries write straight into login's strings; login is declared before window and so is
  // destroyed after it.
  window.Use(kUser, ui::Bind(login.user));
  window.Use(kPassword, ui::Bind(login.typed));
  login.Win = &window;
  login.Errors = &Program().errors;
  login.ProcedureName = "Password_Acceso";
  login.CancelControl = kClose;
  // Opened before Run because Init already counts and may insert rows; closed in reverse order
  // afterwards.
  Relate::KVL01500->Open();
  Access::KVL01600->Open();
  login.Run();
  Access::KVL01600->Close();
  Relate::KVL01500->Close();
  login.typed.assign(login.typed.size(), '\0');
}

}  // namespace kvl
