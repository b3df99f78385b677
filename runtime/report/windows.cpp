/*
 * Builds the report windows: a function fills a ui::WindowModel, opens a ui::Window on it, handles
 * what Accept delivers and hands the user's choice back as a plain value. The question box, the
 * previewer and the chart window live within one call. WindowReportUi puts the boxes and the
 * previewer behind ReportUi and keeps one window between calls, the progress window in progress_,
 * which ProgressOpen makes and ProgressClose ends. The previewer and the chart show pages as
 * picture files, written to a private folder and removed after the event loop.
 */
#include "runtime/report/windows.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "runtime/core/private_folder.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::report {

namespace d = ui::declare;

namespace {

// Splits at line feeds and keeps empty pieces: "a\n" gives "a" and an empty line, and an empty
// text still gives one line, which is why AskButtons tests for an empty text itself.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? nl : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

// Text lines get ids counting up from 1 and button i gets kFirstButton + i, so the field number of
// an event tells which button it came from.
constexpr ui::ControlId kFirstButton = 100;

}  // namespace

// The answer starts at 0 and changes only when a button is accepted, so closing the box in another
// way answers 0. Control 101 gives 101 - 100 + 1 = 2, the second button.
int AskButtons(const std::string& text, const std::string& caption,
               const std::vector<std::string>& buttons) {
  ui::WindowModel m;
  m.title = caption;
  m.question = true;
  // No text, no line: the buttons stand at the top.
  const auto lines = text.empty() ? std::vector<std::string>{} : Lines(text);
  const int width = 240;
  int y = 8;
  ui::ControlId id = 1;
  for (const std::string& line : lines) {
    m.controls.push_back(d::At(d::String(id++, line), 8, y, width - 16, 10));
    y += 10;
  }
  // One text line puts the buttons at 8 + 10 + 8 = 26 and makes the window 48 high; without text
  // the buttons stand at 16.
  y += 8;
  const int n = static_cast<int>(buttons.size());
  const int bw = 50, gap = 6;
  // Centres the row of buttons: two take 2 * 50 + 6 = 106, so the first starts at (240 - 106) / 2
  // = 67 and the second at 123.
  int x = (width - (n * bw + (n - 1) * gap)) / 2;
  for (int i = 0; i < n; ++i) {
    m.controls.push_back(d::At(d::Button(kFirstButton + i, buttons[static_cast<std::size_t>(i)], i == 0),
                               x, y, bw, 14));
    x += bw + gap;
  }
  m.at = {0, 0, width, y + 22};
  ui::Window w(m);
  w.Open();
  int answer = 0;
  while (w.Accept()) {
    if (w.Event() == ui::EventKind::Accepted && w.Field() >= kFirstButton &&
        w.Field() < kFirstButton + n) {
      answer = w.Field() - kFirstButton + 1;
      w.Close();
    }
  }
  return answer;
}

// --- The previewer ------------------------------------------------------------

namespace {

namespace pv {
// The ids have a namespace of their own because PRINTPREVIEW also uses the type Page beside
// pv::Page.
constexpr ui::ControlId Page = 1, PageText = 2, ZoomText = 3, First = 10, Prior = 11,
                        Next = 12, Last = 13, ZoomOut = 14, ZoomIn = 15, CopiesPrompt = 16,
                        Copies = 17, Print = 18, Close = 19;
}

// A picture file name for one shown page, unique to this process and run,
// in a folder of the temporary folder that only this user may read (pages
// show business data).
std::filesystem::path PictureFile(std::size_t page, int zoom) {
  // The counter is part of the name, so the same page shown twice at the same zoom gets two files,
  // such as 4-2-150.png and 5-2-150.png, and no picture overwrites an earlier one.
  static std::atomic<unsigned> counter{0};
  // Made with the process's first picture, removed with what it holds as the
  // process ends.
  static const path::PrivateFolder folder("kvl-preview");
  if (!folder.Made()) return {};  // nowhere to write: the picture is not made
  const std::filesystem::path& dir = folder.Folder();
  return dir / (std::to_string(counter++) + "-" + std::to_string(page) + "-" +
                std::to_string(zoom) + ".png");
}

std::string Stamp(std::string s, const std::string& token, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that holds the token itself is
  // not replaced again and the loop ends.
  for (std::size_t p = s.find(token); p != std::string::npos; p = s.find(token, p + with.size()))
    s.replace(p, token.size(), with);
  return s;
}

}  // namespace

