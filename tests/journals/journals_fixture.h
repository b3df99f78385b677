// The windows of movement types and journals driven as a user drives them:
// the catalog fixture with the tables these windows use opened, and small
// helpers over the headless server.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/journals.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"
#include "runtime/ui/model.h"
#include "support/catalog_fixture.h"

namespace kvl::test {

class JournalsTest : public CatalogWindowsTest {
 protected:
  // Where the company's tables are kept, before any is opened: the test's
  // folder, unless a test keeps them elsewhere.
  virtual void PlaceCompany() {}

  void SetUp() override {
    CatalogWindowsTest::SetUp();
    PlaceCompany();
    if (HasFatalFailure()) return;
    for (AccessRef t : {Access::KVL01700, Access::KVL01720, Access::KVL01730, Access::KVL01740, Access::KVL01000,
                        Access::KVL01800, Access::KVL01820, Access::KVL01880, Access::KVL01890, Access::KVL00000,
                        Access::KVL01100, Access::KVL01200})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  // Runs procedure on a thread of its own with the request, over the
  // record `position` puts in the buffer, with `table` open as its list
  // holds it.
  void Run(void (*procedure)(), BYTE request, AccessRef table, std::function<void()> position = {}) {
    response = -1;
    ui::START([this, procedure, request, table, position] {
      table->Open();
      table->ClearBuffer();
      if (position) position();
      const BYTE answer = CallWithRequest(request, procedure);
      table->Close();
      response = answer;
    });
  }
  bool Finished() {
    for (int i = 0; i < 6000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }

  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  bool Checked(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->checked;
  }
  // The entries of the drop list bound to `use`.
  std::vector<std::string> Items(const std::string& title, const std::string& use) {
    std::vector<std::string> items;
    const std::optional<ui::WindowModel> m = server->Snapshot(title);
    if (!m) return items;
    ui::ForEachControl(*m, [&](const ui::Control& c) {
      if (c.use != use && c.name != use) return true;
      items = c.items;
      return false;
    });
    return items;
  }

  std::atomic<int> response{-1};
};

}  // namespace kvl::test
