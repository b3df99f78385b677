// The import pass and the readings of a column's text.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/abc/files/transaction.h"
#include "runtime/core/csv.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "utilities/imports/imports.h"

namespace kvl::imports {

// Loads a whole CSV file into memory, checks its encoding and hands its rows in file order to a
// step inside one transaction, so a failure undoes every row before it. The readings further down
// turn a column's text into numbers, dates, telephones and city numbers; they answer nullopt
// rather than part of a value, which lets a step leave the row out with a reason. A step gets its
// text by column number, where 1 is columns[0] and a number out of range reads as blank. The
// Outcome of the pass then becomes the text to show.
std::string_view Row::Text(std::size_t n) const {
  if (n < 1 || n > kColumns) return {};
  // The view points into this row's own string, which RunPass overwrites with the next row; a step
  // that keeps the text must copy it.
  return text::Clip(columns[n - 1]);
}

// Whatever can refuse the file by its path or bytes runs before the transaction begins, so a wrong
// file never occupies the tables.
Outcome RunPass(std::string_view path, const std::vector<FileManager*>& tables, const RowStep& step,
                int waitSeconds) {
  Outcome out;
  const std::string name(text::Clip(path));
  const auto refuse = [&out](std::string message) {
    out.kind = Outcome::Unreadable;
    out.failure = std::move(message);
    return out;
  };
  std::error_code ec;
  // Tested before opening, because on some systems a directory opens as a stream and fails only
  // when read. With the error_code a path that cannot be examined answers false instead of
  // throwing, and the open below decides.
  if (std::filesystem::is_directory(name, ec)) return refuse(name + " es una carpeta, no un archivo ...");
  // Binary mode keeps line ends and other bytes untranslated for the encoding check.
  std::ifstream file{name, std::ios::binary};
  if (!file) return refuse("No se pudo abrir el archivo " + name + " ...");
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return refuse("No se pudo abrir el archivo " + name + " ...");
  // A file saved as Unicode text would read as letters split by NULs.
  switch (const csv::Encoding e = csv::Detect(bytes.view())) {
    case csv::Encoding::Text: break;
    case csv::Encoding::NotText: return refuse("El archivo " + name + " no es de texto ...");
    default:
      return refuse("El archivo " + name + " está en " + csv::Name(e) +
                    "; guárdelo como CSV (delimitado por comas) ...");
  }
  // The buffer is moved out of bytes instead of copied, so bytes must not be used from here on.
  std::istringstream in(std::move(bytes).str());
  Transaction t(tables, waitSeconds, false);
  if (!t.Begun()) {
    out.kind = Outcome::NotBegun;
    out.failure = "Las tablas están ocupadas por otro usuario; intente de nuevo más tarde ...";
    return out;
  }
  const auto fail = [&](Outcome::Kind kind, std::string message, std::size_t line) {
    t.Rollback();
    out.kind = kind;
    out.failure = std::move(message);
    out.failedLine = line;
    out.written = out.stored = 0;
    out.leftOut.clear();
  };
  csv::Reader reader(in);
  std::vector<std::string> values;
  std::string error;
  Row row;
  // Next answers false both at the end of the file and at a line it cannot read; the test of error
  // after the loop tells the two apart.
  while (reader.Next(values, error)) {
    row.line = reader.Line();
    // Assigned in place: the columns keep their room from row to row.
    for (std::size_t i = 0; i < kColumns; ++i) {
      // The same Row serves the whole file, so a column missing from this line must be cleared or
      // it would keep the previous row's text: after a line of 7 values, a line of 3 clears
      // columns 4 to 25. Values past the 25th are dropped.
      if (i < values.size())
        row.columns[i].assign(text::Truncate(values[i], kWidth));
      else
        row.columns[i].clear();
    }
    const Step s = step(row);
    if (s.kind == Step::Failed) {
      fail(Outcome::Failed, s.why, row.line);
      return out;
    }
    // Leaves the loop and not the function, so the rows before this one still reach Commit.
    if (s.kind == Step::End) break;
    // A Skipped row matches none of these three tests and leaves no trace in the outcome.
    if (s.kind == Step::Written) ++out.written;
    if (s.kind == Step::Stored) ++out.stored;
    if (s.kind == Step::LeftOut) out.leftOut.push_back({row.line, s.why});
  }
  if (!error.empty()) {
    fail(Outcome::Unreadable, "Error al leer el Archivo: " + error, 0);
    return out;
  }
  if (t.Commit() != Level::Benign) {
    std::string why = t.Failure().text;
    fail(Outcome::Failed, "No se pudo terminar la transacción" + (why.empty() ? std::string() : ": " + why), 0);
  }
  return out;
}

// The "|" starts a new line in the shown text. A committed pass gives text only when rows were
// left out; the written and stored counts are not mentioned.
std::string Summary(std::string_view caption, const Outcome& o) {
  std::string out;
  if (!o.ok()) {
    out = std::string(caption) + ": " + o.failure;
    if (o.failedLine) out += " (línea " + std::to_string(o.failedLine) + ")";
    return out + "|" + kNothingSaved;
  }
  if (o.leftOut.empty()) return out;
  out = std::string(caption) + ": " + std::to_string(o.leftOut.size()) + " renglones no se importaron:";
  constexpr std::size_t kShown = 10;
  // With 13 rows left out, ten are listed and the line after them says "y 3 más".
  for (std::size_t i = 0; i < o.leftOut.size() && i < kShown; ++i)
    out += "|línea " + std::to_string(o.leftOut[i].line) + ": " + o.leftOut[i].why;
  if (o.leftOut.size() > kShown) out += "|y " + std::to_string(o.leftOut.size() - kShown) + " más";
  return out;
}

std::string ChooseFile(const std::string& title, std::string_view current, const std::string& masks) {
  std::string chosen(text::Clip(current));
  // chosen starts as the current path, so a cancelled dialog has to clear it or the old path would
  // pass for a new choice.
  if (!ui::FILEDIALOG(title, chosen, masks, ui::file::KeepDir | ui::file::LongName)) chosen.clear();
  return chosen;
}

bool EndsInCsv(std::string_view path) {
  const std::string p = text::Clipped(path);
  // The size test keeps the start of substr from wrapping below zero on a short path.
  return p.size() >= 3 && text::Upper(p.substr(p.size() - 3)) == "CSV";
}

// --- Readings -----------------------------------------------------------------------

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of characters from..from+count-1 (1-based); -1 unless all are
// digits.
int Digits(std::string_view s, std::size_t from, std::size_t count) {
  // A text too short answers -1, so callers may ask for positions it does not have. from must be
  // at least 1, because from - 1 is unsigned and would wrap.
  if (s.size() < from - 1 + count) return -1;
  int n = 0;
  for (std::size_t i = from - 1; i < from - 1 + count; ++i) {
    if (!IsDigit(s[i])) return -1;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

// digits is how many characters the year was written with. Only two-digit years are widened: 69
// gives 2069 and 70 gives 1970, while a four-digit "0010" stays 10 and is refused by Valid.
int Century(int year, std::size_t digits) {
  if (digits != 2) return year;
  return year < 70 ? 2000 + year : 1900 + year;
}

std::optional<LONG> Valid(int day, int month, int year) {
  // The month is checked before DaysInMonth is called with it, and the order of the tests keeps it
  // so.
  if (year < 1801 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  // Date takes the month first, unlike this function's own day, month, year.
  return Date(month, day, year);
}

// dd?mm?yyyy or dd?mm?yy with the first two parts swapped when monthFirst.
std::optional<LONG> Numeric(std::string_view text, bool blankZero, bool monthFirst) {
  const std::string s = text::Trimmed(text);
  if (s.empty()) return blankZero ? std::optional<LONG>(0) : std::nullopt;
  // Positions 3 and 6 are not looked at, so 15/03/2010 and 15-03-2010 read alike: a is 15, b is 3
  // and the year starts at position 7.
  const int a = Digits(s, 1, 2), b = Digits(s, 4, 2);
  const std::size_t yearDigits = s.size() >= 10 ? 4 : 2;
  // Only lengths 8 and 10 have a whole year. "15/03/201" has nine characters, gives -1 and is
  // refused instead of being read as year 20.
  const int y = s.size() == 8 || s.size() == 10 ? Digits(s, 7, yearDigits) : -1;
  if (a < 0 || b < 0 || y < 0) return std::nullopt;
  const int year = Century(y, yearDigits);
  return monthFirst ? Valid(b, a, year) : Valid(a, b, year);
}

}  // namespace

std::optional<Number> ColumnNumber(std::string_view text) {
  const std::string s = text::Trimmed(text);
  if (s.empty()) return Number();
  Number out;
  // Any status but Ok gives nullopt, so an unreadable text is never mistaken for the 0 of a blank
  // one.
  if (Number::TryParse(s, out) != DecimalStatus::Ok) return std::nullopt;
  return out;
}

// Takes the text from the left: parentheses, sign, "$", sign, digits, decimals. "(1,234.50)" loses
// its parentheses, collects n as "1234.50" and returns -1234.50. A lone "$" is refused, although a
// blank text reads 0.
std::optional<Number> Amount(std::string_view text) {
  std::string_view s = text::Clip(text::TrimLeft(text));
  if (s.empty()) return Number();
  bool negative = false, sign = false;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = s.substr(1, s.size() - 2);
  }
  const auto skipBlanks = [&s] { s = text::TrimLeft(s); };
  // One sign, before or after the currency sign, blanks between them.
  const auto takeSign = [&] {
    // Answers true when there is no sign to take; false means a sign too many.
    skipBlanks();
    if (s.empty() || (s.front() != '-' && s.front() != '+')) return true;
    // sign catches a second sign even after a "+", which leaves negative false; negative catches a
    // sign inside parentheses, as in "(-5)".
    if (sign || negative) return false;
    sign = true;
    negative = s.front() == '-';
    s.remove_prefix(1);
    return true;
  };
  if (!takeSign()) return std::nullopt;
  skipBlanks();
  if (!s.empty() && s.front() == '$') s.remove_prefix(1);
  if (!takeSign()) return std::nullopt;
  skipBlanks();
  // Digits, with commas only between groups of three before the point.
  std::string n;
  std::size_t i = 0, group = 0;
  bool comma = false;
  for (; i < s.size() && (IsDigit(s[i]) || s[i] == ','); ++i) {
    if (s[i] == ',') {
      // The first comma may close a group of one to three digits, each later one exactly three.
      // "1,234,567" passes, while "1234,567" stops here with a group of four.
      if (n.empty() || (comma && group != 3) || (!comma && group > 3)) return std::nullopt;
      comma = true;
      group = 0;
      continue;
    }
    n += s[i];
    ++group;
  }
  // The last group has no comma after it and is checked here: "12,5" ends with a group of one and
  // is refused.
  if (comma && group != 3) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    n += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i) n += s[i];
  }
  // Whatever the scan stopped at must be the end of the text; "1.2E+11" stops at the "E" and is
  // refused.
  if (i != s.size() || n.empty() || n == ".") return std::nullopt;
  Number out;
  if (Number::TryParse(n, out) != DecimalStatus::Ok) return std::nullopt;
  out = Round(out, 2);
  return negative ? -out : out;
}

