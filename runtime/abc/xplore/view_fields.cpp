#include "runtime/abc/xplore/view_fields.h"

#include <memory>
#include <utility>

namespace kvl::xplore {

FilterField TableField(const FileManager& file, int field, std::string prompt, std::string picture) {
  const storage::TableDesc& t = file.Stored();
  const storage::FieldDesc& d = t.fields[static_cast<std::size_t>(field - 1)];
  FilterField f;
  f.name = std::string(file.Desc().prefix) + ":" + d.label;
  f.prompt = std::move(prompt);
  f.picture = std::move(picture);
  f.kind = storage::IsText(d.type) ? FieldKind::Text : FieldKind::Number;
  f.places = d.type == storage::FieldType::Decimal ? d.places : 0;
  f.digits = d.type == storage::FieldType::Decimal ? d.digits : 0;
  const FileManager* fm = &file;
  const storage::FieldDesc* desc = &d;
  f.value = [fm, desc]() {
    FieldValue v;
    const void* rec = fm->Buffer();
    if (storage::IsText(desc->type)) {
      v.text = std::string(desc->getText(rec));
    } else if (desc->type == storage::FieldType::Decimal) {
      v.number = Number::FromScaled(desc->getInt(rec), desc->places);
    } else {
      v.number = Number(desc->getInt(rec));
    }
    return v;
  };
  return f;
}

namespace {

class TextFilter : public CompiledFilter {
 public:
  explicit TextFilter(Filter f) : filter_(std::move(f)) {}
  bool ToSql(const ViewColumns& columns, SqlCondition& out) const override {
    FilterSql s = filter_.Sql(&columns);
    // Rows held through a relation the view can no longer write: left out.
    if (s.held && !s.exact) return false;
    out = std::move(s.condition);
    return true;
  }
  // The parsed text and its values are fixed; only the columns it names vary.
  bool SameForSameColumns() const override { return true; }

 private:
  Filter filter_;
};

}  // namespace

FilterPtr ToViewFilter(Filter filter) { return std::make_shared<TextFilter>(std::move(filter)); }

bool SetViewFilter(RowSource& source, const std::string& name, const Filter& filter) {
  if (!filter.ok() || filter.empty()) {
    source.ClearFilter(name);
    return filter.ok();
  }
  auto* view = dynamic_cast<ViewManager*>(&source);
  const FilterSql sql = view ? filter.Sql(view) : FilterSql{{}, false};
  if (view && sql.exact) {
    view->SetFilter(name, ToViewFilter(filter));
  } else if (sql.held) {
    // The rows a row holds are the database's to judge, never the buffers'.
    source.ClearFilter(name);
    return false;
  } else {
    // Checked on each row read: rows in memory, or what the database cannot take.
    auto held = std::make_shared<Filter>(filter);
    source.SetFilter(name, std::function<bool()>([held] { return held->Matches(); }));
  }
  return true;
}

}  // namespace kvl::xplore
