// The dialog that takes a range of documents of one type: the type from a
// drop list of the document types, a first and last folio and a first and
// last date (each date with its calendar button), then a button that runs
// what the dialog is for (print, post, summarise) over the range.
//
// A last folio or last date of 0 means no upper bound. A range whose last
// value lies below its first is refused with one of two messages; the value
// named is corrected to the other end and takes the focus:
// - leaving a field corrects that field;
// - a calendar button checks the dates first and, on a wrong range, corrects
//   its own date and does not open the calendar;
// - the run button takes the window's values, checks the folios and then
//   the dates, and corrects the first folio or the first date.
//
// Both dates start at the sales capture date. Enter either presses the run
// button or, where the dialog asks for it, moves on from a right value as
// Tab does. Namespace kvl::ranges.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/ranges/documents_in_range.h"
#include "tables/sales.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/core/types.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl::ranges {

inline constexpr const char* kFolioRangeWrong = "El rango de folios de documentos no procede . . .";
inline constexpr const char* kDateRangeWrong = "El rango de fechas no procede . . .";
inline constexpr const char* kNotice = "A V I S O";

enum class End { From, To };

// A folio range is wrong when its last folio is not 0 and below the first.
bool FoliosWrong(const DocumentRange& r);
// A date range is wrong when its last date is not 0 and before the first.
bool DatesWrong(const DocumentRange& r);
// The end named takes the other end's value.
void CorrectFolios(DocumentRange& r, End corrected);
void CorrectDates(DocumentRange& r, End corrected);

// The control ids the dialog gives its own controls; extra controls take
// ids from kFirstExtra on.
enum : ui::ControlId {
  kTypePrompt = 1, kType, kFolioFromPrompt, kFolioFrom, kFolioToPrompt, kFolioTo, kDateFromPrompt, kDateFrom,
  kDateFromCalendar, kDateToPrompt, kDateTo, kDateToCalendar, kRun, kClose, kFirstExtra = 50
};

struct Dialog {
  std::string title;          // of the window
  std::string procedure;      // the name registered with the error manager
  ErrorClass* errors = nullptr;
  std::string runText, runTip;  // the run button
  std::string closeText = "&Cierra", closeTip = "Cierra la Ventana";
  // Enter moves to the next control as Tab does (after a right value only);
  // the run button is then no default button. Otherwise Enter runs.
  bool enterMovesOn = false;
  // The document types offered (all when empty).
  std::function<bool(const KVL02100&)> typeShown;
  // false: no type and no folios, the dialog takes a date range alone.
  bool typeAndFolios = true;
  // Controls placed before the dates (leading) and between the dates and
  // the buttons (extras), bound by bindExtras.
  std::vector<ui::Control> leading;
  std::vector<ui::Control> extras;
  std::function<void(ui::Window&)> bindExtras;
  // An extra control accepted (true: handled).
  std::function<bool(ui::ControlId, ui::Window&)> accepted;
  // Tables the dialog keeps open while it runs.
  std::vector<FileManager*> tables;
  // Runs over a sound range (the chosen type in TDOC) and completes the
  // request; true closes the window, false keeps it for another run.
  std::function<bool(const DocumentRange&, ui::Window&)> run;
};

// Opens the dialog on the calling thread and returns when it closes.
void RunDialog(const Dialog& dialog);

}  // namespace kvl::ranges
