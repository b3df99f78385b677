/*
 * Derives journal periods of at most one calendar month by splitting dates into day, month and
 * year; a year of 0 from ToYmd means no date and gives blank text or 0.
 */
#include "common/journals/journal_period.h"

#include <cstdio>

#include "runtime/core/datetime.h"

namespace kvl::journals {

std::string DayText(LONG date) {
  const Ymd d = ToYmd(date);
  if (d.year == 0) return {};
  char out[16];
  std::snprintf(out, sizeof out, "%02d/%02d/%04d", d.day, d.month, d.year);
  return out;
}

LONG MonthEnd(LONG date) {
  const Ymd d = ToYmd(date);
  return d.year == 0 ? 0 : Date(d.month, DaysInMonth(d.year, d.month), d.year);
}

void ProposedRange(LONG capture, LONG& first, LONG& last) {
  const Ymd d = ToYmd(capture);
  first = d.year == 0 ? 0 : Date(d.month, 1, d.year);
  last = MonthEnd(capture);
}

LONG FinalForFirst(LONG first, LONG final) {
  if (first == 0) return final;
  if (final < first || Month(final) != Month(first) || Year(final) != Year(first)) return MonthEnd(first);
  return final;
}

bool AfterFinal(LONG& first, LONG& final) {
  bool earlier = false;
  if (final < first) {
    earlier = true;
    // The final date takes the capture date's place: first 10 March and final 20 February give
    // first 1 February, and the final stays, since last is dropped.
    LONG last = 0;
    ProposedRange(final, first, last);
  }
  if (Month(final) != Month(first) || Year(final) != Year(first)) final = MonthEnd(first);
  return earlier;
}

}  // namespace kvl::journals
