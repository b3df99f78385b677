// The original-string and seal checks of stored electronic invoices: which
// document they check, what they report, and what a rebuild stores and
// writes or, failing, leaves as it was.
#include "utilities/seal_check/seal_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "runtime/ui/headless.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "sealcheck/sealcheck_fixture.h"
#include "support/outside_sql.h"

namespace kvl::test::seal_check_test {
namespace {

namespace fs = std::filesystem;
using sealcheck::CheckOriginalString;
using sealcheck::CheckOutcome;
using sealcheck::CheckSeal;

const std::vector<std::string> kUpdateFailed = {"No se pudo actualizar tabla de documentos ..."};

// The review's call for one document with or without the rebuild: the
// string first, then the seal of the string stored by then.
std::pair<CheckOutcome, CheckOutcome> Review(ULONG folio, bool rebuild) {
  CheckOutcome string = CheckOriginalString("CP", static_cast<LONG>(folio), static_cast<LONG>(folio), rebuild);
  CheckOutcome seal = CheckSeal("CP", static_cast<LONG>(folio), static_cast<LONG>(folio), rebuild);
  return {std::move(string), std::move(seal)};
}

TEST_F(SealCheckTest, TheDocumentCheckedIsTheFirstElectronicOneOfTheRange) {
  Document(1, kNew, false, true);  // no waybill data
  Document(2, kNew, true, false);  // no electronic-invoice data
  Document(3, kNew);
  Document(4, kNew);
  Document(6, kNew);
  Issue(1, 0);
  struct Case {
    LONG first, last;
    ULONG checked;
  };
  const Case cases[] = {{1, 0, 3}, {1, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 3}, {4, 4, 4}, {4, 6, 4},
                        {5, 5, 0}, {5, 0, 6}, {7, 0, 0}, {0, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    const CheckOutcome string = CheckOriginalString("CP", c.first, c.last, true);
    EXPECT_EQ(string.folio, c.checked);
    EXPECT_EQ(string.differs, 0);
    EXPECT_FALSE(string.stored);
  }
  EXPECT_EQ(CheckSeal("CP", 5, 0, false).folio, 6u);
  for (const char* type : {"CP  ", "cp"}) {
    EXPECT_EQ(CheckOriginalString(type, 5, 0, false).folio, 6u) << type;
    EXPECT_EQ(CheckOriginalString(type, 4, 4, false).folio, 4u) << type;
  }
  EXPECT_EQ(CheckOriginalString("XX", 1, 0, false).folio, 0u);

  // A type without a certificate file is never checked, whatever its
  // documents carry; no signing run starts.
  ChangeType([](KVL02100& t) { t.KVL02121 = ""; });
  MarkFiles();
  for (const bool rebuild : {false, true}) {
    EXPECT_EQ(CheckOriginalString("CP", 1, 0, rebuild).folio, 0u);
    EXPECT_EQ(CheckSeal("CP", 1, 0, rebuild).folio, 0u);
  }
  EXPECT_EQ(FileText(Xml(3)), "marca");
  EXPECT_TRUE(TempEmpty());
}

// Issued and unchanged: both checks pass; only the seal's rebuild writes,
// the same row and the file anew.
TEST_F(SealCheckTest, AnUnchangedDocumentPassesAndOnlyTheSealRebuildWrites) {
  Document(1, kNew);
  Issue(1, 1);
  MarkFiles();
  const StoredInvoice issued = Read(1);
  for (const bool rebuild : {false, true}) {
    const CheckOutcome string = CheckOriginalString("CP", 1, 1, rebuild);
    EXPECT_EQ(string.differs, 0);
    EXPECT_FALSE(string.stored);
  }
  const CheckOutcome compared = CheckSeal("CP", 1, 1, false);
  EXPECT_EQ(compared.folio, 1u);
  EXPECT_EQ(compared.differs, 0);
  EXPECT_FALSE(compared.stored);
  EXPECT_EQ(FileText(Xml(1)), "marca");
  EXPECT_EQ(Read(1), issued);

  const CheckOutcome rebuilt = CheckSeal("CP", 1, 1, true);
  EXPECT_EQ(rebuilt.differs, 0);
  EXPECT_TRUE(rebuilt.stored);
  EXPECT_TRUE(rebuilt.failures.empty());
  EXPECT_EQ(Read(1), issued);
  ExpectSealed(1, kNew);

  // The same through the exported procedures.
  for (const char* name : {"ValidaCadena", "ValidaSello"}) {
    const auto check = ui::FindFunction<CheckSignature>(name);
    ASSERT_TRUE(check) << name;
    EXPECT_EQ(check("CP", 1, 1, 1), 0) << name;
  }
  EXPECT_TRUE(KeyFilesLeft().empty());
}

// The type's approval and certificate renewed after issue: the string
// check reports every document; the seal of the stored string still holds.
// With the rebuild both report it, and the document then carries the new
// data, a string and seal that verify, and its file; checked again, both
// pass.
TEST_F(SealCheckTest, ARenewedApprovalIsReportedAndTheRebuildStoresStringSealAndFile) {
  Document(1, kOld);
  Document(2, kNew);
  Issue(1, 2);
  ChangeType([](KVL02100& t) {
    t.KVL02124 = 2012;
    t.KVL02125 = "99999";
    t.KVL02154 = "00001000000100000999";
  });
  MarkFiles();
  const StoredInvoice issued = Read(1);
  const auto [string, seal] = Review(1, false);
  EXPECT_EQ(string.differs, 1);
  EXPECT_EQ(seal.differs, 0);
  EXPECT_FALSE(string.stored || seal.stored);
  EXPECT_EQ(Read(1), issued);
  EXPECT_EQ(FileText(Xml(1)), "marca");

  for (const ULONG folio : {1u, 2u}) {
    SCOPED_TRACE(folio);
    const auto [rebuiltString, rebuiltSeal] = Review(folio, true);
    EXPECT_EQ(rebuiltString.differs, 1);
    EXPECT_EQ(rebuiltSeal.differs, 1);
    EXPECT_TRUE(rebuiltString.stored && rebuiltSeal.stored);
    EXPECT_TRUE(rebuiltString.failures.empty() && rebuiltSeal.failures.empty());
    const StoredInvoice s = Read(folio);
    EXPECT_EQ(s.year, 2012u);
    EXPECT_EQ(s.number, "99999");
    EXPECT_EQ(s.serial, "00001000000100000999");
    EXPECT_NE(s.original.find("|99999|2012|"), std::string::npos) << s.original;
    ExpectSealed(folio, folio == 1 ? kOld : kNew);
    const auto [again, againSeal] = Review(folio, false);
    EXPECT_EQ(again.differs, 0);
    EXPECT_EQ(againSeal.differs, 0);
  }
  EXPECT_TRUE(KeyFilesLeft().empty());
  EXPECT_TRUE(TempEmpty());
}

// A new key: the string holds, the seal differs; compared only, nothing is
// stored; rebuilt, the seal verifies with the new certificate's key.
TEST_F(SealCheckTest, ARenewedKeyChangesTheSealAlone) {
  Document(1, kNew);
  Issue(1, 1);
  const std::string publicKey = RenewKey();
  MarkFiles();
  const StoredInvoice issued = Read(1);
  const auto [string, seal] = Review(1, false);
  EXPECT_EQ(string.differs, 0);
  EXPECT_EQ(seal.differs, 1);
  EXPECT_TRUE(seal.failures.empty());
  EXPECT_EQ(Read(1), issued);
  EXPECT_EQ(FileText(Xml(1)), "marca");

  const CheckOutcome rebuilt = CheckSeal("CP", 1, 1, true);
  EXPECT_EQ(rebuilt.differs, 1);
  EXPECT_TRUE(rebuilt.stored);
  EXPECT_NE(Read(1).seal, issued.seal);
  EXPECT_EQ(Read(1).original, issued.original);
  ExpectSealed(1, kNew, publicKey);
  EXPECT_FALSE(Verifies(Read(1).seal, issued.original, "-sha1"));
  EXPECT_EQ(CheckSeal("CP", 1, 1, false).differs, 0);
  EXPECT_TRUE(KeyFilesLeft().empty());
}

// The procedures show their failures; a review over documents that cannot
// be signed (no openssl on the station) is told why once, not per document,
// and each document is still reported.
TEST_F(SealCheckTest, TheProceduresShowASigningFailureOncePerCause) {
  for (ULONG f = 1; f <= 3; ++f) Document(f, kNew);
  Issue(1, 3);
  const auto server = std::make_shared<ui::HeadlessServer>();
  ui::SetWindowServer(server);
  fs::create_directories(folder + "sin-programas");
  setenv("PATH", (folder + "sin-programas").c_str(), 1);
  std::atomic<int> reported{0};
  ui::START([&] {
    for (LONG f = 1; f <= 3; ++f) reported += ValidaSello("CP", f, f, 1);
  });
  ASSERT_TRUE(server->WaitDialog());
  const std::optional<ui::ShownMessage> box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "A V I S O");
  EXPECT_EQ(box->text.rfind("CP 1: No se pudo sellar el documento: ", 0), 0u) << box->text;
  EXPECT_TRUE(server->Answer("OK").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(30)));
  EXPECT_EQ(server->Messages().size(), 1u);
  EXPECT_EQ(reported, 3);
  EXPECT_TRUE(server->Shutdown());
  ui::SetWindowServer(nullptr);
}

// A document never issued has no string: nothing is signed or stored, not
// even the type's data refreshed in the buffer.
TEST_F(SealCheckTest, ABlankStringIsNeitherSignedNorStored) {
  Document(1, kNew);
  const StoredInvoice blank = Read(1);
  const CheckOutcome seal = CheckSeal("CP", 1, 1, true);
  EXPECT_EQ(seal.folio, 1u);
  EXPECT_EQ(seal.differs, 0);
  EXPECT_FALSE(seal.stored);
  EXPECT_TRUE(seal.failures.empty());
  EXPECT_EQ(Read(1), blank);
  EXPECT_FALSE(fs::exists(Xml(1)));
  EXPECT_TRUE(TempEmpty());
}

// A signing run that gives no seal: the document is reported, and with the
// rebuild its stored seal, row and file stay as they were.
TEST_F(SealCheckTest, ARebuildWithoutASealKeepsTheStoredOne) {
  Document(1, kNew);
  Issue(1, 1);
  ChangeType([](KVL02100& t) { t.KVL02125 = "99999"; });
  MarkFiles();
  const StoredInvoice issued = Read(1);
  const std::string missing = folder + "no-hay/openssl";
  for (const std::string& program : {missing, std::string("/bin/true")}) {
    SCOPED_TRACE(program);
    for (const bool rebuild : {false, true}) {
      const CheckOutcome seal = CheckSeal("CP", 1, 1, rebuild, {program});
      EXPECT_EQ(seal.differs, 1);
      EXPECT_FALSE(seal.stored);
      ASSERT_EQ(seal.failures.size(), 1u);
      EXPECT_EQ(seal.failures[0].rfind("CP 1: No se pudo sellar el documento: ", 0), 0u) << seal.failures[0];
      EXPECT_EQ(seal.failures[0].find("Se conserva el sello guardado.") != std::string::npos, rebuild);
    }
  }
  EXPECT_EQ(Read(1), issued);
  EXPECT_EQ(FileText(Xml(1)), "marca");
  EXPECT_TRUE(KeyFilesLeft().empty());
  EXPECT_TRUE(TempEmpty());
}

// A string far longer than the old 5,000 characters, differing only near its
// end, is reported and stored whole; its seal verifies over the whole.
TEST_F(SealCheckTest, AStringDifferingNearItsEndIsReportedAndStoredWhole) {
  Empty(Access::KVL02500);
  std::vector<DesignRow> design = AuthorityDesign();
  for (DesignRow& r : design)
    if (r.attribute == std::string_view("noCertificado")) r.position = 999;
  Design(design);
  ChangeType([](KVL02100& t) { t.KVL02154 = std::string(4990, 'N'); });
  Document(1, kNew);
  Issue(1, 1);
  ASSERT_GT(Read(1).original.size(), 5000u);
  ChangeType([](KVL02100& t) { t.KVL02154 = std::string(4989, 'N') + "X"; });
  const auto [string, seal] = Review(1, true);
  EXPECT_EQ(string.differs, 1);
  EXPECT_TRUE(string.stored);
  EXPECT_EQ(seal.differs, 1);
  const StoredInvoice s = Read(1);
  EXPECT_EQ(s.original.substr(s.original.size() - 4), "NX||");
  ExpectSealed(1, kNew);
  EXPECT_EQ(Review(1, false).first.differs, 0);
}

// A write the database refuses: reported, the row as it was, no file.
TEST_F(SealCheckTest, AFailedUpdateLeavesTheRowAndTheFile) {
  Document(1, kNew);
  Issue(1, 1);
  ChangeType([](KVL02100& t) { t.KVL02125 = "99999"; });
  MarkFiles();
  const StoredInvoice issued = Read(1);
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refuse BEFORE UPDATE ON KVL02860 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const CheckOutcome string = CheckOriginalString("CP", 1, 1, true);
  EXPECT_EQ(string.differs, 1);
  EXPECT_FALSE(string.stored);
  EXPECT_EQ(string.failures, kUpdateFailed);
  // The seal of the stored string is unchanged, yet the rebuild writes.
  const CheckOutcome seal = CheckSeal("CP", 1, 1, true);
  EXPECT_EQ(seal.differs, 0);
  EXPECT_FALSE(seal.stored);
  EXPECT_EQ(seal.failures, kUpdateFailed);
  EXPECT_EQ(Read(1), issued);
  EXPECT_EQ(FileText(Xml(1)), "marca");
}

// While the design cannot give an invoice, the checks still report, and
// a rebuild stores nothing, saying what the design lacks.
TEST_F(SealCheckTest, ADesignThatCannotGiveAnInvoiceRebuildsNothing) {
  Document(1, kNew);
  Issue(1, 1);
  ChangeType([](KVL02100& t) { t.KVL02125 = "99999"; });
  RenewKey();
  Empty(Access::KVL02500);
  std::vector<DesignRow> design = AuthorityDesign();
  for (DesignRow& r : design)
    if (r.attribute == std::string_view("rfc") && r.node == std::string_view("Receptor")) r.attribute = "rfcx";
  Design(design);
  MarkFiles();
  const StoredInvoice issued = Read(1);
  const auto [string, seal] = Review(1, true);
  EXPECT_EQ(string.differs, 1);
  EXPECT_EQ(seal.differs, 1);
  EXPECT_FALSE(string.stored || seal.stored);
  for (const CheckOutcome* o : {&string, &seal}) {
    ASSERT_EQ(o->failures.size(), 1u);
    EXPECT_NE(o->failures[0].find("Receptor (rfc)"), std::string::npos) << o->failures[0];
    EXPECT_NE(o->failures[0].find("|CP 1: no se reconstruyó."), std::string::npos) << o->failures[0];
  }
  EXPECT_EQ(Read(1), issued);
  EXPECT_EQ(FileText(Xml(1)), "marca");
}

// The file cannot be written (its folder gone): the row stands, the file is
// named as not written.
TEST_F(SealCheckTest, AFileThatCannotBeWrittenIsReported) {
  Document(1, kNew);
  Issue(1, 1);
  ChangeType([](KVL02100& t) { t.KVL02125 = "99999"; });
  fs::remove_all(xml_);
  const auto [string, seal] = Review(1, true);
  EXPECT_TRUE(seal.stored);
  ASSERT_EQ(seal.failures.size(), 1u);
  EXPECT_EQ(seal.failures[0].rfind("CP 1: ", 0), 0u);
  EXPECT_EQ(Read(1).number, "99999");
}

}  // namespace
}  // namespace kvl::test
