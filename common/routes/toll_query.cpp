// The toll cost of a route: the booths stored for it with their truck fees
// of 5 to 9 axles, added up into cash, toll tag and total, shown read-only.
#include <utility>

#include "common/routes/routes.h"
#include "data/frame/kvlgen.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// A sum's control id is its base plus the class index, so the cash sum for 7 axles (index 2) is
// control 52. New ids must stay clear of 50 to 54, 60 to 64 and 70 to 74.
enum : ui::ControlId {
  kRoutePrompt = 10, kRouteKey, kRouteName, kList = 20, kClose = 30,
  kCashPrompt = 40, kTagPrompt = 41, kTotalPrompt = 42, kRule = 43,
  kCash = 50, kTag = 60, kTotal = 70,  // five each, 5 to 9 axles
};

constexpr const char* kFeePicture = "n-14.2";
constexpr const char* kSumPicture = "n10.2";

std::string Shown(const Number& n, const char* picture) { return Format(n, Picture::Of(picture)); }

}  // namespace

// Each fee goes to exactly one of cash or tag and also to the total, so per class the total equals
// cash plus tag. A cash booth of 60 and a tag booth of 100 give 60, 100 and 160.
TollCost SumTolls(std::vector<TollBooth> booths) {
  TollCost cost;
  for (const TollBooth& b : booths)
    for (int k = 0; k < kTollClasses; ++k) {
      (b.tag ? cost.tag[k] : cost.cash[k]) += b.fees[k];
      cost.total[k] += b.fees[k];
    }
  // The booths are moved into the result only now, because the loop above still reads them.
  cost.booths = std::move(booths);
  return cost;
}

// Walks the route's links and fetches the booth each one names. A table that cannot be opened
// gives an empty cost, which the caller cannot tell from a route without booths.
TollCost RouteTolls(ULONG route) {
  std::vector<TollBooth> booths;
  FileManager& links = *Access::KVL03430;
  FileManager& tolls = *Access::KVL43400;
  if (links.Open() != Level::Benign) return {};
  // The links are already open here, so this early exit has to close them; each Open that succeeds
  // is paired with one Close.
  if (tolls.Open() != Level::Benign) {
    links.Close();
    return {};
  }
  // The links of the route in the order they were stored.
  links.ClearBuffer();
  // The route is set after the buffer is cleared, which would wipe it, and before SetAt, which
  // positions by it.
  CCRUT.KVL03431 = route;
  // SetAt only positions and TryNext reads, the first row included. The links of other routes
  // follow in the same key, so the route is compared again after each read.
  if (links.SetAt(KVL03430::FKID_RUTA) == Level::Benign)
    while (links.TryNext() == Level::Benign && CCRUT.KVL03431 == route) {
      if (!Fetch(KVL43400::PKID_CASETA, CCRUT.KVL03432)) continue;  // a booth no longer there
      TollBooth b;
      b.id = CCOB.KVL43401;
      b.key = std::string(CCOB.KVL43401A.Clip());
      b.description = std::string(CCOB.KVL43402.Clip());
      // The five fee fields are listed in class order, so index 0 is the fee for 5 axles and index
      // 4 the one for 9.
      const Decimal<11, 2>* fees[kTollClasses] = {&CCOB.KVL43412, &CCOB.KVL43413, &CCOB.KVL43414, &CCOB.KVL43415,
                                                  &CCOB.KVL43416};
      for (int k = 0; k < kTollClasses; ++k) b.fees[k] = *fees[k];
      // Only the value 1 makes it a tag booth; with any other value its fees count as cash.
      b.tag = CCOB.KVL43417 == 1;
      booths.push_back(std::move(b));
    }
  tolls.Close();
  links.Close();
  return SumTolls(std::move(booths));
}

// The key and description are only displayed; the booths and sums depend on the route id alone.
void ConsultaCasetasCobro(ULONG route, const std::string& key, const std::string& description) {
  // Filled once, from what is stored.
  const TollCost cost = RouteTolls(route);
  // The column order must match the cells built for each row below: id, key, description, five
  // fees, tag.
  std::vector<ui::Column> columns = {d::Col("Iden.", 28, "n_6", ui::Align::Right), d::Col("Clave", 28, "s6"),
                                     d::Col("Descripción", 160, "s60")};
  for (int axles = 5; axles <= 9; ++axles)
    columns.push_back(d::Col(std::to_string(axles) + " Ejes", 52, kFeePicture, ui::Align::Right));
  columns.push_back(d::Col("IAVE", 20, "s2"));
  ui::WindowModel model;
  model.title = "Consulta Casetas de Cobro";
  model.icon = "~Vorn.ico";
  model.controls = {d::Prompt(kRoutePrompt, "Ruta:"), d::String(kRouteKey, key, "", "@s6"),
                    d::String(kRouteName, std::string(text::Clip(text::Truncate(description, 40))), "", "@s40"),
                    d::List(kList, columns, "?Casetas")};
  const std::pair<ui::ControlId, const char*> rows[] = {{kCashPrompt, "Efectivo:"}, {kTagPrompt, "IAVE:"},
                                                         {kTotalPrompt, "TOTAL:"}};
  // Each pass adds one line of the summary: its prompt, then five sums. The prompt's id selects
  // both the first control id and the array of sums, so a new line needs both choices extended.
  for (const auto& [prompt, caption] : rows) {
    if (prompt == kTotalPrompt) model.controls.push_back(d::Line(kRule));
    model.controls.push_back(d::Prompt(prompt, caption));
    const ui::ControlId first = prompt == kCashPrompt ? kCash : prompt == kTagPrompt ? kTag : kTotal;
    const auto& sums = prompt == kCashPrompt ? cost.cash : prompt == kTagPrompt ? cost.tag : cost.total;
    for (int k = 0; k < kTollClasses; ++k)
      model.controls.push_back(d::Named(d::String(first + k, Shown(sums[k], kSumPicture)),
                                        std::string(caption) + std::to_string(k + 5)));
  }
  model.controls.push_back(d::Tip(d::Button(kClose, "&Cierra", true, ui::StdAction::Close), "Cierra la Ventana"));

  // The model is moved into the window here, so every control must have been added before this
  // point.
  ui::Window window(std::move(model));
  WindowManager wm;
  wm.Win = &window;
  wm.Errors = KvlGenLibrary().errorsInUse;
  wm.ProcedureName = "ConsultaCasetasCobro";
  wm.CancelControl = kClose;
  std::vector<ui::ListRow> shown;
  for (const TollBooth& b : cost.booths) {
    // Nine cells per booth, in the order of the columns: three that identify it, five fees and the
    // tag mark.
    std::vector<std::string> cells = {Shown(Number(static_cast<std::int64_t>(b.id)), "n_6"), b.key, b.description};
    for (const auto& fee : b.fees) cells.push_back(Shown(fee, kFeePicture));
    cells.push_back(b.tag ? "SI" : "NO");
    shown.push_back(d::Row(std::move(cells)));
  }
  window.SetRows(kList, std::move(shown));
  wm.Run();
}

}  // namespace kvl
