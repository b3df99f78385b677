// The waybill lists: "Captura Documentos" (BrowseCartaPorte), where waybills
// are captured and kept, and "Consulta Documentos" (ConsultaCartaPorte),
// where they are only looked up. One list with two variants over the
// documents with their waybill data, parties, unit, driver and route; rows
// coloured by the document's state, tabs by folio, date, type, client,
// collaborator, driver and unit; the saved queries "BROWSECARTAPORTE" are
// shared by both.
//
// - Capture: change and delete of a posted, cancelled, referenced or
//   settled-trip document open the form in view mode; an electronic
//   document is never deleted. The enquiry list always views.
// - "&Cancela" hands the row to the cancellation dialogs (the thread's
//   cancellation values); substitution is forced for a user without the
//   permission and for a document of a trip.
// - "Horarios" (capture only) calls "ParametrosHorarios" by name.
// - "Reporte" prints every document of the tab, range, filter and query
//   through ReporteKVL02800, with the thread's QREPORTE and ENCAB.
//
// Namespace kvl::waybill_lists (the procedures in kvl).
#pragma once

#include <string_view>

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl::waybill_lists {

inline constexpr const char* kElectronicDelete = "Un comprobante fiscal digital no puede ser eliminado ...";
inline constexpr const char* kQueriesClass = "BROWSECARTAPORTE";
inline constexpr const char* kCancelOption = "Cancelación de Documentos";
inline constexpr const char* kScheduleOption = "Movimientos Locales";
inline constexpr const char* kPermissionGroup = "Ventas";

enum class Variant { Capture, Enquiry };

// The list's declaration.
const catalog::Member& WaybillList(Variant variant);

// The row styles (1 open, 2 posted, 3 cancelled, 4 arrived for loading,
// 5 arrived for both, 6 received back; the enquiry's 6 is paid and 7
// received back) of a document's state.
struct RowState {
  bool cancelled = false;
  ULONG posted = 0;      // receivable movement type of the posting
  LONG receivedBack = 0, loading = 0, unloading = 0;
  bool paid = false;     // a parent movement with an amount and no balance
};
int StyleOf(Variant variant, const RowState& row);

// The request the capture list's form gets for the document in the
// buffers (MDOC, TDOC): a view for a posted, cancelled, referenced or
// settled-trip document, 0 for an electronic delete (refused).
BYTE GuardedRequest(BYTE request);

// MOD:SUSTITUYE for a cancellation: the user's permission and the
// document's trip consecutive.
BYTE ForcedSubstitution(bool allowed, ULONG tripConsecutive);

}  // namespace kvl::waybill_lists

namespace kvl {
void BrowseCartaPorte();
void ConsultaCartaPorte();
}  // namespace kvl
