/*
 * Opens one transaction over the tables of a list of file managers, or a savepoint when the thread
 * is already inside one, and ends it by commit, rollback or destruction. The constructors do the
 * opening through Begin, and active_ then tells the other methods whether anything is left to end.
 */
#include "runtime/abc/files/transaction.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvl {

using storage::ErrorCode;

namespace {
constexpr std::string_view kReadFailed = "no se pudo leer un registro que la operación usa, no se guardó ningún cambio: ";
}  // namespace

Transaction::Transaction(std::initializer_list<FileManager*> files, int seconds)
    : Transaction(std::vector<FileManager*>(files), seconds) {}

Transaction::Transaction(std::vector<FileManager*> files, int seconds, bool report)
    : files_(std::move(files)), report_(report) {
  Begin(seconds);
}

Transaction::~Transaction() {
  if (active_) Rollback();
}

// Stores the failure before looking at report_, so a quiet caller still finds it in Failure().
// Without a file the first manager is named, which needs files_ to be non-empty; Begin returns
// early otherwise.
int Transaction::Report(ErrorCode code, const std::string& text, FileManager* file) {
  FileManager& f = file ? *file : *files_.front();
  failure_ = storage::Error{code, text, nullptr};
  failed_ = &f;
  if (!report_) return Level::Notify;
  f.Errors().SetFile(f.MessageName());
  return f.ReportStorageError(FileManager::Op::Put, failure_);
}

void Transaction::Begin(int seconds) {
  if (files_.empty()) return;
  std::vector<storage::Table*> tables;
  for (FileManager* f : files_) {
    // A table that opens lazily opens now; one that is not open cannot take part.
    if (f->UseFile() != Level::Benign || !f->File().isOpen()) {
      f->SetError(static_cast<long>(ErrorCode::NotOpen), storage::errorText(ErrorCode::NotOpen));
      failure_ = storage::Error{ErrorCode::NotOpen, std::string(storage::errorText(ErrorCode::NotOpen)), nullptr};
      failed_ = f;
      if (!report_) return;
      f->Errors().SetFile(f->MessageName());
      f->Errors().Throw(Msg::UseClosedFile);
      return;
    }
    tables.push_back(&f->File());
  }
  if (tables.empty()) return;
  if (storage::inTransaction()) {
    // Inside another transaction: a savepoint of it, over tables it holds.
    for (std::size_t i = 0; i < tables.size(); ++i)
      if (!storage::inTransactionWith(*tables[i])) {
        Report(ErrorCode::LogoutActive, std::string(storage::errorText(ErrorCode::LogoutActive)), files_[i]);
        return;
      }
    outer_ = storage::transactionNumber();
    // Depth 0 stands both for a savepoint that failed and for a transaction that is not nested, so
    // a nested one that began has another depth.
    depth_ = storage::savepoint();
    if (depth_ == 0) {
      Report(ErrorCode::LogoutFailed, storage::lastError().text);
      return;
    }
    active_ = true;
    return;
  }
  if (!storage::logout(seconds > 0 ? seconds : kDefaultSeconds, tables)) {
    Report(ErrorCode::LogoutFailed, storage::lastError().text);
    return;
  }
  active_ = true;
  // Only an outermost transaction watches for failures; a nested one leaves reads_ empty, so its
  // Commit skips that check.
  reads_.emplace();
}

int Transaction::Commit() {
  if (!active_) return Level::Notify;
  if (const storage::Error* failed = reads_ ? reads_->first() : nullptr) {
    const std::string reason = std::string(kReadFailed) + failed->text;
    Rollback();
    return Report(ErrorCode::DriverError, reason);
  }
  // Cleared before the storage calls, so the destructor does not roll back again when the commit
  // fails.
  active_ = false;
  if (depth_ != 0) {
    // The outer transaction ended meanwhile: nothing of this one is left.
    if (storage::transactionNumber() == outer_ && storage::releaseSavepoint(depth_)) return Level::Benign;
    return Report(ErrorCode::LogoutFailed, storage::lastError().text);
  }
  if (storage::commit()) return Level::Benign;
  return Report(ErrorCode::LogoutFailed, storage::lastError().text);
}

void Transaction::Rollback() {
  if (!active_) return;
  active_ = false;
  if (depth_ != 0) {
    // The depth has meaning only within the transaction numbered outer_; once that one has ended,
    // nothing of this one is left to undo.
    if (storage::transactionNumber() == outer_) storage::rollbackToSavepoint(depth_);
    return;
  }
  storage::rollback();
}

}  // namespace kvl
