// Document types' private signing keys as the tables store them: sealed
// under the installation key (runtime/core/secret.h), whose file lies outside
// every company's data folder: entry "LlaveInstalacion" of section
// "Seguridad" of the program's settings, by default "Kavrel.key" in the
// control folder. A station without the file can neither store nor read a
// key, and says so.
//
// Namespace kvl::signing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/secret.h"

namespace kvl::signing {

inline constexpr const char* kSection = "Seguridad";
inline constexpr const char* kKeyEntry = "LlaveInstalacion";
inline constexpr const char* kKeyFileName = "Kavrel.key";
// The program that makes seals and reads certificates: entry "OpenSSL" of
// the same section, a program name looked up on the search path or a full
// name; "openssl" by default. Never a program named by the company's data.
inline constexpr const char* kProgramEntry = "OpenSSL";

// The installation key file, as the settings name it.
std::string InstallationKeyFile();

// The installation key; with create, made when missing (storing a key).
// Nothing with error saying why.
std::optional<secret::Key> InstallationKey(bool create, std::string& error);

// The openssl program, as the settings name it.
std::string OpensslProgram();

// The clear PEM of a private key stored sealed; nothing, with error saying
// why, when there is none, the installation key is missing, or it does not
// open (a key stored in clear is refused too).
std::optional<std::string> OpenPrivateKey(std::string_view stored, std::string& error);

// A private key in PEM, in the form the seal needs: its BEGIN line, its
// Base64 body in lines of 64, its END line, each ended by a line break,
// whatever breaks or blanks a pasted copy lost or gained; nothing when the
// text holds no private key of that form.
std::optional<std::string> NormalizedPrivateKey(std::string_view text);

}  // namespace kvl::signing
