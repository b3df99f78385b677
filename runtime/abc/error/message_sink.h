#pragma once
// The one place where the runtime's message boxes go.
//
// The error manager (and anything else in the runtime that has to tell the user
// something in a modal box) hands the box to a MessageSink. The window layer
// installs a sink that shows a real modal box on the calling procedure's thread;
// tests install one that records the boxes and answers them. Until a sink is
// installed the boxes go to a console sink that writes them to standard error
// and answers with the default button.
//
// Namespace: kvl.

#include <string>
#include <string_view>

namespace kvl {

// Icons of a message box.
enum class Icon { None, Exclamation, Question, Hand, Asterisk };

// Buttons of a message box; a box shows the union of the bits given, and the
// sink answers with the one bit that was pressed.
namespace Button {
inline constexpr int Ok = 1;
inline constexpr int Yes = 2;
inline constexpr int No = 4;
inline constexpr int Abort = 8;
inline constexpr int Retry = 16;
inline constexpr int Ignore = 32;
inline constexpr int Cancel = 64;
inline constexpr int Help = 128;
}  // namespace Button

// Shows one modal box and returns the button pressed. Called on the thread that
// raises the message; an implementation used by several threads must be safe
// for that. "|" in a text breaks the line.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual int Show(const std::string& title, const std::string& text, Icon icon,
                   int buttons, int defaultButton) = 0;
};

// The process-wide sink in use. Never null: without an installed sink the
// console sink answers.
MessageSink& MessageSinkInUse();

// Installs a process-wide sink (null restores the console sink) and returns the
// one that was installed before (null when it was the console sink). The sink
// must outlive its use.
MessageSink* SetMessageSink(MessageSink* sink);

}  // namespace kvl
