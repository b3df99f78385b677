// The company form (UpdateKVL00000) and its two address dialogs.
//
// The form edits the company record in KAVREL; the address dialogs edit a
// copy of nine address values and hand them back only when accepted.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

// The nine values of a company address, as the address dialogs show them.
struct CompanyAddress {
  Str<40> street;
  ULONG number = 0;
  Str<6> interior;
  Str<40> neighbourhood, locality;
  Str<30> city, state, country;
  ULONG postalCode = 0;
};

// The fiscal address and the place of issue of the company in KAVREL.
CompanyAddress FiscalAddress();
void SetFiscalAddress(const CompanyAddress& address);
CompanyAddress PlaceOfIssue();
void SetPlaceOfIssue(const CompanyAddress& address);

// Modal address dialogs on the calling thread: true, with the edited values
// in `address`, when "&Acepta" was pressed; false and `address` untouched
// when cancelled.
bool CapturaDFiscal(CompanyAddress& address);
bool CapturaExpedicion(CompanyAddress& address);

// The collaborator list used as the backup user's picker; looked up when it
// is needed, so the form works before the list is part of the program.
inline constexpr const char* kCollaboratorPicker = "BrowseKVL01610";

// The company form: GLOBALREQUEST 1 insert, 2 change, 3 delete; leaves
// GLOBALRESPONSE 1 completed, 2 cancelled.
void UpdateKVL00000();

}  // namespace kvl
