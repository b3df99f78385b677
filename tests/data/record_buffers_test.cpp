// Every table's record buffer belongs to its thread: a new thread finds each
// one blank, whatever other threads left in theirs, and an alias's is not
// its base's.
#include <map>
#include <thread>
#include <vector>

#include "data_fixture.h"
#include "kavrel_schema.h"
#include "runtime/core/text.h"

namespace kvl::test::record_buffers_test {
namespace {

// The fields of table in rec that are not blank (labels, comma-separated).
std::string notBlank(const storage::TableDesc& table, const void* rec) {
  std::string out;
  for (const storage::FieldDesc& f : table.stored().fields) {
    const bool blank = storage::IsText(f.type) ? text::Clip(f.getText(rec)).empty() : f.getInt(rec) == 0;
    if (!blank) out += (out.empty() ? "" : ",") + std::string(f.label);
  }
  return out;
}

// Fills every buffer of the calling thread; the buffers by table.
std::map<const storage::TableDesc*, void*> fillEvery() {
  std::map<const storage::TableDesc*, void*> buffers;
  for (const storage::TableDesc* table : schemaTables()) {
    void* rec = ThreadRecord(*table);
    EXPECT_NE(rec, nullptr) << table->label;
    if (!rec) continue;
    FillRecord(*table, rec);
    buffers[table] = rec;
  }
  return buffers;
}

TEST(RecordBuffers, ANewThreadFindsEveryBufferBlankAndItsOwn) {
  ASSERT_FALSE(schemaTables().empty());
  const auto mine = fillEvery();
  for (int round = 1; round <= 2; ++round) {  // the second after the first thread's buffers were given back
    SCOPED_TRACE("thread " + std::to_string(round));
    std::thread([&] {
      std::map<void*, const storage::TableDesc*> owners;
      for (const storage::TableDesc* table : schemaTables()) {
        void* rec = ThreadRecord(*table);
        ASSERT_NE(rec, nullptr) << table->label;
        EXPECT_EQ(rec, ThreadRecord(*table)) << table->label << ": the same buffer on every use";
        EXPECT_NE(rec, mine.at(table)) << table->label;
        EXPECT_EQ(notBlank(*table, rec), "") << table->label;
        const auto [at, added] = owners.emplace(rec, table);
        EXPECT_TRUE(added) << table->label << " shares its buffer with " << at->second->label;
      }
      fillEvery();
    }).join();
  }
  // What this thread put in its buffers stays.
  for (const auto& [table, rec] : mine) {
    EXPECT_EQ(rec, ThreadRecord(*table));
    if (!table->stored().fields.empty()) { EXPECT_NE(notBlank(*table, rec), "") << table->label; }
  }
}

}  // namespace
}  // namespace kvl::test
