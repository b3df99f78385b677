/*
 * Makes a dated backup of the current company's data under that company's backup folder.
 * RespaldoOn leads: it rereads the company record, gives up when a folder with the day's name
 * exists, and has BloqueoArchivos check that no write is in progress. It then copies the
 * configuration and data folders into a temporary folder, has RespaldoCFD add the XML documents,
 * and renames the result. The stages share the record KAVREL, which ReadCompany refills and which
 * supplies the paths, and the flag BackupBusy, which reports a failed check or copy. A marker file
 * stands in the data folder while copying runs.
 */
#include "startup/backup.h"

#include "data/frame/globals.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/collections.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/journals.h"
#include "tables/maintenance_plans.h"
#include "tables/meters_and_tools.h"
#include "tables/payroll.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/stock.h"
#include "tables/supplier_settings.h"
#include "tables/suppliers.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>

#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"
#include "runtime/storage/backup.h"
#include "runtime/ui/declare.h"
#include "startup/companies.h"
#include "startup/program.h"

namespace kvl {

// Set to 1 when a table is busy or a copy fails, after the user has answered the message box.
// RespaldoOn and BloqueoArchivos put it back to 0 at their start, so it tells about the latest
// run.
BYTE BackupBusy = 0;

// The data tables whose presence makes BloqueoArchivos ask whether a write is in progress. The set
// is built on the first call and shared afterwards. Look-ups are exact, so a stored name is
// upper-cased before it is searched for here.
const std::set<std::string>& BackupLockedTables() {
  static const std::set<std::string> tables = {
      desc::KVL00100.label, desc::KVL00110.label, desc::KVL00120.label, desc::KVL00130.label, desc::KVL00140.label, desc::KVL00150.label, desc::KVL00200.label, desc::KVL00300.label,
      desc::KVL00400.label, desc::KVL00410.label, desc::KVL00420.label, desc::KVL00440.label, desc::KVL00500.label, desc::KVL00600.label, desc::KVL00610.label, desc::KVL00700.label,
      desc::KVL00900.label, desc::KVL01000.label, desc::KVL01100.label, desc::KVL01110.label, desc::KVL01200.label, desc::KVL01300.label, desc::KVL01400.label, desc::KVL01500.label,
      desc::KVL01600.label, desc::KVL01700.label, desc::KVL01720.label, desc::KVL01730.label, desc::KVL01740.label, desc::KVL01800.label, desc::KVL01810.label, desc::KVL01820.label,
      desc::KVL01840.label, desc::KVL01850.label, desc::KVL01880.label, desc::KVL01890.label, desc::KVL02000.label, desc::KVL02100.label, desc::KVL02110.label, desc::KVL02200.label,
      desc::KVL02300.label, desc::KVL02400.label, desc::KVL02700.label, desc::KVL02710.label, desc::KVL02800.label, desc::KVL02810.label, desc::KVL02820.label, desc::KVL02830.label,
      desc::KVL02840.label, desc::KVL02900.label, desc::KVL02910.label, desc::KVL03000.label, desc::KVL03100.label, desc::KVL03110.label, desc::KVL03120.label, desc::KVL03200.label,
      desc::KVL03210.label, desc::KVL03230.label, desc::KVL03240.label, desc::KVL03300.label, desc::KVL03310.label, desc::KVL03340.label, desc::KVL03400.label, desc::KVL03410.label,
      desc::KVL03500.label, desc::KVL03600.label, desc::KVL03610.label, desc::KVL03640.label, desc::KVL03700.label, desc::KVL03800.label, desc::KVL03810.label, desc::KVL03820.label,
      desc::KVL03830.label, desc::KVL03900.label, desc::KVL03910.label, desc::KVL03920.label, desc::KVL03930.label, desc::KVL03940.label, desc::KVL03950.label, desc::KVL03960.label,
      desc::KVL04100.label, desc::KVL04200.label, desc::KVL04300.label, desc::KVL04400.label, desc::KVL04500.label, desc::KVL04600.label, desc::KVL04700.label, desc::KVL04800.label,
      desc::KVL04810.label, desc::KVL04820.label, desc::KVL04900.label, desc::KVL05000.label, desc::KVL05100.label, desc::KVL05400.label, desc::KVL05410.label, desc::KVL05700.label,
      desc::KVL05800.label, desc::KVL05810.label, desc::KVL06000.label, desc::KVL06100.label, desc::KVL06110.label, desc::KVL06200.label, desc::KVL06300.label, desc::KVL06400.label,
      desc::KVL07400.label, desc::KVL07410.label, desc::KVL07500.label, desc::KVL07510.label, desc::KVL08100.label, desc::KVL08110.label, desc::KVL08120.label, desc::KVL09000.label,
      desc::KVL09100.label, desc::KVL09110.label, desc::KVL09120.label, desc::KVL09130.label, desc::KVL09200.label, desc::KVL09300.label, desc::KVL09400.label, desc::KVL09410.label,
      desc::KVL09420.label, desc::KVL09500.label, desc::KVL09510.label, desc::KVL09600.label, desc::KVL09610.label, desc::KVL09700.label, desc::KVL09800.label, desc::KVL09900.label,
      desc::KVL09910.label, desc::KVL91100.label,
  };
  return tables;
}

namespace {

namespace d = ui::declare;
// The controls that change while a stage works. Ids 1 and 3, the group and the fixed caption, are
// written out in the constructor, so a new control needs an id other than 1 to 4.
enum : ui::ControlId { kStatus = 2, kProgress = 4 };

// The progress window every stage shows while it works.
class Progress {
 public:
  // Opens the window without running an event loop: the stages push text and positions into it
  // with Set. The procedure name is registered for error reports as long as the object lives.
  explicit Progress(const char* procedure) {
    ui::WindowModel m;
    m.title = "Ejecutando Respaldo...";
    m.controls = {d::Group(1, "", {d::String(kStatus, ""), d::String(3, "Progreso en la ejecución del respaldo..."),
                                   d::Progress(kProgress)})};
    window_ = std::make_unique<ui::Window>(m);
    window_->Open();
    Program().errors.SetProcedureName(procedure);
  }
  // Runs on every way out of a stage, so early returns need no clean-up of their own for the
  // window or the procedure name.
  ~Progress() {
    Program().errors.ClearProcedureName();
    window_->Close();
  }
  void Status(const std::string& text) { window_->Set(kStatus, ui::Prop::Text, text); }
  void Start(std::size_t count) {
    window_->Set(kProgress, ui::Prop::High, static_cast<std::int64_t>(count));
    window_->Set(kProgress, ui::Prop::Progress, std::int64_t{1});
  }
  // Counts on from value_, which begins at 1 like the position Start shows: in a new window the
  // first step shows 2.
  void Step() { window_->Set(kProgress, ui::Prop::Progress, ++value_); }
  // The bar over a copy: done of total.
  void Copied(std::int64_t done, std::int64_t total) {
    // The range is sent again only when the total changes. shownTotal_ begins at -1 so that even a
    // first total of 0 counts as a change; the range then becomes 1 rather than 0, with the bar at
    // 0.
    if (total != shownTotal_) {
      shownTotal_ = total;
      window_->Set(kProgress, ui::Prop::High, std::max<std::int64_t>(total, 1));
    }
    value_ = done;
    window_->Set(kProgress, ui::Prop::Progress, value_);
  }

