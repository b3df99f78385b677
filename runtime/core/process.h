// Running other programs.
//
// A program is started with its arguments as a list, never through a command
// interpreter: each argument reaches the program exactly as given, whatever
// blanks, quotes or shell characters it holds. A program named without a
// folder is looked up on the search path.
//
// Namespace kvl::process.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvl::process {

struct Options {
  // Folder the program runs in; empty for the current one. Written as the
  // data writes folders ("\" or "/").
  std::string folder;
  // Text written to its standard input (then closed); without it the
  // program's standard input is empty.
  std::optional<std::string> input;
  // Longest time to wait; the program (and what it started) is ended after
  // it. Zero waits as long as it runs.
  std::chrono::milliseconds timeout{0};
};

struct Result {
  bool started = false;    // false: it could not be started (see error)
  bool timedOut = false;   // ended because the time-out passed
  int exitCode = -1;       // its exit code; -1 when it did not exit by itself
  std::string output;      // all it wrote to standard output
  std::string errors;      // all it wrote to standard error
  std::string error;       // why it could not be started or waited for

  // Started, exited by itself with code 0.
  bool Ok() const { return started && !timedOut && exitCode == 0; }
};

Result Run(const std::string& program, const std::vector<std::string>& arguments,
           const Options& options = {});

// What went wrong with a run, for the user: why it could not start, that
// it ran out of time, or the first lines (at most three) of what it wrote
// to its standard error, else its exit code.
std::string Explain(const Result& r);

// A file name under which a started program reads its standard input, for a
// program that takes some input only as a file; empty where the system has
// none.
std::string StandardInputName();

// Opens a file or a URL with the program the desktop associates with it
// (xdg-open here). Returns at once, without waiting for that program; false
// when there is no such program, it cannot be started, or the file does not
// exist. A name that is not a URL is a file name written as the data writes
// it ("\" or "/", letter case resolved).
bool OpenDocument(std::string_view fileOrUrl);
// The same with the opener program named (the default is the desktop's).
bool OpenDocument(std::string_view fileOrUrl, const std::string& opener);

}  // namespace kvl::process
