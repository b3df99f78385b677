// Texts measured as the Qt renderer draws them: cut by their box across or
// down, cut inside a character, printed over another text or so close to it
// that both read as one; blanks around a text are not ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/report/qt/page_render.h"

namespace kvl::report::text_fit_test {
namespace {

// Checks how the Qt renderer measures and places texts, without opening a window. This helper
// builds the text items, all in one font and size so that cases differ only in text, box and
// alignment. One test puts them on a page and compares the faults TextFitFaults reports with those
// expected; the other draws pages to a raster and compares where their ink ends.
TextItem Text(std::string text, Rect box, HAlign align = HAlign::Left) {
  TextItem t;
  t.text = std::move(text);
  t.box = box;
  t.align = align;
  t.font.name = "Arial";
  // Ten points are about 139 thousandths of an inch, so a box 200 high holds a line and one 100
  // high cuts it.
  t.font.size = 10;
  return t;
}

// Boxes are in thousandths of an inch. In the pairs read across, the amount ends at 700: a text
// starting at 705 runs into it, while one at 740 stands about a blank away.
TEST(TextFit, FaultsOfTextsAgainstTheirBoxesAndEachOther) {
  struct Case {
    const char* what;
    std::vector<TextItem> texts;
    std::vector<std::string> problems;  // the start of each fault's problem
  } cases[] = {
      {"fits", {Text("Destino", {0, 0, 2000, 200})}, {}},
      {"cut across", {Text("RECIBI DE CONFORMIDAD", {0, 0, 1000, 200})}, {"wider than its box"}},
      {"cut on the left when right-aligned", {Text("1,234,567.89", {0, 0, 300, 200}, HAlign::Right)},
       {"wider than its box"}},
      {"blanks after the letters are no ink", {Text("Ab" + std::string(60, ' '), {0, 0, 400, 200})}, {}},
      {"nor before them when right-aligned", {Text(std::string(60, ' ') + "12", {0, 0, 400, 200}, HAlign::Right)}, {}},
      {"blanks before the letters move them", {Text(std::string(60, ' ') + "Ab", {0, 0, 400, 200})},
       {"wider than its box"}},
      {"blanks after a right-aligned text are padding", {Text("12" + std::string(60, ' '), {0, 0, 400, 200}, HAlign::Right)},
       {}},
      {"and so are blanks around a centred one",
       {Text(std::string(60, ' ') + "Carta Porte" + std::string(60, ' '), {0, 0, 1000, 200}, HAlign::Centre)}, {}},
      {"cut at the foot", {Text("Destino", {0, 0, 2000, 100})}, {"a line is higher than its box"}},
      {"blank texts are not read", {Text("   ", {0, 0, 10, 10})}, {}},
      {"a caption over its value",
       {Text("SE RECOGERA EN:", {0, 0, 2000, 200}), Text("Bodega", {600, 0, 2000, 200})},
       {"covers \"Bodega\""}},
      {"side by side", {Text("Origen:", {0, 0, 600, 200}), Text("Bodega", {600, 0, 1400, 200})}, {}},
      {"read as one word",
       {Text("12,345.00", {0, 0, 700, 200}, HAlign::Right), Text("SI", {705, 0, 400, 200})},
       {"runs into \"SI\""}},
      {"a blank apart", {Text("12,345.00", {0, 0, 700, 200}, HAlign::Right), Text("SI", {740, 0, 400, 200})}, {}},
      {"one under the other", {Text("Origen:", {0, 0, 2000, 200}), Text("Bodega", {0, 200, 2000, 200})}, {}},
      {"accented letters whole", {Text("Juárez Ñúñez Bajío", {0, 0, 2000, 200})}, {}},
      {"cut after the first byte of \"á\"", {Text("Transportes Ju\xC3", {0, 0, 2000, 200})},
       {"holds a character cut in two"}},
      {"a letter's second byte alone", {Text("\xB1o", {0, 0, 2000, 200})}, {"holds a character cut in two"}},
      {"a sign of three bytes cut after two", {Text("Precio \xE2\x82", {0, 0, 2000, 200})},
       {"holds a character cut in two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page page;
    for (const TextItem& t : c.texts) page.Add(t);
    const std::vector<qt::TextFitFault> faults = qt::TextFitFaults({page});
    // Stops the case here on a mismatch, since the loop below indexes both lists together. An
    // empty list of problems demands no fault at all.
    ASSERT_EQ(faults.size(), c.problems.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
      // Pages count from 1, and each case has a single page.
      EXPECT_EQ(faults[i].page, 1u);
      // Compares only the beginning, so the rest of the message may carry details.
      EXPECT_EQ(faults[i].problem.rfind(c.problems[i], 0), 0u) << faults[i].problem;
    }
  }
}

// The rightmost column of dark pixels of a page drawn at 1000 dots per inch.
int RightmostInk(const Page& page) {
  // At 1000 dots per inch a pixel is one page unit, so columns compare directly with box
  // coordinates.
  const qt::Raster r = qt::RenderPage(page, 1000);
  int right = -1;
  // Each row is scanned from the right and only as far as the best column so far, so right can
  // only grow.
  for (int y = 0; y < r.height; ++y)
    for (int x = r.width - 1; x > right; --x)
      if ((r.At(x, y) & 0xFF) < 128) right = x;
  // Still -1 when the page has no dark pixel.
  return right;
}

// The centred case has four blanks before and five after: centring the whole string would shift
// the digits by half a blank.
TEST(TextFit, TheRendererAlignsAPaddedTextByItsLetters) {
  struct Case {
    const char* what;
    std::string text;
    HAlign align;
  } cases[] = {
      {"right-aligned", "12     ", HAlign::Right},
      {"centred", "    12     ", HAlign::Centre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page plain, padded;
    plain.Add(Text("12", {100, 100, 1000, 200}, c.align));
    padded.Add(Text(c.text, {100, 100, 1000, 200}, c.align));
    const int right = RightmostInk(plain);
    // Left-aligned digits would end near 255, so passing 300 shows that the alignment took effect.
    ASSERT_GT(right, 300);
    // Two units allow for rounding; a single counted blank would move right-aligned ink by nearly
    // 40.
    EXPECT_NEAR(RightmostInk(padded), right, 2);
  }
}

}  // namespace
}  // namespace kvl::report
