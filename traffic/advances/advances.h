// Trip advances: money handed to a driver, named by a trip report or only
// by the driver and unit, deducted later in the driver's settlement.
//
// - UpdateKVL03950: the advance form (insert, change, view, delete), the
//   trip refused as traffic::TripRefusal says, the driver's unsettled
//   advances kept under the driver's deposit limit, the driver's date of
//   last deposit raised in the advance's own save, and "Recibo" (a new
//   advance saved first, as "Acepta" saves it).
// - ReporteReciboAnticipo: the receipt of the advance, two copies on a page.
// - BrowseKVL03950: the advance list; ReporteKVL03950 its printed list.
//
// The rules are callable without a window.
//
// The save itself is the document kind TripAdvanceDocument (trip_advance_document.h).
//
// Namespace kvl (procedures), kvl::advances (rules).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/output.h"
#include "runtime/report/procedure.h"

namespace kvl {

void UpdateKVL03950();
void ReporteReciboAnticipo();
void BrowseKVL03950();
void ReporteKVL03950();

namespace advances {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDriversNotUpdated = "No se pudo actualizar tabla de operadores ...";
inline constexpr const char* kNothingSaved = "El anticipo no se grabó . . .";

// --- The deposit limit -------------------------------------------------------------
// The sum, as stored, of the driver's advances that no settlement includes,
// leaving out the advance `except` (its id; 0 leaves none out). Read through
// the alias KVL03970 so the advance being edited stays in its buffer.
Number UnsettledAdvances(ULONG driver, ULONG except);

// The refusal of an advance of `amount` for the driver, when the traffic
// settings check the deposit limit and the driver has one (not 0): the
// driver's other unsettled advances plus `amount` above the limit (equal
// passes). "" when it passes, else "Los anticipos sin liquidar no deben
// exceder de $" and the limit. The advance itself (its id) is never summed
// with its stored amount: a changed amount replaces it, whatever driver the
// stored advance had.
std::string DepositLimitRefusal(ULONG driver, ULONG advance, const Number& amount);

// --- The receipt -------------------------------------------------------------------
// One copy of the receipt.
struct ReceiptRow {
  BYTE QTIPO = 0;  // copy 1 or 2
  ULONG QFOLIO = 0;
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

// What the receipt prints: its two copies and the company's address.
struct Receipt {
  Queue<ReceiptRow> QANTICIPO;
  Str<100> DOMICILIO;
};

// The operation date in words: "5 de Enero de 2011"; blank for 0.
std::string DateInWords(LONG date);
// The office code (its 4 characters) and the trip number in six places,
// blank when 0: "MTY    120".
std::string TripText(std::string_view office, ULONG trip);

// Fills the receipt of the advance in TANT's buffer: the two copies and
// the company's address. unitShown, collaboratorShown and driverShown are
// the texts the form shows beside the ids.
void FillReceipt(Receipt& receipt, std::string_view unitShown, std::string_view collaboratorShown,
                 std::string_view driverShown);

// Prints the receipt (the print job "ReporteReciboAnticipo").
report::ReportRunResult PrintReceipt(Receipt& receipt, report::ReportUi& ui, report::PrinterDevice& printer);

// Makes a receipt the one ReporteReciboAnticipo prints on this thread, for
// the object's life.
class ReceiptInUse {
 public:
  explicit ReceiptInUse(Receipt& receipt);
  ~ReceiptInUse();
  ReceiptInUse(const ReceiptInUse&) = delete;
  ReceiptInUse& operator=(const ReceiptInUse&) = delete;

 private:
  Receipt* previous_;
};

}  // namespace advances
}  // namespace kvl
