// The purge and review windows driven as a user drives them: what they show
// at opening, the client range message, a simulation printed, a deletion
// counted, findings printed and a repair that leaves nothing to print.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "receivables/maintenance/windows.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"
#include "support/catalog_fixture.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/receivables.h"

namespace kvl::test::windows_test {
namespace {

constexpr const char* kPurge = "Eliminación de Información";
constexpr const char* kReview = "Revisión de Información";
// The process date of both tests; the movements are dated by offsets before it, so a paid parent
// is never held back from the purge by its date.
constexpr LONG kDay = 46100;

// Each test fills the tables directly, opens one window through its procedure and then acts on it
// through the server, by title and control name. Results are checked twice: in the boxes and
// printed texts, and in the tables afterwards.
class MaintenanceWindowTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL00120, Access::KVL01700, Access::KVL01800,
                        Access::KVL01810, Access::KVL01820, Access::KVL01840, Access::KVL01910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // Set before a window opens, because the purge window shows this date at opening and a
    // deletion records it as the last purge date.
    GLO.CARFECHA = kDay;
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 1;
      TMCAR.KVL01702 = "Factura";
      TMCAR.KVL01703 = "Cargo";
      TMCAR.KVL01704 = 1;
    });
    // Type 5 is a credit, so its payments lower the parent: in the review test 500 less 200 gives
    // 300.
    Store(Access::KVL01700, [] {
      TMCAR.KVL01701 = 5;
      TMCAR.KVL01702 = "Pago";
      TMCAR.KVL01703 = "Crédito";
    });
    // Client 30 gets no movement in the review test, so it adds no finding there.
    for (ULONG n : {10u, 20u, 30u}) {
      Store(Access::KVL00100, [n] {
        CTE.KVL00101 = n;
        CTE.KVL00102 = ("Cliente " + std::to_string(n)).c_str();
      });
      Store(Access::KVL00120, [n] { VCTE.KVL00121 = n; });
    }
  }
  // Total and balance are stored just as given, with no check against the children, so a test can
  // set up a parent that is paid, open or wrong.
  static void Parent(ULONG client, ULONG folio, const char* total, const char* balance) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01802 = 1;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01805 = kDay - 40;
      MPCAR.KVL01806 = kDay - 10;
      MPCAR.KVL01807 = "Flete";
      MPCAR.KVL01808 = Decimal<11, 2>(total);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
    });
  }
  // Writes the child row alone. The parent's balance and the client's terms stay as they were, and
  // a test that wants them to agree must store them so.
  static void Payment(ULONG client, ULONG parentFolio, ULONG folio, const char* total) {
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = client;
      MHCAR.KVL01822 = 1;
      MHCAR.KVL01823 = "A";
      MHCAR.KVL01824 = parentFolio;
      MHCAR.KVL01825 = 5;
      MHCAR.KVL01826 = folio;
      MHCAR.KVL01827 = kDay - 20;
      MHCAR.KVL01828 = "Depósito";
      MHCAR.KVL01829 = Decimal<11, 2>(total);
    });
  }
  // The fetch loads the client's terms row into VCTE, which the update then writes back; the row
  // must already exist, as SetUp leaves it for clients 10, 20 and 30.
  static void Terms(ULONG client, const char* balance) {
    ASSERT_TRUE(Fetch(KVL00120::PKID_CLIENTE, client, ""));
    VCTE.KVL00124 = Decimal<11, 2>(balance);
    ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);
  }
  // Waits for the window by its title, so that the first control read or typed finds it open.
  void Open(void (*procedure)(), const char* title) {
    ui::START(procedure);
    ASSERT_TRUE(server->WaitWindow(title));
  }
  // Waits up to five seconds for the window's thread to end, so the next test does not change the
  // tables under a procedure still running.
  void Close(const char* title) {
    ASSERT_TRUE(server->Press(title, "&Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  // A box answered, then the report printed without a preview.
  std::vector<std::string> PrintAfterBox(const char* title, const char* text) {
    // Jobs are counted before the button is pressed; a larger count later can only mean this run's
    // report, not one printed earlier in the test.
    std::size_t before;
    {
      std::lock_guard l(printed.lock);
      before = printed.jobs.size();
    }
    EXPECT_TRUE(server->Press(title, "&Acepta").ok);
    // A null text skips the box, for a report that comes straight after the button.
    if (text) {
      EXPECT_EQ(Box().text, text);
    }
    EXPECT_TRUE(server->WaitWindow("Preliminar"));
    EXPECT_TRUE(server->Press("Preliminar", "&No").ok);
    // Polls up to 500 times, 10 ms apart, about five seconds in all. The lock is let go before
    // each pause so that a job can be added meanwhile.
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard l(printed.lock);
        if (printed.jobs.size() > before) {
          // The job can be there while the progress window is still up; waiting for it to close
          // leaves the caller with its own window to act on.
          for (int j = 0; j < 500 && server->IsOpen("Printing Report"); ++j)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          EXPECT_TRUE(server->Settle());
          std::vector<std::string> texts;
          // Texts of every page go into one list, stripped of padding at both ends, so callers
          // compare whole texts without regard to page or column.
          for (const report::Page& p : printed.jobs.back())
            for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
          return texts;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "nothing printed";
    return {};
  }
  // Gives -1 when there is no table to count, which keeps that case apart from an empty table's 0.
  static std::int64_t Rows(AccessRef t) { return t->Scratch() ? t->Scratch()->records() : -1; }
};

TEST_F(MaintenanceWindowTest, ThePurgeWindowSimulatesPrintsAndDeletes) {
  Parent(10, 1, "500", "0");
  Payment(10, 1, 7, "500");
  Parent(20, 2, "300", "100");
  Parent(30, 3, "90", "0");  // paid, and named by a receipt's line: it stays
  // The receipt line names its parent by type 1, series A and folio 3, the same key that the kept
  // list prints.
  Store(Access::KVL01910, [] {
    DING.KVL01911 = 4;
    DING.KVL01912 = 1;
    DING.KVL01913 = "A";
    DING.KVL01914 = 3;
  });
  const std::string kept = std::string(maintenance::kKeptHeading) + "\n1 A 3  Factura";
  Open(EliminaInformacion, kPurge);
  EXPECT_EQ(Shown(kPurge, "LOC:TIPO"), "Simulación");
  EXPECT_EQ(Shown(kPurge, "LOC:FECHA"), Format(kDay, Picture::Of("@d06")));
  EXPECT_EQ(Shown(kPurge, "LOC:CTEINITXT"), "Inicial");
  EXPECT_EQ(Shown(kPurge, "LOC:CTEFINTXT"), "Final");

  // The last client before the first: the message, the last end cleared.
  ASSERT_TRUE(server->Type(kPurge, "LOC:CTEINI", "30").ok);
  // Typing 20 also brings up the client's name beside the field, which the message below must put
  // back to "Final".
  ASSERT_TRUE(server->Type(kPurge, "LOC:CTEFIN", "20").ok);
  EXPECT_EQ(Shown(kPurge, "LOC:CTEFINTXT"), "Cliente 20");
  ASSERT_TRUE(server->Press(kPurge, "&Acepta").ok);
  ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El cliente inicial debe ser menor o igual al cliente final . . . ");
  EXPECT_EQ(m.caption, " A V I S O ");
  // Only the last end is cleared. The first stays at 30, so the next press runs from 30 on with no
  // upper bound.
  EXPECT_EQ(Shown(kPurge, "LOC:CTEFIN"), "");
  EXPECT_EQ(Shown(kPurge, "LOC:CTEFINTXT"), "Final");
  EXPECT_TRUE(server->HasFocus(kPurge, "LOC:CTEFIN"));

  // From 30 on only the kept parent is paid: nothing to list.
  ASSERT_TRUE(server->Press(kPurge, "&Acepta").ok);
  // Boxes are answered in the order shown: a simulation tells of the kept parents first and then
  // of its result, while the deletion further down gives its count first.
  EXPECT_EQ(Box().text, kept);
  m = Box();
  EXPECT_EQ(m.text, "No hay registros para eliminar . . .");
  EXPECT_EQ(m.caption, "A V I S O");

  // Every client: the paid parent listed after its payment; nothing goes.
  ASSERT_TRUE(server->Type(kPurge, "LOC:CTEINI", "0").ok);
  // A first client of 0 and a blank last one leave both ends open, so client 10's paid parent
  // comes into the range.
  const std::vector<std::string> texts = PrintAfterBox(kPurge, kept.c_str());
  EXPECT_TRUE(Has(texts, "Reporte de eliminación de información al " + Format(kDay, Picture::Of("@d06"))));
  EXPECT_TRUE(Has(texts, "Total de registros a eliminar:"));
  EXPECT_TRUE(Has(texts, "2")) << "two rows listed";
  EXPECT_TRUE(Has(texts, "Depósito"));
  EXPECT_TRUE(Has(texts, "Flete"));
  // All three parents and the payment are still stored, since the simulation only lists.
  EXPECT_EQ(Rows(Access::KVL01800), 3);
  EXPECT_EQ(Rows(Access::KVL01820), 1);

  // The deletion: its count, the parent gone with its payment.
  ASSERT_TRUE(server->PickEntry(kPurge, "LOC:TIPO", "Eliminación").ok);
  ASSERT_TRUE(server->Press(kPurge, "&Acepta").ok);
  m = Box();
  // The 2 counts the parent of client 10 and its payment. Client 20's parent still owes 100 and
  // client 30's is named by the receipt, which leaves the two parents counted below.
  EXPECT_EQ(m.text, "    Proceso Terminado \nRegistros eliminados:      2");
  EXPECT_EQ(m.caption, "A V I S O ");
  EXPECT_EQ(Box().text, kept);
  EXPECT_EQ(Rows(Access::KVL01800), 2);
  EXPECT_EQ(Rows(Access::KVL01820), 0);
  // Starts again from the first settings row and reads it from the table, so the date checked is
  // the one the deletion stored.
  Access::KVL01000->Set();
  ASSERT_EQ(Access::KVL01000->TryNext(), Level::Benign);
  EXPECT_EQ(CCAR.KVL01012, kDay);
  Close(kPurge);
}

TEST_F(MaintenanceWindowTest, TheReviewWindowPrintsItsFindingsOrRepairsThem) {
  Parent(10, 1, "500", "500");
  Payment(10, 1, 7, "200");  // the parent should stand at 300
  // The terms agree with the parent's stored 500 but not with the 300 its payment leaves, so both
  // the parent and the client are reported.
  Terms(10, "500");
  Parent(20, 2, "300", "300");
  Terms(20, "300");
  Open(RevisaInformacion, kReview);
  // Correction is off at opening, so the first press only reports and the wrong balances are still
  // there for the second.
  EXPECT_FALSE(server->State(kReview, "¿ Corrige Saldos ?")->checked);
  EXPECT_EQ(Shown(kReview, "LOC:CTEINITXT"), "Inicial");

  const std::vector<std::string> texts =
      PrintAfterBox(kReview, "Existe inconsistencia en los saldos de los clientes con sus movimientos . . . ");
  EXPECT_TRUE(Has(texts, "Reporte de inconsistencia en la información de los Clientes con sus movimientos"));
  EXPECT_TRUE(Has(texts, "El Saldo del Movimiento 1A   1 no checa con sus hijos"));
  EXPECT_TRUE(Has(texts, "El Saldo del Cliente no checa con sus Movimientos"));
  EXPECT_TRUE(Has(texts, "Total de inconsistencias encontradas:"));
  // Two findings, parent and client, each stored at 500 and computed at 300: 500 + 500 = 1,000 and
  // 300 + 300 = 600. Client 20 agrees and adds nothing.
  EXPECT_TRUE(Has(texts, "1,000.00")) << "the stored balances summed";
  EXPECT_TRUE(Has(texts, "600.00")) << "the computed balances summed";

  // Repaired: nothing to print.
  ASSERT_TRUE(server->SetCheck(kReview, "¿ Corrige Saldos ?", true).ok);
  ASSERT_TRUE(server->Press(kReview, "&Acepta").ok);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "Proceso Terminado . . . ");
  EXPECT_EQ(m.caption, "A V I S O ");
  // Both balances are fetched again after the repair; parent and client must each stand at 500 -
  // 200 = 300.
  ASSERT_TRUE(Fetch(KVL01800::PKMPASEFO, 1, "A", 1));
  EXPECT_EQ(MPCAR.KVL01813.ToString(), "300.00");
  ASSERT_TRUE(Fetch(KVL00120::PKID_CLIENTE, 10, ""));
  EXPECT_EQ(VCTE.KVL00124.ToString(), "300.00");
  Close(kReview);
}

}  // namespace
}  // namespace kvl::test
