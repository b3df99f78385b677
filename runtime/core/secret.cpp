/*
 * Turns secrets into authenticated text and back, and loads or creates the key file they depend
 * on. LoadKey starts libsodium, creates the file if asked, then always reads the key back from
 * disk, so stations racing to create it end up with the same key. Seal and Open share one layout,
 * prefix then Base64 of nonce, tag and ciphertext, and SealedLength computes its size from the
 * same constants. Failures come back as empty results, with a message only from the key-file path.
 */
#include "runtime/core/secret.h"

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kvl::secret {

namespace {

constexpr std::string_view kPrefix = "kvs1:";
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

// sodium_init returns 1 when the library was already started, so only a negative value is failure.
// The outcome is kept for the whole process; a failed start is not tried again.
bool Ready() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = sodium_init() >= 0; });
  return ok;
}

std::string ToBase64(const unsigned char* bytes, std::size_t n) {
  // The encoded length counts a terminating NUL, which the resize below drops.
  std::string out(sodium_base64_ENCODED_LEN(n, kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, n, kVariant);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool FromBase64(std::string_view text, std::vector<unsigned char>& bytes) {
  bytes.assign(text.size(), 0);
  std::size_t n = 0;
  // With no ignore set and no end pointer, one foreign character, even a line break, fails the
  // whole decode. That is why ParseKey trims the line end first.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &n, nullptr, kVariant) != 0)
    return false;
  bytes.resize(n);
  return true;
}

// The key written in a key file's text; false when it holds none.
bool ParseKey(std::string text, Key& key) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  std::vector<unsigned char> bytes;
  const bool ok = FromBase64(text, bytes) && bytes.size() == Key::kBytes;
  if (ok) std::memcpy(key.data(), bytes.data(), Key::kBytes);
  // Both buffers are wiped on success and failure alike, since a rejected text may still hold key
  // material.
  sodium_memzero(bytes.data(), bytes.size());
  sodium_memzero(text.data(), text.size());
  return ok;
}

bool ReadFile(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

#ifndef _WIN32
// Writes a new key file: first beside it under a name of its own, then
// linked to its name, which fails when another station made it meanwhile.
bool CreateKeyFile(const std::string& file, std::string& error) {
  Key fresh;
  randombytes_buf(fresh.data(), Key::kBytes);
  std::string line = ToBase64(fresh.data(), Key::kBytes) + "\n";
  std::random_device rd;
  const std::string temp = file + ".new" + std::to_string(rd());
  // O_EXCL refuses a name already in use, and the mode gives access to the owner alone from the
  // moment the file exists.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error = "no se pudo crear el archivo de llave: " + std::string(std::strerror(errno));
    sodium_memzero(line.data(), line.size());
    return false;
  }
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  ::close(fd);
  sodium_memzero(line.data(), line.size());
  bool linked = false;
  if (written) {
    // The link comes only after a complete write and fsync, so the final name never shows a
    // half-written key. The unlink below removes just the temporary name.
    linked = ::link(temp.c_str(), file.c_str()) == 0;
    if (!linked && errno == EEXIST) linked = true;  // another station's key is read
  }
  ::unlink(temp.c_str());
  if (!written || !linked) error = "no se pudo escribir el archivo de llave";
  return written && linked;
}
#else
bool CreateKeyFile(const std::string&, std::string& error) {
  error = "no se pueden crear llaves en este sistema";
  return false;
}
#endif

}  // namespace

Key::Key() = default;
Key::~Key() { sodium_memzero(bytes_.data(), bytes_.size()); }
// Declaring the copy suppresses implicit moves, so each Key owns its bytes and wipes them itself.
Key::Key(const Key& other) : bytes_(other.bytes_) {}
Key& Key::operator=(const Key& other) {
  bytes_ = other.bytes_;
  return *this;
}

std::optional<Key> LoadKey(const std::string& file, bool create, std::string& error) {
  error.clear();
  if (!Ready()) {
    error = "no se pudo iniciar la biblioteca de cifrado";
    return std::nullopt;
  }
  std::error_code ec;
  // The error_code overload does not throw; a failed check counts as a missing file.
  if (!std::filesystem::exists(file, ec)) {
    if (!create) {
      error = "no existe el archivo de llave " + file;
      return std::nullopt;
    }
    if (!CreateKeyFile(file, error)) return std::nullopt;
  }
  std::string text;
  if (!ReadFile(file, text)) {
    error = "no se pudo leer el archivo de llave " + file;
    return std::nullopt;
  }
  Key key;
  // Moving hands ParseKey the text's own buffer to wipe instead of a copy.
  if (!ParseKey(std::move(text), key)) {
    error = "el archivo de llave " + file + " no contiene una llave válida";
    return std::nullopt;
  }
  return key;
}

std::string Seal(std::string_view clear, const Key& key) {
  if (clear.empty() || !Ready()) return {};
  // Layout: 24 bytes of nonce, 16 of tag, then as many as the secret has.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.data()),
                        clear.size(), box.data(), key.data());
  return std::string(kPrefix) + ToBase64(box.data(), box.size());
}

std::optional<std::string> Open(std::string_view sealed, const Key& key) {
  if (sealed.empty()) return std::string();
  if (!IsSealed(sealed) || !Ready()) return std::nullopt;
  std::vector<unsigned char> box;
  // The minimum size also keeps the subtraction below from wrapping around.
  if (!FromBase64(sealed.substr(kPrefix.size()), box) ||
      box.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;
  std::string clear(box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // The tag is verified before anything is decrypted, so altered text or another key ends here.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), box.data() + crypto_secretbox_NONCEBYTES,
                                 box.size() - crypto_secretbox_NONCEBYTES, box.data(), key.data()) != 0)
    return std::nullopt;
  return clear;
}

// substr stops at the end of a shorter text, so that simply compares unequal.
bool IsSealed(std::string_view text) { return text.substr(0, kPrefix.size()) == kPrefix; }

std::size_t SealedLength(std::size_t clearBytes) {
  const std::size_t box = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clearBytes;
  // For 10 clear bytes the box is 50, its Base64 68 and the total 73; the 1 removed is the NUL.
  return kPrefix.size() + sodium_base64_ENCODED_LEN(box, kVariant) - 1;
}

}  // namespace kvl::secret
