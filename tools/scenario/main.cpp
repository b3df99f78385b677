// KavrelScenario [--qt] <scenario file> [working folder]
//
// Runs a scenario against the program: the same libraries as Kavrel, every
// procedure they register by name, in the working folder. By default on the
// headless window server; with --qt on the Qt widgets (the toolkit on the
// main thread, offscreen unless QT_QPA_PLATFORM names a display, the
// scenario on a thread of its own), where a failing step also saves a
// picture of what the user saw beside the working folder. Prints one line
// per failure and the time it took; exits 0 when everything held, 1 when
// something failed, 2 when it could not run (arguments, folder, a scenario
// it cannot read).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/private_folder.h"
#include "runtime/report/output.h"
#include "runtime/scenario/scenario.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "startup/program.h"
#ifdef KAVREL_SCENARIO_QT
#include "runtime/report/qt/page_render.h"
#include "runtime/ui/qt/qt_desk.h"
#include "runtime/ui/qt/qt_server.h"
#endif

namespace {

namespace fs = std::filesystem;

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

int Usage() {
  std::cerr << "usage: KavrelScenario [--qt] <scenario file> [working folder]\n";
  return 2;
}

#ifdef KAVREL_SCENARIO_QT
// Offscreen, the toolkit's screen is as large as the smallest desktop the
// program is made for (1366 by 768) unless the platform is configured.
void OffscreenDesktop() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::string(platform) != "offscreen") return;
  if (!platform && std::getenv("DISPLAY")) return;
  std::error_code ec;
  const fs::path file = fs::temp_directory_path(ec) / "kavrel-scenario-screen.json";
  // Written whole beside its place and renamed into it: runs side by side
  // read it while another writes it.
  const fs::path mine =
      file.string() + "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  std::ofstream(mine) << R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                      << R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})" << '\n';
  fs::rename(mine, file, ec);
  const std::string value = "offscreen:configfile=" + file.string();
  setenv("QT_QPA_PLATFORM", value.c_str(), 1);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool qt = false;
  if (!args.empty() && args.front() == "--qt") {
    qt = true;
    args.erase(args.begin());
  }
#ifndef KAVREL_SCENARIO_QT
  if (qt) {
    std::cerr << "KavrelScenario: built without the Qt window server\n";
    return 2;
  }
#endif
  if (args.empty() || args.size() > 2) return Usage();
  const fs::path file = fs::absolute(args[0]);
  const kvl::scenario::Script script = kvl::scenario::ParseFile(file);
  if (!script.Ok()) {
    std::cout << script.error << '\n';
    return 2;
  }
  kvl::scenario::Pictures pictures;
  if (args.size() == 2) {
    std::error_code ec;
    const fs::path work = fs::absolute(args[1], ec);
    fs::current_path(args[1], ec);
    if (ec) {
      std::cerr << "KavrelScenario: cannot work in " << args[1] << ": " << ec.message() << '\n';
      return 2;
    }
    // Beside the working folder, which a new run empties.
    const fs::path folder = work.lexically_normal();
    pictures.folder = (folder.has_filename() ? folder : folder.parent_path()).parent_path();
    pictures.prefix = (folder.has_filename() ? folder : folder.parent_path()).filename().string() + "-";
  } else {
    std::error_code ec;
    pictures.folder = fs::current_path(ec);
  }
  const std::string name = file.filename().string();

  std::shared_ptr<kvl::ui::WindowServer> server;
  std::unique_ptr<kvl::ui::Desk> qtDesk;
  std::shared_ptr<kvl::ui::HeadlessServer> headless;
  if (qt) {
#ifdef KAVREL_SCENARIO_QT
    OffscreenDesktop();
    server = kvl::ui::qt::MakeQtServer();
    qtDesk = kvl::ui::qt::MakeQtDesk();
#endif
  } else {
    headless = std::make_shared<kvl::ui::HeadlessServer>();
    // A user waits as long as the program works (a password check, the
    // seeding of a new company on a busy machine).
    headless->SetActionTimeout(std::chrono::seconds(60));
    server = headless;
  }
  kvl::ui::Desk& desk = qt ? *qtDesk : static_cast<kvl::ui::Desk&>(*headless);
  kvl::ui::SetWindowServer(server);
  kvl::ProgramStart();
  kvl::UseWindowMessageSink();
  kvl::report::SetPrinterFactory([] { return std::make_unique<PaperlessPrinter>(); });
#ifdef KAVREL_SCENARIO_QT
  // A previewed report may be saved as PDF and charts inside windows are
  // drawn as pictures, as in the program. Headless, the toolkit runs with no
  // display, started now so that reports measure as the program's do.
  kvl::report::qt::InstallOffscreenReportOutputs();
#endif
  // A box that ends the program ends the scenario with it.
  kvl::Program().errors.SetHaltHandler([headless, name](int id) {
    std::string shown;
    if (headless)
      if (const auto boxes = headless->Messages(); !boxes.empty())
        shown = ": " + boxes.back().caption + ": " + boxes.back().text;
    std::cout << name << ": the program ended (message " << id << ")" << shown << '\n';
    std::cout.flush();
    kvl::path::RemoveAllPrivateFolders();
    std::_Exit(1);
  });

  const auto began = std::chrono::steady_clock::now();
  std::vector<std::string> failures;
  auto run = [&] {
    failures = kvl::scenario::Run(script, desk, qt ? pictures : kvl::scenario::Pictures{});
    if (!desk.Shutdown()) failures.push_back(name + ": the procedures did not end");
  };
  if (qt) {
    // The toolkit on this thread, the user on another.
    std::thread user([&] {
      run();
      server->Send(kvl::ui::Quit{0});
    });
    server->Exec();
    user.join();
  } else {
    run();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  for (const std::string& f : failures) std::cout << f << '\n';
  char took[64];
  std::snprintf(took, sizeof took, " in %.2f s (%zu steps)", seconds, script.steps.size());
  std::cout << name << (failures.empty() ? ": passed" : ": failed") << took << '\n';
  std::cout.flush();
  // Threads that did not end must not run into the program's exit; the
  // previews' and charts' pictures are removed first.
  kvl::path::RemoveAllPrivateFolders();
  std::_Exit(failures.empty() ? 0 : 1);
}
