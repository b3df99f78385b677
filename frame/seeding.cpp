/*
 * Shows a small waiting window that fills the empty catalogs in two batches as soon as it opens,
 * starts the parameters form between them when the sales settings are missing, and then closes
 * itself.
 */
#include "frame/seeding.h"

#include <cstdint>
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

enum : ui::ControlId { kSeedPanel = 1, kSeedWait, kSeedText, kSeedBar };

// The waiting window: the catalogs are filled once it has opened, its bar
// following them, then it closes by itself.
struct SeedingWindow : WindowManager {
  int TakeWindowEvent() override {
    if (Event() == ui::EventKind::OpenWindow) {
      const std::vector<SeedCatalog>& all = DefaultCatalogs();
      const std::span<const SeedCatalog> catalogs(all);
      const auto bar = [this, total = all.size()](std::size_t offset) {
        // Each batch counts from its own start, so the offset keeps the bar from falling back.
        // With 15 catalogs the first batch of 12 ends at 1200 / 15 = 80, and the first catalog of
        // the second gives 1300 / 15 = 86.
        return [this, offset, total](std::size_t done, std::size_t) {
          Win->Set(kSeedBar, ui::Prop::Progress, static_cast<std::int64_t>((offset + done) * 100 / total));
        };
      };
      SeedEmptyCatalogs(catalogs.first(SeedCatalogsBeforeSettings), bar(0));
      if (!SalesSettingsExist() && ParametersProcedure()) ui::START(ParametersProcedure(), kStack);
      SeedEmptyCatalogs(catalogs.subspan(SeedCatalogsBeforeSettings), bar(SeedCatalogsBeforeSettings));
      // Posted rather than closed here, so the base class still handles the opening event first.
      Win->Post(ui::EventKind::CloseWindow);
    }
    return WindowManager::TakeWindowEvent();
  }
};

}  // namespace

void GeneraInicial() {
  ui::WindowModel m;
  m.controls = {d::At(d::Box(kSeedPanel), 0, 0, 170, 46), d::At(d::String(kSeedWait, "Un momento por favor..."), 10, 6),
                d::At(d::String(kSeedText, "Preparando los catálogos de la empresa…"), 10, 16),
                d::At(d::Named(d::Progress(kSeedBar, 0, 100), "?Avance"), 10, 28, 150, 10)};
  ui::Window window(m);
  SeedingWindow wm;
  wm.Win = &window;
  wm.Errors = KvlVenLoad().GlobalErrors();
  wm.ProcedureName = "GeneraInicial";
  wm.Run();
}

}  // namespace kvl
