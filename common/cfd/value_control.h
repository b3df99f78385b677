// The value of a design row is edited in one of two controls that take the
// same place: a text entry when the row's data source is "Fijo", otherwise a
// drop list of the value names of the row's data source. Exactly one of them
// is shown and enabled. Choosing another data source gives the drop list
// that source's names and swaps the controls; the stored value changes only
// when the user picks a name (copied into the value at once) or types into
// the entry. The names are read once, when the form opens.
//
// One form part serves the invoice design form and the addenda design form:
// each names its data-source and value fields and the names it offers.
//
// Namespace kvl::cfd.
#pragma once

#include <cstddef>

#include "common/catalog/catalog.h"
#include "common/cfd/design_names.h"

namespace kvl::cfd {

struct ValueFields {
  std::size_t source = 0, value = 0;  // indexes of the member's form fields
  catalog::FieldRef sourceField, valueField;
  DesignKind kind = DesignKind::Invoice;
};

// The drop list of value names, among the member's controls.
inline constexpr ui::ControlId kValueNames = catalog::kMemberControls;

catalog::FormPart ValueControl(const ValueFields& fields);

}  // namespace kvl::cfd
