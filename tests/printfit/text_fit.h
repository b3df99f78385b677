// Every text of a report's pages readable as the printer draws it: each
// fault of the measure one test failure, naming the page and the text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace kvl::test
