// The list report's layout.
#include "common/catalog/list_report.h"

#include <algorithm>
#include <numeric>

#include "data/frame/globals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/letterhead.h"

namespace kvl::catalog {

using namespace report;

namespace {

Font Trebuchet(int size, int weight = 400, bool italic = false) {
  Font f;
  f.name = "Trebuchet MS";
  f.size = size;
  f.weight = weight;
  f.italic = italic;
  return f;
}

using report::Fixed;

const Font& HeaderFont() {
  static const Font f = Trebuchet(10, 700);
  return f;
}

constexpr Units kColumnGap = 30;       // the least room between two columns: more than half a blank
constexpr int kSmallestCaption = 7;    // points a caption may shrink to
constexpr int kSmallestDetail = 6;     // points the values may shrink to

Units Measured(const Font& font, std::string_view text) {
  return TextWidth(font, text::Clip(text::TrimLeft(text)));
}

// The widest of a picture's values as the detail prints them in font; 0
// for a picture without width (the declared width holds its values).
Units WidestValue(const std::string& pictureText, const Font& font) {
  if (pictureText.empty()) return 0;
  const Picture& picture = Picture::Of(pictureText);
  const auto width = static_cast<int>(picture.Width());
  if (width == 0) return 0;
  Units widest = 0;
  switch (picture.kind()) {
    case Picture::Kind::Text: {
      // The picture's characters at the mean width of the letters, capitals
      // and small ones alike.
      static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
      const Units all = TextWidth(font, letters);
      return (all * width + static_cast<Units>(letters.size()) - 1) / static_cast<Units>(letters.size());
    }
    case Picture::Kind::Date:
      // A day of every month, with two-digit days.
      for (LONG day = 82'100; day < 82'100 + 366; day += 31)
        widest = std::max(widest, Measured(font, Format(day + 19, picture)));
      return widest;
    case Picture::Kind::Time:
      for (const LONG time : {1L, 4'500'001L, 8'639'901L}) widest = std::max(widest, Measured(font, Format(time, picture)));
      return widest;
    case Picture::Kind::Number:
    case Picture::Kind::Pattern: {
      // Every count of figures the picture shows, negative as well.
      const int decimals = picture.Decimals();
      for (int figures = 1; figures <= width; ++figures) {
        std::string digits(static_cast<std::size_t>(figures), '9');
        if (decimals > 0) digits += "." + std::string(static_cast<std::size_t>(decimals), '9');
        for (const std::string& n : {digits, "-" + digits}) {
          const std::string shown = Format(Number::Parse(n), picture);
          if (shown.find('#') == std::string::npos) widest = std::max(widest, Measured(font, shown));
        }
      }
      return widest;
    }
  }
  return widest;
}

}  // namespace

Units BodyWidth(Orientation orientation) { return orientation == Orientation::Landscape ? 10000 : 7500; }

FittedColumns::FittedColumns(const std::vector<LayoutColumn>& declared, Units bodyWidth)
    : columns_(declared), detailFont_(Trebuchet(8)) {
  const std::size_t n = declared.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return declared[a].x < declared[b].x; });
  std::vector<Units> value(n), caption(n);
  captionFonts_.assign(n, HeaderFont());
  for (std::size_t i = 0; i < n; ++i) {
    value[i] = WidestValue(declared[i].picture, detailFont_);
    caption[i] = Measured(HeaderFont(), declared[i].caption);
  }
  // A caption stands over its column and the uncaptioned columns after it.
  captionEnds_.assign(n, 0);
  std::vector<bool> spans(n, false), endsSpan(n, false);
  std::vector<std::size_t> spanStart(n, n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[k];
    captionEnds_[i] = i;
    if (declared[i].caption.empty()) continue;
    std::size_t last = k;
    while (last + 1 < n && declared[order[last + 1]].caption.empty()) ++last;
    if (last == k) continue;
    spans[i] = true;
    captionEnds_[i] = order[last];
    endsSpan[order[last]] = true;
    spanStart[order[last]] = i;
  }
  bool keepRoom = true, valuesWhole = true;
  std::vector<Units> extra(n, 0);  // what a column gets over its declared width when values are not whole
  const auto layOut = [&] {
    Units right = 0, declaredRight = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = order[k];
      const LayoutColumn& d = declared[i];
      const Units shown = valuesWhole ? value[i] : std::min(value[i], d.width + extra[i]);
      columns_[i].width = std::max({d.width, spans[i] ? 0 : caption[i], shown});
      if (k == 0) {
        columns_[i].x = keepRoom ? d.x : std::min<Units>(d.x, 0);
      } else {
        const Units room = keepRoom ? d.x - declaredRight : 0;
        columns_[i].x = right + std::max(kColumnGap, room);
      }
      if (endsSpan[i]) {
        const std::size_t first = spanStart[i];
        columns_[i].width = std::max(columns_[i].width, columns_[first].x + caption[first] - columns_[i].x);
      }
      right = std::max(right, columns_[i].x + columns_[i].width);
      declaredRight = std::max(declaredRight, d.x + d.width);
    }
    return right;
  };
  // Columns at their declared widths; the room left goes to those that
  // want the least more first, evenly among those that want more.
  const auto shareRoom = [&] {
    std::fill(extra.begin(), extra.end(), 0);
    Units left = bodyWidth - layOut();
    std::vector<std::size_t> wanting;
    for (std::size_t i = 0; i < n; ++i)
      if (value[i] > columns_[i].width) wanting.push_back(i);
    const auto wanted = [&](std::size_t i) { return value[i] - columns_[i].width; };
    std::stable_sort(wanting.begin(), wanting.end(), [&](std::size_t a, std::size_t b) { return wanted(a) < wanted(b); });
    for (std::size_t k = 0; k < wanting.size() && left > 0; ++k) {
      const std::size_t i = wanting[k];
      const Units give = std::min(wanted(i), left / static_cast<Units>(wanting.size() - k));
      extra[i] = columns_[i].width - declared[i].width + give;
      left -= give;
    }
  };
  if (layOut() > bodyWidth) keepRoom = false;
  // The values print smaller, a point at a time, before any is cut.
  while (layOut() > bodyWidth && detailFont_.size > kSmallestDetail) {
    --detailFont_.size;
    for (std::size_t i = 0; i < n; ++i) value[i] = WidestValue(declared[i].picture, detailFont_);
  }
  if (layOut() > bodyWidth) {
    valuesWhole = false;
    shareRoom();
  }
  if (layOut() > bodyWidth) {
    // Captions wider than their columns' values shrink a point at a time,
    // the widest first, until the columns fit.
    std::vector<std::size_t> wide;
    for (std::size_t i = 0; i < n; ++i)
      if (!spans[i] && caption[i] > std::max(declared[i].width, value[i])) wide.push_back(i);
    std::stable_sort(wide.begin(), wide.end(), [&](std::size_t a, std::size_t b) { return caption[a] > caption[b]; });
    for (const std::size_t i : wide) {
      Font& font = captionFonts_[i];
      while (font.size > kSmallestCaption && layOut() > bodyWidth) {
        --font.size;
        caption[i] = Measured(font, declared[i].caption);
        shareRoom();
      }
      if (layOut() <= bodyWidth) break;
    }
  }
  if (const Units right = layOut(); right > bodyWidth && right > 0) {
    // Still too wide: the columns close up in proportion, so none leaves
    // the paper.
    for (LayoutColumn& c : columns_) {
      c.x = c.x * bodyWidth / right;
      c.width = c.width * bodyWidth / right;
    }
  }
  for (const std::size_t i : order) {
    edges_.emplace_back(declared[i].x, columns_[i].x);
    edges_.emplace_back(declared[i].x + declared[i].width, columns_[i].x + columns_[i].width);
  }
}

