// The collection follow-up: the follow-up entry form (UpdateKVL01810), the
// follow-up window "Seguimiento de Cobranza" (BrowseKVL01850) and its form
// (UpdateKVL01850).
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
#include <string_view>
#include <vector>

#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "tables/collections.h"

namespace kvl {

void UpdateKVL01810();
void BrowseKVL01850();
void UpdateKVL01850();

namespace followup {
// The kinds of follow-up entry, as the table's check names them.
inline constexpr const char* kKinds[] = {"Entrega de documento", "Labor de cobranza", "Confirmación de pago",
                                         "Cobranza Detenida"};
// The notes with a date and time stamp appended: on empty notes the date
// as dd/mm/yyyy, otherwise after a line break as dd/mm/yy; cut at max.
std::string Stamped(std::string_view notes, LONG date, LONG time, std::size_t max);

// The collection statuses, in the order the window offers them.
inline constexpr const char* kStatuses[] = {"Por Entregar", "Por Confirmar", "Por Cobrar", "Detenido"};
// The status a movement stands in by the kind and second date of its last
// follow-up entry (a blank kind and 0 without entries); blank for none.
std::string_view Status(std::string_view lastKind, LONG secondDate);

// What a rebuild keeps: the status, and a filter with its value ("Ninguno",
// "Ciudad", "Estado", "Colaborador de Ventas", "Colaborador de Cobranza" or
// a classifier type's description).
struct Selection {
  std::string status;
  std::string filter = "Ninguno";
  LONG parameter = 0;
};
// The open parent movements (balance not 0, not uncollectable) that stand
// in the status and pass the filter, in the order of PKMPASEFO, as working
// rows; days counted to today. The rows are the caller's own.
void Rebuild(Queue<KVL01850>& rows, const Selection& selection, LONG today);
// The filter choices: the fixed ones and every classifier type by id.
std::vector<std::string> FilterChoices();

// One follow-up entry as the lists show it.
struct EntryRow {
  Str<20> kind;
  LONG date = 0;
  Str<30> collaborator;
  std::string notes;
  std::int64_t position = 0;  // of the entry in KVL01810
};
// The entries of a movement, in the order of FKMOVIMIENTO.
void EntriesOf(Queue<EntryRow>& rows, ULONG type, std::string_view series, ULONG folio);
}  // namespace followup

}  // namespace kvl
