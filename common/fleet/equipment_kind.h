// The kind of equipment a stored kind text names (work orders, tyre
// mountings, warehouse movements, plans). Rows keep the text they were
// written with: the configured noun at the time, or the older fixed words,
// singular or plural. Every reader recognises all of them, so a changed
// noun never turns stored units into trailers.
//
// Namespace kvl::fleet.
#pragma once

#include <memory>
#include <string_view>

#include "runtime/abc/files/field_ref.h"

namespace kvl::fleet {

enum class EquipmentKind { None, Unit, Trailer };

// Unit for the unit noun in use or "Unidad"/"Unidades", Trailer for the
// trailer noun or "Remolque"/"Remolques" (each singular or plural, trailing
// blanks and case ignored); None for a blank or any other text ("Ninguno").
EquipmentKind KindOfEquipment(std::string_view stored);

}  // namespace kvl::fleet

namespace kvl {
class CompiledFilter;
}

namespace kvl::fleet {

// A view filter holding the rows whose kind field reads `kind` (Unit or
// Trailer) as KindOfEquipment reads it, done in the database.
std::shared_ptr<CompiledFilter> KindFilter(const FieldRef& kindField, EquipmentKind kind);

}  // namespace kvl::fleet
