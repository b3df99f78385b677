// A headless server for one test; every procedure thread is closed after it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "runtime/ui/headless.h"
#include "support/outcome.h"

namespace kvl::ui {

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_shared<HeadlessServer>();
    SetWindowServer(server);
  }
  void TearDown() override {
    EXPECT_TRUE(server->Shutdown()) << "procedure threads still running";
    SetWindowServer(nullptr);
  }

  std::shared_ptr<HeadlessServer> server;
};

}  // namespace kvl::ui
