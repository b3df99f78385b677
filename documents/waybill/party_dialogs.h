// The modal dialogs of a waybill's parties, over the form's set of shared
// values on the form's thread:
// - CapturaRemitente / CapturaDestinatario ("Captura Remitente",
//   "Captura Destinatario"): the data of the shipper or consignee for this
//   document, opened by the parties resolution of a new waybill;
// - ModificaRemitente / ModificaDestinatario ("Modifica Remitente",
//   "Modifica Destinatario"): the same for a stored waybill, where another
//   client of the catalog may take the party's place (its catalog data
//   replace the party's; the route city is kept when set; the place becomes
//   "MISMO");
// - CapturaCliente ("Captura Cliente"): the client a document prints, picked
//   from the catalog or typed for this document only.
//
// "&Acepta" keeps what was edited and rebuilds the party's postal code,
// city and state line; "&Cancela" (or closing) puts back what the dialog
// found when it opened (the telephone keeps what was typed). A city or
// state id that does not exist opens its list as a picker (0 when
// cancelled); a client key that does not exist opens the client list. No
// sales check is made and no table is written.
//
// Namespace kvl::waybill.
#pragma once

#include "documents/waybill/form_values.h"

namespace kvl::waybill {

void CapturaRemitente(ModVariables& mod);
void CapturaDestinatario(ModVariables& mod);
void ModificaRemitente(ModVariables& mod);
void ModificaDestinatario(ModVariables& mod);
void CapturaCliente(ModVariables& mod);

}  // namespace kvl::waybill
