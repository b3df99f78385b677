// The kind of equipment a stored kind text names (work orders, tyre
// mountings, warehouse movements, plans). Rows keep the text they were
// written with: the configured noun at the time, or the older fixed words,
// singular or plural. Every reader recognises all of them, so a changed
// noun never turns stored units into trailers.
//
// Namespace kvl::fleet.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/files/field_ref.h"

namespace kvl {
class CompiledFilter;
}

namespace kvl::fleet {

enum class EquipmentKind { None, Unit, Trailer };

// Unit for the unit noun in use or "Unidad"/"Unidades", Trailer for the
// trailer noun or "Remolque"/"Remolques" (each singular or plural, trailing
// blanks and case ignored); None for a blank or any other text ("Ninguno").
EquipmentKind KindOfEquipment(std::string_view stored);

// The texts a stored kind of a unit or a trailer may read: the noun in use,
// its plural, and the fixed singular and plural words (none for None).
std::vector<std::string> KindWords(EquipmentKind kind);

// A list's view filter holding the rows whose kind field reads one of
// KindWords(kind), without regard to case.
std::shared_ptr<CompiledFilter> KindFilter(const FieldRef& kindField, EquipmentKind kind);

}  // namespace kvl::fleet
