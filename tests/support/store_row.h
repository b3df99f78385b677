// A row stored as another station stores it, and the rows read back:
// through the calling thread's managers, the table opened for the insert or
// the reading and closed again.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// Every row of a table in a key's order, kept as get makes each of the
// buffer.
template <class T>
std::vector<T> StoredRows(const AccessRef& table, const storage::KeyDesc& key, const std::function<T()>& get) {
  FileManager& f = *table;
  f.Open();
  std::vector<T> rows;
  f.ClearBuffer();
  if (f.Set(&key) == Level::Benign)
    while (f.TryNext() == Level::Benign) rows.push_back(get());
  f.Close();
  return rows;
}

}  // namespace kvl::test
