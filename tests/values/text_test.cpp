#include "runtime/core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace t = kvl::text;

namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(Text, CountsCodePointsAndSurvivesBadBytes) {
  struct Case { std::string s; std::size_t chars; };
  const std::vector<Case> cases = {
      {"", 0},
      {"KVL00100", 8},
      {"Compañía", 8},
      {"ÁÉÍÓÚÜÑ", 7},
      {"€ 10", 4},                 // three-byte character
      {"a\xF0\x9F\x9A\x9A" "b", 3},  // four-byte character (a truck)
      {"\xFF\xFE", 2},             // bytes that never start a character
      {"a\xC3", 2},                // sequence cut at the end
      {"\xC3(", 2},                // lead byte without its continuation
      {"\xC0\xAF", 2},             // over-long encoding of '/'
      {"\xED\xA0\x80", 3},         // encoded surrogate
      {"\x80\x80x", 3},            // stray continuation bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t::CharCount(c.s), c.chars) << c.s;
    // Walking by CharLen covers every byte exactly once.
    std::size_t i = 0, n = 0;
    while (i < c.s.size()) {
      const std::size_t len = t::CharLen(c.s, i);
      ASSERT_GE(len, 1u);
      i += len;
      ++n;
    }
    EXPECT_EQ(i, c.s.size());
    EXPECT_EQ(n, c.chars);
  }
}

TEST(Text, SubAndTruncateCutOnlyBetweenCharacters) {
  struct Case { std::string s; std::size_t start, count; std::string want; };
  const std::vector<Case> cases = {
      {"Compañía", 1, 5, "Compa"},
      {"Compañía", 6, 1, "ñ"},
      {"Compañía", 6, 100, "ñía"},
      {"Compañía", 8, 1, "a"},
      {"Compañía", 9, 1, ""},
      {"Compañía", 0, 2, "Co"},  // a start below 1 counts from the first character
      {"Compañía", 3, 0, ""},
      {"ñ\xFFñ", 2, 1, "\xFF"},
      {"", 1, 3, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(t::Sub(c.s, c.start, c.count), c.want) << c.s << " " << c.start << "," << c.count;

  EXPECT_EQ(t::Truncate("Compañía", 6), "Compañ");
  EXPECT_EQ(t::Truncate("ñññ", 2), "ññ");
  EXPECT_EQ(t::Truncate("abc", 10), "abc");
  EXPECT_EQ(t::ByteOffset("añb", 2), 3u);
  EXPECT_EQ(t::ByteOffset("añb", 9), 4u);
}

TEST(Text, CaseMappingOfSpanishLetters) {
  struct Case { std::string lower, upper; };
  const std::vector<Case> cases = {
      {"compañía", "COMPAÑÍA"},
      {"áéíóúüñ", "ÁÉÍÓÚÜÑ"},
      {"camión güero", "CAMIÓN GÜERO"},
      {"kvl-001 #5", "KVL-001 #5"},
      {"àçõ", "ÀÇÕ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t::Upper(c.lower), c.upper);
    EXPECT_EQ(t::Lower(c.upper), c.lower);
  }
  // Signs that look like letters in Latin-1 stay as they are.
  EXPECT_EQ(t::Upper("÷×ß"), "÷×ß");
  EXPECT_EQ(t::Lower("÷×"), "÷×");
  // Bad bytes pass through untouched.
  EXPECT_EQ(t::Upper("a\xFF" "b\xC3"), "A\xFF" "B\xC3");
}

TEST(Text, ClipTrimAndJustify) {
  EXPECT_EQ(t::Clip("Juárez   "), "Juárez");
  EXPECT_EQ(t::Clip("   "), "");
  EXPECT_EQ(t::Clip("  a b "), "  a b");
  EXPECT_EQ(t::TrimLeft("  ñ "), "ñ ");
  EXPECT_EQ(t::Left("  Año", 6), "Año   ");
  EXPECT_EQ(t::Right("Año  ", 6), "   Año");
  EXPECT_EQ(t::Right("abcdef", 3), "abcdef");  // never cuts
}

// Only the ASCII blank is cut: tabs, line ends and the no-break space stay.
TEST(Text, ClippedAndTrimmedCutBlanksOnly) {
  struct Case { std::string s, clipped, trimmed; };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"    ", "", ""},
      {"Año", "Año", "Año"},
      {"  a b  ", "  a b", "a b"},
      {"a\t ", "a\t", "a\t"},
      {" \ta\n", " \ta\n", "\ta\n"},
      {"ñ\xC2\xA0", "ñ\xC2\xA0", "ñ\xC2\xA0"},
      {"\xC2\xA0 x ", "\xC2\xA0 x", "\xC2\xA0 x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t::Clipped(c.s), c.clipped) << "'" << c.s << "'";
    EXPECT_EQ(t::Trimmed(c.s), c.trimmed) << "'" << c.s << "'";
  }
}

TEST(Text, FoldedComparisonAgreesWithFold) {
  const std::vector<std::string> words = {
      "",        " ",      "a",        "A",        "á",       "Á",     "ab",     "AB ",
      "Ñandú",   "ÑANDÚ",  "ñandu",    "nandu",    "Núñez",   "NUÑEZ", "z",      "Z  ",
      "é",       "f",      "\xFF",     "\xFF" "a", "ÿ",       "Ÿ",     "y",      "ab\xC3",
      "año",     "AÑO  ",  "anzuelo",  "Ángel",    "Angel",   "~",     "ü",      "Ü",
  };
  for (const auto& a : words)
    for (const auto& b : words) {
      const int want = Sign(t::Fold(a).compare(t::Fold(b)));
      EXPECT_EQ(Sign(t::CompareFolded(a, b)), want) << "'" << a << "' vs '" << b << "'";
    }
  EXPECT_EQ(t::CompareFolded("Núñez López ", "NÚÑEZ LÓPEZ"), 0);
  EXPECT_NE(t::CompareFolded("Nuñez", "Núñez"), 0);  // accents still count
  EXPECT_EQ(t::Fold("compañía  "), "COMPAÑÍA");
}

TEST(Text, ClippedComparison) {
  EXPECT_EQ(t::CompareClipped("abc  ", "abc"), 0);
  EXPECT_LT(t::CompareClipped("ab", "abc"), 0);
  EXPECT_LT(t::CompareClipped("ab ", "ab\t"), 0);  // the space is gone, not compared
  EXPECT_GT(t::CompareClipped("ñ", "z"), 0);      // code point order
  EXPECT_NE(t::CompareClipped(" a", "a"), 0);     // leading spaces count
}

TEST(Text, MarkupEscapesEverySpecialCharacter) {
  EXPECT_EQ(t::EscapeMarkup("Pérez & Hijos <S.A.> \"Sur\" 'O'"),
            "Pérez &amp; Hijos &lt;S.A.&gt; &quot;Sur&quot; &#39;O&#39;");
  EXPECT_EQ(t::EscapeMarkup("&amp;"), "&amp;amp;");  // already escaped text is escaped again
  EXPECT_EQ(t::EscapeMarkup(""), "");
}

}  // namespace
