// "Actualiza Documentos Cancelados": one run writes into every substituted
// document the note naming its substitute and prints the documents
// updated; then the window closes.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/ranges/document_range.h"
#include "frame/kvlven.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/documents.h"
#include "utilities/cleanup/cleanup.h"
#include "utilities/cleanup/cleanup_windows.h"

namespace kvl {

using namespace catalog;

namespace cleanup {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kFirstLine = ranges::kFirstExtra, kSecondLine, kProgressPrompt, kProgress };

constexpr const char* kFinished = "Proceso Terminado ... ";

}  // namespace

// The description is built on the first call and kept in a static, so the dialog and the
// registered report work with the same object.
const Member& SubstitutionReport() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL02800, Relate::KVL02800);
    c.reportProcedure = "ReporteCancelaciones";
    c.reportOpensTable = false;
    // The six print names share this one field reference, because the values come from the queue
    // that FillSubstitutionReport fills. That function assigns them by position, so the order of
    // the names here and of the values there must stay the same.
    const FieldRef none{Access::KVL02800, KVL02800::F::KVL02801};
    for (const char* name : {"QKVL02801", "QKVL02802", "QKVL02805", "QKVL02807", "QKVL02808", "QKVL02831"})
      c.print.push_back({name, none});
    using report::HAlign;
    // Columns find their value by name, so their order may differ from the queue's: QKVL02831 is
    // last in the queue but printed fourth. A type and its folio read as one column, since the
    // type ends at 0 + 450 = 450 and the folio starts at 460 with no heading.
    c.reportColumns = {{"Documento", 0, 450, "s4", "QKVL02801"},
                       {"", 460, 600, "n_6", "QKVL02802", HAlign::Right},
                       {"Fecha", 1300, 800, "d06b", "QKVL02805", HAlign::Right},
                       {"¿Cancelado?", 2300, 900, "s2", "QKVL02831", HAlign::Centre},
                       {"Sustituye", 3400, 450, "s4", "QKVL02807"},
                       {"", 3860, 600, "n_6", "QKVL02808", HAlign::Right}};
    c.totals = ReportTotals{.countCaption = "TOTAL DE DOCUMENTOS ACTUALIZADOS:", .countX = 3500,
                            .countWidth = 600, .countPicture = "n_6"};
    c.landscape = false;
    return c;
  }();
  return m;
}

// The queue is freed first, so rows of an earlier fill are not printed again. Each row is set in
// the queue's buffer and then added; with no rows the queue is left empty.
void FillSubstitutionReport(PrintData& print, const std::vector<SubstitutedDocument>& rows) {
  print.QIMPRIME.Free();
  for (const SubstitutedDocument& r : rows) {
    print.QIMPRIME->values = {report::Value(r.type),   report::Value(r.folio),   report::Value(r.date),
                              report::Value(r.byType), report::Value(r.byFolio), report::Value(r.cancelled)};
    print.QIMPRIME.Add();
  }
}

}  // namespace cleanup

void ActualizaCancelaciones() {
  using namespace cleanup;
  ranges::Dialog dialog;
  dialog.title = "Actualiza Documentos Cancelados";
  dialog.procedure = "ActualizaCancelaciones";
  dialog.errors = KvlVenLoad().GlobalErrors();
  // The dialog asks for neither a type, folios nor dates, which is why the run below ignores its
  // DocumentRange.
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Acepta";
  dialog.runTip = "Inicia Proceso de Actualización";
  dialog.closeText = "Cierra";
  dialog.extras = {d::String(kFirstLine, "Este proceso asigna a los documentos cancelados el número de "),
                   d::String(kSecondLine, "documento con el que fue sustituido."),
                   d::Prompt(kProgressPrompt, "Avance:"), d::Progress(kProgress)};
  dialog.tables = SubstitutionTables();
  // Declared outside the lambda, which captures it by reference, so it lives as long as the
  // dialog.
  PrintData print;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    const SubstitutionRun run = WriteSubstitutionNotes(ShownIn(w, kProgress));
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    // A failure ends the run here: its text is shown and no report is printed, even if run.updated
    // holds rows.
    if (!run.failure.empty()) {
      ui::MESSAGE(run.failure, kNotice, ui::MessageIcon::Hand);
      return true;
    }
    // With nothing updated the report is skipped and the closing message is still shown.
    if (!run.updated.empty()) {
      print.ENCAB = "Relación de Documentos Sustituidos Actualizados";
      FillSubstitutionReport(print, run.updated);
      // The report procedure takes no arguments, so print is put in use through this guard, whose
      // scope covers the call. The queue has to be filled by then.
      PrintInUse use(print);
      if (const ui::Procedure report = SubstitutionReport().Report()) report();
    }
    std::string text = kFinished;
    // Documents whose substitute could not be read from them are named after the closing text, so
    // the user can look them up.
    if (!run.unread.empty())
      text += "|Sin documento sustituido reconocible, no se cambiaron: " + NamedDocuments(run.unread);
    ui::MESSAGE(text, kNotice, ui::MessageIcon::Asterisk);
    return true;
  };
  ranges::RunDialog(dialog);
}

void ReporteCancelaciones() { ReportCatalog(cleanup::SubstitutionReport()); }

namespace {
const ui::ProcedureRegistration registerDialog("ActualizaCancelaciones", ActualizaCancelaciones);
// The description is handed over as a function and not as a built object, so registering it does
// not by itself need Access or Relate at start-up.
const Registration registerReport(cleanup::SubstitutionReport, {{"ReporteCancelaciones", ReporteCancelaciones}});
}  // namespace

}  // namespace kvl