 private:
  std::unique_ptr<ui::Window> window_;
  std::int64_t value_ = 1;
  std::int64_t shownTotal_ = -1;
};

// Reads the company of GLO.NOMBRE again; false when it is gone.
bool ReadCompany() {
  // The key field is filled after ClearBuffer, which would otherwise wipe it, and before the fetch
  // by AKRAZON. The table is closed again, but KAVREL keeps the record for the caller, so a call
  // replaces whatever the record held.
  if (Access::KVL00000->Open() != Level::Benign) return false;
  Access::KVL00000->ClearBuffer();
  KAVREL.KVL00003 = GLO.NOMBRE;
  const bool found = Access::KVL00000->TryFetch(KVL00000::AKRAZON) == Level::Benign;
  Access::KVL00000->Close();
  return found;
}

// Tells the user which file is in use and to make the backup by hand, then raises BackupBusy. The
// box blocks the calling thread until it is answered.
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
bool CopyDatabase(const std::string& from, const std::string& to, bool configuration, Progress& window) {
  storage::Error err;
  const std::string database = storage::folderDatabase(from);
  const auto copied = [&window](std::int64_t done, std::int64_t total) { window.Copied(done, total); };
  // An empty database name ends the test before backupDatabase is called and counts as success, so
  // the caller goes on to the folder's table files.
  if (database.empty() || storage::backupDatabase(from, to, err, copied)) return true;
  const std::vector<std::string> tables = storage::storedTables(from);
  // The message needs a file the user can recognise: a first table "kvl00100" is shown as
  // "KVL00100.KDT".
  const std::string file = tables.empty() ? database : text::Upper(tables.front()) + ".KDT";
  // LogoutFailed is reported as a busy file; other errors show their own text. Both ways raise
  // BackupBusy.
  if (err.code == storage::ErrorCode::LogoutFailed) {
    Busy(file, configuration);
  } else {
    ui::MESSAGE("El Archivo " + file + " no pudo respaldarse: " + err.text + "|haga el Respaldo Manualmente", "A V I S O",
                ui::MessageIcon::Exclamation);
    BackupBusy = 1;
  }
  return false;
}

// Copies a folder's table files beside its database (the account levels,
// the product types …) into a folder of today's backup, each checked. A copy
// that fails says which file; false then.
bool CopyTableFiles(const std::string& from, const std::string& to, Progress& window) {
  // An empty list gives true. The first failure ends the loop and leaves the files already copied
  // in `to`; RespaldoOn removes the whole folder then.
  const std::vector<std::string> files = storage::tableFiles(from);
  window.Start(files.size());
  for (const std::string& name : files) {
    storage::Error err;
    if (!storage::copyTableFile(from, name, to, err)) {
      ui::MESSAGE("El Archivo " + name + " no pudo respaldarse: " + err.text + "|haga el Respaldo Manualmente",
                  "A V I S O", ui::MessageIcon::Exclamation);
      BackupBusy = 1;
      return false;
    }
    window.Step();
  }
  return true;
}

}  // namespace

// Puts a fresh marker in the data folder. Folder and marker name are joined as they stand, and the
// code that deletes the marker must join them the same way to find it.
void WriteMarker(const std::string& dataFolder) {
  const std::string marker = dataFolder + kBackupMarker;
  path::DeleteFile(marker);
  {
    // Binary mode keeps the written "\r\n" as it is, where text mode on Windows would add another
    // "\r". The inner block closes the stream, so the text is on disk before the file is shared.
    std::ofstream out(path::Native(marker), std::ios::binary);
    out << kBackupMarkerText << "\r\n";
  }
  os::ShareWithFolder(path::Native(marker).string());
}

// Checks both folders for writes in progress and answers through BackupBusy alone. When the
// company cannot be read it returns before touching the flag, so a caller has to clear it first,
// as RespaldoOn does.
void BloqueoArchivos() {
  Progress window("BloqueoArchivos");
  if (!ReadCompany()) return;
  BackupBusy = 0;
  window.Status("Bloqueando archivos de configuración...");
  const std::string working = WorkingFolder() + "/";
  for (const std::string& name : storage::storedTables(working)) {
    // Among the configuration tables only KVL91000 matters here; for other names writeInProgress
    // is not called.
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
    // writeInProgress is given the folder, not the table, so the file named in the message is the
    // listed table the loop had reached when a write was seen, not necessarily the one being
    // written.
    if (BackupLockedTables().count(upper) && storage::writeInProgress(data)) {
      Busy(upper + ".KDT", false);
      return;
    }
    window.Step();
  }
}

// Copies the XML files of the document types into `today`, which must end with a slash because
// "Documentos/" is appended directly. Nothing is copied unless KVL00032 of the company equals
// GLO.USUACLAENTRO, the same condition RespaldoOn sets.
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
  // Starts at the beginning of the key's order; the loop then reads on until TryNext gives
  // anything but Benign.
  Access::KVL02100->Set(&KVL02100::PKID_TIPODOCTO);
  while (Access::KVL02100->TryNext() == Level::Benign) {
    // Types with KVL02121 blank get no folder and no copies.
    if (TDOC.KVL02121.Blank()) continue;
    const std::string folder = documents + text::Clipped(TDOC.KVL02101.View()) + "/";
    path::CreateFolder(folder);
    const std::string store = text::Clipped(TDOC.KVL02132.View());
    const auto files = path::ListFolder(store, "*.XML");
    window.Start(files.size());
    for (const path::FolderEntry& f : files) {
      // The store path is used as a plain prefix, so it has to carry its own final separator. With
      // KVL02101 holding "A", a file "x.XML" ends up as "Documentos/A/x.XML" under `today`.
      path::CopyFile(store + f.name, folder + f.name);
      window.Step();
    }
  }
  Access::KVL02100->Close();
  path::DeleteFile(data + kBackupMarker);
  window.Status("Respaldo Terminado...");
}

