// The bulk products carried in shipments (KVL03110) with their product
// type, kept beside the table in the product-type file of the data folder:
// the list (also the shipment form's product picker), the form and the
// list's report. The form is the file's only writer: the type is read as
// it opens on a stored product and written once the user completed an
// insert or a change; a delete, a cancel or a view never touch the file.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

inline constexpr const char* kProductTypeNotStored =
    "No se encontró el registro de la empresa: el tipo de producto no se grabó . . . ";

const catalog::Member& Productos();

void BrowseKVL03110();
void ReporteKVL03110();
void UpdateKVL03110();

}  // namespace kvl
