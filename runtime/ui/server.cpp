/*
 * Holds the current window server behind a mutex; callers get their own shared_ptr, so a replaced
 * server lives while one uses it.
 */
#include "runtime/ui/server.h"

#include <mutex>

namespace kvl::ui {

namespace {
std::mutex server_mutex;
std::shared_ptr<WindowServer> current_server;
}  // namespace

void SetWindowServer(std::shared_ptr<WindowServer> server) {
  std::lock_guard lock(server_mutex);
  current_server = std::move(server);
}

std::shared_ptr<WindowServer> GetWindowServer() {
  std::lock_guard lock(server_mutex);
  return current_server;
}

}  // namespace kvl::ui
