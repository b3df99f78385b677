// The whole program, started as a child process: with a catalog and a changed
// form open, closing the frame closes them (the form asks), and closing the
// company list then ends the process. A program that hangs fails the test
// when the time is up instead of holding the test run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "runtime/core/process.h"

namespace kvl::test::program_end_test {
namespace {

TEST(QtProgramEnd, ClosingTheFrameAndThenTheCompanyListEndsTheProcess) {
  const std::filesystem::path work = std::filesystem::path(KAVREL_TEST_OUTPUT) / "program_end";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  process::Options options;
  options.timeout = std::chrono::minutes(3);  // a loaded machine; a hang is never done
  const process::Result run = process::Run(KAVREL_PROGRAM_END_CHILD, {work.string()}, options);
  ASSERT_TRUE(run.started) << run.error;
  const std::string said = run.output + run.errors;
  ASSERT_FALSE(run.timedOut) << "the program did not end:\n" << said;
  EXPECT_EQ(run.exitCode, 0) << said;
  for (const char* step : {"frame open", "catalog and form open", "frame closed", "company list closed"})
    EXPECT_NE(run.output.find(step), std::string::npos) << step << "\n" << said;
  std::smatch ended;
  ASSERT_TRUE(std::regex_search(run.output, ended, std::regex("program ended ([0-9]+) ms"))) << said;
  EXPECT_LT(std::stol(ended[1]), 15000) << said;
}

}  // namespace
}  // namespace kvl::test
