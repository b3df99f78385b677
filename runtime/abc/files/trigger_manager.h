#pragma once
// Triggers on one table file.
//
// The file driver calls a file's callback before and after every operation on
// the file (FileCallBackInterface: FunctionCalled, FunctionDone), with the
// operation and its parameter block (FileOperation). A callback that answers
// false before an operation stops it; the driver then fails the operation
// with the code and message the callback left in the block.
//
// TriggerManager is a base class for such callbacks: it turns inserts,
// updates and deletes into six operations a derived class overrides
// (PreInsert … PostDelete), and after each read can keep a copy of the
// record as read (PreviousBuffer), so an update trigger can compare the old
// values with the new. Use: construct, then Init() (which runs Setup, where
// the derived class sets File, Buffer and SavePreviousBuffer, and registers
// the object as File's callback when File is set); Kill() or destruction
// unregisters it.
//
// The driver side: RegisterFileCallback / UnregisterFileCallback keep one
// callback per open table; a driver calls FileFunctionCalled before and
// FileFunctionDone after each operation on a table.
//
// Namespace: kvl.

#include <string>

#include "runtime/abc/files/record.h"
#include "runtime/storage/storage.h"

namespace kvl {

// Driver operations, as the callbacks see them.
enum class FileOp {
  Add,          // insert operations
  Append,
  Put,          // update operations
  PutPosition,
  Delete,       // delete
  Get,          // read operations
  GetPosition,
  Next,
  Previous,
  Reget,
  Open,         // everything else
  Close,
  Set,
};

bool IsInsertOp(FileOp op);
bool IsUpdateOp(FileOp op);
bool IsReadOp(FileOp op);

// The parameter block of one operation.
struct FileOperation {
  FileOp op = FileOp::Open;
  bool partOfView = false;  // the operation is one of a view's
  bool endOfView = false;   // the view's operation ends with this one
  std::int64_t position = 0;  // the record's stored position, when there is one
  // Filled by a callback that stops the operation.
  std::string errorCode;
  std::string errorMessage;
};

class FileCallBackInterface {
 public:
  virtual ~FileCallBackInterface() = default;
  // Before the operation: false stops it.
  virtual bool FunctionCalled(FileOperation& operation) = 0;
  // After the operation.
  virtual bool FunctionDone(FileOperation& operation) = 0;
};

// The driver's side: one callback per table (a later one replaces it).
void RegisterFileCallback(const storage::Table& table, FileCallBackInterface& callback);
void UnregisterFileCallback(const storage::Table& table, const FileCallBackInterface& callback);
FileCallBackInterface* FileCallbackOf(const storage::Table& table);
// Called by the driver around each operation on table; true when the table
// has no callback.
bool FileFunctionCalled(const storage::Table& table, FileOperation& operation);
bool FileFunctionDone(const storage::Table& table, FileOperation& operation);

class TriggerManager : public FileCallBackInterface {
 public:
  TriggerManager() = default;
  ~TriggerManager() override;
  TriggerManager(const TriggerManager&) = delete;
  TriggerManager& operator=(const TriggerManager&) = delete;

  // Setup, then registration with File when it is set.
  void Init();
  // Unregisters and releases the previous copy.
  void Kill();

  // The interface: forwards to the class's own operations, and keeps the
  // previous copy after reads.
  bool FunctionCalled(FileOperation& operation) override;
  bool FunctionDone(FileOperation& operation) override;

  // Set by the derived class in Setup.
  void* Buffer = nullptr;            // the file's record buffer
  storage::Table* File = nullptr;    // the file watched; null registers nothing
  bool SavePreviousBuffer = false;   // keep PreviousBuffer after reads
  // The record as last read (empty until a read with SavePreviousBuffer).
  RecordCopy PreviousBuffer;
  bool InView = false;

 protected:
  virtual void Setup() {}
  virtual bool CalledServer(FileOperation& operation);
  virtual bool DoneServer(FileOperation& operation);
  // Each answers true to let the operation go on; false with errorCode and
  // errorMessage filled to stop it (Pre hooks) or to report (Post hooks).
  virtual bool PreDelete(FileOperation& operation) { return true; }
  virtual bool PostDelete(FileOperation& operation) { return true; }
  virtual bool PreInsert(FileOperation& operation) { return true; }
  virtual bool PostInsert(FileOperation& operation) { return true; }
  virtual bool PreUpdate(FileOperation& operation) { return true; }
  virtual bool PostUpdate(FileOperation& operation) { return true; }

 private:
  storage::Table* registered_ = nullptr;
};

}  // namespace kvl