bool PRINTPREVIEW(const Pages& pages, const ReportTexts& texts, int& copies, int zoom) {
  // The code below needs at least one page, for pages[page] and for pages.size() - 1.
  if (pages.empty()) return false;
  NoteSentReport(pages);
  ui::WindowModel m;
  m.title = texts.prvwTitle;
  m.resizable = m.maximizable = true;
  m.maximized = true;
  // A page at 100 % is larger than the screen: the window scrolls to it all.
  m.hscroll = m.vscroll = true;
  m.at = {0, 0, 600, 400};
  m.controls = {
      d::At(d::Button(pv::First, texts.prvwFirst), 4, 4, 40, 14),
      d::At(d::Button(pv::Prior, texts.prvwPrior), 46, 4, 40, 14),
      d::At(d::Button(pv::Next, texts.prvwNext), 88, 4, 40, 14),
      d::At(d::Button(pv::Last, texts.prvwLast), 130, 4, 40, 14),
      d::At(d::Named(d::String(pv::PageText, ""), "?PageText"), 176, 7, 90, 10),
      d::At(d::Button(pv::ZoomOut, texts.prvwZoomOut), 270, 4, 45, 14),
      d::At(d::Named(d::String(pv::ZoomText, ""), "?Zoom"), 318, 7, 30, 10),
      d::At(d::Button(pv::ZoomIn, texts.prvwZoomIn), 350, 4, 45, 14),
      d::At(d::Prompt(pv::CopiesPrompt, texts.prvwCopies), 402, 7, 30, 10),
      d::At(d::Named(d::Spin(pv::Copies, "Copies", 1, 999, "@n3"), "?Copies"), 434, 4, 30, 14),
      d::At(d::Button(pv::Print, texts.prvwPrint, true), 470, 4, 45, 14),
      d::At(d::Button(pv::Close, texts.prvwClose), 518, 4, 45, 14),
      d::At(d::Named(d::Image(pv::Page, ""), "?Page"), 4, 24, 0, 0),
  };
  // The page picture is drawn at the size the image control is given.
  for (ui::Control& c : m.controls)
    if (c.id == pv::Page) c.stretch = true;
  // The spin control works on this copy. The caller's number changes only on Print, so Close
  // leaves it as it was.
  int shownCopies = std::max(copies, 1);
  std::size_t page = 0;
  std::vector<std::filesystem::path> files;
  const PagePictureWriter writer = GetPagePictureWriter();

  ui::Window w(m);
  w.Use(pv::Copies, ui::Bind(shownCopies));
  // Brings the window in line with page and zoom, so a handler that changes either must call it
  // afterwards.
  auto show = [&] {
    w.Set(pv::PageText, ui::Prop::Value,
          Stamp(Stamp(texts.prvwPageOf, "{pages}", std::to_string(pages.size())), "{page}",
                std::to_string(page + 1)));
    w.Set(pv::ZoomText, ui::Prop::Value, std::to_string(zoom) + "%");
    // Dialog units are about 1.5 pixels at 96 dpi: 64 to the inch.
    const Page& p = pages[page];
    // Page sizes are thousandths of an inch and zoom is per cent, hence the division by 100000. A
    // width of 8500 gives 544 units at 100 % and 272 at 50 %.
    const int wDlu = static_cast<int>(static_cast<long long>(p.Width()) * 64 * zoom / 100000);
    const int hDlu = static_cast<int>(static_cast<long long>(p.Height()) * 64 * zoom / 100000);
    w.Set(pv::Page, ui::Prop::At, ui::Rect{4, 24, wDlu, hDlu});
    std::string file;
    if (writer) {
      const auto f = PictureFile(page, zoom);
      // The resolution follows the zoom: 144 dpi at 150 %. When the writer fails or none is
      // installed, file stays empty and the image control is given an empty name instead of the
      // previous page's picture.
      if (writer(p, f.string(), 96 * zoom / 100)) {
        files.push_back(f);
        file = f.string();
      }
    }
    w.Set(pv::Page, ui::Prop::File, file);
    w.Set(pv::First, ui::Prop::Disable, page == 0);
    w.Set(pv::Prior, ui::Prop::Disable, page == 0);
    w.Set(pv::Next, ui::Prop::Disable, page + 1 >= pages.size());
    w.Set(pv::Last, ui::Prop::Disable, page + 1 >= pages.size());
  };
  // Moves to the neighbouring zoom step, also from a value between two steps: 110 goes up to 150
  // or down to 100. Going up from 300 or down from 25 changes nothing.
  auto zoomBy = [&](int direction) {
    const int* begin = std::begin(kZoomSteps);
    const int* end = std::end(kZoomSteps);
    if (direction > 0) {
      const int* next = std::upper_bound(begin, end, zoom);
      if (next != end) zoom = *next;
    } else {
      const int* prev = std::lower_bound(begin, end, zoom);
      if (prev != begin) zoom = *(prev - 1);
    }
  };

  bool print = false;
  w.Open();
  show();
  w.Display();
  while (w.Accept()) {
    if (w.Event() != ui::EventKind::Accepted) continue;
    switch (w.Field()) {
      case pv::First: page = 0; show(); break;
      case pv::Prior: if (page > 0) --page; show(); break;
      case pv::Next: if (page + 1 < pages.size()) ++page; show(); break;
      case pv::Last: page = pages.size() - 1; show(); break;
      case pv::ZoomIn: zoomBy(1); show(); break;
      case pv::ZoomOut: zoomBy(-1); show(); break;
      case pv::Print:
        // shownCopies is the variable bound to this control, so the control is updated before the
        // variable is read.
        w.Update(pv::Copies);
        copies = std::max(shownCopies, 1);
        print = true;
        w.Close();
        break;
      case pv::Close: w.Close(); break;
      default: break;
    }
  }
  // The error_code form keeps a picture that cannot be removed from throwing; the others are still
  // removed.
  for (const auto& f : files) {
    std::error_code ec;
    std::filesystem::remove(f, ec);
  }
  return print;
}

