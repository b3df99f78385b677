// The movement line form: each field stored as typed, nothing computed;
// viewed, nothing can be changed and the form answers "cancelled".
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "whclose_fixture.h"

namespace kvl::test::line_form_test {
namespace {

// The form runs on a thread of its own, started by Open, while the test body types and presses
// through the headless server. The two meet only in response, so a test must see Finished return
// true before it checks the answer or the stored line.
class LineFormTest : public PeriodicTest {
 protected:
  void Open(BYTE request, ULONG movement = 0, ULONG line = 0) {
    // Reset before the thread starts, so Finished cannot take an earlier answer for this one; -1
    // means the form is still running.
    response = -1;
    ui::START([this, request, movement, line] {
      FileManager& f = *Access::KVL05810;
      f.Open();
      f.ClearBuffer();
      // Movement 0 leaves the buffer cleared, as the insert test needs; otherwise the line is
      // fetched for the form to show.
      if (movement != 0) Fetch(KVL05810::PKDETALLE, movement, line);
      response = CallWithRequest(request, ui::FindProcedure("UpdateKVL05810"));
      f.Close();
    });
  }
  bool Finished() {
    // Waits at most 1000 times 10 ms, about ten seconds, so a form that never answers fails the
    // test instead of hanging it.
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  std::atomic<int> response{-1};
};

TEST_F(LineFormTest, FieldsAreStoredAsTyped) {
  Open(Request::Insert);
  const std::string title = "Agrega Clasificador";
  ASSERT_TRUE(server->WaitWindow(title));
  for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
           {"ADMOV:KVL05811", "7"}, {"ADMOV:KVL05812", "1"}, {"ADMOV:KVL05813", "5"},
           {"ADMOV:KVL05814", "3"}, {"ADMOV:KVL05815", "10.00"}, {"ADMOV:KVL05816", "99.00"}})
    KVL_OK(server->Type(title, field, value));
  KVL_OK(server->Press(title, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // The total is not the quantity times the unit cost: it is what was typed.
  EXPECT_EQ(LineOf(7, 1), "3.000 10.00 99.00");
}

TEST_F(LineFormTest, ViewedNothingChangesAndTheFormIsCancelled) {
  StoreLine(7, 1, 5, "3", "10", "30");
  Open(Request::View, 7, 1);
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  for (const char* field : {"ADMOV:KVL05811", "ADMOV:KVL05814", "ADMOV:KVL05816", "ADMOV:KVL05819"}) {
    const auto state = server->State("View Record", field);
    ASSERT_TRUE(state) << field;
    // Either state counts, since both keep the user from typing in the field.
    EXPECT_TRUE(state->disabled || state->readOnly) << field;
  }
  KVL_OK(server->Press("View Record", "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(LineOf(7, 1), "3.000 10.00 30.00");
}

}  // namespace
}  // namespace kvl::test
