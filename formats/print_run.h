// The print run: the documents of one type in a folio range and a date
// range whose printed status matches go into one print queue, the queue is
// printed in the format the document type names, and the documents that
// were printed are marked printed in one transaction.
//
// Formats are procedures that print a queue and tell whether it reached the
// printer or a file; each registers under its name. A format the type names
// but that is not registered prints nothing and marks nothing.
//
// Namespace kvl (the exported entry) and kvl::formats.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/print_queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::formats {

// Names of the formats, and of the fixed-column text print.
inline constexpr const char* kFormatoCFDCartaPorte = "FormatoCFDCartaPorte";
inline constexpr const char* kFormatoCFDFactura = "FormatoCFDFactura";
inline constexpr const char* kFormatoPedido = "FormatoPedido";
inline constexpr const char* kFormatoCotiza = "FormatoCotiza";
inline constexpr const char* kFormatoRemCartaPorte = "FormatoRemCartaPorte";
inline constexpr const char* kFormatoRemision = "FormatoRemision";
inline constexpr const char* kFormatoNota = "FormatoNota";
inline constexpr const char* kTextPrint = "ImprimeCartaPorte";

// The format for a type's "Tipo de Formato" (compared clipped), whether it
// has a certificate file, the system's mode and its "¿ Es Carta Porte ?";
// empty when the value names no format.
std::string FormatFor(std::string_view tipoFormato, bool certificate, bool waybillMode, bool cartaPorte);

// What a format did with the queue.
struct PrintOutcome {
  bool printed = false;  // pages reached the printer, or a file was written
};
// A report run's outcome as a format tells it.
PrintOutcome OutcomeOf(const report::ReportRunResult& run);

using FormatProcedure = std::function<PrintOutcome(const PrintQueue&)>;
// Registers (or, with an empty procedure, removes) a format by its name.
void RegisterFormat(const std::string& name, FormatProcedure procedure);
FormatProcedure FindFormat(std::string_view name);

// How a run ended.
enum class RunEnd {
  NothingToPrint,  // no document selected or none that could be filled
  NoFormat,        // the type names no format, or one not available
  NotPrinted,      // the format printed nothing (preview or target cancelled)
  Printed,         // printed; marked as the status asks
  MarkFailed,      // printed, but the marks could not be written: none kept
  NotRead,         // a read the database failed: nothing printed or marked
};
struct RunOutcome {
  RunEnd end = RunEnd::NothingToPrint;
  std::string notRead;        // NotRead: the database's reason
  std::string format;         // the format started or wanted
  std::vector<ULONG> folios;  // documents that went into the queue
  std::vector<ULONG> marked;  // documents marked printed by this run
};

// The run without its closing messages, the queue given. The type is the
// thread's current KVL02100 record.
RunOutcome PrintDocuments(PrintQueue& queue, std::string_view type, LONG firstFolio, LONG lastFolio,
                          LONG firstDate, LONG lastDate, std::string_view status, BYTE tarifas);

// The messages of the run's ends.
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir ...";
inline constexpr const char* kPrintFinished = "Impresión Terminada ...";
inline constexpr const char* kMarkFailed = "No se pudo actualizar tabla de documentos . . .";
// The database's reason follows, then kNothingPrinted.
inline constexpr const char* kNotRead = "No se pudieron leer todos los datos de los documentos: ";
inline constexpr const char* kNothingPrinted = "|no se imprimió ni se marcó ningún documento . . .";
std::string NoFormatText(std::string_view tipoFormato);

// The exported entry's signature, as it is registered under
// "LlenadoDoctos" for callers that reach it by name (ui::FindFunction).
using LlenadoDoctosEntry = void(std::string_view, LONG, LONG, LONG, LONG, std::string_view, BYTE);

}  // namespace kvl::formats

namespace kvl {

// Prints the documents of type (the thread's current KVL02100 record) with
// folios from firstFolio to lastFolio (0: no limit), dated from firstDate to
// lastDate (0: no limit), "Pendientes", "Impresos" or any other status for
// both; tarifas 1 prints amounts, 0 none. Says how it ended in a box.
void LlenadoDoctos(std::string_view type, LONG firstFolio, LONG lastFolio, LONG firstDate, LONG lastDate,
                   std::string_view status, BYTE tarifas);

}  // namespace kvl
