#include "common/stock/movement_lines.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>

#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "runtime/storage/access.h"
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
  // The fields of the types a line takes (1), the others left as a view
  // leaves the fields it does not read.
  std::vector<char> typeFields;

  // uses: the fields of headers and types read (none: every one ArticleLine holds).
  explicit Impl(bool ranged, std::span<const storage::FieldId> uses = {}) {
    using L = KVL05810::F;
    using H = KVL05800::F;
    using T = KVL05700::F;
    auto at = [](FileManager& f, const storage::FieldName& field) { return f.FieldNumber(field) - 1; };
    view.AddJoin(headers, KVL05800::PKID_MOVIMIENTO, {{at(lines, L::KVL05811), at(headers, H::KVL05801)}});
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
    typeFields.assign(types.Stored().fields.size(), 0);
    for (auto f : {T::KVL05701, T::KVL05702, T::KVL05703, T::KVL05708, T::KVL05713})
      if (used(f, f == T::KVL05701 || f == T::KVL05702 || f == T::KVL05703))
        typeFields[static_cast<std::size_t>(f.index)] = 1;
  }

  ~Impl() {
    lines.RestoreBuffer(keptLine);
    headers.RestoreBuffer(keptHeader);
    types.RestoreBuffer(keptType);
  }

  // A field not read, as a view leaves it in a buffer: blank, or holding
  // the unread mark while marking.
  static void LeaveUnread(const storage::FieldDesc& f, void* record, bool marking) {
    if (storage::IsText(f.type))
      f.setText(record, marking ? ViewManager::kUnreadText : "");
    else
      f.setInt(record, marking ? ViewManager::UnreadNumber(f) : 0);
  }

  // The movement types, read once under the first page's read lock and kept
  // while the reader lives: a handful of rows that every line looks up,
  // where joining them to each line in the statement costs a look-up of
  // the table for every line.
  std::unordered_map<ULONG, KVL05700> kinds;
  bool kindsKept = false, kindsMarking = false;
  const KVL05700 noKind{};  // a missing type's fields, all blank

  void KeepKinds(bool marking) {
    constexpr int kPage = 500;
    kinds.clear();
    kindsKept = true;
    kindsMarking = marking;
    if (types.UseFile() != Level::Benign) return;
    const storage::TableDesc& t = types.Stored();
    types.ClearBuffer();
    if (!types.File().setAt(KVL05700::PKID_TMALMACEN)) return;
    const auto take = [&] {
      KVL05700 kind = AATMOV;
      for (std::size_t i = 0; i < t.fields.size(); ++i)
        if (!typeFields[i]) LeaveUnread(t.fields[i], &kind, marking);
      kinds.emplace(kind.KVL05701, kind);
      return true;
    };
    while (types.File().nextPage(kPage, take) == kPage) {
    }
  }
  // The type of a header found (none: blank, as a missing one joins).
  const KVL05700& KindOf(ULONG type) const {
    const auto k = kinds.find(type);
    return k == kinds.end() ? noKind : k->second;
  }

  // The line, its header and its type into l: its texts are assigned into
  // those of the line before, so a walk of many lines keeps their room.
  static void Take(ArticleLine& l, const KVL05810& row, const KVL05800& head, const KVL05700& kind) {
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

  // One table's part of a row as the statement lays it out: where each
  // field stands among the cells (-1: not read) and, for the header, where
  // its row's position does (0 there: no header).
  template <class Rec>
  struct Part {
    Rec record{};
    // Each field read with the cell it stands in.
    std::vector<std::pair<const storage::FieldDesc*, int>> read;
    int rowCell = -1;
    // The cells' layout taken from the view; the fields not read hold
    // what the buffer holds for them then: blank, or the unread mark.
    void Lay(const ViewManager& view, const FileManager& file, bool joined, bool marking) {
      const storage::TableDesc& t = file.Stored();
      read.clear();
      rowCell = joined ? view.RowCellOf(file) : -1;
      record = Rec{};
      for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const int at = view.CellOf(file, static_cast<int>(i));
        if (at < 0)
          LeaveUnread(t.fields[i], &record, marking);
        else
          read.emplace_back(&t.fields[i], at);
      }
    }
    // The row's fields read, from its cells, through each field's own
    // setter as a buffer is filled (a number that does not fit leaves the
    // field as it was); a missing joined row leaves them blank, as its
    // buffer then is. Answers whether the row was found.
    bool Fill(const SqlValue* row) {
      const bool found = rowCell < 0 || std::get<std::int64_t>(row[rowCell]) != 0;
      for (const auto& [f, at] : read) {
        if (storage::IsText(f->type))
          f->setText(&record, found ? std::string_view(std::get<std::string>(row[at])) : std::string_view());
        else
          f->setInt(&record, found ? std::get<std::int64_t>(row[at]) : 0);
      }
      return found;
    }
  };
  Part<KVL05810> cellsLine;
  Part<KVL05800> cellsHead;
  bool laid = false, laidMarking = false;
  unsigned layout = 0;

  void Walk(const std::function<void(const ArticleLine&)>& each) {
    constexpr int kPage = 2000;
    ViewMark mark;
    bool first = true;
    ArticleLine& l = line;
    const bool marking = ViewManager::MarkingUnread();
    ReadPages({&lines, &headers, &types}, kPage, [&] {
      if (!kindsKept || kindsMarking != marking) KeepKinds(marking);
      int handed = 0;
      const int read = view.ReadCells(kPage, false, first ? nullptr : &mark, false, [&](ViewManager::PageRow& row) {
        // The next page goes on after the last row of a full one.
        if (++handed == kPage) row.MarkInto(mark);
        if (!laid || layout != view.CellsLayout() || laidMarking != marking) {
          laid = true;
          layout = view.CellsLayout();
          laidMarking = marking;
          cellsLine.Lay(view, lines, false, marking);
          cellsHead.Lay(view, headers, true, marking);
        }
        if (cellsHead.rowCell < 0) {
          // Headers read by key for each row are in the buffers only.
          row.Fill();
          const KVL05800& head = AEAMOV;
          const bool header = head.KVL05801 != 0 && head.KVL05801 == ADAMOV.KVL05811;
          Take(l, ADAMOV, head, header ? KindOf(head.KVL05802) : noKind);
        } else {
          // Taken from the cells: the row need not go through the thread's buffers.
          cellsLine.Fill(row.cells);
          const bool header = cellsHead.Fill(row.cells);
          Take(l, cellsLine.record, cellsHead.record, header ? KindOf(cellsHead.record.KVL05802) : noKind);
        }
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
