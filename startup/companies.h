// The company list (window "Empresas"), which opens the company form
// (startup/company_form.h), and the choice of a company: globals, binding,
// login, the daily backup when it is due and the main frame on the list's
// thread.
//
// Namespace kvl.
#pragma once

#include <functional>
#include <string>

#include "runtime/core/types.h"

namespace kvl {

// Today's backup folder name for a date: weekday without accents, a blank,
// the day of the month in two digits ("Miercoles 05").
std::string BackupFolderName(LONG date);

// The backup is due for the company in KAVREL: its backup user is the
// logged-in user and its backup folder's "Respaldo\" holds no entry named
// as today's folder (the folder is created when missing).
bool BackupDue(LONG today);

// The main frame run after a login: Ventas unless a test sets another.
void SetFrameProcedure(std::function<void()> frame);

void BrowseKVL00000();

}  // namespace kvl
