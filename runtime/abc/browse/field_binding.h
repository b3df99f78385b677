#pragma once
// A control bound to a field of a table's record buffer on the calling
// thread, reached through the table's manager each time (so a declaration
// made once serves every thread).
//
// Namespace: kvl.

#include "runtime/abc/files/dictionary.h"
#include "runtime/ui/window.h"

namespace kvl {

// field: index into the table's stored fields. Texts show clipped (or under
// the picture) and store as typed, except that a text longer than the entry
// shows is kept unless the user changed it; numbers go through the picture.
ui::Binding BindTableField(AccessRef table, int field);
// By the field's label ("KVL00102"); a label the table lacks throws std::logic_error.
ui::Binding BindTableField(AccessRef table, storage::FieldName label);

}  // namespace kvl
