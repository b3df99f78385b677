// A drop list on the Qt widgets shows the value code gave it last, whether
// its entries came before the value or after it, and the user's choice
// after its entries are loaded again.
#include <memory>

#include "qt/qt_fixture.h"
#include "runtime/ui/qt/qt_desk.h"
#include "support/choice_window.h"

namespace kvl::ui::qt::testing::drop_list_choice_test {
namespace {

using QtDropListChoiceTest = QtServerTest;

TEST_F(QtDropListChoiceTest, ShowsTheValueGivenLastWhateverCameFirst) {
  Run([&] {
    START(test::ChoiceWindow);
    std::unique_ptr<Desk> hand = MakeQtDesk();
    test::ExpectChoicesShown(*hand);
    EXPECT_TRUE(activity::WaitThreadsEnded(std::chrono::seconds(5)));
  });
}

}  // namespace
}  // namespace kvl::ui::qt::testing::drop_list_choice_test
