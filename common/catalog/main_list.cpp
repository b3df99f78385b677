// The column layer and the query drop list of a catalog list window.
#include "common/catalog/main_list.h"

#include "common/catalog/catalog.h"
#include "runtime/abc/xplore/filter.h"
#include "runtime/abc/xplore/view_fields.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace d = ui::declare;

std::string QueryDefinitions(const std::vector<QueryField>& fields) {
  static constexpr const char* kRecord = "\xC2\xAB";  // «
  static constexpr const char* kField = "\xC2\xA6";   // ¦
  std::string out;
  for (const QueryField& f : fields) {
    const std::string picture = f.picture;
    const bool textual = picture.size() > 1 && (picture[1] == 's' || picture[1] == 'S');
    const char* control = f.checkBox ? "2" : f.choices[0] != '\0' ? "3" : "1";
    for (const std::string& part :
         {std::string(f.prompt), std::string("0"), std::string(f.field), picture, std::to_string(f.size),
          std::string(textual ? "1" : "2"), std::string(control), std::string(), std::string(f.choices)})
      out += part + kField;
    out += kRecord;
  }
  return out;
}

std::vector<QueryField> SizedQueryFields(const storage::TableDesc& table, std::vector<QueryField> fields) {
  for (QueryField& f : fields) {
    if (f.size != 0) continue;
    std::string_view label = f.field;
    if (const std::size_t colon = label.find(':'); colon != std::string_view::npos) label.remove_prefix(colon + 1);
    const int i = table.stored().findField(label);
    if (i < 0) continue;  // left 0: no such field
    const storage::FieldDesc& d = table.stored().fields[static_cast<std::size_t>(i)];
    switch (d.type) {
      case storage::FieldType::String:
      case storage::FieldType::Memo: f.size = d.size; break;
      case storage::FieldType::Decimal: f.size = d.digits; break;
      case storage::FieldType::Byte: f.size = 1; break;
      default: f.size = 4; break;
    }
  }
  return fields;
}

std::vector<QueryField> ViewQueryFields(const Member& member,
                                        std::initializer_list<const std::vector<QueryField>*> tables) {
  std::vector<std::string> prefixes = {member.access.table().prefix};
  for (const Join& j : member.joins) prefixes.emplace_back(j.table.table().prefix);
  for (const RowsHeld& h : member.held) {
    prefixes.emplace_back(h.rows.table.table().prefix);
    for (const Join& j : h.joins) prefixes.emplace_back(j.table.table().prefix);
  }
  const auto inView = [&prefixes](std::string_view field) {
    const std::string_view prefix = field.substr(0, field.find(':'));
    for (const std::string& p : prefixes)
      if (text::CompareFolded(p, prefix) == 0) return true;
    return false;
  };
  std::vector<QueryField> out;
  for (const std::vector<QueryField>* table : tables)
    for (const QueryField& f : *table)
      if (inView(f.field)) out.push_back(f);
  return out;
}

namespace {

// The fields a saved query may name: every field of the view's tables,
// shown or not, and of the rows its rows hold, then the list's computed
// columns (made when a query is first applied, not as the window opens).
std::vector<xplore::FilterField> QueryFields(const Member& member, const MainList& values,
                                             const xplore::XploreClass& layer) {
  std::vector<xplore::FilterField> fields;
  auto addAll = [&fields](const FileManager& file) {
    for (std::size_t i = 0; i < file.Stored().fields.size(); ++i)
      fields.push_back(xplore::TableField(file, static_cast<int>(i) + 1));
  };
  addAll(*member.access);
  for (const Join& j : member.joins) addAll(*j.table);
  for (const AccessRef& r : values.records) addAll(*r);
  for (const RowsHeld& h : member.held) {
    addAll(*h.rows.table);
    for (const Join& j : h.joins) addAll(*j.table);
  }
  // The layer holds one filter field per column, in the columns' order.
  const std::vector<xplore::FilterField>& columns = layer.FilterFields();
  for (std::size_t i = 0; i < member.columns.size() && i < columns.size(); ++i)
    if (member.columns[i].cell) fields.push_back(columns[i]);
  return fields;
}

}  // namespace

void MainListLayers::Declare(const MainList& values, std::vector<ui::Control>& controls) {
  if (!values.queries) return;
  controls.push_back(d::Prompt(kQueryPrompt, values.queryPrompt));
  controls.push_back(d::DropList(kQuery, "?QueryDrop", {}));
  // Named: the list's own "&Modifica" and "&Elimina" have the same captions.
  controls.push_back(d::Button(kQueryEdit, "Modifica"));
  controls.back().name = "?QueryEdit";
  controls.push_back(d::Button(kQueryDelete, "Elimina"));
  controls.back().name = "?QueryDelete";
}

MainListLayers::MainListLayers(const Member& member, WindowManager& window, xplore::XploreBrowse& list)
    : member_(member), values_(*member.mainList), wm_(window), list_(list) {}

