// Writing the documents planned from shipments, without a window.
//
// One transaction (begun within a second) writes every planned document
// with its classifier values, conceptId amounts, waybill data, party header,
// goods lines and electronic-invoice row, raises the folio counter (never
// lowers it), marks the billed shipments and counts them in the client's
// agreement. Before anything is written every shipment of the plan is read
// again inside the transaction: one invoiced meanwhile (by another station)
// refuses the whole run. Each document takes the first free folio from its
// planned one; for a type with a certificate every folio written must lie
// in the approved range. The first failure undoes everything.
//
// Only once the transaction has committed are the electronic documents
// sealed, exactly the folios written. The plan itself is not changed; the
// caller empties it after a kept run (ResetAfterRun).
//
// Namespace kvl::shipments.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/shipment_invoicing/shipment_plan.h"

namespace kvl::shipments {

inline constexpr const char* kConfirm = "¿ Desea generar los documentos ?";
inline constexpr const char* kDone = "Proceso Terminado ...";
inline constexpr const char* kDocumentsNotSaved = "No se pudo actualizar tabla de documentos ...";
inline constexpr const char* kSettingsNotSaved = "No se pudo actualizar tabla de parametros de ventas ...";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de documentos ...";
inline constexpr const char* kShipmentsNotSaved = "No se pudo actualizar tabla de embarques ...";
inline constexpr const char* kAgreementsNotSaved = "No se pudo actualizar tabla de convenios ...";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la generación: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kInvoicedMeanwhile =
    "Hay embarques que ya fueron facturados desde otra estación; busque de nuevo los embarques . . . ";
inline constexpr const char* kNothingSaved = "|No se grabó ningún documento.";

struct WriteOptions {
  int waitSeconds = 1;
  // Seals the folios written of a type with a certificate; none: GeneraCFD
  // for each folio, the failures shown once.
  std::function<void(std::string_view type, const std::vector<ULONG>& folios)> seal;
};

struct WriteOutcome {
  bool kept = false;
  std::string failure;         // why nothing was kept
  std::vector<ULONG> written;  // folios written (empty when not kept)
  std::string type;            // of the documents
  ULONG lastFolio = 0;
  LONG lastDate = 0;
};

// The documents of the plan written (see above); nothing is shown.
WriteOutcome WritePlan(const Values& v, const Plan& plan, const WriteOptions& options = {});

// After a kept run: the plan emptied and the dialog's values set for the
// next client (type, dates, classification and VAT kept; the folio proposed
// again from the first type).
void ResetAfterRun(Values& v, Plan& plan);

}  // namespace kvl::shipments
