// The file-manager tests' tables, their manager references, and a fixture
// with the tables' files in a folder of their own and the boxes captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tables/files_tables.h"
#include "tests/files/test_globals.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/abc/files/dictionary.h"

namespace kvl::files_schema {

namespace Access {
inline constexpr kvl::AccessRef FIL00100{desc::FIL00100};
inline constexpr kvl::AccessRef FIL90100{desc::FIL90100};
inline constexpr kvl::AccessRef FIL00110{desc::FIL00110};
inline constexpr kvl::AccessRef FIL00120{desc::FIL00120};
inline constexpr kvl::AccessRef FIL00130{desc::FIL00130};
inline constexpr kvl::AccessRef FIL00140{desc::FIL00140};
inline constexpr kvl::AccessRef FIL00600{desc::FIL00600};
inline constexpr kvl::AccessRef FIL00700{desc::FIL00700};
}  // namespace Access

namespace Relate {
inline constexpr kvl::RelateRef FIL00100{desc::FIL00100};
inline constexpr kvl::RelateRef FIL90100{desc::FIL90100};
inline constexpr kvl::RelateRef FIL00110{desc::FIL00110};
inline constexpr kvl::RelateRef FIL00120{desc::FIL00120};
inline constexpr kvl::RelateRef FIL00130{desc::FIL00130};
inline constexpr kvl::RelateRef FIL00140{desc::FIL00140};
inline constexpr kvl::RelateRef FIL00600{desc::FIL00600};
inline constexpr kvl::RelateRef FIL00700{desc::FIL00700};
}  // namespace Relate

// Binds the tables' per-thread buffers (once per process).
void BindTestRecords();

// Points the name slots at files in folder.
void SetSlots(const std::string& folder);

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens every test table through its relation manager.
  void OpenAll();
  // The records of a table, counted through a manager of its own.
  std::int64_t Count(const kvl::AccessRef& table);
  // Text of the last box.
  std::string LastText() const { return sink.Last().text; }
  std::string LastTitle() const { return sink.Last().title; }

  std::string folder;
  kvl::RecordingSink sink;
  kvl::ErrorClass errors;
};

}  // namespace kvl::files_schema
