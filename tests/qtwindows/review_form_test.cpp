// The review batch form on the Qt server: "&Reporte" takes input only while
// the batch has lines, the lines' right-click menu ends with "&Reporte»",
// and "Encab." opens the header text's window beside the form.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/frame/globals.h"
#include "documents/review/review.h"
#include "kavrel_managers.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/thread.h"

namespace kvl::test::review_form_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::SaveForLooking;

// Month, day, year: 7 April 2026. The work date, the batch and, three days earlier, the waybill
// are all set from it.
const LONG kReview = Date(4, 7, 2026);

// Stores one client, one waybill of that client and one review batch without lines, so the form
// opens with nothing to report on and the test itself adds the first line.
class QtReviewFormTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    QtWindowsTest::SetUp();
    GLO.VENFECHA = kReview;
    // A table that does not open ends SetUp here under its own label, and the test body is then
    // not run.
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL01700, Access::KVL02100, Access::KVL02800,
                        Access::KVL02830, Access::KVL02870})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00102 = "Cliente 10";
    });
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 1;
      TMCAR.KVL01702 = "Factura";
      TMCAR.KVL01703 = "Cargo";
    });
    Store(Access::KVL02100, [] {
      TDOC.KVL02101 = "CP";
      TDOC.KVL02110 = 1;
      TDOC.KVL02119 = 1;
    });
    // Client 10, the same as the batch's, and dated 4 April, before the batch. This is the
    // document the test moves into the batch with ">>".
    Store(Access::KVL02800, [] {
      MDOC.KVL02801 = "CP";
      MDOC.KVL02802 = 1;
      MDOC.KVL02803 = 10;
      MDOC.KVL02805 = kReview - 3;
    });
    Store(Access::KVL02830, [] {
      CPOR.KVL02831 = "CP";
      CPOR.KVL02832 = 1;
      CPOR.KVL02847 = "Cliente";
    });
    // No line is stored with the batch: the first check on "&Reporte" depends on it.
    Store(Access::KVL02870, [] {
      EDREV.KVL02871 = 1;
      EDREV.KVL02872 = kReview;
      EDREV.KVL02873 = "REF-1";
      EDREV.KVL02874 = 10;
      EDREV.KVL02875 = 15;
    });
    // The same seven tables as opened above; a table added to one list belongs in the other too.
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL01700, Access::KVL02100, Access::KVL02800,
                        Access::KVL02830, Access::KVL02870})
      t->Close();
  }
};

TEST_F(QtReviewFormTest, ReporteNeedsLinesAndTheLinesMenuEndsWithIt) {
  Drive([&] {
    ui::START(BrowseKVL02870);
    const ui::WindowId list = WaitWindow("Documentos a Revisión");
    ASSERT_NE(list, 0u);
    // Row 1 is the batch stored in SetUp, the only one there.
    ASSERT_TRUE(probe::ClickRow(list, Named(list, "?Browse:1"), 1));
    ASSERT_TRUE(probe::Click(list, Named(list, "&Modifica")));
    const ui::WindowId form = WaitWindow("Modifica Documentos a Revisión");
    ASSERT_NE(form, 0u);
    const ui::ControlId report = Named(form, "&Reporte");
    const ui::ControlId lines = Named(form, "?Lineas");
    // Read before any line is added, so that the later change can be put down to the line.
    EXPECT_FALSE(probe::AcceptsInput(form, report));
    ASSERT_TRUE(probe::Click(form, Named(form, "&Documentos")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::Click(form, Named(form, ">>")));
    ASSERT_TRUE(Settle());
    // Polled rather than read once: the button may follow the new line a moment after the click
    // has settled.
    ASSERT_TRUE(Eventually([&] { return probe::AcceptsInput(form, report); }));
    SaveForLooking(probe::OnScreen(form), "qt_review_form.png");
    // The lines' menu, dismissed.
    ASSERT_TRUE(probe::ClickRow(form, lines, 1, probe::Clicks::Right));
    // The menu is reported among the probe's boxes, with its items as buttons. Waiting for it
    // first keeps back() off an empty list.
    ASSERT_TRUE(Eventually([] { return !probe::Boxes().empty(); }));
    const probe::Box menu = probe::Boxes().back();
    EXPECT_EQ(menu.buttons.back(), "&Reporte»");
    EXPECT_NE(std::find(menu.buttons.begin(), menu.buttons.end(), "&Agrega"), menu.buttons.end());
    // Answered false, the menu goes away with no item chosen; the wait after it keeps the next
    // click from meeting a menu still open.
    ASSERT_TRUE(probe::AnswerDialog(menu.request, false));
    ASSERT_TRUE(Eventually([] { return probe::Boxes().empty(); }));
    // The header text's window, on a thread of its own beside the form.
    ASSERT_TRUE(probe::Click(form, Named(form, "Encab.")));
    const ui::WindowId header = WaitWindow("Encabezado de Concentrado");
    ASSERT_NE(header, 0u);
    // The form still takes input while the header's window is open, so that window does not block
    // it.
    EXPECT_TRUE(probe::AcceptsInput(form));
    ASSERT_TRUE(probe::Click(header, Named(header, "&Cancela")));
    ASSERT_TRUE(WaitClosed("Encabezado de Concentrado"));
    // Taking the only line out again shows that the button follows the lines both ways, not just
    // once when the first arrives.
    ASSERT_TRUE(probe::Click(form, Named(form, "<<")));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Eventually([&] { return !probe::AcceptsInput(form, report); }));
    // Closed from the inside out, the form before the list that called it, each waited for before
    // the next click.
    ASSERT_TRUE(probe::Click(form, Named(form, "&Cancela")));
    ASSERT_TRUE(WaitClosed("Modifica Documentos a Revisión"));
    ASSERT_TRUE(probe::Click(list, Named(list, "&Cierra")));
    ASSERT_TRUE(WaitClosed("Documentos a Revisión"));
  });
}

}  // namespace
}  // namespace kvl::test
