// The checks' fixture: the type "CP" issuing electronic invoices with a key
// and certificate made by openssl, the authority's design, documents issued
// by the generator, and what their rows and XML files hold afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cfd/cfd_fixture.h"
#include "common/cfd/generator.h"
#include "common/signing/signing_key.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "utilities/seal_check/seal_check.h"

namespace kvl::test {

struct StoredInvoice {
  bool found = false;
  ULONG year = 0;
  std::string number, certificate, serial, original, seal, reason;
  auto Tie() const { return std::tie(found, year, number, certificate, serial, original, seal, reason); }
  bool operator==(const StoredInvoice& o) const { return Tie() == o.Tie(); }
};

inline const LONG kOld = Date(12, 31, 2010), kNew = Date(1, 1, 2011);

class SealCheckTest : public SigningTest {
 protected:
  void SetUp() override {
    SigningTest::SetUp();
    xml_ = std::filesystem::path(folder) / "xml";
    std::filesystem::create_directories(xml_);
    ChangeType([this](KVL02100& t) {
      t.KVL02121 = "cp.cer";
      t.KVL02124 = 2010;
      t.KVL02125 = "12345";
      t.KVL02153 = "CERTIFICADO";
      t.KVL02154 = "00001000000100000800";
      t.KVL02132 = xml_.string() + "/";
    });
    Design(AuthorityDesign());
  }

  // Changes the stored type "CP".
  void ChangeType(const std::function<void(KVL02100&)>& change) {
    const OpenTables open({Access::KVL02100});
    ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "CP"));
    change(TDOC);
    ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
  }

  // The type's key and certificate replaced by a new pair; the public key's
  // PEM file, for the check of seals made with it.
  std::string RenewKey() {
    const std::filesystem::path dir = std::filesystem::path(folder) / "sat2";
    const CertificateFiles renewed = MakeCertificate(dir, 1024, "Otra-Clave=2", "30001000000100000801");
    const std::string pub = (dir / "pub.pem").string();
    std::ofstream(pub) << RunOpenssl({"x509", "-inform", "DER", "-in", renewed.certificate, "-pubkey", "-noout"});
    std::string error;
    const std::optional<secret::Key> key = signing::InstallationKey(false, error);
    EXPECT_TRUE(key) << error;
    if (key) ChangeType([&](KVL02100& t) { t.KVL02156 = secret::Seal(renewed.keyPem, *key); });
    return pub;
  }

  // A saved document: master, waybill data and electronic-invoice data.
  void Document(ULONG folio, LONG date, bool waybill = true, bool invoice = true) {
    Add(Access::KVL02800, MDOC, [&](KVL02800& r) {
      r.KVL02801 = "CP";
      r.KVL02802 = folio;
      r.KVL02805 = date;
    });
    if (waybill)
      Add(Access::KVL02830, CPOR, [&](KVL02830& r) {
        r.KVL02831 = "CP";
        r.KVL02832 = folio;
        r.KVL02847 = "Remitente";
      });
    if (invoice)
      Add(Access::KVL02860, FEDOC, [&](KVL02860& r) {
        r.KVL02861 = "CP";
        r.KVL02862 = folio;
        r.KVL02863 = static_cast<ULONG>(Time(9, 0, 0));
      });
  }

  // The documents sealed and written as the generator issues them.
  void Issue(LONG first, LONG last) {
    const cfd::GenerateOutcome o = cfd::Generate("CP", first, last);
    ASSERT_TRUE(o.failures.empty()) << o.failures.front();
    ASSERT_FALSE(o.sealed.empty());
  }

  StoredInvoice Read(ULONG folio) {
    const OpenTables open({Access::KVL02860});
    StoredInvoice s;
    s.found = Fetch(KVL02860::PKID_DOCUMENTO, "CP", folio);
    s.year = FEDOC.KVL02864;
    s.number = FEDOC.KVL02865.Get();
    s.certificate = FEDOC.KVL02866.Get();
    s.serial = FEDOC.KVL02867.Get();
    s.original = FEDOC.KVL02868.Get();
    s.seal = FEDOC.KVL02869.Get();
    s.reason = FEDOC.KVL02872.Get();
    return s;
  }

  // Writes the stored row's fields through change, as an edit elsewhere would.
  void ChangeRow(ULONG folio, const std::function<void(KVL02860&)>& change) {
    const OpenTables open({Access::KVL02860});
    ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "CP", folio));
    change(FEDOC);
    ASSERT_EQ(Access::KVL02860->TryUpdate(), Level::Benign);
  }

  std::filesystem::path Xml(ULONG folio) {
    char name[32];
    std::snprintf(name, sizeof name, "CP%06u.xml", static_cast<unsigned>(folio));
    return xml_ / name;
  }
  static std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Marks every XML file, to see which ones a check rewrites.
  void MarkFiles() {
    for (const auto& e : std::filesystem::directory_iterator(xml_))
      std::ofstream(e.path(), std::ios::binary) << "marca";
  }

  // The stored seal verifies over the stored string with the digest of the
  // document's date (and the public key given), and the XML file carries
  // both with the stored approval number.
  void ExpectSealed(ULONG folio, LONG date, const std::string& publicKey = {}) {
    const StoredInvoice s = Read(folio);
    ASSERT_TRUE(s.found) << folio;
    ASSERT_FALSE(s.seal.empty()) << folio;
    EXPECT_TRUE(Verifies(s.seal, s.original, cfd::DigestOption(date), publicKey)) << folio;
    const std::string xml = FileText(Xml(folio));
    EXPECT_NE(xml.find("sello=\"" + s.seal + "\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("noAprobacion=\"" + s.number + "\""), std::string::npos) << xml;
  }

  // Files under the test's folder, outside the certificates' own, named as
  // a key file or holding a private key.
  std::vector<std::string> KeyFilesLeft() {
    std::vector<std::string> left;
    for (const std::string& f : FilesUnder(folder)) {
      if (f.rfind("sat", 0) == 0) continue;
      if (f.find("PriKey") != std::string::npos ||
          FileText(std::filesystem::path(folder) / f).find("PRIVATE KEY") != std::string::npos)
        left.push_back(f);
    }
    return left;
  }

  std::filesystem::path xml_;
};

}  // namespace kvl::test
