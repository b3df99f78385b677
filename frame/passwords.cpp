#include "frame/passwords.h"

#include <string>

#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "tables/collaborators.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/password.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"

namespace kvl {

namespace {

namespace d = ui::declare;

using Typed = Str<10>;  // a password as typed: at most 10 characters

// Overwrites what was typed before the variable goes.
void Wipe(Typed& typed) {
  typed = std::string(10, ' ');
  typed.Clear();
}

// A masked entry of at most 10 characters.
ui::Control MaskedEntry(ui::ControlId id, const char* use, const char* tip) {
  ui::Control c = d::Entry(id, use, "@s10");
  c.password = true;
  c.tip = tip;
  return c;
}

// Stores a new salted hash of typed in COL:KVL01607; false when none could be
// made or the field cannot hold it whole (it would never verify).
bool StoreHash(std::string_view typed) {
  const std::optional<std::string> hash = password::Hash(text::Clip(typed));
  if (!hash) return false;
  COL.KVL01607 = *hash;
  return COL.KVL01607.View() == *hash;
}

// ---- Cambia Password ----

enum : ui::ControlId {
  cCurrent = 2, cNew = 4, cConfirm = 6, cAccept = 7, cCancel = 8,
};

constexpr const char* kAviso = "A V I S O";

struct ChangeWindow : HandledWindow {
  Typed current, fresh, confirm;  // LOC:PASSWORD, LOC:PASSANT, LOC:PASSANT2
  std::string stored;             // the hash read at opening

  int Init() override {
    if (!Fetch(KVL01600::PKID_COLABORADOR, GLO.USUACLAENTRO)) {
      // The user was deleted meanwhile: nothing to change, nothing to say,
      // and the window never opens.
      GLOBALREQUEST = 0;
      Dead = true;
      SetResponse(Response::Cancelled);
      return Level::Notify;
    }
    stored = std::string(text::Clip(COL.KVL01607.View()));
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    for (ui::ControlId c : {cNew, cConfirm, cAccept}) Win->Disable(c);
    Win->Select(cCurrent);
    return Level::Benign;
  }

  void TakeCurrent(bool byEnter) {
    if (password::Verify(stored, current.Clip())) {
      Win->Enable(cNew);
      Win->Enable(cConfirm);
      Win->Select(cNew);
      return;
    }
    ui::MESSAGE(byEnter ? "La Clave es Incorrecta" : "La Clave es incorrecta", kAviso, ui::MessageIcon::Asterisk);
    Win->Select(cCurrent);
  }

  void TakeConfirmation() {
    // Case counts; trailing blanks do not.
    if (fresh.Clip() == confirm.Clip()) {
      Win->Enable(cAccept);
      Win->Select(cAccept);
      return;
    }
    Win->Disable(cAccept);
    ui::MESSAGE("La Clave no coincide con la nueva", kAviso, ui::MessageIcon::Asterisk);
    Win->Select(cConfirm);
  }

  void Save() {
    Win->Update();
    // Read again: a supervisor may have changed or deleted the user meanwhile.
    if (Fetch(KVL01600::PKID_COLABORADOR, GLO.USUACLAENTRO)) {
      if (StoreHash(fresh.View()) && Access::KVL01600->TryUpdate() == Level::Benign) {
        SetResponse(Response::Completed);
      } else {
        ui::MESSAGE("No se pudo actualizar el Password del Colaborador . . .", kAviso, ui::MessageIcon::Asterisk);
      }
    }
    if (Response != Response::Completed) SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
  }

