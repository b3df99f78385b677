// File dialogs, the calendar and popup menus: what they show and the answers
// they give back to the asking thread.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "qt/qt_fixture.h"

namespace kvl::ui::qt::testing {
namespace {

using QtDialogsTest = QtServerTest;

// The one dialog open now.
probe::Box OnlyDialog() {
  EXPECT_TRUE(Eventually([] { return probe::Boxes().size() == 1; }));
  std::vector<probe::Box> boxes = probe::Boxes();
  return boxes.empty() ? probe::Box{} : boxes[0];
}

TEST_F(QtDialogsTest, FileDialogOffersTheMasksAndAnswersThePathOrNothing) {
  std::filesystem::path dir = std::filesystem::path(OutputPath("qt_dialogs"));
  std::filesystem::create_directories(dir);
  std::filesystem::path photo = dir / "foto.jpg";
  std::ofstream(photo) << "x";
  std::filesystem::path before = std::filesystem::current_path();

  Run([&] {
    auto q = std::make_shared<EventQueue>();
    // A file that is not there: the dialog stays open and warns through no
    // box of its own that would hold every window.
    constexpr WindowId kOther = 60;
    Open(kOther, q, DemoForm());
    FileDialog missing;
    missing.request = 99;
    missing.sink = q;
    missing.title = "Seleccione Archivo";
    missing.file = dir.string();
    Server().Send(missing);
    ASSERT_EQ(OnlyDialog().request, 99u);
    ASSERT_TRUE(probe::AnswerDialog(99, true, (dir / "no-existe.jpg").string()));
    EXPECT_EQ(probe::Boxes().size(), 1u);
    EXPECT_TRUE(probe::AcceptsInput(kOther));
    ASSERT_TRUE(probe::AnswerDialog(99, false));
    std::optional<Event> none = Next(*q, 0, [](const Event& e) { return e.request == 99; });
    ASSERT_TRUE(none);
    EXPECT_EQ(none->value, 0);
    Server().Send(CloseWindow{kOther});

    struct Case {
      bool choose;
      std::int64_t value;
      std::string text;
    } cases[] = {{true, 1, photo.string()}, {false, 0, ""}};
    RequestId request = 100;
    for (const Case& c : cases) {
      FileDialog d;
      d.request = ++request;
      d.sink = q;
      d.title = "Seleccione Archivo";
      d.file = dir.string();
      d.masks = {{"All Formats", "*.JPG;*.GIF;*.BMP"}, {"JPEG", "*.JPG"}, {"Todos los Formatos", "*.*"}};
      d.mask = 2;
      Server().Send(d);
      probe::Box shown = OnlyDialog();
      EXPECT_EQ(shown.caption, "Seleccione Archivo");
      EXPECT_EQ(shown.filters,
                (std::vector<std::string>{"All Formats (*.JPG *.jpg *.GIF *.gif *.BMP *.bmp)",
                                          "JPEG (*.JPG *.jpg)", "Todos los Formatos (*.*)"}));
      EXPECT_EQ(shown.filter, "JPEG (*.JPG *.jpg)");
      EXPECT_FALSE(shown.appModal);
      ASSERT_TRUE(probe::AnswerDialog(shown.request, c.choose, c.text));
      std::optional<Event> answer = Next(*q, 0, [&](const Event& e) {
        return e.kind == EventKind::DialogAnswer && e.request == request;
      });
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->value, c.value);
      EXPECT_EQ(std::filesystem::path(answer->text), std::filesystem::path(c.text));
      EXPECT_TRUE(Eventually([] { return probe::Boxes().empty(); }));
    }
  });
  EXPECT_EQ(std::filesystem::current_path(), before) << "the server keeps the current folder";
}

TEST_F(QtDialogsTest, CalendarStartsOnTheGivenDateAndAnswersTheChosenOne) {
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    struct Case {
      bool accept;
      std::string choose;
      std::int64_t value;
      std::string text;
    } cases[] = {{true, "", 1, "2026-12-15"}, {true, "2028-02-29", 1, "2028-02-29"}, {false, "", 0, ""}};
    RequestId request = 200;
    for (const Case& c : cases) {
      DatePicker d;
      d.request = ++request;
      d.sink = q;
      d.title = "Selecciona Fecha";
      d.date = CivilDate{2026, 12, 15};
      Server().Send(d);
      probe::Box shown = OnlyDialog();
      EXPECT_EQ(shown.caption, "Selecciona Fecha");
      // The month, the months to choose and the days' names in Spanish.
      EXPECT_NE(shown.text.find("diciembre"), std::string::npos) << shown.text;
      for (const char* english : {"December", "January", "Sunday", "Sun", "Mon"})
        EXPECT_EQ(shown.text.find(english), std::string::npos) << shown.text;
      ASSERT_TRUE(probe::AnswerDialog(shown.request, c.accept, c.choose));
      std::optional<Event> answer = Next(*q, 0, [&](const Event& e) { return e.request == request; });
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->kind, EventKind::DialogAnswer);
      EXPECT_EQ(answer->value, c.value);
      EXPECT_EQ(answer->text, c.text);
    }
  });
}

