// KavrelScenario <scenario file> [working folder]
//
// Runs a scenario against the program: the same libraries as Kavrel, every
// procedure they register by name, on the headless window server, in the
// working folder. Prints one line per failure and the time it took; exits 0
// when everything held, 1 when something failed, 2 when it could not run
// (arguments, folder, a scenario it cannot read).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/report/output.h"
#include "runtime/scenario/scenario.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "startup/program.h"

namespace {

// The printer of a machine without one: every job is taken (the pages are
// kept as the last report sent) and nothing reaches paper.
class PaperlessPrinter : public kvl::report::PrinterDevice {
 public:
  bool SupportsCopies() const override { return true; }
  int Copies() const override { return copies_; }
  void SetCopies(int copies) override { copies_ = copies; }
  bool PrintJob(const kvl::report::Pages&, int, const std::string&) override { return true; }

 private:
  int copies_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: KavrelScenario <scenario file> [working folder]\n";
    return 2;
  }
  const fs::path file = fs::absolute(argv[1]);
  const kvl::scenario::Script script = kvl::scenario::ParseFile(file);
  if (!script.Ok()) {
    std::cout << script.error << '\n';
    return 2;
  }
  if (argc == 3) {
    std::error_code ec;
    fs::current_path(argv[2], ec);
    if (ec) {
      std::cerr << "KavrelScenario: cannot work in " << argv[2] << ": " << ec.message() << '\n';
      return 2;
    }
  }
  const std::string name = file.filename().string();

  auto server = std::make_shared<kvl::ui::HeadlessServer>();
  // A user waits as long as the program works (a password check, the
  // seeding of a new company on a busy machine).
  server->SetActionTimeout(std::chrono::seconds(60));
  kvl::ui::SetWindowServer(server);
  kvl::ProgramStart();
  kvl::UseWindowMessageSink();
  kvl::report::SetPrinterFactory([] { return std::make_unique<PaperlessPrinter>(); });
  // A box that ends the program ends the scenario with it.
  kvl::Program().errors.SetHaltHandler([server, name](int id) {
    const auto shown = server->Messages();
    std::cout << name << ": the program ended (message " << id << ")"
              << (shown.empty() ? "" : ": " + shown.back().caption + ": " + shown.back().text) << '\n';
    std::cout.flush();
    std::_Exit(1);
  });

  const auto began = std::chrono::steady_clock::now();
  std::vector<std::string> failures = kvl::scenario::Run(script, *server);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!server->Shutdown())
    failures.push_back(name + ": the procedures did not end");
  for (const std::string& f : failures) std::cout << f << '\n';
  char took[64];
  std::snprintf(took, sizeof took, " in %.2f s (%zu steps)", seconds, script.steps.size());
  std::cout << name << (failures.empty() ? ": passed" : ": failed") << took << '\n';
  std::cout.flush();
  // Threads that did not end must not run into the program's exit.
  std::_Exit(failures.empty() ? 0 : 1);
}
