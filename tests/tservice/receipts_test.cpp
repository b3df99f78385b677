// Receipts of service orders. The acceptance writes as one: the lines held,
// the lines taken off, the tyres' last measurements (forward only) and the
// orders' delivery dates; a line another receipt took meanwhile refuses the
// whole acceptance. On the windows: the picker offers only the party's open
// lines, the form holds what is attached until "&Acepta", and a cancelled
// new receipt leaves every table as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tests/tservice/tservice_fixture.h"
#include "tyres/service/receipts.h"

namespace kvl::test::receipts_test {
namespace {

using tservice::ReceivedLine;

const ULONG kDelivery = static_cast<ULONG>(Date(3, 8, 2026));

class ReceiptTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    StoreSupplierKind("Numérica");
    StoreSupplier(5, "", "Llantera del Norte");
    StoreSupplier(6, "", "Renovadora del Sur");
    Store(Access::KVL01600, [] {
      COL.KVL01601 = 3;
      COL.KVL01602 = "Juan Pérez";
    });
    for (ULONG id = 1; id <= 5; ++id)
      StoreTyre({.id = id, .serial = "S-" + std::to_string(id), .economic = "E-" + std::to_string(id)});
    StoreOrder(12, 2, 0, 5);  // supplier 5: tyres 1 and 2
    StoreLine(12, 1, 0, 0, "100");
    StoreLine(12, 2, 0, 0, "80");
    StoreOrder(13, 2, 0, 6);  // another supplier
    StoreLine(13, 3);
    StoreOrder(14, 1, 3);  // a collaborator
    StoreLine(14, 4);
    StoreOrder(15, 2, 0, 5);  // supplier 5, already received
    StoreLine(15, 5, static_cast<ULONG>(Date(3, 2, 2026)), 7);
    Store(Access::KVL04820, [] {
      RMLAN.KVL04801 = 7;
      RMLAN.KVL04802 = static_cast<ULONG>(Date(3, 2, 2026));
      RMLAN.KVL04804 = 5;
    });
  }
  struct LineState {
    ULONG delivered, depth, receipt;
    std::string cost;
    friend bool operator==(const LineState&, const LineState&) = default;
  };
  LineState Line(ULONG order, ULONG tyre) {
    OpenTables open({&*Access::KVL04810});
    if (!Fetch(KVL04810::PKDETALLE, order, tyre)) return {};
    return {DMOVL.KVL04816, DMOVL.KVL04817, DMOVL.KVL04820, DMOVL.KVL04814.ToString()};
  }
  ULONG OrderDelivered(ULONG order) {
    OpenTables open({&*Access::KVL04800});
    return Fetch(KVL04800::PKORDEN, order) ? MMOVL.KVL04804 : 99;
  }
  std::pair<ULONG, ULONG> LastMeasured(ULONG tyre) {
    OpenTables open({&*Access::KVL04100});
    Fetch(KVL04100::PKID_LLANTA, tyre);
    return {LLAN.KVL04119, LLAN.KVL04120};
  }
  static ReceivedLine Received(ULONG order, ULONG tyre, const char* cost, ULONG depth = 10) {
    ReceivedLine l;
    l.order = order;
    l.tyre = tyre;
    l.cost = Decimal<11, 2>(cost);
    l.delivered = kDelivery;
    l.depthAfter = depth;
    return l;
  }
  // The acceptance's writes in their own transaction, as the save runs them.
  bool Accept(ULONG receipt, const tservice::ReceiptEdits& edits, SaveFailure& failure) {
    OpenTables open({&*Access::KVL04810, &*Access::KVL04830, &*Access::KVL04800, &*Access::KVL04100});
    Transaction t({&*Access::KVL04810, &*Access::KVL04830, &*Access::KVL04800, &*Access::KVL04100});
    if (!t.Begun()) return false;
    if (!tservice::WriteReceipt(receipt, kDelivery, edits, failure)) {
      t.Rollback();
      return false;
    }
    return t.Commit() == Level::Benign;
  }
};

TEST_F(ReceiptTest, AcceptanceWritesLinesTyresAndOrdersAsOne) {
  // Tyre 2 was measured after the delivery: its measurement stays.
  OpenTables tyres({&*Access::KVL04100});
  ASSERT_TRUE(Fetch(KVL04100::PKID_LLANTA, 2));
  LLAN.KVL04119 = kDelivery + 3;
  LLAN.KVL04120 = 15;
  ASSERT_EQ(Access::KVL04100->Update(), Level::Benign);

  // One of two tyres: the order stays open.
  SaveFailure failure;
  ASSERT_TRUE(Accept(1, {{Received(12, 1, "120")}, {}}, failure));
  EXPECT_EQ(Line(12, 1), (LineState{kDelivery, 10, 1, "120.00"}));
  EXPECT_EQ(LastMeasured(1), std::make_pair(kDelivery, 10u));
  EXPECT_EQ(OrderDelivered(12), 0u);

  // The second by another receipt: the order takes that receipt's date.
  ASSERT_TRUE(Accept(2, {{Received(12, 2, "90", 7)}, {}}, failure));
  EXPECT_EQ(OrderDelivered(12), kDelivery);
  EXPECT_EQ(LastMeasured(2), std::make_pair(kDelivery + 3, 15u)) << "a later measurement kept";

  // Taking tyre 2 off its receipt: back at service, the order open again.
  ReceivedLine stored = Received(12, 2, "90", 7);
  stored.stored = true;
  ASSERT_TRUE(Accept(2, {{}, {stored}}, failure));
  EXPECT_EQ(Line(12, 2), (LineState{0, 0, 0, "90.00"})) << "the cost stays as received";
  EXPECT_EQ(OrderDelivered(12), 0u);
}

