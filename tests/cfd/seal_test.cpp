// Seals made by the system's openssl with a document type's stored key, and
// checked by openssl against the certificate's public key.
#include "common/cfd/seal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "cfd/cfd_fixture.h"
#include "common/kvlcom.h"
#include "common/signing/signing_key.h"
#include "doctypes/certificate_fixture.h"
#include "runtime/abc/windows/ini_class.h"
#include "runtime/core/process.h"
#include "runtime/core/secret.h"

namespace kvl::test::seal_test {
namespace {

namespace fs = std::filesystem;

// A string with letters outside ASCII: signed as its UTF-8 bytes.
const std::string kOriginal = "||A-123|2011-01-01T09:00:00|Peña Ávila ÜBER ç °|1|SER|Flete|1500.00|1500.00||";

using SealTest = SigningTest;

// Seals one string under dates on both sides of January 1, 2011 and checks each seal with openssl.
// Days before that date, and date 0, take MD5; the day itself takes SHA-1. The first two dates are
// run twice, with the key through the program's input and through a file, so that the seals can be
// compared by index at the end.
TEST_F(SealTest, SealsVerifyOnBothSidesOfTheDigestDate) {
  struct Case {
    LONG date;
    const char* digest;
    bool keyThroughInput;
  } cases[] = {
      {Date(12, 31, 2010), "-md5", true},  {Date(1, 1, 2011), "-sha1", true}, {0, "-md5", true},
      {Date(12, 31, 2010), "-md5", false}, {Date(1, 1, 2011), "-sha1", false},
  };
  std::vector<std::string> seals;
  for (const Case& c : cases) {
    EXPECT_EQ(cfd::DigestOption(c.date), c.digest);
    cfd::SealOptions options;
    options.keyThroughInput = c.keyThroughInput;
    // ASSERT leaves the test on a failure, so the comparisons after the loop can count on five
    // seals being in the list.
    const cfd::SealOutcome s = cfd::Seal(kOriginal, "CP", storedKey_, c.date, options);
    ASSERT_TRUE(s.Ok()) << s.failure;
    // 1024 bits are 128 bytes, and Base64 writes each started group of 3 bytes as 4 characters: 43
    // groups, 172 characters. A line break in the seal would make it longer.
    EXPECT_EQ(s.seal.size(), 172u) << "a 1024-bit key";
    EXPECT_TRUE(Verifies(s.seal, kOriginal, c.digest)) << c.date;
    // The same seal must fail under the other digest; otherwise the check above would not show
    // which one was used.
    EXPECT_FALSE(Verifies(s.seal, kOriginal, std::string(c.digest) == "-md5" ? "-sha1" : "-md5")) << c.date;
    EXPECT_FALSE(Verifies(s.seal, kOriginal + " ", c.digest)) << "the seal covers exactly the string";
    EXPECT_TRUE(TempEmpty()) << "nothing of the run remains";
    seals.push_back(s.seal);
  }
  EXPECT_NE(seals[0], seals[1]) << "the same string under two digests";
  // An RSA signature of this kind has no random part, so the same string, key and digest give the
  // same seal however the key was handed over. Cases 0 and 3 share a date, as do 1 and 4.
  EXPECT_EQ(seals[0], seals[3]) << "the key through a file signs alike";
  EXPECT_EQ(seals[1], seals[4]);
}

TEST_F(SealTest, TheKeyReachesOpensslOnlyThroughItsInputOrAPrivateFolder) {
  // A stand-in that notes its arguments and its working folder, then runs
  // the real openssl with the same input.
  const fs::path bin = fs::path(folder) / "bin";
  fs::create_directories(bin);
  const std::string log = (fs::path(folder) / "openssl.log").string();
  // The temporary stream is closed at the end of this statement, before the script is run. The
  // script looks up the real program on a fixed path, so that it cannot find itself, and exec
  // passes on the input, which the script has not read.
  std::ofstream(bin / "openssl") << "#!/bin/sh\n"
                                    "log='" << log << "'\n"
                                    "echo \"ARGS: $*\" >> \"$log\"\n"
                                    "echo \"MODE: $(stat -c %a .)\" >> \"$log\"\n"
                                    "echo \"FILES: $(ls -A . | tr '\\n' ' ')\" >> \"$log\"\n"
                                    "real=$(PATH=/usr/local/bin:/usr/bin:/bin command -v openssl)\n"
                                    "exec \"$real\" \"$@\"\n";
  // Replaces the permissions a new file gets, which lack the right to execute.
  fs::permissions(bin / "openssl", fs::perms::owner_all);
  for (bool input : {true, false}) {
    // The script appends to its log, so lines of the first pass would otherwise satisfy, or break,
    // the checks of the second.
    fs::remove(log);
    cfd::SealOptions options;
    options.program = (bin / "openssl").string();
    options.keyThroughInput = input;
    const cfd::SealOutcome s = cfd::Seal(kOriginal, "CP", storedKey_, Date(1, 1, 2011), options);
    ASSERT_TRUE(s.Ok()) << s.failure;
    EXPECT_TRUE(Verifies(s.seal, kOriginal, "-sha1"));
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string seen = text.str();
    // "PRIVATE" is part of the header line of a PEM private key, so its absence shows that the key
    // text was not among the arguments.
    EXPECT_EQ(seen.find("PRIVATE"), std::string::npos) << seen;
    // The signing run works in a private folder of its own under the
    // system's temporary folder.
    EXPECT_NE(seen.find("ARGS: dgst -sha1 -sign " + std::string(input ? "/dev/stdin " : temp_.string())),
              std::string::npos)
        << seen;
    // Mode 700 gives the folder to its owner alone, which matters most in the pass where the key
    // lies in it as a file.
    EXPECT_NE(seen.find("MODE: 700"), std::string::npos) << seen;
    // Through the input, the folder holds just the string to sign. The blank before the line break
    // comes from tr, which turns the break after each name into a blank.
    EXPECT_NE(seen.find(input ? "FILES: Cadena.txt \n" : "FILES: CPPriKey.Pem Cadena.txt \n"), std::string::npos)
        << seen;
    // Signing and encoding are two runs of the program, both logged; -A keeps the Base64 on one
    // line.
    EXPECT_NE(seen.find("ARGS: enc -base64 -A"), std::string::npos) << seen;
    EXPECT_EQ(Left(), std::vector<std::string>()) << "no key file remains";
  }
}

// Each case must fail with the general message and its own cause, leave no seal and no temporary
// files, and not disturb the next call.
TEST_F(SealTest, WithoutOpensslOrAUsableKeyTheFailureIsReported) {
  secret::Key other;  // all zeros: not this installation's key
  const std::string foreign = secret::Seal(files_.keyPem, other);
  struct Case {
    const char* what;
    std::string program;
    const char* path;  // the search path during the call, null: as it is
    std::string key;
    const char* says;
  } cases[] = {
      {"a program setting naming a missing program", "/no/existe/openssl", nullptr, storedKey_, "/no/existe/openssl"},
      {"openssl not on an empty search path", "openssl", "", storedKey_, "openssl"},
      {"a program that signs nothing", "true", nullptr, storedKey_, "no firmó"},
      {"a program that fails", "false", nullptr, storedKey_, "terminó con el código 1"},
      {"no key stored", "", nullptr, "", "no tiene llave privada"},
      {"a key stored in clear", "", nullptr, files_.keyPem, "no está cifrada"},
      {"a key of another installation", "", nullptr, foreign, "no se pudo descifrar"},
      {"a damaged key", "", nullptr, storedKey_.substr(0, storedKey_.size() - 8), "no se pudo descifrar"},
  };
  for (const Case& c : cases) {
    // The path belongs to the whole process, not to the call. An empty path is a case of its own,
    // so null stands for leaving it alone.
    if (c.path) setenv("PATH", c.path, 1);
    cfd::SealOptions options;
    options.program = c.program;
    const cfd::SealOutcome s = cfd::Seal(kOriginal, "CP", c.key, Date(1, 1, 2011), options);
    // Restored before the checks, since Verifies and the second seal below need to find openssl
    // again.
    setenv("PATH", savedPath_.c_str(), 1);
    EXPECT_FALSE(s.Ok()) << c.what;
    EXPECT_TRUE(s.seal.empty()) << c.what;
    EXPECT_NE(s.failure.find("No se pudo sellar el documento"), std::string::npos) << c.what << ": " << s.failure;
    EXPECT_NE(s.failure.find(c.says), std::string::npos) << c.what << ": " << s.failure;
    EXPECT_EQ(s.failure.find("PRIVATE"), std::string::npos) << c.what;
    EXPECT_TRUE(TempEmpty()) << c.what;
    // The next call seals.
    const cfd::SealOutcome again = cfd::Seal(kOriginal, "CP", storedKey_, Date(1, 1, 2011));
    // The seal is verified only if the call succeeded, thanks to the short circuit of &&.
    EXPECT_TRUE(again.Ok() && Verifies(again.seal, kOriginal, "-sha1")) << c.what << ": " << again.failure;
  }

  // Without the installation key file nothing can be sealed.
  const fs::path keyFile = signing::InstallationKeyFile();
  // Moved aside and not deleted, because the stored key can be opened only with this file. The
  // checks up to the move back are EXPECT, which do not leave the test, so the file does return.
  fs::rename(keyFile, fs::path(folder) / "guardada.key");
  const cfd::SealOutcome without = cfd::Seal(kOriginal, "CP", storedKey_, Date(1, 1, 2011));
  EXPECT_FALSE(without.Ok());
  EXPECT_NE(without.failure.find("no existe el archivo de llave"), std::string::npos) << without.failure;
  fs::rename(fs::path(folder) / "guardada.key", keyFile);
}

TEST_F(SealTest, TheProgramSettingChoosesOpenssl) {
  INIClass* settings = KvlComLoad().INIMgr();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(signing::OpensslProgram(), "openssl");
  // The calls below pass no options, so the program can come only from this setting. The failure
  // naming the path shows that a change is seen by the next call.
  settings->Update(signing::kSection, signing::kProgramEntry, "/no/existe/openssl");
  const cfd::SealOutcome missing = cfd::Seal(kOriginal, "CP", storedKey_, Date(1, 1, 2011));
  EXPECT_NE(missing.failure.find("/no/existe/openssl"), std::string::npos) << missing.failure;
  const std::string real = fs::exists("/usr/bin/openssl") ? "/usr/bin/openssl" : "/usr/local/bin/openssl";
  settings->Update(signing::kSection, signing::kProgramEntry, real);
  const cfd::SealOutcome named = cfd::Seal(kOriginal, "CP", storedKey_, Date(1, 1, 2011));
  EXPECT_TRUE(named.Ok() && Verifies(named.seal, kOriginal, "-sha1")) << named.failure;
  // Leaves no program path of this test behind in the settings.
  settings->Update(signing::kSection, signing::kProgramEntry, "");
}

// Both threads seal with the same stored key and document type but different strings and
// alternating digests. If the runs shared a file, a seal would cover the wrong string and fail to
// verify.
TEST_F(SealTest, TwoThreadsSealingAtOnceBothVerify) {
  struct Made {
    std::string original;
    LONG date = 0;
    cfd::SealOutcome outcome;
  };
  std::vector<Made> made[2];
  // Each thread writes to its own list, so no lock is needed; the results are checked after both
  // have ended.
  const auto seal = [this](int thread, std::vector<Made>& into) {
    for (int i = 0; i < 6; ++i) {
      Made m;
      // Thread and turn make each string unique, as in ||T0-3 for the fourth of the first thread.
      m.original = "||T" + std::to_string(thread) + "-" + std::to_string(i) + kOriginal;
      m.date = i % 2 ? Date(12, 31, 2010) : Date(1, 1, 2011);
      m.outcome = cfd::Seal(m.original, "CP", storedKey_, m.date);
      into.push_back(std::move(m));
    }
  };
  // std::thread copies its arguments, so std::ref is needed for the lists here to be filled.
  std::thread a(seal, 0, std::ref(made[0])), b(seal, 1, std::ref(made[1]));
  a.join();
  b.join();
  for (const std::vector<Made>& list : made) {
    ASSERT_EQ(list.size(), 6u);
    for (const Made& m : list) {
      ASSERT_TRUE(m.outcome.Ok()) << m.outcome.failure;
      EXPECT_TRUE(Verifies(m.outcome.seal, m.original, cfd::DigestOption(m.date))) << m.original;
    }
  }
  EXPECT_TRUE(TempEmpty());
}

}  // namespace
}  // namespace kvl::test
