// Rules the client and supplier forms share: the deregistration rule and
// the logo file dialog.
//
// Namespace kvl::party.
#pragma once

#include <string>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl::party {

// With a deregistration date the reason and its button are enabled and the
// reason is required; without one the reason is 0, not required, and both
// are disabled. A view changes nothing and requires nothing.
void ApplyDeregistration(ui::Window& w, bool dated, ULONG& reason, ui::ControlId entry, ui::ControlId button,
                         bool view);

// The logo file dialog, opened on path (the stored logo path): true with a
// chosen, non-blank path in it; a cancelled dialog or a blank choice leaves
// path as it was.
bool ChooseLogoFile(std::string& path);
// The same with the dialog's own title and masks ("Caption|*.EXT|...").
bool ChooseImageFile(std::string& path, const char* title, const char* masks);

}  // namespace kvl::party
