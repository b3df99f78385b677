// The key kind of two-part references on a catalog list.
#include "common/catalog/key_kind.h"

#include "common/catalog/fields.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

bool NumericKind(std::string_view kind) { return text::Clip(kind) == "Numérica"; }

bool NumericKeys(AccessRef settings, storage::FieldName kindField) {
  FileManager& s = *settings;
  const bool opened = s.Open() == Level::Benign;
  const bool numeric = opened && s.Set() == Level::Benign && s.TryNext() == Level::Benign &&
                       NumericKind(FieldOf({settings, kindField}).getText(s.Buffer()));
  if (opened) s.Close();
  return numeric;
}

void ShowKeyPart(const ListWindow& w, bool numeric, const KeyParts& p) {
  ui::Window& window = w.window;
  if (p.tabs) {
    const std::size_t hiddenTab = numeric ? p.keyTab : p.numberTab;
    window.Set(TabControlsOf(hiddenTab).tab, ui::Prop::Hide, true);
    const int t = window.Selected(kTabSheet);
    const std::size_t showing = t < 1 ? 0 : static_cast<std::size_t>(t - 1);
    if (showing == hiddenTab)
      window.Set(kTabSheet, ui::Prop::Selected, static_cast<std::int64_t>((numeric ? p.numberTab : p.keyTab) + 1));
  }
  const std::size_t shown = numeric ? p.numberColumn : p.keyColumn, hidden = numeric ? p.keyColumn : p.numberColumn;
  const int width = numeric ? p.numberWidth : p.keyWidth;
  // The column layer, when the list has one, keeps the layout: widths go through it.
  auto* x = dynamic_cast<xplore::XploreBrowse*>(&w.list);
  if (x && x->Xplore.Fields() > 0) {
    x->Xplore.ShowColumns({{static_cast<int>(shown) + 1, true, width}, {static_cast<int>(hidden) + 1, false, 0}});
  } else if (const ui::Control* c = window.Find(kListControl)) {
    std::vector<ui::Column> columns = c->columns;
    if (shown < columns.size()) {
      columns[shown].width = width;
      columns[shown].hidden = false;
    }
    if (hidden < columns.size()) {
      columns[hidden].width = 0;
      columns[hidden].hidden = true;
    }
    window.Set(kListControl, ui::Prop::Columns, columns);
  }
  // Read again only when the order changed (another tab showing) or no page
  // is held: the columns alone are shown again from the page held.
  if (w.list.ResetSort(false) || w.list.Rows().empty()) w.list.ResetFromStart();
}

}  // namespace kvl::catalog
