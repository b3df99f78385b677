// A chart area inside a window: a picture control that shows a GraphClass
// drawn at the control's size, on every window server.
//
// A left click on the picture goes to the chart (GraphClass::Click, so a
// click on a bar drills down); a right click opens the area's menu: the 3D
// effect, zoom steps, print at the size shown, print fitted to the page,
// save the picture again and save it under a name chosen by the user.
// With tipText given, the mouse resting on a node shows the text it gives
// for that node (the picture's tip areas, on every window server).
//
//   m.controls.push_back(ChartArea::Declare(kChart, 4, 80, 400, 150));
//   ChartArea area;
//   area.Init(window, kChart, chart, 2, 2, 2, 2);
//   ... in the event loop: if (area.TakeEvent(window.Current())) continue;
//
// Namespace kvl::report.
#pragma once

#include <functional>
#include <string>

#include "runtime/report/chart.h"
#include "runtime/report/page.h"
#include "runtime/ui/model.h"

namespace kvl::ui {
class Window;
struct Event;
}  // namespace kvl::ui

namespace kvl::report {

class ChartArea {
 public:
  ChartArea() = default;
  ~ChartArea();
  ChartArea(const ChartArea&) = delete;
  ChartArea& operator=(const ChartArea&) = delete;

  // The picture control of a chart area at a place of a window (dialog units).
  static ui::Control Declare(ui::ControlId id, int x, int y, int w, int h, std::string name = "?Grafica");

  // Binds the area to its control and chart; margins are per cent of the
  // area's width (left, right) and height (top, bottom).
  void Init(ui::Window& window, ui::ControlId control, GraphClass& chart, double left = 2.0, double top = 2.0,
            double right = 2.0, double bottom = 2.0);
  // Draws the chart again into the control.
  void Refresh();
  // The text shown for a node of the chart under the mouse; none: no tips.
  std::function<std::string(const ChartHit&)> tipText;
  // A click or right click on the area: handled (true), else not its event.
  bool TakeEvent(const ui::Event& event);
  // Releases the picture shown; the area then does nothing.
  void Kill();

  // The menu's actions, as the right click offers them.
  void Toggle3D();
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  // Prints one page: the chart at the size it is shown, or fitted to the
  // printable part of the page. False when the print job failed (the user
  // is told).
  bool Print(bool bestFit);
  // Writes the picture to a PNG file; false when it could not be written
  // (the user is told).
  bool SaveTo(const std::string& file);
  // Save: to the file saved last, asking for one the first time. Save as:
  // always asks. False when cancelled or not written.
  bool Save();
  bool SaveAs();

  // The page drawn last (the area's picture before rendering).
  const Page& Shown() const { return shown_; }
  // The menu's items as POPUP shows them.
  std::string MenuText() const;

  // Zoom steps of the menu, in per cent.
  static constexpr int kZooms[] = {500, 300, 200, 100, 50, 25};
  static constexpr const char* kSaveTitle = "Guardar Gráfica";
  static constexpr const char* kSaveMask = "Imagen PNG|*.png";
  static constexpr const char* kNotice = "A V I S O";

 private:
  // The area's size in report units and the page the chart is drawn on at
  // the zoom (the chart centred, so a zoom shows the middle larger).
  Page Drawn();
  Rect Inner(Units w, Units h) const;
  // The nodes' texts as the picture's tip areas.
  void ShowTips();

  ui::Window* window_ = nullptr;
  ui::ControlId control_ = 0;
  GraphClass* chart_ = nullptr;
  double margins_[4] = {2.0, 2.0, 2.0, 2.0};
  int zoom_ = 100;
  std::string picture_;   // the temporary picture the control shows
  std::string savedTo_;   // the file Save writes
  Page shown_;
  Units offsetX_ = 0, offsetY_ = 0;  // where the chart stands on the page drawn
};

}  // namespace kvl::report
