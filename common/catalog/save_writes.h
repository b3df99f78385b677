// Further writes of a member's form save: tables and writes that go in the
// save's one transaction after the record (inserting: a new one) is
// written; false undoes the whole save, as the failure says, and the form
// stays open. A member declares them once, as it is built.
//
// Namespace kvl::catalog.
#pragma once

#include <functional>
#include <vector>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/document.h"

namespace kvl::catalog {

struct Member;

struct SaveWrites {
  std::vector<AccessRef> tables;
  std::function<bool(bool inserting, SaveFailure&)> write;
};
void DeclareSaveWrites(const Member& member, SaveWrites writes);
// The member's further writes (null when it has none).
const SaveWrites* SaveWritesOf(const Member& member);

}  // namespace kvl::catalog
