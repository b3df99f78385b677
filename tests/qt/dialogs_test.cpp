// File dialogs, the calendar and popup menus: what they show and the answers
// they give back to the asking thread.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>

#include "qt/qt_fixture.h"
#include "runtime/ui/qt/gui_thread.h"
#include "runtime/ui/qt/server_impl.h"

namespace kvl::ui::qt::testing::dialogs_test {
namespace {

using QtDialogsTest = QtServerTest;

// The one dialog open now.
probe::Box OnlyDialog() {
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. When
  // no dialog shows, the caller gets an empty Box and its own checks fail on that.
  EXPECT_TRUE(Eventually([] { return probe::Boxes().size() == 1; }));
  std::vector<probe::Box> boxes = probe::Boxes();
  return boxes.empty() ? probe::Box{} : boxes[0];
}

// First a path that does not exist, which must neither close the dialog nor open a second box,
// then one request that is accepted and one that is cancelled.
TEST_F(QtDialogsTest, FileDialogOffersTheMasksAndAnswersThePathOrNothing) {
  std::filesystem::path dir = std::filesystem::path(OutputPath("qt_dialogs"));
  std::filesystem::create_directories(dir);
  std::filesystem::path photo = dir / "foto.jpg";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // any dialog lists the folder.
  std::ofstream(photo) << "x";
  // Taken before any dialog opens and compared after the last one has closed.
  std::filesystem::path before = std::filesystem::current_path();

  Run([&] {
    // The sink of every request: the server puts its answers here and Next takes them out.
    auto q = std::make_shared<EventQueue>();
    // A file that is not there: the dialog stays open and warns through no
    // box of its own that would hold every window.
    constexpr WindowId kOther = 60;
    // A window with no part in the dialog. It must go on accepting input while the dialog is open,
    // since the request blocks no window.
    Open(kOther, q, DemoForm());
    FileDialog missing;
    missing.request = 99;
    missing.sink = q;
    missing.title = "Seleccione Archivo";
    missing.file = dir.string();
    Server().Send(missing);
    ASSERT_EQ(OnlyDialog().request, 99u);
    // The probe can press the button, yet the dialog must stay: the count of one below means that
    // it has not closed and that no warning box has come up beside it.
    ASSERT_TRUE(probe::AnswerDialog(99, true, (dir / "no-existe.jpg").string()));
    EXPECT_EQ(probe::Boxes().size(), 1u);
    EXPECT_TRUE(probe::AcceptsInput(kOther));
    // Only the cancel ends it, and the asker then gets 0.
    ASSERT_TRUE(probe::AnswerDialog(99, false));
    std::optional<Event> none = Next(*q, 0, [](const Event& e) { return e.request == 99; });
    ASSERT_TRUE(none);
    EXPECT_EQ(none->value, 0);
    Server().Send(CloseWindow{kOther});

    // An accepted dialog answers 1 with the path, a cancelled one 0 with an empty text.
    struct Case {
      bool choose;
      std::int64_t value;
      std::string text;
    } cases[] = {{true, 1, photo.string()}, {false, 0, ""}};
    // Raised before use, so the cases ask as 101 and 102. The number ties an answer to its
    // question, and none of them repeats the 99 used above.
    RequestId request = 100;
    for (const Case& c : cases) {
      FileDialog d;
      d.request = ++request;
      d.sink = q;
      d.title = "Seleccione Archivo";
      d.file = dir.string();
      d.masks = {{"All Formats", "*.JPG;*.GIF;*.BMP"}, {"JPEG", "*.JPG"}, {"Todos los Formatos", "*.*"}};
      // Counted from 1: 2 is the JPEG entry, which the filter check below expects to be chosen.
      d.mask = 2;
      Server().Send(d);
      probe::Box shown = OnlyDialog();
      EXPECT_EQ(shown.caption, "Seleccione Archivo");
      // Each pattern is followed by its lower-case form, so that foto.jpg matches *.JPG where file
      // names are case sensitive. The pattern *.* has no letters and appears once.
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
      // Compared as paths, so that two spellings of the same separator on Windows do not count as
      // a difference.
      EXPECT_EQ(std::filesystem::path(answer->text), std::filesystem::path(c.text));
      // The next case needs this dialog gone, because OnlyDialog waits for exactly one.
      EXPECT_TRUE(Eventually([] { return probe::Boxes().empty(); }));
    }
  });
  EXPECT_EQ(std::filesystem::current_path(), before) << "the server keeps the current folder";
}

// A box whose title is longer than its question needs is as wide as its
// title, which shows whole.
TEST_F(QtDialogsTest, MessageBoxShowsItsTitleWhole) {
  // The second case is the telling one: a title of nine characters over a text of two letters,
  // where a box sized by its text alone would cut the title.
  struct Case {
    const char* caption;
    const char* text;
    int buttons;
  } cases[] = {{"Se perderán los cambios!", "¿Esta seguro de cancelar?", button::Yes | button::No},
               {"A V I S O", "Sí", button::Ok}};
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    RequestId request = 40;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.caption);
      MessageBox box;
      box.request = ++request;
      box.sink = q;
      box.caption = c.caption;
      box.text = c.text;
      box.buttons = c.buttons;
      box.icon = MessageIcon::Question;
      Server().Send(box);
      // Also waits until the box is up, which the picture and the title check below depend on.
      ASSERT_EQ(OnlyDialog().caption, c.caption);
      // The request number keeps the pictures apart: dialogs_title_41.png and
      // dialogs_title_42.png. It is taken before the answer, which closes the box.
      SaveForLooking(probe::GrabBox(request), std::string("dialogs_title_") + std::to_string(request) + ".png");
      EXPECT_FALSE(probe::TitleCut(request));
      // Answers with a button the box really has: the flags of the first case hold no Ok, so it
      // gets No; the second gets Ok.
      ASSERT_TRUE(probe::AnswerBox(request, c.buttons & button::Ok ? button::Ok : button::No));
      ASSERT_TRUE(Eventually([] { return probe::Boxes().empty(); }));
    }
  });
}

