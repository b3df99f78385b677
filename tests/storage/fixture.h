// Shared set-up of the storage tests: a fresh folder per test under the
// build's test output, and the test tables' name slots pointing into it.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "runtime/storage/storage.h"
#include "storage/test_globals.h"
#include "storage_test_schema.h"

namespace kvl::storage_schema {

namespace fs = std::filesystem;
namespace st = kvl::storage;

// A folder of its own for the running test: <test-output>/st/<test>/ (short:
// the name slots hold 100 characters).
inline fs::path testFolder(const std::string& sub = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()).substr(0, 6) + "." + std::string(info->name()).substr(0, 24);
  fs::path p = fs::path(KAVREL_TEST_OUTPUT) / "st" / name;
  if (!sub.empty()) p /= sub;
  return p;
}

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testFolder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    for (int i = 1; i <= 9; ++i) GLO.COM[i] = file("TST00" + std::to_string(i) + "00.Kdt");
    GLO.COM[5] = file("import.csv");
    GLO.COM[6] = file("lines.txt");
  }
  std::string file(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

// A child process that runs work() on a fresh thread (so none of the parent's
// connections are used), tells the parent its result and then, with stay,
// waits on that thread to be killed (so its connections and transaction stay;
// what must stay held outlives work()). The child is killed when the object
// goes.
class Child {
 public:
  explicit Child(const std::function<bool()>& work, bool stay = true) {
    if (pipe(pipe_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      char ok = 'n';
      std::thread([&] {
        ok = work() ? 'y' : 'n';
        (void)!write(pipe_[1], &ok, 1);
        if (stay) pause();
      }).join();
      _exit(ok == 'y' ? 0 : 1);
    }
  }
  // Waits for the child's report: true when work() succeeded.
  bool ready() {
    char ok = 0;
    return pid_ > 0 && read(pipe_[0], &ok, 1) == 1 && ok == 'y';
  }
  // Waits for a child that does not stay; true when it succeeded.
  bool finished() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return false;
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  void kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  ~Child() {
    kill();
    close(pipe_[0]);
    close(pipe_[1]);
  }

 private:
  int pipe_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// The texts of a key's walk: field f of every record in order.
template <class Rec, class F>
std::string walk(st::Table& t, const st::KeyDesc* key, Rec& rec, F field, bool backwards = false) {
  std::string out;
  t.set(key);
  while (backwards ? t.previous() : t.next()) {
    if (!out.empty()) out += ",";
    out += field(rec);
  }
  return out;
}

}  // namespace kvl::storage_schema
