#include "frame/seeding.h"

namespace kvl {

void GeneraInicial() {}

}  // namespace kvl