TEST_F(QtDialogsTest, CalendarStartsOnTheGivenDateAndAnswersTheChosenOne) {
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    // Accepting without a choice answers the date the calendar was given, a chosen date replaces
    // it, and a cancel answers 0 without text. 2028 is a leap year, so February 29 is a real date
    // there.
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
      // The search finds parts of words too, so the short names also catch longer ones: Sun would
      // be found in Sunday.
      for (const char* english : {"December", "January", "Sunday", "Sun", "Mon"})
        EXPECT_EQ(shown.text.find(english), std::string::npos) << shown.text;
      ASSERT_TRUE(probe::AnswerDialog(shown.request, c.accept, c.choose));
      // The request has no owner, so the answer is looked for under window 0; the popup menu
      // below, which has one, is answered under its owner's id.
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
    // Checked before the menu opens, so that the refusal seen later can only come from the menu.
    ASSERT_TRUE(probe::AcceptsInput(kList));
    // The positions count the items without the separator: Reporte is the fourth entry of the list
    // but answers 3. Item 2 cannot be chosen, and a dismissed menu answers 0.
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
      // Names the window that must wait; it accepts input again once the menu has been answered.
      m.blocks = {kList};
      // The marks ~ and + before a caption and the entry - are instructions to the menu and not
      // text: the probe sees three items without them. Item 2, marked with ~, refuses to be
      // chosen.
      m.items = {"&Agrega", "~&Modifica", "-", "+&Reporte»"};
      Server().Send(m);
      probe::Box shown = OnlyDialog();
      EXPECT_EQ(shown.buttons, (std::vector<std::string>{"&Agrega", "&Modifica", "&Reporte»"}));
      EXPECT_FALSE(probe::AcceptsInput(kList)) << "the list waits for its menu";
      if (c.choose > 0) {
        EXPECT_EQ(probe::AnswerBox(shown.request, c.choose), c.chosen) << "item " << c.choose;
      }
      // A refused item leaves the menu open, so it has to be dismissed here just as in the case
      // that chooses nothing; otherwise no answer would come.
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

namespace kvl::ui::qt::testing::dialogs_test {
namespace {

// The toolkit's own dialog speaks the program's language: the folder chooser
// has Spanish captions and labels, none of the toolkit's English ones.
TEST_F(QtDialogsTest, FolderDialogShowsTheToolkitsOwnTextsInSpanish) {
  // The texts checked here belong to the toolkit's folder chooser; the program gives it only the
  // title and the folder.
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
    // Read again because the first look may have come before the folder was listed; the checks
    // below need the filled list.
    shown = OnlyDialog();
    EXPECT_NE(shown.text.find("Carpeta"), std::string::npos) << shown.text;
    // The line breaks around each word make it match a whole label only, so a longer text that
    // merely contains Name or Size does not count.
    for (const char* english : {"Folder", "Name", "Type", "Date Modified", "Size"})
      EXPECT_EQ(shown.text.find(std::string("\n") + english + "\n"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.caption, "Seleccione Ruta de Datos");
    EXPECT_THAT(shown.buttons, ::testing::Contains("Cancelar"));
    // The captions are compared whole, so the variants with and without the & are listed apart.
    for (const char* english : {"Cancel", "&Choose", "Choose", "&Open"})
      EXPECT_THAT(shown.buttons, ::testing::Not(::testing::Contains(english)));
    for (const char* english : {"Look in:", "Directory:", "Files of type:"})
      EXPECT_EQ(shown.text.find(english), std::string::npos) << shown.text;
    // Closes the dialog and then takes its answer, so that nothing stays open when the window
    // server's work ends.
    ASSERT_TRUE(probe::AnswerDialog(120, false));
    EXPECT_TRUE(Next(*q, 0, [](const Event& e) { return e.request == 120; }));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::dialogs_test {
namespace {

// A person types a path into the file name entry as soon as the dialog
// shows, without clicking it, and presses Enter: the dialog answers the path
// typed, not the folder it shows; a typed folder is opened in a file
// dialog, and a name typed then is taken from there.
TEST_F(QtDialogsTest, APathTypedIntoTheNameEntryIsTakenWithEnter) {
  const std::filesystem::path root = std::filesystem::path(OutputPath("typed_paths"));
  // The dialog starts in the first folder while most answers lie in the second, so an answer that
  // only gave back the folder shown would be noticed.
  const std::filesystem::path shown = root / "mostrada", other = root / "otra";
  std::filesystem::create_directories(shown / "Empresa1");
  std::filesystem::create_directories(other / "Empresa2");
  std::ofstream(other / "carta.txt") << "x";
  std::ofstream(shown / "vista.txt") << "x";
  // In the last case the first Enter must open the typed folder without answering. The bare name
  // carta.txt is then looked up there and answers otra/carta.txt; the file exists in no other
  // folder of this test.
  struct Case {
    const char* what;
    FileMode mode;
    std::string start;                // what the dialog is given
    std::vector<std::string> typed;   // each typed and ended with Enter
    std::filesystem::path answer;
  } cases[] = {
      {"an existing file elsewhere", FileMode::Open, shown.string(), {(other / "carta.txt").string()},
       other / "carta.txt"},
      {"a new file elsewhere over the proposed name", FileMode::Save, (shown / "propuesto.pdf").string(),
       {(other / "nuevo.pdf").string()}, other / "nuevo.pdf"},
      {"a folder below the one shown", FileMode::Folder, shown.string(), {(shown / "Empresa1").string()},
       shown / "Empresa1"},
      {"another folder", FileMode::Folder, shown.string(), {(other / "Empresa2").string()}, other / "Empresa2"},
      {"a folder, then a file in it", FileMode::Open, shown.string(), {other.string(), "carta.txt"},
       other / "carta.txt"},
  };
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    // Asked from a window, which waits for the dialog.
    constexpr WindowId kOwner = 61;
    // Stays open through all the cases and is closed after the last one.
    Open(kOwner, q, DemoForm());
    RequestId request = 400;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      FileDialog d;
      d.request = ++request;
      d.sink = q;
      d.owner = kOwner;
      d.blocks = {kOwner};
      d.mode = c.mode;
      d.title = "Seleccione";
      d.file = c.start;
      Server().Send(d);
      // The keys go to whatever has the focus, so the dialog must be up before the first one is
      // sent.
      ASSERT_EQ(OnlyDialog().request, request);
      // Nothing is clicked before typing: this works only if the name entry has the focus when the
      // dialog opens, and in the two-step case if it still takes the keys after the first Enter.
      for (const std::string& typed : c.typed) {
        ASSERT_TRUE(TypeKeys(typed));
        ASSERT_TRUE(PressKeys(key::Enter));
      }
      std::optional<Event> answer = Next(*q, kOwner, [&](const Event& e) { return e.request == request; });
      // A case without an answer is reported but does not stop the others. Its dialog is cancelled
      // and the answer to that cancel taken from the queue, so the next case starts with no dialog
      // open.
      if (!answer) {
        ADD_FAILURE() << "no answer to what was typed";
        probe::AnswerDialog(request, false);
        Next(*q, kOwner, [&](const Event& e) { return e.request == request; });
        continue;
      }
      EXPECT_EQ(answer->value, 1);
      EXPECT_EQ(std::filesystem::path(answer->text), c.answer);
      EXPECT_TRUE(Eventually([] { return probe::Boxes().empty(); }));
    }
    Server().Send(CloseWindow{kOwner});
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::dialogs_test {
namespace {

// The printer set-up lists the installed printers with the one in use chosen
// (else the system's default, else the first) and answers the one accepted;
// with none it says so, offers nothing to choose and answers cancelled, so
// the printer in use stays.
TEST_F(QtDialogsTest, PrinterSetUpListsTheInstalledPrintersOrSaysThereIsNone) {
  // The first part opens the dialog directly with made-up printers, so the result does not depend
  // on the machine. Vieja is not installed and there is no default, so the choice falls to
  // Oficina, the first in the list.
  struct Case {
    const char* what;
    std::string inUse;
    QStringList installed;
    QString systemDefault;
    std::vector<std::string> buttons;
    std::string shown;  // chosen when it opens ("": no list)
    bool accepted;      // the answer to its first button
  } cases[] = {
      {"the one in use", "Bodega", {"Oficina", "Bodega"}, "Oficina", {"&Aceptar", "&Cancelar"}, "Bodega", true},
      {"the system's default", "", {"Oficina", "Bodega"}, "Bodega", {"&Aceptar", "&Cancelar"}, "Bodega", true},
      {"one no longer installed", "Vieja", {"Oficina", "Bodega"}, "", {"&Aceptar", "&Cancelar"}, "Oficina", true},
      {"no printer at all", "Oficina", {}, "", {"&Cerrar"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrinterSetup m;
    m.title = "Configura Impresora";
    m.printer = c.inUse;
    // Empty until the dialog calls back, which tells no answer at all from a cancelled one.
    std::optional<std::pair<bool, std::string>> answer;
    QWidget* dialog = OpenPrinterChoice(nullptr, m, [&](bool ok, std::string chosen) { answer = {ok, chosen}; },
                                        c.installed, c.systemDefault);
    std::vector<std::string> buttons;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) buttons.push_back(S(b->text()));
    // The order counts as well: the click further down goes to the first button, &Aceptar where
    // there are printers and &Cerrar where there are none.
    EXPECT_EQ(buttons, c.buttons);
    auto* list = dialog->findChild<QComboBox*>();
    if (c.installed.isEmpty()) {
      EXPECT_EQ(list, nullptr) << "nothing to choose, not even a default";
      auto* said = dialog->findChild<QLabel*>();
      ASSERT_NE(said, nullptr);
      EXPECT_EQ(S(said->text()), "No hay ninguna impresora instalada en este equipo.");
    } else {
      ASSERT_NE(list, nullptr);
      QStringList items;
      for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
      EXPECT_EQ(items, c.installed) << "the installed printers and nothing else";
      EXPECT_EQ(S(list->currentText()), c.shown);
    }
    // The click runs the callback before it returns, so the answer can be checked on the next line
    // without waiting.
    dialog->findChildren<QPushButton*>().front()->click();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, c.accepted);
    // A cancelled dialog hands back no name, not even the one that was in use.
    EXPECT_EQ(answer->second, c.accepted ? c.shown : std::string());
  }

  // Through the server, with this machine's printers.
  const QStringList installed = QPrinterInfo::availablePrinterNames();
  // The machine may have any number of printers, also none, so the checks here follow the list
  // just read.
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    PrinterSetup d;
    d.request = 500;
    d.sink = q;
    d.title = "Configura Impresora";
    d.printer = "Oficina";
    Server().Send(d);
    const probe::Box shown = OnlyDialog();
    EXPECT_EQ(shown.caption, "Configura Impresora");
    for (const QString& name : installed) EXPECT_NE(shown.text.find(S(name)), std::string::npos) << shown.text;
    if (installed.isEmpty()) {
      // The text the probe collects ends in a line break, unlike the label read directly above.
      EXPECT_EQ(shown.text, "No hay ninguna impresora instalada en este equipo.\n");
      EXPECT_EQ(shown.buttons, std::vector<std::string>{"&Cerrar"});
    }
    // Accepting is asked for in both situations, but without a printer the answer must still be 0.
    ASSERT_TRUE(probe::AnswerDialog(500, true));
    std::optional<Event> answer = Next(*q, 0, [](const Event& e) { return e.request == 500; });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value, installed.isEmpty() ? 0 : 1);
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing

namespace kvl::ui::qt::testing::dialogs_test {
namespace {

// The toolkit's file dialogs to open and to save speak Spanish too: their
// buttons and labels, none of the toolkit's English ones, and the dates
// the files were changed.
TEST_F(QtDialogsTest, OpenAndSaveDialogsShowTheToolkitsOwnTextsInSpanish) {
  const std::filesystem::path root = std::filesystem::path(OutputPath("spanish_dialogs"));
  std::filesystem::create_directories(root);
  std::ofstream(root / "carta.txt") << "x";
  using namespace std::chrono;
  // Set after the file has been written, since writing would change the time again. Noon UTC keeps
  // the local date on the 15th in zones less than twelve hours ahead, and from_sys turns the time
  // into the clock that last_write_time takes.
  std::filesystem::last_write_time(
      root / "carta.txt", file_clock::from_sys(sys_seconds{sys_days{year{2026} / August / 15} + hours{12}}));
  // Each mode has its own button to accept, while the cancel button is the same in both.
  struct Case {
    FileMode mode;
    const char* accept;
  } cases[] = {{FileMode::Open, "&Abrir"}, {FileMode::Save, "&Guardar"}};
  Run([&] {
    auto q = std::make_shared<EventQueue>();
    RequestId request = 600;
    for (const Case& c : cases) {
      FileDialog d;
      d.request = ++request;
      d.sink = q;
      d.mode = c.mode;
      d.title = "Seleccione";
      d.file = root.string();
      // The mask is in capitals and the file name is not, so carta.txt is listed only if the
      // lower-case pattern is offered too.
      d.masks = {{"Texto", "*.TXT"}};
      Server().Send(d);
      // The files can appear after the dialog does, so the texts are read only once carta.txt is
      // in the list.
      ASSERT_TRUE(Eventually([&] { return OnlyDialog().text.find("carta.txt") != std::string::npos; }));
      const probe::Box shown = OnlyDialog();
      SCOPED_TRACE(shown.text);
      EXPECT_THAT(shown.buttons, ::testing::Contains(c.accept));
      EXPECT_THAT(shown.buttons, ::testing::Contains("Cancelar"));
      for (const char* english : {"&Open", "Open", "&Save", "Save", "Cancel"})
        EXPECT_THAT(shown.buttons, ::testing::Not(::testing::Contains(english)));
      // Nombre and Tamaño stand between line breaks so that only the column headings match;
      // without them Nombre would already be found in the label of the name entry.
      for (const char* label : {"Ver en:", "Nombre de fichero:", "Ficheros de tipo:", "\nNombre\n", "\nTamaño\n"})
        EXPECT_NE(shown.text.find(label), std::string::npos) << label;
      for (const char* english : {"Look in:", "File name:", "Files of type:", "\nName\n", "\nSize\n", "Aug"})
        EXPECT_EQ(shown.text.find(english), std::string::npos) << english;
      // Day before month. The check stops before the year, so it holds for a year of two digits or
      // of four.
      EXPECT_NE(shown.text.find("15/08/"), std::string::npos) << "the date carta.txt was changed";
      ASSERT_TRUE(probe::AnswerDialog(request, false));
      // The answer is taken before the next mode opens its dialog, so each request is finished
      // before another is sent.
      EXPECT_TRUE(Next(*q, 0, [&](const Event& e) { return e.request == request; }));
    }
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing
