// Online copies of a folder's database while other users may be writing,
// and the test that no other user is writing to it.
//
// Namespace kvl::storage.
#pragma once

#include <string>
#include <vector>

#include "runtime/storage/storage.h"

namespace kvl::storage {

// The database file of a folder ("" when the folder holds none).
std::string folderDatabase(const std::string& folder);

// The names of the tables stored in a folder's database ("KVL00100" …), in
// name order; empty when there is none.
std::vector<std::string> storedTables(const std::string& folder);

// True when another connection (of this or another process) is in a write
// transaction on the folder's database. Asked once, without waiting.
bool writeInProgress(const std::string& folder);

// Copies the folder's database into targetFolder (created beforehand by the
// caller) under the database's own file name. The copy is one consistent
// state of the database, taken while others may go on writing; it is written
// under a temporary name and renamed only when complete, so a failed copy
// leaves nothing that looks like one. False with err set on failure.
bool backupDatabase(const std::string& folder, const std::string& targetFolder, Error& err);

}  // namespace kvl::storage
