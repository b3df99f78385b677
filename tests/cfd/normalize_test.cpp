// The normaliser of the original string (mode 1) and the XML file (mode 0).
#include "common/cfd/normalize.h"

#include <gtest/gtest.h>

#include <string>

namespace kvl::normalize_test {
namespace {

TEST(Normalizer, BlanksLettersAndEntitiesByMode) {
  struct Case {
    const char* in;
    BYTE mode;
    const char* out;
  } cases[] = {
      // Blanks, tabs and line breaks: every run one blank, none at either end.
      {"  Niño  &  Cía", 1, "Nino & Cia"},
      {"  Niño  &  Cía", 0, "Nino &amp; Cia"},
      {" x", 1, "x"},
      {" x", 0, "x"},
      {"   a    b   ", 1, "a b"},
      {"\t\ta\tb\r\n\r\nc \t\n d\n", 1, "a b c d"},
      {"\r\nJuan\n\tPérez\t", 0, "Juan Perez"},
      {"", 1, ""},
      {"", 0, ""},
      {"     ", 0, ""},
      {" \t\r\n", 1, ""},
      {"a\u00A0b", 1, "a\u00A0b"},  // a no-break space is no blank
      // Reserved characters only in mode 0, every ampersand escaped (an
      // entity typed is text), so that a parser reads what mode 1 gives.
      {"Peña <S.A.>", 0, "Pena &lt;S.A.&gt;"},
      {"Peña <S.A.>", 1, "Pena <S.A.>"},
      {"Juan & Hijos & Cia", 0, "Juan &amp; Hijos &amp; Cia"},
      {"Juan &amp; Hijos", 0, "Juan &amp;amp; Hijos"},
      {"Juan &amp; Hijos", 1, "Juan &amp; Hijos"},
      {"&amp&amp;", 0, "&amp;amp&amp;amp;"},
      {"a &quot; b", 0, "a &amp;quot; b"},
      {"Año\"", 0, "Ano&quot;"},
      {"Año\"", 1, "Ano\""},
      // Every letter of the tables, and some that are in neither.
      {"ÑñäáëéïíöóüúÁÉÍÓÚ", 1, "NnaaeeiioouuAEIOU"},
      {"ÑñäáëéïíöóüúÁÉÍÓÚ", 0, "NnaaeeiioouuAEIOU"},
      {"ÁVILA ÜBER", 1, "AVILA ÜBER"},
      {"ÄËÏÖÜ àèç ° ¿¡ l'été", 0, "ÄËÏÖÜ àèç ° ¿¡ l'ete"},
      {"ÄËÏÖÜ àèç ° ¿¡ l'été", 7, "ÄËÏÖÜ àèç ° ¿¡ l'ete"},
  };
  for (const Case& c : cases) EXPECT_EQ(ImprimeCaracteres(c.in, c.mode), c.out) << "[" << c.in << "] mode " << int(c.mode);
}

TEST(Normalizer, TaxIdsKeepTheirLetters) {
  struct Case {
    const char* in;
    BYTE mode;
    const char* out;
  } cases[] = {
      {"PEÑ800101XY2", 1, "PEÑ800101XY2"},
      {"PEÑ800101XY2", 0, "PEÑ800101XY2"},
      {"Ñ&Ñ800101XY2", 1, "Ñ&Ñ800101XY2"},
      {"Ñ&Ñ800101XY2", 0, "Ñ&amp;Ñ800101XY2"},
      {" \tAB&C010101XY1 ", 0, "AB&amp;C010101XY1"},
  };
  for (const Case& c : cases) EXPECT_EQ(TaxIdCharacters(c.in, c.mode), c.out) << c.in << " mode " << int(c.mode);
}

TEST(Normalizer, LongTextsAreNormalisedWhole) {
  // Nothing is cut: a long value, escaped, keeps every character.
  const std::string quotes(9000, '"');
  std::string escaped;
  for (int i = 0; i < 9000; ++i) escaped += "&quot;";
  EXPECT_EQ(ImprimeCaracteres(quotes, 0), escaped);
  const std::string words = std::string(6000, 'a') + "  " + std::string(6000, 'b');
  EXPECT_EQ(ImprimeCaracteres(words, 1), std::string(6000, 'a') + " " + std::string(6000, 'b'));
}

}  // namespace
}  // namespace kvl
