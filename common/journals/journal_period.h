// The period of a journal run: one calendar month at most, as the
// generators and the transfer propose it and keep it while dates are
// accepted.
//
// Namespace kvl::journals.
#pragma once

#include <string>

#include "runtime/core/types.h"

namespace kvl::journals {

// dd/mm/yyyy; blank for no date.
std::string DayText(LONG date);

// The last day of a date's month (by the calendar).
LONG MonthEnd(LONG date);
// The period proposed for a capture date: its month.
void ProposedRange(LONG capture, LONG& first, LONG& last);
// The final date a first date accepted leaves: kept when it is in the same
// month and not before, else the last day of the first date's month (kept
// as it is while there is no first date).
LONG FinalForFirst(LONG first, LONG final);
// After the final date is accepted: true when it was earlier than the
// first (the notice is shown), and the first date is then the first day of
// the final's month; the final then kept inside the first's month.
bool AfterFinal(LONG& first, LONG& final);

}  // namespace kvl::journals
