// Exact decimal arithmetic: Number (an intermediate value for expressions) and
// Decimal<D,P> (a DECIMAL(D,P) field or variable). No binary floating point.
//
// Number is a signed integer mantissa of up to kMaxDigits digits with a scale
// of 0..kMaxScale places. Sums and differences are exact, products keep all
// their places, quotients carry kDivisionDigits significant digits; when a
// result has more digits than fit, low places are dropped (toward zero), which
// does not change how it rounds later to the few places of a field. A whole
// part wider than kMaxDigits throws DecimalError.
//
// Storing any value into a Decimal<D,P> rounds it half away from zero to P
// places (2.005 -> 2.01, -2.005 -> -2.01). A value with more than D digits is
// not stored: operator= and the constructors throw DecimalError, Assign()
// returns DecimalStatus::Overflow and leaves the variable unchanged.
// Division by zero throws DecimalError; malformed text throws from Parse()
// and the text constructor, and gives DecimalStatus::Invalid from the
// checked forms.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace kvl {

using Int128 = __int128;

class DecimalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class DecimalStatus { Ok, Overflow, Invalid };

class Number {
 public:
  static constexpr int kMaxDigits = 37;
  static constexpr int kMaxScale = 37;
  static constexpr int kDivisionDigits = 32;

  constexpr Number() = default;
  template <std::integral I>
    requires(sizeof(I) <= 8)
  constexpr Number(I v) : m_(static_cast<Int128>(v)) {}  // NOLINT: implicit
  Number(double) = delete;  // money never passes through binary floating point
  Number(float) = delete;

  // mantissa * 10^-scale (a negative scale multiplies). Places that do not
  // fit are dropped; throws DecimalError when the whole part does not fit.
  static Number FromScaled(Int128 mantissa, int scale);
  // Plain text: optional spaces, sign, digits, optional point and places
  // ("-1234.56", "+7", ".5"). Throws DecimalError on anything else.
  static Number Parse(std::string_view text);
  static DecimalStatus TryParse(std::string_view text, Number& out) noexcept;

  Int128 Mantissa() const { return m_; }
  int Scale() const { return scale_; }
  int Sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }
  bool IsZero() const { return m_ == 0; }

  // The value rounded half away from zero to places (may be negative: -2
  // rounds to hundreds) and scaled to exactly places (>= 0). Returns false
  // when the result has more than digits digits.
  bool ToScaled(int places, int digits, Int128& out) const noexcept;

  // Rounded half away from zero to a whole number; throws DecimalError when
  // it does not fit I.
  template <std::integral I>
  I ToInteger() const {
    Int128 v;
    if (!ToScaled(0, kMaxDigits, v) || v < static_cast<Int128>(std::numeric_limits<I>::min()) ||
        v > static_cast<Int128>(std::numeric_limits<I>::max()))
      throw DecimalError("valor fuera de rango");
    return static_cast<I>(v);
  }

  // All places of the scale: "-1234.5600", "0".
  std::string ToString() const;
  // Rounded half away from zero to places (>= 0) and written with exactly
  // that many: ToString(2) of 2.005 is "2.01".
  std::string ToString(int places) const;

 private:
  Int128 m_ = 0;
  int scale_ = 0;
  friend struct NumberOps;
};

Number operator+(const Number& a, const Number& b);
Number operator-(const Number& a, const Number& b);
Number operator*(const Number& a, const Number& b);
Number operator/(const Number& a, const Number& b);  // throws on b == 0
Number operator-(const Number& a);
bool operator==(const Number& a, const Number& b);
std::weak_ordering operator<=>(const Number& a, const Number& b);

// Rounded half away from zero to places (negative places round to tens,
// hundreds, ...).
Number Round(const Number& x, int places);
// Cut toward zero to places.
Number Truncate(const Number& x, int places);
// Whole part, cut toward zero.
Number Int(const Number& x);
Number Abs(const Number& x);

// 10^n for 0 <= n <= 38.
Int128 Pow10(int n);
// Decimal text of a 128-bit integer.
std::string ToString(Int128 v);

template <int D, int P>
class Decimal {
  static_assert(D >= 1 && D <= 31, "DECIMAL holds 1 to 31 digits");
  static_assert(P >= 0 && P <= D, "DECIMAL places are 0 to its digits");

 public:
  using Rep = std::conditional_t<(D <= 18), std::int64_t, Int128>;
  static constexpr int kDigits = D;
  static constexpr int kPlaces = P;

  constexpr Decimal() = default;
  Decimal(const Number& n) { Store(n); }  // NOLINT: implicit, rounds
  template <std::integral I>
  Decimal(I v) { Store(Number(v)); }  // NOLINT
  template <int D2, int P2>
  Decimal(const Decimal<D2, P2>& o) { Store(Number(o)); }  // NOLINT
  Decimal(double) = delete;
  Decimal(float) = delete;
  explicit Decimal(std::string_view text) { Store(Number::Parse(text)); }

  Decimal& operator=(const Number& n) { Store(n); return *this; }
  template <std::integral I>
  Decimal& operator=(I v) { Store(Number(v)); return *this; }
  template <int D2, int P2>
  Decimal& operator=(const Decimal<D2, P2>& o) { Store(Number(o)); return *this; }

  operator Number() const { return Number::FromScaled(raw_, P); }  // NOLINT

  // Checked assignment: Overflow (or Invalid for bad text) leaves the value.
  DecimalStatus Assign(const Number& n) noexcept {
    Int128 v;
    if (!n.ToScaled(P, D, v)) return DecimalStatus::Overflow;
    raw_ = static_cast<Rep>(v);
    return DecimalStatus::Ok;
  }
  template <std::integral I>
  DecimalStatus Assign(I v) noexcept { return Assign(Number(v)); }
  DecimalStatus Assign(std::string_view text) noexcept {
    Number n;
    DecimalStatus s = Number::TryParse(text, n);
    return s == DecimalStatus::Ok ? Assign(n) : s;
  }

  // The exact scaled integer (value * 10^P), as the storage keeps it.
  Int128 Scaled() const { return raw_; }
  DecimalStatus SetScaled(Int128 raw) noexcept {
    if (raw >= Pow10(D) || raw <= -Pow10(D)) return DecimalStatus::Overflow;
    raw_ = static_cast<Rep>(raw);
    return DecimalStatus::Ok;
  }
  static Decimal FromScaled(Int128 raw) {
    Decimal d;
    if (d.SetScaled(raw) != DecimalStatus::Ok) throw DecimalError("valor fuera de rango");
    return d;
  }

  bool IsZero() const { return raw_ == 0; }
  void Clear() { raw_ = 0; }
  // Always P places: "-1234.56", "0.00".
  std::string ToString() const { return Number(*this).ToString(P); }
  template <std::integral I>
  I ToInteger() const { return Number(*this).template ToInteger<I>(); }

  Decimal& operator+=(const Number& n) { return *this = Number(*this) + n; }
  Decimal& operator-=(const Number& n) { return *this = Number(*this) - n; }
  Decimal& operator*=(const Number& n) { return *this = Number(*this) * n; }
  Decimal& operator/=(const Number& n) { return *this = Number(*this) / n; }

 private:
  void Store(const Number& n) {
    if (Assign(n) != DecimalStatus::Ok)
      throw DecimalError("valor excede DECIMAL(" + std::to_string(D) + "," + std::to_string(P) + ")");
  }
  Rep raw_ = 0;
};

}  // namespace kvl
