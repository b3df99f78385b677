#include "runtime/abc/files/transaction.h"

#include <utility>
#include <vector>

namespace kvl {

using storage::ErrorCode;

Transaction::Transaction(std::initializer_list<FileManager*> files, int seconds)
    : Transaction(std::vector<FileManager*>(files), seconds) {}

Transaction::Transaction(std::vector<FileManager*> files, int seconds) : files_(std::move(files)) {
  Begin(seconds);
}

Transaction::~Transaction() {
  if (active_) Rollback();
}

void Transaction::Begin(int seconds) {
  if (files_.empty()) return;
  std::vector<storage::Table*> tables;
  for (FileManager* f : files_) {
    // A table that opens lazily opens now; one that is not open cannot take part.
    if (f->UseFile() != Level::Benign || !f->File().isOpen()) {
      f->SetError(static_cast<long>(ErrorCode::NotOpen), storage::errorText(ErrorCode::NotOpen));
      f->Errors().SetFile(f->FileName());
      f->Errors().Throw(Msg::UseClosedFile);
      return;
    }
    tables.push_back(&f->File());
  }
  if (tables.empty()) return;
  if (!storage::logout(seconds > 0 ? seconds : kDefaultSeconds, tables)) {
    FileManager& first = *files_.front();
    first.Errors().SetFile(first.FileName());
    first.ReportStorageError(FileManager::Op::Put,
                             storage::Error{ErrorCode::LogoutFailed, storage::lastError().text, nullptr});
    return;
  }
  active_ = true;
}

int Transaction::Commit() {
  if (!active_) return Level::Notify;
  active_ = false;
  if (storage::commit()) return Level::Benign;
  const storage::Error failure{ErrorCode::LogoutFailed, storage::lastError().text, nullptr};
  return files_.front()->ReportStorageError(FileManager::Op::Put, failure);
}

void Transaction::Rollback() {
  if (!active_) return;
  active_ = false;
  storage::rollback();
}

}  // namespace kvl
