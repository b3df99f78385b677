// The trip printouts, each printing a queue its caller filled on its own
// thread:
// - ReporteViaje, the trip instructions letter: one block per entry of
//   TripLetters() (office and number, dates, odometers, driver, unit, route,
//   the trailers with their waybills, who documented it), the instructions
//   under it (continued on the next page when long) and two signature lines
//   in the page footer; the title is the trip context's ENCAB.
// - ReporteKVL03910, the trip list: one line per entry of the calling list's
//   print queue, made of TripListReport()'s print fields (the list joins the
//   driver, unit and route so their buffers hold the trip's).
//
// Namespace kvl.
#pragma once

#include <memory>
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/list_report.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report_procedure.h"
#include "runtime/report/report.h"
#include "runtime/report/wrapped_text.h"

namespace kvl {

// An entry of the letter's queue (QVIAJES), as the trip forms fill it.
struct TripLetter {
  Str<4> QOFICINA;
  ULONG QFOLIO = 0;
  LONG QCAPTURA = 0, QFSALIDA = 0, QFLLEGADA = 0;
  Str<4> QCOLABORADOR;
  ULONG QID_UNIDAD = 0;
  Str<10> QNUM_ECONOMICO;
  ULONG QRUTA = 0;
  Str<60> QTXTRUTA;
  ULONG QKSALIDA = 0, QKLLEGADA = 0, QID_OPERADOR = 0;
  Str<30> QNOPERADOR;
  Str<5000> QINSTRUCCIONES;
  Str<4> QTDOCTOUNO;
  ULONG QFOLIOUNO = 0;
  Str<10> QREMUNO;  // "S/REMOLQUE" for a unit that takes no trailers
  Str<20> QTVIAJEUNO;
  Str<4> QTDOCTODOS;
  ULONG QFOLIODOS = 0;
  Str<10> QREMDOS;
  Str<20> QTVIAJEDOS;
  Str<40> QTXTCLIENTEUNO, QTXTCLIENTEDOS;
};

// The letter's queue of this thread.
Queue<TripLetter>& TripLetters();

// Lays the letter out in report (letter page, thousandths of an inch) and
// answers the entry's block band; the instructions print through
// the WrappedText named "Instrucciones" after each block (PrintTripLetter).
struct TripLetterLayout {
  report::Band* block = nullptr;
  std::unique_ptr<report::WrappedText> instructions;
};
TripLetterLayout BuildTripLetter(report::Report<TripLetter>& report, const catalog::Heading& heading);
// Prints one entry: its block, then its instructions.
void PrintTripLetter(report::Report<TripLetter>& report, TripLetterLayout& layout, const TripLetter& entry);
// The letter over the queue, through ui and printer.
report::ReportRunResult RunTripLetters(Queue<TripLetter>& queue, const catalog::Heading& heading, report::ReportUi& ui,
                                       report::PrinterDevice& printer);

// The letter's procedure, registered as ReporteViaje: the calling thread's
// queue on its windows (nothing printed when the queue is empty).
const report::ReportProcedure& TripLetterProcedure();
void ReporteViaje();

// The trip list report and its print fields (QIVIAJE office and number,
// QIOPERADOR, QIUNIDAD, QIFSALIDA, QIFLLEGADA, QIRUTA, QITIPO).
const catalog::Member& TripListReport();
void ReporteKVL03910();

}  // namespace kvl
