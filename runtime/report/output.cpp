/*
 * Carries finished pages to a printer or a file generator without knowing any renderer. The Set
 * functions store factories in function-local statics under one mutex; the Make functions copy a
 * factory out and call it after letting the mutex go. HANDLECOPIES notes the pages under a second
 * mutex, where LastSentReport reads them, and then hands them to the printer as one job or as one
 * job per copy.
 */
#include "runtime/report/output.h"

#include <mutex>

#include "runtime/core/path.h"

namespace kvl::report {

bool SUPPORTED(const PrinterDevice& printer, PrintProperty property) {
  switch (property) {
    case PrintProperty::Copies: return printer.SupportsCopies();
  }
  return false;
}

namespace {

struct Sent {
  std::mutex lock;
  SentReport last;
};
Sent& TheSent() {
  static Sent s;
  return s;
}

}  // namespace

void NoteSentReport(const Pages& pages) {
  Sent& s = TheSent();
  std::lock_guard lock(s.lock);
  // The serial and the pages change under the same lock, so a reader cannot get a new serial with
  // the previous pages.
  ++s.last.serial;
  s.last.pages = pages;
}

SentReport LastSentReport() {
  Sent& s = TheSent();
  std::lock_guard lock(s.lock);
  // The returned copy is made before the lock is released, so the caller owns pages that a later
  // NoteSentReport cannot alter.
  return s.last;
}

bool HANDLECOPIES(PrinterDevice& printer, const Pages& pages, int copies,
                  const std::string& jobName) {
  if (pages.empty()) return false;
  // Noted before printing, so a report whose job then fails still counts as sent; an empty one
  // does not.
  NoteSentReport(pages);
  if (copies < 1) copies = 1;
  if (SUPPORTED(printer, PrintProperty::Copies)) return printer.PrintJob(pages, copies, jobName);
  bool ok = true;
  // PrintJob stands left of && so that a failed copy does not stop the ones after it. With three
  // copies and the second failing, three jobs are sent and the result is false.
  for (int i = 0; i < copies; ++i) ok = printer.PrintJob(pages, 1, jobName) && ok;
  return ok;
}

std::string PrintFailedText(const PrinterDevice& printer) {
  const std::string name = printer.Name();
  const std::string reason = printer.FailureReason();
  return "No se pudo imprimir en " + (name.empty() ? std::string("la impresora predeterminada") : name) + ": " +
         (reason.empty() ? std::string("la impresora no aceptó el trabajo") : reason) + ".";
}

namespace {

std::mutex& FactoryLock() {
  static std::mutex m;
  return m;
}
std::function<std::unique_ptr<PrinterDevice>()>& PrinterFactory() {
  static std::function<std::unique_ptr<PrinterDevice>()> f;
  return f;
}
std::function<std::unique_ptr<FileGenerator>(const DocumentInfo&)>& PdfFactory() {
  static std::function<std::unique_ptr<FileGenerator>(const DocumentInfo&)> f;
  return f;
}
PagePictureWriter& PictureWriter() {
  static PagePictureWriter w;
  return w;
}

// The printer when no renderer is installed: nothing reaches paper.
class NoPrinter : public PrinterDevice {
 public:
  // Claims copies so that HANDLECOPIES makes one failing attempt instead of one per copy.
  bool SupportsCopies() const override { return true; }
  int Copies() const override { return copies_; }
  void SetCopies(int n) override { copies_ = n; }
  bool PrintJob(const Pages&, int, const std::string&) override { return false; }
  std::string FailureReason() const override { return "este programa no tiene salida a impresora"; }

 private:
  int copies_ = 1;
};

}  // namespace

void SetPrinterFactory(std::function<std::unique_ptr<PrinterDevice>()> factory) {
  std::lock_guard lock(FactoryLock());
  PrinterFactory() = std::move(factory);
}

namespace {
std::string& ChosenPrinter() {
  static std::string name;
  return name;
}
}  // namespace

void SetDefaultPrinterName(std::string name) {
  std::lock_guard lock(FactoryLock());
  ChosenPrinter() = std::move(name);
}

std::string DefaultPrinterName() {
  std::lock_guard lock(FactoryLock());
  return ChosenPrinter();
}

std::unique_ptr<PrinterDevice> MakeDefaultPrinter() {
  // The factory runs on a copy, outside the lock: FactoryLock is not recursive, so a factory that
  // asks for DefaultPrinterName would otherwise deadlock.
  std::function<std::unique_ptr<PrinterDevice>()> f;
  {
    std::lock_guard lock(FactoryLock());
    f = PrinterFactory();
  }
  // A missing factory and one that returns null both end in NoPrinter, so callers get a device in
  // either case.
  if (f)
    if (auto p = f()) return p;
  return std::make_unique<NoPrinter>();
}

void SetPdfFactory(std::function<std::unique_ptr<FileGenerator>(const DocumentInfo&)> factory) {
  std::lock_guard lock(FactoryLock());
  PdfFactory() = std::move(factory);
}

std::unique_ptr<FileGenerator> MakePdfGenerator(const DocumentInfo& info) {
  std::function<std::unique_ptr<FileGenerator>(const DocumentInfo&)> f;
  {
    std::lock_guard lock(FactoryLock());
    f = PdfFactory();
  }
  return f ? f(info) : nullptr;
}

void SetPagePictureWriter(PagePictureWriter writer) {
  std::lock_guard lock(FactoryLock());
  PictureWriter() = std::move(writer);
}

PagePictureWriter GetPagePictureWriter() {
  std::lock_guard lock(FactoryLock());
  return PictureWriter();
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  // Dots count only after the last separator: with "/" as one, "a.b/report" gets the extension,
  // while "report.v2" and even "report." stay as they are.
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (path::IsSeparator(name[i])) start = i + 1;
  if (name.find('.', start) != std::string_view::npos) return std::string(name);
  return std::string(name) + std::string(extension);
}

}  // namespace kvl::report
