// "Revisión de Información": the type, folio and date range of the review,
// whether the electronic-invoice data are checked and rebuilt, and the run;
// the findings printed, or "Revisión terminada". The window closes after a
// run.
#include <cstdint>
#include <string>

#include "common/ranges/document_range.h"
#include "data/frame/globals.h"
#include "frame/kvlven.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/in_use.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "utilities/document_review/document_review.h"

namespace kvl {

namespace {

namespace d = ui::declare;
using namespace docreview;

// The same name serves the dialog and the registration at the end, so both change together.
constexpr const char* kProcedure = "ParametrosRevision";

enum : ui::ControlId { kInvoices = ranges::kFirstExtra, kRebuild, kProgressPrompt, kProgress };

// Shows whole percents by integer division: 37 of 150 gives 3700 / 150 = 24. A total of zero shows
// 0 instead of dividing by it.
void Advance(ui::Window& w, std::size_t done, std::size_t total) {
  w.Set(kProgress, ui::Prop::Progress, static_cast<std::int64_t>(total == 0 ? 0 : done * 100 / total));
}

}  // namespace

// The callbacks capture these locals by reference, so the locals must outlive the dialog;
// RunDialog is therefore the last step here.
void ParametrosRevision() {
  BYTE invoices = 0, rebuild = 0;
  Settings settings;
  ranges::Dialog dialog;
  dialog.title = "Revisión de Información";
  dialog.procedure = kProcedure;
  dialog.errors = KvlVenLoad().GlobalErrors();
  dialog.runText = "Acepta";
  dialog.runTip = "Revisón de Información";
  dialog.extras = {d::Check(kInvoices, "¿ Verifica CFD ?", "LOC:CFD"),
                   d::Check(kRebuild, "¿ Reconstruye CFD ?", "LOC:RECONSTRUYE"),
                   d::Prompt(kProgressPrompt, "Avance:"), d::Progress(kProgress)};
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kInvoices, ui::Bind(invoices));
    w.Use(kRebuild, ui::Bind(rebuild));
  };
  // Rebuilding starts disabled because invoices starts at 0, the same state the accepted callback
  // keeps afterwards.
  dialog.opened = [&](ui::Window& w) {
    settings = ReadSettings();
    w.Set(kRebuild, ui::Prop::Disable, true);
  };
  dialog.accepted = [&](ui::ControlId id, ui::Window& w) {
    if (id != kInvoices) return false;
    // Brings the screen's values into the bound bytes first; without it the test below would see
    // the check box as it was before the click.
    w.Update();
    if (invoices == 0) rebuild = 0;
    w.Set(kRebuild, ui::Prop::Disable, invoices == 0);
    w.Display(kRebuild);
    return true;
  };
  // Everything the review and the electronic-invoice checks read.
  dialog.tables = {Access::KVL00000, Access::KVL01700, Access::KVL01800, Access::KVL02000, Access::KVL02800,
                   Access::KVL02820, Access::KVL02830, Access::KVL02840, Access::KVL02860, Access::KVL02900,
                   Access::KVL02910};
  Review review;
  dialog.run = [&](const ranges::DocumentRange& range, ui::Window& w) {
    // Rebuilding counts only together with the invoice check, so a leftover rebuild value has no
    // effect when invoices is 0.
    docreview::Request request{range, invoices != 0, invoices != 0 && rebuild != 0};
    const InvoiceChecks checks = RegisteredChecks();
    // Checks this installation lacks are told, not passed over as sound.
    if (request.invoices && (!checks.originalString || !checks.seal))
      ui::MESSAGE(kChecksMissing, kNotice, ui::MessageIcon::Exclamation);
    std::string description;
    // An unknown document type leaves the description empty and the review still runs.
    if (Fetch(KVL02100::PKID_TIPODOCTO, range.type)) description = text::Clipped(TDOC.KVL02102.View());
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    Run(request, settings, checks, review.rows, [&w](std::size_t done, std::size_t total) { Advance(w, done, total); });
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    if (review.rows.Records() != 0) {
      ui::MESSAGE(kInconsistent, kNotice, ui::MessageIcon::Exclamation);
      review.heading = Headings(range, description);
      // ReporteRevision takes no arguments: its report finds the review through
      // InUse<Review>::Current() and returns an empty result when there is none. This object must
      // therefore exist during the call, and the headings must be filled before it.
      const InUse<Review> printing(review);
      ReporteRevision();
    } else {
      ui::MESSAGE(kReviewed, kNotice, ui::MessageIcon::Asterisk);
    }
    return true;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registration(kProcedure, ParametrosRevision);
}  // namespace

}  // namespace kvl
