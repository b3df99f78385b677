// Stands in for a procedure under its name for the object's life (the one
// registered before is put back afterwards): it records the request and,
// when a catalog list's report runs it, the print queue and title.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"

namespace kvl::test {

class ProcedureDouble {
 public:
  explicit ProcedureDouble(std::string name) : name_(std::move(name)), saved_(ui::FindProcedure(name_)) {
    ui::RegisterProcedure(name_, [this] {
      std::lock_guard l(mutex_);
      requests_.push_back(GLOBALREQUEST);
      if (catalog::PrintData* print = catalog::CurrentPrint()) {
        title_ = std::string(text::Clip(print->ENCAB.View()));
        rows_.clear();
        for (std::size_t i = 1; print->QIMPRIME.Get(i); ++i) rows_.push_back(print->QIMPRIME->values);
      }
      GLOBALRESPONSE = Response::Cancelled;
    });
  }
  ~ProcedureDouble() { ui::RegisterProcedure(name_, saved_); }
  ProcedureDouble(const ProcedureDouble&) = delete;
  ProcedureDouble& operator=(const ProcedureDouble&) = delete;

  std::vector<BYTE> Requests() const {
    std::lock_guard l(mutex_);
    return requests_;
  }
  std::string Title() const {
    std::lock_guard l(mutex_);
    return title_;
  }
  // One value of every queue entry, as text.
  std::vector<std::string> Printed(std::size_t value) const {
    std::lock_guard l(mutex_);
    std::vector<std::string> out;
    for (const auto& row : rows_)
      out.push_back(row.at(value).isNumber ? row.at(value).number.ToString() : row.at(value).text);
    return out;
  }

 private:
  std::string name_;
  ui::Procedure saved_;
  mutable std::mutex mutex_;
  std::vector<BYTE> requests_;
  std::string title_;
  std::vector<std::vector<report::Value>> rows_;
};

}  // namespace kvl::test
