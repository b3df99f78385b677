// The library's placeholder window: titled "Caption", no controls; it holds
// the two text-file tables open while it is shown.
#include "common/kvlcom.h"
#include "documents/kvldoc.h"
#include "tables/control.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

void KvlDocPaso() {
  ui::WindowModel m;
  m.title = "Caption";
  ui::Window window(m);
  OpenTables open({&*Access::KVL91400, &*Access::KVL91500});
  WindowManager manager;
  manager.Win = &window;
  manager.Errors = KvlComLoad().GlobalErrors();
  manager.ProcedureName = "KvlDocPaso";
  manager.Run();
}

namespace {
ui::ProcedureRegistration registerPlaceholder("KvlDocPaso", KvlDocPaso);
}  // namespace

}  // namespace kvl
