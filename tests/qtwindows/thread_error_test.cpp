// Errors that end a procedure or stop a posting, on the real widgets: the
// message box names what failed, and the program goes on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "documents/posting/posting.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::thread_error_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::SaveForLooking;

using QtThreadErrorTest = QtWindowsTest;

// The exception leaves the procedure's body and comes back as a box holding both the name given to
// START and the exception's own text.
TEST_F(QtThreadErrorTest, AProcedureEndedByAnErrorShowsABoxAndTheProgramGoesOn) {
  Drive([&] {
    ui::START([] { throw std::runtime_error("la carpeta de respaldo no existe"); }, 0, "RespaldoDiario");
    const std::optional<probe::Box> box = WaitBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, ui::kThreadErrorCaption);
    EXPECT_NE(box->text.find("Error en «RespaldoDiario»; el proceso se interrumpió:"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("la carpeta de respaldo no existe"), std::string::npos) << box->text;
    SaveForLooking(probe::BoxOnScreen(box->request), "qt_thread_error.png");
    ASSERT_TRUE(probe::AnswerBox(box->request, ui::button::Ok));
    // The failed thread is gone before the next one starts, so the next box found can only be the
    // new procedure's.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    // Another procedure still runs and shows its own box.
    ui::START([] { ui::MESSAGE("sigue", "A V I S O"); });
    const std::optional<probe::Box> next = WaitBox();
    ASSERT_TRUE(next);
    EXPECT_NE(next->text.find("sigue"), std::string::npos) << next->text;
    ASSERT_TRUE(probe::AnswerBox(next->request, ui::button::Ok));
  });
  EXPECT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

// A dollar document of 999,999,999.99 at 17.5 in a posting batch: the box
// names it, and no document of the batch is posted.
TEST_F(QtThreadErrorTest, AnOverflowInAPostingBatchNamesItsDocument) {
  // Movement types of their own: in pesos and in dollars.
  constexpr ULONG kPesos = 801, kDollars = 802;
  for (ULONG id : {kPesos, kDollars})
    StoreRow(Access::KVL01700, [id] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = id == kDollars ? "Cargo en dólares" : "Cargo en pesos";
      TMCAR.KVL01703 = "Cargo";
      TMCAR.KVL01704 = 1;
      TMCAR.KVL01710 = id == kDollars ? 1 : 0;
    });
  // The document type names both movement types, one for pesos and one for dollars.
  StoreRow(Access::KVL02100, [] {
    TDOC.KVL02101 = "FA";
    TDOC.KVL02102 = "Facturas";
    TDOC.KVL02110 = kPesos;
    TDOC.KVL02152 = kDollars;
  });
  StoreRow(Access::KVL00100, [] { CTE.KVL00101 = 10; });
  StoreRow(Access::KVL00120, [] { VCTE.KVL00121 = 10; });
  // Documents 1 and 3 are plain 1160.00 in pesos. Document 2 holds the largest amount a
  // Decimal<11, 2> takes, so it stores without trouble; only its product with the rate,
  // 999,999,999.99 x 17.5 = 17,499,999,999.825, is too large. Standing in the middle, it fails
  // after a good document and before another.
  for (ULONG f = 1; f <= 3; ++f)
    StoreRow(Access::KVL02800, [f] {
      MDOC.KVL02801 = "FA";
      MDOC.KVL02802 = f;
      MDOC.KVL02803 = 10;
      MDOC.KVL02828 = 1;
      MDOC.KVL02825 = Decimal<11, 2>(f == 2 ? "999999999.99" : "1160.00");
      MDOC.KVL02811 = f == 2 ? 1 : 0;
      MDOC.KVL02812 = Decimal<11, 6>(f == 2 ? "17.5" : "0");
    });
  // Starts true, so the false expected at the end must have been written by PostOwn's result. It
  // is atomic because the procedure's thread writes it and the test's thread reads it.
  std::atomic<bool> kept{true};
  Drive([&] {
    // Folios 1 to 3 of "FA" in one batch. The lambda holds `kept` by reference, so the thread has
    // to end before the test does.
    ui::START([&kept] { kept = posting::PostOwn({"FA", 1, 3, 0, 0}).kept; });
    const std::optional<probe::Box> box = WaitBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "A V I S O");
    // Three things are looked for in the one box: the document, the cause, and that nothing was
    // posted.
    EXPECT_NE(box->text.find("No se pudo afectar el documento FA 2:"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("valor excede DECIMAL(11,2)"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find(posting::kNothingPosted), std::string::npos) << box->text;
    SaveForLooking(probe::BoxOnScreen(box->request), "qt_posting_overflow.png");
    ASSERT_TRUE(probe::AnswerBox(box->request, ui::button::Ok));
    // The posting thread must be over before `kept` and the stored rows are read.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  });
  EXPECT_FALSE(kept);
  ASSERT_EQ(Access::KVL02800->TryOpen(), Level::Benign);
  for (ULONG f = 1; f <= 3; ++f) {
    // Clears what the previous fetch left in the buffer, so that just the key set here picks the
    // row.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "FA";
    MDOC.KVL02802 = f;
    ASSERT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
    // Still 0 for document 1 as well, though it was in order and came before the overflow: the
    // batch is posted whole or not at all.
    EXPECT_EQ(MDOC.KVL02830, 0u) << f;
  }
  ASSERT_EQ(Access::KVL00120->TryOpen(), Level::Benign);
  VCTE.KVL00121 = 10;
  ASSERT_EQ(Access::KVL00120->TryFetch(KVL00120::PKID_CLIENTE), Level::Benign);
  // The client's row was stored with only its id, and no amount of the batch has reached it, not
  // even the 1160.00 of document 1.
  EXPECT_EQ(VCTE.KVL00124.ToString(), "0.00");
}

}  // namespace
}  // namespace kvl::test
