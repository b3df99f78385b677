#pragma once
// Reading a table a page at a time with the reads each record needs under
// one read lock of their database, and reading every record of a key's
// leading values in one statement, through file managers.
//
// Namespace: kvl.

#include <functional>
#include <span>
#include <vector>

#include "runtime/abc/files/file_manager.h"

namespace kvl {

// Calls each with every record of the table whose first parts components of
// key equal those set in its buffer by fill (after the buffer is cleared), in
// the key's order, in one read; each answers false to stop. Nothing is read
// (and nothing shown) when the table cannot be used.
void ReadEqual(FileManager& file, const storage::KeyDesc& key, int parts, const std::function<void()>& fill,
               const std::function<bool()>& each);
// Inside each() of ReadEqual or ReadOn: how many records that read hands
// over in all (to make room for them once); 0 when not known.
std::size_t RecordsHanded(FileManager& file);

// Calls each with every record after the table's position (set by SetAt),
// in the key's order, read in pages of next() done in one read each, until
// each answers false or the table ends. With tables given, each page and
// the reads each makes of them share one read lock of their database (as
// ReadPages): each then reads only, and shows nothing. With fields given,
// the walk's reads of the table fetch only those and its keys' fields
// (ReadFieldsOnly), each()'s own reads of it too.
void ReadOn(FileManager& file, const std::function<bool()>& each, const std::vector<FileManager*>& together = {},
            std::span<const storage::FieldId> fields = {});

// Calls page() again and again, each call under one read lock of the tables
// given (opened before the lock is taken; a table that cannot be used is left
// out), and after() once that lock is released, until page() answers fewer
// than count records (or less than 0). Inside page() only reads that show
// nothing belong: another station's commit waits while the lock lasts; a
// read that may show a message goes into after().
void ReadPages(const std::vector<FileManager*>& tables, int count, const std::function<int()>& page,
               const std::function<void()>& after = {});

}  // namespace kvl
