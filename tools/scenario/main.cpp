// KavrelScenario <scenario file> [working folder]
//
// Runs a scenario against the procedures registered by name, on the
// headless window server; prints one line per failure and exits 1 when any
// failed (2 when it could not run).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "runtime/ui/headless.h"
#include "runtime/ui/scenario.h"
#include "runtime/ui/thread.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: KavrelScenario <scenario file> [working folder]\n";
    return 2;
  }
  const fs::path file = fs::absolute(argv[1]);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "KavrelScenario: cannot read " << file.string() << '\n';
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (argc == 3) {
    std::error_code ec;
    fs::current_path(argv[2], ec);
    if (ec) {
      std::cerr << "KavrelScenario: cannot work in " << argv[2] << ": " << ec.message() << '\n';
      return 2;
    }
  }

  auto server = std::make_shared<kvl::ui::HeadlessServer>();
  kvl::ui::SetWindowServer(server);
  std::vector<std::string> failures =
      kvl::ui::RunScenario(text.str(), file.filename().string(), *server);
  if (!server->Shutdown())
    failures.push_back(file.filename().string() + ": the procedures did not end");
  for (const std::string& f : failures) std::cout << f << '\n';
  std::cout.flush();
  // Threads that did not end must not run into the program's exit.
  std::_Exit(failures.empty() ? 0 : 1);
}
