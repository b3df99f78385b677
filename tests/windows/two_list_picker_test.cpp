// The two-list picker on the headless server: drags between its lists and
// onto the bin, its four buttons, and drags it does not take.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "runtime/abc/windows/two_list_picker.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::two_list_picker_test {
namespace {

namespace d = ui::declare;

constexpr ui::ControlId kFrom = 1, kTo = 2, kBin = 3, kOne = 4, kAll = 5, kOut = 6, kClear = 7, kOther = 8;
const TwoListPicker::Controls kIds{kFrom, kTo, kBin, kOne, kAll, kOut, kClear};

// What the owner was asked, in order ("one 2", "all", "out 1", "clear").
struct Asked {
  std::mutex mutex;
  std::vector<std::string> calls;
};
Asked& TheAsked() {
  static Asked a;
  return a;
}

// A window whose owner keeps both lists as texts and moves them as asked.
void PickerWindow() {
  ui::WindowModel m;
  m.title = "Selección";
  m.controls = {d::At(d::Named(d::List(kFrom, {d::Col("Origen", 40)}), "?Origen"), 5, 5, 60, 80),
                d::At(d::Named(d::List(kTo, {d::Col("Destino", 40)}), "?Destino"), 110, 5, 60, 80),
                d::At(d::Named(d::Image(kBin, ""), "?Bin"), 75, 90, 20, 20),
                d::At(d::Button(kOne, ">"), 75, 5, 20, 12),
                d::At(d::Button(kAll, ">>"), 75, 20, 20, 12),
                d::At(d::Button(kOut, "<"), 75, 35, 20, 12),
                d::At(d::Button(kClear, "<<"), 75, 50, 20, 12),
                d::At(d::Named(d::Image(kOther, ""), "?Otra"), 75, 115, 20, 20)};
  EXPECT_TRUE(TwoListPicker::Declare(m, kIds, {"UNO", "BASURA"}));
  ui::FindControl(m, kOther)->dropIds = {"OTRO"};
  ui::Window window(m);
  std::vector<std::string> from{"A", "B", "C"}, to;
  const auto show = [&] {
    std::vector<ui::ListRow> a, b;
    for (const std::string& s : from) a.push_back(d::Row({s}));
    for (const std::string& s : to) b.push_back(d::Row({s}));
    window.SetRows(kFrom, a);
    window.SetRows(kTo, b);
  };
  const auto note = [](std::string call) {
    std::lock_guard lock(TheAsked().mutex);
    TheAsked().calls.push_back(std::move(call));
  };
  TwoListPicker picker;
  picker.Init(window, kIds, {"UNO", "BASURA"},
              {[&](int row) {
                 note("one " + std::to_string(row));
                 if (row > 0) to.push_back(from[row - 1]);
                 show();
               },
               [&] {
                 note("all");
                 to.insert(to.end(), from.begin(), from.end());
                 show();
               },
               [&](int row) {
                 note("out " + std::to_string(row));
                 if (row > 0) to.erase(to.begin() + row - 1);
                 show();
               },
               [&] {
                 note("clear");
                 to.clear();
                 show();
               }});
  struct Owner : WindowManager {
  } owner;
  owner.Win = &window;
  owner.AddItem(picker);
  window.Open();
  show();
  owner.Run();
}

class TwoListPickerTest : public ui::HeadlessFixture {
 protected:
  void SetUp() override {
    {
      std::lock_guard lock(TheAsked().mutex);
      TheAsked().calls.clear();
    }
    HeadlessFixture::SetUp();
    ui::START(PickerWindow);
    ASSERT_TRUE(server->WaitWindow("Selección"));
  }
  std::vector<std::string> Calls() {
    std::lock_guard lock(TheAsked().mutex);
    return TheAsked().calls;
  }
  std::string Chosen() {
    std::string s;
    for (int r = 1; r <= server->RowCount("Selección", "?Destino"); ++r)
      s += server->Cell("Selección", "?Destino", r, 1).text;
    return s;
  }
};

TEST_F(TwoListPickerTest, RowsDraggedInAndOutReachTheOwnerWithTheirRow) {
  KVL_OK(server->DragRow("Selección", "?Origen", 2, "?Destino"));
  KVL_OK(server->DragRow("Selección", "?Origen", 3, "?Destino"));
  EXPECT_EQ(Chosen(), "BC");
  KVL_OK(server->DragRow("Selección", "?Destino", 1, "?Bin"));
  EXPECT_EQ(Chosen(), "C");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"one 2", "one 3", "out 1"}));
  // The row dragged is the one selected afterwards.
  EXPECT_EQ(server->State("Selección", "?Origen")->selected, 3);
}

TEST_F(TwoListPickerTest, DragsEndOnlyWhereTheirIdIsTaken) {
  server->PickRow("Selección", "?Origen", 1);
  const struct {
    const char* list;
    const char* target;
  } refused[] = {{"?Origen", "?Bin"},      // a candidate into the bin
                 {"?Origen", "?Origen"},   // onto its own list
                 {"?Origen", "?Otra"},     // onto a control of another id
                 {"?Origen", ">"}};        // onto a button
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.list) + " -> " + c.target);
    EXPECT_FALSE(server->DragRow("Selección", c.list, 1, c.target).ok);
  }
  KVL_OK(server->DragRow("Selección", "?Origen", 1, "?Destino"));
  EXPECT_FALSE(server->DragRow("Selección", "?Destino", 1, "?Origen").ok);  // back onto the candidates
  EXPECT_FALSE(server->DragRow("Selección", "?Destino", 2, "?Bin").ok);     // no such row
  EXPECT_EQ(Calls(), (std::vector<std::string>{"one 1"}));
}

TEST_F(TwoListPickerTest, TheFourButtonsActOnTheSelectedRowOrOnEvery) {
  KVL_OK(server->Press("Selección", ">"));  // nothing selected yet
  KVL_OK(server->PickRow("Selección", "?Origen", 3));
  KVL_OK(server->Press("Selección", ">"));
  KVL_OK(server->Press("Selección", ">>"));
  EXPECT_EQ(Chosen(), "CABC");
  KVL_OK(server->PickRow("Selección", "?Destino", 2));
  KVL_OK(server->Press("Selección", "<"));
  EXPECT_EQ(Chosen(), "CBC");
  KVL_OK(server->Press("Selección", "<<"));
  EXPECT_EQ(Chosen(), "");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"one 0", "one 3", "all", "out 2", "clear"}));
}

}  // namespace
}  // namespace kvl
