// The collaborators' windows driven headless: fresh table files per test,
// the file layer's boxes shown as windows' boxes, printed pages kept, and
// rows stored as another station would.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/report/output.h"
#include "runtime/ui/headless.h"
#include "support/list_driving.h"
#include "support/outcome.h"

namespace kvl::test {

// A procedure started on a thread of its own with a request; its response
// and what it left in a buffer are kept.
struct ProcedureRun {
  std::atomic<int> response{-1};
  std::atomic<long> chosen{0};
  bool Wait() const;
};

class CollaboratorsTest : public DataTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rows stored through this thread's managers.
  void AddType(ULONG id, const std::string& description);
  void AddCollaborator(ULONG id, const std::string& name, ULONG type, const std::string& shortName);
  // A tyre service type of a collaborator type.
  void AddTyreServiceType(ULONG type);
  // A stored collaborator's field ("<none>" when there is no such row).
  std::string Stored(ULONG id, const char* field);
  std::string StoredType(ULONG id);

  // The next box: text and caption, answered with button.
  ui::ShownMessage Box(const std::string& button = "OK");
  std::string Cell(const std::string& title, const std::string& list, int row, int column);
  // A list's column, top to bottom.
  std::vector<std::string> Column(const std::string& title, const std::string& list, int column);
  // Presses "&Reporte" and prints without preview; the pages' texts.
  std::vector<std::string> PrintReport(const std::string& title, const std::string& question = "Preview",
                                       const std::string& button = "&Reporte");
  // The value shown by the control bound to a variable.
  std::string Shown(const std::string& title, const std::string& use);
  bool ThreadsEnded();

  WindowMessageSink boxes;
  std::shared_ptr<ui::HeadlessServer> server;
  Globals savedGlobals;
  PrintedJobs printed;
};

}  // namespace kvl::test
