// The maintenance forms show their record's fields on a first tab, before
// the tabs of their lines.
//
// Namespace kvl::maintenance.
#pragma once

#include <string>

#include "runtime/ui/model.h"

namespace kvl::maintenance {

// Moves the controls declared before the sheet of the form's line tabs onto
// a first tab of that sheet, captioned `caption`.
void FieldsOnFirstTab(ui::WindowModel& model, const std::string& caption);

}  // namespace kvl::maintenance
