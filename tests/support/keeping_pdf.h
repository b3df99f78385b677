// A PDF output for the tests: installed for the object's life, it keeps the
// pages' texts, the file they went to and the document's title instead of
// writing a file.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/report/output.h"

namespace kvl::test {

// What the PDF output was given.
struct KeptFile {
  std::mutex lock;
  std::string title, file;
  std::vector<std::string> texts;
};

class KeepingPdf : public report::FileGenerator {
 public:
  explicit KeepingPdf(KeptFile& kept) : kept_(kept) {}
  std::string Label() const override { return "PDF"; }
  std::string Extension() const override { return ".PDF"; }
  std::string DialogTitle() const override { return "Guardar como PDF"; }
  std::string Mask() const override { return "PDF|*.PDF"; }
  bool Generate(const report::Pages& pages, const std::string& file) override {
    std::lock_guard l(kept_.lock);
    kept_.file = file;
    for (const report::Page& p : pages)
      for (const std::string& t : p.Texts()) kept_.texts.emplace_back(text::Clip(text::TrimLeft(t)));
    return true;
  }

 private:
  KeptFile& kept_;
};

// The PDF output the reports are offered while it lives; none afterwards.
class KeptPdfOutput {
 public:
  KeptPdfOutput() {
    report::SetPdfFactory([this](const report::DocumentInfo& info) {
      std::lock_guard l(kept.lock);
      kept.title = info.title;
      return std::make_unique<KeepingPdf>(kept);
    });
  }
  ~KeptPdfOutput() { report::SetPdfFactory(nullptr); }
  KeptPdfOutput(const KeptPdfOutput&) = delete;
  KeptPdfOutput& operator=(const KeptPdfOutput&) = delete;

  KeptFile kept;
};

}  // namespace kvl::test
