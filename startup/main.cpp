// Kavrel: the program. It takes no command-line arguments of its own.
#include "runtime/abc/windows/window_manager.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/ui/qt/qt_server.h"
#include "startup/program.h"

int main() {
  kvl::ProgramStart();
  kvl::UseWindowMessageSink();
  // The program runs until the last procedure thread (the company list) ends.
  const int code = kvl::ui::qt::RunProgram([] {
    kvl::report::qt::InstallReportOutputs();
    kvl::Main();
  });
  kvl::ProgramEnd();
  return code;
}
