// The fuel vouchers list as a user works it: rows coloured by state,
// "&Cancela" cancelling and reactivating what no note filled (and refusing
// what another station changed meanwhile), the picker refusing spent
// vouchers as stored and keeping the one chosen for its thread, and the
// report of an office's vouchers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "support/scoped_procedure.h"
#include "tests/vouchers/voucher_fixture.h"
#include "traffic/fuel/fuel.h"
#include "traffic/fuel/vouchers.h"

namespace kvl::test::voucher_list_test {
namespace {

const std::string kList = "Captura Vales de Combustible";

class VoucherListTest : public VoucherTest {
 protected:
  void SetUp() override {
    VoucherTest::SetUp();
    Office("OF1", "Centro", 30);
    Office("OF2", "Norte", 30);
    Voucher({.office = "OF1", .folio = 25, .full = 0, .litres = "40"});
    Voucher({.office = "OF1", .folio = 26, .noteLitres = "50.5", .noteTotal = "1000.25", .operation = 80001});
    Voucher({.office = "OF1", .folio = 27, .cancelled = 1});
    Voucher({.office = "OF1", .folio = 28, .noteLitres = "10", .noteTotal = "200", .cancelled = 1});
    Voucher({.office = "OF2", .folio = 1, .noteLitres = "5", .noteTotal = "99.00"});
  }
  void Open() {
    ui::START(BrowseKVL43940);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  int RowStyle(int row) {
    const auto r = server->Row(kList, "?Browse:1", row);
    return r && !r->cells.empty() ? r->cells[0].style : -1;
  }
  bool CancelDisabled(int row) {
    EXPECT_TRUE(server->PickRow(kList, "?Browse:1", row).ok);
    EXPECT_TRUE(server->Settle());
    return server->State(kList, "&Cancela")->disabled;
  }
  // "&Cancela" on a row: the question asked, answered yes.
  std::string CancelRow(int row) {
    EXPECT_TRUE(server->PickRow(kList, "?Browse:1", row).ok);
    EXPECT_TRUE(server->Press(kList, "&Cancela").ok);
    const ui::ShownMessage asked = Box("Yes");
    EXPECT_EQ(asked.caption, "CONFIRMACION");
    EXPECT_TRUE(server->Settle());
    return asked.text;
  }
};

// Dark blue open, grey filled, red cancelled (also when filled); only what
// no note filled can be cancelled or reactivated, and only the flag changes.
TEST_F(VoucherListTest, RowsShowTheStateAndCancelTurnsItBackAndForth) {
  Open();
  ASSERT_EQ(server->RowCount(kList, "?Browse:1"), 5);
  const struct {
    int row, style;
    bool cancelDisabled;
  } rows[] = {{1, 1, false}, {2, 2, true}, {3, 3, false}, {4, 3, true}, {5, 2, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(RowStyle(r.row), r.style);
    EXPECT_EQ(CancelDisabled(r.row), r.cancelDisabled);
  }
  const std::vector<std::string> before = Vouchers();
  EXPECT_EQ(CancelRow(1), "¿ Desea Cancelar el Vale OF1      25 ?");
  EXPECT_EQ(RowStyle(1), 3);
  std::vector<std::string> cancelled = before;
  cancelled[0] = "OF1 25 0 0 0 0 40.000 1";
  EXPECT_EQ(Vouchers(), cancelled);
  EXPECT_EQ(CancelRow(1), "¿ Desea Reactivar el Vale OF1      25 ?");
  EXPECT_EQ(RowStyle(1), 1);
  EXPECT_EQ(Vouchers(), before);
  // A cancelled voucher no note filled is open again.
  EXPECT_EQ(CancelRow(3), "¿ Desea Reactivar el Vale OF1      27 ?");
  EXPECT_EQ(RowStyle(3), 1);
  // Answered no, nothing changes.
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 1).ok);
  KVL_OK(server->Press(kList, "&Cancela"));
  Box("No");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(RowStyle(1), 1);
  CloseList(kList, "&Cierra");
}

// The state asked about is read again when the answer comes: a voucher
// another station cancelled or filled meanwhile is written nothing.
TEST_F(VoucherListTest, CancelRefusesWhatAnotherStationChangedMeanwhile) {
  Open();
  const struct {
    const char* what;
    std::function<void()> other;
    const char* box;
    const char* stored;
  } cases[] = {{"cancelled", [] { vouchers::WriteCancel("OF1", 25, true); }, vouchers::kCancelledMeanwhile,
                "OF1 25 0 0 0 0 40.000 1"},
               {"filled",
                [this] {
                  Empty(Access::KVL43940);
                  Voucher({.office = "OF1", .folio = 25, .full = 0, .litres = "40", .noteLitres = "40"});
                },
                "El vale está  surtido  ...", "OF1 25 0 0 0 0 40.000 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 1).ok);
    KVL_OK(server->Press(kList, "&Cancela"));
    ASSERT_TRUE(server->WaitDialog());
    c.other();
    KVL_OK(server->Answer("Yes"));
    const ui::ShownMessage told = Box();
    EXPECT_EQ(told.text, c.box);
    EXPECT_EQ(told.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Vouchers().front(), c.stored);
    vouchers::WriteCancel("OF1", 25, false);
  }
  CloseList(kList, "&Cierra");
}

// As a picker only an open voucher, as stored, is taken; a spent one keeps
// the list open with nothing chosen.
TEST_F(VoucherListTest, ThePickerTakesOnlyAnOpenVoucher) {
  PickerRun run;
  PickedVoucher picked;
  run.Start(BrowseKVL43940, [&picked] {
    picked = PickedVoucherOfThread();
    return static_cast<long>(VCOM.KVL43942);
  });
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  const struct {
    int row;
    const char* box;
  } refused[] = {{2, "El vale está  surtido  ..."}, {3, "El vale está  cancelado  ..."},
                 {4, "El vale está  cancelado  ..."}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.row);
    ASSERT_TRUE(server->PickRow(kList, "?Browse:1", r.row).ok);
    KVL_OK(server->Press(kList, "&Selecciona"));
    const ui::ShownMessage shown = Box();
    EXPECT_EQ(shown.text, r.box);
    EXPECT_EQ(shown.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kList));
  }
  // Shown open, but cancelled at another station since: read as stored.
  vouchers::WriteCancel("OF1", 25, true);
  KVL_OK(server->ActivateRow(kList, "?Browse:1", 1));
  EXPECT_EQ(Box().text, "El vale está  cancelado  ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kList));
  EXPECT_EQ(PickedVoucherOfThread().folio, 0u);
  vouchers::WriteCancel("OF1", 25, false);
  ASSERT_TRUE(server->PickRow(kList, "?Browse:1", 1).ok);
  KVL_OK(server->Press(kList, "&Selecciona"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 25);
  EXPECT_EQ(std::string(picked.office.Clip()), "OF1");
  EXPECT_EQ(picked.folio, 25u);
  ASSERT_TRUE(server->Shutdown());
}

// Tab 2 held to an office: the title names it, and every voucher of the
// office is printed, counted and its note totals summed.
TEST_F(VoucherListTest, TheReportOfAnOfficeCountsAndSumsItsVouchers) {
  ScopedProcedure offices("BrowseKVL03810", [] {
    Access::KVL03810->TryOpen();
    Fetch(Access::KVL03810, KVL03810::PKID_OFICINA, {KeyValue("OF1")});
    GLOBALRESPONSE = Response::Completed;
  });
  Open();
  KVL_OK(server->PickTab(kList, "&2) Por Oficina"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kList, "Selecciona Oficina"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 4);
  const std::vector<std::string> printed = PrintReport(kList);
  EXPECT_TRUE(Has(printed, "Reporte de Vales de Combustible de la Oficina Centro"));
  const std::vector<std::string> lines = LastPrintedLines();
  EXPECT_TRUE(Has(lines, "IMPORTE TOTAL: 1,200.25")) << testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "VALES: 4")) << testing::PrintToString(lines);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("OF1", 0) == 0; }), 4);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("OF2", 0) == 0; }), 0);
  // The tab still holds the office afterwards.
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 4);
  CloseList(kList, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
