// "Documentos sin Informe": the waybills of one document type, within a
// folio and date range, that no trip line carries, grouped by date,
// document, driver, unit, origin, destination or partner; printed as the
// report ReporteCPSinSalida.
//
// A waybill is carried when a trip line names its type and folio; the trip
// stamped in the document itself is not read.
//
// The rows and title lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::freewaybills (rows, run, report).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::freewaybills {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kUndefined = "* * * NO DEFINIDO";
inline constexpr const char* kUndefinedPartner = "*** NO DEFINIDA";

struct WaybillRow {
  Str<40> QORDEN;
  ULONG QNORDEN = 0;
  Str<4> QDOCTO;
  ULONG QFOLIO = 0;
  LONG QFECHA = 0;
  ULONG QNCLIENTE = 0;
  Str<6> QACLIENTE;
  Str<50> QRAZONSOCIAL;
  Str<20> QORIGEN, QDESTINO;
  ULONG QOPERADOR = 0;
  Str<40> QNOPERADOR;
  Str<10> QUNIDAD;
  ULONG QSOCIO = 0;
  Str<40> QNSOCIO;
  Decimal<11, 2> QIMPORTE;
};

struct WaybillData {
  Str<100> ENCAB_1, ENCAB_2;
  Queue<WaybillRow> QIMPRIME;
};

// The rows and titles of the calling thread.
WaybillData& Data();

// "Fecha", "Documento", "Operador", "Unidad", "Origen", "Destino", "Socio".
enum class Grouping { Date, Document, Driver, Unit, Origin, Destination, Partner };
Grouping GroupingOf(std::string_view text);

struct Selection {
  std::string grouping = "Fecha";
  std::string type;                  // the document type
  ULONG folioFrom = 0, folioTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;     // operation date; 0: no bound
};

std::string Title(const Selection& s);
std::string RangeLine(const Selection& s);

// Empties the rows, sets the titles and fills the rows in print order; the
// tables read must be open.
void Fill(const Selection& s, WaybillData& data);

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<WaybillRow>& report, const WaybillData& data);
report::ReportRunResult Print(WaybillData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::freewaybills

namespace kvl {

// Prints the calling thread's rows with its titles.
void ReporteCPSinSalida();
// The dialog "Documentos sin Informe".
void ParametrosCPSinSalida();

}  // namespace kvl
