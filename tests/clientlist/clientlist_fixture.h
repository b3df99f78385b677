// The client and supplier lists as a user works them: the parties fixture
// with the headless server, a printer that keeps every job's pages, a
// stand-in for a form registered under its name, and the steps of opening,
// picking and printing.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "../parties/parties_fixture.h"
#include "support/list_driving.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/report/output.h"
#include "runtime/ui/registry.h"

namespace kvl::test {

// Stands in for a form under its name for the object's life: it records the
// request and, through `seen`, what the buffers hold; it answers cancelled.
class FormDouble {
 public:
  FormDouble(std::string name, std::function<std::string()> seen);
  ~FormDouble();
  FormDouble(const FormDouble&) = delete;
  FormDouble& operator=(const FormDouble&) = delete;

  struct Call {
    BYTE request;
    std::string seen;
  };
  std::vector<Call> Calls() const;

 private:
  std::string name_;
  ui::Procedure saved_;
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

// A list opened as a picker (request 4) on a thread of its own: the
// response and what the buffers held afterwards.
struct PickerRun {
  std::atomic<int> response{-1};
  std::mutex lock;
  std::string chosen;
};

class PartyListTest : public PartiesFormTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a list as the menu does and waits for its window.
  void Open(void (*list)(), const std::string& title);
  void Close(const std::string& title);
  // Starts a list as a picker; chosen() is read from the buffers afterwards.
  void StartPicker(PickerRun& run, void (*list)(), std::function<std::string()> chosen);
  static bool WaitResponse(const PickerRun& run);

  // The texts of a column (1-based) of a list's rows.
  std::vector<std::string> Column(const std::string& title, int column, const std::string& list = "?Browse:1");
  // Prints the list's report straight to the printer; the pages' texts.
  std::vector<std::string> PrintReport(const std::string& title);

  // A row primed by its table and filled by fill, added on the test's thread.
  void AddRow(const AccessRef& table, const std::function<void()>& fill);
  void AddClientLink(ULONG number, const std::string& key, ULONG type, ULONG area, LONG phone,
                     const std::string& email);
  void AddSupplierLink(ULONG number, const std::string& key, ULONG type, ULONG area, LONG phone,
                       const std::string& email);

  PrintedJobs printed;
  Globals savedGlobals;
  WindowMessageSink boxes;
};

}  // namespace kvl::test
