#include "frame/expiry.h"

namespace kvl {

void ValidaVencimientos() {}
void ConsultaVencimientos() {}

}  // namespace kvl
