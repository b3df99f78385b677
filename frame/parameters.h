// The system parameters form: the settings records of every module, and the
// account structure file it keeps beside them.
//
// Namespace: kvl.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/accounting/account_structure.h"
#include "runtime/core/types.h"

namespace kvl {

class FileManager;

// "Parámetros del Sistema": creates the sales settings record when missing,
// runs the form until it is closed; OK saves every settings record in one
// transaction.
void UpdateKVL02000();
// The older, reduced edition of the same form: general data and taxis only,
// over the same records.
void UpdateKVL12000();

// The sales settings record, added with its initial values when the table
// holds none ("Parámetros del sistema no actualizados . . . " when it cannot
// be); the table open on this thread and the record in its buffer. False
// when there is no record; `added` tells whether it was added now.
bool EnsureSalesSettings(bool* added = nullptr);

// The tables the form reads, and the catalogs its look-ups read.
std::vector<FileManager*> ParametersFormTables();


}  // namespace kvl
