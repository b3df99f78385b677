// Report structures and the band engine that prints them into pages.
//
// A report is a set of bands, each a list of controls placed relative to the
// band (thousandths of an inch):
// - the page form, drawn behind everything else on every page;
// - the page header and page footer, at their own places on every page;
// - detail bands (as many kinds as the report needs), printed one at a time
//   by the caller and flowing down the body area; a band that does not fit
//   the rest of the body starts a new page;
// - group breaks, outermost first, each with a header band printed when its
//   key changes and a footer band printed before that (with the values of
//   the group's last row) and at the end of the report;
// - the report footer, flowing after the last row when the report closes.
// A band may instead print at a fixed place on the page (SetFixedY, and
// SetFixedX for an x of its own rather than the body's); one kept clear of
// the rows (SetClearOfRows) prints there on a new page when rows that printed
// something on the page reach below that place (rows of blanks alone may run
// under it). A band may ask for a new page before it, and may be hidden at run time: a hidden band
// prints nothing and takes no room, but a hidden detail band still counts for
// the totals. Controls may be hidden, shown, moved or given new text at run
// time, found by name.
//
// Values: a string control shows a value that a getter returns for the row
// being printed, formatted with its picture. Rows reach the engine as a
// pointer the caller keeps alive until the next Print; Report<Row> below
// keeps copies itself, so footers can show the previous row. Getters that
// read variables rather than the row simply ignore it.
//
// Totals: a control with a total sums (or counts, or averages) its value over
// the detail rows printed since its band last printed; a control in the report
// footer totals the whole report, and so does a running one (a page foot's
// count or sum so far, never restarting). Sums are exact decimals.
//
// Wrapped text: a wrapped control prints its value's text in as many lines
// of its height as it needs, broken between words to fit its width, and the
// band it is in grows to hold them (an empty text takes no line).
//
// Page numbers: PageNumber controls show the page being printed;
// PageOfPages controls hold a pattern with "{page}" and "{pages}" stamped
// after the last page (ASSGNPGOFPG), or left blank when the report has
// page-of-pages stamping switched off.
//
// Namespace kvl::report.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/report/page.h"

namespace kvl::report {

// A value a control shows: text or an exact number (numbers, day numbers
// and time numbers alike, formatted by the picture).
struct Value {
  bool isNumber = false;
  Number number;
  std::string text;

  Value() = default;
  Value(std::string t) : text(std::move(t)) {}          // NOLINT
  Value(std::string_view t) : text(t) {}                // NOLINT
  Value(const char* t) : text(t ? t : "") {}            // NOLINT
  Value(const Number& n) : isNumber(true), number(n) {}  // NOLINT
  template <std::integral I>
  Value(I n) : isNumber(true), number(n) {}  // NOLINT
  template <int D, int P>
  Value(const Decimal<D, P>& d) : isNumber(true), number(Number(d)) {}  // NOLINT

  // The value shown under picture (plain text or digits when empty).
  std::string Formatted(std::string_view picture) const;
  // The number this value stands for (text read as a number, 0 when none).
  Number AsNumber() const;
};

// Reads a value for the row being printed (null when the band prints with no
// row, e.g. a page footer before any detail).
using Getter = std::function<Value(const void* row)>;

// A value that is the same on every row.
inline Getter Fixed(Value v) {
  return [v = std::move(v)](const void*) { return v; };
}

enum class ControlKind : int {
  String,       // a value with a picture
  Text,         // fixed text
  Image,        // a picture file: fixed path or the getter's text
  Line,         // from (x, y) to (x + w, y + h)
  Box,          // border and fill
  PageNumber,   // the page being printed, with picture
  PageOfPages,  // pattern with "{page}" and "{pages}", stamped at the end
  Wrapped,      // a value's text in lines of the control's height, broken
                // between words to fit its width; the band grows to hold them
  CheckBox,     // a square of side at.h at the left of at, crossed while the
                // value is a number other than 0 (text read as a number)
};

enum class TotalKind : int { None, Sum, Count, Average, Minimum, Maximum };

class Band;

struct Control {
  std::string name;  // for run-time changes; may be empty
  ControlKind kind = ControlKind::Text;
  Rect at;           // relative to the band
  std::optional<Font> font;  // none: the band's font, else the report's
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool hidden = false;
  std::string text;     // Text, PageOfPages pattern; Image: fixed path
  std::string picture;  // String, PageNumber, PageOfPages numbers
  Getter value;         // String, Image (path)
  Colour colour = kNoColour;      // Line, Box border
  Colour fill = kNoColour;        // Box fill, String/Text background
  Units penWidth = 10;            // Line, Box border (0: no border)
  // Image: when set, the picture is measured and drawn at its natural size
  // fitted into this box (FitInto), keeping the control's top left corner.
  std::optional<Size> fitInto;
  // Totals.
  TotalKind total = TotalKind::None;
  std::vector<const Band*> tally;  // detail bands counted; empty: all
  bool running = false;  // never restarts: the rows printed so far in the report

