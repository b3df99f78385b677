// The rules of the tool crib that the windows share: status, the picture's
// fit, the open-loan check and what a loan's save and a return's save write
// besides the loan and its lines.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "maintenance/tools/tools.h"
#include "maintenance/tools/tool_return_document.h"
#include "runtime/abc/files/kept_buffer.h"
#include "runtime/abc/browse/scan_rows.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "tables/catalogs.h"
#include "tables/meters_and_tools.h"

namespace kvl::tools {

namespace {

using Ranges = std::vector<ScanRange>;

// Both ends of the range are the same value, so a scan takes just the rows whose field equals it.
// The widening to 64 bits keeps a large unsigned value positive.
ScanRange Equal(storage::FieldName field, ULONG value) {
  return ScanRange{field, std::int64_t{value}, std::int64_t{value}};
}

// Returns false so that a caller can fill in the failure and leave its save in one statement.
bool ToolsNotWritten(SaveFailure& failure) {
  failure.text = kToolsNotWritten;
  failure.caption = kNotice;
  return false;
}

// The tool read for update, changed and written; a tool that is gone is left.
bool RewriteTool(ULONG tool, const std::function<bool()>& change, SaveFailure& failure) {
  // The fetch puts the tool's row in HER, which is what `change` inspects and alters. When
  // `change` returns false nothing is written and the call still succeeds, so a caller uses false
  // to mean "already as it should be", not to report an error.
  if (!FetchForUpdate(KVL09500::PKID_HERRAMIENTA, {tool})) return true;
  if (!change()) return true;
  if (Access::KVL09500->TryUpdate() != Level::Benign) return ToolsNotWritten(failure);
  return true;
}

}  // namespace

// The order of the tests decides: a tool with a write-off date is WrittenOff even when its last
// loan is still open. With no write-off, last loan 12 and return date 0 it is Lent; once loan 12
// has a return date it is InCrib.
ToolStatus StatusOf(LONG writeOff, ULONG lastLoan, ULONG lastLoanReturn) {
  if (writeOff != 0) return ToolStatus::WrittenOff;
  if (lastLoan != 0 && lastLoanReturn == 0) return ToolStatus::Lent;
  return ToolStatus::InCrib;
}

Placed FitPicture(int w, int h, const Placed& frame) {
  // A picture without a size gets an empty place at the middle of the frame. This also keeps zero
  // out of the growing loop below, where a tenth of nothing would never reach the frame's edge.
  if (w <= 0 || h <= 0) return {frame.x + frame.w / 2, frame.y + frame.h / 2, 0, 0};
  double pw = w, ph = h;
  const auto fits = [&frame](double a, double b) { return a <= frame.w && b <= frame.h; };
  // The sides stay in floating point until the end, so rounding does not build up and bend the
  // proportions. For a frame of 100 by 100, a picture of 200 by 100 shrinks seven times to about
  // 95.7 by 47.8 and is placed as 95 by 47. One of 50 by 50 grows seven times to about 97.4,
  // because the next step, 107.2, would no longer fit.
  if (!fits(pw, ph)) {
    while (!fits(pw, ph)) {
      pw -= pw / 10;
      ph -= ph / 10;
    }
  } else {
    while (fits(pw + pw / 10, ph + ph / 10)) {
      pw += pw / 10;
      ph += ph / 10;
    }
  }
  // The cut to whole numbers could leave a very flat or narrow picture with a side of 0, so each
  // side is at least 1.
  Placed p{0, 0, std::max(1, static_cast<int>(pw)), std::max(1, static_cast<int>(ph))};
  p.x = frame.x + (frame.w - p.w) / 2;
  p.y = frame.y + (frame.h - p.h) / 2;
  return p;
}

ULONG OpenLoanOf(ULONG tool, ULONG except) {
  if (tool == 0) return 0;
  // The reads go through KVL09630 and KVL09620, whose rows arrive in ADHER and APHER. The loan and
  // line that a save is working on, in MPHER and DPHER, are not used as scan buffers here.
  FileManager& lines = *Access::KVL09630;
  FileManager& loans = *Access::KVL09620;
  KeptBuffer keptLine(lines), keptLoan(loans);
  // The loans of the tool's lines in the order of its key, then the open
  // loans among them: two reads bounded by the statements themselves.
  std::vector<ULONG> ofTool;
  lines.ClearBuffer();
  ScanRows(lines, KVL09610::FKID_HERRAMIENTA, {KVL09610::F::KVL09611}, Ranges{Equal(KVL09610::F::KVL09612, tool)}, [&] {
    if (ADHER.KVL09611 != except) ofTool.push_back(ADHER.KVL09611);
  });
  if (ofTool.empty()) return 0;
  // The second scan runs from the lowest to the highest of the tool's loans, so it can also meet
  // open loans of other tools. That is why the result is matched against `ofTool` below. With
  // lines in loans 3, 12 and 9 and `except` 9, the scan covers 3 to 12; if 5 and 12 are open
  // there, the answer is 12. The list must not be empty here, since both iterators are
  // dereferenced.
  const auto [low, high] = std::minmax_element(ofTool.begin(), ofTool.end());
  std::set<ULONG> open;
  loans.ClearBuffer();
  ScanRows(loans, KVL09600::PKID_PRESTAMO, {KVL09600::F::KVL09601},
           Ranges{Equal(KVL09600::F::KVL09604, 0), ScanRange{KVL09600::F::KVL09601, std::int64_t{*low}, std::int64_t{*high}}},
           [&] { open.insert(APHER.KVL09601); });
  for (ULONG loan : ofTool)
    if (open.count(loan)) return loan;
  return 0;
}

std::string InOpenLoanText(ULONG loan) {
  return "La herramienta esta incluida en el préstamo " + Format(loan, "n_9") + " ...";
}

// Both lists are gathered before any tool is written, because the first scan follows a key on
// KVL09510, the very field the rewrites change. Tools naming the loan are cleared first and those
// of its stored lines are set afterwards, so a tool still on the loan ends up naming it and one
// whose line was removed ends at 0. Reversing the two loops would clear tools that had just been
// set.
bool RewriteLastLoans(ULONG loan, SaveFailure& failure) {
  FileManager& tools = *Access::KVL09500;
  FileManager& lines = *Access::KVL09610;
  KeptBuffer keptTool(tools), keptLine(lines);
  std::vector<ULONG> named, lent;
  tools.ClearBuffer();
  ScanRows(tools, KVL09500::FKID_PRESTAMO, {KVL09500::F::KVL09501}, Ranges{Equal(KVL09500::F::KVL09510, loan)},
           [&] { named.push_back(HER.KVL09501); });
  lines.ClearBuffer();
  ScanRows(lines, KVL09610::FKID_PRESTAMO, {KVL09610::F::KVL09612, KVL09610::F::KVL09615},
           Ranges{Equal(KVL09610::F::KVL09611, loan)}, [&] {
             // A line with a reason belongs to a tool written off, which does not take this loan
             // as its last one.
             if (DPHER.KVL09615 == 0) lent.push_back(DPHER.KVL09612);
           });
  for (ULONG tool : named)
    if (!RewriteTool(
            tool,
            [] {
              HER.KVL09510 = 0;
              return true;
            },
            failure))
      return false;
  for (ULONG tool : lent)
    if (!RewriteTool(
            tool,
            [loan] {
              HER.KVL09510 = loan;
              return true;
            },
            failure))
      return false;
  return true;
}

const DocumentTables& LoanTables() {
  // Built once and shared by all callers, so the functions in it keep no loan of their own and
  // read MPHER when the save calls them.
  static const DocumentTables tables = [] {
    DocumentTables t{Relate::KVL09600};
    t.lines = {LineTable{Relate::KVL09610, &KVL09610::FKID_PRESTAMO}};
    t.further = {Access::KVL09500, Access::KVL09620, Access::KVL09630};
    // Read inside the save, so a tool another station lent since the line
    // was typed is refused too.
    t.checks = [](const Document& document, SaveFailure& failure) {
      KeptBuffer keptTool(*Access::KVL09500);
      for (const Document::Line& l : document.Lines(0)) {
        // A line still as it was loaded is not checked again, and a line with a return date no
        // longer holds its tool, so it cannot clash with another loan.
        if (l.state == Document::Line::State::Loaded) continue;
        const auto* line = reinterpret_cast<const KVL09610*>(l.record.data());
        if (line->KVL09614 != 0) continue;
        // The tool's row held until the save ends: a station lending it at
        // the same time waits here, then sees this loan's line.
        FetchForUpdate(KVL09500::PKID_HERRAMIENTA, {line->KVL09612});
        if (const ULONG other = OpenLoanOf(line->KVL09612, MPHER.KVL09601); other != 0) {
          failure.text = InOpenLoanText(other);
          failure.caption = kNotice;
          return false;
        }
      }
      return true;
    };
    // This has to run after the lines are written, since RewriteLastLoans scans the stored lines
    // rather than those of the document.
    t.after = [](SaveFailure& failure) { return RewriteLastLoans(MPHER.KVL09601, failure); };
    return t;
  }();
  return tables;
}

// A return date of 0 counts as pending and cannot raise the maximum. Lines with dates 0, 80100 and
// 80103 give pending 1 and latest 80103; no lines at all give 0 and 0.
ReturnBound BoundOf(const std::vector<Document::Line>& lines) {
  ReturnBound b;
  for (const Document::Line& l : lines) {
    const auto* line = reinterpret_cast<const KVL09610*>(l.record.data());
    if (line->KVL09614 == 0) ++b.pending;
    b.latest = std::max(b.latest, line->KVL09614);
  }
  return b;
}

std::string EarlyReturnText(ULONG latest) {
  return "La fecha de entrega debe ser mayor o igual a " + Format(latest, "d06");
}

bool CheckReturnDate(const Document& document, SaveFailure& failure) {
  // Without a return date the loan stays open, and lines may then be returned in part.
  if (MPHER.KVL09604 == 0) return true;
  const ReturnBound b = BoundOf(document.Lines(0));
  if (b.pending != 0) {
    failure.text = "El préstamo tiene herramientas sin entregar ...";
    failure.caption = kNotice;
    return false;
  }
  // A return on the same day as the latest line is accepted.
  if (b.latest > MPHER.KVL09604) {
    failure.text = EarlyReturnText(b.latest);
    return false;
  }
  return true;
}

// Compares the lines as now stored with `loaded`, the lines as they were before the capture, to
// tell which write-offs to set and which to take back. It must run once the lines are written.
bool WriteOffReturned(const std::vector<LoadedLine>& loaded, SaveFailure& failure) {
  FileManager& tools = *Access::KVL09500;
  FileManager& lines = *Access::KVL09610;
  KeptBuffer keptTool(tools), keptLine(lines);
  const ULONG loan = MPHER.KVL09601;
  std::vector<LoadedLine> stored;
  lines.ClearBuffer();
  ScanRows(lines, KVL09610::FKID_PRESTAMO, {KVL09610::F::KVL09612, KVL09610::F::KVL09614, KVL09610::F::KVL09615},
           Ranges{Equal(KVL09610::F::KVL09611, loan)},
           [&] { stored.push_back({DPHER.KVL09612, DPHER.KVL09614, DPHER.KVL09615}); });
  for (const LoadedLine& line : stored) {
    const auto before = std::find_if(loaded.begin(), loaded.end(), [&](const LoadedLine& l) { return l.tool == line.tool; });
    const bool ok = RewriteTool(
        line.tool,
        [&] {
          if (line.returned != 0 && line.reason != 0) {
            // The tool already carries this write-off, so its row is not written again.
            if (static_cast<ULONG>(HER.KVL09511) == line.returned && HER.KVL09512 == line.reason) return false;
            HER.KVL09511 = static_cast<LONG>(line.returned);
            HER.KVL09512 = line.reason;
            return true;
          }
          // The write-off this line had given the tool is taken back.
          if (before == loaded.end() || before->returned == 0 || before->reason == 0) return false;
          // The write-off is cleared only if the tool still has the date and reason this line had
          // given it. If the line was loaded with 80100 and reason 2 and is now stored without a
          // reason, a tool holding 80100 and 2 returns to service, while one holding another date
          // or reason keeps it.
          if (static_cast<ULONG>(HER.KVL09511) != before->returned || HER.KVL09512 != before->reason) return false;
          HER.KVL09511 = 0;
          HER.KVL09512 = 0;
          return true;
        },
        failure);
    if (!ok) return false;
  }
  return true;
}

ToolReturnDocument::ToolReturnDocument() : tables_(Relate::KVL09600) {
  tables_.lines = {LineTable{Relate::KVL09610, &KVL09610::FKID_PRESTAMO}};
  tables_.further = {Access::KVL09500};
  tables_.checks = CheckReturnDate;
  // The function holds `this` and reads `loaded` when the save runs, so the capture can fill the
  // list after construction. The object must stay in place for as long as its tables are in use.
  tables_.after = [this](SaveFailure& failure) { return WriteOffReturned(loaded, failure); };
}

}  // namespace kvl::tools
