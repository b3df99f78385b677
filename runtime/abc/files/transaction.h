#pragma once
// Transaction: one transaction over the tables of several file managers, for
// writes that must all be saved or none.
//
//   Transaction t({Access::KVL01000, Access::KVL03000});
//   if (!t.Begun()) return;          // already reported
//   ... writes through the managers ...
//   if (failed) t.Rollback(); else t.Commit();
//
// Begin waits up to the given seconds for other users' writes to end; when it
// cannot begin, the error manager of the first manager reports the file
// layer's message LogoutFailed (or the open failure of a table that is not
// open) and nothing has started. Writes of this thread to the tables' files
// are then part of it until Commit or Rollback. A transaction neither
// committed nor rolled back is rolled back when it goes out of scope.
//
// Begun while the thread is inside another transaction, it joins that one as
// a savepoint: its Rollback (or its scope ending) undoes its own writes
// alone and the outer one goes on and may still commit; its Commit keeps
// its writes as part of the outer one, which decides in the end (an outer
// rollback undoes them too). Its tables must all take part in the outer
// transaction: one of another folder is refused as a second transaction is.
//
// Namespace: kvl.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/files/file_manager.h"

namespace kvl {

class Transaction {
 public:
  // Seconds to wait for the transaction to begin when none is given.
  static constexpr int kDefaultSeconds = 10;

  Transaction(std::initializer_list<FileManager*> files, int seconds = kDefaultSeconds);
  // report false: a failure to begin or to commit shows nothing; Failure()
  // tells what it was (for a caller that reports once everything is undone).
  explicit Transaction(std::vector<FileManager*> files, int seconds = kDefaultSeconds, bool report = true);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // True once begun, until it is committed or rolled back.
  bool Begun() const { return active_; }
  // Joined an enclosing transaction as a savepoint.
  bool Nested() const { return depth_ != 0; }
  // Makes the writes permanent. Level::Benign; when the commit fails,
  // everything is undone and the failure reported (Level::Notify or what the
  // message answers).
  int Commit();
  // Undoes every write of the transaction.
  void Rollback();
  // Why it could not begin or commit (code None when it did).
  const storage::Error& Failure() const { return failure_; }
  FileManager* FailedFile() const { return failed_; }

 private:
  void Begin(int seconds);

  // Reports a failure to begin or end through the first manager.
  int Report(storage::ErrorCode code, const std::string& text, FileManager* file = nullptr);

  std::vector<FileManager*> files_;
  bool active_ = false;
  bool report_ = true;
  storage::Error failure_;
  FileManager* failed_ = nullptr;  // the manager failure_ concerns
  int depth_ = 0;                // the savepoint's depth when nested
  std::uint64_t outer_ = 0;      // the enclosing transaction's number
  std::optional<storage::FailureWatch> reads_;  // the database's failures since it began

};

}  // namespace kvl
