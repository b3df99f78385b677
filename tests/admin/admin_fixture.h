// The administration lists' tests: the frame's company folder and headless
// server, a printer that keeps every job's pages, and the helpers that read
// a list and answer its boxes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "support/list_driving.h"
#include "tests/frame/frame_fixture.h"

namespace kvl::test {

class AdminTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    report::SetPrinterFactory([this] { return std::make_unique<CapturingPrinter>(printed); });
  }
  void TearDown() override {
    FrameTest::TearDown();
    report::SetPrinterFactory(nullptr);
  }

  ui::ShownMessage Box(const std::string& button = "OK") { return AnswerBox(*server, button); }
  std::string Cell(const std::string& title, int row, int column) { return ListCell(*server, title, row, column); }
  std::vector<std::string> Column(const std::string& title, int column) { return ListColumn(*server, title, column); }
  std::vector<std::string> PrintReport(const std::string& title, const std::string& question = "Preliminar") {
    return PrintListReport(*server, printed, title, question);
  }
  void CloseList(const std::string& title) { CloseListWith(*server, title, "&Cierra"); }

  PrintedJobs printed;
};

}  // namespace kvl::test
