// The fuel voucher of a note ("&Vale" of the fuel note form): the company's
// own dispatch of a load, with the trip, unit and reading, the amount in
// figures and in words and the two signatures, printed twice from the values
// the form shows, saved or not.
//
// Namespace kvl (the procedure), kvl::fuel (the voucher's values).
#pragma once

#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/output.h"
#include "runtime/report/procedure.h"
#include "tables/trip_movements.h"

namespace kvl {

// Prints the thread's voucher queue, each entry a copy.
void ReporteValeCombustible();

namespace fuel {

// One copy of the voucher.
struct NoteVoucherRow {
  BYTE copy = 0;  // 1 or 2
  ULONG QFOLIO = 0;
  Decimal<11, 3> litres;
  ULONG QKILOMETRAJE = 0;
  Decimal<11, 2> QIMPORTE;
  Str<100> QCANLETRA;
  Str<10> QVIAJE;
  Str<10> QUNIDAD;
  Str<20> QREM;
  Str<33> QGUIAS;
  Str<100> QOBSERVA;
  Str<30> QDOCUMENTO;
  Str<30> QRECIBIO;
  Str<40> QFECHA;
};

// What the voucher prints: its copies and the company's address line.
struct NoteVoucher {
  Queue<NoteVoucherRow> QCOMBUSTIBLE;
  Str<100> DOMICILIO;
};

// The calling thread's voucher, which ReporteValeCombustible prints; it
// keeps its values after a print until the next one is filled.
NoteVoucher& NoteVoucherOfThread();

// Fills the voucher of note: the company's address and two equal copies.
// unitShown, collaboratorShown and driverShown are the texts the form shows
// beside the ids.
void FillNoteVoucher(NoteVoucher& voucher, const KVL03940& note, std::string_view unitShown,
                     std::string_view collaboratorShown, std::string_view driverShown);

// Prints the voucher (the print job "ReporteValeCombustible").
report::ReportRunResult PrintNoteVoucher(NoteVoucher& voucher, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace fuel
}  // namespace kvl
