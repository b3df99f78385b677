// A company fixture whose tables are kept on the test server, for the runs
// that meet another program there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/pg_server.h"

namespace kvl::test {

// Base, a fixture with a PlaceCompany() hook, with its company put on a
// schema of its own on the test server.
template <class Base>
class ServerCompany : public Base {
 protected:
  void PlaceCompany() override { ASSERT_NO_FATAL_FAILURE(putOnServer(this->folder)); }

  // Runs statement on the company's schema, as another program would.
  void OnServer(const std::string& statement) {
    storage::Error err;
    ASSERT_TRUE(execOnServer(this->folder, statement, err)) << statement << ": " << err.text;
  }
};

}  // namespace kvl::test
