// "Estadístico de Tiempos": the parameter window; each run builds the rows
// and prints them or writes them to "Tiempos.csv", and the window stays.
#include <string>

#include "common/catalog/catalog.h"
#include "common/ranges/client_range.h"
#include "common/ranges/document_range.h"
#include "documents/kvldoc.h"
#include "documents/time_statistics/time_statistics.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/process.h"
#include "runtime/core/text.h"
#include "runtime/report/windows.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// Numbering starts at ranges::kFirstExtra, so these ids follow the ones the shared range dialog
// uses. kClients stands last because it is passed to the client range as the starting id of a
// whole group of controls; a new id belongs before it.
enum : ui::ControlId {
  kKindPrompt = ranges::kFirstExtra, kKind, kOutputPrompt, kOutput, kClients
};

// The limit itself counts as long: an export of 1999 rows runs without a progress window and one
// of 2000 rows opens it.
constexpr std::size_t kLongFile = 2000;  // rows
constexpr const char* kNotOpened = "Se generó el archivo Tiempos.csv, pero no se pudo abrir con su programa . . .";

// The initial strings must match entries of the drop lists below word for word, because the run
// compares the chosen text and not a position in the list.
struct Parameters {
  std::string kind = "Cargas";
  std::string output = "Impresora";
  ranges::ClientRange clients;
};

}  // namespace

void ParametrosTiempos() {
  // The callbacks below capture p by reference, so it has to stay alive until RunDialog returns.
  Parameters p;
  p.clients.buttonCancelClears = true;
  {
    // The inner block limits this opening of KVL01000 to the key test; the dialog opens the table
    // again through its own list.
    const OpenTables open({Access::KVL01000});
    p.clients.byNumber = catalog::NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
  }
  ranges::Dialog dialog;
  dialog.title = "Estadístico de Tiempos";
  dialog.procedure = "ParametrosTiempos";
  dialog.errors = KvlDocLoad().GlobalErrors();
  dialog.typeAndFolios = false;
  dialog.runText = "Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading = {d::Prompt(kKindPrompt, "Tipo de Reporte:"),
                    d::Tip(d::DropList(kKind, "LOC:ORDEN",
                                       {"Cargas", "Descargas", "Pendientes de Carga", "Pendientes de Descarga"}),
                           "Orden del Reporte")};
  dialog.extras = p.clients.Controls(kClients, {"LOC:CTEINI", "LOC:ACTEINI", "LOC:CTEINITXT", "Cliente Inicial"},
                                     {"LOC:CTEFIN", "LOC:ACTEFIN", "LOC:CTEFINTXT", "Cliente Final"});
  dialog.extras.push_back(d::Prompt(kOutputPrompt, "Dispositivo de Salida:"));
  dialog.extras.push_back(
      d::Tip(d::DropList(kOutput, "LOC:DISPOSITIVO", {"Impresora", "Archivo"}), "Dispositivo de Salida"));
  dialog.bindExtras = [&p](ui::Window& w) {
    w.Use(kKind, ui::Bind(p.kind));
    w.Use(kOutput, ui::Bind(p.output));
    p.clients.Bind(w);
  };
  dialog.accepted = [&p](ui::ControlId id, ui::Window& w) { return p.clients.Accepted(id, w); };
  dialog.tables = {Access::KVL00100, Access::KVL01000, Access::KVL02800, Access::KVL02850, Access::KVL43920,
                   Access::KVL03910, Access::KVL02830, Access::KVL02840, Access::KVL02910, Access::KVL01200,
                   Access::KVL03210, Access::KVL03600, Access::KVL02400};
  // Each path returns false, after a report or an export as well as after a refused check.
  dialog.run = [&p](const ranges::DocumentRange& r, ui::Window& w) {
    if (!p.clients.Check(w)) return false;
    timestats::Selection s;
    // The bound text is trimmed once, and both the stored kind text and KindOf work from that
    // trimmed copy.
    s.kindText = std::string(text::Clip(p.kind));
    s.kind = timestats::KindOf(s.kindText);
    s.dateFrom = r.dateFrom;
    s.dateTo = r.dateTo;
    // The number bounds are 0 when clients are keyed by text. The two text bounds are taken in
    // both cases.
    s.clientFrom = p.clients.byNumber ? p.clients.fromNumber : 0;
    s.clientTo = p.clients.byNumber ? p.clients.toNumber : 0;
    s.keyFrom = p.clients.KeyFrom();
    s.keyTo = p.clients.KeyTo();
    timestats::TimesData& data = timestats::Data();
    // The callback fills the data and then answers the row count, so the rows exist only once
    // RowsToPrint has called it. A false answer ends the run before any output.
    if (!ranges::RowsToPrint(w, [&] {
          timestats::Fill(s, data);
          return data.QRELACION.Records();
        }))
      return false;
    if (text::Clip(p.output) == "Impresora") {
      ReporteTiempos();
      return false;
    }
    // A long file shows its progress.
    report::WindowReportUi progressWindow;
    // Opening is put off until the first progress call of a long file, and this flag keeps later
    // calls from opening the window again.
    bool shown = false;
    const auto progress = [&](std::size_t done, std::size_t total) {
      if (total < kLongFile) return;
      if (!shown) progressWindow.ProgressOpen(timestats::kFileName, "", "Generando archivo . . .");
      shown = true;
      // Multiplying before the integer division keeps the fraction: 1250 of 5000 rows gives 125000
      // / 5000 = 25. The size test above also rules out a total of 0.
      const int percent = static_cast<int>(done * 100 / total);
      progressWindow.ProgressSet(percent, std::to_string(percent) + " % Completado");
    };
    w.Set(0, ui::Prop::Cursor, std::int64_t{1});
    const timestats::ExportResult written = timestats::Export(
        data, timestats::kFileName, [](const std::string& file) { return process::OpenDocument(file); }, progress);
    // The cursor is restored and the progress window closed before a message box can appear.
    w.Set(0, ui::Prop::Cursor, std::int64_t{0});
    progressWindow.ProgressClose();
    // Two failures are told apart: without a written file the export's own failure text is shown,
    // while a file that was written but could not be opened remains on disk and gets the fixed
    // notice.
    if (!written.written)
      ui::MESSAGE(written.failure, timestats::kNotice, ui::MessageIcon::Exclamation);
    else if (!written.opened)
      ui::MESSAGE(kNotOpened, timestats::kNotice, ui::MessageIcon::Exclamation);
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
// Constructing this object during static initialization ties the name to the function. The name is
// the same one the dialog receives as its procedure.
const ui::ProcedureRegistration registerParameters("ParametrosTiempos", ParametrosTiempos);
}  // namespace

}  // namespace kvl
