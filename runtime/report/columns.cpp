// Report columns: their captions, values and totals as controls.
#include "runtime/report/columns.h"

#include <algorithm>

#include "runtime/core/picture.h"

namespace kvl::report {

namespace {

Units HeightOf(const ColumnLine& line, const Font& font) { return line.h != 0 ? line.h : LineHeight(font); }

// The line's own font wins, then the band's, then a default one. That default is static so that
// the reference returned stays valid; the other two are borrowed from the line or the band and
// last no longer than they do.
const Font& FontOf(const Band& band, const ColumnLine& line) {
  static const Font none;
  if (line.font) return *line.font;
  return band.GetFont() ? *band.GetFont() : none;
}

// Only a font set on the line is copied to the control. A font that came from the band is used
// here for measuring and is not stored on the control.
Control Sized(Control c, const ColumnLine& line) {
  if (line.font) c.font = *line.font;
  return c;
}

Units ValueWidth(const Column& column, const ColumnLine& line, const Font& font) {
  if (column.width != 0) return column.width;
  const Units w = PictureWidth(font, column.picture);
  // The limit counts from the band's left, so the column's x comes off it: at x 700 with a limit
  // of 900, a picture measuring 300 is cut to 200. A column that starts at or beyond the limit
  // keeps its measured width, which avoids a zero or negative one.
  return line.within > column.x ? std::min(w, line.within - column.x) : w;
}

}  // namespace

Units PictureWidth(const Font& font, std::string_view picture) {
  const Picture& p = Picture::Of(picture);
  const char sample = p.kind() == Picture::Kind::Text ? 'M' : '0';
  return TextWidth(font, std::string(p.Width(), sample));
}

Control CaptionOf(const Column& column, const ColumnLine& line, const Font& font, CaptionBox box) {
  const HAlign align = column.captionAlign.value_or(column.align);
  // A centred or right-aligned caption keeps the column's box even in Text mode, because its
  // alignment needs that width to line up with the values: x 700 and width 900 put the right edge
  // at 1600.
  const bool ownText = column.width == 0 || (box == CaptionBox::Text && align == HAlign::Left);
  const Units w = ownText ? TextWidth(font, column.caption) : column.width;
  return Sized(Control::Txt({column.x, line.y, w, HeightOf(line, font)}, column.caption, align), line);
}

Control ValueOf(const Column& column, const ColumnLine& line, const Font& font) {
  return Sized(Control::Str({column.x, line.y, ValueWidth(column, line, font), HeightOf(line, font)}, column.value,
                            column.picture, column.align),
               line);
}

Control TotalOf(const Column& column, const ColumnLine& line, const Font& font) {
  Control c = ValueOf(column, line, font);
  c.Totalled(column.total).Named(column.name);
  return c;
}

void AddCaptions(Band& band, const std::vector<Column>& columns, const std::vector<ColumnLine>& lines, CaptionBox box) {
  for (const Column& c : columns) {
    if (c.caption.empty()) continue;
    // Blank captions are skipped before this lookup, so their line number is not checked. For the
    // others, at() throws on a line that is not in the list, a negative number included.
    const ColumnLine& line = lines.at(static_cast<std::size_t>(c.captionLine));
    band.Add(CaptionOf(c, line, FontOf(band, line), box));
  }
}

void AddValues(Band& band, const std::vector<Column>& columns, const ColumnLine& line) {
  for (const Column& c : columns) band.Add(ValueOf(c, line, FontOf(band, line)));
}

void AddTotals(Band& band, const std::vector<Column>& columns, const ColumnLine& line) {
  for (const Column& c : columns)
    if (c.total != TotalKind::None) band.Add(TotalOf(c, line, FontOf(band, line)));
}

void FitHeight(Band& band) {
  // Starting from 0 gives a band without controls a height of 0. A control at y 20 with height 170
  // makes it at least 190.
  Units bottom = 0;
  for (const Control& c : band.Controls()) bottom = std::max(bottom, c.at.y + c.at.h);
  band.SetHeight(bottom);
}

}  // namespace kvl::report
