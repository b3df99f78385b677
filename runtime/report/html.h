// HTML files of report pages: one file holding every page, each page a
// block named "Page_" and its number with the navigation "First", "Prior",
// "Next", "Last"; texts either placed where the page prints them or, as a
// table, row by row. Pictures are copied into the folder "_Images" beside
// the file. Every text is escaped; the file is UTF-8.
//
// Namespace kvl::report.
#pragma once

#include <string>
#include <string_view>

#include "runtime/report/output.h"
#include "runtime/report/page.h"

namespace kvl::report {

enum class HtmlLayout : int { Positioned, Table };

struct HtmlOptions {
  std::string title;  // the document name
  HtmlLayout layout = HtmlLayout::Positioned;
};

// The HTML text of pages; pictures are referred to as imageFolder + name.
std::string PagesToHtml(const Pages& pages, const HtmlOptions& options,
                        std::string_view imageFolder = "_Images/");
// Writes the file (and copies the pictures); false when it cannot.
bool WriteHtml(const Pages& pages, std::string_view file, const HtmlOptions& options);

// HTML as a report target.
class HTMLReportGenerator : public FileGenerator {
 public:
  explicit HTMLReportGenerator(HtmlOptions options = {}) : options_(std::move(options)) {}
  std::string Label() const override { return "HTML"; }
  std::string Extension() const override { return ".HTM"; }
  std::string DialogTitle() const override { return "Guardar Archivo HTML"; }
  std::string Mask() const override { return "HTM|*.HTM|HTML|*.HTML|Todos los Archivos|*.*"; }
  bool Generate(const Pages& pages, const std::string& file) override {
    return WriteHtml(pages, file, options_);
  }

 private:
  HtmlOptions options_;
};

}  // namespace kvl::report
