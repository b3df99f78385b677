// Field values as text, comparison and copying of fields between records.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "runtime/core/text.h"
#include "runtime/storage/internal.h"

namespace kvl::storage {

namespace internal {

// Zero or a negative n gives 1. The result fits 64 bits up to n = 18, so callers have to keep
// their digit counts within that.
std::int64_t pow10(int n) {
  std::int64_t r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// Drops n decimal places, rounding halves away from zero. Division truncates and the remainder
// takes the sign of v, so r is made positive before it is compared with half of p. With n = 2,
// 1250 gives q = 12 and r = 50, so 13; -1250 gives -13 and 1249 gives 12.
std::int64_t divRound(std::int64_t v, int n) {
  if (n <= 0) return v;
  std::int64_t p = pow10(n);
  std::int64_t q = v / p, r = v % p;
  if (r < 0) r = -r;
  if (2 * r >= p) q += v < 0 ? -1 : 1;
  return q;
}

std::string decimalText(std::int64_t scaled, int places) {
  bool neg = scaled < 0;
  // Digits of |scaled| without overflow on the most negative value.
  std::uint64_t u = neg ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::string digits = std::to_string(u);
  if (places > 0) {
    // Pads to places + 1 digits so that one stands before the point: 5 with 2 places becomes
    // "005", then "0.05".
    if (digits.size() <= static_cast<std::size_t>(places)) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
  }
  return neg ? "-" + digits : digits;
}

// Reads text into an integer scaled by 10^places; scaled stays untouched when it returns false.
// Outer spaces and one sign are accepted; empty text, a lone ".", a second point and any other
// character are refused. With 2 places "12.3" gives 1230 and "-1.005" gives -101.
bool parseDecimal(std::string_view s, int places, std::int64_t& scaled) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) { neg = s.front() == '-'; s.remove_prefix(1); }
  if (s.empty()) return false;
  std::int64_t v = 0;
  int frac = -1;  // digits after the point so far, -1 before the point
  bool any = false, roundUp = false;
  for (char c : s) {
    if (c == '.') {
      if (frac >= 0) return false;
      frac = 0;
      continue;
    }
    if (c < '0' || c > '9') return false;
    any = true;
    if (frac >= places) {  // beyond the places kept: only the first one rounds
      if (frac == places) roundUp = c >= '5';
      ++frac;
      continue;
    }
    // Leaves room for any next digit, so the step below cannot overflow.
    if (v > (std::numeric_limits<std::int64_t>::max() - 9) / 10) return false;
    v = v * 10 + (c - '0');
    if (frac >= 0) ++frac;
  }
  if (!any) return false;
  int have = frac < 0 ? 0 : std::min(frac, places);
  for (int i = have; i < places; ++i) {
    if (v > std::numeric_limits<std::int64_t>::max() / 10) return false;
    v *= 10;
  }
  if (roundUp) ++v;
  // Checked after the rounding, which can carry into a new digit: eighteen nines rounded up reach
  // 10^18 and are refused.
  if (v >= pow10(18)) return false;
  scaled = neg ? -v : v;
  return true;
}

bool fitsField(const FieldDesc& f, std::int64_t v) {
  switch (f.type) {
    case FieldType::Byte: return v >= 0 && v <= 255;
    case FieldType::Short: return v >= -32768 && v <= 32767;
    case FieldType::UShort: return v >= 0 && v <= 65535;
    case FieldType::Long: return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    case FieldType::ULong: return v >= 0 && v <= std::numeric_limits<std::uint32_t>::max();
    // The scaled integer is tested, and digits counts those after the point too: DECIMAL(5,2)
    // holds up to 99999, that is 999.99.
    case FieldType::Decimal: return v < pow10(f.digits) && v > -pow10(f.digits);
    default: return false;
  }
}

std::string typeName(const FieldDesc& f) {
  switch (f.type) {
    case FieldType::Byte: return "BYTE";
    case FieldType::Short: return "SHORT";
    case FieldType::UShort: return "USHORT";
    case FieldType::Long: return "LONG";
    case FieldType::ULong: return "ULONG";
    case FieldType::Decimal: return "DECIMAL(" + std::to_string(f.digits) + "," + std::to_string(f.places) + ")";
    case FieldType::String: return "STRING(" + std::to_string(f.size) + ")";
    case FieldType::Memo: return "MEMO(" + std::to_string(f.size) + ")";
  }
  return "";
}

int compareNoCase(std::string_view a, std::string_view b) {
  // Whole ASCII characters that are the same bytes compare equal whatever
  // follows them, so the comparison starts after them.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time, up to the first byte that differs.
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    while (i + 8 <= n) {
      std::uint64_t x, y;
      std::memcpy(&x, a.data() + i, 8);
      std::memcpy(&y, b.data() + i, 8);
      const std::uint64_t diff = x ^ y;
      // The first character is the lowest byte here, so the trailing zero bits divided by 8 count
      // the equal leading characters: "ABCDEFGH" against "ABCDEFXH" gives 6, and the mask below
      // covers those six bytes. Eight equal bytes need their own case because a shift by 64 is
      // undefined.
      const int same = diff ? std::countr_zero(diff) / 8 : 8;
      const std::uint64_t equal = same == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * same)) - 1;
      if (x & equal & kHigh) break;  // not ASCII: byte by byte below
      i += static_cast<std::size_t>(same);
      if (same < 8) break;
    }
  }
  while (i < n && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) ++i;
  if (i == n) {
    // One is the other's beginning (or both the same): equal when the rest
    // of the longer is trailing spaces, else the longer comes after.
    if (a.size() == b.size()) return 0;
    const bool aLonger = a.size() > b.size();
    // "ABC" equals "ABC  ", but comes before "ABCD".
    if (text::Clip((aLonger ? a : b).substr(n)).empty()) return 0;
    return aLonger ? 1 : -1;
  }
  // Two different ASCII letters or signs decide at once (a space may be
  // where trailing spaces begin, so it goes the long way).
  const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
  if (ca < 0x80 && cb < 0x80 && ca != ' ' && cb != ' ') {
    const int ua = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
    const int ub = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
    // Where only the case differs, as in 'a' against 'A', nothing is decided yet and CompareFolded
    // goes on from this character.
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return text::CompareFolded(a.substr(i), b.substr(i));
}

