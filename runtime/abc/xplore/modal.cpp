/*
 * Saves both request globals in locals around a nested window's run, since that run may overwrite
 * them.
 */
#include "runtime/abc/xplore/modal.h"

namespace kvl::xplore {

BYTE RunOwnWindow(WindowManager& window) {
  const BYTE request = GLOBALREQUEST, response = GLOBALRESPONSE;
  GLOBALREQUEST = 0;
  const BYTE answer = window.Run();
  GLOBALREQUEST = request;
  GLOBALRESPONSE = response;
  return answer;
}

}  // namespace kvl::xplore
