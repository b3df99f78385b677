// The default work area (every operation NotSupported) and the choice of a
// folder's driver.
#include "runtime/storage/driver.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

#include "runtime/storage/session.h"

namespace kvl::storage {

using namespace internal;

Table::Impl::Impl(Table& t)
    : table(t),
      desc_(t.desc().stored()),
      record_(t.record()),
      pos_(TableAccess::pos(t)),
      chg_(TableAccess::chg(t)),
      heldPos_(TableAccess::heldPos(t)),
      error_(TableAccess::error(t)) {}

Table::Impl::~Impl() = default;

bool Table::Impl::rebuildKeys() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::checkKeys() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::set(const KeyDesc*) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::setAt(const KeyDesc&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::setAtCurrent(const KeyDesc*) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::next() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::previous() { KVL_FAIL(ErrorCode::NotSupported); }
int Table::Impl::nextPage(int, const std::function<bool()>&) {
  fail(error_, ErrorCode::NotSupported);
  return 0;
}
bool Table::Impl::get(const KeyDesc&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::getPosition(std::int64_t) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::records(std::int64_t&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::highest(const KeyDesc&, int, std::int64_t&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::sum(const KeyDesc&, int, int, const FieldRange&, std::int64_t&) { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::add() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::put() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::remove() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::empty() { KVL_FAIL(ErrorCode::NotSupported); }
bool Table::Impl::hold(int) { KVL_FAIL(ErrorCode::NotSupported); }
void Table::Impl::release() { heldPos_ = 0; }

namespace internal {

namespace {
std::atomic<const StoreDriver*> g_server{nullptr};
}  // namespace

void StoreDriver::leave(std::unique_ptr<Database> db) const { db.reset(); }

void registerServerDriver(const StoreDriver* driver) { g_server = driver; }

const StoreDriver* serverDriver() { return g_server.load(); }

const StoreDriver* driverFor(const std::string& canonicalFolder, Error& err) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(canonicalFolder) / kConnectionFile, ec)) return &sqliteDriver();
  if (const StoreDriver* server = g_server.load()) return server;
  setError(err, ErrorCode::DriverError,
           std::string("La carpeta guarda sus datos en un servidor (") + kConnectionFile +
               ") y este programa no tiene el controlador para conectarse a él");
  return nullptr;
}

bool isName(std::string_view s) {
  if (s.empty() || s.size() > 64 || s[0] == '_') return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace internal

}  // namespace kvl::storage