  // The steps the controls declare (CambiaPassword).
  bool ByEnter() const { return Win->Keycode() == ui::key::Enter; }
  void NewTaken() {
    // A new password must be confirmed again.
    Win->Disable(cAccept);
    if (ByEnter()) Win->Select(cConfirm);
  }
};

}  // namespace

void CambiaPassword() {
  ChangeWindow wm;
  ui::WindowModel m;
  m.title = "Cambia Password";
  m.controls = {d::Prompt(1, "Password:"),
                wm.Accepted(MaskedEntry(cCurrent, "LOC:PASSWORD", ""), [&wm] { wm.TakeCurrent(wm.ByEnter()); }),
                d::Prompt(3, "Nuevo:"),
                wm.Accepted(MaskedEntry(cNew, "LOC:PASSANT", ""), [&wm] { wm.NewTaken(); }),
                d::Prompt(5, "Confirme:"),
                wm.Accepted(MaskedEntry(cConfirm, "LOC:PASSANT2", ""), [&wm] { wm.TakeConfirmation(); }),
                wm.Accepted(d::Button(cAccept, "&Acepta"), [&wm] { wm.Save(); }),
                d::Button(cCancel, "&Cancela", false, ui::StdAction::Cancel)};
  ui::FindControl(m.controls, cAccept)->tip = "Acepta";
  ui::FindControl(m.controls, cCancel)->tip = "Cancelar";
  ui::Window window(m);
  window.Use(cCurrent, ui::Bind(wm.current));
  window.Use(cNew, ui::Bind(wm.fresh));
  window.Use(cConfirm, ui::Bind(wm.confirm));
  wm.Win = &window;
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.ProcedureName = "CambiaPassword";
  wm.CancelControl = cCancel;
  Access::KVL01600->Open();
  wm.Run();
  Access::KVL01600->Close();
  for (Typed* t : {&wm.current, &wm.fresh, &wm.confirm}) Wipe(*t);
}

namespace {

// ---- the users' password form ----

enum : ui::ControlId {
  fShortName = 102, fPassword = 104, fSupervisor = 105, fOk = 106, fCancel = 107,
};

struct PasswordForm : FormManager {
  using FormManager::FormManager;
  Typed typed;  // the new password; empty keeps the stored one

  int SaveRecord() override {
    if (!typed.Blank() && !StoreHash(typed.View())) {
      ui::MESSAGE("No se pudo actualizar el Password del Colaborador . . .", kAviso, ui::MessageIcon::Asterisk);
      return Level::Notify;
    }
    return FormManager::SaveRecord();
  }

  int TakeCloseEvent() override {
    // A typed password is a change the record buffer does not show yet.
    if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
        !Changed() && !typed.Blank()) {
      if (File().Errors().Throw(Msg::ConfirmCancel) != Level::Benign) {
        SetResponse(0);
        return Level::Notify;  // the form stays open
      }
      SetResponse(Response::Cancelled);
      return Level::Benign;
    }
    return FormManager::TakeCloseEvent();
  }
};

}  // namespace

void UpdateKVL01600PAS() {
  ui::WindowModel m;
  m.title = "Actualiza Password";
  m.controls = {d::Prompt(101, "Nombre Corto:"), d::Entry(fShortName, FieldRef(KVL01600::F::KVL01604).Use(), "@s10"),
                d::Prompt(103, "Password:"), MaskedEntry(fPassword, "LOC:PASSWORD", "Password"),
                d::Check(fSupervisor, "¿Supervisor?", FieldRef(KVL01600::F::KVL01608).Use()),
                d::Button(fOk, "&Acepta", true), d::Button(fCancel, "&Cancela", false, ui::StdAction::Cancel)};
  ui::FindControl(m.controls, fShortName)->readOnly = true;
  ui::Window window(m);
  Relate::KVL01600->Open();
  {
    PasswordForm form(*Relate::KVL01600);
    window.Use(fShortName, ui::Bind(COL.KVL01604));
    window.Use(fPassword, ui::Bind(form.typed));
    window.Use(fSupervisor, ui::Bind(COL.KVL01608));
    form.Win = &window;
    form.Errors = KvlVenLoad().GlobalErrors();
    form.ProcedureName = "UpdateKVL01600PAS";
    form.Entity = "Registro";
    form.OkControl = fOk;
    form.CancelControl = fCancel;
    form.FirstField = fPassword;
    // Ctrl+H offers the supervisor switch only: never a password or a hash.
    form.AddField(fSupervisor, Access::KVL01600->FieldNumber(KVL01600::F::KVL01608), false, true);
    form.Run();
    Wipe(form.typed);
  }
  Relate::KVL01600->Close();
}

static ui::ProcedureRegistration reg("CambiaPassword", CambiaPassword);

}  // namespace kvl
