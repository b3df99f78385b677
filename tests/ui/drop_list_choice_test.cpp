// A drop list on the headless server shows the value code gave it last,
// whether its entries came before the value or after it.
#include <gtest/gtest.h>

#include "runtime/ui/thread.h"
#include "support/choice_window.h"
#include "ui/headless_fixture.h"

namespace kvl::ui::drop_list_choice_test {
namespace {

using DropListChoiceTest = HeadlessFixture;

TEST_F(DropListChoiceTest, ShowsTheValueGivenLastWhateverCameFirst) {
  START(test::ChoiceWindow);
  test::ExpectChoicesShown(*server);
}

}  // namespace
}  // namespace kvl::ui::drop_list_choice_test
