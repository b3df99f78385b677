// Comma-separated files read by spreadsheets and other programs, and read
// back from them. Written: cells
// quoted where a comma, a double quote or a line break would split them
// (quotes inside doubled), texts that a spreadsheet would run as a formula
// (a leading "=", "+", "-" or "@") neutralised, lines ending in CR LF, the
// file written whole in the single-byte Western European code page. Read:
// a record is one line, or more while a quoted value goes on across line
// breaks; a value may be enclosed in double quotes (two quotes inside stand
// for one); lines end in LF or CR LF; a UTF-8 byte order mark at the start
// is dropped; text that is not UTF-8 is read as Windows-1252.
//
// Namespace kvl::csv.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace kvl::csv {

enum class Cell {
  Text,    // a text: guarded, quoted when it needs it
  Quoted,  // a text always between quotes: guarded
  Value,   // a value the program formatted (number, date, time): quoted when it needs it
};

// True when the value holds a comma, a double quote or a line break.
bool NeedsQuotes(std::string_view value);
// The value between double quotes, the quotes inside doubled.
std::string Quote(std::string_view value);
// The value with an apostrophe in front when it starts with "=", "+", "-" or "@".
std::string Guard(std::string_view value);
// One cell as the file holds it.
std::string Field(std::string_view value, Cell kind = Cell::Text);

// The lines of one file (UTF-8 inside).
class Document {
 public:
  // A line of cells joined by commas; trailing blanks dropped when clip.
  void Line(const std::vector<std::pair<std::string, Cell>>& cells, bool clip = false);
  // A line written exactly as given (a fixed caption line).
  void Raw(std::string_view line) { lines_.emplace_back(line); }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The file's bytes in Windows-1252, each line ending in CR LF. False, with
  // error naming the line and the character, when a character has no byte
  // in that code page.
  bool Bytes(std::string& out, std::string& error) const;
  // Replaces the file whole (never left half-written); false, with error
  // saying why, when a character cannot be written or the file cannot.
  bool Write(std::string_view file, std::string& error) const;

 private:
  std::vector<std::string> lines_;
};

// --- Reading ------------------------------------------------------------------

// The values of one record (its line breaks inside quoted values kept). A
// value opens a quote only at its start; text after its closing quote is
// kept as part of it. An empty record has one empty value.
std::vector<std::string> SplitRecord(std::string_view record);
// True when the record ends inside a quoted value.
bool InsideQuotes(std::string_view record);

// What a file's bytes hold, before a Reader reads them. Text is UTF-8 or
// Windows-1252, which hold no NUL byte. UTF-16 and UTF-32 are known by their
// byte order mark, UTF-16 without one by the NUL byte beside each of its
// ASCII characters; other bytes with NULs in them are not text.
enum class Encoding { Text, Utf16Le, Utf16Be, Utf32Le, Utf32Be, NotText };
Encoding Detect(std::string_view bytes);
// "UTF-16 LE", "UTF-16 BE", "UTF-32 LE", "UTF-32 BE"; blank for the others.
const char* Name(Encoding encoding);

// Reads the records of a file in order.
class Reader {
 public:
  explicit Reader(std::istream& in) : in_(in) {}
  // The next record's values (UTF-8). False at the end, or with error set
  // naming the line when a quote is never closed.
  bool Next(std::vector<std::string>& values, std::string& error);
  // The file's line (1-based) where the record last read starts.
  std::size_t Line() const { return line_; }

 private:
  bool NextLine(std::string& line);
  std::istream& in_;
  std::size_t line_ = 0, read_ = 0;
};

}  // namespace kvl::csv
