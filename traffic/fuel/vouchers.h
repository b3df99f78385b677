// Fuel vouchers (KVL43940): numbered per office, each authorises a driver to
// load fuel for a unit at a supplier until a fuel note fills it. Their list
// "Captura Vales de Combustible" (a picker of open vouchers for the fuel note
// form), its report, the voucher form and the printed voucher; and the rules
// they share, callable without a window: the state of a voucher, the cancel
// and reactivate write, the company's address line and the printed row.
//
// Namespace kvl (procedures), kvl::vouchers (rules).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/output.h"
#include "runtime/report/procedure.h"
#include "tables/trip_movements.h"

namespace kvl {

// The list (request 4: select an open voucher; 6: view only), its report
// over the list's print queue, the form (request 1, 2, 3 or 6 on the voucher
// in the VCOM buffer) and the printed voucher of the form's queue.
void BrowseKVL43940();
void ReporteKVL43940();
void UpdateKVL43940();
void ReporteValeExterno();

namespace vouchers {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kConfirm = "CONFIRMACION";
inline constexpr const char* kWithdrawnUnit = "La unidad esta dada de baja ...";
inline constexpr const char* kPrintQuestion = "¿ Desea imprimir el vale de combustible ?";
inline constexpr const char* kFilled = "RELLENO";
inline constexpr const char* kCancelledMeanwhile = "El vale ya fue cancelado por otro usuario . . . ";
inline constexpr const char* kReactivatedMeanwhile = "El vale ya fue reactivado por otro usuario . . . ";
inline constexpr const char* kVoucherNotSaved = "No se pudo actualizar tabla de vales de combustible . . . ";

// Cancelled when its flag is set; else filled when a note put litres in it;
// else open.
enum class State { Open, Filled, Cancelled };
State StateOf(const KVL43940& voucher);

// "¿ Desea Cancelar el Vale " office folio " ?" (Reactivar for a cancelled
// one): the office without trailing blanks, the folio in 8 positions.
std::string CancelQuestion(std::string_view office, ULONG folio, bool cancelled);
// "El vale está " " cancelado " or " surtido " " ...": a voucher that cannot
// be chosen; blank for an open one.
std::string SelectRefusal(State state);

// What the cancel write did.
enum class CancelWrite { Done, Gone, Filled, Meanwhile, Failed };
// Cancels (cancel true) or reactivates the stored voucher, read again under
// its row lock in one transaction: a voucher deleted, filled or already in
// the state asked for is written nothing. Shows nothing.
CancelWrite WriteCancel(std::string_view office, ULONG folio, bool cancel);
// The box for what the write did (none for Done and Gone).
void TellCancelWrite(CancelWrite what, bool cancel);

// The company's address line (company read by its legal name GLO:NOMBRE):
// street, exterior number, interior number, city, state and " C.P. " with
// the postal code, the parts that are empty left out; blank without company.
std::string CompanyAddress();

// The row of the printed voucher.
struct PrintedVoucher {
  ULONG QFOLIO = 0;
  Str<40> QFECHA;
  Str<20> QTCOMBUSTBLE;
  Str<20> QLITROS;
  Str<6> QCPROVEE;
  Str<50> QNPROVEE;
  Str<33> QMARCA;
  Str<10> QUNIDAD;
  Str<30> QRECIBIO;
  Str<7> QPLACAS;
  Str<30> QDOCUMENTO;
};

// What the printed voucher prints: its row and the company's address.
struct VoucherPrint {
  Queue<PrintedVoucher> QCOMBUSTIBLE;
  Str<100> DOMICILIO;
};
// This thread's printed voucher, which the form fills and ReporteValeExterno prints.
VoucherPrint& VoucherPrintOfThread();

// Fills the queue with the voucher in VCOM and the rows last read for it
// (unit UNI, fuel type TCOM, supplier PRO, driver TOPE, authorising
// collaborator ACOL), and the address line.
void FillVoucherPrint(VoucherPrint& print);
// Prints the queue (the print job "ReporteValeExterno").
report::ReportRunResult PrintVoucher(VoucherPrint& print, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace vouchers

}  // namespace kvl
