#include "runtime/abc/windows/process_manager.h"

#include "runtime/core/text.h"

namespace kvl {

void QProcessManagerClass::Init() {
  ProgressPaused = 0;
  ProgressCancelled = 0;
}

void QProcessManagerClass::SetDefault() {
  // limits left at zero take their defaults
  if (RecordsPerCycle == 0) RecordsPerCycle = 1;
  if (Low == 0) Low = 1;
  if (High == 0) High = 100;
  if (Timer == 0) Timer = 10;
  ProgressCancelled = 0;
  RecordsProcessed = 0;
  RecordsToProcess = 0;
  CloseWindowAtEnd = 1;
}

void QProcessManagerClass::Reset() {
  if (RecordsPerCycle == 0) RecordsPerCycle = 1;
  if (Low == 0) Low = 1;
  if (High == 0) High = 100;
  if (Timer == 0) Timer = 10;
  ProgressCancelled = 0;
  RecordsProcessed = 0;
  Display();
}

void QProcessManagerClass::Run() {
  SetDefault();
  RecordsToProcess = GetRecordsToProcess();
  Display();
}

void QProcessManagerClass::Open() {
  ui::Window* w = Window();
  if (!w) return;
  if (ControlProgress) {
    w->Set(ControlProgress, ui::Prop::Low, std::int64_t{1});
    w->Set(ControlProgress, ui::Prop::High, std::int64_t{100});
  }
  if (!Ended() && !IsPaused()) w->SetTimer(Timer);
}

void QProcessManagerClass::SetControls(const std::string& completedText, ui::ControlId progress,
                                       ui::ControlId cancel, ui::ControlId text,
                                       ui::ControlId pause) {
  SetControlProgress(progress);
  SetControlCancel(cancel);
  SetControlText(text);
  SetControlPause(pause);
  SetCompletedText(completedText);
}

void QProcessManagerClass::SetCompletedText(const std::string& text) {
  CompletedText = std::string(text::Truncate(text, 100));
}

void QProcessManagerClass::SetProgressLimits(LONG timer, LONG perCycle) {
  Timer = timer;
  RecordsPerCycle = perCycle;
  Low = 1;
  High = 100;
}

int QProcessManagerClass::GetPorcentile() const {
  if (RecordsToProcess <= 0) return 0;
  return static_cast<int>(static_cast<long long>(RecordsProcessed) * 100 / RecordsToProcess);
}

void QProcessManagerClass::Display() {
  ui::Window* w = Window();
  if (!w) return;
  const int pct = GetPorcentile();
  if (ControlPText)
    w->Set(ControlPText, ui::Prop::Value,
           std::to_string(pct) + "% " + std::string(text::Clip(CompletedText)));
  if (ControlProgress) w->Set(ControlProgress, ui::Prop::Progress, std::int64_t{pct});
}

void QProcessManagerClass::CloseAtEnd() {
  if (CloseWindowAtEnd)
    if (ui::Window* w = Window()) w->Post(ui::EventKind::CloseWindow);
}

void QProcessManagerClass::TakeNoRecords() { CloseAtEnd(); }
void QProcessManagerClass::TakeCancelled() { CloseAtEnd(); }
void QProcessManagerClass::TakeCompleted() { CloseAtEnd(); }

void QProcessManagerClass::Ask() {
  if (Ended() || IsPaused()) return;
  const LONG slice = RecordsPerCycle < 1 ? 1 : RecordsPerCycle;
  for (LONG i = 0; i < slice; ++i) {
    if (Next()) {
      ++RecordsProcessed;
      if (ValidateRecord() == 0) TakeRecord();
      Display();
      continue;
    }
    if (GetEOF()) {
      if (RecordsProcessed == 0) TakeNoRecords();
      else TakeCompleted();
      Close();
      ProgressCancelled = 1;
    } else {
      // an item is missing before the expected count
      ProgressCancelled = 1;
      TakeCancelled();
      Close();
    }
    return;
  }
}

int QProcessManagerClass::TakeEvent() {
  ui::Window* w = Window();
  if (!w) return 0;
  const ui::EventKind e = w->Event();
  if (e == ui::EventKind::Accepted && ControlCancel && w->Field() == ControlCancel && !Ended()) {
    ProgressCancelled = 1;
    TakeCancelled();
    Close();
  } else if (e == ui::EventKind::Accepted && ControlPause && w->Field() == ControlPause &&
             !IsPaused()) {
    SetPause(true);
    TakePaused();
  } else if (e == ui::EventKind::Timer && !Ended() && !IsPaused()) {
    Ask();
  }
  if (w->Timer() == 0 && !Ended() && !IsPaused()) w->SetTimer(Timer);
  return 0;
}

}  // namespace kvl
