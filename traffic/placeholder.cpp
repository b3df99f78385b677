// The library's placeholder window: titled "Caption", no controls; it holds
// the comma-separated text table open while it is shown.
#include "common/kvlcom.h"
#include "tables/control.h"
#include "traffic/kvlliq.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

void DummyKvlLiq() {
  ui::WindowModel m;
  m.title = "Caption";
  m.at = {0, 0, 300, 200};
  m.font = "MS Sans Serif";
  m.fontSize = 8;
  ui::Window window(m);
  OpenTables open({&*Access::KVL91400});
  WindowManager manager;
  manager.Win = &window;
  manager.Errors = KvlLiqLoad().GlobalErrors();
  manager.ProcedureName = "DummyKvlLiq";
  manager.Run();
}

namespace {
ui::ProcedureRegistration registerPlaceholder("DummyKvlLiq", DummyKvlLiq);
}  // namespace

}  // namespace kvl
