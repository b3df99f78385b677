#include "frame/social_security.h"

namespace kvl {

void UpdateKVL07500() {}

}  // namespace kvl
