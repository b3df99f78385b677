// Device-independent pages: what a report prints, before any renderer.
//
// Every position and size is in thousandths of an inch, measured from the
// top left corner of the page. A page holds items in the order they were
// printed (texts, lines, boxes, images); renderers draw them in that order,
// so a later item covers an earlier one.
//
// Namespace kvl::report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kvl::report {

using Units = std::int32_t;  // thousandths of an inch

// Colour as 0xRRGGBB; kNoColour leaves the renderer's default (black text and
// lines, no fill).
using Colour = std::int32_t;
inline constexpr Colour kNoColour = -1;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour Rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

struct Rect {
  Units x = 0, y = 0, w = 0, h = 0;
  Units Right() const { return x + w; }
  Units Bottom() const { return y + h; }
  bool Contains(Units px, Units py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Weight : int { Normal = 400, Bold = 700 };

struct Font {
  std::string name = "Arial";  // as the report names it; see InstalledFamily
  int size = 10;               // points
  int weight = 400;            // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  Colour colour = kNoColour;
  friend bool operator==(const Font&, const Font&) = default;
};

enum class HAlign : int { Left, Centre, Right };
enum class VAlign : int { Top, Centre, Bottom };

struct TextItem {
  Rect box;
  std::string text;  // UTF-8
  Font font;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool clip = true;  // nothing drawn outside the box
  Colour background = kNoColour;
  // Page-of-pages text: a pattern with "{page}" and "{pages}" that
  // ASSGNPGOFPG stamps into text once every page exists; empty otherwise.
  std::string stamp = {};
  std::string stampPicture = {};  // of the numbers
  friend bool operator==(const TextItem&, const TextItem&) = default;
};

// The part of a text item's text that its alignment places: a picture's
// padding is no part of the value, so a centred text drops the blanks at
// both ends and a right-aligned one those at its end. A left-aligned text
// is placed whole.
std::string_view AlignedText(const TextItem& item);

struct LineItem {
  Units x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Units width = 10;  // pen width
  Colour colour = kNoColour;
  friend bool operator==(const LineItem&, const LineItem&) = default;
};

struct BoxItem {
  Rect box;
  Units border = 10;  // 0: no border
  Colour colour = kNoColour;  // border colour
  Colour fill = kNoColour;
  bool rounded = false;
  friend bool operator==(const BoxItem&, const BoxItem&) = default;
};

// An image file drawn into its box, stretched to it (the report sizes the
// box; see FitInto). An empty path draws nothing.
struct ImageItem {
  Rect box;
  std::string path;  // written as the data writes it ("\" or "/")
  friend bool operator==(const ImageItem&, const ImageItem&) = default;
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem>;

enum class Orientation : int { Portrait, Landscape };

struct PageSize {
  Units width = 8500;    // letter
  Units height = 11000;
  friend bool operator==(const PageSize&, const PageSize&) = default;
};

inline constexpr PageSize kLetter{8500, 11000};
inline constexpr PageSize kLegal{8500, 14000};

class Page {
 public:
  Page() = default;
  Page(PageSize size, Orientation orientation) : size_(size), orientation_(orientation) {}

  // The sheet as printed: a landscape page is wider than high.
  Units Width() const;
  Units Height() const;
  PageSize Size() const { return size_; }
  Orientation GetOrientation() const { return orientation_; }

  void Add(Item item) { items_.push_back(std::move(item)); }
  const std::vector<Item>& Items() const { return items_; }
  std::vector<Item>& Items() { return items_; }

  // The texts of the page in printing order.
  std::vector<std::string> Texts() const;
  // The first text item whose text is exactly text; null when none.
  const TextItem* FindText(std::string_view text) const;

 private:
  PageSize size_ = kLetter;
  Orientation orientation_ = Orientation::Portrait;
  std::vector<Item> items_;
};

using Pages = std::vector<Page>;

// The page's text as a reader takes it in: lines from the top down, texts
// that start within half a text's height of a line's first text belonging
// to that line, left to right, each without its surrounding blanks and
// joined by one blank; lines joined by "\n". Empty texts are left out.
std::string ReadingText(const Page& page);

// The size of a picture of natural size (w, h) fitted into a box of
// (boxW, boxH) keeping its proportions: both sides multiplied by the smaller
// of boxW / w and boxH / h (a small picture is enlarged). Zero when w or h is
// zero. Exact integer arithmetic, rounded to the nearest unit.
struct Size {
  Units w = 0, h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
Size FitInto(Size natural, Size box);

// pattern with "{page}" and "{pages}" replaced, the numbers formatted with
// picture (plain digits when empty).
std::string PageOfPagesText(std::string_view pattern, std::string_view picture, int page,
                            int pages);
// Stamps the page number and page count into every page-of-pages text of
// the pages.
void ASSGNPGOFPG(Pages& pages);

// The font family installed here that stands for a font the reports name
// ("Arial" → "Liberation Sans", "Trebuchet MS" → "DejaVu Sans Condensed",
// as narrow as it, "MS Sans Serif" → "Liberation Sans", "Courier New" → "Liberation Mono", "Times New
// Roman" → "Liberation Serif"); other names are returned as they are.
// Compared without regard to case.
std::string InstalledFamily(std::string_view reportFont);

}  // namespace kvl::report
