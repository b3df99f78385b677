// "Analisis de Liquidaciones": the driver settlements of a folio and
// payment-date range, one row each, with what the settlement paid (its
// commission) and what the driver spent (advances, fuel, charges with and
// without voucher, the sums per settlement concept) and the cash total;
// grouped by settlement, payment date or driver and printed as the report
// ReporteAnalisisLiquida or written to the file "Gastos.csv".
//
// The cash total keeps its sign: a driver who owes shows a negative total.
// A row keeps every waybill line and every concept id of its settlement.
//
// The rows, titles and concept marks belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::settleanalysis (rows, run, outputs).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/csv.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::settleanalysis {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kFoliosWrong = "El rango de liquidaciones no procede . . .";
inline constexpr const char* kUndefined = "* * * NO DEFINIDO";
inline constexpr const char* kFileName = "Gastos.csv";

using Amount = Decimal<15, 2>;

// "Liquidación", "Fecha", "Operador".
enum class Order { Settlement, Date, Driver };
Order OrderOf(std::string_view name);

// "Todas", "Terminadas", "En Proceso".
enum class Status { All, Terminated, Open };
Status StatusOf(std::string_view name);

// One waybill line of a settlement's trips.
struct WaybillLine {
  Str<10> QLGUIA;  // document type and folio in "n_6b"
  Str<30> QLORIGEN, QLDESTINO;
  ULONG QLKMS = 0;  // on the trip's first line only
  Amount QLIMPORTE;
};

// Subtotal, VAT and total (charges: field 4 their cash total).
struct Sums {
  Amount subtotal, vat, total, cash;
};

struct AnalysisRow {
  Str<40> QORDEN;
  LONG QLLAVE = 0;
  ULONG QLIQUIDA = 0;
  ULONG QOPERADOR = 0;
  Str<60> QNOPERADOR;
  LONG QFECHA = 0;
  Str<20> QANTREFER;
  std::string QGUIA;  // the waybills and advance references, whole
  std::vector<WaybillLine> lines;
  Amount QCOMISION, QANTICIPOS;
  Sums QGASTOS, QCOMBUSTIBLE, QSINCOMPROBAR;
  std::map<ULONG, Sums> QPORCONCEPTO;  // by concept id
  Amount QTOTAL;
  Str<10> QREFERLIQ;
  BYTE QCONCOMISION = 0;
};

struct AnalysisData {
  Str<100> ENCAB_1, ENCAB_2;
  Str<20> ORDEN;
  std::set<ULONG> marked;  // concepts met in any settlement of the run
  Queue<AnalysisRow> QIMPRIME;
};

// The rows, titles and marks of the calling thread.
AnalysisData& Data();

struct Selection {
  std::string order = "Liquidación";
  std::string status = "Todas";
  ULONG driver = 0;                  // with the order "Operador"; 0: all
  ULONG folioFrom = 0, folioTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;     // payment dates; 0: no bound
};

std::string Title(const Selection& s);
std::string RangeLine(const Selection& s);

// Empties the rows and marks, sets the titles and fills the rows in their
// order; the tables read must be open.
void Fill(const Selection& s, AnalysisData& data);

// The lines of "Gastos.csv" over the rows.
csv::Document Csv(const AnalysisData& data);

struct ExportResult {
  bool written = false;
  bool opened = false;
  std::string failure;  // for the user, when not written
};
// Writes the file whole, replacing an earlier one only with a complete new
// one, and, when written, opens it with open.
ExportResult Export(const AnalysisData& data, std::string_view file,
                    const std::function<bool(const std::string&)>& open);

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<AnalysisRow>& report, const AnalysisData& data);
report::ReportRunResult Print(AnalysisData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::settleanalysis

namespace kvl {

// Prints the calling thread's rows with its titles.
void ReporteAnalisisLiquida();
// The window "Analisis de Liquidaciones".
void ParametrosAnalisisLiquidacion();

}  // namespace kvl
