// Display pictures: how a value is shown in an entry, a list cell or a report
// field, and how the text a user typed is read back.
//
// A picture is written with or without a leading "@"; the case of its letters
// carries no meaning ("n_6B" and "N_6b" are the same picture).
//
//   Numbers   n[~pre~|$][-|(][0|_]width[_][.decimals][-|)][~post~][b]
//             "n-14.2"   14 positions, 2 decimals, thousands separated by
//                        commas, a minus sign in front of negative values
//             "n_6"      "_": blanks in front and no thousands separator
//             "n04"      "0": leading zeros (no thousands separator)
//             "N_3~%~"   literal text after the number ("~" encloses it);
//                        the width counts the number alone
//             "n$10.2"   "$" in front of the number ("$-5.00": in the
//                        order the picture writes them)
//             A negative value always shows its sign: in front unless the
//             picture asks for "(…)" or a trailing "-".
//   Dates     d[0]<n>[separator][b], day numbers: "d06" dd/mm/yyyy,
//             "d1" mm/dd/yy, "d2" mm/dd/yyyy, "d3" mmm dd,yyyy,
//             "d4" Mes d, yyyy, "d5" dd/mm/yy, "d7" dd mmm yy, "d8" dd mmm
//             yyyy, "d9" yy/mm/dd, "d10" yyyy/mm/dd, "d11" yymmdd,
//             "d12" yyyymmdd, "d13" mm/yy, "d14" mm/yyyy, "d15" yy/mm,
//             "d16" yyyy/mm; months in Spanish ("Mar", "Marzo"). A "0" before
//             the layout number gives the first field a leading zero instead
//             of a leading blank. A separator after the number replaces the
//             layout's: "." "-" "_" (blank) "`" (comma): "D07-B" dd-mmm-yy.
//             A date of 0 ("no date") always shows blanks.
//   Times     t[0]<n>[separator][b], time numbers: "t1" hh:mm, "t2" hhmm,
//             "t3" hh:mmAM/PM, "t4" hh:mm:ss, "t5" hhmmss, "t6" hh:mm:ssAM/PM;
//             the "0" as for dates. A time of 0 shows as midnight unless "b".
//   Texts     s<width>: the text cut to width characters, blanks after it.
//   Patterns  p<layout>p[b]: "#" a digit, "<" a digit or a blank while the
//             digits before it are zeros, anything else literal:
//             "p(<<#)p", "p<<##-##-##pb". A layout may also stand alone
//             ("(<<<)", "<#-##-##-##").
// A final "b" shows a value of zero (a time of 0 included) as blanks.
// A value too wide for its picture shows "#" across the whole width.
//
// Formatting never fails; Deformat answers nothing (std::nullopt) for text that
// is not a value of the picture.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/core/decimal.h"

namespace kvl {

class Picture {
 public:
  enum class Kind : std::uint8_t { Text, Number, Date, Time, Pattern };

  // The picture that text describes, or nothing when text is not a picture.
  static std::optional<Picture> Parse(std::string_view text);

  // The parsed picture for text, parsed once per process and kept (formatting
  // runs for every list cell); the reference stays valid on every thread.
  // Text that is not a picture gives a text picture without width, which
  // shows any value as its plain text.
  static const Picture& Of(std::string_view text);

  Kind kind() const { return kind_; }
  // Characters of a formatted value; 0 when it is as wide as the value.
  std::size_t Width() const { return display_width_; }
  // Decimals of a number picture.
  int Decimals() const { return decimals_; }
  bool BlankWhenZero() const { return blank_zero_; }
  // A number picture that writes a sign ("n-9.2", "n(9.2)", "n9.2-"): the
  // only pictures an entry takes a negative value under.
  bool TakesNegative() const { return kind_ == Kind::Number && signed_; }

 private:
  friend struct PictureEngine;

  enum class Sign : std::uint8_t { Leading, Paren, Trailing };

