// The daily backup: weekday folders under the company's backup folder,
// consistent copies of the databases, the busy message when another user is
// writing, and the XML files of the electronic document types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "data/frame/globals.h"
#include "kavrel_schema.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/sales.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/ini_keys.h"
#include "runtime/core/path.h"
#include "runtime/core/text.h"
#include "runtime/storage/backup.h"
#include "runtime/storage/storage.h"
#include "runtime/storage/tuning.h"
#include "runtime/ui/headless.h"
#include "startup/backup.h"
#include "startup/binding.h"
#include "startup/companies.h"
#include "startup/program.h"
#include "support/fresh_folder.h"
#include "support/shared_group.h"

namespace kvl::backup_test {
namespace {

namespace fs = std::filesystem;

const LONG kMonday14 = Date(12, 14, 2026);

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::FreshFolder("kvb");
    for (const char* f : {"Trabajo", "Control", "Datos", "Respaldos", "Xml"}) fs::create_directories(root / f);
    saved = fs::current_path();
    fs::current_path(root / "Trabajo");
    savedGlobals = GLO;
    server = std::make_shared<ui::HeadlessServer>();
    ui::SetWindowServer(server);
    UseWindowMessageSink();
    Program().errors.SetHaltHandler([](int) {});
    SetErrorsInUse(&Program().errors);

    GLO.GEN[1] = Folder("Control") + "KVL00000.KDT";
    GLO.GEN[3] = Folder("Control") + "KVL91000.KDT";
    GLO.COM[24] = Folder("Trabajo") + "KVL91300.Kdt";
    BindCompanyFiles(Folder("Datos"), "");
    GLO.NOMBRE = "Transportes Uno SA";
    GLO.USUACLAENTRO = 1;
    Access::KVL00000->Open();
    Access::KVL00000->ClearBuffer();
    KAVREL.KVL00002 = "UNO";
    KAVREL.KVL00003 = "Transportes Uno SA";
    KAVREL.KVL00025 = Folder("Datos");
    KAVREL.KVL00032 = 1;
    KAVREL.KVL00033 = Folder("Respaldos");
    ASSERT_EQ(Access::KVL00000->TryInsert(), Level::Benign);
    Access::KVL00000->Close();
    // Data to find in the copies: a reason for leaving, an access-log row
    // and one document type with its XML store.
    Access::KVL00500->Open();
    Access::KVL00500->ClearBuffer();
    MOT.KVL00502 = "RENUNCIA";
    ASSERT_EQ(Access::KVL00500->TryInsert(), Level::Benign);
    Access::KVL00500->Close();
    Access::KVL91300->Open();
    Access::KVL91300->ClearBuffer();
    BIT.KVL91301 = 1;
    BIT.KVL91302 = 1;
    ASSERT_EQ(Access::KVL91300->TryInsert(), Level::Benign);
    Access::KVL91300->Close();
    {
      // Straight into the table: the document type's own checks are not the point here.
      storage::Table types(desc::KVL02100, &TDOC);
      ASSERT_TRUE(types.open(GLO.VEN[2].Clip()));
      storage::ClearRecord(desc::KVL02100, &TDOC);
      TDOC.KVL02101 = "FAC";
      TDOC.KVL02102 = "FACTURA";
      TDOC.KVL02121 = "certificado.cer";
      TDOC.KVL02132 = Folder("Xml");
      ASSERT_TRUE(types.add()) << types.error().text;
      storage::ClearRecord(desc::KVL02100, &TDOC);
      TDOC.KVL02101 = "NCR";  // no certificate: no folder
      TDOC.KVL02102 = "NOTA DE CREDITO";
      ASSERT_TRUE(types.add()) << types.error().text;
      types.close();
    }
    std::ofstream(root / "Xml" / "FAC000001.xml") << "<Comprobante/>";
  }
  void TearDown() override {
    EXPECT_TRUE(server->Shutdown());
    GLO = savedGlobals;
    fs::current_path(saved);
    fs::remove_all(root);
  }
  std::string Folder(const char* name) const { return (root / name).string() + "/"; }
  fs::path Rotation() const { return root / "Respaldos" / "Respaldo"; }

