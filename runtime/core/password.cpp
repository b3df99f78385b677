/*
 * Makes and checks password hashes with libsodium. Hash and Verify both go through Ready, which
 * starts the library before its first use; after a failed start no hash is made and nothing
 * verifies. The cost constants apply to new hashes only, as Verify takes the cost from the stored
 * text.
 */
#include "runtime/core/password.h"

#include <sodium.h>

#include <cstring>
#include <mutex>

namespace kvl::password {

namespace {

// Interactive cost: a login takes a fraction of a second.
constexpr unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool Ready() {
  static std::once_flag once;
  static bool ok = false;
  // sodium_init returns 1 when the library was already started, so only a negative result is a
  // failure.
  std::call_once(once, [] { ok = sodium_init() >= 0; });
  return ok;
}

}  // namespace

std::size_t HashLength() {
  // Measured on one real hash at the first call, which therefore takes as long as a login.
  static const std::size_t length = [] {
    std::optional<std::string> h = Hash("x");
    return h ? h->size() : std::size_t{0};
  }();
  return length;
}

std::optional<std::string> Hash(std::string_view password) {
  if (!Ready()) return std::nullopt;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), kOps, kMem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  std::string result(out);
  sodium_memzero(out, sizeof out);
  return result;
}

bool IsHash(std::string_view stored) {
  return stored.rfind(crypto_pwhash_argon2id_STRPREFIX, 0) == 0 && stored.size() < crypto_pwhash_STRBYTES;
}

bool Verify(std::string_view stored, std::string_view password) {
  if (!Ready()) return false;
  // The library wants a terminated text that fits its buffer.
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  char text[crypto_pwhash_STRBYTES] = {};
  std::memcpy(text, stored.data(), stored.size());
  // crypto_pwhash_str_verify also accepts Argon2i hashes; this test keeps them out.
  if (std::strncmp(text, crypto_pwhash_argon2id_STRPREFIX, std::strlen(crypto_pwhash_argon2id_STRPREFIX)) != 0)
    return false;
  return crypto_pwhash_str_verify(text, password.data(), password.size()) == 0;
}

}  // namespace kvl::password
