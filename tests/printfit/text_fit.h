// Every text of a report's pages readable as the printer draws it: each
// fault of the measure one test failure, naming the page and the text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/core/text.h"
#include "runtime/report/qt/page_render.h"

namespace kvl::test {

// Reports built after this measure their texts as the program's do.
class MeasuredAsDrawn {
 public:
  MeasuredAsDrawn() { report::qt::MeasureTextsAsDrawn(); }
};

// A file of the test output's "printfit" folder.
inline std::string OutputFile(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(KAVREL_TEST_OUTPUT) / "printfit";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

inline void ExpectTextsFit(const report::Pages& pages) {
  for (const report::qt::TextFitFault& f : report::qt::TextFitFaults(pages))
    ADD_FAILURE() << "page " << f.page << ": \"" << f.text << "\" " << f.problem;
}

// No value overflows its picture: a value wider than its picture prints
// as "#" marks.
inline void ExpectNoValueOverflows(const report::Pages& pages) {
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const report::Item& item : pages[p].Items())
      if (const auto* t = std::get_if<report::TextItem>(&item)) {
        const std::string shown(text::Clip(text::TrimLeft(t->text)));
        EXPECT_FALSE(!shown.empty() && shown.find_first_not_of('#') == std::string::npos)
            << "page " << p + 1 << ": a value overflows its picture at x " << t->box.x;
      }
}

// Every value within its picture and every text readable.
inline void ExpectValuesWholeAndTextsFit(const report::Pages& pages) {
  ExpectNoValueOverflows(pages);
  ExpectTextsFit(pages);
}

// Every text box across inside the body: a column laid past it prints in
// the margin or off the paper.
inline void ExpectTextsAcrossInside(const report::Pages& pages, report::Units left, report::Units right) {
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const report::Item& item : pages[p].Items())
      if (const auto* t = std::get_if<report::TextItem>(&item)) {
        EXPECT_TRUE(t->box.x >= left && t->box.Right() <= right)
            << "page " << p + 1 << ": \"" << t->text << "\" box x " << t->box.x << " to " << t->box.Right();
      }
}

}  // namespace kvl::test
