/*
 * Prints a long text as one detail band per wrapped line: Print puts each line in current_, and
 * the band's string control reads it from there.
 */
#include "runtime/report/wrapped_text.h"

#include <utility>
#include <vector>

namespace kvl::report {

WrappedText::WrappedText(ReportEngine& report, std::string name, Rect line, std::optional<Font> font)
    : report_(report), band_(report.AddDetail(std::move(name), line.y + line.h)), line_(line) {
  band_.SetFont(std::move(font));
  // The callback holds this, so the object must outlive the band's use.
  band_.Add(Control::Str(line, [this](const void*) { return Value(current_); })).Named(band_.Name() + "Line");
}

std::size_t WrappedText::Print(std::string_view text) {
  const Font& font = band_.GetFont() ? *band_.GetFont() : report_.DefaultFont();
  const std::vector<std::string> lines = WrapText(font, text, line_.w);
  for (const std::string& l : lines) {
    current_ = l;
    report_.Print(band_);
  }
  current_.clear();
  return lines.size();
}

}  // namespace kvl::report
