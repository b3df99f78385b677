#include "frame/seeding.h"

#include <span>

#include "frame/kvlven.h"
#include "frame/seeding_catalogs.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"

namespace kvl {

namespace {

namespace d = ui::declare;

constexpr int kStack = 25000;

// The waiting window: the catalogs are filled once it has opened, then it
// closes by itself.
struct SeedingWindow : WindowManager {
  int TakeWindowEvent() override {
    if (Event() == ui::EventKind::OpenWindow) {
      const std::vector<SeedCatalog>& all = DefaultCatalogs();
      const std::span<const SeedCatalog> catalogs(all);
      SeedEmptyCatalogs(catalogs.first(SeedCatalogsBeforeSettings));
      if (!SalesSettingsExist() && ParametersProcedure()) ui::START(ParametersProcedure(), kStack);
      SeedEmptyCatalogs(catalogs.subspan(SeedCatalogsBeforeSettings));
      Win->Post(ui::EventKind::CloseWindow);
    }
    return WindowManager::TakeWindowEvent();
  }
};

}  // namespace

void GeneraInicial() {
  ui::WindowModel m;
  m.controls = {d::At(d::Box(1), 0, 0, 120, 30), d::At(d::String(2, "Un momento por favor..."), 10, 10)};
  ui::Window window(m);
  SeedingWindow wm;
  wm.Win = &window;
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.ProcedureName = "GeneraInicial";
  wm.Run();
}

}  // namespace kvl
