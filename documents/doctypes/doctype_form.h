// The document type form (UpdateKVL02100): a type's code, description and
// folio counter, its receivable movement types, printing and posting
// switches, the sales concepts it may carry, its electronic-invoice data
// (certificate, signing key, approval and folio range, fiscal address and
// place of issue) and its accounting definition (header, lines, parameter
// accounts).
//
// Called by the document type list on its thread with the request protocol
// (GLOBALREQUEST 1 insert, 2 change, 3 delete, 6 view; GLOBALRESPONSE 1
// completed, 2 cancelled), over the TDOC buffer. The concept lines, the
// accounting lines and parameter accounts (edited by UpdateKVL02130 and
// UpdateKVL02140, which write nothing themselves) and the accounting header
// are saved with the type in one transaction; cancelling the form stores
// nothing. "Párametros" imports the certificate and key (certificate_import.h);
// the private key is kept sealed in the record and never shown: a key typed
// into its masked box replaces it. An electronic type saved while the
// invoice design cannot seal its documents (design_check.h) is saved, and
// the user is told what the design lacks.
//
// Namespace kvl.
#pragma once

namespace kvl {

void UpdateKVL02100();
void UpdateKVL02130();
void UpdateKVL02140();

}  // namespace kvl
