// Rows of the grouped order reports arranged in the queue: by group number,
// then group key, rows of equal keys in the order added, and the first line
// of each order within its group marked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maintenance/reports/order_report.h"

namespace kvl::test::arrange_test {
namespace {

using woreports::OrderLine;

OrderLine Row(ULONG number, const char* key, ULONG order) {
  OrderLine r;
  r.QPARAMETRO = number;
  r.QAPARAMETRO = key;
  r.QORDEN = order;
  return r;
}

// The same rows arranged as they stand and held by pointer (handed over
// whole: the queue keeps the very rows made).
TEST(ArrangeTest, GroupsInOrderOfNumberAndKeyKeepTheirRowsInTheOrderAdded) {
  // Interleaved groups; number 2 under two keys ("b" before "a" as added);
  // key "z" under two numbers, adjacent once arranged; order 7 in two groups.
  const std::vector<OrderLine> added = {Row(3, "z", 7), Row(2, "b", 1), Row(1, "z", 7), Row(2, "a", 4),
                                        Row(2, "b", 2), Row(3, "z", 7), Row(2, "b", 1), Row(2, "a", 4),
                                        Row(3, "z", 8), Row(1, "z", 9)};
  const struct {
    ULONG number;
    const char* key;
    ULONG order;
    BYTE first;
    std::size_t made;  // its place among the rows added
  } expected[] = {{1, "z", 7, 1, 2}, {1, "z", 9, 1, 9}, {2, "a", 4, 1, 3}, {2, "a", 4, 0, 7}, {2, "b", 1, 1, 1},
                  {2, "b", 2, 1, 4}, {2, "b", 1, 1, 6}, {3, "z", 7, 1, 0}, {3, "z", 7, 0, 5}, {3, "z", 8, 1, 8}};
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held by pointer" : "as they stand");
    Queue<OrderLine> queue;
    queue.Add(Row(9, "left over", 99));
    std::vector<const OrderLine*> made;
    if (held) {
      std::vector<std::unique_ptr<OrderLine>> rows;
      for (const OrderLine& r : added) made.push_back(rows.emplace_back(std::make_unique<OrderLine>(r)).get());
      woreports::Arrange(rows, queue);
    } else {
      std::vector<OrderLine> rows = added;
      woreports::Arrange(rows, queue);
    }
    ASSERT_EQ(queue.Records(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      SCOPED_TRACE(i);
      const OrderLine& r = queue.At(i + 1);
      EXPECT_EQ(r.QPARAMETRO, expected[i].number);
      EXPECT_EQ(r.QAPARAMETRO, expected[i].key);
      EXPECT_EQ(r.QORDEN, expected[i].order);
      EXPECT_EQ(r.QNUEVA, expected[i].first);
      if (held) EXPECT_EQ(&r, made[expected[i].made]);
    }
  }
}

TEST(ArrangeTest, AKeyThatGoesOnAcrossNumbersDoesNotCountTheSameOrderAgain) {
  // The marks follow the arranged rows: the same key and order right after
  // a change of number is not a new order of the group.
  std::vector<OrderLine> rows = {Row(2, "x", 5), Row(1, "x", 5)};
  Queue<OrderLine> queue;
  woreports::Arrange(rows, queue);
  ASSERT_EQ(queue.Records(), 2u);
  EXPECT_EQ(queue.At(1).QPARAMETRO, 1u);
  EXPECT_EQ(queue.At(1).QNUEVA, 1);
  EXPECT_EQ(queue.At(2).QNUEVA, 0);
}

}  // namespace
}  // namespace kvl::test::arrange_test
