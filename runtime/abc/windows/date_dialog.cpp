#include "runtime/abc/windows/date_dialog.h"

#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/declare.h"

namespace kvl {

namespace {

namespace d = ui::declare;

enum : ui::ControlId { kNotice = 1, kPrompt, kDate, kCalendar, kAccept, kCancel };

struct DateWindow : WindowManager {
  explicit DateWindow(const DateDialog& dialog) : asked(dialog), date(dialog.date) {}

  const DateDialog& asked;
  LONG date;  // LOC:FECHA
  bool saved = false;

  int Init() override {
    const int level = WindowManager::Init();
    if (level != Level::Benign) return level;
    if (!asked.notice.empty()) {
      if (asked.blocked) {
        Win->Unhide(kNotice);
      } else {
        Win->Hide(kNotice);
      }
    }
    if (asked.blocked) {
      Win->Disable(kDate);
      Win->Disable(kCalendar);
      Win->Disable(kAccept);
    }
    Win->Display();
    return level;
  }

  int TakeAccepted() override {
    switch (Field()) {
      case kCalendar: {
        Win->Update(kDate);
        CalendarClass calendar;
        if (calendar.Ask("Selecciona Fecha", date)) {
          date = calendar.SelectedDate;
          Win->Display(kDate);
        }
        return Level::Notify;
      }
      case kAccept:
        Win->Update(kDate);
        if (date == 0) {
          Win->Select(kDate);
          return Level::Notify;
        }
        saved = asked.save(date);
        SetResponse(saved ? Response::Completed : Response::Cancelled);
        Win->Close();
        return Level::Notify;
      default:
        return WindowManager::TakeAccepted();
    }
  }
};

}  // namespace

bool AskDate(const DateDialog& dialog) {
  ui::WindowModel m;
  m.title = dialog.title;
  if (!dialog.notice.empty()) m.controls.push_back(d::String(kNotice, dialog.notice));
  m.controls.insert(m.controls.end(),
                    {d::Prompt(kPrompt, dialog.prompt), d::Entry(kDate, "LOC:FECHA", "@d06b"),
                     d::Button(kCalendar, "..."), d::Button(kAccept, dialog.accept, true),
                     d::Button(kCancel, dialog.cancel, false, ui::StdAction::Cancel)});
  ui::FindControl(m.controls, kDate)->tip = dialog.tip;
  ui::FindControl(m.controls, kCalendar)->tip = "Calendario";
  if (!dialog.acceptTip.empty()) ui::FindControl(m.controls, kAccept)->tip = dialog.acceptTip;
  ui::Window window(m);
  DateWindow w(dialog);
  window.Use(kDate, ui::Bind(w.date));
  w.Win = &window;
  w.Errors = dialog.errors;
  w.ProcedureName = dialog.procedure;
  w.CancelControl = kCancel;
  w.FirstField = kDate;
  w.Run();
  return w.saved;
}

}  // namespace kvl
