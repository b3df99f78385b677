/*
 * Prints a report in batches, one batch per Tick, and derives the progress from the count of
 * records printed. Records come either from a callable that pulls the next one, which takes
 * precedence when set, or from one called with a 1-based index. Once the source has ended, later
 * ticks print nothing and keep answering true.
 */
#include "runtime/report/feeder.h"

#include <utility>

#include "runtime/core/picture.h"

namespace kvl::report {

ReportFeeder::ReportFeeder(std::size_t total, std::function<void(std::size_t)> printEntry)
    : total_(total), printEntry_(std::move(printEntry)) {}

ReportFeeder ReportFeeder::FromSource(std::function<bool()> printNext, std::size_t expected) {
  ReportFeeder f;
  f.total_ = expected;
  f.printNext_ = std::move(printNext);
  return f;
}

bool ReportFeeder::Tick() {
  for (int n = 0; n < perTick_ && !completed_; ++n) {
    if (printNext_) {
      if (!printNext_()) { completed_ = true; break; }
    } else {
      if (processed_ + 1 > total_ || !printEntry_) { completed_ = true; break; }
      printEntry_(processed_ + 1);
    }
    ++processed_;
  }
  // A fixed source ends as soon as its last entry is printed.
  if (!printNext_ && processed_ >= total_) completed_ = true;
  return completed_;
}

int ReportFeeder::Percent() const {
  if (total_ == 0) return completed_ ? 100 : 0;
  const std::size_t p = processed_ * 100 / total_;
  // A pulled source may deliver more records than expected: 30 printed of 25 would be 120, shown
  // as 100.
  return p > 100 ? 100 : static_cast<int>(p);
}

bool ReportFeeder::TakePercentChange() {
  const int p = Percent();
  if (p == shownPercent_) return false;
  shownPercent_ = p;
  return true;
}

std::string ReportFeeder::PercentText(const std::string& suffix) const {
  return Format(Percent(), "N3") + suffix;
}

}  // namespace kvl::report
