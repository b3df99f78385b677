// Edit in place on a list over a table: the empty row an insert shows while
// its form is open, the page as it was once the form closes, column mode,
// and the form asking for the next row.
#include <algorithm>
#include <mutex>
#include <vector>

#include "runtime/abc/browse/veip_browse.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::veip_browse_test {
namespace {

namespace d = ui::declare;

const std::string kList = "Tipos en sitio";

// What the update form found each time it opened.
struct Opened {
  // One entry for each opening of the form, taken before the form changes anything.
  BYTE request = 0;
  ULONG id = 0;                     // the record in the buffer
  std::vector<std::string> page;    // the list's first column
  int selected = 0;
  bool columnMode = false;
};

// Shared by the test's thread and the thread the list runs on. Both take lock around their
// accesses, and the test reads the closing state only after the list's thread has ended.
struct Script {
  std::mutex lock;
  std::string strategy = "After";
  int useVCR = 0;
  int selectColumns = 0;
  BYTE answer = Response::Completed;
  std::vector<LONG> moves;  // VCRREQUEST the form leaves, one per opening
  std::vector<Opened> opened;
  // The editor's state once the list closed.
  BYTE saveQueueUsed = 9;
  // Starts true, as saveQueueUsed starts at 9, so the values expected after the first close can
  // only come from the editor.
  bool columnMode = true;
};
// Both are plain pointers that own nothing. g_script is set for the length of a test, g_editor
// only while the list's window runs.
Script* g_script = nullptr;
VEIPBrowseClass* g_editor = nullptr;

// Takes the padding off both sides of the cell, so id 1 reads "1" and the row being typed reads
// "".
std::vector<std::string> FirstColumn(const BrowseClass& b) {
  std::vector<std::string> out;
  for (const BrowseClass::Row& r : b.Rows()) out.push_back(std::string(text::Clip(text::TrimLeft(r.cells.at(0)))));
  return out;
}

// The update form, without a window: it notes what it found and answers.
void UpdateInPlace() {
  Script& s = *g_script;
  std::lock_guard<std::mutex> guard(s.lock);
  // The count before this opening is noted, so it serves as the index of this opening's move.
  const std::size_t n = s.opened.size();
  // The request, buffer and page are copied before the insert below overwrites the buffer with the
  // new record.
  s.opened.push_back({GLOBALREQUEST, TIP.BRW00401, FirstColumn(*g_editor->BRW), g_editor->BRW->Selection(),
                      g_editor->ColumnMode});
  // A completed insert has to store its record itself. Id 100 lies above the ids Store writes
  // here, at most 5, so the new row is easy to find. If the insert fails, the answer turns to
  // cancelled, and the record count then fails the test.
  if (s.answer == Response::Completed && GLOBALREQUEST == Request::Insert) {
    TIP.BRW00401 = 100;
    TIP.BRW00402 = "NUEVO";
    if (Access::BRW00400->TryInsert() != Level::Benign) s.answer = Response::Cancelled;
  }
  // With moves {VCR::Forward, 0} the first opening leaves Forward and the second 0. Openings
  // beyond the end of the vector also leave 0, so the form is not asked for again.
  VCRREQUEST = n < s.moves.size() ? s.moves[n] : 0;
  GLOBALRESPONSE = s.answer;
}

// A list of three rows with the editor around its form.
void ListInPlace() {
  ui::WindowModel m;
  m.title = kList;
  m.controls = {d::At(d::List(30, {d::Col("Id", 40), d::Col("Descripción", 160)}, "?Lista"), 0, 0, 200, 30),
                d::Button(40, "&Agrega"), d::Button(41, "&Modifica"), d::Button(42, "&Elimina"),
                d::Button(45, "&Cierra", false, ui::StdAction::Close)};
  ui::Window window(m);
  WindowManager wm;
  wm.Win = &window;
  wm.CancelControl = 45;
  // The table is open around the inner block, so the editor, the browse and the view are gone
  // before it closes.
  Relate::BRW00400->Open();
  {
    ViewManager view(*Access::BRW00400);
    BrowseClass list(view, wm, 30);
    list.AddField(*Access::BRW00400, 0, "n_3");
    list.AddField(*Access::BRW00400, 1);
    list.AddSortOrder(BRW00400::PKID);
    // These numbers must match the buttons declared above: 40 adds, 41 changes, 42 deletes.
    list.InsertControl = 40;
    list.ChangeControl = 41;
    list.DeleteControl = 42;
    list.UpdateProcedure = UpdateInPlace;
    VEIPBrowseClass editor;
    editor.Init(30, list, wm);
    {
      // The lock is held in a block of its own and released before Run. UpdateInPlace takes the
      // same mutex, which is not recursive, so holding it across Run would block the form and the
      // test.
      std::lock_guard<std::mutex> guard(g_script->lock);
      editor.SetInsertStrategy(g_script->strategy);
      editor.SetUseVCRRequest(g_script->useVCR);
      editor.SetUseSelectColumns(g_script->selectColumns);
    }
    editor.SetupWindow();
    // Set before Run, because UpdateInPlace reads the page through it.
    g_editor = &editor;
    wm.Run();
    // The editor's state is copied while the editor still exists. The guard lives to the end of
    // the block and is destroyed before the editor.
    std::lock_guard<std::mutex> guard(g_script->lock);
    g_script->saveQueueUsed = editor.SaveQueueUsed;
    g_script->columnMode = editor.ColumnMode;
    g_editor = nullptr;
  }
  Relate::BRW00400->Close();
}

class VEIPBrowseTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    g_script = &script;
  }
  // The base is torn down before the pointer is cleared, so g_script stays usable until then.
  void TearDown() override {
    BrowseTest::TearDown();
    g_script = nullptr;
  }
  // Empties the table and writes ids 1 to rows, so what an earlier case inserted is gone; 0 leaves
  // the table empty.
  void Store(int rows) {
    BRW00400 rec;
    storage::Table t(desc::BRW00400, &rec);
    ASSERT_TRUE(t.open());
    ASSERT_TRUE(t.empty());
    for (int i = 1; i <= rows; ++i) {
      rec.BRW00401 = static_cast<ULONG>(i);
      rec.BRW00402 = "TIPO " + std::to_string(i);
      ASSERT_TRUE(t.add());
    }
  }
  // Gives -1 when the table cannot be opened, which matches no expected count.
  std::int64_t Records() {
    BRW00400 rec;
    storage::Table t(desc::BRW00400, &rec);
    return t.open() ? t.records() : -1;
  }
  void Open() {
    ui::START(ListInPlace);
    ASSERT_TRUE(server->WaitWindow(kList));
  }
  void Close() {
    KVL_OK(server->Press(kList, "&Cierra"));
    // Waiting for the thread to end makes sure ListInPlace has copied the editor's state into the
    // script before the test looks at it.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(kList, ""); ++r)
      out.push_back(std::string(text::Clip(text::TrimLeft(server->Cell(kList, "", r, 1).text))));
    return out;
  }
  Script script;
};

