// The two address dialogs of a document type: CapturaDFiscal ("Captura
// Dirección Fiscal") and CapturaExpedicion ("Captura Lugar de Expedición").
//
// Each works on its own copy of the nine values of its hand-over area,
// which the caller fills just before the call and reads just after: the
// area is the calling thread's, so forms open on several threads never
// share one. "&Acepta" writes the edited values back; "&Cancela" or closing
// leaves the area as it was. A city, state or country typed that does not
// exist opens its list as a picker (0 when cancelled); the city and country
// buttons always open it, the state button only when the state is 0 or
// missing.
//
// Namespace kvl.
#pragma once

#include "documents/doctypes/doctype_rules.h"

namespace kvl {

doctypes::Address& FiscalAddressHandOver();
doctypes::Address& PlaceOfIssueHandOver();

void CapturaDFiscal();
void CapturaExpedicion();

}  // namespace kvl
