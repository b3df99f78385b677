// Where finished pages go: the printer and the file generators (HTML, PDF).
//
// The renderers that draw pages live elsewhere (the Qt renderer for printer
// and PDF, html.h for HTML); the report procedure sees them only through
// these interfaces.
//
// Namespace kvl::report.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/report/page.h"

namespace kvl::report {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Whether the driver makes copies itself (the copies property is supported).
  virtual bool SupportsCopies() const = 0;
  virtual int Copies() const = 0;
  virtual void SetCopies(int copies) = 0;
  virtual bool Collate() const { return false; }
  // One print job of pages, the driver asked for `copies` copies.
  virtual bool PrintJob(const Pages& pages, int copies, const std::string& jobName) = 0;
  // The printer as the user knows it ("": the system's default printer).
  virtual std::string Name() const { return {}; }
  // Why the last job failed, in words for the user ("": nothing known).
  virtual std::string FailureReason() const { return {}; }
};

// What the user is told when a job failed: "No se pudo imprimir en <printer>:
// <reason>".
std::string PrintFailedText(const PrinterDevice& printer);
inline constexpr const char* kPrintFailedTitle = "Impresión";

// Whether the printer's driver handles a print property itself.
enum class PrintProperty : int { Copies };
bool SUPPORTED(const PrinterDevice& printer, PrintProperty property = PrintProperty::Copies);

// Prints pages `copies` times: one job with the copies when the driver makes
// them, else one job per copy. False when a job failed or nothing to print.
bool HANDLECOPIES(PrinterDevice& printer, const Pages& pages, int copies,
                  const std::string& jobName);

// Properties a file generator writes into the document (PDF information).
struct DocumentInfo {
  std::string title;
  std::string author;
  std::string subject;
  std::string keywords;
  std::string creator;
  std::string producer;
};

class FileGenerator {
 public:
  virtual ~FileGenerator() = default;
  virtual std::string Label() const = 0;        // as the target choice shows it
  virtual std::string Extension() const = 0;    // given to a name without a dot
  virtual std::string DialogTitle() const = 0;  // of the save dialog
  virtual std::string Mask() const = 0;         // of the save dialog
  virtual bool Generate(const Pages& pages, const std::string& file) = 0;
};

// The last report sent to the previewer or the printer in this process: its
// pages, and how many reports were sent so far (0: none yet), so a reader
// can tell a new report from the one it saw. PRINTPREVIEW and HANDLECOPIES
// note what they are given. Safe from any thread.
struct SentReport {
  std::uint64_t serial = 0;
  Pages pages;
};
void NoteSentReport(const Pages& pages);
SentReport LastSentReport();

// Produces a file output from the page images: initialised with the pages
// and the chosen generator, then asked to generate the document.
class WMFDocumentParser {
 public:
  void Init(const Pages& pages, FileGenerator& generator) {
    pages_ = &pages;
    generator_ = &generator;
  }
  // Writes file; false when not initialised, no page, or the write failed.
  bool GENERATEREPORT(const std::string& file) {
    return pages_ && generator_ && !pages_->empty() && generator_->Generate(*pages_, file);
  }

 private:
  const Pages* pages_ = nullptr;
  FileGenerator* generator_ = nullptr;
};

// Renderers install their outputs here once (the Qt layer: printer, PDF,
// page pictures), so code that runs reports needs no renderer of its own.
// Without them the printer prints nothing (every job fails) and no PDF is
// offered. Safe from any thread.
void SetPrinterFactory(std::function<std::unique_ptr<PrinterDevice>()> factory);
std::unique_ptr<PrinterDevice> MakeDefaultPrinter();
// The printer reports go to, as chosen in the printer set-up ("": the
// system's default), for the whole process.
void SetDefaultPrinterName(std::string name);
std::string DefaultPrinterName();
void SetPdfFactory(std::function<std::unique_ptr<FileGenerator>(const DocumentInfo&)> factory);
// Null when no PDF output is installed.
std::unique_ptr<FileGenerator> MakePdfGenerator(const DocumentInfo& info);
// Draws a page into a picture file (PNG) at dpi, for windows that show pages.
using PagePictureWriter = std::function<bool(const Page&, const std::string& file, int dpi)>;
void SetPagePictureWriter(PagePictureWriter writer);
PagePictureWriter GetPagePictureWriter();

// name with extension added when the name has no dot in its last part.
std::string WithExtension(std::string_view name, std::string_view extension);

}  // namespace kvl::report