Units FittedColumns::X(Units x) const {
  if (edges_.empty()) return x;
  // An edge of a column moves with it; a place between two edges keeps its
  // share of the room between them.
  for (const auto& [declared, printed] : edges_)
    if (declared == x) return printed;
  if (x < edges_.front().first) return x + edges_.front().second - edges_.front().first;
  for (std::size_t e = 1; e < edges_.size(); ++e) {
    const auto [d0, p0] = edges_[e - 1];
    const auto [d1, p1] = edges_[e];
    if (x > d0 && x < d1) return p0 + (x - d0) * (p1 - p0) / (d1 - d0);
  }
  return x + edges_.back().second - edges_.back().first;
}

std::pair<Units, Units> FittedColumns::Span(Units x, Units w) const {
  // A left edge where a column starts, a right edge where one ends.
  Units left = X(x), right = X(x + w);
  for (std::size_t e = 0; e + 1 < edges_.size(); e += 2) {
    if (edges_[e].first == x) left = edges_[e].second;
    if (edges_[e + 1].first == x + w) right = edges_[e + 1].second;
  }
  return {left, std::max(left, right) - left};
}

Band& BuildListReport(ReportEngine& report, const Heading& heading, const std::vector<LayoutColumn>& columns,
                      Orientation orientation) {
  return BuildListReport(report, heading, FittedColumns(columns, BodyWidth(orientation)), orientation);
}

