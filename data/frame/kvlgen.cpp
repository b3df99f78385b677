#include "data/frame/kvlgen.h"

#include "data/frame/globals.h"
#include "data/frame/modules.h"
#include "data/frame/registration.h"
#include "kavrel_schema.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/ui/thread.h"

namespace kvl {

namespace {

// Written while the library loads and by the first KVLGEN_INIT, which the
// program calls on its first thread before it starts any other.
constinit KvlGenState state;

// Every table of the library in the registry, whatever order the library's
// static objects are made in (a label registered twice keeps its first).
void RegisterDeclarations() {
  for (const storage::TableDesc* table : schemaTables()) {
    if (table != nullptr) storage::registry().add(*table);
  }
}

// The load object of the library.
DllInitializer loadObject;

}  // namespace

const KvlGenState& KvlGenLibrary() { return state; }
DllInitializer& KvlGenLoad() { return loadObject; }

void DllInitializer::Construct() {
  // The loading thread is thread 1 of the window layer.
  (void)ui::THREAD();
  ErrorStatusClass::Current();
  settings_.Init("KvlGen.INI");
  state.settingsInUse = &settings_;
  if (state.errorsInUse == nullptr) {
    state.errorsInUse = &errors_;
    SetErrorsInUse(&errors_);
  }
  RegisterDeclarations();
  std::vector<const storage::TableDesc*> order = DictionaryTableOrder();
  SetDictionaryOrder(order);
  // The record buffers are bound by static objects of the library that may
  // be made after this one; until they are, the first use on this thread
  // builds its managers (on this thread, before anything uses them).
  if (!order.empty() && ThreadRecord(*order.front()) != nullptr) DictionaryInit();
  fuzzy_.Init();
  fuzzy_.SetOption(FuzzyOption::CaseSensitive, false);
  fuzzy_.SetOption(FuzzyOption::WordOnly, false);
  RegisterTablesForUpgrade();
  hooks_ = ui::AddThreadHooks(
      [] {
        GLOBALREQUEST = 0;
        GLOBALRESPONSE = 0;
        VCRREQUEST = 0;
        ErrorStatusClass::Current();
        DictionaryThreadInit();
      },
      [] { DictionaryThreadKill(); });
}

void DllInitializer::Destruct() {
  ui::RemoveThreadHooks(hooks_);
  fuzzy_.Kill();
  settings_.Kill();
  state.settingsInUse = nullptr;
  if (state.errorsInUse != nullptr) SetErrorsInUse(nullptr);
  state.errorsInUse = nullptr;
}

void DictionaryThreadInit() {
  if (ui::THREAD() != 1) DictionaryInit();
}

void DictionaryThreadKill() { DictionaryKill(); }

void KVLGEN_INIT(ErrorClass* errors, INIClass* settings) {
  if (state.initialised) return;
  state.initialised = true;
  if (errors != nullptr) {
    state.errorsInUse = errors;
    SetErrorsInUse(errors);
  }
  if (settings != nullptr) state.settingsInUse = settings;
  if (state.errorsInUse != nullptr) AttachErrors(*state.errorsInUse);
}

void KVLGEN_KILL() { state.shutDown = true; }

void AcercaDeKvlGen() { GLO.VERSION = KvlGenVersion; }

}  // namespace kvl
