/*
 * Works on finished pages before a renderer draws them: reading their text back, stamping page
 * numbers, scaling pictures and mapping font names. Page keeps its items in printing order, and
 * ReadingText sorts pointers to them instead of the items, so drawing order is untouched.
 * ASSGNPGOFPG needs the complete set of pages, because the page count goes into each stamped text.
 */
#include "runtime/report/page.h"

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::report {

Units Page::Width() const {
  // size_ stays unturned and only the answer is swapped: kLetter in landscape is 11000 wide and
  // 8500 high.
  return orientation_ == Orientation::Landscape ? size_.height : size_.width;
}

Units Page::Height() const {
  return orientation_ == Orientation::Landscape ? size_.width : size_.height;
}

std::vector<std::string> Page::Texts() const {
  std::vector<std::string> out;
  for (const Item& item : items_)
    if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t->text);
  return out;
}

const TextItem* Page::FindText(std::string_view text) const {
  for (const Item& item : items_)
    if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text) return t;
  return nullptr;
}

// The result is a view into item.text, valid while the item lives and its text is unchanged.
std::string_view AlignedText(const TextItem& item) {
  std::string_view t = item.text;
  if (item.align == HAlign::Left) return t;
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (item.align == HAlign::Centre)
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return t;
}

std::string ReadingText(const Page& page) {
  std::vector<const TextItem*> texts;
  for (const Item& item : page.Items())
    if (const auto* t = std::get_if<TextItem>(&item); t && !text::Clip(text::TrimLeft(t->text)).empty())
      texts.push_back(t);
  // Grouping below takes consecutive entries, so the texts must first be in order of their tops.
  // The stable sort keeps printing order for texts at the same position.
  std::stable_sort(texts.begin(), texts.end(), [](const TextItem* a, const TextItem* b) {
    return a->box.y != b->box.y ? a->box.y < b->box.y : a->box.x < b->box.x;
  });
  std::string out;
  std::size_t i = 0;
  while (i < texts.size()) {
    const TextItem& first = *texts[i];
    // The limit comes from the line's first text and does not move as others join. A first text at
    // y 1000 and 170 high gives 1085: a text at 1084 joins, one at 1085 starts a new line. The
    // minimum of 1 lets a text of no height take in at least itself, without which the outer loop
    // would not advance.
    const Units below = first.box.y + std::max<Units>(first.box.h / 2, 1);
    std::size_t end = i;
    while (end < texts.size() && texts[end]->box.y < below) ++end;
    // Texts of one line may differ slightly in y, so the first sort does not leave them in left to
    // right order.
    std::stable_sort(texts.begin() + static_cast<std::ptrdiff_t>(i), texts.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const TextItem* a, const TextItem* b) { return a->box.x < b->box.x; });
    if (!out.empty()) out += '\n';
    for (std::size_t j = i; j < end; ++j) {
      if (j > i) out += ' ';
      out += text::Clip(text::TrimLeft(texts[j]->text));
    }
    i = end;
  }
  return out;
}

namespace {

std::string Replace(std::string s, std::string_view token, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contains the token cannot
  // cause an endless loop.
  for (std::size_t p = s.find(token); p != std::string::npos; p = s.find(token, p + with.size()))
    s.replace(p, token.size(), with);
  return s;
}

}  // namespace

std::string PageOfPagesText(std::string_view pattern, std::string_view picture, int page,
                            int pages) {
  auto num = [&](int n) { return picture.empty() ? std::to_string(n) : Format(n, picture); };
  // The closing brace keeps "{page}" from matching inside "{pages}", so neither replacement
  // disturbs the other.
  return Replace(Replace(std::string(pattern), "{pages}", num(pages)), "{page}", num(page));
}

void ASSGNPGOFPG(Pages& pages) {
  const int count = static_cast<int>(pages.size());
  // The pattern in stamp is kept and text is rebuilt from it, so the pages can be stamped again
  // after their number changes.
  for (std::size_t i = 0; i < pages.size(); ++i)
    for (Item& item : pages[i].Items())
      if (auto* t = std::get_if<TextItem>(&item); t && !t->stamp.empty())
        t->text = PageOfPagesText(t->stamp, t->stampPicture, static_cast<int>(i) + 1, count);
}

namespace {
// a * b / c rounded to nearest, for non-negative values.
Units MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // Adding half the divisor before dividing rounds halves up: 5 * 1 / 2 becomes (10 + 2) / 4 = 3.
  return static_cast<Units>((a * b * 2 + c) / (c * 2));
}
}  // namespace

Size FitInto(Size natural, Size box) {
  // Also keeps a zero divisor away from MulDiv.
  if (natural.w <= 0 || natural.h <= 0 || box.w <= 0 || box.h <= 0) return {};
  // The smaller factor: boxW / w against boxH / h, compared crosswise.
  const bool byWidth =
      static_cast<std::int64_t>(box.w) * natural.h <= static_cast<std::int64_t>(box.h) * natural.w;
  if (byWidth) return {box.w, MulDiv(natural.h, box.w, natural.w)};
  // Here the height is the tighter side. For 400 by 200 into 1000 by 300, 1000 * 200 exceeds 300 *
  // 400, so the result is 600 by 300.
  return {MulDiv(natural.w, box.h, natural.h), box.h};
}

std::string InstalledFamily(std::string_view reportFont) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kMap{{
      {"ARIAL", "Liberation Sans"},
      {"ARIAL NARROW", "Liberation Sans Narrow"},
      {"HELVETICA", "Liberation Sans"},
      {"MS SANS SERIF", "Liberation Sans"},
      {"MICROSOFT SANS SERIF", "Liberation Sans"},
      {"TAHOMA", "DejaVu Sans"},
      {"TREBUCHET MS", "DejaVu Sans Condensed"},
      {"VERDANA", "DejaVu Sans"},
      {"COURIER NEW", "Liberation Mono"},
      {"TIMES NEW ROMAN", "Liberation Serif"},
  }};
  // The table's names must be written in the form Fold gives, or they would not match. The key
  // serves for comparing only; an unknown font comes back exactly as passed.
  const std::string key = text::Fold(text::TrimLeft(reportFont));
  for (const auto& [from, to] : kMap)
    if (key == from) return std::string(to);
  if (key == "COURIER" || key == "LUCIDA CONSOLE") return "Liberation Mono";
  return std::string(reportFont);
}

}  // namespace kvl::report