// Clears key and field, so a caller that wants them in the error has to set them after this call.
// Of all codes, DriverError alone is passed on to the thread's watches.
void setError(Error& e, ErrorCode code, std::string text) {
  e.code = code;
  e.key = nullptr;
  e.field = -1;
  e.text = text.empty() ? std::string(errorText(code)) : std::move(text);
  if (code == ErrorCode::DriverError) noteFailure(e);
}

}  // namespace internal

namespace {
thread_local FailureWatch* t_watch = nullptr;  // the innermost watch of the thread
}  // namespace

// Puts the watch at the head of the thread's chain, linked through outer_. It has to end on the
// same thread, since the destructor looks for it in that thread's chain.
FailureWatch::FailureWatch() : outer_(t_watch) { t_watch = this; }
FailureWatch::~FailureWatch() {
  // Unlinked where it stands: a watch held by an object (a transaction) may
  // end before one begun after it.
  if (t_watch == this) {
    t_watch = outer_;
    return;
  }
  for (FailureWatch* w = t_watch; w; w = w->outer_)
    if (w->outer_ == this) {
      w->outer_ = outer_;
      return;
    }
}

// Takes the whole chain off the thread, so failures noted meanwhile do not reach it. The
// destructor puts the saved head back over whatever stands there, so a watch begun in between has
// to end first.
FailuresAside::FailuresAside() : saved_(t_watch) { t_watch = nullptr; }
FailuresAside::~FailuresAside() { t_watch = saved_; }

// A watch keeps its first failure, so later ones do not hide the cause. Inner and outer watches
// record independently, and just the code and text are copied.
void noteFailure(const Error& e) {
  for (FailureWatch* w = t_watch; w; w = w->outer_)
    if (!w->failed_) {
      w->failed_ = true;
      w->first_.code = e.code;
      w->first_.text = e.text;
    }
}

using namespace internal;

std::string_view errorText(ErrorCode code) {
  switch (code) {
    case ErrorCode::None: return "";
    case ErrorCode::FileNotFound: return "Archivo no encontrado";
    case ErrorCode::PathNotFound: return "Carpeta no encontrada";
    case ErrorCode::AccessDenied: return "Acceso denegado";
    case ErrorCode::NotAvailable: return "Registro no disponible";
    case ErrorCode::NotFound: return "Registro no encontrado";
    case ErrorCode::NotOpen: return "Archivo no abierto";
    case ErrorCode::DuplicateKey: return "Llave duplicada";
    case ErrorCode::RecordHeld: return "Registro retenido por otro usuario";
    case ErrorCode::InvalidFileName: return "Nombre de archivo inválido";
    case ErrorCode::KeysMustBeRebuilt: return "Las llaves deben reconstruirse";
    case ErrorCode::InvalidLayout: return "Estructura de registro inválida";
    case ErrorCode::LogoutFailed: return "No se pudo iniciar la transacción";
    case ErrorCode::AlreadyOpen: return "Archivo ya abierto";
    case ErrorCode::LogoutActive: return "Ya hay una transacción activa";
    case ErrorCode::NotSupported: return "Operación no disponible para este archivo";
    case ErrorCode::ChangedByOther: return "Registro cambiado por otro usuario";
    case ErrorCode::DriverError: return "Error del sistema de archivos";
    case ErrorCode::NoLogout: return "No hay transacción activa";
    case ErrorCode::InvalidText: return "Texto no válido";
  }
  return "Error";
}

