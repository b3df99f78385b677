// How the storage shares the databases with other stations.
//
// A station that finds a database held by another's write waits for it
// (setBusyTimeout), then fails with the text "Archivo ocupado por otro
// usuario" and changes nothing.
//
// Namespace kvl::storage.
#pragma once

namespace kvl::storage {

// How much of a transaction's changes stays in memory until its commit, in
// KiB (default 256 MiB), for transactions begun afterwards. Other stations go
// on reading while a transaction writes; only one that changes more than this
// locks them out from then until its commit.
void setTransactionMemory(int kib);

// The longest one step of an online copy (backupDatabase) holds its read lock
// of the database, in milliseconds (default 20), for copies begun afterwards:
// a writer waits at most this long for the copy.
void setCopyStepTime(int ms);

}  // namespace kvl::storage
