/*
 * Builds what the electronic-invoice tests run on: table rows inserted through the managers, one
 * document set straight into the buffers, and a key and certificate made with openssl.
 * SigningTest::SetUp runs the base set-up first, then points TMPDIR into the test's own folder and
 * reads the sealed key back into storedKey_; TearDown restores the environment before the base's
 * turn. The line and amount helpers write the same document key as PositionDocument, CP 123, so
 * their rows belong to the document it positions.
 */
#include "cfd/cfd_fixture.h"

#include <cstdlib>
#include <fstream>

#include "common/signing/signing_key.h"
#include "runtime/core/process.h"
#include "runtime/core/secret.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"

namespace kvl::test {

namespace fs = std::filesystem;

// Failure is reported with EXPECT, because gtest's ASSERT needs a function returning void. The
// caller therefore goes on with whatever output there was.
std::string RunOpenssl(const std::vector<std::string>& args, std::optional<std::string> input) {
  process::Options o;
  o.input = std::move(input);
  o.timeout = std::chrono::seconds(120);
  const process::Result r = process::Run("openssl", args, o);
  EXPECT_TRUE(r.Ok()) << process::Explain(r);
  return r.output;
}

void SigningTest::SetUp() {
  CfdTest::SetUp();
  // Private folders are made here, so the test sees what stays behind.
  temp_ = fs::path(folder) / "tmp";
  fs::create_directories(temp_);
  // Null is turned into an empty string here, since a std::string cannot be built from a null
  // pointer. TearDown takes empty to mean unset.
  savedTemp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", temp_.c_str(), 1);
  savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";

  files_ = MakeCertificate(fs::path(folder) / "sat", 1024);
  publicKey_ = (fs::path(folder) / "sat" / "pub.pem").string();
  // The temporary stream closes at the end of this statement, so the PEM file is complete before
  // Verifies hands its path to openssl.
  std::ofstream(publicKey_) << RunOpenssl({"x509", "-inform", "DER", "-in", files_.certificate, "-pubkey", "-noout"});

  // The key stored in the document type as the type's form stores it.
  std::string error;
  const std::optional<secret::Key> key = signing::InstallationKey(true, error);
  ASSERT_TRUE(key) << error;
  Add(Access::KVL02100, TDOC, [&](KVL02100& r) {
    r.KVL02101 = "CP";
    r.KVL02102 = "Carta Porte";
    r.KVL02156 = secret::Seal(files_.keyPem, *key);
  });
  // Fetched back through the table, so storedKey_ holds what a reader of the row gets and not the
  // value just assigned. The key field must be set before TryFetch, which looks the row up by it.
  Access::KVL02100->Open();
  TDOC.KVL02101 = "CP";
  ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
  Access::KVL02100->Close();
  storedKey_ = std::string(TDOC.KVL02156.Clip());
  // A PEM private key carries this word in its header line, so finding it would mean the key was
  // stored in the clear.
  ASSERT_EQ(storedKey_.find("PRIVATE"), std::string::npos);
}

void SigningTest::TearDown() {
  // Tests may empty PATH to make openssl unreachable. Restoring it here also covers a test that an
  // ASSERT ended early.
  setenv("PATH", savedPath_.c_str(), 1);
  if (savedTemp_.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", savedTemp_.c_str(), 1);
  CfdTest::TearDown();
}

// The seal is base64 on one line, decoded to a file, and the original is written in binary so that
// its bytes reach openssl unchanged. A seal that does not match gives false; a failed decoding
// also fails the test, through RunOpenssl.
bool SigningTest::Verifies(const std::string& seal, const std::string& original, const std::string& digest,
                           const std::string& publicKey) {
  const fs::path dir = fs::path(folder) / "check";
  fs::create_directories(dir);
  std::ofstream(dir / "data.txt", std::ios::binary) << original;
  std::ofstream(dir / "sig.bin", std::ios::binary) << RunOpenssl({"base64", "-d", "-A"}, seal);
  process::Options o;
  o.timeout = std::chrono::seconds(120);
  // Run directly, because RunOpenssl would fail a test that expects the answer false.
  const process::Result r = process::Run(
      "openssl", {"dgst", digest, "-verify", publicKey.empty() ? publicKey_ : publicKey, "-signature", (dir / "sig.bin").string(), (dir / "data.txt").string()},
      o);
  return r.Ok() && r.output.find("Verified OK") != std::string::npos;
}


void CfdTest::Design(const std::vector<DesignRow>& rows) {
  // Rows go in one by one in the vector's order, which the autonumbering turns into the design's
  // order.
  for (const DesignRow& r : rows)
    Design(r.node, r.source, r.value, r.position, r.use, r.element, r.attribute, r.section);
}

void CfdTest::Design(const char* node, const char* source, const char* value, ULONG position, const char* use,
                     const char* element, const char* attribute, const char* section) {
  Add(Access::KVL02500, TCFD, [&](KVL02500& r) {
    r.KVL02502 = node;
    r.KVL02503 = source;
    r.KVL02504 = element;
    r.KVL02505 = attribute;
    r.KVL02506 = value;
    r.KVL02507 = position;
    r.KVL02508 = use;
    r.KVL02509 = section;
  });
}

void CfdTest::PositionDocument() {
  // Each buffer is replaced by a new record before it is filled, so no field keeps a value from a
  // row handled earlier.
  KAVREL = KVL00000();
  KAVREL.KVL00003 = "Transportes Ñandú, S.A. de C.V.";
  KAVREL.KVL00015 = "TÑA-010101-ab1";
  TDOC = KVL02100();
  TDOC.KVL02101 = "CP";
  TDOC.KVL02161 = "A";
  MDOC = KVL02800();
  MDOC.KVL02801 = "CP";
  MDOC.KVL02802 = 123;
  MDOC.KVL02803 = 20;
  MDOC.KVL02805 = Date(3, 5, 2011);
  CPOR = KVL02830();
  CPOR.KVL02831 = "CP";
  CPOR.KVL02832 = 123;
  CPOR.KVL02833 = 20;
  CPOR.KVL02834 = 30;
  CPOR.KVL02847 = "Remitente";
  FEDOC = KVL02860();
  FEDOC.KVL02861 = "CP";
  FEDOC.KVL02862 = 123;
  FEDOC.KVL02863 = static_cast<ULONG>(Time(9, 7, 5));
  FEDOC.KVL02873 = "A";
}

void CfdTest::GoodsLine(ULONG line, const char* contents, const char* quantity, ULONG packaging,
                        const char* freight) {
  Add(Access::KVL02910, DCPOR, [&](KVL02910& r) {
    r.KVL02911 = "CP";
    r.KVL02912 = 123;
    r.KVL02913 = line;
    r.KVL02914 = contents;
    r.KVL02915 = Decimal<11, 3>(quantity);
    r.KVL02916 = packaging;
    r.KVL02920 = Decimal<11, 2>(freight);
  });
}

// Quantity takes three decimals, price five and subtotal two. The subtotal is stored as given, not
// computed from the other two, so a test may pass figures that do not multiply out.
void CfdTest::ItemLine(ULONG line, const char* description, const char* quantity, const char* price,
                       const char* subtotal) {
  Add(Access::KVL02900, DDOC, [&](KVL02900& r) {
    r.KVL02901 = "CP";
    r.KVL02902 = 123;
    r.KVL02903 = line;
    r.KVL02905 = description;
    r.KVL02906 = "PZA";
    r.KVL02911 = Decimal<11, 3>(quantity);
    r.KVL02910 = Decimal<13, 5>(price);
    r.KVL02918 = Decimal<11, 2>(subtotal);
  });
}

void CfdTest::ConceptAmount(ULONG concept_, const char* description, const char* amount, const char* vat) {
  Access::KVL02200->Open();
  Access::KVL02200->ClearBuffer();
  VCON.KVL02201 = concept_;
  const bool known = Access::KVL02200->TryFetch(KVL02200::PKID_CONCEPTO) == Level::Benign;
  // Closed before Add, which opens and closes the table itself.
  Access::KVL02200->Close();
  // The concept is inserted only when its number is new. For a known one the description argument
  // is ignored and the stored row stays as it is.
  if (!known)
    Add(Access::KVL02200, VCON, [&](KVL02200& r) {
      r.KVL02201 = concept_;
      r.KVL02202 = description;
    });
  Add(Access::KVL02820, VDOC, [&](KVL02820& r) {
    r.KVL02821 = "CP";
    r.KVL02822 = 123;
    r.KVL02823 = concept_;
    r.KVL02824 = Decimal<11, 2>(amount);
    r.KVL02825 = Decimal<11, 2>(vat);
  });
}

}  // namespace kvl::test
