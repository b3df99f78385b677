#include "startup/program.h"

#include <filesystem>

#include "data/frame/globals.h"
#include "common/kvlcom.h"
#include "data/frame/kvlgen.h"
#include "frame/kvlven.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/ini.h"
#include "runtime/core/path.h"
#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"
#include "runtime/storage/postgres/driver.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "startup/companies.h"
#include "startup/login.h"

namespace kvl {

BYTE ControlFolderKnown = 0;

namespace {

std::string g_controlEntry;  // Control's folder entry

// The program's main procedure under the program's name, for the scenario
// runner ("start Kavrel").
const ui::ProcedureRegistration registration("Kavrel", [] { Main(); });

namespace d = ui::declare;
enum : ui::ControlId { kFolder = 2, kBrowse = 3, kAccept = 4, kCancel = 5 };

}  // namespace

ProgramObjects& Program() {
  static ProgramObjects objects;
  return objects;
}

void ProgramStart() {
  // Company data is for the office's group only.
  os::ShareCreatedFilesWithGroup();
  // A company whose data folder holds a connection file keeps its tables on
  // a database server.
  storage::internal::registerServerDriver(&storage::pg::serverDriver());
  ProgramObjects& p = Program();
  p.fuzzy.Init();
  p.fuzzy.SetOption(1, true);
  p.fuzzy.SetOption(2, false);
  p.settings.Init("Kavrel.INI");
  SetInstallationSettings(&p.settings);
  LoadWaybillMode(p.settings);
  // Full-window dragging is a setting of another desktop; nothing to switch here.
  KVLGEN_INIT(&p.errors, &p.settings);
  KVLVEN_INIT(&p.errors, &p.settings);
  KVLCOM_INIT(&p.errors, &p.settings);
}

void LoadWaybillMode(const INIClass& settings) {
  GLO.SIS[3] = settings.FetchLong(kInstallationSection, kWaybillModeKey, 1) == 1 ? 1 : 0;
}

void ProgramEnd() {
  KVLGEN_KILL();
  KVLVEN_KILL();
  KVLCOM_KILL();
  SetInstallationSettings(nullptr);
  Program().fuzzy.Kill();
  Program().settings.Kill();
}

std::string WorkingFolder() {
  std::error_code ec;
  std::string here = std::filesystem::current_path(ec).string();
  while (here.size() > 1 && path::IsSeparator(here.back())) here.pop_back();
  return here;
}

static std::string ControlFilePath() { return WorkingFolder() + "/" + kControlFile; }

std::string ReadControlFolder() { return ini::Get(ControlFilePath(), "CONTROL", "RUTA", ""); }

bool WriteControlFolder(const std::string& folder) {
  return ini::Put(ControlFilePath(), "CONTROL", "RUTA", text::Clip(folder));
}

namespace {

struct ControlWindow : HandledWindow {
  void Browse() {
    const std::filesystem::path here = std::filesystem::current_path();
    std::string chosen = g_controlEntry;
    if (ui::FILEDIALOG("Seleccione Ruta de Datos", chosen, "", ui::file::Directory)) {
      if (!chosen.empty() && !path::IsSeparator(chosen.back()))
        chosen += static_cast<char>(std::filesystem::path::preferred_separator);
      g_controlEntry = chosen;
      Win->Display(kFolder);
    } else {
      ui::BEEP();
      Win->Select(kBrowse);
    }
    std::error_code ec;
    std::filesystem::current_path(here, ec);
  }
  void Accept() {
    Win->Update();
    if (text::Clip(g_controlEntry).empty()) {
      ui::MESSAGE("Falta Definir la Ruta de Control...", "A V I S O");
      Win->Select(kBrowse);
      return;
    }
    WriteControlFolder(g_controlEntry);
    ControlFolderKnown = 1;
    SetResponse(Response::Completed);
    Win->Close();
  }
};

}  // namespace

void Control() {
  // Control runs at most once per process: its entry starts blank.
  g_controlEntry.clear();
  ControlWindow control;
  ui::WindowModel m;
  m.title = "Base de Datos";
  m.controls = {d::Prompt(1, "Directorio:"), d::Entry(kFolder, "?Directorio", "@s100"),
                control.Accepted(d::Button(kBrowse, "..."), [&control] { control.Browse(); }),
                control.Accepted(d::Button(kAccept, "&Acepta", true), [&control] { control.Accept(); }),
                d::Button(kCancel, "&Cancela", false, ui::StdAction::Cancel)};
  ui::FindControl(m.controls, kBrowse)->tip = "Directorio de Base de Datos";
  ui::FindControl(m.controls, kAccept)->tip = "Aceptar";
  ui::FindControl(m.controls, kCancel)->tip = "Cancela";
  ui::Window window(m);
  window.Use(kFolder, ui::Bind(g_controlEntry));
  control.Win = &window;
  control.Errors = &Program().errors;
  control.ProcedureName = "Control";
  control.CancelControl = kCancel;
  control.Run();
}

bool Main() {
  // Read again as the program's first window opens, so the menu follows the
  // settings file as it is now.
  LoadWaybillMode(Program().settings);
  ControlFolderKnown = 0;
  std::string folder = ReadControlFolder();
  if (!text::Clip(folder).empty()) {
    ControlFolderKnown = 1;
  } else {
    Control();
    folder = ReadControlFolder();
  }
  if (!ControlFolderKnown) return false;
  const std::string prefix(text::Clip(folder));
  GLO.GEN[1] = prefix + "KVL00000.KDT";
  GLO.GEN[3] = prefix + "KVL91000.KDT";
  // Closing the company list ends the program: what is still open closes down.
  ui::START(
      [] {
        BrowseKVL00000();
        ui::CloseDownWindows(0);
      },
      25000);
  return true;
}

}  // namespace kvl
