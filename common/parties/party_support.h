// Rules the client and supplier forms share: the look-up of a catalog row a
// field names (with the catalog's list as picker), the deregistration rule
// and the logo file dialog.
//
// Namespace kvl::party.
#pragma once

#include <string>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl::party {

// Reads the catalog row whose id is value into the catalog's buffer (id is
// the catalog's id field in that buffer); a miss leaves the buffer blank but
// for the id.
bool FetchCatalogRow(FileManager& catalog, const storage::KeyDesc& key, ULONG& id, ULONG value);

// Opens the catalog's list registered as picker, positioned on value; true
// with the chosen row's id in value. In a view nothing opens.
bool PickCatalogRow(const char* picker, ULONG& id, ULONG& value, bool view);

// With a deregistration date the reason and its button are enabled and the
// reason is required; without one the reason is 0, not required, and both
// are disabled. A view changes nothing and requires nothing.
void ApplyDeregistration(ui::Window& w, bool dated, ULONG& reason, ui::ControlId entry, ui::ControlId button,
                         bool view);

// The logo file dialog, opened on path (the stored logo path): true with a
// chosen, non-blank path in it; a cancelled dialog or a blank choice leaves
// path as it was.
bool ChooseLogoFile(std::string& path);

}  // namespace kvl::party
