#include "receivables/maintenance/windows.h"
#include "receivables/reports/frame.h"
#include "runtime/ui/declare.h"

namespace kvl::maintenance {

namespace {
namespace d = ui::declare;
// The explanation's two lines and the bar: wide enough for the longer line.
constexpr int kLineWidth = 310;
}  // namespace

rcvreports::WindowOptions UpkeepOptions(std::string title, std::string procedure, std::string runTip,
                                        const char* lineOne, const char* lineTwo, std::vector<ui::Control> own,
                                        ui::ControlId progress) {
  rcvreports::WindowOptions o;
  o.title = std::move(title);
  o.procedure = std::move(procedure);
  o.runText = "&Acepta";
  o.runTip = std::move(runTip);
  o.dates = rcvreports::Dates::None;
  o.orders = false;
  o.nothing.clear();
  o.leading = {d::At(d::String(rcvreports::kMemberControls, lineOne), 4, 4, kLineWidth, 9),
               d::At(d::String(rcvreports::kMemberControls + 1, lineTwo), 4, 13, kLineWidth, 9)};
  o.extras = std::move(own);
  o.extras.push_back(d::Prompt(progress, "Avance:"));
  o.extras.push_back(d::Named(d::Sized(d::Progress(progress + 1, 0, 100), kLineWidth), "LOC:PROGRES"));
  return o;
}

void Advance(ui::Window* w, ui::ControlId bar, std::size_t done, std::size_t total) {
  if (w) w->Set(bar, ui::Prop::Progress, static_cast<std::int64_t>(total == 0 ? 0 : done * 100 / total));
}

}  // namespace kvl::maintenance
