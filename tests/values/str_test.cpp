/*
 * Checks that a Str<N> keeps at most N characters of UTF-8 text, counted in characters and not
 * bytes, and that it behaves as a plain value. Text goes in by construction, assignment or Set and
 * is cut there; the tests then read it back as a view or string, compare it, slice it or join it.
 * The tests share no state, and each builds its own values.
 */
#include "runtime/core/str.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using kvl::Str;

// Raw byte copies of a Str stay valid; a member that owns memory would stop the build here.
static_assert(std::is_trivially_copyable_v<Str<100>>);

// An invalid byte counts as one character: "abc" and six \xFF make nine, so the last one is
// dropped.
TEST(Str, AssignmentTruncatesToCharacters) {
  struct Case { std::string in, want; };
  const std::vector<Case> cases = {
      {"", ""},
      {"Compañía", "Compañía"},           // 8 characters, 10 bytes: fits
      {"Compañía Transportes", "Compañía"},
      {"ÑÑÑÑÑÑÑÑÑÑ", "ÑÑÑÑÑÑÑÑ"},
      {"abcdefgñ", "abcdefgñ"},
      {"abcdefghñ", "abcdefgh"},
      {"abcdefg€x", "abcdefg€"},           // three-byte character at the edge
      {"abc\xFF\xFF\xFF\xFF\xFF\xFF", "abc\xFF\xFF\xFF\xFF\xFF"},
  };
  for (const auto& c : cases) {
    Str<8> s = c.in;
    EXPECT_EQ(s.View(), c.want) << c.in;
    EXPECT_LE(s.Length(), 8u);
    Str<8> t;
    t.Set(c.in);
    EXPECT_EQ(t.Get(), c.want);
  }
  Str<3> one = "ñandú";
  EXPECT_EQ(one.View(), "ñan");
  Str<10> wide = "Compañía Transportes";
  // wide already holds only ten characters, "Compañía T"; narrow takes the first four of those.
  Str<4> narrow = wide;  // between sizes
  EXPECT_EQ(narrow.View(), "Comp");
  narrow = Str<2>("xy");
  EXPECT_EQ(narrow.View(), "xy");
}

TEST(Str, DefaultIsBlankAndCopiesAreIndependent) {
  Str<30> s;
  EXPECT_TRUE(s.Blank());
  EXPECT_EQ(s, "");
  EXPECT_EQ(s, "     ");
  s = "   ";
  EXPECT_TRUE(s.Blank());
  s = "Tijuana";
  Str<30> copy = s;
  s = "Mexicali";
  EXPECT_EQ(copy, "Tijuana");
  s.Clear();
  EXPECT_TRUE(s.Blank());
}

// Blanks are dropped, not padded: "Ab" sorts before "Ab\t" because it is shorter, whereas a
// padding space (32) would sort after the tab (9).
TEST(Str, ComparisonIgnoresTrailingSpaces) {
  struct Case { std::string a, b; int want; };
  const std::vector<Case> cases = {
      {"Juárez", "Juárez   ", 0},
      {"Juárez  ", "Juárez", 0},
      {"", "   ", 0},
      {" Juárez", "Juárez", -1},   // leading spaces count
      {"Juarez", "Juárez", -1},    // accents count: 'a' < 'á'
      {"juárez", "Juárez", 1},     // case counts
      {"Ab", "Ab\t", -1},
      {"Núñez", "Nuñez", 1},
  };
  for (const auto& c : cases) {
    // Different sizes on purpose, so that the operators are exercised across sizes.
    const Str<20> a = c.a;
    const Str<12> b = c.b;
    const auto got = a <=> b;
    EXPECT_EQ(got < 0 ? -1 : (got > 0 ? 1 : 0), c.want) << c.a << " vs " << c.b;
    EXPECT_EQ(a == b, c.want == 0);
    EXPECT_EQ(a == c.b, c.want == 0);               // against std::string
    EXPECT_EQ(a == c.b.c_str(), c.want == 0);       // against const char*
    EXPECT_EQ(a == std::string_view(c.b), c.want == 0);
    EXPECT_EQ(c.b.c_str() == a, c.want == 0);       // reversed
    EXPECT_EQ((a < b), c.want < 0);
  }
}

TEST(Str, ClipCaseSubAndJustify) {
  const Str<10> s = "  Año ";
  EXPECT_EQ(s.Clip(), "  Año");
  EXPECT_EQ(s.Upper(), "  AÑO ");
  EXPECT_EQ(Str<10>("CAMIÓN").Lower(), "camión");
  // Positions start at 1 and count characters, so 3 skips the two leading blanks.
  EXPECT_EQ(s.Sub(3, 3), "Año");
  EXPECT_EQ(s.Sub(4, 1), "ñ");
  EXPECT_EQ(s.Left(), "Año       ");
  EXPECT_EQ(s.Right(), "       Año");
  EXPECT_EQ(kvl::text::CharCount(s.Right()), 10u);
  EXPECT_EQ(s.Length(), 6u);
  EXPECT_EQ(s.ByteSize(), 7u);
}

TEST(Str, ConcatenationYieldsPlainText) {
  const Str<10> a = "Cd. ";
  const Str<10> b = "Juárez";
  // The blank stored at the end of "Cd. " survives the join.
  EXPECT_EQ(a + b, "Cd. Juárez");
  EXPECT_EQ(b + ", Chih.", "Juárez, Chih.");
  EXPECT_EQ("Origen: " + b, "Origen: Juárez");
  EXPECT_EQ(std::string("[") + b + "]", "[Juárez]");
  std::string_view v = b;
  EXPECT_EQ(v, "Juárez");
  EXPECT_EQ(static_cast<std::string>(b), "Juárez");
}

struct Record {  // the shape of a generated record type
  Str<6> clave;
  Str<60> nombre;
};

TEST(Str, WorksAsRecordField) {
  Record r{};
  EXPECT_TRUE(r.clave.Blank());
  // Seven characters into six: the "4" is lost.
  r.clave = std::string("ABC1234");
  r.nombre = "Transportes del Norte";
  Record copy = r;
  EXPECT_EQ(copy.clave, "ABC123");
  EXPECT_EQ(copy.nombre.Get(), "Transportes del Norte");
}

}  // namespace
