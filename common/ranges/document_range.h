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
// The run button's checks, their order, message and repair can be declared
// instead (checks); they may also cover a pair of id filters (a first and
// last driver). An id filter is an id entry, a search button and the
// description beside it; 0 means no filter.
//
// Both dates start at the sales capture date unless startDate says
// otherwise. Enter either presses the run button or, where the dialog asks
// for it, moves on from a right value as Tab does. Namespace kvl::ranges.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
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

// What a wrong range does to its values on the run button.
enum class Repair {
  FirstTakesLast,  // the first end takes the last end's value and the focus
  LastTakesFirst,  // the last end takes the first end's value and the focus
  LastZeroed,      // the last end becomes 0 (no bound) and takes the focus
  Nothing,         // nothing changes; the last end takes the focus
};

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

// An id entry, a search button and the description beside it. A changed id
// passes through ValidaClave on the table (a missing id opens its list as a
// picker; a cancelled pick gives 0) and the description shows
// BuscaDescripcion of it, or zeroText while the id is 0. The button takes
// any pending entry first and does the same with 0 (the picker always
// opens) or, when buttonKeepsId, with the current id. The caller owns the
// values and places the controls (leading or extras); Dialog::ids names the
// filters the dialog binds and answers.
struct IdFilter {
  std::string prompt;          // none when empty
  std::string use;             // the entry's name ("LOC:OPERAINI")
  std::string picture = "@n_6";
  std::string descriptionUse;  // the description's name ("LOC:TXTOPERAINI")
  std::string buttonName;      // "?BuscaOperadorInicial"
  std::string buttonTip;       // "Busca Operador"
  std::string table;           // catalog label ("KVL03600")
  std::string zeroText = "( 0 = TODOS )";
  bool typedZeroPicks = false;  // a typed 0 opens the picker too
  bool buttonKeepsId = false;
  // A look-up that ends with no id puts the cursor back in the entry.
  bool emptyKeepsFocus = false;
  // In place of ValidaClave and BuscaDescripcion (a catalog they do not serve).
  std::function<ULONG(ULONG)> validate;
  std::function<std::string(ULONG)> describe;

  ULONG id = 0;
  std::string description;  // as the caller leaves it until the id changes

  // Over a catalog whose list opens for any typed id it lacks, 0 included,
  // starting at 0 with its zero text: the range dialogs' driver bounds.
  static IdFilter Picking(std::string table, std::string prompt, std::string use, std::string descriptionUse,
                          std::string buttonName, std::string buttonTip, std::string zeroText) {
    IdFilter f;
    f.table = std::move(table);
    f.prompt = std::move(prompt);
    f.use = std::move(use);
    f.descriptionUse = std::move(descriptionUse);
    f.buttonName = std::move(buttonName);
    f.buttonTip = std::move(buttonTip);
    f.zeroText = std::move(zeroText);
    f.typedZeroPicks = true;
    f.Reset();
    return f;
  }

  // Prompt (when one), entry, button, description: ids from first on.
  std::vector<ui::Control> Controls(ui::ControlId first);
  ui::ControlId Entry() const { return first_ + 1; }
  ui::ControlId Button() const { return first_ + 2; }
  ui::ControlId Description() const { return first_ + 3; }
  // Id 0 with its zero text.
  void Reset() {
    id = 0;
    description = zeroText;
  }
  // The entry and the button enabled or not.
  void Enable(ui::Window& w, bool enabled) const;
  // The id taken as the dialog takes it: typed (button false) or searched.
  void Take(bool button);

 private:
  ui::ControlId first_ = 0;
};

// One check of the run button.
struct RangeCheck {
  enum class Of { Folios, Dates, Ids, Own };
  Of of = Of::Dates;
  Repair repair = Repair::FirstTakesLast;
  std::string message{};  // empty: kFolioRangeWrong or kDateRangeWrong
  IdFilter* from = nullptr;  // Of::Ids: the pair whose last id, when not
  IdFilter* to = nullptr;    // 0, must not be below the first
  std::string caption{};     // of the message's box; empty: kNotice
  // Of::Own: a check of the caller's, in its place among the others; it
  // tells and repairs what it finds itself (it may change the range's
  // values) and answers false to stop the run.
  std::function<bool(DocumentRange&, ui::Window&)> own{};
};

// A wrong id range: the last id is not 0 and below the first.
bool IdsWrong(const IdFilter& from, const IdFilter& to);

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
  // The first type offered is chosen at opening (else none until picked).
  bool firstType = false;
  // false: no type and no folios, the dialog takes a date range alone.
  bool typeAndFolios = true;
  // With typeAndFolios false: the folios without the type, after leading.
  bool foliosAlone = false;
  std::string folioFromPrompt = "Folio Inicial:", folioToPrompt = "Folio Final:";
  std::string folioPicture = "@n_6";
  // false: no dates (nor their check); the dialog takes its extras alone.
  bool dates = true;
  std::string dateFromPrompt = "Fecha Inicial:", dateToPrompt = "Fecha Final:";
  // One date (the first, under dateFromPrompt) in place of a range: no last
  // date and no date range check; DocumentRange::dateTo stays 0.
  bool singleDate = false;
  // Leaving a folio checks the folios (else only the run button does).
  bool checkFoliosOnLeaving = true;
  // Leaving a date or pressing a calendar checks the dates (else only the
  // run button does).
  bool checkDatesOnLeaving = true;
  // The dates at opening (GLO:VENFECHA when unset; GLO:KVLFECHA for traffic).
  std::optional<LONG> startDate;
  // The first date at opening when it differs from startDate.
  std::optional<LONG> startDateFrom;
  // The run button's checks in order; empty: the folios (when shown), then
  // the dates, each repairing its first end.
  std::vector<RangeCheck> checks;
  // The id filters the dialog binds and answers.
  std::vector<IdFilter*> ids;
  // Controls placed before the dates (leading) and between the dates and
  // the buttons (extras), bound by bindExtras.
  std::vector<ui::Control> leading;
  std::vector<ui::Control> extras;
  std::function<void(ui::Window&)> bindExtras;
  // A type chosen in the drop list (also the first type at opening), its
  // record in TDOC: the caller may propose the folios.
  std::function<void(DocumentRange&, ui::Window&)> typeChosen;
  // Run once the window is shown (controls enabled or disabled by settings).
  std::function<void(ui::Window&)> opened;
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

inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";

// A run's rows filled under the wait cursor (fill answers how many): true
// when there are rows to print; with none the dialog says `nothing` and
// prints nothing.
bool RowsToPrint(ui::Window& w, const std::function<std::size_t()>& fill, const char* nothing = kNothingToPrint);

}  // namespace kvl::ranges
