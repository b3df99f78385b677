#include "common/stock/movement_lines.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/warehouse_movements.h"

namespace kvl::stock {

struct LineReader::Impl {
  FileManager& lines = *Access::KVL05830;
  FileManager& headers = *Access::KVL05820;
  FileManager& types = *Access::KVL05710;
  OpenTables open{&lines, &headers, &types};
  // The aliases' buffers as they were, given back when the reader ends.
  const RecordCopy keptLine = lines.SaveBuffer(), keptHeader = headers.SaveBuffer(), keptType = types.SaveBuffer();
  ViewManager view{lines};
  // The article the view's ranges read, set before each walk.
  std::int64_t number = 0;
  std::string key;

  // uses: the fields of headers and types read (none: every one ArticleLine holds).
  explicit Impl(bool ranged, std::span<const storage::FieldId> uses = {}) {
    using L = KVL05810::F;
    using H = KVL05800::F;
    using T = KVL05700::F;
    auto at = [](FileManager& f, const storage::FieldName& field) { return f.FieldNumber(field) - 1; };
    view.AddJoin(headers, KVL05800::PKID_MOVIMIENTO, {{at(lines, L::KVL05811), at(headers, H::KVL05801)}});
    view.AddJoin(types, KVL05700::PKID_TMALMACEN, {{at(headers, H::KVL05802), at(types, T::KVL05701)}}, headers);
    view.SetOrder(KVL05810::FKID_ARTICULO);
    if (ranged) {
      view.AddRange(at(lines, L::KVL05813), [this] { return SqlValue(number); });
      view.AddRange(at(lines, L::KVL05813A), [this] { return SqlValue(key); });
    }
    const auto named = [&uses](storage::FieldId f) { return std::find(uses.begin(), uses.end(), f) != uses.end(); };
    // The lines' fields all unless some are named; the link and the article always.
    const bool someLineFields = std::any_of(uses.begin(), uses.end(), [](storage::FieldId f) {
      return f.table == &desc::KVL05810;
    });
    for (auto f : {L::KVL05811, L::KVL05812, L::KVL05813, L::KVL05813A, L::KVL05814, L::KVL05815, L::KVL05816})
      if (!someLineFields || f == L::KVL05811 || f == L::KVL05813 || f == L::KVL05813A || named(f))
        view.Select(lines, at(lines, f));
    // The links and what tells a missing header or type are always read.
    const auto used = [&uses, &named](storage::FieldId f, bool always) { return always || uses.empty() || named(f); };
    for (auto f : {H::KVL05801, H::KVL05802, H::KVL05804, H::KVL05805, H::KVL05805A, H::KVL05806, H::KVL05807,
                   H::KVL05808, H::KVL05809, H::KVL05811, H::KVL05812})
      if (used(f, f == H::KVL05801 || f == H::KVL05802)) view.Select(headers, at(headers, f));
    for (auto f : {T::KVL05701, T::KVL05702, T::KVL05703, T::KVL05708, T::KVL05713})
      if (used(f, f == T::KVL05701 || f == T::KVL05702 || f == T::KVL05703)) view.Select(types, at(types, f));
  }

  ~Impl() {
    lines.RestoreBuffer(keptLine);
    headers.RestoreBuffer(keptHeader);
    types.RestoreBuffer(keptType);
  }

  // The line in the buffers, into l: its texts are assigned into those of
  // the line before, so a walk of many lines keeps their room.
  static void Take(ArticleLine& l) {
    // The thread's buffers, looked up once a line.
    const KVL05810& row = ADAMOV;
    const KVL05800& head = AEAMOV;
    const KVL05700& kind = AATMOV;
    l.article.number = row.KVL05813;
    l.article.key.assign(text::Clip(row.KVL05813A.View()));
    l.movement = row.KVL05811;
    l.line = row.KVL05812;
    l.quantity = row.KVL05814;
    l.unitCost = row.KVL05815;
    l.total = row.KVL05816;
    // An outer join leaves a missing header's number 0 (movements are
    // numbered from 1); a missing type leaves number, name and nature blank.
    const bool header = head.KVL05801 != 0 && head.KVL05801 == l.movement;
    const bool type = header && (kind.KVL05701 != 0 || !text::Clip(kind.KVL05702.View()).empty() ||
                                 !text::Clip(kind.KVL05703.View()).empty());
    ArticleLine::Header& h = l.header;
    h.found = header;
    h.date = header ? head.KVL05804 : 0U;
    h.type = header ? head.KVL05802 : 0U;
    h.supplier = header ? head.KVL05805 : 0U;
    h.folio = header ? head.KVL05807 : 0U;
    h.equipment = header ? head.KVL05812 : 0U;
    const auto take = [header](std::string& to, std::string_view from) {
      if (header) to.assign(text::Clip(from));
      else to.clear();
    };
    take(h.supplierKey, head.KVL05805A.View());
    take(h.documentType, head.KVL05806.View());
    take(h.description, head.KVL05808.View());
    take(h.equipmentKind, head.KVL05811.View());
    l.found = type;
    l.date = type ? head.KVL05804 : 0U;
    l.warehouse = type ? head.KVL05809 : 0U;
    l.type = type ? head.KVL05802 : 0U;
    l.order = type ? kind.KVL05713 : 0U;
    l.computes = type && kind.KVL05708 != 0;
    if (type) {
      l.typeName.assign(text::Clip(kind.KVL05702.View()));
      l.nature.assign(text::Clip(kind.KVL05703.View()));
    } else {
      l.typeName.clear();
      l.nature.clear();
    }
  }

  void Walk(const std::function<void(const ArticleLine&)>& each) {
    constexpr int kPage = 2000;
    ViewMark mark;
    bool first = true;
    ArticleLine& l = line;
    ReadPages({&lines, &headers, &types}, kPage, [&] {
      const int read = view.Read(kPage, false, first ? nullptr : &mark, false, [&](const ViewMark& m) {
        mark = m;
        Take(l);
        each(l);
        return true;
      });
      first = false;
      return read;
    });
  }

  ArticleLine line;  // kept from walk to walk, with its texts' room
};

LineReader::LineReader(std::span<const storage::FieldId> uses) : impl_(std::make_unique<Impl>(true, uses)) {}
LineReader::~LineReader() = default;

void LineReader::OnlyDated(LONG from, LONG to) {
  ViewManager& view = impl_->view;
  view.JoinedFiltersInStatement(true);
  view.SetFilter("Fecha", std::make_shared<SqlFilter>([from, to](const ViewColumns& columns, SqlCondition& out) {
                   const std::optional<std::string> date =
                       columns.Column(FieldRef(Access::KVL05820, KVL05800::F::KVL05804));
                   if (!date) return false;
                   out.sql = *date + " >= ? AND " + *date + " <= ?";
                   out.values = {SqlValue(std::int64_t{from}), SqlValue(std::int64_t{to})};
                   return true;
                 }));
}

void LineReader::Read(const Article& article, const std::function<void(const ArticleLine&)>& each) {
  impl_->number = article.number;
  impl_->key = std::string(text::Clip(article.key));
  impl_->Walk(each);
}

std::vector<FileManager*> LineReader::Tables() { return {&*Access::KVL05830, &*Access::KVL05820, &*Access::KVL05710}; }

void ArticleLines(const Article& article, const std::function<void(const ArticleLine&)>& each) {
  LineReader().Read(article, each);
}

void EveryLine(const std::function<void(const ArticleLine&)>& each, std::span<const storage::FieldId> uses) {
  LineReader::Impl(false, uses).Walk(each);
}

}  // namespace kvl::stock
