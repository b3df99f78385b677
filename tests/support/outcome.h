// Fails the test with the reason of a headless server step that did not succeed.
#pragma once

#include <gtest/gtest.h>

#include "runtime/ui/headless.h"

#define KVL_OK(expr)                        \
  do {                                      \
    ::kvl::ui::Outcome kvl_o_ = (expr);     \
    ASSERT_TRUE(kvl_o_.ok) << kvl_o_.error; \
  } while (0)
