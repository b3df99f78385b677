// "Relación de Impuestos": for a range of drivers and a range of months of
// one year, one row per driver employed in that period: his identification,
// the contribution base ("S.D.I."), what his terminated settlements ending in
// his period withheld (commission, ISSS, IMSS, INFONAVIT), the IMSS and
// INFONAVIT the withholding computation gives for his days (relation mode)
// and the differences. Printed as the report RepdeImpuestos; nothing is
// written.
//
// A driver's period runs from the later of the relation's first day and his
// hire date to the relation's last day, or his leave date when earlier. The
// last day of a month is the calendar's (February of a century year by the
// full leap-year rule).
//
// The rows and the heading belong to the calling thread (Data()).
// Namespace kvl (the procedures), kvl::taxrelation (rows, run, report).
#pragma once

#include <string>
#include <utility>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::taxrelation {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDriversWrong = "El rango de operadores no procede ...";
inline constexpr const char* kMonthsWrong = "El rango de meses no procede ...";
inline constexpr const char* kNothingToPrint = "No Hay Registros por Imprimir";
inline constexpr const char* kNothingCaption = " A V I S O ";

// The month names in order (January is 1).
inline constexpr const char* kMonths[] = {"Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                          "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// The number of a month name, 0 when it is none.
int MonthNumber(std::string_view name);

using Amount = Decimal<11, 2>;

struct TaxRow {
  ULONG QOPER = 0;
  Str<60> QNOMBRE;
  Str<20> QRFC;
  Str<20> QIMSS;
  Amount QIMPORTE, QCOMISION, QISSS, QIMSSCAL, QIMSSRET, QDIFIMSS, QINFOCAL, QINFORET, QDIFINFO;
};

struct TaxData {
  Str<100> ENCAB;
  Queue<TaxRow> QIMPUESTOS;
};

// The rows and heading of the calling thread.
TaxData& Data();

struct Selection {
  ULONG driverFrom = 0, driverTo = 0;  // 0: from the first, no upper limit
  int year = 0;
  int monthFrom = 1, monthTo = 1;
};

// The relation's first and last day.
std::pair<LONG, LONG> Period(const Selection& s);
std::string Heading(const Selection& s);

// Empties the rows, sets the heading and fills one row per driver employed
// in the period, in driver order; the tables read must be open.
void Fill(const Selection& s, TaxData& data);

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<TaxRow>& report, const TaxData& data);
report::ReportRunResult Print(TaxData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::taxrelation

namespace kvl {

// Prints the calling thread's rows with its heading.
void RepdeImpuestos();
// The dialog "Relación de Impuestos".
void ParametrosImpuestos();

}  // namespace kvl