std::string incompleteText() {
  return std::string("La copia de los datos a esta carpeta no terminó (está marcada con \"") + kIncompleteMark +
         "\"): sus archivos pueden estar incompletos. Repita la copia antes de usarla.";
}

std::string fieldText(const FieldDesc& f, const void* rec) {
  if (IsText(f.type)) return std::string(f.getText(rec));
  if (f.type == FieldType::Decimal) return decimalText(f.getInt(rec), f.places);
  return std::to_string(f.getInt(rec));
}

// A number is parsed and range-checked before the record is touched, so bad text leaves the old
// value. Fields without places round: "2.5" into a LONG stores 3. Empty text is refused for a
// number.
bool setFieldText(const FieldDesc& f, void* rec, std::string_view text) {
  if (IsText(f.type)) {
    f.setText(rec, text);
    return true;
  }
  std::int64_t v = 0;
  int places = f.type == FieldType::Decimal ? f.places : 0;
  if (!parseDecimal(text, places, v) || !fitsField(f, v)) return false;
  return f.setInt(rec, v);
}

// The index returned counts in the fields of t.stored(), not in those of t; -1 means that no text
// field is invalid.
int invalidTextField(const TableDesc& t, const void* rec) {
  const TableDesc& st = t.stored();
  for (std::size_t i = 0; i < st.fields.size(); ++i) {
    const FieldDesc& f = st.fields[i];
    if (IsText(f.type) && text::InvalidAt(f.getText(rec)) != std::string_view::npos) return static_cast<int>(i);
  }
  return -1;
}

std::string invalidTextMessage(std::string_view name, std::string_view value) {
  const std::size_t at = text::InvalidAt(value);
  if (at == std::string_view::npos) return {};
  const std::string position = std::to_string(text::CharCount(value.substr(0, at)) + 1);
  const char* what = value[at] == '\0' ? "un carácter nulo" : "un carácter no válido";
  return "El campo \"" + std::string(name) + "\" contiene " + what + " en la posición " + position;
}

bool fieldBlank(const FieldDesc& f, const void* rec) {
  if (IsText(f.type)) return text::Clip(f.getText(rec)).empty();
  return f.getInt(rec) == 0;
}

// Without a key, text compares by CompareClipped, as for a case-sensitive key. Decimals compare as
// scaled integers, which works because both records share the field's places.
int compareField(const FieldDesc& f, const void* a, const void* b, const KeyDesc* k) {
  if (IsText(f.type)) {
    if (k && !k->caseSensitive) return compareNoCase(f.getText(a), f.getText(b));
    return text::CompareClipped(f.getText(a), f.getText(b));
  }
  std::int64_t x = f.getInt(a), y = f.getInt(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// Text goes only to text and numbers only to numbers. Numbers are brought to the target's places
// first: 12 into two places becomes 1200, and 12.50 (1250) into a LONG becomes 13.
bool copyField(const FieldDesc& to, void* toRec, const FieldDesc& from, const void* fromRec) {
  if (IsText(to.type) || IsText(from.type)) {
    if (!(IsText(to.type) && IsText(from.type))) return false;
    to.setText(toRec, from.getText(fromRec));
    return true;
  }
  std::int64_t v = from.getInt(fromRec);
  int pf = from.type == FieldType::Decimal ? from.places : 0;
  int pt = to.type == FieldType::Decimal ? to.places : 0;
  if (pt > pf) {
    std::int64_t m = pow10(pt - pf);
    // Tested by division before multiplying, as the product itself could overflow.
    if (v > std::numeric_limits<std::int64_t>::max() / m || v < std::numeric_limits<std::int64_t>::min() / m) return false;
    v *= m;
  } else if (pt < pf) {
    v = divRound(v, pf - pt);
  }
  // Comes after the rounding, which can leave the range: 255.50 into a BYTE becomes 256 and fails.
  if (!fitsField(to, v)) return false;
  return to.setInt(toRec, v);
}

}  // namespace kvl::storage
