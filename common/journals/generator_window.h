// The window of a journal generator: "Fecha Inicial:" and "Fecha Final:"
// with their calendars, kept inside one month as they are accepted, the
// generator's own controls (its movement type or kind), "¿ Borra Pólizas ?",
// "&Genera" and "&Cierra". "&Genera" checks the request, runs it under the
// wait cursor and tells the outcome: nothing to generate closes the window,
// a run kept tells how many journals it wrote and closes it completed, a
// failure is told and closes it only when the generator says so.
//
// Namespace kvl::journals.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/journals/journal_run.h"
#include "runtime/core/types.h"
#include "runtime/ui/model.h"
#include "runtime/ui/window.h"

namespace kvl {
class ErrorClass;
}

namespace kvl::journals {

// The period entries, shared with the transfer window.
enum : ui::ControlId {
  kFirstPrompt = 1,
  kFirst,
  kFirstCalendar,
  kLastPrompt,
  kLast,
  kLastCalendar,
};
// The ids a generator's own controls take, from the first on.
inline constexpr ui::ControlId kOwnControls = kLastCalendar + 1;
inline constexpr ui::ControlId kDelete = kOwnControls + 3;
inline constexpr ui::ControlId kGenerate = kDelete + 1;
inline constexpr ui::ControlId kCloseWindow = kGenerate + 1;
// The ids of a generator's own controls past its first three.
inline constexpr ui::ControlId kMoreOwnControls = kCloseWindow + 1;

// "Fecha Inicial:" and "Fecha Final:", each a prompt, its entry and its
// calendar, with ids from `first` on in that order; placed where the
// generators place them when `placed`.
std::vector<ui::Control> PeriodControls(ui::ControlId first, bool placed);

// The entry updated, the calendar asked from its date and, on a choice, the
// date stored and shown; false when the calendar was left.
bool PickDate(ui::Window& window, ui::ControlId entry, LONG& date);

// What "&Genera" hands the generator.
struct Period {
  LONG first = 0, last = 0;
  bool deleteEarlier = false;
};

// Why a request is refused: the notice, its caption and the control then
// selected (0: none); an empty text is a sound request.
struct Refusal {
  std::string text, caption;
  ui::ControlId select = 0;
};

// What a run did.
struct Generated {
  bool empty = false;  // nothing to generate
  bool kept = false;
  int written = 0;
  std::string failure;          // told when not kept
  bool closeOnFailure = false;  // else the run may be tried again
};

// What a run in one transaction tells the window (empty: nothing to
// generate); a run that could not begin may be tried again, any other
// failure closes the window.
Generated FromRun(bool empty, const RunOutcome& run);

// What one generator's window declares.
struct GeneratorOptions {
  std::string title, procedure;
  ErrorClass* errors = nullptr;
  std::string notice;         // the caption of its notices
  std::string finalBeforeFirst;  // told when a final date typed is before the first
  std::string noRecords;         // told when there is nothing to generate
  // Its own controls, placed, ids from kOwnControls on (three; more from
  // kMoreOwnControls on), taking ownHeight dialog units more than one row;
  // bound by bind, set up by start when the window opens (before the period
  // is proposed) and answered by accepted (true: handled).
  std::vector<ui::Control> own;
  int ownHeight = 0;
  std::function<void(ui::Window&)> bind;
  std::function<void(ui::Window&)> start;
  std::function<bool(ui::ControlId, ui::Window&)> accepted;
  // The capture date whose month is proposed.
  LONG capture = 0;
  std::function<Refusal(const Period&)> check;
  std::function<Generated(const Period&)> generate;
};

// Opens the window on the calling thread and returns when it closes.
void RunGenerator(const GeneratorOptions& options);

}  // namespace kvl::journals
