/*
 * Builds comma-separated files in memory and reads them back record by record. Going out, Line
 * turns cells into UTF-8 lines, Bytes converts them to Windows-1252, and Write replaces the file
 * only after every line has converted. Coming in, Next joins physical lines while InsideQuotes
 * finds an open quote, then converts the record to UTF-8 and splits it with SplitRecord. Those two
 * must agree on where a quote opens and closes, or records would be cut in the wrong place.
 */
#include "runtime/core/csv.h"

#include "runtime/core/codepage.h"
#include "runtime/core/path.h"

namespace kvl::csv {

bool NeedsQuotes(std::string_view v) { return v.find_first_of(",\"\r\n") != std::string_view::npos; }

std::string Quote(std::string_view v) {
  std::string out;
  out.reserve(v.size() + 2);
  out += '"';
  for (char c : v) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string Guard(std::string_view v) {
  if (!v.empty() && (v.front() == '=' || v.front() == '+' || v.front() == '-' || v.front() == '@'))
    return "'" + std::string(v);
  return std::string(v);
}

std::string Field(std::string_view v, Cell kind) {
  // Value cells skip the guard so that a negative number such as -5.00 keeps its sign in front.
  // Guarding comes before quoting, which puts the apostrophe inside the quotes.
  const std::string value = kind == Cell::Value ? std::string(v) : Guard(v);
  if (kind == Cell::Quoted || NeedsQuotes(value)) return Quote(value);
  return value;
}

void Document::Line(const std::vector<std::pair<std::string, Cell>>& cells, bool clip) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) line += ',';
    line += Field(cells[i].first, cells[i].second);
  }
  if (clip) {
    // Only blanks at the very end go, so empty trailing cells keep their commas, and blanks inside
    // a closing quote stay. A line of nothing but blanks becomes empty.
    const std::size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
  }
  lines_.push_back(std::move(line));
}

namespace {

// The UTF-8 character at character index `at` of s.
std::string CharacterAt(std::string_view s, std::size_t at) {
  // Counts characters by stepping over continuation bytes (10xxxxxx), the same count ToWindows1252
  // reports in bad. An index past the end gives an empty string.
  std::size_t seen = 0, p = 0;
  while (p < s.size() && seen < at) {
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) ++p;
    ++seen;
  }
  std::size_t end = p < s.size() ? p + 1 : p;
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return std::string(s.substr(p, end - p));
}

}  // namespace

bool Document::Bytes(std::string& out, std::string& error) const {
  std::string all;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string coded;
    std::size_t bad = 0;
    if (!text::ToWindows1252(lines_[i], coded, bad)) {
      error = "El renglón " + std::to_string(i + 1) + " tiene el carácter «" + CharacterAt(lines_[i], bad) +
              "», que el archivo no admite";
      return false;
    }
    all += coded;
    all += "\r\n";
  }
  out = std::move(all);
  return true;
}

bool Document::Write(std::string_view file, std::string& error) const {
  std::string bytes;
  if (!Bytes(bytes, error)) return false;
  return path::ReplaceFile(file, bytes, error);
}

// Splits a,"b ""c""", into three values: a, then b "c", then an empty one, because the comma at
// the end still starts a value.
std::vector<std::string> SplitRecord(std::string_view line) {
  std::vector<std::string> values;
  std::size_t i = 0;
  const std::size_t len = line.size();
  while (true) {
    std::string value;
    if (i < len && line[i] == '"') {
      ++i;
      while (i < len) {
        if (line[i] == '"') {
          if (i + 1 < len && line[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += line[i++];
      }
      while (i < len && line[i] != ',') value += line[i++];  // text after the closing quote
    } else {
      while (i < len && line[i] != ',') value += line[i++];
    }
    values.push_back(std::move(value));
    if (i >= len) break;
    ++i;  // the comma
  }
  return values;
}

// Follows SplitRecord's rule that a quote opens only at the start of a value: ab"c opens nothing,
// while a,"b ends inside quotes. A doubled quote is stepped over as a pair, so it does not close
// the value.
bool InsideQuotes(std::string_view record) {
  bool quoted = false, atStart = true;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      if (c != '"') continue;
      if (i + 1 < record.size() && record[i + 1] == '"') {
        ++i;
        continue;
      }
      quoted = false;
    } else if (c == ',') {
      atStart = true;
      continue;
    } else if (c == '"' && atStart) {
      quoted = true;
    }
    atStart = false;
  }
  return quoted;
}

Encoding Detect(std::string_view b) {
  const auto starts = [&b](std::string_view mark) { return b.substr(0, mark.size()) == mark; };
  using namespace std::string_view_literals;
  // The UTF-32 LE mark begins with the UTF-16 LE one, so it has to be tested first. The sv suffix
  // keeps the NUL bytes that a plain literal's length would stop at.
  if (starts("\xFF\xFE\0\0"sv)) return Encoding::Utf32Le;
  if (starts("\0\0\xFE\xFF"sv)) return Encoding::Utf32Be;
  if (starts("\xFF\xFE"sv)) return Encoding::Utf16Le;
  if (starts("\xFE\xFF"sv)) return Encoding::Utf16Be;
  std::size_t even = 0, odd = 0;
  // An ASCII letter in UTF-16 LE is 41 00, which puts its NUL at an odd offset; in BE it falls at
  // an even one.
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] == '\0') ++(i % 2 ? odd : even);
  if (even == 0 && odd == 0) return Encoding::Text;
  // ASCII text in UTF-16 has a NUL in most of its pairs, all on one side.
  const std::size_t pairs = b.size() / 2;
  // A quarter of the pairs is enough: 100 bytes make 50 pairs, so 13 NULs pass (52 >= 50) and 12
  // do not.
  if (even == 0 && odd * 4 >= pairs) return Encoding::Utf16Le;
  if (odd == 0 && even * 4 >= pairs) return Encoding::Utf16Be;
  return Encoding::NotText;
}

const char* Name(Encoding e) {
  switch (e) {
    case Encoding::Utf16Le: return "UTF-16 LE";
    case Encoding::Utf16Be: return "UTF-16 BE";
    case Encoding::Utf32Le: return "UTF-32 LE";
    case Encoding::Utf32Be: return "UTF-32 BE";
    default: return "";
  }
}

bool Reader::NextLine(std::string& line) {
  if (!std::getline(in_, line)) return false;
  ++read_;
  if (read_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// error is cleared first, so false with an empty error means the end of the input. A line break
// inside quotes comes back as a single LF, since NextLine has already taken off any CR.
bool Reader::Next(std::vector<std::string>& values, std::string& error) {
  error.clear();
  std::string record;
  if (!NextLine(record)) return false;
  line_ = read_;
  std::string more;
  while (InsideQuotes(record) && NextLine(more)) {
    record += '\n';
    record += more;
  }
  if (InsideQuotes(record)) {
    error = "Hay comillas sin cerrar en la línea " + std::to_string(line_);
    return false;
  }
  // Conversion goes record by record, so one record in Windows-1252 does not change how the others
  // are read. Commas and quotes are the same bytes in both encodings, so looking for quotes before
  // converting is sound.
  values = SplitRecord(text::FileTextAsUtf8(record));
  return true;
}

}  // namespace kvl::csv
