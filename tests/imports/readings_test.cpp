// How the columns' texts read: numbers, amounts with their signs and
// separators, the four date forms, the city-group codes and the unique
// descriptions of spare parts.
#include <gtest/gtest.h>

#include <set>

#include "runtime/core/datetime.h"
#include "utilities/imports/imports.h"

namespace kvl::imports::readings_test {
namespace {

// Each text goes through both readers, which differ in what they accept. ColumnNumber takes a
// sign, digits and a decimal point, while Amount also takes "$", thousands commas and parentheses
// for a negative, so "(1,000)" is no number but reads as -1000.00. Commas must part groups of
// three: "1,00" and "1234,567" are refused by both. An empty text is zero, not a refusal. Spaces
// at the ends are dropped, but a tab is not.
TEST(ImportReadings, NumbersAndAmounts) {
  // "-" where a text is not read as one.
  const struct {
    const char* text;
    // Compared with ToString() without a number of places, so "12.05" keeps its two decimals and
    // ".5" gains only its leading zero.
    const char* number;
    const char* amount;
  } cases[] = {
      {"$ 1,234.56", "-", "1234.56"},
      {"1,234,567.80", "-", "1234567.80"},
      {"1,000", "-", "1000.00"},
      {"-75", "-75", "-75.00"},
      {"+75", "75", "75.00"},
      {"- $75.10", "-", "-75.10"},
      {"$-75.10", "-", "-75.10"},
      {"(1,000)", "-", "-1000.00"},
      {"12.05", "12.05", "12.05"},
      {"0.5", "0.5", "0.50"},
      {".5", "0.5", "0.50"},
      {"1.005", "1.005", "1.01"},
      {" 12 ", "12", "12.00"},
      {"", "0", "0.00"},
      {"99999999999999999999", "99999999999999999999", "99999999999999999999.00"},
      // Not plain numbers: no part of them is read.
      {"1e308", "-", "-"},
      {"1.23457E+11", "-", "-"},
      {"12,5", "-", "-"},
      {"1,00", "-", "-"},
      {"1234,567", "-", "-"},
      {",500", "-", "-"},
      {"1,234,56", "-", "-"},
      {"-", "-", "-"},
      {"$", "-", "-"},
      {".", "-", "-"},
      {"1.2.3", "-", "-"},
      {"abc", "-", "-"},
      {"  42 km", "-", "-"},
      {"10-5", "-", "-"},
      {"1 000", "-", "-"},
      {"--5", "-", "-"},
      {"-(5)", "-", "-"},
      {"(-5)", "-", "-"},
      {"0x1F", "-", "-"},
      {"12\t", "-", "-"},
      {"9999999999999999999999999999999999999999", "-", "-"},
  };
  for (const auto& c : cases) {
    const auto number = ColumnNumber(c.text);
    const auto amount = Amount(c.text);
    EXPECT_EQ(number ? number->ToString() : "-", c.number) << c.text;
    // The text "1.005" must give 1.01. A binary double holds slightly less than 1.005 and would
    // print 1.00, so this row fails if the value ever passes through one.
    EXPECT_EQ(amount ? amount->ToString(2) : "-", c.amount) << c.text;
  }
}

// The count of digits left after the separators decides the split. Eight digits have area 0, and
// ten split after 81, 55 or 33 but after three digits for 444. Twelve starting with 52 lose those
// two first: 528183451234 gives 81 and 83451234. Nine or eleven digits are refused, as are letters
// and an unclosed parenthesis.
TEST(ImportReadings, Phones) {
  // area, number; "-" where the text is no phone.
  const struct {
    const char* text;
    // The area and the number with a space between. A blank text is accepted as "0 0", which is
    // different from the "-" of a refused one.
    const char* phone;
  } cases[] = {
      {"", "0 0"},
      {"83451234", "0 83451234"},
      {"8345-1234", "0 83451234"},
      {"8183451234", "81 83451234"},
      {"5512345678", "55 12345678"},
      {"3312345678", "33 12345678"},
      {"4448123456", "444 8123456"},
      {"(444) 812-3456", "444 8123456"},
      {"(81) 8345.1234", "81 83451234"},
      {"+52 81 8345 1234", "81 83451234"},
      {"528183451234", "81 83451234"},
      {"123456789", "-"},
      {"81834512345", "-"},
      {"(81)", "-"},
      {"(8a) 12345678", "-"},
      {"(81 83451234", "-"},
      {"8345-1234 ext 2", "-"},
      {"1e8", "-"},
  };
  for (const auto& c : cases) {
    const auto p = PhoneNumber(c.text);
    EXPECT_EQ(p ? std::to_string(p->area) + " " + std::to_string(p->number) : "-", c.phone) << c.text;
  }
}

TEST(ImportReadings, TheFourDateForms) {
  // Date takes month, day and year in that order, whatever the order in the text under test.
  const LONG march15 = Date(3, 15, 2010);
  const struct {
    // A plain function pointer cannot carry default arguments, so DayFirstDate, which has a second
    // parameter, is wrapped in a lambda without captures that converts to this type.
    std::optional<LONG> (*read)(std::string_view);
    const char* text;
    // An empty optional means the text was refused, while 0 is the accepted blank date.
    // DayFirstDate gives 0 for "" by default and refuses it when its second argument is false.
    // Two-digit years fall in both centuries: 10 is 2010, 75 is 1975 and 99 is 1999.
    std::optional<LONG> date;
  } cases[] = {
      {[](std::string_view t) { return DayFirstDate(t); }, "15/03/2010", march15},
      {[](std::string_view t) { return DayFirstDate(t); }, "15-03-10", march15},
      {[](std::string_view t) { return DayFirstDate(t); }, "01/01/75", Date(1, 1, 1975)},
      {[](std::string_view t) { return DayFirstDate(t); }, "", 0},
      {[](std::string_view t) { return DayFirstDate(t, false); }, "", std::nullopt},
      {[](std::string_view t) { return DayFirstDate(t); }, "31/02/2010", std::nullopt},
      {[](std::string_view t) { return DayFirstDate(t); }, "15/13/2010", std::nullopt},
      {[](std::string_view t) { return DayFirstDate(t); }, "15/3/2010", std::nullopt},
      {[](std::string_view t) { return MonthFirstDate(t); }, "03/15/2010", march15},
      {[](std::string_view t) { return MonthFirstDate(t); }, "15/03/2010", std::nullopt},
      {[](std::string_view t) { return MonthFirstDate(t); }, "02/29/2012", Date(2, 29, 2012)},
      {[](std::string_view t) { return MonthFirstDate(t); }, "02/29/2011", std::nullopt},
      {MonthNameDate, "05-ene-10", Date(1, 5, 2010)},
      {MonthNameDate, "15-MAR-10", march15},
      {MonthNameDate, "05-Dic-99", Date(12, 5, 1999)},
      {MonthNameDate, "05-jan-10", std::nullopt},
      {MonthNameDate, "31-abr-10", std::nullopt},
      {MonthNameDate, "", std::nullopt},
      {DayNumberDate, std::to_string(march15).c_str(), march15},
      {DayNumberDate, "0", std::nullopt},
      {DayNumberDate, "-76000", std::nullopt},
      {DayNumberDate, "15/03/2010", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(c.text), c.date) << c.text;
}

// With a group code, the number before the hyphen in the name is added to the group's base: ASA 12
// gives 1000 + 12 = 1012, CFE 7 gives 2007, and PEP adds nothing. With any other code the name is
// ignored and the code itself must be the number, with blank read as 0.
TEST(ImportReadings, CityNumbersOfGroupCodes) {
  const struct {
    const char* code;
    const char* name;
    std::optional<ULONG> number;
  } cases[] = {
      {"ASA", "12-TAR NORTE", 1012},
      {"CFE", "7-PLANTA SUR", 2007},
      {"PEP", "0-PLANTA", 0},
      {"PEP", "345-REFINERIA", 345},
      {"ASA", "TAR NORTE", std::nullopt},
      {"ASA", "X1-TAR", std::nullopt},
      // Not a group code (they are upper case), nor a number.
      {"asa", "12-TAR", std::nullopt},
      {"1e3", "MONTERREY", std::nullopt},
      {"100", "MONTERREY", 100},
      {"", "MONTERREY", 0},
      {"10000", "LEJOS", std::nullopt},
      {"-3", "NEGATIVA", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CityNumber(c.code, c.name), c.number) << c.code << " " << c.name;
}

TEST(ImportReadings, UniqueDescriptionsTakeTheFirstFreeSuffix) {
  std::set<std::string> taken;
  // Captures the set by reference, so descriptions inserted later count as taken in the next call.
  const auto isTaken = [&](const std::string& d) { return taken.count(d) != 0; };
  std::vector<std::string> given;
  for (int i = 0; i < 3; ++i) {
    // The trailing spaces must go before the comparison, otherwise "FILTRO  " would never match
    // the stored "FILTRO".
    const auto d = UniqueDescription("FILTRO  ", 50, isTaken);
    ASSERT_TRUE(d);
    given.push_back(*d);
    taken.insert(*d);
  }
  EXPECT_EQ(given, (std::vector<std::string>{"FILTRO", "FILTRO-@", "FILTRO-A"}));
  // Suffixes run by character code from "@" (64). With "@" and "A" already taken, filling 66 to 99
  // leaves "d" (100) as the next one.
  for (int code = 66; code <= 99; ++code) taken.insert(std::string("FILTRO-") + static_cast<char>(code));
  EXPECT_EQ(UniqueDescription("FILTRO", 50, isTaken), "FILTRO-d");
  taken.insert("FILTRO-d");
  // "d" is the last suffix tried. Once it is taken the result is empty, and a caller must handle
  // that.
  EXPECT_EQ(UniqueDescription("FILTRO", 50, isTaken), std::nullopt);
  // A description of the whole width leaves room for its suffix.
  const std::string wide(50, 'X');
  // Without this the wide text would be free and come back without a suffix. Taken, it is cut to
  // 48 characters so that "-@" still fits in 50.
  taken.insert(wide);
  EXPECT_EQ(UniqueDescription(wide, 50, isTaken), std::string(48, 'X') + "-@");
}

}  // namespace
}  // namespace kvl::imports
