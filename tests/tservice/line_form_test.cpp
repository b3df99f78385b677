// The service order line's plain form: each field stored as typed (no
// checks, nothing computed); viewed, nothing can be changed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/ui/registry.h"
#include "tservice_fixture.h"

namespace kvl::test::line_form_test {
namespace {

// Runs the form on a thread of its own while the test drives its window through the server; the
// two meet only in `response`. The thread captures the fixture, so a test waits on Finished()
// before it ends.
class LineFormTest : public ServiceTest {
 protected:
  void Open(BYTE request, ULONG order = 0, ULONG tyre = 0) {
    // Reset before the thread starts, so that Finished() cannot take an earlier run's answer for
    // this one's.
    response = -1;
    ui::START([this, request, order, tyre] {
      FileManager& f = *Access::KVL04810;
      f.Open();
      f.ClearBuffer();
      // The form works on the shared record buffer: it is filled here with the stored line, or
      // left cleared when order is 0, as for an insert.
      if (order != 0) Fetch(KVL04810::PKDETALLE, {order, tyre});
      response = CallWithRequest(request, ui::FindProcedure("UpdateKVL04810"));
      f.Close();
    });
  }
  bool Finished() {
    // Polls every 10 ms, up to 1000 times, so a form that never returns fails the test after about
    // ten seconds instead of hanging it.
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  // The stored line's figures, or "none".
  std::string LineOf(ULONG order, ULONG tyre) {
    FileManager& f = *Access::KVL04810;
    f.Open();
    std::string out = "none";
    // Fields 13, 14, 16, 17, 18, 19 and 20 in that order; 15 is left out. "12 150.50 0 9 30 5000
    // 0" thus reads 13=12, 14=150.50, 16=0, 17=9.
    if (Fetch(KVL04810::PKDETALLE, {order, tyre}))
      out = std::to_string(DMOVL.KVL04813) + " " + DMOVL.KVL04814.ToString() + " " + std::to_string(DMOVL.KVL04816) +
            " " + std::to_string(DMOVL.KVL04817) + " " + std::to_string(DMOVL.KVL04818) + " " +
            std::to_string(DMOVL.KVL04819) + " " + std::to_string(DMOVL.KVL04820);
    f.Close();
    return out;
  }
  std::atomic<int> response{-1};
};

TEST_F(LineFormTest, FieldsAreStoredAsTyped) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow("Agrega"));
  for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
           {"DMOVL:KVL04811", "7"}, {"DMOVL:KVL04812", "3"}, {"DMOVL:KVL04813", "12"},
           {"DMOVL:KVL04814", "150.50"}, {"DMOVL:KVL04817", "9"}, {"DMOVL:KVL04818", "30"},
           {"DMOVL:KVL04819", "5000"}})
    KVL_OK(server->Type("Agrega", field, value));
  // The receipt is not on the form.
  EXPECT_FALSE(server->State("Agrega", "DMOVL:KVL04820"));
  KVL_OK(server->Press("Agrega", "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  // No order 7 nor tyre 3 is stored: the form checks nothing.
  EXPECT_EQ(LineOf(7, 3), "12 150.50 0 9 30 5000 0");
}

TEST_F(LineFormTest, ViewedNothingChanges) {
  StoreLine(7, 3, 0, 0, "80");
  Open(Request::View, 7, 3);
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  for (const char* field : {"DMOVL:KVL04811", "DMOVL:KVL04814", "DMOVL:KVL04819"}) {
    const auto state = server->State("View Record", field);
    ASSERT_TRUE(state) << field;
    // Either way of blocking input passes.
    EXPECT_TRUE(state->disabled || state->readOnly) << field;
  }
  KVL_OK(server->Press("View Record", "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  // Compared after the form has closed, so a write made on leaving would show too.
  EXPECT_EQ(LineOf(7, 3), "12 80.00 0 0 0 0 0");
}

}  // namespace
}  // namespace kvl::test
