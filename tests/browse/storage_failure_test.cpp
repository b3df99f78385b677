// A list and its insert form while their storage fails under them: another
// station keeping the database file to itself, or the database server
// stopped and started again. A failed read is told and the rows shown stay;
// the blank record an insert holds its number with goes, or its failure is
// told; once the storage is back the work goes on.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/abc/browse/form.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/thread.h"
#include "support/pg_server.h"
#include "support/private_server.h"
#include "tests/browse/browse_fixture.h"
#include "tests/browse/browse_procedures.h"

namespace kvl::browse_schema::storage_failure_test {
namespace {

const std::string kList = "Tipos";
const std::string kForm = "Agrega Tipo";

class StorageFailure : public BrowseTest {
 protected:
  // Fills the types table of the folder with kTypes records.
  void Fill() {
    table = std::make_unique<storage::Table>(desc::BRW00400, &rec);
    ASSERT_TRUE(table->open()) << table->error().text;
    for (unsigned id = 1; id <= kTypes; ++id) {
      rec.BRW00401 = id;
      rec.BRW00402 = "TIPO " + std::to_string(id);
      rec.BRW00403 = 10;
      ASSERT_TRUE(table->add()) << table->error().text;
    }
  }
  void TearDown() override {
    BrowseTest::TearDown();
    table.reset();
  }
  void OpenList() {
    ui::START([] { BrowseTipos(); });
    ASSERT_TRUE(server->WaitWindow(kList));
  }
  // The list's rows as shown: each row's first two cells.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int r = 1; r <= server->RowCount(kList, ""); ++r)
      rows.push_back(server->Cell(kList, "", r, 1).text + " " + server->Cell(kList, "", r, 2).text);
    return rows;
  }
  // The stored description of id, or "-" when there is no such record.
  std::string Stored(unsigned id) {
    rec.BRW00401 = id;
    return table->get(BRW00400::PKID) ? std::string(text::Clip(rec.BRW00402.View())) : "-";
  }
  // The box shown now: its caption and text, answered OK.
  std::string AnswerBox() {
    if (!server->WaitDialog()) return "(no box)";
    const auto shown = server->PendingMessage();
    if (!shown) return "(no message)";
    const std::string box = shown->caption + ": " + shown->text;
    EXPECT_TRUE(server->Answer("OK")) << box;
    EXPECT_TRUE(server->Settle());
    return box;
  }
  // True while no box waits for an answer.
  bool NoBox() {
    EXPECT_TRUE(server->Settle());
    return !server->PendingMessage().has_value();
  }
  static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  static constexpr unsigned kTypes = 40;
  BRW00400 rec;
  std::unique_ptr<storage::Table> table;
};

// Another station keeps the folder's database to itself (a write under way)
// for as long as it lives: the storage's operations wait for it (as long as
// BusyDatabase lets them) and then fail as busy.
class KeptDatabase {
 public:
  explicit KeptDatabase(const std::string& folder) {
    sqlite3_open((folder + "/Kavrel.db").c_str(), &db_);
    sqlite3_busy_timeout(db_, 5000);
    ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~KeptDatabase() { Free(); }
  bool ok() const { return ok_; }
  void Free() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

// The stores the procedures open wait a moment only for another station.
class BusyDatabase : public StorageFailure {
 protected:
  void SetUp() override {
    storage::setBusyTimeout(300);
    StorageFailure::SetUp();
  }
  void TearDown() override {
    StorageFailure::TearDown();
    storage::setBusyTimeout(10000);
  }
};

TEST_F(BusyDatabase, AFailedPageReadIsToldAndTheRowsShownStay) {
  Fill();
  OpenList();
  const std::vector<std::string> first = Shown();
  ASSERT_GE(first.size(), 3u);
  KVL_OK(server->PickRow(kList, "", 2));
  {
    KeptDatabase kept(folder);
    ASSERT_TRUE(kept.ok());
    // Every way of reading another page, or the same one again: each failure told once, the page
    // and the row chosen as they were.
    for (ui::EventKind how : {ui::EventKind::PageDown, ui::EventKind::ScrollBottom, ui::EventKind::ScrollTop}) {
      SCOPED_TRACE(static_cast<int>(how));
      KVL_OK(server->Scroll(kList, "", how));
      const std::string box = AnswerBox();
      EXPECT_TRUE(Holds(box, "Error al leer el Archivo: Error: (")) << box;
      EXPECT_TRUE(Holds(box, "BRW00400")) << box;
      EXPECT_TRUE(NoBox());
      EXPECT_EQ(Shown(), first);
      EXPECT_EQ(server->State(kList, "?Lista")->selected, 2);
    }
  }
  // The database free again, the list reads on.
  KVL_OK(server->Scroll(kList, "", ui::EventKind::ScrollBottom));
  EXPECT_TRUE(NoBox());
  EXPECT_EQ(server->Cell(kList, "", server->RowCount(kList, ""), 2).text, "TIPO " + std::to_string(kTypes));
  KVL_OK(server->Press(kList, "&Cierra"));
}

TEST_F(BusyDatabase, TheBlankRecordOfACancelledInsertGoesOrItsFailureIsTold) {
  Fill();
  OpenList();
  struct Case {
    const char* what;
    bool busy;  // the database kept by another station as the form is cancelled
  };
  for (const Case c : {Case{"database free", false}, Case{"database kept", true}}) {
    SCOPED_TRACE(c.what);
    KVL_OK(server->Press(kList, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kForm));
    const unsigned reserved = kTypes + 1;
    ASSERT_EQ(Stored(reserved), "");  // the blank record holding the number
    std::unique_ptr<KeptDatabase> kept;
    if (c.busy) {
      kept = std::make_unique<KeptDatabase>(folder);
      ASSERT_TRUE(kept->ok());
    }
    KVL_OK(server->Press(kForm, "&Cancela"));
    if (c.busy) {
      // It cannot go: the user is told, and the record stays. (The database
      // is free again before the box is answered, as the list reads on.)
      ASSERT_TRUE(server->WaitDialog());
      const auto shown = server->PendingMessage();
      ASSERT_TRUE(shown.has_value());
      EXPECT_EQ(shown->caption, "El Registro no fue eliminado");
      EXPECT_TRUE(Holds(shown->text, "BRW00400")) << shown->text;
      kept.reset();
      KVL_OK(server->Answer("OK"));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Stored(reserved), "");
      ASSERT_TRUE(table->remove()) << table->error().text;
    }
    EXPECT_TRUE(NoBox());
    EXPECT_FALSE(server->IsOpen(kForm));
    EXPECT_EQ(Stored(reserved), "-");
  }
  KVL_OK(server->Press(kList, "&Cierra"));
}

// The folder on a database server of the test's own, stopped and started
// again under the open list and form.
class StoppedServer : public StorageFailure {
 protected:
  void SetUp() override {
    StorageFailure::SetUp();
    if (HasFatalFailure()) return;
    own = std::make_unique<test::PrivateServer>(std::filesystem::path(folder).parent_path() /
                                                (std::filesystem::path(folder).filename().string() + ".server"));
    ASSERT_TRUE(own->started());
    own->putFolder(folder, "tipos");
    Fill();
  }
  void TearDown() override {
    StorageFailure::TearDown();
    own.reset();
    storage::internal::registerServerDriver(test::onServer() ? &storage::pg::serverDriver() : nullptr);
  }
  std::unique_ptr<test::PrivateServer> own;
};

TEST_F(StoppedServer, TheWorkGoesOnAfterOneBoxAndNothingIsLeftBlank) {
  OpenList();
  const std::vector<std::string> first = Shown();
  ASSERT_GE(first.size(), 3u);
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kForm));
  const unsigned reserved = kTypes + 1;
  ASSERT_EQ(Stored(reserved), "");
  KVL_OK(server->Type(kForm, "Descripción:", "NUEVO"));
  KVL_OK(server->Type(kForm, "Días:", "15"));

