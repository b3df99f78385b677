// The message boxes of a Dialogue: what the user sees and what the answer
// gives back to the step that asked.
#include <gtest/gtest.h>

#include <atomic>

#include "headless_fixture.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/thread.h"

namespace kvl::ui::dialogue_test {
namespace {

// Each box blocks the procedure's thread until the server answers it, so the test reads one
// pending box, answers it, then waits for the next.
TEST_F(HeadlessFixture, DialogueBoxesShowTheStyleAndGiveTheAnswer) {
  const BoxStyle style{"CONFIRMACION", MessageIcon::Question, "A V I S O", MessageIcon::Asterisk};
  // Default and answer vary apart, so a default taken for the answer would show: with {true, "No"}
  // the box opens on Yes and result must still be 0. "Sí" and "Yes" both count as yes.
  const struct {
    bool yesByDefault;
    const char* answer;
    bool yes;
  } cases[] = {{false, "Sí", true}, {false, "No", false}, {true, "No", false}, {true, "Yes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.yesByDefault ? " (Yes first)" : " (No first)"));
    // -1 is neither answer, so a result that was not stored cannot pass for a No.
    std::atomic<int> result{-1};
    START([&] {
      const Dialogue d = MessageBoxes(style);
      result = d.ask("¿Continúa?", c.yesByDefault) ? 1 : 0;
      d.notify("Listo");
    });
    ASSERT_TRUE(server->WaitDialog());
    auto box = server->PendingMessage();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "¿Continúa?");
    EXPECT_EQ(box->caption, "CONFIRMACION");
    EXPECT_EQ(box->icon, MessageIcon::Question);
    EXPECT_EQ(box->buttons, button::Yes | button::No);
    EXPECT_EQ(box->defaultButton, c.yesByDefault ? button::Yes : button::No);
    KVL_OK(server->Answer(c.answer));

    // ask() stores its result before notify() opens the second box; once that box waits, result
    // can be read.
    ASSERT_TRUE(server->WaitDialog());
    box = server->PendingMessage();
    ASSERT_TRUE(box);
    EXPECT_EQ(result, c.yes ? 1 : 0);
    EXPECT_EQ(box->text, "Listo");
    EXPECT_EQ(box->caption, "A V I S O");
    EXPECT_EQ(box->icon, MessageIcon::Asterisk);
    EXPECT_EQ(box->buttons, button::Ok);
    KVL_OK(server->Answer("OK"));
    ASSERT_TRUE(server->Settle());
  }
}

}  // namespace
}  // namespace kvl::ui