std::optional<Number> Toll(std::string_view text) {
  std::optional<Number> amount = Amount(text);
  // "-75" and "(75)" both give 75.00; a nullopt passes through unchanged.
  if (amount && *amount < Number(0)) amount = -*amount;
  return amount;
}

// Strips the country prefix, takes an area code in parentheses if there is one, gathers the
// remaining digits and only then splits them by their count.
std::optional<Phone> PhoneNumber(std::string_view text) {
  std::string s = text::Trimmed(text);
  if (s.starts_with("+52")) s.erase(0, 3);
  std::string area, digits;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && s[i] == '(') {
    const std::size_t close = s.find(')', i);
    if (close == std::string::npos) return std::nullopt;
    area = s.substr(i + 1, close - i - 1);
    // Three digits at most also keep the stoul below within range.
    if (area.empty() || area.size() > 3 || !std::all_of(area.begin(), area.end(), IsDigit)) return std::nullopt;
    i = close + 1;
  }
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) digits += s[i];
    else if (s[i] != ' ' && s[i] != '-' && s[i] != '.') return std::nullopt;
  }
  // Only twelve digits are taken to carry the prefix, so a shorter number that merely starts with
  // 52 keeps it. "52 55 1234 5678" becomes 5512345678, then area 55 and number 12345678.
  if (area.empty() && digits.size() == 12 && digits.starts_with("52")) digits.erase(0, 2);
  if (area.empty() && digits.size() == 10) {
    const std::string_view two = text::Truncate(digits, 2);
    // two is a view into digits, so the cut is settled before digits is erased. 2221234567 matches
    // none of the four codes and splits into 222 and 1234567.
    const std::size_t cut = two == "33" || two == "55" || two == "56" || two == "81" ? 2 : 3;
    area = digits.substr(0, cut);
    digits.erase(0, cut);
  }
  // Refuses counts such as 9 or 11, and an area code with no number after it. Eight digits fit a
  // LONG.
  if (digits.size() > 8 || (!area.empty() && digits.empty())) return std::nullopt;
  Phone p;
  if (!area.empty()) p.area = static_cast<ULONG>(std::stoul(area));
  if (!digits.empty()) p.number = std::stol(digits);
  return p;
}