void Respaldo() { RespaldoOn(Today()); }

// Makes the backup for the given date, at most one per folder name. The inner block closes this
// stage's progress window before RespaldoCFD opens its own, and hands over the unfinished folder
// in `today`.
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
    // A folder with the day's exact name means the backup is done. The temporary folder does not
    // match, having a leading dot and ".parcial" added.
    for (const path::FolderEntry& e : entries)
      if (e.name == name) return;
    for (const path::FolderEntry& e : entries) {
      // A folder sharing the first three characters with the new name is the one being replaced.
      // The loop stops at the first match, so one run removes one old backup at most.
      if (e.name.substr(0, 3) == name.substr(0, 3)) {
        if (ReadCompany()) path::RemoveFolder(root + e.name, true);
        window.Status("Respaldo Eliminado...");
        break;
      }
    }
    // The check comes before the marker and the first copy, so a busy table ends the run with
    // nothing yet to undo.
    BloqueoArchivos();
    if (BackupBusy) return;
    // Today's folder is built under a name of its own and takes today's
    // name only when the copies are complete: a run that stops half-way
    // leaves nothing that looks like a backup.
    const std::string data = text::Clipped(KAVREL.KVL00025.View());
    const std::string building = root + "." + name + ".parcial/";
    // Clears what an interrupted run may have left under the same temporary name, so old files do
    // not mix with the new copies.
    path::RemoveFolder(building, true);
    WriteMarker(data);
    if (!ReadCompany()) {
      // From WriteMarker on, each way out of this block has to delete the marker first.
      path::DeleteFile(data + kBackupMarker);
      return;
    }
    window.Status("Creando directorios para respaldar su información...");
    path::CreateFolder(building);
    path::CreateFolder(building + "Datos/");
    path::CreateFolder(building + "Menu/");
    window.Status("Respaldando archivos de configuración...");
    const std::string working = WorkingFolder() + "/";
    // The && chain stops at the first failed copy, so the user gets one message and later copies
    // are not tried.
    bool copied = CopyDatabase(working, building + "Menu/", true, window) &&
                  CopyTableFiles(working, building + "Menu/", window);
    if (copied) {
      window.Status("Respaldando Datos KAVREL...");
      copied = CopyDatabase(data, building + "Datos/", false, window) && CopyTableFiles(data, building + "Datos/", window);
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
  // The documents go into the temporary folder too, so they are in place before the backup gets
  // its final name. RespaldoCFD writes and deletes a marker of its own.
  RespaldoCFD(today);
  const std::string root = text::Clipped(KAVREL.KVL00033.View()) + "Respaldo/";
  // Both paths lie in the same root: for a name N, ".N.parcial/" becomes "N".
  path::Rename(today, root + BackupFolderName(todayDate));
}

}  // namespace kvl