using Texts = std::vector<std::string>;

// Each case runs the form once cancelled and once completed, and checks the page during and after
// it. A page holds three rows: an empty row put between them makes four for a while, whereas one
// put below a full page pushes the first row out. With only two rows stored, "Bottom" pushes
// nothing out.
TEST_F(VEIPBrowseTest, AnInsertShowsItsEmptyRowWhereTheStrategyPutsIt) {
  const struct {
    const char* strategy;
    int rows, selected;
    Texts whileOpen;  // "" is the row being typed
    int at;
  } cases[] = {
      {"Before", 5, 2, {"1", "", "2", "3"}, 2},
      {"After", 5, 1, {"1", "", "2", "3"}, 2},
      // a full page: the first row leaves while the form is open
      {"After", 5, 3, {"2", "3", ""}, 3},
      {"Top", 5, 2, {"", "1", "2", "3"}, 1},
      {"Bottom", 5, 1, {"2", "3", ""}, 3},
      {"Bottom", 2, 1, {"1", "2", ""}, 3},
      // after the last row: the list goes to its last page first
      {"EOF", 5, 1, {"4", "5", ""}, 3},
      // an empty list: always the first row
      {"Before", 0, 0, {""}, 1}, {"After", 0, 0, {""}, 1}, {"Top", 0, 0, {""}, 1},
      {"Bottom", 0, 0, {""}, 1}, {"EOF", 0, 0, {""}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.strategy) + " over " + std::to_string(c.rows) + " rows");
    Store(c.rows);
    // Cancelled comes first because it leaves the table as stored. Completed adds a record, which
    // the next case's Store clears.
    for (BYTE answer : {Response::Cancelled, Response::Completed}) {
      {
        std::lock_guard<std::mutex> guard(script.lock);
        script.strategy = c.strategy;
        script.answer = answer;
        script.opened.clear();
      }
      Open();
      // A selected of 0 means the list is empty and there is no row to pick.
      if (c.selected) KVL_OK(server->PickRow(kList, "", c.selected));
      const Texts before = Shown();
      KVL_OK(server->Press(kList, "&Agrega"));
      ASSERT_TRUE(server->Settle());
      {
        std::lock_guard<std::mutex> guard(script.lock);
        // Exactly one opening: with no moves set, the form must not be asked for again.
        ASSERT_EQ(script.opened.size(), 1u);
        EXPECT_EQ(script.opened[0].page, c.whileOpen);
        EXPECT_EQ(script.opened[0].selected, c.at);
        EXPECT_TRUE(script.opened[0].columnMode);
      }
      const Texts after = Shown();
      EXPECT_EQ(std::count(after.begin(), after.end(), ""), 0) << "no empty row is left";
      const int selected = server->State(kList, "?Lista")->selected;
      if (answer == Response::Cancelled) {
        EXPECT_EQ(Records(), c.rows);
        EXPECT_EQ(after.size(), before.size());
        // The list stands on the row it stood on before.
        if (c.selected) {
          ASSERT_GE(selected, 1);
          // Rows are compared by id, not by position, so the test still holds if the page has
          // moved under the selection.
          EXPECT_EQ(after.at(static_cast<std::size_t>(selected - 1)), before.at(static_cast<std::size_t>(c.selected - 1)));
        }
      } else {
        EXPECT_EQ(Records(), c.rows + 1);
        ASSERT_GE(selected, 1);
        EXPECT_EQ(after.at(static_cast<std::size_t>(selected - 1)), "100") << "the list stands on the new row";
      }
      Close();
      std::lock_guard<std::mutex> guard(script.lock);
      EXPECT_EQ(script.saveQueueUsed, 0);
      EXPECT_FALSE(script.columnMode) << "the list is back in row mode";
    }
  }
}

