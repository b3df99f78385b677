// The print run of this thread for a build without the printed settlement:
// the printed settlement's own definition replaces this one where it is
// linked (this one is weak).
#include "traffic/settlements/settlement_print_data.h"

namespace kvl::settlements {

__attribute__((weak)) PrintRun& CurrentRun() {
  thread_local PrintRun run;
  return run;
}

}  // namespace kvl::settlements
