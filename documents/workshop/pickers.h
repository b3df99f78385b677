// The pickers of the workshop and article document forms:
// - SelectKVL09800 ("Ordenes de Mantenimiento"): the work orders that may
//   be documented (delivered, not cancelled, no sale folio), in the work
//   orders' tabs, columns and saved queries, select only; the equipment
//   tabs keep to the orders of their kind;
// - BrowseKVL02300A ("Consignatarios"): the consignees of the client lent
//   by the form (CLIENTE, CLIENTEALFA), by number, city or state, added,
//   changed and deleted through the consignee form;
// - SeleccionaDocumento ("Selecciona Documento"): the documents of the
//   client typed (the document's client to begin with); the one chosen goes
//   into the caller's document as its source document (type and folio).
//
// Namespace kvl::workshop.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl::workshop {

const catalog::Member& OrdenesPorDocumentar();
const catalog::Member& ConsignatariosDelCliente();
const catalog::Member& DocumentosDelCliente();

void SelectKVL09800();
void BrowseKVL02300A();
void SeleccionaDocumento();

}  // namespace kvl::workshop
