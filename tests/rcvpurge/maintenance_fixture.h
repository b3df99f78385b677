// The receivables ledger with the purge's dependants open: settings, follow-
// ups, classifier values and receipt lines, small builders of their rows and
// a station on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../ledger/ledger_fixture.h"
#include "receivables/maintenance/maintenance.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "tables/collections.h"

namespace kvl::test {

class MaintenanceTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL01810, Access::KVL01840, Access::KVL01900, Access::KVL01910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Store(Access::KVL01000, [] {
      CCAR.KVL01001 = "Numérica";
      CCAR.KVL01012 = 500;
    });
  }

  static LONG LastPurge() {
    Access::KVL01000->Set();
    return Access::KVL01000->TryNext() == Level::Benign ? CCAR.KVL01012 : -1;
  }
  // A parent of client, operation date and due date given.
  static void Parent(ULONG type, ULONG folio, const char* total, const char* balance, LONG date = 1000,
                     LONG due = 1030, ULONG client = 10, const char* key = "") {
    KVL01800 p = ParentRow(type, folio, total, balance, client);
    p.KVL01801A = key;
    p.KVL01805 = date;
    p.KVL01806 = due;
    p.KVL01807 = ("Factura " + std::to_string(folio)).c_str();
    StoreParent(p);
  }
  // A child of parent (type, "A", folio), of client.
  static void Child(ULONG parentType, ULONG parentFolio, ULONG type, ULONG folio, const char* total,
                    ULONG client = 10, const char* key = "") {
    KVL01820 c = ChildRow(type, folio, total);
    c.KVL01821 = client;
    c.KVL01821A = key;
    c.KVL01822 = parentType;
    c.KVL01824 = parentFolio;
    c.KVL01828 = ("Pago " + std::to_string(folio)).c_str();
    Store(Access::KVL01820, [&] { MHCAR = c; });
  }
  static void FollowUp(ULONG type, ULONG folio) {
    Store(Access::KVL01810, [&] {
      SEG.KVL01812 = type;
      SEG.KVL01813 = "A";
      SEG.KVL01814 = folio;
    });
  }
  static void Classifier(ULONG type, ULONG folio) {
    Store(Access::KVL01840, [&] {
      CMOV.KVL01841 = type;
      CMOV.KVL01842 = "A";
      CMOV.KVL01843 = folio;
      CMOV.KVL01844 = 1;
      CMOV.KVL01845 = 7;
    });
  }
  static void ReceiptLine(ULONG type, ULONG folio) {
    Store(Access::KVL01910, [&] {
      DING.KVL01911 = 1;
      DING.KVL01912 = type;
      DING.KVL01913 = "A";
      DING.KVL01914 = folio;
    });
  }

  // "type/folio" of every parent, in key order.
  static std::vector<std::string> Parents() {
    std::vector<std::string> keys;
    Access::KVL01800->Set(&KVL01800::PKMPASEFO);
    while (Access::KVL01800->TryNext() == Level::Benign)
      keys.push_back(std::to_string(MPCAR.KVL01802) + "/" + std::to_string(MPCAR.KVL01804));
    return keys;
  }
  // "parent folio:child folio" of every child, in stored order.
  static std::vector<std::string> ChildKeys() {
    std::vector<std::string> keys;
    for (const KVL01820& c : Children()) keys.push_back(std::to_string(c.KVL01824) + ":" + std::to_string(c.KVL01826));
    return keys;
  }
  // Children whose parent is not stored.
  static int Orphans() {
    int orphans = 0;
    for (const KVL01820& c : Children())
      if (!Fetch(KVL01800::PKMPASEFO, c.KVL01822, c.KVL01823.View(), c.KVL01824)) ++orphans;
    return orphans;
  }

  // Runs work on a station of its own (a thread with its own buffers and
  // connections) and waits until it is done.
  static void OnAnotherStation(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    ui::START([&] {
      work();
      done = true;
    });
    for (int i = 0; i < 3000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done) << "the other station did not finish";
  }
  // On another station: a child of a parent saved as the child form saves
  // it, its parent's and client's balances moved in the same transaction.
  static void SaveChildElsewhere(const KVL01820& child) {
    OnAnotherStation([child] {
      OpenTables open({&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01700, &*Access::KVL01710,
                       &*Access::KVL01800, &*Access::KVL01820});
      Transaction t({Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01800, Access::KVL01820});
      MHCAR = child;
      if (Access::KVL01820->TryInsert() != Level::Benign || ledger::NewChildEffects(child, {}, 2000))
        t.Rollback();
      else
        t.Commit();
    });
  }
};

}  // namespace kvl::test
