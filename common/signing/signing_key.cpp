/*
 * Locates the installation key and the openssl program through the settings, opens sealed private
 * keys with that key, and rebuilds pasted PEM text in a regular layout. OpenPrivateKey loads the
 * key through InstallationKey, which takes its path from InstallationKeyFile. Failures come back
 * as an empty optional, with a message where the function has an error argument.
 */
#include "common/signing/signing_key.h"

#include "common/kvlcom.h"
#include "data/frame/globals.h"
#include "runtime/abc/windows/ini_class.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"

namespace kvl::signing {

namespace {

// The folder of the control-folder tables (the company table's file).
std::string ControlFolder() {
  const std::string file(text::Clip(GLO.GEN[1].View()));
  // Either kind of slash ends the folder. The slash is kept, so a file name can be appended
  // directly; a name without one gives an empty folder.
  const std::size_t cut = file.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

bool Base64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
         c == '=';
}

}  // namespace

std::string InstallationKeyFile() {
  const std::string fallback = ControlFolder() + kKeyFileName;
  INIClass* settings = KvlComLoad().INIMgr();
  if (!settings) return fallback;
  const std::string named(text::Clip(settings->Fetch(kSection, kKeyEntry, fallback)));
  // An entry that is present but blank counts as not set.
  return named.empty() ? fallback : named;
}

std::optional<secret::Key> InstallationKey(bool create, std::string& error) {
  return secret::LoadKey(path::Resolve(InstallationKeyFile()).string(), create, error);
}

std::string OpensslProgram() {
  INIClass* settings = KvlComLoad().INIMgr();
  const std::string named = settings ? std::string(text::Clip(settings->Fetch(kSection, kProgramEntry, ""))) : "";
  return named.empty() ? "openssl" : named;
}

std::optional<std::string> OpenPrivateKey(std::string_view stored, std::string& error) {
  stored = text::Clip(stored);
  if (stored.empty()) {
    error = "El tipo de documento no tiene llave privada.";
    return std::nullopt;
  }
  if (!secret::IsSealed(stored)) {
    error = "La llave privada del tipo de documento no está cifrada; impórtela de nuevo.";
    return std::nullopt;
  }
  // Never creates a key here: a new one could not open what was sealed under another. On failure
  // the error is the one the loading gave.
  const std::optional<secret::Key> key = InstallationKey(false, error);
  if (!key) return std::nullopt;
  std::optional<std::string> pem = secret::Open(stored, *key);
  if (!pem) error = "La llave privada del tipo de documento no se pudo descifrar con la llave de esta instalación.";
  return pem;
}

// The first kind whose BEGIN line is found decides; from there any defect ends the search with no
// result.
std::optional<std::string> NormalizedPrivateKey(std::string_view text) {
  static constexpr std::string_view kinds[] = {"PRIVATE KEY", "RSA PRIVATE KEY", "EC PRIVATE KEY"};
  for (std::string_view kind : kinds) {
    const std::string begin = "-----BEGIN " + std::string(kind) + "-----";
    const std::string end = "-----END " + std::string(kind) + "-----";
    const std::size_t b = text.find(begin);
    if (b == std::string_view::npos) continue;
    const std::size_t e = text.find(end, b + begin.size());
    if (e == std::string_view::npos) return std::nullopt;
    std::string body;
    // Blanks and line breaks are dropped, and any other character outside Base64 rejects the text,
    // so a block with header lines (they contain a colon) is refused.
    for (char c : text.substr(b + begin.size(), e - b - begin.size())) {
      if (Base64Char(c)) body += c;
      else if (c != ' ' && c != '\r' && c != '\n' && c != '\t') return std::nullopt;
    }
    if (body.empty()) return std::nullopt;
    std::string pem = begin + "\n";
    // A body of 100 characters becomes lines of 64 and 36.
    for (std::size_t i = 0; i < body.size(); i += 64) pem += body.substr(i, 64) + "\n";
    return pem + end + "\n";
  }
  return std::nullopt;
}

}  // namespace kvl::signing
