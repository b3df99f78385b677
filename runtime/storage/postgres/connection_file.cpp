// Reading and checking a folder's connection file.
#include "runtime/storage/postgres/connection_file.h"

#include <algorithm>
#include <array>

#include "runtime/core/ini.h"
#include "runtime/core/path.h"
#include "runtime/storage/internal.h"

namespace kvl::storage::pg {

namespace {

// A value no key of a text file can hold: tells a missing key from an empty one.
constexpr const char* kMissing = "\x01";

// The server truncates longer names without a word, which could make two
// schemas one.
constexpr std::size_t kMaxName = 63;

// Returns false so that a check can refuse and leave in one statement; the text gets the file's
// name in front.
bool fail(Error& err, const std::string& text) {
  internal::setError(err, ErrorCode::DriverError, std::string(kConnectionFileName) + ": " + text);
  return false;
}

// The cast keeps the bytes of accented letters (0x80 and up) from comparing as negative where char
// is signed, which would refuse them as control characters.
bool plainText(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

std::string connectionFile(const std::string& folder) {
  return path::Resolve(path::Join(folder, kConnectionFileName)).string();
}

bool hasConnectionFile(const std::string& folder) { return path::FileExists(connectionFile(folder)); }

bool readConnectionFile(const std::string& folder, ServerPlace& place, Error& err) {
  const std::string file = connectionFile(folder);
  if (!path::FileExists(file)) {
    internal::setError(err, ErrorCode::FileNotFound, std::string("No se encontró ") + kConnectionFileName);
    return false;
  }
  const auto get = [&](const char* key) { return ini::Get(file, kConnectionSection, key, kMissing); };
  // A password in a shared folder is readable by everyone who reaches it.
  for (const char* key : {"password", "contraseña", "contrasena"}) {
    const std::string v = get(key);
    // An empty password key is let through. The refusal names the key, never its value.
    if (v != kMissing && !v.empty())
      return fail(err, std::string("la contraseña no se guarda en la carpeta (clave ") + key +
                           "); bórrela y póngala en el archivo de contraseñas del usuario (.pgpass) o en PGPASSWORD");
  }
  // Filled apart from place, so a refusal at any key leaves the caller's place as it was.
  ServerPlace p;
  struct Key {
    const char* name;
    std::string* value;
    bool required;
  };
  const std::array<Key, 5> keys{{{"host", &p.host, false},
                                 {"port", &p.port, false},
                                 {"database", &p.database, true},
                                 {"schema", &p.schema, true},
                                 {"user", &p.user, false}}};
  for (const Key& k : keys) {
    std::string v = get(k.name);
    // Without this an absent optional key would be refused below, the marker being itself a
    // control character.
    if (v == kMissing) v.clear();
    if (v.empty() && k.required) return fail(err, std::string("falta la clave ") + k.name + " en [" + kConnectionSection + "]");
    if (!plainText(v)) return fail(err, std::string("la clave ") + k.name + " tiene caracteres de control");
    // Counted in bytes, so an accented letter in UTF-8 takes two of the 63. The host is exempt: it
    // is no server identifier and may be a long folder path.
    if (k.value != &p.host && v.size() > kMaxName)
      return fail(err, std::string("el valor de ") + k.name + " pasa de " + std::to_string(kMaxName) + " caracteres");
    *k.value = v;
  }
  if (!p.port.empty()) {
    // At most five digits, so stol can neither overflow nor meet a sign or a space.
    const bool digits = p.port.size() <= 5 && std::all_of(p.port.begin(), p.port.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Text that is not a number becomes 0 and shares the range's refusal: "54a2" gives 0, "70000"
    // stays 70000, and both fail; "5432" passes.
    const long n = digits ? std::stol(p.port) : 0;
    if (n < 1 || n > 65535) return fail(err, "el puerto \"" + p.port + "\" no es un número de 1 a 65535");
  }
  place = std::move(p);
  internal::setError(err, ErrorCode::None);
  return true;
}

}  // namespace kvl::storage::pg
