// Edit in place in a list over a view: insert with an entry, a look-up and a
// drop list; Esc abandons a change; the table's check keeps the row editing;
// the editors stand over the cells of the row they edit; Tab from the last
// editor, Up and Down store the row as Enter does.
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"
#include "tests/browse/browse_procedures.h"

namespace kvl::browse_schema::eip_test {
namespace {

const std::string kList = "Tipos en línea";

class EipTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    table = std::make_unique<storage::Table>(desc::BRW00400, &rec);
    ASSERT_TRUE(table->open());
    rec.BRW00401 = 1;
    rec.BRW00402 = "UNO";
    rec.BRW00403 = 10;
    ASSERT_TRUE(table->add());
    ui::START([] { BrowseTiposEnLinea(); });
    ASSERT_TRUE(server->WaitWindow(kList));
  }
  void TearDown() override {
    BrowseTest::TearDown();
    table.reset();
  }
  std::string Stored(unsigned id) {
    rec.BRW00401 = id;
    return table->get(BRW00400::PKID)
               ? std::string(text::Clip(rec.BRW00402.View())) + "/" + std::to_string(rec.BRW00403)
               : "-";
  }
  BRW00400 rec;
  std::unique_ptr<storage::Table> table;
};

TEST_F(EipTest, InsertInPlaceWithLookUpAndDropList) {
  EXPECT_TRUE(server->State(kList, "?EditDesc")->hidden);
  KVL_OK(server->Press(kList, "&Agrega"));
  EXPECT_FALSE(server->State(kList, "?EditDesc")->hidden);
  EXPECT_FALSE(server->State(kList, "...")->hidden);
  KVL_OK(server->Press(kList, "..."));
  EXPECT_EQ(text::Clip(server->Text(kList, "?EditDesc").text), "DE CATÁLOGO");
  KVL_OK(server->PickEntry(kList, "?EditDias", "20"));
  EXPECT_EQ(Stored(2), "-");  // nothing stored until the row is completed
  KVL_OK(server->Key(kList, ui::key::Enter, "?EditDias"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(2), "DE CATÁLOGO/20");
  EXPECT_TRUE(server->State(kList, "?EditDesc")->hidden);
  ASSERT_EQ(server->RowCount(kList, ""), 2);
  EXPECT_EQ(text::Clip(server->Cell(kList, "", 2, 2).text), "DE CATÁLOGO");
}

TEST_F(EipTest, EscAbandonsAChangeAndTheRowStaysAsStored) {
  KVL_OK(server->PickRow(kList, "", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  EXPECT_EQ(text::Clip(server->Text(kList, "?EditDesc").text), "UNO");
  EXPECT_EQ(server->State(kList, "?EditDias")->selected, 1);
  KVL_OK(server->Type(kList, "?EditDesc", "CAMBIADO"));
  KVL_OK(server->Key(kList, ui::key::Esc, "?EditDesc"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kList));
  EXPECT_EQ(Stored(1), "UNO/10");
  EXPECT_EQ(text::Clip(server->Cell(kList, "", 1, 2).text), "UNO");
  // Changed and completed.
  KVL_OK(server->Press(kList, "&Modifica"));
  KVL_OK(server->Type(kList, "?EditDesc", "UNO BIS"));
  KVL_OK(server->PickEntry(kList, "?EditDias", "30"));
  KVL_OK(server->Key(kList, ui::key::Enter, "?EditDias"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(1), "UNO BIS/30");
}

// Tab from the last editor (a drop list), Up and Down store the row as
// Enter does; Tab from an editor before the last goes on to the next one.
TEST_F(EipTest, TabFromTheLastEditorUpAndDownStoreTheRow) {
  struct Case {
    int key;
    const char* from;
    const char* stored;
  };
  for (const Case& c : {Case{ui::key::Tab, "?EditDias", "TAB/10"}, Case{ui::key::Up, "?EditDesc", "UP/10"},
                        Case{ui::key::Down, "?EditDias", "DOWN/10"}}) {
    SCOPED_TRACE(c.stored);
    KVL_OK(server->PickRow(kList, "", 1));
    KVL_OK(server->Press(kList, "&Modifica"));
    KVL_OK(server->Type(kList, "?EditDesc", std::string(c.stored).substr(0, std::string(c.stored).find('/'))));
    KVL_OK(server->Key(kList, ui::key::Tab, "?EditDesc"));
    EXPECT_TRUE(server->HasFocus(kList, "?EditDias")) << "Tab passes over the look-up button";
    EXPECT_EQ(Stored(1), "UNO/10") << "the row is still in edit";
    KVL_OK(server->Key(kList, c.key, c.from));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Stored(1), c.stored);
    EXPECT_TRUE(server->State(kList, "?EditDesc")->hidden);
    // Back as it was for the next case.
    rec.BRW00401 = 1;
    ASSERT_TRUE(table->get(BRW00400::PKID));
    rec.BRW00402 = "UNO";
    ASSERT_TRUE(table->put());
  }
}

// Each editor, and the look-up button beside its entry, is told the cell it
// stands over: the column showing its field, the row edited (a new one:
// below the last).
TEST_F(EipTest, EditorsStandOverTheCellsOfTheRowEdited) {
  const auto cellOf = [this](ui::ControlId control) {
    const std::optional<ui::WindowModel> m = server->Snapshot(kList);
    const ui::Control* c = m ? ui::FindControl(*m, control) : nullptr;
    return c ? c->cell : ui::CellPlace{};
  };
  struct Case {
    const char* button;
    int row;
  };
  for (const Case& c : {Case{"&Agrega", 2}, Case{"&Modifica", 1}}) {
    SCOPED_TRACE(c.button);
    KVL_OK(server->PickRow(kList, "", 1));
    KVL_OK(server->Press(kList, c.button));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(cellOf(50), (ui::CellPlace{30, c.row, 2})) << "the description's entry";
    EXPECT_EQ(cellOf(51), (ui::CellPlace{30, c.row, 2})) << "its look-up, in the same cell";
    EXPECT_EQ(cellOf(52), (ui::CellPlace{30, c.row, 3})) << "the days' drop list";
    KVL_OK(server->Key(kList, ui::key::Esc, "?EditDesc"));
    ASSERT_TRUE(server->Settle());
  }
}

}  // namespace
}  // namespace kvl::browse_schema
