// "Eliminación de Información", a window of the receivables report frame:
// the client range, the kind of run and the process date over the purge. A
// simulation prints what would go; a deletion says how many records went;
// either names the paid parents that receipts keep.
#include "data/frame/globals.h"
#include "receivables/maintenance/windows.h"
#include "receivables/reports/frame.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collections.h"

namespace kvl::maintenance {

namespace {

namespace d = ui::declare;

// These ids follow on from kMemberControls, so kKind is that value plus 3; inserting an id shifts
// each one after it.
enum : ui::ControlId {
  kLineOne = rcvreports::kMemberControls, kLineTwo, kKindPrompt, kKind, kDatePrompt, kDate, kCalendar,
  kProgressPrompt, kProgress
};

// Lives in PurgeWindow for the length of the run, and the window's callbacks share it by
// reference. The kind starts as a simulation, so a run with the list left alone deletes nothing.
// The window pointer stays null until bindExtras sets it.
struct Values {
  std::string kind = kSimulation;
  LONG date = 0;
  ui::Window* window = nullptr;
};

// The run: the rows to print (a simulation's), after telling what a
// deletion did.
std::size_t Run(Values& v, const rcvreports::Parameters& p, rcvreports::Headings& h) {
  // Any kind other than kSimulation runs as a deletion, so a further entry in the drop list needs
  // its own case here.
  const bool simulated = text::Clipped(v.kind) == kSimulation;
  const ClientBounds bounds{p.clients.fromNumber, p.clients.toNumber, p.clients.KeyFrom(), p.clients.KeyTo()};
  Advance(v.window, kProgress, 0, 1);
  // Purge calls this once per client while it reads: 1 of 3, 2 of 3, 3 of 3. The deleting
  // transaction comes after that and reports no progress.
  const PurgeRun run = Purge(bounds, v.date, simulated, [&v](std::size_t done, std::size_t total) {
    Advance(v.window, kProgress, done, total);
  });
  Advance(v.window, kProgress, 0, 1);
  // A failed run comes back with its rows, kept parents and count reset, so the messages below
  // would have nothing true to tell.
  if (run.failure) {
    ui::MESSAGE(*run.failure, kNotice, ui::MessageIcon::Exclamation);
    return 0;
  }
  if (!simulated) ui::MESSAGE(PurgeDone(run.deleted), kNoticeBlank, ui::MessageIcon::Asterisk);
  if (!run.kept.empty()) ui::MESSAGE(KeptText(run.kept), kNotice, ui::MessageIcon::Asterisk);
  // A deletion fills run.rows too, but they are not listed.
  if (!simulated) return 0;
  // Also reached when receipts keep each paid parent found; their message has then been shown
  // already.
  if (run.rows.empty()) {
    ui::MESSAGE(kNothingToPurge, kNotice, ui::MessageIcon::Asterisk);
    return 0;
  }
  FillListing(run.rows, PurgeListing());
  h.lines[0] = kPurgeHeading + Format(v.date, Picture::Of("@d06"));
  return run.rows.size();
}

}  // namespace

void PurgeWindow() {
  Values v;
  v.date = GLO.CARFECHA;
  rcvreports::Window w;
  rcvreports::WindowOptions& o = w.options;
  // Replaces the options whole, so the callbacks below have to be set after it.
  o = UpkeepOptions("Eliminación de Información", "EliminaInformacion", "Inicia proceso de eliminación de información",
                    "Este proceso elimina los movimientos padres ya saldados con sus movimientos hijos",
                    "y aquellos clientes que tengan fecha de baja y que no tengan movimientos.",
                    {d::Prompt(kKindPrompt, "Tipo de Proceso:"), d::DropList(kKind, "LOC:TIPO", {kSimulation, kDeletion}),
                     d::Prompt(kDatePrompt, "Fecha del Proceso:"), d::Entry(kDate, "LOC:FECHA", "@d06b"),
                     d::Tip(d::Named(d::Button(kCalendar, "..."), "?Calendario"), "Calendario")},
                    kProgressPrompt);
  o.bindExtras = [&v](ui::Window& win) {
    v.window = &win;
    win.Use(kKind, ui::Bind(v.kind));
    win.Use(kDate, ui::Bind(v.date));
  };
  // Only the calendar button is handled here. The date changes only when Ask returns true.
  o.accepted = [&v](ui::ControlId id, ui::Window& win) {
    if (id != kCalendar) return false;
    win.Update();
    CalendarClass calendar;
    if (calendar.Ask("Seleccione la Fecha", v.date)) {
      v.date = calendar.SelectedDate;
      win.Display(kDate);
    }
    return true;
  };
  // The same nine tables that Purge opens for itself.
  w.tables = {Access::KVL00100, Access::KVL01000, Access::KVL00120, Access::KVL01700, Access::KVL01800,
              Access::KVL01810, Access::KVL01820, Access::KVL01840, Access::KVL01910};
  w.fill = [&v](rcvreports::Parameters& p, rcvreports::Headings& h) { return Run(v, p, h); };
  // ReporteEliminacion takes no arguments: it finds rows and headings in PurgeListing, so the
  // headings are stored there first.
  w.print = [](const rcvreports::Parameters&, const rcvreports::Headings& h) {
    PurgeListing().headings = h;
    ReporteEliminacion();
  };
  rcvreports::RunWindow(w);
}

}  // namespace kvl::maintenance

namespace kvl {

namespace {
const ui::ProcedureRegistration registerPurge("EliminaInformacion", EliminaInformacion);
}  // namespace

void EliminaInformacion() { maintenance::PurgeWindow(); }

}  // namespace kvl
