#include "runtime/report/chart_area.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "runtime/core/private_folder.h"
#include "runtime/report/output.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::report {

namespace {

// Dialog units to thousandths of an inch: 64 units to the inch.
Units FromDlu(int dlu) { return static_cast<Units>(static_cast<long long>(dlu) * 1000 / 64); }

// A picture file for one chart area, in a folder of the temporary folder that
// only this user may read (charts show business data).
std::string AreaPictureFile() {
  static std::atomic<unsigned> counter{0};
  // Made with the process's first picture, removed with what it holds as the
  // process ends.
  static const path::PrivateFolder folder("kvl-chart");
  if (!folder.Made()) return {};  // nowhere to write: the picture is not made
  const std::filesystem::path& dir = folder.Folder();
  return (dir / (std::to_string(counter++) + ".png")).string();
}

constexpr int kScreenDpi = 96;
constexpr Units kPrintMargin = 500;

// Menu positions (the items that are not separators, 1-based).
constexpr int kItem3D = 1, kFirstZoom = 2;
constexpr int kItemPrint = kFirstZoom + static_cast<int>(std::size(ChartArea::kZooms));
constexpr int kItemBestFit = kItemPrint + 1, kItemSave = kItemPrint + 2, kItemSaveAs = kItemPrint + 3;

}  // namespace

ChartArea::~ChartArea() { Kill(); }

ui::Control ChartArea::Declare(ui::ControlId id, int x, int y, int w, int h, std::string name) {
  ui::Control c = ui::declare::At(ui::declare::Named(ui::declare::Image(id, ""), std::move(name)), x, y, w, h);
  c.stretch = true;
  return c;
}

void ChartArea::Init(ui::Window& window, ui::ControlId control, GraphClass& chart, double left, double top,
                     double right, double bottom) {
  window_ = &window;
  control_ = control;
  chart_ = &chart;
  margins_[0] = left;
  margins_[1] = top;
  margins_[2] = right;
  margins_[3] = bottom;
}

Rect ChartArea::Inner(Units w, Units h) const {
  const auto part = [](Units size, double percent) { return static_cast<Units>(size * percent / 100.0); };
  const Units l = part(w, margins_[0]), t = part(h, margins_[1]);
  return {l, t, std::max<Units>(w - l - part(w, margins_[2]), 1), std::max<Units>(h - t - part(h, margins_[3]), 1)};
}

Page ChartArea::Drawn() {
  const ui::Control* c = window_->Find(control_);
  const Units w = std::max<Units>(FromDlu(c ? c->at.w : 0), 1), h = std::max<Units>(FromDlu(c ? c->at.h : 0), 1);
  // The page is the area seen at the zoom; the chart keeps the area's size,
  // centred on it.
  const Units pw = std::max<Units>(static_cast<Units>(static_cast<long long>(w) * 100 / zoom_), 1);
  const Units ph = std::max<Units>(static_cast<Units>(static_cast<long long>(h) * 100 / zoom_), 1);
  Page page(PageSize{pw, ph}, Orientation::Portrait);
  offsetX_ = (pw - w) / 2;
  offsetY_ = (ph - h) / 2;
  Rect inner = Inner(w, h);
  inner.x += offsetX_;
  inner.y += offsetY_;
  chart_->Draw(page, inner);
  return page;
}

void ChartArea::Refresh() {
  if (!window_ || !chart_) return;
  shown_ = Drawn();
  // A new file each time, so no renderer shows a picture it kept of the old.
  std::string file;
  if (const PagePictureWriter writer = GetPagePictureWriter()) {
    file = AreaPictureFile();
    if (!writer(shown_, file, kScreenDpi * zoom_ / 100)) file.clear();
  }
  window_->Set(control_, ui::Prop::File, file);
  ShowTips();
  if (!picture_.empty()) {
    std::error_code ec;
    std::filesystem::remove(picture_, ec);
  }
  picture_ = file;
}

// The nodes drawn, each with its text, where the picture shows them: the
// page is the area seen at the zoom, so a page point times the zoom is the
// area's point.
void ChartArea::ShowTips() {
  if (!tipText) return;
  const auto dlu = [this](Units u) {
    return static_cast<int>(static_cast<long long>(u) * zoom_ / 100 * 64 / 1000);
  };
  std::vector<ui::TipArea> areas;
  for (const GraphClass::Target& t : chart_->Targets()) {
    std::string text = tipText(t.hit);
    if (text.empty()) continue;
    const int x = dlu(t.box.x), y = dlu(t.box.y);
    areas.push_back({{x, y, std::max(dlu(t.box.Right()) - x, 1), std::max(dlu(t.box.Bottom()) - y, 1)}, std::move(text)});
  }
  window_->Set(control_, ui::Prop::TipAreas, std::move(areas));
}

