// The reasons-for-leaving list and its form on the Qt server, inside the
// application frame as a user works them: rows, tabs, locator, the record
// toolbar, adding a row through the form and deleting one.
#include <gtest/gtest.h>

#include <atomic>

#include "common/catalog/catalog.h"
#include "common/catalogs/catalogs.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "support/reasons.h"
#include "tables/catalogs.h"

namespace kvl::test::catalog_list_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::OutputPath;

const std::string kReasons = "Motivos de Baja";
const std::string kAddForm = "Agrega Motivo de Baja";

class QtCatalogTest : public QtWindowsTest {
 protected:
  // The application frame, as the program shows it before any list.
  void OpenFrame() {
    ui::START([this] {
      ui::Window frame(ui::qt::testing::DemoFrame());
      frame.Open();
      frameId = frame.Id();
      while (frame.Accept()) {
      }
    });
    ASSERT_TRUE(Eventually([this] { return frameId != 0 && probe::Visible(frameId); }));
  }
  void CloseFrame() {
    if (frameId != 0) {
      EXPECT_TRUE(probe::PressCloseBox(frameId));
    }
  }

  void StoreState(ULONG id, const std::string& name, const std::string& abbreviation) {
    Access::KVL01300->Open();
    Access::KVL01300->ClearBuffer();
    CEST.KVL01301 = id;
    CEST.KVL01302 = name;
    CEST.KVL01303 = abbreviation;
    ASSERT_EQ(Access::KVL01300->TryInsert(), Level::Benign);
    Access::KVL01300->Close();
  }

  std::atomic<ui::WindowId> frameId{0};
};

// Descriptions shown in the list's second column, trailing blanks aside.
std::vector<std::string> Descriptions(ui::WindowId list, ui::ControlId rows) {
  std::vector<std::string> out;
  for (const std::string& s : probe::ColumnTexts(list, rows, 2)) out.emplace_back(text::Clip(s));
  return out;
}

// A list over many more rows than it loads at a time: the thumb of its
// bar shows where the loaded rows stand among all of them (small and at
// the top as it opens, at the bottom at the end, where it was dragged to),
// and dragging it brings the rows of that place.
TEST_F(QtCatalogTest, ReasonsListThumbShowsThePlaceAmongAllRows) {
  constexpr ULONG kRows = 300;
  Access::KVL00500->Open();
  for (ULONG id = 1; id <= kRows; ++id) {
    Access::KVL00500->ClearBuffer();
    MOT.KVL00501 = id;
    MOT.KVL00502 = "Motivo " + std::to_string(id);
    ASSERT_EQ(Access::KVL00500->TryInsert(), Level::Benign) << id;
  }
  Access::KVL00500->Close();

  Drive([&] {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ui::START(BrowseKVL00500);
    const ui::WindowId list = WaitWindow(kReasons);
    ASSERT_NE(list, 0u);
    const ui::ControlId rows = Named(list, "?Browse:1");
    const auto firstId = [&] {
      const std::vector<std::string> ids = probe::ColumnTexts(list, rows, 1);
      return ids.empty() ? 0 : std::stoi(text::Trimmed(ids.front()));
    };
    const auto lastId = [&] {
      const std::vector<std::string> ids = probe::ColumnTexts(list, rows, 1);
      return ids.empty() ? 0 : std::stoi(text::Trimmed(ids.back()));
    };
    Settle();
    ASSERT_EQ(firstId(), 1);
    const int loaded = static_cast<int>(probe::ColumnTexts(list, rows, 1).size());
    ASSERT_LT(loaded, 100) << "the list loads every row";
    const probe::Thumb top = probe::ListThumb(list, rows);
    EXPECT_EQ(top.at, 0);
    EXPECT_LT(top.span, 50) << "the thumb stands for all the rows";

    ASSERT_TRUE(probe::DragThumb(list, rows, 100));
    ASSERT_TRUE(Eventually([&] { return lastId() == static_cast<int>(kRows); })) << lastId();
    EXPECT_EQ(probe::ListThumb(list, rows).at, 100);
    ASSERT_TRUE(probe::SavePng(list, OutputPath("qt_reasons_list_at_the_end.png")));

    ASSERT_TRUE(probe::DragThumb(list, rows, 50));
    ASSERT_TRUE(Eventually([&] { return firstId() < static_cast<int>(kRows) / 2 + 20; })) << firstId();
    EXPECT_NEAR(firstId(), static_cast<int>(kRows) / 2, 20);
    EXPECT_NEAR(probe::ListThumb(list, rows).at, 50, 8);

    ASSERT_TRUE(probe::PressKey(list, rows, ui::key::Ctrl(ui::key::Home)));
    ASSERT_TRUE(Eventually([&] { return firstId() == 1; })) << firstId();
    EXPECT_EQ(probe::ListThumb(list, rows).at, 0);
    ASSERT_TRUE(probe::Click(list, Named(list, "&Cierra")));
    ASSERT_TRUE(WaitClosed(kReasons));
    CloseFrame();
  });
}

