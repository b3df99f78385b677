// QProcessManagerClass: a long job done in slices on the window's timer, so
// the window stays responsive; shows the percentage in a text control and a
// progress bar, with Cancel and Pause buttons. QueueProcessManagerClass
// takes the rows of a queue as its items.
//
// The window is the calling thread's window in front (SetWindow to choose
// another).
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/ui/window.h"

namespace kvl {

class QProcessManagerClass {
 public:
  virtual ~QProcessManagerClass() = default;

  ui::ControlId ControlPText = 0;
  ui::ControlId ControlCancel = 0;
  ui::ControlId ControlPause = 0;
  ui::ControlId ControlProgress = 0;
  std::string CompletedText;  // up to 100 characters
  LONG RecordsProcessed = 0;
  LONG RecordsToProcess = 0;
  LONG RecordsPerCycle = 0;
  SHORT Low = 1, High = 100;
  LONG Timer = 10;
  BYTE CloseWindowAtEnd = 1;
  BYTE ProgressCancelled = 0;
  BYTE ProgressPaused = 0;

  void SetWindow(ui::Window* window) { window_ = window; }

  virtual void Init();
  virtual void Open();
  virtual void Close() {}
  virtual void SetDefault();
  virtual bool IsPaused() const { return ProgressPaused != 0; }
  virtual void SetPause() { SetPause(!IsPaused()); }
  virtual void SetPause(bool paused) { ProgressPaused = paused ? 1 : 0; }
  virtual void SetTimer(LONG timer) { Timer = timer; }
  virtual void SetControls(const std::string& completedText, ui::ControlId progress,
                           ui::ControlId cancel, ui::ControlId text, ui::ControlId pause);
  virtual void SetControlProgress(ui::ControlId c) { ControlProgress = c; }
  virtual void SetControlCancel(ui::ControlId c) { ControlCancel = c; }
  virtual void SetControlText(ui::ControlId c) { ControlPText = c; }
  virtual void SetControlPause(ui::ControlId c) { ControlPause = c; }
  virtual void SetCompletedText(const std::string& text);
  void SetProgressLimits(LONG timer, LONG perCycle);
  void SetCloseWindow(bool close) { CloseWindowAtEnd = close ? 1 : 0; }
  virtual void Reset();
  virtual void Run();
  // One timer slice.
  virtual void Ask();
  virtual void Kill() {}
  // Called for every window event; always 0, so the window goes on with it.
  virtual int TakeEvent();
  // Hooks.
  virtual void TakeRecord() {}
  virtual int ValidateRecord() { return 0; }  // 0: take the item
  virtual int GetPorcentile() const;
  virtual void TakeNoRecords();
  virtual void TakeCancelled();
  virtual void TakePaused() {}
  virtual void TakeCompleted();
  virtual bool Next() { return false; }
  virtual LONG GetRecordsToProcess() { return 0; }
  virtual bool GetEOF() const { return RecordsProcessed == RecordsToProcess; }

 protected:
  ui::Window* Window() const { return window_ ? window_ : ui::TopWindow(); }
  void Display();
  bool Ended() const { return ProgressCancelled != 0; }

 private:
  void CloseAtEnd();
  ui::Window* window_ = nullptr;
};

template <class T>
class QueueProcessManagerClass : public QProcessManagerClass {
 public:
  Queue<T>* Q = nullptr;
  virtual void Init(Queue<T>& q) {
    Q = &q;
    QProcessManagerClass::Init();
  }
  using QProcessManagerClass::Init;
  bool Next() override {
    return Q && Q->Get(static_cast<std::size_t>(RecordsProcessed) + 1);
  }
  LONG GetRecordsToProcess() override { return Q ? static_cast<LONG>(Q->Records()) : 0; }
};

}  // namespace kvl