TEST_F(QtDialogsTest, PopupMenuAnswersTheItemsPositionWithoutSeparators) {
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    constexpr WindowId kList = 50;
    Open(kList, q, DemoList(WindowKind::Window));
    ASSERT_TRUE(probe::AcceptsInput(kList));
    struct Case {
      int choose;  // 0: dismissed
      bool chosen;
      std::int64_t value;
    } cases[] = {{3, true, 3}, {2, false, 0}, {0, true, 0}};
    RequestId request = 300;
    for (const Case& c : cases) {
      PopupMenu m;
      m.request = ++request;
      m.sink = q;
      m.owner = kList;
      m.blocks = {kList};
      m.items = {"&Agrega", "~&Modifica", "-", "+&Reporte»"};
      Server().Send(m);
      probe::Box shown = OnlyDialog();
      EXPECT_EQ(shown.buttons, (std::vector<std::string>{"&Agrega", "&Modifica", "&Reporte»"}));
      EXPECT_FALSE(probe::AcceptsInput(kList)) << "the list waits for its menu";
      if (c.choose > 0) {
        EXPECT_EQ(probe::AnswerBox(shown.request, c.choose), c.chosen) << "item " << c.choose;
      }
      if (!c.chosen || c.choose == 0) {
        ASSERT_TRUE(probe::AnswerDialog(shown.request, false));
      }
      std::optional<Event> answer = Next(*q, kList, [&](const Event& e) { return e.request == request; });
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->value, c.value);
      EXPECT_TRUE(Eventually([&] { return probe::AcceptsInput(kList); }));
    }
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing {
namespace {

// The toolkit's own dialog speaks the program's language: the folder chooser
// has Spanish captions and labels, none of the toolkit's English ones.
TEST_F(QtDialogsTest, FolderDialogShowsTheToolkitsOwnTextsInSpanish) {
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    FileDialog d;
    d.request = 120;
    d.sink = q;
    d.mode = FileMode::Folder;
    d.title = "Seleccione Ruta de Datos";
    // A folder holding a folder, so that the chooser lists one.
    const std::filesystem::path root = std::filesystem::path(OutputPath("folder_dialog"));
    std::filesystem::create_directories(root / "Empresa1");
    d.file = root.string();
    Server().Send(d);
    probe::Box shown = OnlyDialog();
    // The list of folders says what each one is in Spanish.
    ASSERT_TRUE(Eventually([&] { return OnlyDialog().text.find("Empresa1") != std::string::npos; })) << shown.text;
    shown = OnlyDialog();
    EXPECT_NE(shown.text.find("Carpeta"), std::string::npos) << shown.text;
    for (const char* english : {"Folder", "Name", "Type", "Date Modified", "Size"})
      EXPECT_EQ(shown.text.find(std::string("\n") + english + "\n"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.caption, "Seleccione Ruta de Datos");
    EXPECT_THAT(shown.buttons, ::testing::Contains("Cancelar"));
    for (const char* english : {"Cancel", "&Choose", "Choose", "&Open"})
      EXPECT_THAT(shown.buttons, ::testing::Not(::testing::Contains(english)));
    for (const char* english : {"Look in:", "Directory:", "Files of type:"})
      EXPECT_EQ(shown.text.find(english), std::string::npos) << shown.text;
    ASSERT_TRUE(probe::AnswerDialog(120, false));
    EXPECT_TRUE(Next(*q, 0, [](const Event& e) { return e.request == 120; }));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
