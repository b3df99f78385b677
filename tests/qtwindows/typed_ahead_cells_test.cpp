// A row edited in place on the Qt widgets, typed faster than its procedure
// answers: a cell left with Tab whose hook takes its time and changes the
// row, and the next cell typed into at once, keeps what was typed there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/core/str.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"

namespace kvl::test::typed_ahead_cells_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
namespace d = ui::declare;
using ui::qt::testing::PressKeys;
using ui::qt::testing::TypeKeys;

constexpr const char* kTitle = "Renglones";
enum : ui::ControlId { kList = 1, kCode, kName, kNote };

using TypedAheadCellsTest = QtWindowsTest;

TEST_F(TypedAheadCellsTest, ACellTypedWhileTheRowIsProposedKeepsWhatWasTyped) {
  std::atomic<bool> done{false};
  std::string stored;
  ui::START([&] {
    ui::WindowModel m;
    m.title = kTitle;
    m.at = {0, 0, 260, 120};
    m.controls = {d::At(d::List(kList, {d::Col("Clave", 40, "n_4"), d::Col("Nombre", 80, "s10"), d::Col("Nota", 80, "s10")}),
                        8, 8, 240, 80),
                  d::Hidden(d::Entry(kCode, "", "@n_4"), "?EdClave"), d::Hidden(d::Entry(kName, "", "@s10"), "?EdNombre"),
                  d::Hidden(d::Entry(kNote, "", "@s10"), "?EdNota")};
    ui::Window w(std::move(m));
    ULONG code = 0;
    Str<10> name, note;
    EditEntryClass codeCell(kCode, ui::Bind(code), 0, "@n_4"), nameCell(kName, ui::Bind(name), 0, "@s10"),
        noteCell(kNote, ui::Bind(note), 0, "@s10");
    codeCell.Column = 1;
    nameCell.Column = 2;
    noteCell.Column = 3;
    // The code proposes the note, slowly, as a look-up in a large table does.
    codeCell.Left = [&](ui::Window&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      note = "propuesta";
      return true;
    };
    w.Open();
    while (w.Accept())
      if (w.Event() == ui::EventKind::OpenWindow) {
        EditInPlace(w, {&codeCell, &nameCell, &noteCell}, kList, 1, [&] {
          if (!TakeEditors(w, {&codeCell, &nameCell, &noteCell}, nullptr)) return false;
          stored = std::string(name.Clip()) + "|" + std::string(note.Clip());
          return true;
        });
        break;
      }
    done = true;
  });
  Drive([&] {
    const ui::WindowId window = WaitWindow(kTitle);
    ASSERT_NE(window, 0u);
    ASSERT_EQ(probe::Focused(window), Named(window, "?EdClave"));
    ASSERT_TRUE(TypeKeys("7") && PressKeys(key::Tab) && TypeKeys("Tornillo"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(probe::Focused(window), Named(window, "?EdNombre"));
    EXPECT_EQ(probe::Text(window, Named(window, "?EdNombre")), "Tornillo") << "typed while the row was proposed";
    EXPECT_EQ(probe::Text(window, Named(window, "?EdNota")), "propuesta") << "what the row proposed shows";
    ASSERT_TRUE(PressKeys(key::Enter) && Settle());
    ASSERT_TRUE(ui::qt::testing::Eventually([&] { return done.load(); }));
    EXPECT_EQ(stored, "Tornillo|propuesta");
  });
}

}  // namespace
}  // namespace kvl::test::typed_ahead_cells_test
