#include "frame/parameters.h"

namespace kvl {

void UpdateKVL02000() {}

}  // namespace kvl
