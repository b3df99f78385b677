// The review of stored sales documents: the documents of one type within a
// folio and a date range re-checked against their item lines, concept
// charges, waybill goods lines and data, their cash-client party header and
// their receivable parent movement, and, on request, against their
// electronic-invoice original string and seal. Every inconsistency becomes
// one row of the run's queue, in the order found; the review writes
// nothing itself (only the seal checks do, when asked to rebuild).
//
// A difference counts when its absolute value is above 0.1. Amounts are
// exact decimals throughout; the discount product keeps every place until
// it is rounded.
//
// Namespace kvl::docreview (the run, its rows and headings), kvl (the
// window ParametrosRevision and the report ReporteRevision).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/ranges/documents_in_range.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl::docreview {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kInconsistent = "Existe inconsistencia en la información registrada . . . ";
inline constexpr const char* kReviewed = "Revisión terminada . . . ";
inline constexpr const char* kReportTitle = "Reporte de inconsistencias en la información registrada";
inline constexpr const char* kChecksMissing =
    "La verificación de CFD no está disponible en esta instalación; los documentos se revisaron sin ella . . .";

// One finding. The text is kept whole (the longest runs past 80 characters).
struct QIMPRIME {
  Str<4> QSERIE;     // document type
  ULONG QFOLIO = 0;  // document folio
  std::string QDESCRIPCION;
  Decimal<15, 2> QRIMPORTE;  // "Actual"
  Decimal<15, 2> QCIMPORTE;  // "Calculado"
};

// A check of one document's electronic-invoice data: type (4 characters,
// trailing blanks kept), first and last folio, rebuild flag; nonzero when
// what the system makes today differs from what is stored.
using CheckSignature = BYTE(std::string_view, LONG, LONG, BYTE);
struct InvoiceChecks {
  std::function<CheckSignature> originalString;  // ValidaCadena
  std::function<CheckSignature> seal;            // ValidaSello
};
// The checks registered under their procedure names (empty when absent).
InvoiceChecks RegisteredChecks();

// What the sales settings give the review: the cash client and whether the
// discount is a percentage.
struct Settings {
  ULONG cashClient = 0;
  std::string cashKey;
  bool percentDiscount = false;
};
// Read from the first sales-settings record (defaults when there is none).
Settings ReadSettings();

struct Request {
  ranges::DocumentRange range;
  bool invoices = false;  // "¿ Verifica CFD ?"
  bool rebuild = false;   // "¿ Reconstruye CFD ?"
};

// The rows of one run and its two heading lines: the window's own.
struct Review {
  Queue<QIMPRIME> rows;
  std::array<std::string, 2> heading;
};

// Documents read so far out of the table's records (all types).
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Empties rows and appends the findings of the range. The tables read must
// be open on this thread.
void Run(const Request& request, const Settings& settings, const InvoiceChecks& checks, Queue<QIMPRIME>& rows,
         const Progress& progress = {});

// The heading lines of a run with findings: the title, then the dates, the
// type's description and the folios (each line at most 100 characters).
std::array<std::string, 2> Headings(const ranges::DocumentRange& range, std::string_view typeDescription);

// Prints the review's rows under its headings.
report::ReportRunResult PrintReview(Review& review, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::docreview

namespace kvl {

void ParametrosRevision();
// Prints the review in use on this thread (InUse<docreview::Review>).
void ReporteRevision();

}  // namespace kvl
