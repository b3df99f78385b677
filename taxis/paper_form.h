// The remittance form and the provisional ticket form (one form, two
// kinds), and the line form they open for a charge or credit line.
//
// Namespace kvl::taxis.
#pragma once

#include "runtime/core/types.h"
#include "taxis/credit_lines.h"
#include "taxis/rent_rules.h"

namespace kvl::taxis {

// The line form, modal on this thread, for the request: true with `line`
// as the user left it once accepted. A credit line takes the authoriser and
// observations of `authorisation`.
bool EditPaperLine(Paper paper, bool charge, BYTE request, ULONG number, Line& line,
                   const Authorisation* authorisation);

}  // namespace kvl::taxis

namespace kvl {

// The forms over this thread's header buffer, for GLOBALREQUEST.
void UpdateKVL20800();
void UpdateKVL20850();

}  // namespace kvl
