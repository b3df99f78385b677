/*
 * Turns rows passed one at a time into pages of positioned text, lines, boxes and images. Print
 * compares the group keys with those of the previous row, ends and starts groups, adds the row to
 * the totals and draws its band at a cursor that moves down the body. Pages open when a band first
 * needs one, and closing one draws its footer. Totals live in a map keyed by control address,
 * filled by Open, so bands, breaks and controls must be in place before it. Close ends the groups
 * and the last page, then stamps the page count.
 */
#include "runtime/report/report.h"

#include <algorithm>
#include <map>

#include "runtime/core/path.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/image_info.h"

namespace kvl::report {

// --- Value ------------------------------------------------------------------

std::string Value::Formatted(std::string_view picture) const {
  if (isNumber) return picture.empty() ? number.ToString() : Format(number, picture);
  return picture.empty() ? text : Format(std::string_view(text), picture);
}

// Blanks around the text are dropped first. Text that does not parse counts as 0, so it adds
// nothing to a sum and leaves a check box empty.
Number Value::AsNumber() const {
  if (isNumber) return number;
  Number n;
  const std::string_view t = text::Clip(text::TrimLeft(text));
  if (t.empty() || Number::TryParse(t, n) != DecimalStatus::Ok) return Number();
  return n;
}

// --- Text width and wrapping ------------------------------------------------

namespace {

// Whether the items of the page from the first one given show anything:
// a text other than blanks, a line, a box or an image.
bool Inked(const Page& page, std::size_t first) {
  // Looks at the items from first on, so a caller that notes the item count before drawing a band
  // can test that band alone. A page-of-pages item has no text until it is stamped, so it counts
  // as blank here.
  const auto& items = page.Items();
  for (std::size_t i = first; i < items.size(); ++i) {
    const auto* t = std::get_if<TextItem>(&items[i]);
    if (!t || !text::Clip(text::TrimLeft(t->text)).empty()) return true;
  }
  return false;
}

// One measure serves the whole program. It should not change while a report prints: HeightFor
// reserves room and Place draws lines from separate calls, and both must wrap alike.
TextMeasure& Measure() {
  static TextMeasure measure;
  return measure;
}

// The characters (code points) of a UTF-8 text.
std::size_t Characters(std::string_view t) {
  // Counts the bytes that do not continue a character (continuation bytes are 10xxxxxx in binary),
  // so a two-byte "é" counts once.
  std::size_t n = 0;
  for (const char ch : t)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// The length of the UTF-8 character that starts at t[i].
std::size_t CharacterLength(std::string_view t, std::size_t i) {
  std::size_t n = 1;
  while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Breaks one line of text (no line ends in it) into lines between words.
// The blanks inside a line print as written (the blanks at its start too);
// those where it breaks and at its end print nothing.
void WrapLine(const Font& font, std::string_view t, Units width, std::vector<std::string>& lines) {
  // Words are added to line as long as it still fits. The blanks before a word are held in gap and
  // join the line together with that word, so a break drops them. With room for five characters,
  // "ab  cd ef" gives "ab", then "cd ef".
  std::string line;
  std::size_t i = t.find_first_not_of(' ');
  // A line of blanks adds nothing here; WrapText notices that and puts an empty line in its place.
  if (i == std::string_view::npos) return;
  std::string_view gap = t.substr(0, i);  // the blanks written before the next word
  while (i < t.size()) {
    std::size_t end = t.find(' ', i);
    if (end == std::string_view::npos) end = t.size();
    std::string_view word = t.substr(i, end - i);
    i = std::min(t.find_first_not_of(' ', end), t.size());
    const std::string_view blanks = t.substr(end, i - end);
    std::string joined = line + std::string(gap) + std::string(word);
    gap = blanks;
    if (TextWidth(font, joined) <= width) {
      line = std::move(joined);
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    // A word wider than the line: as many of its characters as fit (one at least).
    while (TextWidth(font, word) > width) {
      // One character is taken even when it is wider than the line. Without that the word would
      // never get shorter and the loop would not end.
      std::size_t taken = CharacterLength(word, 0);
      while (taken < word.size()) {
        const std::size_t next = taken + CharacterLength(word, taken);
        if (TextWidth(font, word.substr(0, next)) > width) break;
        taken = next;
      }
      lines.emplace_back(word.substr(0, taken));
      word.remove_prefix(taken);
    }
    // The rest of a split word starts the next line, so following words can still join it.
    line = std::string(word);
  }
  if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

Units TextWidth(const Font& font, std::string_view text) {
  return Measure() ? Measure()(font, text) : EstimatedTextWidth(font, text);
}

Units EstimatedTextWidth(const Font& font, std::string_view text) {
  // On the generous side: each character 0.6 of the font's size (a point is
  // 1000/72 thousandths of an inch), bold ones a tenth wider.
  const long long perMille = font.weight >= static_cast<int>(Weight::Bold) ? 660 : 600;
  // Multiplies before dividing to keep precision, in long long so that long texts do not overflow
  // on the way. Twelve characters at 10 points give 12 * 10 * 600 / 72 = 1000, one inch; in bold,
  // 1100.
  return static_cast<Units>(static_cast<long long>(Characters(text)) * font.size * perMille * 1000 / (72 * 1000));
}

void SetTextMeasure(TextMeasure measure) { Measure() = std::move(measure); }

namespace {
LineMeasure& LineMeasureInstalled() {
  static LineMeasure measure;
  return measure;
}
}  // namespace

// Wrapped controls do not use this height: their lines are spaced by the control's own at.h.
Units LineHeight(const Font& font) {
  return LineMeasureInstalled() ? LineMeasureInstalled()(font) : EstimatedLineHeight(font);
}

// A 72-point font gives 1000 * 5 / 4 = 1250.
Units EstimatedLineHeight(const Font& font) { return static_cast<Units>(font.size * 1000 / 72 * 5 / 4); }

void SetLineMeasure(LineMeasure measure) { LineMeasureInstalled() = std::move(measure); }

// A text of blanks and line ends alone gives no lines at all, which is how an empty wrapped
// control takes no room. "a\n\nb\n" gives "a", an empty line and "b".
std::vector<std::string> WrapText(const Font& font, std::string_view text, Units width) {
  std::vector<std::string> lines;
  // Trailing blanks and line ends print nothing.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view one = text.substr(start, end - start);
    // Lets texts with \r\n line ends wrap like those with \n.
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    const std::size_t before = lines.size();
    WrapLine(font, one, width, lines);
    if (lines.size() == before) lines.emplace_back();  // an empty line stays one
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

// --- Control builders -------------------------------------------------------

Control Control::Str(Rect at, Getter value, std::string picture, HAlign align) {
  Control c;
  c.kind = ControlKind::String;
  c.at = at;
  c.value = std::move(value);
  c.picture = std::move(picture);
  c.align = align;
  return c;
}

Control Control::Txt(Rect at, std::string text, HAlign align) {
  Control c;
  c.kind = ControlKind::Text;
  c.at = at;
  c.text = std::move(text);
  c.align = align;
  return c;
}

Control Control::Img(Rect at, Getter path) {
  Control c;
  c.kind = ControlKind::Image;
  c.at = at;
  c.value = std::move(path);
  return c;
}

// The height of 0 makes the line level, since Place draws to (x + w, y + h).
Control Control::HLine(Units x, Units y, Units w, Units pen) {
  Control c;
  c.kind = ControlKind::Line;
  c.at = {x, y, w, 0};
  c.penWidth = pen;
  return c;
}

Control Control::CheckBox(Rect at, Getter value) {
  Control c;
  c.kind = ControlKind::CheckBox;
  c.at = at;
  c.value = std::move(value);
  return c;
}

Control Control::Frame(Rect at, Units pen, Colour fill) {
  Control c;
  c.kind = ControlKind::Box;
  c.at = at;
  c.penWidth = pen;
  c.fill = fill;
  return c;
}

// Here at.h is the step from one line to the next, not the height of the whole text.
Control Control::Wrap(Rect at, Getter value) {
  Control c;
  c.kind = ControlKind::Wrapped;
  c.at = at;
  c.value = std::move(value);
  return c;
}

Control Control::PageNo(Rect at, std::string picture, HAlign align) {
  Control c;
  c.kind = ControlKind::PageNumber;
  c.at = at;
  c.picture = std::move(picture);
  c.align = align;
  return c;
}

Control Control::PageOf(Rect at, std::string pattern, std::string picture, HAlign align) {
  Control c;
  c.kind = ControlKind::PageOfPages;
  c.at = at;
  c.text = std::move(pattern);
  c.picture = std::move(picture);
  c.align = align;
  return c;
}

// --- Band -------------------------------------------------------------------

Control& Band::Add(Control c) {
  // The reference points into a vector, so a later Add to the same band may leave it dangling.
  // Open stores control addresses as keys, and those would go stale in the same way.
  controls_.push_back(std::move(c));
  return controls_.back();
}

Control* Band::Find(std::string_view name) {
  for (Control& c : controls_)
    if (!c.name.empty() && text::CompareFolded(c.name, name) == 0) return &c;
  return nullptr;
}

// --- Engine -----------------------------------------------------------------

namespace {

// All kinds of total share this record. min and max start unset so that the first row sets them;
// starting from 0 would give a wrong minimum for positive values.
struct Accumulator {
  Number sum;
  std::int64_t count = 0;
  std::optional<Number> min, max;
};

}  // namespace

struct ReportEngine::Impl {
  std::map<const Control*, Accumulator> totals;
  // Unset before the first row, which differs from an empty key, so the first row starts each
  // group even when its key is blank.
  std::vector<std::optional<std::string>> lastKeys;  // per break
  bool anyRow = false;
};

ReportEngine::ReportEngine()
    : impl_(std::make_unique<Impl>()),
      form_(std::make_unique<Band>(Band::Kind::Form, "Form")),
      header_(std::make_unique<Band>(Band::Kind::PageHeader, "Header")),
      footer_(std::make_unique<Band>(Band::Kind::PageFooter, "Footer")),
      reportFooter_(std::make_unique<Band>(Band::Kind::ReportFooter, "ReportFooter")) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
ReportEngine::~ReportEngine() = default;

// Bands are held by pointer, so the reference returned stays good when more are added. Print and
// the tally lists identify bands by address.
Band& ReportEngine::AddDetail(std::string name, Units height) {
  details_.push_back(std::make_unique<Band>(Band::Kind::Detail, std::move(name)));
  details_.back()->SetHeight(height);
  return *details_.back();
}

// The order of the calls sets the nesting, outermost first. A break without a key function has an
// empty key throughout, so it starts once and ends at Close.
Break& ReportEngine::AddBreak(std::string name, Getter key) {
  breaks_.push_back(std::make_unique<Break>());
  breaks_.back()->name = std::move(name);
  breaks_.back()->key = std::move(key);
  return *breaks_.back();
}

Band& ReportEngine::AddGroupHeader(Break& b, std::string name, Units height) {
  groupBands_.push_back(std::make_unique<Band>(Band::Kind::GroupHeader, std::move(name)));
  groupBands_.back()->SetHeight(height);
  b.header = groupBands_.back().get();
  return *b.header;
}

Band& ReportEngine::AddGroupFooter(Break& b, std::string name, Units height) {
  groupBands_.push_back(std::make_unique<Band>(Band::Kind::GroupFooter, std::move(name)));
  groupBands_.back()->SetHeight(height);
  b.footer = groupBands_.back().get();
  return *b.footer;
}

Band* ReportEngine::FindBand(std::string_view name) {
  auto same = [&](const std::unique_ptr<Band>& b) {
    return text::CompareFolded(b->Name(), name) == 0;
  };
  for (auto* list : {&details_, &groupBands_})
    for (auto& b : *list)
      if (same(b)) return b.get();
  for (auto* b : {&form_, &header_, &footer_, &reportFooter_})
    if (same(*b)) return b->get();
  return nullptr;
}

// Page bands are searched before details and group bands, the reverse of FindBand. With duplicate
// names the first one found wins.
Control* ReportEngine::FindControl(std::string_view name) {
  for (auto* b : {&form_, &header_, &footer_, &reportFooter_})
    if (Control* c = (*b)->Find(name)) return c;
  for (auto* list : {&details_, &groupBands_})
    for (auto& b : *list)
      if (Control* c = b->Find(name)) return c;
  return nullptr;
}

void ReportEngine::HideControl(std::string_view name, bool hidden) {
  if (Control* c = FindControl(name)) c->hidden = hidden;
}

void ReportEngine::MoveControl(std::string_view name, Rect at) {
  if (Control* c = FindControl(name)) c->at = at;
}

// Changes bands drawn from now on; items already on a page keep their text. String and wrapped
// controls show their getter's value, so this does not alter them.
void ReportEngine::SetControlText(std::string_view name, std::string text) {
  if (Control* c = FindControl(name)) c->text = std::move(text);
}

void ReportEngine::Open() {
  if (opened_) return;
  opened_ = true;
  impl_->totals.clear();
  // Creates an entry for each control with a total. Tally and Place work from these entries.
  auto collect = [&](Band& b) {
    for (const Control& c : b.Controls())
      if (c.total != TotalKind::None) impl_->totals[&c] = {};
  };
  for (auto* b : {&form_, &header_, &footer_, &reportFooter_}) collect(**b);
  for (auto& b : details_) collect(*b);
  for (auto& b : groupBands_) collect(*b);
  impl_->lastKeys.assign(breaks_.size(), std::nullopt);
}

void ReportEngine::Print(Band& detail, const void* row) {
  if (!opened_) Open();
  if (closed_) return;
  // The outermost break whose key changed (all of them on the first row).
  std::vector<std::string> keys(breaks_.size());
  // breaks_.size() stands for no change, and then both group loops below do nothing.
  std::size_t changed = breaks_.size();
  for (std::size_t i = 0; i < breaks_.size(); ++i) {
    keys[i] = breaks_[i]->key ? breaks_[i]->key(row).Formatted("") : std::string();
    // The first difference decides: inner groups restart even if their own keys are equal. Going
    // from (A, 1) to (B, 1) gives changed = 0, so both groups end and begin again.
    if (changed == breaks_.size() &&
        (!impl_->lastKeys[i] || *impl_->lastKeys[i] != keys[i]))
      changed = i;
  }
  // The footers print before this row is tallied and while lastRow_ is still the previous row, so
  // they show the group that ended.
  if (impl_->anyRow) EndGroupsFrom(changed);
  for (std::size_t i = changed; i < breaks_.size(); ++i) {
    impl_->lastKeys[i] = keys[i];
    if (breaks_[i]->header) PrintFlowing(*breaks_[i]->header, row);
  }
  // The page the row does not fit on ends before the row is counted: its
  // foot's totals are those of the rows printed on it.
  BreakBefore(detail, row);
  // Tallied before drawing, so a total inside the detail band includes its own row. A hidden band
  // is tallied too.
  Tally(detail, row);
  PrintFlowing(detail, row);
  impl_->anyRow = true;
  // Footers read this pointer during the next Print, so the old row must outlive the arrival of
  // the new one. Report<Row> alternates between two slots for that reason.
  lastRow_ = row;
}

void ReportEngine::EndGroupsFrom(std::size_t level) {
  // Runs from the innermost break out to level: with three breaks and level 1 it ends 2, then 1. A
  // hidden footer draws nothing but its totals still restart.
  for (std::size_t i = breaks_.size(); i-- > level;) {
    if (Band* f = breaks_[i]->footer) {
      PrintFlowing(*f, lastRow_);
      ResetTotals(*f);
    }
  }
}

void ReportEngine::EndPage() { FinishPage(); }

void ReportEngine::Close() {
  if (!opened_ || closed_) return;
  // With no rows printed there are no groups to end, and the report footer is left out.
  if (impl_->anyRow) {
    EndGroupsFrom(0);
    if (!reportFooter_->Controls().empty()) PrintFlowing(*reportFooter_, lastRow_);
  }
  FinishPage();
  // Must follow FinishPage: the page count is final by then, and the last footer may itself hold a
  // pattern to stamp.
  if (pageOfPages_) ASSGNPGOFPG(pages_);
  closed_ = true;
}

// Meant for after Close, since stamping works on pages_ and page numbers are taken from its size.
Pages ReportEngine::TakePages() {
  Pages out = std::move(pages_);
  pages_.clear();
  return out;
}

void ReportEngine::NewPage(const void* row) {
  // The page is added before anything is placed, because Place draws on the last page and page
  // numbers count it. The form goes first so that it lies behind the rest.
  pages_.emplace_back(pageSize_, orientation_);
  pageOpen_ = true;
  bodyUsed_ = false;
  cursor_ = inkBottom_ = body_.y;
  Place(*form_, form_->At().x, form_->At().y, row);
  Place(*header_, header_->At().x, header_->At().y, row);
}

void ReportEngine::FinishPage() {
  if (!pageOpen_) return;
  // Uses the last row printed, not the one about to print; it is null when no row has been printed
  // yet. The totals restart only after the footer has shown them.
  Place(*footer_, footer_->At().x, footer_->At().y, lastRow_);
  ResetTotals(*footer_);
  pageOpen_ = false;
}

void ReportEngine::BreakBefore(const Band& band, const void* row) {
  // A page with an unused body is never ended here, so a band taller than the body still prints
  // instead of starting page after page.
  if (band.IsHidden() || !pageOpen_ || !bodyUsed_ || band.FixedY()) return;
  if (band.NewPageBefore()) {
    // Leaves the page closed; PrintFlowing opens the next one.
    FinishPage();
  } else if (cursor_ + HeightFor(band, row) > body_.Bottom()) {
    FinishPage();
    NewPage(row);
  }
}

void ReportEngine::PrintFlowing(Band& band, const void* row) {
  if (band.IsHidden()) return;
  if (band.NewPageBefore() && pageOpen_ && bodyUsed_) FinishPage();
  if (!pageOpen_) NewPage(row);
  if (band.FixedY()) {
    // Only ink strictly below the place forces a new page: with the band at 8000, rows down to
    // 8000 are fine, rows down to 8200 are not.
    if (band.ClearOfRows() && bodyUsed_ && inkBottom_ > *band.FixedY()) {
      FinishPage();
      NewPage(row);
    }
    // The cursor stays put, so flowing bands continue where they left off.
    Place(band, band.FixedX().value_or(body_.x), *band.FixedY(), row);
  } else {
    const Units height = HeightFor(band, row);
    if (cursor_ + height > body_.Bottom() && bodyUsed_) {
      FinishPage();
      NewPage(row);
    }
    const std::size_t before = pages_.back().Items().size();
    Place(band, body_.x, cursor_, row);
    cursor_ += height;
    // Takes the bottom of the whole band, not of its lowest item. Blank bands move the cursor but
    // not this mark.
    if (Inked(pages_.back(), before)) inkBottom_ = cursor_;
  }
  bodyUsed_ = true;
  if (band.NewPageAfter()) FinishPage();
}

const Font& ReportEngine::FontOf(const Band& band, const Control& c) const {
  return c.font ? *c.font : band.GetFont() ? *band.GetFont() : font_;
}

Units ReportEngine::HeightFor(const Band& band, const void* row) const {
  Units h = band.Height();
  for (const Control& c : band.Controls()) {
    // Numbers have an empty text, so a getter that returns one takes no lines. The getter runs
    // again in Place and must return the same text there, or the height will not match.
    if (c.hidden || c.kind != ControlKind::Wrapped || !c.value) continue;
    const auto lines = static_cast<Units>(WrapText(FontOf(band, c), c.value(row).text, c.at.w).size());
    // Three lines of 170 starting at 50 reach 560, so a band of 300 grows to 560. Controls below
    // the wrapped one are not moved.
    if (lines > 0) h = std::max(h, c.at.y + lines * c.at.h);
  }
  return h;
}

void ReportEngine::Place(Band& band, Units x, Units y, const void* row) {
  if (band.IsHidden()) return;
  Page& page = pages_.back();
  for (const Control& c : band.Controls()) {
    if (c.hidden) continue;
    const Rect at{x + c.at.x, y + c.at.y, c.at.w, c.at.h};
    const Font& font = FontOf(band, c);
    auto text = [&](std::string s) {
      TextItem t;
      t.box = at;
      t.text = std::move(s);
      t.font = font;
      t.align = c.align;
      t.valign = c.valign;
      t.background = c.fill;
      page.Add(std::move(t));
    };
    switch (c.kind) {
      case ControlKind::String: {
        Value v;
        // A control with a total shows the collected figure; its getter supplies the values to
        // Tally instead.
        if (auto it = impl_->totals.find(&c); it != impl_->totals.end()) {
          const Accumulator& a = it->second;
          switch (c.total) {
            case TotalKind::Sum: v = Value(a.sum); break;
            case TotalKind::Count: v = Value(a.count); break;
            case TotalKind::Average:
              // The count guards against dividing by zero. Rows whose text is not a number count
              // as 0: 4, blank and 5 average 3.
              v = Value(a.count ? a.sum / Number(a.count) : Number());
              break;
            case TotalKind::Minimum: v = Value(a.min.value_or(Number())); break;
            case TotalKind::Maximum: v = Value(a.max.value_or(Number())); break;
            case TotalKind::None: break;
          }
        } else if (c.value) {
          v = c.value(row);
        }
        text(v.Formatted(c.picture));
        break;
      }
      case ControlKind::Text:
        text(c.text);
        break;
      case ControlKind::Wrapped: {
        if (!c.value) break;
        Units lineY = at.y;
        for (std::string& line : WrapText(font, c.value(row).text, c.at.w)) {
          TextItem t;
          t.box = {at.x, lineY, at.w, at.h};
          t.text = std::move(line);
          t.font = font;
          t.align = c.align;
          t.background = c.fill;
          page.Add(std::move(t));
          lineY += at.h;
        }
        break;
      }
      case ControlKind::PageNumber:
        text(c.picture.empty() ? std::to_string(pages_.size())
                               : Format(static_cast<std::int64_t>(pages_.size()), c.picture));
        break;
      case ControlKind::PageOfPages:
        text(std::string());
        // The item just added is the last on the page, so nothing may be added between these
        // lines. The text stays blank until it is stamped.
        std::get<TextItem>(page.Items().back()).stamp = c.text;
        std::get<TextItem>(page.Items().back()).stampPicture = c.picture;
        break;
      case ControlKind::Image: {
        const std::string file = c.value ? c.value(row).text : c.text;
        // A blank path or a missing file draws nothing and the report goes on. The lambda named
        // text does not get in the way of text::, as a name before :: is looked up among
        // namespaces and types.
        if (text::Clip(text::TrimLeft(file)).empty() || !path::FileExists(file)) break;
        ImageItem img{at, file};
        if (c.fitInto) {
          const auto info = ReadImageInfo(file);
          // Without a natural size there is nothing to fit, so the image is left out.
          if (!info) break;
          const Size s = FitInto(info->Natural(), *c.fitInto);
          img.box.w = s.w;
          img.box.h = s.h;
        }
        page.Add(std::move(img));
        break;
      }
      case ControlKind::Line:
        page.Add(LineItem{at.x, at.y, at.x + at.w, at.y + at.h, c.penWidth, c.colour});
        break;
      case ControlKind::Box:
        page.Add(BoxItem{at, c.penWidth, c.colour, c.fill, false});
        break;
      case ControlKind::CheckBox: {
        // The width of the control is ignored. The text "1" gives a cross; "0", blank and "Y" do
        // not, as the last two read as 0.
        const Rect square{at.x, at.y, at.h, at.h};
        page.Add(BoxItem{square, c.penWidth, c.colour, c.fill, false});
        if (c.value && !c.value(row).AsNumber().IsZero()) {
          TextItem cross;
          cross.box = square;
          cross.text = "X";
          cross.font = font;
          cross.align = HAlign::Centre;
          cross.valign = VAlign::Centre;
          page.Add(std::move(cross));
        }
        break;
      }
    }
  }
}

void ReportEngine::Tally(const Band& detail, const void* row) {
  for (auto& [control, acc] : impl_->totals) {
    if (!control->tally.empty() &&
        std::find(control->tally.begin(), control->tally.end(), &detail) == control->tally.end())
      continue;
    // Counted before the value is looked at, so a Count total needs no getter.
    ++acc.count;
    if (control->total == TotalKind::Count || !control->value) continue;
    const Number v = control->value(row).AsNumber();
    acc.sum = acc.sum + v;
    if (!acc.min || v < *acc.min) acc.min = v;
    if (!acc.max || v > *acc.max) acc.max = v;
  }
}

void ReportEngine::ResetTotals(const Band& band) {
  // Unsets min and max as well, so the next group finds its own. Running totals are passed over
  // and keep growing.
  for (const Control& c : band.Controls())
    if (auto it = impl_->totals.find(&c); it != impl_->totals.end() && !c.running) it->second = {};
}

}  // namespace kvl::report