  // The server stops: the save fails with one box that says why, and the
  // form stays with what was typed.
  ASSERT_TRUE(own->stop());
  KVL_OK(server->Press(kForm, "&Acepta"));
  std::string box = AnswerBox();
  EXPECT_TRUE(Holds(box, "servidor de datos")) << box;
  EXPECT_FALSE(Holds(box, ".Kdt")) << box;
  EXPECT_TRUE(NoBox());
  ASSERT_TRUE(server->IsOpen(kForm));
  EXPECT_EQ(text::Clip(server->Text(kForm, "Descripción:").text), "NUEVO");

  // It starts again: the same save goes through, the list shows the row.
  ASSERT_TRUE(own->start());
  KVL_OK(server->Press(kForm, "&Acepta"));
  EXPECT_TRUE(NoBox());
  EXPECT_FALSE(server->IsOpen(kForm));
  EXPECT_EQ(Stored(reserved), "NUEVO");

  // The list under a stop: one box for the page it could not read, the
  // rows it shows stay; after the start it reads on.
  const std::vector<std::string> shown = Shown();
  ASSERT_TRUE(own->stop());
  KVL_OK(server->Scroll(kList, "", ui::EventKind::ScrollTop));
  box = AnswerBox();
  EXPECT_TRUE(Holds(box, "Error al leer el Archivo")) << box;
  EXPECT_TRUE(Holds(box, "BRW00400 en el servidor de datos")) << box;
  EXPECT_TRUE(NoBox());
  EXPECT_EQ(Shown(), shown);
  ASSERT_TRUE(own->start());
  KVL_OK(server->Scroll(kList, "", ui::EventKind::ScrollTop));
  EXPECT_TRUE(NoBox());
  EXPECT_EQ(Shown(), first);

  // An insert cancelled after a restart leaves no blank record behind.
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kForm));
  ASSERT_EQ(Stored(reserved + 1), "");
  ASSERT_TRUE(own->stop());
  ASSERT_TRUE(own->start());
  KVL_OK(server->Press(kForm, "&Cancela"));
  EXPECT_TRUE(NoBox());
  EXPECT_FALSE(server->IsOpen(kForm));
  EXPECT_EQ(Stored(reserved + 1), "-");
  EXPECT_EQ(table->records(), kTypes + 1);
  KVL_OK(server->Press(kList, "&Cierra"));
}

}  // namespace
}  // namespace kvl::browse_schema::storage_failure_test
