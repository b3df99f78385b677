// The per-thread request variables.
#include "runtime/abc/error/request.h"

namespace kvl {

thread_local BYTE GLOBALREQUEST = 0;
thread_local BYTE GLOBALRESPONSE = 0;
thread_local LONG VCRREQUEST = 0;

}  // namespace kvl
