// "Fecha de Captura": the new working date reaches the user, the settings
// records and the globals in one transaction, converts the pending taxi
// tickets, saves nothing when a write fails, and is refused while the cash
// cut of the working date is pending.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "frame/capture_date.h"
#include "frame/ventas.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/taxi_receipts.h"
#include "tables/traffic_catalogs.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "tests/frame/frame_fixture.h"

namespace kvl::capture_date_test {
namespace {

using test::FrameTest;
using test::StoreSettings;

const std::string kWindow = "Fecha de Captura";
// The three dates are in rising order, 10 March, 12 March and 1 April, so a move from kWorking to
// kNew still falls short of kLater.
const LONG kWorking = Date(3, 10, 2026);
const LONG kNew = Date(3, 12, 2026);
const LONG kLater = Date(4, 1, 2026);

// Inserts rows of one table, each filled by its own function.
template <typename... Fill>
void Store(FileManager& f, Fill... fill) {
  f.Open();
  // The buffer is cleared before each row, so a field that a function does not set stays empty and
  // does not carry over from the row before.
  auto one = [&f](auto& each) {
    f.ClearBuffer();
    each();
    ASSERT_EQ(f.TryInsert(), Level::Benign);
  };
  (one(fill), ...);
  f.Close();
}

// The first record of a table, read into this thread's buffer; false when empty.
bool ReadFirst(FileManager& f) {
  f.Open();
  f.Set();
  const bool found = f.TryNext() == Level::Benign;
  // Closing leaves the record in the buffer; the tests read its fields after this function
  // returns.
  f.Close();
  return found;
}

// Starts each test as an ordinary user, collaborator 7, with the user's record and the three
// global dates all on kWorking.
class CaptureDateTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Store(*Access::KVL01600, [] {
      COL.KVL01601 = 7;
      COL.KVL01602 = "ANA LOPEZ";
      COL.KVL01604 = "ANA";
      COL.KVL01609 = static_cast<ULONG>(kWorking);
    });
    // Only the receivables settings are stored here. The sales settings are left to the tests that
    // need them, and AFailedWriteSavesNothingAndSaysSo counts on their absence.
    StoreSettings(*Access::KVL01000, [] { CCAR.KVL01022 = kLater; });
    GLO.VENFECHA = GLO.CARFECHA = GLO.KVLFECHA = kWorking;
    GLO.ENTROSUPER = 0;
  }

  void Open() {
    ui::START(ActualizaFechaDocumento);
    ASSERT_TRUE(server->WaitWindow(kWindow));
  }
  // Returns without waiting for the outcome: a caller next waits for the threads to end when the
  // date is taken, or for a dialog when a write fails.
  void Accept(LONG date) {
    KVL_OK(server->Type(kWindow, "Fecha de Captura:", Format(date, Picture::Of("@d06"))));
    KVL_OK(server->Press(kWindow, "&Acepta"));
  }
  // Reads the stored date and not a global, so it shows what the transaction left in the table. It
  // replaces whatever record this thread's COL buffer held.
  static ULONG UserDate() {
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = 7;
    EXPECT_EQ(Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR), Level::Benign);
    Access::KVL01600->Close();
    return COL.KVL01609;
  }
};

