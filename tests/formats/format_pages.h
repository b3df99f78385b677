// Reading the pages of a document format: texts compared without the blanks
// their pictures pad them with, items counted by kind, and the pages the
// previewer was given.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>

#include "formats/format_frame.h"
#include "report/report_fixture.h"
#include "runtime/core/text.h"

namespace kvl::test {

inline int Occurrences(const report::Page& page, const std::string& text) {
  int n = 0;
  for (const std::string& t : page.Texts()) n += kvl::text::Trimmed(t) == text;
  return n;
}

inline const report::TextItem* Find(const report::Page& page, const std::string& text) {
  for (const report::Item& i : page.Items())
    if (const auto* t = std::get_if<report::TextItem>(&i); t && kvl::text::Trimmed(t->text) == text) return t;
  return nullptr;
}

template <class T>
int Kind(const report::Page& page) {
  return static_cast<int>(std::count_if(page.Items().begin(), page.Items().end(),
                                        [](const report::Item& i) { return std::holds_alternative<T>(i); }));
}

// The pages the previewer was given; nothing printed.
inline report::Pages Preview(const formats::FormatLayout& layout, const formats::PrintQueue& queue) {
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  const report::ReportRunResult run = formats::PrintFormat(layout, queue, ui, printer);
  EXPECT_TRUE(run.previewed);
  EXPECT_TRUE(printer.jobs.empty());
  return ui.previewed;
}

}  // namespace kvl::test
