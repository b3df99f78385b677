// A row stored as another station stores it: through the calling thread's
// managers, its table opened for the insert and closed again.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "../data/data_fixture.h"
#include "runtime/abc/files/dictionary.h"

namespace kvl::test {

// The buffer cleared (or, with `filled`, a value of its own in every
// field), then `fill` and the insert.
inline void StoreRow(const AccessRef& table, const std::function<void()>& fill, bool filled = false) {
  FileManager& f = *table;
  f.Open();
  f.ClearBuffer();
  if (filled) FillRecord(f.Desc(), f.Buffer());
  fill();
  ASSERT_EQ(f.TryInsert(), Level::Benign) << table.table().label << ": " << f.GetErrorText();
  f.Close();
}

}  // namespace kvl::test
