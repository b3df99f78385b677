// Feeding a report record by record, a number of records per timer tick, so
// a window timer can drive it while its progress window and Cancel button
// stay responsive.
//
// The source is generic: a callable that prints entry i (1-based) of a known
// number of entries, a callable that prints the next record and answers
// false at the end, or a queue.
//
// Namespace kvl::report.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "runtime/core/queue.h"

namespace kvl::report {

inline constexpr int kRecordsPerTick = 25;

class ReportFeeder {
 public:
  ReportFeeder() = default;
  // total entries; printEntry(i) prints entry i, 1..total.
  ReportFeeder(std::size_t total, std::function<void(std::size_t)> printEntry);
  // printNext() prints the next record, false when there is none; expected is
  // the number of records for the progress (0: unknown, the progress stays 0
  // until the end).
  static ReportFeeder FromSource(std::function<bool()> printNext, std::size_t expected);
  // Each entry of the queue in its order: Get makes it current (the queue's
  // buffer holds it) and print prints it.
  template <class T, class F>
  static ReportFeeder FromQueue(Queue<T>& q, F print) {
    return ReportFeeder(q.Records(), [&q, print](std::size_t i) {
      q.Get(i);
      print(*q);
    });
  }

  void SetPerTick(int n) { perTick_ = n > 0 ? n : 1; }
  int PerTick() const { return perTick_; }
  std::size_t Total() const { return total_; }
  std::size_t Processed() const { return processed_; }

  // Prints up to PerTick records; true once the source is exhausted.
  bool Tick();
  bool Completed() const { return completed_; }

  // Records processed × 100 / records to process, whole, at most 100.
  int Percent() const;
  // True once each time the percentage has changed since the last call.
  bool TakePercentChange();
  // The percentage text: the number in three digits ("N3") followed by
  // suffix ("  7% Completed").
  std::string PercentText(const std::string& suffix) const;

 private:
  std::size_t total_ = 0;
  std::function<void(std::size_t)> printEntry_;
  std::function<bool()> printNext_;
  int perTick_ = kRecordsPerTick;
  std::size_t processed_ = 0;
  bool completed_ = false;
  int shownPercent_ = 0;
};

}  // namespace kvl::report
