// The parts ledger ("Auxiliar de Refacciones"): the part lines of the work
// orders of a range of numbers and operation dates, narrowed by article and
// posting state, grouped by day (the order's delivery date, else its
// operation date) or by article, with the quantity and cost sums per group
// and in all. ParametrosAuxRefacciones takes the selection and prints it
// with AuxiliarRefacciones; nothing is written to any table.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "maintenance/reports/order_report.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl {

void ParametrosAuxRefacciones();
void AuxiliarRefacciones();

namespace receptions {

inline constexpr const char* kArticleRangeWrong = "El rango de Articulos no procede . . . ";
inline constexpr const char* kOrderRangeWrong = "El rango de Ordenes no procede . . . ";
inline constexpr const char* kSpacedNotice = " A V I S O ";

struct LedgerSelection {
  std::string order = "Fecha";   // "Fecha" or "Refacción"
  LONG dateFrom = 0, dateTo = 0;  // both ends taken as they stand
  bool numericArticles = true;
  ULONG articleFrom = 0, articleTo = 0;  // numeric installations; 0: open end
  std::string keyFrom, keyTo;            // alphanumeric ones; blank: open end
  ULONG orderFrom = 0, orderTo = 0;      // orderTo 0: no upper end
  std::string status = "Todas";          // "Todas", "Pendientes", "Afectadas"
};

// One part line; the group is QPARAMETRO / QAPARAMETRO / QTXTPARAMETRO,
// the order QORDEN, the line's date QFECHA.
struct LedgerRow : woreports::OrderLine {
  std::string QTDocto = "M";
  ULONG QNClave = 0;
  std::string QAClave;  // 15
  std::string QNombre;  // 40
  Decimal<11, 2> QCostoUni{}, QTotal{};
  ULONG QCAlmacen = 0;
  Decimal<11, 3> QCantidad{};
};

struct PartsLedger {
  Queue<LedgerRow> QIMPRIME;
  std::vector<std::string> ENCAB{2};  // 130 each
  std::string TITULO;                 // 20
};

void FillHeading(const LedgerSelection& s, PartsLedger& data);
// The whole run: heading and rows (the tables it reads open on this thread).
void Fill(const LedgerSelection& s, PartsLedger& data);
// "Lunes 03 de Mayo de 2027"
std::string LongDate(LONG date);
report::ReportRunResult Print(PartsLedger& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace receptions
}  // namespace kvl