  Kind kind_ = Kind::Text;
  Sign sign_ = Sign::Leading;
  bool blank_zero_ = false;
  bool signed_ = false;      // numbers: the picture writes the sign
  bool zero_fill_ = false;   // numbers: leading zeros; dates/times: zero first field
  bool grouping_ = true;     // numbers: thousands separated by ","
  // numbers: no places, grouping, fill, literals, nor a sign written apart
  // from the digits (an identifier's picture): a value shows as its digits
  bool plain_whole_ = false;
  bool currency_ = false;    // numbers: "$" in front
  std::uint8_t layout_ = 0;  // dates and times: layout number
  char separator_ = 0;       // dates and times: separator replacing the layout's
  int decimals_ = 0;
  std::size_t width_ = 0;          // text and number pictures as written
  std::size_t display_width_ = 0;  // characters of every formatted value
  std::string prefix_;             // number literal before / pattern layout
  std::string suffix_;             // number literal after
};

// --- Format -----------------------------------------------------------------

std::string FormatInteger(std::int64_t value, const Picture& picture);
std::string FormatUnsigned(std::uint64_t value, const Picture& picture);
// value = ±digits × 10^-scale; digits are decimal characters (leading zeros
// allowed). Every exact number type formats through this one.
std::string FormatDigits(bool negative, std::string_view digits, int scale,
                         const Picture& picture);

// Whole numbers: numbers, day numbers (date pictures), time numbers (time
// pictures), pattern values; shown as their digits under a text picture.
template <std::integral T>
std::string Format(T value, const Picture& picture) {
  if constexpr (std::is_signed_v<T>) {
    return FormatInteger(static_cast<std::int64_t>(value), picture);
  } else {
    return FormatUnsigned(static_cast<std::uint64_t>(value), picture);
  }
}
// Exact numbers; a Decimal<D,P> formats through its Number.
std::string Format(const Number& value, const Picture& picture);
template <int D, int P>
std::string Format(const Decimal<D, P>& value, const Picture& picture) {
  return Format(Number(value), picture);
}
// A REAL value, taken at its shortest exact decimal text.
std::string Format(double value, const Picture& picture);
// Text: cut and padded under a text picture; under any other picture it is
// read as a plain number ("12.50", " -3 "), and text that is not one counts 0.
std::string Format(std::string_view value, const Picture& picture);
inline std::string Format(const char* value, const Picture& picture) {
  return Format(std::string_view(value ? value : ""), picture);
}
inline std::string Format(const std::string& value, const Picture& picture) {
  return Format(std::string_view(value), picture);
}

// The same with the picture given as its text.
template <typename V>
std::string Format(const V& value, std::string_view picture) {
  return Format(value, Picture::Of(picture));
}
inline std::string Format(const char* value, std::string_view picture) {
  return Format(std::string_view(value ? value : ""), Picture::Of(picture));
}

// --- Deformat ---------------------------------------------------------------

// The value that text (as shown or typed) stands for under picture: the number
// for number pictures (thousands separators, blanks, "$" and the picture's
// literal text allowed; a minus sign in front or behind, or parentheses;
// rounded half away from zero to the picture's places), the
// day number for date pictures (separators "/", "-", ".", blank; a two-digit
// year falls from 79 years before this year to 20 after; blank text is 0), the time number
// for time pictures ("7:05", "07:05:30", "0705", "7:05 PM"), the digits for
// pattern pictures, and the number the text holds for text pictures. Nothing
// when the text is not such a value or the value does not fit the picture.
std::optional<Number> Deformat(std::string_view text, const Picture& picture);
inline std::optional<Number> Deformat(std::string_view text, std::string_view picture) {
  return Deformat(text, Picture::Of(picture));
}

// What a value typed under picture looks like, as the box that refuses a
// typed text tells it ("Escriba una fecha válida: dd/mm/aaaa."); empty for text
// pictures, which take any text.
std::string TypingHint(const Picture& picture);

}  // namespace kvl
