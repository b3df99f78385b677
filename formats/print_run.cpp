#include "formats/print_run.h"

#include <map>
#include <mutex>
#include <optional>

#include "common/ranges/documents_in_range.h"
#include "data/frame/globals.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::formats {

namespace {

// The marking waits this long for other stations' writes.
constexpr int kMarkWaitSeconds = 1;
// Documents filled under one read lock.
constexpr std::size_t kDocumentsPerReadLock = 200;

struct Formats {
  std::mutex mutex;
  std::map<std::string, FormatProcedure> byFolded;
};
Formats& TheFormats() {
  static Formats f;
  return f;
}

bool Is(std::string_view value, std::string_view word) { return text::Clip(value) == word; }

// The folios of the range whose printed mark matches the status.
std::vector<ULONG> Selection(std::string_view type, LONG firstFolio, LONG lastFolio, LONG firstDate,
                             LONG lastDate, std::string_view status) {
  const bool pending = Is(status, "Pendientes"), printed = Is(status, "Impresos");
  return ranges::DocumentFolios({std::string(type), firstFolio, lastFolio, firstDate, lastDate},
                                [&](const KVL02800& d) { return (!pending || d.KVL02828 == 0) && (!printed || d.KVL02828 != 0); });
}

// Marks the printed documents not yet marked, all or none.
bool MarkPrinted(std::string_view type, const std::vector<ULONG>& folios, std::vector<ULONG>& marked) {
  FileManager& documents = *Access::KVL02800;
  Transaction t(std::vector<FileManager*>{&documents}, kMarkWaitSeconds, false);
  if (!t.Begun()) return false;
  for (const ULONG folio : folios) {
    if (!Fetch(KVL02800::PKDOCUMENTO, type, folio) || MDOC.KVL02828 != 0) continue;
    MDOC.KVL02828 = 1;
    if (documents.TryUpdate() != Level::Benign) {
      const storage::Error error = documents.File().error();
      t.Rollback();
      documents.ReportStorageError(FileManager::Op::Put, error);
      marked.clear();
      return false;
    }
    marked.push_back(folio);
  }
  if (t.Commit() != Level::Benign) {
    marked.clear();
    return false;
  }
  return true;
}

}  // namespace

std::string FormatFor(std::string_view tipoFormato, bool certificate, bool waybillMode, bool cartaPorte) {
  if (Is(tipoFormato, "Factura")) {
    if (!certificate) return kTextPrint;
    return waybillMode ? kFormatoCFDCartaPorte : kFormatoCFDFactura;
  }
  if (Is(tipoFormato, "Pedido")) return kFormatoPedido;
  if (Is(tipoFormato, "Cotización")) return kFormatoCotiza;
  if (Is(tipoFormato, "Remisión")) return cartaPorte ? kFormatoRemCartaPorte : kFormatoRemision;
  if (Is(tipoFormato, "Nota de Crédito")) return kFormatoNota;
  return {};
}

PrintOutcome OutcomeOf(const report::ReportRunResult& run) {
  return {run.response == 1 || !run.fileWritten.empty()};
}

void RegisterFormat(const std::string& name, FormatProcedure procedure) {
  Formats& f = TheFormats();
  std::lock_guard lock(f.mutex);
  if (procedure)
    f.byFolded[text::Fold(name)] = std::move(procedure);
  else
    f.byFolded.erase(text::Fold(name));
}

FormatProcedure FindFormat(std::string_view name) {
  Formats& f = TheFormats();
  std::lock_guard lock(f.mutex);
  auto it = f.byFolded.find(text::Fold(name));
  return it == f.byFolded.end() ? FormatProcedure() : it->second;
}

std::string NoFormatText(std::string_view tipoFormato) {
  const std::string_view shown = text::Clip(tipoFormato);
  return "El Tipo de Formato \"" + std::string(shown.empty() ? "(en blanco)" : shown) +
         "\" no está disponible:|no se imprimió ni se marcó ningún documento . . .";
}

