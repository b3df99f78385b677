// Wrapped text: a text broken into lines of a width between words, and a
// band whose wrapped control grows it, moving what follows down and to a new
// page when the grown band no longer fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/report/report.h"

namespace kvl::report::wrapped_text_test {
namespace {

// Every character 100 wide: widths in characters are easy to read.
class WrappedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTextMeasure([](const Font&, std::string_view t) {
      Units n = 0;
      for (const char ch : t)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) n += 100;
      return n;
    });
  }
  void TearDown() override { SetTextMeasure(nullptr); }
};

TEST_F(WrappedTextTest, BreaksBetweenWordsAtLineEndsAndInsideLongWords) {
  struct Case {
    const char* what;
    std::string text;
    Units width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty", "", 1000, {}},
      {"blanks only", "    ", 1000, {}},
      {"fits exactly", "uno dos tr", 1000, {"uno dos tr"}},
      {"breaks before the word that does not fit", "uno dos tres cuatro", 1000, {"uno dos", "tres", "cuatro"}},
      {"runs of blanks at a break are not carried", "uno dos     tres", 700, {"uno dos", "tres"}},
      {"blanks inside a line stay as written", "DE $    250.00  POR", 2000, {"DE $    250.00  POR"}},
      {"blanks inside each line stay, those at a break go", "A $  1,500.00 (**UNO**) DE $    250.00 POR", 1500,
       {"A $  1,500.00", "(**UNO**) DE $", "250.00 POR"}},
      {"blanks at the start of a line stay, at its end go", "  uno  \n dos", 1000, {"  uno", " dos"}},
      {"a line of blanks between lines is an empty line", "uno\n   \ndos", 1000, {"uno", "", "dos"}},
      {"line ends kept, an empty line stays", "uno\r\n\r\ndos\ntres", 1000, {"uno", "", "dos", "tres"}},
      {"trailing line ends print nothing", "uno\r\n\r\n", 1000, {"uno"}},
      {"a word longer than the line is cut by characters", "abcdefghijkl mn", 500, {"abcde", "fghij", "kl mn"}},
      {"accented letters are one character", "ñandú canción", 700, {"ñandú", "canción"}},
      {"a line narrower than a character still takes one", "ab", 50, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WrapText(Font{}, c.text, c.width), c.lines);
  }
}

// Without a measure installed the estimate keeps a line of lower-case text
// within its width and fills at least half of it.
TEST(WrappedTextEstimate, KeepsLinesInsideTheirWidth) {
  Font detail;
  detail.size = 8;
  const std::string words = "el tramite vence cada seis meses y se paga en la oficina de la secretaria";
  const Units width = 3000;
  const std::vector<std::string> lines = WrapText(detail, words + " " + words + " " + words, width);
  ASSERT_GT(lines.size(), 1u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LE(TextWidth(detail, lines[i]), width);
    if (i + 1 < lines.size()) {
      EXPECT_GT(TextWidth(detail, lines[i]), width / 2);
    }
  }
}

struct Row {
  std::string name, notes;
};

// A detail line with a notes block under it; the body holds 10 lines of 100.
struct NotesReport {
  Report<Row> report;
  Band* detail = nullptr;
  NotesReport() {
    report.SetBody({0, 0, 1000, 1000});
    detail = &report.AddDetail("Detail", 100);
    detail->Add(Control::Str({0, 0, 1000, 100}, Report<Row>::Field([](const Row& r) { return r.name; })));
    detail->Add(Control::Wrap({200, 100, 800, 100}, Report<Row>::Field([](const Row& r) { return r.notes; })));
  }
  // Where each text was drawn: "page:y:text".
  std::vector<std::string> Print(const std::vector<Row>& rows) {
    report.Open();
    for (const Row& r : rows) report.Print(*detail, r);
    report.Close();
    std::vector<std::string> out;
    for (std::size_t p = 0; p < report.GetPages().size(); ++p)
      for (const Item& item : report.GetPages()[p].Items())
        if (const auto* t = std::get_if<TextItem>(&item))
          out.push_back(std::to_string(p + 1) + ":" + std::to_string(t->box.y) + ":" + t->text);
    return out;
  }
};

TEST_F(WrappedTextTest, EveryLineTakesTheControlsAlignment) {
  for (const HAlign align : {HAlign::Left, HAlign::Centre, HAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    NotesReport r;
    r.detail->Controls().back().align = align;
    r.report.Open();
    r.report.Print(*r.detail, Row{"Uno", "Carta Porte Fletes"});
    r.report.Close();
    std::vector<std::string> lines;
    for (const Item& item : r.report.GetPages()[0].Items())
      if (const auto* t = std::get_if<TextItem>(&item); t && t->box.y >= 100) {
        EXPECT_EQ(t->align, align) << t->text;
        lines.push_back(t->text);
      }
    EXPECT_EQ(lines, (std::vector<std::string>{"Carta", "Porte", "Fletes"}));
  }
}

TEST_F(WrappedTextTest, TheBandGrowsByItsLinesAndMovesToANewPageWhenItNoLongerFits) {
  NotesReport r;
  const std::vector<std::string> drawn = r.Print({{"A", ""},
                                                  {"B", "uno dos tres"},   // two lines of 8 characters
                                                  {"C", "cuatro"},
                                                  {"D", "a b c d e f g h i j k l m n o p q r"}});  // five lines
  EXPECT_EQ(drawn, (std::vector<std::string>{"1:0:A",                     // no notes: no line, no room
                                             "1:100:B", "1:200:uno dos", "1:300:tres",
                                             "1:400:C", "1:500:cuatro",
                                             // D needs 600 and 400 are left: a new page
                                             "2:0:D", "2:100:a b c d", "2:200:e f g h", "2:300:i j k l",
                                             "2:400:m n o p", "2:500:q r"}));
}

}  // namespace
}  // namespace kvl::report