// Reads the columns again with the same functions a step uses, so the reason agrees with the
// refusal. The order within each list decides which column is named when several are bad.
std::string BadNumber(const Row& row, std::initializer_list<std::size_t> numbers,
                      std::initializer_list<std::size_t> amounts) {
  for (std::size_t n : numbers)
    if (!ColumnNumber(row.Text(n))) return "número no válido: " + std::string(row.Text(n));
  for (std::size_t n : amounts)
    if (!Amount(row.Text(n))) return "importe no válido: " + std::string(row.Text(n));
  return {};
}

std::optional<LONG> DayFirstDate(std::string_view text, bool blankZero) { return Numeric(text, blankZero, false); }
std::optional<LONG> MonthFirstDate(std::string_view text, bool blankZero) { return Numeric(text, blankZero, true); }

std::optional<LONG> MonthNameDate(std::string_view text) {
  static constexpr const char* kMonths[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                            "jul", "ago", "sep", "oct", "nov", "dic"};
  const std::string s = text::Trimmed(text);
  const int day = Digits(s, 1, 2);
  // Must come before the substr below, which throws when the text is shorter than its start.
  if (s.size() != 9 || day < 0) return std::nullopt;
  std::string name = s.substr(3, 3);
  // tolower is undefined for negative values, which an accented letter can be as a plain char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (name == kMonths[m]) month = m + 1;
  const int y = Digits(s, 8, 2);
  if (month == 0 || y < 0) return std::nullopt;
  return Valid(day, month, Century(y, 2));
}