  // Builders.
  static Control Str(Rect at, Getter value, std::string picture = {},
                     HAlign align = HAlign::Left);
  static Control Txt(Rect at, std::string text, HAlign align = HAlign::Left);
  static Control Img(Rect at, Getter path);
  static Control HLine(Units x, Units y, Units w, Units pen = 10);
  static Control Frame(Rect at, Units pen = 10, Colour fill = kNoColour);
  static Control PageNo(Rect at, std::string picture, HAlign align = HAlign::Left);
  static Control PageOf(Rect at, std::string pattern, std::string picture = {},
                        HAlign align = HAlign::Left);
  // at.h is the height of one line; an empty text prints no line.
  static Control Wrap(Rect at, Getter value);
  // A check box: a square of side at.h at the left of at, ticked (a cross
  // drawn in it) while the value is not 0, else empty.
  static Control CheckBox(Rect at, Getter value);
  // Fluent setters.
  Control& Named(std::string n) { name = std::move(n); return *this; }
  Control& WithFont(Font f) { font = std::move(f); return *this; }
  Control& Totalled(TotalKind k) { total = k; return *this; }
  Control& Hidden(bool h = true) { hidden = h; return *this; }
  Control& Running(bool r = true) { running = r; return *this; }
};

// The width a text takes in the font (thousandths of an inch). Reports
// measure with an estimate from the font's size unless a renderer installs
// its own measure (null restores the estimate).
using TextMeasure = std::function<Units(const Font&, std::string_view)>;
Units TextWidth(const Font& font, std::string_view text);
void SetTextMeasure(TextMeasure measure);
// The estimate: each character 0.6 of the font's size, bold ones wider.
Units EstimatedTextWidth(const Font& font, std::string_view text);
// The height of one line of text in the font: an estimate from its size
// (1.25 of it) unless a renderer installs its own measure (null restores
// the estimate).
using LineMeasure = std::function<Units(const Font&)>;
Units LineHeight(const Font& font);
void SetLineMeasure(LineMeasure measure);
Units EstimatedLineHeight(const Font& font);
// The text broken into lines no wider than width: at its line ends, else
// between words, a word wider than the line between its characters. The
// blanks inside a line stay as written; those where a line breaks go.
std::vector<std::string> WrapText(const Font& font, std::string_view text, Units width);

class Band {
 public:
  enum class Kind : int { Form, PageHeader, PageFooter, Detail, GroupHeader, GroupFooter,
                          ReportFooter };

  Band(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

  Kind GetKind() const { return kind_; }
  const std::string& Name() const { return name_; }

  Control& Add(Control c);
  std::vector<Control>& Controls() { return controls_; }
  const std::vector<Control>& Controls() const { return controls_; }
  Control* Find(std::string_view name);

  // Height of a flowing band; place of a page band (form, header, footer).
  Units Height() const { return at_.h; }
  void SetHeight(Units h) { at_.h = h; }
  const Rect& At() const { return at_; }
  void SetAt(Rect r) { at_ = r; }

  bool IsHidden() const { return hidden_; }
  void Hide(bool h = true) { hidden_ = h; }
  // Collapsed: hidden controls and height 0 (prints nothing, still counts).
  void Collapse() { hidden_ = true; }

  // Font of the band's controls that name none; none: the report's.
  const std::optional<Font>& GetFont() const { return font_; }
  void SetFont(std::optional<Font> f) { font_ = std::move(f); }

  bool NewPageBefore() const { return newPageBefore_; }
  void SetNewPageBefore(bool b) { newPageBefore_ = b; }
  bool NewPageAfter() const { return newPageAfter_; }
  void SetNewPageAfter(bool b) { newPageAfter_ = b; }
  // Prints at this y of the page (not flowing); nothing for flowing.
  std::optional<Units> FixedY() const { return fixedY_; }
  void SetFixedY(std::optional<Units> y) { fixedY_ = y; }
  // The x of a band at a fixed place; none: the body's.
  std::optional<Units> FixedX() const { return fixedX_; }
  void SetFixedX(std::optional<Units> x) { fixedX_ = x; }
  // A band at a fixed place that never covers printed rows.
  bool ClearOfRows() const { return clearOfRows_; }
  void SetClearOfRows(bool b) { clearOfRows_ = b; }

 private:
  Kind kind_;
  std::string name_;
  Rect at_;
  bool hidden_ = false;
  bool newPageBefore_ = false;
  bool newPageAfter_ = false;
  std::optional<Units> fixedY_;
  std::optional<Units> fixedX_;
  bool clearOfRows_ = false;
  std::optional<Font> font_;
  std::vector<Control> controls_;
};

// A group break: a key read from the row; when it changes the groups inside
// it end too.
struct Break {
  std::string name;
  Getter key;
  Band* header = nullptr;  // may be null
  Band* footer = nullptr;  // may be null
};

class ReportEngine {
 public:
  ReportEngine();
  ReportEngine(const ReportEngine&) = delete;
  ReportEngine& operator=(const ReportEngine&) = delete;
  virtual ~ReportEngine();

