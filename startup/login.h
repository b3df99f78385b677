// Login to the selected company (window "Usuario y Password") and the
// default administrator of a company without users.
//
// The administrator's login name and initial password are installation
// settings, section "Administrador" of the program's settings file
// ("Kavrel.INI" in the working folder): "Usuario" (the login name) and
// "PasswordInicial" (a hash made by kvl::password::Hash; a clear text found
// there is hashed and the setting rewritten as its hash). Both missing: the
// shipped values, "PRYVE" and "PRYVE".
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/abc/windows/ini_class.h"
#include "runtime/core/types.h"

namespace kvl {

inline constexpr const char* kShippedAdministrator = "PRYVE";
inline constexpr const char* kAdministratorSection = "Administrador";
inline constexpr const char* kInitialPasswordKey = "PasswordInicial";

// Set to 1 by the login window only when the user confirms an accepted
// login; the company list clears it before opening the window.
extern BYTE LoginAccepted;

// The settings the login reads (the program's settings store; nullptr: the
// shipped values).
void SetInstallationSettings(INIClass* settings);

struct DefaultAdministrator {
  std::string login;
  std::string passwordHash;  // salted hash of the initial password
};
DefaultAdministrator InstallationAdministrator();

// Adds user 1 "ADMINISTRADOR" to an empty collaborator table and, in that
// case only, type 1 "ADMINISTRADOR" to an empty type table. False when the
// collaborator table was not empty or the add failed.
bool AddDefaultAdministrator();

// Checks a login against the collaborator table (which must be open): the
// user by login name, the password by its hash. True sets the user globals.
bool CheckLogin(const std::string& login, const std::string& password);

// True when a typed password is still the initial one: the shipped "PRYVE"
// or the installation's initial password.
bool IsShippedPassword(const std::string& password);

// The window; outputs are the user globals and LoginAccepted.
void Password_Acceso();

}  // namespace kvl