std::string ChartArea::MenuText() const {
  const bool on = chart_ && chart_->Is3D();
  std::string menu = std::string(on ? "+" : "") + "Efecto 3D|-";
  for (int z : kZooms) menu += std::string("|") + (z == zoom_ ? "+" : "") + "Zoom " + std::to_string(z) + " %";
  menu += "|-|Imprimir|Imprimir ajustado a la página|-|Guardar|Guardar como...";
  return menu;
}

bool ChartArea::TakeEvent(const ui::Event& e) {
  if (!window_ || !chart_ || e.control != control_ || e.kind != ui::EventKind::Accepted) return false;
  if (e.key == ui::key::MouseLeft) {
    const Units x = static_cast<Units>(static_cast<long long>(FromDlu(e.at.x)) * 100 / zoom_);
    const Units y = static_cast<Units>(static_cast<long long>(FromDlu(e.at.y)) * 100 / zoom_);
    chart_->Click(x, y);
    return true;
  }
  if (e.key != ui::key::MouseRight) return false;
  const int chosen = ui::POPUP(MenuText());
  if (chosen == kItem3D)
    Toggle3D();
  else if (chosen >= kFirstZoom && chosen < kItemPrint)
    SetZoom(kZooms[chosen - kFirstZoom]);
  else if (chosen == kItemPrint || chosen == kItemBestFit)
    Print(chosen == kItemBestFit);
  else if (chosen == kItemSave)
    Save();
  else if (chosen == kItemSaveAs)
    SaveAs();
  return true;
}

void ChartArea::Toggle3D() {
  if (!chart_) return;
  chart_->Set3D(!chart_->Is3D());
  Refresh();
}

void ChartArea::SetZoom(int percent) {
  zoom_ = std::clamp(percent, 10, 1000);
  Refresh();
}

bool ChartArea::Print(bool bestFit) {
  if (!window_ || !chart_) return false;
  Page page(kLetter, Orientation::Landscape);
  const Rect printable{kPrintMargin, kPrintMargin, page.Width() - 2 * kPrintMargin,
                       page.Height() - 2 * kPrintMargin};
  if (bestFit) {
    chart_->Draw(page, printable);
  } else {
    const ui::Control* c = window_->Find(control_);
    Rect inner = Inner(FromDlu(c ? c->at.w : 0), FromDlu(c ? c->at.h : 0));
    inner.x += kPrintMargin;
    inner.y += kPrintMargin;
    inner.w = std::min(inner.w, printable.Right() - inner.x);
    inner.h = std::min(inner.h, printable.Bottom() - inner.y);
    chart_->Draw(page, inner);
  }
  std::unique_ptr<PrinterDevice> printer = MakeDefaultPrinter();
  const bool printed = printer && HANDLECOPIES(*printer, Pages{page}, 1, "Gráfica");
  // The drawing on the screen is the one clicks are found on again.
  Refresh();
  if (!printed)
    ui::MESSAGE(printer ? PrintFailedText(*printer) : std::string("No se pudo imprimir la gráfica"),
                kPrintFailedTitle, ui::MessageIcon::Exclamation);
  return printed;
}

bool ChartArea::SaveTo(const std::string& file) {
  if (!window_ || !chart_) return false;
  const Page page = Drawn();
  const PagePictureWriter writer = GetPagePictureWriter();
  const bool written = writer && writer(page, file, kScreenDpi * zoom_ / 100);
  if (!written) {
    ui::MESSAGE("No se pudo guardar la gráfica en " + file, kNotice, ui::MessageIcon::Exclamation);
    return false;
  }
  savedTo_ = file;
  return true;
}

bool ChartArea::Save() { return savedTo_.empty() ? SaveAs() : SaveTo(savedTo_); }

bool ChartArea::SaveAs() {
  std::string file = savedTo_.empty() ? std::string("Grafica.png") : savedTo_;
  if (!ui::FILEDIALOG(kSaveTitle, file, kSaveMask, ui::file::Save)) return false;
  return SaveTo(WithExtension(file, ".png"));
}

void ChartArea::Kill() {
  if (!picture_.empty()) {
    std::error_code ec;
    std::filesystem::remove(picture_, ec);
    picture_.clear();
  }
  window_ = nullptr;
  chart_ = nullptr;
}

}  // namespace kvl::report
