// The electronic-invoice tests' fixture: fresh tables per test, rows added
// through the thread's managers, and one document positioned in the
// buffers as the generator leaves it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "doctypes/certificate_fixture.h"
#include "support/authority_design.h"
#include "runtime/core/datetime.h"

namespace kvl::test {

class CfdTest : public DataTest {
 public:  // the helpers serve the tables of cases too
  // Adds a row: the buffer cleared, filled by fill, inserted.
  template <class Rec, class Fill>
  void Add(const AccessRef& table, Rec& buffer, Fill fill) {
    FileManager& t = *table;
    ASSERT_EQ(t.Open(), Level::Benign) << t.GetErrorText();
    t.ClearBuffer();
    fill(buffer);
    EXPECT_EQ(t.Insert(), Level::Benign) << t.GetErrorText();
    t.Close();
  }

  // Deletes every row of the table.
  void Empty(const AccessRef& table) {
    FileManager& t = *table;
    ASSERT_EQ(t.Open(), Level::Benign);
    while (t.Set() == Level::Benign && t.TryNext() == Level::Benign) ASSERT_EQ(t.Delete(), Level::Benign);
    t.Close();
  }

  // A design row (order autonumbered).
  void Design(const char* node, const char* source, const char* value, ULONG position, const char* use = "Requerido",
              const char* element = "", const char* attribute = "a", const char* section = "");
  void Design(const std::vector<DesignRow>& rows);

  // The document CP 123 of 5 March 2011 registered at 9:07:05, series A,
  // paid by the shipper, in the buffers (master, type, waybill data,
  // electronic-invoice data, company); nothing else stored.
  void PositionDocument();
  void GoodsLine(ULONG line, const char* contents, const char* quantity, ULONG packaging, const char* freight);
  void ItemLine(ULONG line, const char* description, const char* quantity, const char* price, const char* subtotal);
  void ConceptAmount(ULONG concept_, const char* description, const char* amount, const char* vat = "0");
};

// Runs the system's openssl, expecting it to succeed; its output.
std::string RunOpenssl(const std::vector<std::string>& args, std::optional<std::string> input = std::nullopt);

// A key and certificate made by openssl, the key stored (sealed) in the
// document type "CP" as the type's form stores it, and the system's
// temporary folder one of the test's own, to see what stays behind.
class SigningTest : public CfdTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // openssl's own check of a seal over the string's bytes, with the test's
  // certificate's public key or the one in the PEM file publicKey.
  bool Verifies(const std::string& seal, const std::string& original, const std::string& digest,
                const std::string& publicKey = {});

  std::vector<std::string> Left() { return FilesUnder(temp_); }
  bool TempEmpty() { return std::filesystem::is_empty(temp_); }

  std::filesystem::path temp_;
  std::string savedTemp_, savedPath_;
  CertificateFiles files_;
  std::string publicKey_, storedKey_;
};

}  // namespace kvl::test