Band& BuildListReport(ReportEngine& report, const Heading& heading, const FittedColumns& fitted,
                      Orientation orientation) {
  const bool landscape = orientation == Orientation::Landscape;
  const std::vector<LayoutColumn>& columns = fitted.Columns();
  // Width and height inside the half-inch margins.
  const Units w = BodyWidth(orientation), h = landscape ? 7500 : 10000;
  report.SetPage(kLetter, orientation);
  Font arial;
  arial.name = "Arial";
  arial.size = 10;
  report.SetFont(arial);
  const Units footerY = h + 250;
  report.SetBody({500, 1677, w, footerY - 1677});

  Band& form = report.Form();
  form.SetAt({500, 500, w, h});
  Band& header = report.PageHeader();
  header.SetAt({500, 229, w, 1448});
  header.SetFont(HeaderFont());
  AddLetterhead(form, header, {heading.company, heading.logo, heading.title},
                {{w - kLogoBox, 0, kLogoBox, kLogoBox}, {0, 0, w, 220}, HAlign::Centre, std::nullopt,
                 Rect{0, 240, w, 220}});
  header.Add(Control::Frame({0, 1448 - 302, w, 302})).Named("HeadingBox");
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A caption over uncaptioned columns stands across them, from the left.
    LayoutColumn c = columns[i];
    if (const LayoutColumn& end = columns[fitted.CaptionEnd(i)]; &end != &columns[i]) {
      c.width = end.x + end.width - c.x;
      c.align = HAlign::Left;
    }
    ColumnLine line{1448 - 302 + 60, 200};
    if (fitted.CaptionFont(i).size != HeaderFont().size) line.font = fitted.CaptionFont(i);
    header.Add(CaptionOf(c, line, fitted.CaptionFont(i), CaptionBox::Column));
  }
  for (const OverCaption& o : heading.over) {
    const auto [x, width] = fitted.Span(o.x, o.width);
    // Smaller, as the captions under it, where its columns are narrower.
    Font font = HeaderFont();
    while (font.size > kSmallestCaption && Measured(font, o.text) > width) --font.size;
    Control over = Control::Txt({x, 1448 - 302 - 210, width, 200}, o.text, HAlign::Centre);
    if (font.size != HeaderFont().size) over.WithFont(font);
    header.Add(std::move(over)).Named("Over");
  }

  Band& detail = report.AddDetail("Detail", kDetailHeight);
  detail.SetFont(fitted.DetailFont());
  AddValues(detail, columns, {20, 140});

  Band& footer = report.PageFooter();
  footer.SetAt({500, footerY, w, 490});
  AddRunFooter(footer, RunFooterPlaces::Across(w, 150), Trebuchet(7), Fixed(Value(heading.runDate)),
               Fixed(Value(heading.runTime)));
  return detail;
}

Heading CompanyHeading(std::string_view title) {
  Heading h;
  h.company = std::string(text::Clip(GLO.NOMBRE.View()));
  h.title = std::string(text::Clip(title));
  h.logo = std::string(text::Clip(GLO.LOGO.View()));
  h.runDate = Today();
  h.runTime = Clock();
  return h;
}

void AddSecondTitle(report::ReportEngine& report, std::string_view text, report::Units width) {
  report.PageHeader()
      .Add(report::Control::Str({0, 480, width, 220},
                                report::Getter([t = std::string(text::Clip(text))](const void*) { return report::Value(t); }),
                                "s140", report::HAlign::Centre))
      .Named("Title2");
}

void AddGroupCaption(report::Band& header, report::Getter text, report::Units width) {
  header.Add(report::Control::Str({0, 20, width, 180}, std::move(text), "s100").WithFont(report::Font{"Trebuchet MS", 8, 700}))
      .Named("Orden");
}

}  // namespace kvl::catalog
