// The Qt renderer of report pages: PDF files, the printer, and PNG pictures
// of a page (offscreen as well). No Qt type appears here.
//
// Fonts are taken by the installed family that stands for the report's font
// (InstalledFamily); sizes in points, positions from thousandths of an inch
// at the device's resolution.
//
// Namespace kvl::report::qt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/report/output.h"
#include "runtime/report/page.h"

namespace kvl::report::qt {

// Writes the pages as one PDF (contents and images compressed with deflate);
// false when the file cannot be written or there is no page.
bool WritePdf(const Pages& pages, const std::string& file, const DocumentInfo& info = {});

// A page drawn offscreen at dpi dots per inch on white paper: pixels row by
// row, each 0xRRGGBB.
struct Raster {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Raster RenderPage(const Page& page, int dpi = 96);

// A PNG picture of one page at dpi dots per inch (white paper).
bool WritePng(const Page& page, const std::string& file, int dpi = 96);

// A text of a page that a reader could not read whole: cut by its box or
// inside a character, or printed over another text.
struct TextFitFault {
  std::size_t page = 0;  // from 1
  std::string text;      // as printed
  std::string problem;   // what is wrong, with the measures in thousandths of an inch
};

// Starts the Qt application when none runs, so reports built from now on
// measure their texts as this renderer draws them (as the program does).
void MeasureTextsAsDrawn();

// Every text of the pages measured with the metrics of its installed font
// as this renderer draws it: the text without the blanks around it, placed
// by its alignment, lies inside its box across and one line of the font
// fits the box's height; no two texts of a page cover each other, nor
// stand on one line less than half a blank apart (they would read as one).
std::vector<TextFitFault> TextFitFaults(const Pages& pages);

// PDF as a report target: save dialog "Guardar Archivo PDF", ".PDF" for a
// name without a dot.
class PDFReportGenerator : public FileGenerator {
 public:
  explicit PDFReportGenerator(DocumentInfo info = {}) : info_(std::move(info)) {}
  std::string Label() const override { return "PDF"; }
  std::string Extension() const override { return ".PDF"; }
  std::string DialogTitle() const override { return "Guardar Archivo PDF"; }
  std::string Mask() const override { return "PDF|*.PDF|Todos los Archivos|*.*"; }
  bool Generate(const Pages& pages, const std::string& file) override {
    return WritePdf(pages, file, info_);
  }

 private:
  DocumentInfo info_;
};

// A printer of this system (empty name: the default printer). With an output
// file the printer writes PDF there instead of to a device.
std::unique_ptr<PrinterDevice> MakePrinter(const std::string& printerName = {},
                                           const std::string& outputFile = {});

// Installs these outputs as the reports' default printer, PDF output and
// page pictures (see output.h). Called once when the program starts.
void InstallReportOutputs();

// Installs the PDF output and the page pictures of a process without a
// display (the headless window server), its printer left as it is. The
// toolkit starts at once, offscreen when none runs yet, so every report
// measures its texts with the program's fonts, the first one included.
void InstallOffscreenReportOutputs();

}  // namespace kvl::report::qt
