// Fixed-column text printing: documents written as plain lines of 80
// (normal) or 137 (condensed) characters to a file, then copied to a print
// port; appending one line to a file or device; and a page model laid out
// on a character grid.
//
// Print ports: a port name as the data holds it ("LPT1", "COM2",
// "\\server\printer") stands for a device or print queue of this system,
// configured once per process (SetPortTarget), e.g. from a settings file.
// A target is a device or file name ("/dev/usb/lp0") or "queue:" and a print
// queue name ("queue:caja"), printed raw through the system's `lp` program
// (run with an argument list). A name that is not a configured port is a
// file name.
//
// Namespace kvl::report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/output.h"
#include "runtime/report/page.h"

namespace kvl::report {

inline constexpr std::size_t kNormalColumns = 80;
inline constexpr std::size_t kCondensedColumns = 137;
inline constexpr char kCondensedOn = '\x0F';   // SI
inline constexpr char kCondensedOff = '\x12';  // DC2

// text cut at width characters and padded with blanks to width.
std::string FixedLine(std::string_view text, std::size_t width);

// Lines collected for one text file, each written at its full width
// followed by CR LF.
class TextDocument {
 public:
  void Normal(std::string_view line) { lines_.push_back(FixedLine(line, kNormalColumns)); }
  void Condensed(std::string_view line) {
    lines_.push_back(FixedLine(line, kCondensedColumns));
  }
  void Line(std::string_view line, std::size_t width) { lines_.push_back(FixedLine(line, width)); }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The bytes of the file.
  std::string Bytes() const;
  // Replaces the file (deleted first); false when it cannot be written.
  bool Write(std::string_view file) const;

 private:
  std::vector<std::string> lines_;
};

// Appends text and CR LF (none after a lone form feed) to a file or device:
// a configured port writes its target; a name beginning "COM", "LPT" or
// "\\" that is not configured here reaches nothing; any other file is
// created when missing and appended to.
// 0 done, 1 cannot be opened or created, 2 short write, 3 close failed,
// 4 positioning failed.
int LinePrint(std::string_view text, std::string_view fileOrDevice);

// Port configuration (process-wide; safe from any thread). An empty target
// removes the port.
void SetPortTarget(std::string_view port, std::string_view target);
// The configured target; empty when the port is not configured.
std::string PortTarget(std::string_view port);
// Reads the ports PRN, LPT1..LPT9 and COM1..COM9 from a settings file's
// section (key = port, value = target); ports the section lacks are left.
void LoadPortTargets(std::string_view iniFile, std::string_view section);

// Copies a file to a port: its device, its print queue, or (a name that is
// no configured port and not a device name) the file of that name. False
// when nothing reached the target.
bool CopyToPort(std::string_view file, std::string_view port);

// A page laid out on a character grid of `columns` characters per line,
// 6 lines to the inch, the page width spread over the columns: each text in
// the line and column its box starts at, aligned in its box's width.
// Lines have no trailing blanks.
std::vector<std::string> PageAsText(const Page& page, std::size_t columns);

// A printer of plain text: each page laid out on the character grid
// (PageAsText), lines at the full width, a form feed after each page, written
// to a work file and copied to a port once per copy.
class TextPortPrinter : public PrinterDevice {
 public:
  TextPortPrinter(std::string port, std::string workFile, std::size_t columns = kNormalColumns)
      : port_(std::move(port)), file_(std::move(workFile)), columns_(columns) {}
  bool SupportsCopies() const override { return false; }
  int Copies() const override { return copies_; }
  void SetCopies(int n) override { copies_ = n > 0 ? n : 1; }
  bool PrintJob(const Pages& pages, int copies, const std::string& jobName) override;
  std::string Name() const override { return port_; }
  std::string FailureReason() const override { return failure_; }

 private:
  std::string port_, file_, failure_;
  std::size_t columns_;
  int copies_ = 1;
};

}  // namespace kvl::report
