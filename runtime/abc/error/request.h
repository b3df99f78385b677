#pragma once
// The request protocol between procedures of one thread: the request a
// procedure passes to the one it opens, the answer that one leaves, and a
// form's request to move to another row of the list that opened it. Each
// thread has its own three variables, 0 when the thread starts.
//
// Namespace: kvl (Request and Response hold the values).

#include "runtime/core/types.h"

namespace kvl {

namespace Request {
inline constexpr BYTE Insert = 1;
inline constexpr BYTE Change = 2;
inline constexpr BYTE Delete = 3;
inline constexpr BYTE Select = 4;
inline constexpr BYTE View = 6;
}  // namespace Request

namespace Response {
inline constexpr BYTE Completed = 1;
inline constexpr BYTE Cancelled = 2;
}  // namespace Response

extern thread_local BYTE GLOBALREQUEST;
extern thread_local BYTE GLOBALRESPONSE;
extern thread_local LONG VCRREQUEST;

}  // namespace kvl