void MainListLayers::AddColumns(ui::ControlId report) {
  xplore::XploreClass& x = list_.Xplore;
  x.Init(list_, values_.iniFile, member_.listProcedure);
  x.SetTokens("<", ">");
  for (const ListColumn& c : member_.columns) {
    const FileManager& table = *c.source.table;
    if (!c.cell) {
      x.AddField(table, table.Stored().findField(c.source.field), c.picture);
      continue;
    }
    xplore::FilterField f;
    f.name = c.name;
    f.prompt = c.header;
    f.picture = c.picture;
    // Its order (or its source field) sorts it where the view can sort by
    // the table's own fields.
    const bool own = &table == &list_.View().Primary() && table.Stored().findField(c.source.field) >= 0;
    std::string order = c.order.empty() ? std::string(c.source.field) : std::string();
    for (const storage::FieldName& by : c.order) order += (order.empty() ? "" : ", ") + std::string(by.label());
    x.AddColumn(c.cell, std::move(f), own ? order : std::string(),
                c.reads.empty() ? std::nullopt : std::optional<std::vector<FieldRef>>(c.reads));
  }
  for (const LayerField& r : values_.rowFields) {
    const FileManager& table = *r.source.table;
    x.AddRowField(table, table.Stored().findField(r.source.field), r.header, r.picture);
  }
  x.PopupMenu = values_.rightClickMenu;
  x.SortKeepsRange = values_.sortKeepsTabRange;
  x.TabEndsSort = values_.tabEndsSort;
  // The list's own "&Reporte" (or the member's entry), as its button (refusals and all).
  if (values_.reportInMenu)
    x.AddPopupItem(
        member_.captionReportMenu.empty() ? std::string("&Reporte") : member_.captionReportMenu, [this, report] { if (wm_.Win) wm_.Win->Post(ui::EventKind::Accepted, report); },
        // It follows the button (disabled while the list is empty).
        [this, report] { return wm_.Win && !wm_.Win->Disabled(report); });
  // The member's row buttons, each as its button.
  for (std::size_t i = 0; i < member_.rowButtons.size(); ++i) {
    if (!member_.rowButtons[i].inMenu) continue;
    const auto button = static_cast<ui::ControlId>(kRowButtons + i);
    x.AddPopupItem(
        member_.rowButtons[i].caption, [this, button] { if (wm_.Win) wm_.Win->Post(ui::EventKind::Accepted, button); },
        [this, button] { return wm_.Win && !wm_.Win->Disabled(button); });
  }
}

void MainListLayers::Init() {
  if (!values_.queries) return;
  queries_.Win = wm_.Win;
  queries_.DropList = kQuery;
  queries_.EditButton = kQueryEdit;
  queries_.DeleteButton = kQueryDelete;
  queries_.ResetList = [this] { ApplyQuery(); };
  queries_.Init(values_.definitions, values_.className);
}

void MainListLayers::ApplyQuery() {
  // A query naming a field of a table the list does not read (offered to
  // the editor with the list's other tables) would be judged on whatever that
  // table's buffer holds: refused like a query that does not parse.
  if (fields_.empty()) fields_ = QueryFields(member_, values_, list_.Xplore);
  const std::vector<xplore::FilterField>& fields = fields_;
  const bool readable =
      queries_.FilterText.empty() || xplore::Filter::Parse(queries_.FilterText, fields).ok();
  if (!readable || !queries_.ApplyFilter(list_.Source(), fields)) {
    // A saved query this list cannot read (it names a field the list no
    // longer offers): said, and no query is in force, rather than showing
    // every row under the query's name.
    ui::MESSAGE(kQueryRefused, values_.queryPrompt, ui::MessageIcon::Exclamation);
    queries_.FilterText.clear();
    queries_.ApplyFilter(list_.Source(), fields);
    if (wm_.Win) wm_.Win->Set(kQuery, ui::Prop::Selected, std::int64_t{1});
    queries_.TakeNewSelection(kQuery);  // the buttons follow the entry
  }
  list_.ResetFromStart();
}

void MainListLayers::Ask() {
  // The stored layout; the last header sort is only kept in the file, so the
  // list opens in the order of its tab.
  list_.Xplore.GetBBSize();
}

void MainListLayers::Kill() {
  xplore::XploreClass& x = list_.Xplore;
  const int prev = x.ColumnSortActive() ? x.SortField() : 0;
  const int ascDesc = prev != 0 && x.Descending() ? 1 : 0;
  x.GetColumnInfo();  // widths the user may have dragged
  x.EraseVisual();
  x.PutIniX(prev, ascDesc);
}

void MainListLayers::Popup() { list_.Xplore.InvokePopup(); }

bool MainListLayers::TakeAccepted(ui::ControlId control) { return values_.queries && queries_.TakeAccepted(control); }

bool MainListLayers::TakeNewSelection(ui::ControlId control) {
  return values_.queries && queries_.TakeNewSelection(control);
}

bool MainListLayers::TakeFieldEvent(ui::ControlId control, ui::EventKind event, int key) {
  return values_.queries && queries_.TakeFieldEvent(control, event, key);
}

}  // namespace kvl::catalog
