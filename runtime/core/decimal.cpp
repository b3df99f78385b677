/*
 * Decimal arithmetic on a 128-bit mantissa and a count of decimal places, so 1.50 is 150 with
 * scale 2. The operators call NumberOps, whose methods line up scales, compute in integers and
 * return through Fit or Make. When a result is too wide, low decimal places are cut toward zero;
 * when whole digits would be lost, DecimalError is thrown. kPow supplies the powers of ten and the
 * limits tested before a mantissa is scaled up, which keep the multiplications from overflowing.
 */
#include "runtime/core/decimal.h"

#include <cstdint>
#include <limits>

namespace kvl {

namespace {

using U128 = unsigned __int128;

// v[i] is 10^i up to 10^38, the largest power of ten a signed 128-bit integer holds, which is why
// the loop stops multiplying there. limit[37] and limit[38] are 0, so only a zero mantissa can be
// raised that far.
struct Pow10Table {
  Int128 v[39];
  Int128 limit[39];  // largest |m| with m * 10^i still a mantissa
  constexpr Pow10Table() : v{}, limit{} {
    Int128 p = 1;
    for (int i = 0; i < 39; ++i) { v[i] = p; if (i < 38) p *= 10; }
    for (int i = 0; i < 39; ++i) limit[i] = (v[37] - 1) / v[i];
  }
};
constexpr Pow10Table kPow;
constexpr Int128 kMaxMant = kPow.v[Number::kMaxDigits] - 1;

inline Int128 AbsI(Int128 v) { return v < 0 ? -v : v; }

// Unsigned 256-bit magnitude, for products wider than 128 bits.
struct U256 {
  U128 hi = 0, lo = 0;
};

// Long multiplication on 64-bit halves. mid adds three values below 2^64, so it cannot overflow,
// and its upper half is the carry into hi.
U256 Mul(U128 a, U128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  const U128 p00 = static_cast<U128>(a0) * b0, p01 = static_cast<U128>(a0) * b1;
  const U128 p10 = static_cast<U128>(a1) * b0, p11 = static_cast<U128>(a1) * b1;
  const U128 mid = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
  U256 r;
  r.lo = static_cast<std::uint64_t>(p00) | (mid << 64);
  r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
  return r;
}

// Long division from the top limb down. The remainder stays below 10, so each quotient fits its
// 64-bit limb; the last remainder is dropped, which cuts toward zero.
void DivBy10(U256& x) {
  std::uint64_t limb[4] = {static_cast<std::uint64_t>(x.hi >> 64), static_cast<std::uint64_t>(x.hi),
                           static_cast<std::uint64_t>(x.lo >> 64), static_cast<std::uint64_t>(x.lo)};
  U128 rem = 0;
  for (auto& l : limb) {
    const U128 cur = (rem << 64) | l;
    l = static_cast<std::uint64_t>(cur / 10);
    rem = cur % 10;
  }
  x.hi = (static_cast<U128>(limb[0]) << 64) | limb[1];
  x.lo = (static_cast<U128>(limb[2]) << 64) | limb[3];
}

[[noreturn]] void Overflow() { throw DecimalError("valor numérico fuera de rango"); }

}  // namespace

// Access to Number's representation for the operations below.
struct NumberOps {
  static Number Make(Int128 m, int scale) {
    Number n;
    n.m_ = m;
    n.scale_ = scale;
    return n;
  }
  // Drops low places (toward zero) until m fits the digits and the scale.
  static Number Fit(Int128 m, int scale) {
    // The lowest Int128 has no positive counterpart, so AbsI must not see it.
    if (m == std::numeric_limits<Int128>::min()) Overflow();
    while (scale > Number::kMaxScale || AbsI(m) > kMaxMant) {
      // With no places left to drop, the next digit cut would belong to the whole part.
      if (scale <= 0) Overflow();
      m /= 10;
      --scale;
    }
    return Make(m, scale);
  }
  static Number Fit(bool negative, U256 mag, int scale) {
    while (scale > Number::kMaxScale || mag.hi != 0 || mag.lo > static_cast<U128>(kMaxMant)) {
      if (scale <= 0) Overflow();
      DivBy10(mag);
      --scale;
    }
    const Int128 m = static_cast<Int128>(mag.lo);
    return Make(negative ? -m : m, scale);
  }
  static Number Add(const Number& a, const Number& b) {
    if (a.scale_ == b.scale_) return Fit(a.m_ + b.m_, a.scale_);
    const Number& lo = a.scale_ < b.scale_ ? a : b;
    const Number& hi = a.scale_ < b.scale_ ? b : a;
    const int diff = hi.scale_ - lo.scale_;
    // 1.5 + 0.25: 15 is raised by 10^1 to 150, and 150 + 25 gives 175 with scale 2.
    if (AbsI(lo.m_) <= kPow.limit[diff]) return Fit(lo.m_ * kPow.v[diff] + hi.m_, hi.scale_);
    // lo is too wide to take all of hi's places: raise lo as far as it goes
    // and cut hi's extra places.
    int k = 0;
    while (k < diff && AbsI(lo.m_) <= kPow.limit[k + 1]) ++k;
    return Fit(lo.m_ * kPow.v[k] + hi.m_ / kPow.v[diff - k], lo.scale_ + k);
  }
  static Number Mul(const Number& a, const Number& b) {
    const int scale = a.scale_ + b.scale_;
    // Two factors within 64 bits have a product below 2^126, so plain Int128 multiplication is
    // enough. Wider ones take the 256-bit path.
    const Int128 lim = static_cast<Int128>(INT64_MAX);
    if (AbsI(a.m_) <= lim && AbsI(b.m_) <= lim) {
      const Int128 p = a.m_ * b.m_;
      if (scale <= Number::kMaxScale && AbsI(p) <= kMaxMant) return Make(p, scale);
      return Fit(p, scale);
    }
    const bool neg = (a.m_ < 0) != (b.m_ < 0);
    return Fit(neg, kvl::Mul(static_cast<U128>(AbsI(a.m_)), static_cast<U128>(AbsI(b.m_))), scale);
  }
  // Long division, one decimal place per turn, with the quotient cut and not rounded. 1 / 8 starts
  // with q = 0 and r = 1, then q runs 1, 12, 125 and r reaches 0, giving 0.125.
  static Number Div(const Number& a, const Number& b) {
    if (b.m_ == 0) throw DecimalError("división entre cero");
    const bool neg = (a.m_ < 0) != (b.m_ < 0);
    const U128 ua = static_cast<U128>(AbsI(a.m_)), ub = static_cast<U128>(AbsI(b.m_));
    U128 q = ua / ub, r = ua % ub;
    // Negative when the divisor has more places than the dividend, and the loop must then run at
    // least until 0. 6 / 0.25 starts as 6 / 25 with scale -2; two turns give q = 24 with scale 0.
    int scale = a.scale_ - b.scale_;
    const U128 enough = static_cast<U128>(kPow.v[Number::kDivisionDigits - 1]);
    const U128 room = static_cast<U128>(kMaxMant / 10);
    while (scale < 0 || (r != 0 && q < enough && scale < Number::kMaxScale)) {
      // Up to room, q * 10 + 9 still fits the mantissa. Past it, a scale of 0 or more just means
      // fewer places, but a negative one means the whole part does not fit.
      if (q > room) {
        if (scale < 0) Overflow();
        break;
      }
      r *= 10;  // r < ub < 10^37, so no overflow
      q = q * 10 + r / ub;
      r %= ub;
      ++scale;
    }
    if (q > static_cast<U128>(kMaxMant)) Overflow();
    const Int128 m = static_cast<Int128>(q);
    return Make(neg ? -m : m, scale);
  }
  static int Compare(const Number& a, const Number& b) {
    // With the signs settled first, the rest compares values of one sign. The mantissa with fewer
    // places is then raised, so 1.5 and 1.50 compare as 150 and 150.
    if (a.Sign() != b.Sign()) return a.Sign() < b.Sign() ? -1 : 1;
    Int128 x = a.m_, y = b.m_;
    if (a.scale_ != b.scale_) {
      const bool aLow = a.scale_ < b.scale_;
      const int diff = aLow ? b.scale_ - a.scale_ : a.scale_ - b.scale_;
      Int128& low = aLow ? x : y;
      if (AbsI(low) > kPow.limit[diff]) {
        // The raised value is wider than any mantissa: it has the larger magnitude.
        const int s = a.Sign();
        return aLow ? s : -s;
      }
      low *= kPow.v[diff];
    }
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // Rounds halves away from zero: 2.345 to 2 places has q = 234 and r = 5, and 2 * 5 >= 10 makes
  // it 235; -2.345 gives -235. Negative places round to tens or hundreds: 1250 to -2 has q = 12
  // and r = 50, so q becomes 13 and the result 1300. A value with no more places than asked comes
  // back unchanged, without added zeros.
  static Number RoundTo(const Number& x, int places, bool round) {
    if (places >= x.scale_) return x;
    const int k = x.scale_ - places;
    if (k > 38) return Number();
    const Int128 p = kPow.v[k];
    Int128 q = x.m_ / p;
    const Int128 r = x.m_ % p;
    if (round && 2 * AbsI(r) >= p) q += x.m_ < 0 ? -1 : 1;
    if (places >= 0) return Make(q, places);
    if (-places > 38 || AbsI(q) > kMaxMant / kPow.v[-places]) {
      if (q == 0) return Number();
      Overflow();
    }
    return Fit(q * kPow.v[-places], 0);
  }
};

Int128 Pow10(int n) { return n >= 0 && n <= 38 ? kPow.v[n] : 0; }

std::string ToString(Int128 v) {
  if (v == 0) return "0";
  const bool neg = v < 0;
  // Adding one before negating lets the lowest Int128 through, whose magnitude only fits unsigned.
  U128 u = neg ? static_cast<U128>(-(v + 1)) + 1 : static_cast<U128>(v);
  char buf[48];
  int i = 48;
  while (u != 0) {
    buf[--i] = static_cast<char>('0' + static_cast<int>(u % 10));
    u /= 10;
  }
  if (neg) buf[--i] = '-';
  return std::string(buf + i, buf + 48);
}

// A negative scale stands for zeros to append: 12 with scale -3 becomes 12000 with scale 0. Zero
// is accepted at any negative scale.
Number Number::FromScaled(Int128 mantissa, int scale) {
  if (scale < 0) {
    if (-scale > 38 || AbsI(mantissa) > kPow.limit[0] / kPow.v[-scale]) {
      if (mantissa == 0) return Number();
      Overflow();
    }
    return NumberOps::Make(mantissa * kPow.v[-scale], 0);
  }
  return NumberOps::Fit(mantissa, scale);
}

// Reads an optional sign, digits and one point, with blanks allowed only around them. Trailing
// zeros count as places, so "12.50" gives 1250 with scale 2. "5." and ".5" are accepted, but a
// text without digits is Invalid. out is written only on Ok.
DecimalStatus Number::TryParse(std::string_view s, Number& out) noexcept {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  bool neg = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  Int128 m = 0;
  int scale = 0;
  bool digits = false, point = false, full = false;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c == '.') {
      if (point) return DecimalStatus::Invalid;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return DecimalStatus::Invalid;
    digits = true;
    const int d = c - '0';
    // Surplus places are cut, not rounded, but the loop goes on so that a bad character after them
    // still makes the text Invalid.
    if (full || (point && scale >= kMaxScale)) continue;  // places past what is kept
    // Tests whether m * 10 + d would pass kMaxMant without computing it. Too many whole digits is
    // an Overflow; too many decimals only ends the digits kept.
    if (m > (kMaxMant - d) / 10) {
      if (!point) return DecimalStatus::Overflow;
      full = true;
      continue;
    }
    m = m * 10 + d;
    if (point) ++scale;
  }
  if (!digits) return DecimalStatus::Invalid;
  out = NumberOps::Make(neg ? -m : m, scale);
  return DecimalStatus::Ok;
}

Number Number::Parse(std::string_view text) {
  Number n;
  switch (TryParse(text, n)) {
    case DecimalStatus::Ok: return n;
    case DecimalStatus::Overflow: Overflow();
    default: throw DecimalError("número inválido: \"" + std::string(text) + "\"");
  }
}

// Gives the value as an integer with exactly `places` implied decimals and at most `digits`
// digits: 12.345 with places 2 and digits 5 gives 1235. Negative places still round, but the
// integer then counts whole units. out is untouched on false.
bool Number::ToScaled(int places, int digits, Int128& out) const noexcept {
  if (digits < 1 || digits > kMaxDigits) digits = kMaxDigits;
  Number r;
  try {
    r = NumberOps::RoundTo(*this, places, true);
  } catch (const DecimalError&) {
    return false;
  }
  const int target = places < 0 ? 0 : places;
  if (target > kMaxScale) return false;
  const Int128 bound = kPow.v[digits];
  Int128 v = r.m_;
  if (r.scale_ < target) {
    const Int128 p = kPow.v[target - r.scale_];
    // The bound is divided, rounding up, before v is multiplied, so the product cannot overflow.
    // For 1000 with places 2 and digits 5 the bound is 100099 / 100 = 1000, so it is refused:
    // 1000.00 needs six digits.
    if (AbsI(v) >= (bound + p - 1) / p) return false;
    v *= p;
  }
  if (AbsI(v) >= bound) return false;
  out = v;
  return true;
}

std::string Number::ToString() const {
  std::string d = kvl::ToString(AbsI(m_));
  if (scale_ > 0) {
    // Pads so that a digit stands before the point: 5 with scale 2 becomes 005, then 0.05.
    if (static_cast<int>(d.size()) <= scale_) d.insert(0, scale_ + 1 - d.size(), '0');
    d.insert(d.size() - scale_, 1, '.');
  }
  if (m_ < 0) d.insert(0, 1, '-');
  return d;
}

// Rounds, then adds the zeros RoundTo leaves out: 1.5 with 3 places gives 1.500, and 2 with 2
// places gives 2.00. A negative value that rounds to zero prints without a sign, because its
// mantissa is 0.
std::string Number::ToString(int places) const {
  if (places < 0) places = 0;
  Number r = NumberOps::RoundTo(*this, places, true);
  if (r.scale_ < places) {
    std::string s = r.ToString();
    if (r.scale_ == 0) s.push_back('.');
    s.append(places - r.scale_, '0');
    return s;
  }
  return r.ToString();
}

Number operator+(const Number& a, const Number& b) { return NumberOps::Add(a, b); }
Number operator-(const Number& a, const Number& b) { return NumberOps::Add(a, -b); }
Number operator*(const Number& a, const Number& b) { return NumberOps::Mul(a, b); }
Number operator/(const Number& a, const Number& b) { return NumberOps::Div(a, b); }
Number operator-(const Number& a) { return Number::FromScaled(-a.Mantissa(), a.Scale()); }
bool operator==(const Number& a, const Number& b) { return NumberOps::Compare(a, b) == 0; }
// The ordering is weak because equal values can still differ in scale and so print differently, as
// 1.5 and 1.50 do.
std::weak_ordering operator<=>(const Number& a, const Number& b) {
  return NumberOps::Compare(a, b) <=> 0;
}

Number Round(const Number& x, int places) { return NumberOps::RoundTo(x, places, true); }
Number Truncate(const Number& x, int places) { return NumberOps::RoundTo(x, places, false); }
// Cuts toward zero, so -2.7 gives -2, not -3.
Number Int(const Number& x) { return NumberOps::RoundTo(x, 0, false); }
Number Abs(const Number& x) { return x.Sign() < 0 ? -x : x; }

}  // namespace kvl
