// The document capture and enquiry items: the same two menu items open the
// waybill lists in waybill mode (GLO.SIS[3] is 1) and the workshop document
// lists otherwise; and the contacts item, whose list the system does not have.
//
// Namespace: kvl.
#pragma once

#include <string_view>

#include "runtime/ui/thread.h"

namespace kvl {

// Call the capture list (BrowseCartaPorte or BrowseTaller) or the enquiry
// list (ConsultaCartaPorte or ConsultaTaller) of the current mode on the
// caller's thread, found by name among the registered procedures; they do
// nothing while the list is not registered.
void EjecutaCapturaDoctos();
void EjecutaConsultaDoctos();
// Reports that the contacts list is not defined; response cancelled.
void BrowseKVL30100();

// The list a dispatcher opens in the current mode ("" for another name).
std::string_view DispatchTarget(std::string_view dispatcher);
// The dispatcher of that name while the list it opens in the current mode is
// registered; empty otherwise (its menu item then stays disabled).
ui::Procedure DocumentDispatcher(std::string_view dispatcher);

}  // namespace kvl
