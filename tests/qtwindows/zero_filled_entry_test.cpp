// An entry whose value shows whole under its picture (a postal code filled
// with zeros) on the real widgets: a click into it selects its text, so
// that typing replaces the zeros instead of adding to them, and a typed
// value the picture cannot hold is refused with a box, the entry showing
// what it kept, selected, for the next try.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/core/types.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/qt/server_impl.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::test::zero_filled_entry_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
using ui::qt::testing::PressKeys;
using ui::qt::testing::TypeKeys;

constexpr ui::ControlId kPostal = 2, kCity = 4;

// Runs `f` on the entry's widget on the GUI thread, and waits.
template <typename F>
void OnEntry(ui::WindowId window, ui::ControlId entry, F f) {
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        ui::qt::ControlRec* c = ui::qt::QtServer::Current()->ControlOf(window, entry);
        auto* e = c ? qobject_cast<QLineEdit*>(c->widget.data()) : nullptr;
        ASSERT_NE(e, nullptr);
        f(*e);
      },
      Qt::BlockingQueuedConnection);
}

// A click where a clerk clicks into a short value: past its end.
void ClickIn(ui::WindowId window, ui::ControlId entry) {
  OnEntry(window, entry, [](QLineEdit& e) {
    QTest::mouseClick(&e, Qt::LeftButton, Qt::NoModifier, QPoint(e.width() - 4, e.height() / 2));
  });
}

std::string Selected(ui::WindowId window, ui::ControlId entry) {
  std::string selected;
  OnEntry(window, entry, [&](QLineEdit& e) { selected = e.selectedText().toStdString(); });
  return selected;
}

class ZeroFilledEntryTest : public QtWindowsTest {};

TEST_F(ZeroFilledEntryTest, TypingReplacesTheZerosAndAValueTooWideIsRefusedWithABox) {
  std::atomic<ULONG> stored{99};
  Drive([&] {
    ui::START([&] {
      namespace d = ui::declare;
      ui::WindowModel m;
      m.title = "Domicilio";
      m.controls = {d::Prompt(1, "Código Postal:"), d::Entry(kPostal, "CP", "@n05"), d::Prompt(3, "Ciudad:"),
                    d::Entry(kCity, "CIUDAD", "@s20"), d::Button(5, "&Cierra", false, ui::StdAction::Close)};
      ULONG postal = 0;
      std::string city;
      ui::Window w(m);
      w.Use(kPostal, ui::Bind(postal));
      w.Use(kCity, ui::Bind(city));
      w.Open();
      w.Display();
      while (w.Accept()) {
        w.Display();  // as a form shows what it took
        stored = postal;
      }
    });
    const ui::WindowId win = WaitWindow("Domicilio");
    ASSERT_NE(win, 0u);
    ASSERT_TRUE(probe::BringToFront(win));
    EXPECT_EQ(probe::Text(win, kPostal), "00000");

    ClickIn(win, kPostal);
    EXPECT_EQ(Selected(win, kPostal), "00000") << "entered, the zeros are selected";
    ASSERT_TRUE(TypeKeys("64700"));
    EXPECT_EQ(probe::Text(win, kPostal), "64700");
    ASSERT_TRUE(PressKeys(key::Tab));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(stored, 64700u);
    EXPECT_EQ(probe::Text(win, kPostal), "64700");

    // Six digits in a five-digit code: refused, never swapped silently.
    ClickIn(win, kPostal);
    ASSERT_TRUE(TypeKeys("647001"));
    ASSERT_TRUE(PressKeys(key::Tab));
    const std::optional<probe::Box> box = WaitBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Valor no válido");
    EXPECT_EQ(box->text,
              "El valor \"647001\" no es válido para este campo.\nEscriba un número sin signo de hasta 5 cifras.\n"
              "Se conserva \"64700\".");
    ASSERT_TRUE(probe::AnswerBox(box->request, ui::button::Ok));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::BringToFront(win));  // as the desktop does once the box is gone
    EXPECT_EQ(stored, 64700u);
    EXPECT_EQ(probe::Focused(win), kPostal) << "the clerk goes on in the entry";
    EXPECT_EQ(Selected(win, kPostal), "64700");
    ASSERT_TRUE(TypeKeys("64710"));
    ASSERT_TRUE(PressKeys(key::Tab));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(stored, 64710u);
    EXPECT_TRUE(probe::Boxes().empty());
    ASSERT_TRUE(probe::SavePng(win, ui::qt::testing::OutputPath("qt_zero_filled_entry.png")));
  });
}

}  // namespace
}  // namespace kvl::test
