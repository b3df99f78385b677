/*
 * Rethrows the exception being handled to sort it by type, and gives a text that is never empty.
 */
#include "runtime/core/error_text.h"

#include <exception>
#include <new>

namespace kvl {

namespace {
constexpr const char* kUnexpected = "error inesperado";
}

std::string HandledErrorText() {
  const std::exception_ptr handled = std::current_exception();
  // Null outside a catch block; rethrowing a null pointer is undefined behaviour.
  if (!handled) return kUnexpected;
  try {
    std::rethrow_exception(handled);
  } catch (const std::bad_alloc&) {
    return "memoria insuficiente";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    return what.empty() ? kUnexpected : what;
  } catch (...) {
    return kUnexpected;
  }
}

}  // namespace kvl
