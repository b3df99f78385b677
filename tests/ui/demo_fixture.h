// The headless fixture with the demo store reset before each test.
#pragma once

#include "demo_procedures.h"
#include "headless_fixture.h"

namespace kvl::ui {

class HeadlessTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    demo::ResetStore();
    HeadlessFixture::SetUp();
  }
};

}  // namespace kvl::ui
