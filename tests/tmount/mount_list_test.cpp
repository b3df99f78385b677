// The mountings list: open rows dark blue and closed ones grey; a change or
// delete of a closed mounting only shows it; a delete of an open one
// removes that row alone; the unit and trailer tabs keep their kind, and
// the economic number follows the row's kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tmount/mount_fixture.h"
#include "tyres/mountings/mountings.h"

namespace kvl::test::mount_list_test {
namespace {

const std::string kList = "Montajes";

class MountListTest : public MountTest {
 protected:
  void SetUp() override {
    MountTest::SetUp();
    StoreUnit(4, "U-12");
    StoreTrailer(4, "R-7");
    StoreTyre({.id = 1, .economic = "E-1"});
    StoreTyre({.id = 2, .economic = "E-2"});
    StoreMount({.tyre = 1, .equipment = 4});
    StoreMount({.tyre = 2, .kind = "Remolque", .equipment = 4, .dismounted = Date(3, 2, 2026)});
  }
  void Open() {
    ui::START(BrowseKVL04900);
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(MountListTest, RowsShowTheirStateAndTheirEquipment) {
  Open();
  // In the order of the kind: the trailer's row first.
  const auto closed = server->Row(kList, "?Browse:1", 1), open = server->Row(kList, "?Browse:1", 2);
  ASSERT_TRUE(open && closed);
  EXPECT_EQ(open->cells[0].textColour, ui::Rgb(0, 0, 160));
  EXPECT_EQ(closed->cells[0].textColour, ui::Rgb(192, 192, 192));
  // Economic numbers: the unit's for the unit row, the trailer's for the
  // trailer row with the same id.
  EXPECT_EQ(Column(kList, 5), (std::vector<std::string>{"R-7", "U-12"}));
  struct Case {
    const char* tab;
    std::vector<std::string> tyres;
  };
  for (const Case& c : {Case{"&3) Por Unidad", {"E-1"}}, Case{"&4) Por Remolque", {"E-2"}}}) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kList, c.tab));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kList, 9), c.tyres);
  }
  Finish(kList);
}

// "&Modifica" and "&Elimina" on a closed mounting tell it and open the
// form read-only; nothing changes. "&Elimina" on an open one asks and
// deletes that row.
TEST_F(MountListTest, AClosedMountingIsOnlyShown) {
  Open();
  const std::vector<std::string> before = Mountings();
  for (const char* button : {"&Modifica", "&Elimina"}) {
    SCOPED_TRACE(button);
    KVL_OK(server->PickRow(kList, "?Browse:1", 1));
    KVL_OK(server->Press(kList, button));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, "La llanta ya esta desmontada ...");
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->WaitWindow("View Record"));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->State("View Record", "Kilometraje:")->readOnly);
    KVL_OK(server->Press("View Record", "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(Mountings(), before);
  KVL_OK(server->PickRow(kList, "?Browse:1", 2));
  KVL_OK(server->Press(kList, "&Elimina"));
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Mountings(), (std::vector<std::string>{before[0]}));
  Finish(kList);
}

}  // namespace
}  // namespace kvl::test
