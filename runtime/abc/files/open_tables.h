#pragma once
// OpenTables: opens file managers for a scope and closes those it opened
// when the scope ends (each manager counts its opens, so a table the
// caller's window has open stays open). A manager that cannot be opened is
// left out; its next use reports why. The opens go together
// (storage::OpenTogether): the tables a new company lacks are made at one
// commit.
//
// Namespace: kvl.

#include <initializer_list>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/storage/read_together.h"

namespace kvl {

class OpenTables {
 public:
  explicit OpenTables(std::initializer_list<FileManager*> tables) { OpenAll(tables.begin(), tables.end()); }
  explicit OpenTables(const std::vector<FileManager*>& tables) { OpenAll(tables.begin(), tables.end()); }
  ~OpenTables() {
    for (FileManager* t : opened_) t->Close();
  }
  OpenTables(const OpenTables&) = delete;
  OpenTables& operator=(const OpenTables&) = delete;

 private:
  template <class It>
  void OpenAll(It first, It last) {
    const storage::OpenTogether together;
    for (; first != last; ++first)
      if (*first != nullptr && (*first)->Open() == Level::Benign) opened_.push_back(*first);
  }
  std::vector<FileManager*> opened_;
};

}  // namespace kvl
