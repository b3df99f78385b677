// "Afectación de Documentos": the documents of one type within a folio and a
// date range posted in one run, to the company's own receivables or, when
// the company keeps them in the sibling system, to that system's.
#include "data/frame/globals.h"
#include "common/ranges/document_range.h"
#include "documents/kvldoc.h"
#include "documents/posting/posting.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "runtime/ui/registry.h"

namespace kvl {

void ParametrosAfectacion() {
  ranges::Dialog dialog;
  dialog.title = "Afectación de Documentos";
  dialog.procedure = "ParametrosAfectacion";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.runText = "Afecta";
  dialog.runTip = "Afectación de Documentos";
  dialog.tables = {Access::KVL02000, Access::KVL02800};
  dialog.run = [](const ranges::DocumentRange& r, ui::Window& window) {
    window.Set(0, ui::Prop::Cursor, std::int64_t{1});
    const posting::Outcome outcome = GLO.CARVORN == 1 ? posting::PostSibling(r) : posting::PostOwn(r);
    window.Set(0, ui::Prop::Cursor, std::int64_t{0});
    // A document that stopped the run was named with what stayed posted.
    if (outcome.stoppedAt == 0)
      ui::MESSAGE(outcome.kept ? posting::kDone : posting::kNothingPosted, posting::kNotice,
                  outcome.kept ? ui::MessageIcon::Asterisk : ui::MessageIcon::Exclamation);
    return true;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("ParametrosAfectacion", ParametrosAfectacion);
}  // namespace

}  // namespace kvl