TEST_F(CaptureDateTest, AUserMovesTheDateAndThePendingTicketsBecomeRemittances) {
  StoreSettings(*Access::KVL02000, [] { CVTA.KVL02001 = kWorking; });
  // One remittance already cut; ticket 1 waits for conversion, ticket 2 was converted.
  Store(*Access::KVL20800, [] {
    MREM.KVL20801 = 1;
    MREM.KVL20802 = static_cast<ULONG>(kWorking - 1);
    // KVL20815 of a remittance is the date of its cash cut, and zero while the cut is pending.
    // With no cut pending on kWorking, the window lets the date be changed.
    MREM.KVL20815 = static_cast<ULONG>(kWorking - 1);
  });
  Store(*Access::KVL20850,
        [] {
          PMREM.KVL20801 = 1;
          PMREM.KVL20802 = static_cast<ULONG>(kWorking);
          PMREM.KVL20803 = 7;
          PMREM.KVL20806 = Decimal<11, 2>("150.25");
        },
        [] {
          PMREM.KVL20801 = 2;
          // On a ticket the same-numbered field holds the remittance it became, here number 1;
          // zero means it still waits.
          PMREM.KVL20815 = 1;
        });
  Store(*Access::KVL20860, [] {
    PDCREM.KVL20811 = 1;
    PDCREM.KVL20812 = 3;
    PDCREM.KVL20813 = Decimal<11, 2>("100.00");
  });
  // The two lines add up to the ticket: 100.00 + 50.25 = 150.25.
  Store(*Access::KVL20870, [] {
    PDAREM.KVL20821 = 1;
    PDAREM.KVL20822 = 4;
    PDAREM.KVL20823 = Decimal<11, 2>("50.25");
  });

  Open();
  Accept(kNew);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_TRUE(server->Messages().empty());

  EXPECT_EQ(UserDate(), static_cast<ULONG>(kNew));
  EXPECT_EQ(GLO.VENFECHA, kNew);
  EXPECT_EQ(GLO.CARFECHA, kNew);
  EXPECT_EQ(GLO.KVLFECHA, kNew);
  ASSERT_TRUE(ReadFirst(*Access::KVL02000));
  EXPECT_EQ(CVTA.KVL02001, kWorking) << "only a supervisor changes the sales date";
  ASSERT_TRUE(ReadFirst(*Access::KVL01000));
  EXPECT_EQ(CCAR.KVL01022, kLater) << "a later receivables date stays";
  ASSERT_TRUE(ReadFirst(*Access::KVL03000));
  EXPECT_EQ(CTRA.KVL03001, kNew) << "an empty traffic table gets its record";

  // Ticket 1 became remittance 2 of the new date with its lines.
  Access::KVL20800->Open();
  // The old remittance and the one made from ticket 1; ticket 2 was converted before and adds
  // none.
  EXPECT_EQ(Access::KVL20800->Records(), 2);
  Access::KVL20800->ClearBuffer();
  // The new number follows the highest in use: 1 + 1 = 2.
  MREM.KVL20801 = 2;
  ASSERT_EQ(Access::KVL20800->TryFetch(KVL20800::PKID_REMISION), Level::Benign);
  // The remittance takes the new date, not the ticket's own kWorking.
  EXPECT_EQ(MREM.KVL20802, static_cast<ULONG>(kNew));
  EXPECT_EQ(MREM.KVL20803, 7u);
  EXPECT_EQ(MREM.KVL20806.ToString(), "150.25");
  EXPECT_EQ(MREM.KVL20815, 0u);
  // Its cash cut, so that the new working date can change again.
  MREM.KVL20815 = static_cast<ULONG>(kNew);
  ASSERT_EQ(Access::KVL20800->TryUpdate(), Level::Benign);
  Access::KVL20800->Close();
  Access::KVL20850->Open();
  Access::KVL20850->ClearBuffer();
  PMREM.KVL20801 = 1;
  ASSERT_EQ(Access::KVL20850->TryFetch(KVL20850::PKID_REMISION), Level::Benign);
  // The ticket stays in its table and now carries the number of its remittance, which keeps it
  // from being converted again.
  EXPECT_EQ(PMREM.KVL20815, 2u);
  Access::KVL20850->Close();
  ASSERT_TRUE(ReadFirst(*Access::KVL20810));
  // The line changes its owner from ticket 1 to remittance 2; its second key part, 3, and its
  // amount stay.
  EXPECT_EQ(DCREM.KVL20811, 2u);
  EXPECT_EQ(DCREM.KVL20812, 3u);
  EXPECT_EQ(DCREM.KVL20813.ToString(), "100.00");
  ASSERT_TRUE(ReadFirst(*Access::KVL20820));
  EXPECT_EQ(DAREM.KVL20821, 2u);
  EXPECT_EQ(DAREM.KVL20823.ToString(), "50.25");

  // Accepting the date shown converts no ticket.
  Store(*Access::KVL20850, [] { PMREM.KVL20801 = 3; });
  Open();
  KVL_OK(server->Press(kWindow, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  Access::KVL20800->Open();
  EXPECT_EQ(Access::KVL20800->Records(), 2);
  Access::KVL20800->Close();
}

TEST_F(CaptureDateTest, AFailedWriteSavesNothingAndSaysSo) {
  // A supervisor writes the sales settings record, which does not exist.
  GLO.ENTROSUPER = 1;
  Open();
  Accept(kNew);
  // The window's thread is held by the message, so it has to be answered before the threads can
  // end.
  ASSERT_TRUE(server->WaitDialog());
  const auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "No se pudo actualizar fecha de captura . . . ");
  EXPECT_EQ(box->caption, "AVISO");
  KVL_OK(server->Answer(ui::button::Ok));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(UserDate(), static_cast<ULONG>(kWorking)) << "the user's date was rolled back";
  EXPECT_EQ(GLO.VENFECHA, kWorking);
  EXPECT_EQ(GLO.CARFECHA, kWorking);
  EXPECT_EQ(GLO.KVLFECHA, kWorking);
  // The move to a new date adds a traffic record when there is none, so an empty table shows that
  // this write was undone as well.
  EXPECT_FALSE(ReadFirst(*Access::KVL03000));
}

TEST_F(CaptureDateTest, AFailedTicketConversionUndoesTheDatesToo) {
  // With remittance 1 in use, ticket 1 would become number 2 and its line would get the key 2, 3.
  Store(*Access::KVL20800, [] {
    MREM.KVL20801 = 1;
    MREM.KVL20802 = static_cast<ULONG>(kWorking - 1);
    MREM.KVL20815 = static_cast<ULONG>(kWorking - 1);
  });
  Store(*Access::KVL20850, [] { PMREM.KVL20801 = 1; });
  Store(*Access::KVL20860, [] {
    PDCREM.KVL20811 = 1;
    PDCREM.KVL20812 = 3;
  });
  // A stray line already holds the key the ticket's line would get.
  Store(*Access::KVL20810, [] {
    // The same key, 2 and 3, is taken here, so the conversion fails at the line, after the dates
    // and the ticket's new number have been worked out.
    DCREM.KVL20811 = 2;
    DCREM.KVL20812 = 3;
  });
  Open();
  Accept(kNew);
  // The file layer's message, then the window's.
  ASSERT_TRUE(server->WaitDialog());
  // Two messages come one after the other; the first must be answered before the second can
  // appear.
  KVL_OK(server->Answer(ui::button::Ok));
  ASSERT_TRUE(server->WaitDialog());
  const auto box = server->PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "No se pudo actualizar fecha de captura . . . ");
  KVL_OK(server->Answer(ui::button::Ok));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

  EXPECT_EQ(UserDate(), static_cast<ULONG>(kWorking));
  EXPECT_EQ(GLO.VENFECHA, kWorking);
  EXPECT_EQ(GLO.CARFECHA, kWorking);
  EXPECT_EQ(GLO.KVLFECHA, kWorking);
  EXPECT_FALSE(ReadFirst(*Access::KVL03000));
  Access::KVL20800->Open();
  // Only the old remittance is left: number 2 went with the rest of the transaction.
  EXPECT_EQ(Access::KVL20800->Records(), 1);
  Access::KVL20800->Close();
  ASSERT_TRUE(ReadFirst(*Access::KVL20850));
  EXPECT_EQ(PMREM.KVL20815, 0u) << "the ticket is still waiting";
}

