// The six amount columns of an aging and a recovery row by the days of the
// movement, at each limit, and the bucket headings.
#include <gtest/gtest.h>

#include <string>

#include "receivables/reports/aging.h"

namespace kvl::test::buckets_test {
namespace {

using rcvreports::AgingRow;
using rcvreports::Buckets;
using rcvreports::Limits;

// The columns that hold the amount, as "P V 1 2 3 4" with "-" for 0.
std::string Columns(Buckets b, LONG days, Limits limits = {30, 60, 90}) {
  AgingRow r;
  r.QDVEN = days;
  rcvreports::Spread(r, Number(100), b, limits);
  std::string s;
  for (const auto* d : {&r.QPORVENCER, &r.QVENCIDO, &r.QRANGOUNO, &r.QRANGODOS, &r.QRANGOTRES, &r.QRANGOCUATRO}) {
    if (!s.empty()) s += ' ';
    s += d->IsZero() ? "-" : "x";
  }
  return s;
}

TEST(AgingBuckets, AgingSpreadsTheOverdueDaysInclusiveAtBothEnds) {
  struct Case {
    LONG days;
    const char* columns;
  } cases[] = {{-1, "x - - - - -"},      {0, "x - - - - -"},      {1, "- x x - - -"},
               {30, "- x x - - -"},      {31, "- x - x - -"},     {60, "- x - x - -"},
               {61, "- x - - x -"},      {90, "- x - - x -"},     {91, "- x - - - x"},
               {999999, "- x - - - x"},  {1000000, "- x - - - -"}};
  for (const Case& c : cases) EXPECT_EQ(Columns(Buckets::Aging, c.days), c.columns) << c.days << " days";
  // A first limit of 0 leaves the first bucket empty; the second starts at 1 day.
  EXPECT_EQ(Columns(Buckets::Aging, 1, {0, 60, 90}), "- x - x - -");
}

TEST(AgingBuckets, RecoverySpreadsTheDaysUntilDueOfWhatIsNotOverdue) {
  struct Case {
    LONG days;  // overdue: minus the days until due
    const char* columns;
  } cases[] = {{1, "- x - - - -"},   {0, "x - x - - -"},   {-7, "x - x - - -"},    {-8, "x - - x - -"},
               {-14, "x - - x - -"}, {-15, "x - - - x -"}, {-21, "x - - - x -"},   {-22, "x - - - - x"},
               {-999999, "x - - - - x"}, {-1000000, "x - - - - -"}};
  for (const Case& c : cases)
    EXPECT_EQ(Columns(Buckets::Recovery, c.days, {7, 14, 21}), c.columns) << c.days << " days";
}

TEST(AgingBuckets, DaysAreCountedFromTheDueDateAndZeroWithoutOne) {
  EXPECT_EQ(rcvreports::DaysOverdue(1000, 990), 10);
  EXPECT_EQ(rcvreports::DaysOverdue(1000, 1003), -3);
  EXPECT_EQ(rcvreports::DaysOverdue(1000, 0), 0);
}

TEST(AgingBuckets, HeadingsPutEachNumberInThreePlaces) {
  EXPECT_EQ(rcvreports::BucketHeadings(Buckets::Aging, {30, 60, 90}),
            (std::array<std::string, 4>{"1 a  30", " 31 a  60", " 61 a  90", " 91 o más"}));
  EXPECT_EQ(rcvreports::BucketHeadings(Buckets::Recovery, {7, 14, 21}),
            (std::array<std::string, 4>{"0 a   7", "  8 a  14", " 15 a  21", " 22 o más"}));
}

}  // namespace
}  // namespace kvl::test
