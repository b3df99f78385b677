#include "runtime/core/process.h"

#include "runtime/core/path.h"

#ifdef _WIN32

// Not built for Windows yet: CreateProcessW and ShellExecuteW go here.
namespace kvl::process {
// started stays false, so Explain answers with this error text.
Result Run(const std::string&, const std::vector<std::string>&, const Options&) {
  Result r;
  r.error = "running programs is not available on this system";
  return r;
}
bool OpenDocument(std::string_view) { return false; }
bool OpenDocument(std::string_view, const std::string&) { return false; }
std::string StandardInputName() { return {}; }
}  // namespace kvl::process

#else

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace kvl::process {

namespace {

using Clock = std::chrono::steady_clock;

// Both ends close on exec. The status pipes depend on it: a successful exec shuts the child's
// write end, which the parent reads as end of file.
bool MakePipe(int fds[2]) {
#ifdef __linux__
  return pipe2(fds, O_CLOEXEC) == 0;
#else
  if (pipe(fds) != 0) return false;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
#endif
}

// Setting -1 makes a second close harmless and lets Run's loop tell from the sign which streams
// are still open.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what is there; false at end of file or on error.
bool Drain(int fd, std::string& into) {
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Empty for now, but a writer still holds the other end, so the caller keeps the pipe. This
    // needs a non-blocking descriptor; otherwise the read would wait here.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

// Blocks SIGPIPE in this thread while the parent writes to a child that may
// have stopped reading, and discards one raised meanwhile.
class NoSigPipe {
 public:
  NoSigPipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    // With the signal blocked, a write to a closed pipe fails with EPIPE instead of ending the
    // process.
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~NoSigPipe() {
    sigset_t pending;
    sigpending(&pending);
    // A signal still pending would be delivered as soon as the old mask returns, so it is taken
    // first. The zero time-out keeps sigtimedwait from waiting.
    if (sigismember(&pending, SIGPIPE)) {
      const timespec zero{0, 0};
      sigtimedwait(&pipe_, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  NoSigPipe(const NoSigPipe&) = delete;
  NoSigPipe& operator=(const NoSigPipe&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t old_{};
};

// Reaps the child; returns whether it has ended, with its exit code.
bool Reap(pid_t pid, bool wait, int& exitCode) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  // With WNOHANG, waitpid gives 0 while the child runs, so this returns false. On an error it
  // returns true and leaves exitCode untouched.
  if (r != pid) return r < 0;  // an error means there is nothing to wait for
  // A child ended by a signal has no exit code and gets -1.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

}  // namespace

Result Run(const std::string& program, const std::vector<std::string>& arguments,
           const Options& options) {
  Result result;
  if (program.empty()) {
    result.error = "no program given";
    return result;
  }
  // Everything the child needs is prepared before the fork.
  std::vector<std::string> args;
  args.reserve(arguments.size() + 1);
  args.push_back(program);
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change from here until the
  // exec.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string folder;
  if (!options.folder.empty()) {
    folder = path::Resolve(options.folder).string();
    if (folder.empty()) folder = ".";
  }

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, status[2] = {-1, -1};
  if (!MakePipe(in) || !MakePipe(out) || !MakePipe(err) || !MakePipe(status)) {
    result.error = std::strerror(errno);
    for (int* p : {in, out, err, status}) {
      CloseFd(p[0]);
      CloseFd(p[1]);
    }
    return result;
  }

  const pid_t pid = fork();
  if (pid == 0) {
    // Child: only calls that are safe after fork.
    setpgid(0, 0);
    // The copies made by dup2 do not carry close-on-exec, so the standard streams survive the exec
    // while the original pipe ends close.
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    int code = 0;
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
      code = errno;
    } else {
      execvp(argv[0], argv.data());
      code = errno;
    }
    ssize_t ignored = write(status[1], &code, sizeof code);
    (void)ignored;
    // _exit skips the exit handlers and stream buffers copied from the parent, which exit would
    // run and flush a second time.
    _exit(127);
  }
  // The parent must drop its copies of the child's ends. With status[1] still open here, the read
  // below would never see end of file.
  CloseFd(in[0]);
  CloseFd(out[1]);
  CloseFd(err[1]);
  CloseFd(status[1]);
  if (pid < 0) {
    result.error = std::strerror(errno);
    for (int* fd : {&in[1], &out[0], &err[0], &status[0]}) CloseFd(*fd);
    return result;
  }
  // Parent and child both set the group, so it exists whichever runs first; the kill at the
  // time-out addresses that group.
  setpgid(pid, pid);

  // The status pipe closes on exec; an errno on it means the start failed.
  int code = 0;
  ssize_t n;
  do {
    n = read(status[0], &code, sizeof code);
  } while (n < 0 && errno == EINTR);
  CloseFd(status[0]);
  if (n == static_cast<ssize_t>(sizeof code)) {
    result.error = program + ": " + std::strerror(code);
    for (int* fd : {&in[1], &out[0], &err[0]}) CloseFd(*fd);
    // Collects the failed child so it does not stay a zombie; its exit code of 127 is not
    // reported.
    Reap(pid, true, code);
    return result;
  }
  result.started = true;

  NoSigPipe guard;
  const std::string input = options.input.value_or(std::string());
  std::size_t written = 0;
  if (input.empty()) CloseFd(in[1]);
  // A blocking write of a long input could stall while the child itself stalls on a full output
  // pipe, each waiting for the other.
  for (int fd : {in[1], out[0], err[0]})
    if (fd >= 0) SetNonBlocking(fd);

  const bool limited = options.timeout.count() > 0;
  const auto deadline = Clock::now() + options.timeout;
  bool exited = false;
  while (out[0] >= 0 || err[0] >= 0) {
    pollfd fds[3];
    nfds_t count = 0;
    if (in[1] >= 0) fds[count++] = {in[1], POLLOUT, 0};
    if (out[0] >= 0) fds[count++] = {out[0], POLLIN, 0};
    if (err[0] >= 0) fds[count++] = {err[0], POLLIN, 0};
    // Short slices, so a child that exited while something it started
    // keeps its output open does not hold us.
    int wait = 100;
    if (limited) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
      if (left.count() <= 0) break;
      // With 30 ms left the poll waits 30, not 100, so the deadline is not overrun by a slice.
      if (left.count() < wait) wait = static_cast<int>(left.count());
    }
    const int ready = poll(fds, count, wait);
    if (ready < 0 && errno != EINTR) {
      result.error = std::strerror(errno);
      break;
    }
    for (nfds_t i = 0; ready > 0 && i < count; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == in[1]) {
        const ssize_t w = write(in[1], input.data() + written, input.size() - written);
        // A write may take only part: if 65536 of 100000 bytes go, the next round sends the
        // remaining 34464.
        if (w > 0) written += static_cast<std::size_t>(w);
        if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
          CloseFd(in[1]);
      } else if (fds[i].fd == out[0]) {
        if (!Drain(out[0], result.output)) CloseFd(out[0]);
      } else if (fds[i].fd == err[0]) {
        if (!Drain(err[0], result.errors)) CloseFd(err[0]);
      }
    }
    // The child is reaped once only; exited keeps the code below from waiting for, or signalling,
    // a pid that is no longer ours.
    if (!exited && Reap(pid, false, result.exitCode)) {
      exited = true;
      // Take what is left in the pipes, then stop listening.
      if (out[0] >= 0) Drain(out[0], result.output);
      if (err[0] >= 0) Drain(err[0], result.errors);
      break;
    }
  }
  for (int* fd : {&in[1], &out[0], &err[0]}) CloseFd(*fd);

  // Reached when the child closed both outputs but still runs, when the deadline passed, or when
  // poll failed. With a limit it is checked every 5 ms; without one the wait blocks.
  if (!exited) {
    while (limited && Clock::now() < deadline) {
      if (Reap(pid, false, result.exitCode)) {
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!exited && !limited) exited = Reap(pid, true, result.exitCode);
  }
  if (!exited) {
    result.timedOut = true;
    result.exitCode = -1;
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int ignored = 0;
    // Uses a separate variable so that exitCode stays -1. Output gathered before the kill is kept.
    Reap(pid, true, ignored);
  }
  return result;
}

namespace {

bool IsUrl(std::string_view s) {
  return s.find("://") != std::string_view::npos || s.substr(0, 7) == "mailto:";
}

// The opener's full name when it can be run: looked up on the search path
// when named without a folder.
std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos)
    return access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* env = std::getenv("PATH");
  const std::string search = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = search.find(':', start);
    // Empty parts of the path mean the current folder: "/a::/b" tries /a, then ".", then /b.
    std::string dir = search.substr(start, colon == std::string::npos
                                               ? std::string::npos
                                               : colon - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + name;
    std::error_code ec;
    // Folders can pass the X_OK test too, hence the check for a regular file.
    if (std::filesystem::is_regular_file(candidate, ec) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string::npos) return {};
    start = colon + 1;
  }
}

}  // namespace

std::string StandardInputName() { return "/dev/stdin"; }

bool OpenDocument(std::string_view fileOrUrl) {
  return OpenDocument(fileOrUrl, "xdg-open");
}

bool OpenDocument(std::string_view fileOrUrl, const std::string& opener) {
  std::string program = FindProgram(opener);
  if (program.empty() || fileOrUrl.empty()) return false;
  std::string target(fileOrUrl);
  if (!IsUrl(fileOrUrl)) {
    // A file must exist, as the desktop's own open action requires.
    const auto file = path::Resolve(fileOrUrl);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    target = file.string();
  }
  char* argv[] = {program.data(), target.data(), nullptr};

  // Started twice removed, in a session of its own, so it outlives nothing of
  // ours and leaves no child to wait for; the status pipe says whether the
  // exec worked.
  int status[2];
  if (!MakePipe(status)) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    // The middle process exits at once, so the opener is orphaned and the system, not this
    // process, reaps it.
    if (fork() == 0) {
      setsid();
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      }
      execv(argv[0], argv);
      const int code = errno;
      ssize_t ignored = write(status[1], &code, sizeof code);
      (void)ignored;
      _exit(127);
    }
    _exit(0);
  }
  close(status[1]);
  if (pid < 0) {
    close(status[0]);
    return false;
  }
  int ignored = 0;
  // Waits for the short-lived middle process only, not for the opener.
  Reap(pid, true, ignored);
  int code = 0;
  ssize_t n;
  do {
    n = read(status[0], &code, sizeof code);
  } while (n < 0 && errno == EINTR);
  close(status[0]);
  // Zero bytes means the write end closed without an errno being sent.
  return n == 0;
}

}  // namespace kvl::process

#endif

namespace kvl::process {

std::string Explain(const Result& r) {
  if (!r.started) return r.error;
  if (r.timedOut) return "no terminó a tiempo";
  std::string said;
  int lines = 0;
  std::string_view rest = r.errors;
  while (!rest.empty() && lines < 3) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // The carriage return goes before the blanks, so "bad \r" becomes "bad".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    // Blank lines do not count towards the three: "\n\nbad\n" gives "bad".
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    if (!said.empty()) said += "\n";
    said += line;
    ++lines;
  }
  return said.empty() ? "terminó con el código " + std::to_string(r.exitCode) : said;
}

}  // namespace kvl::process
