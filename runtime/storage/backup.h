// Online copies of a folder's database while other users may be writing,
// the test that no other user is writing to it, and the tables it holds.
//
// Namespace kvl::storage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/storage/storage.h"

namespace kvl::storage {

// The database file of a folder ("" when the folder holds none).
std::string folderDatabase(const std::string& folder);

// The names of the tables stored in a folder's database ("KVL00100" …), or
// in the server schema its connection file names, in name order; empty when
// there is none.
std::vector<std::string> storedTables(const std::string& folder);

// Whether the table a name slot names ("…\SBA0100.Kdt") exists: stored in
// its folder's database or server schema (the name's stem, without regard to
// case), or as
// the named file itself, written by another program. Neither the database
// nor the file is created; a blank name gives false.
bool tableExists(std::string_view fileName);

// True when another connection (of this or another process) is in a write
// transaction on the folder's database. Asked once, without waiting.
bool writeInProgress(const std::string& folder);

// Copies the folder's database into targetFolder (created beforehand by the
// caller) under the database's own file name. The copy is one consistent
// state of the database, taken while others may go on writing; it is written
// under a temporary name and renamed only when complete, so a failed copy
// leaves nothing that looks like one. The pages are copied in short steps,
// each under a read lock of its own held at most a few hundredths of a
// second, so a writer waits at most one step; the pages that writers of the
// storage wrote between steps are copied again (page_log.h), so constant
// commits do not keep the copy from ending. Commits of a program outside the
// storage start the copy over; after a few such starts it takes the rest in
// one step, holding writers while it lasts. When others hold the database
// longer than the storage's wait (setBusyTimeout) it fails with LogoutFailed
// and the text "Archivo ocupado por otro usuario". False with err set on
// failure. progress, when given, is told after each step how many of the
// database's pages have been copied (a copy started over counts again).
using CopyProgress = std::function<void(std::int64_t copied, std::int64_t pages)>;
bool backupDatabase(const std::string& folder, const std::string& targetFolder, Error& err,
                    const CopyProgress& progress = {});

// The files of a folder that tables and settings are kept in beside its
// database ("KVL01010.Kdt" …): its regular files named "*.Kdt", without
// regard to case, by name in name order. The lock and temporary files of
// their writes are not among them.
std::vector<std::string> tableFiles(const std::string& folder);

// Copies one file of a folder into targetFolder under the same name,
// checked: the bytes read are written under a temporary name through to the
// disk, read back, compared, and only then given the name (replacing a file
// there). A file that a writer replaces meanwhile (by rename, as the settings
// files' writes do) is copied whole as it was before or after. False with err
// on failure, leaving nothing in the target. The copy is shared as
// shared_files.h says.
bool copyTableFile(const std::string& folder, const std::string& name, const std::string& targetFolder, Error& err);

}  // namespace kvl::storage
