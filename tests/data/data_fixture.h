// The dictionary tests' fixture: the tables' files in a fresh folder of the
// test's own, the calling thread's managers built afresh with the boxes
// captured.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/error/recording_sink.h"

namespace kvl::test {

// The element a slot name ("GLO:COM[12]") stands for, or null when the name
// is no slot of GLO.
FileSlot* SlotOf(std::string_view slotName);

// Points every table's name slot at files in folder, as binding a company
// does: the data-folder tables at folder + label + ".Kdt" (the slot of
// KVL04500 at "KVL04510.Kdt"), the sibling systems' tables in their own
// subfolders of folder + "Vorn/". The contact tables' slots are left blank
// unless contacts is set. folder ends with its separator.
void BindSlots(const std::string& folder, bool contacts);
// Blanks every slot.
void ClearSlots();

// A value of its own for every field of a record (texts "A0", "B1" …,
// numbers 1 .. 100), the autonumbered component left as it is.
void FillRecord(const storage::TableDesc& table, void* rec);

class DataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string LastText() const { return sink.Count() ? sink.Last().text : std::string(); }
  std::string LastTitle() const { return sink.Count() ? sink.Last().title : std::string(); }
  // Records of a table, counted apart from its manager's position.
  std::int64_t Count(const AccessRef& table);
  // Inserts a record of table filled by fill (the buffer cleared first).
  static void Store(const AccessRef& table, const std::function<void()>& fill) {
    table->ClearBuffer();
    fill();
    ASSERT_EQ(table->TryInsert(), Level::Benign) << table.table().label;
  }

  std::string folder;  // ends with "/"
  std::filesystem::path savedCwd;  // the working folder before the test
  RecordingSink sink;
  ErrorClass errors;
};

}  // namespace kvl::test
