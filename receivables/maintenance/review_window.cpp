// "Revisión de Información", a window of the receivables report frame: the
// client range and "¿ Corrige Saldos ?" over the review; the findings
// printed, or "Proceso Terminado"; a failed repair said with what it left
// wrong.
#include "receivables/maintenance/windows.h"
#include "receivables/reports/frame.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::maintenance {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kLineOne = rcvreports::kMemberControls, kLineTwo, kCorrect, kProgressPrompt, kProgress };

struct Values {
  bool correct = false;
  ui::Window* window = nullptr;
};

// The run: the findings to print, after telling of a failed repair.
std::size_t Run(Values& v, const rcvreports::Parameters& p, rcvreports::Headings& h) {
  const ClientBounds bounds{p.clients.fromNumber, p.clients.toNumber, p.clients.KeyFrom(), p.clients.KeyTo()};
  Advance(v.window, kProgress, 0, 1);
  const ReviewRun run = Review(bounds, v.correct, [&v](std::size_t done, std::size_t total) {
    Advance(v.window, kProgress, done, total);
  });
  Advance(v.window, kProgress, 0, 1);
  // A failed repair is told first; the findings gathered until then still print.
  if (run.failure) ui::MESSAGE(ReviewFailure(run), kNotice, ui::MessageIcon::Exclamation);
  if (run.findings.empty()) {
    if (!run.failure) ui::MESSAGE(kReviewDone, kNoticeBlank, ui::MessageIcon::Asterisk);
    return 0;
  }
  ui::MESSAGE(kInconsistent, kNotice, ui::MessageIcon::Exclamation);
  FillFindings(run.findings, ReviewFindings());
  h.lines[0] = kReviewHeading;
  return run.findings.size();
}

}  // namespace

void ReviewWindow() {
  Values v;
  rcvreports::Window w;
  rcvreports::WindowOptions& o = w.options;
  o = UpkeepOptions(
      "Revisión de Información", "RevisaInformacion", "Inicia proceso de revisión de información",
      "Este  proceso  revisa  la  integridad  de  la información  de  los  Clientes  con  sus",
      "movimientos padres y de los movimientos padres con sus hijos.",
      {d::Check(kCorrect, "¿ Corrige Saldos ?", "LOC:CORRIGE")}, kProgressPrompt);
  o.bindExtras = [&v](ui::Window& win) {
    v.window = &win;
    win.Use(kCorrect, ui::Bind(v.correct));
  };
  w.tables = {Access::KVL00100, Access::KVL00120, Access::KVL01000, Access::KVL01700, Access::KVL01800,
              Access::KVL01820};
  w.fill = [&v](rcvreports::Parameters& p, rcvreports::Headings& h) { return Run(v, p, h); };
  w.print = [](const rcvreports::Parameters&, const rcvreports::Headings& h) {
    ReviewFindings().headings = h;
    ReporteVerificaClientes();
  };
  rcvreports::RunWindow(w);
}

}  // namespace kvl::maintenance

namespace kvl {

namespace {
const ui::ProcedureRegistration registerReview("RevisaInformacion", RevisaInformacion);
}  // namespace

void RevisaInformacion() { maintenance::ReviewWindow(); }

}  // namespace kvl
