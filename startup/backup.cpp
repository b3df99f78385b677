#include "startup/backup.h"

#include "data/frame/globals.h"
#include "kavrel_managers.h"
#include <fstream>
#include <memory>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/storage/backup.h"
#include "runtime/ui/declare.h"
#include "startup/companies.h"
#include "startup/program.h"

namespace kvl {

BYTE BackupBusy = 0;

const std::set<std::string>& BackupLockedTables() {
  static const std::set<std::string> tables = {
      "KVL00100", "KVL00110", "KVL00120", "KVL00130", "KVL00140", "KVL00150", "KVL00200", "KVL00300",
      "KVL00400", "KVL00410", "KVL00420", "KVL00440", "KVL00500", "KVL00600", "KVL00610", "KVL00700",
      "KVL00900", "KVL01000", "KVL01100", "KVL01110", "KVL01200", "KVL01300", "KVL01400", "KVL01500",
      "KVL01600", "KVL01700", "KVL01720", "KVL01730", "KVL01740", "KVL01800", "KVL01810", "KVL01820",
      "KVL01840", "KVL01850", "KVL01880", "KVL01890", "KVL02000", "KVL02100", "KVL02110", "KVL02200",
      "KVL02300", "KVL02400", "KVL02700", "KVL02710", "KVL02800", "KVL02810", "KVL02820", "KVL02830",
      "KVL02840", "KVL02900", "KVL02910", "KVL03000", "KVL03100", "KVL03110", "KVL03120", "KVL03200",
      "KVL03210", "KVL03230", "KVL03240", "KVL03300", "KVL03310", "KVL03340", "KVL03400", "KVL03410",
      "KVL03500", "KVL03600", "KVL03610", "KVL03640", "KVL03700", "KVL03800", "KVL03810", "KVL03820",
      "KVL03830", "KVL03900", "KVL03910", "KVL03920", "KVL03930", "KVL03940", "KVL03950", "KVL03960",
      "KVL04100", "KVL04200", "KVL04300", "KVL04400", "KVL04500", "KVL04600", "KVL04700", "KVL04800",
      "KVL04810", "KVL04820", "KVL04900", "KVL05000", "KVL05100", "KVL05400", "KVL05410", "KVL05700",
      "KVL05800", "KVL05810", "KVL06000", "KVL06100", "KVL06110", "KVL06200", "KVL06300", "KVL06400",
      "KVL07400", "KVL07410", "KVL07500", "KVL07510", "KVL08100", "KVL08110", "KVL08120", "KVL09000",
      "KVL09100", "KVL09110", "KVL09120", "KVL09130", "KVL09200", "KVL09300", "KVL09400", "KVL09410",
      "KVL09420", "KVL09500", "KVL09510", "KVL09600", "KVL09610", "KVL09700", "KVL09800", "KVL09900",
      "KVL09910", "KVL91100",
  };
  return tables;
}

namespace {

namespace d = ui::declare;
enum : ui::ControlId { kStatus = 2, kProgress = 4 };

// The progress window every stage shows while it works.
class Progress {
 public:
  explicit Progress(const char* procedure) {
    ui::WindowModel m;
    m.title = "Ejecutando Respaldo...";
    m.controls = {d::Group(1, "", {d::String(kStatus, ""), d::String(3, "Progreso en la ejecución del respaldo..."),
                                   d::Progress(kProgress)})};
    window_ = std::make_unique<ui::Window>(m);
    window_->Open();
    Program().errors.SetProcedureName(procedure);
  }
  ~Progress() {
    Program().errors.ClearProcedureName();
    window_->Close();
  }
  void Status(const std::string& text) { window_->Set(kStatus, ui::Prop::Text, text); }
  void Start(std::size_t count) {
    window_->Set(kProgress, ui::Prop::High, static_cast<std::int64_t>(count));
    window_->Set(kProgress, ui::Prop::Progress, std::int64_t{1});
  }
  void Step() { window_->Set(kProgress, ui::Prop::Progress, ++value_); }

