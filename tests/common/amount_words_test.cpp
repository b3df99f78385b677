// Amounts in words across the group boundaries, in both currencies, and the
// amounts that have no wording.
#include "common/words/amount_words.h"

#include <gtest/gtest.h>

#include <string>

namespace kvl::amount_words_test {
namespace {

// Checks NumeroALetra, which spells an amount in Spanish words followed by the currency and the
// cents. Amounts are written as text and read by Number::Parse, and each result is compared as a
// whole string, so spacing and endings count too. One table walks the group boundaries; the other
// tests take the longest wordings and the amounts that give an empty string.
struct Case {
  const char* amount;
  BYTE dollars;
  const char* words;
};

TEST(AmountInWords, SpellsEachGroupAndCurrency) {
  // Cents are cut, not rounded: 0.999 gives 99/100. A whole part of zero has no number word. DE
  // appears only when nothing follows the millions: 1000000.50 keeps it, 1000001 loses it. The 7
  // in the last row shows that a currency value other than 1 can also select dollars.
  const Case cases[] = {
      {"0", 0, "PESOS 00/100 M.N."},
      {"0.50", 0, "PESOS 50/100 M.N."},
      {"0.999", 0, "PESOS 99/100 M.N."},
      {"1.00", 0, "UN PESOS 00/100 M.N."},
      {"12.345", 0, "DOCE PESOS 34/100 M.N."},
      {"15", 0, "QUINCE PESOS 00/100 M.N."},
      {"20", 0, "VEINTE PESOS 00/100 M.N."},
      {"21.00", 0, "VEINTIUN PESOS 00/100 M.N."},
      {"29", 0, "VEINTINUEVE PESOS 00/100 M.N."},
      {"30", 0, "TREINTA PESOS 00/100 M.N."},
      {"31.00", 0, "TREINTA Y UN PESOS 00/100 M.N."},
      {"99", 0, "NOVENTA Y NUEVE PESOS 00/100 M.N."},
      {"100.00", 0, "CIEN PESOS 00/100 M.N."},
      {"101.00", 0, "CIENTO UN PESOS 00/100 M.N."},
      {"110", 0, "CIENTO DIEZ PESOS 00/100 M.N."},
      {"200", 0, "DOSCIENTOS PESOS 00/100 M.N."},
      {"550", 0, "QUINIENTOS CINCUENTA PESOS 00/100 M.N."},
      {"999.99", 0, "NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N."},
      {"1000.00", 0, "UN MIL PESOS 00/100 M.N."},
      {"1001.00", 0, "UN MIL UN PESOS 00/100 M.N."},
      {"1100", 0, "UN MIL CIEN PESOS 00/100 M.N."},
      {"2000", 0, "DOS MIL PESOS 00/100 M.N."},
      {"21000.00", 0, "VEINTIUN MIL PESOS 00/100 M.N."},
      {"100000.00", 0, "CIEN MIL PESOS 00/100 M.N."},
      {"101000", 0, "CIENTO UN MIL PESOS 00/100 M.N."},
      {"1000000.00", 0, "UN MILLON DE PESOS 00/100 M.N."},
      {"1000000.50", 0, "UN MILLON DE PESOS 50/100 M.N."},
      {"1000001.00", 0, "UN MILLON UN PESOS 00/100 M.N."},
      {"1001000", 0, "UN MILLON UN MIL PESOS 00/100 M.N."},
      {"1500000.00", 0, "UN MILLON QUINIENTOS MIL PESOS 00/100 M.N."},
      {"2000000", 0, "DOS MILLONES DE PESOS 00/100 M.N."},
      {"2000100.00", 0, "DOS MILLONES CIEN PESOS 00/100 M.N."},
      {"0.25", 1, "DOLARES 25/100 USD"},
      {"1", 1, "UN DOLARES 00/100 USD"},
      {"5.25", 1, "CINCO DOLARES 25/100 USD"},
      {"1000000", 7, "UN MILLON DE DOLARES 00/100 USD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumeroALetra(Number::Parse(c.amount), c.dollars), c.words) << c.amount << " dollars " << int(c.dollars);
}

TEST(AmountInWords, KeepsTheLongestAmountsWhole) {
  const std::string words = NumeroALetra(Number::Parse("454454454.54"), 0);
  EXPECT_EQ(words,
            "CUATROCIENTOS CINCUENTA Y CUATRO MILLONES CUATROCIENTOS CINCUENTA Y CUATRO MIL CUATROCIENTOS "
            "CINCUENTA Y CUATRO PESOS 54/100 M.N.");
  // The wording above has 129 characters, so a result cut at 120 would fail.
  EXPECT_GT(words.size(), 120u);
  EXPECT_EQ(NumeroALetra(Number::Parse("999999999.99"), 1),
            "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
            "DOLARES 99/100 USD");
}

TEST(AmountInWords, AmountsOutOfRangeHaveNoWording) {
  // The limits are tight: one cent below zero is already refused, and 1000000000 is the first
  // whole amount too large, since 999999999.99 is still spelled above.
  for (const char* amount : {"-0.01", "-5", "1000000000", "1000000000.50", "123456789012"})
    EXPECT_EQ(NumeroALetra(Number::Parse(amount), 0), "") << amount;
}

}  // namespace
}  // namespace kvl
