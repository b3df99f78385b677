// The collection follow-up: the follow-up entry form (UpdateKVL01810).
//
// The entry form is opened on its opener's thread with the request protocol
// (GLOBALREQUEST 1 insert, 2 change, 3 delete, 6 view; GLOBALRESPONSE 1
// completed, 2 cancelled) over SEG as the opener positioned it. The opener
// hands over the movement it works on first; a new entry belongs to it:
//
//   HandParentMovement({.type = 3, .series = "A", .folio = 12});
//   CallWithRequest(Request::Insert, [] { UpdateKVL01810(); });
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl {

void UpdateKVL01810();

namespace followup {
// The kinds of follow-up entry, as the table's check names them.
inline constexpr const char* kKinds[] = {"Entrega de documento", "Labor de cobranza", "Confirmación de pago",
                                         "Cobranza Detenida"};
// The notes with a date and time stamp appended: on empty notes the date
// as dd/mm/yyyy, otherwise after a line break as dd/mm/yy; cut at max.
std::string Stamped(std::string_view notes, LONG date, LONG time, std::size_t max);
}  // namespace followup

}  // namespace kvl