TEST_F(ReceiptTest, ALineAnotherReceiptTookRefusesTheWholeAcceptance) {
  SaveFailure failure;
  ASSERT_TRUE(Accept(1, {{Received(12, 2, "80")}, {}}, failure));
  // Receipt 2 held tyres 1 and 2 from the picker read before.
  EXPECT_FALSE(Accept(2, {{Received(12, 1, "100"), Received(12, 2, "80")}, {}}, failure));
  EXPECT_EQ(failure.text, "La llanta 2 de la orden 12 ya fue recibida en el recibo 1 ...");
  EXPECT_EQ(Line(12, 1), (LineState{0, 0, 0, "100.00"})) << "tyre 1's write undone";
  EXPECT_EQ(LastMeasured(1), std::make_pair(0u, 0u));
  EXPECT_EQ(Line(12, 2).receipt, 1u);
  // A line gone since it was held.
  EXPECT_FALSE(Accept(2, {{Received(12, 9, "1")}, {}}, failure));
  EXPECT_EQ(failure.text, "La llanta 9 de la orden 12 ya no existe ...");
}

// --- On the windows --------------------------------------------------------------

const std::string kAdd = "Agrega Recibo", kChange = "Modifica Recibo", kPicker = "Llantas en Mantenimiento";

class ReceiptForm : public ReceiptTest {
 protected:
  void Open(BYTE request, ULONG receipt = 0) {
    response = -1;
    ui::START([this, request, receipt] {
      FileManager& receipts = *Access::KVL04820;
      receipts.Open();
      receipts.ClearBuffer();
      if (request == Request::Insert) {
        receipts.PrimeRecord();
      } else {
        RMLAN.KVL04801 = receipt;
        receipts.TryFetch(KVL04820::PKID_RECIBO);
      }
      response = CallWithRequest(request, UpdateKVL04820);
      receipts.Close();
    });
  }
  bool Finished() {
    for (int i = 0; i < 500 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  std::atomic<int> response{-1};
};

TEST_F(ReceiptForm, TheFormHoldsItsTyresUntilAcceptedAndACancelWritesNothing) {
  Open(Request::Insert);
  // The form and its tyre window share a title: the form opens first.
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Fecha de Operación:"), Format(GLO.KVLFECHA, Picture::Of("@d06b")));
  KVL_OK(server->Type(kAdd, "?Proveedor", "5", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  const auto attach = [&](int row, const char* cost) {
    KVL_OK(server->Press(kAdd, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kAdd, "Llanta"));
    ASSERT_TRUE(server->WaitWindow(kPicker));
    ASSERT_TRUE(server->Settle());
    // Supplier 5's open lines only: not order 13 (another supplier), 14
    // (a collaborator) nor 15 (delivered).
    ASSERT_EQ(server->RowCount(kPicker, "?Lista"), 3 - row);
    KVL_OK(server->PickRow(kPicker, "?Lista", 1));
    KVL_OK(server->Press(kPicker, "&Selecciona"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Type(kAdd, "Costo Unitario:", cost));
    KVL_OK(server->Type(kAdd, "Profundidad Actual:", "9"));
    // The warranty's days follow its prompt, its kilometres beside them.
    KVL_OK(server->Type(kAdd, "Garantía:", "30"));
    KVL_OK(server->Type(kAdd, "MOD:KGARANTIA", "45000"));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->Settle());
  };
  attach(1, "110");
  attach(2, "70.50");
  ASSERT_EQ(server->RowCount(kAdd, "?Lista"), 2);
  EXPECT_EQ(Shown(kAdd, "IMPORTE:"), "180.50");
  EXPECT_EQ(Line(12, 1).receipt, 0u) << "nothing written before the receipt is accepted";

  // Cancelled: nothing written.
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Line(12, 1), (LineState{0, 0, 0, "100.00"}));
  EXPECT_EQ(Line(12, 2), (LineState{0, 0, 0, "80.00"}));
  EXPECT_EQ(Count(Access::KVL04820), 1) << "the stored receipt alone";

  // Again, accepted: the lines, the tyres and the order written.
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kAdd, "?Proveedor", "5", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  attach(1, "110");
  attach(2, "70.50");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  const ULONG today = static_cast<ULONG>(GLO.KVLFECHA);
  EXPECT_EQ(Line(12, 1).delivered, today);
  EXPECT_EQ(Line(12, 1).cost, "110.00");
  EXPECT_EQ(Line(12, 2).cost, "70.50");
  EXPECT_EQ(OrderDelivered(12), today);
  EXPECT_EQ(LastMeasured(1), std::make_pair(today, 9u));
  OpenTables open({&*Access::KVL04820});
  ASSERT_TRUE(Fetch(KVL04820::PKID_RECIBO, Line(12, 1).receipt));
  EXPECT_EQ(RMLAN.KVL04807.ToString(), "180.50");
  EXPECT_EQ(RMLAN.KVL04804, 5u);
  EXPECT_EQ(Rows<std::string>(Access::KVL04810, KVL04810::PKDETALLE,
                              [] {
                                return std::to_string(DMOVL.KVL04812) + " " + std::to_string(DMOVL.KVL04818) + " " +
                                       std::to_string(DMOVL.KVL04819);
                              }),
            (std::vector<std::string>{"1 30 45000", "2 30 45000", "3 0 0", "4 0 0", "5 0 0"}));
}

}  // namespace
}  // namespace kvl::test
