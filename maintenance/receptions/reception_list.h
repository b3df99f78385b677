// The unit reception list (BrowseKVL09920) and its cancel action.
//
// Namespace kvl.
#pragma once

#include <string>

#include "common/catalog/catalog.h"
#include "maintenance/receptions/reception_print.h"
#include "runtime/core/types.h"

namespace kvl {

void BrowseKVL09920();

namespace receptions {

const catalog::Member& RecepcionDeUnidades();

// Cancels the reception in one transaction: refused when an order took it
// (checked again inside), nothing written when it is gone or the write fails.
enum class CancelOutcome { Cancelled, Taken, Gone, Failed };
CancelOutcome CancelReception(ULONG folio);
// "No puede cancelar la Recepción …, ya existe su orden ..."
std::string TakenText(ULONG folio);

// The list's print queue as the list report's rows and title.
void FromPrintQueue(const catalog::PrintData& print, ReceptionList& list);

}  // namespace receptions
}  // namespace kvl
