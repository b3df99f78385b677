// A child process for tests of what several stations do at once.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace kvl::test {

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

}  // namespace kvl::test
