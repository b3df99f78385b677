#include "data/frame/globals.h"

namespace kvl {

Globals GLO;

}  // namespace kvl
