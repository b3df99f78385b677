#pragma once
// The error manager: the file layer's table of messages, the per-thread error
// status and the name of the procedure whose window is open.
//
// One ErrorClass is shared by every thread of the process (the program's, once
// the libraries have adopted it). What belongs to a moment of one thread's work
// lives in that thread's ErrorStatusClass: the last error (code and text), the
// values put into the texts (%File, %Field, %Message) and the stack of procedure
// names. So two threads never see each other's errors or captions.
//
// Messages are shown through a MessageSink (message_sink.h). A message that ends
// the program shows its box and then calls the halt handler, which ends the
// process unless it was replaced (tests replace it).
//
// Namespace: kvl (Level and Msg are namespaces of constants inside it).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/error/message_sink.h"

namespace kvl {

// Severity levels the error manager and the field checks answer with.
namespace Level {
inline constexpr int Benign = 0;   // accepted / answered yes
inline constexpr int User = 1;
inline constexpr int Program = 2;  // a message id that is not in the table
inline constexpr int Fatal = 3;    // the message ends the program
inline constexpr int Cancel = 4;   // a yes/no message answered no
inline constexpr int Notify = 5;   // informed; the operation failed
}  // namespace Level

// Ids of the file layer's messages.
namespace Msg {
inline constexpr int RetryRead = 1;
inline constexpr int AccessDenied = 2;
inline constexpr int AddAnother = 3;
inline constexpr int AddFailed = 4;
inline constexpr int QueryAdd = 5;
inline constexpr int CloseFailed = 6;
inline constexpr int ConcurrencyFailed = 7;
inline constexpr int ConcurrencyFailedFromForm = 8;
inline constexpr int ConfirmCancel = 10;
inline constexpr int ConfirmDelete = 11;
inline constexpr int CreateFailed = 12;
inline constexpr int DeleteFailed = 13;
inline constexpr int DeleteIllegal = 14;
inline constexpr int DuplicateKey = 15;
inline constexpr int FieldNotInFile = 16;
inline constexpr int FieldNotInList = 17;
inline constexpr int FieldOutOfRange = 18;
inline constexpr int FieldOutOfRangeHigh = 19;
inline constexpr int FieldOutOfRangeLow = 20;
inline constexpr int OpenFailed = 21;
inline constexpr int InsertIllegal = 23;
inline constexpr int LogoutFailed = 24;
inline constexpr int NoRecords = 25;
inline constexpr int AbortOpen = 26;
inline constexpr int ProcedureNotDefined = 27;
inline constexpr int PutFailed = 28;
inline constexpr int RebuildFailed = 29;
inline constexpr int RebuildKey = 30;
inline constexpr int RecordHeldByAnother = 31;
inline constexpr int RestrictDelete = 33;
inline constexpr int RestrictUpdate = 34;
inline constexpr int RetryAutoInc = 35;
inline constexpr int RetryDelete = 36;
inline constexpr int RetrySave = 37;
inline constexpr int SaveRecord = 38;
inline constexpr int SearchReachedBeginning = 39;
inline constexpr int SearchReachedEnd = 40;
inline constexpr int UpdateIllegal = 41;
inline constexpr int UseClosedFile = 42;
inline constexpr int ViewOpenFailed = 43;
}  // namespace Msg

// How a message of the table is answered.
enum class MessageKind {
  Inform,  // OK; answers Level::Notify
  YesNo,   // yes answers Level::Benign, no Level::Cancel
  Halt     // OK, then the program ends; answers Level::Fatal
};

// One entry of the message table. The texts are the raw templates.
struct MessageEntry {
  int id;
  MessageKind kind;
  const char* title;
  const char* text;
};

// The whole table, in id order.
const std::vector<MessageEntry>& MessageTable();
// The entry of an id, or null.
const MessageEntry* FindMessage(int id);

// The error code and text of the last failure; what the file managers' hooks
// save and restore around their work.
struct ErrorState {
  long code = 0;
  std::string text;
  bool operator==(const ErrorState&) const = default;
};

// The error status of one thread. Each thread has exactly one, built the first
// time the thread uses it and destroyed when the thread ends.
class ErrorStatusClass {
 public:
  static ErrorStatusClass& Current();

  ErrorState error;
  std::string file;     // %File
  std::string field;    // %Field
  std::string message;  // %Message
  std::vector<std::string> procedures;  // innermost open window last
};

class ErrorClass {
 public:
  ErrorClass();
  virtual ~ErrorClass();
  ErrorClass(const ErrorClass&) = delete;
  ErrorClass& operator=(const ErrorClass&) = delete;

  // Raising messages. Each returns the level the message answers with (see
  // MessageKind); an id not in the table shows nothing and answers
  // Level::Program.
  virtual int Throw(int id);
  int ThrowFile(int id, std::string_view file);        // sets %File first
  int ThrowMessage(int id, std::string_view message);  // sets %Message first

  // The title and text a message would show now (substitutions made; the
  // program-ending messages carry their closing sentence).
  std::string MessageTitle(int id) const;
  std::string MessageText(int id) const;
  // Replaces %File, %Field, %Message and %ErrorText in any text.
  std::string Substitute(std::string_view text) const;

  // Values put into the texts; per thread.
  void SetFile(std::string_view file);
  void SetField(std::string_view caption);
  void SetMessage(std::string_view message);
  std::string GetFile() const;
  std::string GetField() const;
  std::string GetMessage() const;

  // The calling thread's last error. %ErrorText is the text, or the code when
  // there is no text.
  void SetError(long code, std::string_view text = {});
  void ClearError();
  long GetError() const;
  std::string GetErrorText() const;
  ErrorState SaveError() const;
  void RestoreError(const ErrorState& state);

  // The procedure whose window is open on the calling thread. A window
  // registers its name when it opens and clears it when it closes; a window
  // opened from another one hides the outer name until it closes.
  void SetProcedureName(std::string_view name);
  void ClearProcedureName();
  std::string GetProcedureName() const;

  // Where the boxes go: this manager's own sink, or the process-wide one when
  // none is set (null).
  void SetSink(MessageSink* sink);
  MessageSink& Sink() const;

  // What ending the program means. The default ends the process with exit
  // code 3; tests replace it. The handler gets the message id.
  using HaltHandler = std::function<void(int id)>;
  void SetHaltHandler(HaltHandler handler);

 protected:
  // Shows a box through the sink and returns the button pressed.
  virtual int Show(const std::string& title, const std::string& text, Icon icon,
                   int buttons, int defaultButton);

 private:
  std::atomic<MessageSink*> sink_{nullptr};
  HaltHandler halt_;
};

}  // namespace kvl