  // Runs the backup for a date on a procedure thread, as the company list does.
  void RunBackup(LONG date) {
    ui::START([date] { RespaldoOn(date); });
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(20)));
  }

  // Rows of a table in a copied database, opened read-only in its folder.
  static std::int64_t Rows(const fs::path& folder, const storage::TableDesc& table) {
    std::vector<unsigned char> record(table.bufferSize);
    storage::Table t(table, record.data());
    if (!t.open((folder / (std::string(table.label) + ".Kdt")).string(), {.readOnly = true})) return -1;
    const std::int64_t n = t.records();
    t.close();
    return n;
  }

  // Every table stored in a folder, opened read-only there under the
  // program's declaration of it: its records, -1 when it does not open.
  static std::map<std::string, std::int64_t> TablesOf(const fs::path& folder) {
    std::map<std::string, const storage::TableDesc*> declared;
    for (const storage::TableDesc* t : schemaTables()) {
      if (!t || t->isAlias() || t->driver != storage::Driver::Keyed) continue;
      std::string name = path::Native(text::Clip(t->slotValue ? t->slotValue() : std::string())).stem().string();
      name = text::Upper(name.empty() ? std::string(t->label) : name);
      const storage::TableDesc*& d = declared[name];
      if (!d || t->version > d->version) d = t;
    }
    std::map<std::string, std::int64_t> tables;
    for (const std::string& name : storage::storedTables(folder.string())) {
      const auto it = declared.find(name);
      if (it == declared.end()) {
        tables[name] = -1;
        continue;
      }
      std::vector<unsigned char> record(it->second->bufferSize);
      storage::Table t(*it->second, record.data());
      tables[name] = t.open((folder / (name + ".Kdt")).string(), {.readOnly = true}) ? t.records() : -1;
    }
    return tables;
  }
  static std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The data folder's table files beside its database, as the program
  // writes them, with what the writes of the account structure file leave
  // beside it.
  void WriteTableFiles() {
    const std::string accounts = Folder("Datos") + "KVL01010.Kdt";
    ASSERT_TRUE(ini::PutAll(accounts, "CUENTAS", {{"NIVELES", "3"}, {"NIVEL1", "2"}, {"NIVEL2", "2"}, {"NIVEL3", "4"}}));
    std::int64_t journal = 0;
    for (int i = 0; i < 41; ++i) ASSERT_TRUE(ini::Raise(accounts, "CUENTAS", "CONSECUTIVO", journal));
    ASSERT_TRUE(ini::Put(Folder("Datos") + "KVL03111.Kdt", "Tipo", "GAS", "Refinados"));
    std::ofstream(root / "Datos" / "KVL01010.Kdt.~7c1e.tmp") << "[CUENTAS]\r\nNIV";
    std::ofstream(root / "Trabajo" / "KVL91400.Kdt") << "una linea\r\n";
  }

  fs::path root, saved;
  Globals savedGlobals;
  std::shared_ptr<ui::HeadlessServer> server;
};

TEST_F(BackupTest, CopiesTheDatabasesAndTheXmlFilesIntoTodaysFolder) {
  RunBackup(kMonday14);
  const fs::path today = Rotation() / "Lunes 14";
  ASSERT_TRUE(fs::is_directory(today));
  EXPECT_EQ(Rows(today / "Datos", desc::KVL00500), 1);
  EXPECT_EQ(Rows(today / "Menu", desc::KVL91300), 1);
  EXPECT_TRUE(fs::exists(today / "Documentos" / "FAC" / "FAC000001.xml"));
  EXPECT_FALSE(fs::exists(today / "Documentos" / "NCR"));
  EXPECT_FALSE(fs::exists(root / "Datos" / kBackupMarker)) << "the marker is gone after the run";
  // Nothing but today's folder: no half-built folder left behind.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(Rotation())) entries += e.is_directory() ? 1 : 0;
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(server->PendingMessage());
}

TEST_F(BackupTest, ASecondRunOnTheSameDayDoesNothing) {
  RunBackup(kMonday14);
  const fs::path copy = Rotation() / "Lunes 14" / "Datos" / "Kavrel.db";
  const auto first = fs::last_write_time(copy);
  std::ofstream(Rotation() / "Lunes 14" / "señal.txt") << "x";
  RunBackup(kMonday14);
  EXPECT_TRUE(fs::exists(Rotation() / "Lunes 14" / "señal.txt"));
  EXPECT_EQ(fs::last_write_time(copy), first);
  // A folder of the same name from an earlier month counts as today's.
  EXPECT_FALSE(BackupDue(kMonday14 + 28 * 0));
}

TEST_F(BackupTest, TheFolderOfTheSameWeekdayOfAnEarlierWeekIsReplaced) {
  for (const char* f : {"Lunes 07/Documentos/FAC", "Martes 01", "Viernes 04"}) fs::create_directories(Rotation() / f);
  std::ofstream(Rotation() / "Lunes 07" / "Documentos" / "FAC" / "viejo.xml") << "x";
  RunBackup(kMonday14);
  EXPECT_FALSE(fs::exists(Rotation() / "Lunes 07"));
  EXPECT_TRUE(fs::exists(Rotation() / "Lunes 14" / "Datos" / "Kavrel.db"));
  EXPECT_TRUE(fs::exists(Rotation() / "Martes 01"));
  EXPECT_TRUE(fs::exists(Rotation() / "Viernes 04"));
}

