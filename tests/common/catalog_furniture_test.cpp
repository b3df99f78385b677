// The catalog windows' toolbar and resizer, driven as a user drives them on
// the reasons-for-leaving trio: the record buttons move the list, and from
// the form they save and open the form again on another row; neither window
// gets smaller than it was designed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalogs/catalogs.h"
#include "support/catalog_fixture.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "runtime/ui/thread.h"
#include "support/reasons.h"

namespace kvl::test::catalog_furniture_test {
namespace {

const std::string kReasons = "Motivos de Baja";
const std::string kChange = "Modifica Motivo de Baja";
const std::string kList = "?Browse:1";

class CatalogFurnitureTest : public CatalogWindowsTest {
 protected:
  // Reasons 1..count, described "Motivo 01", "Motivo 02" …
  void StoreReasons(int count) {
    for (int i = 1; i <= count; ++i) StoreReason(static_cast<ULONG>(i), Description(i));
  }
  static std::string Description(int i) { return (i < 10 ? "Motivo 0" : "Motivo ") + std::to_string(i); }
  void OpenList() {
    ui::START(BrowseKVL00500);
    ASSERT_TRUE(server->WaitWindow(kReasons));
  }
  // The id on the list's selected row.
  int SelectedId() {
    const auto list = server->State(kReasons, kList);
    if (!list || list->selected < 1) return 0;
    return std::stoi(Cell(kReasons, list->selected, 1));
  }
  std::string FormDescription() { return Shown(kChange, "Descripción:"); }
  ui::Rect SizeOf(const std::string& title) {
    const auto model = server->Snapshot(title);
    return model ? model->at : ui::Rect{};
  }
  ui::Rect ListPlace(const std::string& title) {
    const auto model = server->Snapshot(title);
    const ui::Control* list = model ? ui::FindControl(*model, ui::ControlId(20)) : nullptr;
    return list ? list->at : ui::Rect{};
  }
};

TEST_F(CatalogFurnitureTest, RecordButtonsOfTheToolbarMoveTheList) {
  ASSERT_NO_FATAL_FAILURE(StoreReasons(45));
  ASSERT_NO_FATAL_FAILURE(OpenList());
  ASSERT_EQ(SelectedId(), 1);
  // Each button from where the one before left the list: (button, id then selected).
  const struct {
    const char* button;
    int id;
  } steps[] = {
      {"Siguiente", 2}, {"Siguiente", 3}, {"Anterior", 2}, {"Último", 45}, {"Anterior", 44},
      {"Primero", 1},   {"Anterior", 1},  {"Página Siguiente", 0}, {"Página Anterior", 1},
  };
  for (const auto& s : steps) {
    KVL_OK(server->Menu(kReasons, s.button));
    ASSERT_TRUE(server->Settle());
    if (s.id > 0) {
      EXPECT_EQ(SelectedId(), s.id) << s.button;
    } else {
      EXPECT_GT(SelectedId(), 2) << s.button << ": a page further down";
    }
  }
  // The list keeps no history: that button is off.
  EXPECT_TRUE(server->State(kReasons, "Historia")->disabled);
  EXPECT_FALSE(server->Menu(kReasons, "Historia"));
  CloseList(kReasons, "&Cierra");
}

TEST_F(CatalogFurnitureTest, RecordButtonsOfTheFormSaveAndOpenItOnTheNeighbouringRow) {
  ASSERT_NO_FATAL_FAILURE(StoreReasons(3));
  ASSERT_NO_FATAL_FAILURE(OpenList());
  KVL_OK(server->PickRow(kReasons, kList, 1));
  KVL_OK(server->Press(kReasons, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  // A form moves by rows and pages only.
  EXPECT_TRUE(server->State(kChange, "Primero")->disabled);
  EXPECT_TRUE(server->State(kChange, "Último")->disabled);

  KVL_OK(server->Type(kChange, "Descripción:", "Venta"));
  KVL_OK(server->Menu(kChange, "Siguiente"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(StoredReason(1), "Venta");
  EXPECT_EQ(FormDescription(), Description(2));
  KVL_OK(server->Menu(kChange, "Siguiente"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(FormDescription(), Description(3));
  KVL_OK(server->Menu(kChange, "Anterior"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(FormDescription(), Description(2));

  // A save that fails keeps the form on its row, and asks for no move
  // afterwards: cancelling then closes the form for good.
  KVL_OK(server->Type(kChange, "Descripción:", "Venta"));
  KVL_OK(server->Menu(kChange, "Siguiente"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().caption, "Error de llave duplicada");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  KVL_OK(server->Press(kChange, "&Cancela"));
  ASSERT_TRUE(server->WaitDialog());
  Box("Yes");
  ASSERT_TRUE(server->WaitWindow(kReasons));
  EXPECT_FALSE(server->IsOpen(kChange));
  EXPECT_EQ(StoredReason(2), Description(2));
  EXPECT_EQ(SelectedId(), 2);
  CloseList(kReasons, "&Cierra");
}

TEST_F(CatalogFurnitureTest, WindowsSpreadTheirControlsAndKeepTheirDesignedSizeAsMinimum) {
  ASSERT_NO_FATAL_FAILURE(StoreReasons(2));
  ASSERT_NO_FATAL_FAILURE(OpenList());
  const ui::Rect designed = SizeOf(kReasons);
  const ui::Rect list = ListPlace(kReasons);
  ASSERT_GT(designed.w, 0);
  ASSERT_GT(designed.h, 0);

  // Twice as large: the list grows with the window.
  KVL_OK(server->Place(kReasons, {designed.x, designed.y, 2 * designed.w, 2 * designed.h}));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(SizeOf(kReasons).w, 2 * designed.w);
  EXPECT_EQ(ListPlace(kReasons).w, 2 * list.w);
  EXPECT_EQ(ListPlace(kReasons).h, 2 * list.h);
  EXPECT_EQ(ListPlace(kReasons).y, 2 * list.y);
  // Smaller than designed: held at the designed size, the list as designed.
  KVL_OK(server->Place(kReasons, {designed.x, designed.y, designed.w / 2, designed.h / 3}));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(SizeOf(kReasons).w, designed.w);
  EXPECT_EQ(SizeOf(kReasons).h, designed.h);
  EXPECT_EQ(ListPlace(kReasons), list);

  // The form likewise.
  KVL_OK(server->PickRow(kReasons, kList, 1));
  KVL_OK(server->Press(kReasons, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  const ui::Rect form = SizeOf(kChange);
  ASSERT_GT(form.w, 0);
  ASSERT_GT(form.h, 0);
  KVL_OK(server->Place(kChange, {form.x, form.y, 10, 10}));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(SizeOf(kChange).w, form.w);
  EXPECT_EQ(SizeOf(kChange).h, form.h);
  KVL_OK(server->Press(kChange, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kReasons));
  CloseList(kReasons, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
