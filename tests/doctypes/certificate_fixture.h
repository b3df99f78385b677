// A certificate and its password-protected key made by openssl for a test,
// in a folder of their own, and a recording stand-in for openssl.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvl::test {

struct CertificateFiles {
  std::filesystem::path folder;
  std::string certificate;  // DER
  std::string key;          // PKCS#8 DER, encrypted with password
  std::string passwordFile;
  std::string password;
  std::string number;       // the certificate's serial as the text it encodes
  std::string keyPem;       // the key as openssl converts it back (PEM, clear)
  std::string certificateBody, publicKeyBody;  // PEM bodies without line breaks
  std::string startLine, endLine;  // as openssl prints -startdate and -enddate
};

// Makes them in folder (RSA of bits, valid 400 days from now), the
// certificate's serial the ASCII text number, as the authority numbers them.
CertificateFiles MakeCertificate(const std::filesystem::path& folder, int bits = 2048,
                                 const std::string& password = "Clave-De Prueba=1",
                                 const std::string& number = "30001000000100000800");

// A program "openssl" in folder that appends its arguments (one line) and
// its standard input to log, then runs the real openssl with both.
std::string RecordingOpenssl(const std::filesystem::path& folder, const std::string& log);

// Every file under folder, as paths relative to it.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder);

}  // namespace kvl::test
