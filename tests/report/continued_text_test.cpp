// A long text printed line by line continues on the next page when the page
// fills up: no line lost or repeated, each page with its header, and the
// band after it printed below its last line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "runtime/report/report.h"
#include "runtime/report/wrapped_text.h"

namespace kvl::report::continued_text_test {
namespace {

class ContinuedTextTest : public ::testing::Test {
 protected:
  // Every character 100 wide.
  void SetUp() override {
    SetTextMeasure([](const Font&, std::string_view t) { return static_cast<Units>(t.size() * 100); });
  }
  void TearDown() override { SetTextMeasure(nullptr); }

  // The texts of a page in the order printed, top to bottom.
  static std::vector<std::string> Texts(const Page& page) {
    std::vector<std::pair<Units, std::string>> found;
    for (const auto& item : page.Items())
      if (const auto* t = std::get_if<TextItem>(&item)) found.emplace_back(t->box.y, t->text);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (auto& [y, text] : found) texts.push_back(text);
    return texts;
  }
};

TEST_F(ContinuedTextTest, ALongTextGoesOnOnTheNextPagesAndWhatFollowsPrintsAfterIt) {
  ReportEngine report;
  report.SetBody({500, 1000, 1000, 1000});  // room for ten lines of 100
  report.PageHeader().SetAt({500, 500, 1000, 200});
  report.PageHeader().Add(Control::Txt({0, 0, 1000, 100}, "Encabezado"));
  Band& before = report.AddDetail("Antes", 300);  // three lines' room
  before.Add(Control::Txt({0, 0, 1000, 100}, "Antes"));
  WrappedText text(report, "Texto", {0, 0, 1000, 100});
  Band& after = report.AddDetail("Despues", 100);
  after.Add(Control::Txt({0, 0, 1000, 100}, "Despues"));

  // Twenty words ("linea001" ...), two of them wider than a line: one word a line.
  std::string words;
  for (int i = 1; i <= 20; ++i) words += (i < 10 ? "linea00" : "linea0") + std::to_string(i) + " ";
  report.Open();
  report.Print(before);
  EXPECT_EQ(text.Print(words), 20u);
  report.Print(after);
  EXPECT_EQ(text.Print(""), 0u);  // an empty text takes no line
  report.Close();

  const Pages& pages = report.GetPages();
  ASSERT_EQ(pages.size(), 3u);
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> texts = Texts(pages[p]);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Encabezado") << "page " << p + 1;
    lines.insert(lines.end(), texts.begin() + 1, texts.end());
  }
  std::vector<std::string> expected{"Antes"};
  for (int i = 1; i <= 20; ++i) expected.push_back((i < 10 ? "linea00" : "linea0") + std::to_string(i));
  expected.push_back("Despues");
  EXPECT_EQ(lines, expected);
  // Page one holds the band before and seven lines; page two ten.
  EXPECT_EQ(Texts(pages[0]).size(), 1u + 1u + 7u);
  EXPECT_EQ(Texts(pages[1]).size(), 1u + 10u);
}

}  // namespace
}  // namespace kvl::report