 private:
  std::unique_ptr<ui::Window> window_;
  std::int64_t value_ = 1;
};

// Reads the company of GLO.NOMBRE again; false when it is gone.
bool ReadCompany() {
  if (Access::KVL00000->Open() != Level::Benign) return false;
  Access::KVL00000->ClearBuffer();
  KAVREL.KVL00003 = GLO.NOMBRE;
  const bool found = Access::KVL00000->TryFetch(KVL00000::AKRAZON) == Level::Benign;
  Access::KVL00000->Close();
  return found;
}

void Busy(const std::string& file, bool configuration) {
  ui::MESSAGE("El Archivo " + file + (configuration ? " esta ocupado,| haga el Respaldo Manualmente"
                                                    : " esta ocupado,|haga el Respaldo Manualmente"),
              "A V I S O", ui::MessageIcon::Exclamation);
  BackupBusy = 1;
}

// Copies a folder's database into a folder of today's backup; a folder
// without a database gives nothing to copy. A copy that fails says so, naming
// the folder's first table as the lock pass does (the database file when its
// tables cannot be read); false then.
bool CopyDatabase(const std::string& from, const std::string& to, bool configuration) {
  storage::Error err;
  const std::string database = storage::folderDatabase(from);
  if (database.empty() || storage::backupDatabase(from, to, err)) return true;
  const std::vector<std::string> tables = storage::storedTables(from);
  const std::string file = tables.empty() ? database : text::Upper(tables.front()) + ".KDT";
  if (err.code == storage::ErrorCode::LogoutFailed) {
    Busy(file, configuration);
  } else {
    ui::MESSAGE("El Archivo " + file + " no pudo respaldarse: " + err.text + "|haga el Respaldo Manualmente", "A V I S O",
                ui::MessageIcon::Exclamation);
    BackupBusy = 1;
  }
  return false;
}

}  // namespace

void WriteMarker(const std::string& dataFolder) {
  const std::string marker = dataFolder + kBackupMarker;
  path::DeleteFile(marker);
  std::ofstream out(path::Native(marker), std::ios::binary);
  out << kBackupMarkerText << "\r\n";
}

void BloqueoArchivos() {
  Progress window("BloqueoArchivos");
  if (!ReadCompany()) return;
  BackupBusy = 0;
  window.Status("Bloqueando archivos de configuración...");
  const std::string working = WorkingFolder() + "/";
  for (const std::string& name : storage::storedTables(working)) {
    if (text::Upper(name) == "KVL91000" && storage::writeInProgress(working)) {
      Busy("KVL91000.KDT", true);
      return;
    }
  }
  window.Status("Bloqueando Datos de KAVREL...");
  const std::string data = text::Clipped(KAVREL.KVL00025.View());
  const std::vector<std::string> tables = storage::storedTables(data);
  window.Start(tables.size());
  for (const std::string& name : tables) {
    const std::string upper = text::Upper(name);
    if (BackupLockedTables().count(upper) && storage::writeInProgress(data)) {
      Busy(upper + ".KDT", false);
      return;
    }
    window.Step();
  }
}

void RespaldoCFD(const std::string& today) {
  Progress window("RespaldoCFD");
  if (!ReadCompany() || KAVREL.KVL00032 != GLO.USUACLAENTRO) return;
  const std::string data = text::Clipped(KAVREL.KVL00025.View());
  WriteMarker(data);
  window.Status("Creando directorios para respaldar su información...");
  const std::string documents = today + "Documentos/";
  path::CreateFolder(documents);
  window.Status("Respaldando comprobantes fiscales digitales ...");
  Access::KVL02100->Open();
  Access::KVL02100->Set(&KVL02100::PKID_TIPODOCTO);
  while (Access::KVL02100->TryNext() == Level::Benign) {
    if (TDOC.KVL02121.Blank()) continue;
    const std::string folder = documents + text::Clipped(TDOC.KVL02101.View()) + "/";
    path::CreateFolder(folder);
    const std::string store = text::Clipped(TDOC.KVL02132.View());
    const auto files = path::ListFolder(store, "*.XML");
    window.Start(files.size());
    for (const path::FolderEntry& f : files) {
      path::CopyFile(store + f.name, folder + f.name);
      window.Step();
    }
  }
  Access::KVL02100->Close();
  path::DeleteFile(data + kBackupMarker);
  window.Status("Respaldo Terminado...");
}

void Respaldo() { RespaldoOn(Today()); }

void RespaldoOn(LONG todayDate) {
  std::string today;
  {
    Progress window("Respaldo");
    if (!ReadCompany() || KAVREL.KVL00032 != GLO.USUACLAENTRO) return;
    // A blank backup folder would put the backup in the working folder.
    if (KAVREL.KVL00033.Blank()) return;
    const std::string root = text::Clipped(KAVREL.KVL00033.View()) + "Respaldo/";
    path::CreateFolder(root);
    BackupBusy = 0;
    if (!path::FolderExists(root)) return;
    const std::string name = BackupFolderName(todayDate);
    const auto entries = path::ListFolder(root, "*", true);
    for (const path::FolderEntry& e : entries)
      if (e.name == name) return;
    for (const path::FolderEntry& e : entries) {
      if (e.name.substr(0, 3) == name.substr(0, 3)) {
        if (ReadCompany()) path::RemoveFolder(root + e.name, true);
        window.Status("Respaldo Eliminado...");
        break;
      }
    }
    BloqueoArchivos();
    if (BackupBusy) return;
    // Today's folder is built under a name of its own and takes today's
    // name only when the copies are complete: a run that stops half-way
    // leaves nothing that looks like a backup.
    const std::string data = text::Clipped(KAVREL.KVL00025.View());
    const std::string building = root + "." + name + ".parcial/";
    path::RemoveFolder(building, true);
    WriteMarker(data);
    if (!ReadCompany()) {
      path::DeleteFile(data + kBackupMarker);
      return;
    }
    window.Status("Creando directorios para respaldar su información...");
    path::CreateFolder(building);
    path::CreateFolder(building + "Datos/");
    path::CreateFolder(building + "Menu/");
    window.Status("Respaldando archivos de configuración...");
    bool copied = CopyDatabase(WorkingFolder() + "/", building + "Menu/", true);
    if (copied) {
      window.Status("Respaldando Datos KAVREL...");
      copied = CopyDatabase(data, building + "Datos/", false);
    }
    path::DeleteFile(data + kBackupMarker);
    if (!copied) {
      // Half a backup is none: today's folder is left for the next login.
      path::RemoveFolder(building, true);
      return;
    }
    window.Status("Respaldo Terminado...");
    today = building;
  }
  if (today.empty()) return;
  RespaldoCFD(today);
  const std::string root = text::Clipped(KAVREL.KVL00033.View()) + "Respaldo/";
  path::Rename(today, root + BackupFolderName(todayDate));
}

}  // namespace kvl
