// The receivables import: clients found by name or numbered above the
// highest and the settings' counter, movements added or their amounts
// replaced with the balance moved by the change, movements with children
// refused, and a second import of the same file that changes nothing.
#include <gtest/gtest.h>

#include "runtime/core/datetime.h"
#include "tests/imports/imports_fixture.h"

namespace kvl::test::receivables_test {
namespace {

class ReceivablesImport : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    for (ULONG n : {1, 2, 5}) StoreClient(n, "CLIENTE " + std::to_string(n), "0");
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 3;
      TMCAR.KVL01702 = "Facturas";
      TMCAR.KVL01703 = "Cargo";
      TMCAR.KVL01704 = 1;
    });
    StoreParent(2, 120, "50");
    StoreParent(2, 130, "10");
    Store(Access::KVL01820, [] {
      MHCAR.KVL01821 = 2;
      MHCAR.KVL01822 = 3;
      MHCAR.KVL01823 = "F";
      MHCAR.KVL01824 = 130;
      MHCAR.KVL01825 = 9;
      MHCAR.KVL01826 = 1;
    });
  }
  void StoreClient(ULONG n, const std::string& name, const char* balance) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = n;
      CTE.KVL00102 = name;
      CTE.KVL00103 = "Persona Moral";
    });
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = n;
      VCTE.KVL00124 = Number::Parse(balance);
    });
  }
  void StoreParent(ULONG client, ULONG folio, const char* balance) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01802 = 3;
      MPCAR.KVL01803 = "F";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01813 = Number::Parse(balance);
      MPCAR.KVL01808 = Number::Parse(balance);
    });
  }
  void StoreSettings(ULONG last) {
    Store(Access::KVL01000, [&] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01002 = 1;
      CCAR.KVL01003 = last;
    });
  }
  std::string Balance(ULONG client) {
    return Fetch(KVL00120::PKID_CLIENTE, client, "") ? VCTE.KVL00124.ToString() : "none";
  }
  std::string Parent(ULONG folio) {
    if (!Fetch(KVL01800::PKMPASEFO, 3, "F", folio)) return "none";
    return std::to_string(MPCAR.KVL01801) + " " + MPCAR.KVL01813.ToString() + " " + MPCAR.KVL01821.ToString() +
           " " + MPCAR.KVL01815.ToString() + " " + MPCAR.KVL01822.ToString() + " " +
           std::to_string(MPCAR.KVL01814) + "%";
  }
  ULONG ClientNamed(const std::string& name) { return Fetch(KVL00100::AKNOMBRE, name) ? CTE.KVL00101 : 0; }

  const std::vector<std::string> lines = {
      "NUEVO UNO,1,05-ene-10,100.00,16.00,0,116.00",
      "NUEVO UNO,2,15-MAR-10,50,8,0,\"$58.00\"",
      "NUEVO DOS,3,05-ene-10,10,1.6,0.4,11.20",
      "OTRO,120,05-ene-10,200,32,0,232",
      "CON HIJOS,130,05-ene-10,1,0,0,1",
      "MALA FECHA,140,31-feb-10,1,0,0,1",
      ",,,,,,",
      "DESPUES,150,05-ene-10,1,0,0,1",
  };
};

TEST_F(ReceivablesImport, ClientsMovementsAndBalances) {
  StoreSettings(9);
  const imports::Outcome o = imports::ImportReceivables(File("cxc.csv", lines), 3);
  ASSERT_TRUE(o.ok()) << o.failure;
  EXPECT_EQ(LeftOutLines(o), (std::vector<std::size_t>{5, 6}));
  // Numbered above the settings' last client number, which follows them.
  EXPECT_EQ(ClientNamed("NUEVO UNO"), 10u);
  EXPECT_EQ(std::string(CTE.KVL00103.Clip()), "Persona Moral");
  EXPECT_EQ(ClientNamed("NUEVO DOS"), 11u);
  EXPECT_EQ(ClientNamed("OTRO"), 0u);
  EXPECT_EQ(ClientNamed("DESPUES"), 0u);
  Access::KVL01000->Set();
  Access::KVL01000->TryNext();
  EXPECT_EQ(CCAR.KVL01003, 11u);

  EXPECT_EQ(Parent(1), "10 116.00 100.00 16.00 0.00 16%");
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 3, "F", 2));
  EXPECT_EQ(MPCAR.KVL01805, Date(3, 15, 2010));
  EXPECT_EQ(MPCAR.KVL01806, Date(3, 15, 2010));
  EXPECT_EQ(Parent(3), "11 11.20 10.00 1.60 0.40 16%");
  // The stored movement keeps its client; the client moves by the change.
  EXPECT_EQ(Parent(120), "2 232.00 200.00 32.00 0.00 0%");
  EXPECT_EQ(Parent(130), "2 10.00 0.00 0.00 0.00 0%");
  EXPECT_EQ(Balance(10), "174.00");
  EXPECT_EQ(Balance(11), "11.20");
  EXPECT_EQ(Balance(2), "182.00");
  EXPECT_EQ(Parent(150), "none");

  const Kept before({Access::KVL00100, Access::KVL00120, Access::KVL01800, Access::KVL01000});
  const imports::Outcome again = imports::ImportReceivables(File("cxc.csv", lines), 3);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.written, 0u);
  before.ExpectUnchanged();
}

TEST_F(ReceivablesImport, NewClientsNumberedAboveTheHighestWithoutSettings) {
  const imports::Outcome o = imports::ImportReceivables(File("cxc.csv", {"NUEVO UNO,1,05-ene-10,1,0,0,1"}), 3);
  ASSERT_TRUE(o.ok()) << o.failure;
  EXPECT_EQ(ClientNamed("NUEVO UNO"), 6u);
}

}  // namespace
}  // namespace kvl::test
