// Every test program, and every program a test starts, marks the fields a
// list's view leaves unread (runtime/abc/browse/view_manager.h), so a column
// or a hook that reads one fails its test.
#include <cstdlib>

namespace {

const bool kMarked = [] {
#ifdef _WIN32
  return _putenv_s("KAVREL_MARK_UNREAD", "1") == 0;
#else
  return setenv("KAVREL_MARK_UNREAD", "1", 0) == 0;
#endif
}();

}  // namespace
