// Rules the client and supplier forms share.
#include "common/parties/party_support.h"

#include "common/services/lookup_support.h"
#include "runtime/core/text.h"

namespace kvl::party {

namespace {
constexpr const char* kLogoTitle = "Seleccione archivo de imagen";
constexpr const char* kLogoMasks =
    "Todos los Formatos|*.JPG;*.GIF;*.BMP|JPEG|*.JPG|GIF|*.GIF|BitMap|*.BMP|Todos los archivos|*.*";
}  // namespace

bool FetchCatalogRow(FileManager& catalog, const storage::KeyDesc& key, ULONG& id, ULONG value) {
  catalog.ClearBuffer();
  id = value;
  return catalog.TryFetch(key) == Level::Benign;
}

bool PickCatalogRow(const char* picker, ULONG& id, ULONG& value, bool view) {
  if (view) return false;
  id = value;
  if (!lookup::Pick(picker)) return false;
  value = id;
  return true;
}

void ApplyDeregistration(ui::Window& w, bool dated, ULONG& reason, ui::ControlId entry, ui::ControlId button,
                         bool view) {
  w.Set(entry, ui::Prop::Required, dated && !view);
  if (view) return;
  if (!dated) reason = 0;
  for (ui::ControlId c : {entry, button}) w.Set(c, ui::Prop::Disable, !dated);
}

bool ChooseLogoFile(std::string& path) {
  std::string chosen = path;
  // The dialog leaves the working folder as it was.
  if (!ui::FILEDIALOG(kLogoTitle, chosen, kLogoMasks, ui::file::KeepDir)) return false;
  if (text::Clip(chosen).empty()) return false;
  path = chosen;
  return true;
}

}  // namespace kvl::party
