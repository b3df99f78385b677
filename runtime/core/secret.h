// Secrets stored in tables, encrypted and authenticated (libsodium secretbox:
// XSalsa20 and Poly1305) under an installation key kept in a file of its own.
//
// A sealed text is "kvs1:" followed by the Base64 of a fresh random nonce and
// the box; the same secret seals differently every time, and a sealed text
// that was altered, cut short or sealed under another key does not open. The
// key file holds the 32 key bytes in Base64 on one line; it is made on first
// use with a random key, readable and writable by its owner alone. Nothing
// here logs or shows a secret.
//
// Namespace kvl::secret.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kvl::secret {

// The installation key; its bytes are wiped when it goes.
class Key {
 public:
  static constexpr std::size_t kBytes = 32;
  Key();
  ~Key();
  Key(const Key& other);
  Key& operator=(const Key& other);
  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }

 private:
  std::array<unsigned char, kBytes> bytes_{};
};

// The key of the file. Missing: with create, a new random key is written to
// it (a file made meanwhile by another station wins and is read); without,
// nothing. Nothing either when the file cannot be read or holds no key of
// this kind; error then says why (no secret in it).
std::optional<Key> LoadKey(const std::string& file, bool create, std::string& error);

// The sealed text of clear; blank for a blank secret.
std::string Seal(std::string_view clear, const Key& key);

// The secret of a sealed text; nothing when it is not one of this key (or
// altered). A blank text opens to a blank secret.
std::optional<std::string> Open(std::string_view sealed, const Key& key);

// True when text has the form of a sealed text (whichever key sealed it).
bool IsSealed(std::string_view text);

// Length of the sealed text of a secret of this many bytes.
std::size_t SealedLength(std::size_t clearBytes);

}  // namespace kvl::secret
