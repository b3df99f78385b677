// The client form's writes beside the client record, called with no window
// open: the terms follow a changed key and keep the balance, new rows start
// as the form starts them, the number counter only rises.
#include <gtest/gtest.h>

#include <string>

#include "../parties/parties_fixture.h"
#include "common/parties/client_save.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "runtime/abc/files/transaction.h"

namespace kvl::test::client_save_test {
namespace {

class ClientSaveTest : public PartiesTest {
 protected:
  void SetUp() override {
    PartiesTest::SetUp();
    for (FileManager* f : {&*Access::KVL00120, &*Access::KVL00130, &*Access::KVL00150, &*Access::KVL01000})
      if (!f->Opened()) {
        ASSERT_EQ(f->TryOpen(), Level::Benign);
      }
  }
  // The client in CTE as the form holds it.
  static void Client(ULONG number) {
    Access::KVL00100->ClearBuffer();
    CTE.KVL00101 = number;
    CTE.KVL00102 = "Transportes";
  }
  static bool SalesRow(ULONG number) {
    Access::KVL00120->ClearBuffer();
    VCTE.KVL00121 = number;
    return Access::KVL00120->TryFetch(KVL00120::PKID_CLIENTE) == Level::Benign;
  }
  static bool InvoicingRow(ULONG number) {
    Access::KVL00150->ClearBuffer();
    FCTE.KVL00151 = number;
    return Access::KVL00150->TryFetch(KVL00150::PKID_CLIENTE) == Level::Benign;
  }
  static bool Write(const ClientTerms& terms, const ClientStoredKey& stored) {
    Transaction save({Access::KVL00120, Access::KVL00130, Access::KVL00150, Access::KVL01000});
    ClientWriteFailure failure;
    if (!save.Begun() || !WriteClientTerms(terms, stored, failure)) return false;
    return save.Commit() == Level::Benign;
  }
};

TEST_F(ClientSaveTest, TermsFollowTheClientsKeyAndKeepItsBalance) {
  // A stored client 15 with a balance.
  Access::KVL00120->ClearBuffer();
  VCTE.KVL00121 = 15;
  VCTE.KVL00122 = 10;
  VCTE.KVL00124 = Decimal<11, 2>::FromScaled(50025);
  ASSERT_EQ(Access::KVL00120->TryInsert(), Level::Benign);

  ClientTerms terms;
  terms.creditDays = 45;
  terms.fullName = "Transportes Quince SA";
  struct Case {
    const char* what;
    ULONG number;  // of the client written
    ClientStoredKey stored;
    const char* balance;  // of the sales row under number
    bool oldRowLeft;      // a sales row still under 15 (the client is back there after the change)
  } const cases[] = {
      {"the same key updates the rows", 15, {15, {}}, "500.25", true},
      {"a changed key carries them", 16, {15, {}}, "500.25", false},
      {"a new client gets rows of its own", 20, {}, "0.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Client(c.number);
    ASSERT_TRUE(Write(terms, c.stored));
    ASSERT_TRUE(SalesRow(c.number));
    EXPECT_EQ(VCTE.KVL00122, 45);
    EXPECT_EQ(VCTE.KVL00124.ToString(), c.balance);
    ASSERT_TRUE(InvoicingRow(c.number));
    EXPECT_EQ(FCTE.KVL00156.Clip(), "Transportes Quince SA");
    if (c.number == 20) {
      EXPECT_EQ(FCTE.KVL00152, 1) << "a new invoicing row is numbered 1";
    }
    EXPECT_EQ(SalesRow(15), c.oldRowLeft);
    // Back to 15 for the next case.
    if (c.number == 16) {
      Client(15);
      ASSERT_TRUE(Write(terms, {16, {}}));
    }
  }
  // Read back as the form opens them.
  Client(15);
  const ClientTerms read = ReadClientTerms();
  EXPECT_EQ(read.creditDays, 45);
  EXPECT_EQ(read.balance.ToString(), "500.25");
  EXPECT_EQ(read.fullName.Clip(), "Transportes Quince SA");
}

TEST_F(ClientSaveTest, TheCounterOnlyRisesWhereNumbersAreProposed) {
  struct Case {
    const char* kind;
    BYTE proposes;
    ULONG last, client, expected;
  } const cases[] = {
      {"Numérica", 1, 10, 11, 11}, {"Numérica", 1, 10, 7, 10}, {"Numérica", 0, 10, 11, 10},
      {"Alfanumérica", 1, 10, 11, 10},
  };
  FileManager& settings = *Access::KVL01000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.client));
    settings.ClearBuffer();
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) {
      ASSERT_EQ(settings.TryDelete(), Level::Benign);
    }
    settings.ClearBuffer();
    CCAR.KVL01001 = c.kind;
    CCAR.KVL01002 = c.proposes;
    CCAR.KVL01003 = c.last;
    ASSERT_EQ(settings.TryInsert(), Level::Benign);
    Client(c.client);
    ClientWriteFailure failure;
    ASSERT_TRUE(RaiseClientCounter(failure));
    settings.Set();
    ASSERT_EQ(settings.TryNext(), Level::Benign);
    EXPECT_EQ(CCAR.KVL01003, c.expected);
  }
}

}  // namespace
}  // namespace kvl::test
