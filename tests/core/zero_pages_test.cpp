// A thread's zero pages: every block reads as zero bytes, blocks never
// overlap (also one larger than a whole reserve chunk), and a thread that
// ends gives its pages back: the next thread's blocks are blank again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/core/zero_pages.h"

namespace kvl::zero_pages_test {
namespace {

struct Record {
  char text[5000];
  long long numbers[40];
};

bool AllZero(const void* p, std::size_t size) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < size; ++i)
    if (b[i] != 0) return false;
  return true;
}

// Takes blocks of the sizes given, checks each blank, then fills it.
std::vector<std::pair<char*, std::size_t>> TakeAndFill(const std::vector<std::size_t>& sizes) {
  std::vector<std::pair<char*, std::size_t>> blocks;
  for (std::size_t size : sizes) {
    auto* block = static_cast<char*>(ThreadZeroPages(size));
    EXPECT_NE(block, nullptr);
    if (!block) continue;
    EXPECT_TRUE(AllZero(block, size)) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::memset(block, 0x5a, size);
    blocks.emplace_back(block, size);
  }
  return blocks;
}

TEST(ZeroPages, BlocksAreBlankApartAndGivenBackWithTheirThread) {
  const std::vector<std::size_t> sizes{1, 864, 243216, 3, std::size_t{9} << 20, 55920, 128272};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    std::thread([&] {
      const auto blocks = TakeAndFill(sizes);
      // Each block still holds its own fill: none was written over by another.
      for (const auto& [block, size] : blocks)
        for (std::size_t i = 0; i < size; i += 4096) ASSERT_EQ(block[i], 0x5a) << size;
      for (std::size_t a = 0; a < blocks.size(); ++a)
        for (std::size_t b = a + 1; b < blocks.size(); ++b)
          EXPECT_TRUE(blocks[a].first + blocks[a].second <= blocks[b].first ||
                      blocks[b].first + blocks[b].second <= blocks[a].first);
    }).join();
  }
}

// As the generated record buffers are held: made on each thread's first use.
thread_local ZeroPages<Record> record;

TEST(ZeroPages, ARecordIsBlankAndItsThreadsOwn) {
  record->numbers[3] = 7;
  std::memcpy(record->text, "lleno", 5);
  std::thread([] {
    EXPECT_TRUE(AllZero(&*record, sizeof(Record)));
    record->numbers[3] = 9;
  }).join();
  EXPECT_EQ(record->numbers[3], 7);
  EXPECT_EQ(std::memcmp(record->text, "lleno", 5), 0);
}

}  // namespace
}  // namespace kvl
