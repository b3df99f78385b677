#include "runtime/abc/windows/mdi_sync.h"

#include <mutex>
#include <thread>

namespace kvl {

namespace {

// Shared by every object of every thread; re-entrant for its holder.
std::recursive_mutex& Section() {
  static std::recursive_mutex section;
  return section;
}

constexpr int kOpenCode = static_cast<int>(ui::EventKind::OpenWindow);
constexpr int kGainCode = static_cast<int>(ui::EventKind::GainFocus);
constexpr int kCloseCode = static_cast<int>(ui::EventKind::CloseWindow);

}  // namespace

MDISynchronization::MDISynchronization() {
  Wait();
  GainFlag = 1;
}

MDISynchronization::~MDISynchronization() {
  std::this_thread::yield();
  Release();
}

void MDISynchronization::Wait() {
  if (Locked) return;
  Section().lock();
  Locked = 1;
}

void MDISynchronization::Release() {
  if (!Locked) return;
  Locked = 0;
  Section().unlock();
}

int MDISynchronization::TakeEvent(ui::Window& window) {
  if (CloseFlag) return 0;
  const ui::EventKind e = window.Event();
  const int self = ui::THREAD();
  auto take = [&window] {
    window.Cycle();
    return 1;
  };
  switch (e) {
    case ui::EventKind::OpenWindow:
      if (OpenFlag) {
        OpenFlag = 0;
        return 0;
      }
      ui::NOTIFY(kOpenCode, self);
      return take();
    case ui::EventKind::GainFocus:
      if (GainFlag) {
        GainFlag = 0;
        return 0;
      }
      Wait();
      ui::NOTIFY(kGainCode, self);
      return take();
    case ui::EventKind::CloseWindow:
      ui::NOTIFY(kCloseCode, self);
      return take();
    case ui::EventKind::Notify:
      break;
    default:
      return 0;
  }
  const int code = static_cast<int>(window.Current().value);
  const int from = window.Keycode();
  if (code == kOpenCode) {
    if (Ready()) {
      std::this_thread::yield();
      Release();
      ui::POST(ui::EventKind::OpenWindow, 0, from);
      OpenFlag = 1;
      return 0;
    }
    ready_ = true;
    ui::NOTIFY(kOpenCode, from);
    return take();
  }
  if (code == kGainCode) {
    if (Ready()) {
      Release();
      GainFlag = 1;
      ui::POST(ui::EventKind::GainFocus, 0, from);
      return take();
    }
    std::this_thread::yield();
    ready_ = true;
    ui::NOTIFY(kGainCode, from);
    return take();
  }
  if (code == kCloseCode) {
    CloseFlag = 1;
    ui::POST(ui::EventKind::CloseWindow, 0, from);
    return take();
  }
  return 0;
}

}  // namespace kvl
