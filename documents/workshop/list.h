// The document lists of a workshop installation: "Captura Documentos"
// (BrowseTaller), where its documents are issued and kept through the
// workshop form, and "Consulta Documentos" (ConsultaTaller), where they are
// only looked at; and the same list over the article sales documents
// (documents/article_sales/list.h), which takes its columns, tabs, guard,
// cancellation and report from here.
//
// - The documents with their client, type and sales collaborator (outer
//   joins), rows coloured by state: open, cancelled, posted to receivables.
// - Tabs by operation date (newest first), by document, and held to the
//   type, client or collaborator chosen with the tab's button (no document
//   until one is chosen).
// - Change and delete of a posted or cancelled document open it in view;
//   an electronic document is never deleted. The enquiry list always views
//   and inserts nothing.
// - "&Cancela" hands the row to the cancellation dialog through the
//   thread's cancellation values; substitution is forced for a user without
//   the permission and for a document of a trip.
// - "&Reporte" prints every document of the tab, range and filter through
//   ReporteKVL02800, with the thread's QREPORTE and ENCAB.
//
// Namespace kvl::workshop_lists (the procedures in kvl).
#pragma once

#include "common/catalog/catalog.h"
#include "runtime/core/types.h"

namespace kvl::workshop_lists {

enum class Variant { Capture, Enquiry, Article };

inline constexpr const char* kCancelOption = "Cancelación de Documentos";
inline constexpr const char* kPermissionGroup = "Ventas";

// The row style of a document: 1 open, 2 cancelled, 3 posted to
// receivables (the article list has no style 3: posted rows are open).
int StyleOf(Variant variant, bool cancelled, bool posted);

// The request the form gets for the document in the buffers (MDOC, TDOC):
// change and delete become a view for a posted or cancelled document (the
// article list: posted to the warehouse too; the enquiry list: always); an
// electronic delete is refused with its box and answers 0.
BYTE GuardedRequest(Variant variant, BYTE request);

// The list's declaration, for the member that registers it.
catalog::Member MakeList(Variant variant);

// The capture and enquiry lists, built once.
const catalog::Member& WorkshopList(Variant variant);

// The controls of the list (from catalog::kRowButtons): the view button,
// and the cancel button of the capture and article lists.
inline constexpr ui::ControlId kViewButton = catalog::kRowButtons;
inline constexpr ui::ControlId kCancelButton = catalog::kRowButtons + 1;

}  // namespace kvl::workshop_lists

namespace kvl {
void BrowseTaller();
void ConsultaTaller();
}  // namespace kvl
