// "Estado de los Informes": for the trip reports of one office in a folio
// and departure-date range (of a partner, unit or driver), every document
// each carries, with its amounts and the class of its freight's collection:
// "Flete por Cobrar" (payer "Destinatario", "Cliente", or no waybill data)
// or "Cobrar al Regreso" (payer "Remitente"). A document made from a trip's
// document (naming it as its source) stands in its place. Each trip report
// prints on pages of its own under its block: unit, owner and tax id, folio,
// departure date and the route's destination city.
//
// A dollar document's amounts are all converted at its exchange rate:
// freight, taxes, total, insurance, other charges, declared value and VAT
// withheld, so the sums never mix currencies.
//
// The rows and heading lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::tripstate (rows, run, report).
#pragma once

#include <string>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl::tripstate {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kFoliosWrong = "El rango de informes no procede . . .";
inline constexpr const char* kToCollect = "Flete por Cobrar";
inline constexpr const char* kOnReturn = "Cobrar al Regreso";
inline constexpr const char* kUndefined = "NO DEFINIDO";

using Amount = Decimal<15, 2>;

// One reported document.
struct StateRow {
  Str<10> QUNIDAD;
  ULONG QINFORME = 0;
  LONG QFINFORME = 0;
  Str<20> QDINFORME;  // the route's destination city
  Str<50> QSOCIO;
  Str<20> QRFC;
  Str<4> QTDOCTO;
  ULONG QFOLIO = 0;
  LONG QFOPER = 0;
  Str<50> QDESTINATARIO;
  ULONG QUNIDADES = 0;
  Str<10> QEMBALAJE;
  Amount QVALOR, QSEGURO;
  Decimal<11, 2> QPESO;
  Str<20> QDESTINO;
  Str<40> QNOMBRE;
  Amount QSUBTOTAL, QOCARGOS, QIMPUESTOS, QRETENCION, QTOTAL;
  Str<100> QORDEN;  // the class
  Str<20> QNORDEN;  // "2" to collect, "3" on return
};

struct StateData {
  Str<100> ENCAB_1, ENCAB_2;
  Queue<StateRow> QRELACION;
};

StateData& Data();

struct Selection {
  std::string office, officeName;
  ULONG folioFrom = 0, folioTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;     // 0: no bound
  ULONG partner = 0, unit = 0, driver = 0;  // 0: all
};

// "Estado de los Infomes de la oficina " + the office's name.
std::string Title(const Selection& s);
// "( d1 - d2 ), del Infome" + first folio or " Inicial", " al " + last or " al Final".
std::string RangeLine(const Selection& s);

// Empties the rows, sets the heading lines and fills the rows in order of
// trip, class, type and folio; the tables read must be open.
void Fill(const Selection& s, StateData& data);

report::Band& Build(report::Report<StateRow>& report, const StateData& data);
report::ReportRunResult Print(StateData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::tripstate

namespace kvl {

void EstadoDocumentos();
// The dialog "Estado de los Informes".
void ParametrosEstado();

}  // namespace kvl
