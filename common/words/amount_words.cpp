/*
 * Builds the wording from right to left: currency and cents first, then the words for units,
 * thousands and millions are each put in front. Group words three digits and hands the last two to
 * BelowHundred. A group of 0 adds no words, so 0.50 gives just "PESOS 50/100 M.N.".
 */
#include "common/words/amount_words.h"

#include <cstdint>

namespace kvl {

namespace {

constexpr const char* kNumbers[] = {"CERO",       "UN",         "DOS",        "TRES",      "CUATRO",
                                    "CINCO",      "SEIS",       "SIETE",      "OCHO",      "NUEVE",
                                    "DIEZ",       "ONCE",       "DOCE",       "TRECE",     "CATORCE",
                                    "QUINCE",     "DIECISEIS",  "DIECISIETE", "DIECIOCHO", "DIECINUEVE",
                                    "VEINTE"};
constexpr const char* kTens[] = {"", "", "VEINTI", "TREINTA", "CUARENTA", "CINCUENTA", "SESENTA", "SETENTA",
                                 "OCHENTA", "NOVENTA"};
constexpr const char* kHundreds[] = {"",           "CIENTO",      "DOSCIENTOS", "TRESCIENTOS",
                                     "CUATROCIENTOS", "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS",
                                     "OCHOCIENTOS", "NOVECIENTOS"};

// 0 to 99 in words.
std::string BelowHundred(int r) {
  if (r <= 20) return kNumbers[r];
  const int d = r / 10, u = r % 10;
  // The twenties are one word, so 23 is "VEINTI" and "TRES" joined without a space, while 45
  // becomes "CUARENTA Y CINCO".
  if (d == 2) return std::string(kTens[2]) + kNumbers[u];
  if (u == 0) return kTens[d];
  return std::string(kTens[d]) + " Y " + kNumbers[u];
}

// A group of three digits, 1 to 999, in words.
std::string Group(int g) {
  // Exactly 100 is "CIEN"; "CIENTO" serves 101 to 199, so 105 is "CIENTO CINCO".
  if (g == 100) return "CIEN";
  const int h = g / 100, r = g % 100;
  if (h == 0) return BelowHundred(r);
  std::string words = kHundreds[h];
  if (r != 0) words += " " + BelowHundred(r);
  return words;
}

std::string TwoDigits(int k) { return std::string(1, static_cast<char>('0' + k / 10)) + static_cast<char>('0' + k % 10); }

}  // namespace

std::string NumeroALetra(const Number& amount, BYTE dollars) {
  // The upper limit keeps millions at 999 or less, the largest value Group can word.
  if (amount.Sign() < 0 || amount >= Number(1000000000)) return {};
  const std::int64_t pesos = Int(amount).ToInteger<std::int64_t>();
  // The cents, cut (not rounded) as the printed fraction of 100.
  const int cents = Int((amount - Number(pesos)) * Number(100) + Number::Parse("0.01")).ToInteger<int>();
  std::string text = dollars != 0 ? "DOLARES " + TwoDigits(cents) + "/100 USD"
                                  : "PESOS " + TwoDigits(cents) + "/100 M.N.";
  const int units = static_cast<int>(pesos % 1000);
  // Group would return "CERO" for 0, and 2000 would then read "DOS MIL CERO PESOS".
  if (units != 0) text = Group(units) + " " + text;
  const int thousands = static_cast<int>(pesos / 1000 % 1000);
  if (thousands == 1) text = "UN MIL " + text;
  else if (thousands > 1) text = Group(thousands) + " MIL " + text;
  const int millions = static_cast<int>(pesos / 1000000);
  // "DE" is added when no words stand between the millions and the currency: 2,000,000 gives "DOS
  // MILLONES DE PESOS", 2,000,001 gives "DOS MILLONES UN PESOS".
  const bool round = pesos % 1000000 == 0;
  if (millions == 1) text = (round ? "UN MILLON DE " : "UN MILLON ") + text;
  else if (millions > 1) text = Group(millions) + (round ? " MILLONES DE " : " MILLONES ") + text;
  return text;
}

}  // namespace kvl
