// The window classes around the manager: settings and window positions,
// file dialogs and the calendar, right-click menus mirroring buttons, the
// resizer, toolbar targets, drop lists filled from rows, the fuzzy matcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/abc/windows/fuzzy.h"
#include "runtime/abc/windows/ini_class.h"
#include "runtime/abc/windows/popup.h"
#include "runtime/abc/windows/resize.h"
#include "runtime/abc/windows/toolbar.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/declare.h"
#include "ui/headless_fixture.h"

namespace kvl::classes_test {
namespace {

using namespace std::chrono_literals;
namespace d = ui::declare;
using ui::HeadlessFixture;

// A folder of this run's own, so runs side by side do not share files.
std::filesystem::path TempIni(const std::string& name) {
  // Drawn once per process, so later calls share the folder while another process gets its own.
  static const std::string run = std::to_string(std::random_device{}());
  auto dir = std::filesystem::temp_directory_path() / ("kvl_windows_tests_" + run);
  std::filesystem::create_directories(dir);
  auto file = dir / name;
  // A file left by an earlier call with the same name is dropped, so a test starts without saved
  // settings.
  std::filesystem::remove(file);
  return file;
}

// Positions are saved under a procedure name and restored into another window built from the same
// model; plain section and key values go through the same object.
TEST(INIClassTest, WindowPositionsAreKeptPerProcedure) {
  const auto file = TempIni("KvlMan.INI");
  INIClass ini(file.string());
  ui::WindowModel m;
  m.at = {10, 20, 300, 200};
  ui::Window first(m);
  // Moves the window away from its declared place, so the restored rectangle cannot be mistaken
  // for the declared one.
  first.Set(0, ui::Prop::At, ui::Rect{40, 50, 320, 210});
  ASSERT_TRUE(ini.Update("BrowseKVL01500", first));

  ui::Window again(m);
  ASSERT_TRUE(ini.Fetch("browsekvl01500", again));  // sections without regard to case
  EXPECT_EQ(again.Model().at, (ui::Rect{40, 50, 320, 210}));
  // A restored window must not be centred, or its saved position would be lost when it opens.
  EXPECT_FALSE(again.Model().centred);

  ui::Window other(m);
  EXPECT_FALSE(ini.Fetch("UpdateKVL01600", other));  // nothing saved: stays as declared
  EXPECT_EQ(other.Model().at, (ui::Rect{10, 20, 300, 200}));

  // The key is not stored yet, so the third argument comes back as the default.
  EXPECT_EQ(ini.Fetch("General", "Color", "Azul"), "Azul");
  ASSERT_TRUE(ini.Update("General", "Color", "Rojo"));
  EXPECT_EQ(ini.TryFetch("GENERAL", "color"), "Rojo");
  // Removes the folder and not just the file; TempIni creates it again when it is next called.
  std::filesystem::remove_all(file.parent_path());
}

// The score is the share of the query's words found in the text: "norte sur" finds one of two and
// gives 50. An empty query scores 0, and accented letters also match without regard to case.
TEST(FuzzyClassTest, CaseInsensitiveAndInsideWords) {
  FuzzyClass f;
  f.Init();
  struct Case {
    const char* text;
    const char* query;
    int score;
  } cases[] = {
      {"Transportes del Norte", "norte", 100},
      {"Transportes del Norte", "PORTE", 100},  // inside a word
      {"Transportes del Norte", "norte sur", 50},
      {"Transportes del Norte", "sur", 0},
      {"Transportes del Norte", "", 0},
      {"Llantas Martínez", "MARTÍNEZ", 100},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Match(c.text, c.query), c.score) << c.query;
  f.SetOption(FuzzyOption::WordOnly, true);
  EXPECT_EQ(f.Match("Transportes del Norte", "porte"), 0);
  // Options add up: word-only matching is still on, so the last two checks run under both. "norte"
  // fails by its case alone, as "Norte" is a whole word of the text.
  f.SetOption(FuzzyOption::CaseSensitive, true);
  EXPECT_EQ(f.Match("Transportes del Norte", "norte"), 0);
  EXPECT_EQ(f.Match("Transportes del Norte", "Norte"), 100);
}

// The new size is compared with the declared 200 x 100. Doubling it doubles the list's position
// and size, 10,10,100,50 to 20,20,200,100, while the button moves from 150,80 to 300,160 and stays
// 40 x 12.
TEST(WindowResizeClassTest, SpreadMovesControlsAndGrowsListsButNotBelowTheDeclaredSize) {
  ui::WindowModel m;
  m.at = {0, 0, 200, 100};
  m.controls = {d::At(d::List(1, {}), 10, 10, 100, 50), d::At(d::Button(2, "&Cierra"), 150, 80, 40, 12)};
  ui::Window w(m);
  WindowResizeClass resizer;
  resizer.Init(w);
  resizer.Resize(400, 200);
  EXPECT_EQ(w.Find(1)->at, (ui::Rect{20, 20, 200, 100}));
  EXPECT_EQ(w.Find(2)->at, (ui::Rect{300, 160, 40, 12}));  // a button keeps its size
  // A request below the declared size is raised to it, and the size really used is returned. The
  // list comes back to its exact declared rectangle, so growing and shrinking leaves no drift.
  const ui::Rect used = resizer.Resize(100, 40);
  EXPECT_EQ(used.w, 200);
  EXPECT_EQ(used.h, 100);
  EXPECT_EQ(w.Find(1)->at, (ui::Rect{10, 10, 100, 50}));
  // Set while the list is at its declared rectangle; the next doubling must leave it there.
  resizer.SetStrategy(1, ResizeStrategy::Fixed);
  resizer.Resize(400, 200);
  EXPECT_EQ(w.Find(1)->at, (ui::Rect{10, 10, 100, 50}));
}

// A form has no rows of its own. Its toolbar target turns Up and Down into a request left in the
// global VCRREQUEST and refuses Top, whose button it also disables.
TEST(ToolbarTest, FormTargetAsksTheListForAnotherRowAndDisablesWhatItCannotDo) {
  ui::WindowModel m;
  m.controls = {d::Button(1, "Arriba"), d::Button(2, "Abajo"), d::Button(3, "Inicio")};
  ui::Window w(m);
  WindowManager form;
  form.Win = &w;
  form.Request = Request::Change;
  ToolbarClass toolbar;
  toolbar.Init(w);
  toolbar.AddButton(Toolbar::Up, 1);
  toolbar.AddButton(Toolbar::Down, 2);
  toolbar.AddButton(Toolbar::Top, 3);
  ToolbarUpdateClass target;
  target.Init(form);
  toolbar.SetTarget(&target);
  EXPECT_FALSE(w.Disabled(1));
  EXPECT_TRUE(w.Disabled(3));
  // VCRREQUEST is global, so it is cleared before the checks and again at the end to keep a
  // request from reaching another test.
  VCRREQUEST = 0;
  EXPECT_TRUE(target.TakeToolbar(Toolbar::Down));
  EXPECT_EQ(VCRREQUEST, VCR::Forward);
  EXPECT_TRUE(target.TakeToolbar(Toolbar::Up));
  EXPECT_EQ(VCRREQUEST, VCR::Backward);
  EXPECT_FALSE(target.TakeToolbar(Toolbar::Top));
  VCRREQUEST = 0;
}

// For the classes that need a running window or dialog: the code under test runs on a thread begun
// with ui::START while the test's thread plays the user through the server.
class WindowClassesTest : public HeadlessFixture {};

TEST_F(WindowClassesTest, PopupItemsMirrorTheirButtons) {
  std::vector<std::string> pressed;
  std::string chosen = "?";
  ui::START([&] {
    ui::WindowModel m;
    m.title = "Lista";
    m.controls = {d::List(1, {}), d::Button(2, "&Agrega"), d::Button(3, "&Modifica"),
                  d::Button(4, "&Elimina")};
    ui::Window w(m);
    PopupClass popup;
    popup.Init(w);
    // AddItem returns the item's identifier, which ties it to the button: the item follows the
    // button's state, and choosing it presses the button.
    popup.AddItemMirror(popup.AddItem("&Agrega"), 2);
    popup.AddItemMirror(popup.AddItem("&Modifica"), 3);
    popup.AddItem("-");
    popup.AddItemMirror(popup.AddItem("&Elimina"), 4);
    // The second argument names the item, apart from the text it shows. It has no button behind
    // it.
    popup.AddItem("&Reporte»", "Reporte");
    w.Open();
    while (w.Accept()) {
      if (w.Event() == ui::EventKind::OpenWindow) {
        // Without this alert the right click would not arrive as an AlertKey event, and the menu
        // would not be asked for.
        w.Alert(ui::key::MouseRight);
        // The buttons change after the menu was built, so the menu has to read their state when it
        // is shown: the disabled one appears with "~" and the hidden one is left out, its
        // separator staying.
        w.Disable(3);
        w.Hide(4);
      } else if (w.Event() == ui::EventKind::AlertKey) {
        chosen = popup.Ask();
      } else if (w.Event() == ui::EventKind::Accepted) {
        pressed.push_back(w.Text(w.Field()));
      }
    }
  });
  ASSERT_TRUE(server->WaitWindow("Lista"));
  KVL_OK(server->Key("Lista", ui::key::MouseRight, ""));
  ASSERT_EQ(server->PendingDialog(), "popup");
  EXPECT_EQ(server->PopupItems(), (std::vector<std::string>{"&Agrega", "~&Modifica", "-", "&Reporte»"}));
  EXPECT_FALSE(server->AnswerPopup("Modifica").ok);  // disabled like its button
  KVL_OK(server->AnswerPopup("Agrega"));
  EXPECT_EQ(chosen, "Agrega");
  KVL_OK(server->Key("Lista", ui::key::MouseRight, ""));
  // An empty answer dismisses the menu. Ask then returns an empty string, which replaces the
  // "Agrega" of the first round.
  KVL_OK(server->AnswerPopup(""));
  EXPECT_EQ(chosen, "");
  KVL_OK(server->CloseBox("Lista"));
  // The window's thread writes to this function's locals by reference, so it must end before the
  // list of presses is read.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  EXPECT_EQ(pressed, (std::vector<std::string>{"&Agrega"}));  // the mirror pressed its button
}

TEST_F(WindowClassesTest, FileDialogsAndCalendarAnswerThroughTheirClasses) {
  std::string path = "?";
  // The starting values are the opposite of the expected answers, so a dialog that never answered
  // would fail the checks.
  bool picked = false, cancelled = true;
  LONG date = 0;
  ui::START([&] {
    SelectFileClass files;
    files.Init();
    files.WindowTitle = "Seleccione Archivo";
    files.DefaultDirectory = "C:\\Fotos";
    files.AddMask("JPEG", "*.JPG");
    files.AddMask("Todos los Formatos", "*.*");
    path = files.Ask();
    CalendarClass calendar;
    picked = calendar.Ask("Selecciona Fecha", Date(12, 15, 2026));
    // Copied before the calendar is asked again, so that the date checked belongs to the first
    // answer.
    date = calendar.SelectedDate;
    cancelled = calendar.Ask("Selecciona Fecha");
  });
  // The dialogs come one after another on the other thread, so they are answered in the order of
  // the calls: the file, a date, then a cancelled calendar.
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerFile(std::string("C:\\Fotos\\uno.jpg")));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerDate(ui::CivilDate{2027, 1, 2}));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerDate(std::nullopt));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  EXPECT_EQ(path, "C:\\Fotos\\uno.jpg");
  EXPECT_TRUE(picked);
  EXPECT_EQ(date, Date(1, 2, 2027));
  EXPECT_FALSE(cancelled);
}

