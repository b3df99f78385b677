// The program Kavrel from process start to the company list and back: the
// process objects every library adopts, the start-up chain, the control
// folder (control file "KvlCon.dll" of the working folder, or the window
// "Base de Datos") and the closing steps.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/windows/fuzzy.h"
#include "runtime/abc/windows/ini_class.h"

namespace kvl {

// The objects the program owns and the libraries keep references to.
struct ProgramObjects {
  ErrorClass errors;
  INIClass settings;  // "Kavrel.INI"
  FuzzyClass fuzzy;   // ignores case, not restricted to whole words
};
ProgramObjects& Program();

// The installation's waybill-mode switch, entry "CartaPorte" of section
// "Instalacion" of "Kavrel.INI": 1 (also when missing) is a carrier working
// with waybills, anything else a workshop. Loaded into GLO.SIS[3] before the
// frame lays out its menu.
inline constexpr const char* kInstallationSection = "Instalacion";
inline constexpr const char* kWaybillModeKey = "CartaPorte";
void LoadWaybillMode(const INIClass& settings);

// Steps before Main: the storage's server driver (folders holding a
// connection file), process objects, start-up chain of the libraries.
void ProgramStart();
// Closing steps, after the company list's thread has ended.
void ProgramEnd();

inline constexpr const char* kControlFile = "KvlCon.dll";

// The working folder (the current folder), without a trailing separator.
std::string WorkingFolder();
// Entry "RUTA" of section "CONTROL" of the working folder's control file
// (blank when the file or the entry is missing).
std::string ReadControlFolder();
bool WriteControlFolder(const std::string& folder);

// 1 once a control folder is known (read non-blank, or confirmed in Control).
extern BYTE ControlFolderKnown;

// The modal window "Base de Datos".
void Control();
// Finds the control folder, names the control-folder tables and starts the
// company list on a thread of its own. Answers whether it started it.
bool Main();

}  // namespace kvl
