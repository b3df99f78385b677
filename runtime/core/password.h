// Salted one-way password hashes (Argon2id through libsodium).
//
// A stored hash is a self-describing text ("$argon2id$v=19$m=...,t=...,p=1$
// salt$digest"): it carries its own random salt and cost, so the same password
// stores differently every time and a hash made with an older cost still
// verifies. Nothing here keeps or logs the password.
//
// Namespace kvl::password.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvl::password {

// Length of every hash Hash() makes, in characters.
std::size_t HashLength();

// A new salted hash of the password; nothing when the library cannot make
// one (out of memory).
std::optional<std::string> Hash(std::string_view password);

// True when stored has the form of a hash Hash() makes (whatever it verifies).
bool IsHash(std::string_view stored);

// True when password is the one hashed into stored. A stored text that is no
// hash of this kind (blank, cut short, clear text) never verifies.
bool Verify(std::string_view stored, std::string_view password);

}  // namespace kvl::password
