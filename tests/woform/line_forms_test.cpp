// The plain task line and part line forms: a part added from the task
// line's form is written with the line, its total kept as typed; the part
// form opened alone writes its record; in view mode nothing is editable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "tests/woform/woform_fixture.h"

namespace kvl::test::line_forms_test {
namespace {

// Each test starts from order 1 with one task line, task 10, and opens a form directly by its
// procedure name, with no list in between.
class LineFormsTest : public WorkOrderFormTest {
 protected:
  void SetUp() override {
    WorkOrderFormTest::SetUp();
    StoreOrder({.number = 1});
    StoreTaskLine(1, 10, 0, "100.00");
  }
  // The task line of order 1 opened with `request`.
  void OpenTaskLine(BYTE request) {
    // START lets the test go on while the form runs, so callers wait for the window before
    // touching it. The request is captured by value because this method may have returned before
    // the lambda reads it.
    ui::START([request] {
      OpenTables open({&*Access::KVL09910});
      Fetch(KVL09910::PKDETALLE, {1, 10});
      CallWithRequest(request, ui::FindProcedure("UpdateKVL09910"));
    });
  }
  // One text per stored part, as order/task:article and then three figures at fixed places, for
  // example "1/10:7 2.000 10.00 0.00".
  std::vector<std::string> Parts() {
    return Rows<std::string>(Access::KVL09900, KVL09900::FKID_ORDEN, [] {
      return std::to_string(RMAN.KVL09901) + "/" + std::to_string(RMAN.KVL09902) + ":" +
             std::to_string(RMAN.KVL09903) + " " + Number(RMAN.KVL09904).ToString(3) + " " +
             Number(RMAN.KVL09905).ToString(2) + " " + Number(RMAN.KVL09906).ToString(2);
    });
  }
};

TEST_F(LineFormsTest, APartAddedFromTheTaskLineIsWrittenWithIt) {
  OpenTaskLine(Request::Change);
  ASSERT_TRUE(server->WaitWindow("Modifica"));
  ASSERT_TRUE(server->Settle());
  // This edit and the part added below must both come out of the single save at the end.
  KVL_OK(server->Type("Modifica", "TMAN:KVL09917", "4"));
  // The fields on the first tab, the parts and their buttons on the second.
  EXPECT_TRUE(server->State("Modifica", "?Refacciones:Agrega")->hidden);
  KVL_OK(server->PickTab("Modifica", "&2) KVL09900"));
  EXPECT_TRUE(server->State("Modifica", "TMAN:KVL09917")->hidden);
  EXPECT_FALSE(server->State("Modifica", "?Refacciones:Agrega")->hidden);
  KVL_OK(server->Press("Modifica", "?Refacciones:Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("Agrega", "RMAN:KVL09901"), "1") << "linked to the line";
  EXPECT_EQ(Shown("Agrega", "RMAN:KVL09902"), "10");
  KVL_OK(server->Type("Agrega", "RMAN:KVL09903", "7"));
  KVL_OK(server->Type("Agrega", "RMAN:KVL09904", "2"));
  KVL_OK(server->Type("Agrega", "RMAN:KVL09905", "10.00"));
  // 2 at 10.00 would give 20.00; the typed 0.00 must reach the table unchanged, which the last
  // part of the expected text proves.
  KVL_OK(server->Type("Agrega", "RMAN:KVL09906", "0.00"));
  KVL_OK(server->Press("Agrega", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Agrega"));
  EXPECT_TRUE(Parts().empty()) << "kept by the task line's form until it is saved";
  // The pending part already shows as a row in the form, although the table is still empty.
  EXPECT_EQ(server->RowCount("Modifica", "?Refacciones"), 1);
  KVL_OK(server->Press("Modifica", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Modifica"));
  EXPECT_EQ(Parts(), (std::vector<std::string>{"1/10:7 2.000 10.00 0.00"}));
  EXPECT_EQ(Rows<ULONG>(Access::KVL09910, KVL09910::PKDETALLE, [] { return TMAN.KVL09917; }),
            (std::vector<ULONG>{4}));
}

TEST_F(LineFormsTest, ThePartFormAloneWritesItsRecord) {
  ui::START([] {
    OpenTables open({&*Access::KVL09900});
    // Nothing links this part to a line: the buffer starts cleared, so order 1 and task 10 have to
    // be typed as well.
    Access::KVL09900->ClearBuffer();
    CallWithRequest(Request::Insert, ui::FindProcedure("UpdateKVL09900"));
  });
  ASSERT_TRUE(server->WaitWindow("Agrega"));
  ASSERT_TRUE(server->Settle());
  for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
           {"RMAN:KVL09901", "1"}, {"RMAN:KVL09902", "10"}, {"RMAN:KVL09903", "8"}, {"RMAN:KVL09904", "3"},
           {"RMAN:KVL09905", "5.00"}, {"RMAN:KVL09906", "12.50"}})
    KVL_OK(server->Type("Agrega", field, value));
  KVL_OK(server->Press("Agrega", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Agrega"));
  // The typed 12.50 stays, although 3 at 5.00 makes 15.00.
  EXPECT_EQ(Parts(), (std::vector<std::string>{"1/10:8 3.000 5.00 12.50"}));
}

TEST_F(LineFormsTest, InViewModeNothingIsEditable) {
  // With a part in the list, the change and delete buttons have a row to act on, so an empty list
  // cannot be what disables them.
  StorePartLine(1, 10, 7, "40.00");
  OpenTaskLine(Request::View);
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  for (const char* c : {"TMAN:KVL09911", "TMAN:KVL09912", "TMAN:KVL09916", "TMAN:KVL09920"}) {
    const auto state = server->State("View Record", c);
    ASSERT_TRUE(state) << c;
    // A field may be locked either way; the test asks only that it takes no input.
    EXPECT_TRUE(state->readOnly || state->disabled) << c;
  }
  for (const char* b : {"?Refacciones:Agrega", "?Refacciones:Modifica", "?Refacciones:Elimina"})
    EXPECT_TRUE(server->State("View Record", b)->disabled) << b;
  KVL_OK(server->Press("View Record", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("View Record"));
}

}  // namespace
}  // namespace kvl::test
