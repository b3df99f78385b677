// Rules the client and supplier forms share.
#include "common/parties/party_support.h"

#include "runtime/core/text.h"

namespace kvl::party {

namespace {
constexpr const char* kLogoTitle = "Seleccione archivo de imagen";
constexpr const char* kLogoMasks =
    "Todos los Formatos|*.JPG;*.GIF;*.BMP|JPEG|*.JPG|GIF|*.GIF|BitMap|*.BMP|Todos los archivos|*.*";
}  // namespace

void ApplyDeregistration(ui::Window& w, bool dated, ULONG& reason, ui::ControlId entry, ui::ControlId button,
                         bool view) {
  // Set before the view check so that a view, too, drops the requirement; the stored reason is
  // left alone there.
  w.Set(entry, ui::Prop::Required, dated && !view);
  if (view) return;
  // Written through the reference, so the caller's own value keeps no reason once the date is
  // gone.
  if (!dated) reason = 0;
  for (ui::ControlId c : {entry, button}) w.Set(c, ui::Prop::Disable, !dated);
}

bool ChooseLogoFile(std::string& path) { return ChooseImageFile(path, kLogoTitle, kLogoMasks); }

bool ChooseImageFile(std::string& path, const char* title, const char* masks) {
  // The dialog works on a copy, so path can be left untouched on either early return.
  std::string chosen = path;
  // The dialog leaves the working folder as it was.
  if (!ui::FILEDIALOG(title, chosen, masks, ui::file::KeepDir)) return false;
  if (text::Clip(chosen).empty()) return false;
  path = chosen;
  return true;
}

}  // namespace kvl::party
