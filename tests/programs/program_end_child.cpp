// The whole program on the Qt server, worked by a person's hands from a
// thread of its own: select the company, log in, open a catalog and a form
// with a change in it, close the frame, close the company list. The program
// must then end by itself; a test starts this as a child process and sees
// it end (or kills it when it hangs).
//
//   kavrel_program_end_child <empty working folder>
//
// Prints one line per step done and exits 0 when the program ended with no
// procedure thread left; 1 when a step could not be done; 2 on wrong use.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "tables/control.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/ini.h"
#include "runtime/report/qt/page_render.h"
#include "runtime/ui/qt/qt_probe.h"
#include "runtime/ui/qt/qt_server.h"
#include "runtime/ui/thread.h"
#include "startup/program.h"

namespace {

namespace probe = kvl::ui::qt::probe;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::atomic<bool> failed{false};

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool Fail(const std::string& why) {
  Say("FAILED: " + why);
  failed = true;
  return false;
}

// Polls `test` for a generous while; any box that shows meanwhile is
// answered as a person who wants to go on would (Yes, else OK).
bool Until(const std::function<bool()>& test, std::chrono::seconds wait = 60s) {
  for (auto until = Clock::now() + wait; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
    if (test()) return true;
    for (const probe::Box& b : probe::Boxes())
      if (!probe::AnswerBox(b.request, kvl::ui::button::Yes)) probe::AnswerBox(b.request, kvl::ui::button::Ok);
  }
  return test();
}

kvl::ui::WindowId Window(const std::string& title) {
  kvl::ui::WindowId id = 0;
  if (!Until([&] { return (id = probe::WindowTitled(title)) != 0 && probe::Visible(id); }))
    Fail("no window \"" + title + "\"");
  kvl::ui::activity::WaitIdle(10s);
  return id;
}

bool Press(kvl::ui::WindowId window, const std::string& caption) {
  const kvl::ui::ControlId c = probe::ControlNamed(window, caption);
  if (c == 0 || !probe::Click(window, c)) return Fail("cannot press \"" + caption + "\"");
  return true;
}

bool Type(kvl::ui::WindowId window, const std::string& prompt, const std::string& text) {
  const kvl::ui::ControlId c = probe::ControlNamed(window, prompt);
  if (c == 0 || !probe::Type(window, c, text)) return Fail("cannot type into \"" + prompt + "\"");
  kvl::ui::activity::WaitIdle(10s);
  return true;
}

// The person at the keyboard.
void Work(std::atomic<Clock::time_point>* listClosedAt) {
  const kvl::ui::WindowId companies = Window("Empresas");
  if (!companies || !Press(companies, "&Selecciona")) return;
  const kvl::ui::WindowId login = Window("Usuario y Password");
  if (!login || !Type(login, "Usuario:", "PRYVE") || !Type(login, "Password:", "PRYVE") ||
      !Press(login, "&Acepta"))
    return;
  const kvl::ui::WindowId frame = Window("Transportes Uno           Kavrel     ");
  if (!frame) return;
  Say("frame open");
  // A new company's first opening shows its settings form beside the frame.
  if (!Window("Parámetros del sistema")) return;
  if (!Press(frame, "Motivos de Baja")) return;
  const kvl::ui::WindowId list = Window("Motivos de Baja");
  if (!list || !Press(list, "&Agrega")) return;
  const kvl::ui::WindowId form = Window("Agrega Motivo de Baja");
  if (!form || !Type(form, "Descripción:", "Robo")) return;
  Say("catalog and form open");

  if (!probe::PressCloseBox(frame)) {
    Fail("no close box on the frame");
    return;
  }
  // The changed form asks (answered yes by Until), then every window goes.
  if (!Until([&] {
        return probe::WindowTitled("Agrega Motivo de Baja") == 0 && probe::WindowTitled("Motivos de Baja") == 0 &&
               probe::WindowTitled("Parámetros del sistema") == 0 && probe::WindowTitled("Transportes Uno           Kavrel     ") == 0 &&
               probe::Visible(companies);
      })) {
    Fail("the frame and its windows did not close");
    return;
  }
  Say("frame closed");
  kvl::ui::activity::WaitIdle(10s);
  *listClosedAt = Clock::now();
  if (!Press(companies, "Cierra")) return;
  Say("company list closed");
}

// The company "Transportes Uno" with its data in `data`.
void AddCompany(const std::string& data) {
  kvl::Access::KVL00000->Open();
  kvl::Access::KVL00000->ClearBuffer();
  kvl::KAVREL.KVL00001 = 1;
  kvl::KAVREL.KVL00002 = "UNO";
  kvl::KAVREL.KVL00003 = "Transportes Uno";
  kvl::KAVREL.KVL00025 = data;
  if (kvl::Access::KVL00000->TryInsert() != kvl::Level::Benign) Fail("the company could not be added");
  kvl::Access::KVL00000->Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <empty working folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path work = std::filesystem::absolute(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(work / "Control", ec);
  std::filesystem::create_directories(work / "Datos", ec);
  std::filesystem::current_path(work, ec);
  if (ec) return 2;
  kvl::ini::Put((work / "KvlCon.dll").string(), "CONTROL", "RUTA", (work / "Control").string() + "/");

  kvl::ProgramStart();
  kvl::UseWindowMessageSink();
  std::atomic<Clock::time_point> listClosedAt{Clock::time_point{}};
  std::thread person;
  const int code = kvl::ui::qt::RunProgram([&] {
    kvl::report::qt::InstallReportOutputs();
    kvl::GLO.GEN[1] = (work / "Control").string() + "/KVL00000.KDT";
    AddCompany((work / "Datos").string() + "/");
    person = std::thread([&listClosedAt] {
      Work(&listClosedAt);
      // A step that could not be done leaves the program to close down.
      if (failed) {
        kvl::ui::CloseDownWindows(0);
        Until([] { return kvl::ui::activity::Threads() == 0; }, 30s);
      }
    });
    kvl::Main();
  });
  const auto ended = Clock::now();
  if (person.joinable()) person.join();
  const int left = kvl::ui::activity::Threads();
  kvl::ProgramEnd();
  if (left != 0) Fail(std::to_string(left) + " procedure threads outlived the program");
  if (listClosedAt.load() != Clock::time_point{})
    Say("program ended " +
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(ended - listClosedAt.load()).count()) +
        " ms after the company list closed");
  return failed || code != 0 ? 1 : 0;
}
