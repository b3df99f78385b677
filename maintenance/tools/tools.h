// The tool crib: tools and their classifications, loans of tools to staff
// members with their printed voucher, and the return of the tools lent.
//
// What the windows share, callable without a window: a tool's status, the check that a tool is in no
// other open loan, and the saves of a loan and of its return (each one
// transaction: the loan, its lines and the tools' last loan or write-off).
//
// The return's save is the document kind ToolReturnDocument (tool_return_document.h).
//
// Namespace kvl::tools.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/ui/model.h"

namespace kvl::tools {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kToolsNotWritten = "No se pudo actualizar tabla de herramientas ... ";
inline constexpr const char* kLoanReturned = "El préstamo ya está entregado ... ";

// --- Tools ----------------------------------------------------------------------
enum class ToolStatus { InCrib, Lent, WrittenOff };
// Written off when it has a write-off date; else lent when it names a last
// loan whose return date is 0 (a loan that is gone reads 0); else in the crib.
ToolStatus StatusOf(LONG writeOff, ULONG lastLoan, ULONG lastLoanReturn);

// The picture's place in the tool form's frame: a picture larger than the
// frame shrinks by a tenth of its sides at a time until it fits, a smaller
// one grows by tenths while it still fits; its proportions kept, centred.
struct Placed {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Placed&, const Placed&) = default;
};
Placed FitPicture(int w, int h, const Placed& frame);

// --- Loans ----------------------------------------------------------------------
// The first open loan other than `except` with a line of `tool`, in the
// order of the lines by tool; 0 when there is none.
ULONG OpenLoanOf(ULONG tool, ULONG except);
// "La herramienta esta incluida en el préstamo <loan> ...".
std::string InOpenLoanText(ULONG loan);

// The loan in MPHER with its lines: before the lines are written a new or
// changed line's tool must be in no other open loan; after them the tools
// that named this loan as their last one lose it and the tools of its lines
// not written off take it. A failure undoes the whole save.
const DocumentTables& LoanTables();
bool RewriteLastLoans(ULONG loan, SaveFailure& failure);

// --- The voucher ------------------------------------------------------------------
struct VoucherRow {
  ULONG QTIPO = 0, QRENGLON = 0, QPRESTAMO = 0, QFOPERA = 0, QFPROMESA = 0, QNCOLABORA = 0;
  Str<30> QACOLABORA;
  Str<20> QOBSERVA;
  ULONG QHERRAMIENTA = 0;
  Str<50> QDESCRIPCION;
  Str<10> QNECONOMICO;
  ULONG QFHPROMESA = 0;
};
using Voucher = Queue<VoucherRow>;
inline constexpr ULONG kVoucherRows = 8;  // at least, a copy
inline constexpr const char* kVoucherTitle = "Vale de Prestamos de Herramientas";
// Two copies of the loan in MPHER (its collaborator in COL): every stored
// line of the loan, then blank rows up to eight a copy.
void FillVoucher(Voucher& voucher, Str<100>& title);
report::ReportRunResult PrintVoucher(const Voucher& voucher, const std::string& title, report::ReportUi& ui,
                                     report::PrinterDevice& printer);
// Makes a voucher the one ReporteVale prints on this thread, for the
// object's life.
class VoucherInUse {
 public:
  VoucherInUse(Voucher& voucher, Str<100>& title);
  ~VoucherInUse();
  VoucherInUse(const VoucherInUse&) = delete;
  VoucherInUse& operator=(const VoucherInUse&) = delete;

 private:
  void* previous_;
};

// --- Returns --------------------------------------------------------------------
// The latest return date of the lines, and how many are still out.
struct ReturnBound {
  ULONG latest = 0;
  int pending = 0;
};
ReturnBound BoundOf(const std::vector<Document::Line>& lines);
// "La fecha de entrega debe ser mayor o igual a <dd/mm/yyyy>".
std::string EarlyReturnText(ULONG latest);

// A loan's line as the return capture read it (tool id, return date, reason).
struct LoadedLine {
  ULONG tool = 0, returned = 0, reason = 0;
};
bool CheckReturnDate(const Document& document, SaveFailure& failure);
bool WriteOffReturned(const std::vector<LoadedLine>& loaded, SaveFailure& failure);

}  // namespace kvl::tools

namespace kvl {

namespace catalog {
struct Member;
}

namespace tools {
// The tips the crib's lists give their buttons.
void CribTips(catalog::Member& m);
// A status style: the text in its colour, its colour behind a selected row.
ui::ListStyle StatusStyle(int number, ui::Colour colour);
}  // namespace tools

// Tool classifications (KVL09510).
const catalog::Member& ClasificacionesDeHerramientas();
void BrowseKVL09510();
void ReporteKVL09510();
void UpdateKVL09510();

// Tools (KVL09500): the list in nine orders, its report and the tool's form.
const catalog::Member& Herramientas();
void BrowseKVL09500();
void ReporteKVL09500();
void UpdateKVL09500();

// Loans (KVL09600): the list, its report, the loan's form and the form of
// one loan line; the voucher.
const catalog::Member& PrestamosDeHerramientas();
void BrowseKVL09600();
void ReporteKVL09600();
void UpdateKVL09600();
void UpdateKVL09610();
void ReporteVale();

// Returns: the open loans and the return capture of one.
const catalog::Member& DevolucionesDePrestamos();
void DevolucionPrestamos();
void CapturaDevolucion();

}  // namespace kvl
