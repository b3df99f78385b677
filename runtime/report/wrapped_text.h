// A long text printed in lines broken between words, each line a detail
// band of its own, so the report flows the lines down the page and a page
// that fills up continues the text on the next one (its header and footer
// printed between them). A wrapped control (report.h) grows its band
// instead and suits texts that fit one page.
//
//   WrappedText notes(report, "Notes", {0, 0, 7271, 167});
//   report.Print(block, &row);
//   notes.Print(row.text);
//
// Namespace kvl::report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/report/report.h"

namespace kvl::report {

class WrappedText {
 public:
  // line: the place of one line in its band (x, width and the line's
  // height; y from the band's top); font: the lines' own (none: the
  // report's).
  WrappedText(ReportEngine& report, std::string name, Rect line, std::optional<Font> font = {});
  WrappedText(const WrappedText&) = delete;
  WrappedText& operator=(const WrappedText&) = delete;

  // Prints the text's lines, broken at its line ends and between words to
  // fit the width; an empty text prints nothing. Answers the lines printed.
  std::size_t Print(std::string_view text);

  Band& Line() { return band_; }

 private:
  ReportEngine& report_;
  Band& band_;
  Rect line_;
  std::string current_;
};

}  // namespace kvl::report
