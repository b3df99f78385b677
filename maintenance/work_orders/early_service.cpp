/*
 * Decides whether a task would be serviced too soon and, when it would, asks for someone's
 * consent. NeedsConsent loads the task, its last service and the equipment through the shared
 * record buffers, then hands three terms to TooEarly. AutorizaMtto runs a window whose Check
 * identifies the person through Authoriser and whose Accept closes it with a result. At program
 * load both are handed to SetEarlyServiceCheck, which is how the order forms reach them.
 */
#include "maintenance/work_orders/early_service.h"

#include <string>

#include "maintenance/kvlman.h"
#include "maintenance/work_orders/closing.h"
#include "runtime/abc/files/kept_buffer.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/password.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/maintenance_plans.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"

namespace kvl::workorders {

// With last 1000 and period 500, a present value of 1200 leaves 300 and one of 1600 leaves -100.
// The operands are widened before the arithmetic because in ULONG the second case would wrap to a
// huge positive number and look early.
std::int64_t Remaining(const EarlyTerm& t) {
  if (t.period == 0 || t.last == 0) return 0;
  return static_cast<std::int64_t>(t.last) + t.period - static_cast<std::int64_t>(t.now);
}

// The comparison is strict: with a tolerance of 300, a remainder of 300 passes and 301 is early. A
// term without period or last value remains 0, so it cannot trigger the question.
bool TooEarly(const std::array<EarlyTerm, 3>& terms) {
  for (const EarlyTerm& t : terms)
    if (Remaining(t) > static_cast<std::int64_t>(t.tolerance)) return true;
  return false;
}

// A task not marked for validation, or never serviced on this equipment, needs no consent: there
// is nothing to measure against.
bool NeedsConsent(ULONG task, bool trailer, ULONG equipment, ULONG date, ULONG kilometres) {
  FileManager& tasks = *Access::KVL09100;
  FileManager& services = trailer ? *Access::KVL09120 : *Access::KVL09110;
  FileManager& fleet = trailer ? *Access::KVL03310 : *Access::KVL03210;
  OpenTables open({&tasks, &services, &fleet});
  // The fetches below overwrite the shared buffers, so the caller's records are kept first. Being
  // declared after `open`, these are destroyed before it.
  KeptBuffer keptTask(tasks), keptService(services), keptFleet(fleet);
  if (!Fetch(KVL09100::PKID_TAREA, {task}) || TMTO.KVL09117 == 0) return false;
  const ULONG periodDays = TMTO.KVL09105, periodKm = TMTO.KVL09106, periodHours = TMTO.KVL09115;
  const ULONG toleranceDays = TMTO.KVL09118, toleranceKm = TMTO.KVL09119, toleranceHours = TMTO.KVL09120;
  ULONG lastDate = 0, lastKm = 0, lastHours = 0;
  if (trailer) {
    if (!Fetch(KVL09120::PKTAREAEQUIPO, {task, equipment})) return false;
    lastDate = TMREM.KVL09113, lastKm = TMREM.KVL09114, lastHours = TMREM.KVL09115;
  } else {
    if (!Fetch(KVL09110::PKTAREAEQUIPO, {task, equipment})) return false;
    lastDate = TMUNI.KVL09113, lastKm = TMUNI.KVL09114, lastHours = TMUNI.KVL09115;
  }
  // Date and kilometres come from the caller, but the hours are read from the equipment's own
  // record.
  ULONG hours = 0;
  if (trailer && Fetch(KVL03310::PKID_REMOLQUE, {equipment})) hours = REM.KVL03328;
  if (!trailer && Fetch(KVL03210::PKID_UNIDAD, {equipment})) hours = UNI.KVL03239;
  return TooEarly({EarlyTerm{lastDate, periodDays, toleranceDays, date},
                   EarlyTerm{lastKm, periodKm, toleranceKm, kilometres},
                   EarlyTerm{lastHours, periodHours, toleranceHours, hours}});
}

// Login, password and role are checked in that order, and every failure gives the same empty
// result, so the caller cannot tell which one failed.
std::optional<ULONG> Authoriser(const std::string& login, const std::string& typed, ULONG supervisor) {
  FileManager& collaborators = *Access::KVL01600;
  if (text::Clip(login).empty()) return std::nullopt;
  OpenTables open({&collaborators});
  KeptBuffer kept(collaborators);
  if (!Fetch(KVL01600::AKCORTO, {login})) return std::nullopt;
  if (!password::Verify(text::Clip(COL.KVL01607.View()), typed)) return std::nullopt;
  // A supervisor of 0 means none is configured, and must not match a collaborator. In that case
  // only the collaborator's own mark of 1 qualifies.
  if (COL.KVL01608 != 1 && (supervisor == 0 || COL.KVL01601 != supervisor)) return std::nullopt;
  // The id is copied into the result before `kept` is destroyed, so it still comes from the
  // collaborator found.
  return COL.KVL01601;
}

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kUser = 2, kPassword = 4, kName = 5, kNote = 7, kAccept = 8, kClose = 9 };

