// "Autoriza Créditos": who authorises a credit line, checked as at login.
#include <string>

#include "runtime/abc/windows/handled_window.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "taxis/credit_lines.h"
#include "taxis/kvltax.h"

namespace kvl::taxis {

namespace {

namespace d = ui::declare;

// Asks for a login name, a password and observations in a modal window and hands back who
// authorised. Accepting the password runs the check, which fills the result and enables the accept
// button when it succeeds; accepting the window then adds the observations, and the result is
// copied out once the window's loop ends. The texts are bound to the entries, so they must be
// updated from the window before they are read.
enum : ui::ControlId { kAccept = 1, kClose, kUser = 10, kPassword, kName, kNotes, kUnnamed = 100 };

struct CreditWindow : HandledWindow {
  std::string user, typed, name, notes;
  Authorisation result;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    Win->Display();
    Win->Disable(kAccept);
    Win->Select(kUser);
    return Level::Benign;
  }

  // Every acceptance of the password starts from not verified.
  void Check() {
    Win->Update();
    // The result is replaced whole, so a wrong password after a right one also clears the name and
    // disables the accept button again.
    result = CheckAuthoriser(user, typed);
    name = result.name;
    if (result.authorised) Win->Enable(kAccept);
    else Win->Disable(kAccept);
    Win->Display();
  }

  void PasswordTaken() {
    Check();
    if (result.authorised) Win->Select(kNotes);
  }
  void Accept() {
    Win->Update();
    if (!result.authorised) return;
    result.notes = notes;
    SetResponse(Response::Completed);
    Win->Close();
  }
};

}  // namespace

Authorisation AutorizaCredito(const std::string& notes) {
  CreditWindow w;
  ui::WindowModel m;
  m.title = "Autoriza Créditos";
  m.controls = {d::Prompt(kUnnamed, "Usuario:"),
                w.Accepted(d::Entry(kUser, "?Usuario", "@s10"), [&w] { w.Win->Select(kPassword); }),
                d::Prompt(kUnnamed + 1, "Password:"),
                w.Accepted(d::Tip(d::Entry(kPassword, "?Password", "@s10"), "Password de Autorización"),
                           [&w] { w.PasswordTaken(); }),
                d::String(kName, "", "?Autorizo"),
                d::Prompt(kUnnamed + 2, "Observaciones:"),
                d::Text(kNotes, "?Observaciones"),
                w.Accepted(d::Button(kAccept, "&Acepta", true), [&w] { w.Accept(); }),
                d::Tip(d::Button(kClose, "&Cierra", false, ui::StdAction::Cancel), "Cierra la ventana")};
  ui::FindControl(m.controls, kPassword)->password = true;
  ui::Window window(m);
  // Observations handed in beyond 1000 characters are cut before the entry shows them.
  w.notes = std::string(text::Truncate(notes, 1000));
  window.Use(kUser, ui::Bind(w.user));
  window.Use(kPassword, ui::Bind(w.typed));
  window.Use(kName, ui::Bind(w.name));
  window.Use(kNotes, ui::Bind(w.notes));
  w.Win = &window;
  w.Errors = KvlTaxLoad().GlobalErrors();
  w.ProcedureName = "AutorizaCredito";
  w.CancelControl = kClose;
  w.Run();
  // The typed password is overwritten before the string is released; the result holds no copy of
  // it.
  w.typed.assign(w.typed.size(), '\0');
  Authorisation out;
  // Both conditions count: closing the window after a good password still returns an empty,
  // unauthorised result.
  if (w.Response == Response::Completed && w.result.authorised) out = w.result;
  return out;
}

}  // namespace kvl::taxis
