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
// Namespace: kvl.

#include <initializer_list>
#include <vector>

#include "runtime/abc/files/file_manager.h"

namespace kvl {

class Transaction {
 public:
  // Seconds to wait for the transaction to begin when none is given.
  static constexpr int kDefaultSeconds = 10;

  Transaction(std::initializer_list<FileManager*> files, int seconds = kDefaultSeconds);
  explicit Transaction(std::vector<FileManager*> files, int seconds = kDefaultSeconds);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // True once begun, until it is committed or rolled back.
  bool Begun() const { return active_; }
  // Makes the writes permanent. Level::Benign; when the commit fails,
  // everything is undone and the failure reported (Level::Notify or what the
  // message answers).
  int Commit();
  // Undoes every write of the transaction.
  void Rollback();

 private:
  void Begin(int seconds);

  std::vector<FileManager*> files_;
  bool active_ = false;
};

}  // namespace kvl