struct AuthorisationWindow : HandledWindow {
  std::string user, typed, name, note;
  ULONG supervisor = 0;
  ULONG authoriser = 0;
  bool accepted = false;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    Win->Disable(kAccept);
    Win->Select(kUser);
    return Level::Benign;
  }

  // Runs after either entry field is accepted. The earlier identification is cleared first, so
  // changing the user or password cannot leave the previous authoriser in force.
  void Check() {
    Win->Update();
    authoriser = 0;
    name.clear();
    if (const std::optional<ULONG> who = Authoriser(user, typed, supervisor)) {
      authoriser = *who;
      FileManager& collaborators = *Access::KVL01600;
      KeptBuffer kept(collaborators);
      if (Fetch(KVL01600::PKID_COLABORADOR, {authoriser})) name = text::Clip(COL.KVL01602.View());
    }
    Win->Set(kAccept, ui::Prop::Disable, authoriser == 0);
    Win->Display();
  }

  // `accepted` is set only past the authoriser test; AutorizaMtto relies on it to tell this exit
  // from the others.
  void Accept() {
    Win->Update();
    if (authoriser == 0) return;
    accepted = true;
    SetResponse(Response::Completed);
    Win->Close();
  }
};

// The maintenance supervisor of the settings record.
ULONG MaintenanceSupervisor() {
  FileManager& settings = *Access::KVL09000;
  OpenTables open({&settings});
  KeptBuffer kept(settings);
  settings.ClearBuffer();
  // Takes the first settings record in file order. An empty table gives 0, which Authoriser reads
  // as no maintenance supervisor.
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return 0;
  return MCTRL.KVL09006;
}

}  // namespace

std::optional<Consent> AutorizaMtto() {
  AuthorisationWindow w;
  const auto check = [&w] { w.Check(); };
  ui::WindowModel m;
  m.title = "Autoriza Mantenimiento";
  m.controls = {d::Prompt(1, "Usuario:"), w.Accepted(d::Entry(kUser, "?Usuario", "@s10"), check),
                d::Prompt(3, "Password:"), w.Accepted(d::Entry(kPassword, "?Password", "@s10"), check),
                d::String(kName, "", "?Nombre", "@s30"),
                d::Prompt(6, "Observaciones:"), d::Sized(d::Text(kNote, "?Observaciones"), 200, 60),
                w.Accepted(d::Button(kAccept, "&Acepta"), [&w] { w.Accept(); }),
                d::Button(kClose, "&Cierra", false, ui::StdAction::Cancel)};
  ui::FindControl(m.controls, kUser)->tip = "Usuario";
  ui::FindControl(m.controls, kPassword)->tip = "Password de Autorización";
  ui::FindControl(m.controls, kPassword)->password = true;
  ui::FindControl(m.controls, kAccept)->tip = "Autoriza Mantenimiento";
  ui::FindControl(m.controls, kClose)->tip = "Cierra la ventana";
  ui::Window window(m);
  window.Use(kUser, ui::Bind(w.user));
  window.Use(kPassword, ui::Bind(w.typed));
  window.Use(kName, ui::Bind(w.name));
  window.Use(kNote, ui::Bind(w.note));
  w.Win = &window;
  w.Errors = KvlManLoad().GlobalErrors();
  w.ProcedureName = "AutorizaMtto";
  w.CancelControl = kClose;
  OpenTables open({&*Access::KVL01600, &*Access::KVL09000});
  w.supervisor = MaintenanceSupervisor();
  w.Run();
  w.typed.assign(w.typed.size(), '\0');
  // Closing with "&Cierra" gives no consent even if an authoriser had already been identified.
  if (!w.accepted || w.authoriser == 0) return std::nullopt;
  return Consent{w.authoriser, std::string(text::Truncate(w.note, 5000))};
}

}  // namespace kvl::workorders

namespace kvl {

namespace {

// Started by name, the window has no caller waiting for its answer, so the consent is dropped.
void AutorizaMttoWindow() { (void)workorders::AutorizaMtto(); }
ui::ProcedureRegistration registerWindow("AutorizaMtto", AutorizaMttoWindow);

// The order forms' task lines ask through these.
const bool registered = [] {
  // The consent is unpacked into a plain pair here, id first and note second.
  workorders::SetEarlyServiceCheck(
      {workorders::NeedsConsent, []() -> std::optional<std::pair<ULONG, std::string>> {
         const std::optional<workorders::Consent> c = workorders::AutorizaMtto();
         if (!c) return std::nullopt;
         return std::make_pair(c->collaborator, c->note);
       }});
  return true;
}();

}  // namespace

}  // namespace kvl
