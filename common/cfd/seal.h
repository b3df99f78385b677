// The digital seal of an original string: the RSA signature (PKCS #1 v1.5)
// of the string's UTF-8 bytes made with the document type's private key,
// MD5 for documents dated up to 31 December 2010 and SHA-1 after, written in
// Base64.
//
// The system's openssl makes it, run with argument lists. Every run works
// in a folder of its own, private to the user and removed as soon as the
// seal is made, so stations and threads sealing at once never meet. The key
// is decrypted only for the run and reaches openssl through its standard
// input (where the system cannot name that input as a file, as a file of the
// private folder); it is never written anywhere else.
//
// Namespace kvl::cfd.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/types.h"

namespace kvl::cfd {

struct SealOutcome {
  std::string seal;     // Base64, empty when it could not be made
  std::string failure;  // why, for the user; empty when sealed
  bool Ok() const { return failure.empty(); }
};

struct SealOptions {
  // The program; empty: the one the settings name.
  std::string program;
  // The key through the standard input when the system allows it.
  bool keyThroughInput = true;
};

// "-md5" or "-sha1" for a document's operation date.
std::string DigestOption(LONG operationDate);

// The seal of original with the key stored (sealed) in the document type.
SealOutcome Seal(std::string_view original, std::string_view typeCode, std::string_view storedKey,
                 LONG operationDate, const SealOptions& options = {});

}  // namespace kvl::cfd
