// The aging of balances and the collection recovery: client by client, the
// open parent movements as of a report date, each balance spread over "Por
// Vencer", "Vencido" and four day buckets. Aging buckets the overdue days
// by the aging limits of the settings; recovery buckets the days until due
// of what is not yet overdue by the recovery limits. Both share the window,
// the selection, the queue layout and the report; each window keeps its
// own rows and headings on its thread.
//
// Namespace kvl (the procedures), kvl::rcvreports (the rest).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "receivables/reports/frame.h"
#include "receivables/reports/grouped_report.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/report/report_procedure.h"

namespace kvl {

void AntiguedadSaldos();
void ReporteAntSaldos();
void RecuperaCartera();
void ReporteRecCartera();

}  // namespace kvl

namespace kvl::rcvreports {

// One parent movement reported. Amounts in 15 digits, so that a
// revaluation never overflows the row.
struct AgingRow : ClientFields<50> {
  ULONG QTMOV = 0;
  Str<15> QREFER;
  Str<4> QSERIE;
  ULONG QFOLIO = 0;
  LONG QFOPER = 0, QFVEN = 0;
  LONG QDVEN = 0;
  Str<20> QDESCRIP;
  Decimal<15, 2> QPORVENCER, QVENCIDO, QRANGOUNO, QRANGODOS, QRANGOTRES, QRANGOCUATRO;
};

struct AgingData {
  Headings headings;
  Queue<AgingRow> QSALDOS;
};

enum class Buckets { Aging, Recovery };

// What differs between the two members.
struct AgingMember {
  Buckets buckets = Buckets::Aging;
  const char* title = "";      // heading line 1
  const char* procedure = "";  // of the report
};
const AgingMember& AgingOf(Buckets b);

// The rows and headings of this thread's window of each member.
AgingData& AgingRun(Buckets b);

struct Limits {
  ULONG first = 0, second = 0, third = 0;
};
// The limits of the settings record for the member.
Limits LimitsOf(const KVL01000& settings, Buckets b);

// Days overdue as of the report date; 0 without a due date.
LONG DaysOverdue(LONG reportDate, LONG dueDate);
inline constexpr LONG kTopDays = 999999;
// The six amount columns of the row by its days (QDVEN).
void Spread(AgingRow& row, const Number& amount, Buckets b, const Limits& limits);
// The four bucket headings.
std::array<std::string, 4> BucketHeadings(Buckets b, const Limits& limits);

// Heading lines 1 and 3 and the copies of order and kind.
void AgingHeadings(const Parameters& p, const AgingMember& m, Headings& h);

// Empties the queue and fills it for the parameters; the number of rows.
std::size_t FillAging(const Parameters& p, Buckets b, Headings& h, Queue<AgingRow>& rows);

// The report's layout for the headings (its bucket captions) and its band rules.
Layout AgingLayout(Buckets b);
void AgingRules(report::ReportEngine& report, const Headings& h);

// Prints the rows through the dialogs and the printer given.
report::ReportRunResult PrintAging(AgingData& data, Buckets b, report::ReportUi& ui, report::PrinterDevice& printer,
                                   const report::ReportRunSettings& settings, const RunStamp& stamp);

// A member's report procedure: this thread's rows of the buckets.
MemberProcedure::Print PrintRun(Buckets b);

// The window of the member.
Window AgingWindow(Buckets b);

}  // namespace kvl::rcvreports