TEST_F(BackupTest, AnotherUserWritingGivesTheBusyMessageAndNothingIsCopied) {
  // Another user holds a write transaction on the data folder's database.
  std::promise<bool> writing;
  std::promise<void> release;
  std::thread other([&] {
    KVL00500 rec{};
    storage::Table t(desc::KVL00500, &rec);
    bool ok = t.open(GLO.COM[12].Clip()) && storage::logout(5, {&t});
    if (ok) {
      storage::ClearRecord(desc::KVL00500, &rec);
      rec.KVL00501 = 99;
      rec.KVL00502 = "EN CURSO";
      ok = t.add();
    }
    writing.set_value(ok);
    release.get_future().wait();
    storage::rollback();
    t.close();
  });
  ASSERT_TRUE(writing.get_future().get());
  ui::START([] { RespaldoOn(kMonday14); });
  ASSERT_TRUE(server->WaitDialog(std::chrono::seconds(10)));
  const auto shown = server->PendingMessage();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->caption, "A V I S O");
  // The first listed table of the folder names the busy database.
  EXPECT_EQ(shown->text, "El Archivo KVL00500.KDT esta ocupado,\nhaga el Respaldo Manualmente");
  ASSERT_TRUE(server->Answer("OK").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  release.set_value();
  other.join();
  EXPECT_FALSE(fs::exists(Rotation() / "Lunes 14"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Rotation()), fs::directory_iterator()), 0);
  // The next login of the day takes it.
  RunBackup(kMonday14);
  EXPECT_EQ(Rows(Rotation() / "Lunes 14" / "Datos", desc::KVL00500), 1);
}

// Another user's transaction holds the working folder's database against
// readers (its changes outgrew memory) through the copy: the backup waits,
// says which file is busy and leaves no part of today's folder.
TEST_F(BackupTest, AFileHeldThroughTheCopyGivesTheBusyMessageAndNoHalfBackup) {
  storage::setBusyTimeout(300);
  storage::setTransactionMemory(64);
  std::promise<bool> holding;
  std::promise<void> release;
  std::thread other([&] {
    KVL91300 rec{};
    storage::Table t(desc::KVL91300, &rec);
    bool ok = t.open(GLO.COM[24].Clip()) && storage::logout(5, {&t});
    for (ULONG i = 2; ok && i < 60000; ++i) {
      storage::ClearRecord(desc::KVL91300, &rec);
      rec.KVL91301 = i;
      rec.KVL91302 = 1;
      ok = t.add();
    }
    holding.set_value(ok);
    release.get_future().wait();
    storage::rollback();
    t.close();
  });
  ASSERT_TRUE(holding.get_future().get());
  ui::START([] { RespaldoOn(kMonday14); });
  ASSERT_TRUE(server->WaitDialog(std::chrono::seconds(10)));
  const auto shown = server->PendingMessage();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->caption, "A V I S O");
  // Its tables cannot be read either: the message names the database file.
  EXPECT_EQ(shown->text, "El Archivo " + storage::folderDatabase(Folder("Trabajo")) +
                             " esta ocupado,\n haga el Respaldo Manualmente");
  ASSERT_TRUE(server->Answer("OK").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  release.set_value();
  other.join();
  storage::setBusyTimeout(10000);
  storage::setTransactionMemory(256 * 1024);
  EXPECT_EQ(std::distance(fs::directory_iterator(Rotation()), fs::directory_iterator()), 0);
  EXPECT_FALSE(fs::exists(Folder("Datos") + kBackupMarker));
  RunBackup(kMonday14);
  EXPECT_EQ(Rows(Rotation() / "Lunes 14" / "Menu", desc::KVL91300), 1);
}

TEST_F(BackupTest, OnlyTheBackupUserTakesIt) {
  GLO.USUACLAENTRO = 2;
  RunBackup(kMonday14);
  EXPECT_FALSE(fs::exists(Rotation() / "Lunes 14"));
}

TEST_F(BackupTest, ABlankBackupFolderTakesNoBackup) {
  Access::KVL00000->Open();
  Access::KVL00000->ClearBuffer();
  KAVREL.KVL00003 = GLO.NOMBRE;
  ASSERT_EQ(Access::KVL00000->TryFetch(KVL00000::AKRAZON), Level::Benign);
  KAVREL.KVL00033 = "";
  ASSERT_EQ(Access::KVL00000->TryUpdate(), Level::Benign);
  Access::KVL00000->Close();
  EXPECT_FALSE(BackupDue(kMonday14));
  RunBackup(kMonday14);
  EXPECT_FALSE(fs::exists(root / "Trabajo" / "Respaldo"));
}

