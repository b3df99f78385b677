// Demo procedures on the window manager (not windows of the system): a
// catalog list and its form working on one thread's record buffer under the
// request protocol.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "runtime/abc/windows/window_manager.h"

namespace kvl::demo {

// The error manager the demo windows register their names with.
ErrorClass& DemoErrors();

// The thread's record buffer of the demo table.
struct DemoRecord {
  long id = 0;
  std::string name;
};
extern thread_local DemoRecord DEM;

// The demo table, shared by every thread.
struct DemoTable {
  std::mutex mutex;
  std::vector<DemoRecord> rows;
};
DemoTable& TheDemoTable();
void ResetDemoTable();

// "Demo Catálogo": list with Agrega / Modifica / Ver / Selecciona / Cierra.
// Reads GLOBALREQUEST: 4 shows Selecciona and answers the chosen row in DEM.
void BrowseDemo();
// "Agrega Demo" / "Modifica Demo" / "View Record" on DEM; answers 1 when
// saved, else 2.
void UpdateDemo();

// What a caller on its own thread saw: the response and DEM afterwards.
struct Seen {
  bool done = false;
  int response = -1;
  std::string name;
  std::string procedureAfter = "?";  // the registered name once all closed
};
struct CallerSaw {
  std::mutex mutex;
  Seen seen;
};
CallerSaw& TheCallerSaw();
// Calls BrowseDemo with the given request and notes what it answered.
void CallBrowseDemo(BYTE request);

}  // namespace kvl::demo
