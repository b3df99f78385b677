// The calendar behind a date's button on a form.
//
// Namespace kvl.
#pragma once

#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"

namespace kvl {

// Takes the window's values, then shows the calendar on date; the date
// chosen goes into it and the window shows it. False when none was chosen,
// and always in view mode.
template <class Date>
bool AskFormDate(WindowManager& form, Date& date) {
  if (form.Request == Request::View) return false;
  form.Update();
  CalendarClass calendar;
  if (!calendar.Ask("Selecciona Fecha", static_cast<LONG>(date))) return false;
  date = static_cast<Date>(calendar.SelectedDate);
  form.Win->Display();
  return true;
}

}  // namespace kvl
