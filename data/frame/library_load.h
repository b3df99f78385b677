// The load-time objects of a library and its once-only start-up and
// shut-down, shared by every library but KvlGen (data/frame/kvlgen.h).
//
// A library keeps one LibraryLoad for the life of the process. Its load
// object calls Construct when the library is loaded and Destruct when it is
// unloaded; its entry points KVL<LIB>_INIT and KVL<LIB>_KILL call Init and
// Kill with the chain of libraries it links against, in their order.
//
// Init acts on its first call only (the flag is set before anything else):
// it adopts the given error manager and settings store (a null keeps the
// library's own), attaches the error manager in use to the calling thread's
// file managers and then starts the chain with the same two arguments. Kill
// acts once, marks the library shut down and calls the chain's shut-downs;
// it releases nothing.
//
// Header only, so that every library carries its own copy of the code and
// none depends on another for it.
//
// Namespace: kvl.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "runtime/abc/error/error_class.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/windows/fuzzy.h"
#include "runtime/abc/windows/ini_class.h"
#include "runtime/abc/xplore/query_editor.h"

namespace kvl {

using LibraryInit = void (*)(ErrorClass* errors, INIClass* settings);
using LibraryKill = void (*)();

// The query editor's conditions and the first two entries of the query drop
// lists, in Spanish.
inline void SetQueryWizardTexts() {
  static const char* const conditions[] = {
      "Es Igual a", "No es Igual a", "Es Mayor que", "Es Menor que", "Es Mayor o Igual a",
      "Es Menor o Igual a", "Comienza con", "Contiene", "No Comienza con", "No Contiene",
      "Esta Seleccionado", "No Esta Seleccionado", "Está entre", "No esta entre",
      "Es este día de la semana (n)", "Es este día del mes (nn)", "Es este año (nnnn)", "Es este mes (nn)"};
  int number = 0;
  for (const char* text : conditions) TC_SETQWDISPLAYTEXT(text, ++number);
  TC_SETQWDISPLAYTEXT("Todos los Registros", xplore::kNoQueryText);
  TC_SETQWDISPLAYTEXT("Crear Query...", xplore::kNewQueryText);
}

class LibraryLoad {
 public:
  // name: the library's name ("KvlCom"); its settings file is name + ".INI".
  // queryTexts: the library has lists with saved queries and gives the query
  // drop lists their captions when it loads.
  LibraryLoad(std::string name, bool queryTexts) : name_(std::move(name)), queryTexts_(queryTexts) {}
  LibraryLoad(const LibraryLoad&) = delete;
  LibraryLoad& operator=(const LibraryLoad&) = delete;

  void Construct() {
    ErrorStatusClass::Current();
    settings_.Init(name_ + ".INI");
    settingsInUse_ = &settings_;
    // An error manager adopted before the load stays in place.
    if (errorsInUse_ == nullptr) errorsInUse_ = &errors_;
    fuzzy_.Init();
    fuzzy_.SetOption(FuzzyOption::CaseSensitive, false);
    fuzzy_.SetOption(FuzzyOption::WordOnly, false);
    if (queryTexts_) SetQueryWizardTexts();
  }

  void Destruct() {
    fuzzy_.Kill();
    settings_.Kill();
    settingsInUse_ = nullptr;
    errorsInUse_ = nullptr;
  }

  void Init(ErrorClass* errors, INIClass* settings, std::initializer_list<LibraryInit> chain) {
    if (initCalled_) return;
    initCalled_ = true;
    if (errors != nullptr) errorsInUse_ = errors;
    if (settings != nullptr) settingsInUse_ = settings;
    if (onFirstInit) onFirstInit(name_);
    if (errorsInUse_ != nullptr) AttachErrors(*errorsInUse_);
    for (LibraryInit next : chain) next(errors, settings);
  }

  void Kill(std::initializer_list<LibraryKill> chain) {
    if (killCalled_) return;
    killCalled_ = true;
    for (LibraryKill next : chain) next();
  }

  const std::string& Name() const { return name_; }
  bool InitCalled() const { return initCalled_; }
  bool KillCalled() const { return killCalled_; }
  // The error manager and settings store in use (null after the unload).
  ErrorClass* GlobalErrors() const { return errorsInUse_; }
  INIClass* INIMgr() const { return settingsInUse_; }
  ErrorClass& LocalErrors() { return errors_; }
  INIClass& LocalINIMgr() { return settings_; }
  FuzzyClass& FuzzyMatcher() { return fuzzy_; }

  // Told the library's name when its initialiser acts, before it attaches
  // its tables and starts its chain; for tracing the start-up.
  std::function<void(const std::string&)> onFirstInit;

 private:
  std::string name_;
  bool queryTexts_;
  bool initCalled_ = false;
  bool killCalled_ = false;
  ErrorClass errors_;
  INIClass settings_;
  FuzzyClass fuzzy_;
  ErrorClass* errorsInUse_ = nullptr;
  INIClass* settingsInUse_ = nullptr;
};

// The load object of a library: constructs its LibraryLoad at load and
// destructs it at unload.
class DllLoad {
 public:
  explicit DllLoad(LibraryLoad& load) : load_(load) { load_.Construct(); }
  ~DllLoad() { load_.Destruct(); }
  DllLoad(const DllLoad&) = delete;
  DllLoad& operator=(const DllLoad&) = delete;

 private:
  LibraryLoad& load_;
};

}  // namespace kvl
