#include "doctypes/certificate_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "runtime/core/process.h"

namespace kvl::test {

namespace {

std::string Run(const std::vector<std::string>& args, const std::string& folder) {
  process::Options o;
  o.folder = folder;
  o.timeout = std::chrono::seconds(120);
  const process::Result r = process::Run("openssl", args, o);
  EXPECT_TRUE(r.Ok()) << r.errors << r.error;
  return r.output;
}

std::string Body(const std::string& pem) {
  std::istringstream in(pem);
  std::string line, body;
  while (std::getline(in, line))
    if (line.rfind("-----", 0) != 0) body += line;
  return body;
}

}  // namespace

CertificateFiles MakeCertificate(const std::filesystem::path& folder, int bits, const std::string& password,
                                 const std::string& number) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const std::string f = folder.string();
  CertificateFiles c;
  c.folder = folder;
  c.password = password;
  c.number = number;
  Run({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:" + std::to_string(bits), "-out", "plain.pem"},
      f);
  std::string serial = "0x";
  for (unsigned char c : number) {
    static const char* const kHex = "0123456789ABCDEF";
    serial += kHex[c >> 4];
    serial += kHex[c & 15];
  }
  Run({"req", "-x509", "-new", "-key", "plain.pem", "-subj", "/CN=Transportes de Prueba", "-days", "400",
       "-set_serial", serial, "-outform", "DER", "-out", "cert.cer"},
      f);
  c.startLine = Run({"x509", "-inform", "DER", "-in", "cert.cer", "-noout", "-startdate"}, f);
  c.endLine = Run({"x509", "-inform", "DER", "-in", "cert.cer", "-noout", "-enddate"}, f);
  std::ofstream(folder / "pass.txt") << "nada\r\nclave=" << password << "\r\n";
  // The password reaches openssl through a file of the test's own folder.
  std::ofstream(folder / "pw.in") << password;
  Run({"pkcs8", "-topk8", "-in", "plain.pem", "-outform", "DER", "-out", "key.key", "-passout", "file:pw.in"}, f);
  c.certificate = (folder / "cert.cer").string();
  c.key = (folder / "key.key").string();
  c.passwordFile = (folder / "pass.txt").string();
  c.keyPem = Run({"pkey", "-in", "plain.pem"}, f);
  c.certificateBody = Body(Run({"x509", "-inform", "DER", "-in", "cert.cer"}, f));
  c.publicKeyBody = Body(Run({"pkey", "-in", "plain.pem", "-pubout"}, f));
  for (const char* work : {"plain.pem", "pw.in"}) fs::remove(folder / work);
  return c;
}

std::string RecordingOpenssl(const std::filesystem::path& folder, const std::string& log) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const fs::path script = folder / "openssl";
  std::ofstream(script) << "#!/bin/sh\n"
                           "log='" << log << "'\n"
                           "echo \"ARGS: $*\" >> \"$log\"\n"
                           "input=$(cat; echo x)\n"
                           "printf 'STDIN: %s\\n' \"${input%x}\" >> \"$log\"\n"
                           "real=$(PATH=/usr/local/bin:/usr/bin:/bin command -v openssl)\n"
                           "printf '%s' \"${input%x}\" | \"$real\" \"$@\"\n";
  fs::permissions(script, fs::perms::owner_all);
  return script.string();
}

std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kvl::test
