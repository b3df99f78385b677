// "Sincronización de Información": which kinds to copy into the sibling
// systems (a kind whose sibling table is missing cannot be chosen), whether
// each replaces existing rows, then the chosen workers one after another and
// the closing message.
#include <atomic>
#include <cstdint>
#include <string>

#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/storage/backup.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "utilities/sync/sync.h"

namespace kvl {

namespace sync {

// One object for the whole program, created on the first call. The window binds its replace boxes
// straight to it, so a tick is kept even when the window is closed without copying.
ReplaceFlags& Replace() {
  static ReplaceFlags flags;
  return flags;
}

namespace {
// Work writes it and RunCopies reads it after each worker, so both must run on the same thread.
// The next worker overwrites it.
thread_local Outcome last;
}  // namespace

const Outcome& LastOutcome() { return last; }

}  // namespace sync

namespace {

namespace d = ui::declare;

enum : ui::ControlId {
  kClients = 1,
  kReplaceClients,
  kSuppliers,
  kReplaceSuppliers,
  kParts,
  kReplaceParts,
  kAssets,
  kReplaceAssets,
  kAccept,
  kClose,
  kPrompt = 20,
  kProgress,
};

// A selection box, its replace box and the sibling table's element of GLO:VORN.
struct Choice {
  ui::ControlId box, replace;
  int element;
};
// Listed in screen order; the element numbers do not follow that order, so each must stay with its
// own kind.
constexpr Choice kChoices[] = {
    {kClients, kReplaceClients, 1}, {kSuppliers, kReplaceSuppliers, 4}, {kParts, kReplaceParts, 7},
    {kAssets, kReplaceAssets, 3}};

// The worker's window: a prompt over a progress bar, the copy while it is
// open, the failure told, then closed.
void Work(const sync::Mapping& kind, BYTE replace) {
  ui::WindowModel m;
  m.title = "";
  m.at = {0, 0, 160, 44};
  m.controls = {d::At(d::Prompt(kPrompt, kind.prompt), 8, 6, 144, 10),
                d::At(d::Named(d::Progress(kProgress, 0, 100), "?Avance"), 8, 20, 144, 12)};
  ui::Window w(m);
  // Opened before the copy starts, because the progress callback sets properties of this window
  // while the copy runs.
  w.Open();
  w.Set(0, ui::Prop::Cursor, std::int64_t{1});
  // No real step is negative, so the first call, with 0 rows done, always draws.
  std::int64_t shown = -1;
  const auto progress = [&](std::int64_t done, std::int64_t total) {
    // The first call sets the bar's range. The minimum of 1 keeps the range from being empty when
    // the source table has no rows.
    if (done == 0) w.Set(kProgress, ui::Prop::High, std::max<std::int64_t>(total, 1));
    // Redrawn once per hundredth, so a long copy is not held up by its bar.
    const std::int64_t step = total / 100 + 1;
    // With 250 rows the step is 3, so the bar moves at rows 3, 6, 9 and so on. Rows 249 and 250
    // both give 83; the test against total lets the last one through, so the bar reaches its end.
    if (done / step == shown && done != total) return;
    shown = done / step;
    w.Set(kProgress, ui::Prop::Progress, done);
  };
  sync::last = sync::Copy(kind, replace != 0, progress);
  w.Set(0, ui::Prop::Cursor, std::int64_t{0});
  if (!sync::last.kept)
    ui::MESSAGE(sync::last.failure + "|" + sync::kNothingKept, sync::kNotice, ui::MessageIcon::Exclamation);
  w.Close();
  // The response tells whether the copy was kept, but RunCopies does not use it: it asks
  // LastOutcome instead.
  GLOBALRESPONSE = sync::last.kept ? Response::Completed : Response::Cancelled;
}

// The selections live here and start at 0 on each opening, unlike the replace flags. Init decides
// which kinds can be chosen, Arrange follows the ticks, and RunCopies does the work and closes the
// window.
struct SyncWindow : HandledWindow {
  BYTE clientes = 0, provee = 0, refacciones = 0, activos = 0;

  int Init() override {
    const int level = WindowManager::Init();
    // When the base set-up does not succeed, its level is returned before any control is touched.
    if (level != Level::Benign) return level;
    for (const Choice& c : kChoices) {
      Win->Disable(c.replace);
      // Boxes start disabled, so a kind without its sibling table simply stays that way. Its
      // selection then remains 0 and RunCopies passes it over.
      if (storage::tableExists(GLO.VORN[c.element].View())) Win->Enable(c.box);
    }
    return level;
  }

  // Returns the field bound to a selection box. Ids other than the first three fall to activos, so
  // pass only the box ids of kChoices.
  BYTE& Selected(ui::ControlId box) {
    switch (box) {
      case kClients: return clientes;
      case kSuppliers: return provee;
      case kParts: return refacciones;
      default: return activos;
    }
  }

  // Unticking a kind disables its replace box but leaves the flag as it was, so it returns with
  // the same value when the kind is ticked again. Accept needs at least one kind ticked.
  void Arrange() {
    bool any = false;
    for (const Choice& c : kChoices) {
      const bool on = Selected(c.box) != 0;
      if (on) Win->Enable(c.replace);
      else Win->Disable(c.replace);
      any = any || on;
    }
    if (any) Win->Enable(kAccept);
    else Win->Disable(kAccept);
    Win->Display();
  }