// The list shows a row's first value, and picking the row hands its other values to the registered
// setters.
TEST_F(WindowClassesTest, FileDropCopiesTheChosenRowsValues) {
  long city = 0;
  std::string state;
  ui::START([&] {
    ui::WindowModel m;
    m.title = "Drop";
    m.controls = {d::Prompt(1, "Ciudad:"), d::DropList(2, "CIU", {})};
    ui::Window w(m);
    WindowManager wm;
    wm.Win = &w;
    FileDropClass drop;
    drop.Init(w, 2, [] {
      return std::vector<FileDropClass::Row>{{"Monterrey", "19", "NL"}, {"Puebla", "21", "PUE"}};
    });
    // Columns count from 1, the shown text being the first: for "Puebla", column 2 is "21" and
    // column 3 is "PUE".
    drop.AddUpdateField(2, [&](const std::string& v) { city = std::stol(v); });
    drop.AddUpdateField(3, [&](const std::string& v) { state = v; });
    // The drop list joins the manager before Run, which then works the window until it is closed.
    wm.AddItem(drop);
    wm.Run();
  });
  ASSERT_TRUE(server->WaitWindow("Drop"));
  KVL_OK(server->PickEntry("Drop", "Ciudad:", "Puebla"));
  KVL_OK(server->CloseBox("Drop"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(5s));
  EXPECT_EQ(city, 21);
  EXPECT_EQ(state, "PUE");
}

}  // namespace
}  // namespace kvl
