// The access log list: its rows with the collaborator's short name and the
// entry and exit times, the collaborator tab and the report's title, and
// the purge: asked for confirmation, refused without the permission.
#include <atomic>
#include <fstream>
#include <iterator>

#include "frame/admin_lists.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/registry.h"
#include "tests/admin/admin_fixture.h"
#include "tables/collaborators.h"
#include "tables/control.h"

namespace kvl::test::access_log_test {
namespace {

const std::string kLog = "Bitácora de Accesos";
const std::string kPurge = "Elimina Bitácora";

class AccessLogTest : public AdminTest {
 protected:
  void SetUp() override {
    AdminTest::SetUp();
    AddUser(7, "ANA");
    AddUser(8, "LUIS");
  }
  static void AddUser(ULONG id, const char* login) {
    Access::KVL01600->Open();
    Access::KVL01600->ClearBuffer();
    COL.KVL01601 = id;
    COL.KVL01602 = std::string("Colaborador ") + login;
    COL.KVL01603 = 1;
    COL.KVL01604 = login;
    ASSERT_EQ(Access::KVL01600->TryInsert(), Level::Benign);
    Access::KVL01600->Close();
  }
  static void Log(ULONG id, ULONG user, LONG date, LONG in, LONG out) {
    Access::KVL91300->Open();
    Access::KVL91300->ClearBuffer();
    BIT.KVL91301 = id;
    BIT.KVL91302 = user;
    BIT.KVL91303 = date;
    BIT.KVL91304 = in;
    BIT.KVL91305 = out;
    ASSERT_EQ(Access::KVL91300->TryInsert(), Level::Benign);
    Access::KVL91300->Close();
  }
  // The ids of the entries stored, in id order.
  static std::vector<ULONG> Entries() {
    std::vector<ULONG> ids;
    Access::KVL91300->Open();
    Access::KVL91300->Set(&KVL91300::PKIDENTIFICADOR);
    while (Access::KVL91300->TryNext() == Level::Benign) ids.push_back(BIT.KVL91301);
    Access::KVL91300->Close();
    return ids;
  }
  // Four openings of the frame: two days ago, yesterday (two, one still
  // open) and today.
  void Seed() {
    Log(1, 7, Today() - 2, Time(8, 0), Time(9, 30));
    Log(2, 8, Today() - 1, Time(10, 15), Time(18, 5));
    Log(3, 7, Today() - 1, Time(11, 0), 0);
    Log(4, 8, Today(), Time(7, 45), 0);
  }
  static std::string Shown(LONG date) { return Format(date, Picture::Of("d06")); }
};

TEST_F(AccessLogTest, RowsShowTheCollaboratorDateAndTimesAndTheReportNamesOnlyOneCollaborator) {
  Seed();
  ui::START(BrowseKVL91300);
  ASSERT_TRUE(server->WaitWindow(kLog));
  for (const char* absent : {"&Agrega", "&Selecciona"}) {
    if (const auto s = server->State(kLog, absent)) {
      EXPECT_TRUE(s->hidden) << absent;
    }
  }
  EXPECT_TRUE(server->State(kLog, "Query:"));  // a main list: saved queries and column layout
  EXPECT_EQ(Column(kLog, 1), (std::vector<std::string>{"ANA", "LUIS", "ANA", "LUIS"}));
  EXPECT_EQ(Column(kLog, 2), (std::vector<std::string>{Shown(Today() - 2), Shown(Today() - 1), Shown(Today() - 1),
                                                        Shown(Today())}));
  EXPECT_EQ(Column(kLog, 3), (std::vector<std::string>{"8:00", "10:15", "11:00", "7:45"}));
  EXPECT_EQ(Column(kLog, 4), (std::vector<std::string>{"9:30", "18:05", "", ""}));

  // Entries of two collaborators: the title names neither.
  std::vector<std::string> page = PrintReport(kLog);
  EXPECT_TRUE(Has(page, "Reporte de Bitácora de Accesos"));
  for (const std::string& t : page) EXPECT_EQ(t.find("del Colaborador"), std::string::npos) << t;
  for (const std::string& t : {std::string("8:00"), std::string("18:05"), Shown(Today())})
    EXPECT_TRUE(Has(page, t)) << t;
  EXPECT_FALSE(Has(page, "0:00"));  // the entries still open print no exit time
  CloseList(kLog);
  // The layout is kept under the list's procedure in the library's file.
  std::ifstream ini(root / "KvlVen.INI");
  const std::string kept((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(kept.find("[BrowseKVL91300]"), std::string::npos) << kept;
}

// Tab 3 shows the entries of the collaborator chosen with its button (the
// collaborator picker answers as its contract says) and the report's title
// names him.
TEST_F(AccessLogTest, TheCollaboratorTab) {
  Seed();
  const ui::Procedure previous = ui::FindProcedure("BrowseKVL01610");
  ui::RegisterProcedure("BrowseKVL01610", [] {
    ASSERT_EQ(GLOBALREQUEST, Request::Select);
    GLOBALREQUEST = 0;
    Access::KVL01610->ClearBuffer();
    ACOL.KVL01601 = 8;
    GLOBALRESPONSE = Access::KVL01610->TryFetch(KVL01610::PKID_COLABORADOR) == Level::Benign ? Response::Completed
                                                                                           : Response::Cancelled;
  });
  ui::START(BrowseKVL91300);
  ASSERT_TRUE(server->WaitWindow(kLog));
  KVL_OK(server->PickTab(kLog, "&3) Por Colaborador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kLog, "?Browse:1"), 0);
  KVL_OK(server->Press(kLog, "Selecciona Colaborador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kLog, 1), (std::vector<std::string>{"LUIS", "LUIS"}));
  const std::optional<ui::WindowModel> model = server->Snapshot(kLog);
  ASSERT_TRUE(model);
  bool named = false;
  ui::ForEachControl(*model, [&](const ui::Control& c) {
    named = named || (c.kind == ui::ControlKind::String && text::Clip(c.text) == "LUIS");
    return true;
  });
  EXPECT_TRUE(named);
  const std::vector<std::string> page = PrintReport(kLog);
  EXPECT_TRUE(Has(page, "Reporte de Bitácora de Accesos del Colaborador LUIS"));
  EXPECT_TRUE(Has(page, "10:15"));
  EXPECT_FALSE(Has(page, "8:00"));
  CloseList(kLog);
  ui::RegisterProcedure("BrowseKVL01610", previous);
}

// The purge deletes up to the cut-off date once the user confirms; a blank
// date deletes nothing.
TEST_F(AccessLogTest, ThePurgeAsksForConfirmation) {
  Seed();
  ui::START(BrowseKVL91300);
  ASSERT_TRUE(server->WaitWindow(kLog));
  KVL_OK(server->Press(kLog, "&Elimina"));
  ASSERT_TRUE(server->WaitWindow(kPurge));
  EXPECT_EQ(text::Clip(text::TrimLeft(server->Text(kPurge, "Fecha de Corte:").text)), Shown(Today()));

  // Yesterday as the cut-off; "No" at the question keeps everything.
  KVL_OK(server->Type(kPurge, "Fecha de Corte:", Shown(Today() - 1)));
  KVL_OK(server->Press(kPurge, "&Elimina"));
  const ui::ShownMessage asked = Box("No");
  EXPECT_EQ(asked.caption, kPurge);
  EXPECT_NE(asked.text.find(Shown(Today() - 1)), std::string::npos) << asked.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kPurge));
  EXPECT_EQ(Entries(), (std::vector<ULONG>{1, 2, 3, 4}));

  KVL_OK(server->Press(kPurge, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, kPurge);
  ASSERT_TRUE(server->WaitWindow(kLog));
  ASSERT_FALSE(server->IsOpen(kPurge));
  EXPECT_EQ(Entries(), (std::vector<ULONG>{4}));
  EXPECT_EQ(Column(kLog, 1), (std::vector<std::string>{"LUIS"}));

  // A blank date: the window closes and nothing is deleted.
  KVL_OK(server->Press(kLog, "&Elimina"));
  ASSERT_TRUE(server->WaitWindow(kPurge));
  KVL_OK(server->Type(kPurge, "Fecha de Corte:", ""));
  KVL_OK(server->Press(kPurge, "&Elimina"));
  ASSERT_TRUE(server->WaitWindow(kLog));
  ASSERT_FALSE(server->IsOpen(kPurge));
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Entries(), (std::vector<ULONG>{4}));
  CloseList(kLog);
}

// Who may open the purge: a supervisor, or a user whom the access rows
// grant the log's menu item (by itself or by its module); anyone else is
// told to check his permissions and nothing is deleted.
TEST_F(AccessLogTest, ThePurgeIsRefusedWithoutThePermission) {
  struct Case {
    const char* name;
    BYTE supervisor;
    const char* option;  // the option the user's row names ("" none)
    BYTE flag;
    bool opens;
  };
  const Case cases[] = {
      {"supervisor", 1, "", 0, true},
      {"no rows", 0, "", 0, false},
      {"item granted", 0, "Bitácora de Accesos", 1, true},
      {"item denied", 0, "Bitácora de Accesos", 0, false},
      {"module granted", 0, "Utilerías", 1, true},
      {"another item granted", 0, "Opciones del Sistema", 1, false},
  };
  Seed();
  LONG option = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLO.ENTROSUPER = c.supervisor;
    GLO.USUACLAENTRO = 100 + static_cast<ULONG>(option);  // a user with only this case's row
    if (*c.option) {
      ++option;
      Access::KVL91000->Open();
      Access::KVL91000->ClearBuffer();
      OPC.KVL91001 = option;
      OPC.KVL91002 = "Utilerías";
      OPC.KVL91003 = c.option;
      ASSERT_EQ(Access::KVL91000->TryInsert(), Level::Benign);
      Access::KVL91000->Close();
      GLO.USUACLAENTRO = 100 + static_cast<ULONG>(option);
      Access::KVL91100->Open();
      Access::KVL91100->ClearBuffer();
      ACC.KVL91101 = GLO.USUACLAENTRO;
      ACC.KVL91102 = option;
      ACC.KVL91103 = c.flag;
      ASSERT_EQ(Access::KVL91100->TryInsert(), Level::Benign);
      Access::KVL91100->Close();
    }
    ui::START(BrowseKVL91300);
    ASSERT_TRUE(server->WaitWindow(kLog));
    KVL_OK(server->Press(kLog, "&Elimina"));
    if (c.opens) {
      ASSERT_TRUE(server->WaitWindow(kPurge));
      KVL_OK(server->Press(kPurge, "&Cancela"));
      ASSERT_TRUE(server->WaitWindow(kLog));
      ASSERT_FALSE(server->IsOpen(kPurge));
    } else {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.text, "Verifique sus Permisos de Accesos...");
      EXPECT_EQ(refused.caption, "AVISO");
      ASSERT_TRUE(server->Settle());
      EXPECT_FALSE(server->IsOpen(kPurge));
    }
    EXPECT_EQ(Entries(), (std::vector<ULONG>{1, 2, 3, 4}));
    CloseList(kLog);
  }
}

}  // namespace
}  // namespace kvl::test