// --- Chart window ---------------------------------------------------------------

namespace {
namespace cw {
constexpr ui::ControlId Close = 1, Chart = 2;
}
// Dialog units to thousandths of an inch: 64 units to the inch.
Units FromDlu(int dlu) { return static_cast<Units>(static_cast<long long>(dlu) * 1000 / 64); }
// Rounds down: 8500 thousandths give 544 units, and 100 give 6, which FromDlu turns back into 93.
int ToDlu(Units u) { return static_cast<int>(static_cast<long long>(u) * 64 / 1000); }
}  // namespace

// The chart is drawn once, before the window opens. A click only calls the chart's Click; the
// picture shown stays the one made at the start.
void ShowChart(GraphClass& chart, const std::string& title) {
  Page page(PageSize{}, Orientation::Landscape);
  const Units margin = 250;
  chart.Draw(page, {margin, margin, page.Width() - 2 * margin, page.Height() - 2 * margin});
  // A page of 11000 by 8500 gives a picture of 704 by 544 units in a window of 712 by 570, with
  // the button above the picture.
  const int wDlu = ToDlu(page.Width()), hDlu = ToDlu(page.Height());
  ui::WindowModel m;
  m.title = title;
  m.resizable = true;
  m.at = {0, 0, wDlu + 8, hDlu + 26};
  m.controls = {d::At(d::Button(cw::Close, "&Cierra"), 4, 4, 45, 14),
                d::At(d::Named(d::Image(cw::Chart, ""), "?Grafica"), 4, 22, wDlu, hDlu)};
  for (ui::Control& c : m.controls)
    if (c.id == cw::Chart) c.stretch = true;
  std::filesystem::path file;
  if (const PagePictureWriter writer = GetPagePictureWriter()) {
    file = PictureFile(0, 100);
    // An empty path stands for no picture from here on: the control gets an empty file name and
    // nothing is removed at the end.
    if (!writer(page, file.string(), 96)) file.clear();
  }
  ui::Window w(m);
  w.Open();
  w.Set(cw::Chart, ui::Prop::File, file.string());
  w.Display();
  while (w.Accept()) {
    const ui::Event& e = w.Current();
    if (e.kind != ui::EventKind::Accepted) continue;
    // The event position is in dialog units while Click takes page units, so 64 becomes 1000.
    if (e.control == cw::Chart && e.key == ui::key::MouseLeft) chart.Click(FromDlu(e.at.x), FromDlu(e.at.y));
    else if (e.control == cw::Close) w.Close();
  }
  if (!file.empty()) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
}

// --- The report dialogs -------------------------------------------------------

namespace {
namespace pg {
constexpr ui::ControlId Bar = 1, Percent = 2, User = 3, Cancel = 4;
}
}  // namespace

