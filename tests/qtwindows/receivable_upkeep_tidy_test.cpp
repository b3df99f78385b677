// The receivables purge and review windows on the Qt server: each shown with
// no control over another and all inside the window. The pictures are written
// for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "qtwindows/qt_windows_fixture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::test::receivable_upkeep_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

struct WindowCase {
  const char* name;  // of the picture
  const char* procedure;  // started by its registered name
  const char* title;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class QtReceivableUpkeepTest : public QtWindowsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(QtReceivableUpkeepTest, WindowShowsEveryControlInItsOwnPlace) {
  const WindowCase c = GetParam();
  Drive([&] {
    const ui::Procedure procedure = ui::FindProcedure(c.procedure);
    ASSERT_TRUE(procedure) << c.procedure;
    ui::START(procedure);
    const ui::WindowId window = WaitWindow(c.title);
    ASSERT_NE(window, 0u) << c.title;
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_receivable_upkeep_") + c.name + ".png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed(c.title));
  });
}

std::string CaseName(const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Windows, QtReceivableUpkeepTest,
    ::testing::Values(WindowCase{"purge", "EliminaInformacion", "Eliminación de Información"},
                      WindowCase{"review", "RevisaInformacion", "Revisión de Información"}),
    CaseName);

}  // namespace
}  // namespace kvl::test
