// "Relación de Conocimientos de Embarque por Documento": the shipments of a
// plan, one group per planned document with its count and sums, and a
// grand total; printed from the window's print list.
//
// Namespace kvl (RelacionFacturas), kvl::shipments (the print list).
#pragma once

#include <string>

#include "documents/shipment_invoicing/shipment_plan.h"
#include "runtime/report/procedure.h"
#include "runtime/report/windows.h"

namespace kvl::shipments {

inline constexpr const char* kReportTitle = "Relación de Conocimientos de Embarque por Documento";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir";

// One printed shipment (QIMPRIME).
struct PrintedShipment {
  Str<16> QFOLIO;  // number-origin-year
  ULONG QORIGEN = 0, QDESTINO = 0;
  Str<30> QTXTDESTINO;
  Str<10> QPRODUCTO;
  ULONG QFECHA = 0;
  ULONG QVOLUMEN = 0;
  Decimal<13, 8> QTARIFA;
  Money QFLETE, QIVAFLETE, QDESCUENTO, QPORDESCTO, QMILDESCTO;
  Str<4> QSFACTURA;
  ULONG QFFACTURA = 0;
  Str<10> QUNIDAD;
  Money QPEAJE, QIVAPEAJE;
};
using QIMPRIME = Queue<PrintedShipment>;

// The printed identifier: number in 6 digits, origin in 4, departure year.
std::string PrintedIdentifier(ULONG number, ULONG origin, LONG departure);

// The print list from the plan's shipments, with the dialog's VAT
// percentage for freight and toll, in document and identifier order.
void FillPrintList(const Plan& plan, const Values& v, QIMPRIME& list);

}  // namespace kvl::shipments

namespace kvl {

// Prints the list as it stands; answers the report's response.
BYTE RelacionFacturas(shipments::QIMPRIME& list, report::ReportUi& ui, report::PrinterDevice& printer);
BYTE RelacionFacturas(shipments::QIMPRIME& list);

}  // namespace kvl
