/*
 * Turns text and page models into fixed-width lines and delivers them to files, devices or print
 * queues. A process-wide table, guarded by one mutex, maps port names to targets; both delivery
 * routes, line by line and whole file, consult it before treating a name as a file. A page job is
 * drawn on a character grid, padded to full width, written to a work file and then copied to the
 * port once per copy. Targets must therefore be configured before the first print that uses them.
 */
#include "runtime/report/text_print.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "runtime/core/ini.h"
#include "runtime/core/path.h"
#include "runtime/core/process.h"
#include "runtime/core/text.h"

namespace kvl::report {

// Width is counted in characters, not bytes: "año" at width 5 has 3 characters in 4 UTF-8 bytes,
// so it gets 2 blanks and ends up 6 bytes long.
std::string FixedLine(std::string_view s, std::size_t width) {
  std::string line(text::Truncate(s, width));
  const std::size_t chars = text::CharCount(line);
  if (chars < width) line.append(width - chars, ' ');
  return line;
}

std::string TextDocument::Bytes() const {
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool TextDocument::Write(std::string_view file) const {
  path::DeleteFile(file);
  std::ofstream f(path::Native(file), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const std::string b = Bytes();
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
  f.close();
  return !f.fail();
}

namespace {

// A function-local static is built on first use, so ports can be set even while other files'
// static objects are still being initialised.
std::mutex& PortLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::string>& Ports() {
  static std::map<std::string, std::string> ports;
  return ports;
}

bool IsDeviceName(std::string_view name) {
  const std::string up = text::Upper(text::TrimLeft(name));
  return up.rfind("COM", 0) == 0 || up.rfind("LPT", 0) == 0 || up.rfind("PRN", 0) == 0 ||
         (name.size() >= 2 && name[0] == '\\' && name[1] == '\\');
}

constexpr std::string_view kQueuePrefix = "queue:";

}  // namespace

void SetPortTarget(std::string_view port, std::string_view target) {
  std::lock_guard lock(PortLock());
  // PortTarget folds and trims the name in the same way; change both together or lookups miss
  // their entries.
  const std::string key = text::Fold(text::TrimLeft(port));
  if (text::Clip(target).empty())
    Ports().erase(key);
  else
    Ports()[key] = std::string(text::Clip(text::TrimLeft(target)));
}

std::string PortTarget(std::string_view port) {
  std::lock_guard lock(PortLock());
  auto it = Ports().find(text::Fold(text::TrimLeft(port)));
  return it == Ports().end() ? std::string() : it->second;
}

void LoadPortTargets(std::string_view iniFile, std::string_view section) {
  std::vector<std::string> names{"PRN"};
  for (int i = 1; i <= 9; ++i) {
    names.push_back("LPT" + std::to_string(i));
    names.push_back("COM" + std::to_string(i));
  }
  for (const std::string& n : names) {
    const std::string t = ini::Get(iniFile, section, n);
    // A key without a value is skipped because passing an empty target on would erase a port
    // configured earlier.
    if (!t.empty()) SetPortTarget(n, t);
  }
}

int LinePrint(std::string_view lineText, std::string_view fileOrDevice) {
  std::string target = PortTarget(fileOrDevice);
  const bool device = !target.empty() || IsDeviceName(fileOrDevice);
  if (target.rfind(kQueuePrefix, 0) == 0) return 1;  // a queue takes whole files only
  if (target.empty()) {
    if (device) return 1;  // a device name that is not configured here
    target = std::string(fileOrDevice);
  }
  // A device takes the line as a stream; a file gathers the lines.
  std::ofstream f(path::Resolve(target), std::ios::binary | std::ios::app);
  if (!f) return 1;
  std::string bytes(lineText);
  // A lone form feed goes out bare; a CR LF after it would start the new page one line down.
  if (lineText != "\f") bytes += "\r\n";
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) return 2;
  // The stream buffers its output, so a failed write may show up only at the close, hence the
  // separate result 3.
  f.close();
  if (f.fail()) return 3;
  return 0;
}

bool CopyToPort(std::string_view file, std::string_view port) {
  if (!path::FileExists(file) || text::Clip(port).empty()) return false;
  const std::string target = PortTarget(port);
  if (target.rfind(kQueuePrefix, 0) == 0) {
    const std::string queue = target.substr(kQueuePrefix.size());
    process::Options options;
    options.timeout = std::chrono::seconds(60);
    // The resolved name is absolute, so lp never reads it as an option.
    const auto r = process::Run(
        "lp", {"-d", queue, "-o", "raw", std::filesystem::absolute(path::Resolve(file)).string()},
        options);
    return r.Ok();
  }
  if (target.empty() && IsDeviceName(port)) return false;
  const std::string to = target.empty() ? std::string(port) : target;
  std::ifstream in(path::Resolve(file), std::ios::binary);
  // Opening for output alone truncates an existing regular file, so each copy replaces the last
  // one, whereas LinePrint appends.
  std::ofstream out(path::Resolve(to), std::ios::binary | std::ios::out);
  if (!in || !out) return false;
  // Inserting from a stream buffer sets the fail bit when no character is transferred, so an empty
  // file returns false.
  out << in.rdbuf();
  out.close();
  return !out.fail();
}

std::vector<std::string> PageAsText(const Page& page, std::size_t columns) {
  // Cell width in page units: a page 8000 wide on 80 columns gives 100, so a box at x 250 starts
  // in column 2. For zero columns the divisor is 1, and put then drops every character.
  const Units cell = page.Width() / static_cast<Units>(columns ? columns : 1);
  constexpr Units kLine = 1000 / 6;
  std::vector<std::u32string> grid;
  // Rows and blanks are added on demand. Characters beyond the last column are dropped, and a
  // later item overwrites an earlier one in the same cell.
  auto put = [&](std::size_t row, std::size_t col, const std::u32string& s) {
    if (grid.size() <= row) grid.resize(row + 1);
    std::u32string& line = grid[row];
    for (std::size_t i = 0; i < s.size() && col + i < columns; ++i) {
      if (line.size() <= col + i) line.resize(col + i + 1, U' ');
      line[col + i] = s[i];
    }
  };
  // Code points one by one, so a cell holds one character.
  auto decode = [](std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t n = text::CharLen(s, i);
      const unsigned char c = static_cast<unsigned char>(s[i]);
      char32_t cp = c;
      // The lead byte's payload bits go above six bits from each following byte: C3 B1 gives 3 <<
      // 6 | 31 hex, which is F1, "ñ".
      if (n == 2) cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      else if (n == 3) cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      else if (n == 4)
        cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
             (s[i + 3] & 0x3F);
      out.push_back(cp);
      // Advancing by at least one byte keeps the loop finite should the length come back as 0.
      i += n ? n : 1;
    }
    return out;
  };
  for (const Item& item : page.Items()) {
    const auto* t = std::get_if<TextItem>(&item);
    if (!t) continue;
    std::u32string s = decode(text::Clip(t->text));
    if (s.empty()) continue;
    const std::size_t col = static_cast<std::size_t>(std::max<Units>(0, t->box.x) / cell);
    const std::size_t row = static_cast<std::size_t>(std::max<Units>(0, t->box.y) / kLine);
    const std::size_t width = static_cast<std::size_t>(std::max<Units>(1, t->box.w / cell));
    // Without the clip flag a long text runs on past its box, up to the last column.
    if (t->clip && s.size() > width) s.resize(width);
    std::size_t at = col;
    // Alignment applies only when there is room, which also keeps the unsigned subtraction from
    // wrapping. With column 10, width 8 and 4 characters, right starts at 14 and centre at 12.
    if (s.size() < width) {
      if (t->align == HAlign::Right) at = col + width - s.size();
      if (t->align == HAlign::Centre) at = col + (width - s.size()) / 2;
    }
    put(row, at, s);
  }
  std::vector<std::string> lines;
  for (const std::u32string& l : grid) {
    std::string out;
    for (char32_t cp : l) {
      if (cp < 0x80) out.push_back(static_cast<char>(cp));
      else if (cp < 0x800) { out.push_back(static_cast<char>(0xC0 | (cp >> 6))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
      else if (cp < 0x10000) { out.push_back(static_cast<char>(0xE0 | (cp >> 12))); out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
      else { out.push_back(static_cast<char>(0xF0 | (cp >> 18))); out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F))); out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
    }
    // Rows without text stay in the result as empty lines, so the lines below them keep their
    // vertical position.
    lines.emplace_back(text::Clip(out));
  }
  return lines;
}

bool TextPortPrinter::PrintJob(const Pages& pages, int copies, const std::string&) {
  failure_.clear();
  if (pages.empty()) return false;
  std::string bytes;
  for (const Page& page : pages) {
    for (const std::string& line : PageAsText(page, columns_))
      bytes += FixedLine(line, columns_) + "\r\n";
    bytes += "\f";
  }
  path::DeleteFile(file_);
  {
    std::ofstream f(path::Native(file_), std::ios::binary | std::ios::trunc);
    if (f) {
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      f.close();
    }
    // Tested after the close, so a failed flush counts too. The work file must be complete before
    // CopyToPort reads it.
    if (!f) {
      failure_ = "no se pudo escribir el archivo de trabajo " + file_;
      return false;
    }
  }
  bool ok = true;
  // CopyToPort stands left of && so that the remaining copies are still tried after one fails. A
  // count of zero or less prints one copy.
  for (int i = 0; i < (copies > 0 ? copies : 1); ++i) ok = CopyToPort(file_, port_) && ok;
  if (!ok) failure_ = "el puerto no recibió el trabajo";
  return ok;
}

}  // namespace kvl::report