std::optional<LONG> DayNumberDate(std::string_view text) {
  const std::string s = text::Trimmed(text);
  // The length limit and the digits test ensure that stol neither throws nor overflows.
  if (s.empty() || !std::all_of(s.begin(), s.end(), IsDigit) || s.size() > 7) return std::nullopt;
  const LONG n = std::stol(s);
  if (n < kFirstDate || n > kLastDate) return std::nullopt;
  return n;
}

std::optional<ULONG> CityNumber(std::string_view code, std::string_view name) {
  const std::string_view c = text::Clip(code);
  ULONG base = 0;
  // A flag of its own, because base 0 belongs to "PEP" and cannot also mean that there is no
  // group.
  bool group = true;
  if (c == "ASA") base = 1000;
  else if (c == "CFE") base = 2000;
  else if (c == "PEP") base = 0;
  else group = false;
  Number n;
  if (group) {
    const std::string_view whole = text::Clip(name);
    const std::size_t dash = whole.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string digits = text::Trimmed(whole.substr(0, dash));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit) || digits.size() > 4)
      return std::nullopt;
    // "ASA" with "12-Centro" gives 1012. "CFE" with "9999-X" gives 11999, which the range test
    // below refuses.
    n = Number(base) + Number(std::stol(digits));
  } else {
    const auto read = ColumnNumber(c);
    if (!read) return std::nullopt;
    n = *read;
  }
  // Also refuses a code with decimals, such as "12.5". A blank code was read as 0 and gives city
  // 0.
  if (n < Number(0) || n > Number(9999) || Round(n, 0) != n) return std::nullopt;
  return n.ToInteger<ULONG>();
}

std::optional<std::string> UniqueDescription(std::string_view base, std::size_t width,
                                             const std::function<bool(const std::string&)>& taken) {
  const std::string whole(text::Clip(text::Truncate(base, width)));
  if (!taken(whole)) return whole;
  // Leaves room for the dash and one character, so width must be at least 2. With width 10,
  // "FILTRO ACEITE" is cut to "FILTRO ACE", and if that is taken the first candidate is "FILTRO
  // A-@".
  const std::string stem(text::Clip(text::Truncate(whole, width - 2)));
  for (int code = 64; code <= 100; ++code) {
    const std::string candidate = stem + "-" + static_cast<char>(code);
    if (!taken(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace kvl::imports
