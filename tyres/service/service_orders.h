// Tyre service orders: the tyre checks a line must pass, the order kind whose
// save repeats them inside its transaction, and the windows.
//
// Namespace kvl::tservice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::tservice {

// The tyre status a service type requires ("Estatus").
inline constexpr const char* kAnyStatus = "Cualquiera";
inline constexpr const char* kInStore = "En Almacén";
inline constexpr const char* kMounted = "Montada";
inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kMustBeMounted = "La llanta debe estar montada en un Equipo ... ";
inline constexpr const char* kDeliveredLine = "La llanta ya fue entregada, el renglón no se puede modificar ni eliminar ...";

// What the checks answered for one tyre: refused or not, and the boxes to show
// (a refusal may come without a box: mounted on equipment no longer stored).
struct TyreCheck {
  bool refused = false;
  std::vector<std::string> boxes;
};

// The checks of a tyre put on `order` under the required status (blank: no
// service type yet, only the open lines count): open lines of other orders;
// with "En Almacén" an open mounting; with "Montada" none. Reads the line
// alias (ADMLAN), the mounting alias (AMON) and the unit and trailer buffers.
TyreCheck CheckTyre(ULONG tyre, ULONG order, std::string_view status);

// The status a service type requires: its "Estatus", "Cualquiera" when the
// type is not stored. Reads the type into its buffer.
std::string RequiredStatus(ULONG type);
// The type's "Servicio" is "Interno" (the type read into its buffer).
bool InternalService(ULONG type);

// A supplier entered by number (numeric) or by key, as the supplier settings
// say: the one typed confirmed (the supplier list opens for a missing one),
// or the one chosen in the supplier list; and its name, blank without one.
void SupplierTyped(bool numeric, ULONG& number, Str<6>& key);
void SupplierPicked(bool numeric, ULONG& number, Str<6>& key);
std::string SupplierName(ULONG number, const Str<6>& key);

// The order kind over KVL04800 and its lines: the save checks again, under the
// tyre's row lock, every tyre added or changed, and refuses a delivered line
// changed (one delivered since it was loaded fails the save's own re-read).
DocumentTables OrderTables();

}  // namespace kvl::tservice

namespace kvl {

// The service order form (KVL04800 with its lines): request 1, 2, 3 or 6.
void UpdateKVL04800();
// The service orders list "Ordenes de Servicio".
namespace catalog {
struct Member;
}
const catalog::Member& OrdenesDeServicio();
void BrowseKVL04800();

}  // namespace kvl
