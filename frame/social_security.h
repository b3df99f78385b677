// The social-security branches form: a branch and its dated rates.
//
// Namespace: kvl.
#pragma once

namespace kvl {

// "Ramos del IMSS": the branch in RIMS as the caller's list positioned it,
// request from GLOBALREQUEST, response left in GLOBALRESPONSE.
void UpdateKVL07500();

}  // namespace kvl
