// A catalog's fields reached by label: the field's description, its value
// for the print queue and its binding to a form control.
//
// Namespace kvl::catalog.
#pragma once

#include "common/catalog/catalog.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

// The field a reference names (the table's stored layout).
const storage::FieldDesc& FieldOf(const FieldRef& ref);
// The field's 1-based number in its table.
int FieldNumber(const FieldRef& ref);
// The field's value in the record: a text without trailing blanks (cut to
// width characters when width is not 0) or an exact number.
report::Value FieldValue(const storage::FieldDesc& field, const void* record, std::size_t width = 0);
// Shows the field of the thread's buffer under the control's picture and
// stores what was typed; a number that the field cannot hold is refused.
ui::Binding BindField(const FieldRef& ref);

}  // namespace kvl::catalog
