// Report columns declared once. A column names its caption, its place and
// width across the band, its picture, the value it shows for the row being
// printed, how it is totalled and the name of its total; the heading, the
// detail and the total bands of a report are printed from that one list:
//
//   const std::vector<report::Column> columns = {
//       {"Folio", 0, 600, "n_6", Of([](const Row& r) { return r.folio; })},
//       {"Importe", 700, 900, "n-14.2", Of([](const Row& r) { return r.amount; }), HAlign::Right,
//        TotalKind::Sum, "Importe"}};
//   AddCaptions(report.PageHeader(), columns, {{.y = 1500}});
//   AddValues(detail, columns, {.y = 20});
//   AddTotals(report.ReportFooter(), columns, {.y = 60});
//
// A report departs from it by adding controls of its own to the bands, or by
// moving a control found by its name.
//
// Namespace kvl::report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/report/report.h"

namespace kvl::report {

struct Column {
  std::string caption{};  // blank: none
  Units x = 0;          // from the left of the band
  Units width = 0;      // 0: as wide as the caption's text and the picture's characters
  std::string picture{};
  Getter value{};  // of the row printed
  HAlign align = HAlign::Left;
  TotalKind total = TotalKind::None;  // what the total band prints under the column
  std::string name{};                 // of the column's total (blank: none)
  int captionLine = 0;                // the heading's line its caption prints on
  std::optional<HAlign> captionAlign{};  // none: the value's
};

// Where a band prints one line of the columns: its top, its height (0: one
// line of the font) and its font (none: the band's).
struct ColumnLine {
  Units y = 0;
  Units h = 0;
  std::optional<Font> font{};
  // The width a value without one stays within (the band's; 0: no limit).
  Units within = 0;
};

// How wide a caption's box is: the column's, or, for a caption aligned to
// the left, its own text's.
enum class CaptionBox : int { Column, Text };

// The width of a picture's characters in the font: figures for numbers, dates
// and times, wide capitals for texts (codes such as "NO" or "AB12CD").
Units PictureWidth(const Font& font, std::string_view picture);

// One column's caption, value and total as controls, sized by the font
// where the column or the line gives no size.
Control CaptionOf(const Column& column, const ColumnLine& line, const Font& font, CaptionBox box);
Control ValueOf(const Column& column, const ColumnLine& line, const Font& font);
Control TotalOf(const Column& column, const ColumnLine& line, const Font& font);

// The columns' captions on the band, each on the heading line it names
// (lines[captionLine]); columns without a caption print none.
void AddCaptions(Band& band, const std::vector<Column>& columns, const std::vector<ColumnLine>& lines,
                 CaptionBox box = CaptionBox::Column);
// The columns' values on one line of the band.
void AddValues(Band& band, const std::vector<Column>& columns, const ColumnLine& line);
// The totals of the columns that have one, on one line of the band.
void AddTotals(Band& band, const std::vector<Column>& columns, const ColumnLine& line);

// A flowing band as high as its controls reach.
void FitHeight(Band& band);

}  // namespace kvl::report
