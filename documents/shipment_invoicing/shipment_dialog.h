// The windows of invoicing bulk shipments: "Generación de Documentos"
// (GeneraDocumentos, registered by name for the frame's menu) and the
// dialog "Descuentos" (ModificaDescuentos) that changes a planned
// document's shortage discount.
//
// Namespace kvl (the procedures), kvl::shipments (the discount exchanged).
#pragma once

#include "documents/shipment_invoicing/shipment_plan.h"

namespace kvl::shipments {

// What GeneraDocumentos and ModificaDescuentos exchange on their thread: the
// discount and whether it was accepted (1; the caller sets it before the
// call, the dialog clears it unless "&Acepta" closed it).
struct DiscountValues {
  Money DESCUENTOS;
  BYTE accepted = 0;
};
DiscountValues& DiscountExchange();

}  // namespace kvl::shipments

namespace kvl {

void GeneraDocumentos();
void ModificaDescuentos();

}  // namespace kvl