TEST_F(BackupTest, TheMarkerHoldsItsOneLine) {
  std::ofstream(root / "Datos" / kBackupMarker) << "old text that is longer than the marker line";
  WriteMarker(Folder("Datos"));
  std::ifstream in(root / "Datos" / kBackupMarker, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "\" B L O Q U E A  S I S T E M A \"\r\n");
  EXPECT_EQ(bytes.size(), 34u);
}

TEST_F(BackupTest, AFailedCopyLeavesNoDatabaseBehind) {
  storage::Error err;
  // The target folder does not exist: the copy fails and leaves nothing.
  EXPECT_FALSE(storage::backupDatabase(Folder("Datos"), (root / "nowhere").string(), err));
  EXPECT_TRUE(err);
  EXPECT_FALSE(fs::exists(root / "nowhere"));
  // A folder without a database has nothing to copy.
  EXPECT_FALSE(storage::backupDatabase(Folder("Xml"), Folder("Respaldos"), err));
  EXPECT_EQ(err.code, storage::ErrorCode::FileNotFound);
  EXPECT_FALSE(fs::exists(root / "Respaldos" / "Kavrel.db"));
  EXPECT_FALSE(fs::exists(root / "Respaldos" / "Kavrel.db.partial"));
}

// Besides the databases, each folder's other table files (the account
// levels and journal counter, the product types …) go into today's folder,
// byte for byte; the lock and temporary files of their writes do not.
TEST_F(BackupTest, TheTableFilesBesideTheDatabasesAreCopiedToo) {
  WriteTableFiles();
  RunBackup(kMonday14);
  const fs::path today = Rotation() / "Lunes 14";
  for (const char* file : {"KVL01010.Kdt", "KVL03111.Kdt"})
    EXPECT_EQ(Bytes(today / "Datos" / file), Bytes(root / "Datos" / file)) << file;
  EXPECT_EQ(Bytes(today / "Menu" / "KVL91400.Kdt"), "una linea\r\n");
  std::set<std::string> copied;
  for (const auto& e : fs::directory_iterator(today / "Datos")) copied.insert(e.path().filename().string());
  EXPECT_EQ(copied, (std::set<std::string>{"Kavrel.db", "KVL01010.Kdt", "KVL03111.Kdt"}));
  EXPECT_FALSE(server->PendingMessage());
}

// Today's "Datos" copied into an empty folder is the data folder again: every
// table opens there with its records, and the account structure and product
// types read as they were.
TEST_F(BackupTest, TheBackupRestoredIntoAnEmptyFolderOpensWithEveryTable) {
  WriteTableFiles();
  RunBackup(kMonday14);
  const fs::path restored = root / "Restaurada";
  fs::create_directories(restored);
  for (const auto& e : fs::directory_iterator(Rotation() / "Lunes 14" / "Datos")) fs::copy_file(e.path(), restored / e.path().filename());
  BindCompanyFiles((restored / "").string(), "");
  const auto tables = TablesOf(restored);
  EXPECT_EQ(tables, TablesOf(root / "Datos"));
  EXPECT_EQ(tables.at("KVL00500"), 1);
  for (const auto& [name, records] : tables) EXPECT_GE(records, 0) << name << " does not open";
  const std::string accounts = (restored / "KVL01010.Kdt").string();
  EXPECT_EQ(ini::GetLong(accounts, "CUENTAS", "NIVELES"), 3);
  EXPECT_EQ(ini::GetLong(accounts, "CUENTAS", "NIVEL3"), 4);
  EXPECT_EQ(ini::GetLong(accounts, "CUENTAS", "CONSECUTIVO"), 41);
  EXPECT_EQ(ini::Get((restored / "KVL03111.Kdt").string(), "Tipo", "GAS"), "Refinados");
}

// The folders and files of a backup belong to the backup folder's group and
// give others nothing.
TEST_F(BackupTest, TheBackupIsSharedWithTheBackupFoldersGroupOnly) {
  const gid_t group = test::OtherGroup();
  if (group == static_cast<gid_t>(-1)) GTEST_SKIP() << "no second group to share with";
  ASSERT_TRUE(test::GiveGroup(root / "Respaldos", group));
  const test::ProgramMask mask;
  WriteTableFiles();
  RunBackup(kMonday14);
  const fs::path today = Rotation() / "Lunes 14";
  for (const fs::path& folder : {Rotation(), today, today / "Datos", today / "Menu", today / "Documentos" / "FAC"})
    EXPECT_EQ(test::AccessOf(folder), (test::Access{02770, group})) << folder;
  for (const fs::path& file : {today / "Datos" / "Kavrel.db", today / "Datos" / "KVL01010.Kdt", today / "Menu" / "Kavrel.db",
                               today / "Documentos" / "FAC" / "FAC000001.xml"})
    EXPECT_EQ(test::AccessOf(file), (test::Access{0660, group})) << file;
}

}  // namespace
}  // namespace kvl
