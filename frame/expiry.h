// Expiry notices: insurance, licences, paperwork, maintenance, stock and
// folio ranges that are due or about to be.
//
// Namespace: kvl.
#pragma once

namespace kvl {

// The start-up notices (shows nothing when nothing is due).
void ValidaVencimientos();
// The menu's enquiry of every expiry.
void ConsultaVencimientos();

}  // namespace kvl
