// A catalog list's view without its window: the member's joins and the
// fields its columns, print fields and reads name, read a page at a time as
// the list reads it (the cells taken, nothing formatted), so the list's own
// statement and hooks are timed apart from showing the page.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/catalog/catalog.h"
#include "common/catalog/detail_lists.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"

namespace kvl::bench {

class ListView {
 public:
  ListView(const catalog::Member& m, const storage::KeyDesc& order) : member_(m), view_(*m.access) {
    // The tables opened as the list window opens them.
    m.relate->Open();
    for (const catalog::Join& j : m.joins) j.table->Open();
    catalog::AddJoins(view_, *m.access, m.joins);
    for (const catalog::ListColumn& c : m.columns) {
      if (!c.cell) Select(c.source);
      for (const FieldRef& f : c.reads) Select(f);
    }
    for (const catalog::PrintField& p : m.print) {
      if (!p.value) Select(p.source);
      for (const FieldRef& f : p.reads) Select(f);
    }
    if (m.reads)
      for (const FieldRef& f : *m.reads) Select(f);
    view_.SetOrder(order);
  }
  ~ListView() {
    for (const catalog::Join& j : member_.joins) j.table->Close();
  }
  ListView(const ListView&) = delete;
  ListView& operator=(const ListView&) = delete;
  ViewManager& View() { return view_; }
  // A condition on the view's columns, as a saved query or a tab writes it.
  void Where(const std::string& name, std::string sql) {
    view_.SetFilter(name, std::make_shared<SqlFilter>([sql = std::move(sql)](const ViewColumns&, SqlCondition& out) {
      out.sql = sql;
      return true;
    }));
  }
  // The first page's rows; the first row's stored position in first.
  int Page(int rows = 20, std::int64_t* first = nullptr) {
    bool taken = false;
    return view_.ReadCells(rows, false, nullptr, false, [&](ViewManager::PageRow& row) {
      benchmark::DoNotOptimize(row.cells);
      if (first && !taken) *first = std::get<std::int64_t>(row.cells[0]);
      taken = true;
      return true;
    });
  }

 private:
  void Select(const FieldRef& f) {
    const FileManager* file = f.table.get();
    const std::optional<storage::FieldId> id = f.field.id();
    const int index = id ? id->index : (file ? file->Stored().findField(f.field.label()) : -1);
    if (index >= 0) view_.Select(*file, index);
  }
  const catalog::Member& member_;
  ViewManager view_;
};

}  // namespace kvl::bench
