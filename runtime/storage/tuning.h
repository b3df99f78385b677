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

}  // namespace kvl::storage