  void Arranged() {
    // Brings the box just clicked into its field first; otherwise Arrange would work from the
    // earlier selection.
    Update();
    Arrange();
  }

  // Runs the chosen workers in turn. Each copy has its own transaction, so one that fails neither
  // stops those after it nor undoes those before it.
  void RunCopies() {
    Update();
    std::string failed;
    const auto work = [&](BYTE chosen, void (*worker)(), const sync::Mapping& kind) {
      if (chosen == 0) return;
      worker();
      // Must follow its worker directly, before the next one replaces the outcome. The comma goes
      // in only from the second failed kind on.
      if (!sync::LastOutcome().kept) failed += std::string(failed.empty() ? "" : ", ") + kind.name;
    };
    work(clientes, SincronizaClientes, sync::Clients());
    work(provee, SincronizaProvee, sync::Suppliers());
    work(activos, SincronizaActivos, sync::Assets());
    work(refacciones, SincronizaRefacciones, sync::SpareParts());
    const std::string text =
        failed.empty() ? std::string(sync::kDone)
                       : std::string(sync::kDone) + "|No se guardó nada de la copia de: " + failed + ".";
    ui::MESSAGE(text, "A V I S O ", ui::MessageIcon::Exclamation);
    // The window completes and closes even when some copies failed; the message has already named
    // them.
    SetResponse(Response::Completed);
    Win->Close();
  }
};

}  // namespace

// The four workers differ only in mapping and flag. They read the flag when called, after
// RunCopies has brought the boxes up to date.
void SincronizaClientes() { Work(sync::Clients(), sync::Replace().clientes); }
void SincronizaProvee() { Work(sync::Suppliers(), sync::Replace().provee); }
void SincronizaActivos() { Work(sync::Assets(), sync::Replace().activos); }
void SincronizaRefacciones() { Work(sync::SpareParts(), sync::Replace().refac); }

void SincronizaInformacion() {
  SyncWindow wm;
  wm.ProcedureName = "SincronizaInformacion";
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.CancelControl = kClose;
  // Close is the one control enabled at the start, so the focus can rest there.
  wm.FirstField = kClose;
  sync::ReplaceFlags& flags = sync::Replace();

  ui::WindowModel m;
  m.title = "Sincronización de Información";
  m.icon = "~Vorn.ico";
  m.at = {0, 0, 200, 112};
  // A kind's box arranges the window; its replace box beside it.
  const auto row = [&wm](ui::ControlId box, const char* caption, const char* use, ui::ControlId replace,
                         const char* tip, const char* replaceUse, int y) {
    // Only the selection box has a handler, since it alone changes what is enabled. The replace
    // box is just bound to its flag.
    return std::vector<ui::Control>{
        d::At(wm.Accepted(d::Tip(d::Check(box, caption, use), caption), [&wm] { wm.Arranged(); }), 16, y, 90, 12),
        d::At(d::Tip(d::Check(replace, "¿ Reemplaza ?", replaceUse), tip), 110, y, 80, 12)};
  };
  for (const auto& r : {row(kClients, "¿ Clientes ?", "LOC:CLIENTES", kReplaceClients, "¿ Reemplaza Clientes ?",
                            "MOD:RCLIENTES", 10),
                        row(kSuppliers, "¿ Proveedores ?", "LOC:PROVEE", kReplaceSuppliers,
                            "¿ Reemplaza Proveedore ?", "MOD:RPROVEE", 26),
                        row(kParts, "¿ Refacciones ?", "LOC:REFACCIONES", kReplaceParts, "¿ Reemplaza ?",
                            "MOD:RREFAC", 42),
                        row(kAssets, "¿ Activos ?", "LOC:ACTIVOS", kReplaceAssets, "¿ Reemplaza Activos ?",
                            "MOD:RACTIVOS", 58)})
    m.controls.insert(m.controls.end(), r.begin(), r.end());
  m.controls.push_back(
      d::At(wm.Accepted(d::Tip(d::Button(kAccept, "&Acepta", true), "Acepta"), [&wm] { wm.RunCopies(); }), 84, 88, 50, 14));
  m.controls.push_back(d::At(d::Tip(d::Button(kClose, "&Cierra"), "Cierra"), 140, 88, 50, 14));
  // Everything but Close starts disabled. Init then enables the kinds that can be copied, and
  // Arrange the replace boxes and Accept.
  for (ui::Control& c : m.controls)
    if (c.id != kClose) c.disabled = true;
  ui::Window window(m);
  window.Use(kClients, ui::Bind(wm.clientes));
  window.Use(kReplaceClients, ui::Bind(flags.clientes));
  window.Use(kSuppliers, ui::Bind(wm.provee));
  window.Use(kReplaceSuppliers, ui::Bind(flags.provee));
  window.Use(kParts, ui::Bind(wm.refacciones));
  window.Use(kReplaceParts, ui::Bind(flags.refac));
  window.Use(kAssets, ui::Bind(wm.activos));
  window.Use(kReplaceAssets, ui::Bind(flags.activos));
  // Must be set before Run, because Init and the handlers reach the controls through Win.
  wm.Win = &window;
  wm.Run();
}

namespace {
// The workers are called by the window alone, on its thread: they are not
// registered for the menu.
const ui::ProcedureRegistration registration("SincronizaInformacion", SincronizaInformacion);
}  // namespace

}  // namespace kvl
