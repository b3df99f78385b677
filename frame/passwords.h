// Users' passwords: the own password change "Cambia Password" and the
// supervisor's form over a user's password and supervisor switch.
//
// Passwords are kept only as salted one-way hashes in COL:KVL01607 (the rule
// of runtime/core/password.h, the same the login verifies by). No window here
// shows a password or a stored hash: entries are masked and start empty.
//
// Namespace: kvl.
#pragma once

namespace kvl {

// "Cambia Password": the logged-in user (GLO.USUACLAENTRO) gives his current
// password, then the new one twice; "&Acepta" stores the new hash. A user
// whose record is missing sees the window close without a message.
void CambiaPassword();

// The form over the collaborator in this thread's COL buffer (the list has
// read it). GLOBALREQUEST 2 change, 3 delete (confirmation and referential
// rules; the user's access rows go with him), 6 view; answer in
// GLOBALRESPONSE. An empty password entry keeps the stored hash.
void UpdateKVL01600PAS();

}  // namespace kvl