RunOutcome PrintDocuments(PrintQueue& queue, std::string_view type, LONG firstFolio, LONG lastFolio,
                          LONG firstDate, LONG lastDate, std::string_view status, BYTE tarifas) {
  RunOutcome outcome;
  // The type as the caller has it current; the fill reads other rows of it.
  const KVL02100 documentType = TDOC;
  std::vector<FileManager*> tables = FillTables();
  tables.push_back(Access::KVL02800);
  const OpenTables open(tables);

  queue.Clear();
  // A read the database failed would be a document printed short of a line
  // or a name, and marked as printed: nothing is printed.
  const storage::FailureWatch reads;
  // The issuer, in another folder, is read before the documents, which are
  // read under one read lock of their database, taken again after every few
  // documents so that other stations' saves never wait long.
  ReadIssuer(queue);
  {
    std::vector<storage::Table*> documentTables;
    for (FileManager* t : tables)
      if (t != &*Access::KVL00000 && t->UseFile() == Level::Benign) documentTables.push_back(&t->File());
    std::optional<storage::ReadTogether> together(std::in_place, documentTables);
    // Catalog texts are kept only while one read transaction holds the rows.
    const auto keep = [&] {
      if (together->began())
        KeepLookups(queue);
      else
        ForgetLookups(queue);
    };
    keep();
    const std::vector<ULONG> folios = Selection(type, firstFolio, lastFolio, firstDate, lastDate, status);
    for (std::size_t i = 0; i < folios.size(); ++i) {
      if (i > 0 && i % kDocumentsPerReadLock == 0) {
        together.reset();
        together.emplace(documentTables);
        keep();  // what was read under the last lock may have changed since
      }
      if (!Fetch(KVL02800::PKDOCUMENTO, type, folios[i])) continue;  // deleted meanwhile
      TDOC = documentType;
      if (AddDocument(queue, tarifas)) outcome.folios.push_back(folios[i]);
    }
    ForgetLookups(queue);
  }
  TDOC = documentType;
  if (const storage::Error* e = reads.first()) {
    queue.Clear();
    outcome.folios.clear();
    outcome.end = RunEnd::NotRead;
    outcome.notRead = e->text;
    return outcome;
  }
  if (queue.rows.Records() == 0) return outcome;

  outcome.format = FormatFor(documentType.KVL02116.View(), !documentType.KVL02121.Blank(), GLO.SIS[3] == 1,
                             documentType.KVL02112 != 0);
  const FormatProcedure format = outcome.format.empty() ? FormatProcedure() : FindFormat(outcome.format);
  if (!format) {
    outcome.end = RunEnd::NoFormat;
    return outcome;
  }
  if (!format(queue).printed) {
    outcome.end = RunEnd::NotPrinted;
    return outcome;
  }
  outcome.end = RunEnd::Printed;
  if (Is(status, "Pendientes") || Is(status, "Todos")) {
    if (!MarkPrinted(type, outcome.folios, outcome.marked)) outcome.end = RunEnd::MarkFailed;
  }
  TDOC = documentType;
  return outcome;
}

}  // namespace kvl::formats

namespace kvl {

void LlenadoDoctos(std::string_view type, LONG firstFolio, LONG lastFolio, LONG firstDate, LONG lastDate,
                   std::string_view status, BYTE tarifas) {
  using namespace formats;
  PrintQueue queue;
  const RunOutcome outcome =
      PrintDocuments(queue, type, firstFolio, lastFolio, firstDate, lastDate, status, tarifas);
  switch (outcome.end) {
    case RunEnd::NothingToPrint:
      ui::MESSAGE(kNothingToPrint, "A V I S O", ui::MessageIcon::Exclamation);
      return;
    case RunEnd::NoFormat:
      ui::MESSAGE(NoFormatText(TDOC.KVL02116.View()), "A V I S O", ui::MessageIcon::Exclamation);
      return;
    case RunEnd::NotPrinted:
      return;  // the user left the preview or the target choice
    case RunEnd::MarkFailed:
      ui::MESSAGE(kMarkFailed, "A V I S O", ui::MessageIcon::Exclamation);
      return;
    case RunEnd::NotRead:
      ui::MESSAGE(kNotRead + outcome.notRead + kNothingPrinted, "A V I S O", ui::MessageIcon::Exclamation);
      return;
    case RunEnd::Printed:
      ui::MESSAGE(kPrintFinished, "A V I S O", ui::MessageIcon::Exclamation);
      return;
  }
}

namespace {
const ui::FunctionRegistration<formats::LlenadoDoctosEntry> registration("LlenadoDoctos", LlenadoDoctos);
}  // namespace

}  // namespace kvl
