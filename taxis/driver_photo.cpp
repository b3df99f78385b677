/*
 * Passes the file name held in the driver buffer to an image control, without trailing blanks.
 */
#include "taxis/driver_photo.h"

#include <string>

#include "runtime/ui/window.h"
#include "tables/drivers_routes.h"

namespace kvl::taxis {

void ShowDriverPhoto(ui::Window& window, ui::ControlId image) {
  window.Set(image, ui::Prop::File, std::string(TOPE.KVL03632.Clip()));
}

}  // namespace kvl::taxis
