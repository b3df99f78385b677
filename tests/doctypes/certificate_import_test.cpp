#include "documents/doctypes/certificate_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/temp_folder.h"
#include "doctypes/certificate_fixture.h"
#include "runtime/core/datetime.h"

namespace kvl::doctypes::certificate_import_test {
namespace {

namespace fs = std::filesystem;

TEST(CertificateImportParts, PasswordIsTheTextAfterTheFirstEqualsOfTheLastLineWithOne) {
  const std::string longer(40, 'k');
  struct Case {
    const char* text;
    std::optional<std::string> password;
  } cases[] = {
      {"clave=abc\n", "abc"},
      {"clave=a-b c+/=\r\n", "a-b c+/="},  // hyphens, blanks and "=" are the password's own
      {"uno=primera\ndos=segunda\n", "segunda"},
      {"x=1\nsin igual\n", "1"},
      {"=sola", "sola"},
      {"clave=\n", ""},
      {"nada aquí\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordOf(c.text), c.password) << c.text;
  EXPECT_EQ(PasswordOf("clave=" + longer), longer) << "not cut to 32";
}

TEST(CertificateImportParts, DatesAsOpensslPrintsThem) {
  struct Case {
    const char* line;
    std::optional<LONG> date;
  } cases[] = {
      {"notBefore=Jan  5 12:00:00 2024 GMT", Date(1, 5, 2024)},
      {"notAfter=Dec 31 23:59:59 2026 GMT", Date(12, 31, 2026)},
      {"notBefore=Feb 29 00:00:00 2024 GMT", Date(2, 29, 2024)},
      {"notAfter=Sep 30 10:00:00 2030 GMT\n", Date(9, 30, 2030)},
      {"notBefore=Feb 29 00:00:00 2100 GMT", std::nullopt},  // not a leap year
      {"notBefore=jan  5 12:00:00 2024 GMT", std::nullopt},  // month names are exact
      {"notBefore=Ene  5 12:00:00 2024 GMT", std::nullopt},
      {"Jan  5 12:00:00 2024 GMT", std::nullopt},
      {"notBefore=", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(OpensslDate(c.line), c.date) << c.line;
}

TEST(CertificateImportParts, PemBodyIsTheBase64BetweenItsLines) {
  EXPECT_EQ(PemBody("-----BEGIN CERTIFICATE-----\r\nQUJD\r\nREVG\r\n-----END CERTIFICATE-----\r\n"), "QUJDREVG");
  EXPECT_EQ(PemBody("basura\n-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"), "AAAA");
  EXPECT_EQ(PemBody("-----BEGIN PUBLIC KEY-----\nAAAA\n"), "") << "an unfinished block is no body";
  EXPECT_EQ(PemBody(""), "");
}

TEST(CertificateImportParts, CertificateNumberIsTheTextItsSerialEncodes) {
  struct Case {
    const char* line;
    const char* number;
  } cases[] = {
      {"serial=3330303031303030303030313030303030383030\n", "30001000000100000800"},
      {"serial=3330303031303030303030313030303030383030", "30001000000100000800"},
      {"serial=41626331", "Abc1"},
      {"serial=01A2", "01A2"},    // encodes no printable text: the digits themselves
      {"serial=333", "333"},      // an odd count of digits
      {"serial=3320", "3320"},    // a blank is no part of a number
  };
  for (const Case& c : cases) EXPECT_EQ(CertificateNumber(c.line), c.number) << c.line;
}

TEST(CertificateImportParts, ApprovedWhenTheLastLineOfTheSerialAndRfcIsActive) {
  const std::string file =
      "00001000000100000001|01/01/2010|01/01/2012|TPR850101AB1|A\n"
      "\n"
      "00001000000100000002|01/01/2010|01/01/2012|OTR900101XY2|A\n"
      "00001000000100000003|01/01/2011|01/01/2013|TPR850101AB1|A\n"
      "00001000000100000003|01/01/2011|01/01/2013|TPR850101AB1|R\n"
      "00001000000100000004|01/01/2011|01/01/2013|TPR850101AB1  |A|\r\n"
      "00001000000100000005|01/01/2011|01/01/2013|tpr850101ab1|A\n"
      "00001000000100000006|01/01/2011|01/01/2013|TPR850101AB1|AX\n"
      "00001000000100000007|01/01/2011|01/01/2013|TPR850101AB1|R\n"
      "00001000000100000007|01/01/2011|01/01/2013|TPR850101AB1|A\n"
      "00001000000100000008|01/01/2011\n";
  struct Case {
    const char* serial;
    const char* rfc;
    bool active;
  } cases[] = {
      {"00001000000100000001", "TPR850101AB1", true},
      {"00001000000100000004", "TPR850101AB1", true},   // blanks after the RFC and a final "|" do not count
      {"00001000000100000007", "TPR850101AB1", true},   // active again on its later line
      {"00001000000100000003", "TPR850101AB1", false},  // revoked on its later line
      {"00001000000100000002", "TPR850101AB1", false},  // another RFC's
      {"00001000000100000002", "OTR900101XY2", true},
      {"00001000000100000005", "TPR850101AB1", false},  // RFCs compare with their case
      {"00001000000100000006", "TPR850101AB1", false},  // the status is one character
      {"00001000000100000008", "", false},              // a short line matches nothing
      {"00001000000100000009", "TPR850101AB1", false},  // not listed
      {"", "TPR850101AB1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ApprovedActive(file, c.serial, c.rfc), c.active) << c.serial << " " << c.rfc;
}

TEST(CertificateImportParts, ApprovalOfTheCompanysFiscalSeries) {
  const std::string file =
      "TPR850101AB1|11111|2009|A|1|500|\n"
      "TPR850101AB1|22222|2010|B|1|100\n"
      "TPR850101AB1|33333|2011|A|501|1000\r\n"
      "TPR850101AB1|44444|2011|a|1|9\n"
      "OTR900101XY2|55555|2011||1|9\n"
      "TPR850101AB1|66666\n";
  struct Case {
    const char* series;
    std::optional<Approval> approval;
  } cases[] = {
      {"A", Approval{"33333", 2011, 501, 1000}},  // the last line of the series
      {"B", Approval{"22222", 2010, 1, 100}},     // a last folio with no "|" after it is read whole
      {"a", Approval{"44444", 2011, 1, 9}},       // series compare with their case
      {"C", std::nullopt},
      {"", std::nullopt},  // the short line lacks its series and matches nothing
  };
  for (const Case& c : cases) {
    const std::optional<Approval> got = ApprovedFolios(file, "TPR850101AB1", c.series);
    ASSERT_EQ(got.has_value(), c.approval.has_value()) << c.series;
    if (!got) continue;
    EXPECT_EQ(got->number, c.approval->number) << c.series;
    EXPECT_EQ(got->year, c.approval->year);
    EXPECT_EQ(got->firstFolio, c.approval->firstFolio);
    EXPECT_EQ(got->lastFolio, c.approval->lastFolio);
  }
}

// A certificate and key made once for the import tests.
class CertificateImport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Each test runs in a process of its own, several at once: a folder each.
    root_ = new fs::path(fs::path(KAVREL_TEST_OUTPUT) / "doctypes" /
                         ("CertificateImportFiles" + std::to_string(::getpid())));
    fs::remove_all(*root_);
    files_ = new test::CertificateFiles(test::MakeCertificate(*root_ / "sat"));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete files_;
    delete root_;
  }

  void SetUp() override {
    work_ = std::make_unique<test::TempFolder>("doctypes");
    const std::string rfc = "TPR850101AB1";
    // The certificate's own number, and a later active one of the RFC that
    // is not this certificate's.
    Write("certificados.txt", "30001000000100000800|01/01/2010|01/01/2012|" + rfc + "|A\n" +
                                  "30001000000100000999|01/01/2010|01/01/2012|" + rfc + "|A\n");
    Write("folios.txt", rfc + "|12345|2010|CP|1|5000\n");
    sources_.certificateFile = files_->certificate;
    sources_.keyFile = files_->key;
    sources_.passwordFile = files_->passwordFile;
    sources_.series = "CP";
    sources_.rfc = rfc;
    sources_.approvedCertificates = *work_ / "certificados.txt";
    sources_.approvedFolios = *work_ / "folios.txt";
  }

  void Write(const std::string& name, const std::string& text) { work_->Write(name, text); }

  // Values as a type holds them before the import.
  static ImportValues Previous() {
    ImportValues v;
    v.certificate = "CERTIFICADO ANTERIOR";
    v.publicKey = "PUBLICA ANTERIOR";
    v.privateKey = "-----BEGIN PRIVATE KEY-----\nANTERIOR\n-----END PRIVATE KEY-----\n";
    v.serial = "SERIE ANTERIOR";
    v.start = Date(1, 1, 2001);
    v.end = Date(1, 1, 2003);
    v.approvalYear = 2001;
    v.approvalNumber = "999";
    v.firstFolio = 7;
    v.lastFolio = 8;
    return v;
  }

  static fs::path* root_;
  static test::CertificateFiles* files_;
  std::unique_ptr<test::TempFolder> work_;
  ImportSources sources_;
};
fs::path* CertificateImport::root_ = nullptr;
test::CertificateFiles* CertificateImport::files_ = nullptr;

TEST_F(CertificateImport, FillsEverythingAndPassesThePasswordOnlyOnStandardInput) {
  const std::string log = *work_ / "openssl.log";
  sources_.program = test::RecordingOpenssl(work_->Root() / "bin", log);
  const std::vector<std::string> before = test::FilesUnder(*root_), workBefore = test::FilesUnder(work_->Root());
  ImportValues v = Previous();
  const ImportOutcome outcome = ImportCertificate(sources_, v);
  ASSERT_TRUE(outcome.Ok()) << (outcome.failures.empty() ? "" : outcome.failures.front());
  EXPECT_EQ(v.certificate, files_->certificateBody);
  EXPECT_EQ(v.publicKey, files_->publicKeyBody);
  EXPECT_EQ(v.privateKey, files_->keyPem) << "the whole PEM with its line breaks";
  EXPECT_EQ(v.start, OpensslDate(files_->startLine));
  EXPECT_EQ(v.end, OpensslDate(files_->endLine));
  EXPECT_GT(v.end, v.start);
  EXPECT_EQ(v.serial, "30001000000100000800") << "the certificate's own number";
  EXPECT_EQ(v.approvalNumber, "12345");
  EXPECT_EQ(v.approvalYear, 2010u);
  EXPECT_EQ(v.firstFolio, 1u);
  EXPECT_EQ(v.lastFolio, 5000u);

  std::ifstream in(log);
  std::string line, args;
  int runs = 0;
  while (std::getline(in, line))
    if (line.rfind("ARGS: ", 0) == 0) {
      ++runs;
      args += line + "\n";
    } else {
      EXPECT_EQ(line.find(files_->password + "x"), std::string::npos);
    }
  EXPECT_EQ(runs, 6);
  EXPECT_EQ(args.find(files_->password), std::string::npos) << args;
  EXPECT_NE(args.find("-passin stdin"), std::string::npos) << args;
  // No work file anywhere: the certificate's folder is as it was, and the
  // working folder holds only the stand-in and its log.
  EXPECT_EQ(test::FilesUnder(*root_), before);
  std::vector<std::string> expected = workBefore;
  expected.push_back("openssl.log");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(test::FilesUnder(work_->Root()), expected);
}

TEST_F(CertificateImport, AFailedStepKeepsEveryPreviousValueAndSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(ImportSources&)> change;
    const char* said;     // in the failure
    bool opensslKept;     // certificate, keys and dates kept
  } cases[] = {
      {"wrong password", [&](ImportSources& s) { s.passwordFile = *work_ / "mala.txt"; },
       "No se pudo convertir la llave privada", true},
      {"damaged certificate", [&](ImportSources& s) { s.certificateFile = *work_ / "dañado.cer"; },
       "No se pudo convertir el certificado digital", true},
      {"no key file", [&](ImportSources& s) { s.keyFile = *work_ / "falta.key"; },
       "No existe el archivo de llave privada", true},
      {"no key file named", [&](ImportSources& s) { s.keyFile = ""; }, "No existe el archivo de llave privada", true},
      {"no password in its file", [&](ImportSources& s) { s.passwordFile = *work_ / "sin_igual.txt"; },
       "no tiene una línea", true},
      {"no matching approval line", [&](ImportSources& s) { s.series = "ZZ"; }, "No hay folios aprobados", false},
      {"certificate revoked",
       [&](ImportSources&) {
         Write("certificados.txt", "30001000000100000800|a|b|TPR850101AB1|A\n30001000000100000800|a|b|TPR850101AB1|R\n");
       },
       "El certificado 30001000000100000800 no está aprobado y activo para el R.F.C. TPR850101AB1", true},
      {"certificate of another RFC",
       [&](ImportSources&) { Write("certificados.txt", "30001000000100000800|a|b|OTR900101XY2|A\n"); },
       "no está aprobado y activo", true},
      {"certificate not listed",
       [&](ImportSources&) { Write("certificados.txt", "30001000000100000999|a|b|TPR850101AB1|A\n"); },
       "no está aprobado y activo", true},
      {"approved-certificates file missing", [&](ImportSources& s) { s.approvedCertificates = *work_ / "no_hay.txt"; },
       "No existe el archivo de certificados aprobados", true},
  };
  for (const Case& c : cases) {
    SetUp();
    Write("dañado.cer", "esto no es un certificado");
    Write("mala.txt", "clave=otra\n");
    Write("sin_igual.txt", "otra\n");
    c.change(sources_);
    ImportValues v = Previous();
    const ImportOutcome outcome = ImportCertificate(sources_, v);
    EXPECT_TRUE(outcome.ran) << c.what;
    ASSERT_FALSE(outcome.failures.empty()) << c.what;
    std::string said;
    for (const std::string& f : outcome.failures) said += f + "\n";
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    const ImportValues p = Previous();
    if (c.opensslKept) {
      EXPECT_EQ(v.certificate, p.certificate) << c.what;
      EXPECT_EQ(v.publicKey, p.publicKey) << c.what;
      EXPECT_EQ(v.privateKey, p.privateKey) << c.what;
      EXPECT_EQ(v.start, p.start) << c.what;
      EXPECT_EQ(v.end, p.end) << c.what;
    } else {
      EXPECT_EQ(v.privateKey, files_->keyPem) << c.what;
    }
    if (std::string(c.what) == "no matching approval line") {
      EXPECT_EQ(v.approvalNumber, p.approvalNumber);
      EXPECT_EQ(v.approvalYear, p.approvalYear);
      EXPECT_EQ(v.firstFolio, p.firstFolio);
      EXPECT_EQ(v.lastFolio, p.lastFolio);
    }
    if (c.opensslKept) { EXPECT_EQ(v.serial, p.serial) << c.what; }
  }
}

TEST_F(CertificateImport, WrongPasswordCarriesOpensslsOwnMessage) {
  Write("mala.txt", "clave=otra\n");
  sources_.passwordFile = *work_ / "mala.txt";
  ImportValues v = Previous();
  const ImportOutcome outcome = ImportCertificate(sources_, v);
  ASSERT_EQ(outcome.failures.size(), 1u);
  const std::string& f = outcome.failures.front();
  EXPECT_GT(f.size(), std::string("No se pudo convertir la llave privada:\n").size()) << f;
  EXPECT_EQ(f.find("otra"), std::string::npos) << "the password is not repeated";
}

TEST_F(CertificateImport, NoCertificateFileDoesNothingAndSaysNothing) {
  for (const std::string& name : {std::string(), *work_ / "no_existe.cer"}) {
    sources_.certificateFile = name;
    ImportValues v = Previous();
    const ImportOutcome outcome = ImportCertificate(sources_, v);
    EXPECT_FALSE(outcome.ran);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(v.serial, Previous().serial) << "not even the approvals are read";
  }
}

// A company that names no approved-certificates file takes the
// certificate's number unchecked; one without an approved-folios file keeps
// the approval.
TEST_F(CertificateImport, ApprovalFilesNotNamedLeaveTheirChecksAndValues) {
  sources_.approvedCertificates = "";
  sources_.approvedFolios = *work_ / "no_hay.txt";
  ImportValues v = Previous();
  EXPECT_TRUE(ImportCertificate(sources_, v).Ok());
  EXPECT_EQ(v.serial, "30001000000100000800");
  EXPECT_EQ(v.approvalNumber, Previous().approvalNumber);
  EXPECT_EQ(v.certificate, files_->certificateBody);
}

TEST(CertificateImportLarge, AFourThousandBitKeyComesWhole) {
  test::TempFolder work("doctypes");
  const test::CertificateFiles files = test::MakeCertificate(work.Root() / "sat", 4096, "x");
  ImportSources s;
  s.certificateFile = files.certificate;
  s.keyFile = files.key;
  s.passwordFile = files.passwordFile;
  ImportValues v;
  ASSERT_TRUE(ImportCertificate(s, v).Ok());
  EXPECT_EQ(v.privateKey, files.keyPem);
  EXPECT_EQ(v.serial, files.number);
  EXPECT_GT(v.privateKey.size(), 3000u);
}

}  // namespace
}  // namespace kvl::doctypes