TEST_F(QtCatalogTest, ReasonsListShowsRowsLocatesMovesAddsAndDeletes) {
  StoreReason(1, "Venta");
  StoreReason(2, "Robo");
  StoreReason(3, "Siniestro");

  Drive([&] {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ui::START(BrowseKVL00500);
    const ui::WindowId list = WaitWindow(kReasons);
    ASSERT_NE(list, 0u);
    const ui::ControlId rows = Named(list, "?Browse:1");
    EXPECT_EQ(Descriptions(list, rows), (std::vector<std::string>{"Venta", "Robo", "Siniestro"}));
    EXPECT_EQ(probe::SelectedRow(list, rows), 1);
    ASSERT_TRUE(probe::SavePng(list, OutputPath("qt_reasons_list.png")));
    // No control over another (the sheet holds its tabs).
    ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectTidy(list));
    // The record toolbar moves the selection.
    ASSERT_TRUE(probe::Click(list, Named(list, "Siguiente")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe::SelectedRow(list, rows), 2);
    ASSERT_TRUE(probe::Click(list, Named(list, "Último")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(text::Trimmed(probe::ColumnTexts(list, rows, 1).at(static_cast<size_t>(probe::SelectedRow(list, rows) - 1))), "3");
    ASSERT_TRUE(probe::Click(list, Named(list, "Primero")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe::SelectedRow(list, rows), 1);

    // Tab 1 locates by id.
    ASSERT_TRUE(probe::Type(list, Named(list, "Identificador:"), "3"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe::SelectedRow(list, rows), 3);

    // Add: the form opens with the next id; what is typed is saved.
    ASSERT_TRUE(probe::Click(list, Named(list, "&Agrega")));
    const ui::WindowId form = WaitWindow(kAddForm);
    ASSERT_NE(form, 0u);
    EXPECT_EQ(text::Trimmed(probe::Text(form, Named(form, "Identificador:"))), "4");
    ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_reasons_form.png")));
    ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectTidy(form));
    ASSERT_TRUE(probe::Type(form, Named(form, "Descripción:"), "Jubilación"));
    ASSERT_TRUE(probe::Click(form, Named(form, "&Acepta")));
    ASSERT_TRUE(WaitClosed(kAddForm));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StoredReason(4), "Jubilación");
    EXPECT_EQ(Descriptions(list, rows), (std::vector<std::string>{"Venta", "Robo", "Siniestro", "Jubilación"}));

    // A double click on a row changes it; Esc leaves the form unsaved.
    ASSERT_TRUE(probe::ClickRow(list, rows, 2, probe::Clicks::Double));
    const ui::WindowId change = WaitWindow("Modifica Motivo de Baja");
    ASSERT_NE(change, 0u);
    EXPECT_EQ(text::Trimmed(probe::Text(change, Named(change, "Descripción:"))), "Robo");
    ASSERT_TRUE(probe::PressKey(change, Named(change, "Descripción:"), ui::key::Esc));
    ASSERT_TRUE(WaitClosed("Modifica Motivo de Baja"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StoredReason(2), "Robo");

    // Tab 2 orders by description.
    ASSERT_TRUE(probe::Click(list, Named(list, "&2) Por Descripción")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Descriptions(list, rows), (std::vector<std::string>{"Jubilación", "Robo", "Siniestro", "Venta"}));
    // Its locator keeps the rows that contain what is typed.
    ASSERT_TRUE(probe::Type(list, Named(list, "Descripción:"), "ob"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Descriptions(list, rows), (std::vector<std::string>{"Robo"}));
    ASSERT_TRUE(probe::Type(list, Named(list, "Descripción:"), ""));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Descriptions(list, rows).size(), 4u);

    // Delete, confirmed in the box.
    ASSERT_TRUE(probe::ClickRow(list, rows, 3));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::Click(list, Named(list, "&Elimina")));
    std::optional<probe::Box> confirm = WaitBox();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->caption, "Confirmar Eliminación");
    EXPECT_EQ(confirm->text, "Esta seguro que desea eliminar el registro seleccionado?");
    ASSERT_TRUE(probe::AnswerBox(confirm->request, ui::button::Yes));
    ASSERT_TRUE(Eventually([] { return probe::Boxes().empty(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StoredReason(3), "<none>");
    EXPECT_EQ(Descriptions(list, rows), (std::vector<std::string>{"Jubilación", "Robo", "Venta"}));

    ASSERT_TRUE(probe::Click(list, Named(list, "&Cierra")));
    EXPECT_TRUE(WaitClosed(kReasons));
    CloseFrame();
  });
}

// The city form opens the state list as a picker for a state that does not
// exist; the form waits under it and gets the chosen state back.
TEST_F(QtCatalogTest, CityFormPicksAMissingStateFromTheStateList) {
  StoreState(1, "Jalisco", "JAL");
  StoreState(2, "Sonora", "SON");
  const std::string cities = "Ciudades", add = "Agrega Ciudad", states = "Estados";

  Drive([&] {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    ui::START(BrowseKVL01200);
    const ui::WindowId list = WaitWindow(cities);
    ASSERT_NE(list, 0u);
    // Insert on the list adds, as the button does.
    ASSERT_TRUE(probe::PressKey(list, Named(list, "?Browse:1"), ui::key::Insert));
    const ui::WindowId form = WaitWindow(add);
    ASSERT_NE(form, 0u);
    ASSERT_TRUE(probe::Type(form, Named(form, "Descripción:"), "Hermosillo"));
    ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_city_form.png")));
    ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectTidy(form));

    // A state that does not exist opens the picker; the form takes no input.
    const ui::ControlId state = Named(form, "Estado:");
    ASSERT_TRUE(probe::Type(form, state, "9"));
    const ui::WindowId picker = WaitWindow(states);
    ASSERT_NE(picker, 0u);
    EXPECT_FALSE(probe::AcceptsInput(form));
    EXPECT_TRUE(probe::AcceptsInput(picker, Named(picker, "&Selecciona")));
    ASSERT_TRUE(probe::SavePng(picker, OutputPath("qt_state_picker.png")));
    ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectTidy(picker));
    const ui::ControlId rows = Named(picker, "?Browse:1");
    EXPECT_EQ(probe::ColumnTexts(picker, rows, 2).size(), 2u);
    ASSERT_TRUE(probe::ClickRow(picker, rows, 2));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::Click(picker, Named(picker, "&Selecciona")));
    ASSERT_TRUE(WaitClosed(states));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(text::Trimmed(probe::Text(form, state)), "2");
    EXPECT_EQ(text::Trimmed(probe::Text(form, Named(form, "CEST:KVL01302"))), "Sonora");
    ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_city_form_state.png")));
    ASSERT_NO_FATAL_FAILURE(ui::qt::testing::ExpectTidy(form));
    EXPECT_TRUE(probe::AcceptsInput(form));

    // Enter in an entry takes it and presses the default button.
    ASSERT_TRUE(probe::PressKey(form, Named(form, "Descripción:"), ui::key::Enter));
    ASSERT_TRUE(WaitClosed(add));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Descriptions(list, Named(list, "?Browse:1")), (std::vector<std::string>{"Hermosillo"}));
    ASSERT_TRUE(probe::Click(list, Named(list, "&Cierra")));
    EXPECT_TRUE(WaitClosed(cities));
    CloseFrame();
  });
}

}  // namespace
}  // namespace kvl::test
