#pragma once
// The request variables live with the error manager, which every layer that
// opens procedures links; this header is where the data layer finds them.
#include "runtime/abc/error/request.h"
