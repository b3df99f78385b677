// The kind of equipment a stored kind text names (work orders, tyre
// mountings, warehouse movements, plans, workshop documents). Writers store
// the fixed words "Unidad" and "Remolque"; rows written before may hold the
// configured noun of the time or the fixed words in the plural. Every reader
// recognises all of them, so a changed noun never turns stored units into
// trailers. What is shown is the configured noun.
//
// Namespace kvl::fleet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/ui/window.h"

namespace kvl::fleet {

enum class EquipmentKind { None, Unit, Trailer };

// Unit for the unit noun in use or "Unidad"/"Unidades", Trailer for the
// trailer noun or "Remolque"/"Remolques" (each singular or plural, trailing
// blanks and case ignored); None for a blank or any other text ("Ninguno").
EquipmentKind KindOfEquipment(std::string_view stored);

// KindOfEquipment with the words of each kind taken once, when it is made:
// for a walk over many rows (the nouns do not change during it).
class EquipmentKinds {
 public:
  EquipmentKinds();
  EquipmentKind Of(std::string_view stored) const;

 private:
  std::vector<std::string> unit_, trailer_;
};

// The texts KindOfEquipment takes for a unit or trailer kind (for a query
// that matches them, case ignored); none for None.
std::vector<std::string> WordsOfKind(EquipmentKind kind);

// A list's filter that keeps the rows whose kind field reads as the kind.
std::shared_ptr<SqlFilter> KindFilter(const FieldRef& field, EquipmentKind kind);

// The word a writer stores: "Unidad", "Remolque"; blank for None.
std::string_view StoredWord(EquipmentKind kind);

// A stored kind text as shown: the noun in use for a unit or trailer kind,
// any other text as it stands (trailing blanks cut).
std::string ShownKind(std::string_view stored);
// What a shown kind text is stored as: the fixed word for a unit or trailer
// kind, any other text ("Ninguno", "Todos") as it stands.
std::string StoredKind(std::string_view shown);

// A control over a stored kind: shows the noun, stores the fixed word.
ui::Binding KindShownAsNoun(ui::Binding stored);
FieldVar KindShownAsNoun(const FieldVar& stored);

}  // namespace kvl::fleet
