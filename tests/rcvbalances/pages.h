// The texts of printed pages as lines: the items at one height, left to
// right, each without its blanks around.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/report/page.h"

namespace kvl::test {

inline std::vector<std::string> Lines(const report::Page& page) {
  std::map<report::Units, std::vector<std::pair<report::Units, std::string>>> at;
  for (const report::Item& item : page.Items())
    if (const auto* t = std::get_if<report::TextItem>(&item)) {
      const std::string s = text::Clipped(text::TrimLeft(report::AlignedText(*t)));
      if (!s.empty()) at[t->box.y].push_back({t->box.x, s});
    }
  std::vector<std::string> lines;
  for (auto& [y, texts] : at) {
    std::sort(texts.begin(), texts.end());
    std::string line;
    for (const auto& [x, s] : texts) line += (line.empty() ? "" : " ") + s;
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> AllLines(const report::Pages& pages) {
  std::vector<std::string> lines;
  for (const report::Page& p : pages)
    for (std::string& l : Lines(p)) lines.push_back(std::move(l));
  return lines;
}

}  // namespace kvl::test
