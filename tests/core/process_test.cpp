#include "runtime/core/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/temp_folder.h"

namespace kvl::process::process_test {
namespace {

using test::TempFolder;
using namespace std::chrono_literals;

TEST(ProcessRun, ArgumentsArriveExactlyWithNoShell) {
  TempFolder dir;
  const std::string marker = (dir.Root() / "ran").string();
  const std::vector<std::string> args = {
      "with spaces", "\"double\" quotes", "it's", "$(touch " + marker + ")",
      "`touch " + marker + "`", "a; touch " + marker, "*", "", "back\\slash", "ñandú",
  };
  std::vector<std::string> call = {"%s|"};
  call.insert(call.end(), args.begin(), args.end());
  const Result r = process::Run("printf", call);
  ASSERT_TRUE(r.Ok()) << r.error;
  std::string expected;
  for (const auto& a : args) expected += a + "|";
  EXPECT_EQ(r.output, expected);
  EXPECT_FALSE(std::filesystem::exists(marker)) << "an argument was run as a command";
}

TEST(ProcessRun, StandardInputOutputAndErrors) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::optional<std::string> input;
    std::string output;
    std::string errors;
    int exitCode;
  };
  std::string big(3 << 20, 'x');  // more than any pipe holds, both ways
  for (std::size_t i = 0; i < big.size(); i += 1000) big[i] = '\n';
  const Case cases[] = {
      {"input piped through", "cat", {}, std::string("línea 1\r\nlínea 2"), "línea 1\r\nlínea 2", "", 0},
      {"large input and output do not block", "cat", {}, big, big, "", 0},
      {"no input reads as empty", "cat", {}, std::nullopt, "", "", 0},
      {"errors apart from output", "sh", {"-c", "echo out; echo err >&2; exit 3"}, std::nullopt,
       "out\n", "err\n", 3},
      {"exit code", "sh", {"-c", "exit 42"}, std::nullopt, "", "", 42},
      {"a program that stops reading its input", "sh", {"-c", "exit 0"}, big, "", "", 0},
  };
  for (const Case& c : cases) {
    Options o;
    o.input = c.input;
    o.timeout = 30s;
    const Result r = process::Run(c.program, c.args, o);
    ASSERT_TRUE(r.started) << c.name << ": " << r.error;
    EXPECT_FALSE(r.timedOut) << c.name;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(r.output == c.output) << c.name << ": " << r.output.size() << " bytes";
    EXPECT_EQ(r.errors, c.errors) << c.name;
  }
}

TEST(ProcessRun, WorkingFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir.Root() / "Trabajo");
  Options o;
  o.folder = dir.Root().string() + "\\TRABAJO\\";  // as the data writes it
  const Result r = process::Run("pwd", {"-P"}, o);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.output, std::filesystem::canonical(dir.Root() / "Trabajo").string() + "\n");

  o.folder = (dir.Root() / "missing").string();
  const Result missing = process::Run("pwd", {}, o);
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.error.empty());
}

TEST(ProcessRun, TimeOutEndsTheProgramAndWhatItStarted) {
  Options o;
  o.timeout = 300ms;
  const auto start = std::chrono::steady_clock::now();
  const Result r = process::Run("sh", {"-c", "echo begun; sleep 20; echo never"}, o);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_EQ(r.output, "begun\n");
  EXPECT_LT(took, 10s);
}

TEST(ProcessRun, ProgramThatLeavesAChildHoldingItsOutput) {
  // The program exits at once; what it started keeps the output open.
  const auto start = std::chrono::steady_clock::now();
  const Result r = process::Run("sh", {"-c", "sleep 5 & echo done"});
  EXPECT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.output, "done\n");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(ProcessRun, MissingProgram) {
  const Result r = process::Run("kavrel-no-such-program", {"x"});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.error.find("kavrel-no-such-program"), std::string::npos);
  EXPECT_FALSE(process::Run("", {}).started);
}

TEST(ProcessOpen, ReportsWhetherAnOpenerExists) {
  TempFolder dir;
  dir.Write("Datos/Viajes.csv", "a,b\r\n");
  const std::string file = dir.Root().string() + "\\DATOS\\viajes.CSV";
  EXPECT_FALSE(OpenDocument(file, "kavrel-no-such-opener"));
  EXPECT_FALSE(OpenDocument(file, "/nonexistent/opener"));
  EXPECT_TRUE(OpenDocument(file, "true"));
  EXPECT_TRUE(OpenDocument("https://example.com/a b", "true"));
  EXPECT_FALSE(OpenDocument(dir.Root().string() + "\\Datos\\Gastos.csv", "true"));
  EXPECT_FALSE(OpenDocument("", "true"));
}

}  // namespace
}  // namespace kvl::process
