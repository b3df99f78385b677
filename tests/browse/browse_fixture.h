// The list and form tests' tables, their procedures' fixture: a headless
// server, the boxes shown as boxes, the tables in a folder of the test's own
// (the million articles in a folder kept across runs).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "browse_test_managers.h"
#include "browse_test_schema.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/ui/headless.h"
#include "tests/browse/test_globals.h"
#include "support/outcome.h"

namespace kvl::browse_schema {

inline constexpr int kBigRows = 1000000;
inline constexpr int kFamilies = 100;

// The article of number i of the big table (1-based): its name and family.
std::string ArticleName(int i);
int ArticleFamily(int i);

// Binds the tables' per-thread buffers (once per process).
void BindTestRecords();
// Points the name slots at files in folder.
void SetSlots(const std::string& folder);
// The folder holding the million articles and their families, built on the
// first call of the build folder's life.
const std::string& BigFolder();

// How long the document form waits for its transaction to begin.
inline std::atomic<int> DocumentLogoutSeconds{10};

// The family the third tab of the articles list is held to.
inline std::atomic<unsigned> FamilyRange{7};

class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A fresh folder of the test's own for the small tables.
  std::string OwnFolder();

  std::shared_ptr<ui::HeadlessServer> server;
  kvl::ErrorClass errors;
  std::string folder;
};

}  // namespace kvl::browse_schema