// Defined here because the header only declares ui::Window, and destroying the unique_ptr member
// needs the complete type.
WindowReportUi::WindowReportUi() = default;
WindowReportUi::~WindowReportUi() { ProgressClose(); }

// The icon is not used; the box is the same for each of them.
int WindowReportUi::Ask(const std::string& text, const std::string& caption, Icon,
                        const std::vector<std::string>& buttons) {
  return AskButtons(text, caption, buttons);
}

// The answer is dropped, so closing the box counts the same as pressing its button.
void WindowReportUi::Note(const std::string& text, const std::string& caption,
                          const std::string& button) {
  AskButtons(text, caption, {button});
}

void WindowReportUi::Warn(const std::string& text, const std::string& caption) {
  ui::MESSAGE(text, caption, ui::MessageIcon::Exclamation);
}

std::optional<std::size_t> WindowReportUi::SelectTarget(const std::vector<std::string>& labels) {
  std::vector<std::string> buttons = labels;
  // Cancel is the last button. With two labels, answers 1 and 2 become indexes 0 and 1, while 3
  // (Cancel) and 0 (box closed) give no target.
  buttons.emplace_back(kTargetCancel);
  const int answer = AskButtons("", kTargetTitle, buttons);
  if (answer < 1 || answer > static_cast<int>(labels.size())) return std::nullopt;
  return static_cast<std::size_t>(answer - 1);
}

std::optional<std::string> WindowReportUi::AskFileName(const std::string& title,
                                                       const std::string& mask,
                                                       const std::string& proposed) {
  std::string file = proposed;
  if (!ui::FILEDIALOG(title, file, mask, ui::file::Save)) return std::nullopt;
  return file;
}

void WindowReportUi::ProgressOpen(const std::string& caption, const std::string& percentText,
                                  const std::string& userText) {
  // An object has at most one progress window, so an earlier one is closed first.
  ProgressClose();
  ui::WindowModel m;
  m.title = caption;
  m.at = {0, 0, 180, 70};
  m.controls = {
      d::At(d::Named(d::String(pg::User, userText), "?User"), 8, 6, 164, 10),
      d::At(d::Named(d::Progress(pg::Bar, 0, 100), "?Progress"), 8, 18, 164, 10),
      d::At(d::Named(d::String(pg::Percent, percentText), "?Percent"), 8, 32, 164, 10),
      d::At(d::Button(pg::Cancel, kProgressCancel, false, ui::StdAction::Cancel), 65, 48, 50, 14),
  };
  progress_ = std::make_unique<ui::Window>(m);
  progress_->Open();
  // tick_ is read only here: an interval set while the window is open counts from the next
  // ProgressOpen.
  progress_->SetTimer(tick_);
}

void WindowReportUi::ProgressSet(int percent, const std::string& percentText) {
  if (!progress_) return;
  progress_->Set(pg::Bar, ui::Prop::Progress, static_cast<std::int64_t>(percent));
  progress_->Set(pg::Percent, ui::Prop::Value, percentText);
}

// Passes over events until a timer tick or a cancel. No window, or an Accept loop that ends, also
// answers Cancel, so a caller that goes on only after Timer stops.
ProgressEvent WindowReportUi::ProgressWait() {
  if (!progress_) return ProgressEvent::Cancel;
  while (progress_->Accept()) {
    switch (progress_->Event()) {
      case ui::EventKind::Timer:
        return ProgressEvent::Timer;
      case ui::EventKind::Accepted:
        if (progress_->Field() == pg::Cancel) {
          // The window is not released here: progress_ stays set until ProgressClose.
          progress_->Cycle();
          return ProgressEvent::Cancel;
        }
        break;
      case ui::EventKind::CloseWindow:  // Esc or the close box: as Cancel
        progress_->Cycle();
        return ProgressEvent::Cancel;
      default:
        break;
    }
  }
  return ProgressEvent::Cancel;
}

// Does nothing without a window, so ProgressOpen and the destructor can call it at any time. The
// timer is stopped before the window is closed and released.
void WindowReportUi::ProgressClose() {
  if (!progress_) return;
  progress_->SetTimer(0);
  if (progress_->IsOpen()) progress_->Close();
  progress_.reset();
}

bool WindowReportUi::Preview(const Pages& pages, const ReportTexts& texts, int& copies) {
  return PRINTPREVIEW(pages, texts, copies, 100);
}

}  // namespace kvl::report
