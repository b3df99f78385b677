// The receivables ledger: the client, type and movement tables open, small
// builders of their rows and read-backs of what the effects wrote.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ledger/ledger.h"
#include "data/data_fixture.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/transaction.h"
#include "support/outside_sql.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::test {

// The defaults describe a parent charge in pesos that keeps no counter. Tests use designated
// initialisers and name only what differs, so a changed default alters many cases.
struct TypeRow {
  ULONG id = 1;
  const char* nature = "Cargo";
  BYTE parent = 1, dollars = 0, monetary = 0, consecutive = 0;
  ULONG last = 0;
};

class LedgerTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    for (AccessRef t : {Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01710, Access::KVL01800,
                        Access::KVL01820})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  static void Type(const TypeRow& t) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = t.id;
      TMCAR.KVL01702 = ("Movimiento " + std::to_string(t.id)).c_str();
      TMCAR.KVL01703 = t.nature;
      TMCAR.KVL01704 = t.parent;
      TMCAR.KVL01706 = t.monetary;
      TMCAR.KVL01710 = t.dollars;
      TMCAR.KVL01711 = t.consecutive;
      TMCAR.KVL01712 = t.last;
    });
  }
  // With `terms` false the client has no KVL00120 row, and so no balance to move; Balance then
  // answers "none".
  static void Client(ULONG number, bool terms = true, const char* balance = "0") {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00102 = ("Cliente " + std::to_string(number)).c_str();
    });
    if (terms)
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = number;
        VCTE.KVL00124 = Decimal<11, 2>(balance);
      });
  }
  // A parent movement as saved, its balance given.
  static KVL01800 ParentRow(ULONG type, ULONG folio, const char* total, const char* balance, ULONG client = 10,
                            const char* rate = "0") {
    // Total and balance are separate arguments, so a partly paid parent can be built, such as 1000
    // with 500 left. The fixed date 1000 is what days to payment are counted from. Fields not set
    // here are zero.
    KVL01800 p{};
    p.KVL01801 = client;
    p.KVL01802 = type;
    p.KVL01803 = "A";
    p.KVL01804 = folio;
    p.KVL01805 = 1000;
    p.KVL01808 = Decimal<11, 2>(total);
    p.KVL01809 = Decimal<11, 6>(rate);
    p.KVL01813 = Decimal<11, 2>(balance);
    return p;
  }
  static void StoreParent(const KVL01800& p) {
    Store(Access::KVL01800, [&] { MPCAR = p; });
  }
  static KVL01820 ChildRow(ULONG type, ULONG folio, const char* total, const char* rate = "0", LONG date = 1010) {
    // The child always belongs to client 10 and to the parent of type 1, series "A", folio 1, so
    // that parent must be stored first. Its default date of 1010 is 10 days after the parent's
    // 1000.
    KVL01820 c{};
    c.KVL01821 = 10;
    c.KVL01822 = 1;
    c.KVL01823 = "A";
    c.KVL01824 = 1;
    c.KVL01825 = type;
    c.KVL01826 = folio;
    c.KVL01827 = date;
    c.KVL01829 = Decimal<11, 2>(total);
    c.KVL01837 = Decimal<11, 6>(rate);
    return c;
  }

  // The writes in one transaction over the ledger's tables, undone when one
  // failed: the failure's message.
  static std::optional<std::string> Save(const std::function<std::optional<std::string>()>& writes) {
    // The movement's own Store has to be inside `writes` as well; stored before the call, it would
    // survive a rollback.
    Transaction t({Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01800, Access::KVL01820});
    EXPECT_TRUE(t.Begun());
    const std::optional<std::string> failure = writes();
    if (failure)
      t.Rollback();
    else
      EXPECT_EQ(t.Commit(), Level::Benign);
    return failure;
  }

  // The amount is compared as text with its two decimals, which lets "none" stand for a missing
  // row and keeps it apart from "0.00".
  static std::string Balance(ULONG client = 10) {
    return Fetch(KVL00120::PKID_CLIENTE, client, "") ? VCTE.KVL00124.ToString() : "none";
  }
  static std::string ParentBalance(ULONG type = 1, ULONG folio = 1) {
    return Fetch(KVL01800::PKMPASEFO, type, "A", folio) ? MPCAR.KVL01813.ToString() : "none";
  }
  static LONG DaysToPayment(ULONG type = 1, ULONG folio = 1) {
    // The -1 tells a missing parent from one with 0 days.
    return Fetch(KVL01800::PKMPASEFO, type, "A", folio) ? MPCAR.KVL01816 : -1;
  }
  // Client balance minus the sum of the client's parents' balances.
  static Number Unexplained(ULONG client = 10) {
    // A client without terms counts as a balance of 0. With a balance of 1000 and parents of 500
    // and 500 the answer is 0, and a writer that moves only one side changes it.
    Number sum;
    Access::KVL01800->Set();
    while (Access::KVL01800->TryNext() == Level::Benign)
      if (MPCAR.KVL01801 == client) sum = sum + Number(MPCAR.KVL01813);
    const bool terms = Fetch(KVL00120::PKID_CLIENTE, client, "");
    return (terms ? Number(VCTE.KVL00124) : Number()) - sum;
  }
  static std::pair<LONG, LONG> Dates(ULONG client = 10) {
    // Charges set the first date and credits the second; 0 means that no movement has set it.
    Fetch(KVL00100::PKCLAVE, client, "");
    return {CTE.KVL00118, CTE.KVL00119};
  }
  static ULONG LastFolio(ULONG type) { return Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type) ? TMCAR.KVL01712 : 0; }
  // The children of the ledger's one parent, in insertion order.
  static std::vector<KVL01820> Children() {
    std::vector<KVL01820> rows;
    Access::KVL01820->Set();
    while (Access::KVL01820->TryNext() == Level::Benign) rows.push_back(MHCAR);
    return rows;
  }

  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
