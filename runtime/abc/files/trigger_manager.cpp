/*
 * Keeps one map, shared by all threads, from table to callback, and routes the calls made before
 * and after an operation through it to the hooks of TriggerManager. FunctionCalled leads to
 * CalledServer and the Pre hooks, FunctionDone to DoneServer and the Post hooks, with InView
 * carrying the state of a view's operation from one call to the next.
 */
#include "runtime/abc/files/trigger_manager.h"

#include <mutex>
#include <unordered_map>

namespace kvl {

namespace {

struct Callbacks {
  std::mutex mutex;
  std::unordered_map<const storage::Table*, FileCallBackInterface*> byTable;
};

Callbacks& TheCallbacks() {
  static Callbacks callbacks;
  return callbacks;
}

}  // namespace

bool IsInsertOp(FileOp op) { return op == FileOp::Add || op == FileOp::Append; }
bool IsUpdateOp(FileOp op) { return op == FileOp::Put || op == FileOp::PutPosition; }
bool IsReadOp(FileOp op) {
  switch (op) {
    case FileOp::Get:
    case FileOp::GetPosition:
    case FileOp::Next:
    case FileOp::Previous:
    case FileOp::Reget:
      return true;
    default:
      return false;
  }
}

void RegisterFileCallback(const storage::Table& table, FileCallBackInterface& callback) {
  Callbacks& c = TheCallbacks();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.byTable[&table] = &callback;
}

void UnregisterFileCallback(const storage::Table& table, const FileCallBackInterface& callback) {
  Callbacks& c = TheCallbacks();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto it = c.byTable.find(&table);
  // Erased only if this callback is still the registered one, so an object that has been replaced
  // does not remove its successor.
  if (it != c.byTable.end() && it->second == &callback) c.byTable.erase(it);
}

FileCallBackInterface* FileCallbackOf(const storage::Table& table) {
  Callbacks& c = TheCallbacks();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto it = c.byTable.find(&table);
  return it == c.byTable.end() ? nullptr : it->second;
}

bool FileFunctionCalled(const storage::Table& table, FileOperation& operation) {
  // The lookup has released the lock by now, so a callback may itself register or unregister
  // without deadlocking on the mutex.
  FileCallBackInterface* callback = FileCallbackOf(table);
  return callback == nullptr || callback->FunctionCalled(operation);
}

bool FileFunctionDone(const storage::Table& table, FileOperation& operation) {
  FileCallBackInterface* callback = FileCallbackOf(table);
  return callback == nullptr || callback->FunctionDone(operation);
}

TriggerManager::~TriggerManager() { Kill(); }

void TriggerManager::Init() {
  Setup();
  if (File != nullptr) {
    RegisterFileCallback(*File, *this);
    // Kept apart from File, so Kill unregisters the right table even if File has been changed
    // since.
    registered_ = File;
  }
}

void TriggerManager::Kill() {
  PreviousBuffer = RecordCopy();
  if (registered_ != nullptr) {
    UnregisterFileCallback(*registered_, *this);
    registered_ = nullptr;
  }
}

bool TriggerManager::FunctionCalled(FileOperation& operation) { return CalledServer(operation); }

bool TriggerManager::FunctionDone(FileOperation& operation) {
  if (IsReadOp(operation.op) && SavePreviousBuffer && File != nullptr && Buffer != nullptr) {
    PreviousBuffer = RecordCopy(File->desc().stored(), Buffer);
  }
  return DoneServer(operation);
}

bool TriggerManager::CalledServer(FileOperation& operation) {
  if (InView) return true;
  // The first operation of a view sets this and still reaches its Pre hook; later ones return
  // above.
  if (operation.partOfView) InView = true;
  if (IsInsertOp(operation.op)) return PreInsert(operation);
  if (operation.op == FileOp::Delete) return PreDelete(operation);
  if (IsUpdateOp(operation.op)) return PreUpdate(operation);
  return true;
}

// Within a view the Post hook waits for the operation marked endOfView: of three updates,
// PreUpdate runs for the first and PostUpdate for the third.
bool TriggerManager::DoneServer(FileOperation& operation) {
  if (InView) {
    if (!operation.endOfView) return true;
    InView = false;
  }
  if (IsInsertOp(operation.op)) return PostInsert(operation);
  if (operation.op == FileOp::Delete) return PostDelete(operation);
  if (IsUpdateOp(operation.op)) return PostUpdate(operation);
  return true;
}

}  // namespace kvl
