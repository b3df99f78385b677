// What the workshop document form decides without a window: the serviced
// equipment named by its kind text, the document's VAT percentage from the
// client's city, and the document parameters of a stored document applied
// (with the save in change mode, in a transaction of their own when the
// document is only viewed).
//
// Namespace kvl::workshop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/fleet/equipment_kind.h"
#include "documents/workshop/save.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl::workshop {

inline constexpr const char* kUnitDeregistered = "La Unidad tiene fecha de baja ...";
inline constexpr const char* kTrailerDeregistered = "El Remolque tiene fecha de baja ...";
inline constexpr const char* kHeadersNotSaved = "No se pudo actualizar tabla de encabezados ...";

// The equipment a kind text names (fleet::KindOfEquipment); any other text
// ("Ninguno") none.
using fleet::EquipmentKind;
EquipmentKind KindOf(std::string_view kind);

// The details the form shows of a unit or trailer.
struct EquipmentDetails {
  bool found = false;
  std::string economic, brand, plates, model, serial, notes, owner;
  ULONG year = 0;
  LONG deregistered = 0;
  // Brand, model or type and year, as the header shows them.
  std::string Description() const;
};
// Reads the unit or trailer id (the thread's catalogs, open by the caller);
// nothing found for none or a missing id.
EquipmentDetails ReadEquipment(EquipmentKind kind, ULONG id);
// The notice refusing the equipment on a new document when it is
// deregistered; empty when taken. A stored document is not checked.
std::string EquipmentRefusal(EquipmentKind kind, const EquipmentDetails& details, bool newDocument);

// A new document's VAT percentage: that of the VAT type of the client's
// city when the city names one, else the general percentage.
ULONG DocumentVat(ULONG city, ULONG generalVat);

// The document parameters a stored document takes from its dialog.
struct DocumentParameters {
  LONG date = 0, dueDate = 0;
  BYTE printed = 0, cancelled = 0, warehouse = 0;
  ULONG receivableType = 0;
  CancellationData cancellation;
};
// The client a cancelled document passes to: the cancelled-sales client
// and its name.
struct CancelledSalesClient {
  ULONG number = 0;
  std::string alpha, name;
  bool Set() const { return number != 0 || !alpha.empty(); }
};
// Puts the parameters into the document in MDOC and the form's values: a
// document now cancelled passes to the cancelled-sales client (its name
// alone in the client data); the cancellation data go with the save.
// Answers whether the client was replaced.
bool ApplyParameters(const DocumentParameters& p, const CancelledSalesClient& cancelledClient, WorkshopSets& sets);
// The document's stored party header "Cliente" keeps only the name given:
// every other party datum blank or 0 (a client replaced by the
// cancelled-sales client). No stored header: nothing is written.
bool KeepOnlyClientName(const KVL02800& doc, std::string_view name, SaveFailure& failure);
// For a document only viewed: in one transaction over tables (the header's
// among them), writes the header in MDOC, then what rest writes of the
// document; a false rest (failure told) or a refused write undoes it all. A
// transaction not begun or not committed is reported already. MDOC holds the
// document as given afterwards.
bool WriteHeaderNow(std::vector<FileManager*> tables, SaveFailure& failure,
                    const std::function<bool(const KVL02800& doc)>& rest);
// For a document only viewed: after ApplyParameters, writes the header, its
// stored party header "Cliente" (only when the client was replaced) and its
// stored electronic-invoice row in one transaction of their own; a failure
// writes none of them.
bool WriteParametersNow(const WorkshopSets& sets, bool clientReplaced, SaveFailure& failure);

}  // namespace kvl::workshop
