// "Afectación de Notas" driven as a user drives it: the boxes it offers by
// mode, nothing chosen, a run of one kind that ends and closes, and a run
// that is undone and says so.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "noteposting/note_posting_fixture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::note_posting_window_test {
namespace {

// The headless server finds windows and controls by their visible text, so these must match the
// screen to the letter, accents and blanks included.
constexpr const char* kTitle = "Afectación de Notas";
constexpr const char* kFuel = "¿ Notas de Combustible ?";
constexpr const char* kExpenses = "¿ Notas de Gastos ?";
constexpr const char* kOrders = "¿ Notas de Mantenimiento ?";

// Stores one note of each kind that would qualify, so any mark still at 0 afterwards means its
// kind was not chosen or the run was undone.
class NotePostingWindowTest : public NotePostingTest {
 protected:
  void SetUp() override {
    NotePostingTest::SetUp();
    // Mode 1 is the one in which the expense box can be used. It has to be set before the window
    // opens.
    GLO.SIS[3] = 1;
    StoreConcept(1, "Crédito", 300, 0);
    StoreFuel({});
    StoreMove({});
    StoreOrder({});
  }
  void Open() {
    // The window procedure runs in a thread of its own, so the test waits for the window before it
    // drives any control.
    ui::START(AfectaNotas);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  void ExpectClosed() {
    // The thread must have ended, not just the window gone, before the tables are read.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_FALSE(server->IsOpen(kTitle));
  }
};

TEST_F(NotePostingWindowTest, TheExpenseNotesAreOfferedInWaybillModeOnly) {
  EXPECT_TRUE(ui::FindProcedure("AfectaNotas"));
  for (const BYTE mode : {BYTE{1}, BYTE{0}}) {
    SCOPED_TRACE(mode);
    GLO.SIS[3] = mode;
    Open();
    for (const char* box : {kFuel, kExpenses, kOrders}) {
      const auto state = server->State(kTitle, box);
      ASSERT_TRUE(state) << box;
      EXPECT_FALSE(state->checked) << box;
      // The expense box is disabled in mode 0 alone; the other two stay usable in both modes.
      EXPECT_EQ(state->disabled, mode != 1 && std::string(box) == kExpenses) << box;
    }
    ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
    ExpectClosed();
  }
  // Closing without accepting leaves the three notes unposted in both modes.
  EXPECT_EQ(Sorted(Marks()), Sorted({"comb A1=0", "gasto G1=0", "orden 1=0"}));
}

TEST_F(NotePostingWindowTest, NothingChosenTakesTheFocusToTheFuelNotes) {
  Open();
  ASSERT_TRUE(server->Press(kTitle, "&Acepta").ok);
  // With no box ticked the window shows no message: the focus is the only hint, and the window
  // stays open.
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_TRUE(server->HasFocus(kTitle, kFuel));
  EXPECT_TRUE(server->IsOpen(kTitle));
  ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
  ExpectClosed();
  EXPECT_EQ(Count(Access::SBD0900), 0);
}

TEST_F(NotePostingWindowTest, ARunOfTheWorkOrdersEndsAndCloses) {
  Open();
  ASSERT_TRUE(server->SetCheck(kTitle, kOrders, true).ok);
  ASSERT_TRUE(server->Press(kTitle, "&Acepta").ok);
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Proceso Terminado ...");
  EXPECT_EQ(box.caption, "A V I S O");
  ExpectClosed();
  EXPECT_EQ(Sorted(Marks()), Sorted({"comb A1=0", "gasto G1=0", "orden 1=200"}));
}

TEST_F(NotePostingWindowTest, AnUndoneRunSaysNothingWasPosted) {
  // The trigger has no condition, so the first mark written on a work order is refused. The fuel
  // and expense notes must end unmarked as well.
  ExecOwn("CREATE TRIGGER refused BEFORE UPDATE ON KVL09800 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  Open();
  for (const char* box : {kFuel, kExpenses, kOrders}) ASSERT_TRUE(server->SetCheck(kTitle, box, true).ok) << box;
  ASSERT_TRUE(server->Press(kTitle, "&Acepta").ok);
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.caption, "A V I S O");
  // Finding the text at position 0 checks the beginning of the message, which names the note; the
  // reason and the line saying nothing was posted follow.
  EXPECT_EQ(box.text.rfind("No se pudo afectar la orden de trabajo 1:\n", 0), 0u) << box.text;
  EXPECT_NE(box.text.find(text::Clip(noteposting::kNoteNotSaved)), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("No se afectó ninguna nota . . ."), std::string::npos) << box.text;
  ExpectClosed();
  // A single message: the one that reports an ended process must not appear after a run that was
  // undone.
  EXPECT_EQ(server->Messages().size(), 1u);
  EXPECT_EQ(Sorted(Marks()), Sorted({"comb A1=0", "gasto G1=0", "orden 1=0"}));
  EXPECT_EQ(Count(Access::SBD0900), 0);
}

}  // namespace
}  // namespace kvl::test
