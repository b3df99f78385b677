// The About window "Acerca de Kavrel": the composite version of the whole
// system from the libraries' About entries, the product logo and the
// supplier's e-mail address (a click on it starts a message to it). It
// closes when it loses the focus or after 30 seconds.
//
// Namespace: kvl.
#pragma once

namespace kvl {

// Started from the help menu on a thread of its own.
void AcercadeKavrel();

}  // namespace kvl
