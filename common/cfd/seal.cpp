/*
 * Signs a document's original string in two runs of openssl. The first, dgst, reads the string
 * from a file and returns the raw signature in memory; the second, enc, takes those bytes through
 * its standard input and gives the Base64 text. A step that fails ends the call with a SealOutcome
 * that has its failure set and its seal empty.
 */
#include "common/cfd/seal.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "common/signing/signing_key.h"
#include "runtime/core/datetime.h"
#include "runtime/core/private_folder.h"
#include "runtime/core/process.h"
#include "runtime/core/text.h"

namespace kvl::cfd {

namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/+=";

// Overwrites the characters and keeps the length; clear() alone would leave them in memory.
void Wipe(std::string& s) { std::fill(s.begin(), s.end(), '\0'); }

SealOutcome Failed(std::string why) { return {{}, "No se pudo sellar el documento: " + std::move(why)}; }

}  // namespace

std::string DigestOption(LONG operationDate) { return operationDate > Date(12, 31, 2010) ? "-sha1" : "-md5"; }

SealOutcome Seal(std::string_view original, std::string_view typeCode, std::string_view storedKey,
                 LONG operationDate, const SealOptions& options) {
  std::string error;
  std::optional<std::string> key = signing::OpenPrivateKey(storedKey, error);
  if (!key) return Failed(error);
  const std::string program = options.program.empty() ? signing::OpensslProgram() : options.program;

  path::PrivateFolder folder("kavrel-sello");
  if (!folder.Made()) {
    Wipe(*key);
    return Failed(folder.Error());
  }
  if (!folder.Write("Cadena.txt", original)) {
    Wipe(*key);
    return Failed("no se pudo escribir la cadena original en " + folder.Folder().string());
  }

  process::Options run;
  run.folder = folder.Folder().string();
  run.timeout = std::chrono::seconds(120);
  std::string keyName = process::StandardInputName();
  // keyName and the key's location must change together, since -sign gets only the name.
  if (options.keyThroughInput && !keyName.empty()) {
    run.input = *key;
  } else {
    keyName = std::string(text::Clip(typeCode)) + "PriKey.Pem";
    if (!folder.Write(keyName, *key + "\r\n")) {
      Wipe(*key);
      return Failed("no se pudo preparar la llave privada");
    }
    keyName = folder.File(keyName).string();
  }
  // By now run.input or the key file has its own copy, so this one ends before openssl starts.
  Wipe(*key);
  process::Result signature = process::Run(
      program, {"dgst", DigestOption(operationDate), "-sign", keyName, folder.File("Cadena.txt").string()}, run);
  if (run.input) Wipe(*run.input);
  // Nothing of the run stays: the key (where it was a file) goes with it.
  folder.Remove();
  // A run that succeeds without output is a failure too, because there would be nothing to encode.
  if (!signature.Ok() || signature.output.empty())
    return Failed("openssl (" + program + ") no firmó la cadena original:\n" + process::Explain(signature));

  process::Options encode;
  encode.input = std::move(signature.output);
  encode.timeout = std::chrono::seconds(120);
  const process::Result base64 = process::Run(program, {"enc", "-base64", "-A"}, encode);
  if (!base64.Ok()) return Failed("openssl (" + program + ") no codificó el sello:\n" + process::Explain(base64));
  SealOutcome outcome;
  // Keeps only Base64 characters, so a line ending in the output never enters the seal.
  for (char c : base64.output)
    if (kBase64.find(c) != std::string_view::npos) outcome.seal += c;
  if (outcome.seal.empty()) return Failed("openssl (" + program + ") no dio el sello.");
  return outcome;
}

}  // namespace kvl::cfd
