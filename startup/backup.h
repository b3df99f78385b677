// The daily backup of the selected company: one folder per weekday under the
// company's backup folder + "Respaldo\", holding "Datos\" (a consistent copy
// of the data folder's database and a checked copy of each of its other
// table files), "Menu\" (the same of the working folder) and "Documentos\"
// (the XML files of every electronic document type). Restored into an empty
// folder, "Datos\" opens as the data folder with every table it had.
//
// Namespace kvl.
#pragma once

#include <set>
#include <string>

#include "runtime/core/types.h"

namespace kvl {

// The tables the lock pass makes sure no other station is writing.
const std::set<std::string>& BackupLockedTables();

// Marker file of the data folder while a copy stage runs, and its one line.
inline constexpr const char* kBackupMarker = "Lock.Sec";
inline constexpr const char* kBackupMarkerText = "\" B L O Q U E A  S I S T E M A \"";

// Writes the marker file into a data folder (replacing an earlier one).
void WriteMarker(const std::string& dataFolder);

// 1 when the lock pass found a table busy; the backup then copies nothing.
extern BYTE BackupBusy;

// The whole run, on the calling thread; for `today` (a day number).
void Respaldo();
void RespaldoOn(LONG today);
// The lock pass: its only output is BackupBusy.
void BloqueoArchivos();
// The copy of the electronic documents' XML files into today's folder.
void RespaldoCFD(const std::string& todayFolder);

}  // namespace kvl