  // --- Structure (before Open) ---
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& Name() const { return name_; }
  void SetPage(PageSize size, Orientation o) { pageSize_ = size; orientation_ = o; }
  PageSize GetPageSize() const { return pageSize_; }
  Orientation GetOrientation() const { return orientation_; }
  // The area details flow in (page coordinates).
  void SetBody(Rect r) { body_ = r; }
  const Rect& Body() const { return body_; }
  void SetFont(Font f) { font_ = std::move(f); }
  const Font& DefaultFont() const { return font_; }
  void SetAssignPageOfPages(bool on) { pageOfPages_ = on; }

  Band& Form() { return *form_; }
  Band& PageHeader() { return *header_; }
  Band& PageFooter() { return *footer_; }
  Band& ReportFooter() { return *reportFooter_; }
  Band& AddDetail(std::string name, Units height);
  // Adds a break inside those added before; returns it for its bands.
  Break& AddBreak(std::string name, Getter key);
  Band& AddGroupHeader(Break& b, std::string name, Units height);
  Band& AddGroupFooter(Break& b, std::string name, Units height);

  Band* FindBand(std::string_view name);
  // The first control of that name in any band.
  Control* FindControl(std::string_view name);
  void HideControl(std::string_view name, bool hidden = true);
  void MoveControl(std::string_view name, Rect at);
  void SetControlText(std::string_view name, std::string text);

  // --- Printing ---
  // Starts the report (no page yet: the first band printed makes one).
  void Open();
  bool IsOpened() const { return opened_; }
  // Prints a detail band for row (pointer kept until the next Print).
  void Print(Band& detail, const void* row = nullptr);
  // Ends the current page (the next band starts a new one).
  void EndPage();
  // Ends the last group and the report: group footers, report footer, page
  // footer of the last page, page-of-pages stamping.
  void Close();
  bool IsClosed() const { return closed_; }

  const Pages& GetPages() const { return pages_; }
  Pages TakePages();
  // Pages finished so far (the current page counts when it holds anything).
  std::size_t PageCount() const { return pages_.size(); }
  int CurrentPageNumber() const { return static_cast<int>(pages_.size()); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct Impl;

  void NewPage(const void* row);
  void FinishPage();
  void PrintFlowing(Band& band, const void* row);
  // Ends the page before a flowing band that starts a new one or does not
  // fit on what is left of it.
  void BreakBefore(const Band& band, const void* row);
  // The height the band takes for the row: its own, or more where the lines
  // of a wrapped control reach further down.
  Units HeightFor(const Band& band, const void* row) const;
  const Font& FontOf(const Band& band, const Control& c) const;
  void Place(Band& band, Units x, Units y, const void* row);
  void Tally(const Band& detail, const void* row);
  void ResetTotals(const Band& band);
  void EndGroupsFrom(std::size_t level);

  std::string name_;
  PageSize pageSize_ = kLetter;
  Orientation orientation_ = Orientation::Portrait;
  Rect body_{500, 1000, 7500, 9000};
  Font font_;
  bool pageOfPages_ = true;
  std::unique_ptr<Band> form_, header_, footer_, reportFooter_;
  std::vector<std::unique_ptr<Band>> details_;
  std::vector<std::unique_ptr<Band>> groupBands_;
  std::vector<std::unique_ptr<Break>> breaks_;

  bool opened_ = false;
  bool closed_ = false;
  bool pageOpen_ = false;
  bool bodyUsed_ = false;
  Units cursor_ = 0;
  Units inkBottom_ = 0;  // below the last flowing band that printed something
  Pages pages_;
  const void* lastRow_ = nullptr;
};

// The engine over rows of one type: Print copies the row, so group footers
// and page footers show the row printed before.
template <class Row>
class Report : public ReportEngine {
 public:
  void Print(Band& detail, const Row& row) {
    slot_ = 1 - slot_;
    rows_[slot_] = row;
    ReportEngine::Print(detail, &rows_[slot_]);
  }
  using ReportEngine::Print;

  // A getter from a callable on the row.
  template <class F>
  static Getter Field(F f) {
    return [f](const void* r) -> Value {
      if (!r) return Value();
      return Value(f(*static_cast<const Row*>(r)));
    };
  }

 private:
  Row rows_[2]{};
  int slot_ = 0;
};

}  // namespace kvl::report