TEST_F(CaptureDateTest, APendingCashCutLeavesOnlyCancel) {
  // Remittance 1 of the working date is cut and number 2 is not: one without its cut is enough to
  // block the change.
  Store(*Access::KVL20800,
        [] {
          MREM.KVL20801 = 1;
          MREM.KVL20802 = static_cast<ULONG>(kWorking);
          MREM.KVL20815 = static_cast<ULONG>(kWorking);
        },
        [] {
          MREM.KVL20801 = 2;
          MREM.KVL20802 = static_cast<ULONG>(kWorking);
        });
  Open();
  // The window still opens, to say why the date cannot change; the date and the accept button are
  // disabled and cancel stays open as the way out.
  EXPECT_FALSE(server->State(kWindow, "Esta pendiente el corte del día ...")->hidden);
  EXPECT_TRUE(server->State(kWindow, "&Acepta")->disabled);
  EXPECT_TRUE(server->State(kWindow, "Fecha de Captura:")->disabled);
  EXPECT_FALSE(server->State(kWindow, "&Cancela")->disabled);
  KVL_OK(server->Press(kWindow, "&Cancela"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(UserDate(), static_cast<ULONG>(kWorking));
  EXPECT_EQ(GLO.VENFECHA, kWorking);
}

TEST_F(CaptureDateTest, ABlankDateKeepsTheWindowOpenAndTheCalendarFillsIt) {
  Open();
  // A blank date is not accepted: the window stays open with the focus back on the field, and no
  // date is moved.
  KVL_OK(server->Type(kWindow, "Fecha de Captura:", ""));
  KVL_OK(server->Press(kWindow, "&Acepta"));
  EXPECT_TRUE(server->IsOpen(kWindow));
  EXPECT_TRUE(server->HasFocus(kWindow, "Fecha de Captura:"));
  EXPECT_EQ(GLO.VENFECHA, kWorking);

  KVL_OK(server->Press(kWindow, "..."));
  ASSERT_TRUE(server->WaitDialog());
  // The field was blank before, so the text checked next can only come from the calendar's answer,
  // 12 March 2026, which is kNew.
  KVL_OK(server->AnswerDate(ui::CivilDate{2026, 3, 12}));
  const ui::Outcome shown = server->Text(kWindow, "Fecha de Captura:");
  ASSERT_TRUE(shown.ok) << shown.error;
  EXPECT_EQ(shown.text, Format(kNew, Picture::Of("@d06b")));
  KVL_OK(server->Press(kWindow, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(UserDate(), static_cast<ULONG>(kNew));
  EXPECT_EQ(GLO.VENFECHA, kNew);
}

TEST_F(FrameTest, TheFrameOffersTheWindowOnlyForAnotherDayAndWhenTheItemIsEnabled) {
  StoreSettings(*Access::KVL02000, [] { CVTA.KVL02001 = kWorking; });
  // "Fecha de Captura" is an option; a user without a row for it has it disabled.
  Access::KVL91000->Open();
  Access::KVL91000->ClearBuffer();
  // The option exists but no user is given a row for it, so the item is disabled for anyone but a
  // supervisor.
  OPC.KVL91001 = 1;
  OPC.KVL91002 = "Utilerías";
  OPC.KVL91003 = "Fecha de Captura";
  ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign);
  Access::KVL91000->Close();
  struct Case {
    const char* why;
    BYTE supervisor;
    LONG working;
    bool offered;
  };
  // Each of the last two cases changes one thing from the first: the working date becomes today,
  // or the user is no supervisor. Either alone keeps the window away.
  const Case cases[] = {
      {"another day", 1, kWorking, true},
      {"today", 1, Today(), false},
      {"item disabled", 0, kWorking, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GLO.ENTROSUPER = c.supervisor;
    GLO.VENFECHA = c.working;
    ui::START(Ventas);
    ASSERT_TRUE(server->WaitWindow(test::kTitle));
    // Two cases expect no window, so there is nothing to wait for by name; the frame has to come
    // to rest before IsOpen can tell that none was offered.
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->IsOpen(kWindow), c.offered);
    // An offered window is cancelled before the frame is closed, which leaves the dates as they
    // were.
    if (server->IsOpen(kWindow)) KVL_OK(server->Press(kWindow, "&Cancela"));
    KVL_OK(server->CloseBox(test::kTitle));
    // The frame's threads must be gone before the next round changes the globals and starts
    // another frame.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

}  // namespace
}  // namespace kvl
