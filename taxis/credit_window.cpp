// "Autoriza Créditos": who authorises a credit line, checked as at login.
#include <string>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "taxis/credit_lines.h"
#include "taxis/kvltax.h"

namespace kvl::taxis {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kAccept = 1, kClose, kUser = 10, kPassword, kName, kNotes, kUnnamed = 100 };

struct CreditWindow : WindowManager {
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
    result = CheckAuthoriser(user, typed);
    name = result.name;
    if (result.authorised) Win->Enable(kAccept);
    else Win->Disable(kAccept);
    Win->Display();
  }

  int TakeAccepted() override {
    switch (Field()) {
      case kUser:
        Win->Select(kPassword);
        return Level::Notify;
      case kPassword:
        Check();
        if (result.authorised) Win->Select(kNotes);
        return Level::Notify;
      case kAccept:
        Win->Update();
        if (!result.authorised) return Level::Notify;
        result.notes = notes;
        SetResponse(Response::Completed);
        Win->Close();
        return Level::Notify;
      default:
        return WindowManager::TakeAccepted();
    }
  }
};

}  // namespace

Authorisation AutorizaCredito(const std::string& notes) {
  ui::WindowModel m;
  m.title = "Autoriza Créditos";
  m.controls = {d::Prompt(kUnnamed, "Usuario:"),
                d::Entry(kUser, "?Usuario", "@s10"),
                d::Prompt(kUnnamed + 1, "Password:"),
                d::Tip(d::Entry(kPassword, "?Password", "@s10"), "Password de Autorización"),
                d::String(kName, "", "?Autorizo"),
                d::Prompt(kUnnamed + 2, "Observaciones:"),
                d::Text(kNotes, "?Observaciones"),
                d::Button(kAccept, "&Acepta", true),
                d::Tip(d::Button(kClose, "&Cierra", false, ui::StdAction::Cancel), "Cierra la ventana")};
  ui::FindControl(m.controls, kPassword)->password = true;
  ui::Window window(m);
  CreditWindow w;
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
  w.typed.assign(w.typed.size(), '\0');
  Authorisation out;
  if (w.Response == Response::Completed && w.result.authorised) out = w.result;
  return out;
}

}  // namespace kvl::taxis