TEST_F(VEIPBrowseTest, AFormAskingForTheNextRowOpensAgainOnIt) {
  Store(5);
  // Whether the editor moves the list or leaves it to the browse, the form
  // opens on row 1, then on row 2, and the list is in column mode meanwhile.
  for (int useVCR : {0, 1}) {
    SCOPED_TRACE(useVCR ? "the browse moves" : "the editor moves");
    {
      std::lock_guard<std::mutex> guard(script.lock);
      script.useVCR = useVCR;
      // The first opening asks to go forward and the second asks for nothing, which ends the edit
      // after row 2. Both runs must give the same result.
      script.moves = {VCR::Forward, 0};
      script.opened.clear();
    }
    Open();
    KVL_OK(server->PickRow(kList, "", 1));
    KVL_OK(server->Press(kList, "&Modifica"));
    ASSERT_TRUE(server->Settle());
    {
      std::lock_guard<std::mutex> guard(script.lock);
      ASSERT_EQ(script.opened.size(), 2u);
      EXPECT_EQ(script.opened[0].id, 1u);
      EXPECT_EQ(script.opened[1].id, 2u);
      EXPECT_TRUE(script.opened[1].columnMode) << "still editing in place";
    }
    const int selected = server->State(kList, "?Lista")->selected;
    ASSERT_GE(selected, 1);
    // Row 2 was reached by the form's request, not by a pick, so the selection must have followed
    // the edit.
    EXPECT_EQ(Shown().at(static_cast<std::size_t>(selected - 1)), "2") << "the list stands on the row edited last";
    Close();
    std::lock_guard<std::mutex> guard(script.lock);
    EXPECT_FALSE(script.columnMode);
  }
}

TEST_F(VEIPBrowseTest, ColumnModeIsForEditsOnlyUnlessItIsKept) {
  Store(3);
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep ? "columns always" : "columns while editing");
    {
      std::lock_guard<std::mutex> guard(script.lock);
      script.selectColumns = keep;
      // The form only cancels here, so the three records stay for the second run; leftover moves
      // are cleared so that each button opens it once.
      script.answer = Response::Cancelled;
      script.moves.clear();
      script.opened.clear();
    }
    Open();
    KVL_OK(server->PickRow(kList, "", 2));
    // The delete comes before the change, so opened[0] belongs to the delete and opened[1] to the
    // change.
    KVL_OK(server->Press(kList, "&Elimina"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kList, "&Modifica"));
    ASSERT_TRUE(server->Settle());
    {
      std::lock_guard<std::mutex> guard(script.lock);
      ASSERT_EQ(script.opened.size(), 2u);
      EXPECT_EQ(script.opened[0].request, Request::Delete);
      // With keep at 0 the delete must find row mode, with keep at 1 column mode. The change finds
      // column mode in both runs.
      EXPECT_EQ(script.opened[0].columnMode, keep == 1) << "a delete edits no column";
      EXPECT_TRUE(script.opened[1].columnMode);
    }
    Close();
    std::lock_guard<std::mutex> guard(script.lock);
    // After the edits the list is back in row mode unless columns are kept.
    EXPECT_EQ(script.columnMode, keep == 1);
  }
}

}  // namespace
}  // namespace kvl::browse_schema
